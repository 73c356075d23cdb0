#pragma once

#include <QString>

class SqlConnection;
class TNorvaleKullanici;

// Looks one user up in the staff table for one login attempt and copies the
// row into the login component's user record.
class TdbUser
{
public:
    static const QString Sorgu;

    // Runs the look-up at once; a database error is thrown to the caller.
    TdbUser(TNorvaleKullanici *nesne, SqlConnection *baglanti, const QString &kullaniciAdi,
            const QString &kullaniciSifresi);

    bool UserVar() const { return FUserVar; }
    bool UserSifresiDogru() const { return FUserSifresiDogru; }

private:
    void SetVeyUserBilgisiAl();

    TNorvaleKullanici *m_nesne;
    SqlConnection *m_baglanti;
    QString m_kullaniciAdi;
    QString m_kullaniciSifresi;
    bool FUserVar = false;
    bool FUserSifresiDogru = false;
    bool FYetkisiVar = false;
};
