// Backup and restore of the main database through the engine's service manager, and the
// database tool's backup and restore commands.
#include "controls/sql/SqlConnection.h"
#include "data/DatabaseSetup.h"
#include "data/DbTool.h"
#include "support/TestDatabase.h"
#include "yedek/veri/Yedekleme.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using Yedekleme::SatirSayilari;
using Yedekleme::YedekHatasi;

namespace {

// Opens a connection with the given parameters, asks Yedekleme::satirSayilari for its
// table-name/number pairs and disconnects before returning, so each call reads the database afresh
// and leaves no connection open while a later restore or file removal runs.
SatirSayilari sayilar(const ConnectionParams &params)
{
    SqlConnection baglanti;
    baglanti.setParams(params);
    baglanti.connect();
    const SatirSayilari sonuc = Yedekleme::satirSayilari(baglanti);
    baglanti.disconnect();
    return sonuc;
}

// Connection parameters naming just a database file path; the other fields keep whatever
// ConnectionParams defaults to, and callers that need a server set `server` on the result
// afterwards.
ConnectionParams dosya(const QString &yol)
{
    ConnectionParams params;
    params.database = yol;
    return params;
}

// Builds the backup path in the work directory's backup folder from `ad` and the process id, so
// parallel test processes do not share a file; `demo` in process 4242 gives
// `.../yedekler/demo-4242.fbk`.
QString yedekYolu(const QString &ad)
{
    const QString klasor = TestDatabase::workDir() + QStringLiteral("/yedekler");
    // mkpath succeeds when the folder already exists, so each call can ask for it again.
    QDir().mkpath(klasor);
    const QString yol =
        QStringLiteral("%1/%2-%3.fbk").arg(klasor, ad).arg(QCoreApplication::applicationPid());
    // A file left by an earlier run under the same name is removed, so a test that expects no
    // backup to exist, or expects its first backup to succeed, starts from a known state.
    QFile::remove(yol);
    return yol;
}

// Files in the folder that a backup or restore left beside its target.
QStringList yarimKalanlar(const QString &klasor)
{
    // Matches dot-named files containing `.part-`. QDir::Hidden is needed because names starting
    // with a dot are hidden on Unix and would otherwise be skipped. The tests expect an empty list
    // after a success, a refusal or a stop.
    return QDir(klasor).entryList({QStringLiteral(".*.part-*")}, QDir::Files | QDir::Hidden);
}

// Runs the external gbak tool with the administrator credentials put before `arguments`. Returns
// true only when it finishes within 60 seconds, exits normally and returns 0. A binary that cannot
// start or a timeout gives false, which callers turn into an assertion failure.
bool gbak(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("gbak"),
                  QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                              QStringLiteral("masterkey")} +
                      arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Runs `is` and returns the type of the YedekHatasi it throws, copying its message into `mesaj`
// when one is given. If `is` returns normally, the test is marked failed and Diger is returned, so
// a caller expecting another type fails twice over. Other exception types are not caught here and
// reach gtest.
YedekHatasi::Tur hataTuru(const std::function<void()> &is, QString *mesaj = nullptr)
{
    try {
        is();
    } catch (const YedekHatasi &hata) {
        if (mesaj)
            *mesaj = hata.mesaj();
        return hata.tur();
    }
    ADD_FAILURE() << "hata beklenirdi";
    return YedekHatasi::Tur::Diger;
}

// Linear search of the pairs for `tablo`; -1 when it is absent, which makes the ASSERT_GT(..., 0)
// checks fail instead of passing on a missing table.
qint64 tablodakiSatir(const SatirSayilari &sayilar, const QString &tablo)
{
    for (const auto &[ad, satir] : sayilar) {
        if (ad == tablo)
            return satir;
    }
    return -1;
}

// Each test gets its own database with Demo content, held for the test's lifetime by the
// TestDatabase member.
class Yedekleme_ : public ::testing::Test
{
protected:
    TestDatabase db{TestDatabase::Content::Demo};
};

TEST_F(Yedekleme_, DemoBackupRestoredByUsAndByGbakHasTheSameRowsInEveryTable)
{
    // The numbers read before the backup are the reference each restored copy is compared with;
    // the two ASSERT_GT checks rule out a comparison between empty tables.
    const SatirSayilari kaynak = sayilar(db.params());
    ASSERT_GT(tablodakiSatir(kaynak, QStringLiteral("MUSTERI")), 0);
    ASSERT_GT(tablodakiSatir(kaynak, QStringLiteral("KOD_IL_ILCE")), 0);

    const QString yedek = yedekYolu(QStringLiteral("demo"));
    qint64 sonYapilan = -1;
    // The callback returns true to keep going. The last `yapilan` it receives must equal the
    // finished file's size, so backup progress is reported in bytes up to the end of the file.
    Yedekleme::yedekle(db.params(), yedek, [&](qint64 yapilan, qint64) {
        sonYapilan = yapilan;
        return true;
    });
    ASSERT_TRUE(QFileInfo::exists(yedek));
    EXPECT_EQ(sonYapilan, QFileInfo(yedek).size());

    const QString bizim = TestDatabase::freshPath(QStringLiteral("geri-bizim"));
    // Both what geriYukle returns and a fresh count of the restored file are compared, so its
    // report and what it wrote must each match the source.
    const SatirSayilari donen = Yedekleme::geriYukle(yedek, dosya(bizim));
    EXPECT_EQ(donen, kaynak);
    EXPECT_EQ(sayilar(dosya(bizim)), kaynak);

    const QString onlarin = TestDatabase::freshPath(QStringLiteral("geri-gbak"));
    // gbak `-c` creates a database from the file our code wrote, so the backup must also be one
    // the standard tool can read.
    ASSERT_TRUE(gbak({QStringLiteral("-c"), yedek, onlarin}));
    EXPECT_EQ(sayilar(dosya(onlarin)), kaynak);

    // Neither the backup folder nor the restore target's folder may keep a `.part-` file after
    // success.
    EXPECT_TRUE(yarimKalanlar(QFileInfo(yedek).absolutePath()).isEmpty());
    EXPECT_TRUE(yarimKalanlar(QFileInfo(bizim).absolutePath()).isEmpty());
    for (const QString &yol : {yedek, bizim, onlarin})
        QFile::remove(yol);
}

TEST_F(Yedekleme_, ABackupMadeByGbakRestoresThroughOurs)
{
    const QString yedek = yedekYolu(QStringLiteral("gbak"));
    // The other direction: gbak `-b` backs up the fixture's database file, and our restore must
    // read it.
    ASSERT_TRUE(gbak({QStringLiteral("-b"), db.path(), yedek}));
    const QString hedef = TestDatabase::freshPath(QStringLiteral("gbak-geri"));
    qint64 sonYapilan = -1;
    qint64 sonToplam = -1;
    const SatirSayilari donen = Yedekleme::geriYukle(yedek, dosya(hedef), [&](qint64 yapilan, qint64 toplam) {
        sonYapilan = yapilan;
        sonToplam = toplam;
        return true;
    });
    EXPECT_EQ(donen, sayilar(db.params()));
    // The total handed to the callback is the backup file's size, and the last report reaches that
    // total, so restore progress counts bytes of the file read.
    EXPECT_EQ(sonToplam, QFileInfo(yedek).size());
    EXPECT_EQ(sonYapilan, sonToplam);
    QFile::remove(yedek);
    QFile::remove(hedef);
}

// A named way to damage a genuine backup: `ad` becomes the test-name suffix and is what PrintTo
// prints; `icerik` maps the genuine backup's bytes to the contents written for the case.
struct BozukYedek
{
    const char *ad;
    std::function<QByteArray(const QByteArray &gercekYedek)> icerik;
};

// Lets gtest show a failing parameter by its name instead of the struct's raw bytes.
void PrintTo(const BozukYedek &durum, std::ostream *os)
{
    *os << durum.ad;
}

class BozukYedekler : public ::testing::TestWithParam<BozukYedek>
{
protected:
    // Runs once for the suite: takes one genuine backup of a fresh TestDatabase, keeps its bytes
    // in s_gercekYedek and removes the file, so each case can cut or replace those bytes without a
    // new backup.
    static void SetUpTestSuite()
    {
        TestDatabase db;
        const QString yol = yedekYolu(QStringLiteral("bozuk-kaynak"));
        Yedekleme::yedekle(db.params(), yol);
        QFile dosya(yol);
        dosya.open(QIODevice::ReadOnly);
        s_gercekYedek = dosya.readAll();
        dosya.close();
        QFile::remove(yol);
    }
    static inline QByteArray s_gercekYedek;
};

TEST_P(BozukYedekler, AreRefusedInTurkishAndLeaveNoDatabase)
{
    const QString yedek = yedekYolu(QStringLiteral("bozuk"));
    {
        QFile dosya(yedek);
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
        dosya.write(GetParam().icerik(s_gercekYedek));
    }
    const QString hedef = TestDatabase::freshPath(QStringLiteral("bozuk-geri"));
    QString mesaj;
    // Each damaged input must be refused as YedekDegil with a message beginning with the same
    // Turkish sentence, and neither the target database nor any part file may remain.
    EXPECT_EQ(hataTuru([&] { Yedekleme::geriYukle(yedek, dosya(hedef)); }, &mesaj),
              YedekHatasi::Tur::YedekDegil);
    EXPECT_TRUE(mesaj.startsWith(QStringLiteral("Seçilen dosya bir veritabanı yedeği değil ya da bozuk")))
        << mesaj.toStdString();
    EXPECT_FALSE(QFileInfo::exists(hedef));
    EXPECT_TRUE(yarimKalanlar(QFileInfo(hedef).absolutePath()).isEmpty());
    QFile::remove(yedek);
}

// Three inputs: plain text, an empty file and the first half of a genuine backup (a 1,000,000-byte
// backup keeps 500,000), covering content that is no backup at all and content that starts right
// but ends early.
INSTANTIATE_TEST_SUITE_P(
    Yedekleme, BozukYedekler,
    ::testing::Values(BozukYedek{"MetinDosyasi",
                                 [](const QByteArray &) {
                                     return QByteArray("Merhaba, ben bir yedek değilim.\n");
                                 }},
                      BozukYedek{"BosDosya", [](const QByteArray &) { return QByteArray(); }},
                      BozukYedek{"YarisiKesilmisYedek",
                                 [](const QByteArray &yedek) { return yedek.left(yedek.size() / 2); }}),
    [](const ::testing::TestParamInfo<BozukYedek> &info) { return std::string(info.param.ad); });

TEST(Yedekleme, ABackupOfAnotherProgramsDatabaseIsRefusedAndRemoved)
{
    const QString foto = TestDatabase::freshPath(QStringLiteral("foto"));
    // A database made by createPhotoDatabase is backed up through the same code, so the file is a
    // valid backup of a different database. The restore must refuse it as YedekDegil, naming that
    // difference, and leave no target file.
    DatabaseSetup::createPhotoDatabase(dosya(foto));
    const QString yedek = yedekYolu(QStringLiteral("foto"));
    Yedekleme::yedekle(dosya(foto), yedek);

    const QString hedef = TestDatabase::freshPath(QStringLiteral("foto-geri"));
    QString mesaj;
    EXPECT_EQ(hataTuru([&] { Yedekleme::geriYukle(yedek, dosya(hedef)); }, &mesaj),
              YedekHatasi::Tur::YedekDegil);
    EXPECT_TRUE(mesaj.contains(QStringLiteral("Teknik Servis veritabanının yedeği değil")))
        << mesaj.toStdString();
    EXPECT_FALSE(QFileInfo::exists(hedef));
    EXPECT_TRUE(yarimKalanlar(QFileInfo(hedef).absolutePath()).isEmpty());
    QFile::remove(yedek);
    QFile::remove(foto);
}

TEST_F(Yedekleme_, AStoppedBackupLeavesNoFileAndKeepsAnOlderOne)
{
    const QString yedek = yedekYolu(QStringLiteral("iptal"));
    // A callback that returns false on its first call stops the backup as Iptal, and no file may
    // appear at the target.
    EXPECT_EQ(hataTuru([&] { Yedekleme::yedekle(db.params(), yedek, [](qint64, qint64) { return false; }); }),
              YedekHatasi::Tur::Iptal);
    EXPECT_FALSE(QFileInfo::exists(yedek));

    // Stopped after the first pieces came, over a backup taken before.
    Yedekleme::yedekle(db.params(), yedek);
    QFile eski(yedek);
    ASSERT_TRUE(eski.open(QIODevice::ReadOnly));
    const QByteArray eskiIcerik = eski.readAll();
    eski.close();
    // Returning true only while `yapilan` is 0 lets the first report through and stops at the next
    // one, after writing has begun. The backup already at the same path must survive byte for
    // byte, and no part file may remain.
    EXPECT_EQ(hataTuru([&] {
                  Yedekleme::yedekle(db.params(), yedek, [](qint64 yapilan, qint64) { return yapilan == 0; });
              }),
              YedekHatasi::Tur::Iptal);
    QFile simdiki(yedek);
    ASSERT_TRUE(simdiki.open(QIODevice::ReadOnly));
    EXPECT_EQ(simdiki.readAll(), eskiIcerik);
    EXPECT_TRUE(yarimKalanlar(QFileInfo(yedek).absolutePath()).isEmpty());
    QFile::remove(yedek);
}

TEST_F(Yedekleme_, AStoppedRestoreLeavesNoDatabase)
{
    const QString yedek = yedekYolu(QStringLiteral("iptal-geri"));
    Yedekleme::yedekle(db.params(), yedek);
    const QString hedef = TestDatabase::freshPath(QStringLiteral("iptal-geri"));
    // The same stop-after-the-first-report pattern on restore; afterwards the target database file
    // must not exist.
    EXPECT_EQ(hataTuru([&] {
                  Yedekleme::geriYukle(yedek, dosya(hedef),
                                       [](qint64 yapilan, qint64) { return yapilan == 0; });
              }),
              YedekHatasi::Tur::Iptal);
    EXPECT_FALSE(QFileInfo::exists(hedef));
    EXPECT_TRUE(yarimKalanlar(QFileInfo(hedef).absolutePath()).isEmpty());
    QFile::remove(yedek);
}

TEST_F(Yedekleme_, RestoreNeverWritesOverAnExistingDatabase)
{
    const QString yedek = yedekYolu(QStringLiteral("ustune"));
    Yedekleme::yedekle(db.params(), yedek);
    const QFileInfo once(db.path());
    QString mesaj;
    // Restoring onto the fixture's own database must fail as DosyaVar. The unchanged file size and
    // counts still covering all of DatabaseSetup::mainTables() show the existing file was not
    // touched.
    EXPECT_EQ(hataTuru([&] { Yedekleme::geriYukle(yedek, db.params()); }, &mesaj),
              YedekHatasi::Tur::DosyaVar);
    EXPECT_TRUE(mesaj.contains(QStringLiteral("yalnızca yeni bir dosyaya"))) << mesaj.toStdString();
    EXPECT_EQ(QFileInfo(db.path()).size(), once.size());
    EXPECT_EQ(sayilar(db.params()).size(), DatabaseSetup::mainTables().size());
    QFile::remove(yedek);
}

TEST_F(Yedekleme_, BackupAndRestoreThroughTheTestServer)
{
    const QString sunucu = TestDatabase::serverAddress();
    // The test fails, not skips, when TestDatabase gives no server address.
    ASSERT_FALSE(sunucu.isEmpty()) << "test sunucusu çalışmıyor";
    ConnectionParams kaynak = db.params();
    // Only `server` changes; the database path stays the fixture's file, now opened through the
    // server.
    kaynak.server = sunucu;
    const QString yedek = yedekYolu(QStringLiteral("sunucu"));
    Yedekleme::yedekle(kaynak, yedek);
    ASSERT_GT(QFileInfo(yedek).size(), 0);

    ConnectionParams hedef = kaynak;
    hedef.database = TestDatabase::freshPath(QStringLiteral("sunucu-geri"));
    // `hedef` keeps the server, so the restored copy is counted through the server and compared
    // with an embedded count of the source.
    EXPECT_EQ(Yedekleme::geriYukle(yedek, hedef), sayilar(db.params()));
    EXPECT_EQ(sayilar(hedef), sayilar(db.params()));

    // A broken file through the server: refused, and the database it began is gone.
    ConnectionParams bozukHedef = hedef;
    bozukHedef.database = TestDatabase::freshPath(QStringLiteral("sunucu-bozuk"));
    const QString bozuk = yedekYolu(QStringLiteral("sunucu-bozuk"));
    {
        QFile dosya(bozuk);
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
        dosya.write("yedek değil");
    }
    // A broken file restored through the server is refused too, and the database the server began
    // creating must be gone afterwards.
    EXPECT_EQ(hataTuru([&] { Yedekleme::geriYukle(bozuk, bozukHedef); }), YedekHatasi::Tur::YedekDegil);
    EXPECT_FALSE(QFileInfo::exists(bozukHedef.database));
    for (const QString &yol : {yedek, bozuk, hedef.database})
        QFile::remove(yol);
}

// A small disk of its own (tmpfs), full or read-only; mounting needs root, as the
// test machines run.
class KucukDisk
{
public:
    // Mounts a tmpfs at a per-process directory with the given option string, such as `size=64k`
    // or `size=64k,ro`; `m_hazir` records whether mount returned 0.
    KucukDisk(const QString &secenek)
    {
        QDir().mkpath(m_yol);
        m_hazir = QProcess::execute(QStringLiteral("mount"),
                                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                     secenek, QStringLiteral("tmpfs"), m_yol}) == 0;
    }
    // Unmounts only what was mounted, then removes the directory; rmdir returns false and leaves
    // it if anything is still inside.
    ~KucukDisk()
    {
        if (m_hazir)
            QProcess::execute(QStringLiteral("umount"), {m_yol});
        QDir().rmdir(m_yol);
    }
    bool hazir() const { return m_hazir; }
    QString yol() const { return m_yol; }

private:
    // The path depends on the process id alone, so two disks alive at once would share it; the
    // test below keeps each one in its own block.
    QString m_yol =
        TestDatabase::workDir() + QStringLiteral("/kucuk-disk-%1").arg(QCoreApplication::applicationPid());
    bool m_hazir = false;
};

TEST_F(Yedekleme_, AFullDiskOrAReadOnlyFolderIsToldInTurkishAndLeavesNothing)
{
    {
        // The Demo backup is expected not to fit in 64 KiB, so the backup must end as DiskDolu. If
        // mounting fails (not root), the whole test is skipped.
        KucukDisk disk(QStringLiteral("size=64k"));
        if (!disk.hazir())
            GTEST_SKIP() << "tmpfs could not be mounted (not root)";
        const QString yedek = disk.yol() + QStringLiteral("/yedek.fbk");
        QString mesaj;
        EXPECT_EQ(hataTuru([&] { Yedekleme::yedekle(db.params(), yedek); }, &mesaj),
                  YedekHatasi::Tur::DiskDolu);
        EXPECT_TRUE(mesaj.startsWith(QStringLiteral("Diskte yer kalmadı"))) << mesaj.toStdString();
        // Listing with QDir::Hidden also catches a dot-named part file, so the full disk must hold
        // nothing at all.
        EXPECT_TRUE(QDir(disk.yol()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    {
        KucukDisk disk(QStringLiteral("size=64k,ro"));
        // Asserted rather than skipped, since the first mount in this test already succeeded.
        ASSERT_TRUE(disk.hazir());
        QString mesaj;
        EXPECT_EQ(
            hataTuru([&] { Yedekleme::yedekle(db.params(), disk.yol() + QStringLiteral("/yedek.fbk")); },
                     &mesaj),
            YedekHatasi::Tur::YetkiYok);
        EXPECT_TRUE(mesaj.startsWith(QStringLiteral("Bu klasöre yazma yetkiniz yok"))) << mesaj.toStdString();
    }
}

TEST_F(Yedekleme_, AServerThatCannotBeReachedIsToldInTurkishAndLeavesNoFile)
{
    ConnectionParams kaynak = db.params();
    // A server address at which the connection is expected to fail.
    kaynak.server = QStringLiteral("127.0.0.1/1");
    const QString yedek = yedekYolu(QStringLiteral("sunucu-yok"));
    QString mesaj;
    EXPECT_EQ(hataTuru([&] { Yedekleme::yedekle(kaynak, yedek); }, &mesaj), YedekHatasi::Tur::SunucuYok);
    EXPECT_TRUE(mesaj.startsWith(QStringLiteral("Veritabanı sunucusuna ulaşılamadı (127.0.0.1/1)")))
        << mesaj.toStdString();
    // A failed connection must leave neither the backup nor a part file.
    EXPECT_FALSE(QFileInfo::exists(yedek));
    EXPECT_TRUE(yarimKalanlar(QFileInfo(yedek).absolutePath()).isEmpty());
}

TEST(Yedekleme, OnlyTheNewestBackupsAreKept)
{
    QTemporaryDir klasor;
    const QDateTime ilk(QDate(2026, 12, 1), QTime(9, 0));
    // Five empty files named by Yedekleme::dosyaAdi for five consecutive days, plus one file with
    // a name of the user's choosing.
    for (int gun = 0; gun < 5; ++gun) {
        QFile dosya(QDir(klasor.path()).filePath(Yedekleme::dosyaAdi(ilk.addDays(gun))));
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
    }
    // Files the user put there are not the program's to remove.
    QFile baska(QDir(klasor.path()).filePath(QStringLiteral("teknik-servis-elle.fbk")));
    ASSERT_TRUE(baska.open(QIODevice::WriteOnly));
    baska.close();

    // Keeping 2 must delete and return the three oldest, keep the two newest and leave the
    // hand-named file; the expected list follows QDir::Name order.
    const QStringList silinen = Yedekleme::eskileriSil(klasor.path(), 2);
    EXPECT_EQ(silinen.size(), 3);
    QStringList kalan = QDir(klasor.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(kalan, (QStringList{Yedekleme::dosyaAdi(ilk.addDays(3)), Yedekleme::dosyaAdi(ilk.addDays(4)),
                                  QStringLiteral("teknik-servis-elle.fbk")}));
}

// Exit code and captured standard output and error text of one DbTool::run call.
struct AracCiktisi
{
    int kod = 0;
    QString out;
    QString err;
};

// Runs the tool in-process with the program name put first, as argv[0] would be; the two streams
// write into the result's strings.
AracCiktisi arac(QStringList arguments)
{
    AracCiktisi sonuc;
    QTextStream out(&sonuc.out);
    QTextStream err(&sonuc.err);
    arguments.prepend(QStringLiteral("teknik-servis-db"));
    sonuc.kod = DbTool::run(arguments, out, err);
    return sonuc;
}

TEST_F(Yedekleme_, TheToolBacksUpAndRestoresEmbeddedAndThroughAServer)
{
    const QString yedek = yedekYolu(QStringLiteral("arac"));
    // Backup by file path; on success the output names the backup path.
    const AracCiktisi alindi = arac({QStringLiteral("backup"), db.path(), yedek});
    ASSERT_EQ(alindi.kod, 0) << alindi.err.toStdString();
    EXPECT_TRUE(alindi.out.contains(QStringLiteral("Yedek alındı: ") + yedek)) << alindi.out.toStdString();

    // An older backup is not replaced from the command line.
    const AracCiktisi tekrar = arac({QStringLiteral("backup"), db.path(), yedek});
    // A second backup to the same path must be refused with exit code 1 instead of replacing the
    // first.
    EXPECT_EQ(tekrar.kod, 1);
    EXPECT_TRUE(tekrar.err.contains(QStringLiteral("Yedek dosyası zaten var"))) << tekrar.err.toStdString();

    const QString hedef = TestDatabase::freshPath(QStringLiteral("arac-geri"));
    const AracCiktisi geri = arac({QStringLiteral("restore"), yedek, hedef});
    ASSERT_EQ(geri.kod, 0) << geri.err.toStdString();
    // The restore prints one line per table, such as `  MUSTERI: 42`, compared here with the
    // source's number for MUSTERI.
    EXPECT_TRUE(geri.out.contains(
        QStringLiteral("  MUSTERI: %1").arg(tablodakiSatir(sayilar(db.params()), QStringLiteral("MUSTERI")))))
        << geri.out.toStdString();
    EXPECT_EQ(sayilar(dosya(hedef)), sayilar(db.params()));

    // A shell script from the support folder serves as a file that is no backup; the tool returns
    // 1 and prints the refusal after a `Hata: ` prefix.
    const AracCiktisi degil =
        arac({QStringLiteral("restore"), QStringLiteral(TS_TEST_SUPPORT_DIR "/fbserver.sh"),
              TestDatabase::freshPath(QStringLiteral("arac-degil"))});
    EXPECT_EQ(degil.kod, 1);
    EXPECT_TRUE(degil.err.startsWith(QStringLiteral("Hata: Seçilen dosya bir veritabanı yedeği değil")))
        << degil.err.toStdString();

    const QString sunucu = TestDatabase::serverAddress();
    ASSERT_FALSE(sunucu.isEmpty());
    const QString sunucuYedegi = yedekYolu(QStringLiteral("arac-sunucu"));
    const AracCiktisi sunucudan =
        arac({QStringLiteral("backup"), QStringLiteral("--server"), sunucu, db.path(), sunucuYedegi});
    ASSERT_EQ(sunucudan.kod, 0) << sunucudan.err.toStdString();
    const QString sunucuHedef = TestDatabase::freshPath(QStringLiteral("arac-sunucu-geri"));
    const AracCiktisi sunucuya =
        arac({QStringLiteral("restore"), QStringLiteral("--server"), sunucu, sunucuYedegi, sunucuHedef});
    ASSERT_EQ(sunucuya.kod, 0) << sunucuya.err.toStdString();
    ConnectionParams sunucudaki = dosya(sunucuHedef);
    sunucudaki.server = sunucu;
    EXPECT_EQ(sayilar(sunucudaki), sayilar(db.params()));

    // Without a target path the tool returns 2 and prints usage that names `teknik-servis-db
    // backup`.
    const AracCiktisi eksik = arac({QStringLiteral("backup"), db.path()});
    EXPECT_EQ(eksik.kod, 2);
    EXPECT_TRUE(eksik.err.contains(QStringLiteral("teknik-servis-db backup")));
    for (const QString &yol : {yedek, hedef, sunucuYedegi, sunucuHedef})
        QFile::remove(yol);
}

} // namespace
