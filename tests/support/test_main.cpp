// Test main shared by every test program: the program's own application object on the offscreen
// platform, the Turkish locale the program runs with, GoogleTest on top.
#include "app/Uygulama.h"

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Uygulama app(argc, argv);
    // Tests close main windows; that must not quit the loops of later tests' dialogs.
    QApplication::setQuitOnLastWindowClosed(false);
    // No test may touch the settings of the user running it.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
