/*
 * Builds the program's main window and carries the start, the ribbon commands and the close that
 * go through it. FormCreate lays out the ribbon, a central panel, the status bar, the skin and the
 * task dialogs. The views are built on first use by FrameOlustur, and FrameGoster keeps at most
 * one of them visible in the panel. On the first show, FormShow connects with the stored
 * parameters or the connection dialog, brings the schema up to date, opens the first lists and
 * logs in. Closing goes through kayitsizDegisiklikleriSor, which asks about every pending edit
 * before the closing backup and the disconnect.
 */
#include "uAna.h"

#include "common/uHata.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/Backstage.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/FocusNavigation.h"
#include "controls/widgets/Localizer.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/ProcessExit.h"
#include "controls/widgets/Ribbon.h"
#include "controls/widgets/Skins.h"
#include "controls/widgets/StatusBar.h"
#include "controls/widgets/TaskDialog.h"
#include "customers/uFrmMusteri.h"
#include "data/DatabaseSetup.h"
#include "data/kvVeyRegistry.h"
#include "data/uBaglan.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "login/User.h"
#include "login/uGiris.h"
#include "products/uFrmUrun.h"
#include "products/uFrmUrunAra.h"
#include "products/uKodTablolari.h"
#include "servis/uServisModulu.h"
#include "staff/ufrmFirma.h"
#include "staff/ufrmGenel.h"
#include "staff/uPersonel.h"
#include "systems/uFrmFatura.h"
#include "systems/uFrmSistem.h"
#include "yedek/uOtomatikYedek.h"
#include "yedek/uYedekleme.h"

#include <QAction>
#include <QRegularExpression>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include <limits>

// Set by the constructor before anything is built and cleared by the destructor, but only while it
// still points to the window being destroyed.
TfrmAna *frmAna = nullptr;
// The customer-finding mode now in force: dxBarButton26Click sets it to mbKisi, and
// GetVeyMusteriVarMi sets it to its argument even when it returns false.
TMusteriBul AktifMusteriBul = mbBilinmiyor;

namespace {

// The shared queries a person edits through bound editors.
QList<DataSet *> duzenlenebilirSorgular()
{
    // Without the general data module there are no shared queries to check, so
    // kayitsizDegisiklikleriSor sees nothing pending and lets the window close.
    if (!DmGenel)
        return {};
    // Only queries listed here are checked by kayitsizDegisiklikleriSor; a query that is being
    // edited but is left out here would be dropped at close without a question.
    QList<DataSet *> sorgular{&DmGenel->qryMusteri, &DmGenel->qryFirma, &DmGenel->qryPersonel,
                              &DmGenel->qryArac, &DmGenel->qryAracBakim, &DmGenel->qryAyarlar};
    // The supplier page edits its firms in place.
    if (DmKod)
        sorgular << &DmKod->qryTedarikciFirma;
    return sorgular;
}

// The view area; while no view is shown it greets the user with the program's name.
class AnaPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // children() also holds the panel's layout object, which is not a widget, hence the
        // qobject_cast; any visible child (the view FrameGoster showed) covers the panel, so the
        // greeting is painted only while every view is hidden.
        for (QObject *child : children()) {
            if (auto *view = qobject_cast<QWidget *>(child); view && view->isVisible())
                return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A vertical gradient, from the palette's Base colour at the top edge to its Window colour
        // at the bottom edge.
        QLinearGradient background(0, 0, 0, height());
        background.setColorAt(0, palette().color(QPalette::Base));
        background.setColorAt(1, palette().color(QPalette::Window));
        painter.fillRect(rect(), background);
        QFont title = font();
        // The title is three times the widget's point size, so a 9 pt font gives a 27 pt bold
        // title.
        title.setPointSize(title.pointSize() * 3);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(palette().color(QPalette::Highlight));
        // The title is aligned to the bottom of the upper half and the subtitle to the top of a
        // box starting 8 px below the middle; at a height of 600 the title ends at 300 and the
        // subtitle starts at 308.
        const QRect upper(0, 0, width(), height() / 2);
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Teknik Servis"));
        QFont subtitle = font();
        subtitle.setPointSize(subtitle.pointSize() + 2);
        painter.setFont(subtitle);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(QRect(0, height() / 2 + 8, width(), height() / 2), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("Müşteri, personel, araç ve ürün kayıtları için şeritteki komutları kullanın."));
    }
};

} // namespace

TfrmAna::TfrmAna(QWidget *parent) : QMainWindow(parent)
{
    // Set before FormCreate, so code reached while the window is still being built can already
    // find it through the global.
    frmAna = this;
    setObjectName(QStringLiteral("frmAna"));
    FormCreate();
}

TfrmAna::~TfrmAna()
{
    // The views go first, while frmAna still points here, in case their destruction reaches the
    // window through the global.
    FormDestroy();
    if (frmAna == this)
        frmAna = nullptr;
}

QAction *TfrmAna::barAction(const QString &name) const
{
    // A name never inserted into m_barAna gives a null pointer, the container's default value.
    return m_barAna.value(name);
}

void TfrmAna::FormCreate()
{
    RibbonAna = new Ribbon(this);
    RibbonAna->setObjectName(QStringLiteral("RibbonAna"));
    // The ribbon takes the place of the menu bar, above the central panel.
    setMenuWidget(RibbonAna);

    pnlAna = new AnaPanel(this);
    pnlAna->setObjectName(QStringLiteral("pnlAna"));
    // Every view is put into this layout by FrameOlustur or FrameGoster; the 2 px margins match
    // the move(2, 2) used for each view.
    auto *host = new QVBoxLayout(pnlAna);
    host->setContentsMargins(2, 2, 2, 2);
    setCentralWidget(pnlAna);

    sbDurum = new StatusBar(this);
    sbDurum->setObjectName(QStringLiteral("sbDurum"));
    // Panel 0, 320 wide, later shows the logged-in user (FormShow); panel 1 takes the remaining
    // width.
    sbDurum->addTextPanel(320);
    sbDurum->addTextPanel();
    setStatusBar(sbDurum);

    styAna = new SkinController(this);
    styAna->setObjectName(QStringLiteral("styAna"));
    // The look goes on before the commands and pages are built, so nothing built is polished twice.
    styAna->beginUpdate();
    styAna->setSkinName(QStringLiteral("Office2010Blue"));
    styAna->setNativeStyle(false);
    styAna->endUpdate();
    AnaTema = new SkinGallery(this);
    AnaTema->setObjectName(QStringLiteral("AnaTema"));
    AnaTema->setCaptionVisible(false);

    // The alert manager shows the short notices, such as the one a successful delete ends with in
    // SetVeyKayitSil.
    VeyMsg = new AlertManager(this);
    VeyLocalizer1 = new TVeyLocalizer(this);
    VeyMsg->setObjectName(QStringLiteral("VeyMsg"));

    menGenel = new QMenu(this);
    menGenel->setObjectName(QStringLiteral("menGenel"));
    ribbonMenu = new QMenu(this);
    ribbonMenu->setObjectName(QStringLiteral("ribbonMenu"));

    // The task dialogs come first, since the commands built after this ask through them;
    // sistemKomutlariniKur only looks up names already in m_barAna, while zimmetMenusunuKur adds
    // its own actions.
    dialoglariKur();
    ribbonKur();
    sistemKomutlariniKur();
    // Service calls: a ribbon tab, a view and the open-call summary of their own.
    ServisModulunuKaydet(this);
    gridMenusunuKur();
    zimmetMenusunuKur();
    backstageKur();
    // The views are built on first use (FrameOlustur through their fields).

    AnaTema->selectSkin(QStringLiteral("Office2010Blue"));

    // Installed after every command and page exists, so it applies to the whole finished window.
    FocusNavigation::install(this);
    // The screen's size as well, for desktops whose window manager does not maximize.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Maximizing after the geometry is set leaves the window filling the screen's available area
    // either way.
    setWindowState(Qt::WindowMaximized);
}

void TfrmAna::dialoglariKur()
{
    // The common setup for every task dialog: command-link buttons, a details expander and a
    // position centred on this window.
    auto make = [this](const char *name, const QString &title) {
        auto *dialog = new TaskDialog(this);
        dialog->setObjectName(QLatin1String(name));
        dialog->setTitle(title);
        dialog->setCommandLinks(true);
        dialog->setExpanderCaption(QStringLiteral("Ayrıntılar"));
        dialog->setPosition(TaskDialog::Position::CenterOnOwner);
        return dialog;
    };
    // A lone double quote, used to set button captions apart in the explanatory texts below.
    const QString q = QStringLiteral("\"");

    tdMesaj = make("tdMesaj", QString());
    tdMesaj->addButton(QStringLiteral("TAMAM"));
    // Unlike the others, the plain message dialog is centred on the screen and opens with its
    // details already expanded.
    tdMesaj->setPosition(TaskDialog::Position::CenterOnScreen);
    tdMesaj->setExpandedByDefault(true);

    tdSil = make("tdSil", QStringLiteral("Kayıt Silme Onayı"));
    tdSil->addButton(QStringLiteral("Kayıt Sil"));
    tdSil->addButton(QStringLiteral("İptal"));
    // The callers read execute() as 100, 101, 102 for the buttons in the order they were added;
    // kayitsizDegisiklikleriSor, for example, takes 100 as save, 101 as leave without saving and
    // 102 as cancel.
    tdSil->setDefaultResult(100);
    tdSil->setInstruction(QStringLiteral("Bu kaydı Silmek İstediğinize Emin misiniz?"));
    tdSil->setExpandedText(QStringLiteral("İşlemi onaylandığınızda kesin silme işlemi yapılr.  "));
    tdSil->setFooterIcon(TaskDialog::FooterIcon::Information);

    // The only dialog here with three buttons; the close question in kayitsizDegisiklikleriSor.
    tdKayit = make("tdKayit", QStringLiteral("Kayıt Değişikliği"));
    tdKayit->addButton(QStringLiteral("Kaydet"));
    tdKayit->addButton(QStringLiteral("Kaydetmeden Çık"));
    tdKayit->addButton(QStringLiteral("İptal"));
    tdKayit->setDefaultResult(100);
    tdKayit->setContent(QStringLiteral("Ekranı kapatmadan önce yaptığınız değişiklikleri kaydetmek istiyor musunuz?"));
    tdKayit->setExpandedText(QStringLiteral("Veri Tabanında bir değişiklik işlemi yapılmıştır. ") + q
                             + QStringLiteral("Kaydet") + q
                             + QStringLiteral(" seçeneği ile kayıt işlemini gerçekleştirebilir veya ") + q
                             + QStringLiteral("Kaydetmeden Çık") + q
                             + QStringLiteral(" seçeneği ile işlem yapmadan ekranı kapatabilirsiniz."));
    tdKayit->setFooterIcon(TaskDialog::FooterIcon::Warning);

    // Asked by GetVeyMusteriVarMi when an action needs a current customer; its instruction text is
    // set there, just before it is shown.
    tdMusteriBul = make("tdMusteriBul", QStringLiteral("Müşteri Bul"));
    tdMusteriBul->addButton(QStringLiteral("Müşteri Bul"));
    tdMusteriBul->addButton(QStringLiteral("İptal"));
    tdMusteriBul->setDefaultResult(100);
    tdMusteriBul->setExpandedText(q + QStringLiteral("Müşteri Bul") + q
                                  + QStringLiteral(" butonuna bastığınızda; işleme devam edebilirsiniz. Yada yeni "
                                                   "müşteri kaydı oluşturarak işleminize devam edebilirsiniz."));
    tdMusteriBul->setFooterIcon(TaskDialog::FooterIcon::Information);

    tdAltGrupEkle = make("tdAltGrupEkle", QStringLiteral("Alt Grup Ekleme İşlemi"));
    tdAltGrupEkle->addButton(QStringLiteral("Ekle"));
    tdAltGrupEkle->addButton(QStringLiteral("İptal"));
    tdAltGrupEkle->setDefaultResult(100);
    tdAltGrupEkle->setExpandedText(q + QStringLiteral("Evet") + q
                                   + QStringLiteral(" butonuna bastığınızda; yazdığınız grup, seçli gruba Alt Grup "
                                                    "olarak eklenecektir."));
    tdAltGrupEkle->setFooterIcon(TaskDialog::FooterIcon::Information);

    // A confirmation with two buttons, so 100 is yes and 101 is cancel.
    tdFotoOnayla = make("tdFotoOnayla", QStringLiteral("Aktif Fotoğraf Atama"));
    tdFotoOnayla->addButton(QStringLiteral("Evet"));
    tdFotoOnayla->addButton(QStringLiteral("İptal"));
    tdFotoOnayla->setDefaultResult(100);
    tdFotoOnayla->setInstruction(QStringLiteral("Aktif Fotoğraf Daha Önceden Ouşturulmuş. Seçtiğiniz Fotoğrafın "
                                                "Aktif Olmasını istiyor musunuz?"));
    tdFotoOnayla->setExpandedText(q + QStringLiteral("Evet") + q
                                  + QStringLiteral(" butonuna bastığınızda  önceki aktif fotoğraf silinir sizin "
                                                   "seçtiğiniz fotoğraf aktif olur."));
    tdFotoOnayla->setFooterIcon(TaskDialog::FooterIcon::Information);
}

void TfrmAna::FrameOlustur(TFrameModul modul)
{
    QWidget *view = nullptr;
    switch (modul) {
    case TFrameModul::fmUrunKayit:
        // Each case stores the new view in its own field first, so the field's kurulan() returns
        // it from here on.
        view = frmUrunKayit = new TfrmUrunKayit(nullptr);
        break;
    case TFrameModul::fmKodTablolari:
        view = frmKodTablolari = new TfrmKodTablolari(nullptr);
        // The tab strips of these three pages are hidden: the pages are chosen by the ribbon
        // commands through kodTablosuGoster, not by tabs.
        frmKodTablolari->SayfaUrunGrubu->setTabsVisible(false);
        frmKodTablolari->SayfaMarkaModel->setTabsVisible(false);
        frmKodTablolari->SayfaArizaGrubu->setTabsVisible(false);
        break;
    case TFrameModul::fmUrunAra:
        view = frmUrunAra = new TfrmUrunAra(nullptr);
        break;
    case TFrameModul::fmSistemKayit:
        view = frmSistemKayit = new TfrmSistem(nullptr);
        break;
    case TFrameModul::fmMusteri:
        view = frmMusteri = new TfrmMusteri(nullptr);
        break;
    }
    view->setParent(pnlAna);
    view->move(2, 2);
    // Built hidden; only FrameGoster makes a view visible, after hiding the others.
    view->setVisible(false);
    pnlAna->layout()->addWidget(view);
    // Built after the data modules: it links to them now, as the start links the views built with it.
    if (DmGenel && DmKod) {
        if (modul == TFrameModul::fmMusteri)
            frmMusteri.kurulan()->VeriModulleriniBagla();
        else if (modul == TFrameModul::fmSistemKayit)
            frmSistemKayit.kurulan()->VeriModulleriniBagla();
        else if (modul == TFrameModul::fmKodTablolari)
            frmKodTablolari.kurulan()->VeriModulleriniBagla();
    }
}

QWidget *TfrmAna::frame(TFrameModul modul) const
{
    // Null only for a value outside the five listed; FrameGoster uses the result without a check.
    switch (modul) {
    case TFrameModul::fmUrunKayit:
        return frmUrunKayit;
    case TFrameModul::fmKodTablolari:
        return frmKodTablolari;
    case TFrameModul::fmUrunAra:
        return frmUrunAra;
    case TFrameModul::fmSistemKayit:
        return frmSistemKayit;
    case TFrameModul::fmMusteri:
        return frmMusteri;
    }
    return nullptr;
}

void TfrmAna::FrameGoster(TFrameModul modul)
{
    // kurulan() is read, so views that were never built are skipped rather than built just to be
    // hidden.
    for (QWidget *built : std::initializer_list<QWidget *>{frmUrunKayit.kurulan(), frmKodTablolari.kurulan(),
                                                            frmUrunAra.kurulan(), frmSistemKayit.kurulan(),
                                                            frmMusteri.kurulan()}) {
        if (built)
            built->setVisible(false);
    }
    // Read later by kayitsizDegisiklikleriSor and kodTablosuGoster to know which view is in front.
    FrameModul = modul;
    QWidget *view = frame(modul);
    // A view whose parent is no longer the panel is put back into it and into its layout before it
    // is shown.
    if (view->parentWidget() != pnlAna) {
        view->setParent(pnlAna);
        pnlAna->layout()->addWidget(view);
    }
    view->move(2, 2);
    view->setVisible(true);
}

// Called once from main after the data modules exist: first the error handling and the settings,
// then the views already built at this point.
void TfrmAna::VeriModulleriniBagla()
{
    SetHataYonetimiKur();
    ayarlarBagla();
    if (frmMusteri.kurulan())
        frmMusteri->VeriModulleriniBagla();
    if (frmSistemKayit.kurulan())
        frmSistemKayit->VeriModulleriniBagla();
    if (frmKodTablolari.kurulan())
        frmKodTablolari->VeriModulleriniBagla();
}

void TfrmAna::FormDestroy()
{
    // The views are owned by this window's fields, freed in their order.
    delete frmUrunKayit.kurulan();
    frmUrunKayit = nullptr;
    delete frmKodTablolari.kurulan();
    frmKodTablolari = nullptr;
    delete frmUrunAra.kurulan();
    frmUrunAra = nullptr;
    delete frmSistemKayit.kurulan();
    frmSistemKayit = nullptr;
    delete frmMusteri.kurulan();
    frmMusteri = nullptr;
}

QString TfrmAna::DurumMetni(const QString &adiSoyadi, int yoneticiYetki)
{
    QString rol;
    // Any level other than 0 or 1 leaves the role empty; ("A B", 1) gives "Kullanıcı: A B(Yönetici
    // Yetkili)", with no space before the parenthesis.
    if (yoneticiYetki == 0)
        rol = QStringLiteral("Normal Kullanıcı");
    else if (yoneticiYetki == 1)
        rol = QStringLiteral("Yönetici Yetkili");
    return QStringLiteral("Kullanıcı: ") + adiSoyadi + QStringLiteral("(") + rol + QStringLiteral(")");
}

void TfrmAna::showEvent(QShowEvent *event)
{
    // FormShow sets m_gosterildi as its very first step, so a show that happens again while it is
    // still running (the dialogs, the wait for the login) does not start it a second time.
    if (!m_gosterildi)
        FormShow();
    QMainWindow::showEvent(event);
}

void TfrmAna::FormShow()
{
    m_gosterildi = true; // runs once, whoever shows the window first
    setWindowTitle(ProgramBasligi());
    try {
        VeyLocalizer1->Cevir();
    } catch (const std::exception &error) {
        // Without its translations the program still works, with the toolkit's English texts.
        qWarning("%s", error.what());
    }

    const std::optional<ConnectionParams> kayitli = KayitliBaglanti();
    // With no stored connection, the connection dialog is run modally; with one, a failed connect
    // shows the error and then runs the same dialog.
    if (!kayitli) {
        fbaglan->exec();
    } else {
        try {
            SqlConnection &con = DmGenel->con;
            con.setParams(*kayitli);
            con.connect();
        } catch (const std::exception &error) {
            // The reason (the file held by another program, a server that is away) comes under the text.
            SetHataGoster(error,
                          QStringLiteral("Registery den kayıtlar okunurken/Bağlantı sağlanırken bir hata oluştu"));
            fbaglan->exec();
        }
    }

    // A database made by an earlier version gets the columns this one writes.
    if (DmGenel->con.isConnected()) {
        try {
            DatabaseSetup::upgradeMainSchema(DmGenel->con);
        } catch (const std::exception &error) {
            // A user who may not alter tables works on; a save that needs a new column says why.
            qWarning("%s", error.what());
        }
    }

    // A list that fails to open is told as any failing statement is, and the start goes
    // on: the screens that need it open it again when they are reached.
    for (DataSet *liste : {&DmGenel->qryPersonel, &DmGenel->qryAyarlar}) {
        // Each list is tried on its own, so a failure in the staff list does not stop the settings
        // list from opening.
        try {
            liste->open();
        } catch (const std::exception &error) {
            SetHataGoster(error);
        }
    }
    try {
        // The login is filled with the start-up name and password and submitted at once; a
        // database error or a refused login ends the process with code 1.
        FGiris->cxTextEdit1->setText(BaslangicKullaniciAdi);
        FGiris->cxTextEdit2->setText(BaslangicSifresi);
        FGiris->btnGiris->click();
    } catch (const SqlError &error) {
        // Without a login the program cannot be used.
        SetHataGoster(error);
        ProcessExit::now(1);
    } catch (const LoginError &error) {
        SetMesajGoster(error.message());
        ProcessExit::now(1);
    }
    // Each pass handles the pending events, so the login can complete through them; the start goes
    // no further until Giris() reports success.
    while (!FGiris->NorvaleKullanici1->Giris())
        QCoreApplication::processEvents();

    const TKullaniciBilgileri &kullanici = FGiris->NorvaleKullanici1->KullaniciBilgileri();
    // Panel 0 of the status bar, made in FormCreate, shows the user and the role, as DurumMetni
    // builds them.
    sbDurum->setPanelText(0, DurumMetni(kullanici.AdiSoyadi, kullanici.YoneticiYetki));
    OtomatikYedek::baslarkenBildir();
}

// Returns true when the close may go on. An edited shared query, an unsaved product entry or an
// unsaved system entry each count as pending; with none of these, nothing is asked.
bool TfrmAna::kayitsizDegisiklikleriSor()
{
    QList<DataSet *> bekleyenler;
    for (DataSet *query : duzenlenebilirSorgular()) {
        if (query->isEditing())
            bekleyenler << query;
    }
    // The product and installation forms' entries are not bound to a query: closing
    // would drop them unasked.
    TfrmUrunKayit *urunFormu = frmUrunKayit.kurulan();
    const bool urunGirisi = urunFormu && urunFormu->kaydedilmemisGirisVar();
    TfrmSistem *sistemFormu = frmSistemKayit.kurulan();
    const bool sistemGirisi = sistemFormu && sistemFormu->kaydedilmemisGirisVar();
    if (bekleyenler.isEmpty() && !urunGirisi && !sistemGirisi)
        return true;
    // Taken before the dialog opens: saving a customer that is being edited goes through the
    // customer view's own save button rather than a plain post.
    const bool musteriEkrani = FrameModul == TFrameModul::fmMusteri && DmGenel->qryMusteri.isEditing();
    switch (tdKayit->execute()) {
    case 100:
        if (musteriEkrani) {
            frmMusteri->btnMusteriKaydet->click();
            return false;
        }
        // Posted in list order; the first failure stops the loop, so the queries before it are
        // saved and the ones after it stay in edit.
        for (DataSet *query : bekleyenler) {
            try {
                query->post();
            } catch (const PostAborted &) {
                return false; // its check has said what is missing
            } catch (const std::exception &error) {
                SetHataGoster(error, QStringLiteral("Kayıt İşlemi Yapılamadı!"));
                return false;
            }
        }
        // Each saved where it was typed, so a refusal's message stands beside the entries.
        if (urunGirisi) {
            // The product view is brought to the front before its save button is pressed, so any
            // message it gives appears next to the entries.
            FrameGoster(TFrameModul::fmUrunKayit);
            urunFormu->btnKaydetUrun->click();
            if (urunFormu->kaydedilmemisGirisVar())
                return false; // refused: its message said why
        }
        if (sistemGirisi) {
            FrameGoster(TFrameModul::fmSistemKayit);
            sistemFormu->btnKaydetUrun->click();
        }
        // Even when every save succeeds the answer is false: the window stays open and the user
        // must ask to close again.
        return false;
    case 101:
        // Only the queries are cancelled; the unsaved product and system entries are lost together
        // with their views when the window goes.
        for (DataSet *query : bekleyenler)
            query->cancel();
        return true;
    case 102:
        return false;
    default:
        // Any other result, such as the dialog being closed without a button, lets the close go
        // on.
        return true;
    }
}

bool TfrmAna::FormCloseQuery()
{
    if (!kayitsizDegisiklikleriSor())
        return false;
    // The closing backup needs the live connection's parameters, so it comes before both
    // connections are detached.
    if (DmGenel && DmGenel->con.isConnected())
        OtomatikYedek::kapanirken(DmGenel->con.params(), this);
    if (DmGenel) {
        DmGenel->con.disconnect();
        DmGenel->conFoto.disconnect();
    }
    return true;
}

void TfrmAna::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The ribbon layout is stored only once the close has been accepted, never for a refused one.
    layoutKaydet();
    event->accept();
}

void TfrmAna::layoutKaydet()
{
    // Off unless cbMenuAyarKaydetClick turned it on during this run.
    if (!m_layoutKaydet)
        return;
    // The ribbon's own arrangement: which tab is current and what the quick-access bar holds.
    QStringList hizli;
    for (QAction *a : RibbonAna->quickAccessActions())
        hizli << a->objectName();
    try {
        // Written under the current user: the current tab's object name, or an empty text when no
        // tab is current, and the quick-access actions' names joined by commas, e.g. "btnA,btnB".
        RegistryYaz(RegistryRoot::CurrentUser, kvVeyRegistry::AyarlarBarAnahtari, QStringLiteral("AktifSekme"),
                    RibbonAna->currentTab() ? RibbonAna->currentTab()->objectName() : QString());
        RegistryYaz(RegistryRoot::CurrentUser, kvVeyRegistry::AyarlarBarAnahtari, QStringLiteral("HizliErisim"),
                    hizli.join(QLatin1Char(',')));
    } catch (const RegistryError &) {
        // The layout is a convenience; the program closes all the same.
    }
}

void TfrmAna::btnBarCikisClick()
{
    // Unlike a plain close, nothing is disconnected here; unsaved changes are still asked about.
    if (!kayitsizDegisiklikleriSor())
        return;
    // As in FormCloseQuery, the backup runs while still connected; afterwards the layout is stored
    // and m_donguBitir gets the code 0.
    if (DmGenel && DmGenel->con.isConnected())
        OtomatikYedek::kapanirken(DmGenel->con.params(), this);
    layoutKaydet();
    m_donguBitir(0);
}

void TfrmAna::ribbonAnaMenuTabChanging(BackstageTab *newTab, bool *allow)
{
    // The settings page is prepared every time the backstage moves to it, not only the first time.
    if (newTab == tabSAyarlar) {
        ayarlarSayfasiniHazirla();
        guncellemeAdresiniGoster();
        // The settings row did not open at start: another try, told as any failure is.
        if (DmGenel && !DmGenel->qryAyarlar.isActive()) {
            try {
                DmGenel->qryAyarlar.open();
            } catch (const std::exception &error) {
                SetHataGoster(error);
            }
        }
    }
    if (newTab != tabSCikis)
        return;
    *allow = false;
    btnBarCikisClick();
}

void TfrmAna::btnBarHesapMakinesiClick()
{
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("calc"), {});
#else
    // The first calculator found on the path that also starts is used; if none is found, nothing
    // happens and no message is given.
    for (const char *program : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(program));
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
#endif
}

void TfrmAna::AnaTemaSkinChanged(const QString &skinName)
{
    // SetTemaUygula receives the ribbon, the gallery and the skin controller together, so the new
    // skin reaches each of them.
    SetTemaUygula(skinName, RibbonAna, AnaTema, styAna);
}

void TfrmAna::cbMenuAyarKaydetClick()
{
    // Once on, storing stays on for the rest of the run.
    if (cbMenuAyarKaydet->isChecked())
        m_layoutKaydet = true;
}

void TfrmAna::gcVeriTabaniItemClick(QAbstractButton *)
{
    // The item selected in the gallery decides the action; the backup and restore dialogs are
    // built on the stack with the current connection's parameters and last only while they run.
    QAbstractButton *selected = gcVeriTabani->selectedItem();
    if (selected == btnVtBaglanti)
        fbaglan->AyarlariDuzenle();
    else if (selected == btnVtYedekle)
        TfrmYedekleme(DmGenel->con.params(), this).exec();
    else if (selected == btnVtGeriYukle)
        TfrmGeriYukleme(DmGenel->con.params(), this).exec();
}

void TfrmAna::dxBarSubItem5Click()
{
    // Every query the customer screens read from is opened here, each with false as SetSorguAc's
    // second argument.
    SetSorguAc(&DmGenel->qryMusteri, false);
    SetSorguAc(&DmGenel->qryPerMusteriSor, false);
    // The reference customer list opens with its editor (uFrmMusteri), not here.
    SetSorguAc(&DmKod->qryDepartman, false);
    SetSorguAc(&DmKod->qryMusteriGrubu, false);
    SetSorguAc(&DmKod->qrySektor, false);
    SetSorguAc(&DmKod->qryPotansiyel, false);
    SetSorguAc(&DmKod->qryUnvan, false);
}

void TfrmAna::dxBarButton25Click()
{
    FrameGoster(TFrameModul::fmMusteri);
}

void TfrmAna::dxBarButton26Click()
{
    DataSet &musteri = DmGenel->qryMusteri;
    // Any edit in progress on the current customer is dropped before the list is opened again for
    // the find page.
    musteri.cancel();
    SetSorguAc(&musteri, false);
    SetSayfaGoster(frmGenel->syfMusteriBul);
    AktifMusteriBul = mbKisi;
    FrameGoster(TFrameModul::fmMusteri);
    // The person page's picture starts blank once per run; the customer view's persons button shares the tag.
    if (frmMusteri->btnKayitMusteriKisi->property("tag").toInt() == 0) {
        frmGenel->imgFoto->clear();
        frmMusteri->btnKayitMusteriKisi->setProperty("tag", 1);
    }
    frmGenel->exec();
}

void TfrmAna::btnFirmaClick()
{
    try {
        // If any list fails to open, the error is shown and the dialog is not opened. Reaching
        // frmFirma also builds the staff form first, through the builder main gives it.
        SetSorguAc(&DmGenel->qryFirma, true);
        SetSorguAc(&DmKod->qryDepartman, false);
        SetSorguAc(&DmKod->qryUnvan, false);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Firma Kartı Açılamadı!"));
        return;
    }
    frmFirma->exec();
}

void TfrmAna::btnPersonelPirimClick()
{
    try {
        // The bonus page needs only its point-type list; if that list fails to open, the dialog
        // stays closed.
        SetSorguAc(&DmKod->qryPuanTuruGr, false);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Pirim Hesaplama Açılamadı!"));
        return;
    }
    SetSayfaGoster(frmGenel->syfPirim);
    frmGenel->exec();
}

void TfrmAna::dxBarButton27Click()
{
    // The vehicle entry area is shown in entry mode; the list-only command dxBarButton29Click
    // hides it again.
    if (frmGenel->lytArac->isHidden())
        frmGenel->lytArac->show();
    QCoreApplication::processEvents();
    SetSayfaGoster(frmGenel->syfArac);
    try {
        SetSorguAc(&DmGenel->qryArac, false);
        // A new vehicle row is appended each time the command runs; if an earlier unsaved row is
        // refused by its check, the dialog still opens on that row.
        DmGenel->qryArac.append();
    } catch (const PostAborted &) {
        // an earlier unsaved vehicle is refused by its check (already said): it stays to be finished
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Araç Kayıt Açılamadı!"));
        return;
    }
    frmGenel->exec();
}

void TfrmAna::dxBarButton28Click()
{
    if (frmGenel->lytAracBakim->isHidden())
        frmGenel->lytAracBakim->show();
    SetSayfaGoster(frmGenel->syfAracBakim);
    try {
        SetSorguAc(&DmGenel->qryAracBakim, false);
        // The maintenance entry also needs the plate list next to its own query.
        SetSorguAc(&DmGenel->qryAracBakPlaka, false);
        DmGenel->qryAracBakim.append();
    } catch (const PostAborted &) {
        // an earlier unsaved record is refused by its check (already said): it stays to be finished
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Araç Bakım Kayıt Açılamadı!"));
        return;
    }
    frmGenel->exec();
}

void TfrmAna::dxBarButton29Click()
{
    // The form is closed here, where isVisible() is always false: ask about the area itself.
    if (!frmGenel->lytArac->isHidden())
        frmGenel->lytArac->hide();
    SetSayfaGoster(frmGenel->syfArac);
    DataSet &arac = DmGenel->qryArac;
    // Leaving entry mode, any vehicle being entered is cancelled before the list is opened again.
    if (arac.isEditing())
        arac.cancel();
    try {
        SetSorguAc(&arac, false);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Araç Listesi Açılamadı!"));
        return;
    }
    frmGenel->exec();
}

void TfrmAna::dxBarButton30Click()
{
    if (!frmGenel->lytAracBakim->isHidden())
        frmGenel->lytAracBakim->hide();
    SetSayfaGoster(frmGenel->syfAracBakim);
    DataSet &bakim = DmGenel->qryAracBakim;
    // Like the vehicle list: the maintenance row being entered is dropped, and the plate list is
    // opened with it.
    if (bakim.isEditing())
        bakim.cancel();
    try {
        SetSorguAc(&bakim, false);
        SetSorguAc(&DmGenel->qryAracBakPlaka, false);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Araç Bakım Listesi Açılamadı!"));
        return;
    }
    frmGenel->exec();
}

bool TfrmAna::GetVeyMusteriVarMi(TMusteriBul musteriBulDetayi)
{
    DataSet &musteri = DmGenel->qryMusteri;
    // A customer counts as missing when the query is closed or its current row is still being
    // inserted; in that case the find dialog is offered.
    const bool yok = !musteri.isActive() || musteri.state() == DataSetState::Insert;
    AktifMusteriBul = musteriBulDetayi;
    if (!yok)
        return false;
    tdMusteriBul->setInstruction(
        QStringLiteral("İşleme Devam Edebilmek için; Müşteri Kaydı Oluşturmalı veya Müşteri Bulmalısınız!"));
    // Button 100 opens the customer find page; true is returned either way, so the caller stops
    // whether or not a customer was then found.
    if (tdMusteriBul->execute() == 100) {
        musteri.cancel();
        SetSorguAc(&musteri, false);
        SetSayfaGoster(frmGenel->syfMusteriBul);
        frmGenel->exec();
    }
    return true;
}

void TfrmAna::SetVeyKayitSil(const QString &silinecekAciklama, const QString &silinecekAd, const QString &strSQL,
                             qint32 silinecekId, DataSet *sorguNesnesi, const QStringList &bagliSilmeler)
{
    // The record's caption is read before the empty check and is used in every later message.
    const QString ad = sorguNesnesi->fieldByName(silinecekAd).asString();
    // An empty list has no row to delete: nothing is asked, run or announced.
    if (sorguNesnesi->isEmpty()) {
        SetMesajGoster(QStringLiteral("Silinecek Kayıt Bulunamadı!"));
        return;
    }
    const QString tirnak = QStringLiteral("\"");
    tdSil->setInstruction(tirnak + ad + tirnak + QStringLiteral(" Kaydını Silmek İstediğinizden Emin misiniz?"));
    if (tdSil->execute() != 100)
        return;
    const QString id = QString::number(silinecekId);
    // The id is appended to the statement as text: strSQL "DELETE FROM T WHERE ID = " with id 42
    // gives "DELETE FROM T WHERE ID = 42".
    QString statement = strSQL + id;
    if (!bagliSilmeler.isEmpty()) {
        // One block, one transaction: the record's own rows go only when the record itself went.
        QString bagli;
        for (const QString &silme : bagliSilmeler)
            bagli += silme + id + QStringLiteral(";\r\n");
        // With dependent deletes, everything is wrapped in one EXECUTE BLOCK: the main delete
        // first, then, only if ROW_COUNT shows it removed a row, each dependent delete with the
        // same id and a semicolon after it.
        statement = QStringLiteral("EXECUTE BLOCK AS\r\nBEGIN\r\n") + statement +
                    QStringLiteral(";\r\nIF (ROW_COUNT > 0) THEN\r\nBEGIN\r\n") + bagli +
                    QStringLiteral("END\r\nEND");
    }
    // Whether the record is still there, for a block that does not count its rows.
    const auto kayitVarMi = [&]() -> bool {
        // The table is taken from the first word after DELETE FROM in strSQL, case ignored; with
        // no match the record is assumed still present, and the delete goes ahead.
        static const QRegularExpression tablo(QStringLiteral("DELETE\\s+FROM\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch eslesme = tablo.match(strSQL);
        if (!eslesme.hasMatch())
            return true;
        return DmGenel->con
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(eslesme.captured(1)),
                           {silinecekId})
                   .toInt() > 0;
    };
    const auto bulunamadi = [&] {
        // Another desktop deleted it first: nothing was deleted here, and the list catches up.
        try {
            // true is passed so the list is read again and drops the row that is already gone.
            SetSorguAc(sorguNesnesi, true);
        } catch (const std::exception &) {
            // The message below is what matters; the list is re-read on the next move.
        }
        SetMesajGoster(tirnak + ad + tirnak +
                       QStringLiteral(" kaydı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir."));
    };
    try {
        // A block gives no row count for its main delete, so its existence is checked before the
        // block runs; a plain delete is checked after it runs, through the affected rows.
        if (!bagliSilmeler.isEmpty() && !kayitVarMi()) {
            bulunamadi();
            return;
        }
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Silme İşlemi Yapılamadı!"));
        return;
    }
    // A failed statement shows the last SQL error and no success notice.
    if (!GetSqlCalistir(statement, sorguNesnesi)) {
        SetSonSqlHatasiGoster(QStringLiteral("Silme İşlemi Yapılamadı!"));
        return;
    }
    // Zero affected rows on a plain delete means the row was already gone, so the same not-found
    // message is shown as for the block.
    if (bagliSilmeler.isEmpty() && DmGenel->sqlCalistir.rowsAffected() == 0) {
        bulunamadi();
        return;
    }
    // Reached only when the row was really deleted here.
    VeyMsg->show(silinecekAciklama + QStringLiteral(" Silme İşlemi"),
                 tirnak + ad + tirnak + QLatin1Char(' ') + silinecekAciklama + QStringLiteral(" Silindi!"));
}

void TfrmAna::filtreUygula(ButtonEdit *editNesnesi, DataSet *dataSet, const QString &filitreAlani)
{
    // The text as typed, searched for literally: '%' and '_' are escaped, its quotes
    // are doubled by the one quoting routine.
    QString aranan = editNesnesi->text();
    // Backslashes are doubled first, so the escapes added for '%' and '_' after them are not
    // doubled again; "5%_a\b" becomes "5\%\_a\\b", and the filter is FIELD LIKE '%5\%\_a\\b%'
    // ESCAPE '\'.
    aranan.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    // A record being edited is saved (through its check) before the list changes
    // under it; a refused one keeps the list as it was, and the user hears why.
    try {
        dataSet->setFilter(filitreAlani + QStringLiteral(" LIKE ") +
                           SqlMetni(QLatin1Char('%') + aranan + QLatin1Char('%')) + QStringLiteral(" ESCAPE '\\'"));
        // A failure while setting the filter, such as a record that cannot be saved first, is
        // shown and the list keeps the filter it had.
        dataSet->setFiltered(true);
    } catch (const std::exception &error) {
        SetHataGoster(error);
    }
}

void TfrmAna::SetVeyFilitrele(ButtonEdit *editNesnesi, DataSet *dataSet, QTreeView *filitrelenenNesne,
                              const QString &filitreAlani)
{
    filtreUygula(editNesnesi, dataSet, filitreAlani);
    // A tree bound to the list is expanded so every matching row shows under its parent.
    if (filitrelenenNesne)
        filitrelenenNesne->expandAll();
}

void TfrmAna::SetVeyButtonEditIslet(int aButtonIndex, ButtonEdit *editNesnesi, DataSet *dataSet,
                                    QTreeView *filitrelenenNesne, const QString &filitreAlani)
{
    // Button 0 only empties the text and leaves the current filter in place; button 1 applies the
    // text; any other index does neither, but the tree is still expanded.
    if (aButtonIndex == 0)
        editNesnesi->clear();
    else if (aButtonIndex == 1)
        filtreUygula(editNesnesi, dataSet, filitreAlani);
    if (filitrelenenNesne)
        filitrelenenNesne->expandAll();
}

// --- Zimmet Düşüm --------------------------------------------------

namespace {

// Each statement takes the assignment's id as the :ID parameter. A return sets IADE and today's
// date; a use as a consumable also sets KULLANILDI; the two cancels clear those same fields again.
const QString ZimmetDusumSql =
    QStringLiteral("UPDATE ZIMMET SET IADE = 1, IADE_TARIHI = current_date\r\n WHERE ID = :ID");
const QString ZimmetSarfSql = QStringLiteral(
    "UPDATE ZIMMET SET IADE = 1, KULLANILDI = 1, IADE_TARIHI = current_date\r\n WHERE ID = :ID");
const QString ZimmetDusumIptalSql =
    QStringLiteral("UPDATE ZIMMET SET IADE = 0, IADE_TARIHI = null\r\n WHERE ID = :ID");
const QString ZimmetSarfIptalSql =
    QStringLiteral("UPDATE ZIMMET SET IADE = 0, KULLANILDI = 0, IADE_TARIHI = null\r\n WHERE ID = :ID");
const QString ZimmetGuncellemeBasligi = QStringLiteral("Zimmet Kayıt Güncelleme İşlemi");
const QString ZimmetGuncellendi = QStringLiteral(" için Zimmet güncellemesi yapıldı.");

} // namespace

void TfrmAna::zimmetMenusunuKur()
{
    menZimmetDusum = new QMenu(this);
    menZimmetDusum->setObjectName(QStringLiteral("menZimmetDusum"));
    // Each action is stored in m_barAna under its object name, so barAction can find it, added to
    // the assignment menu and connected to its handler.
    auto komut = [this](const char *name, const QString &caption, void (TfrmAna::*handler)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        m_barAna.insert(a->objectName(), a);
        menZimmetDusum->addAction(a);
        connect(a, &QAction::triggered, this, handler);
    };
    komut("btnMenDusumYap", QStringLiteral("Düşüm Yap"), &TfrmAna::btnMenDusumYapClick);
    komut("btnMenSarf", QStringLiteral("Sarf Olarak Kullanıldı"), &TfrmAna::btnMenSarfClick);
    // The separator divides the two actions that mark an assignment from the two that undo them.
    menZimmetDusum->addSeparator();
    komut("dxBarButton31", QStringLiteral("Düşümü İptal Et"), &TfrmAna::dxBarButton31Click);
    komut("dxBarButton32", QStringLiteral("Sarf kullanımını İptal Et"), &TfrmAna::dxBarButton32Click);
}

void TfrmAna::SetZimmetGuncelle(const QString &sql, const QString &baslik, const QString &metin)
{
    // The assignments are the staff form's page: it knows whose they are and reads them first.
    frmPersonel->ZimmetGuncelle(sql, baslik, metin);
}

void TfrmAna::btnMenDusumYapClick()
{
    // The four menu commands differ only in the statement and the texts they hand on to the staff
    // form.
    SetZimmetGuncelle(ZimmetDusumSql, ZimmetGuncellemeBasligi, ZimmetGuncellendi);
}

void TfrmAna::btnMenSarfClick()
{
    SetZimmetGuncelle(ZimmetSarfSql, ZimmetGuncellemeBasligi, ZimmetGuncellendi);
}

void TfrmAna::dxBarButton31Click()
{
    SetZimmetGuncelle(ZimmetDusumIptalSql, QStringLiteral("Zimmet Kayıt Güncelleme İptali"),
                      QStringLiteral(" için Zimmet iade iptali yapıldı."));
}

void TfrmAna::dxBarButton32Click()
{
    SetZimmetGuncelle(ZimmetSarfIptalSql, QStringLiteral("Zimmet sarf malzeme iptali"),
                      QStringLiteral(" sarf malzeme kullanımı iptal edildi"));
}

// --- Products ----------------------------------------------------------------------

void TfrmAna::btnBarUrunKayitClick()
{
    // A supplier firm left half-entered on the code tables view is saved (or stays to be
    // finished) before the lists it belongs to are read again.
    if (frmKodTablolari.kurulan() && !frmKodTablolari.kurulan()->tedarikcidenCikilabilir())
        return;
    // Re-read when open: a group, brand or feature defined since then is offered at once.
    try {
        // Each list is opened again with true; the first one that fails stops the command, and the
        // view is not shown.
        for (DataSet *liste :
             {&DmKod->qryTedarikciFirma, &DmKod->qryKodOzellik, &DmKod->qryUrunGrubu, &DmKod->qryMarka})
            SetSorguAc(liste, true);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Ürün Kayıt Açılamadı!"));
        return;
    }
    // The product entry view is linked to the data modules on every open, just before it is shown.
    frmUrunKayit->VeriModulleriniBagla();
    FrameGoster(TFrameModul::fmUrunKayit);
}

void TfrmAna::btnBarUrunListeleClick()
{
    // A supplier firm left half-entered on the code tables view is saved (or stays to be
    // finished) before the lists it belongs to are read again.
    if (frmKodTablolari.kurulan() && !frmKodTablolari.kurulan()->tedarikcidenCikilabilir())
        return;
    // Re-read when open: the list shows the stock as it is now, with current names.
    try {
        // Same pattern as product entry: the first list that fails stops the command before the
        // search view is prepared.
        for (DataSet *liste : {&DmGenel->qryUrunStokta, &DmKod->qryKodOzellik, &DmKod->qryUrunGrubuTum,
                               &DmKod->qryMarkaModel, &DmKod->qryTedarikciFirma})
            SetSorguAc(liste, true);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Ürün Listesi Açılamadı!"));
        return;
    }
    // The search view is prepared after its lists are read again, then brought to the front.
    frmUrunAra->hazirla();
    FrameGoster(TFrameModul::fmUrunAra);
}

// --- Code tables ---------------------------------------------------------------------

void TfrmAna::kodTablolariKomutlariniBagla()
{
    // Action name paired with its handler; each name must already be in m_barAna, since
    // barAction's result is connected without a check.
    const std::pair<const char *, void (TfrmAna::*)()> komutlar[] = {
        {"btnBarUrunGrubuT", &TfrmAna::btnBarUrunGrubuTClick},
        {"btnBarUrunAltGrubuT", &TfrmAna::btnBarUrunAltGrubuTClick},
        {"btnBarOzellikT", &TfrmAna::btnBarOzellikTClick},
        {"btnBarMarkaT", &TfrmAna::btnBarMarkaTClick},
        {"btnBarModelT", &TfrmAna::btnBarModelTClick},
        {"btnBarTedFirT", &TfrmAna::btnBarTedFirTClick},
        {"dxBarButton3", &TfrmAna::dxBarButton3Click},
        {"dxBarButton2", &TfrmAna::dxBarButton2Click},
        {"dxBarButton4", &TfrmAna::dxBarButton4Click},
        {"dxBarButton5", &TfrmAna::dxBarButton5Click}};
    for (const auto &[ad, komut] : komutlar)
        connect(barAction(QLatin1String(ad)), &QAction::triggered, this, komut);
}

void TfrmAna::kodTablosuGoster(void (TfrmKodTablolari::*oge)())
{
    (frmKodTablolari->*oge)();
    // The page is chosen first; the view is shown only when another view is in front or it is
    // hidden, so a second command while it is showing does not hide it and show it again.
    if (FrameModul != TFrameModul::fmKodTablolari || frmKodTablolari->isHidden())
        FrameGoster(TFrameModul::fmKodTablolari);
}

void TfrmAna::btnBarUrunGrubuTClick()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeUrunGTClick);
}

void TfrmAna::btnBarUrunAltGrubuTClick()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeUrunAGTClick);
}

void TfrmAna::btnBarOzellikTClick()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeOzellikTClick);
}

void TfrmAna::btnBarMarkaTClick()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeMarkaTClick);
}

void TfrmAna::btnBarModelTClick()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeModelTClick);
}

void TfrmAna::btnBarTedFirTClick()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeTedarikciClick);
}

void TfrmAna::dxBarButton3Click()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeArizaGClick);
}

void TfrmAna::dxBarButton2Click()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeArizaAGClick);
}

void TfrmAna::dxBarButton4Click()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeCagriDurumuClick);
}

void TfrmAna::dxBarButton5Click()
{
    kodTablosuGoster(&TfrmKodTablolari::nbeKargoClick);
}

// --- Installed systems and invoices -----------------------------------------------

void TfrmAna::sistemKomutlariniKur()
{
    // Offered enabled: the systems view and the invoice window are complete entry screens.
    for (const char *komut : {"dxBarLargeButton2", "dxBarSubItemSistem", "dxBarButton16", "dxBarSubItemFatura",
                              "dxBarButton23", "dxBarButton24"})
        barAction(QLatin1String(komut))->setEnabled(true);
    // The four connected commands; the two sub-items enabled above only open their own menus.
    connect(barAction(QStringLiteral("dxBarButton16")), &QAction::triggered, this, &TfrmAna::dxBarButton16Click);
    connect(barAction(QStringLiteral("dxBarLargeButton2")), &QAction::triggered, this,
            &TfrmAna::dxBarLargeButton2Click);
    connect(barAction(QStringLiteral("dxBarButton23")), &QAction::triggered, this, &TfrmAna::dxBarButton23Click);
    connect(barAction(QStringLiteral("dxBarButton24")), &QAction::triggered, this, &TfrmAna::dxBarButton24Click);
}

void TfrmAna::dxBarButton16Click()
{
    // If any list fails, the view is not shown. The lists are opened with false here, while
    // dxBarLargeButton2Click reads its own with true.
    try {
        // The brands, suppliers and every group too, so the product grid shows their names
        // (the sub-group's as well, as on the product search) rather than keys.
        for (DataSet *liste : {&DmKod->qryUrunGrubu, &DmGenel->qryUrunStokta, &DmGenel->qryUrunOzellik,
                               &DmKod->qryKodOzellik, &DmKod->qryMarkaModel, &DmKod->qryTedarikciFirma,
                               &DmKod->qryUrunGrubuTum})
            SetSorguAc(liste, false);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Sistem Kurulum Açılamadı!"));
        return;
    }
    FrameGoster(TFrameModul::fmSistemKayit);
    try {
        // Opened this way first, the view still needs its institutions and types to be saved from.
        SetSorguAc(&DmKod->qryKurumAltKurum, false);
        // The system list is filled only while it is still empty, so a second open keeps the list
        // as it was.
        if (frmSistemKayit->clbKodSistem->count() == 0)
            frmSistemKayit->SistemListesiDoldur();
        frmSistemKayit->kurumSistemleriniYukle();
        frmSistemKayit->vUrunAraFocusedRecordChanged();
    } catch (const std::exception &error) {
        // Here the view is already in front, so a failure leaves it showing with whatever was
        // loaded before the error.
        SetHataGoster(error, QStringLiteral("Sistem Kurulum Açılamadı!"));
    }
}

void TfrmAna::dxBarLargeButton2Click()
{
    try {
        // Unlike dxBarButton16Click, the lists are read again and the system list is refilled on
        // every call, before the view is shown.
        SetSorguAc(&DmKod->qrySistem, true);
        SetSorguAc(&DmGenel->qrySistemler, true);
        frmSistemKayit->SistemListesiDoldur();
        SetSorguAc(&DmKod->qryKurumAltKurum, true);
    } catch (const std::exception &error) {
        SetHataGoster(error, QStringLiteral("Servis Kartı Açılamadı!"));
        return;
    }
    FrameGoster(TFrameModul::fmSistemKayit);
    frmSistemKayit->kurumSistemleriniYukle();
}

void TfrmAna::dxBarButton23Click()
{
    // Item 0 of the invoice type goes with the purchase page; the sales command below pairs item 1
    // with the sales page.
    frmFatura->rgbFatTuru->setItemIndex(0);
    SetOfisSayfaGoster(frmFatura->syfFatAlis);
    frmFatura->exec();
}

void TfrmAna::dxBarButton24Click()
{
    // Set before the dialog runs, so it opens on the sales page with the sales type already
    // chosen.
    frmFatura->rgbFatTuru->setItemIndex(1);
    SetOfisSayfaGoster(frmFatura->syfFatSatis);
    frmFatura->exec();
}
