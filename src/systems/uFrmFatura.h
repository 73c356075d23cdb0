#pragma once

#include "app/uIlkKullanim.h"

#include <QDialog>
#include <QString>

class CurrencyEdit;
class DataGrid;
class DataSet;
class DataSource;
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
    // The products used at the chosen system, as its installation recorded them.
    DataGrid *grFatSistemUrun;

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
    void lcFatSistemPropertiesEditValueChanged();

    // The installed systems of the institution chosen on the sales page.
    DataSet *qryKurumSistem() const { return m_kurumSistem; }
    // The products of the system chosen on the sales page.
    DataSet *qrySistemUrun() const { return m_sistemUrun; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void alanSinirlariniKur();
    QString kayitEksigi() const;
    void alanlariTemizle();
    // A negative amount is a credit note: true when the user confirms it as one.
    bool iadeFaturasiOnayi(const QString &bedel);

    DataSet *m_kurumSistem;
    DataSet *m_sistemUrun;
    DataSource *m_sistemUrunKaynagi;
};

extern TIlkKullanimdaPencere<TfrmFatura> frmFatura;
