/*
 * Runs one login attempt. It clears the last user's record, lets a TdbUser look up the typed name
 * and fill that record, then checks the attempt limit, whether the user was found and whether the
 * password matched. Any failed check shows its message and ends the process through basarisiz.
 * Control returns to the caller only after a successful login, a logout or an exception.
 */
#include "User.h"

#include "nyDBUser.h"

#include "controls/sql/SqlConnection.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/ProcessExit.h"

TNorvaleKullanici::TNorvaleKullanici(QObject *parent) : TnyPersonel(parent)
{
    m_girisBilgileri.KullaniciAdi.clear();
    m_girisBilgileri.DenemeSayisi = 3;
}

void TNorvaleKullanici::setBaglanti(SqlConnection *connection)
{
    m_baglanti = connection; // a QPointer: cleared when the connection goes
}

// Declared noreturn, so no code after a call to it runs.
void TNorvaleKullanici::basarisiz(const QString &message)
{
    MessageBox::show(message);
    ProcessExit::now(0);
}

void TNorvaleKullanici::GirisDegistir(bool value)
{
    // Checked before anything changes, so a missing connection leaves the login state and the
    // record untouched, on logout too.
    if (!m_baglanti)
        throw LoginError(QStringLiteral("Veri Tabanı Bağlantı Nesnesini Seçiniz"));
    m_giris = value;
    KullaniciBilgileriTemizle();
    if (!value)
        return;
    Q_EMIT BeforeGiris(QStringLiteral("Giriş Yapılacak"), true);

    bool userVar = false;
    bool sifreDogru = false;
    try {
        const TdbUser loader(this, m_baglanti, m_girisBilgileri.KullaniciAdi, m_girisBilgileri.Sifresi);
        userVar = loader.UserVar();
        sifreDogru = loader.UserSifresiDogru();
    } catch (...) {
        // A look-up that could not run logs nobody in.
        m_giris = false;
        KullaniciBilgileriTemizle();
        throw;
    }

    // A negative limit counts as no attempts left, so nobody gets in unchecked.
    const int limit = qMax(0, m_girisBilgileri.DenemeSayisi);
    // With the default limit of 3 and a counter of 0, a correct name and password pass both
    // checks, 0 >= 3 is false, and AfterGiris is sent. A limit of 0 skips the checks and ends the
    // run even with a correct password.
    if (m_sayac < limit) {
        if (!userVar) {
            m_giris = false;
            ++m_sayac;
            basarisiz(QStringLiteral("Kullanıcı Yok"));
        }
        if (!sifreDogru) {
            m_giris = false;
            ++m_sayac;
            basarisiz(QStringLiteral("Şifreniz Yanlış"));
        }
    }
    if (m_sayac >= limit) {
        m_giris = false;
        Q_EMIT OnDenemeHakkiKalmadi(m_sayac);
        basarisiz(QStringLiteral("Kullanıcı Giriş Deneme Hakkınız Dolmuştur"));
    }
    Q_EMIT AfterGiris(QStringLiteral("Giriş Yapıldı"));
}
