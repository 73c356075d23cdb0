#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Plain information notices with a single "Tamam" button.
class MessageBox
{
public:
    MessageBox() = delete;

    // Modal, titled with the application's name.
    static void show(const QString &text, QWidget *parent = nullptr);

    // Test seam: while on, show() only records the text.
    static void setTestMode(bool on);
    static bool testMode();
    static QStringList shownTexts();
    static void resetTestState();
};
