#pragma once

#include <QApplication>

#include <functional>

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

// The end of the process, on every road: a signal from outside, the display going away
// (the toolkit then calls exit() from wherever it is), the last window closed. The
// connections are detached exactly once, whichever road comes first or two come at
// once, and the process ends within a few seconds even when something on the way hangs.
// The database client's own exit handlers never run with an attachment open: they can
// spin for good and then hold every embedded database on the machine.
namespace Kapanis {

// How long an end, once begun, may take before the process is ended as it stands.
constexpr int BekciSaniye = 5;

// Starts the watchdog thread (idle until an end begins). Once, at start.
void hazirla();

// The routine that detaches every connection; `sessiz` asks it to tell nobody (an
// exit handler runs while the windows may already be gone). Null when there is nothing
// left to detach.
void setBaglantiKapatici(std::function<void(bool sessiz)> kapatici);

// Detaches through the routine above, once in the process's life; a second caller
// (another thread, another road) waits for the first and then does nothing.
void baglantilariKapat(bool sessiz = false);

// An end has begun: the process ends at the latest BekciSaniye seconds from now with
// `kod`. Safe in a signal handler.
void basladi();
void setCikisKodu(int kod);

// The signals that end the program (SIGTERM, SIGHUP, SIGINT) are blocked in every thread
// and taken by one thread of their own: delivered to a thread of the database engine, one
// would break the system call it waits in, after which the engine's next detach can spin
// for good. sinyalleriEngelle() blocks them in the calling thread (the first thing main
// does, so every later thread inherits it); sinyalBekle() takes the next one.
void sinyalleriEngelle();
bool sinyalBekle(int *sinyal);
// (A program started through QProcess gets them open: Qt clears the block in the child.)

// Puts our exit handler in front of every exit handler registered so far (the database
// client's plugins register theirs as they load: call again after each attach). It
// detaches and ends the process at once, with the code set above (1 unless set).
void cikisIsleyicisiniKur();

} // namespace Kapanis
