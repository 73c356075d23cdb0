/*
 * Backs up and restores a database by streaming the engine's backup format through a Firebird
 * service-manager attachment, and turns engine and file failures into typed user errors. The
 * private Servis class attaches to the service manager, starts one action and exchanges query
 * rounds with it. yedekle pulls the service's output into a temporary file and renames it onto the
 * target at the end. geriYukle feeds the backup file to the service in pieces as it asks for them,
 * then checks the restored schema before keeping the result. Scope guards remove the temporary
 * file or half-restored database on any exit that did not reach the completion flag.
 */
#include "Yedekleme.h"

#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"
#include "data/DatabaseSetup.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace Yedekleme {

namespace {

// User-facing texts; those with %1 are filled by arg() with a path or server name, and
// sqlHatasindan and dosyaHatasi choose among them.
const QString IptalMesaji = QStringLiteral("İşlem iptal edildi; yarım kalan dosya silindi.");
const QString SunucuYokMesaji = QStringLiteral(
    "Veritabanı sunucusuna ulaşılamadı (%1). Sunucunun çalıştığını ve ağ bağlantısını denetleyin.");
const QString YedekDegilMesaji = QStringLiteral("Seçilen dosya bir veritabanı yedeği değil ya da bozuk: %1");
const QString BaskaVeritabaniMesaji = QStringLiteral(
    "Seçilen yedek bir Teknik Servis veritabanının yedeği değil: %1\nGeri yüklenen veritabanı silindi.");
const QString DiskDoluMesaji =
    QStringLiteral("Diskte yer kalmadı, yedek yazılamadı: %1\nYarım kalan dosya silindi.");
const QString YazmaYetkisiMesaji = QStringLiteral("Bu klasöre yazma yetkiniz yok: %1");
const QString OkumaYetkisiMesaji = QStringLiteral("Yedek dosyasını okuma yetkiniz yok: %1");
const QString KlasorYokMesaji = QStringLiteral("Klasör bulunamadı: %1");
const QString DosyaYokMesaji = QStringLiteral("Yedek dosyası bulunamadı: %1");
const QString HedefVarMesaji = QStringLiteral("Bu adla bir veritabanı dosyası zaten var: %1\nGeri yükleme "
                                              "yalnızca yeni bir dosyaya yapılır; başka bir ad seçin.");
const QString YedekYapilamadiMesaji = QStringLiteral("Yedekleme yapılamadı.");
const QString GeriYuklenemediMesaji = QStringLiteral("Geri yükleme yapılamadı.");

// The biggest piece of backup data sent in one query (the send buffer's length is 16 bits).
constexpr qint64 ParcaBoyu = 32000;
// Seconds a query waits for the service's output before it returns, so a stop is seen soon.
constexpr int BeklemeSaniyesi = 1;

// Appends one tagged string parameter as tag, length low byte, length high byte, then the bytes;
// e.g. a 300-byte value gives tag, 0x2C, 0x01, value. Only the low 16 bits of the size are
// written.
void metinEkle(QByteArray &tampon, char etiket, const QByteArray &deger)
{
    // Parameters of a service action carry 16-bit lengths.
    tampon.append(etiket);
    tampon.append(static_cast<char>(deger.size() & 0xff));
    tampon.append(static_cast<char>((deger.size() >> 8) & 0xff));
    tampon.append(deger);
}

// Appends a tag and a 32-bit value as four bytes, least significant first; e.g. 1 becomes 01 00 00
// 00. For query items that need a length in between, sor inserts it afterwards.
void sayiEkle(QByteArray &tampon, char etiket, quint32 deger)
{
    tampon.append(etiket);
    for (int i = 0; i < 4; ++i)
        tampon.append(static_cast<char>((deger >> (8 * i)) & 0xff));
}

// Reads a two-byte little-endian length from a reply; each byte is taken as unsigned so values
// 128..255 do not turn negative.
int uzunlukOku(const char *p)
{
    return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8);
}

// An empty or whitespace-only server name selects the embedded engine on this machine: restores
// then go to a local file and Servis pauses after detaching.
bool gomulu(const ConnectionParams &params)
{
    return params.server.trimmed().isEmpty();
}

QString sunucuAdi(const ConnectionParams &params)
{
    return gomulu(params) ? QStringLiteral("bu bilgisayar") : params.server.trimmed();
}

// Checks are ordered: lost connection first, then backup-format codes, an existing target, login
// or privilege codes, I/O codes, and finally the engine's own text under baslik. An error carrying
// several codes gets the kind of the first check that matches. The detail line prefers details()
// and falls back to message() when details are empty.
YedekHatasi sqlHatasindan(const SqlError &hata, const ConnectionParams &params, const QString &yedekDosyasi,
                          const QString &baslik)
{
    const QString ayrinti = hata.details().isEmpty() ? hata.message() : hata.details();
    if (hata.kind() == SqlErrorKind::CannotConnect || hata.kind() == SqlErrorKind::ConnectionLost)
        return YedekHatasi(YedekHatasi::Tur::SunucuYok, SunucuYokMesaji.arg(sunucuAdi(params)), ayrinti);
    // The backup is read here and sent in pieces, so a read error on the engine's side is a backup
    // that ends too early.
    for (qint64 kod :
         {isc_gbak_missing_bkup_desc, isc_gbak_inv_bkup_ver, isc_gbak_unexp_eof, isc_gbak_read_error,
          isc_gbak_invalid_data, isc_gbak_exp_data_type, isc_gbak_rec_len_exp, isc_gbak_xdr_len_expected}) {
        // Each listed code is tried in list order; any single one makes the file count as no
        // backup.
        if (hata.hasCode(kod))
            return YedekHatasi(YedekHatasi::Tur::YedekDegil, YedekDegilMesaji.arg(yedekDosyasi), ayrinti);
    }
    // Here params.database is the name the restore used, which for a file restore is the temporary
    // name.
    if (hata.hasCode(isc_gbak_db_exists))
        return YedekHatasi(YedekHatasi::Tur::DosyaVar, HedefVarMesaji.arg(params.database), ayrinti);
    if (hata.hasCode(isc_login) || hata.hasCode(isc_no_priv))
        return YedekHatasi(
            YedekHatasi::Tur::YetkiYok,
            baslik + QStringLiteral("\nKullanıcı adı, şifre ya da yetki veritabanı tarafından kabul "
                                    "edilmedi."),
            ayrinti);
    // I/O codes point at the database file rather than the backup, since the backup never reaches
    // the engine as a file.
    if (hata.hasCode(isc_io_error) || hata.hasCode(isc_io_create_err) || hata.hasCode(isc_io_open_err))
        return YedekHatasi(YedekHatasi::Tur::Diger,
                           baslik + QStringLiteral("\nVeritabanı dosyası açılamadı ya da oluşturulamadı: %1")
                                        .arg(params.database),
                           ayrinti);
    return YedekHatasi(YedekHatasi::Tur::Diger, baslik + QLatin1Char('\n') + hata.userText(), ayrinti);
}

// gosterilen is both the path shown to the user and the path whose folder is tested for
// writability, so callers pass the real target, not the temporary file. A resource error counts as
// a full disk, a permission error or an unwritable folder as missing rights, and anything else as
// a generic failure.
YedekHatasi dosyaHatasi(const QFile &dosya, const QString &gosterilen, bool yazma)
{
    const QString ayrinti = dosya.errorString();
    if (dosya.error() == QFileDevice::ResourceError)
        return YedekHatasi(YedekHatasi::Tur::DiskDolu, DiskDoluMesaji.arg(gosterilen), ayrinti);
    // A read-only disk or a folder closed to the user: the same to the user.
    const bool klasorKapali = yazma && !QFileInfo(QFileInfo(gosterilen).absolutePath()).isWritable();
    // The folder test only applies to writing; a read failure is judged by the device's error code
    // alone.
    if (dosya.error() == QFileDevice::PermissionsError || klasorKapali)
        return YedekHatasi(YedekHatasi::Tur::YetkiYok,
                           (yazma ? YazmaYetkisiMesaji.arg(QFileInfo(gosterilen).absolutePath())
                                  : OkumaYetkisiMesaji.arg(gosterilen)),
                           ayrinti);
    return YedekHatasi(
        YedekHatasi::Tur::Diger,
        (yazma ? YedekYapilamadiMesaji : GeriYuklenemediMesaji) + QLatin1Char('\n') + gosterilen, ayrinti);
}

// One attachment to the service manager of the engine that holds the database.
class Servis
{
public:
    // Builds the service parameter block: version bytes, user name and password each with a
    // one-byte length, then the UTF-8 file-name flag. It then attaches to service_mgr on the
    // configured server. When attaching fails the constructor throws, so the destructor never runs
    // for that object.
    explicit Servis(const ConnectionParams &params) : m_params(params)
    {
        QByteArray spb;
        spb.append(static_cast<char>(isc_spb_version));
        spb.append(static_cast<char>(isc_spb_current_version));
        for (const auto &[etiket, deger] :
             {std::pair{isc_spb_user_name, params.userName}, std::pair{isc_spb_password, params.password}}) {
            // The one-byte length field limits each value to 255 UTF-8 bytes.
            const QByteArray bayt = deger.toUtf8().left(255);
            spb.append(static_cast<char>(etiket));
            spb.append(static_cast<char>(bayt.size()));
            spb.append(bayt);
        }
        spb.append(static_cast<char>(isc_spb_utf8_filename));
        spb.append(static_cast<char>(0));
        const QByteArray ad =
            SqlConnection::connectionString(params.server, QStringLiteral("service_mgr")).toUtf8();
        ISC_STATUS_ARRAY status;
        if (isc_service_attach(status, static_cast<unsigned short>(ad.size()), ad.constData(), &m_handle,
                               static_cast<unsigned short>(spb.size()), spb.constData()))
            throw SqlError::fromStatus(status);
    }
    // Detaches only after the service stops reporting that it runs, so the action is not cut off
    // mid-way; m_handle of zero means nothing was attached.
    ~Servis()
    {
        if (!m_handle)
            return;
        // At most 1000 polls about 10 ms apart, so destruction can last some ten seconds plus
        // query time when the service keeps running.
        bitisiBekle();
        ISC_STATUS_ARRAY status;
        isc_service_detach(status, &m_handle);
        // The embedded engine's service thread still tidies up for a moment after the
        // service has reported its end; a process that ends in that moment (the database
        // tool right after its backup) crashes inside the engine. Checked on Firebird 3.0.11:
        // about one run in two without the pause, none in hundreds with it.
        if (gomulu(m_params))
            QThread::msleep(200);
    }
    Servis(const Servis &) = delete;
    Servis &operator=(const Servis &) = delete;

    // istek is an action tag followed by tagged parameters. Each Servis carries one action, and
    // sor is only meaningful after it has started.
    void baslat(const QByteArray &istek)
    {
        ISC_STATUS_ARRAY status;
        if (isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(istek.size()),
                              istek.constData()))
            throw SqlError::fromStatus(status);
    }

    struct Yanit
    {
        QByteArray veri;    // backup bytes the service wrote to its output
        qint64 istenen = 0; // backup bytes the service asks for
        bool bitti = false; // the service has ended (an error was thrown instead)
    };

    // One round: sends `girdi` (a piece of backup data, or with `girdiSonu` the end of
    // it) and reads what the service has for `sorular`.
    Yanit sor(const QByteArray &sorular, const QByteArray *girdi = nullptr)
    {
        // Every round asks the service to wait at most BeklemeSaniyesi for output, so a polling
        // caller can check for a stop about once a second.
        QByteArray gonder;
        sayiEkle(gonder, isc_info_svc_timeout, BeklemeSaniyesi);
        // isc_info_svc_timeout carries a 16-bit length before its value.
        gonder.insert(1, "\x04\x00", 2);
        // An empty piece is still sent as a line item; geriYukle uses this after a stop to tell
        // the service the input has ended.
        if (girdi)
            metinEkle(gonder, isc_info_svc_line, *girdi);
        gonder.append(static_cast<char>(isc_info_end));

        // 60000 stays below the 65535 that the unsigned short length passed to the query can
        // carry.
        QByteArray tampon(60000, '\0'); // the length is 16 bits
        ISC_STATUS_ARRAY status;
        if (isc_service_query(status, &m_handle, nullptr, static_cast<unsigned short>(gonder.size()),
                              gonder.constData(), static_cast<unsigned short>(sorular.size()),
                              sorular.constData(), static_cast<unsigned short>(tampon.size()), tampon.data()))
            throw SqlError::fromStatus(status);

        Yanit yanit;
        bool devam = false;
        bool bosCikti = false;
        const char *p = tampon.constData();
        const char *son = p + tampon.size();
        // Walks the reply item by item: output items carry a 2-byte length and bytes, a stdin
        // request carries a 4-byte count, and flags carry nothing. An unknown tag throws because
        // its size cannot be known, which would make stepping past it impossible.
        while (p < son && *p != isc_info_end) {
            const char madde = *p++;
            // Text lines are read only to step over them and to notice an empty one; only raw
            // output is kept.
            if (madde == isc_info_svc_to_eof || madde == isc_info_svc_line) {
                const int uzunluk = uzunlukOku(p);
                p += 2;
                if (madde == isc_info_svc_to_eof)
                    yanit.veri.append(p, uzunluk);
                // An empty output item is how the end of output shows up.
                if (uzunluk == 0)
                    bosCikti = true;
                p += uzunluk;
            } else if (madde == isc_info_svc_stdin) {
                // The number of further input bytes the service wants now; zero means it wants
                // none.
                yanit.istenen = isc_vax_integer(p, 4);
                p += 4;
            } else if (madde == isc_info_data_not_ready || madde == isc_info_truncated ||
                       madde == isc_info_svc_timeout) {
                // These flags mean more may come: data not ready yet, a reply cut short by the
                // buffer, or the wait ran out.
                devam = true;
            } else {
                throw SqlError(
                    QStringLiteral("Veritabanı hizmetinden beklenmeyen yanıt (%1).").arg(int(madde)));
            }
        }
        // Finished only when an empty output item was seen, no more-to-come flag was seen and no
        // input is requested; e.g. an empty line together with a request for 32000 bytes still
        // means continue.
        yanit.bitti = bosCikti && !devam && yanit.istenen == 0;
        return yanit;
    }

private:
    // Polls isc_info_svc_running every 10 ms, up to 1000 times. It stops at the first failing
    // query, at a reply that does not start with that tag, or when the running value is zero.
    void bitisiBekle()
    {
        const char soru = isc_info_svc_running;
        for (int deneme = 0; deneme < 1000; ++deneme) {
            char yanit[16] = {};
            ISC_STATUS_ARRAY status;
            if (isc_service_query(status, &m_handle, nullptr, 0, nullptr, 1, &soru, sizeof yanit, yanit))
                return;
            if (yanit[0] != isc_info_svc_running || isc_vax_integer(yanit + 1, 4) == 0)
                return;
            QThread::msleep(10);
        }
    }

    // Kept only so the destructor can tell the embedded engine from a server.
    ConnectionParams m_params;
    // Zero until attaching succeeds; the destructor does nothing while it is zero.
    isc_svc_handle m_handle = 0;
};

// Removes a database restored on a server that must not stay.
void sunucudanKaldir(const ConnectionParams &hedef)
{
    // Runs inside the geriYukle scope guard, possibly while another exception unwinds, so every
    // SqlError is swallowed here; a second exception escaping would end the program.
    try {
        SqlConnection baglanti;
        baglanti.setParams(hedef);
        baglanti.connect();
        baglanti.dropDatabase();
    } catch (const SqlError &) {
        // Not there (the service removed it itself) or not ours to drop.
    }
}

// Used by both yedekle and geriYukle as the last step. A file is therefore only visible under the
// target name once it is complete.
void yerineKoy(const QString &gecici, const QString &hedef, const QString &gosterilen)
{
    // rename() replaces an older file at the target in one step.
    if (std::rename(QFile::encodeName(gecici).constData(), QFile::encodeName(hedef).constData()) != 0) {
        // On failure the temporary file is removed and the error names the path the user gave, not
        // the temporary one.
        QFile::remove(gecici);
        throw YedekHatasi(YedekHatasi::Tur::Diger,
                          QStringLiteral("Dosya yerine konamadı: %1").arg(gosterilen));
    }
}

} // namespace

// Validates the target path, opens a temporary file, attaches to the database, then to the
// service, and starts a backup to stdout. It then loops, pulling output into the file until the
// service ends. Only after a successful flush and close is the temporary file renamed onto the
// target. Progress receives bytes written and 0 as the total, since the size is unknown until the
// end.
void yedekle(const ConnectionParams &kaynak, const QString &yedekDosyasi, const Ilerleme &ilerleme)
{
    const QFileInfo hedef(yedekDosyasi);
    // A directory cannot be the target, because the final rename would have to replace a folder.
    if (hedef.isDir())
        throw YedekHatasi(
            YedekHatasi::Tur::Diger,
            QStringLiteral("Verilen yol bir klasör: %1\nYedek için bir dosya adı verin.").arg(yedekDosyasi));
    // The parent folder must already exist; nothing here creates it.
    if (!hedef.absoluteDir().exists())
        throw YedekHatasi(YedekHatasi::Tur::Diger, KlasorYokMesaji.arg(hedef.absolutePath()));

    // The temporary file is built from the absolute target path; yerineKoy later moves it onto
    // that target.
    const QString geciciYol = DatabaseSetup::partPathBeside(hedef.absoluteFilePath());
    QFile gecici(geciciYol);
    // Unbuffered: a full disk is told by the write that hits it.
    if (!gecici.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw dosyaHatasi(gecici, hedef.absoluteFilePath(), true);

    // tamam is set only as the very last step, so every earlier throw, including those rethrown
    // from the catch block, makes the guard close and delete the temporary file. After birak has
    // already deleted it, removing it again does nothing.
    bool tamam = false;
    auto temizle = qScopeGuard([&] {
        if (!tamam) {
            gecici.close();
            QFile::remove(geciciYol);
        }
    });
    try {
        // Our own attachment first: a wrong path or password is told before anything
        // starts, and the database stays open until the service has let it go.
        SqlConnection kaynakBaglantisi;
        kaynakBaglantisi.setParams(kaynak);
        kaynakBaglantisi.connect();
        // Declared after the connection so it is destroyed first: its destructor waits for the
        // service while the database is still attached.
        Servis servis(kaynak);
        QByteArray istek;
        // Request layout: action byte, database name, then the backup file name; each parameter is
        // in metinEkle's tagged form.
        istek.append(static_cast<char>(isc_action_svc_backup));
        metinEkle(istek, isc_spb_dbname, kaynak.database.toUtf8());
        // "stdout": the backup comes back through the service connection.
        metinEkle(istek, isc_spb_bkp_file, QByteArrayLiteral("stdout"));
        servis.baslat(istek);

        // Each round asks only for raw output bytes.
        const QByteArray sorular(1, static_cast<char>(isc_info_svc_to_eof));
        qint64 yazilan = 0;
        bool durduruldu = false;
        // A write failure is held back rather than thrown, so the loop can keep draining the
        // service until it ends; it is thrown after the loop.
        std::optional<YedekHatasi> yazmaHatasi;
        // The half-written file goes at once; the service, which has no stop of its own,
        // runs out with its output dropped, so no engine thread outlives us.
        const auto birak = [&] {
            durduruldu = true;
            gecici.close();
            QFile::remove(geciciYol);
        };
        // The loop runs until the service reports its end, even after a stop or a write failure,
        // so the Servis destructor does not meet a running backup.
        for (;;) {
            // Once stopped, the callback is no longer asked, so birak runs at most once from here.
            if (!durduruldu && ilerleme && !ilerleme(yazilan, 0))
                birak();
            const Servis::Yanit yanit = servis.sor(sorular);
            // After a stop, output is still read but dropped.
            if (!durduruldu && !yanit.veri.isEmpty()) {
                // A nearly full disk takes part of a piece; the next write tells why it stopped.
                for (qsizetype yazildi = 0; yazildi < yanit.veri.size();) {
                    const qint64 bu =
                        gecici.write(yanit.veri.constData() + yazildi, yanit.veri.size() - yazildi);
                    // A write of 0 or -1 ends this piece; dosyaHatasi reads the device's error to
                    // tell a full disk from missing rights.
                    if (bu <= 0) {
                        yazmaHatasi = dosyaHatasi(gecici, hedef.absoluteFilePath(), true);
                        birak();
                        break;
                    }
                    yazildi += bu;
                }
                // The whole piece is counted even if writing stopped part way; after a stop the
                // count is no longer reported.
                yazilan += yanit.veri.size();
            }
            if (yanit.bitti)
                break;
        }
        // A write failure also set durduruldu through birak; checking it first reports the disk or
        // rights problem instead of a stop.
        if (yazmaHatasi)
            throw *yazmaHatasi;
        if (durduruldu)
            throw YedekHatasi(YedekHatasi::Tur::Iptal, IptalMesaji);
        // The final report gives done equal to total, e.g. (5242880, 5242880).
        if (ilerleme)
            ilerleme(yazilan, yazilan);
    } catch (const SqlError &hata) {
        // Engine errors are mapped for the user; the guard still removes the temporary file.
        throw sqlHatasindan(hata, kaynak, yedekDosyasi, YedekYapilamadiMesaji);
    }
    // close() is reached only when flush() succeeded. Its outcome is read through error(), because
    // close() returns nothing.
    if (!gecici.flush() || (gecici.close(), gecici.error() != QFileDevice::NoError))
        throw dosyaHatasi(gecici, hedef.absoluteFilePath(), true);
    // If the rename fails, yerineKoy has already deleted the temporary file and tamam stays false.
    yerineKoy(geciciYol, hedef.absoluteFilePath(), yedekDosyasi);
    tamam = true;
}

// Opens the backup and decides where the restore goes. It starts a restore from stdin and answers
// each input request with up to ParcaBoyu bytes until the service ends. It then attaches to the
// result, checks the main schema and counts rows. With the embedded engine the database is built
// under a temporary file name and renamed onto hedef.database after the checks; on a server it is
// built under the real name and dropped again on failure.
SatirSayilari geriYukle(const QString &yedekDosyasi, const ConnectionParams &hedef, const Ilerleme &ilerleme)
{
    QFile yedek(yedekDosyasi);
    // A missing path and a directory both give the not-found message.
    if (!QFileInfo::exists(yedekDosyasi) || QFileInfo(yedekDosyasi).isDir())
        throw YedekHatasi(YedekHatasi::Tur::Diger, DosyaYokMesaji.arg(yedekDosyasi));
    if (!yedek.open(QIODevice::ReadOnly))
        throw dosyaHatasi(yedek, yedekDosyasi, false);
    // The total passed to progress is the backup file's size in bytes.
    const qint64 toplam = yedek.size();

    const bool dosyaya = gomulu(hedef);
    ConnectionParams yukleme = hedef;
    // The existence, folder and writability checks only apply to local files; for a server the
    // engine itself reports an existing database.
    if (dosyaya) {
        const QFileInfo hedefDosya(hedef.database);
        if (hedefDosya.exists())
            throw YedekHatasi(YedekHatasi::Tur::DosyaVar, HedefVarMesaji.arg(hedef.database));
        if (!hedefDosya.absoluteDir().exists())
            throw YedekHatasi(YedekHatasi::Tur::Diger, KlasorYokMesaji.arg(hedefDosya.absolutePath()));
        if (!QFileInfo(hedefDosya.absolutePath()).isWritable())
            throw YedekHatasi(YedekHatasi::Tur::YetkiYok, YazmaYetkisiMesaji.arg(hedefDosya.absolutePath()));
        // From here on, yukleme names the temporary file for a file restore and the real database
        // for a server restore.
        yukleme.database = DatabaseSetup::partPathBeside(hedefDosya.absoluteFilePath());
    }

    // basladi stays false until the service accepted the restore, so a failure before that never
    // removes a file or database that this call had not begun to create.
    bool tamam = false;
    bool basladi = false;
    // In the file case the partial file is deleted; on a server the database is dropped through a
    // normal attachment.
    auto temizle = qScopeGuard([&] {
        if (tamam || !basladi)
            return;
        if (dosyaya)
            QFile::remove(yukleme.database);
        else
            sunucudanKaldir(yukleme);
    });

    SatirSayilari sayilar;
    try {
        // Attaches with yukleme so the service runs on the same server that will hold the restored
        // database.
        Servis servis(yukleme);
        QByteArray istek;
        istek.append(static_cast<char>(isc_action_svc_restore));
        // "stdin": the backup goes to the service piece by piece as it asks.
        metinEkle(istek, isc_spb_bkp_file, QByteArrayLiteral("stdin"));
        metinEkle(istek, isc_spb_dbname, yukleme.database.toUtf8());
        // Asks the restore to create a new database rather than replace one.
        sayiEkle(istek, isc_spb_options, isc_spb_res_create);
        servis.baslat(istek);
        // Set only after the start succeeded, so the guard's cleanup applies from here on.
        basladi = true;

        // Asks each round for the input request and for text lines; sor skips the lines but treats
        // an empty one as the end.
        QByteArray sorular;
        sorular.append(static_cast<char>(isc_info_svc_stdin));
        sorular.append(static_cast<char>(isc_info_svc_line));
        qint64 gonderilen = 0;
        qint64 istenen = 0;
        bool durduruldu = false;
        for (;;) {
            if (!durduruldu && ilerleme && !ilerleme(gonderilen, toplam))
                durduruldu = true;
            QByteArray parca;
            const QByteArray *girdi = nullptr;
            // Input is sent only when the previous round asked for it. The first round sends none
            // and learns how much is wanted.
            if (istenen > 0) {
                // After a stop the service is told the backup has ended: it gives up and
                // removes what it began.
                if (!durduruldu) {
                    // At most ParcaBoyu bytes per round; e.g. a request for 100000 gets 32000 and
                    // the service asks again. At the end of the file read returns an empty array,
                    // which reaches the service as the end of input.
                    parca = yedek.read(qMin(istenen, ParcaBoyu));
                    if (yedek.error() != QFileDevice::NoError)
                        throw dosyaHatasi(yedek, yedekDosyasi, false);
                }
                // Counts bytes sent, so progress reaches toplam as the file is consumed.
                gonderilen += parca.size();
                girdi = &parca;
            }
            Servis::Yanit yanit;
            // After a stop the service gives up on the empty input and the query may fail; that
            // failure is reported as a stop rather than an engine error.
            try {
                yanit = servis.sor(sorular, girdi);
            } catch (const SqlError &) {
                if (durduruldu)
                    throw YedekHatasi(YedekHatasi::Tur::Iptal, IptalMesaji);
                throw;
            }
            // The request from this reply decides what the next round sends.
            istenen = yanit.istenen;
            if (yanit.bitti)
                break;
        }
        // A stopped restore that still ended normally is reported as a stop too, and the guard
        // removes what was built.
        if (durduruldu)
            throw YedekHatasi(YedekHatasi::Tur::Iptal, IptalMesaji);
        if (ilerleme)
            ilerleme(toplam, toplam);
    } catch (const SqlError &hata) {
        throw sqlHatasindan(hata, yukleme, yedekDosyasi, GeriYuklenemediMesaji);
    }

    // A normal client attachment to the freshly restored database; its errors are mapped with the
    // same messages as the service's.
    try {
        SqlConnection baglanti;
        baglanti.setParams(yukleme);
        baglanti.connect();
        try {
            // If the schema check fails, the backup came from some other database. This becomes
            // YedekDegil, and the guard deletes or drops the result.
            DatabaseSetup::checkMainSchema(baglanti);
        } catch (const SqlError &hata) {
            throw YedekHatasi(YedekHatasi::Tur::YedekDegil, BaskaVeritabaniMesaji.arg(yedekDosyasi),
                              hata.message());
        }
        // Counted before the rename, while the database still sits under its working name.
        sayilar = satirSayilari(baglanti);
        baglanti.disconnect();
    } catch (const SqlError &hata) {
        throw sqlHatasindan(hata, yukleme, yedekDosyasi, GeriYuklenemediMesaji);
    }
    // A server database already has its final name, so only the file case is renamed.
    if (dosyaya)
        yerineKoy(yukleme.database, QFileInfo(hedef.database).absoluteFilePath(), hedef.database);
    tamam = true;
    return sayilar;
}

// Lists user tables in name order inside a read-only transaction, taking those whose system flag
// is 0 or null and which are not views. That transaction ends before counting starts; each table
// is then counted with its own scalar query.
SatirSayilari satirSayilari(SqlConnection &baglanti)
{
    QStringList tablolar;
    {
        // The block scope ends the statement and transaction before any count query runs on the
        // same connection.
        SqlTransaction islem(baglanti, SqlTransaction::Mode::ReadOnly);
        SqlStatement sorgu(islem);
        sorgu.prepare(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                     "ORDER BY RDB$RELATION_NAME"));
        sorgu.execute();
        while (sorgu.next())
            tablolar << sorgu.text(0);
    }
    SatirSayilari sayilar;
    for (const QString &tablo : tablolar) {
        QString ad = tablo;
        // Doubles inner quotes for the quoted identifier; e.g. a table named A"B is counted FROM
        // "A""B".
        ad.replace(QLatin1Char('"'), QLatin1String("\"\""));
        sayilar.append(
            {tablo, baglanti.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(ad)).toLongLong()});
    }
    return sayilar;
}

// The per-user application data folder plus a Yedekler subfolder; whether it exists is not checked
// here.
QString varsayilanKlasor()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("Yedekler"));
}

// Uses yyyy-MM-dd_HHmmss, six time digits, which is the form eskileriSil's pattern requires.
QString dosyaAdi(const QDateTime &zaman)
{
    return QStringLiteral("teknik-servis-%1.fbk").arg(zaman.toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
}

// Formats with one decimal in Turkish number style, using base-1024 units.
QString boyutMetni(qint64 bayt)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey)
        .formattedDataSize(bayt, 1, QLocale::DataSizeTraditionalFormat);
}

// Deletes the oldest matching backups beyond the newest tutulacak ones and returns the paths it
// actually removed.
QStringList eskileriSil(const QString &klasor, int tutulacak)
{
    // The glob below preselects names; this pattern then keeps only exact dosyaAdi names, so other
    // files starting with the same prefix are never deleted.
    static const QRegularExpression ad(QStringLiteral("^teknik-servis-\\d{4}-\\d{2}-\\d{2}_\\d{6}\\.fbk$"));
    QStringList yedekler;
    for (const QString &dosya :
         QDir(klasor).entryList({QStringLiteral("teknik-servis-*.fbk")}, QDir::Files)) {
        if (ad.match(dosya).hasMatch())
            yedekler << dosya;
    }
    // The date and time in the name sort as text.
    std::sort(yedekler.begin(), yedekler.end(), std::greater<>());
    QStringList silinen;
    // A negative tutulacak counts as 0, so every matching backup goes; e.g. five backups with
    // tutulacak 3 remove the two oldest.
    for (qsizetype i = qMax(0, tutulacak); i < yedekler.size(); ++i) {
        const QString yol = QDir(klasor).filePath(yedekler.at(i));
        // A file that cannot be removed is skipped silently and left out of the returned list.
        if (QFile::remove(yol))
            silinen << yol;
    }
    return silinen;
}

} // namespace Yedekleme
