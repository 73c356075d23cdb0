#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

// An error reported by the database client or server, carrying the server's own
// message text (what the user sees) and its SQL and engine codes.
class SqlError : public std::runtime_error
{
public:
    explicit SqlError(const QString &message, int sqlCode = 0, long engineCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode),
          m_engineCode(engineCode)
    {
    }

    QString message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    long engineCode() const { return m_engineCode; }

    // Builds the error from a Firebird status vector; `context` is put before the
    // server's text only when the server said nothing useful.
    static SqlError fromStatus(const intptr_t *status, const QString &context = {});

private:
    QString m_message;
    int m_sqlCode;
    long m_engineCode;
};
