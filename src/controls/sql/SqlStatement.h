#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

#include <functional>
#include <memory>
#include <vector>

class SqlTransaction;
class SqlStatementCache;

// The kinds of value a column or parameter holds, as the data layer sees them.
enum class SqlType
{
    Integer,   // SMALLINT, INTEGER: int
    BigInt,    // BIGINT: qlonglong
    Decimal,   // NUMERIC/DECIMAL with a scale: Currency
    Float,     // FLOAT, DOUBLE PRECISION: double
    Text,      // CHAR, VARCHAR: QString
    LongText,  // text blob: QString
    Binary,    // binary blob, OCTETS text: QByteArray
    Date,      // QDate
    Time,      // QTime
    Timestamp, // QDateTime
    Boolean,   // bool
    Unknown
};

struct SqlColumn
{
    QString name;     // the name a query gives the column (alias or field name)
    QString field;    // the underlying field name, empty for expressions
    QString relation; // the table, empty for expressions
    SqlType type = SqlType::Unknown;
    int scale = 0;    // negative decimal places of scaled numbers
    int length = 0;   // byte length of the column's buffer
    bool nullable = true;
};

// One prepared statement of a transaction. Parameters are written as ":NAME"
// (several places may share a name) or "?"; values are bound by name or position.
class SqlStatement
{
public:
    explicit SqlStatement(SqlTransaction &transaction);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // Whether a prepared statement is kept for the next one of the same text.
    enum class Reuse
    {
        Once,   // prepared here, freed with this object
        Cached, // taken from the connection's statements of this attachment when it holds
                // one of this text (no round trip to the server), and handed back to it after
    };

    // Quoted texts the server would refuse in a statement text (longer than its
    // literal limit, or holding a NUL) are sent as parameters of their own; they
    // are not counted among the caller's parameters.
    void prepare(const QString &sql, Reuse reuse = Reuse::Once);
    // Whether the last prepare found the statement already prepared on the connection.
    bool isReused() const;
    // Throws SqlError with a Turkish message for a value its parameter cannot
    // hold (a text too long, a whole number out of range) before the server sees it.
    void execute();

    int parameterCount() const;
    // The name of each parameter by position; empty for "?".
    const QStringList &parameterNames() const;
    void bind(int index, const QVariant &value);
    // Binds every parameter of that name (case-insensitive); throws when none has it.
    void bind(const QString &name, const QVariant &value);

    bool isSelect() const;
    // Moves to the next row of a query; false after the last one.
    bool next();
    int columnCount() const;
    const SqlColumn &column(int index) const;
    int columnIndex(const QString &name) const;
    // The value of a column of the current row; an invalid QVariant for null.
    QVariant value(int index) const;
    bool isNull(int index) const;
    // Text columns straight from the buffer, without a QVariant in between.
    QString text(int index) const;
    // The current row's cell in the form the client library hands it over, for
    // readers that keep rows in their own storage: texts as UTF-8 without CHAR
    // padding, blobs read whole, other kinds as column(index).length bytes that
    // decode() turns into the value value() gives. Valid until the next call.
    QByteArrayView raw(int index) const;

    // Where the client library leaves a column's cell of every fetched row, for readers
    // that copy rows by the million: the places stay put until the next prepare.
    struct CellSource
    {
        enum class Form : unsigned char
        {
            Fixed,       // `length` bytes at `data`
            Varying,     // a two-byte length, then the bytes
            PaddedText,  // `length` bytes, trailing spaces not part of the value
            Octets,      // `length` bytes kept as they are
            Blob,        // read through raw()
        };
        const char *data = nullptr;
        const short *nullIndicator = nullptr; // null when the column cannot be null
        int length = 0;
        Form form = Form::Fixed;

        bool isNull() const { return nullIndicator && *nullIndicator < 0; }
        // The cell's bytes in every form but Blob: a text without its CHAR padding.
        QByteArrayView bytes() const
        {
            switch (form) {
            case Form::Varying:
                return QByteArrayView(data + 2, qFromUnaligned<quint16>(data));
            case Form::PaddedText: {
                qsizetype used = length;
                while (used > 0 && data[used - 1] == ' ')
                    --used;
                return QByteArrayView(data, used);
            }
            default:
                return QByteArrayView(data, length);
            }
        }
    };
    CellSource cellSource(int index) const;
    // The value of a fixed-width cell (numbers, dates, times, flags) from its bytes.
    static QVariant decode(const SqlColumn &column, const char *data);
    // A stored text from its UTF-8 bytes, all of it: a leading byte order mark (a text
    // pasted from some editors starts with one) is part of the value, not skipped.
    static QString text(const char *data, qsizetype length);

    // Rows inserted, updated or deleted by the last execute.
    int rowsAffected() const;

    // Splits ":NAME" parameters out of a statement text: returns the text with "?"
    // in their place and fills `names`. Quoted texts, quoted names and comments
    // (also q'{...}') are left alone, and so is an EXECUTE BLOCK, whose ":NAME"
    // are its own variables.
    static QString parseParameters(const QString &sql, QStringList *names);

private:
    friend class SqlStatementCache;
    struct Private;
    void prepareHere(const QString &sql);
    void executeHere();
    std::unique_ptr<Private> d;
};

// The statements one attachment keeps prepared for reuse, by their text, the most
// recently used last. A statement in use is out of it, so two at once never share one;
// one whose execution failed on the server is not taken back. Bounded: the least
// recently used is freed first.
class SqlStatementCache
{
public:
    static constexpr int Limit = 64;
    // A statement unused this long is prepared afresh: it holds its tables in use on the
    // server (another desktop cannot drop them) and would not see their later changes.
    static constexpr int DefaultIdleLimitMs = 30000;

    SqlStatementCache();
    ~SqlStatementCache();
    SqlStatementCache(const SqlStatementCache &) = delete;
    SqlStatementCache &operator=(const SqlStatementCache &) = delete;

    int size() const { return static_cast<int>(m_entries.size()); }
    bool contains(const QString &sql) const;
    // Frees every statement kept (their server resources with them).
    void clear();
    // Frees the statements unused for longer than the idle limit.
    void dropIdle();
    void setIdleLimit(int milliseconds) { m_idleLimitMs = milliseconds; }
    int idleLimit() const { return m_idleLimitMs; }
    // Called whenever a statement is kept, to have dropIdle run later.
    void setOnKept(std::function<void()> onKept) { m_onKept = std::move(onKept); }

private:
    friend class SqlStatement;
    std::unique_ptr<SqlStatement::Private> take(const QString &sql);
    void put(std::unique_ptr<SqlStatement::Private> statement);

    std::vector<std::unique_ptr<SqlStatement::Private>> m_entries;
    int m_idleLimitMs = DefaultIdleLimitMs;
    std::function<void()> m_onKept;
};
