#include <QApplication>
#include <QLabel>
#include <QLocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QLabel window(QStringLiteral("Teknik Servis"));
    window.setWindowTitle(QStringLiteral("Teknik Servis v") + QStringLiteral(TS_VERSION));
    window.showMaximized();
    return app.exec();
}
