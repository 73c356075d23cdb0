#pragma once

#include <QObject>
#include <QString>

// Base of the login component: who made it and which version it is.
class TnyPersonel : public QObject
{
    Q_OBJECT

public:
    explicit TnyPersonel(QObject *parent = nullptr);

    QString Versiyon() const { return m_versiyon; }
    QString Yil() const { return m_yil; }
    QString TelifHakki() const { return m_telifHakki; }

private:
    const QString m_versiyon;
    const QString m_yil;
    const QString m_telifHakki;
};
