#include "kvVeyRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

#ifndef Q_OS_WIN
// Read and write for the user alone (0600), whatever the umask.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
#endif

// Where a key lives: the settings object of its program key and the group of
// the subkey inside it ("Software\VEY\MirvenTeknik\AyarlarBar" -> group "AyarlarBar").
struct Location
{
    std::unique_ptr<QSettings> settings;
    QString organization;
    QString application;
    QString group;
};

Location locate(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    const QString organization = parts.value(0, QStringLiteral("VEY"));
    const QString application = parts.value(1, QStringLiteral("MirvenTeknik"));
    Location location;
    location.organization = organization;
    location.application = application;
#ifdef Q_OS_WIN
    location.settings = std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\%1\\%2").arg(organization, application),
        QSettings::NativeFormat);
#else
    location.settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization,
                                                    application);
#endif
    location.group = parts.mid(2).join(QLatin1Char('/'));
    return location;
}

bool exists(const Location &location)
{
#ifdef Q_OS_WIN
    const QSettings parent(QStringLiteral("HKEY_CURRENT_USER\\Software\\%1").arg(location.organization),
                           QSettings::NativeFormat);
    if (!parent.childGroups().contains(location.application))
        return false;
#else
    if (!QFileInfo::exists(location.settings->fileName()))
        return false;
#endif
    if (location.group.isEmpty())
        return true;
    return location.settings->childGroups().contains(location.group.section(QLatin1Char('/'), 0, 0));
}

void create(const Location &location)
{
#ifdef Q_OS_WIN
    // The registry creates a key on its first value; the placeholder goes at once.
    QSettings &s = *location.settings;
    const QString placeholder = location.group.isEmpty() ? QStringLiteral(".") : location.group + QStringLiteral("/.");
    s.setValue(placeholder, QString());
    s.remove(placeholder);
    s.sync();
#else
    const QString path = location.settings->fileName();
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Born owner-only: the file will hold the database password.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
        file.close();
#endif
}

// The settings object rewrites its file through a temporary one on every sync;
// whatever mode that leaves, the file ends owner-only.
void keepOwnerOnly(const Location &location)
{
#ifndef Q_OS_WIN
    const QString path = location.settings->fileName();
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, OwnerOnly);
#else
    Q_UNUSED(location);
#endif
}

QString valuePath(const Location &location, const QString &valueName)
{
    return location.group.isEmpty() ? valueName : location.group + QLatin1Char('/') + valueName;
}

} // namespace

QString RegistryOku(RegistryRoot, const QString &key, const QString &valueName, const QString &defaultValue)
{
    Location location = locate(key);
    if (!exists(location))
        create(location);
    const QVariant value = location.settings->value(valuePath(location, valueName));
    if (!value.isValid())
        return defaultValue;
    return value.toString();
}

void RegistryYaz(RegistryRoot, const QString &key, const QString &valueName, const QString &value)
{
    Location location = locate(key);
    QSettings &settings = *location.settings;
    if (!settings.isWritable())
        throw RegistryError(QStringLiteral("Ayarlar yazılamıyor: %1").arg(settings.fileName()));
#ifndef Q_OS_WIN
    // An owner-only file that exists before the first sync keeps its mode through
    // the rewrite, so the password is never readable by others, not even briefly.
    create(location);
    keepOwnerOnly(location);
#endif
    settings.setValue(valuePath(location, valueName), value);
    settings.sync();
    keepOwnerOnly(location);
    if (settings.status() != QSettings::NoError)
        throw RegistryError(QStringLiteral("Ayarlar yazılamadı: %1").arg(settings.fileName()));
}

bool RegistryAnahtarVarMi(RegistryRoot, const QString &key)
{
    return exists(locate(key));
}

void RegistryAnahtarSil(RegistryRoot, const QString &key)
{
    Location location = locate(key);
    QSettings &settings = *location.settings;
    if (location.group.isEmpty()) {
        settings.clear();
        settings.sync();
#ifndef Q_OS_WIN
        QFile::remove(settings.fileName());
#endif
        return;
    }
    settings.remove(location.group);
    settings.sync();
    keepOwnerOnly(location);
}
