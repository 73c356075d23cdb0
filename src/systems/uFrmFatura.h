#pragma once

#include "app/uIlkKullanim.h"

#include <QDialog>
#include <QString>

class CurrencyEdit;
class DataSet;
class DateEdit;
class LookupComboBox;
class MemoEdit;
class OfficePager;
class PagerPage;
class PictureView;
class QPushButton;
class RadioGroup;
class TextEdit;

// Invoice window: a purchase invoice from a supplier or a sales invoice to an
// institution, with its number, date, amount, note and scanned picture.
class TfrmFatura : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFatura(QWidget *parent = nullptr);
    ~TfrmFatura() override;

    // Binds the look-up lists of the data modules (done at creation when they exist).
    void VeriModulleriniBagla();

    OfficePager *SayfaFatura;
    PagerPage *syfFatAlis;
    PagerPage *syfFatSatis;
    LookupComboBox *lcFatFirma;
    LookupComboBox *lcFatMusteri;
    LookupComboBox *lcFatIslemTuru;
    // The institution's installed system the sales invoice is for (optional).
    LookupComboBox *lcFatSistem;

    DateEdit *edtFatTarihi;
    TextEdit *edtFatNo;
    CurrencyEdit *edtFatBedeli;
    MemoEdit *edtFatAciklama;
    RadioGroup *rgbFatTuru;
    PictureView *imgFatura;
    QPushButton *btnFotoEkle;
    QPushButton *btnFotoSil;
    QPushButton *btnKayitFatura;
    QPushButton *BtnTemFatura;
    QPushButton *btnGeriFat;

    void rgbFatTuruPropertiesEditValueChanged();
    void btnFotoEkleClick();
    void btnFotoSilClick();
    void imgFaturaDblClick();
    void BtnTemFaturaClick();
    void btnGeriFatClick();
    void btnKayitFaturaClick();
    void lcFatMusteriPropertiesEditValueChanged();

    // The installed systems of the institution chosen on the sales page.
    DataSet *qryKurumSistem() const { return m_kurumSistem; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void alanSinirlariniKur();
    QString kayitEksigi() const;
    void alanlariTemizle();

    DataSet *m_kurumSistem;
};

extern TIlkKullanimdaPencere<TfrmFatura> frmFatura;
