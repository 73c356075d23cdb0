#pragma once

#include <QDialog>

class ButtonEdit;
class CheckBox;
class CurrencyEdit;
class DataGrid;
class DataTree;
class DbCheckBox;
class DbCurrencyEdit;
class DbDateEdit;
class DbLookupComboBox;
class DbMemoEdit;
class DbTextEdit;
class DateEdit;
class LookupComboBox;
class MemoEdit;
class PageControl;
class PictureView;
class QLabel;
class QPushButton;
class QTabBar;
class RadioGroup;
class TabSheet;
class TextEdit;

// The general form: bonus calculator, vehicles, customer find and contact
// persons, one page at a time.
class TfrmGenel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmGenel(QWidget *parent = nullptr);
    ~TfrmGenel() override;

    PageControl *Sayfa;
    TabSheet *syfPirim;
    TabSheet *syfArac;
    TabSheet *syfAracBakim;
    TabSheet *syfMusteriBul;
    TabSheet *syfPersonelKayit;
    QWidget *lytArac;
    QWidget *lytAracBakim;

    // Vehicles: entry bound to DmGenel.dsArac above the list.
    DbTextEdit *edtAracPlaka;
    DbTextEdit *edtModel;
    DbTextEdit *edtMarka;
    DbCheckBox *cxDBCheckBox1; // "Garantisi var"
    DbDateEdit *cxDBDateEdit1; // warranty start
    DbDateEdit *cxDBDateEdit2; // warranty end
    DbMemoEdit *cxDBMemo1;
    QPushButton *btnYeni;
    QPushButton *btnKaydet;
    QPushButton *btnIptal;
    DataGrid *vArac;

    // Vehicle maintenance: entry bound to DmGenel.dsAracBakim above the list.
    DbDateEdit *edtBakimTarihi;
    DbLookupComboBox *edtAracBakPlaka;
    DbCurrencyEdit *edtBakimKm;
    DbCurrencyEdit *edtBakimTutari;
    DbMemoEdit *cxDBMemo2;
    QPushButton *btnYeni2;
    QPushButton *btnKaydet2;
    QPushButton *btnIptal2;
    DataGrid *vAracBakim;

    void btnYeniClick();
    void btnKaydetClick();
    void btnIptalClick();
    void btnYeni2Click();
    void btnKaydet2Click();
    void btnIptal2Click();
    static QString vAracGARANTI_DURUMUGetDisplayText(const QVariant &value);
    static QString vAracAKTIFGetDisplayText(const QVariant &value);

    // Customer find.
    ButtonEdit *edtBulMusteri;
    DataTree *tvMusteri;
    QPushButton *AdvGlowButton1; // "Seç ve Çık"
    QPushButton *AdvGlowButton2; // "Çıkış"

    // Contact-person entry: every editor stands directly in lytPersonelKayit,
    // so SetAlanTemizle reaches them all.
    QLabel *lblMusteri;
    QWidget *lytPersonelKayit;
    TextEdit *edtAdi;
    TextEdit *edtSoyadi;
    DateEdit *edtDogumTarihi;
    TextEdit *edtGsm;
    TextEdit *edtGsm2;
    TextEdit *edtEMail;
    TextEdit *edtEMail2;
    TextEdit *edtFax;
    TextEdit *edtTlf;
    CurrencyEdit *edtDahili;
    LookupComboBox *lcDepartman;
    LookupComboBox *lcMusteriSorumlusu;
    TextEdit *edtGorevi;
    LookupComboBox *lcUnvani;
    CheckBox *cbYetkili;
    CheckBox *cbIrtibatGorevlisi;
    RadioGroup *rgbCinsiyet;
    MemoEdit *edtAdresi;
    MemoEdit *edtAciklama;
    QTabBar *tabFoto; // the "Fotoğraf" tab over the picture
    PictureView *imgFoto;
    QPushButton *btnFotoEkle;
    QPushButton *btnFotoSil;
    QPushButton *btnKayit;
    QPushButton *BtnTem;
    QPushButton *btnCikis;

    void btnKayitClick();
    void BtnTemClick();
    void btnCikisClick();
    void lcDepartmanPropertiesInitPopup();
    void lcUnvaniPropertiesInitPopup();
    void btnFotoEkleClick();
    void btnFotoSilClick();
    void imgFotoDblClick();
    void edtBulMusteriPropertiesChange();
    void edtBulMusteriPropertiesButtonClick(int aButtonIndex);
    void AdvGlowButton1Click();

    // The statement head of the person insert, up to "VALUES (".
    static const QString KisiEkleSql;

protected:
    void showEvent(QShowEvent *event) override; // FormShow
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void musteriBulKur();
    void aracKur();
    void aracBakimKur();
    // The fill-in checks of the two entries; they also guard every post of their data sets.
    bool aracKaydiTamam();
    bool aracBakimKaydiTamam();
    void personelKayitKur();
    // Column limits of the unbound person entry.
    void GirisSinirlariniUygula();
    QString kisiEkleSql() const;

    // Grows the window to what the active page asks for; `kucult` lets it shrink too.
    void sayfayaGoreBoyutla(bool kucult);
    void ekrandaTut();
};

extern TfrmGenel *frmGenel;
