/*
 * Keeps service calls in SERVIS and their history in SERVIS_DURUM_GECMIS, working through
 * SqlConnection, SqlTransaction and SqlStatement. The four changes (durumDegistir, teknisyenAta,
 * kapat, yenidenAc) check the Cagri the desktop read, open a write transaction and go through
 * degisikligiYaz. That function locks the row with ayniMiKontrolEt, runs one UPDATE built from a
 * CagriDegisikligi and writes one history row before the caller commits. The opening and assigned
 * states are chosen from KOD_CAGRI_DURUM by ID order, and due times come from a state's SURE
 * hours. Every stored time comes from simdi, whose clock setSaat replaces for the whole process.
 */
#include "ServisVeri.h"
#include "ServisIc.h"

#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"

#include <optional>
#include <utility>

namespace Servis {

namespace ic {

const QString CagriYok = QStringLiteral("Çağrı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir.");
const QString CagriDegisti =
    QStringLiteral("Bu çağrı siz açtığınızda başka bir kullanıcı tarafından değiştirildi.");
const QString CagriSilindi = QStringLiteral("Bu çağrı siz açtığınızda başka bir kullanıcı tarafından silindi.");
const QString KapaliCagri =
    QStringLiteral("Çağrı kapalı: önce \"Yeniden Aç\" ile açılmalıdır.");
const QString EksikAlanlar = QStringLiteral("Müşteri ve Arıza Türü Alanları Dolu Olmalıdır.");
const QString AcilisDurumuYok =
    QStringLiteral("Çağrı Durumu tanımlarında çağrıyı açık tutan bir durum yok; önce \"Çağrı Durumu Tanımlama\" "
                   "ile bir durum tanımlayın.");

// The column order here is the index order cagriOku reads with s.at(0)..s.at(28); adding or moving
// a column means renumbering those reads. The joins are LEFT so that a call with an empty key
// still comes back, with an empty name.
const QString CagriSql = QStringLiteral(
    "SELECT S.ID, S.CAGRI_NO, S.ACILIS_TARIHI, S.ACAN_ID, S.MUSTERI_ID, S.KISI_ID, S.KURUM_ID, S.SISTEM_ID,\n"
    "  S.TELEFON, S.ARIZA_GRUP_ID, S.ARIZA_TUR_ID, S.ACIKLAMA, S.ONCELIK, S.PERSONEL_ID, S.DURUM_ID,\n"
    "  S.DURUM_TARIHI, S.HEDEF_TARIH, S.KAPANIS_TARIHI, S.YAPILAN_ISLEM, S.GARANTI_KAPSAMINDA, S.GARANTI_BITIS,\n"
    "  A.AD_SOYAD, M.MUSTERI_AD, K.AD_SOYAD, KU.AD, AG.AD, ATU.AD, P.AD_SOYAD, D.AD\n"
    "FROM SERVIS S\n"
    "  LEFT JOIN PERSONEL A ON A.ID = S.ACAN_ID\n"
    "  LEFT JOIN MUSTERI M ON M.ID = S.MUSTERI_ID\n"
    "  LEFT JOIN KISI K ON K.ID = S.KISI_ID\n"
    "  LEFT JOIN KURUM KU ON KU.ID = S.KURUM_ID\n"
    "  LEFT JOIN KOD_ARIZA_TURU AG ON AG.ID = S.ARIZA_GRUP_ID\n"
    "  LEFT JOIN KOD_ARIZA_TURU ATU ON ATU.ID = S.ARIZA_TUR_ID\n"
    "  LEFT JOIN PERSONEL P ON P.ID = S.PERSONEL_ID\n"
    "  LEFT JOIN KOD_CAGRI_DURUM D ON D.ID = S.DURUM_ID\n"
    "WHERE S.ID = ?");

// SERVIS_DURUM_GECMIS.ACIKLAMA holds this many characters.
constexpr int GecmisNotuUzunlugu = 1000;

// The seven placeholders are bound in the order gecmisYaz passes its list: call, action, state,
// time, user, technician, note.
const QString GecmisEkleSql = QStringLiteral(
    "INSERT INTO SERVIS_DURUM_GECMIS (SERVIS_ID, ISLEM, DURUM_ID, TARIH, PERSONEL_ID, TEKNISYEN_ID, ACIKLAMA) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");

// A function-local static holds the replaceable clock; it starts empty, and simdi then falls back
// to the system clock.
std::function<QDateTime()> &saatKaynagi()
{
    static std::function<QDateTime()> saat;
    return saat;
}

// Trims the text and turns a blank entry into SQL NULL. For example, "  " becomes NULL and " 555 "
// becomes "555".
QVariant bosIseNull(const QString &metin)
{
    const QString kirpilmis = metin.trimmed();
    return kirpilmis.isEmpty() ? QVariant() : QVariant(kirpilmis);
}

// Invalid, null or blank-text values count as empty. An integer 0 prints as "0", so ID 0 counts as
// filled.
bool dolu(const QVariant &deger)
{
    return deger.isValid() && !deger.isNull() && !deger.toString().trimmed().isEmpty();
}

// Two empty keys are equal and one empty key never equals a filled one. Filled keys are compared
// as 64-bit integers, so the string "5" and the int 5 match.
bool ayniAnahtar(const QVariant &a, const QVariant &b)
{
    if (!dolu(a) || !dolu(b))
        return dolu(a) == dolu(b);
    return a.toLongLong() == b.toLongLong();
}

// Prepares `sql` with its values in order and runs it.
void yurut(SqlStatement &st, const QString &sql, const QVariantList &degerler)
{
    // Values are bound by position starting at 0, so the list must follow the order of the ? marks
    // in `sql`.
    st.prepare(sql);
    for (int i = 0; i < degerler.size(); ++i)
        st.bind(i, degerler.at(i));
    st.execute();
}

// Runs a query in `tr` and returns its first row, empty when none.
QVariantList ilkSatir(SqlTransaction &tr, const QString &sql, const QVariantList &degerler)
{
    SqlStatement st(tr);
    yurut(st, sql, degerler);
    QVariantList satir;
    // Only the first row is read, and every one of its columns is copied. An empty list is how
    // callers tell that nothing was found.
    if (st.next()) {
        for (int i = 0; i < st.columnCount(); ++i)
            satir << st.value(i);
    }
    return satir;
}

void calistir(SqlTransaction &tr, const QString &sql, const QVariantList &degerler)
{
    SqlStatement st(tr);
    yurut(st, sql, degerler);
}

// Calls `satir` for every row inside a read-only transaction of its own, so the callbacks see a
// single consistent snapshot.
void oku(SqlConnection &con, const QString &sql, const QVariantList &degerler,
         const std::function<void(SqlStatement &)> &satir)
{
    SqlTransaction tr(con, SqlTransaction::Mode::ReadOnly);
    {
        // The inner block ends the statement's lifetime before the transaction commits.
        SqlStatement st(tr);
        yurut(st, sql, degerler);
        while (st.next())
            satir(st);
    }
    tr.commit();
}

// An empty id or an unknown ID gives nullopt. KAPATIR is true only when it is exactly 1, so a NULL
// flag reads as 0 and the state does not close the call.
std::optional<Durum> durumBul(SqlTransaction &tr, const QVariant &id)
{
    if (!dolu(id))
        return std::nullopt;
    const QVariantList satir =
        ilkSatir(tr, QStringLiteral("SELECT ID, AD, SURE, KAPATIR FROM KOD_CAGRI_DURUM WHERE ID = ?"), {id});
    if (satir.isEmpty())
        return std::nullopt;
    return Durum{satir.at(0).toInt(), satir.at(1).toString(), satir.at(2).toInt(), satir.at(3).toInt() == 1};
}

// The state a new or reopened call starts in.
Durum acilisDurumu(SqlTransaction &tr)
{
    // Picks the lowest-ID state that is active and does not close the call. With open states 1, 2
    // and 5, the opening state is 1.
    const QVariantList satir = ilkSatir(
        tr,
        QStringLiteral("SELECT FIRST 1 ID, AD, SURE FROM KOD_CAGRI_DURUM "
                       "WHERE AKTIF = 1 AND COALESCE(KAPATIR, 0) = 0 ORDER BY ID"),
        {});
    // With no open state, no call can be opened or reopened, so the change is refused instead of
    // writing a NULL state.
    if (satir.isEmpty())
        throw CagriReddi(AcilisDurumuYok);
    return Durum{satir.at(0).toInt(), satir.at(1).toString(), satir.at(2).toInt(), false};
}

// The state a call takes when it is first given to a technician: the open state that
// follows the opening one by ID ("Teknisyen Atandı" in the day-one data); none when the
// firm keeps a single open state.
std::optional<Durum> atanmisDurumu(SqlTransaction &tr)
{
    // Uses the same filter and order as acilisDurumu but skips one row, so with open states 1, 2
    // and 5 it returns 2. With a single open state, SKIP 1 leaves no row.
    const QVariantList satir = ilkSatir(
        tr,
        QStringLiteral("SELECT FIRST 1 SKIP 1 ID, AD, SURE FROM KOD_CAGRI_DURUM "
                       "WHERE AKTIF = 1 AND COALESCE(KAPATIR, 0) = 0 ORDER BY ID"),
        {});
    if (satir.isEmpty())
        return std::nullopt;
    return Durum{satir.at(0).toInt(), satir.at(1).toString(), satir.at(2).toInt(), false};
}

// The due time is SURE hours after `an`; a closing state or SURE of 0 or less gives NULL. For
// example, 10:00 with SURE 4 gives 14:00 on the same day.
QVariant hedefTarih(const QDateTime &an, const Durum &durum)
{
    if (durum.kapatir || durum.sure <= 0)
        return QVariant();
    return an.addSecs(qint64(durum.sure) * 3600);
}

// Returns an empty name for an empty key or an unknown person, so a conflict message can still be
// built.
QString adSoyad(SqlTransaction &tr, const QVariant &personelId)
{
    if (!dolu(personelId))
        return QString();
    const QVariantList satir =
        ilkSatir(tr, QStringLiteral("SELECT AD_SOYAD FROM PERSONEL WHERE ID = ?"), {personelId});
    return satir.isEmpty() ? QString() : satir.at(0).toString();
}

QString durumAdi(SqlTransaction &tr, const QVariant &durumId)
{
    const std::optional<Durum> durum = durumBul(tr, durumId);
    return durum ? durum->ad : QString();
}

QString acikKapali(bool kapali)
{
    return kapali ? QStringLiteral("Kapalı") : QStringLiteral("Açık");
}

// Locks the call and compares it with what this desktop read; the differences are shown
// by name, as the user knows them. `hedefDurum`/`hedefTeknisyen` are what this change
// would write, for the conflict question's "sizin girdiğiniz".
void ayniMiKontrolEt(SqlTransaction &tr, const Cagri &okunan, const QVariant &hedefDurum,
                     const QVariant &hedefTeknisyen, bool hedefKapali)
{
    // WITH LOCK holds the row until the transaction ends, so no other desktop can change it
    // between this check and the UPDATE that follows.
    const QVariantList satir = ilkSatir(
        tr, QStringLiteral("SELECT DURUM_ID, PERSONEL_ID, KAPANIS_TARIHI FROM SERVIS WHERE ID = ? WITH LOCK"),
        {okunan.id});
    // The true flag marks a call that was deleted, as opposed to one that was changed, and no
    // differences are listed.
    if (satir.isEmpty())
        throw RecordConflictError(CagriSilindi, {}, true);
    // Each difference carries the field's label, what this desktop read, what the server holds
    // now, and what this change would write.
    QList<FieldDifference> farklar;
    if (!ayniAnahtar(satir.at(0), okunan.durumId))
        farklar.append({QStringLiteral("Durum"), okunan.durumAdi, durumAdi(tr, satir.at(0)),
                        durumAdi(tr, hedefDurum)});
    if (!ayniAnahtar(satir.at(1), okunan.teknisyenId))
        farklar.append({QStringLiteral("Teknisyen"), okunan.teknisyenAdi, adSoyad(tr, satir.at(1)),
                        adSoyad(tr, hedefTeknisyen)});
    // A closed call is one with a KAPANIS_TARIHI, the same rule Cagri::kapali applies to the value
    // it read.
    const bool kapali = satir.at(2).isValid() && !satir.at(2).isNull();
    if (kapali != okunan.kapali())
        farklar.append({QStringLiteral("Çağrı"), acikKapali(okunan.kapali()), acikKapali(kapali),
                        acikKapali(hedefKapali)});
    // The exception goes up through the open transaction, so the caller's commit is never reached.
    if (!farklar.isEmpty())
        throw RecordConflictError(CagriDegisti, farklar, false);
}

// Trims the note and keeps it within the column's 1000 characters. The text is cut to 999 and "…"
// is added, giving exactly 1000; the cut steps back one place when it would split a surrogate
// pair. A blank note is stored as NULL.
QVariant gecmisNotu(const QString &notu)
{
    QString metin = notu.trimmed();
    if (metin.size() > GecmisNotuUzunlugu) {
        qsizetype kesme = GecmisNotuUzunlugu - 1;
        if (metin.at(kesme - 1).isHighSurrogate())
            --kesme;
        metin = metin.left(kesme).trimmed() + QChar(0x2026);
    }
    return metin.isEmpty() ? QVariant() : QVariant(metin);
}

void gecmisYaz(SqlTransaction &tr, int servisId, Islem islem, const QVariant &durumId, const QDateTime &an,
               const QVariant &kullaniciId, const QVariant &teknisyenId, const QString &notu)
{
    // Empty user and technician keys are stored as NULL, and the action is stored as its enum
    // number.
    calistir(tr, GecmisEkleSql,
             {servisId, int(islem), durumId, an, dolu(kullaniciId) ? kullaniciId : QVariant(),
              dolu(teknisyenId) ? teknisyenId : QVariant(), gecmisNotu(notu)});
}

// Used by the state and technician changes; closing and reopening make their own open or closed
// checks.
void acikOlmali(const Cagri &okunan)
{
    if (okunan.kapali())
        throw CagriReddi(KapaliCagri);
}

void degisikligiYaz(SqlTransaction &tr, const Cagri &okunan, const CagriDegisikligi &degisiklik,
                    const QDateTime &an, const QVariant &kullaniciId, const std::function<void()> &kilitAltinda)
{
    // The lock and the comparison come first, so a conflict is raised before anything is written.
    // The target state, technician and open or closed value fill the conflict's "what you entered"
    // column.
    ayniMiKontrolEt(tr, okunan, degisiklik.durumId, degisiklik.teknisyenId, degisiklik.kapali);
    // The optional callback runs while the row is locked and before the UPDATE.
    if (kilitAltinda)
        kilitAltinda();
    // `alanlar` is a "COL = ?" list, and `degerler` must match its ? marks in order. The call's ID
    // is added last for the WHERE clause.
    calistir(tr, QStringLiteral("UPDATE SERVIS SET %1 WHERE ID = ?").arg(degisiklik.alanlar),
             degisiklik.degerler + QVariantList{okunan.id});
    gecmisYaz(tr, okunan.id, degisiklik.islem, degisiklik.durumId, an, kullaniciId, degisiklik.teknisyenId,
              degisiklik.notu);
}

// Locks the call and checks it with the values it was read with as the target. It then lets `yaz`
// write in that transaction and commits only if `yaz` returns normally.
void cagriKilitliyken(SqlConnection &con, const Cagri &okunan, const std::function<void(SqlTransaction &)> &yaz)
{
    SqlTransaction tr(con);
    ayniMiKontrolEt(tr, okunan, okunan.durumId, okunan.teknisyenId, okunan.kapali());
    yaz(tr);
    tr.commit();
}

} // namespace ic

using namespace ic;

QDateTime simdi()
{
    const std::function<QDateTime()> &saat = saatKaynagi();
    // Whole seconds: what is stored is what is shown and compared.
    QDateTime an = saat ? saat() : QDateTime::currentDateTime();
    // Removes the milliseconds, for example 10:15:30.750 becomes 10:15:30.000.
    return an.addMSecs(-an.time().msec());
}

void setSaat(std::function<QDateTime()> saat)
{
    // Process-wide: every later simdi call uses this clock until another one is set. An empty
    // function brings back the system clock.
    saatKaynagi() = std::move(saat);
}

QString islemMetni(int islem)
{
    switch (islem) {
    case IslemAcildi:
        return QStringLiteral("Çağrı Açıldı");
    case IslemDurum:
        return QStringLiteral("Durum Değişti");
    case IslemTeknisyen:
        return QStringLiteral("Teknisyen Atandı");
    case IslemKapandi:
        return QStringLiteral("Çağrı Kapatıldı");
    case IslemYenidenAcildi:
        return QStringLiteral("Yeniden Açıldı");
    }
    // An action number outside the enum gives an empty text.
    return QString();
}

QStringList oncelikler()
{
    // The position in this list is the ONCELIK value stored, so reordering it changes the meaning
    // of stored rows.
    return {QStringLiteral("Düşük"), QStringLiteral("Normal"), QStringLiteral("Yüksek"), QStringLiteral("Acil")};
}

QString oncelikMetni(const QVariant &oncelik)
{
    if (!dolu(oncelik))
        return QString();
    // QList::value returns an empty string for an index out of range, so 4 or -1 shows as blank.
    return oncelikler().value(oncelik.toInt());
}

Garanti garantiDurumu(SqlConnection &con, const QVariant &sistemId, const QDate &gun)
{
    Garanti garanti;
    if (!dolu(sistemId))
        return garanti;
    // Uses the latest end date across all of the system's GARANTI rows, and NULL when the system
    // has none.
    const QVariant bitis =
        con.scalar(QStringLiteral("SELECT MAX(GARANTI_BIT_TARIH) FROM GARANTI WHERE SISTEM_ID = ?"), {sistemId});
    if (!bitis.isValid() || bitis.isNull())
        return garanti;
    garanti.kayitVar = true;
    garanti.bitis = bitis.toDate();
    // The end day itself still counts as covered: an end date equal to `gun` gives true.
    garanti.kapsaminda = garanti.bitis >= gun;
    return garanti;
}

QString garantiMetni(const Garanti &garanti)
{
    // "Garanti Kaydı Yok" means no GARANTI row was found, which is different from a guarantee that
    // has run out.
    if (!garanti.kayitVar)
        return QStringLiteral("Garanti Kaydı Yok");
    const QString tarih = garanti.bitis.toString(QStringLiteral("dd.MM.yyyy"));
    if (garanti.kapsaminda)
        return QStringLiteral("Garanti Kapsamında (%1 tarihine kadar)").arg(tarih);
    return QStringLiteral("Garanti Dışı (%1 tarihinde bitti)").arg(tarih);
}

QString eksikAlanlar(const YeniCagri &cagri)
{
    // Only the customer and the fault type are required; every other entry may be empty.
    if (!dolu(cagri.musteriId) || !dolu(cagri.arizaTurId))
        return EksikAlanlar;
    return QString();
}

AcilanCagri cagriAc(SqlConnection &con, const YeniCagri &cagri, const QVariant &acanId)
{
    const QString eksik = eksikAlanlar(cagri);
    // The check runs before any reading or key allocation, so a refused entry costs nothing on the
    // server.
    if (!eksik.isEmpty())
        throw CagriReddi(eksik);
    // One moment is used for the opening date, the state date, the due time and the history row,
    // so all of them agree to the second.
    const QDateTime an = simdi();
    // The guarantee is judged on the opening day and stored with the call. Later reads show it
    // through Cagri::garanti rather than recomputing it.
    const Garanti garanti = garantiDurumu(con, cagri.sistemId, an.date());
    // The key is taken before the transaction starts, and the same number is used for the call and
    // its history row.
    const int id = int(con.nextGeneratorValue(QStringLiteral("SERVIS_ID_GEN")));

    SqlTransaction tr(con);
    // Looked up inside the same transaction, so a missing opening state throws before the INSERT
    // runs.
    const Durum durum = acilisDurumu(tr);
    calistir(tr,
             QStringLiteral("INSERT INTO SERVIS (ID, ACILIS_TARIHI, ACAN_ID, MUSTERI_ID, KISI_ID, KURUM_ID, "
                            "SISTEM_ID, TELEFON, ARIZA_GRUP_ID, ARIZA_TUR_ID, ACIKLAMA, ONCELIK, PERSONEL_ID, "
                            "DURUM_ID, DURUM_TARIHI, HEDEF_TARIH, GARANTI_KAPSAMINDA, GARANTI_BITIS) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, an, dolu(acanId) ? acanId : QVariant(), cagri.musteriId, dolu(cagri.kisiId) ? cagri.kisiId : QVariant(),
              dolu(cagri.kurumId) ? cagri.kurumId : QVariant(), dolu(cagri.sistemId) ? cagri.sistemId : QVariant(),
              bosIseNull(cagri.telefon), dolu(cagri.arizaGrupId) ? cagri.arizaGrupId : QVariant(), cagri.arizaTurId,
              bosIseNull(cagri.aciklama), cagri.oncelik,
              dolu(cagri.teknisyenId) ? cagri.teknisyenId : QVariant(), durum.id, an, hedefTarih(an, durum),
              garanti.kayitVar ? QVariant(garanti.kapsaminda ? 1 : 0) : QVariant(),
              garanti.kayitVar ? QVariant(garanti.bitis) : QVariant()});
    // The opening row records the technician given at opening, if any, and carries no note.
    gecmisYaz(tr, id, IslemAcildi, durum.id, an, acanId, cagri.teknisyenId, QString());
    // CAGRI_NO is not part of the INSERT, so it is read back from the new row in the same
    // transaction before commit.
    const QVariantList no = ilkSatir(tr, QStringLiteral("SELECT CAGRI_NO FROM SERVIS WHERE ID = ?"), {id});
    tr.commit();
    return AcilanCagri{id, no.value(0).toString()};
}

Cagri cagriOku(SqlConnection &con, int id)
{
    // The read-only transaction is committed before the row is checked, so a missing call throws
    // without an open transaction.
    SqlTransaction tr(con, SqlTransaction::Mode::ReadOnly);
    const QVariantList s = ilkSatir(tr, CagriSql, {id});
    tr.commit();
    if (s.isEmpty())
        throw CagriReddi(CagriYok);
    Cagri c;
    c.id = s.at(0).toInt();
    c.no = s.at(1).toString();
    c.acilis = s.at(2).toDateTime();
    c.acanId = s.at(3);
    c.musteriId = s.at(4);
    c.kisiId = s.at(5);
    c.kurumId = s.at(6);
    c.sistemId = s.at(7);
    c.telefon = s.at(8).toString();
    c.arizaGrupId = s.at(9);
    c.arizaTurId = s.at(10);
    c.aciklama = s.at(11).toString();
    // An empty ONCELIK converts to 0, the first entry of oncelikler.
    c.oncelik = s.at(12).toInt();
    c.teknisyenId = s.at(13);
    c.durumId = s.at(14);
    c.durumTarihi = s.at(15).toDateTime();
    c.hedef = s.at(16).toDateTime();
    c.kapanis = s.at(17).toDateTime();
    c.yapilanIslem = s.at(18).toString();
    c.garantiKapsaminda = s.at(19);
    c.garantiBitis = s.at(20).toDate();
    c.acanAdi = s.at(21).toString();
    c.musteriAdi = s.at(22).toString();
    c.kisiAdi = s.at(23).toString();
    c.kurumAdi = s.at(24).toString();
    c.arizaGrubu = s.at(25).toString();
    c.arizaTuru = s.at(26).toString();
    c.teknisyenAdi = s.at(27).toString();
    c.durumAdi = s.at(28).toString();
    return c;
}

void durumDegistir(SqlConnection &con, const Cagri &okunan, int durumId, const QString &notu,
                   const QVariant &kullaniciId)
{
    // All refusals are raised before any write. The order is: the call is open, the state exists,
    // it does not close the call, it differs from the current state, and a technician is assigned.
    acikOlmali(okunan);
    const QDateTime an = simdi();
    SqlTransaction tr(con);
    const std::optional<Durum> durum = durumBul(tr, durumId);
    if (!durum)
        throw CagriReddi(QStringLiteral("Durum Alanı Dolu Olmalıdır."));
    if (durum->kapatir)
        throw CagriReddi(QStringLiteral("\"%1\" durumu çağrıyı kapatır: \"Çağrıyı Kapat\" ile Yapılan İşlem "
                                        "yazılarak kapatılmalıdır.")
                             .arg(durum->ad));
    if (ayniAnahtar(okunan.durumId, durumId))
        throw CagriReddi(QStringLiteral("Çağrı zaten \"%1\" durumunda.").arg(durum->ad));
    // Without a technician, the only state allowed is the opening one; any other state requires
    // teknisyenAta first.
    if (!dolu(okunan.teknisyenId) && durum->id != acilisDurumu(tr).id)
        throw CagriReddi(QStringLiteral("\"%1\" durumu için önce \"Teknisyen Ata\" ile bir teknisyen "
                                        "atanmalıdır.")
                             .arg(durum->ad));
    // The state, its date and its due time change together, so the due time is always measured
    // from the latest state change.
    degisikligiYaz(tr, okunan,
                   {IslemDurum, durum->id, okunan.teknisyenId, false,
                    QStringLiteral("DURUM_ID = ?, DURUM_TARIHI = ?, HEDEF_TARIH = ?"),
                    {durum->id, an, hedefTarih(an, *durum)}, notu},
                   an, kullaniciId);
    tr.commit();
}

void teknisyenAta(SqlConnection &con, const Cagri &okunan, const QVariant &teknisyenId, const QString &notu,
                  const QVariant &kullaniciId)
{
    acikOlmali(okunan);
    // The checks use the values read by this desktop; ayniMiKontrolEt later confirms under the
    // lock that they still hold on the server.
    if (!dolu(teknisyenId))
        throw CagriReddi(QStringLiteral("Teknisyen Alanı Dolu Olmalıdır."));
    if (ayniAnahtar(okunan.teknisyenId, teknisyenId))
        throw CagriReddi(QStringLiteral("Çağrı zaten bu teknisyende."));
    const QDateTime an = simdi();
    SqlTransaction tr(con);
    // A call still waiting in the opening state moves on to the assigned state with
    // its own due time; one history row records both the technician and the state.
    std::optional<Durum> atanmis;
    // The call moves to the assigned state only while it is still in the opening state. If no
    // second open state exists, atanmis stays empty and only PERSONEL_ID changes.
    if (ayniAnahtar(okunan.durumId, acilisDurumu(tr).id))
        atanmis = atanmisDurumu(tr);
    CagriDegisikligi degisiklik{IslemTeknisyen, okunan.durumId, teknisyenId, false,
                                QStringLiteral("PERSONEL_ID = ?"), {teknisyenId}, notu};
    if (atanmis) {
        // The history row then records the new state, and the conflict check compares against it
        // as the target.
        degisiklik.durumId = atanmis->id;
        degisiklik.alanlar += QStringLiteral(", DURUM_ID = ?, DURUM_TARIHI = ?, HEDEF_TARIH = ?");
        // Values are added in the same order as the three columns added to `alanlar` just above.
        degisiklik.degerler << atanmis->id << an << hedefTarih(an, *atanmis);
    }
    degisikligiYaz(tr, okunan, degisiklik, an, kullaniciId);
    tr.commit();
}

void kapat(SqlConnection &con, const Cagri &okunan, int durumId, const QString &yapilanIslem,
           const QVariant &kullaniciId)
{
    // Both refusals come before the transaction opens; the closing state is then checked inside
    // it.
    kapanisKontrolu(okunan, yapilanIslem);
    const QDateTime an = simdi();
    SqlTransaction tr(con);
    // Refuses an unknown state or one whose KAPATIR is not 1.
    const Durum durum = kapanisDurumu(tr, durumId);
    degisikligiYaz(tr, okunan, kapanisDegisikligi(okunan, durum, an, yapilanIslem), an, kullaniciId);
    tr.commit();
}

namespace ic {

void kapanisKontrolu(const Cagri &okunan, const QString &yapilanIslem)
{
    if (okunan.kapali())
        throw CagriReddi(QStringLiteral("Çağrı zaten kapalı."));
    if (yapilanIslem.trimmed().isEmpty())
        throw CagriReddi(QStringLiteral("Yapılan İşlem Alanı Dolu Olmalıdır."));
}

Durum kapanisDurumu(SqlTransaction &tr, int durumId)
{
    const std::optional<Durum> durum = durumBul(tr, durumId);
    if (!durum || !durum->kapatir)
        throw CagriReddi(QStringLiteral("Kapanış durumu olarak çağrıyı kapatan bir durum seçilmelidir."));
    return *durum;
}

CagriDegisikligi kapanisDegisikligi(const Cagri &okunan, const Durum &durum, const QDateTime &an,
                                    const QString &yapilanIslem)
{
    // The due time is cleared and the closing time and text are set. YAPILAN_ISLEM is stored
    // trimmed, and the history note goes through gecmisNotu's trimming and 1000-character limit.
    return {IslemKapandi, durum.id, okunan.teknisyenId, true,
            QStringLiteral("DURUM_ID = ?, DURUM_TARIHI = ?, HEDEF_TARIH = NULL, KAPANIS_TARIHI = ?, YAPILAN_ISLEM = ?"),
            {durum.id, an, an, yapilanIslem.trimmed()}, yapilanIslem};
}

} // namespace ic

void yenidenAc(SqlConnection &con, const Cagri &okunan, const QString &notu, const QVariant &kullaniciId)
{
    // Only a call with a KAPANIS_TARIHI can be reopened.
    if (!okunan.kapali())
        throw CagriReddi(QStringLiteral("Çağrı zaten açık."));
    const QDateTime an = simdi();
    SqlTransaction tr(con);
    const Durum durum = acilisDurumu(tr);
    // Clears KAPANIS_TARIHI so that kapali() reads false again. YAPILAN_ISLEM is not in the list,
    // so the earlier resolution text stays on the row.
    degisikligiYaz(tr, okunan,
                   {IslemYenidenAcildi, durum.id, okunan.teknisyenId, false,
                    QStringLiteral("DURUM_ID = ?, DURUM_TARIHI = ?, HEDEF_TARIH = ?, KAPANIS_TARIHI = NULL"),
                    {durum.id, an, hedefTarih(an, durum)}, notu},
                   an, kullaniciId);
    tr.commit();
}

QList<Durum> durumlar(SqlConnection &con)
{
    QList<Durum> liste;
    // The list includes the closing states, each with its KAPATIR flag, so callers can offer them
    // for kapat.
    oku(con, QStringLiteral("SELECT ID, AD, SURE, KAPATIR FROM KOD_CAGRI_DURUM WHERE AKTIF = 1 ORDER BY ID"), {},
        [&liste](SqlStatement &st) {
            liste.append(
                Durum{st.value(0).toInt(), st.value(1).toString(), st.value(2).toInt(), st.value(3).toInt() == 1});
        });
    return liste;
}

QList<GecmisSatiri> gecmisOku(SqlConnection &con, int servisId)
{
    QList<GecmisSatiri> satirlar;
    // TARIH is stored to the second, so G.ID breaks ties between rows written in the same second.
    oku(con,
        QStringLiteral("SELECT G.TARIH, G.ISLEM, D.AD, P.AD_SOYAD, T.AD_SOYAD, G.ACIKLAMA\n"
                       "FROM SERVIS_DURUM_GECMIS G\n"
                       "  LEFT JOIN KOD_CAGRI_DURUM D ON D.ID = G.DURUM_ID\n"
                       "  LEFT JOIN PERSONEL P ON P.ID = G.PERSONEL_ID\n"
                       "  LEFT JOIN PERSONEL T ON T.ID = G.TEKNISYEN_ID\n"
                       "WHERE G.SERVIS_ID = ?\n"
                       "ORDER BY G.TARIH, G.ID"),
        {servisId}, [&satirlar](SqlStatement &st) {
            satirlar.append(GecmisSatiri{st.value(0).toDateTime(), st.value(1).toInt(), st.value(2).toString(),
                                         st.value(3).toString(), st.value(4).toString(), st.value(5).toString()});
        });
    return satirlar;
}

QString listeSql(const ListeFiltresi &filtre)
{
    QStringList kosullar;
    // Past-due implies open, so ticking gecikenler adds the open condition even when acik is off.
    if (filtre.acik || filtre.gecikenler)
        kosullar << QStringLiteral("S.KAPANIS_TARIHI IS NULL");
    if (filtre.gecikenler)
        kosullar << QStringLiteral("S.HEDEF_TARIH < :SIMDI");
    // The day bounds are half-open, [midnight, next midnight), and listeParametreleri supplies
    // them.
    if (filtre.bugun)
        kosullar << QStringLiteral("S.ACILIS_TARIHI >= :GUN_BAS AND S.ACILIS_TARIHI < :GUN_SON");
    if (filtre.baslangic.isValid())
        kosullar << QStringLiteral("S.ACILIS_TARIHI >= :TARIH_BAS");
    if (filtre.bitis.isValid())
        kosullar << QStringLiteral("S.ACILIS_TARIHI < :TARIH_SON");
    if (dolu(filtre.teknisyenId))
        kosullar << QStringLiteral("S.PERSONEL_ID = :TEKNISYEN_ID");
    if (dolu(filtre.durumId))
        kosullar << QStringLiteral("S.DURUM_ID = :DURUM_ID");
    if (dolu(filtre.musteriId))
        kosullar << QStringLiteral("S.MUSTERI_ID = :MUSTERI_ID");
    // The SISTEM column shows the institution's name with the system ID appended when a system is
    // set. For example, "X (Sistem 12)", or " (Sistem 12)" when there is no institution.
    QString sql = QStringLiteral(
        "SELECT S.ID, S.CAGRI_NO, S.ACILIS_TARIHI, M.MUSTERI_AD, \n"
        "  IIF(S.SISTEM_ID IS NULL, KU.AD, COALESCE(KU.AD, '') || ' (Sistem ' || S.SISTEM_ID || ')') AS SISTEM,\n"
        "  ATU.AD AS ARIZA, P.AD_SOYAD AS TEKNISYEN, D.AD AS DURUM, S.DURUM_TARIHI, S.HEDEF_TARIH,\n"
        "  S.ONCELIK, S.KAPANIS_TARIHI, S.PERSONEL_ID, S.DURUM_ID, S.MUSTERI_ID, S.KARGO_VARIS\n"
        "FROM SERVIS S\n"
        "  LEFT JOIN MUSTERI M ON M.ID = S.MUSTERI_ID\n"
        "  LEFT JOIN KURUM KU ON KU.ID = S.KURUM_ID\n"
        "  LEFT JOIN KOD_ARIZA_TURU ATU ON ATU.ID = S.ARIZA_TUR_ID\n"
        "  LEFT JOIN PERSONEL P ON P.ID = S.PERSONEL_ID\n"
        "  LEFT JOIN KOD_CAGRI_DURUM D ON D.ID = S.DURUM_ID\n");
    if (!kosullar.isEmpty())
        sql += QStringLiteral("WHERE ") + kosullar.join(QStringLiteral("\n  AND ")) + QLatin1Char('\n');
    // The latest due first is the most late; calls without a due time after them.
    sql += QStringLiteral("ORDER BY S.HEDEF_TARIH NULLS LAST, S.ACILIS_TARIHI DESC");
    return sql;
}

// Inserts a value only for the conditions listeSql adds from the same filter, so the names here
// match the statement's ":NAME" placeholders.
QVariantHash listeParametreleri(const ListeFiltresi &filtre, const QDateTime &an)
{
    QVariantHash degerler;
    if (filtre.gecikenler)
        degerler.insert(QStringLiteral("SIMDI"), an);
    if (filtre.bugun) {
        degerler.insert(QStringLiteral("GUN_BAS"), QDateTime(an.date(), QTime(0, 0)));
        degerler.insert(QStringLiteral("GUN_SON"), QDateTime(an.date().addDays(1), QTime(0, 0)));
    }
    if (filtre.baslangic.isValid())
        degerler.insert(QStringLiteral("TARIH_BAS"), QDateTime(filtre.baslangic, QTime(0, 0)));
    if (filtre.bitis.isValid())
        degerler.insert(QStringLiteral("TARIH_SON"), QDateTime(filtre.bitis.addDays(1), QTime(0, 0)));
    if (dolu(filtre.teknisyenId))
        degerler.insert(QStringLiteral("TEKNISYEN_ID"), filtre.teknisyenId);
    if (dolu(filtre.durumId))
        degerler.insert(QStringLiteral("DURUM_ID"), filtre.durumId);
    if (dolu(filtre.musteriId))
        degerler.insert(QStringLiteral("MUSTERI_ID"), filtre.musteriId);
    return degerler;
}

Ozet acikCagriOzeti(SqlConnection &con, const QDateTime &an)
{
    Ozet ozet;
    // Counts the open calls grouped by state ID. MAX(D.AD) picks the state's name, which is the
    // same on every row of a group. A NULL HEDEF_TARIH compares as unknown and so adds 0 to the
    // late count, and calls with no state form one group with an empty name.
    oku(con,
        QStringLiteral("SELECT S.DURUM_ID, MAX(D.AD), COUNT(*),\n"
                       "  SUM(IIF(S.HEDEF_TARIH < ?, 1, 0))\n"
                       "FROM SERVIS S LEFT JOIN KOD_CAGRI_DURUM D ON D.ID = S.DURUM_ID\n"
                       "WHERE S.KAPANIS_TARIHI IS NULL\n"
                       "GROUP BY S.DURUM_ID ORDER BY S.DURUM_ID"),
        {an}, [&ozet](SqlStatement &st) {
            const int sayi = st.value(2).toInt();
            ozet.durumlar.append(DurumSayisi{st.value(0), st.value(1).toString(), sayi});
            // The total is the sum of the group counts, so it equals the number of open calls.
            ozet.toplam += sayi;
            ozet.gecikmis += st.value(3).toInt();
        });
    return ozet;
}

TelefonSahibi telefonlaBul(SqlConnection &con, const QString &telefon)
{
    QString rakamlar;
    for (const QChar c : telefon) {
        if (c.isDigit())
            rakamlar += c;
    }
    TelefonSahibi sahip;
    // Fewer than 7 digits is treated as too short to match, and both keys are returned invalid.
    if (rakamlar.size() < 7)
        return sahip;
    // "0532 111 22 33", "(0532) 111-22-33" and "5321112233" are one number: the last ten digits.
    const QString son = rakamlar.right(10);
    // Removes spaces, dashes and parentheses from the stored number and compares its last ten
    // characters. For example, a stored "(0532) 111-22-33" reduces to "5321112233".
    const QString temiz = QStringLiteral("RIGHT(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(%1, ''), ' ', ''), '-', ''), "
                                         "'(', ''), ')', ''), 10) = ?");
    SqlTransaction tr(con, SqlTransaction::Mode::ReadOnly);
    // Contact persons are searched first, and only those tied to a customer (MUSTERI_ID > 0). The
    // lowest ID wins when several share the number.
    const QVariantList kisi = ilkSatir(
        tr,
        QStringLiteral("SELECT FIRST 1 K.MUSTERI_ID, K.ID FROM KISI K WHERE K.AKTIF = 1 AND K.MUSTERI_ID > 0 AND (")
            + temiz.arg(QStringLiteral("K.TEL")) + QStringLiteral(" OR ") + temiz.arg(QStringLiteral("K.CEP_TEL"))
            + QStringLiteral(" OR ") + temiz.arg(QStringLiteral("K.CEP_TEL2")) + QStringLiteral(") ORDER BY K.ID"),
        {son, son, son});
    if (!kisi.isEmpty()) {
        sahip.musteriId = kisi.at(0);
        sahip.kisiId = kisi.at(1);
    } else {
        // Used only when no contact person matched, so this path leaves kisiId invalid.
        const QVariantList musteri = ilkSatir(
            tr,
            QStringLiteral("SELECT FIRST 1 M.ID FROM MUSTERI M WHERE M.AKTIF = 1 AND (")
                + temiz.arg(QStringLiteral("M.TEL")) + QStringLiteral(" OR ") + temiz.arg(QStringLiteral("M.TEL2"))
                + QStringLiteral(" OR ") + temiz.arg(QStringLiteral("M.TEL3")) + QStringLiteral(") ORDER BY M.ID"),
            {son, son, son});
        if (!musteri.isEmpty())
            sahip.musteriId = musteri.at(0);
    }
    tr.commit();
    return sahip;
}

QString sureMetni(const QDateTime &baslangic, const QDateTime &bitis)
{
    if (!baslangic.isValid() || !bitis.isValid())
        return QString();
    // Whole minutes only, and a negative span clamps to 0, which gives "0 dk".
    const qint64 dakika = qMax<qint64>(0, baslangic.secsTo(bitis) / 60);
    const qint64 gun = dakika / (24 * 60);
    const qint64 saat = (dakika / 60) % 24;
    const qint64 dk = dakika % 60;
    // Only the two largest units are shown: 1 day 3 h 20 min (1640 minutes) gives "1 gün 3 sa",
    // and the minutes are dropped.
    if (gun > 0)
        return saat > 0 ? QStringLiteral("%1 gün %2 sa").arg(gun).arg(saat) : QStringLiteral("%1 gün").arg(gun);
    if (saat > 0)
        return dk > 0 ? QStringLiteral("%1 sa %2 dk").arg(saat).arg(dk) : QStringLiteral("%1 sa").arg(saat);
    return QStringLiteral("%1 dk").arg(dk);
}

} // namespace Servis
