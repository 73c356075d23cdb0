/*
 * Gives each test its own copy of a database template and points the settings store at a temporary
 * folder. templatePath names the template after a hash of the schema scripts and builds it once
 * under a lock file while other programs wait. Each TestDatabase copies the template to a path
 * from freshPath and deletes the copy when destroyed.
 */
#include "TestDatabase.h"

#include "data/DatabaseSetup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

#include <atomic>

namespace {

QString templatePath(TestDatabase::Content content)
{
    // Hashes the main and seed scripts, plus the demo script for Demo, so a changed script yields
    // a new template name and equal scripts reuse one file.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList scripts{QStringLiteral("main"), QStringLiteral("seed")};
    if (content == TestDatabase::Content::Demo)
        scripts << QStringLiteral("demo");
    for (const QString &name : scripts)
        hash.addData(DatabaseSetup::script(name).toUtf8());
    const QString dir = TestDatabase::workDir() + QStringLiteral("/templates");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex().left(16))
                         + (content == TestDatabase::Content::Demo ? QStringLiteral("-demo.fdb")
                                                                   : QStringLiteral("-seed.fdb"));
    // Several test programs may start at once: one builds, the others wait.
    QLockFile lock(path + QStringLiteral(".lock"));
    // Stale time 0 keeps a waiting program from taking the lock over during a slow build.
    lock.setStaleLockTime(0);
    lock.lock();
    if (!QFile::exists(path)) {
        // The template is built under a side name and renamed only when done, so an interrupted
        // build never leaves a half-made file at path; any leftover from such a build is removed
        // first.
        const QString building = path + QStringLiteral(".building.fdb");
        QFile::remove(building);
        ConnectionParams params;
        params.database = building;
        DatabaseSetup::createMainDatabase(params, content == TestDatabase::Content::Demo);
        QFile::rename(building, path);
    }
    return path;
}

} // namespace

QString TestDatabase::workDir()
{
    return QStringLiteral(TS_TEST_WORK_DIR);
}

QString TestDatabase::freshPath(const QString &stem)
{
    static std::atomic<int> counter{0};
    const QString dir = workDir() + QStringLiteral("/dbs");
    QDir().mkpath(dir);
    // The process id and the counter keep paths distinct across parallel programs and within one
    // program.
    const QString path = QStringLiteral("%1/%2-%3-%4.fdb")
                             .arg(dir, stem)
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter++);
    QFile::remove(path);
    return path;
}

TestDatabase::TestDatabase(Content content)
{
    m_path = freshPath(content == Content::Demo ? QStringLiteral("demo") : QStringLiteral("seed"));
    QFile::copy(templatePath(content), m_path);
    QFile(m_path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TestDatabase::~TestDatabase()
{
    QFile::remove(m_path);
}

ConnectionParams TestDatabase::params() const
{
    ConnectionParams params;
    params.database = m_path;
    return params;
}

QString TestDatabase::serverAddress()
{
    QFile file(qEnvironmentVariable("TS_TEST_SERVER_FILE", QStringLiteral(TS_TEST_SERVER_FILE)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

TestSettingsStore::TestSettingsStore()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

TestSettingsStore::~TestSettingsStore()
{
    // Runs before m_dir deletes its folder, so native-format settings written later do not go to
    // that removed path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("-gone"));
}
