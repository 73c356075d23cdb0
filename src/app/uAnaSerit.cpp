// The main window's ribbon: its tabs, groups and commands, and the backstage menu.

#include "uAna.h"

#include "controls/widgets/Backstage.h"
#include "controls/widgets/Painting.h"
#include "controls/widgets/Ribbon.h"
#include "controls/widgets/Skins.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Passes the symbol and colour straight to Painting::symbolIcon, so each icon built in this file
// is a single text character tinted with one of the colours below.
QIcon glyph(const QString &symbol, const QColor &color)
{
    return Painting::symbolIcon(symbol, color);
}

// Shared palette for the ribbon glyphs: each colour is reused across a tab's related commands, and
// grey marks most of the tools and the commands created disabled.
const QColor kBlue(0x2b, 0x57, 0x9a);
const QColor kGreen(0x2e, 0x7d, 0x32);
const QColor kOrange(0xe6, 0x7e, 0x22);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kPurple(0x6a, 0x1b, 0x9a);
const QColor kGrey(0x60, 0x6b, 0x78);

} // namespace

// Builds every ribbon tab, group and command. Each command is registered in m_barAna under its
// object name, and the connections at the end find actions again by those names through barAction.
// So a renamed action must be renamed in both places. AnaTema, RibbonAna and ribbonMenu are
// dereferenced here and must exist before this runs.
void TfrmAna::ribbonKur()
{
    // Actions are parented to the window, not to a group or menu. That lets the same object sit in
    // several places at once: doviz appears in its ribbon group, the quick-access bar and the
    // Araçlar menu. Enabling it later changes all three together.
    auto action = [this](const char *name, const QString &caption, const QIcon &icon = {}, bool enabled = true) {
        auto *a = new QAction(icon, caption, this);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        m_barAna.insert(a->objectName(), a);
        return a;
    };
    // A null entry in items becomes a separator. The item actions are built as the argument list,
    // before the submenu's own action, so the registry receives the children first. The menu's
    // object name is the action's name plus "Menu", e.g. "dxBarSubItemAracMenu". The enabled flag
    // covers only the parent action, which is why disabled submenus below also pass false to each
    // item.
    auto submenu = [this, &action](const char *name, const QString &caption, const QIcon &icon, bool enabled,
                                   const QList<QAction *> &items) {
        QAction *a = action(name, caption, icon, enabled);
        auto *menu = new QMenu(this);
        menu->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
        for (QAction *item : items) {
            if (item)
                menu->addAction(item);
            else
                menu->addSeparator();
        }
        a->setMenu(menu);
        return a;
    };
    // Inserts a titled section before the item at position. QList::value gives nullptr for an
    // out-of-range index, and insertSection with a null anchor appends the heading at the end.
    // Every heading gets the same object name "section", so a lookup by name finds only one of
    // them.
    auto section = [](QAction *sub, int position, const QString &caption) {
        QMenu *menu = sub->menu();
        QAction *before = menu->actions().value(position);
        QAction *sep = menu->insertSection(before, caption);
        sep->setObjectName(QStringLiteral("section"));
    };

    // Genel
    RibbonTab *tabGenel = RibbonAna->addTab(QStringLiteral("tabGenel"), QStringLiteral("Genel"));
    // Döviz Kuru is created disabled. It still goes to the quick-access bar and the Araçlar menu
    // below, where it stays disabled as the same action.
    RibbonGroup *araclar = tabGenel->addGroup(QStringLiteral("barAnaBar1"), QStringLiteral("Araçlar"));
    QAction *doviz = action("btnBarDovizKuru", QStringLiteral("Döviz Kuru"), glyph(QStringLiteral("₺"), kGreen), false);
    QAction *hesap = action("btnBarHesapMakinesi", QStringLiteral("Hesap Makinesi"), glyph(QStringLiteral("±"), kGrey));
    QAction *pirim = action("btnPersonelPirim", QStringLiteral("Personel Örnek Pirim Hesaplama"),
                            glyph(QStringLiteral("%"), kPurple));
    araclar->addLargeButton(doviz);
    araclar->addLargeButton(hesap);
    araclar->addLargeButton(pirim);
    // An empty caption gives Çıkış a group of its own, with no title.
    RibbonGroup *cikisGrubu = tabGenel->addGroup(QStringLiteral("barAnaBar7"), QString());
    QAction *cikis = action("btnBarCikis", QStringLiteral("Çıkış"), glyph(QStringLiteral("×"), kRed));
    cikisGrubu->addLargeButton(cikis);

    // The Raporlama tab is added with no groups or commands here.
    RibbonAna->addTab(QStringLiteral("tabRaporlama"), QStringLiteral("Raporlama"));

    // Ürün Yönetim
    RibbonTab *tabUrun = RibbonAna->addTab(QStringLiteral("tabUrunYonetim"), QStringLiteral("Ürün Yönetim"));
    RibbonGroup *urun = tabUrun->addGroup(QStringLiteral("barAnaBar2"), QStringLiteral("Ürün"));
    urun->addLargeButton(action("btnBarUrunKayit", QStringLiteral("Ürün Kayıt"), glyph(QStringLiteral("+"), kBlue)));
    urun->addLargeButton(action("btnBarUrunListele", QStringLiteral("Ürün Listele"), glyph(QStringLiteral("≡"), kBlue)));
    urun->addSmallButton(action("btnBarAra", QStringLiteral("Ara"), glyph(QStringLiteral("?"), kGrey)));
    // Yenile starts disabled, unlike the other three product commands.
    urun->addSmallButton(action("btnBarYenile", QStringLiteral("Yenile"), glyph(QStringLiteral("↻"), kGrey), false));

    // Tanımlamalar
    RibbonTab *tabTanim = RibbonAna->addTab(QStringLiteral("tabTanimlamalar"), QStringLiteral("Tanımlalar"));
    RibbonGroup *tanim = tabTanim->addGroup(QStringLiteral("barAnaBar3"), QStringLiteral("Tanımlama"));
    tanim->addLargeButton(submenu("dxBarSubItemUrunGrubu", QStringLiteral("Ürün Grubu Tanımlama"),
                                  glyph(QStringLiteral("G"), kBlue), true,
                                  {action("btnBarUrunGrubuT", QStringLiteral("Ürün Grubu Tanımla")),
                                   action("btnBarUrunAltGrubuT", QStringLiteral("Ürün Alt Grubu Tanımla")),
                                   action("btnBarOzellikT", QStringLiteral("Ürün Özelliği Tanımla"))}));
    tanim->addLargeButton(submenu("dxBarSubItemMarkaModel", QStringLiteral("Marka Model Tanımlama"),
                                  glyph(QStringLiteral("M"), kBlue), true,
                                  {action("btnBarMarkaT", QStringLiteral("Marka Tanımla")),
                                   action("btnBarModelT", QStringLiteral("Model Tanımla"))}));
    tanim->addLargeButton(action("btnBarTedFirT", QStringLiteral("Tedarikçi Firma Tanımlama"),
                                 glyph(QStringLiteral("T"), kBlue)));
    tanim->addLargeButton(submenu("dxBarSubItemAriza", QStringLiteral("Arıza Türü Tanımlama"),
                                  glyph(QStringLiteral("A"), kOrange), true,
                                  {action("dxBarButton3", QStringLiteral("Arıza Türü Tanımla")),
                                   action("dxBarButton2", QStringLiteral("Arıza Alt Türü Tanımla"))}));
    tanim->addLargeButton(action("dxBarButton4", QStringLiteral("Çağrı Durumu Tanımlama"), glyph(QStringLiteral("Ç"), kOrange)));
    tanim->addLargeButton(action("dxBarButton5", QStringLiteral("Kargo Tanımlama"), glyph(QStringLiteral("K"), kOrange)));

    // Yeni Kart Kayıtları
    RibbonTab *tabKart = RibbonAna->addTab(QStringLiteral("RibbonAnaTab2"), QStringLiteral("Yeni  Kart Kayıtları"));
    RibbonGroup *kart = tabKart->addGroup(QStringLiteral("barAnaBar5"), QStringLiteral("Kart Yönetim"));
    // Kept in a variable because its menu's aboutToShow is connected further down.
    QAction *musteri = submenu("dxBarSubItem5", QStringLiteral("Müşteri"), glyph(QStringLiteral("M"), kGreen), true,
                               {action("dxBarButton25", QStringLiteral("Kurumsal Müşteri (Kurum/Firma)")),
                                action("dxBarButton26", QStringLiteral("Kişi"))});
    kart->addLargeButton(musteri);
    kart->addLargeButton(action("btnFirma", QStringLiteral("Firma Kartı"), glyph(QStringLiteral("F"), kGreen)));
    QAction *arac = submenu("dxBarSubItemArac", QStringLiteral("Firma Araç Kartı"), glyph(QStringLiteral("A"), kGreen), true,
                            {action("dxBarButton29", QStringLiteral("Araç Listesi")),
                             action("dxBarButton30", QStringLiteral("Araç Bakım Listesi")),
                             action("dxBarButton27", QStringLiteral("Araç Kayıt")),
                             action("dxBarButton28", QStringLiteral("Araç Bakım Kayıt"))});
    // Position 2 puts the heading before "Araç Kayıt": the two list commands stay above it, and
    // the two record commands sit under "Kayıt İşlemleri".
    section(arac, 2, QStringLiteral("Kayıt İşlemleri"));
    kart->addLargeButton(arac);
    // From here to the end of the tab, every command and every submenu item is created disabled.
    kart->addLargeButton(action("dxBarLargeButton2", QStringLiteral("Servis Kartı"), glyph(QStringLiteral("S"), kGrey), false));
    kart->addLargeButton(submenu("dxBarSubItemSistem", QStringLiteral("Sistem Kurulum/Montaj"),
                                 glyph(QStringLiteral("K"), kGrey), false,
                                 {action("dxBarButton16", QStringLiteral("Sistem Kurulum"), {}, false),
                                  action("btnBarBakimSozlesmesi", QStringLiteral("Bakım Sözleşmesi"), {}, false),
                                  action("btnBarMontaj", QStringLiteral("Montaj"), {}, false),
                                  action("btnBarServis", QStringLiteral("Servis"), {}, false),
                                  action("btnBarTamir", QStringLiteral("Tamir-Onarım"), {}, false),
                                  action("btnBarMontajDMontaj", QStringLiteral("Montaj-D-Montaj"), {}, false),
                                  action("btnBarDMontaj", QStringLiteral("D-Montaj"), {}, false)}));
    kart->addLargeButton(action("btnBarEkipKarti", QStringLiteral("Ekip Kartı"), glyph(QStringLiteral("E"), kGrey), false));
    kart->addLargeButton(action("btnBarUrunKarti", QStringLiteral("Ürün Kartı"), glyph(QStringLiteral("Ü"), kGrey), false));
    kart->addLargeButton(submenu("dxBarSubItemFatura", QStringLiteral("Fatura Kartı"), glyph(QStringLiteral("₺"), kGrey), false,
                                 {action("dxBarButton23", QStringLiteral("Alış Faturası"), {}, false),
                                  action("dxBarButton24", QStringLiteral("Satış Faturası"), {}, false)}));
    // The whole query group is disabled as well, submenus and their items alike.
    RibbonGroup *sorgu = tabKart->addGroup(QStringLiteral("barAnaBar6"), QStringLiteral("Kart Sorgu ve Raporlama"));
    sorgu->addLargeButton(submenu("dxBarSubItemGaranti", QStringLiteral("Garanti Takibi"), glyph(QStringLiteral("G"), kGrey), false,
                                  {action("btnBarGarantisiBiten", QStringLiteral("Garantisi Biten Sistemler"), {}, false),
                                   action("btnBarGarantisiBitecek", QStringLiteral("Garantisi Bitecek Sistemler"), {}, false),
                                   action("btnBarGarantili", QStringLiteral("Garantili Sistemler"), {}, false)}));
    QAction *sozlesme = submenu(
        "dxBarSubItemSozlesme", QStringLiteral("Sözleşme Takibi"), glyph(QStringLiteral("S"), kGrey), false,
        {action("btnBarBakimSozlesmeleri", QStringLiteral("Bakım Sözleşmeleri"), {}, false),
         action("btnBarGidilmemis", QStringLiteral("Gidilmemiş Bakımlı Müşteriler"), {}, false),
         action("btnBarYenilemeyen", QStringLiteral("Sözleşme Yenilemeyen Müşteriler"), {}, false),
         action("btnBarSozlesmesiBiten", QStringLiteral("Sözleşmesi Biten Müşteriler"), {}, false),
         action("btnBarAktifSozlesmeli", QStringLiteral("Aktif Sözleşmeli Müşteriler"), {}, false),
         action("btnBarBakimHareket", QStringLiteral("Bakım Hareket Listesi"), {}, false),
         action("btnBarSozlesmeCihaz", QStringLiteral("Sözleşme Kapsamındaki Cihazlar"), {}, false)});
    // Position 1 leaves "Bakım Sözleşmeleri" alone above the "Sözleşme Sorgulama" heading, with
    // the other six entries below it.
    section(sozlesme, 1, QStringLiteral("Sözleşme Sorgulama"));
    sorgu->addLargeButton(sozlesme);

    // Görünüm
    RibbonTab *tabGorunum = RibbonAna->addTab(QStringLiteral("RibbonAnaTab1"), QStringLiteral("Görünüm"));
    RibbonGroup *tema = tabGorunum->addGroup(QStringLiteral("barAnaBar4"), QStringLiteral("Tema Değiştirme"));
    // The skin gallery widget itself is placed in the group rather than an action, so AnaTema must
    // already be built.
    tema->addWidget(AnaTema);

    // Quick access: the skins, "Döviz Kuru", "Hesap Makinesi", "Çıkış".
    RibbonAna->addQuickAccess(AnaTema->createQuickAccessAction(this));
    RibbonAna->addQuickAccess(doviz);
    RibbonAna->addQuickAccess(hesap);
    RibbonAna->addQuickAccess(cikis);

    // Only the two tools go into the application menu; Çıkış is not added here.
    QMenu *araclarMenu = ribbonMenu->addMenu(QStringLiteral("Araçlar"));
    araclarMenu->addAction(doviz);
    araclarMenu->addAction(hesap);

    // The scheme and accent are applied after all tabs exist, and the product tab is then shown
    // first instead of Genel.
    RibbonAna->setColorSchemeName(QStringLiteral("Office2010Blue"));
    RibbonAna->setAccentColor(kOrange);
    RibbonAna->setCurrentTab(tabUrun);

    // Only these commands are wired here. Disabled and unconnected actions do nothing when
    // triggered.
    connect(cikis, &QAction::triggered, this, &TfrmAna::btnBarCikisClick);
    connect(hesap, &QAction::triggered, this, &TfrmAna::btnBarHesapMakinesiClick);
    connect(AnaTema, &SkinGallery::skinChanged, this, &TfrmAna::AnaTemaSkinChanged);
    // The Müşteri handler runs each time its drop-down opens, before the two customer items are
    // shown, not when an item is chosen.
    connect(musteri->menu(), &QMenu::aboutToShow, this, &TfrmAna::dxBarSubItem5Click);
    // barAction is looked up by the exact object names given to action() above. These lines must
    // stay after the actions are created.
    connect(barAction(QStringLiteral("dxBarButton25")), &QAction::triggered, this, &TfrmAna::dxBarButton25Click);
    connect(barAction(QStringLiteral("dxBarButton26")), &QAction::triggered, this, &TfrmAna::dxBarButton26Click);
    connect(barAction(QStringLiteral("btnFirma")), &QAction::triggered, this, &TfrmAna::btnFirmaClick);
    connect(barAction(QStringLiteral("btnPersonelPirim")), &QAction::triggered, this,
            &TfrmAna::btnPersonelPirimClick);
    connect(barAction(QStringLiteral("dxBarButton27")), &QAction::triggered, this, &TfrmAna::dxBarButton27Click);
    connect(barAction(QStringLiteral("dxBarButton28")), &QAction::triggered, this, &TfrmAna::dxBarButton28Click);
    connect(barAction(QStringLiteral("dxBarButton29")), &QAction::triggered, this, &TfrmAna::dxBarButton29Click);
    connect(barAction(QStringLiteral("dxBarButton30")), &QAction::triggered, this, &TfrmAna::dxBarButton30Click);
    // Products.
    connect(barAction(QStringLiteral("btnBarUrunKayit")), &QAction::triggered, this,
            &TfrmAna::btnBarUrunKayitClick);
    connect(barAction(QStringLiteral("btnBarUrunListele")), &QAction::triggered, this,
            &TfrmAna::btnBarUrunListeleClick);
    // Called last, once every action is registered under its name.
    kodTablolariKomutlariniBagla();
}

// Creates the backstage, attaches it to the ribbon and fills only the Veri Tabanı page. The Veri
// Tabanı, Ayarlar and Çıkış pages, the gallery and its three items are kept in members for the
// handlers connected at the end. The Yeni page is not kept.
void TfrmAna::backstageKur()
{
    ribbonAnaMenu = new Backstage(this);
    ribbonAnaMenu->setObjectName(QStringLiteral("ribbonAnaMenu"));
    RibbonAna->setBackstage(ribbonAnaMenu);

    ribbonAnaMenu->addTab(QStringLiteral("tabSYeni"), QStringLiteral("Yeni"));

    tabSVeriTabani = ribbonAnaMenu->addTab(QStringLiteral("tabSVeriTabani"), QStringLiteral("Veri Tabanı"));
    // The layout is parented to the page, so the page owns the title and the gallery placed in it.
    auto *vt = new QVBoxLayout(tabSVeriTabani);
    auto *vtBaslik = new QLabel(QStringLiteral("Veri Tabanı Ayarları"), tabSVeriTabani);
    QFont baslikFont = vtBaslik->font();
    // The title is six points larger than the label's default font, e.g. 9 becomes 15.
    baslikFont.setPointSize(baslikFont.pointSize() + 6);
    vtBaslik->setFont(baslikFont);
    vt->addWidget(vtBaslik);
    gcVeriTabani = new BackstageGallery(tabSVeriTabani);
    gcVeriTabani->setObjectName(QStringLiteral("gcVeriTabani"));
    // Each addGroup call is followed by the items meant to sit under it: connection settings
    // first, then backup and restore.
    gcVeriTabani->addGroup(QStringLiteral("Bağlantı Ayarları"));
    btnVtBaglanti = gcVeriTabani->addItem(QStringLiteral("btnVtBaglanti"), QStringLiteral("Veri Tabanı Bağlantı Ayarları"),
                                          QStringLiteral("Veri Tabanı Bağlantı Ayarlarını bu kısımdan yapabilirsiniz."));
    gcVeriTabani->addGroup(QStringLiteral("Yedekleme ve Geri Yükleme"));
    btnVtYedekle = gcVeriTabani->addItem(QStringLiteral("btnVtYedekle"), QStringLiteral("Yedekleme"),
                                         QStringLiteral("Veri Tabanını yedeklemek için bu bölümü kullanabilirsiniz."));
    btnVtGeriYukle = gcVeriTabani->addItem(
        QStringLiteral("btnVtGeriYukle"), QStringLiteral("Geri Yükleme"),
        QStringLiteral("Daha önce yedeklemiş olduğunuz Veri Tabanını geri yükleyebilirsiniz."));
    vt->addWidget(gcVeriTabani);
    // The stretch keeps the title and gallery at the top of the page instead of spreading them
    // over its height.
    vt->addStretch();

    tabSAyarlar = ribbonAnaMenu->addTab(QStringLiteral("tabSAyarlar"), QStringLiteral("Ayarlar"));

    tabSCikis = ribbonAnaMenu->addTab(QStringLiteral("tabSCikis"), QStringLiteral("Çıkış"));

    // A direct connection runs the slot inside the emit, before the emitting backstage code
    // continues, rather than queuing it for later. Whatever the slot does with the change is
    // therefore in place before the switch goes on.
    connect(ribbonAnaMenu, &Backstage::tabChanging, this, &TfrmAna::ribbonAnaMenuTabChanging, Qt::DirectConnection);
    // One slot serves all three gallery items; it receives the clicked item to tell them apart.
    connect(gcVeriTabani, &BackstageGallery::itemClicked, this, &TfrmAna::gcVeriTabaniItemClick);
}
