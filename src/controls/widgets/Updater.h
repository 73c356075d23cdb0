#pragma once

#include <QObject>
#include <QString>

// Checks an update-information file (an INI text with [Update] Version=...,
// Url=...) against the program's version number.
class Updater : public QObject
{
    Q_OBJECT

public:
    enum class Result { UpToDate, UpdateAvailable, InfoUnavailable };

    explicit Updater(QObject *parent = nullptr) : QObject(parent) {}

    void setVersionNumber(const QString &version) { m_version = version; }
    QString versionNumber() const { return m_version; }
    // A local path or file:// address of the information file.
    void setInfoFileUrl(const QString &url) { m_infoFileUrl = url; }
    QString infoFileUrl() const { return m_infoFileUrl; }

    Result checkUpdate();
    // The newer version and where it is, after UpdateAvailable.
    QString availableVersion() const { return m_available; }
    QString downloadUrl() const { return m_downloadUrl; }

    // -1, 0, 1 comparing dotted version numbers part by part.
    static int compareVersions(const QString &a, const QString &b);

Q_SIGNALS:
    void updateAvailable(const QString &version, const QString &url);

private:
    QString m_version;
    QString m_infoFileUrl;
    QString m_available;
    QString m_downloadUrl;
};
