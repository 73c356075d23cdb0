#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QScreen;
class QWidget;

// Short notices that do not block: small frameless windows at the bottom right of
// the owner's screen, stacked upward, fading out on their own after a while.
class AlertManager : public QObject
{
    Q_OBJECT

public:
    explicit AlertManager(QWidget *owner = nullptr);
    // Alerts belong to their manager and close with it.
    ~AlertManager() override;

    void show(const QString &caption, const QString &text);

    // How long an alert stays fully visible before it fades out.
    void setDisplayTime(int ms) { m_displayTime = ms; }
    int displayTime() const { return m_displayTime; }
    void setFadeTime(int ms) { m_fadeTime = ms; }
    int fadeTime() const { return m_fadeTime; }

    int visibleCount() const;
    // The open alert windows, oldest (lowest on screen) first.
    QList<QWidget *> visibleAlerts() const;
    // Caption and text of every alert this manager has shown.
    QList<QPair<QString, QString>> history() const { return m_history; }
    void clearHistory() { m_history.clear(); }
    void closeAll();

Q_SIGNALS:
    void alertClosed();

private:
    void dismiss(QWidget *alert);
    void restack();
    QScreen *screen() const;

    QPointer<QWidget> m_owner;
    QList<QPointer<QWidget>> m_alerts;
    QList<QPair<QString, QString>> m_history;
    int m_displayTime = 4000;
    int m_fadeTime = 500;
};
