// The service-call screens laid out as a user sees them: the open-call summary's header
// and bars apart at any size, and the call list's filters whole in an 800 px window.
#include "ServisTest.h"

#include "app/uAna.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/LookupComboBox.h"
#include "data/uDmGenel.h"
#include "servis/uAcikCagrilar.h"
#include "servis/uCagriListesi.h"
#include "servis/uServisModulu.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

const QDateTime Simdi(QDate(2026, 5, 18), QTime(10, 0));

class CagriYerlesimi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        veri.kur(con());
    }
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        ana().hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    SqlConnection &con() { return program.dmGenel->con; }
    void komut(const char *ad)
    {
        QAction *a = ana().findChild<QAction *>(QLatin1String(ad));
        ASSERT_NE(a, nullptr) << ad;
        a->trigger();
    }
    // Calls in two states, one of them late.
    void cagrilarAc()
    {
        saat.ayarla(Simdi.addSecs(-3 * 3600));
        Servis::cagriAc(con(), veri.cagri(), veri.kullanici);
        const int atanan = Servis::cagriAc(con(), veri.cagri(), veri.kullanici).id;
        Servis::teknisyenAta(con(), Servis::cagriOku(con(), atanan), veri.teknisyen1, QString(), veri.kullanici);
        saat.ayarla(Simdi);
    }

    TestSeams seams;
    TestProgram program;
    ServisVerisi veri;
    SabitSaat saat{Simdi};
};

// The header with its whole text, apart from every bar; the bars inside the widget and
// above "Yenile". Checked as soon as the counts are read: a paint may come before the
// event loop runs again.
void yerlesimSaglam(const TAcikCagrilar &ozet, const char *boyut)
{
    SCOPED_TRACE(boyut);
    const QRect baslik = ozet.lblOzet->geometry();
    EXPECT_GE(baslik.height(), ozet.lblOzet->sizeHint().height()) << "the header shows its whole text";
    const QRect gereken(baslik.topLeft(), ozet.lblOzet->sizeHint());
    for (int i = 0; i < ozet.cubukSayisi(); ++i) {
        const QRect cubuk = ozet.cubukAlani(i);
        EXPECT_FALSE(baslik.intersects(cubuk)) << "bar " << i;
        EXPECT_FALSE(gereken.intersects(cubuk)) << "bar " << i;
        EXPECT_TRUE(ozet.rect().contains(cubuk)) << "bar " << i;
        EXPECT_LT(cubuk.bottom(), ozet.btnYenile->geometry().top()) << "bar " << i;
        EXPECT_GE(cubuk.height(), 8) << "bar " << i;
    }
}

TEST_F(CagriYerlesimi, TheSummaryHeaderStaysClearOfTheBarsAtAnySize)
{
    cagrilarAc();
    ana().show();
    QCoreApplication::processEvents();
    TAcikCagrilar *panel = AcikCagriOzeti();
    ASSERT_NE(panel, nullptr);
    const QSize varsayilan = panel->size();
    ASSERT_FALSE(varsayilan.isEmpty());

    for (const auto &[ad, boyut] : {std::pair{"default size", varsayilan}, std::pair{"small size", QSize(60, 40)}}) {
        // A summary on show before its counts come, as at the start.
        TAcikCagrilar ozet;
        ozet.resize(boyut);
        ozet.show();
        QCoreApplication::processEvents();
        ozet.yenile();
        ASSERT_EQ(ozet.lblOzet->text(), QStringLiteral("Açık Çağrılar: 2\nGecikmiş: 1"));
        ASSERT_EQ(ozet.cubukSayisi(), 3);
        yerlesimSaglam(ozet, ad);

        // Painted where they are said to be: bar colour in the first bar, none in the header.
        QCoreApplication::processEvents();
        const QImage resim = ozet.grab().toImage();
        const auto cubukRengiVar = [&resim](const QRect &alan) {
            for (int y = alan.top(); y <= alan.bottom(); ++y)
                for (int x = alan.left(); x <= alan.right(); ++x)
                    if (resim.pixelColor(x, y) == QColor(70, 130, 200))
                        return true;
            return false;
        };
        EXPECT_TRUE(cubukRengiVar(ozet.cubukAlani(0))) << ad;
        EXPECT_FALSE(cubukRengiVar(ozet.lblOzet->geometry())) << ad;
        ozet.hide();
    }
    // The docked one, as the program shows it.
    yerlesimSaglam(*panel, "docked");
}

TEST_F(CagriYerlesimi, AtEightHundredPixelsEveryFilterIsWholeAndApart)
{
    ana().show();
    ana().resize(800, 600);
    komut("btnBarCagriListesi");
    QCoreApplication::processEvents();
    EXPECT_LE(ana().minimumSizeHint().width(), 800) << "the main window fits an 800 px screen";
    EXPECT_LE(ana().width(), 800);

    TCagriListesi *l = ServisGorunumu()->frmCagriListesi;
    QList<QWidget *> kontroller{l->btnAcik, l->btnBenim,    l->btnGecikenler, l->btnBugun, l->cbTarih,
                                l->edtTarihBas, l->edtTarihBit, l->lcTeknisyen,   l->lcDurum,  l->btnYenile};
    for (QLabel *etiket : l->pnlFiltre->findChildren<QLabel *>())
        if (etiket->isVisible())
            kontroller << etiket;
    // The part of the main window the list is shown in.
    const QRect gorunen(ServisGorunumu()->mapTo(&ana(), QPoint()), ServisGorunumu()->size());
    const QRect pencere = ana().rect().intersected(QRect(ana().pnlAna->mapTo(&ana(), QPoint()), ana().pnlAna->size()));
    QList<QRect> alanlar;
    for (QWidget *k : kontroller) {
        const QString ad = k->objectName().isEmpty() ? static_cast<QLabel *>(k)->text() : k->objectName();
        SCOPED_TRACE(ad.toStdString());
        ASSERT_TRUE(k->isVisible());
        EXPECT_LE(k->sizeHint().width(), k->width()) << "its whole text";
        EXPECT_LE(k->sizeHint().height(), k->height());
        const QRect alan(k->mapTo(&ana(), QPoint()), k->size());
        EXPECT_TRUE(gorunen.contains(alan));
        EXPECT_TRUE(pencere.contains(alan)) << "inside the window, not under the summary";
        for (const QRect &diger : std::as_const(alanlar))
            EXPECT_FALSE(alan.intersects(diger));
        alanlar << alan;
    }
    EXPECT_GT(l->grCagri->height(), 100) << "the calls keep the room below";

    // A technician's own list hides the technician box with its caption.
    TCagriListesi teknisyenin;
    teknisyenin.setSabitTeknisyen(veri.teknisyen1);
    teknisyenin.resize(520, 300);
    teknisyenin.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(teknisyenin.lcTeknisyen->isVisible());
    for (const QLabel *etiket : teknisyenin.pnlFiltre->findChildren<QLabel *>())
        EXPECT_FALSE(etiket->isVisible() && etiket->text() == QStringLiteral("Teknisyen:")) << "no caption without its box";
    teknisyenin.hide();
}

} // namespace
