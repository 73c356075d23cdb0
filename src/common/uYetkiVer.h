#pragma once

#include <QDialog>
#include <QString>

class CheckBox;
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
};
