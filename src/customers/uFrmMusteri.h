#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class CurrencyEdit;
class DataGrid;
class DbCurrencyEdit;
class DbHyperlinkEdit;
class DbLabel;
class DbLookupComboBox;
class DbMemoEdit;
class DbRadioGroup;
class DbTextEdit;
class LayoutCustomizer;
class LookupComboBox;
class MemoEdit;
class Navigator;
class PageControl;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class TabSheet;
class TextEdit;
class VerticalGrid;

// The customer view, hosted in the main window: the customer record edited
// through editors bound to DmGenel.qryMusteri, and the customer's persons,
// addresses and bank accounts below it.
class TfrmMusteri : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMusteri(QWidget *parent = nullptr);
    ~TfrmMusteri() override;

    // Tool strip above the record.
    QWidget *lytMusteriAraclar;
    DbLabel *lblTelefon;
    DbLabel *lblMusteri;
    Navigator *navMusteri;
    QPushButton *btnMusteriFD;
    QPushButton *btnMusteriBul;
    QPushButton *btnMusteriYeni;
    QPushButton *btnMusteriKaydet;
    QPushButton *btnMusteriIptal;
    QPushButton *btnMusteriSil;
    QPushButton *btnMusteriDuzenle;

    QSplitter *splMusteri;

    // The customer record.
    QScrollArea *sclMusteri;
    QWidget *lytMusteri;
    DbLabel *cxDBLabel1;
    DbTextEdit *edtAdiKisa;
    DbTextEdit *edtAdi;
    DbLookupComboBox *lcMusteriGrubu;
    DbLookupComboBox *lcSektor;
    DbLookupComboBox *lcSektorAlt;
    DbLookupComboBox *lcPotansiyel;
    DbLookupComboBox *lcMusteriSorumlusu;
    DbTextEdit *edtVergiDairesi;
    DbCurrencyEdit *edtVergiNo;
    DbCurrencyEdit *edtKarOrani;
    DbCurrencyEdit *edtIndirimOrani;
    DbCurrencyEdit *edtEnlem;
    DbCurrencyEdit *edtBoylam;
    DbCurrencyEdit *edtMesafe;
    QTabWidget *tabIletisim;
    DbTextEdit *edtTlf1;
    DbTextEdit *edtTlf2;
    DbTextEdit *edtTlf3;
    DbTextEdit *edtFax1;
    DbTextEdit *edtFax2;
    DbTextEdit *edtEMail1;
    DbTextEdit *edtEMail2;
    DbTextEdit *edtEMail3;
    DbHyperlinkEdit *edtWebAdresi;
    DbMemoEdit *edtAciklama;
    DbRadioGroup *rgbUlasma;
    DbLookupComboBox *lcMusteriRef;
    // The arrangement of the record's fields that "Form Düzenle" changes.
    LayoutCustomizer *lytMusteriDuzen;

    // Persons, addresses and bank accounts.
    PageControl *SayfaMusteri;
    TabSheet *syfPersonel;
    TabSheet *syfAdres;
    TabSheet *syfBanka;
    DataGrid *grMusteriKisi;
    VerticalGrid *vgMusteriKisi;
    QPushButton *btnKayitMusteriKisi;

    QWidget *lytMusteriAdres;
    LookupComboBox *lcAdresTuru;
    LookupComboBox *lcIl;
    LookupComboBox *lcIlce;
    MemoEdit *edtAdres;
    CurrencyEdit *edtAdresKodu;
    CurrencyEdit *edtPostaKodu;
    QPushButton *btnKaydetMusteriAdr;
    DataGrid *grMusteriAdres;

    QWidget *lytMusteriBanka;
    LookupComboBox *lcBanka;
    LookupComboBox *lcBankaIl;
    LookupComboBox *lcBankaIlce;
    TextEdit *edtBankaSubeAdi;
    TextEdit *edtSubeKodu;
    TextEdit *edtHesapNo;
    TextEdit *edtIBAN;
    QPushButton *btnMusteriBankaKayit;
    DataGrid *grMusteriBanka;

    // Binds to the data modules, which are created after the main window.
    void VeriModulleriniBagla();

    void btnMusteriYeniClick();
    void btnMusteriDuzenleClick();
    void btnMusteriKaydetClick();
    void btnMusteriIptalClick();
    void btnMusteriSilClick();
    void btnMusteriBulClick();
    void btnMusteriFDClick();
    void btnKaydetMusteriAdrClick();
    void btnMusteriBankaKayitClick();
    void btnKayitPerClick();
    void SayfaMusteriPageChanging(TabSheet *newPage);
    void rgbUlasmaPropertiesEditValueChanged();
    void lcSektorPropertiesChange();
    void lcIlPropertiesCloseUp();
    void lcBankaIlPropertiesCloseUp();
    void edtAdiPropertiesEditValueChanged();

    // Whether the reference customer's row is shown (by the way of coming).
    bool lytMusteriRefGorunur() const;

    // The record's arrangement is kept per user under this key of the settings store.
    static QString FormDuzeniAnahtari(const QString &kullaniciAdi);
    static const QString FormDuzeniDegeri;
    // Puts back the logged-in user's stored arrangement; nothing before the login.
    void FormDuzeniniYukle();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *araclariKur();
    QWidget *kayitPaneliKur();
    QWidget *sayfalariKur();
    QWidget *personelSayfasiKur();
    QWidget *adresSayfasiKur();
    QWidget *bankaSayfasiKur();
    // Column limits of the unbound address and bank entries.
    void GirisSinirlariniUygula();
    void FormDuzeniniKaydet();
    // The save button's check, also run before every other post of the customer.
    bool musteriKaydiTamam();
    // What still holds the customer (branches, survey answers), as the refusal's text; empty when nothing.
    QString musteriSilmeEngeli(qint32 musteriId);
    // The logged-in user's name; empty before the login.
    static QString kullaniciAdi();
    // Shown again: the list and the shown record as the database holds them now (another
    // desktop may have saved since), unless the record is being edited.
    void gosterilenKaydiYenile();

    bool m_duzenYuklendi = false;
    bool m_boyutlandi = false;
    bool m_gosterildi = false;
    // The general form's customer label, held so that a form already freed is never reached.
    QPointer<QLabel> m_genelMusteriEtiketi;
    bool m_genelEtiketAlindi = false;
};
