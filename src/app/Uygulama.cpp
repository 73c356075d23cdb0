#include "Uygulama.h"

#include "controls/widgets/ErrorReport.h"

#include <QWidget>

Uygulama::Uygulama(int &argc, char **argv) : QApplication(argc, argv) {}

bool Uygulama::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorReport::showCurrent(qobject_cast<QWidget *>(receiver));
        return false;
    }
}
