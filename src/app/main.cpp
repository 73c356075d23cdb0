#include "app/Uygulama.h"
#include "app/uAna.h"
#include "common/uTamEkran.h"
#include "data/uBaglan.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "login/uGiris.h"
#include "staff/uPersonel.h"
#include "staff/ufrmFirma.h"
#include "staff/ufrmGenel.h"
#include "systems/uFrmFatura.h"

#include <QApplication>
#include <QLocale>

#include <memory>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>
#endif

namespace {

// Set once a shutdown was asked for (SIGTERM, SIGINT), so that a request that
// comes before the message loop runs is not lost.
bool kapatmaIstendi = false;

#ifdef Q_OS_UNIX
// The handler only writes a byte; the message loop reads it and shuts down.
int sinyalBorusu[2] = {-1, -1};

void sinyalGeldi(int sinyal)
{
    const char bayt = static_cast<char>(sinyal);
    [[maybe_unused]] const ssize_t yazilan = ::write(sinyalBorusu[1], &bayt, 1);
}

// The Firebird client library puts its own SIGTERM/SIGINT handlers in place at its
// first attach, once per process (they shut its engine down and leave the program
// running). A failed attach to no database at all makes it do so now, before the
// first real connect, so that ours replace its handlers for good.
void istemciSinyalleriniErkenKur()
{
    ISC_STATUS_ARRAY durum;
    isc_db_handle veritabani = 0;
    isc_attach_database(durum, 0, "", &veritabani, 0, nullptr);
    if (veritabani)
        isc_detach_database(durum, &veritabani);
}

// Installed at start and again after each connect, in case the client library
// installs its handlers later than expected; it chains to ours in any case.
void sinyalleriKur()
{
    struct sigaction eylem = {};
    eylem.sa_handler = sinyalGeldi;
    sigemptyset(&eylem.sa_mask);
    eylem.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &eylem, nullptr);
    sigaction(SIGINT, &eylem, nullptr);
}

// A shutdown asked for from outside: the connections are closed and the message
// loops end; nothing is asked about unsaved changes and nothing is posted.
void kapat(TDmGenel &dmGenel)
{
    if (kapatmaIstendi)
        return;
    kapatmaIstendi = true;
    dmGenel.con.disconnect();
    dmGenel.conFoto.disconnect();
    QCoreApplication::exit(0);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    Uygulama app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Teknik Servis"));
    QApplication::setOrganizationName(QStringLiteral("VEY"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Guncelleyici();

    // The long-lived windows and data modules, in their fixed order; each lives until the end.
    TfrmAna ana;
    Tfbaglan baglan(&ana);
    TDmGenel dmGenel;
    TDmKod dmKod(&dmGenel);
    ana.VeriModulleriniBagla();
    TfrmFatura fatura(&ana);
    TFGiris giris(&ana);
    TTamEkran tamEkran(&ana);
    TfrmGenel genel(&ana);
    TfrmFirma firma(&ana);
    TfrmPersonel personel(&ana);

#ifdef Q_OS_UNIX
    std::unique_ptr<QSocketNotifier> sinyalOkuyucu;
    if (::pipe2(sinyalBorusu, O_CLOEXEC | O_NONBLOCK) == 0) {
        sinyalOkuyucu = std::make_unique<QSocketNotifier>(sinyalBorusu[0], QSocketNotifier::Read);
        QObject::connect(sinyalOkuyucu.get(), &QSocketNotifier::activated, &app, [&dmGenel] {
            char bayt;
            while (::read(sinyalBorusu[0], &bayt, 1) > 0) {
            }
            kapat(dmGenel);
        });
        for (SqlConnection *baglanti : {&dmGenel.con, &dmGenel.conFoto}) {
            QObject::connect(baglanti, &SqlConnection::connectedChanged, &app, [](bool bagli) {
                if (bagli)
                    sinyalleriKur();
            });
        }
        istemciSinyalleriniErkenKur();
        sinyalleriKur();
    }
#endif

    ana.show();
    if (kapatmaIstendi)
        return 0;
    return app.exec();
}
