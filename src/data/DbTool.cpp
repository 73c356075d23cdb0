#include "DbTool.h"

#include "DatabaseSetup.h"
#include "kvVeyRegistry.h"

#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

struct Options
{
    QString command;
    QString path;
    ConnectionParams params;
    bool demo = false;
    bool keep = false;
};

// The embedded engine needs an absolute path, and the stored setting must not
// depend on the folder the program is started from.
QString databasePath(const QString &server, const QString &path)
{
    return server.trimmed().isEmpty() ? QFileInfo(path).absoluteFilePath() : path;
}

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
    if (options.keep && RegistryOku(root, ProgramAnahtari, VarMi, QString()) == QLatin1String("1")) {
        out << "Kayıtlı bağlantı ayarları korundu." << Qt::endl;
        return 0;
    }
    // Settings that cannot connect are not stored: the program would only ask again.
    // Nor are those of a database without this program's tables (the server's own
    // security database, an empty or half-built one): the program could not start on it.
    SqlConnection connection;
    connection.setParams(options.params);
    connection.connect();
    DatabaseSetup::checkMainSchema(connection);
    for (const QString &column : DatabaseSetup::upgradeMainSchema(connection))
        out << "Eklenen sütun: " << column << Qt::endl;
    connection.disconnect();
    RegistryYaz(root, ProgramAnahtari, VarMi, QStringLiteral("1"));
    RegistryYaz(root, ProgramAnahtari, KullaniciAdi, options.params.userName);
    RegistryYaz(root, ProgramAnahtari, Sifre, options.params.password);
    RegistryYaz(root, ProgramAnahtari, Sunucu, options.params.server);
    RegistryYaz(root, ProgramAnahtari, VeriTabaniYolu, options.params.database);
    out << "Bağlantı ayarları kaydedildi: "
        << SqlConnection::connectionString(options.params.server, options.params.database) << Qt::endl;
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
    for (const QString &name : {VarMi, KullaniciAdi, Sunucu, VeriTabaniYolu})
        out << name << " = " << RegistryOku(root, ProgramAnahtari, name, QString()) << Qt::endl;
    out << Sifre << " = " << (RegistryOku(root, ProgramAnahtari, Sifre, QString()).isEmpty() ? "" : "***")
        << Qt::endl;
    return 0;
}

int forget(QTextStream &out)
{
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
        "BAĞLANTI: --server SUNUCU[/PORT] --user KULLANICI --password ŞİFRE\n"
        "  Sunucu verilmezse dosya gömülü Firebird ile açılır (varsayılan).\n");
}

int DbTool::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("sunucu"));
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
    const bool known = needsPath || options.command == QLatin1String("settings")
                       || options.command == QLatin1String("forget");
    if (!known || (needsPath && positional.size() != 2) || (!needsPath && positional.size() != 1)) {
        err << usage();
        return 2;
    }
    if (needsPath)
        options.params.database = databasePath(options.params.server, positional.at(1));

    try {
        if (options.command == QLatin1String("configure"))
            return configure(options, out);
        if (options.command == QLatin1String("settings"))
            return showSettings(out);
        if (options.command == QLatin1String("forget"))
            return forget(out);
        return create(options, out);
    } catch (const SqlError &error) {
        err << "Hata: " << error.message() << Qt::endl;
    } catch (const RegistryError &error) {
        err << "Hata: " << error.message() << Qt::endl;
    }
    return 1;
}
