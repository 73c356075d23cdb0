#include "Updater.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace {

// These texts fill m_error; the ones with %1 take a path, a host or a number of seconds.
const QString AdresYok = QStringLiteral("Güncelleme bilgi dosyasının adresi belirtilmemiş.");
const QString DosyaYok = QStringLiteral("Güncelleme bilgi dosyası bulunamadı: %1");
const QString DosyaOkunamadi = QStringLiteral("Güncelleme bilgi dosyası okunamadı: %1");
const QString ZamanAsimi = QStringLiteral(
    "Güncelleme sunucusuna %1 saniye içinde ulaşılamadı. İnternet bağlantınızı kontrol ediniz.");
const QString SunucuyaUlasilamadi =
    QStringLiteral("Güncelleme sunucusuna ulaşılamadı (%1). İnternet bağlantınızı kontrol ediniz.");
const QString SurumYok = QStringLiteral("Güncelleme bilgi dosyasında sürüm numarası bulunamadı.");

// The value of `key` in section `section` of an INI text.
QString iniDegeri(const QByteArray &content, const QString &section, const QString &key)
{
    // This is the section the scan is in. It stays empty until the first [..] line, so keys
    // written before any section never match a named section.
    QString current;
    // Splitting on '\n' alone still handles CRLF text, because trimming each line drops the '\r'.
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // eq > 0 skips lines with no '=' and lines whose key would be empty. Section and key
        // compare case-insensitively and the first match wins, so "version=2.0" under "[update]"
        // is found for Update/Version.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && current.compare(section, Qt::CaseInsensitive) == 0 &&
            line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace

int Updater::compareVersions(const QString &a, const QString &b)
{
    // A missing part counts as 0 and a part that is not a number also reads as 0. So "1.2" equals
    // "1.2.0", and "1.10" against "1.9" compares 10 with 9 and returns 1.
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        const int x = left.value(i).trimmed().toInt();
        const int y = right.value(i).trimmed().toInt();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool Updater::bilgiOku(QByteArray *content)
{
    const QString address = m_infoFileUrl.trimmed();
    if (address.isEmpty()) {
        m_error = AdresYok;
        return false;
    }
    const QUrl url(address);
    // Only http and https go to the network; any other scheme, or none, is read as a file.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // A Windows drive letter parses as a scheme of one letter: still a path.
        const QString path = url.isLocalFile() ? url.toLocalFile() : address;
        QFile file(path);
        if (!file.exists()) {
            m_error = DosyaYok.arg(path);
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = DosyaOkunamadi.arg(path);
            return false;
        }
        *content = file.readAll();
        return true;
    }

    // The manager, the loop and the timer live on the stack, so the read has finished or been
    // aborted before this method returns.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeout);
    // Redirects are followed, except those that lower security, such as https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    // When m_timeout passes, the guard aborts the reply. Its finished signal then quits the loop
    // and leaves OperationCanceledError, which is reported below as a timeout.
    connect(&guard, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    guard.start(m_timeout);
    // The loop runs only while the reply is still pending, and user input is held back during the
    // wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    guard.stop();
    const QNetworkReply::NetworkError error = reply->error();
    if (timedOut || error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError) {
        // Seconds in the message round down and never show 0: 5000 ms gives 5 and 800 ms gives 1.
        m_error = ZamanAsimi.arg(qMax(1, m_timeout / 1000));
    } else if (error != QNetworkReply::NoError) {
        // A status means the server answered; for example, 404 gives the not-found text followed
        // by " (HTTP 404)". With no status the server was not reached, and only its host is named.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_error = status > 0 ? DosyaYok.arg(address) + QStringLiteral(" (HTTP %1)").arg(status)
                             : SunucuyaUlasilamadi.arg(url.host());
    } else {
        *content = reply->readAll();
    }
    delete reply;
    // Success means m_error stayed empty, which depends on checkUpdate clearing it before the
    // call.
    return m_error.isEmpty();
}

Updater::Result Updater::sonuc(const QByteArray &content)
{
    const QString version = iniDegeri(content, QStringLiteral("Update"), QStringLiteral("Version"));
    if (version.isEmpty()) {
        m_error = SurumYok;
        return Result::InfoUnavailable;
    }
    // An equal or older version counts as up to date. Url is read only for a newer version and is
    // empty when the file lacks it.
    if (compareVersions(version, m_version) <= 0)
        return Result::UpToDate;
    m_available = version;
    m_downloadUrl = iniDegeri(content, QStringLiteral("Update"), QStringLiteral("Url"));
    // The signal goes out before checkUpdate returns, so slots already see availableVersion and
    // downloadUrl set.
    Q_EMIT updateAvailable(m_available, m_downloadUrl);
    return Result::UpdateAvailable;
}

Updater::Result Updater::checkUpdate()
{
    // Clearing first stops values from a previous check showing after a failure or an up-to-date
    // answer.
    m_error.clear();
    m_available.clear();
    m_downloadUrl.clear();
    QByteArray content;
    if (!bilgiOku(&content))
        return Result::InfoUnavailable;
    return sonuc(content);
}
