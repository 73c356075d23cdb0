#pragma once

#include "app/uIlkKullanim.h"
#include "controls/widgets/DockPanel.h"

#include <QDialog>
#include <QFrame>

class CurrencyEdit;
class DataGrid;
class DbCurrencyEdit;
class DbDateEdit;
class DbLabel;
class DbPictureView;
class DbTextEdit;
class LayoutCustomizer;
class LookupComboBox;
class MemoEdit;
class PageControl;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TabSheet;
class TextEdit;
class VerticalGrid;

// The firm's own record (the FIRMA row through DmGenel.dsFirma), its addresses and bank
// accounts (MUSTERI_ID = -1), and the way to its staff: the list of active staff, the
// focused one's details in a side panel, and the staff form for a new or existing one.
class TfrmFirma : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFirma(QWidget *parent = nullptr);
    ~TfrmFirma() override;

    // Tool bar.
    QFrame *lytAracFirma;
    QPushButton *btnFD;
    QPushButton *btnKaydet;
    QPushButton *btnIptal;
    QPushButton *btnDuzenle;
    DbLabel *lblFirma;

    // The firm record.
    QWidget *lytFirma;
    LayoutCustomizer *lytFirmaDuzen;
    DbTextEdit *edtAdi;
    DbTextEdit *cxDBTextEdit1;
    DbTextEdit *edtTescilNo;
    DbTextEdit *edtOdaKayitNo;
    DbDateEdit *edtKurulus;
    DbTextEdit *edtVergiDairesi;
    DbCurrencyEdit *edtVergiNo;
    QTabWidget *tabIletisim;
    DbTextEdit *edtTlf1;
    DbTextEdit *edtTlf2;
    DbTextEdit *edtTlf3;
    DbTextEdit *edtFax1;
    DbTextEdit *edtFax2;
    DbTextEdit *edtEMail1;
    DbTextEdit *edtWebSkype;
    DbTextEdit *edtWebAdresi;
    DbTextEdit *edtWebTwitter;
    DbTextEdit *edtWebFaceBook;
    QTabWidget *tabLogolar;
    DbPictureView *imgLogoAnaMenu;
    QPushButton *AdvGlowButton1;
    QPushButton *AdvGlowButton2;
    DbPictureView *imgLogoCember;
    QPushButton *btnFotoEkle;
    QPushButton *btnFotoSil;

    // Staff, addresses and bank accounts.
    PageControl *SayfaFirma;
    TabSheet *syfPersonel;
    TabSheet *syfAdres;
    TabSheet *syfBanka;
    DataGrid *vPersonel;
    DockPanel *pnlPersonel;
    VerticalGrid *cxDBVerticalGrid1;
    QPushButton *btnDetayPer;
    QPushButton *btnKayitPer;

    QGroupBox *lytMusteriAdres;
    LookupComboBox *lcAdresTuru;
    LookupComboBox *lcIl;
    LookupComboBox *lcIlce;
    MemoEdit *edtAdres;
    CurrencyEdit *edtPostaKodu;
    CurrencyEdit *edtAdresKodu;
    QPushButton *btnKayitAdr;
    DataGrid *grFirmaAdres;

    QGroupBox *lytMusteriBanka;
    LookupComboBox *lcBanka;
    TextEdit *edtHesapNo;
    TextEdit *edtIBAN;
    LookupComboBox *lcBankaIl;
    LookupComboBox *lcBankaIlce;
    TextEdit *edtBankaSubeAdi;
    TextEdit *edtSubeKodu;
    QGroupBox *lytBankaYetkili;
    TextEdit *edtYetAdi;
    TextEdit *edtYetTlf;
    TextEdit *edtYetDahili;
    TextEdit *edtYetTlfGsm;
    TextEdit *edtYetEmail;
    QPushButton *btnKayitBanka;
    DataGrid *grFirmaBanka;

    void btnDuzenleClick();
    void btnKaydetClick();
    void btnIptalClick();
    void btnFDClick();
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
    void btnFotoEkleClick();
    void btnFotoSilClick();
    void btnKayitAdrClick();
    void btnKayitBankaClick();
    void lcIlPropertiesCloseUp();
    void lcBankaIlPropertiesCloseUp();
    void btnKayitPerClick();
    void btnDetayPerClick();
    void vPersonelCellDblClick();
    void SayfaFirmaPageChanging(TabSheet *newPage);
    void pnlPersonelAutoHideChanged(bool autoHide);
    // Whether the form may close; asks about the firm row's pending changes.
    bool FormCloseQuery();
    void FormShow();

    // What a "Sıra" cell shows for the staff row at `row` (0-based, as listed).
    static QString vPersonelColumn1GetDisplayText(int row);
    // The staff panel's wording of AKTIF and YONETICI_YETKI.
    static QString cxDBVerticalGrid1AKTIFPropertiesGetDisplayText(const QVariant &value);
    static QString cxDBVerticalGrid1YONETICI_YETKIPropertiesGetDisplayText(const QVariant &value);

public Q_SLOTS:
    // Closing by the window's button or Escape asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *araclariKur();
    QWidget *kayitPaneliKur();
    QWidget *sayfalariKur();
    void personelSayfasiKur();
    void adresSayfasiKur();
    void bankaSayfasiKur();
    QWidget *personelPaneliKur();
    void VeriModulleriniBagla();
    void GirisSinirlariniUygula();
    // The save button's check, also run before every other post of the firm row.
    bool kaydiTamam();
    // The two icon buttons' place beside the staff panel, as it is pinned or hidden now.
    void ikonlariYerlestir();
    // Opens the look-up lists the staff form shows.
    void personelListeleriniAc();
    void personelFormunuGoster();
};

extern TIlkKullanimdaPencere<TfrmFirma> frmFirma;
