#pragma once

#include <exception>

#include "controls/data/DataSet.h"

#include <QString>
#include <QWidget>

class ButtonEdit;
class CheckBox;
class CheckGroupBox;
class CurrencyEdit;
class DataTree;
class DateEdit;
class LookupComboBox;
class MemoEdit;
class PictureView;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class SpinEdit;
class TextEdit;

// Product registration view: the product's codes, group, brand, supplier, prices, photo
// and the features picked from its group's catalogue. Hosted in the main window.
class TfrmUrunKayit : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmUrunKayit(QWidget *parent = nullptr);
    ~TfrmUrunKayit() override;

    TextEdit *edtUrunAdi;
    LookupComboBox *edtUrunGrubu;
    LookupComboBox *edtUrunGrubuAlt;
    QPushButton *btnUrunGrubuEkle;
    QPushButton *btnUrunGrubuEkleAlt;
    LookupComboBox *edtMarka;
    LookupComboBox *cxLookupComboBox1;
    QPushButton *cxButton1;
    TextEdit *cxTextEdit2;
    TextEdit *edtBarkodNo;
    TextEdit *edtSeriNo;
    LookupComboBox *edtTedFirmaAdi;
    TextEdit *edtTedFirmaKodu;
    DateEdit *edtAlisTarihi;
    CheckGroupBox *gbGaranti;
    DateEdit *edtGarantiTarihi;
    SpinEdit *edtGarantiSuresi;
    QGroupBox *gbUrunFiyat;
    CurrencyEdit *edtFiyatSatis;
    CurrencyEdit *edtFiyatAlis;
    CurrencyEdit *edtFiyatBakim;
    CheckBox *cbMuadil;
    QComboBox *cmbParaBirimi;
    QGroupBox *gbDiger;
    MemoEdit *edtAciklama;
    PictureView *imgUrun;
    QPushButton *btnKaydetFoto;
    QPushButton *btnSilFoto;
    QGroupBox *AdvGroupBox1;
    ButtonEdit *edtOzellik;
    DataTree *tvOzellik;
    QPushButton *btnKaydetOzellik;
    QPushButton *btnSilOzellik;
    QGroupBox *AdvGroupBox2;
    QListWidget *lbOzellik;
    QPushButton *btnKaydetUrun;
    // A stored product opened from the product search is edited in place of a new one.
    QLabel *lblUrunDurumu;
    QPushButton *btnYeniUrun;
    QPushButton *btnSilUrun;

    // The feature-catalogue filter of the last group chosen; empty until one is chosen.
    QString FOzellikFilitreKriteri;

    // The one row a save writes; kept by the view, never shown in a grid.
    DataSet qryUrun{this};

    void edtUrunGrubuPropertiesEditValueChanged();
    void edtMarkaPropertiesEditValueChanged();
    void cmbParaBirimiPropertiesCloseUp();
    void edtOzellikPropertiesChange();
    void edtOzellikPropertiesButtonClick(int buttonIndex);
    void tvOzellikDblClick();
    void btnKaydetOzellikClick();
    void btnSilOzellikClick();
    void btnUrunGrubuEkleClick();
    // The sub-group and model buttons open their own pages of the code tables view.
    void btnUrunGrubuEkleAltClick();
    void cxButton1Click();
    void btnKaydetFotoClick();
    void btnSilFotoClick();
    void imgUrunDblClick();
    void btnKaydetUrunClick();
    // Leaves the opened product (asking when it was changed) for a new, empty one.
    void btnYeniUrunClick();
    // Deletes the opened product after asking; refused, with the reason, while it is in use.
    void btnSilUrunClick();
    // Whether the entries may be left: nothing unsaved, or saved or given up after asking
    // (Kaydet / Kaydetmeden Çık / İptal).
    bool girislerBirakilabilir();

    // Shows a stored product for changing: every entry as stored. False (after saying why)
    // when it cannot be read; the entries then stay as they were.
    bool urunAc(const QVariant &urunId);
    // The product being edited; null while a new one is entered.
    QVariant acikUrunId() const { return m_acikUrunId; }

    // Re-reads the group, sub-group, brand and model lists; a row added through one of the
    // "+" buttons meanwhile is chosen.
    void listeleriYenile();

    // Binds the look-ups to the lists of DmKod, which is created after the main window.
    void VeriModulleriniBagla();

    // Whether the product's own entries hold anything not yet saved (the group, brand,
    // supplier and currency stay from one product to the next and do not count). For an
    // opened product: whether anything differs from what was stored.
    bool kaydedilmemisGirisVar() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Which list a "+" button was pressed for, and the highest key of its table then.
    enum class Ekleme
    {
        Yok,
        Grup,
        AltGrup,
        Model
    };

    void arayuzKur();
    void alanSinirlariniKur();
    // The save's check, run before the product row is posted.
    bool kaydiTamam();
    // Copies the entries into the new row of qryUrun.
    void satiraYaz();
    // Stores the picked features and the photo of a stored product; the reason when refused.
    std::exception_ptr ekleriKaydet(const QVariant &urunId);
    // The "may be replaced by an equivalent" flag of the chosen sub-group, else of the group.
    QVariant muadilDegeri() const;
    // Every entry as text, to tell an opened product's changes.
    QStringList girisOzeti() const;
    void girisleriTemizle();
    void urunListeleriniYenile();
    // Back to entering a new product.
    void yeniUrunModu();
    void ekleBekle(Ekleme ekleme);
    void bekleyenEklemeyiSec();

    bool m_bagli = false;
    QVariant m_acikUrunId;
    QStringList m_acilanGirisler;
    Ekleme m_bekleyenEkleme = Ekleme::Yok;
    qint64 m_eklemeOncekiEnBuyuk = 0;
};
