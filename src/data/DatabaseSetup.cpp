#include "DatabaseSetup.h"

#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"

#include <QFile>
#include <QFileInfo>

namespace {

void createFromScripts(const ConnectionParams &params, const QStringList &scripts)
{
    if (params.server.trimmed().isEmpty() && QFileInfo::exists(params.database))
        throw SqlError(QStringLiteral("Veritabanı dosyası zaten var: %1").arg(params.database));
    SqlConnection connection;
    connection.setParams(params);
    connection.createDatabase();
    try {
        for (const QString &name : scripts)
            SqlScript::run(connection, DatabaseSetup::script(name), name + QStringLiteral(".sql"));
    } catch (...) {
        // A half-built database is worse than none: remove it and report the cause.
        try {
            connection.dropDatabase();
        } catch (const SqlError &) {
            connection.disconnect();
            if (params.server.trimmed().isEmpty())
                QFile::remove(params.database);
        }
        throw;
    }
    connection.disconnect();
}

} // namespace

QString DatabaseSetup::script(const QString &name)
{
    QFile file(QStringLiteral(":/schema/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw SqlError(QStringLiteral("Şema betiği bulunamadı: %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

void DatabaseSetup::createMainDatabase(const ConnectionParams &params, bool withDemo)
{
    QStringList scripts{QStringLiteral("main"), QStringLiteral("seed")};
    if (withDemo)
        scripts << QStringLiteral("demo");
    createFromScripts(params, scripts);
}

void DatabaseSetup::createPhotoDatabase(const ConnectionParams &params)
{
    createFromScripts(params, {QStringLiteral("photo")});
}
