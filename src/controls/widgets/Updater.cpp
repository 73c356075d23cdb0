#include "Updater.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QUrl>

int Updater::compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const int x = left.value(i).toInt();
        const int y = right.value(i).toInt();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

Updater::Result Updater::checkUpdate()
{
    const QUrl url(m_infoFileUrl);
    const QString path = url.isLocalFile() ? url.toLocalFile() : m_infoFileUrl;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return Result::InfoUnavailable;
    const QSettings info(path, QSettings::IniFormat);
    const QString version = info.value(QStringLiteral("Update/Version")).toString();
    if (version.isEmpty())
        return Result::InfoUnavailable;
    if (compareVersions(version, m_version) <= 0)
        return Result::UpToDate;
    m_available = version;
    m_downloadUrl = info.value(QStringLiteral("Update/Url")).toString();
    Q_EMIT updateAvailable(m_available, m_downloadUrl);
    return Result::UpdateAvailable;
}
