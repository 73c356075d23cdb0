#pragma once

#include "controls/sql/SqlConnection.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <stdexcept>

// Backup and restore of the main database through Firebird's service manager, for
// the embedded engine and for a server alike. The backup file is the engine's own
// backup format (what `gbak -b` writes and `gbak -c` reads); its bytes travel
// through the service connection, so the file is always on this machine, whichever
// machine the database is on.
namespace Yedekleme {

// Progress: bytes done and bytes in all (0 when not known beforehand). Returning
// false stops the work; what was begun is removed.
using Ilerleme = std::function<bool(qint64 yapilan, qint64 toplam)>;

// Why a backup or a restore failed, with a Turkish sentence for the user and the
// system's or server's own text under it.
class YedekHatasi : public std::runtime_error
{
public:
    enum class Tur
    {
        Iptal,      // the user stopped it
        DiskDolu,   // no room left on the disk
        YetkiYok,   // the folder or file may not be written or read
        SunucuYok,  // the database server could not be reached
        YedekDegil, // the file is no backup, or no backup of this program's database
        DosyaVar,   // the target is there already
        Diger,
    };

    YedekHatasi(Tur tur, const QString &mesaj, const QString &ayrinti = {})
        : std::runtime_error(mesaj.toStdString()), m_tur(tur), m_mesaj(mesaj), m_ayrinti(ayrinti)
    {
    }
    Tur tur() const { return m_tur; }
    QString mesaj() const { return m_mesaj; }
    QString ayrinti() const { return m_ayrinti; }

private:
    Tur m_tur;
    QString m_mesaj;
    QString m_ayrinti;
};

// Table name and its number of rows, tables in name order.
using SatirSayilari = QList<QPair<QString, qint64>>;

// Backs up the database `kaynak` names into `yedekDosyasi` (replacing a file that
// is there). The file is written under a temporary name beside it and renamed when
// complete, so a failure or a stop leaves no file and an older one stays as it was.
// Throws YedekHatasi.
void yedekle(const ConnectionParams &kaynak, const QString &yedekDosyasi, const Ilerleme &ilerleme = {});

// Restores `yedekDosyasi` into the new database `hedef` (which must not exist),
// checks that it holds this program's tables and returns the row count of each
// table. A file database is built under a temporary name and renamed when checked;
// on a server it is built in place and dropped again on failure. Throws YedekHatasi.
SatirSayilari geriYukle(const QString &yedekDosyasi, const ConnectionParams &hedef,
                        const Ilerleme &ilerleme = {});

// The row count of every table of the attached database, in name order.
SatirSayilari satirSayilari(SqlConnection &baglanti);

// Where backups go unless the user picks another folder: "Yedekler" in the user's
// data folder.
QString varsayilanKlasor();
// "teknik-servis-2026-12-13_0430.fbk" style name for a backup taken at `zaman`.
QString dosyaAdi(const QDateTime &zaman);
// A file size as "1,4 MB".
QString boyutMetni(qint64 bayt);

// Of the program's backups in `klasor` (names as dosyaAdi gives), removes all but
// the `tutulacak` newest; returns the removed paths.
QStringList eskileriSil(const QString &klasor, int tutulacak);

} // namespace Yedekleme
