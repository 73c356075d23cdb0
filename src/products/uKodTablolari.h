#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class ButtonEdit;
class CheckBox;
class DataGrid;
class DataSet;
class DataTree;
class DbCurrencyEdit;
class DbMemoEdit;
class DbTextEdit;
class LookupComboBox;
class MemoEdit;
class PageControl;
class QFrame;
class QPushButton;
class QToolButton;
class SpinEdit;
class TabSheet;
class TextEdit;

// Code tables view, hosted in the main window: product groups and sub-groups, brands and
// models, fault groups and types, call states, cargo carriers and supplier firms.
class TfrmKodTablolari : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmKodTablolari(QWidget *parent = nullptr);
    ~TfrmKodTablolari() override;

    // Binds the trees, lists and the supplier editors once the data modules exist.
    void VeriModulleriniBagla();

    // Navigation bar and its items.
    QFrame *barTanimlama;
    QToolButton *nbeUrunGT;
    QToolButton *nbeUrunAGT;
    QToolButton *nbeMarkaT;
    QToolButton *nbeModelT;
    QToolButton *nbeArizaG;
    QToolButton *nbeArizaAG;
    QToolButton *nbeCagriDurumu;
    QToolButton *nbeKargo;
    QToolButton *nbeTedarikci;

    PageControl *SayfaTanimlamalar;
    TabSheet *syfUrunGrubuT;
    TabSheet *syfMarkaModelT;
    TabSheet *syfArizaGrubuT;
    TabSheet *syfCagriDurumT;
    TabSheet *syfKargoT;
    TabSheet *syfTedarikci;

    // Product groups.
    PageControl *SayfaUrunGrubu;
    TabSheet *syfUrunGrubu;
    TabSheet *syfUrunAltGrubu;
    ButtonEdit *edtUrunGrubu;
    CheckBox *cbMuadil;
    TextEdit *edtGrupkodu;
    ButtonEdit *edtUrunGrubuAlt;
    CheckBox *cbMuadilAlt;
    LookupComboBox *lcUrunGrubu;
    DataTree *tvUrunGrubu;
    QPushButton *btnSilUrunGrubu;

    // Brands and models.
    PageControl *SayfaMarkaModel;
    TabSheet *syfMarka;
    TabSheet *syfModel;
    ButtonEdit *edtMarka;
    ButtonEdit *edtModel;
    LookupComboBox *lcMarka;
    DataTree *tvMarkaModel;
    QPushButton *btnSilMarkaModel;

    // Fault groups and types.
    PageControl *SayfaArizaGrubu;
    TabSheet *syfArizaGrubu;
    TabSheet *syfArizaAltGrubu;
    ButtonEdit *edtArizaGrubu;
    LookupComboBox *lcArizaGrubu;
    ButtonEdit *edtArizaTuru;
    DataTree *tvArizaTuru;
    QPushButton *ntnSilArizaTuru;

    // Call states.
    DataTree *tvCagriDurum;
    TextEdit *edtCagriDurum;
    CheckBox *cbCagriGorulebilir;
    SpinEdit *edtCagriSure;
    MemoEdit *edtCagriAciklama;
    QPushButton *btnKaydetCagriDurum;
    QPushButton *AdvGlowButton5;

    // Cargo carriers.
    TextEdit *edtKargoAdi;
    SpinEdit *edtKargoVarisSuresi;
    TextEdit *edtKargoTlf;
    MemoEdit *edtKargoAciklama;
    DataGrid *grKargo;
    QPushButton *btnKaydetKargo;
    QPushButton *btnSilKargo;

    // Supplier firms: the list and the current firm's editors (DmKod.dsTedarikciFirma).
    DataGrid *grTedarikci;
    DbTextEdit *edtTedAdi;
    DbTextEdit *edtTedTlf;
    DbTextEdit *edtTedTlf2;
    DbTextEdit *edtTedFaks;
    DbTextEdit *edtTedEmail;
    DbTextEdit *edtTedVergiDairesi;
    DbCurrencyEdit *edtTedVergiNo;
    DbMemoEdit *edtTedAdres;
    DbMemoEdit *edtTedAciklama;
    QPushButton *btnTedYeni;
    QPushButton *btnTedKaydet;
    QPushButton *btnTedIptal;
    QPushButton *btnTedSil;

    // Additions.
    void edtUrunGrubuPropertiesButtonClick();
    void edtUrunGrubuAltPropertiesButtonClick();
    void edtMarkaPropertiesButtonClick();
    void edtModelPropertiesButtonClick();
    void edtAeizaGrubuPropertiesButtonClick();
    void edtArizaTuruPropertiesButtonClick();
    void btnKaydetCagriDurumClick();
    void btnKaydetKargoClick();

    // Deletions of the focused row.
    void btnSilUrunGrubuClick();
    void btnSilMarkaModelClick();
    void ntnSilArizaTuruClick();
    void AdvGlowButton5Click();
    void btnSilKargoClick();

    // Navigation items: open the page's lists and show the page.
    void nbeUrunGTClick();
    void nbeUrunAGTClick();
    void nbeMarkaTClick();
    void nbeModelTClick();
    void nbeArizaGClick();
    void nbeArizaAGClick();
    void nbeCagriDurumuClick();
    void nbeKargoClick();
    void nbeTedarikciClick();
    // The text of a node of the product group tree: the name, five blanks, the group code.
    QString urunGrubuDugumMetni(int dataSetRow) const;
    // A navigation link was pressed: the page it leads to takes its caption.
    void barTanimlamaLinkPress(QToolButton *link);

    // Supplier firms.
    void btnTedYeniClick();
    void btnTedKaydetClick();
    void btnTedIptalClick();
    void btnTedSilClick();
    // A firm still being entered or edited is saved, with its check, before the view shows
    // another page or is left; false when it is refused, and the supplier page is then shown.
    bool tedarikcidenCikilabilir();

private:
    QFrame *navigasyonKur();
    QWidget *urunGrubuSayfasiKur();
    QWidget *markaModelSayfasiKur();
    QWidget *arizaSayfasiKur();
    QWidget *cagriDurumSayfasiKur();
    QWidget *kargoSayfasiKur();
    QWidget *tedarikciSayfasiKur();
    void GirisSinirlariniUygula();

    // Opens the lists a page uses; false (after saying why) when one cannot be read.
    bool listeleriAc(std::initializer_list<std::pair<DataSet *, bool>> listeler);
    void sayfaGoster(TabSheet *sayfa, TabSheet *icSayfa, QToolButton *oge);
    // Checks before an addition; each says why it stops.
    bool adDolu(const QString &ad, const QString &alan);
    bool ustSecili(LookupComboBox *ust, const QString &alan);
    bool mukerrerMi(DataSet &liste, const QString &ad, const QString &mesaj);
    bool altGrupOnayi(const QString &talimat);
    void listeYenile(DataSet &liste);
    bool tedarikciKaydiTamam();
    // Posts the firm being edited; false (after saying why) when it is refused.
    bool tedarikciKaydet();

    bool m_bagli = false;
};
