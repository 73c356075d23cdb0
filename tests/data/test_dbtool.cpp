// The database tool a newcomer's `make run` and an administrator use.
#include "controls/sql/SqlConnection.h"
#include "data/DbTool.h"
#include "data/kvVeyRegistry.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    int code = 0;
    QString out;
    QString err;
};

ToolRun runTool(QStringList arguments)
{
    ToolRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    arguments.prepend(QStringLiteral("teknik-servis-db"));
    run.code = DbTool::run(arguments, out, err);
    return run;
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

QString stored(const QString &name)
{
    return RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, name, QString());
}

TEST(DbTool, CreatesASeededDatabaseAndRefusesToOverwriteIt)
{
    const QString path = TestDatabase::freshPath(QStringLiteral("arac"));
    const ToolRun created = runTool({QStringLiteral("create"), path});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    const QByteArray before = digest(path);

    const ToolRun again = runTool({QStringLiteral("create"), QStringLiteral("--demo"), path});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("zaten var"))) << again.err.toStdString();
    EXPECT_EQ(digest(path), before);

    SqlConnection connection;
    ConnectionParams params;
    params.database = path;
    connection.setParams(params);
    connection.connect();
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toInt(), 0);
    connection.disconnect();
    QFile::remove(path);
}

TEST(DbTool, AFailedCreateLeavesNothingBehind)
{
    const QString path = TestDatabase::workDir() + QStringLiteral("/olmayan-klasor/veri.fdb");
    const ToolRun run = runTool({QStringLiteral("create"), path});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Hata: "))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(TestDatabase::workDir() + QStringLiteral("/olmayan-klasor")).exists());
}

TEST(DbTool, ConfigureStoresTheFiveValuesOnlyForAWorkingConnection)
{
    TestSettingsStore store;
    TestDatabase database;
    const ToolRun broken = runTool({QStringLiteral("configure"), database.path() + QStringLiteral(".yok")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_FALSE(broken.err.isEmpty());
    EXPECT_EQ(stored(kvVeyRegistry::VarMi), QString()) << "settings that cannot connect are not stored";

    const ToolRun run = runTool({QStringLiteral("configure"), database.path()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(stored(kvVeyRegistry::VarMi), QStringLiteral("1"));
    EXPECT_EQ(stored(kvVeyRegistry::KullaniciAdi), QStringLiteral("SYSDBA"));
    EXPECT_EQ(stored(kvVeyRegistry::Sifre), QStringLiteral("masterkey"));
    EXPECT_EQ(stored(kvVeyRegistry::Sunucu), QString());
    EXPECT_EQ(stored(kvVeyRegistry::VeriTabaniYolu), database.path());

    const ToolRun kept = runTool({QStringLiteral("configure"), QStringLiteral("--keep"), QStringLiteral("/baska/yol.fdb")});
    EXPECT_EQ(kept.code, 0);
    EXPECT_EQ(stored(kvVeyRegistry::VeriTabaniYolu), database.path());

    EXPECT_EQ(runTool({QStringLiteral("forget")}).code, 0);
    EXPECT_FALSE(RegistryAnahtarVarMi(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari));
}

TEST(DbTool, ServerErrorsCarryFirebirdsOwnText)
{
    TestSettingsStore store;
    const QString server = TestDatabase::serverAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird test server (run through ctest)";
    TestDatabase database;
    const ToolRun wrongPassword = runTool({QStringLiteral("configure"), QStringLiteral("--server"), server,
                                           QStringLiteral("--password"), QStringLiteral("yanlis"), database.path()});
    EXPECT_EQ(wrongPassword.code, 1);
    EXPECT_TRUE(wrongPassword.err.contains(QStringLiteral("password"))) << wrongPassword.err.toStdString();

    const ToolRun unreachable = runTool({QStringLiteral("configure"), QStringLiteral("--server"),
                                         QStringLiteral("127.0.0.1/1"), database.path()});
    EXPECT_EQ(unreachable.code, 1);
    EXPECT_TRUE(unreachable.err.contains(QStringLiteral("127.0.0.1"))) << unreachable.err.toStdString();
    EXPECT_EQ(stored(kvVeyRegistry::VarMi), QString());

    const ToolRun good = runTool({QStringLiteral("configure"), QStringLiteral("--server"), server, database.path()});
    EXPECT_EQ(good.code, 0) << good.err.toStdString();
    EXPECT_EQ(stored(kvVeyRegistry::Sunucu), server);
}

TEST(DbTool, UnknownCommandsShowTheUsage)
{
    const ToolRun run = runTool({QStringLiteral("sil")});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Kullanım"))) << run.err.toStdString();
}

} // namespace
