// Skins: the palette and style sheet each one applies, the look-and-feel controller, the gallery.
#include "controls/widgets/Backstage.h"
#include "controls/widgets/Ribbon.h"
#include "controls/widgets/Skins.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// A function-local static list that the capture-free message handler can reach. It outlives each
// test, so callers clear it before collecting.
QStringList &warnings()
{
    static QStringList list;
    return list;
}

// Keeps warnings, criticals and fatals. Debug and info messages are dropped.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings().append(message);
}

class SkinsTest : public ::testing::Test
{
protected:
    // The skins change the application-wide palette, style and style sheet, so each test ends by
    // going back to the native look. It then checks that no window was left visible.
    void TearDown() override
    {
        // Other suites of this program expect the platform's own look.
        Skins::applyNative();
        for (QWidget *widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(widget->isVisible()) << widget->metaObject()->className();
    }
};

TEST_F(SkinsTest, OfficeBlueIsFirstAndTheDefault)
{
    const QStringList names = Skins::names();
    ASSERT_GE(names.size(), 6);
    ASSERT_LE(names.size(), 8);
    EXPECT_EQ(names.first(), QStringLiteral("Office2010Blue"));
    EXPECT_EQ(Skins::defaultName(), QStringLiteral("Office2010Blue"));
    EXPECT_TRUE(Skins::isInstalled(QStringLiteral("Office2013White")));
    // Skin lookup is case-sensitive: the all-lowercase form is not installed.
    EXPECT_FALSE(Skins::isInstalled(QStringLiteral("office2013white")));
    EXPECT_EQ(Skins::displayName(QStringLiteral("Office2013LightGray")),
              QStringLiteral("Office 2013 Light Gray"));
    // A freshly made controller reports the default skin and a non-native style before anything is
    // applied.
    EXPECT_EQ(SkinController().skinName(), QStringLiteral("Office2010Blue"));
    EXPECT_EQ(SkinController().nativeStyle(), false);
}

TEST_F(SkinsTest, EverySkinHasItsOwnWindowAndSelectionColours)
{
    QSet<QString> seen;
    for (const QString &name : Skins::names()) {
        const QPalette palette = Skins::palette(name);
        // Each skin is keyed by its Window and Highlight colour names joined together. A repeated
        // key means two skins share both colours.
        const QString pair =
            palette.color(QPalette::Window).name() + palette.color(QPalette::Highlight).name();
        EXPECT_FALSE(seen.contains(pair)) << name.toStdString();
        seen.insert(pair);
    }
}

class SkinApply : public SkinsTest, public ::testing::WithParamInterface<QString>
{
};

TEST_P(SkinApply, AppliesItsPaletteAndRibbonColoursWithoutWarnings)
{
    const QString name = GetParam();
    // Widgets that read the style sheet: the ribbon, the backstage, an item view.
    auto window = std::make_unique<QWidget>();
    auto *ribbon = new Ribbon(window.get());
    ribbon->addTab(QStringLiteral("tabHome"), QStringLiteral("Giriş"));
    auto *backstage = new Backstage(window.get());
    auto *table = new QTableWidget(3, 3, window.get());
    window->resize(600, 300);
    // Starting from the native look gives a baseline palette; the applied skin must differ from it
    // below.
    Skins::applyNative();
    const QPalette native = QApplication::palette();

    warnings().clear();
    // The previous handler is saved and put back before any EXPECT runs, so only messages from
    // applying, showing and grabbing are collected.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    Skins::apply(name);
    window->show();
    // grab renders the window, so style-sheet warnings that appear only while painting are caught
    // too.
    window->grab();
    qInstallMessageHandler(previous);

    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
    EXPECT_EQ(Skins::current(), name);
    const QPalette expected = Skins::palette(name);
    const QPalette applied = QApplication::palette();
    EXPECT_EQ(applied.color(QPalette::Window), expected.color(QPalette::Window));
    EXPECT_EQ(applied.color(QPalette::Highlight), expected.color(QPalette::Highlight));
    EXPECT_NE(applied.color(QPalette::Window).name() + applied.color(QPalette::Highlight).name(),
              native.color(QPalette::Window).name() + native.color(QPalette::Highlight).name());
    // The item view takes its Highlight from the applied skin.
    EXPECT_EQ(table->palette().color(QPalette::Highlight), expected.color(QPalette::Highlight));

    const SkinColors colors = Skins::colors(name);
    // The ribbon's and backstage's colours must equal the skin's SkinColors entries, not the
    // palette's.
    EXPECT_EQ(ribbon->tabAreaColor(), colors.tabArea);
    EXPECT_EQ(ribbon->panelColor(), colors.panel);
    EXPECT_EQ(ribbon->accentColor(), colors.accent);
    EXPECT_EQ(backstage->accentColor(), colors.accent);

    // Back on the platform's look the ribbon paints with the palette again.
    Skins::applyNative();
    // After the native look comes back, the ribbon and backstage use palette colours again.
    EXPECT_EQ(ribbon->tabAreaColor(), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(backstage->accentColor(), QApplication::palette().color(QPalette::Highlight));
}

// One test per installed skin, named after its id. gtest accepts only letters, digits and
// underscores in names, which ids such as Office2010Blue meet.
INSTANTIATE_TEST_SUITE_P(AllSkins, SkinApply, ::testing::ValuesIn(Skins::names()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             return info.param.toStdString();
                         });

TEST_F(SkinsTest, ControllerAppliesOncePerUpdateBlock)
{
    SkinController controller;
    QSignalSpy applied(&controller, &SkinController::applied);
    // Inside the update block, every change is held back. On endUpdate only the last state is
    // applied, once. Example: Office2016Dark, native on, native off, Office2013White gives one
    // applied signal, for Office2013White.
    controller.beginUpdate();
    controller.setSkinName(QStringLiteral("Office2016Dark"));
    controller.setNativeStyle(true);
    controller.setNativeStyle(false);
    controller.setSkinName(QStringLiteral("Office2013White"));
    EXPECT_TRUE(controller.isUpdating());
    EXPECT_EQ(applied.count(), 0);
    // Nothing is applied yet, and the native look, as TearDown leaves it, reports no current skin.
    EXPECT_TRUE(Skins::current().isEmpty());
    controller.endUpdate();
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(Skins::current(), QStringLiteral("Office2013White"));

    // Outside a block every change applies at once, and an unchanged look not again.
    controller.setSkinName(QStringLiteral("Office2010Silver"));
    EXPECT_EQ(applied.count(), 2);
    EXPECT_EQ(Skins::current(), QStringLiteral("Office2010Silver"));
    // Setting the skin that is already applied emits nothing, so the count stays at 2.
    controller.setSkinName(QStringLiteral("Office2010Silver"));
    EXPECT_EQ(applied.count(), 2);
    // An unknown name falls back to the default skin and applies it.
    controller.setSkinName(QStringLiteral("YokBöyleBirTema"));
    EXPECT_EQ(controller.skinName(), QStringLiteral("Office2010Blue"));
    EXPECT_EQ(Skins::current(), QStringLiteral("Office2010Blue"));
}

TEST_F(SkinsTest, NativeStyleRestoresThePlatformLook)
{
    SkinController controller;
    controller.setSkinName(QStringLiteral("Office2016Dark"));
    ASSERT_EQ(Skins::current(), QStringLiteral("Office2016Dark"));
    // A skin installs an application style sheet; the native look must clear it again.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());

    controller.setNativeStyle(true);
    EXPECT_TRUE(controller.nativeStyle());
    EXPECT_TRUE(Skins::current().isEmpty());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::style()->name(), Skins::nativeStyleName());
    // In native mode the palette is the style's own standard palette.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              QApplication::style()->standardPalette().color(QPalette::Window));

    // Turning native mode off applies the remembered skin again.
    controller.setNativeStyle(false);
    EXPECT_EQ(Skins::current(), QStringLiteral("Office2016Dark"));
}

// ---- SkinGallery -------------------------------------------------------------------------

enum class PickBy
{
    Swatch,
    QuickAccessMenu
};

void PrintTo(PickBy by, std::ostream *os)
{
    *os << (by == PickBy::Swatch ? "Swatch" : "QuickAccessMenu");
}

class SkinGalleryPick : public SkinsTest, public ::testing::WithParamInterface<PickBy>
{
};

TEST_P(SkinGalleryPick, OnlyTheUsersPickSignals)
{
    SkinGallery gallery;
    // Made with no parent, so the unique_ptr owns the action. Its menu has one action per
    // installed skin.
    std::unique_ptr<QAction> quickAccess(gallery.createQuickAccessAction(nullptr));
    QMenu *menu = quickAccess->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), Skins::names().size());
    gallery.show();
    QSignalSpy changed(&gallery, &SkinGallery::skinChanged);

    // Selecting in code emits nothing, and an unknown name leaves the selection as it was. The
    // swatch and the menu entry still both show the check.
    gallery.selectSkin(QStringLiteral("Office2010Silver"));
    gallery.selectSkin(QStringLiteral("YokBöyleBirTema"));
    EXPECT_EQ(gallery.selectedSkin(), QStringLiteral("Office2010Silver"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(gallery.itemFor(QStringLiteral("Office2010Silver"))->isChecked());
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("Office2010Silver"))->isChecked());

    // Swatch buttons and menu actions are both named by skin id, so one name reaches either way of
    // picking.
    const auto pick = [&](const QString &name) {
        if (GetParam() == PickBy::Swatch)
            QTest::mouseClick(gallery.findChild<QAbstractButton *>(name), Qt::LeftButton);
        else
            menu->findChild<QAction *>(name)->trigger();
    };
    pick(QStringLiteral("Office2013White"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Office2013White"));
    EXPECT_EQ(gallery.selectedSkin(), QStringLiteral("Office2013White"));
    EXPECT_TRUE(gallery.itemFor(QStringLiteral("Office2013White"))->isChecked());
    EXPECT_FALSE(gallery.itemFor(QStringLiteral("Office2010Silver"))->isChecked());
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("Office2013White"))->isChecked());

    // Picking the skin already chosen is no change.
    pick(QStringLiteral("Office2013White"));
    EXPECT_EQ(changed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, SkinGalleryPick, ::testing::Values(PickBy::Swatch, PickBy::QuickAccessMenu));

TEST_F(SkinsTest, GalleryFitsARibbonGroupAndCanHideItsCaptions)
{
    auto window = std::make_unique<QWidget>();
    auto *ribbon = new Ribbon(window.get());
    auto *gallery = new SkinGallery();
    ribbon->addTab(QStringLiteral("tabView"), QStringLiteral("Görünüm"))
        ->addGroup(QStringLiteral("grpSkins"), QStringLiteral("Tema"))
        ->addWidget(gallery);
    // The quick-access action is parented to the ribbon, so it is destroyed with the window.
    ribbon->addQuickAccess(gallery->createQuickAccessAction(ribbon));
    window->resize(900, 200);
    // The ribbon is not in a layout here, so it is sized by hand to its own size hint.
    ribbon->resize(900, ribbon->sizeHint().height());
    window->show();
    EXPECT_EQ(gallery->parentWidget()->objectName(), QStringLiteral("grpSkins"));
    // The gallery's hinted height must fit inside the group it was added to.
    EXPECT_LE(gallery->sizeHint().height(), gallery->parentWidget()->height());
    const int withCaptions = gallery->sizeHint().width();
    gallery->setCaptionVisible(false);
    EXPECT_FALSE(gallery->isCaptionVisible());
    // Hiding the captions must make the gallery's hinted width smaller.
    EXPECT_LT(gallery->sizeHint().width(), withCaptions);
    EXPECT_EQ(ribbon->quickAccessActions().size(), 1);
    // The quick-access button for the skin menu opens its menu on a plain click.
    EXPECT_EQ(ribbon->quickAccessBar()->findChild<QToolButton *>()->popupMode(), QToolButton::InstantPopup);
}

} // namespace
