#pragma once

#include "controls/sql/SqlConnection.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The connection settings dialog: tests the typed settings by connecting the
// main connection, stores them, and closes only after a successful connection.
// Leaving it any other way ends the program.
class Tfbaglan : public QDialog
{
    Q_OBJECT

public:
    static const QString VarsayilanSunucu;

    explicit Tfbaglan(QWidget *parent = nullptr);
    ~Tfbaglan() override;

    QWidget *to1;
    QLineEdit *e1;
    QLineEdit *e2;
    QLineEdit *e3;
    QLineEdit *e4;
    QToolButton *e4Gozat;
    QLabel *cxLabel1;
    QLabel *cxLabel2;
    QPushButton *AdvGlowButton2;
    // First start on a machine with nothing set up: a new database in the user's data folder.
    QPushButton *btnYeniVeritabani;
    bool NormalKapandi = false;

    void FormShow();
    void AdvGlowButton2Click();
    void e4GozatClick();

    // Opened from the running program ("Veri Tabanı Bağlantı Ayarları"): shows the stored
    // settings, tests changed ones with an attachment of their own before storing them for
    // the next start, and closes without ending anything. The open connection is untouched.
    void AyarlariDuzenle();
    bool ayarKipinde() const { return m_ayarKipi; }

    // Creates the database in the user's data folder (with or without the demo firm, as
    // asked), then connects to it and stores it as "Bağlan" does.
    void btnYeniVeritabaniClick();
    // Where that database goes: teknik-servis.fdb in the user's data folder.
    static QString YeniVeritabaniYolu();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override; // FormCloseQuery

public:
    // Esc or the title-bar button.
    void reject() override;

private:
    void ayarlariSinaVeKaydet();
    bool m_ayarKipi = false;
};

extern Tfbaglan *fbaglan;

// The connection this dialog stored, when one was stored ("VarMi" is "1").
std::optional<ConnectionParams> KayitliBaglanti();
