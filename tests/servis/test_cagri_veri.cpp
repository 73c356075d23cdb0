// The life of a service call through its data routines, read back from the database:
// opening, assigning, moving, closing, reopening, with the history and due times under a
// fixed clock; lateness across changes; the guarantee; refused changes; two desktops.
#include "ServisTest.h"

#include "controls/data/DataSet.h"
#include "controls/sql/SqlStatement.h"
#include "data/DatabaseSetup.h"
#include "support/CaseText.h"
#include "support/PrivateServer.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Runs the Servis data routines directly against a test database, with no windows involved.
// CagriVeri connects to its own TestDatabase, seeds the common service rows and fixes the clock at
// T0 through saat. Every opening, change and due time can therefore be checked as an offset from
// T0; saat.ilerlet moves the clock on by minutes and saat.ayarla sets it to a given time. gecmis
// reads the raw SERVIS_DURUM_GECMIS rows in the order they were written, and oku rereads the call
// before each change, because each routine is given the call as last read. Parameterized suites
// cover guarantee cases and refused changes, and IkiMasaustu repeats the setup with two
// connections through a server of its own.
const QDateTime T0(QDate(2026, 3, 9), QTime(9, 0));

class CagriVeri : public ::testing::Test
{
protected:
    void SetUp() override
    {
        con.setParams(db.params());
        con.connect();
        veri.kur(con);
    }

    int sayi(const QString &sql, const QVariantList &params = {}) { return con.scalar(sql, params).toInt(); }
    QVariant deger(const QString &sql, const QVariantList &params = {}) { return con.scalar(sql, params); }

    // One history row as stored; yapan and teknisyen stay QVariant so that a NULL column can be
    // told apart from an id.
    struct Gecmis
    {
        int islem;
        int durum;
        QDateTime tarih;
        QVariant yapan;
        QVariant teknisyen;
        QString aciklama;
    };
    // ORDER BY ID returns the rows in the order they were written, which the index-based checks
    // rely on.
    QList<Gecmis> gecmis(int servis)
    {
        DataSet q;
        q.setConnection(&con);
        q.setSql(QStringLiteral("SELECT ISLEM, DURUM_ID, TARIH, PERSONEL_ID, TEKNISYEN_ID, ACIKLAMA "
                                "FROM SERVIS_DURUM_GECMIS WHERE SERVIS_ID = :S ORDER BY ID"));
        q.setParam(QStringLiteral("S"), servis);
        q.open();
        QList<Gecmis> satirlar;
        for (int i = 0; i < q.recordCount(); ++i)
            satirlar.append({q.valueAt(i, 0).toInt(), q.valueAt(i, 1).toInt(), q.valueAt(i, 2).toDateTime(),
                             q.valueAt(i, 3), q.valueAt(i, 4), q.valueAt(i, 5).toString()});
        return satirlar;
    }
    Servis::Cagri oku(int id) { return Servis::cagriOku(con, id); }

    TestDatabase db;
    SqlConnection con;
    ServisVerisi veri;
    // The clock is fixed at T0 from construction, before SetUp writes any row, so the first call's
    // opening time is exactly T0.
    SabitSaat saat{T0};
};

TEST_F(CagriVeri, OpenAssignMoveCloseReopenWritesOneHistoryRowPerChange)
{
    const Servis::AcilanCagri acilan = Servis::cagriAc(con, veri.cagri(), veri.kullanici);
    EXPECT_EQ(acilan.no, QStringLiteral("2026-000001"));
    Servis::Cagri c = oku(acilan.id);
    EXPECT_EQ(c.no, acilan.no);
    EXPECT_EQ(c.acilis, T0);
    EXPECT_EQ(c.acanId.toInt(), veri.kullanici);
    EXPECT_EQ(c.musteriAdi, QStringLiteral("Deniz Lojistik A.Ş."));
    EXPECT_EQ(c.kisiAdi, QStringLiteral("Selin Aydın"));
    EXPECT_EQ(c.arizaGrubu, QStringLiteral("Kamera Sistemleri"));
    EXPECT_EQ(c.arizaTuru, QStringLiteral("Görüntü Gelmiyor"));
    EXPECT_EQ(c.aciklama, QStringLiteral("Depo girişindeki iki kamerada görüntü yok."));
    EXPECT_EQ(c.telefon, QStringLiteral("0532 111 22 33"));
    EXPECT_EQ(c.oncelik, 2);
    EXPECT_EQ(c.durumId.toInt(), durum::Yeni);
    EXPECT_EQ(c.durumTarihi, T0);
    EXPECT_EQ(c.hedef, T0.addSecs(3600)) << "Yeni Çağrı: 1 hour";
    EXPECT_FALSE(c.kapali());

    // ilerlet counts minutes: the clock is now T0 + 10 min, the time at which the assignment is
    // recorded.
    saat.ilerlet(10);
    Servis::teknisyenAta(con, c, veri.teknisyen1, QStringLiteral("Bölge teknisyeni"), veri.kullanici);
    c = oku(acilan.id);
    EXPECT_EQ(c.teknisyenAdi, QStringLiteral("Kemal Işık"));
    EXPECT_EQ(c.durumId.toInt(), durum::Atandi) << "a new call moves on when a technician takes it";
    EXPECT_EQ(c.durumTarihi, T0.addSecs(10 * 60));
    // The due time counts from the state change, not from the opening: 10 min + 4 h.
    EXPECT_EQ(c.hedef, T0.addSecs(10 * 60 + 4 * 3600)) << "Teknisyen Atandı: 4 hours from the assignment";

    saat.ilerlet(20); // 09:30
    Servis::durumDegistir(con, c, durum::Islemde, QStringLiteral("Yola çıktı"), veri.teknisyen1);
    c = oku(acilan.id);
    EXPECT_EQ(c.durumAdi, QStringLiteral("İşlemde"));
    EXPECT_EQ(c.durumTarihi, T0.addSecs(30 * 60));
    // Moved at T0 + 30 min, İşlemde is due 8 h later, at T0 + 8 h 30 min.
    EXPECT_EQ(c.hedef, T0.addSecs(30 * 60 + 8 * 3600));

    saat.ilerlet(90); // 11:00
    Servis::durumDegistir(con, c, durum::ParcaBekleniyor, QString(), veri.teknisyen1);
    c = oku(acilan.id);
    // At T0 + 2 h the call waits for parts, and its 48 h count from then, giving T0 + 50 h.
    EXPECT_EQ(c.hedef, T0.addSecs(2 * 3600 + 48 * 3600));

    saat.ilerlet(180); // 14:00
    // The spaces around the resolution are saved trimmed, as the check on yapilanIslem shows.
    Servis::kapat(con, c, durum::Tamamlandi, QStringLiteral("  NVR güç kaynağı değiştirildi.  "), veri.teknisyen1);
    c = oku(acilan.id);
    EXPECT_TRUE(c.kapali());
    // The steps add up to 10 + 20 + 90 + 180 = 300 minutes, so the call closes at T0 + 5 h.
    EXPECT_EQ(c.kapanis, T0.addSecs(5 * 3600));
    EXPECT_EQ(c.yapilanIslem, QStringLiteral("NVR güç kaynağı değiştirildi."));
    EXPECT_FALSE(c.hedef.isValid()) << "a closed call is due nowhere";
    // Even ten days later, a closed call is not late.
    EXPECT_FALSE(c.gecikmis(T0.addDays(10)));

    saat.ilerlet(60); // 15:00
    Servis::yenidenAc(con, c, QStringLiteral("Müşteri arızanın sürdüğünü bildirdi"), veri.kullanici);
    c = oku(acilan.id);
    EXPECT_FALSE(c.kapali());
    EXPECT_EQ(c.durumId.toInt(), durum::Yeni);
    EXPECT_EQ(c.durumTarihi, T0.addSecs(6 * 3600));
    // Reopened at T0 + 6 h, the call is new again, so its one hour makes it due at T0 + 7 h.
    EXPECT_EQ(c.hedef, T0.addSecs(7 * 3600));
    EXPECT_EQ(c.teknisyenId.toInt(), veri.teknisyen1) << "the technician stays with a reopened call";
    EXPECT_EQ(c.yapilanIslem, QStringLiteral("NVR güç kaynağı değiştirildi.")) << "the last resolution is kept";

    // One row for each change: open, assign, two state moves, close and reopen.
    const QList<Gecmis> satirlar = gecmis(acilan.id);
    ASSERT_EQ(satirlar.size(), 6);
    const int islemler[] = {Servis::IslemAcildi, Servis::IslemTeknisyen, Servis::IslemDurum,
                            Servis::IslemDurum, Servis::IslemKapandi, Servis::IslemYenidenAcildi};
    const int durumlar[] = {durum::Yeni, durum::Atandi, durum::Islemde, durum::ParcaBekleniyor, durum::Tamamlandi,
                            durum::Yeni};
    // The running minutes from T0 at each step: 0, 10, 30, 120, 300, 360.
    const int dakikalar[] = {0, 10, 30, 120, 300, 360};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(satirlar[i].islem, islemler[i]);
        EXPECT_EQ(satirlar[i].durum, durumlar[i]);
        EXPECT_EQ(satirlar[i].tarih, T0.addSecs(dakikalar[i] * 60));
    }
    // The opening row has no technician, and either a null or an invalid QVariant is accepted for
    // it.
    EXPECT_TRUE(satirlar[0].teknisyen.isNull() || !satirlar[0].teknisyen.isValid());
    EXPECT_EQ(satirlar[1].teknisyen.toInt(), veri.teknisyen1);
    EXPECT_EQ(satirlar[1].aciklama, QStringLiteral("Bölge teknisyeni"));
    EXPECT_EQ(satirlar[1].yapan.toInt(), veri.kullanici);
    // yapan is the actor passed to the routine, here teknisyen1 rather than the user who opened
    // the call.
    EXPECT_EQ(satirlar[2].yapan.toInt(), veri.teknisyen1);
    EXPECT_EQ(satirlar[4].aciklama, QStringLiteral("NVR güç kaynağı değiştirildi."));
    EXPECT_EQ(satirlar[5].aciklama, QStringLiteral("Müşteri arızanın sürdüğünü bildirdi"));

    // gecmisOku returns the same six rows with names filled in, such as the state name and the
    // name of the person who made the change.
    const QList<Servis::GecmisSatiri> zaman = Servis::gecmisOku(con, acilan.id);
    ASSERT_EQ(zaman.size(), 6);
    EXPECT_EQ(zaman[2].durum, QStringLiteral("İşlemde"));
    EXPECT_EQ(zaman[2].yapan, QStringLiteral("Kemal Işık"));
}

TEST_F(CagriVeri, LatenessFollowsTheStateDueTimes)
{
    const int id = Servis::cagriAc(con, veri.cagri(), veri.kullanici).id;
    Servis::ListeFiltresi gecikenler;
    gecikenler.gecikenler = true;
    // Builds the list query from listeSql and binds every parameter that listeParametreleri gives
    // for the moment an, so the server decides lateness at that moment.
    const auto gecikenSayisi = [&](const QDateTime &an) {
        DataSet liste;
        liste.setConnection(&con);
        liste.setSql(Servis::listeSql(gecikenler));
        const QVariantHash p = Servis::listeParametreleri(gecikenler, an);
        for (auto it = p.begin(); it != p.end(); ++it)
            liste.setParam(it.key(), it.value());
        liste.open();
        return liste.recordCount();
    };

    // Due at T0 + 1 h: at 59 min the call is not late and at 2 h it is, and the call's own check,
    // the list and the summary all agree.
    EXPECT_FALSE(oku(id).gecikmis(T0.addSecs(59 * 60)));
    EXPECT_EQ(gecikenSayisi(T0.addSecs(59 * 60)), 0);
    EXPECT_TRUE(oku(id).gecikmis(T0.addSecs(2 * 3600)));
    EXPECT_EQ(gecikenSayisi(T0.addSecs(2 * 3600)), 1);
    EXPECT_EQ(Servis::acikCagriOzeti(con, T0.addSecs(2 * 3600)).gecikmis, 1);

    // Two hours late, it moves on: the new state's 8 hours count from the change.
    saat.ayarla(T0.addSecs(2 * 3600));
    Servis::teknisyenAta(con, oku(id), veri.teknisyen2, QString(), veri.kullanici);
    Servis::durumDegistir(con, oku(id), durum::Islemde, QString(), veri.kullanici);
    // Due at T0 + 2 h + 8 h = T0 + 10 h, so the call is on time at 3 h and late one minute after
    // 10 h.
    EXPECT_FALSE(oku(id).gecikmis(T0.addSecs(3 * 3600)));
    EXPECT_EQ(gecikenSayisi(T0.addSecs(3 * 3600)), 0);
    EXPECT_EQ(Servis::acikCagriOzeti(con, T0.addSecs(3 * 3600)).gecikmis, 0);
    EXPECT_TRUE(oku(id).gecikmis(T0.addSecs(10 * 3600 + 60)));
    EXPECT_EQ(gecikenSayisi(T0.addSecs(10 * 3600 + 60)), 1);

    // A closed call is never late.
    saat.ayarla(T0.addSecs(11 * 3600));
    // Iptal is accepted by kapat, since it is a state that closes the call.
    Servis::kapat(con, oku(id), durum::Iptal, QStringLiteral("Müşteri vazgeçti."), veri.kullanici);
    // Thirty days on, neither the list nor the summary counts the call.
    EXPECT_EQ(gecikenSayisi(T0.addDays(30)), 0);
    const Servis::Ozet ozet = Servis::acikCagriOzeti(con, T0.addDays(30));
    EXPECT_EQ(ozet.toplam, 0);
    EXPECT_EQ(ozet.gecikmis, 0);
}

struct GarantiDurumu
{
    const char *ad;
    // For example, 400 gives an end date 400 days after the opening day.
    int gunFarki; // guarantee end minus the opening day; INT_MIN: no guarantee row
    // The expected coverage flag; an invalid QVariant expects the call's flag to be empty.
    QVariant kapsaminda;
    // The expected garantiMetni text, with %1 filled by the end date in dd.MM.yyyy form.
    QString metin;
};

void PrintTo(const GarantiDurumu &d, std::ostream *os)
{
    *os << d.ad;
}

class CagriGaranti : public CagriVeri, public ::testing::WithParamInterface<GarantiDurumu>
{
};

TEST_P(CagriGaranti, IsWorkedOutFromTheSystemsGuaranteeWhenOpened)
{
    const GarantiDurumu &d = GetParam();
    // INT_MIN gives an invalid QDate, which is handed to veri.sistem for the case with no
    // guarantee row.
    const QDate bitis = d.gunFarki == INT_MIN ? QDate() : T0.date().addDays(d.gunFarki);
    Servis::YeniCagri yeni = veri.cagri();
    yeni.kurumId = veri.kurum;
    yeni.sistemId = veri.sistem(con, bitis);
    const Servis::Cagri c = oku(Servis::cagriAc(con, yeni, veri.kullanici).id);
    EXPECT_EQ(c.sistemId.toInt(), yeni.sistemId.toInt());
    EXPECT_EQ(c.kurumAdi, QStringLiteral("Deniz Depo Tuzla"));
    if (d.kapsaminda.isValid())
        EXPECT_EQ(c.garantiKapsaminda.toInt(), d.kapsaminda.toInt());
    else
        EXPECT_TRUE(!c.garantiKapsaminda.isValid() || c.garantiKapsaminda.isNull());
    EXPECT_EQ(c.garantiBitis, bitis);
    // The end day itself counts as covered: EndsOnTheDay (0) is covered and EndedTheDayBefore (-1)
    // is not.
    EXPECT_EQ(Servis::garantiMetni(Servis::garantiDurumu(con, yeni.sistemId, T0.date())),
              d.metin.arg(bitis.toString(QStringLiteral("dd.MM.yyyy"))));
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, CagriGaranti,
    ::testing::Values(GarantiDurumu{"UnderGuarantee", 400, 1, QStringLiteral("Garanti Kapsamında (%1 tarihine kadar)")},
                      GarantiDurumu{"EndsOnTheDay", 0, 1, QStringLiteral("Garanti Kapsamında (%1 tarihine kadar)")},
                      GarantiDurumu{"EndedTheDayBefore", -1, 0, QStringLiteral("Garanti Dışı (%1 tarihinde bitti)")},
                      GarantiDurumu{"NoGuaranteeRecorded", INT_MIN, QVariant(), QStringLiteral("Garanti Kaydı Yok")}),
    [](const ::testing::TestParamInfo<GarantiDurumu> &info) { return std::string(info.param.ad); });

// A change the call does not allow: refused with its reason, nothing written.
struct Ret
{
    const char *ad;
    // An optional step run on the freshly opened call; null skips it.
    std::function<void(SqlConnection &, const Servis::Cagri &, const ServisVerisi &)> hazirla;
    // The change that must throw CagriReddi.
    std::function<void(SqlConnection &, const Servis::Cagri &, const ServisVerisi &)> degisiklik;
    // The exact message the refusal must carry.
    QString neden;
};

// Prints the name together with the quoted reason, so a failing parameter is readable in the test
// output.
void PrintTo(const Ret &r, std::ostream *os)
{
    *os << r.ad << ' ' << casetext::quoted(r.neden);
}

class CagriReddi : public CagriVeri, public ::testing::WithParamInterface<Ret>
{
};

TEST_P(CagriReddi, IsRefusedWithTheReasonAndWritesNothing)
{
    const Ret &r = GetParam();
    const int id = Servis::cagriAc(con, veri.cagri(), veri.kullanici).id;
    if (r.hazirla)
        r.hazirla(con, oku(id), veri);
    // The counts and the call are taken after hazirla, so only the refused change is measured.
    const int gecmisOnce = sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_DURUM_GECMIS"));
    const Servis::Cagri once = oku(id);
    // Moving the clock on means any state time written by the refused change would differ from the
    // one saved before it.
    saat.ilerlet(45);
    try {
        // If nothing is thrown, ADD_FAILURE records it; any other exception type ends the test as
        // an error.
        r.degisiklik(con, once, veri);
        ADD_FAILURE() << "not refused";
    } catch (const Servis::CagriReddi &reddi) {
        EXPECT_EQ(reddi.message(), r.neden);
    }
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_DURUM_GECMIS")), gecmisOnce);
    const Servis::Cagri sonra = oku(id);
    EXPECT_EQ(sonra.durumId, once.durumId);
    EXPECT_EQ(sonra.teknisyenId, once.teknisyenId);
    EXPECT_EQ(sonra.durumTarihi, once.durumTarihi);
    EXPECT_EQ(sonra.hedef, once.hedef);
    EXPECT_EQ(sonra.kapanis, once.kapanis);
}

// ata and kapa each serve both as preparation and as the change itself, so TheSameTechnician
// assigns twice and CloseAClosedCall closes twice.
void ata(SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v)
{
    Servis::teknisyenAta(con, c, v.teknisyen1, QString(), v.kullanici);
}
void kapa(SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v)
{
    Servis::kapat(con, c, durum::Tamamlandi, QStringLiteral("Bitti."), v.kullanici);
}

INSTANTIATE_TEST_SUITE_P(
    Degisiklikler, CagriReddi,
    ::testing::Values(
        Ret{"CloseWithoutResolution", nullptr,
            [](SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v) {
                // A resolution made only of spaces counts as empty.
                Servis::kapat(con, c, durum::Tamamlandi, QStringLiteral("   "), v.kullanici);
            },
            QStringLiteral("Yapılan İşlem Alanı Dolu Olmalıdır.")},
        Ret{"CloseWithAnOpenState", nullptr,
            [](SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v) {
                Servis::kapat(con, c, durum::Islemde, QStringLiteral("Bitti."), v.kullanici);
            },
            QStringLiteral("Kapanış durumu olarak çağrıyı kapatan bir durum seçilmelidir.")},
        Ret{"CloseAClosedCall", kapa, kapa, QStringLiteral("Çağrı zaten kapalı.")},
        Ret{"StateOfAClosedCall", kapa,
            [](SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v) {
                Servis::durumDegistir(con, c, durum::Islemde, QString(), v.kullanici);
            },
            QStringLiteral("Çağrı kapalı: önce \"Yeniden Aç\" ile açılmalıdır.")},
        Ret{"TechnicianOfAClosedCall", kapa, ata, QStringLiteral("Çağrı kapalı: önce \"Yeniden Aç\" ile açılmalıdır.")},
        Ret{"ClosingStateThroughStateChange", ata,
            [](SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v) {
                // Iptal closes the call, so durumDegistir refuses it and the message points to
                // closing with a resolution instead.
                Servis::durumDegistir(con, c, durum::Iptal, QString(), v.kullanici);
            },
            QStringLiteral("\"İptal Edildi\" durumu çağrıyı kapatır: \"Çağrıyı Kapat\" ile Yapılan İşlem yazılarak "
                           "kapatılmalıdır.")},
        Ret{"TheSameState", nullptr,
            [](SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v) {
                Servis::durumDegistir(con, c, durum::Yeni, QString(), v.kullanici);
            },
            QStringLiteral("Çağrı zaten \"Yeni Çağrı\" durumunda.")},
        Ret{"WorkWithoutATechnician", nullptr,
            [](SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v) {
                // Müşteride needs a technician, and the freshly opened call has none.
                Servis::durumDegistir(con, c, durum::Musteride, QString(), v.kullanici);
            },
            QStringLiteral("\"Müşteride\" durumu için önce \"Teknisyen Ata\" ile bir teknisyen atanmalıdır.")},
        Ret{"TheSameTechnician", ata, ata, QStringLiteral("Çağrı zaten bu teknisyende.")},
        Ret{"NoTechnicianChosen", nullptr,
            [](SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v) {
                // An empty QVariant stands for no technician chosen.
                Servis::teknisyenAta(con, c, QVariant(), QString(), v.kullanici);
            },
            QStringLiteral("Teknisyen Alanı Dolu Olmalıdır.")},
        Ret{"ReopenAnOpenCall", nullptr,
            [](SqlConnection &con, const Servis::Cagri &c, const ServisVerisi &v) {
                Servis::yenidenAc(con, c, QString(), v.kullanici);
            },
            QStringLiteral("Çağrı zaten açık.")}),
    [](const ::testing::TestParamInfo<Ret> &info) { return std::string(info.param.ad); });

TEST_F(CagriVeri, OpeningWithoutCustomerOrFaultTypeIsRefused)
{
    Servis::YeniCagri musterisiz = veri.cagri();
    musterisiz.musteriId = QVariant();
    Servis::YeniCagri arizasiz = veri.cagri();
    arizasiz.arizaTurId = QVariant();
    for (const Servis::YeniCagri &eksik : {musterisiz, arizasiz}) {
        try {
            Servis::cagriAc(con, eksik, veri.kullanici);
            ADD_FAILURE() << "not refused";
        } catch (const Servis::CagriReddi &reddi) {
            EXPECT_EQ(reddi.message(), QStringLiteral("Müşteri ve Arıza Türü Alanları Dolu Olmalıdır."));
        }
    }
    // Neither refused attempt leaves a call or a history row behind.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS")), 0);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SERVIS_DURUM_GECMIS")), 0);
}

TEST_F(CagriVeri, ListFiltersAskTheServer)
{
    const int bugun = Servis::cagriAc(con, veri.cagri(), veri.kullanici).id;
    // A second call opened three days before T0 for teknisyen2 and closed at T0 + 3 h, so it
    // differs from the first call in every filter.
    saat.ayarla(T0.addDays(-3));
    Servis::YeniCagri eski = veri.cagri();
    eski.teknisyenId = veri.teknisyen2;
    const int dunOnce = Servis::cagriAc(con, eski, veri.kullanici).id;
    saat.ayarla(T0.addSecs(3600 * 3));
    Servis::kapat(con, oku(dunOnce), durum::Tamamlandi, QStringLiteral("Tamam."), veri.kullanici);

    const auto idler = [&](const Servis::ListeFiltresi &f) {
        DataSet liste;
        liste.setConnection(&con);
        liste.setSql(Servis::listeSql(f));
        // Every filter is judged at T0 + 3 h.
        const QVariantHash p = Servis::listeParametreleri(f, T0.addSecs(3600 * 3));
        for (auto it = p.begin(); it != p.end(); ++it)
            liste.setParam(it.key(), it.value());
        liste.open();
        QList<int> ids;
        for (int i = 0; i < liste.recordCount(); ++i)
            ids << liste.valueAt(i, liste.fieldIndex(QStringLiteral("ID"))).toInt();
        return ids;
    };
    Servis::ListeFiltresi acik;
    // A default ListeFiltresi shows open calls only.
    EXPECT_EQ(idler(acik), QList<int>{bugun});
    Servis::ListeFiltresi hepsi;
    hepsi.acik = false;
    EXPECT_EQ(idler(hepsi).size(), 2);
    Servis::ListeFiltresi bugunAcilan;
    bugunAcilan.acik = false;
    // bugun adds ACILIS_TARIHI >= :GUN_BAS, so only the call opened at T0 remains.
    bugunAcilan.bugun = true;
    EXPECT_EQ(idler(bugunAcilan), QList<int>{bugun});
    Servis::ListeFiltresi teknisyen;
    teknisyen.acik = false;
    teknisyen.teknisyenId = veri.teknisyen2;
    EXPECT_EQ(idler(teknisyen), QList<int>{dunOnce});
    Servis::ListeFiltresi aralik;
    aralik.acik = false;
    // A range from four to two days before T0 holds only the older call.
    aralik.baslangic = T0.date().addDays(-4);
    aralik.bitis = T0.date().addDays(-2);
    EXPECT_EQ(idler(aralik), QList<int>{dunOnce});
    Servis::ListeFiltresi durumlu;
    durumlu.acik = false;
    durumlu.durumId = durum::Tamamlandi;
    EXPECT_EQ(idler(durumlu), QList<int>{dunOnce});
    Servis::ListeFiltresi musterinin;
    musterinin.acik = false;
    musterinin.musteriId = veri.musteri;
    EXPECT_EQ(idler(musterinin).size(), 2);
}

// Each quick filter's condition leads an index of its own.
TEST_F(CagriVeri, ListConditionsLeadAnIndex)
{
    struct Kosul
    {
        // The index name, the column that must lead it, and the fragment listeSql must contain.
        const char *index;
        const char *alan;
        const char *sql;
    };
    Servis::ListeFiltresi f;
    f.gecikenler = true;
    f.bugun = true;
    // The ids of 1 only switch the conditions on; this query is never run.
    f.teknisyenId = 1;
    f.durumId = 1;
    f.musteriId = 1;
    const QString sql = Servis::listeSql(f);
    for (const Kosul &k : {Kosul{"IX_SERVIS_ACIK", "KAPANIS_TARIHI", "S.KAPANIS_TARIHI IS NULL"},
                           Kosul{"IX_SERVIS_PERSONEL_ID", "PERSONEL_ID", "S.PERSONEL_ID = :TEKNISYEN_ID"},
                           Kosul{"IX_SERVIS_MUSTERI_ID", "MUSTERI_ID", "S.MUSTERI_ID = :MUSTERI_ID"},
                           Kosul{"IX_SERVIS_ACILIS_TARIHI", "ACILIS_TARIHI", "S.ACILIS_TARIHI >= :GUN_BAS"},
                           Kosul{"IX_SERVIS_DURUM_ID", "DURUM_ID", "S.DURUM_ID = :DURUM_ID"}}) {
        EXPECT_TRUE(sql.contains(QLatin1String(k.sql))) << k.sql;
        // RDB$INDEX_SEGMENTS is Firebird's table of index columns, and position 0 is the leading
        // column.
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? "
                                      "AND RDB$FIELD_NAME = ? AND RDB$FIELD_POSITION = 0"),
                       {QString::fromLatin1(k.index), QString::fromLatin1(k.alan)}),
                  1)
            << k.index;
    }
}

// A database made before the service calls: the attach adds the tables, the states'
// flag and the sequences, its own rows untouched, and calls can be opened at once.
TEST_F(CagriVeri, AnEarlierDatabaseGetsTheCallTablesAtAttach)
{
    // Drops every object the service feature adds, leaving the schema as it was before the service
    // calls.
    for (const char *sql : {"DROP TRIGGER SERVIS_BI", "DROP TRIGGER SERVIS_DURUM_GECMIS_BI", "DROP TABLE SERVIS",
                            "DROP TABLE SERVIS_DURUM_GECMIS", "DROP SEQUENCE SERVIS_ID_GEN",
                            "DROP SEQUENCE SERVIS_NO_GEN", "DROP SEQUENCE SERVIS_DURUM_GECMIS_ID_GEN",
                            "ALTER TABLE KOD_CAGRI_DURUM DROP KAPATIR", "DROP TABLE SERVIS_KALEM",
                            "DROP SEQUENCE SERVIS_KALEM_ID_GEN", "DROP TABLE SERVIS_KARGO",
                            "DROP SEQUENCE SERVIS_KARGO_ID_GEN", "DROP INDEX UX_SF_DEFTER_HAREKET_NO",
                            "DROP INDEX IX_SF_DEFTER_HAREKET_SERVIS", "ALTER TABLE AYARLAR DROP ISCILIK_SAAT_UCRETI",
                            "ALTER TABLE AYARLAR DROP SF_NO_ISTEGE_BAGLI"})
        con.execute(QString::fromLatin1(sql));
    // A state row written without KAPATIR, which the upgrade must keep unchanged, SURE included.
    con.execute(QStringLiteral("INSERT INTO KOD_CAGRI_DURUM (ISLEM_GRUBU, PARENT_ID, AD, SURE) "
                               "VALUES (0, -1, 'Onay Bekliyor', 12)"));
    // The customer row is taken as one joined string, so one comparison after the upgrade covers
    // both columns.
    const QString musteriOnce = deger(QStringLiteral("SELECT MUSTERI_AD || '|' || TEL FROM MUSTERI WHERE ID = ?"),
                                      {veri.musteri}).toString();
    EXPECT_TRUE(DatabaseSetup::missingMainTables(con).isEmpty()) << "an older database is still this program's";

    // upgradeMainSchema returns the names of the objects it added.
    const QStringList eklenen = DatabaseSetup::upgradeMainSchema(con);
    EXPECT_TRUE(eklenen.contains(QStringLiteral("KOD_CAGRI_DURUM.KAPATIR")));
    // Every object in addedObjects whose name contains SERVIS must be among those this upgrade
    // returned.
    for (const QString &nesne : DatabaseSetup::addedObjects()) {
        if (!nesne.contains(QStringLiteral("SERVIS")))
            continue; // another feature's
        EXPECT_TRUE(eklenen.contains(nesne)) << nesne.toStdString() << " in " << eklenen.join(u' ').toStdString();
    }
    EXPECT_TRUE(DatabaseSetup::upgradeMainSchema(con).isEmpty()) << "a second attach adds nothing";

    EXPECT_EQ(deger(QStringLiteral("SELECT MUSTERI_AD || '|' || TEL FROM MUSTERI WHERE ID = ?"), {veri.musteri})
                  .toString(),
              musteriOnce);
    EXPECT_EQ(sayi(QStringLiteral("SELECT SURE FROM KOD_CAGRI_DURUM WHERE AD = 'Onay Bekliyor'")), 12);
    // Only Tamamlandı and İptal Edildi have KAPATIR set after the upgrade; Onay Bekliyor does not.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_CAGRI_DURUM WHERE KAPATIR = 1")), 2);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM KOD_CAGRI_DURUM WHERE KAPATIR = 1 AND "
                                  "AD IN ('Tamamlandı', 'İptal Edildi')")),
              2);

    const Servis::AcilanCagri ilk = Servis::cagriAc(con, veri.cagri(), veri.kullanici);
    // SERVIS_NO_GEN was dropped and created again, so numbering starts from the first number of
    // the series.
    EXPECT_EQ(ilk.no, QStringLiteral("2026-000001"));
    Servis::teknisyenAta(con, oku(ilk.id), veri.teknisyen1, QString(), veri.kullanici);
    Servis::kapat(con, oku(ilk.id), durum::Tamamlandi, QStringLiteral("Tamam."), veri.kullanici);
    // Open, assign and close give three history rows.
    EXPECT_EQ(gecmis(ilk.id).size(), 3);
}

// Two desktops on the server: each change checks, under a row lock, that the call is as
// its desktop read it; the loser is told what changed and writes nothing.
class IkiMasaustu : public CagriVeri
{
protected:
    // A server of the suite's own: the two desktops are two attachments through it.
    static void SetUpTestSuite() { sunucu = new PrivateServer; }
    // Deletes the server once every test of the suite has run.
    static void TearDownTestSuite()
    {
        delete sunucu;
        sunucu = nullptr;
    }

    void SetUp() override
    {
        ConnectionParams params = db.params();
        // An empty address, whether from no server or from one that failed to start, skips the
        // test.
        params.server = sunucu ? sunucu->address() : QString();
        if (params.server.isEmpty())
            GTEST_SKIP() << "no Firebird server could be started";
        con.setParams(params);
        con.connect();
        // ikinci is a second attachment to the same database and acts as the other desktop; the
        // service data is seeded through con alone.
        ikinci.setParams(params);
        ikinci.connect();
        veri.kur(con);
    }

    SqlConnection ikinci;
    static inline PrivateServer *sunucu = nullptr;
};

TEST_F(IkiMasaustu, AChangeOnACallTheOtherDesktopChangedIsAConflict)
{
    const int id = Servis::cagriAc(con, veri.cagri(), veri.kullanici).id;
    Servis::teknisyenAta(con, oku(id), veri.teknisyen1, QString(), veri.kullanici);
    // Both desktops read the call in the same state, just after the assignment.
    const Servis::Cagri birinciOkudu = Servis::cagriOku(con, id);
    const Servis::Cagri ikinciOkudu = Servis::cagriOku(ikinci, id);

    saat.ilerlet(15);
    // The first desktop changes the state, so the second desktop's read is now out of date.
    Servis::durumDegistir(con, birinciOkudu, durum::Musteride, QString(), veri.teknisyen1);
    try {
        Servis::teknisyenAta(ikinci, ikinciOkudu, veri.teknisyen2, QString(), veri.kullanici);
        ADD_FAILURE() << "the second desktop overwrote the first";
    } catch (const RecordConflictError &cakisma) {
        EXPECT_FALSE(cakisma.rowDeleted());
        // Only Durum differs, because the technician is unchanged; original is what the second
        // desktop read and theirs is what is stored now.
        ASSERT_EQ(cakisma.differences().size(), 1);
        const FieldDifference &fark = cakisma.differences().first();
        EXPECT_EQ(fark.field, QStringLiteral("Durum"));
        EXPECT_EQ(fark.original.toString(), QStringLiteral("Teknisyen Atandı"));
        EXPECT_EQ(fark.theirs.toString(), QStringLiteral("Müşteride"));
    }
    Servis::Cagri simdi = oku(id);
    EXPECT_EQ(simdi.teknisyenId.toInt(), veri.teknisyen1);
    EXPECT_EQ(simdi.durumId.toInt(), durum::Musteride);
    // The history holds the opening, the assignment and the first desktop's state change.
    EXPECT_EQ(gecmis(id).size(), 3);

    // Read again, the second desktop's change goes through and is added to the history.
    Servis::teknisyenAta(ikinci, Servis::cagriOku(ikinci, id), veri.teknisyen2, QString(), veri.kullanici);
    EXPECT_EQ(oku(id).teknisyenId.toInt(), veri.teknisyen2);
    EXPECT_EQ(gecmis(id).size(), 4);
}

TEST_F(IkiMasaustu, ACallBeingWrittenElsewhereIsRefusedAtOnce)
{
    const int id = Servis::cagriAc(con, veri.cagri(), veri.kullanici).id;
    const Servis::Cagri okunan = Servis::cagriOku(ikinci, id);
    // The transaction on con stays open, holding an uncommitted update on the call's row.
    SqlTransaction yaziyor(con);
    {
        SqlStatement st(yaziyor);
        st.prepare(QStringLiteral("UPDATE SERVIS SET TELEFON = '0212 000 00 00' WHERE ID = ?"));
        st.bind(0, id);
        st.execute();
    }
    try {
        // The second desktop meets the pending update on the row and fails at once with a lock or
        // update conflict.
        Servis::teknisyenAta(ikinci, okunan, veri.teknisyen2, QString(), veri.kullanici);
        ADD_FAILURE() << "not refused";
    } catch (const SqlError &hata) {
        EXPECT_TRUE(hata.kind() == SqlErrorKind::LockConflict || hata.kind() == SqlErrorKind::UpdateConflict)
            << hata.message().toStdString();
    }
    // The rollback drops the pending update, leaving only the opening row in the history and no
    // technician on the call.
    yaziyor.rollback();
    EXPECT_EQ(gecmis(id).size(), 1);
    EXPECT_TRUE(!oku(id).teknisyenId.isValid() || oku(id).teknisyenId.isNull());
}

TEST_F(IkiMasaustu, CallNumbersNeverRepeat)
{
    QSet<QString> numaralar;
    const QRegularExpression bicim(QStringLiteral("^2026-\\d{6}$"));
    // Fifteen rounds, each opening one call on each connection in turn, give 30 calls.
    for (int i = 0; i < 15; ++i) {
        for (SqlConnection *baglanti : {&con, &ikinci}) {
            const QString no = Servis::cagriAc(*baglanti, veri.cagri(), veri.kullanici).no;
            EXPECT_TRUE(bicim.match(no).hasMatch()) << no.toStdString();
            numaralar.insert(no);
        }
    }
    EXPECT_EQ(numaralar.size(), 30);
    // A call deleted does not give its number back.
    con.execute(QStringLiteral("DELETE FROM SERVIS WHERE CAGRI_NO = '2026-000030'"));
    EXPECT_EQ(Servis::cagriAc(ikinci, veri.cagri(), veri.kullanici).no, QStringLiteral("2026-000031"));
}

} // namespace
