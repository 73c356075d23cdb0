#include "Uygulama.h"

#include "controls/widgets/ErrorReport.h"

#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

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

namespace Kapanis {

namespace {

std::atomic<int> cikisKodu{1};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

enum class Durum
{
    Bekliyor,
    Suruyor,
    Bitti
};

// Held while the connections are being detached. Recursive: an exit() called on the
// detaching thread itself (from something the detach set off) must not wait for itself.
std::recursive_mutex &kilit()
{
    static auto *k = new std::recursive_mutex; // never destroyed: exit handlers still use it
    return *k;
}
Durum durum = Durum::Bekliyor; // under kilit()

std::function<void(bool)> &kapatici()
{
    static auto *k = new std::function<void(bool)>;
    return *k;
}

#ifdef Q_OS_UNIX
// One byte in the pipe starts the watchdog's count.
int bekciBorusu[2] = {-1, -1};

void bekci()
{
    // The watchdog never takes a signal meant for the program.
    sigset_t hepsi;
    sigfillset(&hepsi);
    pthread_sigmask(SIG_BLOCK, &hepsi, nullptr);
    char bayt;
    while (::read(bekciBorusu[0], &bayt, 1) < 0 && errno == EINTR) {
    }
    timespec kalan{BekciSaniye, 0};
    while (::nanosleep(&kalan, &kalan) < 0 && errno == EINTR) {
    }
    static const char mesaj[] = "teknik-servis: kapanış süresinde bitmedi; süreç olduğu gibi sonlandırılıyor\n";
    [[maybe_unused]] const ssize_t yazilan = ::write(STDERR_FILENO, mesaj, sizeof mesaj - 1);
    ::_exit(cikisKodu.load());
}
#endif

void cikista()
{
    basladi();
    baglantilariKapat(true);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(cikisKodu.load());
}

} // namespace

void hazirla()
{
#ifdef Q_OS_UNIX
    if (bekciBorusu[0] >= 0 || ::pipe2(bekciBorusu, O_CLOEXEC) != 0)
        return;
    // A signal handler writes here: it must never block.
    ::fcntl(bekciBorusu[1], F_SETFL, ::fcntl(bekciBorusu[1], F_GETFL) | O_NONBLOCK);
    std::thread(bekci).detach();
#endif
}

void setBaglantiKapatici(std::function<void(bool)> yeni)
{
    const std::lock_guard<std::recursive_mutex> kilitli(kilit());
    kapatici() = std::move(yeni);
}

void baglantilariKapat(bool sessiz)
{
    const std::lock_guard<std::recursive_mutex> kilitli(kilit());
    if (durum != Durum::Bekliyor)
        return; // done, or under way further up this thread's own stack
    durum = Durum::Suruyor;
    if (const std::function<void(bool)> k = kapatici())
        k(sessiz);
    durum = Durum::Bitti;
}

void basladi()
{
#ifdef Q_OS_UNIX
    if (bekciBorusu[1] >= 0) {
        const char bayt = 1;
        [[maybe_unused]] const ssize_t yazilan = ::write(bekciBorusu[1], &bayt, 1);
    }
#endif
}

void setCikisKodu(int kod)
{
    cikisKodu.store(kod);
}

void cikisIsleyicisiniKur()
{
    std::atexit(cikista);
}

#ifdef Q_OS_UNIX
namespace {

sigset_t bitirenSinyaller()
{
    sigset_t sinyaller;
    sigemptyset(&sinyaller);
    for (const int sinyal : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&sinyaller, sinyal);
    return sinyaller;
}

} // namespace

void sinyalleriEngelle()
{
    const sigset_t sinyaller = bitirenSinyaller();
    pthread_sigmask(SIG_BLOCK, &sinyaller, nullptr);
}

bool sinyalBekle(int *sinyal)
{
    const sigset_t sinyaller = bitirenSinyaller();
    return sigwait(&sinyaller, sinyal) == 0;
}
#else
void sinyalleriEngelle() {}
bool sinyalBekle(int *)
{
    return false;
}
#endif

} // namespace Kapanis
