#pragma once

#include <QObject>
#include <QString>

// Checks an update-information file (an INI text with [Update] Version=...,
// Url=...) against the program's version number. The file may be a local path,
// a file:// address or an http(s) address; a network read gives up after a
// few seconds so a missing network never freezes the program.
class Updater : public QObject
{
    Q_OBJECT

public:
    enum class Result
    {
        UpToDate,
        UpdateAvailable,
        InfoUnavailable
    };

    explicit Updater(QObject *parent = nullptr) : QObject(parent) {}

    void setVersionNumber(const QString &version) { m_version = version; }
    QString versionNumber() const { return m_version; }
    // A local path, file:// or http(s):// address of the information file.
    void setInfoFileUrl(const QString &url) { m_infoFileUrl = url; }
    QString infoFileUrl() const { return m_infoFileUrl; }
    // How long a network read may take, in milliseconds.
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    int timeout() const { return m_timeout; }

    Result checkUpdate();
    // The newer version and where it is, after UpdateAvailable.
    QString availableVersion() const { return m_available; }
    QString downloadUrl() const { return m_downloadUrl; }
    // Why the information could not be read (Turkish), after InfoUnavailable.
    QString errorText() const { return m_error; }

    // -1, 0, 1 comparing dotted version numbers part by part.
    static int compareVersions(const QString &a, const QString &b);

Q_SIGNALS:
    void updateAvailable(const QString &version, const QString &url);

private:
    // The information file's bytes, or false with m_error set.
    bool bilgiOku(QByteArray *content);
    Result sonuc(const QByteArray &content);

    QString m_version;
    QString m_infoFileUrl;
    int m_timeout = 5000;
    QString m_available;
    QString m_downloadUrl;
    QString m_error;
};
