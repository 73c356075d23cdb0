// The database tool a newcomer's `make run` and an administrator use.
#include "controls/sql/SqlConnection.h"
#include "data/DatabaseSetup.h"
#include "data/DbTool.h"
#include "data/kvVeyRegistry.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Holds what one in-process run of the tool returned: its exit code and the text it wrote to its
// output and error streams.
struct ToolRun
{
    int code = 0;
    QString out;
    QString err;
};

// Prepends the program name so the list looks like a full command line whose first entry is the
// program, then calls DbTool::run directly in this process, with both streams writing into the
// returned strings.
ToolRun runTool(QStringList arguments)
{
    ToolRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    arguments.prepend(QStringLiteral("teknik-servis-db"));
    run.code = DbTool::run(arguments, out, err);
    return run;
}

// A SHA-1 of the whole file's bytes, compared before and after a command to prove that the command
// left the file untouched.
QByteArray digest(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// Reads one value under the program's current-user key, with an empty string as the default, so a
// value that was never written compares equal to QString().
QString stored(const QString &name)
{
    return RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, name, QString());
}

// The second create adds --demo to show that no flag turns an existing target into an overwrite:
// it exits 1, says "zaten var" and leaves the file's bytes as they were.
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
    // A create without --demo leaves MUSTERI with no rows.
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toInt(), 0);
    connection.disconnect();
    QFile::remove(path);
}

// The target's folder does not exist, so the create fails; the checks also require that the tool
// does not create that folder on the way.
TEST(DbTool, AFailedCreateLeavesNothingBehind)
{
    const QString path = TestDatabase::workDir() + QStringLiteral("/olmayan-klasor/veri.fdb");
    const ToolRun run = runTool({QStringLiteral("create"), path});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Hata: "))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QDir(TestDatabase::workDir() + QStringLiteral("/olmayan-klasor")).exists());
}

// The ".yok" suffix names a file that does not exist, so the connection fails and nothing is
// written. A working path then stores all five values, --keep leaves the stored path alone even
// when another path is given, and forget removes the whole key.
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
    // Without --server the stored server is empty.
    EXPECT_EQ(stored(kvVeyRegistry::Sunucu), QString());
    EXPECT_EQ(stored(kvVeyRegistry::VeriTabaniYolu), database.path());

    // The tool still exits 0, but it ignores the new path because of --keep.
    const ToolRun kept = runTool({QStringLiteral("configure"), QStringLiteral("--keep"), QStringLiteral("/baska/yol.fdb")});
    EXPECT_EQ(kept.code, 0);
    EXPECT_EQ(stored(kvVeyRegistry::VeriTabaniYolu), database.path());

    EXPECT_EQ(runTool({QStringLiteral("forget")}).code, 0);
    EXPECT_FALSE(RegistryAnahtarVarMi(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari));
}

// Needs a real server. A wrong password must give an error that contains the server's "password"
// text, and an address where nothing answers must give an error that names that address. Neither
// failure stores anything, and the good run stores the server it was given.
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

    // Host and port in the "host/port" form, so the error text must still contain the host part.
    const ToolRun unreachable = runTool({QStringLiteral("configure"), QStringLiteral("--server"),
                                         QStringLiteral("127.0.0.1/1"), database.path()});
    EXPECT_EQ(unreachable.code, 1);
    EXPECT_TRUE(unreachable.err.contains(QStringLiteral("127.0.0.1"))) << unreachable.err.toStdString();
    EXPECT_EQ(stored(kvVeyRegistry::VarMi), QString());

    const ToolRun good = runTool({QStringLiteral("configure"), QStringLiteral("--server"), server, database.path()});
    EXPECT_EQ(good.code, 0) << good.err.toStdString();
    EXPECT_EQ(stored(kvVeyRegistry::Sunucu), server);
}

// The temporary files a create of `path` builds under, beside it.
QStringList partFiles(const QString &path)
{
    // For a target /d/arac.fdb this matches /d/.arac.fdb.part-<anything>. QDir::Hidden is needed
    // because the leading dot hides these files from a plain listing.
    const QFileInfo target(path);
    return target.absoluteDir().entryList({QLatin1Char('.') + target.fileName() + QStringLiteral(".part-*")},
                                          QDir::Files | QDir::Hidden);
}

// Runs the built executable as a separate process, because only a real process can be killed
// partway through a create.
TEST(DbTool, AKilledCreateLeavesNoFileAtTheTarget)
{
    // The tool itself, as an administrator runs it, next to the test programs' folder.
    const QString tool =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../teknik-servis-db"));
    // Fails with the path it looked at, so a missing build is told apart from a test failure.
    ASSERT_TRUE(QFileInfo(tool).isExecutable())
        << "build the teknik-servis-db target first: " << tool.toStdString();
    TestSettingsStore store;
    const QString path = TestDatabase::freshPath(QStringLiteral("yarim"));

    // The killed engine may die holding a lock in its shared memory: it gets a lock folder of
    // its own, so the other programs on this machine never wait for it.
    QTemporaryDir lockDir;
    ASSERT_TRUE(lockDir.isValid());
    // Only the child gets FIREBIRD_LOCK; this test process and later in-process runs keep the
    // system environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockDir.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(tool, {QStringLiteral("create"), QStringLiteral("--demo"), path});
    ASSERT_TRUE(child.waitForStarted());
    // Killed while it builds: as soon as its temporary file exists, long before the demo data is in.
    bool killed = false;
    // Polls every millisecond. If the child ends on its own first, the loop stops with killed
    // still false and the assertion below reports it.
    while (!killed && !child.waitForFinished(1)) {
        if (!partFiles(path).isEmpty()) {
            child.kill();
            killed = true;
        }
    }
    // Waits for the killed child to finish so that exitStatus below reflects the kill.
    child.waitForFinished();
    ASSERT_TRUE(killed) << "the create ended before it could be interrupted: "
                        << child.readAllStandardError().toStdString();
    // QProcess::kill does not let the child exit normally, so a crash exit confirms that it was
    // really killed.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(QFileInfo::exists(path)) << "a half-built database at the target";

    // With no file at the target, configure must fail and store nothing.
    const ToolRun configured = runTool({QStringLiteral("configure"), path});
    EXPECT_EQ(configured.code, 1);
    EXPECT_EQ(stored(kvVeyRegistry::VarMi), QString());

    // The next create builds it whole and takes the killed run's leftover with it.
    const ToolRun again = runTool({QStringLiteral("create"), path});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    // The part file left by the killed run is gone after a successful create.
    EXPECT_TRUE(partFiles(path).isEmpty()) << partFiles(path).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(runTool({QStringLiteral("configure"), path}).code, 0);
    QFile::remove(path);
}

// A folder given as the target must be refused with a Turkish message, and the folder must stay a
// folder, stay empty and get no part files beside it.
TEST(DbTool, CreateOnAFolderIsRefusedInTurkish)
{
    const QString folder = TestDatabase::workDir() + QStringLiteral("/klasor-hedef");
    // Clears anything left from an earlier run so that the emptiness check below tests only this
    // run.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const ToolRun run = runTool({QStringLiteral("create"), folder});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Hata: Verilen yol bir klasör"))) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(partFiles(folder).isEmpty());
    QDir(folder).removeRecursively();
}

// Databases that connect but are not this program's: configure stores nothing.
struct ForeignCase
{
    const char *name;
    std::function<QString()> make; // the database's path; empty to skip the case
    // When set, the case also passes --server with the test server's address, and it is skipped
    // when there is no server.
    bool overServer = false;
};

// Lets GoogleTest print a parameter by its name instead of as raw bytes.
void PrintTo(const ForeignCase &c, std::ostream *os)
{
    *os << c.name;
}

// An empty fixture that exists only because TEST_P needs a parameterized class to attach to.
class ConfigureRefuses : public ::testing::TestWithParam<ForeignCase>
{
};

// Every case must fail with exit 1 and the "not a Teknik Servis database" prefix, name MUSTERI as
// missing, and leave neither the flag nor the path stored.
TEST_P(ConfigureRefuses, ADatabaseWithoutTheProgramsTables)
{
    TestSettingsStore store;
    const ForeignCase &c = GetParam();
    if (c.overServer && TestDatabase::serverAddress().isEmpty())
        GTEST_SKIP() << "no Firebird test server (run through ctest)";
    const QString path = c.make();
    QStringList arguments{QStringLiteral("configure"), path};
    if (c.overServer)
        arguments << QStringLiteral("--server") << TestDatabase::serverAddress();
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Hata: Bu veritabanı Teknik Servis veritabanı değil")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("MUSTERI"))) << run.err.toStdString();
    EXPECT_EQ(stored(kvVeyRegistry::VarMi), QString());
    EXPECT_EQ(stored(kvVeyRegistry::VeriTabaniYolu), QString());
    // The server case points at the server's own database, so it is left in place.
    if (!c.overServer)
        QFile::remove(path);
}

// Each instance is named after its case, for example
// ConfigureRefuses/ADatabaseWithoutTheProgramsTables/Foreign/Empty.
INSTANTIATE_TEST_SUITE_P(
    Foreign, ConfigureRefuses,
    ::testing::Values(
        ForeignCase{"Empty",
                    [] {
                        // A database created straight through SqlConnection, with no tables at
                        // all.
                        const QString path = TestDatabase::freshPath(QStringLiteral("bos"));
                        SqlConnection connection;
                        ConnectionParams params;
                        params.database = path;
                        connection.setParams(params);
                        connection.createDatabase();
                        connection.disconnect();
                        return path;
                    }},
        ForeignCase{"PhotoDatabase",
                    [] {
                        const QString path = TestDatabase::freshPath(QStringLiteral("foto"));
                        // A database the tool itself makes with create-photo, which configure
                        // still has to refuse. A failed create is reported here, inside the
                        // generator, as a non-fatal failure.
                        EXPECT_EQ(runTool({QStringLiteral("create-photo"), path}).code, 0);
                        return path;
                    }},
        // The test server's own security database: a real Firebird database, no customers in it.
        ForeignCase{"ServerSecurityDatabase",
                    [] {
                        // The environment variable, when set, replaces the path built in at
                        // compile time. The security database is looked up in a "root" folder
                        // beside that file.
                        const QString address =
                            qEnvironmentVariable("TS_TEST_SERVER_FILE", QStringLiteral(TS_TEST_SERVER_FILE));
                        return QFileInfo(address).absolutePath() + QStringLiteral("/root/security3.fdb");
                    },
                    true}),
    [](const ::testing::TestParamInfo<ForeignCase> &info) { return std::string(info.param.name); });

// Creates through the server, then configures that path and checks that every main table is there.
TEST(DbTool, CreateThroughTheServerIsCheckedAndUsable)
{
    TestSettingsStore store;
    const QString server = TestDatabase::serverAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird test server (run through ctest)";
    const QString path = TestDatabase::freshPath(QStringLiteral("sunucu"));
    const ToolRun created = runTool({QStringLiteral("create"), QStringLiteral("--server"), server, path});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    const ToolRun configured =
        runTool({QStringLiteral("configure"), QStringLiteral("--server"), server, path});
    EXPECT_EQ(configured.code, 0) << configured.err.toStdString();
    EXPECT_EQ(stored(kvVeyRegistry::VeriTabaniYolu), path);

    SqlConnection connection;
    connection.setParams({server, path});
    connection.connect();
    EXPECT_TRUE(DatabaseSetup::missingMainTables(connection).isEmpty());
    // Drops the database through the server connection when the test ends.
    connection.dropDatabase();
}

// An unknown command exits with 2, which is kept apart from the 1 that the other tests expect for
// failed commands, and prints the usage text.
TEST(DbTool, UnknownCommandsShowTheUsage)
{
    const ToolRun run = runTool({QStringLiteral("sil")});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Kullanım"))) << run.err.toStdString();
}

} // namespace
