#pragma once

#include "nyTsUser.h"

#include <QPointer>
#include <QString>

#include <stdexcept>

class SqlConnection;

// The logged-in user's record, filled from the staff table at login.
class TKullaniciBilgileri
{
public:
    qint32 Id = 0;
    qint32 AktifMi = 0;
    qint64 TCKimlikNo = 0;
    QString Adi;
    QString Soyadi;
    QString AdiSoyadi;
    QString KullaniciAdi;
    QString Sifresi;
    qint32 YoneticiYetki = 0;
    QString Unvani;
    qint32 UnvanKodu = 0;
    qint32 GorevKodu = 0;
    QString Gorevi;

    void Temizle() { *this = TKullaniciBilgileri(); }
};

// The input of the next login.
class TGirisBilgileri
{
public:
    QString KullaniciAdi;
    QString Sifresi;
    qint32 DenemeSayisi = 3; // attempts allowed
};

// Raised when the component cannot even try (no connection chosen).
class LoginError : public std::runtime_error
{
public:
    explicit LoginError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Checks a user name and password against the staff table and keeps the
// logged-in user's record for the rest of the run. Every failed attempt shows
// its message and ends the process.
class TNorvaleKullanici : public TnyPersonel
{
    Q_OBJECT

public:
    explicit TNorvaleKullanici(QObject *parent = nullptr);

    bool Giris() const { return m_giris; }
    // true runs one login attempt with GirisBilgileri; false logs out.
    void setGiris(bool value) { GirisDegistir(value); }

    TKullaniciBilgileri &KullaniciBilgileri() { return m_kullaniciBilgileri; }
    const TKullaniciBilgileri &KullaniciBilgileri() const { return m_kullaniciBilgileri; }
    TGirisBilgileri &GirisBilgileri() { return m_girisBilgileri; }

    SqlConnection *Baglanti() const { return m_baglanti; }
    void setBaglanti(SqlConnection *connection);

    int denemeSayaci() const { return m_sayac; }

Q_SIGNALS:
    void BeforeGiris(const QString &girisMesaji, bool girisiYap);
    void OnDenemeHakkiKalmadi(int denemeSayisi);
    void AfterGiris(const QString &msg);

private:
    void GirisDegistir(bool value);
    void KullaniciBilgileriTemizle() { m_kullaniciBilgileri.Temizle(); }
    [[noreturn]] void basarisiz(const QString &message);

    bool m_giris = false;
    TKullaniciBilgileri m_kullaniciBilgileri;
    TGirisBilgileri m_girisBilgileri;
    QPointer<SqlConnection> m_baglanti;
    int m_sayac = 0;
};
