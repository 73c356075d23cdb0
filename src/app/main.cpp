#include "app/Uygulama.h"
#include "app/uAna.h"
#include "common/uTamEkran.h"
#include "controls/sql/AttachAhead.h"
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
#include <QSignalBlocker>
#include <QTimer>

#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <thread>
#include <ibase.h>
#include <unistd.h>
#endif

namespace {

// Set once a shutdown was asked for (SIGTERM, SIGHUP, SIGINT), so that a request that
// comes before the message loop runs is not lost.
bool kapatmaIstendi = false;

#ifdef Q_OS_UNIX
// The handler only writes a byte; the message loop reads it and shuts down. The
// watchdog starts counting at once, so a message loop that never gets to read the
// byte (the display gone, a statement that hangs) still ends the process.
int sinyalBorusu[2] = {-1, -1};

void sinyalGeldi(int sinyal)
{
    const char bayt = static_cast<char>(sinyal);
    [[maybe_unused]] const ssize_t yazilan = ::write(sinyalBorusu[1], &bayt, 1);
    Kapanis::setCikisKodu(0);
    Kapanis::basladi();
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
    sigaction(SIGHUP, &eylem, nullptr); // the session's end: the terminal or the desktop goes
    sigaction(SIGINT, &eylem, nullptr);
}

// A shutdown asked for from outside: the connections are closed and the message
// loops end; nothing is asked about unsaved changes and nothing is posted. Before the
// data module exists there is nothing to close yet.
void kapat()
{
    if (kapatmaIstendi)
        return;
    kapatmaIstendi = true;
    Kapanis::setCikisKodu(0);
    Kapanis::basladi();
    Kapanis::baglantilariKapat();
    QCoreApplication::exit(0);
}
#endif

// Writes one line once the watched window has painted, and ends the message loop.
class IlkBoyamaBildirici : public QObject
{
public:
    explicit IlkBoyamaBildirici(QWidget *pencere) : m_pencere(pencere) { pencere->installEventFilter(this); }

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override
    {
        if (nesne == m_pencere && olay->type() == QEvent::Paint && !m_boyandi) {
            m_boyandi = true;
            QTimer::singleShot(0, this, [] {
                std::fputs("boyandi\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    QWidget *m_pencere;
    bool m_boyandi = false;
};

// Leaves the dialogs not built yet unbuilt while the program ends.
struct IlkKullanimSonu
{
    ~IlkKullanimSonu()
    {
        frmFatura.setKurucu({});
        frmGenel.setKurucu({});
        frmFirma.setKurucu({});
        frmPersonel.setKurucu({});
    }
};

} // namespace

int main(int argc, char **argv)
{
#ifdef Q_OS_UNIX
    // Before any thread exists, so that every thread started later inherits the block.
    Kapanis::sinyalleriEngelle();
#endif
    Uygulama app(argc, argv);
    Kapanis::hazirla();
    QApplication::setApplicationName(QStringLiteral("Teknik Servis"));
    QApplication::setOrganizationName(QStringLiteral("VEY"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Guncelleyici();

#ifdef Q_OS_UNIX
    // Our handlers go in before the first attach, so a shutdown asked for at any time
    // after this is ours to carry out.
    std::unique_ptr<QSocketNotifier> sinyalOkuyucu;
    if (::pipe2(sinyalBorusu, O_CLOEXEC | O_NONBLOCK) == 0) {
        sinyalOkuyucu = std::make_unique<QSocketNotifier>(sinyalBorusu[0], QSocketNotifier::Read);
        QObject::connect(sinyalOkuyucu.get(), &QSocketNotifier::activated, &app, [] {
            char bayt;
            while (::read(sinyalBorusu[0], &bayt, 1) > 0) {
            }
            kapat();
        });
        istemciSinyalleriniErkenKur();
        // A handler still, for a thread that unblocks these signals on its own.
        sinyalleriKur();
        std::thread([] {
            for (;;) {
                int sinyal = 0;
                if (Kapanis::sinyalBekle(&sinyal))
                    sinyalGeldi(sinyal);
            }
        }).detach();
    }
#endif
    Kapanis::cikisIsleyicisiniKur();

    // The stored database is attached before the windows are built, and what the first
    // statements need is loaded meanwhile on a thread of its own; the main window's first
    // show takes the attachment.
    std::unique_ptr<AttachAhead> onBaglanti;
    if (const std::optional<ConnectionParams> kayitli = KayitliBaglanti())
        onBaglanti = std::make_unique<AttachAhead>(*kayitli, TDmGenel::BaslangicTablolari());
    // The client's engine is loaded now, its exit handlers with it: ours goes in front.
    Kapanis::cikisIsleyicisiniKur();
    Kapanis::setBaglantiKapatici([&onBaglanti](bool) { onBaglanti.reset(); });

    // The long-lived windows and data modules, in their fixed order; each lives until the end.
    TfrmAna ana;
    Tfbaglan baglan(&ana);
    TDmGenel dmGenel;
    TDmKod dmKod(&dmGenel);
    ana.VeriModulleriniBagla();
    // From here on an end detaches these; on a normal end, once the windows have gone.
    Kapanis::setBaglantiKapatici([&dmGenel, &onBaglanti](bool sessiz) {
        // Run by an exit handler the windows may already be unusable: nobody is told.
        const QSignalBlocker con(sessiz ? &dmGenel.con : nullptr);
        const QSignalBlocker conFoto(sessiz ? &dmGenel.conFoto : nullptr);
        dmGenel.con.disconnect();
        dmGenel.conFoto.disconnect();
        onBaglanti.reset();
    });
    struct BaglantiSonu
    {
        ~BaglantiSonu()
        {
            Kapanis::basladi();
            Kapanis::baglantilariKapat();
            Kapanis::setBaglantiKapatici({});
        }
    } const baglantiSonu;
    // The invoice, general, firm and staff dialogs are built when first reached; they keep
    // their place in the order, so each still goes before the data modules.
    std::unique_ptr<TfrmFatura> fatura;
    frmFatura.setKurucu([&] { fatura = std::make_unique<TfrmFatura>(&ana); });
    TFGiris giris(&ana);
    TTamEkran tamEkran(&ana);
    std::unique_ptr<TfrmGenel> genel;
    frmGenel.setKurucu([&] { genel = std::make_unique<TfrmGenel>(&ana); });
    std::unique_ptr<TfrmFirma> firma;
    // The firm form edits staff rows, whose check the staff form holds: that one comes first.
    frmFirma.setKurucu([&] {
        frmPersonel.get();
        firma = std::make_unique<TfrmFirma>(&ana);
    });
    std::unique_ptr<TfrmPersonel> personel;
    frmPersonel.setKurucu([&] { personel = std::make_unique<TfrmPersonel>(&ana); });
    // Nothing is built any more once the windows start to go.
    const IlkKullanimSonu ilkKullanimSonu;

    for (SqlConnection *baglanti : {&dmGenel.con, &dmGenel.conFoto}) {
        QObject::connect(baglanti, &SqlConnection::connectedChanged, &app, [&](bool bagli) {
            if (!bagli)
                return;
#ifdef Q_OS_UNIX
            if (sinyalOkuyucu)
                sinyalleriKur();
#endif
            // An attach may load more of the client (another provider, a plugin).
            Kapanis::cikisIsleyicisiniKur();
        });
    }

    // For start-up measurements only: tell the first paint of the main window on the
    // standard output, then end as a shutdown from outside would.
    std::unique_ptr<IlkBoyamaBildirici> ilkBoyama;
    if (qEnvironmentVariableIsSet("TS_ILK_BOYAMADA_CIK"))
        ilkBoyama = std::make_unique<IlkBoyamaBildirici>(&ana);

    ana.show();
    if (kapatmaIstendi)
        return 0;
    const int kod = app.exec();
    Kapanis::setCikisKodu(kod);
    return kod;
}
