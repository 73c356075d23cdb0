/*
 * Tests the program's dialog and exit helpers. TaskDialog is tested in test mode, where execute
 * records each call and answers from a queue, and in real runs driven by a ModalHelper callback
 * that inspects and closes the dialog. MessageBox is tested the same two ways, AlertManager
 * through its stacked, self-closing notices, and ProcessExit both with a handler and as a real end
 * of the process. The test modes, queues, histories and exit handler are static state, so the
 * fixture resets them before and after every test and then checks that no top-level window is left
 * open.
 */
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/ProcessExit.h"
#include "controls/widgets/TaskDialog.h"
#include "support/ModalHelper.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class DialogTest : public ::testing::Test
{
protected:
    // Resetting on entry too means a test mode or queue left by an earlier test of the program
    // cannot leak into this one.
    void SetUp() override { resetSeams(); }

    void TearDown() override
    {
        resetSeams();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    // Turns both test modes off, clears their recorded texts, history and queued answers, and
    // restores the default process-exit handler.
    static void resetSeams()
    {
        TaskDialog::setTestMode(false);
        TaskDialog::resetTestState();
        MessageBox::setTestMode(false);
        MessageBox::resetTestState();
        ProcessExit::resetHandler();
    }
};

// Returns "<yok>" for a label that is missing or hidden, so a check can tell a hidden label from
// one showing its text.
QString labelText(QWidget *dialog, const char *name)
{
    auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
    return label && label->isVisible() ? label->text() : QStringLiteral("<yok>");
}

// ---------------------------------------------------------------- TaskDialog

TEST_F(DialogTest, TaskDialogInTestModeRecordsEachCallAndAnswersFromTheQueueInOrder)
{
    // In test mode, execute shows nothing; each call is recorded and answered from the queue in
    // the order the answers were queued.
    TaskDialog::setTestMode(true);
    TaskDialog dialog;
    dialog.setTitle(QStringLiteral("Silme"));
    dialog.setInstruction(QStringLiteral("Kayıt silinsin mi?"));
    dialog.setContent(QStringLiteral("Müşteri: Işık Ltd.\nBu işlem geri alınamaz."));
    dialog.setExpandedText(QStringLiteral("Kayıt no: 42"));
    // Buttons get the results 100, 101 and 102 in the order they are added.
    EXPECT_EQ(dialog.addButton(QStringLiteral("Sil")), 100);
    EXPECT_EQ(dialog.addButton(QStringLiteral("Vazgeç")), 101);
    EXPECT_EQ(dialog.addButton(QStringLiteral("Arşivle")), 102);

    TaskDialog::queueAnswer(102);
    TaskDialog::queueAnswer(100);
    // The queue answers 102 first and 100 second; with the queue empty, the third call returns 0,
    // the result of a closed dialog.
    EXPECT_EQ(dialog.execute(), 102);
    dialog.setContent(QStringLiteral("İkinci soru"));
    EXPECT_EQ(dialog.execute(), 100);
    dialog.clearButtons();
    dialog.addButton(QStringLiteral("Tamam"));
    EXPECT_EQ(dialog.execute(), 0) << "an empty queue answers like a closed dialog";

    // Each record is taken at its call: record 1 shows the content changed before it, and record 2
    // only the button left after clearButtons.
    const QList<TaskDialogRecord> history = TaskDialog::history();
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[0].title, QStringLiteral("Silme"));
    EXPECT_EQ(history[0].instruction, QStringLiteral("Kayıt silinsin mi?"));
    EXPECT_EQ(history[0].content, QStringLiteral("Müşteri: Işık Ltd.\nBu işlem geri alınamaz."));
    EXPECT_EQ(history[0].expandedText, QStringLiteral("Kayıt no: 42"));
    EXPECT_EQ(history[0].buttons, QStringList({"Sil", "Vazgeç", "Arşivle"}));
    EXPECT_EQ(history[1].content, QStringLiteral("İkinci soru"));
    EXPECT_EQ(history[2].buttons, QStringList({"Tamam"}));

    // The reset drops the queued 101 along with the history, so the next call again answers 0.
    TaskDialog::queueAnswer(101);
    TaskDialog::resetTestState();
    EXPECT_TRUE(TaskDialog::history().isEmpty());
    EXPECT_EQ(dialog.execute(), 0) << "reset empties the queue as well";
}

// How the callback ends the dialog: by one of the three buttons or by Escape.
enum class Close
{
    ClickFirst,
    ClickSecond,
    ClickThird,
    Escape
};

// One real run: plain buttons or command links, how the dialog is closed, where it is placed, and
// the result execute must return.
struct RealRunCase
{
    bool commandLinks;
    Close close;
    TaskDialog::Position position;
    int expected;
};

void PrintTo(const RealRunCase &c, std::ostream *os)
{
    *os << (c.commandLinks ? "command links" : "buttons") << ", close " << int(c.close) << ", position " << int(c.position);
}

class TaskDialogRealRun : public DialogTest, public ::testing::WithParamInterface<RealRunCase>
{
};

TEST_P(TaskDialogRealRun, ShowsTheTextsAndReturnsThePressedButtonsResult)
{
    const RealRunCase c = GetParam();
    QWidget owner;
    // The owner is shown at a known place, so the CenterOnOwner cases have a window to centre on.
    owner.setGeometry(20, 20, 300, 200);
    owner.show();

    TaskDialog dialog(&owner);
    dialog.setTitle(QStringLiteral("Servis Kaydı"));
    dialog.setInstruction(QStringLiteral("Değişiklikler kaydedilsin mi?"));
    dialog.setContent(QStringLiteral("Cihaz: Yazıcı\nDurum: Onarımda"));
    dialog.setCommandLinks(c.commandLinks);
    dialog.setPosition(c.position);
    // A newline splits a button into its main text and, on a command link, its description.
    dialog.addButton(QStringLiteral("Kaydet\nDeğişiklikler saklanır."));
    dialog.addButton(QStringLiteral("Kaydetme"));
    dialog.addButton(QStringLiteral("Geri dön"));
    // Result 101 is the second button, which the callback expects to be the default.
    dialog.setDefaultResult(101);

    // The callback runs once the dialog is up. It checks the texts, that content is plain text and
    // that the expander is hidden without an expanded text, gathers the three buttons, then closes
    // the dialog so execute returns.
    ModalHelper helper([&](QWidget *modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Servis Kaydı"));
        EXPECT_EQ(labelText(modal, "instructionLabel"), QStringLiteral("Değişiklikler kaydedilsin mi?"));
        EXPECT_EQ(labelText(modal, "contentLabel"), QStringLiteral("Cihaz: Yazıcı\nDurum: Onarımda"));
        EXPECT_EQ(modal->findChild<QLabel *>(QStringLiteral("contentLabel"))->textFormat(), Qt::PlainText);
        EXPECT_FALSE(modal->findChild<QToolButton *>(QStringLiteral("expander"))->isVisible())
            << "no expander without an expanded text";

        QList<QPushButton *> buttons;
        if (c.commandLinks) {
            const QList<QCommandLinkButton *> links = modal->findChildren<QCommandLinkButton *>();
            for (QCommandLinkButton *link : links)
                buttons.append(link);
            if (links.size() == 3) {
                EXPECT_EQ(links[0]->text(), QStringLiteral("Kaydet"));
                EXPECT_EQ(links[0]->description(), QStringLiteral("Değişiklikler saklanır."));
            }
        } else {
            EXPECT_TRUE(modal->findChildren<QCommandLinkButton *>().isEmpty());
            // Plain buttons are found by object name, button100 to button102, one per result.
            for (int result = 100; result <= 102; ++result)
                buttons.append(modal->findChild<QPushButton *>(QStringLiteral("button%1").arg(result)));
        }
        ASSERT_EQ(buttons.size(), 3);
        EXPECT_TRUE(buttons[1]->isDefault());

        // Centred on the screen means the frame's centre and the available area's centre differ by
        // at most 4 pixels, x and y summed.
        if (c.position == TaskDialog::Position::CenterOnScreen) {
            const QPoint offset =
                modal->frameGeometry().center() - modal->screen()->availableGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 4);
        }

        switch (c.close) {
        case Close::ClickFirst:
            buttons[0]->click();
            break;
        case Close::ClickSecond:
            buttons[1]->click();
            break;
        case Close::ClickThird:
            buttons[2]->click();
            break;
        case Close::Escape:
            QTest::keyClick(modal, Qt::Key_Escape);
            break;
        }
    });

    EXPECT_EQ(dialog.execute(), c.expected);
    EXPECT_TRUE(helper.done());
    EXPECT_TRUE(TaskDialog::history().isEmpty()) << "a real run records nothing";
}

// Escape returns 0 like a closed dialog, while a click returns that button's result: 100, 101 or
// 102.
INSTANTIATE_TEST_SUITE_P(
    Closes, TaskDialogRealRun,
    ::testing::Values(RealRunCase{true, Close::ClickSecond, TaskDialog::Position::CenterOnOwner, 101},
                      RealRunCase{true, Close::ClickFirst, TaskDialog::Position::CenterOnScreen, 100},
                      RealRunCase{false, Close::ClickThird, TaskDialog::Position::CenterOnOwner, 102},
                      RealRunCase{true, Close::Escape, TaskDialog::Position::CenterOnOwner, 0}));

TEST_F(DialogTest, TaskDialogIsBuiltAfreshForEachRun)
{
    TaskDialog dialog;
    dialog.addButton(QStringLiteral("Bir"));
    // Runs the dialog once, counts its command links and closes it. Without a setCommandLinks call
    // the button appears as a command link; the count stays -1 if the callback never ran.
    const auto linkCount = [&] {
        int count = -1;
        ModalHelper helper([&](QWidget *modal) {
            count = int(modal->findChildren<QCommandLinkButton *>().size());
            ModalHelper::closeModal(modal);
        });
        dialog.execute();
        return count;
    };
    EXPECT_EQ(linkCount(), 1);
    dialog.addButton(QStringLiteral("İki"));
    // The button added after the first run appears in the second, so the widgets are built from
    // the current buttons at each execute.
    EXPECT_EQ(linkCount(), 2);
}

// The text and whether the dialog starts expanded are the inputs; the other two fields give
// whether the expander is visible and whether the footer shows on opening.
struct ExpanderCase
{
    const char16_t *expandedText;
    bool expandedByDefault;
    bool expanderShown;
    bool footerShownFirst;
};

void PrintTo(const ExpanderCase &c, std::ostream *os)
{
    *os << (c.expandedByDefault ? "expanded" : "collapsed") << ", text " << QString::fromUtf16(c.expandedText).toStdString();
}

class TaskDialogExpander : public DialogTest, public ::testing::WithParamInterface<ExpanderCase>
{
};

TEST_P(TaskDialogExpander, TogglesTheFooter)
{
    const ExpanderCase c = GetParam();
    TaskDialog dialog;
    dialog.setInstruction(QStringLiteral("Bağlantı kurulamadı"));
    dialog.setExpandedText(QString::fromUtf16(c.expandedText));
    dialog.setExpandedByDefault(c.expandedByDefault);
    dialog.setFooterIcon(TaskDialog::FooterIcon::Error);
    dialog.addButton(QStringLiteral("Tekrar dene"));

    ModalHelper helper([&](QWidget *modal) {
        auto *expander = modal->findChild<QToolButton *>(QStringLiteral("expander"));
        auto *footer = modal->findChild<QWidget *>(QStringLiteral("footer"));
        ASSERT_TRUE(expander && footer);
        EXPECT_EQ(expander->text(), QStringLiteral("Ayrıntılar"));
        EXPECT_EQ(expander->isVisible(), c.expanderShown);
        EXPECT_EQ(footer->isVisible(), c.footerShownFirst);
        // Clicking the expander toggles the footer and changes the dialog's height; the
        // expanded-text label reads "<yok>" while the footer is hidden, and a second click
        // restores the first state.
        if (c.expanderShown) {
            const int heightBefore = modal->height();
            expander->click();
            EXPECT_EQ(footer->isVisible(), !c.footerShownFirst);
            EXPECT_EQ(labelText(modal, "expandedTextLabel"),
                      c.footerShownFirst ? QStringLiteral("<yok>") : QString::fromUtf16(c.expandedText));
            EXPECT_NE(modal->height(), heightBefore) << "the dialog grows and shrinks with its footer";
            expander->click();
            EXPECT_EQ(footer->isVisible(), c.footerShownFirst);
            EXPECT_NE(modal->findChild<QLabel *>(QStringLiteral("footerIcon")), nullptr);
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.execute(), 0);
    EXPECT_TRUE(helper.done());
}

// A collapsed case and an expanded case with text, and an empty text whose expander and footer
// stay hidden although it asks to start expanded.
INSTANTIATE_TEST_SUITE_P(Footers, TaskDialogExpander,
                         ::testing::Values(ExpanderCase{u"Sunucu: 127.0.0.1\nHata kodu: 335544721", false,
                                                        true, false},
                                           ExpanderCase{u"Sunucu: 127.0.0.1", true, true, true},
                                           ExpanderCase{u"", true, false, false}));

// ---------------------------------------------------------------- MessageBox

TEST_F(DialogTest, MessageBoxInTestModeOnlyRecordsTheTexts)
{
    // In test mode, show only appends each text, newlines included, and the reset empties the
    // list.
    MessageBox::setTestMode(true);
    MessageBox::show(QStringLiteral("Kayıt bulunamadı."));
    MessageBox::show(QStringLiteral("İşlem tamamlandı.\nYeni kayıt: 7"));
    EXPECT_EQ(MessageBox::shownTexts(),
              QStringList({"Kayıt bulunamadı.", "İşlem tamamlandı.\nYeni kayıt: 7"}));
    MessageBox::resetTestState();
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

TEST_F(DialogTest, MessageBoxShowsTheTextUnderTheApplicationsNameWithOneTamamButton)
{
    // Outside test mode a real QMessageBox opens. Its title is the application's display name, its
    // text is plain so the markup stays literal, and it has one Tamam button; nothing is recorded.
    ModalHelper helper([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QGuiApplication::applicationDisplayName());
        EXPECT_EQ(box->text(), QStringLiteral("Fiş yazdırıldı <b>2</b>"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        const QList<QAbstractButton *> buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("Tamam"));
        buttons[0]->click();
    });
    MessageBox::show(QStringLiteral("Fiş yazdırıldı <b>2</b>"));
    EXPECT_TRUE(helper.done());
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

// ---------------------------------------------------------------- AlertManager

TEST_F(DialogTest, AlertsStackUpwardAtTheBottomRightSizedToTheirTexts)
{
    AlertManager alerts;
    // A one-minute display time keeps every alert open throughout the checks.
    alerts.setDisplayTime(60000);
    alerts.show(QStringLiteral("Kaydedildi"), QStringLiteral("Kayıt saklandı."));
    alerts.show(QStringLiteral("Kaydedildi"), QStringLiteral("Servis fişi 2024/00042 gönderildi."));
    alerts.show(QStringLiteral("Aktarıldı"), QStringLiteral("Satır 1\nSatır 2\nSatır 3"));
    alerts.show(QStringLiteral("Uyarı"), QStringLiteral("Çok uzun bir bildirim metni. ").repeated(12));

    ASSERT_EQ(alerts.visibleCount(), 4);
    const QList<QWidget *> windows = alerts.visibleAlerts();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (int i = 0; i < windows.size(); ++i) {
        QWidget *alert = windows[i];
        SCOPED_TRACE(i);
        // Each alert must be a frameless window shown without taking activation, inside the
        // available area and within 16 pixels of its right edge, with a bold caption larger than
        // the text.
        EXPECT_TRUE(alert->isWindow());
        EXPECT_TRUE(alert->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(alert->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_FALSE(alert->isActiveWindow());
        EXPECT_TRUE(area.contains(alert->frameGeometry()));
        EXPECT_LE(area.right() - alert->frameGeometry().right(), 16);

        auto *caption = alert->findChild<QLabel *>(QStringLiteral("captionLabel"));
        auto *text = alert->findChild<QLabel *>(QStringLiteral("textLabel"));
        ASSERT_TRUE(caption && text);
        EXPECT_TRUE(caption->font().bold());
        EXPECT_GT(caption->font().pointSizeF(), text->font().pointSizeF());
        // Measures the widest line of the text in the label's font. The first three alerts must
        // fit it with at most 60 pixels to spare, while the fourth, very long one wraps instead.
        int widest = 0;
        for (const QString &line : text->text().split(QLatin1Char('\n')))
            widest = std::max(widest, QFontMetrics(text->font()).horizontalAdvance(line));
        if (i < 3) {
            EXPECT_GE(text->width(), widest) << "the whole text fits";
            EXPECT_LE(alert->width(), widest + 60) << "and no more than it needs";
        }
        // Each later alert sits wholly above the one before it, so the stack grows upward.
        if (i > 0) {
            EXPECT_FALSE(alert->frameGeometry().intersects(windows[i - 1]->frameGeometry()));
            EXPECT_LT(alert->frameGeometry().bottom(), windows[i - 1]->frameGeometry().top());
        }
    }
    EXPECT_LE(area.bottom() - windows[0]->frameGeometry().bottom(), 16) << "the first sits at the bottom";
    EXPECT_GT(windows[1]->width(), windows[0]->width()) << "a longer text makes a wider window";
    EXPECT_GT(windows[2]->height(), windows[0]->height()) << "more lines make a taller window";
    EXPECT_LE(windows[3]->width(), area.width() / 2) << "a very long text wraps instead";
    EXPECT_GT(windows[3]->height(), windows[0]->height());

    // A click closes one; the others close the gap.
    const int firstBottom = windows[0]->frameGeometry().bottom();
    // Clicking the bottom alert closes it, and the next one moves down into its place.
    QTest::mouseClick(windows[0], Qt::LeftButton);
    EXPECT_EQ(alerts.visibleCount(), 3);
    EXPECT_EQ(alerts.visibleAlerts().first()->frameGeometry().bottom(), firstBottom);

    alerts.closeAll();
    EXPECT_EQ(alerts.visibleCount(), 0);
    // Closing does not clear the history, which keeps all four alerts.
    EXPECT_EQ(alerts.history().size(), 4);
}

TEST_F(DialogTest, AlertsFadeOutAndCloseThemselvesAfterTheDisplayTime)
{
    AlertManager alerts;
    // A 150 ms display and a 100 ms fade, with QPointers to see the windows deleted.
    alerts.setDisplayTime(150);
    alerts.setFadeTime(100);
    QSignalSpy closed(&alerts, &AlertManager::alertClosed);
    alerts.show(QStringLiteral("Yedeklendi"), QStringLiteral("Veritabanı yedeği alındı."));
    alerts.show(QStringLiteral("Gönderildi"), QStringLiteral("SMS gönderildi."));
    QList<QPointer<QWidget>> windows;
    for (QWidget *alert : alerts.visibleAlerts())
        windows.append(alert);
    ASSERT_EQ(windows.size(), 2);

    // Opacity below 1 shows the fade has begun before the alert closes. Both alerts then close,
    // emit alertClosed and delete themselves.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows[0] && windows[0]->windowOpacity() < 1.0; }, 2000))
        << "it fades before it closes";
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerts.visibleCount() == 0; }, 3000));
    EXPECT_EQ(closed.count(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows[0] && !windows[1]; }, 1000)) << "and deletes itself";

    const QList<QPair<QString, QString>> expected{{"Yedeklendi", "Veritabanı yedeği alındı."},
                                                  {"Gönderildi", "SMS gönderildi."}};
    // The history keeps caption and text pairs in the order shown, until clearHistory.
    EXPECT_EQ(alerts.history(), expected);
    alerts.clearHistory();
    EXPECT_TRUE(alerts.history().isEmpty());
}

TEST_F(DialogTest, AlertsCloseWithTheirManager)
{
    // Destroying the manager at the end of the inner scope must leave its alert either deleted or
    // hidden.
    QPointer<QWidget> window;
    {
        AlertManager alerts;
        alerts.show(QStringLiteral("Kaydedildi"), QString());
        window = alerts.visibleAlerts().value(0);
        ASSERT_TRUE(window);
    }
    EXPECT_TRUE(!window || !window->isVisible());
}

// ---------------------------------------------------------------- ProcessExit

TEST_F(DialogTest, ProcessExitHandsTheCodeToTheHandlerInsteadOfEnding)
{
    int seen = -1;
    // The handler throws instead of returning, so now() is left through the exception and the test
    // process goes on.
    ProcessExit::setHandler([&seen](int code) {
        seen = code;
        throw ProcessEnded{code};
    });
    try {
        ProcessExit::now(3);
        ADD_FAILURE() << "now() returned";
    } catch (const ProcessEnded &ended) {
        EXPECT_EQ(ended.code, 3);
    }
    EXPECT_EQ(seen, 3);
    // now() without a code also reaches the installed handler.
    EXPECT_THROW(ProcessExit::now(), ProcessEnded);
}

using ProcessExitDeathTest = DialogTest;

TEST_F(ProcessExitDeathTest, EndsTheProcessWithTheCodeAfterFlushing)
{
    // The threadsafe style runs each death check in a fresh run of the test binary rather than a
    // fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Writes to stderr without a newline and then ends with the given code; the buffer is static,
    // so it stays valid for stderr until the process ends.
    const auto endWithPendingOutput = [](int code) {
        // Fully buffered, so only the flush in now() gets the text out.
        static char buffer[BUFSIZ];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
        std::fputs("yarım kalan çıktı", stderr);
        ProcessExit::now(code);
    };
    // The child must exit with code 7, and its stderr must match the written text.
    EXPECT_EXIT(endWithPendingOutput(7), ::testing::ExitedWithCode(7), "yarım kalan çıktı");

    // A handler that returns after all still ends the process.
    EXPECT_EXIT(
        {
            ProcessExit::setHandler([](int) {});
            endWithPendingOutput(5);
        },
        ::testing::ExitedWithCode(5), "yarım kalan çıktı");
}

} // namespace
