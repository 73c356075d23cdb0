/*
 * Shows a modal information box with one accept button. While test mode is on, it only appends the
 * text to a process-wide list that tests read and clear.
 */
#include "controls/widgets/MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct TestState
{
    bool on = false;
    QStringList texts;
};

TestState &testState()
{
    // A function-local static, created on first use and shared by every call.
    static TestState state;
    return state;
}

} // namespace

void MessageBox::show(const QString &text, QWidget *parent)
{
    TestState &state = testState();
    if (state.on) {
        state.texts.append(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    // Messages often carry names and numbers from the data: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    // The one button is both default and escape, so Enter and Esc both close the box.
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void MessageBox::setTestMode(bool on)
{
    testState().on = on;
}

bool MessageBox::testMode()
{
    return testState().on;
}

QStringList MessageBox::shownTexts()
{
    return testState().texts;
}

void MessageBox::resetTestState()
{
    // Only the recorded texts are cleared; test mode stays as it was.
    testState().texts.clear();
}
