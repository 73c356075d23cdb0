// Ending the running program from outside (SIGTERM from the system, SIGINT from a
// terminal): it closes its connection and ends with code 0, asking nothing.
#include "data/kvVeyRegistry.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>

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

INSTANTIATE_TEST_SUITE_P(Sinyaller, DisaridanKapatma,
                         ::testing::Values(SinyalCase{"Sigterm", SIGTERM}, SinyalCase{"Sigint", SIGINT}),
                         [](const ::testing::TestParamInfo<SinyalCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
#endif
