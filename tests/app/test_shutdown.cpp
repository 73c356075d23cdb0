// Ending the running program from outside (SIGTERM from the system, SIGINT from a
// terminal): it closes its connection and ends with code 0, asking nothing. And the end
// of a desktop session, where the signal and the display's end come together.
#include "app/Uygulama.h"
#include "data/kvVeyRegistry.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <pthread.h>

namespace {

struct SinyalCase
{
    const char *name;
    int sinyal;
};

void PrintTo(const SinyalCase &c, std::ostream *os)
{
    *os << c.name;
}

// Whether process `pid` holds `path` open: once it has, it is connected.
bool dosyaAcik(qint64 pid, const QString &path)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == path)
            return true;
    }
    return false;
}

class DisaridanKapatma : public ::testing::TestWithParam<SinyalCase>
{
};

TEST_P(DisaridanKapatma, DisconnectsAndEndsWithCodeZero)
{
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../teknik-servis"));
    ASSERT_TRUE(QFileInfo(program).isExecutable())
        << "build the teknik-servis target first: " << program.toStdString();
    TestSettingsStore store;
    TestDatabase database;
    using namespace kvVeyRegistry;
    const RegistryRoot root = RegistryRoot::CurrentUser;
    RegistryYaz(root, ProgramAnahtari, VarMi, QStringLiteral("1"));
    RegistryYaz(root, ProgramAnahtari, KullaniciAdi, database.params().userName);
    RegistryYaz(root, ProgramAnahtari, Sifre, database.params().password);
    RegistryYaz(root, ProgramAnahtari, Sunucu, QString());
    RegistryYaz(root, ProgramAnahtari, VeriTabaniYolu, database.path());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), store.folder()); // where it finds the settings above
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(program, {});
    ASSERT_TRUE(child.waitForStarted());

    const QString dosya = QFileInfo(database.path()).canonicalFilePath();
    bool bagli = false;
    while (!bagli && !child.waitForFinished(10))
        bagli = dosyaAcik(child.processId(), dosya);
    ASSERT_TRUE(bagli) << "the program ended before it connected: "
                       << child.readAllStandardError().toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), GetParam().sinyal), 0);
    const bool bitti = child.waitForFinished(20000);
    if (!bitti) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(bitti) << "still running after the signal";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    const QString hatalar = QString::fromLocal8Bit(child.readAllStandardError());
    // A connection the client library had already shut down cannot be detached cleanly.
    EXPECT_FALSE(hatalar.contains(QStringLiteral("detach"))) << hatalar.toStdString();
}

// The settings store the program finds the test database in.
void baglantiyiKaydet(const TestDatabase &database)
{
    using namespace kvVeyRegistry;
    const RegistryRoot root = RegistryRoot::CurrentUser;
    RegistryYaz(root, ProgramAnahtari, VarMi, QStringLiteral("1"));
    RegistryYaz(root, ProgramAnahtari, KullaniciAdi, database.params().userName);
    RegistryYaz(root, ProgramAnahtari, Sifre, database.params().password);
    RegistryYaz(root, ProgramAnahtari, Sunucu, QString());
    RegistryYaz(root, ProgramAnahtari, VeriTabaniYolu, database.path());
}

// The end of a desktop session: the session sends its signal and the X server ends at the
// same moment; or only one of them comes, or two signals at once.
struct OturumSonuCase
{
    const char *name;
    std::vector<int> sinyaller;
    bool ekranGider;
};

void PrintTo(const OturumSonuCase &c, std::ostream *os)
{
    *os << c.name;
}

class OturumSonu : public ::testing::TestWithParam<OturumSonuCase>
{
};

// Each case is driven this many times, the signal sent at a different moment of the start.
constexpr int Turlar = 6;

TEST_P(OturumSonu, EndsWithinSecondsAndLeavesTheDatabaseFree)
{
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../teknik-servis"));
    ASSERT_TRUE(QFileInfo(program).isExecutable())
        << "build the teknik-servis target first: " << program.toStdString();
    TestSettingsStore store;
    TestDatabase database;
    baglantiyiKaydet(database);
    const QString dosya = QFileInfo(database.path()).canonicalFilePath();
    // The child's embedded engine keeps its locks here, apart from every other test's: an
    // engine that hangs holding them then stops no one else.
    QTemporaryDir kilitler;
    ASSERT_TRUE(kilitler.isValid());

    for (int tur = 0; tur < Turlar; ++tur) {
        SCOPED_TRACE("round " + std::to_string(tur + 1));
        // A display of its own: the X server picks a free number and tells it.
        QProcess ekran;
        ekran.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                             QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1280x800x24")});
        ASSERT_TRUE(ekran.waitForStarted()) << "Xvfb (package xvfb) did not start";
        QByteArray numara;
        while (!numara.contains('\n') && ekran.waitForReadyRead(20000))
            numara += ekran.readAllStandardOutput();
        ASSERT_TRUE(numara.contains('\n')) << "Xvfb named no display";

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), store.folder());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(numara.trimmed()));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), kilitler.path());
        child.setProcessEnvironment(env);
        child.start(program, {});
        ASSERT_TRUE(child.waitForStarted());

        bool bagli = false;
        QElapsedTimer sure;
        sure.start();
        while (!bagli && sure.elapsed() < 60000 && !child.waitForFinished(10))
            bagli = dosyaAcik(child.processId(), dosya);
        ASSERT_TRUE(bagli) << "the program did not connect: " << child.readAllStandardError().toStdString();
        // From just connected (windows still being built) to the message loop running.
        QThread::msleep(static_cast<unsigned long>(tur * 150));

        for (const int sinyal : GetParam().sinyaller)
            ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), sinyal), 0);
        if (GetParam().ekranGider)
            ekran.terminate();

        // A few seconds are its due; the bound here only keeps a hang from stopping the run.
        const bool bitti = child.waitForFinished(15000);
        if (!bitti) {
            child.kill();
            child.waitForFinished();
        }
        ekran.kill();
        ekran.waitForFinished();
        const QString hatalar = QString::fromLocal8Bit(child.readAllStandardError());
        ASSERT_TRUE(bitti) << "still running 15 s after the end began: " << hatalar.toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by the signal itself, nothing detached";
        EXPECT_FALSE(hatalar.contains(QStringLiteral("detach"))) << hatalar.toStdString();
        EXPECT_FALSE(hatalar.contains(QStringLiteral("kapanış süresinde bitmedi"))) << hatalar.toStdString();
        EXPECT_FALSE(dosyaAcik(child.processId(), dosya));
    }

    // The file is free: an engine on the same locks opens it and reads it.
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), kilitler.path());
    isql.setProcessEnvironment(env);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), database.params().userName,
                                           QStringLiteral("-password"), database.params().password, database.path()});
    ASSERT_TRUE(isql.waitForStarted()) << "isql-fb (package firebird3.0-utils) did not start";
    isql.write("SELECT 'kayit:' || COUNT(*) FROM PERSONEL;\nQUIT;\n");
    isql.closeWriteChannel();
    const bool acildi = isql.waitForFinished(30000);
    if (!acildi) {
        isql.kill();
        isql.waitForFinished();
    }
    ASSERT_TRUE(acildi) << "the database file is still held";
    EXPECT_TRUE(isql.readAllStandardOutput().contains("kayit:")) << isql.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Yollar, OturumSonu,
    ::testing::Values(OturumSonuCase{"SigtermAndDisplayGone", {SIGTERM}, true},
                      OturumSonuCase{"SighupAndDisplayGone", {SIGHUP}, true},
                      OturumSonuCase{"DisplayGone", {}, true}, OturumSonuCase{"Sighup", {SIGHUP}, false},
                      OturumSonuCase{"SigtermAndSighup", {SIGTERM, SIGHUP}, false}),
    [](const ::testing::TestParamInfo<OturumSonuCase> &info) { return std::string(info.param.name); });

// Which of the ending signals a status text (/proc/.../status) shows blocked.
quint64 engelliBitirenSinyaller(const QByteArray &durum)
{
    const qsizetype bas = durum.indexOf("SigBlk:");
    if (bas < 0)
        return ~quint64(0);
    const QByteArray satir = durum.mid(bas + 7, durum.indexOf('\n', bas) - bas - 7).trimmed();
    quint64 bizim = 0;
    for (const int sinyal : {SIGTERM, SIGHUP, SIGINT})
        bizim |= quint64(1) << (sinyal - 1);
    return satir.toULongLong(nullptr, 16) & bizim;
}

// The program keeps the ending signals to one thread of its own; a program it starts
// (the calculator, detached) must still end with the session.
TEST(BaslatilanProgram, GetsTheEndingSignalsOpen)
{
    sigset_t onceki;
    pthread_sigmask(SIG_SETMASK, nullptr, &onceki);
    Kapanis::sinyalleriEngelle();
    QFile kendi(QStringLiteral("/proc/thread-self/status"));
    ASSERT_TRUE(kendi.open(QIODevice::ReadOnly));
    EXPECT_NE(engelliBitirenSinyaller(kendi.readAll()), 0u) << "blocked in this thread";

    QTemporaryDir klasor;
    const QString dosya = klasor.filePath(QStringLiteral("durum"));
    ASSERT_TRUE(QProcess::startDetached(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("cat /proc/self/status > \"$0.yazilan\" && mv \"$0.yazilan\" \"$0\""),
         dosya}));
    pthread_sigmask(SIG_SETMASK, &onceki, nullptr);
    QElapsedTimer sure;
    sure.start();
    while (!QFileInfo::exists(dosya) && sure.elapsed() < 10000)
        QThread::msleep(10);
    QFile cocuk(dosya);
    ASSERT_TRUE(cocuk.open(QIODevice::ReadOnly));
    EXPECT_EQ(engelliBitirenSinyaller(cocuk.readAll()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sinyaller, DisaridanKapatma,
                         ::testing::Values(SinyalCase{"Sigterm", SIGTERM}, SinyalCase{"Sigint", SIGINT}),
                         [](const ::testing::TestParamInfo<SinyalCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
#endif
