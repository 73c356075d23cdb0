#pragma once

#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

// A Firebird server of the suite's own on a free loopback port, which a test may
// halt and resume on the same port; it also stops should the test program die.
class PrivateServer
{
public:
    PrivateServer()
        : m_dir(TestDatabase::workDir()
                + QStringLiteral("/fbserver-%1-%2").arg(QCoreApplication::applicationPid()).arg(++s_count))
    {
        if (run(QStringLiteral("start"), {QString::number(QCoreApplication::applicationPid())})) {
            QFile file(m_dir + QStringLiteral("/address"));
            if (file.open(QIODevice::ReadOnly))
                m_address = QString::fromUtf8(file.readAll()).trimmed();
        }
    }
    ~PrivateServer() { run(QStringLiteral("stop")); }
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    // "127.0.0.1/PORT", or empty when the server did not start.
    QString address() const { return m_address; }
    bool halt() { return run(QStringLiteral("halt")); }
    bool resume() { return run(QStringLiteral("resume")); }

private:
    bool run(const QString &command, const QStringList &extra = {})
    {
        const QString script = QStringLiteral(TS_TEST_SUPPORT_DIR "/fbserver.sh");
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral("bash"), QStringList{script, command, m_dir} + extra);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

    static inline int s_count = 0;
    QString m_dir;
    QString m_address;
};
