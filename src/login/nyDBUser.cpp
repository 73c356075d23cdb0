/*
 * Looks a staff member up by user name inside a read-only transaction and copies the first
 * returned row into the login component's user record. TdbUser's constructor drives
 * SetVeyUserBilgisiAl, which sets the two flags that TNorvaleKullanici reads. Both flags stay
 * false when no row matches.
 */
#include "nyDBUser.h"

#include "User.h"

#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"

// The lines are joined with CRLF. The AS aliases are the column names read back below, and the
// outer joins keep a staff row whose title or duty code has no match.
const QString TdbUser::Sorgu = QStringList{
    QStringLiteral("SELECT PERSONEL.ID,"),
    QStringLiteral("PERSONEL.TC_KIMLIK_NO,"),
    QStringLiteral("PERSONEL.ADI,"),
    QStringLiteral("PERSONEL.SOYADI,"),
    QStringLiteral("PERSONEL.AD_SOYAD AS ADI_SOYADI,"),
    QStringLiteral("PERSONEL.KULLANICI_ADI,"),
    QStringLiteral("PERSONEL.SIFRE,"),
    QStringLiteral("PERSONEL.UNVAN_ID,"),
    QStringLiteral("PERSONEL.GOREV_ID,"),
    QStringLiteral("PERSONEL.YONETICI_YETKI,"),
    QStringLiteral("KOD_UNVAN.AD AS UNVANI,"),
    QStringLiteral("KOD_GOREV.AD AS GOREVI,"),
    QStringLiteral("PERSONEL.AKTIF"),
    QStringLiteral("FROM PERSONEL"),
    QStringLiteral("LEFT OUTER JOIN KOD_UNVAN ON (PERSONEL.UNVAN_ID = KOD_UNVAN.ID)"),
    QStringLiteral("LEFT OUTER JOIN KOD_GOREV ON (PERSONEL.GOREV_ID = KOD_GOREV.ID)"),
    QStringLiteral("WHERE lower(KULLANICI_ADI)=:KULLANICI_ADI"),
}.join(QStringLiteral("\r\n"));

TdbUser::TdbUser(TNorvaleKullanici *nesne, SqlConnection *baglanti, const QString &kullaniciAdi,
                 const QString &kullaniciSifresi)
    : m_nesne(nesne), m_baglanti(baglanti), m_kullaniciAdi(kullaniciAdi), m_kullaniciSifresi(kullaniciSifresi)
{
    SetVeyUserBilgisiAl();
}

void TdbUser::SetVeyUserBilgisiAl()
{
    SqlTransaction transaction(*m_baglanti, SqlTransaction::Mode::ReadOnly);
    SqlStatement query(transaction);
    query.prepare(Sorgu);
    query.bind(QStringLiteral("KULLANICI_ADI"), m_kullaniciAdi); // as typed: only the stored side is lower-cased
    query.execute();
    // With no matching row, the transaction is committed and the record is left as the caller
    // cleared it.
    if (!query.next()) {
        transaction.commit();
        return;
    }
    FUserVar = true;
    auto text = [&](const char *column) { return query.value(query.columnIndex(QLatin1String(column))).toString(); };
    auto number = [&](const char *column) { return query.value(query.columnIndex(QLatin1String(column))).toLongLong(); };
    // An exact, case-sensitive comparison with the stored text.
    if (m_kullaniciSifresi == text("SIFRE")) {
        FUserSifresiDogru = true;
        FYetkisiVar = true;
    }
    // The row is copied whether or not the password matched.
    TKullaniciBilgileri &bilgi = m_nesne->KullaniciBilgileri();
    bilgi.Id = static_cast<qint32>(number("ID"));
    bilgi.AktifMi = static_cast<qint32>(number("AKTIF"));
    bilgi.TCKimlikNo = number("TC_KIMLIK_NO");
    bilgi.Adi = text("ADI");
    bilgi.Soyadi = text("SOYADI");
    // Built from the two name columns; the ADI_SOYADI alias is never read.
    bilgi.AdiSoyadi = bilgi.Adi + QLatin1Char(' ') + bilgi.Soyadi;
    bilgi.UnvanKodu = static_cast<qint32>(number("UNVAN_ID"));
    bilgi.Unvani = text("UNVANI");
    bilgi.GorevKodu = static_cast<qint32>(number("GOREV_ID"));
    bilgi.Gorevi = text("GOREVI");
    bilgi.YoneticiYetki = static_cast<qint32>(number("YONETICI_YETKI"));
    bilgi.KullaniciAdi = text("KULLANICI_ADI");
    bilgi.Sifresi = text("SIFRE");
    transaction.commit();
}
