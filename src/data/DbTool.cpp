/*
 * Runs the program's database commands from the command line: `run` parses the arguments into an
 * `Options` value, checks the command and its count of positional arguments, and passes it to one
 * command function. Those functions work through `DatabaseSetup`, `Yedekleme`, `SqlConnection` or
 * the `kvVeyRegistry` store under the current user's root, and write their results to `out`. `run`
 * catches `SqlError`, `RegistryError` and `YedekHatasi` and prints them to `err`. It returns 0 on
 * success, 1 on a caught error and 2 on bad usage.
 */
#include "DbTool.h"

#include "DatabaseSetup.h"
#include "kvVeyRegistry.h"

#include "yedek/veri/Yedekleme.h"

#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// Filled once by `run`; `backupFile` is set only for backup and restore, and `params.database`
// only for commands that take a database path.
struct Options
{
    QString command;
    QString path;
    QString backupFile;
    ConnectionParams params;
    bool demo = false;
    bool keep = false;
};

// The embedded engine needs an absolute path, and the stored setting must not
// depend on the folder the program is started from.
QString databasePath(const QString &server, const QString &path)
{
    // Example: with no server, "veri.fdb" given from /home/x becomes /home/x/veri.fdb; with a
    // server, the path is passed on unchanged as the server's own path.
    return server.trimmed().isEmpty() ? QFileInfo(path).absoluteFilePath() : path;
}

// Any command that reaches here other than create-photo is create, since `run` sends every other
// known command elsewhere first.
int create(const Options &options, QTextStream &out)
{
    if (options.command == QLatin1String("create-photo")) {
        DatabaseSetup::createPhotoDatabase(options.params);
        out << "Fotoğraf veritabanı oluşturuldu: " << options.params.database << Qt::endl;
        return 0;
    }
    DatabaseSetup::createMainDatabase(options.params, options.demo);
    out << "Veritabanı oluşturuldu" << (options.demo ? " (örnek verilerle)" : "") << ": "
        << options.params.database << Qt::endl;
    return 0;
}

int configure(const Options &options, QTextStream &out)
{
    using namespace kvVeyRegistry;
    const RegistryRoot root = RegistryRoot::CurrentUser;
    // With `--keep`, a stored VarMi of exactly "1" returns before any connection is made or any
    // value is written; any other stored value goes on to a full configure.
    if (options.keep && RegistryOku(root, ProgramAnahtari, VarMi, QString()) == QLatin1String("1")) {
        out << "Kayıtlı bağlantı ayarları korundu." << Qt::endl;
        return 0;
    }
    // Settings that cannot connect are not stored: the program would only ask again.
    // Nor are those of a database without this program's tables (the server's own
    // security database, an empty or half-built one): the program could not start on it.
    SqlConnection connection;
    connection.setParams(options.params);
    // `connect`, `checkMainSchema` and `upgradeMainSchema` all run before the first registry
    // write, so if any of them throws, the stored settings stay as they were.
    connection.connect();
    DatabaseSetup::checkMainSchema(connection);
    // The list holds the added columns and then the names of added tables, sequences, indexes and
    // triggers; each name gets its own line.
    for (const QString &column : DatabaseSetup::upgradeMainSchema(connection))
        out << "Eklenen sütun: " << column << Qt::endl;
    connection.disconnect();
    // VarMi "1" is the value a later `configure --keep` checks.
    RegistryYaz(root, ProgramAnahtari, VarMi, QStringLiteral("1"));
    RegistryYaz(root, ProgramAnahtari, KullaniciAdi, options.params.userName);
    RegistryYaz(root, ProgramAnahtari, Sifre, options.params.password);
    RegistryYaz(root, ProgramAnahtari, Sunucu, options.params.server);
    RegistryYaz(root, ProgramAnahtari, VeriTabaniYolu, options.params.database);
    out << "Bağlantı ayarları kaydedildi: "
        << SqlConnection::connectionString(options.params.server, options.params.database) << Qt::endl;
    return 0;
}

// Progress on the terminal: one line as the work goes, every tenth of it or every
// few megabytes when the whole is not known.
Yedekleme::Ilerleme progressPrinter(QTextStream &out)
{
    // `out` is captured by reference, so the printer must not outlive the stream; `shown` is
    // captured by value and `mutable`, so each printer keeps its own last printed position.
    return [&out, shown = qint64(-1)](qint64 done, qint64 total) mutable {
        // Example: with total 1000 the step is 100, so after the first call (shown is -1) a line
        // is printed once done is 100 past the last one printed; with a total of 0 or less, the
        // step is 4 MiB.
        const qint64 step = total > 0 ? qMax<qint64>(total / 10, 1) : 4 * 1024 * 1024;
        if (shown < 0 || done - shown >= step) {
            shown = done;
            out << "  " << Yedekleme::boyutMetni(done);
            if (total > 0)
                out << " / " << Yedekleme::boyutMetni(total);
            out << Qt::endl;
        }
        return true;
    };
}

// An existing backup file is refused before any connection is opened; the size printed afterwards
// is read back from the written file.
int backup(const Options &options, QTextStream &out)
{
    // A backup already there is not replaced from the command line: an older backup may be
    // the one that is still good.
    if (QFileInfo::exists(options.backupFile))
        throw Yedekleme::YedekHatasi(Yedekleme::YedekHatasi::Tur::DosyaVar,
                                     QStringLiteral("Yedek dosyası zaten var: %1").arg(options.backupFile));
    Yedekleme::yedekle(options.params, options.backupFile, progressPrinter(out));
    out << "Yedek alındı: " << options.backupFile << " ("
        << Yedekleme::boyutMetni(QFileInfo(options.backupFile).size()) << ")" << Qt::endl;
    return 0;
}

int restore(const Options &options, QTextStream &out)
{
    // Each table name and its row count from the restore are printed on their own line below the
    // target's connection string.
    const Yedekleme::SatirSayilari counts =
        Yedekleme::geriYukle(options.backupFile, options.params, progressPrinter(out));
    out << "Geri yüklendi: "
        << SqlConnection::connectionString(options.params.server, options.params.database) << Qt::endl;
    for (const auto &[table, rows] : counts)
        out << "  " << table << ": " << rows << Qt::endl;
    return 0;
}

int showSettings(QTextStream &out)
{
    using namespace kvVeyRegistry;
    const RegistryRoot root = RegistryRoot::CurrentUser;
    if (!RegistryAnahtarVarMi(root, ProgramAnahtari)) {
        out << "Kayıtlı bağlantı ayarı yok." << Qt::endl;
        return 0;
    }
    // The password is not among these names; it is shown only as "***" when stored, or as nothing
    // when empty.
    for (const QString &name : {VarMi, KullaniciAdi, Sunucu, VeriTabaniYolu})
        out << name << " = " << RegistryOku(root, ProgramAnahtari, name, QString()) << Qt::endl;
    out << Sifre << " = " << (RegistryOku(root, ProgramAnahtari, Sifre, QString()).isEmpty() ? "" : "***")
        << Qt::endl;
    return 0;
}

int forget(QTextStream &out)
{
    // Removes the whole program key, so a later `settings` reports that nothing is stored.
    RegistryAnahtarSil(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari);
    out << "Bağlantı ayarları silindi." << Qt::endl;
    return 0;
}

} // namespace

QString DbTool::usage()
{
    return QStringLiteral(
        "Kullanım:\n"
        "  teknik-servis-db create [--demo] [BAĞLANTI] YOL     ana veritabanını oluşturur\n"
        "  teknik-servis-db create-photo [BAĞLANTI] YOL        fotoğraf veritabanını oluşturur\n"
        "  teknik-servis-db configure [--keep] [BAĞLANTI] YOL  programın bağlantı ayarlarını yazar\n"
        "  teknik-servis-db settings                           kayıtlı bağlantı ayarlarını gösterir\n"
        "  teknik-servis-db forget                             kayıtlı bağlantı ayarlarını siler\n"
        "  teknik-servis-db backup [BAĞLANTI] YOL DOSYA.fbk    veritabanını yedekler\n"
        "  teknik-servis-db restore [BAĞLANTI] DOSYA.fbk YOL   yedeği yeni bir veritabanına geri yükler\n"
        "BAĞLANTI: --server SUNUCU[/PORT] --user KULLANICI --password ŞİFRE\n"
        "  Sunucu verilmezse dosya gömülü Firebird ile açılır (varsayılan).\n");
}

int DbTool::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    // Lets options follow positional arguments, e.g. "create veri.fdb --demo".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("sunucu"));
    // When the user or password is not given, SYSDBA and masterkey are used; the server has no
    // default, and an empty server means the embedded engine.
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("kullanıcı"),
                                  QStringLiteral("SYSDBA"));
    const QCommandLineOption password(QStringLiteral("password"), QString(), QStringLiteral("şifre"),
                                      QStringLiteral("masterkey"));
    const QCommandLineOption demo(QStringLiteral("demo"));
    const QCommandLineOption keep(QStringLiteral("keep"));
    parser.addOptions({server, user, password, demo, keep});
    if (!parser.parse(arguments)) {
        err << parser.errorText() << Qt::endl << usage();
        return 2;
    }
    const QStringList positional = parser.positionalArguments();
    Options options;
    options.command = positional.value(0);
    options.demo = parser.isSet(demo);
    options.keep = parser.isSet(keep);
    options.params.server = parser.value(server);
    options.params.userName = parser.value(user);
    options.params.password = parser.value(password);

    const bool needsPath = options.command == QLatin1String("create")
                           || options.command == QLatin1String("create-photo")
                           || options.command == QLatin1String("configure");
    const bool backupOrRestore =
        options.command == QLatin1String("backup") || options.command == QLatin1String("restore");
    const bool known = needsPath || backupOrRestore || options.command == QLatin1String("settings")
                       || options.command == QLatin1String("forget");
    // The count includes the command itself: backup and restore take two paths (3 in all), create,
    // create-photo and configure take one (2), and settings and forget take none (1). An empty or
    // unknown command always gets the usage text.
    const qsizetype expected = backupOrRestore ? 3 : needsPath ? 2 : 1;
    if (!known || positional.size() != expected) {
        err << usage();
        return 2;
    }
    if (needsPath)
        options.params.database = databasePath(options.params.server, positional.at(1));
    // Example: "restore a.fbk veri.fdb" takes a.fbk as the backup (made absolute) and veri.fdb as
    // the database; backup reads them the other way round.
    if (backupOrRestore) {
        // backup DB FILE, restore FILE DB; the backup file is always on this machine.
        const bool isBackup = options.command == QLatin1String("backup");
        options.params.database = databasePath(options.params.server, positional.at(isBackup ? 1 : 2));
        options.backupFile = QFileInfo(positional.at(isBackup ? 2 : 1)).absoluteFilePath();
    }

    // Commands are checked in this order, and the final `create` call handles both create and
    // create-photo; exceptions of other types are not caught here.
    try {
        if (options.command == QLatin1String("configure"))
            return configure(options, out);
        if (options.command == QLatin1String("settings"))
            return showSettings(out);
        if (options.command == QLatin1String("forget"))
            return forget(out);
        if (options.command == QLatin1String("backup"))
            return backup(options, out);
        if (options.command == QLatin1String("restore"))
            return restore(options, out);
        return create(options, out);
    } catch (const SqlError &error) {
        err << "Hata: " << error.message() << Qt::endl;
    } catch (const RegistryError &error) {
        err << "Hata: " << error.message() << Qt::endl;
    } catch (const Yedekleme::YedekHatasi &error) {
        err << "Hata: " << error.mesaj() << Qt::endl;
        // The detail line is printed only when the error carries one.
        if (!error.ayrinti().isEmpty())
            err << "Ayrıntı: " << error.ayrinti() << Qt::endl;
    }
    return 1;
}
