// One desktop's work without its windows: the data module, the statement routines and
// the service-call routines the screens use, driven by a seeded random choice of what a
// user does next. Every attempt is written down with what came of it.
#include "Yuk.h"

#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"
#include "data/DatabaseSetup.h"
#include "data/uDmGenel.h"
#include "servis/veri/ServisVeri.h"
#include "staff/ufrmGenel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <cmath>
#include <cstdio>

namespace Yuk {

namespace {

// Statement heads as the customer view and the staff form hold them.
const QString AdresEkleSql =
    QStringLiteral("INSERT INTO ADRES(MUSTERI_ID, ADRES_TUR_ID, IL_ID, ILCE_ID, ADRES_AD,\r\n"
                   "POSTA_KODU, ADRES_KODU) VALUES (");
const QString ZimmetEkleSql = QStringLiteral(
    "INSERT INTO ZIMMET(AD, PERSONEL_ID, ZIMMET_TUR_ID, URUN_ID, ARAC_ID,\r\nACIKLAMA) VALUES (");
const QString ZimmetDusumSql =
    QStringLiteral("UPDATE ZIMMET SET IADE = 1, IADE_TARIHI = current_date\r\n WHERE ID = :ID");
const QString Virgul = QStringLiteral(",");
const QString Null = QStringLiteral("Null");

// Copies only the server and database from the target into the connection parameters. Every other
// parameter keeps the default that ConnectionParams gives it.
ConnectionParams baglanti(const Hedef &hedef)
{
    ConnectionParams params;
    params.server = hedef.sunucu;
    params.database = hedef.veritabani;
    return params;
}

// Runs one query in a read-only transaction and binds `degerler` by position, starting at index 0.
// An empty list binds nothing. It returns the first column of every row as an int, in the order
// the rows arrive, then commits.
QList<int> idler(SqlConnection &con, const QString &sql, const QVariantList &degerler = {})
{
    SqlTransaction tr(con, SqlTransaction::Mode::ReadOnly);
    SqlStatement st(tr);
    st.prepare(sql);
    for (int i = 0; i < degerler.size(); ++i)
        st.bind(i, degerler.at(i));
    st.execute();
    QList<int> liste;
    while (st.next())
        liste << st.value(0).toInt();
    tr.commit();
    return liste;
}

// Turns a key into text for the journal. An invalid or null value becomes "-", so each field still
// holds one token. For example, QVariant(42) becomes "42".
QString anahtar(const QVariant &deger)
{
    return deger.isValid() && !deger.isNull() ? QString::number(deger.toLongLong()) : QStringLiteral("-");
}

// One line of a journal holds no tab or line break of its own.
QString tekSatir(QString metin)
{
    // Tabs separate the fields of a journal line and a line break ends the record, so any of these
    // inside a value would split it into false fields or lines.
    metin.replace(QLatin1Char('\t'), QLatin1Char(' '));
    metin.replace(QLatin1Char('\r'), QLatin1Char(' '));
    metin.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return metin;
}

// Stands for one simulated desktop. The constructor only configures the connection and the
// shared-customer data set. calistir then connects, loads the shared records and runs random
// attempts until time is up.
class Istemci
{
public:
    // Nothing connects here. qrySicak reads one customer, chosen by the :ID parameter, and new
    // keys come from the MUSTERI_ID_GEN generator.
    Istemci(const Hedef &hedef, int no, const QString &gunluk, quint32 tohum)
        : m_no(no), m_gunluk(gunluk), m_rastgele(tohum)
    {
        m_dm.con.setParams(baglanti(hedef));
        qrySicak.setConnection(&m_dm.con);
        qrySicak.setSql(QStringLiteral("SELECT * FROM MUSTERI WHERE ID = :ID"));
        qrySicak.setKeyGenerator(QStringLiteral("MUSTERI_ID_GEN"));
    }

    // Returns 2 if the journal cannot be opened and 3 if the start never succeeds within 30
    // seconds. It returns 0 after a full run.
    int calistir(double saniye)
    {
        if (!m_gunluk.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return 2;
        m_yazici.setDevice(&m_gunluk);
        // The server may still be starting for the last of twenty processes.
        QElapsedTimer bekleme;
        bekleme.start();
        // Both the connect and tanimlariOku sit inside the try. A database that is reachable but
        // not yet seeded with the shared records is therefore retried the same way as one that is
        // still starting.
        for (;;) {
            try {
                m_dm.con.connect();
                tanimlariOku();
                break;
            } catch (const SqlError &hata) {
                if (bekleme.elapsed() > 30000) {
                    yaz(QStringLiteral("BASLAMADI"), QStringLiteral("HATA"), 0, 0,
                        {tekSatir(hata.message())});
                    return 3;
                }
                // Drops the half-made connection so the next pass starts fresh, with a 200 ms
                // pause between passes.
                m_dm.con.disconnect();
                QThread::msleep(200);
            }
        }
        yaz(QStringLiteral("BASLADI"), QStringLiteral("OK"), simdiMs(), 0, {});
        QElapsedTimer sure;
        sure.start();
        // The time is checked only between attempts, so the last attempt may end a little after
        // `saniye` has passed.
        while (sure.elapsed() < qint64(saniye * 1000)) {
            // The draw splits 0–99 into weights: 30 change a call, 10 open one, 15 add a customer,
            // 12 raise the counter, 10 give an assignment, 8 return one and 15 touch a shared
            // assignment. For example, a draw of 72 falls in 67–76 and calls zimmetVer.
            const int secim = int(m_rastgele.bounded(100));
            if (secim < 30)
                cagriDegistir();
            else if (secim < 40)
                cagriAc();
            else if (secim < 55)
                musteriEkle();
            else if (secim < 67)
                sayacArtir();
            else if (secim < 77)
                zimmetVer();
            else if (secim < 85)
                zimmetIade();
            else
                sicakZimmet();
        }
        yaz(QStringLiteral("BITTI"), QStringLiteral("OK"), simdiMs(), 0, {});
        m_yazici.flush();
        m_dm.con.disconnect();
        return 0;
    }

private:
    static qint64 simdiMs() { return QDateTime::currentMSecsSinceEpoch(); }

    // Writes one tab-separated line: kind, result, epoch milliseconds at the start, duration in
    // microseconds, then the extra fields. Flushing after each line keeps everything written so
    // far if the process is stopped.
    void yaz(const QString &tur, const QString &sonuc, qint64 an, qint64 sureUs, const QStringList &alanlar)
    {
        m_yazici << tur << '\t' << sonuc << '\t' << an << '\t' << sureUs;
        for (const QString &alan : alanlar)
            m_yazici << '\t' << alan;
        m_yazici << '\n';
        m_yazici.flush();
    }

    // What came of an attempt, as the client was told it; a lost server is noticed
    // by the connection whatever the call that met it.
    QString sonuc(const std::exception &hata)
    {
        // The order of the checks decides the result. A record conflict or a service refusal wins
        // before any SQL error kind is looked at.
        if (dynamic_cast<const RecordConflictError *>(&hata))
            return QStringLiteral("CAKISMA");
        if (dynamic_cast<const Servis::CagriReddi *>(&hata))
            return QStringLiteral("RED");
        if (const auto *sql = dynamic_cast<const SqlError *>(&hata)) {
            switch (sql->kind()) {
            case SqlErrorKind::UpdateConflict:
            case SqlErrorKind::LockConflict:
                return QStringLiteral("KILIT");
            case SqlErrorKind::ConnectionLost:
            case SqlErrorKind::CannotConnect:
                return QStringLiteral("BAGLANTI");
            default:
                break;
            }
        }
        // An error that carries no connection kind still counts as BAGLANTI once the connection
        // itself reports that it was lost.
        if (m_dm.con.isLost())
            return QStringLiteral("BAGLANTI");
        return QStringLiteral("HATA");
    }

    // Runs one attempt, times it and writes its line; `alanlar` may be filled while it runs.
    template <typename Is> bool dene(const QString &tur, QStringList &alanlar, Is &&is)
    {
        // The start time is taken before the work runs, so the journal orders attempts by when
        // they began, not by when they ended.
        const qint64 an = simdiMs();
        QElapsedTimer sure;
        sure.start();
        QString sonucu = QStringLiteral("OK");
        QString metin;
        try {
            // Only exceptions derived from std::exception are caught and classified. Any other
            // exception leaves dene and writes no line.
            is();
        } catch (const std::exception &hata) {
            sonucu = sonuc(hata);
            // For SQL errors the user-facing text is used. For anything else it is what(), read as
            // UTF-8.
            const auto *sql = dynamic_cast<const SqlError *>(&hata);
            metin = sql ? sql->userText() : QString::fromUtf8(hata.what());
            // The server's own words go beside it, for whoever reads a failed run's journal.
            if (sql && !sql->details().isEmpty())
                metin += QStringLiteral(" | ") + sql->details();
            // Every refusal reaches the user with a sentence of its own.
            if (metin.trimmed().isEmpty())
                sonucu = QStringLiteral("SESSIZ");
            // A failure can leave a data set in append or edit state. Cancelling here stops the
            // next attempt from starting on a half-edited row of any of the three sets.
            for (DataSet *veri : {&qrySicak, &m_dm.qryMusteri, &m_dm.qryZimmet}) {
                if (veri->isEditing())
                    veri->cancel();
            }
        }
        // Works on a copy, so the error text is added only to the written line. By this point
        // `alanlar` already holds whatever the work filled in before it failed.
        QStringList satir = alanlar;
        if (sonucu != QLatin1String("OK"))
            satir << tekSatir(metin);
        // nsecsElapsed divided by 1000 gives microseconds. For example, 2,350,000 ns is written as
        // 2350.
        yaz(tur, sonucu, an, sure.nsecsElapsed() / 1000, satir);
        // After a lost connection the loop pauses 100 ms, so it does not spin through failing
        // attempts at full speed.
        if (sonucu == QLatin1String("BAGLANTI"))
            QThread::msleep(100);
        // Callers use the returned flag to skip follow-up steps, or to remember new records only
        // when the attempt succeeded.
        return sonucu == QLatin1String("OK");
    }

    // bounded(n) returns a value below n, so adding one makes the wait range 0 to `enCok` ms
    // inclusive.
    void bekle(int enCok) { QThread::msleep(m_rastgele.bounded(enCok + 1)); }

    // Picks one element uniformly by index. Callers rely on the list being non-empty.
    template <typename T> T sec(const QList<T> &liste)
    {
        return liste.at(int(m_rastgele.bounded(quint32(liste.size()))));
    }

    // Loads, by their fixed labels, the shared calls, customers, assignments and technicians that
    // hazirla seeds. It also loads one province and district, and the call statuses.
    void tanimlariOku()
    {
        m_sicakCagrilar = idler(
            m_dm.con, QStringLiteral("SELECT ID FROM SERVIS WHERE ACIKLAMA STARTING WITH ? ORDER BY ID"),
            {SicakCagriEtiketi});
        m_sicakMusteriler = idler(
            m_dm.con, QStringLiteral("SELECT ID FROM MUSTERI WHERE MUSTERI_AD STARTING WITH ? ORDER BY ID"),
            {SicakMusteriEtiketi});
        m_sicakZimmetler =
            idler(m_dm.con, QStringLiteral("SELECT ID FROM ZIMMET WHERE AD STARTING WITH ? ORDER BY ID"),
                  {SicakZimmetEtiketi});
        m_teknisyenler =
            idler(m_dm.con, QStringLiteral("SELECT ID FROM PERSONEL WHERE SOYADI = ? ORDER BY ID"),
                  {TeknisyenSoyadi});
        const QList<int> zimmetci = idler(
            m_dm.con, QStringLiteral("SELECT ID FROM PERSONEL WHERE SOYADI = ?"), {SicakPersonelSoyadi});
        const QList<int> ilce = idler(
            m_dm.con, QStringLiteral("SELECT FIRST 1 ID FROM KOD_IL_ILCE WHERE PARENT_ID > 0 ORDER BY ID"));
        // The first district that has a parent supplies both values used for every address this
        // client adds. Its parent row is the province.
        if (!ilce.isEmpty()) {
            m_ilce = ilce.first();
            m_il =
                m_dm.con.scalar(QStringLiteral("SELECT PARENT_ID FROM KOD_IL_ILCE WHERE ID = ?"), {m_ilce});
        }
        // Statuses that close a call go to m_kapatanlar and all others to m_acikDurumlar.
        for (const Servis::Durum &durum : Servis::durumlar(m_dm.con))
            (durum.kapatir ? m_kapatanlar : m_acikDurumlar) << durum.id;
        // Requires at least two technicians so that removing the current one still leaves a
        // choice. Throwing SqlError makes calistir retry instead of running with empty lists.
        if (m_sicakCagrilar.isEmpty() || m_sicakMusteriler.isEmpty() || m_sicakZimmetler.isEmpty() ||
            m_teknisyenler.size() < 2 || zimmetci.isEmpty() || m_kapatanlar.isEmpty())
            throw SqlError(QStringLiteral("Yük testinin ortak kayıtları veritabanında yok."));
        // The first staff member with the shared surname becomes the parameter of the assignment
        // data set.
        m_zimmetci = zimmetci.first();
        m_dm.qryMusteri.open();
        m_dm.qryZimmet.setParam(QStringLiteral("PERSONEL_ID"), m_zimmetci);
        // Closing before opening makes the new PERSONEL_ID parameter take effect even if the set
        // was already open.
        if (m_dm.qryZimmet.isActive())
            m_dm.qryZimmet.close();
        m_dm.qryZimmet.open();
    }

    QString etiket(const QString &ne)
    {
        // Builds a unique label from the client number and a counter that grows on every call. For
        // example, client 3 with m_sira at 7 gets "… 3 çağrı 8".
        return QStringLiteral("%1 %2 %3 %4").arg(IstemciEtiketi).arg(m_no).arg(ne).arg(++m_sira);
    }

    // Opening, moving, giving, closing and reopening a call: half of them on the calls
    // every client works on, so two desktops often change one call at once.
    void cagriDegistir()
    {
        // Until this client has opened a call of its own, it always picks a shared call. After
        // that, 60 draws out of 100 still pick a shared one.
        const bool sicak = m_cagrilarim.isEmpty() || m_rastgele.bounded(100) < 60;
        const int id = sicak ? sec(m_sicakCagrilar) : sec(m_cagrilarim);
        Servis::Cagri okunan;
        // The fields are call id, action code, status and technician. The last three stay as
        // placeholders until the read succeeds.
        QStringList alanlar{QString::number(id), QStringLiteral("0"), QStringLiteral("-"),
                            QStringLiteral("-")};
        // A failed read has already written its OKU line, so no change is attempted on a call that
        // was never read.
        if (!dene(QStringLiteral("OKU"), alanlar, [&] { okunan = Servis::cagriOku(m_dm.con, id); }))
            return;
        alanlar[2] = anahtar(okunan.durumId);
        alanlar[3] = anahtar(okunan.teknisyenId);
        // The user looks at the call before choosing.
        bekle(15);
        int islem = 0;
        std::function<void()> is;
        // One draw picks the action. A closed call is always reopened. A call with no technician,
        // or a draw below 35, gets a different technician. A draw from 35 to 84 moves to another
        // open status, and 85 or more closes it. For example, a draw of 50 on an assigned open
        // call changes its status.
        const int zar = int(m_rastgele.bounded(100));
        if (okunan.kapali()) {
            islem = Servis::IslemYenidenAcildi;
            is = [&] { Servis::yenidenAc(m_dm.con, okunan, QStringLiteral("Yük testi"), 1); };
        } else if (!okunan.teknisyenId.isValid() || okunan.teknisyenId.isNull() || zar < 35) {
            QList<int> baskalari = m_teknisyenler;
            // Removing the current technician makes the assignment a real change. With at least
            // two technicians, one always remains.
            baskalari.removeAll(okunan.teknisyenId.toInt());
            const int teknisyen = sec(baskalari);
            islem = Servis::IslemTeknisyen;
            is = [&, teknisyen] { Servis::teknisyenAta(m_dm.con, okunan, teknisyen, QString(), 1); };
        } else if (zar < 85) {
            QList<int> baskalari = m_acikDurumlar;
            // Dropping the current status keeps the status change from being a no-op.
            baskalari.removeAll(okunan.durumId.toInt());
            const int durum = sec(baskalari);
            islem = Servis::IslemDurum;
            is = [&, durum] {
                Servis::durumDegistir(m_dm.con, okunan, durum, QStringLiteral("Yük testi"), 1);
            };
        } else {
            const int durum = sec(m_kapatanlar);
            islem = Servis::IslemKapandi;
            is = [&, durum] {
                Servis::kapat(m_dm.con, okunan, durum, QStringLiteral("Yük testi: iş bitti"), 1);
            };
        }
        alanlar[1] = QString::number(islem);
        // The action captures `okunan` by reference, which holds only because dene runs it right
        // here while the locals are still alive.
        dene(QStringLiteral("DEGIS"), alanlar, is);
    }

    void cagriAc()
    {
        Servis::YeniCagri yeni;
        yeni.musteriId = sec(m_sicakMusteriler);
        yeni.arizaTurId = 5;
        yeni.aciklama = etiket(QStringLiteral("çağrı"));
        // The client number is padded to four digits. For example, client 7 gets "0212 555 0007".
        yeni.telefon = QStringLiteral("0212 555 %1").arg(m_no, 4, 10, QLatin1Char('0'));
        QStringList alanlar{yeni.aciklama, QStringLiteral("-"), QStringLiteral("-")};
        Servis::AcilanCagri acilan;
        // The id and number go into the fields inside the attempt, so a failure still logs "-".
        // Only calls opened successfully join m_cagrilarim for later changes.
        if (dene(QStringLiteral("CAGRI"), alanlar, [&] {
                acilan = Servis::cagriAc(m_dm.con, yeni, 1);
                alanlar[1] = QString::number(acilan.id);
                alanlar[2] = acilan.no;
            }))
            m_cagrilarim << acilan.id;
    }

    // A customer as the customer view stores one: the record through the data set's
    // post, then an address and a person through built statements.
    void musteriEkle()
    {
        // The name holds an apostrophe and Turkish letters, and the record, the address and the
        // person all carry it or its id.
        const QString ad = etiket(QStringLiteral("Müşteri Çağ'rı Ltd. Şti."));
        QStringList alanlar{QStringLiteral("-"), ad};
        QVariant id;
        DataSet &musteri = m_dm.qryMusteri;
        // If the record cannot be posted, there is no id, so the address and person steps are
        // skipped.
        if (!dene(QStringLiteral("MUSTERI"), alanlar, [&] {
                musteri.append();
                musteri.setValue(QStringLiteral("MUSTERI_AD"), ad);
                musteri.setValue(QStringLiteral("MUSTERI_AD_KISA"), ad.left(20));
                musteri.setValue(QStringLiteral("MUSTERI_GRUP_ID"), 1);
                musteri.setValue(QStringLiteral("MUSTERI_SAHIP_ID"), 1);
                musteri.setValue(QStringLiteral("TEL"), QStringLiteral("0212 444 00 %1").arg(m_no));
                musteri.setValue(QStringLiteral("EMAIL"), QStringLiteral("yuk%1@ornek.com.tr").arg(m_no));
                musteri.setValue(QStringLiteral("MESAFE"), 0);
                musteri.setValue(QStringLiteral("AKTIF"), 1);
                musteri.post();
                // The key is read back after post. Before post the row has no ID to hand to the
                // statements that follow.
                id = musteri.value(QStringLiteral("ID"));
                alanlar[0] = anahtar(id);
            }))
            return;
        // The address text holds double quotes and an apostrophe, and passes through SqlMetni
        // before it is placed into the statement.
        const QString adres = QStringLiteral("Bağdat Cad. No:%1 \"Kat 2\" D'%2").arg(m_sira).arg(m_no);
        QStringList adresAlanlari{anahtar(id), adres};
        dene(QStringLiteral("ADRES"), adresAlanlari, [&] {
            // The values are the customer id, address type 1, province, district and address text,
            // with the postal code and address code left as Null.
            if (!GetSqlCalistir(AdresEkleSql + SqlTamSayi(id) + Virgul + QStringLiteral("1") + Virgul +
                                SqlTamSayi(m_il) + Virgul + SqlTamSayi(m_ilce) + Virgul + SqlMetni(adres) +
                                Virgul + Null + Virgul + Null + QStringLiteral(")")))
                std::rethrow_exception(GetSqlSonHata());
        });
        const QString kisi = QStringLiteral("Ayşe'nin %1").arg(m_sira);
        QStringList kisiAlanlari{anahtar(id), kisi};
        dene(QStringLiteral("KISI"), kisiAlanlari, [&] {
            // Nineteen values in a fixed order, joined by commas, close the head of
            // TfrmGenel::KisiEkleSql. Adding or moving one shifts every column after it.
            QStringList degerler{SqlTamSayi(id),
                                 SqlMetni(kisi),
                                 SqlMetni(QStringLiteral("Öztürk")),
                                 Null,
                                 QStringLiteral("1"),
                                 QStringLiteral("1"),
                                 Null,
                                 SqlMetni(QStringLiteral("Müdür")),
                                 SqlMetni(QStringLiteral("0216 555 12 34")),
                                 Null,
                                 Null,
                                 Null,
                                 Null,
                                 Null,
                                 SqlMetni(QStringLiteral("ayse@ornek.com.tr")),
                                 Null,
                                 QStringLiteral("1"),
                                 Null,
                                 Null};
            if (!GetSqlCalistir(TfrmGenel::KisiEkleSql + degerler.join(Virgul) + QStringLiteral(")")))
                std::rethrow_exception(GetSqlSonHata());
        });
    }

    // Every client adds one to the same customers' MESAFE through the data set: a
    // change written over another desktop's without a question would lose a count.
    void sayacArtir()
    {
        // A read-modify-write on a customer that every client shares. The pause between reading
        // and posting widens the window in which another client can change the same row.
        const int id = sec(m_sicakMusteriler);
        QStringList alanlar{QString::number(id), QStringLiteral("-")};
        dene(QStringLiteral("SAYAC"), alanlar, [&] {
            // Closing first lets the new ID parameter take effect on reopen.
            if (qrySicak.isActive())
                qrySicak.close();
            qrySicak.setParam(QStringLiteral("ID"), id);
            qrySicak.open();
            // MESAFE is read as a float and rounded to the nearest whole number. For example,
            // 41.9999 becomes 42 and is written back as 43.
            const long long okunan = std::llround(qrySicak.fieldByName(QStringLiteral("MESAFE")).asFloat());
            // The value read goes into the journal, so a count overwritten by another client can
            // be traced to the two attempts that read the same number.
            alanlar[1] = QString::number(okunan);
            bekle(10);
            qrySicak.edit();
            qrySicak.setValue(QStringLiteral("MESAFE"), double(okunan + 1));
            // Any error that post raises for the concurrent change is sorted by sonuc into the
            // journal's result.
            qrySicak.post();
        });
    }

    void zimmetVer()
    {
        const QString ad = etiket(QStringLiteral("Zimmet Matkap"));
        QStringList alanlar{QStringLiteral("-"), ad};
        int id = 0;
        if (dene(QStringLiteral("ZIMMET"), alanlar,
                 [&] {
                     // The technician is drawn inside the attempt, so each new assignment may go
                     // to a different one.
                     const int teknisyen = sec(m_teknisyenler);
                     if (!GetSqlCalistir(ZimmetEkleSql + SqlMetni(ad) + Virgul + SqlTamSayi(teknisyen) +
                                         Virgul + QStringLiteral("1") + Virgul + Null + Virgul + Null +
                                         Virgul + SqlMetni(QStringLiteral("Yük testi")) +
                                         QStringLiteral(")")))
                         std::rethrow_exception(GetSqlSonHata());
                     // The staff form reads its list again and finds the row by its name.
                     const QList<int> bulunan =
                         idler(m_dm.con, QStringLiteral("SELECT ID FROM ZIMMET WHERE AD = ?"), {ad});
                     // value(0) gives 0 when no row matches. The `id > 0` check below then keeps
                     // such an assignment out of m_zimmetlerim.
                     id = bulunan.value(0);
                     alanlar[0] = QString::number(id);
                 }) &&
            id > 0)
            m_zimmetlerim << id;
    }

    // "Düşüm Yap" on one of this client's own assignments.
    void zimmetIade()
    {
        // With none of its own to return, this turn gives an assignment instead.
        if (m_zimmetlerim.isEmpty())
            return zimmetVer();
        // The id is taken out before the attempt, so a failed return is never tried again.
        const int id = m_zimmetlerim.takeAt(int(m_rastgele.bounded(quint32(m_zimmetlerim.size()))));
        QStringList alanlar{QString::number(id)};
        dene(QStringLiteral("IADE"), alanlar, [&] {
            m_dm.sqlCalistir.setSql(ZimmetDusumSql);
            m_dm.sqlCalistir.setParam(QStringLiteral("ID"), QString::number(id));
            // Exactly one row must change. Zero rows, for example for an id that no longer exists,
            // raises the same error as any other count.
            if (m_dm.sqlCalistir.execute() != 1)
                throw SqlError(QStringLiteral("Bir Hatadan Dolayı, Zimmet güncelleme yapılamadı"));
        });
    }

    // The shared assignments: returned and taken back through the staff form's data set,
    // each change leaving its own mark in the note, so every change is one link of a chain.
    void sicakZimmet()
    {
        const int id = sec(m_sicakZimmetler);
        // The new note is unique per client. For example, client 4 with m_sira at 11 writes
        // "c4-12". The seeded notes start as "t0".
        const QString yeni = QStringLiteral("c%1-%2").arg(m_no).arg(++m_sira);
        // The fields are id, the note seen before the change and the new note. Writing the old and
        // new side by side links each change to the one it replaced.
        QStringList alanlar{QString::number(id), QStringLiteral("-"), yeni};
        DataSet &zimmet = m_dm.qryZimmet;
        dene(QStringLiteral("SICAKZIMMET"), alanlar, [&] {
            // Refreshing before locate makes the set read the rows again, so the note and flag are
            // freshly read rather than a copy from an earlier attempt.
            zimmet.refresh();
            if (!zimmet.locate(QStringLiteral("ID"), id))
                throw SqlError(QStringLiteral("Zimmet kaydı bulunamadı."));
            alanlar[1] = zimmet.fieldByName(QStringLiteral("ACIKLAMA")).asString();
            const int iade = zimmet.fieldByName(QStringLiteral("IADE")).asInteger();
            bekle(10);
            zimmet.edit();
            zimmet.setValue(QStringLiteral("ACIKLAMA"), yeni);
            // Flips the returned flag: 1 becomes 0 and anything else becomes 1.
            zimmet.setValue(QStringLiteral("IADE"), iade == 1 ? 0 : 1);
            zimmet.post();
        });
    }

    // The client number appears in labels, phone numbers, notes and e-mail addresses.
    int m_no;
    QFile m_gunluk;
    QTextStream m_yazici;
    // The seed fixes the sequence of numbers drawn. Which action each draw drives still depends on
    // how earlier attempts turned out.
    QRandomGenerator m_rastgele;
    TDmGenel m_dm;
    DataSet qrySicak;
    // Loaded once by tanimlariOku and read-only afterwards.
    QList<int> m_sicakCagrilar, m_sicakMusteriler, m_sicakZimmetler, m_teknisyenler;
    QList<int> m_acikDurumlar, m_kapatanlar;
    // Records this client created itself: calls it opened and assignments it has not yet returned.
    QList<int> m_cagrilarim, m_zimmetlerim;
    QVariant m_il, m_ilce;
    int m_zimmetci = 0;
    // A single counter shared by etiket, the shared-assignment notes and the address and person
    // texts.
    int m_sira = 0;
};

} // namespace

// Creates the main database and seeds the shared records the clients look up by label. These are
// six technicians, one staff member with the shared surname, six customers, eight calls on the
// first customer and six assignments noted "t0" and not returned.
void hazirla(const Hedef &hedef)
{
    const ConnectionParams params = baglanti(hedef);
    DatabaseSetup::createMainDatabase(params, false);
    SqlConnection con;
    con.setParams(params);
    con.connect();
    for (int i = 1; i <= 6; ++i)
        con.execute(QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI, AKTIF) VALUES (?, ?, 1)"),
                    {QStringLiteral("Teknisyen %1").arg(i), TeknisyenSoyadi});
    con.execute(QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI, AKTIF) VALUES (?, ?, 1)"),
                {QStringLiteral("Sıcak"), SicakPersonelSoyadi});
    // The id of the staff member just inserted under the shared surname. It owns every shared
    // assignment below.
    const int zimmetci =
        con.scalar(QStringLiteral("SELECT ID FROM PERSONEL WHERE SOYADI = ?"), {SicakPersonelSoyadi}).toInt();
    QVariant ilkMusteri;
    for (int i = 1; i <= 6; ++i) {
        con.execute(
            QStringLiteral("INSERT INTO MUSTERI (MUSTERI_AD, MUSTERI_GRUP_ID, MUSTERI_SAHIP_ID, TEL, EMAIL, "
                           "MESAFE, AKTIF) VALUES (?, 1, 1, '0212 000 00 00', 'sicak@ornek.com.tr', 0, 1)"),
            {QStringLiteral("%1 %2").arg(SicakMusteriEtiketi).arg(i)});
    }
    // The lowest id among the shared customers. All eight shared calls are opened for it.
    ilkMusteri = con.scalar(QStringLiteral("SELECT MIN(ID) FROM MUSTERI WHERE MUSTERI_AD STARTING WITH ?"),
                            {SicakMusteriEtiketi});
    for (int i = 1; i <= 8; ++i) {
        Servis::YeniCagri yeni;
        yeni.musteriId = ilkMusteri;
        yeni.arizaTurId = 5;
        yeni.aciklama = QStringLiteral("%1 %2").arg(SicakCagriEtiketi).arg(i);
        Servis::cagriAc(con, yeni, 1);
    }
    for (int i = 1; i <= 6; ++i)
        con.execute(
            QStringLiteral("INSERT INTO ZIMMET (AD, PERSONEL_ID, ZIMMET_TUR_ID, ACIKLAMA, IADE, KULLANILDI) "
                           "VALUES (?, ?, 1, 't0', 0, 0)"),
            {QStringLiteral("%1 %2").arg(SicakZimmetEtiketi).arg(i), zimmetci});
    con.disconnect();
}

// Returns calistir's code, so 0, 2 or 3 reach the caller unchanged.
int istemciCalistir(const Hedef &hedef, int no, double saniye, const QString &gunluk, quint32 tohum)
{
    Istemci istemci(hedef, no, gunluk, tohum);
    return istemci.calistir(saniye);
}

// Starts a measured inserter. It connects and opens an empty customer set, prints HAZIR, and waits
// for one line on stdin. It then posts `satir` customers and prints BITTI. Closed input or an
// SqlError returns 1.
int musteriYaz(const Hedef &hedef, int no, int satir)
{
    TDmGenel dm;
    dm.con.setParams(baglanti(hedef));
    DataSet musteri;
    musteri.setConnection(&dm.con);
    // The customer query as the data module declares it, narrowed to nothing to start from.
    musteri.setSql(QStringLiteral("SELECT * FROM MUSTERI WHERE ID = -1"));
    musteri.setKeyGenerator(QStringLiteral("MUSTERI_ID_GEN"));
    try {
        dm.con.connect();
        musteri.open();
        // Attached and ready; the inserts start when the measurer says so.
        std::fputs("HAZIR\n", stdout);
        std::fflush(stdout);
        // Only the arrival of a line matters, not its content. fgets reads at most 15 characters
        // here, and end of input returns 1 before any insert.
        char satirBasi[16];
        if (!std::fgets(satirBasi, sizeof satirBasi, stdin))
            return 1;
        for (int i = 0; i < satir; ++i) {
            musteri.append();
            musteri.setValue(QStringLiteral("MUSTERI_AD"),
                             QStringLiteral("Ölçüm %1-%2 Çağ'rı Ltd. Şti.").arg(no).arg(i));
            musteri.setValue(QStringLiteral("MUSTERI_GRUP_ID"), 1);
            musteri.setValue(QStringLiteral("MUSTERI_SAHIP_ID"), 1);
            musteri.setValue(QStringLiteral("TEL"), QStringLiteral("0212 444 00 00"));
            musteri.setValue(QStringLiteral("EMAIL"), QStringLiteral("olcum@ornek.com.tr"));
            musteri.setValue(QStringLiteral("AKTIF"), 1);
            musteri.post();
        }
        std::fputs("BITTI\n", stdout);
        std::fflush(stdout);
        dm.con.disconnect();
    } catch (const SqlError &hata) {
        // Only SqlError is caught. Its message goes to stderr so the measurer's stdout keeps just
        // the HAZIR and BITTI lines.
        QTextStream(stderr) << hata.message() << '\n';
        return 1;
    }
    return 0;
}

} // namespace Yuk
