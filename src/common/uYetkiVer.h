#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class CheckBox;
class DataSet;
class QLabel;
class QPushButton;
class TextEdit;

// Gives one staff member access to the program: the user name the login asks
// for, the password and the administrator flag, written to the staff row.
class TfrmYetkiVer : public QDialog
{
    Q_OBJECT

public:
    // `kullaniciAdi` and `yonetici`: what the staff member holds now.
    TfrmYetkiVer(qint32 personelId, const QString &adSoyad, const QString &kullaniciAdi, bool yonetici,
                 QWidget *parent = nullptr);

    QLabel *lblPersonel;
    TextEdit *edtKullaniciAdi;
    TextEdit *edtSifre;
    TextEdit *edtSifreTekrar;
    CheckBox *cbYonetici;
    QPushButton *btnKaydet;
    QPushButton *btnIptal;

    // Checks the entries and stores them; the dialog closes only when they are stored.
    void btnKaydetClick();

private:
    qint32 m_personelId;
    QString m_adSoyad;
};

// The staff member a rights command acts on: the current saved row of the staff list.
struct YetkiPersoneli
{
    qint32 id = 0;
    QString adSoyad;
    QString kullaniciAdi;
    bool yonetici = false;
};
// None for an empty list or a member still being entered.
std::optional<YetkiPersoneli> GetYetkiPersoneli(DataSet &personel);

// Why withdrawing the member's access would lock users out of the program: the user
// logged in now, the built-in user the program logs in with at start, or the last
// member who can log in as administrator. Empty when it may be withdrawn. Read from
// the database, not from a list that may be stale.
QString GetYetkiKaldirmaEngeli(qint32 personelId, const QString &adSoyad);
// The same for a grant that changes the built-in user's name or password, or takes
// the administrator flag from the last administrator.
QString GetYetkiDegistirmeEngeli(qint32 personelId, const QString &adSoyad, const QString &kullaniciAdi,
                                 const QString &sifre, bool yonetici);
