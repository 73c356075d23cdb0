/*
 * Implements the work on a call declared beside it: paper service-form numbers from technicians'
 * books, parts and labour lines, shipments, closing with a form number, and the text a customer is
 * sent. Reads go through `oku`, one read-only transaction per query. Each write goes through
 * `cagriKilitliyken` or, for closing, `degisikligiYaz`: the call's row is locked and compared with
 * the `Cagri` this desktop read, then everything is written in one transaction. `formYaz` is
 * shared by `servisFormuEkle` and `kapat` and always runs under that lock. A refusal is thrown as
 * `CagriReddi`, whose text is meant for the user.
 */
#include "ServisIs.h"

#include "ServisIc.h"

#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"

#include <QLocale>
#include <QSet>

#include <functional>

namespace Servis {

using namespace ic;

namespace {

// Two-digit day and month and a four-digit year, separated by dots; used in every refusal that
// names a day.
QString tarihMetni(const QDate &gun)
{
    return gun.toString(QStringLiteral("dd.MM.yyyy"));
}

// Checks form `sfNo` for the call and writes it; the caller holds the call's lock.
void formYaz(SqlTransaction &tr, const Cagri &okunan, int sfNo, const QDate &gun)
{
    // Zero or a negative number counts as no number typed. `kapat` only calls this with a positive
    // number, but `servisFormuEkle` passes whatever it is given.
    if (sfNo <= 0)
        throw CagriReddi(QStringLiteral("Servis Formu No Alanı Dolu Olmalıdır."));
    // Which book may hold the number depends on the call's technician, so a call without one is
    // refused before any query.
    if (!dolu(okunan.teknisyenId))
        throw CagriReddi(
            QStringLiteral("Servis formu için önce \"Teknisyen Ata\" ile bir teknisyen atanmalıdır."));
    // The book of the call's technician holding the number comes first.
    const QVariantList defter = ilkSatir(
        tr,
        QStringLiteral("SELECT FIRST 1 D.ID, D.PERSONEL_ID, P.AD_SOYAD, D.BITIS_TAR, D.BAS_SAY, D.BIT_SAY\n"
                       "FROM SF_DEFTERI D LEFT JOIN PERSONEL P ON P.ID = D.PERSONEL_ID\n"
                       "WHERE ? BETWEEN D.BAS_SAY AND D.BIT_SAY\n"
                       "ORDER BY IIF(D.PERSONEL_ID = ?, 0, 1), D.ID"),
        {sfNo, okunan.teknisyenId});
    // The number lies in no book's BAS_SAY–BIT_SAY range, whoever the book belongs to.
    if (defter.isEmpty())
        throw CagriReddi(QStringLiteral("%1 numaralı form hiçbir servis form defterinde yok.").arg(sfNo));
    // Because the ORDER BY puts the technician's own books first, a first row of another person
    // means none of the technician's books holds the number. Columns: 0 ID, 1 PERSONEL_ID, 2
    // AD_SOYAD, 3 BITIS_TAR, 4 BAS_SAY, 5 BIT_SAY.
    if (!ayniAnahtar(defter.at(1), okunan.teknisyenId))
        throw CagriReddi(QStringLiteral("%1 numaralı form %2 adlı personelin defterinde; çağrının teknisyeni %3.")
                             .arg(sfNo)
                             .arg(defter.at(2).toString(), adSoyad(tr, okunan.teknisyenId)));
    // A NULL BITIS_TAR gives an invalid date, and the book counts as open.
    const QDate bitis = defter.at(3).toDate();
    // This is the same rule as `FormDefteri::kapali`. On the end day itself the book is still
    // open; only a later `gun` is refused.
    if (bitis.isValid() && bitis < gun)
        throw CagriReddi(QStringLiteral("%1 numaralı formun defteri (%2–%3) %4 tarihinde kapandı.")
                             .arg(sfNo)
                             .arg(defter.at(4).toInt())
                             .arg(defter.at(5).toInt())
                             .arg(tarihMetni(bitis)));
    // The number is checked only within the book that matched. The join fetches the number of the
    // call that used the form.
    const int defterId = defter.at(0).toInt();
    const QVariantList kullanilan = ilkSatir(
        tr,
        QStringLiteral("SELECT FIRST 1 S.CAGRI_NO, H.TARIH FROM SF_DEFTER_HAREKET H "
                       "LEFT JOIN SERVIS S ON S.ID = H.SERVIS_ID WHERE H.DEFTER_ID = ? AND H.SF_NO = ?"),
        {defterId, sfNo});
    // If the row has no call number (its SERVIS_ID is NULL or the call is gone), the refusal names
    // the day the form was used instead.
    if (!kullanilan.isEmpty()) {
        const QString cagri = kullanilan.at(0).toString();
        throw CagriReddi(cagri.isEmpty()
                             ? QStringLiteral("%1 numaralı form daha önce kullanıldı (%2).")
                                   .arg(sfNo)
                                   .arg(tarihMetni(kullanilan.at(1).toDate()))
                             : QStringLiteral("%1 numaralı form daha önce \"%2\" numaralı çağrıda kullanıldı.")
                                   .arg(sfNo)
                                   .arg(cagri));
    }
    // The lock covers only this call, so another call can take the same book and number between
    // the check above and this insert. The unique key catches that case here.
    try {
        calistir(tr,
                 QStringLiteral("INSERT INTO SF_DEFTER_HAREKET (DEFTER_ID, SERVIS_ID, SF_NO, TARIH, ACIKLAMA) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {defterId, okunan.id, sfNo, gun, QStringLiteral("Çağrı No: %1").arg(okunan.no)});
    } catch (const SqlError &hata) {
        // The unique key on book and number: another desktop wrote it a moment ago.
        if (hata.kind() == SqlErrorKind::UniqueViolation || hata.kind() == SqlErrorKind::LockConflict
            || hata.kind() == SqlErrorKind::UpdateConflict)
            throw CagriReddi(
                QStringLiteral("%1 numaralı form şu anda başka bir kullanıcı tarafından kullanıldı.").arg(sfNo));
        // Any other SQL error leaves unchanged, as a database error rather than a refusal.
        throw;
    }
}

// Sets SERVIS.KARGO_VARIS to the earliest expected arrival among the call's shipments still on the
// way. It becomes NULL when all have arrived or none has an estimate, because MIN over no rows is
// NULL.
void kargoVarisiniYaz(SqlTransaction &tr, int servisId)
{
    calistir(tr,
             QStringLiteral("UPDATE SERVIS SET KARGO_VARIS = (SELECT MIN(TAHMINI_VARIS) FROM SERVIS_KARGO "
                            "WHERE SERVIS_ID = ? AND TESLIM_TARIHI IS NULL) WHERE ID = ?"),
             {servisId, servisId});
}

} // namespace

// --- Service-form numbers ------------------------------------------------------------

QList<FormDefteri> formDefterleri(SqlConnection &con, const QVariant &personelId)
{
    // No staff member means an empty list without a query.
    QList<FormDefteri> liste;
    if (!dolu(personelId))
        return liste;
    // The subquery counts only used numbers inside the book's range, so `kalan()` follows. For
    // example, a book 1001–1050 with three used forms gives 50 − 3 = 47 left.
    oku(con,
        QStringLiteral("SELECT D.ID, D.PERSONEL_ID, D.BAS_SAY, D.BIT_SAY, D.FORM_SAY, D.TESLIM_TAR, D.BITIS_TAR, "
                       "D.ACIKLAMA,\n"
                       "  (SELECT COUNT(*) FROM SF_DEFTER_HAREKET H WHERE H.DEFTER_ID = D.ID "
                       "AND H.SF_NO BETWEEN D.BAS_SAY AND D.BIT_SAY)\n"
                       "FROM SF_DEFTERI D WHERE D.PERSONEL_ID = ? ORDER BY D.BAS_SAY, D.ID"),
        {personelId}, [&liste](SqlStatement &st) {
            FormDefteri d;
            d.id = st.value(0).toInt();
            d.personelId = st.value(1);
            d.bas = st.value(2).toInt();
            d.bit = st.value(3).toInt();
            d.formSayisi = st.value(4).toInt();
            d.teslim = st.value(5).toDate();
            d.bitis = st.value(6).toDate();
            d.aciklama = st.value(7).toString();
            d.kullanilan = st.value(8).toInt();
            liste.append(d);
        });
    return liste;
}

// This is only a suggestion, read without any lock. `formYaz` checks the number again when it is
// written.
int ilkBosFormNo(SqlConnection &con, const QVariant &personelId, const QDate &gun)
{
    // Books are taken in BAS_SAY order, skipping those closed on `gun` or full. In the first
    // remaining book the lowest free number wins. For example, bas 1001 with 1001, 1002 and 1004
    // used returns 1003.
    for (const FormDefteri &d : formDefterleri(con, personelId)) {
        if (d.kapali(gun) || d.dolu())
            continue;
        QSet<int> kullanilan;
        oku(con, QStringLiteral("SELECT SF_NO FROM SF_DEFTER_HAREKET WHERE DEFTER_ID = ?"), {d.id},
            [&kullanilan](SqlStatement &st) { kullanilan.insert(st.value(0).toInt()); });
        for (int no = d.bas; no <= d.bit; ++no) {
            if (!kullanilan.contains(no))
                return no;
        }
    }
    // Every book is closed or full, or the person has none.
    return 0;
}

// Gives three kinds of answer: no open book at all, open books that are all full, or a list of
// open books with forms left.
QString kalanFormlarMetni(SqlConnection &con, const QVariant &personelId, const QDate &gun)
{
    QStringList parcalar;
    bool defterVar = false;
    for (const FormDefteri &d : formDefterleri(con, personelId)) {
        if (d.kapali(gun))
            continue;
        defterVar = true;
        if (!d.dolu())
            parcalar << QStringLiteral("%1–%2 (%3 form)").arg(d.bas).arg(d.bit).arg(d.kalan());
    }
    if (!defterVar)
        return QStringLiteral("Servis form defteri yok");
    if (parcalar.isEmpty())
        return QStringLiteral("Defterlerde form kalmadı");
    return parcalar.join(QStringLiteral(", "));
}

// One row per form written on the call, in the order the forms were written (by row ID).
QList<ServisFormu> servisFormlari(SqlConnection &con, int servisId)
{
    QList<ServisFormu> liste;
    oku(con,
        QStringLiteral("SELECT DEFTER_ID, SF_NO, TARIH FROM SF_DEFTER_HAREKET WHERE SERVIS_ID = ? ORDER BY ID"),
        {servisId}, [&liste](SqlStatement &st) {
            liste.append(ServisFormu{st.value(0).toInt(), st.value(1).toInt(), st.value(2).toDate()});
        });
    return liste;
}

void servisFormuEkle(SqlConnection &con, const Cagri &okunan, int sfNo, const QVariant &kullaniciId)
{
    Q_UNUSED(kullaniciId);
    // A closed call is refused before any transaction is opened.
    acikOlmali(okunan);
    // The day is taken once, before the lock. It decides whether the book is closed and is stored
    // as the form's TARIH.
    const QDate gun = simdi().date();
    cagriKilitliyken(con, okunan, [&](SqlTransaction &tr) { formYaz(tr, okunan, sfNo, gun); });
}

// --- Parts and labour ----------------------------------------------------------------

QString paraBirimiMetni(int paraBirimi)
{
    // Any code other than 2 or 3 is shown as TL, so 0 or an unknown code reads as TL too.
    switch (paraBirimi) {
    case 2:
        return QStringLiteral("USD");
    case 3:
        return QStringLiteral("EUR");
    default:
        return QStringLiteral("TL");
    }
}

QString tutarMetni(double tutar, int paraBirimi)
{
    // Uses Turkish grouping and decimal marks, so 1250.5 with code 2 gives "1.250,50 USD".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(tutar, 'f', 2) + QLatin1Char(' ')
           + paraBirimiMetni(paraBirimi);
}

Kalem urunKalemi(SqlConnection &con, const QVariant &urunId)
{
    Kalem k;
    k.tur = KalemMalzeme;
    k.urunId = urunId;
    // With no product, the line is returned with no name and price 0, and no query is run.
    if (!dolu(urunId))
        return k;
    // If no product has this ID, the callback never runs and the line keeps its defaults.
    oku(con, QStringLiteral("SELECT URUN_ADI, FIYAT_SATIS, PARA_BIRIMI FROM URUN WHERE ID = ?"), {urunId},
        [&k](SqlStatement &st) {
            k.aciklama = st.value(0).toString();
            k.birimFiyat = st.value(1).toDouble();
            const int para = st.value(2).toInt();
            // A currency outside 1–3 (or NULL, read as 0) becomes TL.
            k.paraBirimi = para >= 1 && para <= 3 ? para : 1;
        });
    return k;
}

double iscilikSaatUcreti(SqlConnection &con)
{
    // Only the first row of AYARLAR is used. No row or a NULL value gives 0.
    return con.scalar(QStringLiteral("SELECT FIRST 1 ISCILIK_SAAT_UCRETI FROM AYARLAR")).toDouble();
}

Kalem iscilikKalemi(SqlConnection &con, double saat)
{
    Kalem k;
    k.tur = KalemIscilik;
    k.aciklama = QStringLiteral("İşçilik");
    k.miktar = saat;
    k.birimFiyat = iscilikSaatUcreti(con);
    // The hourly rate is in TL, so labour is always TL whatever the parts use.
    k.paraBirimi = 1;
    return k;
}

QList<Kalem> kalemler(SqlConnection &con, int servisId)
{
    QList<Kalem> liste;
    oku(con,
        QStringLiteral("SELECT TUR, URUN_ID, ACIKLAMA, MIKTAR, BIRIM_FIYAT, PARA_BIRIMI, GARANTI_KAPSAMINDA "
                       "FROM SERVIS_KALEM WHERE SERVIS_ID = ? ORDER BY ID"),
        {servisId}, [&liste](SqlStatement &st) {
            Kalem k;
            k.tur = st.value(0).toInt();
            k.urunId = st.value(1);
            k.aciklama = st.value(2).toString();
            k.miktar = st.value(3).toDouble();
            k.birimFiyat = st.value(4).toDouble();
            k.paraBirimi = st.value(5).toInt();
            // Only a stored 1 marks a line as under guarantee.
            k.garantiKapsaminda = st.value(6).toInt() == 1;
            liste.append(k);
        });
    return liste;
}

void kalemleriKaydet(SqlConnection &con, const Cagri &okunan, const QList<Kalem> &yeni)
{
    acikOlmali(okunan);
    // All rows are checked before the transaction, so a refused list leaves the stored lines as
    // they were. Rows are numbered from 1 in the message, with their text when they have one.
    for (int i = 0; i < yeni.size(); ++i) {
        const Kalem &k = yeni.at(i);
        const QString satir = QStringLiteral("%1. satır").arg(i + 1)
                              + (k.aciklama.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(k.aciklama));
        if (k.tur == KalemMalzeme && !dolu(k.urunId))
            throw CagriReddi(QStringLiteral("%1: Ürün seçilmelidir.").arg(satir));
        // Written as "not above zero", so a NaN quantity is refused as well.
        if (!(k.miktar > 0))
            throw CagriReddi(QStringLiteral("%1: %2 sıfırdan büyük olmalıdır.")
                                 .arg(satir, k.tur == KalemIscilik ? QStringLiteral("Saat")
                                                                   : QStringLiteral("Miktar")));
        if (k.birimFiyat < 0)
            throw CagriReddi(QStringLiteral("%1: Birim fiyat eksi olamaz.").arg(satir));
    }
    // Guarantee is decided from the call as read, not from each line's own flag.
    const bool garantili = okunan.garantiKapsaminda.toInt() == 1;
    cagriKilitliyken(con, okunan, [&](SqlTransaction &tr) {
        // The stored lines are replaced wholesale, so an empty list deletes every line of the
        // call.
        calistir(tr, QStringLiteral("DELETE FROM SERVIS_KALEM WHERE SERVIS_ID = ?"), {okunan.id});
        for (const Kalem &k : yeni) {
            // Labour never gets a product or a guarantee mark. A part is marked only when the call
            // is under guarantee.
            calistir(tr,
                     QStringLiteral("INSERT INTO SERVIS_KALEM (SERVIS_ID, TUR, URUN_ID, ACIKLAMA, MIKTAR, BIRIM_FIYAT, "
                                    "PARA_BIRIMI, GARANTI_KAPSAMINDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {okunan.id, k.tur, k.tur == KalemMalzeme ? k.urunId : QVariant(), bosIseNull(k.aciklama),
                      k.miktar, k.birimFiyat, k.paraBirimi, k.tur == KalemMalzeme && garantili ? 1 : 0});
        }
    });
}

Toplamlar toplamlar(const QList<Kalem> &kalemler)
{
    Toplamlar t;
    // Each line's quantity × price is added to its currency in one of the two maps. For example, a
    // guaranteed part of 2 × 100 TL and labour of 1.5 h × 400 TL give garanti {1: 200} and ucretli
    // {1: 600}.
    for (const Kalem &k : kalemler)
        (k.garantiKapsaminda ? t.garanti : t.ucretli)[k.paraBirimi] += k.tutar();
    return t;
}

QString toplamMetni(const QMap<int, double> &toplam)
{
    QStringList parcalar;
    // QMap goes in key order, so the parts come out as TL, then USD, then EUR.
    for (auto it = toplam.begin(); it != toplam.end(); ++it)
        parcalar << tutarMetni(it.value(), it.key());
    return parcalar.join(QStringLiteral(" + "));
}

// --- Shipments -------------------------------------------------------------------------

QString yonMetni(int yon)
{
    // Any value other than KargoGelen reads "Giden".
    return yon == KargoGelen ? QStringLiteral("Gelen") : QStringLiteral("Giden");
}

QList<Kargo> kargolar(SqlConnection &con, int servisId)
{
    QList<Kargo> liste;
    oku(con,
        QStringLiteral("SELECT SK.ID, SK.KARGO_ID, K.AD, SK.TAKIP_NO, SK.YON, SK.GONDERIM_TARIHI, SK.TAHMINI_VARIS, "
                       "SK.TESLIM_TARIHI, SK.ACIKLAMA\n"
                       "FROM SERVIS_KARGO SK LEFT JOIN KOD_KARGO K ON K.ID = SK.KARGO_ID\n"
                       "WHERE SK.SERVIS_ID = ? ORDER BY SK.GONDERIM_TARIHI, SK.ID"),
        {servisId}, [&liste](SqlStatement &st) {
            Kargo k;
            k.id = st.value(0).toInt();
            k.kargoId = st.value(1);
            k.kargoAdi = st.value(2).toString();
            k.takipNo = st.value(3).toString();
            k.yon = st.value(4).toInt();
            k.gonderim = st.value(5).toDate();
            k.tahminiVaris = st.value(6).toDate();
            k.teslim = st.value(7).toDate();
            k.aciklama = st.value(8).toString();
            liste.append(k);
        });
    return liste;
}

QDate tahminiVaris(SqlConnection &con, const QVariant &kargoId, const QDate &gonderim)
{
    // A missing carrier or sending day gives an invalid date, with no query.
    if (!dolu(kargoId) || !gonderim.isValid())
        return {};
    const QVariant gun = con.scalar(QStringLiteral("SELECT VARIS_SURESI FROM KOD_KARGO WHERE ID = ?"), {kargoId});
    // No such carrier or a NULL VARIS_SURESI gives an invalid date. Otherwise 3 days sent on a
    // Monday gives Thursday.
    if (!gun.isValid() || gun.isNull())
        return {};
    return gonderim.addDays(gun.toInt());
}

int kargoEkle(SqlConnection &con, const Cagri &okunan, const Kargo &kargo)
{
    acikOlmali(okunan);
    if (!dolu(kargo.kargoId) || !kargo.gonderim.isValid())
        throw CagriReddi(QStringLiteral("Kargo Firması ve Gönderim Tarihi Alanları Dolu Olmalıdır."));
    if (kargo.yon != KargoGiden && kargo.yon != KargoGelen)
        throw CagriReddi(QStringLiteral("Yön Alanı Dolu Olmalıdır."));
    // Sending today is allowed; only a later day is refused.
    if (kargo.gonderim > simdi().date())
        throw CagriReddi(QStringLiteral("Gönderim Tarihi ileri bir gün olamaz."));
    const QDate varis = tahminiVaris(con, kargo.kargoId, kargo.gonderim);
    // The ID and the estimate are taken before the lock, so the ID can be returned once the
    // transaction commits.
    const int id = int(con.nextGeneratorValue(QStringLiteral("SERVIS_KARGO_ID_GEN")));
    cagriKilitliyken(con, okunan, [&](SqlTransaction &tr) {
        calistir(tr,
                 QStringLiteral("INSERT INTO SERVIS_KARGO (ID, SERVIS_ID, KARGO_ID, TAKIP_NO, YON, GONDERIM_TARIHI, "
                                "TAHMINI_VARIS, ACIKLAMA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, okunan.id, kargo.kargoId, bosIseNull(kargo.takipNo), kargo.yon, kargo.gonderim,
                  varis.isValid() ? QVariant(varis) : QVariant(), bosIseNull(kargo.aciklama)});
        // Runs after the insert in the same transaction, so the new shipment counts towards the
        // call's expected arrival.
        kargoVarisiniYaz(tr, okunan.id);
    });
    return id;
}

void kargoTeslimAl(SqlConnection &con, const Cagri &okunan, int kargoId, const QDate &gun)
{
    if (!gun.isValid())
        throw CagriReddi(QStringLiteral("Teslim Tarihi Alanı Dolu Olmalıdır."));
    // A shipment may arrive after its call was closed.
    cagriKilitliyken(con, okunan, [&](SqlTransaction &tr) {
        // Read again under the lock and limited to this call, so another call's shipment ID finds
        // no row.
        const QVariantList kargo = ilkSatir(
            tr,
            QStringLiteral("SELECT GONDERIM_TARIHI, TESLIM_TARIHI FROM SERVIS_KARGO WHERE ID = ? AND SERVIS_ID = ?"),
            {kargoId, okunan.id});
        if (kargo.isEmpty())
            throw CagriReddi(
                QStringLiteral("Kargo kaydı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir."));
        // A shipment is received only once. A stored TESLIM_TARIHI refuses a second arrival and
        // names the day.
        if (kargo.at(1).isValid() && !kargo.at(1).isNull())
            throw CagriReddi(
                QStringLiteral("Kargo %1 tarihinde teslim alınmış.").arg(tarihMetni(kargo.at(1).toDate())));
        // Arrival on the sending day itself is accepted.
        if (gun < kargo.at(0).toDate())
            throw CagriReddi(QStringLiteral("Teslim Tarihi, Gönderim Tarihinden (%1) önce olamaz.")
                                 .arg(tarihMetni(kargo.at(0).toDate())));
        calistir(tr, QStringLiteral("UPDATE SERVIS_KARGO SET TESLIM_TARIHI = ? WHERE ID = ?"), {gun, kargoId});
        // The arrived shipment drops out of KARGO_VARIS, which may become NULL.
        kargoVarisiniYaz(tr, okunan.id);
    });
}

// --- Closing ----------------------------------------------------------------------------

bool kapanistaFormZorunlu(SqlConnection &con)
{
    // Only a stored 1 makes the form optional. Any other value, or no settings row, makes it
    // required.
    return con.scalar(QStringLiteral("SELECT FIRST 1 SF_NO_ISTEGE_BAGLI FROM AYARLAR")).toInt() != 1;
}

void kapat(SqlConnection &con, const Cagri &okunan, int durumId, const QString &yapilanIslem,
           const QVariant &kullaniciId, const Kapanis &kapanis)
{
    // The checks that need no database run before the transaction is opened.
    kapanisKontrolu(okunan, yapilanIslem);
    // One moment is used for the closing change, its history row and the day the form is checked
    // and stored under.
    const QDateTime an = simdi();
    SqlTransaction tr(con);
    // The closing state is read inside the same transaction that closes the call; a state that
    // does not end a call is refused there.
    const Durum durum = kapanisDurumu(tr, durumId);
    // The lambda runs under the call's lock, before the columns are set. A typed number is written
    // now; otherwise, if a form is required, one must already be stored for the call.
    degisikligiYaz(tr, okunan, kapanisDegisikligi(okunan, durum, an, yapilanIslem), an, kullaniciId, [&] {
        if (kapanis.sfNo > 0)
            formYaz(tr, okunan, kapanis.sfNo, an.date());
        else if (kapanis.formZorunlu
                 && ilkSatir(tr, QStringLiteral("SELECT FIRST 1 ID FROM SF_DEFTER_HAREKET WHERE SERVIS_ID = ?"),
                             {okunan.id})
                        .isEmpty())
            throw CagriReddi(QStringLiteral("Servis Formu No Alanı Dolu Olmalıdır."));
        // A separate exception type lets the screen ask the user and call again with
        // `kargoOnaylandi` set.
        if (!kapanis.kargoOnaylandi) {
            const QVariantList yolda = ilkSatir(
                tr, QStringLiteral("SELECT COUNT(*) FROM SERVIS_KARGO WHERE SERVIS_ID = ? AND TESLIM_TARIHI IS NULL"),
                {okunan.id});
            const int sayi = yolda.value(0).toInt();
            if (sayi > 0)
                throw AcikKargoVar(QStringLiteral("Çağrının teslim alınmamış %1 kargo gönderimi var.").arg(sayi));
        }
    });
    // Nothing is committed unless every check and write above has passed.
    tr.commit();
}

// --- What the customer is told ------------------------------------------------------

MusteriBilgisi musteriBilgisi(SqlConnection &con, int servisId)
{
    // `mevcutGorunur` holds whether the current state (ISLEM_GRUBU 1) may be shown to the
    // customer.
    MusteriBilgisi b;
    bool mevcutGorunur = false;
    QString mevcut;
    oku(con,
        QStringLiteral("SELECT S.CAGRI_NO, M.MUSTERI_AD, S.ACILIS_TARIHI, D.AD, D.ISLEM_GRUBU, S.KAPANIS_TARIHI\n"
                       "FROM SERVIS S LEFT JOIN MUSTERI M ON M.ID = S.MUSTERI_ID\n"
                       "  LEFT JOIN KOD_CAGRI_DURUM D ON D.ID = S.DURUM_ID WHERE S.ID = ?"),
        {servisId}, [&](SqlStatement &st) {
            b.cagriNo = st.value(0).toString();
            b.musteri = st.value(1).toString();
            b.acilis = st.value(2).toDateTime();
            mevcut = st.value(3).toString();
            mevcutGorunur = st.value(4).toInt() == 1;
            b.kapanis = st.value(5).toDateTime();
        });
    // No call number means the call's row was not found.
    if (b.cagriNo.isEmpty())
        throw CagriReddi(QStringLiteral("Çağrı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir."));
    // Only the states the customer may see, each once in a row; never notes or who did it.
    oku(con,
        QStringLiteral("SELECT G.TARIH, D.AD FROM SERVIS_DURUM_GECMIS G\n"
                       "  JOIN KOD_CAGRI_DURUM D ON D.ID = G.DURUM_ID\n"
                       "WHERE G.SERVIS_ID = ? AND D.ISLEM_GRUBU = 1 ORDER BY G.TARIH, G.ID"),
        {servisId}, [&b](SqlStatement &st) {
            const QString durum = st.value(1).toString();
            // Repeats in a row are dropped. For example, A, A, B, A gives A, B, A.
            if (!b.gecmis.isEmpty() && b.gecmis.last().durum == durum)
                return;
            b.gecmis.append(BilgiSatiri{st.value(0).toDateTime(), durum});
        });
    // The current state if the customer may see it, else the last state they may see, else empty.
    b.durum = mevcutGorunur ? mevcut : (b.gecmis.isEmpty() ? QString() : b.gecmis.last().durum);
    return b;
}

QString musteriBilgiMetni(const MusteriBilgisi &b)
{
    const auto tarih = [](const QDateTime &an) { return an.toString(QStringLiteral("dd.MM.yyyy HH:mm")); };
    QStringList satirlar;
    // The greeting and the blank line after it appear only when the customer's name is known.
    if (!b.musteri.isEmpty())
        satirlar << QStringLiteral("Sayın %1,").arg(b.musteri) << QString();
    satirlar << QStringLiteral("%1 numaralı servis çağrınızın durumu: %2").arg(b.cagriNo, b.durum);
    satirlar << QStringLiteral("Açılış Tarihi: %1").arg(tarih(b.acilis));
    // The closing line is left out while the call has no closing time.
    if (b.kapanis.isValid())
        satirlar << QStringLiteral("Kapanış Tarihi: %1").arg(tarih(b.kapanis));
    if (!b.gecmis.isEmpty()) {
        satirlar << QString() << QStringLiteral("Durum Geçmişi:");
        for (const BilgiSatiri &s : b.gecmis)
            satirlar << QStringLiteral("%1  %2").arg(tarih(s.tarih), s.durum);
    }
    return satirlar.join(QLatin1Char('\n'));
}

} // namespace Servis
