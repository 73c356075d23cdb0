#pragma once

#include <QApplication>

// The application object: an error that escapes an action (a handler, a timer,
// a paint) is shown to the user and the program lives on, instead of the
// exception ending the process.
class Uygulama : public QApplication
{
    Q_OBJECT

public:
    Uygulama(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
