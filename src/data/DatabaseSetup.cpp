#include "DatabaseSetup.h"

#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <iterator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace {

// Marks a database still being built beside its target: ".veri.fdb.part-<pid>-<random>".
QString partPrefix(const QFileInfo &target)
{
    return QLatin1Char('.') + target.fileName() + QStringLiteral(".part-");
}

bool processAlive(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
#else
    Q_UNUSED(pid);
    return true; // without a cheap check, another run's file is never taken for garbage
#endif
}

// A create that was killed leaves its temporary file behind; the next create of
// the same target removes those whose process is gone.
void removeStaleParts(const QFileInfo &target)
{
    const QString prefix = partPrefix(target);
    const QDir folder = target.absoluteDir();
    const QStringList parts =
        folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : parts) {
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (ok && !processAlive(pid))
            QFile::remove(folder.filePath(name));
    }
}

QString newPartPath(const QFileInfo &target)
{
    const QString stem = target.absoluteDir().filePath(partPrefix(target)) +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    QString path;
    do {
        path = stem + QString::number(QRandomGenerator::global()->generate() % 1000000);
    } while (QFileInfo::exists(path));
    return path;
}

// Builds the database `params` names from the scripts and checks it; on failure
// drops what was built (or removes the file when the drop itself fails).
void build(const ConnectionParams &params, const QStringList &scripts, bool isMain, bool embedded)
{
    SqlConnection connection;
    connection.setParams(params);
    connection.createDatabase();
    try {
        for (const QString &name : scripts)
            SqlScript::run(connection, DatabaseSetup::script(name), name + QStringLiteral(".sql"));
        if (isMain)
            DatabaseSetup::checkMainSchema(connection);
    } catch (...) {
        // A half-built database is worse than none: remove it and report the cause.
        try {
            connection.dropDatabase();
        } catch (const SqlError &) {
            connection.disconnect();
            if (embedded)
                QFile::remove(params.database);
        }
        throw;
    }
    connection.disconnect();
}

void createFromScripts(const ConnectionParams &params, const QStringList &scripts, bool isMain)
{
    const bool embedded = params.server.trimmed().isEmpty();
    if (!embedded) {
        // The path is the server's: there is no renaming it from here, so the
        // database is built in place and dropped again unless it is complete.
        build(params, scripts, isMain, false);
        return;
    }

    const QFileInfo target(params.database);
    if (target.isDir())
        throw SqlError(QStringLiteral("Verilen yol bir klasör: %1\nVeritabanı için klasörün içinde bir "
                                      "dosya adı verin (örneğin %2).")
                           .arg(params.database, QDir(params.database).filePath(QStringLiteral("veri.fdb"))));
    if (target.exists())
        throw SqlError(QStringLiteral("Veritabanı dosyası zaten var: %1").arg(params.database));
    if (!target.absoluteDir().exists())
        throw SqlError(QStringLiteral("Veritabanının klasörü yok: %1").arg(target.absolutePath()));

    // Built under a temporary name in the same folder, so that the final rename
    // stays on one file system and a killed run never leaves a file at the target.
    removeStaleParts(target);
    ConnectionParams partParams = params;
    partParams.database = newPartPath(target);
    build(partParams, scripts, isMain, true);
    // The attachment is closed by now; the file is complete.
    if (!QFile::rename(partParams.database, target.absoluteFilePath())) {
        QFile::remove(partParams.database);
        if (target.exists())
            throw SqlError(QStringLiteral("Veritabanı dosyası zaten var: %1").arg(params.database));
        throw SqlError(QStringLiteral("Veritabanı dosyası yerine konamadı: %1").arg(params.database));
    }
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
    createFromScripts(params, scripts, true);
}

void DatabaseSetup::createPhotoDatabase(const ConnectionParams &params)
{
    createFromScripts(params, {QStringLiteral("photo")}, false);
}

QString DatabaseSetup::partPathBeside(const QString &target)
{
    const QFileInfo info(target);
    removeStaleParts(info);
    return newPartPath(info);
}

QStringList DatabaseSetup::mainTables()
{
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\"?([A-Za-z0-9_$]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const SqlScript::Statement &statement : SqlScript::split(script(QStringLiteral("main")))) {
        const QRegularExpressionMatch match = createTable.match(statement.text);
        if (match.hasMatch())
            tables << match.captured(1).toUpper();
    }
    return tables;
}

namespace {
bool isAddedTable(const QString &table);
} // namespace

QStringList DatabaseSetup::missingMainTables(SqlConnection &connection)
{
    QStringList missing;
    for (const QString &table : mainTables()) {
        if (isAddedTable(table))
            continue; // the upgrade at attach creates it
        const QVariant found = connection.scalar(
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table});
        if (found.toInt() == 0)
            missing << table;
    }
    return missing;
}

void DatabaseSetup::checkMainSchema(SqlConnection &connection)
{
    const QStringList missing = missingMainTables(connection);
    if (missing.isEmpty())
        return;
    const int shown = 5;
    QString names = QStringList(missing.mid(0, shown)).join(QStringLiteral(", "));
    if (missing.size() > shown)
        names += QStringLiteral(", …");
    throw SqlError(QStringLiteral("Bu veritabanı Teknik Servis veritabanı değil ya da kurulumu yarım kalmış: "
                                  "%1 tablo eksik (%2).")
                       .arg(missing.size())
                       .arg(names));
}

namespace {

struct AddedColumn
{
    const char *table;
    const char *column;
    const char *type;
};

// In the order they were added; each stays nullable so old rows keep their meaning.
constexpr AddedColumn kAddedColumns[] = {
    {"FATURA", "FATURA_TURU", "SMALLINT"},
    {"FATURA", "FIRMA_TEDARIKCI_ID", "INTEGER"},
    {"FATURA", "KURUM_ID", "INTEGER"},
    {"FATURA", "FATURA_ISLEM_TURU_ID", "INTEGER"},
    {"URUN", "URUN_ALT_GRUP_ID", "INTEGER"},
    {"URUN", "URUN_KODU", "VARCHAR(60)"},
    {"URUN", "TEDARIKCI_KODU", "VARCHAR(60)"},
    {"URUN", "ALIS_TARIHI", "DATE"},
    {"URUN", "BAKIM_BEDELI", "SMALLINT"},
    {"URUN", "GARANTI", "SMALLINT"},
    {"URUN", "GARANTI_BASLANGIC", "DATE"},
    {"URUN", "GARANTI_SURESI", "INTEGER"},
    {"KOD_CAGRI_DURUM", "KAPATIR", "SMALLINT"},
    {"SISTEM", "FIRMA_TABELASI", "SMALLINT"},
    // Service calls, part two: the settings they read and the shipments on the way.
    {"AYARLAR", "ISCILIK_SAAT_UCRETI", "NUMERIC(18,4)"},
    {"AYARLAR", "SF_NO_ISTEGE_BAGLI", "SMALLINT"},
    {"SERVIS", "KARGO_VARIS", "DATE"},
};

// Tables, sequences, indexes and triggers later versions added (the service calls); an
// older database gets each from the statement of main.sql that creates it, in this order.
struct AddedObject
{
    const char *kind; // TABLE, SEQUENCE, INDEX or TRIGGER
    const char *name;
};

constexpr AddedObject kAddedObjects[] = {
    {"SEQUENCE", "SERVIS_ID_GEN"},
    {"SEQUENCE", "SERVIS_NO_GEN"},
    {"TABLE", "SERVIS"},
    {"INDEX", "UX_SERVIS_CAGRI_NO"},
    {"INDEX", "IX_SERVIS_ACIK"},
    {"INDEX", "IX_SERVIS_PERSONEL_ID"},
    {"INDEX", "IX_SERVIS_MUSTERI_ID"},
    {"INDEX", "IX_SERVIS_ACILIS_TARIHI"},
    {"INDEX", "IX_SERVIS_DURUM_ID"},
    {"SEQUENCE", "SERVIS_DURUM_GECMIS_ID_GEN"},
    {"TABLE", "SERVIS_DURUM_GECMIS"},
    {"INDEX", "IX_SERVIS_DURUM_GECMIS_SERVIS"},
    {"TRIGGER", "SERVIS_BI"},
    {"TRIGGER", "SERVIS_DURUM_GECMIS_BI"},
    // The products used at an installation.
    {"SEQUENCE", "SISTEM_URUN_ID_GEN"},
    {"TABLE", "SISTEM_URUN"},
    {"TRIGGER", "SISTEM_URUN_BI"},
    // A call's parts and labour, its shipments, and its paper forms' numbers.
    {"SEQUENCE", "SERVIS_KALEM_ID_GEN"},
    {"TABLE", "SERVIS_KALEM"},
    {"INDEX", "IX_SERVIS_KALEM_SERVIS"},
    {"TRIGGER", "SERVIS_KALEM_BI"},
    {"SEQUENCE", "SERVIS_KARGO_ID_GEN"},
    {"TABLE", "SERVIS_KARGO"},
    {"INDEX", "IX_SERVIS_KARGO_SERVIS"},
    {"TRIGGER", "SERVIS_KARGO_BI"},
    {"INDEX", "UX_SF_DEFTER_HAREKET_NO"},
    {"INDEX", "IX_SF_DEFTER_HAREKET_SERVIS"},
};

QString catalogueQuery(const AddedObject &object)
{
    const QLatin1String kind(object.kind);
    if (kind == QLatin1String("TABLE"))
        return QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?");
    if (kind == QLatin1String("SEQUENCE"))
        return QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?");
    if (kind == QLatin1String("INDEX"))
        return QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?");
    return QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?");
}

QString creatingStatement(const AddedObject &object)
{
    const QRegularExpression creates(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?%1\\s+\"?%2\"?(\\s|\\(|$)")
                                         .arg(QLatin1String(object.kind), QLatin1String(object.name)),
                                     QRegularExpression::CaseInsensitiveOption);
    for (const SqlScript::Statement &statement : SqlScript::split(DatabaseSetup::script(QStringLiteral("main")))) {
        if (creates.match(statement.text).hasMatch())
            return statement.text;
    }
    throw SqlError(QStringLiteral("Şema betiğinde %1 bulunamadı.").arg(QLatin1String(object.name)));
}

bool isAddedTable(const QString &table)
{
    for (const AddedObject &object : kAddedObjects) {
        if (QLatin1String(object.kind) == QLatin1String("TABLE") && table == QLatin1String(object.name))
            return true;
    }
    return false;
}

QStringList addMissingObjects(SqlConnection &connection)
{
    QVariantList names;
    for (const AddedObject &object : kAddedObjects)
        names << QLatin1String(object.name);
    // One look at the catalogue answers for a database already up to date.
    const QVariant found = connection.scalar(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN (%1)) + "
                       "(SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME IN (%1)) + "
                       "(SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN (%1)) + "
                       "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN (%1)) FROM RDB$DATABASE")
            .arg(QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        names + names + names + names);
    if (found.toInt() == int(std::size(kAddedObjects)))
        return {};
    QStringList added;
    for (const AddedObject &object : kAddedObjects) {
        if (connection.scalar(catalogueQuery(object), {QLatin1String(object.name)}).toInt() > 0)
            continue;
        try {
            connection.execute(creatingStatement(object));
        } catch (const SqlError &error) {
            // A unique key over rows an earlier version let repeat: the database works on
            // without it (the program checks before writing), and the next attach tries again.
            if (error.kind() != SqlErrorKind::UniqueViolation)
                throw;
            continue;
        }
        added << QLatin1String(object.name);
    }
    return added;
}

} // namespace

QStringList DatabaseSetup::addedColumns()
{
    QStringList columns;
    for (const AddedColumn &added : kAddedColumns)
        columns << QStringLiteral("%1.%2").arg(QLatin1String(added.table), QLatin1String(added.column));
    return columns;
}

QStringList DatabaseSetup::addedObjects()
{
    QStringList objects;
    for (const AddedObject &object : kAddedObjects)
        objects << QLatin1String(object.name);
    return objects;
}

QStringList DatabaseSetup::upgradeMainSchema(SqlConnection &connection)
{
    // Whole tables first (the service calls), then the columns added to existing ones.
    const QStringList objects = addMissingObjects(connection);
    // Every start asks; one look at the catalogue answers for a database already up to date.
    QStringList pairs;
    QVariantList names;
    for (const AddedColumn &column : kAddedColumns) {
        pairs << QStringLiteral("(RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?)");
        names << QLatin1String(column.table) << QLatin1String(column.column);
    }
    const QVariant present = connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE ") + pairs.join(QStringLiteral(" OR ")), names);
    if (present.toInt() == int(std::size(kAddedColumns)))
        return objects;

    QStringList added;
    for (const AddedColumn &column : kAddedColumns) {
        const QVariant found = connection.scalar(
            QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                           "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
            {QLatin1String(column.table), QLatin1String(column.column)});
        if (found.toInt() > 0)
            continue;
        connection.execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                               .arg(QLatin1String(column.table), QLatin1String(column.column),
                                    QLatin1String(column.type)));
        added << QStringLiteral("%1.%2").arg(QLatin1String(column.table), QLatin1String(column.column));
    }
    // The states the day-one data names so end a call, as they do in a new database.
    if (added.contains(QStringLiteral("KOD_CAGRI_DURUM.KAPATIR")))
        connection.execute(QStringLiteral("UPDATE KOD_CAGRI_DURUM SET KAPATIR = 1 "
                                          "WHERE AD IN ('Tamamlandı', 'İptal Edildi')"));
    return added + objects;
}
