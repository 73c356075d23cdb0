/*
 * Checks two page containers: PageControl, which shows TabSheets through a tab bar, and
 * OfficePager, which shows PagerPages through a row of buttons. Each fixture adds three named
 * pages in order, then shows the widget and waits until it is exposed, because the visibility and
 * geometry checks mean little on a widget that is not on screen. Parameterized cases hide single
 * tabs or buttons. They then check that the bar or row disappears only when none are left, that
 * the page moves up into the freed space, and that the active page stays the same without a change
 * signal. Other tests cover lookup by name, captions passed on to tabs and buttons, and that
 * switching the active page signals exactly once, even to a page whose tab is hidden.
 */
#include "controls/widgets/OfficePager.h"
#include "controls/widgets/PageControl.h"
#include "support/ModalHelper.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Three pages: "genel", "adres" and "notlar", as most detail screens have.
constexpr std::array<const char *, 3> Names{"genel", "adres", "notlar"};
// Captions pairs with Names by index. The UTF-16 literals are read with QString::fromUtf16, so any
// non-ASCII caption keeps its characters.
constexpr std::array<const char16_t *, 3> Captions{u"Genel", u"Adres", u"Notlar"};

// ---------------------------------------------------------------- PageControl

class PageControlTest : public ::testing::Test
{
protected:
    // Each sheet gets a child widget as content. addSheet is expected to return the new sheet's
    // index, 0 to 2, because sheets are appended in the order made.
    void SetUp() override
    {
        pages = std::make_unique<PageControl>();
        for (int i = 0; i < 3; ++i) {
            sheet[i] = new TabSheet(QLatin1String(Names[i]), QString::fromUtf16(Captions[i]));
            EXPECT_EQ(pages->addSheet(sheet[i]), i);
            new QWidget(sheet[i]); // some content
        }
        pages->resize(400, 300);
        // The control must be shown and exposed before tests compare isVisible or mapTo positions.
        pages->show();
        // A fatal failure in SetUp keeps the test body from running on a widget that never reached
        // the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pages.get()));
    }

    void TearDown() override
    {
        // The control is destroyed before the check, so it is not itself counted among the
        // top-level windows left open.
        pages.reset();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    std::unique_ptr<PageControl> pages;
    // Raw pointers in the order added, so sheet[i] matches tab index i.
    std::array<TabSheet *, 3> sheet{};
};

TEST_F(PageControlTest, KnowsItsSheetsByNameAndShowsTheirCaptions)
{
    EXPECT_EQ(pages->sheets(), QList<TabSheet *>({sheet[0], sheet[1], sheet[2]}));
    EXPECT_EQ(pages->sheetByName(QStringLiteral("adres")), sheet[1]);
    // A name that no sheet has yields nullptr.
    EXPECT_EQ(pages->sheetByName(QStringLiteral("yok")), nullptr);
    EXPECT_EQ(sheet[2]->pageControl(), pages.get());
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Notlar"));
    sheet[2]->setCaption(QStringLiteral("Açıklamalar"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Açıklamalar"));
    EXPECT_EQ(pages->activeSheet(), sheet[0]);

    // A sheet made without a control has no pageControl until it is added through the plain addTab
    // call.
    auto *loose = new TabSheet(QStringLiteral("ekler"), QStringLiteral("Ekler"));
    EXPECT_EQ(loose->pageControl(), nullptr);
    loose->setTabVisible(false);
    pages->addTab(loose, QStringLiteral("yanlış")); // the sheet's own caption and visibility win
    EXPECT_EQ(loose->pageControl(), pages.get());
    // Index 3 follows the three sheets from SetUp.
    EXPECT_EQ(pages->tabText(3), QStringLiteral("Ekler"));
    EXPECT_FALSE(pages->isTabVisible(3));
    // removeTab detaches the sheet again, and the test then deletes it itself.
    pages->removeTab(3);
    EXPECT_EQ(loose->pageControl(), nullptr);
    delete loose;
}

// The tab shown or hidden for each sheet, and the index of the sheet made active before any tab is
// hidden.
struct VisibilityCase
{
    std::array<bool, 3> tabs;
    int active;
};

// Lets gtest print a case readably. Bools stream as digits, so {false, true, false} with active 1
// prints as "tabs 010, active 1".
void PrintTo(const VisibilityCase &c, std::ostream *os)
{
    *os << "tabs " << c.tabs[0] << c.tabs[1] << c.tabs[2] << ", active " << c.active;
}

class PageControlVisibility : public PageControlTest, public ::testing::WithParamInterface<VisibilityCase>
{
};

TEST_P(PageControlVisibility, ShowsOnlyTheVisibleTabsAndKeepsTheActiveSheet)
{
    const VisibilityCase c = GetParam();
    pages->setActiveSheet(sheet[c.active]);
    // Measured while the bar is still shown. It is used below as the band the page should move up
    // into once the bar is gone.
    const int barHeight = pages->tabBar()->height();
    ASSERT_GT(barHeight, 0);
    // The spy starts after setActiveSheet, so the switch made while preparing the case is not
    // counted.
    QSignalSpy changed(pages.get(), &PageControl::activeSheetChanged);

    for (int i = 0; i < 3; ++i)
        sheet[i]->setTabVisible(c.tabs[i]);

    const bool any = c.tabs[0] || c.tabs[1] || c.tabs[2];
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->tabBar()->isTabVisible(i), c.tabs[i]) << i;
        EXPECT_EQ(sheet[i]->tabVisible(), c.tabs[i]) << i;
    }
    EXPECT_EQ(pages->tabsVisible(), any);
    EXPECT_EQ(pages->tabBar()->isVisible(), any);
    EXPECT_EQ(pages->activeSheet(), sheet[c.active]) << "hiding tabs never switches the page";
    EXPECT_TRUE(sheet[c.active]->isVisible());
    EXPECT_EQ(changed.count(), 0);
    if (!any) {
        // With every tab hidden, the page's top must lie above half the old bar height, which
        // shows it has moved into the bar's space.
        EXPECT_LT(sheet[c.active]->mapTo(pages.get(), QPoint(0, 0)).y(), barHeight / 2)
            << "no empty band is left where the tabs were";
    }
}

// The second case makes active a sheet whose own tab is hidden, the fourth hides every tab, and
// the last hides none.
INSTANTIATE_TEST_SUITE_P(Tabs, PageControlVisibility,
                         ::testing::Values(VisibilityCase{{false, true, false}, 1},
                                           VisibilityCase{{false, true, false}, 0},
                                           VisibilityCase{{true, false, true}, 1},
                                           VisibilityCase{{false, false, false}, 2},
                                           VisibilityCase{{true, true, true}, 2}));

// setTabsVisible acts on every sheet at once. false hides the bar and clears each sheet's
// tabVisible, and true brings every tab back.
TEST_F(PageControlTest, SetTabsVisibleHidesAndShowsTheWholeBar)
{
    const int barHeight = pages->tabBar()->height();
    pages->setTabsVisible(false);
    EXPECT_FALSE(pages->tabBar()->isVisible());
    EXPECT_LT(sheet[0]->mapTo(pages.get(), QPoint(0, 0)).y(), barHeight / 2);
    for (TabSheet *s : pages->sheets())
        EXPECT_FALSE(s->tabVisible());
    EXPECT_TRUE(sheet[0]->isVisible());

    pages->setTabsVisible(true);
    EXPECT_TRUE(pages->tabBar()->isVisible());
    // With the bar back, each page's top lies at or below the bar's bottom edge.
    EXPECT_GE(sheet[0]->mapTo(pages.get(), QPoint(0, 0)).y(), pages->tabBar()->geometry().bottom())
        << "the pages make room for the bar again";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages->tabBar()->isTabVisible(i));
    EXPECT_EQ(pages->activeSheet(), sheet[0]);
}

TEST_F(PageControlTest, SwitchingTheActiveSheetSignalsOnceEvenToAHiddenTab)
{
    QSignalSpy changed(pages.get(), &PageControl::activeSheetChanged);
    // The third tab is hidden first, so the switch below goes to a sheet the user could not click.
    sheet[2]->setTabVisible(false);

    pages->setActiveSheet(sheet[2]);
    ASSERT_EQ(changed.count(), 1);
    // takeFirst removes the recorded emission, so the next count starts from zero again.
    EXPECT_EQ(changed.takeFirst().at(0).value<TabSheet *>(), sheet[2]);
    EXPECT_EQ(pages->activeSheet(), sheet[2]);
    EXPECT_TRUE(sheet[2]->isVisible());
    EXPECT_FALSE(sheet[0]->isVisible());

    pages->setActiveSheet(sheet[2]);
    EXPECT_EQ(changed.count(), 0) << "no signal without a change";

    // The user clicks the "Adres" tab.
    QTabBar *bar = pages->tabBar();
    // Tab 1 stays the "Adres" tab even though tab 2 is hidden. The click lands at the centre of
    // its rectangle.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<TabSheet *>(), sheet[1]);
    EXPECT_EQ(pages->activeSheet(), sheet[1]);
}

// ---------------------------------------------------------------- OfficePager

class OfficePagerTest : public ::testing::Test
{
protected:
    // These are the same three pages as in the PageControl fixture, added through addPage, which
    // is expected to return each page's index.
    void SetUp() override
    {
        pager = std::make_unique<OfficePager>();
        for (int i = 0; i < 3; ++i) {
            page[i] = new PagerPage(QLatin1String(Names[i]), QString::fromUtf16(Captions[i]));
            EXPECT_EQ(pager->addPage(page[i]), i);
        }
        pager->resize(400, 300);
        pager->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pager.get()));
    }

    void TearDown() override
    {
        pager.reset();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    std::unique_ptr<OfficePager> pager;
    std::array<PagerPage *, 3> page{};
};

class OfficePagerVisibility : public OfficePagerTest, public ::testing::WithParamInterface<VisibilityCase>
{
};

// The button row follows the same rules: each page's button follows its tab visibility, and the
// row hides when no button is left.
TEST_P(OfficePagerVisibility, ShowsOnlyTheVisibleButtonsAndKeepsTheActivePage)
{
    const VisibilityCase c = GetParam();
    pager->setActivePage(page[c.active]);
    QSignalSpy changed(pager.get(), &OfficePager::activePageChanged);

    for (int i = 0; i < 3; ++i)
        page[i]->setTabVisible(c.tabs[i]);

    const bool any = c.tabs[0] || c.tabs[1] || c.tabs[2];
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pager->pageButton(page[i])->isVisible(), c.tabs[i]) << i;
    EXPECT_EQ(pager->tabsVisible(), any);
    EXPECT_EQ(pager->buttonRow()->isVisible(), any);
    EXPECT_EQ(pager->activePage(), page[c.active]);
    EXPECT_TRUE(page[c.active]->isVisible());
    EXPECT_EQ(changed.count(), 0);
    if (!any) {
        // Processes pending events so the layout settles after the row is hidden. The page must
        // then start within 2 pixels of the top.
        QTest::qWait(0);
        EXPECT_LE(page[c.active]->mapTo(pager.get(), QPoint(0, 0)).y(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, OfficePagerVisibility,
                         ::testing::Values(VisibilityCase{{false, true, false}, 1},
                                           VisibilityCase{{false, true, false}, 0},
                                           VisibilityCase{{false, false, false}, 2},
                                           VisibilityCase{{true, true, true}, 2}));

TEST_F(OfficePagerTest, PageButtonsSwitchPagesAndSignal)
{
    EXPECT_EQ(pager->pages(), QList<PagerPage *>({page[0], page[1], page[2]}));
    EXPECT_EQ(pager->pageByName(QStringLiteral("notlar")), page[2]);
    EXPECT_EQ(page[1]->pager(), pager.get());
    EXPECT_EQ(pager->activePage(), page[0]);
    // The first page added is active, and its button is checked.
    EXPECT_TRUE(pager->pageButton(page[0])->isChecked());
    EXPECT_EQ(pager->pageButton(page[1])->text(), QStringLiteral("Adres"));
    page[1]->setCaption(QStringLiteral("İletişim"));
    EXPECT_EQ(pager->pageButton(page[1])->text(), QStringLiteral("İletişim"));

    QSignalSpy changed(pager.get(), &OfficePager::activePageChanged);
    QTest::mouseClick(pager->pageButton(page[1]), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<PagerPage *>(), page[1]);
    EXPECT_TRUE(page[1]->isVisible());
    EXPECT_TRUE(pager->pageButton(page[1])->isChecked());
    // Only the active page's button stays checked.
    EXPECT_FALSE(pager->pageButton(page[0])->isChecked());

    page[2]->setTabVisible(false);
    pager->setActivePage(page[2]);
    ASSERT_EQ(changed.count(), 1) << "a page with a hidden button can still be made active";
    EXPECT_EQ(changed.takeFirst().at(0).value<PagerPage *>(), page[2]);
    EXPECT_TRUE(page[2]->isVisible());
    // Setting the page that is already active emits nothing.
    pager->setActivePage(page[2]);
    EXPECT_EQ(changed.count(), 0);

    pager->setTabsVisible(false);
    EXPECT_FALSE(pager->buttonRow()->isVisible());
    // Turning the row back on shows every button, including page[2]'s, which was hidden on its own
    // earlier.
    pager->setTabsVisible(true);
    for (PagerPage *p : pager->pages())
        EXPECT_TRUE(pager->pageButton(p)->isVisible());
}

} // namespace
