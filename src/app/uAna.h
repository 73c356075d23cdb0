#pragma once

#include <QCoreApplication>
#include <QMainWindow>
#include <QVariant>

#include <functional>

class AlertManager;
class Backstage;
class BackstageGallery;
class BackstageTab;
class ButtonEdit;
class DataSet;
class DbCheckBox;
class DbCurrencyEdit;
class DbRadioGroup;
class DbSpinEdit;
class PageControl;
class QPushButton;
class TabSheet;
class QAbstractButton;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QTreeView;
class Ribbon;
class SkinController;
class SkinGallery;
class StatusBar;
class TaskDialog;
class TfrmKodTablolari;
class TfrmMusteri;
class TfrmSistem;
class TfrmUrunAra;
class TfrmUrunKayit;
class TVeyLocalizer;

// The views the main window hosts, one at a time.
enum class TFrameModul
{
    fmUrunKayit,
    fmKodTablolari,
    fmUrunAra,
    fmSistemKayit,
    fmMusteri
};

class TfrmAna;

// A view of the main window that is built the first time it is reached: most
// sessions open only a few of them, so the start does not pay for the rest.
template <class T>
class TIlkKullanimdaKurulan
{
public:
    TIlkKullanimdaKurulan(TfrmAna *ana, TFrameModul modul) : m_ana(ana), m_modul(modul) {}
    TIlkKullanimdaKurulan(const TIlkKullanimdaKurulan &) = delete;
    TIlkKullanimdaKurulan &operator=(const TIlkKullanimdaKurulan &) = delete;

    T *get() const;
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    operator T *() const { return get(); }
    // The view if it was built, without building it.
    T *kurulan() const { return m_view; }
    TIlkKullanimdaKurulan &operator=(T *view)
    {
        m_view = view;
        return *this;
    }

private:
    TfrmAna *m_ana;
    TFrameModul m_modul;
    T *m_view = nullptr;
};

// What the last customer-find request was for.
enum TMusteriBul
{
    mbBilinmiyor,
    mbKisi,
    mbAdres,
    mbBanka,
    mbMusteri
};

extern TMusteriBul AktifMusteriBul;

// The built-in start-up user the program logs in with.
inline const QString BaslangicKullaniciAdi = QStringLiteral("Vey");
inline const QString BaslangicSifresi = QStringLiteral("1");

// The ribbon main window: hosts the views, owns the shared dialogs and the
// alert manager, connects and logs in at start, and offers the record
// operations every screen shares.
class TfrmAna : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmAna(QWidget *parent = nullptr);
    ~TfrmAna() override;

    // Completes the views' links to the data modules, which are created after
    // the main window.
    void VeriModulleriniBagla();
    // Builds the settings page and binds its editors, once.
    void ayarlarSayfasiniHazirla();

    Ribbon *RibbonAna;
    Backstage *ribbonAnaMenu;
    BackstageTab *tabSVeriTabani;
    BackstageTab *tabSAyarlar;
    BackstageTab *tabSCikis;
    BackstageGallery *gcVeriTabani;
    QAbstractButton *btnVtBaglanti;
    QAbstractButton *btnVtYedekle;
    QAbstractButton *btnVtGeriYukle;
    // The settings page: the single AYARLAR row through DmGenel.dsAyarlar. It is built
    // when its tab is first chosen (ayarlarSayfasiniHazirla); until then these are null.
    QCheckBox *cbMenuAyarKaydet = nullptr;
    PageControl *cxPageControl1 = nullptr;
    TabSheet *cxTabSheet1 = nullptr;
    TabSheet *cxTabSheet2 = nullptr;
    DbSpinEdit *edtAyarAnketPuan = nullptr;
    DbSpinEdit *cxDBSpinEdit1 = nullptr;
    DbRadioGroup *cxDBRadioGroup1 = nullptr;
    DbCurrencyEdit *cxDBCurrencyEdit1 = nullptr;
    DbCurrencyEdit *cxDBCurrencyEdit2 = nullptr;
    QPushButton *btnKayitPer = nullptr;
    QPushButton *cxButton1 = nullptr;
    // Where "Versiyon Kontroü" reads the update information; empty: the file installed
    // with the program. Kept in this desktop's settings store.
    QLineEdit *edtGuncellemeAdresi = nullptr;
    QPushButton *BtnAyarMusteri = nullptr;
    DbCheckBox *cbAyarFormTasarimi = nullptr;
    SkinController *styAna;
    SkinGallery *AnaTema;
    QWidget *pnlAna;
    StatusBar *sbDurum;
    TaskDialog *tdMesaj;
    TaskDialog *tdSil;
    TaskDialog *tdKayit;
    TaskDialog *tdMusteriBul;
    TaskDialog *tdAltGrupEkle;
    TaskDialog *tdFotoOnayla;
    AlertManager *VeyMsg;
    // Turkish texts of the toolkit's own menus and dialogs; switched on at the first show.
    TVeyLocalizer *VeyLocalizer1;
    QMenu *menGenel;
    QMenu *ribbonMenu;
    // "Zimmet Düşümü": closes or reopens the staff form's focused assignment.
    QMenu *menZimmetDusum;

    // The ribbon commands by name.
    QAction *barAction(const QString &name) const;

    TFrameModul FrameModul = TFrameModul::fmUrunKayit;
    TIlkKullanimdaKurulan<TfrmUrunKayit> frmUrunKayit{this, TFrameModul::fmUrunKayit};
    TIlkKullanimdaKurulan<TfrmKodTablolari> frmKodTablolari{this, TFrameModul::fmKodTablolari};
    TIlkKullanimdaKurulan<TfrmUrunAra> frmUrunAra{this, TFrameModul::fmUrunAra};
    TIlkKullanimdaKurulan<TfrmSistem> frmSistemKayit{this, TFrameModul::fmSistemKayit};
    TIlkKullanimdaKurulan<TfrmMusteri> frmMusteri{this, TFrameModul::fmMusteri};

    void FormShow();
    // Whether the window may close; asks about unsaved changes.
    bool FormCloseQuery();
    void FrameGoster(TFrameModul modul);
    QWidget *frame(TFrameModul modul) const;
    bool layoutKaydediliyor() const { return m_layoutKaydet; }

    // Commands.
    void btnBarCikisClick();
    void ribbonAnaMenuTabChanging(BackstageTab *newTab, bool *allow);
    void btnBarHesapMakinesiClick();
    void AnaTemaSkinChanged(const QString &skinName);
    void cbMenuAyarKaydetClick();
    // "Değişiklikleri Kaydet" and "Versiyon Kontroü" on the settings page.
    void btnKayitPerClick();
    void cxButton1Click();
    // The update-information file installed with the program: beside it in the build
    // tree, under share/teknik-servis of an install.
    static QString varsayilanGuncellemeAdresi();
    // A setting as the editors hold it now, saved or not (the bonus calculation
    // reads HEDEF_PUAN, KATSAYI_IS and KATSAYI_GELIR through it).
    QVariant ayarDegeri(const QString &column) const;
    void gcVeriTabaniItemClick(QAbstractButton *item);
    void dxBarSubItem5Click();
    void dxBarButton25Click();
    void dxBarButton26Click();
    void btnFirmaClick();
    void btnPersonelPirimClick();
    // Vehicles and their maintenance on the general form: entry ("Kayıt") or list mode.
    void dxBarButton27Click();
    void dxBarButton28Click();
    void dxBarButton29Click();
    void dxBarButton30Click();

    // Products: "Ürün Kayıt" and "Ürün Listele" open the lists their views use and show them.
    void btnBarUrunKayitClick();
    void btnBarUrunListeleClick();

    // Installed systems and invoices: "Sistem Kurulum" and "Servis Kartı" show the systems view,
    // "Alış Faturası" and "Satış Faturası" the invoice window on its page.
    void dxBarButton16Click();
    void dxBarLargeButton2Click();
    void dxBarButton23Click();
    void dxBarButton24Click();

    // Code tables ("Tanımlalar"): each runs one navigation item of the code tables view,
    // then shows the view if it is not showing.
    void btnBarUrunGrubuTClick();
    void btnBarUrunAltGrubuTClick();
    void btnBarOzellikTClick();
    void btnBarMarkaTClick();
    void btnBarModelTClick();
    void btnBarTedFirTClick();
    void dxBarButton3Click();
    void dxBarButton2Click();
    void dxBarButton4Click();
    void dxBarButton5Click();

    // "Zimmet Düşüm": return, consume, and undo either, on the focused row of qryZimmet.
    void btnMenDusumYapClick();
    void btnMenSarfClick();
    void dxBarButton31Click();
    void dxBarButton32Click();

    // menGenel's export and copy items, on the grid the menu was opened on.
    void ExceleGnder1Click();
    void ExceleAktarxlsx1Click();
    void HtmleGnder1Click();
    void exteGnder1Click();
    void XmleGnder1Click();
    void PDFeAktar1Click();
    void Kopyala1Click();
    void SatrKopyala1Click();
    void mnKopyala1Click();

    // User rights of the current staff row (DmGenel->qryPersonel), from menGenel, which
    // offers them only when opened on a staff row (uAnaGridMenu.cpp). Withdrawing asks
    // first and refuses the logged-in user, the start-up user and the last administrator.
    void menYetkiVerClick();
    void menYetkiYokClick();
    // menGenel is about to open: the rights items are shown on a staff row only.
    void menGenelPopup();

    // Record operations shared by the screens.
    bool GetVeyMusteriVarMi(TMusteriBul musteriBulDetayi);
    // `bagliSilmeler`: delete heads ("... WHERE MUSTERI_ID =") of the record's own rows,
    // removed with it in the same transaction.
    void SetVeyKayitSil(const QString &silinecekAciklama, const QString &silinecekAd, const QString &strSQL,
                        qint32 silinecekId, DataSet *sorguNesnesi, const QStringList &bagliSilmeler = {});
    void SetVeyButtonEditIslet(int aButtonIndex, ButtonEdit *editNesnesi, DataSet *dataSet,
                               QTreeView *filitrelenenNesne, const QString &filitreAlani);
    void SetVeyFilitrele(ButtonEdit *editNesnesi, DataSet *dataSet, QTreeView *filitrelenenNesne,
                         const QString &filitreAlani);

    // How "Çıkış" ends the message loop; tests watch it instead.
    void setDonguBitir(std::function<void(int)> bitir) { m_donguBitir = std::move(bitir); }

    // The user and role shown in the status bar.
    static QString DurumMetni(const QString &adiSoyadi, int yoneticiYetki);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    template <class>
    friend class TIlkKullanimdaKurulan;
    void FrameOlustur(TFrameModul modul);
    void FormDestroy();
    void ribbonKur();
    void sistemKomutlariniKur();
    void backstageKur();
    void ayarlarSayfasiKur();
    void ayarlarBagla();
    // The update address as stored, into its field; and the field's text into the store.
    void guncellemeAdresiniGoster();
    void guncellemeAdresiniKaydet();
    void dialoglariKur();
    void zimmetMenusunuKur();
    // menGenel: export and copy items, then the user-rights items.
    void gridMenusunuKur();
    void SetZimmetGuncelle(const QString &sql, const QString &baslik, const QString &metin);
    // Asks what to do with unsaved changes of the shared queries; false keeps the program open.
    bool kayitsizDegisiklikleriSor();
    void layoutKaydet();
    void kodTablolariKomutlariniBagla();
    void kodTablosuGoster(void (TfrmKodTablolari::*oge)());
    void filtreUygula(ButtonEdit *editNesnesi, DataSet *dataSet, const QString &filitreAlani);

    QHash<QString, QAction *> m_barAna;
    bool m_gosterildi = false;
    bool m_layoutKaydet = false;
    std::function<void(int)> m_donguBitir = [](int code) { QCoreApplication::exit(code); };
};

extern TfrmAna *frmAna;

template <class T>
T *TIlkKullanimdaKurulan<T>::get() const
{
    if (!m_view)
        m_ana->FrameOlustur(m_modul);
    return m_view;
}
