#pragma once

#include "controls/data/DataSet.h"

#include <QVariant>
#include <QWidget>

class DataTree;
class LookupComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Yeni Çağrı": the customer is found in the customer tree (by name) or by a phone number
// of theirs or of one of their persons; then the contact person, the institution and its
// installed system (with its guarantee), the fault group and type, the description, the
// priority and, when known, the technician. A refused save says what is missing and keeps
// every entry; a saved call clears the form and is announced with its number.
// No customer is chosen until the user picks one: the tree highlights the choice or no one.
class TfrmYeniCagri : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmYeniCagri(QWidget *parent = nullptr);
    ~TfrmYeniCagri() override;

    // Reads the look-up lists again (a customer just created shows up).
    void listeleriYenile();
    // Chooses a customer as the tree or the phone search does.
    void musteriSec(const QVariant &musteriId);
    QVariant secilenMusteri() const { return m_musteriId; }

    // The installed systems of the chosen institution, read again.
    void sistemleriOku();
    void btnMusteriBulClick();
    void btnKaydetClick();
    void temizle();

    DataSet qryMusteriListe{this};
    DataSource dsMusteriListe{&qryMusteriListe, this};
    DataSet qryKisi{this};
    DataSet qryKurum{this};
    DataSet qrySistem{this};
    DataSet qryArizaGrubu{this};
    DataSet qryArizaTuru{this};
    DataSet qryTeknisyen{this};

    QLineEdit *edtMusteriAra;
    QPushButton *btnMusteriBul;
    QPushButton *btnYeniMusteri;
    DataTree *tvMusteri;
    QLineEdit *edtMusteri;
    LookupComboBox *lcKisi;
    QLineEdit *edtTelefon;
    LookupComboBox *lcKurum;
    LookupComboBox *lcSistem;
    QLabel *lblGaranti;
    LookupComboBox *lcArizaGrubu;
    LookupComboBox *lcArizaTuru;
    QPlainTextEdit *edtAciklama;
    QComboBox *cbOncelik;
    LookupComboBox *lcTeknisyen;
    QPushButton *btnKaydet;
    QPushButton *btnTemizle;

Q_SIGNALS:
    void cagriKaydedildi(int servisId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void kisileriOku();
    void arizaTurleriniOku();
    void garantiGoster();
    void ac(DataSet &query, const QVariantHash &params = {});
    // The tree highlights the chosen customer, or no one.
    void secimiGoster();
    // The phone box is empty or holds a number this form filled in.
    bool telefonKendiliginden() const;
    void telefonuYaz(const QString &telefon);

    QVariant m_musteriId;
    QString m_otomatikTelefon;
};
