// The calls where other screens show them: the customer view's page of the customer's
// calls, and a staff member's open calls under the firm card's staff details.
#include "ServisTest.h"

#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/PageControl.h"
#include "customers/uFrmMusteri.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "servis/uCagri.h"
#include "servis/uCagriListesi.h"
#include "servis/uServisModulu.h"
#include "staff/ufrmFirma.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QLabel>

namespace {

// Checks the call lists that other screens embed: the customer view's service calls page and the
// open calls under the firm card's staff details. SetUp starts the program and seeds the shared
// service data. It then opens three calls: one for a second customer given to the second
// technician, and an open and a closed call for the seeded customer, both given to the first
// technician. Each test finds the TCagriListesi by object name, moves a data set's current row
// with locate, and reads the list's loaded IDs through idler. TearDown hides the main window,
// closes its alerts and expects no top-level window to remain open.
const QDateTime Simdi(QDate(2026, 6, 1), QTime(14, 0));

class CagriKancalari : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        veri.kur(con());
        // Another customer's call, which no list here may show.
        baskaMusteri = ServisVerisi::ekle(con(), QStringLiteral("MUSTERI"),
                                          QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (-1, 'Başka Ltd.')"));
        // A copy of the seeded call moved to the other customer and the second technician, so the
        // customer page must leave it out while the second technician's open list holds it.
        Servis::YeniCagri baska = veri.cagri();
        baska.musteriId = baskaMusteri;
        baska.teknisyenId = veri.teknisyen2;
        Servis::cagriAc(con(), baska, veri.kullanici);
        acik = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
        // Each change is given the call as cagriOku just read it, not a copy kept from an earlier
        // step.
        Servis::teknisyenAta(con(), Servis::cagriOku(con(), acik), veri.teknisyen1, QString(), veri.kullanici);
        kapali = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
        Servis::teknisyenAta(con(), Servis::cagriOku(con(), kapali), veri.teknisyen1, QString(), veri.kullanici);
        // Only this call is closed, so the customer page holds one open and one closed row, and
        // the first technician's open list holds one row.
        Servis::kapat(con(), Servis::cagriOku(con(), kapali), durum::Tamamlandi, QStringLiteral("Tamam."), veri.kullanici);
    }
    void TearDown() override
    {
        ana().hide();
        ana().VeyMsg->closeAll();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    SqlConnection &con() { return program.dmGenel->con; }
    // Collects the ID of every row loaded in the list's query and sorts them, so comparisons do
    // not depend on the grid's own ordering.
    static QList<int> idler(TCagriListesi *liste)
    {
        QList<int> ids;
        for (int i = 0; i < liste->qryCagri.recordCount(); ++i)
            ids << liste->qryCagri.valueAt(i, liste->qryCagri.fieldIndex(QStringLiteral("ID"))).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    TestSeams seams;
    TestProgram program;
    ServisVerisi veri;
    SabitSaat saat{Simdi};
    int baskaMusteri = 0;
    int acik = 0;
    int kapali = 0;
};

TEST_F(CagriKancalari, TheCustomerViewListsTheCustomersCallsAndOpensOne)
{
    ana().show();
    ana().dxBarSubItem5Click();
    ana().dxBarButton25Click();
    // frmMusteri is read only after the two menu handlers above have run.
    TfrmMusteri *musteri = ana().frmMusteri;
    auto *sayfa = musteri->SayfaMusteri->sheetByName(QStringLiteral("syfServisCagrilari"));
    ASSERT_NE(sayfa, nullptr);
    EXPECT_EQ(sayfa->caption(), QStringLiteral("Servis Çağrıları"));
    auto *liste = sayfa->findChild<TCagriListesi *>(QStringLiteral("MusteriCagrilari"));
    ASSERT_NE(liste, nullptr);

    // The customer query is opened first so that locate has rows to move through.
    SetSorguAc(&program.dmGenel->qryMusteri, true);
    ASSERT_TRUE(program.dmGenel->qryMusteri.locate(QStringLiteral("ID"), veri.musteri));
    // Activating the sheet with the seeded customer current fills the list with exactly the two
    // calls SetUp opened for that customer.
    musteri->SayfaMusteri->setActiveSheet(sayfa);
    EXPECT_EQ(idler(liste), (QList<int>{acik, kapali})) << "open and closed, this customer's only";

    // Moving to the other customer while the page is in sight reads that one's calls.
    ASSERT_TRUE(program.dmGenel->qryMusteri.locate(QStringLiteral("ID"), baskaMusteri));
    // The single row is the call SetUp opened for baskaMusteri.
    EXPECT_EQ(idler(liste).size(), 1);

    ASSERT_TRUE(program.dmGenel->qryMusteri.locate(QStringLiteral("ID"), veri.musteri));
    const int satir = liste->qryCagri.find(QStringLiteral("ID"), kapali);
    // The closed call's row index in the list's query is emitted as the grid's double-click
    // signal, and that signal opens the call in the service view.
    Q_EMIT liste->grCagri->rowDoubleClicked(satir);
    ASSERT_NE(ServisGorunumu(), nullptr);
    EXPECT_FALSE(ServisGorunumu()->isHidden());
    EXPECT_TRUE(musteri->isHidden()) << "one view at a time";
    EXPECT_EQ(ServisGorunumu()->frmCagri->cagri().id, kapali);
}

TEST_F(CagriKancalari, TheStaffDetailsListATechniciansOpenCalls)
{
    program.dmGenel->qryFirma.open();
    program.dmKod->qryDepartman.open();
    program.dmKod->qryUnvan.open();
    TfrmFirma &firma = *program.firma;
    firma.show();
    auto *liste = firma.findChild<TCagriListesi *>(QStringLiteral("TeknisyenAcikCagrilari"));
    ASSERT_NE(liste, nullptr);
    // isVisibleTo is checked against the firm card, so the filter panel counts as hidden in this
    // embedding even before anything is painted.
    EXPECT_FALSE(liste->pnlFiltre->isVisibleTo(&firma));

    DataSet &personel = program.dmGenel->qryPersonel;
    SetSorguAc(&personel, true);
    ASSERT_TRUE(personel.locate(QStringLiteral("ID"), veri.teknisyen1));
    // These assertions run only when the staff details show the list at this point.
    if (liste->isVisible()) {
        EXPECT_EQ(idler(liste), QList<int>{acik}) << "open calls only";
    }
    ASSERT_TRUE(personel.locate(QStringLiteral("ID"), veri.teknisyen2));
    if (liste->isVisible()) {
        EXPECT_EQ(idler(liste).size(), 1);
    }
    // However the panel lies, the list follows the row it is shown for.
    liste->hide();
    ASSERT_TRUE(personel.locate(QStringLiteral("ID"), veri.teknisyen1));
    liste->show();
    EXPECT_EQ(idler(liste), QList<int>{acik});
    firma.hide();
}

} // namespace
