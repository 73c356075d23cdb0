#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

// What went wrong, read from the engine codes of a status vector, so callers can
// react (reconnect, re-read a row) and the user gets a Turkish sentence.
enum class SqlErrorKind
{
    Other,
    StringTruncation,    // a text longer than its column or parameter
    NumericOverflow,     // a number outside its column's range
    UpdateConflict,      // the row is being changed, or was changed, by another transaction
    LockConflict,        // a lock another transaction holds: no wait, lock timeout, deadlock
    ConnectionLost,      // the attachment's server or network went away
    CannotConnect,       // the server could not be reached at all
    DatabaseInUse,       // the file is held by another program or engine
    ReadOnlyDatabase,    // the database is set read-only
    UniqueViolation,     // a primary or unique key would hold a value twice
    ForeignKeyViolation, // a reference to a missing row, or a row others still refer to
};

// An error reported by the database client or server, or raised by our own code
// with a Turkish message. message() is the text as it came (the server's own
// for server errors); userText() is the Turkish first line to show and details()
// the server's text to show under it.
class SqlError : public std::runtime_error
{
public:
    explicit SqlError(const QString &message, int sqlCode = 0, long engineCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_userText(message), m_sqlCode(sqlCode),
          m_engineCode(engineCode)
    {
    }
    SqlError(SqlErrorKind kind, const QString &message) : SqlError(message) { m_kind = kind; }

    QString message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    long engineCode() const { return m_engineCode; }

    SqlErrorKind kind() const { return m_kind; }
    // Every engine (gds) code of the status vector, in order.
    const QList<qint64> &codes() const { return m_codes; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }
    QString userText() const { return m_userText; }
    // The server's original text; empty for errors our own code raised.
    QString details() const { return m_details; }

    // A copy whose texts start with `where` (a script line, a step).
    SqlError located(const QString &where) const;
    // The position of the statement's parameter whose value was refused, or -1.
    int parameter() const { return m_parameter; }
    void setParameter(int index) { m_parameter = index; }

    // Builds the error from a Firebird status vector; `context` is put before the
    // server's text only when the server said nothing useful.
    static SqlError fromStatus(const intptr_t *status, const QString &context = {});

    // The Turkish sentence for a kind when nothing more specific is known.
    static QString kindText(SqlErrorKind kind);

private:
    QString m_message;
    QString m_userText;
    QString m_details;
    int m_sqlCode;
    long m_engineCode;
    SqlErrorKind m_kind = SqlErrorKind::Other;
    QList<qint64> m_codes;
    int m_parameter = -1;
};
