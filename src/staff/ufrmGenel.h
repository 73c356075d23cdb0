#pragma once

#include "app/uIlkKullanim.h"
#include "controls/data/Currency.h"

#include <QDialog>
#include <QString>
#include <QVariant>

#include <cstdint>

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
class MemoryGrid;
class MemoryTable;
class MemoEdit;
class PageControl;
class PictureView;
class QFormLayout;
class QLabel;
class QPushButton;
class QTabBar;
class RadioGroup;
class SpinEdit;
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

    // Bonus calculator: one line at a time into the in-memory list vtPirim.
    QWidget *lytPirim;
    LookupComboBox *edtPirimTuru;
    LookupComboBox *edtPuanTuru1;
    RadioGroup *rgbHedefTuru;
    SpinEdit *edtIsSayisi;       // row "Tah. Aylık İş Sayısı"
    CurrencyEdit *edtGelirTutari; // row "Tahmini Aylık Kârı"
    CurrencyEdit *edtAnketPuani;
    SpinEdit *edtKota;
    QLabel *lblPuan;
    QLabel *lblKatsayi;
    QLabel *lblHedefIs;
    QLabel *lblHedefGelir;
    QLabel *lblHedefTutturma;
    QLabel *lblHedef;
    QLabel *lblKazanilan;
    QLabel *lblKota;
    QLabel *lblOdenecek;
    QLabel *lblFormul;
    QPushButton *btnEkle;
    QPushButton *btnHesapla;
    QPushButton *AdvGlowButton3; // "Yeni Pirim Hesapla"
    MemoryTable *vtPirim;
    MemoryGrid *vPirim;

    void edtPirimTuruPropertiesCloseUp();
    void rgbHedefTuruPropertiesChange();
    void btnEkleClick();
    void btnHesaplaClick();
    void AdvGlowButton3Click();
    static QString vPirimPuan_Tur_IdGetDisplayText(const QVariant &value);
    static QString vPirimHedef_TutturmaGetDisplayText(const QVariant &value);
    void PirimDegerleriniSifirla();

    // The calculation's working values, shared by the page's handlers between them.
    struct PirimDegerleri
    {
        std::int8_t HedefTuru = 0;
        double PuanDegeri = 0;
        std::int32_t IsSayisi = 0;
        Currency GelirTutari;
        double AnketPuani = 0;
        Currency KotaTutari;
        std::int8_t HedefTutturma = 0;
        double HedefPuani = 0;
        std::int32_t HedefSayi = 0;
        Currency HedefTutar;
        double KatsayiDegeri = 0;
        double Kazanilan = 0;
        double Odenecek = 0;
        QString PirimTuruAdi;
        std::int8_t GrupCarpani = 0;
    };
    const PirimDegerleri &pirimDegerleri() const { return m_pirim; }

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
    // The find page closed: the shared customer list is whole again, the find box empty,
    // on the customer chosen, or given up on `gosterilecekId` (the one shown before).
    void musteriBulKapandi(const QVariant &gosterilecekId);

    // The statement head of the person insert, up to "VALUES (".
    static const QString KisiEkleSql;

public Q_SLOTS:
    // Leaving a vehicle or maintenance entry with unsaved changes asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override; // FormShow
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pirimKur();
    QFormLayout *m_pirimGirisleri = nullptr; // the entry rows of lytPirim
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

    PirimDegerleri m_pirim;

    // One showing of the find page, whichever road opened it: the customer current
    // before it and whether "Seç ve Çık" was pressed.
    bool m_musteriBulAcik = false;
    bool m_musteriSecildi = false;
    QVariant m_musteriOnceki;
};

extern TIlkKullanimdaPencere<TfrmGenel> frmGenel;
