// The main window around the screens: hosted views, leaving the program with
// unsaved changes, the backstage commands, skins and the stored bar layout.
#include "app/uAna.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/Backstage.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/Ribbon.h"
#include "controls/widgets/Skins.h"
#include "controls/widgets/TaskDialog.h"
#include "customers/uFrmMusteri.h"
#include "data/kvVeyRegistry.h"
#include "data/uDmGenel.h"
#include "products/uKodTablolari.h"
#include "staff/ufrmGenel.h"
#include "systems/uFrmFatura.h"
#include "systems/uFrmSistem.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Fixture: each test gets a freshly started program whose connection settings were stored
// beforehand, with the main window's loop-ending hook captured so that exit commands can be
// observed.
class Shell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings must be stored before start(); without them, start shows the connection
        // dialog, as the startup tests show.
        program.storeConnection();
        program.start();
        // Replaces the hook that ends the message loop, so an exit command records its code here
        // instead of ending the test process.
        ana().setDonguBitir([this](int code) { loopEnded = code; });
    }
    TfrmAna &ana() { return *program.ana; }
    DataSet &musteri() { return program.dmGenel->qryMusteri; }

    // Declared before program, so seams are constructed before the program is built and destroyed
    // after it, as members follow declaration order.
    TestSeams seams;
    TestProgram program;
    // A value of -1 means no exit was requested; any other value is the code passed to the hook.
    int loopEnded = -1;
};

TEST_F(Shell, ShowsOneHostedViewAtATime)
{
    // Start shows the product registration module. The test then switches twice, so it checks that
    // a view that was shown gets hidden, not merely that one was never shown.
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmUrunKayit);
    ana().show();
    ana().FrameGoster(TFrameModul::fmKodTablolari);
    ana().FrameGoster(TFrameModul::fmMusteri);
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmMusteri);
    EXPECT_TRUE(ana().frmMusteri->isVisible());
    EXPECT_FALSE(ana().frmKodTablolari->isVisible());
    // Hosted views are placed inside pnlAna rather than opened as separate windows.
    EXPECT_EQ(ana().frmMusteri->parentWidget(), ana().pnlAna);
    ana().hide();
}

TEST_F(Shell, TheCodeTablesViewHidesItsPageTabs)
{
    EXPECT_FALSE(ana().frmKodTablolari->SayfaUrunGrubu->tabBar()->isVisible());
}

TEST_F(Shell, CustomerSaveFollowsTheQueryState)
{
    // Prepares the customer lists; the save button then follows the query state: disabled in
    // Browse, enabled during an append, and disabled again after cancel.
    ana().dxBarSubItem5Click();
    EXPECT_FALSE(ana().frmMusteri->btnMusteriKaydet->isEnabled());
    musteri().append();
    EXPECT_TRUE(ana().frmMusteri->btnMusteriKaydet->isEnabled());
    musteri().cancel();
    EXPECT_FALSE(ana().frmMusteri->btnMusteriKaydet->isEnabled());
}

// One row of the close-prompt table: the queued dialog answer, whether FormCloseQuery lets the
// window close, and the customer query state expected if it stays.
struct CloseCase
{
    int answer;
    bool closes;
    // Only checked when closes is false.
    DataSetState stateAfter;
};

// Prints only the answer, so failure output names the case briefly.
void PrintTo(const CloseCase &c, std::ostream *os)
{
    *os << "answer " << c.answer;
}

class ClosePrompt : public Shell, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(ClosePrompt, AnUnsavedCustomerIsAskedAbout)
{
    ana().dxBarSubItem5Click();
    // Opens the lists and then the customer view, so the pending insert belongs to a view that is
    // built.
    ana().dxBarButton25Click();
    musteri().append();
    // A complete customer, so that "Kaydet" can save it.
    musteri().setValue(QStringLiteral("MUSTERI_AD"), QStringLiteral("Kapanışta Kayıt"));
    musteri().setValue(QStringLiteral("MUSTERI_GRUP_ID"), 1);
    musteri().setValue(QStringLiteral("MUSTERI_SAHIP_ID"), 1);
    musteri().setValue(QStringLiteral("TEL"), QStringLiteral("0212 000 00 00"));
    musteri().setValue(QStringLiteral("EMAIL"), QStringLiteral("kapanis@ornek.com.tr"));
    // The queued answer is consumed by the one dialog that FormCloseQuery shows; history() keeps
    // each dialog shown.
    TaskDialog::queueAnswer(GetParam().answer);
    EXPECT_EQ(ana().FormCloseQuery(), GetParam().closes);
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().title, QStringLiteral("Kayıt Değişikliği"));
    EXPECT_EQ(TaskDialog::history().first().buttons,
              (QStringList{QStringLiteral("Kaydet"), QStringLiteral("Kaydetmeden Çık"), QStringLiteral("İptal")}));
    if (GetParam().closes) {
        // Leaving the program disconnects the database, while staying keeps the connection.
        EXPECT_FALSE(program.dmGenel->con.isConnected());
    } else {
        EXPECT_EQ(musteri().state(), GetParam().stateAfter);
        EXPECT_TRUE(program.dmGenel->con.isConnected());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosePrompt,
                         ::testing::Values(CloseCase{100, false, DataSetState::Browse},  // saved, window stays
                                           CloseCase{101, true, DataSetState::Browse},   // discarded, closes
                                           CloseCase{102, false, DataSetState::Insert}), // stays as it was
                         [](const ::testing::TestParamInfo<CloseCase> &info) {
                             // Builds the case names Answer100, Answer101 and Answer102.
                             return "Answer" + std::to_string(info.param.answer);
                         });

TEST_F(Shell, UnsavedChangesElsewhereAreAskedAboutToo)
{
    program.dmGenel->qryArac.open();
    // A pending insert in the vehicle query also triggers the prompt, not only one in the customer
    // query.
    program.dmGenel->qryArac.append();
    program.dmGenel->qryArac.setValue(QStringLiteral("PLAKA"), QStringLiteral("06 TS 001"));
    program.dmGenel->qryArac.setValue(QStringLiteral("MARKA"), QStringLiteral("Ford"));
    program.dmGenel->qryArac.setValue(QStringLiteral("MODEL"), QStringLiteral("Transit"));
    TaskDialog::queueAnswer(102);
    // The exit command goes through the same prompt. Answer 102 keeps the program, so the hook is
    // never called, loopEnded stays -1 and the row stays in Insert.
    ana().btnBarCikisClick();
    EXPECT_EQ(TaskDialog::history().size(), 1) << "the exit command asks before leaving";
    EXPECT_EQ(loopEnded, -1);
    EXPECT_EQ(program.dmGenel->qryArac.state(), DataSetState::Insert);

    // Answer 100 saves the row, but FormCloseQuery still returns false. The count then confirms
    // the row reached table ARAC exactly once.
    TaskDialog::queueAnswer(100);
    EXPECT_FALSE(ana().FormCloseQuery());
    EXPECT_EQ(program.dmGenel->qryArac.state(), DataSetState::Browse);
    EXPECT_EQ(program.dmGenel->con.scalar(QStringLiteral("SELECT COUNT(*) FROM ARAC WHERE PLAKA = '06 TS 001'")).toInt(), 1);
    EXPECT_TRUE(ana().FormCloseQuery()) << "nothing is pending any more";
}

TEST_F(Shell, TheBackstageExitTabIsRefusedAndLeaves)
{
    // Starts as true so the handler's refusal is visible.
    bool allow = true;
    ana().ribbonAnaMenuTabChanging(ana().tabSCikis, &allow);
    EXPECT_FALSE(allow);
    // Choosing the exit tab ends the loop with code 0, in addition to refusing the switch.
    EXPECT_EQ(loopEnded, 0);
    // Reset so the second call shows that the handler leaves other tabs allowed, rather than
    // inheriting the earlier false.
    allow = true;
    ana().ribbonAnaMenuTabChanging(ana().tabSAyarlar, &allow);
    EXPECT_TRUE(allow);
}

// Each item opens its window (what they do: tests/yedek).
TEST_F(Shell, DatabaseGalleryItemsOpenTheirWindows)
{
    // Each button is paired with the object name of the dialog it must open.
    const QList<QPair<QAbstractButton *, QString>> items{{ana().btnVtBaglanti, QStringLiteral("fbaglan")},
                                                         {ana().btnVtYedekle, QStringLiteral("frmYedekleme")},
                                                         {ana().btnVtGeriYukle, QStringLiteral("frmGeriYukleme")}};
    for (const auto &item : items) {
        // Cleared each round, so the check below sees only messages from this button.
        MessageBox::resetTestState();
        QString opened;
        // The action runs on the modal dialog opened by the click, records its name and closes it
        // so that click() returns; done() reports whether the action ran.
        ModalHelper helper([&](QWidget *modal) {
            opened = modal->objectName();
            ModalHelper::closeModal(modal);
        });
        item.first->click();
        EXPECT_TRUE(helper.done());
        EXPECT_EQ(opened, item.second);
        EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    }
}

TEST_F(Shell, TheBarLayoutIsStoredOnceAskedEvenIfTheBoxIsCleared)
{
    using namespace kvVeyRegistry;
    // Choosing the settings tab builds its page first, as
    // SettingsPageIsBuiltWhenItsTabIsFirstChosen shows.
    ana().ribbonAnaMenu->setCurrentTab(ana().tabSAyarlar);
    ana().cbMenuAyarKaydet->click();
    // Checking and then unchecking the box: the first click turns layout saving on, and clearing
    // the box does not turn it off again.
    ana().cbMenuAyarKaydet->click();
    EXPECT_FALSE(ana().cbMenuAyarKaydet->isChecked());
    EXPECT_TRUE(ana().layoutKaydediliyor());
    ana().close();
    // The layout is written on close, so a non-empty HizliErisim value proves the write happened.
    EXPECT_FALSE(RegistryOku(RegistryRoot::CurrentUser, AyarlarBarAnahtari, QStringLiteral("HizliErisim"), QString()).isEmpty());
}

TEST_F(Shell, SkinsChangeFromTheGallery)
{
    EXPECT_EQ(Skins::names().first(), QStringLiteral("Office2010Blue"));
    ana().AnaTemaSkinChanged(QStringLiteral("Office2010Black"));
    EXPECT_EQ(ana().styAna->skinName(), QStringLiteral("Office2010Black"));
    EXPECT_EQ(ana().RibbonAna->colorSchemeName(), QStringLiteral("Office2010Black"));
    // An unknown skin name falls back to Office2013White rather than keeping Office2010Black.
    ana().AnaTemaSkinChanged(QStringLiteral("YokBoyleBirTema"));
    EXPECT_EQ(ana().styAna->skinName(), QStringLiteral("Office2013White"));
    // Sets the skin back to Office2010Blue, the first entry in the list.
    ana().AnaTemaSkinChanged(QStringLiteral("Office2010Blue"));
}

TEST_F(Shell, RibbonCarriesTheCommands)
{
    for (const char *name : {"btnBarCikis", "btnBarHesapMakinesi", "btnPersonelPirim", "btnBarUrunKayit",
                             "dxBarButton25", "dxBarButton26", "btnFirma", "dxBarButton27", "btnBarMarkaT"})
        EXPECT_NE(ana().barAction(QString::fromLatin1(name)), nullptr) << name;
    // The currency command exists on the ribbon but is disabled.
    EXPECT_FALSE(ana().barAction(QStringLiteral("btnBarDovizKuru"))->isEnabled());
    // The card commands whose screens exist are offered; the others stay placeholders.
    for (const char *name : {"dxBarLargeButton2", "dxBarButton16", "dxBarButton23", "dxBarButton24"})
        EXPECT_TRUE(ana().barAction(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(ana().barAction(QStringLiteral("btnBarEkipKarti"))->isEnabled());
    EXPECT_EQ(ana().RibbonAna->currentTab()->objectName(), QStringLiteral("tabUrunYonetim"));
}

} // namespace

namespace {

// The start builds no view and no dialog a session may never open; the first command that
// needs one builds it, bound to the data modules like the others.
TEST_F(Shell, ViewsAndDialogsAreBuiltWhenFirstNeeded)
{
    EXPECT_EQ(ana().frmMusteri.kurulan(), nullptr);
    EXPECT_EQ(ana().frmKodTablolari.kurulan(), nullptr);
    EXPECT_EQ(ana().frmSistemKayit.kurulan(), nullptr);
    // frmGenel and frmFatura are holders outside the main window, yet they are also unbuilt at
    // start.
    EXPECT_EQ(frmGenel.kurulan(), nullptr);
    EXPECT_EQ(frmFatura.kurulan(), nullptr);

    ana().dxBarSubItem5Click();
    EXPECT_EQ(ana().frmMusteri.kurulan(), nullptr) << "preparing the lists needs no view";
    // The customer view is built only here, and frame(fmMusteri) hands out that same instance.
    ana().dxBarButton25Click();
    ASSERT_NE(ana().frmMusteri.kurulan(), nullptr);
    EXPECT_EQ(ana().frame(TFrameModul::fmMusteri), ana().frmMusteri.kurulan());
    EXPECT_TRUE(musteri().isActive());
    // Building one view leaves the others unbuilt.
    EXPECT_EQ(ana().frmKodTablolari.kurulan(), nullptr);
}

// The backstage's settings page too: built when its tab is first chosen, then showing the
// stored row and edits typed since (the row is the data set's, not the page's).
TEST_F(Shell, SettingsPageIsBuiltWhenItsTabIsFirstChosen)
{
    EXPECT_EQ(ana().cxPageControl1, nullptr);
    DataSet &ayarlar = program.dmGenel->qryAyarlar;
    ayarlar.edit();
    // The edit is made before the page exists; the spin edit later shows 321 because it reads the
    // data set's pending row.
    ayarlar.setValue(QStringLiteral("HEDEF_PUAN"), 321);

    ana().ribbonAnaMenu->setCurrentTab(ana().tabSVeriTabani);
    // Choosing a different backstage tab does not build the settings page.
    EXPECT_EQ(ana().cxPageControl1, nullptr);
    ana().ribbonAnaMenu->setCurrentTab(ana().tabSAyarlar);
    ASSERT_NE(ana().cxPageControl1, nullptr);
    EXPECT_EQ(ana().ribbonAnaMenu->currentTab(), ana().tabSAyarlar);
    EXPECT_EQ(ana().cxDBSpinEdit1->value(), 321);

    // The pointer is kept so the second selection can be checked to reuse the same page.
    PageControl *sayfa = ana().cxPageControl1;
    ana().ribbonAnaMenu->setCurrentTab(ana().tabSVeriTabani);
    ana().ribbonAnaMenu->setCurrentTab(ana().tabSAyarlar);
    EXPECT_EQ(ana().cxPageControl1, sayfa) << "built once";
    // Discards the pending HEDEF_PUAN edit.
    ayarlar.cancel();
}

} // namespace
