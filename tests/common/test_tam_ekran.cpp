// The full-screen viewer on a scanned invoice, reached as the user reaches it (a picture
// added to the invoice window, then a double click): it opens fitted, shows the page
// pixel for pixel on "Gerçek Boyut (1:1)" with scrolling, zooms with Ctrl+wheel and
// goes back to the whole page; each showing starts fitted again.
#include "common/uTamEkran.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/PictureView.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"
#include "systems/uFrmFatura.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A scanned A4 page at 150 dpi whose every pixel has a colour of its own, so that what is
// shown can be traced back to the page.
QImage taranmisSayfa()
{
    QImage sayfa(QSize(1240, 1754), QImage::Format_RGB32);
    for (int y = 0; y < sayfa.height(); ++y) {
        for (int x = 0; x < sayfa.width(); ++x)
            sayfa.setPixel(x, y, qRgb(x % 256, y % 256, ((x / 256) << 4) | (y / 256)));
    }
    return sayfa;
}

void tekerlek(QWidget *widget, const QPoint &nokta, int adim, Qt::KeyboardModifiers tuslar)
{
    QWheelEvent olay(QPointF(nokta), widget->mapToGlobal(QPointF(nokta)), QPoint(), QPoint(0, 120 * adim),
                     Qt::NoButton, tuslar, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &olay);
}

void fare(QWidget *widget, QEvent::Type tur, const QPoint &nokta)
{
    QMouseEvent olay(tur, QPointF(nokta), widget->mapToGlobal(QPointF(nokta)),
                     tur == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                     tur == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &olay);
}

void ciftTikla(QWidget *widget)
{
    QTest::mouseDClick(widget, Qt::LeftButton);
}

class TamEkran : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program.storeConnection();
        program.start();
        const QString yol = dir.filePath(QStringLiteral("fatura-tarama.png"));
        ASSERT_TRUE(sayfa.save(yol, "PNG"));
        FileDialog::setNextFileName(yol);
        program.fatura->btnFotoEkle->click();
        ASSERT_EQ(program.fatura->imgFatura->image(), sayfa);
    }
    void TearDown() override { EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty()); }

    TTamEkran &tam() { return *program.tamEkran; }
    PictureView &gorunum() { return *program.tamEkran->ImageEnView1; }
    // Whether the viewer shows the page's pixel `sayfada` on the screen, one to one, where
    // the page is placed now (scrolled, or centred where it is narrower than the screen).
    bool gosterir(const QPoint &sayfada)
    {
        const QPoint ekranda = gorunum().pictureRect().topLeft() + sayfada;
        if (!gorunum().viewArea().contains(ekranda))
            return false;
        return gorunum().grab().toImage().pixel(ekranda) == sayfa.pixel(sayfada);
    }

    const QImage sayfa = taranmisSayfa();
    QTemporaryDir dir;
    TestSeams seams;
    TestProgram program;
};

TEST_F(TamEkran, OneToOneFromTheWholePageStartsAtTheHeadOfThePage)
{
    bool bitti = false;
    ModalHelper helper([&](QWidget *) {
        ASSERT_TRUE(gorunum().isFitted());
        QTest::mouseClick(tam().btnGercekBoyut, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(gorunum().zoomFactor(), 1.0);
        // A document is read from its head: the top left corner is on the screen, as it was.
        EXPECT_EQ(gorunum().scrollPosition(), QPoint(0, 0));
        EXPECT_TRUE(gosterir(QPoint(0, 0)));
        EXPECT_TRUE(gosterir(QPoint(200, 150)));

        // Zoomed on from further down, 1:1 again keeps the place being read.
        gorunum().setScrollPosition(QPoint(0, 400));
        QTest::mouseClick(tam().btnYakinlastir, Qt::LeftButton);
        QTest::mouseClick(tam().btnGercekBoyut, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(gorunum().zoomFactor(), 1.0);
        EXPECT_NEAR(gorunum().scrollPosition().y(), 400, 2);
        ciftTikla(&gorunum());
        bitti = true;
    });
    ciftTikla(program.fatura->imgFatura);
    EXPECT_TRUE(helper.done());
    EXPECT_TRUE(bitti);
}

TEST_F(TamEkran, AScannedInvoiceCanBeReadPixelForPixelAndFittedAgain)
{
    ModalHelper helper([&](QWidget *modal) {
        ASSERT_EQ(modal, &tam());
        // It opens with the whole page on the screen.
        EXPECT_TRUE(gorunum().isFitted());
        EXPECT_LT(gorunum().zoomFactor(), 1.0);
        EXPECT_TRUE(tam().btnSigdir->isChecked());
        EXPECT_TRUE(tam().lblYakinlik->text().startsWith(QStringLiteral("Sığdırıldı (%")))
            << tam().lblYakinlik->text().toStdString();
        EXPECT_EQ(tam().GradientLabel1->text(),
                  QStringLiteral("Normal Ekran için: <Mouse Sol Tuşunu Çift Tıklayın>"));

        // "Gerçek Boyut (1:1)": every pixel of the page, with scroll bars to reach the rest.
        EXPECT_EQ(tam().btnGercekBoyut->text(), QStringLiteral("Gerçek Boyut (1:1)"));
        QTest::mouseClick(tam().btnGercekBoyut, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(gorunum().zoomFactor(), 1.0);
        EXPECT_EQ(tam().lblYakinlik->text(), QStringLiteral("%100"));
        EXPECT_TRUE(tam().btnGercekBoyut->isChecked());
        EXPECT_FALSE(tam().btnSigdir->isChecked());
        ASSERT_TRUE(gorunum().verticalScrollBar()->isVisible());
        gorunum().setScrollPosition(QPoint(0, 0));
        EXPECT_TRUE(gosterir(QPoint(0, 0)));
        EXPECT_TRUE(gosterir(QPoint(200, 150)));
        const QPoint sonSatir(gorunum().viewArea().width() / 2 - gorunum().pictureRect().left(), 1753);
        EXPECT_FALSE(gosterir(sonSatir)) << "the foot of the page is below the screen";

        // Dragged up, the lower part of the page comes into view; the viewer stays open.
        fare(&gorunum(), QEvent::MouseButtonPress, QPoint(300, 300));
        fare(&gorunum(), QEvent::MouseMove, QPoint(300, 100));
        fare(&gorunum(), QEvent::MouseButtonRelease, QPoint(300, 100));
        EXPECT_EQ(gorunum().scrollPosition().y(), 200);
        EXPECT_TRUE(gosterir(QPoint(60, 210)));
        gorunum().setScrollPosition(QPoint(0, gorunum().verticalScrollBar()->maximum()));
        EXPECT_TRUE(gosterir(QPoint(60, 1753))) << "the foot of the page is reached";
        EXPECT_TRUE(tam().isVisible());

        // The wheel scrolls; Ctrl+wheel zooms.
        gorunum().setScrollPosition(QPoint(0, 0));
        const int once = gorunum().scrollPosition().y();
        tekerlek(&gorunum(), QPoint(100, 100), -1, Qt::NoModifier);
        EXPECT_GT(gorunum().scrollPosition().y(), once);
        EXPECT_DOUBLE_EQ(gorunum().zoomFactor(), 1.0);
        tekerlek(&gorunum(), QPoint(100, 100), 1, Qt::ControlModifier);
        EXPECT_EQ(tam().lblYakinlik->text(), QStringLiteral("%125"));
        QTest::mouseClick(tam().btnUzaklastir, Qt::LeftButton);
        EXPECT_EQ(tam().lblYakinlik->text(), QStringLiteral("%100"));
        QTest::mouseClick(tam().btnYakinlastir, Qt::LeftButton);
        EXPECT_EQ(tam().lblYakinlik->text(), QStringLiteral("%125"));

        // "Ekrana Sığdır" brings the whole page back.
        QTest::mouseClick(tam().btnSigdir, Qt::LeftButton);
        EXPECT_TRUE(gorunum().isFitted());
        EXPECT_FALSE(gorunum().verticalScrollBar()->isVisible());
        EXPECT_EQ(gorunum().pictureRect(), PictureView::fittedRect(sayfa.size(), gorunum().viewArea()));

        // Left at 1:1, the viewer closes on a double click as before.
        QTest::mouseClick(tam().btnGercekBoyut, Qt::LeftButton);
        ciftTikla(&gorunum());
    });
    ciftTikla(program.fatura->imgFatura);
    EXPECT_TRUE(helper.done());
    EXPECT_FALSE(tam().isVisible());
    EXPECT_EQ(program.fatura->imgFatura->image(), sayfa) << "the invoice keeps its picture";

    // The next showing starts fitted again.
    bool sigdirilmis = false;
    ModalHelper ikinci([&](QWidget *) {
        sigdirilmis = gorunum().isFitted() && !gorunum().verticalScrollBar()->isVisible();
        QTest::keyClick(&tam(), Qt::Key_Escape);
    });
    ciftTikla(program.fatura->imgFatura);
    EXPECT_TRUE(ikinci.done());
    EXPECT_TRUE(sigdirilmis);
}

// The commands say in Turkish what they do and how to reach them from the keyboard and the wheel.
TEST_F(TamEkran, TheZoomCommandsHaveTurkishCaptionsTipsAndKeys)
{
    const struct
    {
        QToolButton *dugme;
        const char *metin;
        const char *ipucu;
        QKeySequence tus;
    } komutlar[] = {
        {tam().btnSigdir, "Ekrana Sığdır", "Resmin tamamını ekrana sığdırır (Ctrl+0).",
         QKeySequence(Qt::CTRL | Qt::Key_0)},
        {tam().btnGercekBoyut, "Gerçek Boyut (1:1)",
         "Resmi gerçek boyutunda gösterir; kaydırma çubuklarıyla, fare tekerleğiyle ya da resmi "
         "sürükleyerek gezebilirsiniz (Ctrl+1).",
         QKeySequence(Qt::CTRL | Qt::Key_1)},
        {tam().btnYakinlastir, "Yakınlaştır", "Yakınlaştırır (Ctrl++ ya da Ctrl basılıyken fare tekerleği).",
         QKeySequence(QKeySequence::ZoomIn)},
        {tam().btnUzaklastir, "Uzaklaştır", "Uzaklaştırır (Ctrl+- ya da Ctrl basılıyken fare tekerleği).",
         QKeySequence(QKeySequence::ZoomOut)},
    };
    for (const auto &komut : komutlar) {
        EXPECT_EQ(komut.dugme->text(), QString::fromUtf8(komut.metin));
        EXPECT_EQ(komut.dugme->toolTip(), QString::fromUtf8(komut.ipucu));
        EXPECT_EQ(komut.dugme->defaultAction()->shortcut(), komut.tus) << komut.metin;
    }
    EXPECT_EQ(tam().lblIpucu->text(),
              QStringLiteral("Ctrl + tekerlek: yakınlaştır/uzaklaştır · Tekerlek ya da sürükleme: kaydır"));

    // With no picture there is nothing to zoom.
    PictureView bos;
    ModalHelper helper([&](QWidget *) {
        EXPECT_FALSE(tam().btnGercekBoyut->isEnabled());
        EXPECT_FALSE(tam().btnYakinlastir->isEnabled());
        EXPECT_TRUE(tam().lblYakinlik->text().isEmpty());
        QTest::keyClick(&tam(), Qt::Key_Escape);
    });
    SetTamEkranGoster(&bos);
    EXPECT_TRUE(helper.done());
}

} // namespace
