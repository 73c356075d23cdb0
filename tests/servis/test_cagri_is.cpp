// The work on a call through its data routines, read back from the database: the paper
// form's number from the technician's books, parts and labour with their totals, the
// shipments of the device, closing with all of these, and what the customer is told.
#include "ServisTest.h"

#include "controls/data/DataSet.h"
#include "controls/sql/SqlStatement.h"
#include "data/DatabaseSetup.h"
#include "servis/veri/ServisIs.h"
#include "support/CaseText.h"
#include "support/PrivateServer.h"

namespace {

// Each test gets its own database from `db`, opens `con` on it, and fills it with `veri`'s base
// records and three form books for the call's technicians. The routines under test are then driven
// through the helpers here, and their results are read back from the tables. `saat` pins the clock
// at T0, 09:00 on 09.03.2026, and advances it in minutes, so every stored time can be predicted
// exactly. The parameterised refusal suites reuse the fixture unchanged. The two-desktop suite
// swaps in a private server so that two connections can race on one form number.
const QDateTime T0(QDate(2026, 3, 9), QTime(9, 0));

// Fixture shared by every test here. `SetUp` connects before `hazirla`, because every record is
// written through `con`.
class CagriIs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        con.setParams(db.params());
        con.connect();
        hazirla();
    }

    void hazirla()
    {
        // Must come first, because the books below are owned by `veri.teknisyen1` and
        // `veri.teknisyen2`, which this call provides.
        veri.kur(con);
        // Kemal: a book 101-103 in use and an older one taken back; Ayşe: 201-250.
        defter1 = ServisVerisi::ekle(con, QStringLiteral("SF_DEFTERI"),
                                     QStringLiteral("INSERT INTO SF_DEFTERI (PERSONEL_ID, BAS_SAY, BIT_SAY, FORM_SAY, "
                                                    "TESLIM_TAR) VALUES (?, 101, 103, 3, '02.01.2026')"),
                                     {veri.teknisyen1});
        // Its BITIS_TAR ends the book before T0, so its numbers 51–60 are refused with the closing
        // date (the ABookTakenBack case). It also gives the first technician two books in
        // `formDefterleri`.
        eskiDefter = ServisVerisi::ekle(con, QStringLiteral("SF_DEFTERI"),
                                        QStringLiteral("INSERT INTO SF_DEFTERI (PERSONEL_ID, BAS_SAY, BIT_SAY, "
                                                       "FORM_SAY, TESLIM_TAR, BITIS_TAR) "
                                                       "VALUES (?, 51, 60, 10, '01.06.2025', '31.12.2025')"),
                                        {veri.teknisyen1});
        // Belongs to the second technician, so the first technician's calls are refused any number
        // from 201 to 250 (the AnotherTechniciansBook case and the 205 close in the closing test).
        defter2 = ServisVerisi::ekle(con, QStringLiteral("SF_DEFTERI"),
                                     QStringLiteral("INSERT INTO SF_DEFTERI (PERSONEL_ID, BAS_SAY, BIT_SAY, FORM_SAY, "
                                                    "TESLIM_TAR) VALUES (?, 201, 250, 50, '02.01.2026')"),
                                     {veri.teknisyen2});
    }

    // Runs a single-value query and reads it as an int, so a COUNT or a column value can be
    // compared directly.
    int sayi(const QString &sql, const QVariantList &params = {}) { return con.scalar(sql, params).toInt(); }
    // The routines take a `Cagri` value. Tests re-read it before each call so that the routine
    // sees the latest technician, state and forms, not a copy taken earlier.
    Servis::Cagri oku(int id) { return Servis::cagriOku(con, id); }
    // An open call given to `teknisyen` (none when invalid).
    int cagri(const QVariant &teknisyen, const QVariant &sistem = QVariant())
    {
        // Starts from `veri`'s template for a new call. A valid `sistem` also ties the call to
        // `veri.kurum` and that system, which is how the guarantee case gets its call.
        Servis::YeniCagri yeni = veri.cagri();
        if (sistem.isValid()) {
            yeni.kurumId = veri.kurum;
            yeni.sistemId = sistem;
        }
        const int id = Servis::cagriAc(con, yeni, veri.kullanici).id;
        // The technician is assigned in a separate step with an empty note, so a call made with no
        // technician stays open and unassigned.
        if (teknisyen.isValid())
            Servis::teknisyenAta(con, oku(id), teknisyen, QString(), veri.kullanici);
        return id;
    }
    // Counts every form-book movement in the database. The refusal tests compare it before and
    // after a call to prove nothing was written.
    int hareketSayisi() { return sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTER_HAREKET")); }

    TestDatabase db;
    SqlConnection con;
    ServisVerisi veri;
    // Every timestamp the routines store is read from this clock. In the customer test, 10 + 50 +
    // 60 + 60 minutes lead from 09:00 to the 12:00 closing time.
    SabitSaat saat{T0};
    int defter1 = 0;
    int eskiDefter = 0;
    int defter2 = 0;
};

// --- Service-form numbers ------------------------------------------------------------

TEST_F(CagriIs, AFormNumberComesFromTheTechniciansOpenBook)
{
    const int id = cagri(veri.teknisyen1);
    // The first technician also holds the closed 51–60 book, so getting 101 shows that only an
    // open book counts.
    EXPECT_EQ(Servis::ilkBosFormNo(con, veri.teknisyen1, T0.date()), 101) << "not from the book taken back";
    EXPECT_EQ(Servis::kalanFormlarMetni(con, veri.teknisyen1, T0.date()), QStringLiteral("101–103 (3 form)"));

    saat.ilerlet(30);
    // Uses 102, not the first free 101, to show that any free number in the book may be taken. The
    // clock now reads 09:30, but only the date is stored.
    Servis::servisFormuEkle(con, oku(id), 102, veri.kullanici);
    DataSet h;
    h.setConnection(&con);
    h.setSql(QStringLiteral("SELECT DEFTER_ID, SERVIS_ID, SF_NO, TARIH FROM SF_DEFTER_HAREKET"));
    h.open();
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.valueAt(0, 0).toInt(), defter1);
    EXPECT_EQ(h.valueAt(0, 1).toInt(), id);
    EXPECT_EQ(h.valueAt(0, 2).toInt(), 102);
    EXPECT_EQ(h.valueAt(0, 3).toDate(), T0.date());
    // Using a form adds a movement row but leaves the book's own FORM_SAY untouched; the remaining
    // count is worked out from the movements.
    EXPECT_EQ(sayi(QStringLiteral("SELECT FORM_SAY FROM SF_DEFTERI WHERE ID = ?"), {defter1}), 3)
        << "the book still says how many forms it has";

    const QList<Servis::ServisFormu> formlar = Servis::servisFormlari(con, id);
    ASSERT_EQ(formlar.size(), 1);
    EXPECT_EQ(formlar.first().sfNo, 102);
    // 101 is still free, so the first free number stays 101, while the remaining count drops from
    // 3 to 2.
    EXPECT_EQ(Servis::ilkBosFormNo(con, veri.teknisyen1, T0.date()), 101);
    EXPECT_EQ(Servis::kalanFormlarMetni(con, veri.teknisyen1, T0.date()), QStringLiteral("101–103 (2 form)"));

    // The book's last two numbers on other calls: nothing is left in it.
    Servis::servisFormuEkle(con, oku(cagri(veri.teknisyen1)), 101, veri.kullanici);
    Servis::servisFormuEkle(con, oku(cagri(veri.teknisyen1)), 103, veri.kullanici);
    // With 101, 102 and 103 each on a call and the only other book closed, 0 stands for no free
    // number, and the text reports that the books are empty.
    EXPECT_EQ(Servis::ilkBosFormNo(con, veri.teknisyen1, T0.date()), 0);
    EXPECT_EQ(Servis::kalanFormlarMetni(con, veri.teknisyen1, T0.date()), QStringLiteral("Defterlerde form kalmadı"));
    // Both of the technician's books are listed, the closed one included; in this listing index 1
    // is the open 101–103 book, now full with all 3 forms used.
    const QList<Servis::FormDefteri> defterler = Servis::formDefterleri(con, veri.teknisyen1);
    ASSERT_EQ(defterler.size(), 2);
    EXPECT_EQ(defterler.at(1).id, defter1);
    EXPECT_TRUE(defterler.at(1).dolu());
    EXPECT_EQ(defterler.at(1).kullanilan, 3);
}

// One refused form-number case. `ad` names the test instance, `teknisyen` chooses who the call is
// given to, `sfNo` is the number tried, and `neden` is the exact message expected.
struct FormReddi
{
    const char *ad;
    QVariant teknisyen; // of the call: 1 Kemal, 2 Ayşe, invalid none
    int sfNo;
    QString neden;
};

// Lets gtest print a case by its name and quoted reason when a parameterised test fails.
void PrintTo(const FormReddi &r, std::ostream *os)
{
    *os << r.ad << ' ' << casetext::quoted(r.neden);
}

class CagriFormReddi : public CagriIs, public ::testing::WithParamInterface<FormReddi>
{
};

TEST_P(CagriFormReddi, IsRefusedWithTheReasonAndWritesNothing)
{
    const FormReddi &r = GetParam();
    // Form 101 already on another call of Kemal's.
    Servis::servisFormuEkle(con, oku(cagri(veri.teknisyen1)), 101, veri.kullanici);
    QVariant teknisyen;
    // Maps the case's 1 or 2 onto the fixture's technician IDs, which are only known after
    // `hazirla`. An invalid value leaves the call unassigned.
    if (r.teknisyen.isValid())
        teknisyen = r.teknisyen.toInt() == 1 ? veri.teknisyen1 : veri.teknisyen2;
    const int id = cagri(teknisyen);
    const int once = hareketSayisi();
    try {
        Servis::servisFormuEkle(con, oku(id), r.sfNo, veri.kullanici);
        ADD_FAILURE() << "not refused";
    } catch (const Servis::CagriReddi &reddi) {
        EXPECT_EQ(reddi.message(), r.neden);
    }
    // A refusal must leave both the movement table and the call's form list exactly as they were.
    EXPECT_EQ(hareketSayisi(), once);
    EXPECT_TRUE(Servis::servisFormlari(con, id).isEmpty());
}

// Instance names come from `ad`. The NoNumber case passes 0, which the routine treats as an empty
// form-number field.
INSTANTIATE_TEST_SUITE_P(
    Numaralar, CagriFormReddi,
    ::testing::Values(
        FormReddi{"UsedBefore", 1, 101, QStringLiteral("101 numaralı form daha önce \"2026-000001\" numaralı çağrıda "
                                                       "kullanıldı.")},
        FormReddi{"OutsideEveryBook", 1, 180, QStringLiteral("180 numaralı form hiçbir servis form defterinde yok.")},
        FormReddi{"AnotherTechniciansBook", 1, 205,
                  QStringLiteral("205 numaralı form Ayşe Öztürk adlı personelin defterinde; çağrının teknisyeni "
                                 "Kemal Işık.")},
        FormReddi{"ABookTakenBack", 1, 55,
                  QStringLiteral("55 numaralı formun defteri (51–60) 31.12.2025 tarihinde kapandı.")},
        FormReddi{"NoTechnician", QVariant(), 102,
                  QStringLiteral("Servis formu için önce \"Teknisyen Ata\" ile bir teknisyen atanmalıdır.")},
        FormReddi{"NoNumber", 1, 0, QStringLiteral("Servis Formu No Alanı Dolu Olmalıdır.")}),
    [](const ::testing::TestParamInfo<FormReddi> &info) { return std::string(info.param.ad); });

TEST_F(CagriIs, ClosingAsksForTheFormNumberAndWritesItInTheSameTransaction)
{
    const int id = cagri(veri.teknisyen1);
    const QString yapilan = QStringLiteral("Adaptör değiştirildi.");
    Servis::Kapanis kapanis;
    // A default `Kapanis` carries no form number, and closing requires one by default, so the
    // close is refused.
    try {
        Servis::kapat(con, oku(id), durum::Tamamlandi, yapilan, veri.kullanici, kapanis);
        ADD_FAILURE() << "closed without a form number";
    } catch (const Servis::CagriReddi &reddi) {
        EXPECT_EQ(reddi.message(), QStringLiteral("Servis Formu No Alanı Dolu Olmalıdır."));
    }
    // A number that cannot be taken leaves the call open: all or nothing.
    kapanis.sfNo = 205;
    // 205 is in the second technician's book. The refusal comes inside the close, and the call
    // must stay open with no movement written.
    EXPECT_THROW(Servis::kapat(con, oku(id), durum::Tamamlandi, yapilan, veri.kullanici, kapanis),
                 Servis::CagriReddi);
    EXPECT_FALSE(oku(id).kapali());
    EXPECT_EQ(hareketSayisi(), 0);

    saat.ilerlet(90);
    kapanis.sfNo = 103;
    // With a free number from the technician's own book, the close and the form row are both
    // written, and the form is listed afterwards.
    Servis::kapat(con, oku(id), durum::Tamamlandi, yapilan, veri.kullanici, kapanis);
    EXPECT_TRUE(oku(id).kapali());
    ASSERT_EQ(Servis::servisFormlari(con, id).size(), 1);
    EXPECT_EQ(Servis::servisFormlari(con, id).first().sfNo, 103);

    // A call that got its form before closes without a new one; with the setting, any call does.
    const int formlu = cagri(veri.teknisyen1);
    // A call that already holds a form closes with an empty `Kapanis`, because the requirement is
    // met by the stored form.
    Servis::servisFormuEkle(con, oku(formlu), 101, veri.kullanici);
    Servis::kapat(con, oku(formlu), durum::Tamamlandi, yapilan, veri.kullanici, Servis::Kapanis{});
    EXPECT_TRUE(oku(formlu).kapali());
    EXPECT_TRUE(Servis::kapanistaFormZorunlu(con));
    // This setting turns the form number into an optional field at closing; the routine reads it
    // from AYARLAR each time.
    con.execute(QStringLiteral("UPDATE AYARLAR SET SF_NO_ISTEGE_BAGLI = 1"));
    EXPECT_FALSE(Servis::kapanistaFormZorunlu(con));
    const int formsuz = cagri(veri.teknisyen1);
    Servis::Kapanis istegeBagli;
    // The caller carries the setting into `Kapanis`. With it false, a cancelled call closes with
    // no form at all.
    istegeBagli.formZorunlu = Servis::kapanistaFormZorunlu(con);
    Servis::kapat(con, oku(formsuz), durum::Iptal, QStringLiteral("Müşteri vazgeçti."), veri.kullanici, istegeBagli);
    EXPECT_TRUE(oku(formsuz).kapali());
    EXPECT_TRUE(Servis::servisFormlari(con, formsuz).isEmpty());
}

// --- Parts and labour ----------------------------------------------------------------

TEST_F(CagriIs, PartsAndLabourAreTotalledPerCurrencyAndGuaranteedPartsApart)
{
    // Currency 2 is the one the totals print as USD, and currency 1 the one they print as TL.
    const int kamera = ServisVerisi::ekle(con, QStringLiteral("URUN"),
                                          QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, FIYAT_SATIS, PARA_BIRIMI) "
                                                         "VALUES (9001, 'IP Kamera 4MP', 120.5, 2)"));
    const int adaptor = ServisVerisi::ekle(con, QStringLiteral("URUN"),
                                           QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, FIYAT_SATIS, PARA_BIRIMI) "
                                                          "VALUES (9002, 'Adaptör 12V', 250, 1)"));
    // The labour row takes its unit price from this setting, so 1.5 hours cost 800 × 1.5 = 1,200
    // TL.
    con.execute(QStringLiteral("UPDATE AYARLAR SET ISCILIK_SAAT_UCRETI = 800"));

    const int id = cagri(veri.teknisyen1);
    Servis::Kalem k1 = Servis::urunKalemi(con, kamera);
    EXPECT_EQ(k1.aciklama, QStringLiteral("IP Kamera 4MP"));
    EXPECT_DOUBLE_EQ(k1.birimFiyat, 120.5);
    EXPECT_EQ(k1.paraBirimi, 2);
    k1.miktar = 2;
    Servis::Kalem k2 = Servis::urunKalemi(con, adaptor);
    k2.birimFiyat = 225; // a discount typed over the sale price
    Servis::Kalem is = Servis::iscilikKalemi(con, 1.5);
    EXPECT_DOUBLE_EQ(is.birimFiyat, 800);
    // Saves all three rows at once; they are read back in the order given, which the index checks
    // below rely on.
    Servis::kalemleriKaydet(con, oku(id), {k1, k2, is});

    const QList<Servis::Kalem> okunan = Servis::kalemler(con, id);
    ASSERT_EQ(okunan.size(), 3);
    EXPECT_EQ(okunan.at(0).urunId.toInt(), kamera);
    EXPECT_DOUBLE_EQ(okunan.at(0).miktar, 2);
    EXPECT_DOUBLE_EQ(okunan.at(1).birimFiyat, 225);
    EXPECT_EQ(okunan.at(2).tur, Servis::KalemIscilik);
    EXPECT_DOUBLE_EQ(okunan.at(2).miktar, 1.5);
    const Servis::Toplamlar t = Servis::toplamlar(okunan);
    // The amounts are summed per currency: 2 × 120.5 = 241 USD, and 225 + 1,200 = 1,425 TL.
    // Currencies are never converted into each other.
    EXPECT_EQ(Servis::toplamMetni(t.ucretli), QStringLiteral("1.425,00 TL + 241,00 USD"));
    EXPECT_TRUE(t.garanti.isEmpty());

    // Under guarantee: the parts are the firm's, the labour is not.
    const int garantili = cagri(veri.teknisyen1, veri.sistem(con, T0.date().addYears(1)));
    Servis::kalemleriKaydet(con, oku(garantili), {k1, k2, is});
    const QList<Servis::Kalem> g = Servis::kalemler(con, garantili);
    EXPECT_TRUE(g.at(0).garantiKapsaminda);
    EXPECT_TRUE(g.at(1).garantiKapsaminda);
    EXPECT_FALSE(g.at(2).garantiKapsaminda);
    const Servis::Toplamlar gt = Servis::toplamlar(g);
    // Only the labour row is charged, at 1,200 TL. The two parts go into the guarantee total
    // instead, in their own currencies.
    EXPECT_EQ(Servis::toplamMetni(gt.ucretli), QStringLiteral("1.200,00 TL"));
    EXPECT_EQ(Servis::toplamMetni(gt.garanti), QStringLiteral("225,00 TL + 241,00 USD"));

    // A list changed later is written in place of the stored one.
    Servis::kalemleriKaydet(con, oku(id), {k2});
    EXPECT_EQ(Servis::kalemler(con, id).size(), 1);
}

// `boz` spoils a correct product row in place. `neden` is the message expected for it, numbered by
// its position in the saved list.
struct KalemReddi
{
    const char *ad;
    std::function<void(Servis::Kalem &)> boz;
    QString neden;
};

void PrintTo(const KalemReddi &r, std::ostream *os)
{
    *os << r.ad;
}

class CagriKalemReddi : public CagriIs, public ::testing::WithParamInterface<KalemReddi>
{
};

TEST_P(CagriKalemReddi, ABadRowRefusesTheWholeListAndKeepsWhatWasStored)
{
    const int urun = ServisVerisi::ekle(con, QStringLiteral("URUN"),
                                        QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, FIYAT_SATIS, PARA_BIRIMI) "
                                                       "VALUES (9003, 'Sabit Disk 2TB', 3100, 1)"));
    const int id = cagri(veri.teknisyen1);
    const Servis::Kalem iyi = Servis::urunKalemi(con, urun);
    // One good row is stored first, so the test can show a refused save leaves it there.
    Servis::kalemleriKaydet(con, oku(id), {iyi});
    Servis::Kalem kotu = Servis::urunKalemi(con, urun);
    GetParam().boz(kotu);
    try {
        // The bad row is third, so each message names row 3. The two good rows before it are not
        // saved either.
        Servis::kalemleriKaydet(con, oku(id), {iyi, iyi, kotu});
        ADD_FAILURE() << "not refused";
    } catch (const Servis::CagriReddi &reddi) {
        EXPECT_EQ(reddi.message(), GetParam().neden);
    }
    EXPECT_EQ(Servis::kalemler(con, id).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Satirlar, CagriKalemReddi,
    ::testing::Values(
        KalemReddi{"NoProduct",
                   [](Servis::Kalem &k) {
                       // Clears both the product and its description, so the message has no name
                       // to show in brackets.
                       k.urunId = QVariant();
                       k.aciklama.clear();
                   },
                   QStringLiteral("3. satır: Ürün seçilmelidir.")},
        KalemReddi{"ZeroQuantity", [](Servis::Kalem &k) { k.miktar = 0; },
                   QStringLiteral("3. satır (Sabit Disk 2TB): Miktar sıfırdan büyük olmalıdır.")},
        KalemReddi{"NegativePrice", [](Servis::Kalem &k) { k.birimFiyat = -5; },
                   QStringLiteral("3. satır (Sabit Disk 2TB): Birim fiyat eksi olamaz.")},
        KalemReddi{"NoHours",
                   [](Servis::Kalem &k) {
                       // Replaced by a fresh labour row with zero hours. For labour, the quantity
                       // is reported as hours.
                       k = Servis::Kalem();
                       k.tur = Servis::KalemIscilik;
                       k.aciklama = QStringLiteral("İşçilik");
                       k.miktar = 0;
                   },
                   QStringLiteral("3. satır (İşçilik): Saat sıfırdan büyük olmalıdır.")}),
    [](const ::testing::TestParamInfo<KalemReddi> &info) { return std::string(info.param.ad); });

// --- Shipments -------------------------------------------------------------------------

TEST_F(CagriIs, AShipmentOutAndBackWithItsExpectedArrivalAndLateness)
{
    // Gives the call its outgoing shipment; `gidenId` is needed later to mark it received.
    const int id = cagri(veri.teknisyen1);
    Servis::Kargo giden;
    giden.kargoId = 4; // PTT Kargo, 3 days
    giden.takipNo = QStringLiteral("KP0012345678");
    giden.yon = Servis::KargoGiden;
    giden.gonderim = T0.date();
    giden.aciklama = QStringLiteral("Kayıt cihazı atölyeye");
    const int gidenId = Servis::kargoEkle(con, oku(id), giden);

    QList<Servis::Kargo> liste = Servis::kargolar(con, id);
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste.first().kargoAdi, QStringLiteral("PTT Kargo"));
    // The expected arrival is the send date plus the carrier's days, 09.03 + 3 = 12.03. A shipment
    // is late only from the day after that.
    EXPECT_EQ(liste.first().tahminiVaris, T0.date().addDays(3));
    EXPECT_TRUE(liste.first().yolda());
    EXPECT_FALSE(liste.first().gecikmis(T0.date().addDays(3)));
    EXPECT_TRUE(liste.first().gecikmis(T0.date().addDays(4)));
    // The call itself stores the expected arrival of what is on the way, so it can be read without
    // joining the shipments.
    EXPECT_EQ(con.scalar(QStringLiteral("SELECT KARGO_VARIS FROM SERVIS WHERE ID = ?"), {id}).toDate(),
              T0.date().addDays(3));

    // Closing with it on the way asks first; agreed, the call closes.
    const int kapanacak = cagri(veri.teknisyen1);
    // A second call with the same outgoing shipment still open, closed with a valid form number.
    Servis::kargoEkle(con, oku(kapanacak), giden);
    Servis::Kapanis kapanis;
    kapanis.sfNo = 101;
    try {
        Servis::kapat(con, oku(kapanacak), durum::Tamamlandi, QStringLiteral("Tamam."), veri.kullanici, kapanis);
        ADD_FAILURE() << "closed without asking";
    } catch (const Servis::AcikKargoVar &soru) {
        EXPECT_EQ(soru.message(), QStringLiteral("Çağrının teslim alınmamış 1 kargo gönderimi var."));
    }
    EXPECT_FALSE(oku(kapanacak).kapali());
    EXPECT_EQ(hareketSayisi(), 0) << "the form number went back with the refusal";
    // Once the caller confirms the open shipment, the same `Kapanis` with form 101 closes the
    // call.
    kapanis.kargoOnaylandi = true;
    Servis::kapat(con, oku(kapanacak), durum::Tamamlandi, QStringLiteral("Tamam."), veri.kullanici, kapanis);
    EXPECT_TRUE(oku(kapanacak).kapali());

    // Back from the workshop: the first arrives, the return is sent and arrives.
    saat.ayarla(T0.addDays(5));
    // The clock is already at day 5, but a receive date one day before the 09.03 send date is
    // refused, naming the send date.
    try {
        Servis::kargoTeslimAl(con, oku(id), gidenId, T0.date().addDays(-1));
        ADD_FAILURE() << "received before it was sent";
    } catch (const Servis::CagriReddi &reddi) {
        EXPECT_EQ(reddi.message(), QStringLiteral("Teslim Tarihi, Gönderim Tarihinden (09.03.2026) önce olamaz."));
    }
    Servis::kargoTeslimAl(con, oku(id), gidenId, T0.date().addDays(2));
    // With nothing left on the way, the call's expected-arrival column is cleared to null.
    EXPECT_TRUE(con.scalar(QStringLiteral("SELECT KARGO_VARIS FROM SERVIS WHERE ID = ?"), {id}).isNull());
    Servis::Kargo gelen;
    gelen.kargoId = 1; // Yurtiçi, 2 days
    gelen.yon = Servis::KargoGelen;
    gelen.gonderim = T0.date().addDays(5);
    const int gelenId = Servis::kargoEkle(con, oku(id), gelen);
    // Sent on day 5 with a 2-day carrier, the return is expected on day 7, and the call shows that
    // date again.
    EXPECT_EQ(con.scalar(QStringLiteral("SELECT KARGO_VARIS FROM SERVIS WHERE ID = ?"), {id}).toDate(),
              T0.date().addDays(7));
    Servis::kargoTeslimAl(con, oku(id), gelenId, T0.date().addDays(6));
    liste = Servis::kargolar(con, id);
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste.at(0).teslim, T0.date().addDays(2));
    EXPECT_EQ(liste.at(1).yon, Servis::KargoGelen);
    EXPECT_EQ(liste.at(1).teslim, T0.date().addDays(6));
    try {
        // Receiving again is refused with the stored receive date, which is 09.03 + 6 =
        // 15.03.2026.
        Servis::kargoTeslimAl(con, oku(id), gelenId, T0.date().addDays(6));
        ADD_FAILURE() << "received twice";
    } catch (const Servis::CagriReddi &reddi) {
        EXPECT_EQ(reddi.message(), QStringLiteral("Kargo 15.03.2026 tarihinde teslim alınmış."));
    }

    Servis::Kargo eksik;
    eksik.gonderim = T0.date();
    // A shipment with only a send date, without carrier or direction, is refused, and the list
    // stays at two.
    EXPECT_THROW(Servis::kargoEkle(con, oku(id), eksik), Servis::CagriReddi);
    EXPECT_EQ(Servis::kargolar(con, id).size(), 2);
}

// --- What the customer is told ------------------------------------------------------

TEST_F(CagriIs, TheCustomersTextHoldsOnlyTheStatesTheyMaySee)
{
    // Opened with no technician, so the assignment below, at 09:10, is a separate history step
    // with its own note.
    const int id = cagri(QVariant());
    saat.ilerlet(10);
    Servis::teknisyenAta(con, oku(id), veri.teknisyen1, QStringLiteral("İç not: en yakın teknisyen"), veri.kullanici);
    saat.ilerlet(50);
    // Each state change carries an internal note. ParcaBekleniyor is a state the customer is not
    // shown.
    Servis::durumDegistir(con, oku(id), durum::Islemde, QStringLiteral("Müşteri kapıda bekletti"), veri.kullanici);
    saat.ilerlet(60);
    Servis::durumDegistir(con, oku(id), durum::ParcaBekleniyor, QStringLiteral("Tedarikçi X geç kaldı"),
                          veri.kullanici);

    Servis::MusteriBilgisi b = Servis::musteriBilgisi(con, id);
    EXPECT_EQ(b.durum, QStringLiteral("İşlemde")) << "the internal state is not told; the last one they may see is";
    ASSERT_EQ(b.gecmis.size(), 3);
    EXPECT_EQ(b.gecmis.at(0).durum, QStringLiteral("Yeni Çağrı"));
    EXPECT_EQ(b.gecmis.at(1).durum, QStringLiteral("Teknisyen Atandı"));
    // The third visible step is İşlemde at 10:00; the 11:00 part-waiting step is not in the
    // history.
    EXPECT_EQ(b.gecmis.at(2).tarih, T0.addSecs(60 * 60));
    const QString metin = Servis::musteriBilgiMetni(b);
    EXPECT_EQ(metin, QStringLiteral("Sayın Deniz Lojistik A.Ş.,\n\n"
                                    "2026-000001 numaralı servis çağrınızın durumu: İşlemde\n"
                                    "Açılış Tarihi: 09.03.2026 09:00\n\n"
                                    "Durum Geçmişi:\n"
                                    "09.03.2026 09:00  Yeni Çağrı\n"
                                    "09.03.2026 09:10  Teknisyen Atandı\n"
                                    "09.03.2026 10:00  İşlemde"));
    // Neither the hidden state, the notes nor people's names may appear anywhere in the text.
    for (const char *gizli : {"Parça Bekleniyor", "İç not", "bekletti", "Tedarikçi", "Kemal", "Zeynep"})
        EXPECT_FALSE(metin.contains(QString::fromUtf8(gizli))) << gizli;

    saat.ilerlet(60);
    Servis::Kapanis k;
    // Closes without a form number, so the form rules do not interfere with this test.
    k.formZorunlu = false;
    Servis::kapat(con, oku(id), durum::Tamamlandi, QStringLiteral("Anakart değişti; iç maliyet 3.000 TL"),
                  veri.kullanici, k);
    b = Servis::musteriBilgisi(con, id);
    EXPECT_EQ(b.durum, QStringLiteral("Tamamlandı"));
    EXPECT_EQ(b.gecmis.last().durum, QStringLiteral("Tamamlandı"));
    EXPECT_FALSE(Servis::musteriBilgiMetni(b).contains(QStringLiteral("maliyet")));
    // The closing note holds an internal cost, which is kept out, while the 12:00 closing time is
    // added to the text.
    EXPECT_TRUE(Servis::musteriBilgiMetni(b).contains(QStringLiteral("Kapanış Tarihi: 09.03.2026 12:00")));
}

// --- An earlier database ----------------------------------------------------------------

TEST_F(CagriIs, ADatabaseOfTheFirstCallVersionGetsTheWorkTablesAtAttach)
{
    const int id = cagri(veri.teknisyen1);
    // An older movement with number 102 in the first book, tied to a SERVIS_ID the test never
    // opens. It must survive the upgrade.
    con.execute(QStringLiteral("INSERT INTO SF_DEFTER_HAREKET (DEFTER_ID, SERVIS_ID, SF_NO, TARIH) "
                               "VALUES (?, 25014, 102, '08.01.2025')"),
                {defter1});
    // Removes the work tables, indexes and settings columns, so the database matches the older
    // layout.
    for (const char *sql :
         {"DROP TABLE SERVIS_KALEM", "DROP SEQUENCE SERVIS_KALEM_ID_GEN", "DROP TABLE SERVIS_KARGO",
          "DROP SEQUENCE SERVIS_KARGO_ID_GEN", "DROP INDEX UX_SF_DEFTER_HAREKET_NO",
          "DROP INDEX IX_SF_DEFTER_HAREKET_SERVIS", "ALTER TABLE SERVIS DROP KARGO_VARIS",
          "ALTER TABLE AYARLAR DROP ISCILIK_SAAT_UCRETI", "ALTER TABLE AYARLAR DROP SF_NO_ISTEGE_BAGLI"})
        con.execute(QString::fromLatin1(sql));
    // The upgrade returns the names of what it added; columns are given as TABLE.COLUMN.
    const QStringList eklenen = DatabaseSetup::upgradeMainSchema(con);
    for (const char *nesne : {"SERVIS_KALEM", "SERVIS_KARGO", "UX_SF_DEFTER_HAREKET_NO", "SERVIS.KARGO_VARIS",
                              "AYARLAR.ISCILIK_SAAT_UCRETI", "AYARLAR.SF_NO_ISTEGE_BAGLI"})
        EXPECT_TRUE(eklenen.contains(QLatin1String(nesne))) << nesne;
    // A second run finds nothing missing and adds nothing.
    EXPECT_TRUE(DatabaseSetup::upgradeMainSchema(con).isEmpty());
    EXPECT_EQ(oku(id).teknisyenId.toInt(), veri.teknisyen1) << "the call is as it was";
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTER_HAREKET WHERE SERVIS_ID = 25014")), 1);
    EXPECT_TRUE(Servis::kapanistaFormZorunlu(con));
    // The kept row still holds 102 in this book, so that number is refused, while 103 goes
    // through.
    EXPECT_THROW(Servis::servisFormuEkle(con, oku(id), 102, veri.kullanici), Servis::CagriReddi);
    Servis::servisFormuEkle(con, oku(id), 103, veri.kullanici);
    Servis::kalemleriKaydet(con, oku(id), {Servis::iscilikKalemi(con, 2)});
    EXPECT_EQ(Servis::kalemler(con, id).size(), 1);
}

// A book that holds a number twice from before: the attach goes on without the key, the
// program still refuses the number, and the key comes once the rows are put right.
TEST_F(CagriIs, AnEarlierDatabaseWithARepeatedFormNumberStillOpens)
{
    // Without the unique key, the same number can be stored twice in one book, as an older
    // database might hold.
    con.execute(QStringLiteral("DROP INDEX UX_SF_DEFTER_HAREKET_NO"));
    con.execute(QStringLiteral("DROP TABLE SERVIS_KARGO"));
    for (int i = 0; i < 2; ++i)
        con.execute(QStringLiteral("INSERT INTO SF_DEFTER_HAREKET (DEFTER_ID, SERVIS_ID, SF_NO, TARIH) "
                                   "VALUES (?, 25014, 102, '08.01.2025')"),
                    {defter1});
    QStringList eklenen;
    // The upgrade must not fail on the duplicates. It adds the shipment table but skips the key,
    // which the next line checks.
    ASSERT_NO_THROW(eklenen = DatabaseSetup::upgradeMainSchema(con));
    EXPECT_TRUE(eklenen.contains(QStringLiteral("SERVIS_KARGO")));
    EXPECT_FALSE(eklenen.contains(QStringLiteral("UX_SF_DEFTER_HAREKET_NO")));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTER_HAREKET WHERE SF_NO = 102")), 2) << "rows untouched";
    const int id = cagri(veri.teknisyen1);
    // The program's own check still refuses 102 without the database key.
    EXPECT_THROW(Servis::servisFormuEkle(con, oku(id), 102, veri.kullanici), Servis::CagriReddi);
    // Deleting the newer of the two duplicates leaves one 102 row, so the next upgrade adds only
    // the key.
    con.execute(QStringLiteral("DELETE FROM SF_DEFTER_HAREKET WHERE ID = (SELECT MAX(ID) FROM SF_DEFTER_HAREKET)"));
    EXPECT_EQ(DatabaseSetup::upgradeMainSchema(con), QStringList{QStringLiteral("UX_SF_DEFTER_HAREKET_NO")});
}

// --- Two desktops ---------------------------------------------------------------------------

class FormIkiMasaustu : public CagriIs
{
protected:
    // One server is shared by the whole suite, because starting it is slow. An empty address later
    // makes each test skip.
    static void SetUpTestSuite() { sunucu = new PrivateServer; }
    static void TearDownTestSuite()
    {
        delete sunucu;
        sunucu = nullptr;
    }

    // Replaces the base `SetUp` so that both connections reach the same server, not the per-test
    // local database.
    void SetUp() override
    {
        ConnectionParams params = db.params();
        params.server = sunucu ? sunucu->address() : QString();
        if (params.server.isEmpty())
            GTEST_SKIP() << "no Firebird server could be started";
        con.setParams(params);
        con.connect();
        ikinci.setParams(params);
        ikinci.connect();
        // Books and base data are written once through `con`, and `ikinci` sees them through the
        // shared server.
        hazirla();
    }

    SqlConnection ikinci;
    static inline PrivateServer *sunucu = nullptr;
};

// The first desktop is writing form 102 on its call when the second takes the same number
// for another: the unique key on book and number refuses the second, which writes nothing.
TEST_F(FormIkiMasaustu, TwoDesktopsTakingOneFormNumberOneIsRefused)
{
    const int birinci = cagri(veri.teknisyen1);
    const int ikinciCagri = cagri(veri.teknisyen1);
    // The second desktop reads its call before the race, as a screen would hold it.
    const Servis::Cagri ikinciOkudu = Servis::cagriOku(ikinci, ikinciCagri);
    {
        // Inside this transaction, 102 is written for the first call but not yet committed while
        // the second desktop tries it.
        SqlTransaction yaziyor(con);
        {
            SqlStatement st(yaziyor);
            st.prepare(QStringLiteral("INSERT INTO SF_DEFTER_HAREKET (DEFTER_ID, SERVIS_ID, SF_NO, TARIH) "
                                      "VALUES (?, ?, 102, ?)"));
            st.bind(0, defter1);
            st.bind(1, birinci);
            st.bind(2, T0.date());
            st.execute();
        }
        try {
            // The second desktop cannot yet see the uncommitted row, and the refusal comes from
            // the key with a message saying another user took it.
            Servis::servisFormuEkle(ikinci, ikinciOkudu, 102, veri.kullanici);
            ADD_FAILURE() << "one number on two calls";
        } catch (const Servis::CagriReddi &reddi) {
            EXPECT_EQ(reddi.message(),
                      QStringLiteral("102 numaralı form şu anda başka bir kullanıcı tarafından kullanıldı."));
        }
        // Committing makes 102 visible, so the next attempt is refused by the normal check, which
        // names the call.
        yaziyor.commit();
    }
    // Afterwards the second desktop is told where it went.
    try {
        Servis::servisFormuEkle(ikinci, Servis::cagriOku(ikinci, ikinciCagri), 102, veri.kullanici);
        ADD_FAILURE() << "one number on two calls";
    } catch (const Servis::CagriReddi &reddi) {
        EXPECT_EQ(reddi.message(),
                  QStringLiteral("102 numaralı form daha önce \"2026-000001\" numaralı çağrıda kullanıldı."));
    }
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTER_HAREKET WHERE SF_NO = 102")), 1);
    EXPECT_TRUE(Servis::servisFormlari(con, ikinciCagri).isEmpty());
    // Any other free number goes through.
    Servis::servisFormuEkle(ikinci, Servis::cagriOku(ikinci, ikinciCagri), 103, veri.kullanici);
    EXPECT_EQ(Servis::servisFormlari(con, ikinciCagri).size(), 1);
}

// The key itself, whatever the program checks first.
TEST_F(FormIkiMasaustu, TheDatabaseHoldsANumberOncePerBook)
{
    // Only book and number are set; the test checks the key alone, apart from the program's
    // checks.
    con.execute(QStringLiteral("INSERT INTO SF_DEFTER_HAREKET (DEFTER_ID, SF_NO) VALUES (?, 101)"), {defter1});
    try {
        // The same number in the same book from the other connection must fail as a unique
        // violation.
        ikinci.execute(QStringLiteral("INSERT INTO SF_DEFTER_HAREKET (DEFTER_ID, SF_NO) VALUES (?, 101)"), {defter1});
        ADD_FAILURE() << "stored twice";
    } catch (const SqlError &hata) {
        EXPECT_EQ(hata.kind(), SqlErrorKind::UniqueViolation) << hata.message().toStdString();
    }
    // The key covers a book and a number together, so 101 in the second book is stored, leaving
    // two rows with 101.
    ikinci.execute(QStringLiteral("INSERT INTO SF_DEFTER_HAREKET (DEFTER_ID, SF_NO) VALUES (?, 101)"), {defter2});
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTER_HAREKET WHERE SF_NO = 101")), 2);
}

} // namespace
