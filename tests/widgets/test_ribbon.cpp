// The ribbon, its backstage view and the status bar: real widgets on the offscreen platform.
#include "controls/widgets/Backstage.h"
#include "controls/widgets/Ribbon.h"
#include "controls/widgets/StatusBar.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

void expectNoWindowLeftOpen()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
}

// A window like the main one: a ribbon with two tabs over an empty client area.
class RibbonTest : public ::testing::Test
{
protected:
    // Builds the fixture window: tab home holds a records group and a reports group, tab view
    // holds one group. The window is shown last, so the layout, geometry and visibility checks in
    // the tests see laid-out widgets.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 500);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        ribbon = new Ribbon(window.get());
        layout->addWidget(ribbon);
        // The stretch takes the spare height of the 900x500 window, so the ribbon sits at the top
        // without being stretched.
        layout->addStretch(1);

        home = ribbon->addTab(QStringLiteral("tabHome"), QStringLiteral("Giriş"));
        view = ribbon->addTab(QStringLiteral("tabView"), QStringLiteral("Görünüm"));

        RibbonGroup *records = home->addGroup(QStringLiteral("grpRecords"), QStringLiteral("Kayıtlar"));
        newRecord = action("btnNew", QStringLiteral("Yeni Kayıt"));
        deleteRecord = action("btnDelete", QStringLiteral("Sil"));
        // The action is disabled before its button is made, so the button has to pick up the state
        // from the action. The btnDelete row of RibbonButtonClick expects it disabled and expects
        // 0 triggers.
        deleteRecord->setEnabled(false);
        records->addLargeButton(newRecord);
        records->addLargeButton(deleteRecord);
        records->addSeparator();
        // Four small buttons: three fill one column and the fourth starts a second column.
        // SmallButtonsStackThreeToAColumnAndLargeOnesTakeTheFullHeight relies on exactly this
        // count.
        for (const char *name : {"btnSmall1", "btnSmall2", "btnSmall3", "btnSmall4"})
            records->addSmallButton(action(name, QString::fromLatin1(name)));

        // The caption is left empty on purpose; FindsTabsAndGroupsByName checks that it stays
        // empty.
        RibbonGroup *reports = home->addGroup(QStringLiteral("grpReports"), QString());
        // The menu gets three actions in this order: a plain item, a section (a separator action
        // that carries caption text), and the action of the nested menu.
        // MenuButtonPopsItsMenuUpOnClick checks this order by index.
        menu = new QMenu(window.get());
        menu->addAction(QStringLiteral("Günlük"));
        menu->addSection(QStringLiteral("Dönemsel"));
        nested = menu->addMenu(QStringLiteral("Yıllık"));
        nested->addAction(QStringLiteral("2024"));
        nested->addSeparator();
        nested->addAction(QStringLiteral("2025"));
        report = action("btnReports", QStringLiteral("Raporlar"));
        report->setMenu(menu);
        reports->addLargeButton(report);

        view->addGroup(QStringLiteral("grpLook"), QStringLiteral("Tema"))
            ->addLargeButton(action("btnLook", QStringLiteral("Tema")));
        window->show();
    }

    void TearDown() override
    {
        // Destroying the window also destroys every child given it here: the ribbon, the actions
        // and both menus. After that, expectNoWindowLeftOpen only finds top-level widgets owned
        // elsewhere.
        window.reset();
        expectNoWindowLeftOpen();
    }

    // Each action is parented to the window so it dies with the fixture. Its object name is what
    // the ribbon's button is found by (see button()), and the click test checks that the name
    // matches.
    QAction *action(const char *name, const QString &text)
    {
        auto *result = new QAction(text, window.get());
        result->setObjectName(QLatin1String(name));
        return result;
    }

    // findChild searches all descendants of the ribbon and returns nullptr when no widget has the
    // name. Quick-access copies are named with a "quickAccess_" prefix, so a plain action name
    // finds the group's button.
    QToolButton *button(const char *name) const
    {
        return ribbon->findChild<QToolButton *>(QLatin1String(name));
    }

    std::unique_ptr<QWidget> window;
    Ribbon *ribbon = nullptr;
    RibbonTab *home = nullptr;
    RibbonTab *view = nullptr;
    QAction *newRecord = nullptr;
    QAction *deleteRecord = nullptr;
    QAction *report = nullptr;
    QMenu *menu = nullptr;
    QMenu *nested = nullptr;
};

struct ButtonCase
{
    const char *name;
    bool enabled;
    // 1 for an enabled button, 0 for a disabled one, since a disabled button emits nothing when
    // clicked.
    int triggers; // after one click
};

// Lets gtest print the button name for a failing parameter instead of raw bytes.
void PrintTo(const ButtonCase &value, std::ostream *out)
{
    *out << value.name;
}

class RibbonButtonClick : public RibbonTest, public ::testing::WithParamInterface<ButtonCase>
{
};

// The button found by name must carry the action of the same name as its default action and mirror
// its enabled state. One click then triggers it once, or, as for btnDelete, not at all.
TEST_P(RibbonButtonClick, ButtonFollowsItsActionAndTriggersItOnlyWhenEnabled)
{
    QToolButton *found = button(GetParam().name);
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->defaultAction(), nullptr);
    EXPECT_EQ(found->defaultAction()->objectName(), QLatin1String(GetParam().name));
    EXPECT_EQ(found->isEnabled(), GetParam().enabled);
    QSignalSpy triggered(found->defaultAction(), &QAction::triggered);
    QTest::mouseClick(found, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), GetParam().triggers);
}

// btnLook sits on the view tab, which is not current here, so its row checks a button on a hidden
// tab too.
INSTANTIATE_TEST_SUITE_P(Buttons, RibbonButtonClick,
                         ::testing::Values(ButtonCase{"btnNew", true, 1}, ButtonCase{"btnDelete", false, 0},
                                           ButtonCase{"btnSmall2", true, 1}, ButtonCase{"btnLook", true, 1}));

TEST_F(RibbonTest, FindsTabsAndGroupsByName)
{
    // Tabs come back in the order they were added. An unknown name gives nullptr rather than
    // failing.
    EXPECT_EQ(ribbon->tabs(), (QList<RibbonTab *>{home, view}));
    EXPECT_EQ(ribbon->tabByName(QStringLiteral("tabView")), view);
    EXPECT_EQ(ribbon->tabByName(QStringLiteral("yok")), nullptr);
    EXPECT_EQ(home->caption(), QStringLiteral("Giriş"));
    ASSERT_EQ(home->groups().size(), 2);
    EXPECT_EQ(home->groupByName(QStringLiteral("grpRecords"))->caption(), QStringLiteral("Kayıtlar"));
    EXPECT_TRUE(home->groupByName(QStringLiteral("grpReports"))->caption().isEmpty());
}

TEST_F(RibbonTest, SmallButtonsStackThreeToAColumnAndLargeOnesTakeTheFullHeight)
{
    QToolButton *first = button("btnSmall1");
    QToolButton *third = button("btnSmall3");
    QToolButton *fourth = button("btnSmall4");
    // Buttons 1 to 3 share x and step down in y. Button 4 moves right and starts again at the top,
    // beside button 1.
    EXPECT_EQ(first->x(), third->x());
    EXPECT_LT(first->y(), button("btnSmall2")->y());
    EXPECT_LT(button("btnSmall2")->y(), third->y());
    EXPECT_GT(fourth->x(), first->x());
    EXPECT_EQ(fourth->y(), first->y());

    QToolButton *large = button("btnNew");
    EXPECT_EQ(large->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // QRect::bottom() is y + height - 1, so the large button must reach at least from the top of
    // the first small button to the last row of the third.
    EXPECT_GE(large->height(), third->geometry().bottom() - first->y());
    EXPECT_GE(large->width(), 48);
    EXPECT_EQ(first->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST_F(RibbonTest, MenuButtonPopsItsMenuUpOnClick)
{
    QToolButton *found = button("btnReports");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->popupMode(), QToolButton::InstantPopup);

    // The menu structure callers build stays as it is: a section caption and a nested menu.
    const QList<QAction *> items = menu->actions();
    // Three actions: the plain item, the section, and the submenu's action.
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items.at(1)->isSeparator());
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("Dönemsel"));
    EXPECT_EQ(items.at(2)->menu(), nested);

    QSignalSpy opened(menu, &QMenu::aboutToShow);
    // The zero-delay timer closes the menu once events are processed after it starts to show. That
    // lets the click return and leaves no popup visible for TearDown's check.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { QTimer::singleShot(0, menu, &QMenu::close); });
    QTest::mouseClick(found, Qt::LeftButton);
    // The signal count proves the click did open the menu, even though it is closed again at once.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(RibbonTest, SwitchingTabsShowsTheirGroupsAndSignals)
{
    EXPECT_EQ(ribbon->currentTab(), home);
    QSignalSpy changed(ribbon, &Ribbon::currentTabChanged);

    ribbon->setCurrentTab(view);
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the new tab as its first argument, read back out of the spy's recorded
    // QVariant list.
    EXPECT_EQ(changed.at(0).at(0).value<RibbonTab *>(), view);
    EXPECT_TRUE(view->isVisible());
    // Only the current tab's page is visible; the other tab's groups are hidden.
    EXPECT_FALSE(home->isVisible());

    auto *tabBar = ribbon->findChild<QTabBar *>();
    ASSERT_NE(tabBar, nullptr);
    // A click at the centre of tab 0's rectangle must switch back through the tab bar itself, not
    // only through setCurrentTab.
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(0).center());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<RibbonTab *>(), home);
    EXPECT_EQ(ribbon->currentTab(), home);

    // Setting the tab that is already current emits nothing, so the count stays at 2.
    ribbon->setCurrentTab(home);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(RibbonTest, QuickAccessBarHoldsItsActions)
{
    // The height is taken before any quick-access action is added, so the growth caused by the bar
    // can be measured.
    const int heightWithout = ribbon->sizeHint().height();
    ribbon->addQuickAccess(newRecord);
    ribbon->addQuickAccess(report);
    EXPECT_EQ(ribbon->quickAccessActions(), (QList<QAction *>{newRecord, report}));
    EXPECT_EQ(ribbon->quickAccessBar()->toolTip(), QStringLiteral("Hızlı Erişim Çubuğu"));

    const int height = ribbon->sizeHint().height();
    EXPECT_GT(height, heightWithout);
    EXPECT_GE(height, 110);
    EXPECT_LE(height, 150);

    // Its buttons are the bar's own: the ribbon's button keeps the action's plain name.
    auto *quick = ribbon->quickAccessBar()->findChild<QToolButton *>(QStringLiteral("quickAccess_btnNew"));
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(button("btnNew")->parentWidget()->objectName(), QStringLiteral("grpRecords"));
    QSignalSpy triggered(newRecord, &QAction::triggered);
    QTest::mouseClick(quick, Qt::LeftButton);
    // Both buttons share one action, so a click on the quick copy triggers newRecord.
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(RibbonTest, ApplicationButtonIsCalledDosyaUntilRenamed)
{
    // The caption starts as "Dosya". Renaming it must reach the button's text. The scheme name is
    // stored and returned as given.
    EXPECT_EQ(ribbon->applicationButtonCaption(), QStringLiteral("Dosya"));
    ribbon->setApplicationButtonCaption(QStringLiteral("Program"));
    EXPECT_EQ(ribbon->applicationButton()->text(), QStringLiteral("Program"));
    ribbon->setColorSchemeName(QStringLiteral("Office2010Blue"));
    EXPECT_EQ(ribbon->colorSchemeName(), QStringLiteral("Office2010Blue"));
}

TEST_F(RibbonTest, AccentColourFromCodeWinsOverTheSkins)
{
    // The accent has two layers: one set from code and one from the skins. The code's colour wins
    // when both exist, and resetSkinColors leaves it alone.
    ribbon->setSkinAccentColor(QColor(Qt::blue));
    EXPECT_EQ(ribbon->accentColor(), QColor(Qt::blue));
    ribbon->setAccentColor(QColor(Qt::darkYellow));
    ribbon->setSkinAccentColor(QColor(Qt::green));
    EXPECT_EQ(ribbon->accentColor(), QColor(Qt::darkYellow));
    ribbon->resetSkinColors();
    EXPECT_EQ(ribbon->accentColor(), QColor(Qt::darkYellow));
    // An invalid QColor clears the code's accent. With the skin accent reset as well, the accent
    // falls back to the palette's Highlight.
    ribbon->setAccentColor(QColor());
    EXPECT_EQ(ribbon->accentColor(), ribbon->palette().color(QPalette::Highlight));
}

// ---- Backstage -------------------------------------------------------------------------------

class BackstageTest : public RibbonTest
{
protected:
    // Adds a backstage with two tabs to the base fixture. setBackstage ties it to the ribbon, so
    // the application button opens it.
    void SetUp() override
    {
        RibbonTest::SetUp();
        backstage = new Backstage(window.get());
        backstage->setObjectName(QStringLiteral("backstage"));
        info = backstage->addTab(QStringLiteral("tabInfo"), QStringLiteral("Bilgi"));
        settings = backstage->addTab(QStringLiteral("tabSettings"), QStringLiteral("Ayarlar"));
        ribbon->setBackstage(backstage);
    }

    void open() { QTest::mouseClick(ribbon->applicationButton(), Qt::LeftButton); }

    Backstage *backstage = nullptr;
    BackstageTab *info = nullptr;
    BackstageTab *settings = nullptr;
};

TEST_F(BackstageTest, OpensOverItsHostOnTheFirstTab)
{
    EXPECT_FALSE(backstage->isShown());
    QSignalSpy shown(backstage, &Backstage::shown);
    open();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(backstage->isShown());
    EXPECT_TRUE(backstage->isVisible());
    // When open, the backstage fills the whole host window, not just the area under the ribbon.
    EXPECT_EQ(backstage->geometry(), window->rect());
    EXPECT_EQ(backstage->currentTab(), info);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(backstage->tabButton(info)->isChecked());
    // On top of the ribbon, and following its host's size.
    QWidget *top = window->childAt(ribbon->geometry().center());
    EXPECT_TRUE(top == backstage || backstage->isAncestorOf(top));
    // After the host grows to 1000x640, the backstage's geometry must follow.
    window->resize(1000, 640);
    EXPECT_EQ(backstage->geometry(), window->rect());
}

// refuse makes the handler clear the allow flag. expectSettings and changedSignals give the
// outcome: accepting moves to settings with one signal, refusing stays on info with none.
struct ChangeCase
{
    bool refuse;
    bool expectSettings;
    int changedSignals;
};

void PrintTo(const ChangeCase &c, std::ostream *os)
{
    *os << (c.refuse ? "refused" : "accepted");
}

class BackstageTabChange : public BackstageTest, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(BackstageTabChange, HandlerMayRefuseTheNewTab)
{
    open();
    BackstageTab *asked = nullptr;
    const bool refuse = GetParam().refuse;
    // A direct connection is needed: the handler writes through the allow pointer during the
    // emission, and the backstage reads it afterwards. A queued call would run too late, after the
    // pointer had gone out of scope.
    QObject::connect(
        backstage, &Backstage::tabChanging, backstage,
        [&asked, refuse](BackstageTab *newTab, bool *allow) {
            asked = newTab;
            if (refuse)
                *allow = false;
        },
        Qt::DirectConnection);
    QSignalSpy changed(backstage, &Backstage::currentTabChanged);

    QTest::mouseClick(backstage->tabButton(settings), Qt::LeftButton);
    EXPECT_EQ(asked, settings);
    EXPECT_EQ(changed.count(), GetParam().changedSignals);
    BackstageTab *expected = GetParam().expectSettings ? settings : info;
    EXPECT_EQ(backstage->currentTab(), expected);
    EXPECT_TRUE(expected->isVisible());
    EXPECT_TRUE(backstage->tabButton(expected)->isChecked());
    // Exactly one tab button stays checked. When the change is refused, the clicked settings
    // button must not stay checked.
    EXPECT_EQ(backstage->tabButton(info)->isChecked(), expected == info);
    EXPECT_EQ(backstage->tabButton(settings)->isChecked(), expected == settings);
}

INSTANTIATE_TEST_SUITE_P(Refusal, BackstageTabChange,
                         ::testing::Values(ChangeCase{false, true, 1}, ChangeCase{true, false, 0}));

enum class CloseBy
{
    Escape,
    BackArrow
};

void PrintTo(CloseBy by, std::ostream *os)
{
    *os << (by == CloseBy::Escape ? "Escape" : "BackArrow");
}

class BackstageClose : public BackstageTest, public ::testing::WithParamInterface<CloseBy>
{
};

TEST_P(BackstageClose, HidesAndGivesTheFocusBack)
{
    // A focusable child is made and given focus before opening. It is shown by hand because it was
    // added after the window was already visible.
    auto *edit = new QWidget(window.get());
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->show();
    edit->setFocus();
    open();
    QSignalSpy hidden(backstage, &Backstage::hidden);
    if (GetParam() == CloseBy::Escape)
        QTest::keyClick(backstage, Qt::Key_Escape);
    else
        QTest::mouseClick(backstage->backButton(), Qt::LeftButton);
    EXPECT_FALSE(backstage->isShown());
    EXPECT_FALSE(backstage->isVisible());
    EXPECT_EQ(hidden.count(), 1);
    // Both ways of closing must hand focus back to the widget that had it before opening.
    EXPECT_EQ(window->focusWidget(), edit);
}

INSTANTIATE_TEST_SUITE_P(Ways, BackstageClose, ::testing::Values(CloseBy::Escape, CloseBy::BackArrow));

TEST_F(BackstageTest, CommandClosesTheViewThenRunsItsAction)
{
    QAction *quit = action("btnQuit", QStringLiteral("Çıkış"));
    QAbstractButton *command = backstage->addCommand(quit);
    // The command button takes the action's object name.
    EXPECT_EQ(command->objectName(), QStringLiteral("btnQuit"));
    // The flag starts true, so an action that never fires also fails the check below.
    bool shownWhenTriggered = true;
    QObject::connect(quit, &QAction::triggered, backstage,
                     [this, &shownWhenTriggered] { shownWhenTriggered = backstage->isShown(); });
    open();
    QTest::mouseClick(command, Qt::LeftButton);
    // The action runs only after the backstage is already hidden.
    EXPECT_FALSE(shownWhenTriggered);
    EXPECT_FALSE(backstage->isShown());
}

TEST(BackstageGalleryTest, ClickedItemIsSelectedBeforeTheSignal)
{
    BackstageGallery gallery;
    gallery.addGroup(QStringLiteral("Bağlantı"));
    QAbstractButton *connection =
        gallery.addItem(QStringLiteral("btnConnection"), QStringLiteral("Bağlantı Ayarları"),
                        QStringLiteral("Sunucu ve veri tabanı dosyası"));
    gallery.addGroup(QStringLiteral("Yedekleme"));
    QAbstractButton *backup = gallery.addItem(QStringLiteral("btnBackup"), QStringLiteral("Yedekle"),
                                              QStringLiteral("Veri tabanının yedeğini alır"));
    gallery.resize(400, 300);
    gallery.show();
    // Group headers are not counted as items: two groups and two items give 2.
    EXPECT_EQ(gallery.items().size(), 2);
    EXPECT_EQ(gallery.selectedItem(), nullptr);

    QAbstractButton *selectedAtSignal = nullptr;
    QObject::connect(
        &gallery, &BackstageGallery::itemClicked, &gallery,
        [&gallery, &selectedAtSignal](QAbstractButton *) { selectedAtSignal = gallery.selectedItem(); });
    QSignalSpy clicked(&gallery, &BackstageGallery::itemClicked);
    QTest::mouseClick(backup, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).value<QAbstractButton *>(), backup);
    // The handler reads the selection inside the signal, so the clicked item is already selected
    // when itemClicked is emitted.
    EXPECT_EQ(selectedAtSignal, backup);

    QTest::mouseClick(connection, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(gallery.selectedItem(), connection);
    // Selection is exclusive: picking connection unchecks backup.
    EXPECT_FALSE(backup->isChecked());

    // Selecting in code, including clearing with nullptr, emits no itemClicked, so the count stays
    // at 2.
    gallery.setSelectedItem(backup);
    EXPECT_EQ(gallery.selectedItem(), backup);
    gallery.setSelectedItem(nullptr);
    EXPECT_EQ(gallery.selectedItem(), nullptr);
    EXPECT_EQ(clicked.count(), 2);
}

// ---- StatusBar -------------------------------------------------------------------------------

TEST(StatusBarTest, TextPanelsAreAddressedByIndex)
{
    StatusBar bar;
    EXPECT_EQ(bar.panelCount(), 0);
    // addTextPanel returns the new panel's index, counting from 0. The width argument is optional.
    EXPECT_EQ(bar.addTextPanel(320), 0);
    EXPECT_EQ(bar.addTextPanel(), 1);
    EXPECT_EQ(bar.panelCount(), 2);
    bar.setPanelText(0, QStringLiteral("Kullanıcı: İLKER IŞIK"));
    bar.setPanelText(1, QStringLiteral("Hazır"));
    // Index 5 is past the two panels: the call does nothing visible, and panelText(5) gives an
    // empty string.
    bar.setPanelText(5, QStringLiteral("yok"));
    EXPECT_EQ(bar.panelText(0), QStringLiteral("Kullanıcı: İLKER IŞIK"));
    EXPECT_EQ(bar.panelText(1), QStringLiteral("Hazır"));
    EXPECT_TRUE(bar.panelText(5).isEmpty());
    bar.resize(800, 24);
    bar.show();
    // Once shown and laid out, panel 0 keeps at least its asked-for 320 pixels and sits left of
    // panel 1.
    EXPECT_GE(bar.panel(0)->width(), 320);
    EXPECT_LT(bar.panel(0)->x(), bar.panel(1)->x());
}

} // namespace
