#pragma once

#include "controls/data/DataSet.h"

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
class TaskDialog;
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
    QToolButton *nbeOzellikT;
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
    TabSheet *syfOzellikT;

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
    CheckBox *cbCagriKapatir;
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

    // Feature catalogue of a product group: headings and the features under them.
    LookupComboBox *lcOzellikUrunGrubu;
    DataTree *tvOzellikTanim;
    ButtonEdit *edtOzellikBaslik;
    LookupComboBox *lcOzellikBaslik;
    ButtonEdit *edtOzellikAdi;
    ButtonEdit *edtOzellikYeniAd;
    QPushButton *btnOzellikPasif;
    QPushButton *btnSilOzellik;
    // Asks before a heading or feature is made passive.
    TaskDialog *tdOzellikPasif;
    // Every heading and feature of the chosen group, passive ones too; the active headings.
    DataSet qryOzellikTanim{this};
    DataSource dsOzellikTanim{this};
    DataSet qryOzellikBasliklari{this};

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
    void edtOzellikBaslikPropertiesButtonClick();
    void edtOzellikAdiPropertiesButtonClick();
    // Renames the focused heading or feature.
    void edtOzellikYeniAdPropertiesButtonClick();
    // Makes the focused heading (with its features) or feature passive, or active again.
    void btnOzellikPasifClick();
    // Deletes the focused heading or feature; refused while a product or a feature uses it.
    void btnSilOzellikClick();
    void lcOzellikUrunGrubuPropertiesEditValueChanged();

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
    void nbeOzellikTClick();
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
    QWidget *ozellikSayfasiKur();
    // The focused catalogue row moved: its name to rename, its heading for a new feature.
    void ozellikSecildi();
    // Re-reads the chosen group's catalogue here and the shared catalogue of the other views.
    void ozellikListeleriniYenile();
    // Focuses the row named `ad` under `ustId`.
    void ozellikOdakla(const QVariant &ustId, const QString &ad);
    // Whether `ad` is already a name under `ustId` (another row than `haric`); says so.
    bool ozellikMukerrerMi(const QVariant &ustId, const QString &ad, const QVariant &haric,
                           const QString &mesaj);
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
    QVariant m_odakliOzellik;
};
