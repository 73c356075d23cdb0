/*
 * Runs one Firebird statement through the client's DSQL calls and converts values between QVariant
 * and the server's buffers. prepare parses the text, turning :NAME and ? into slots and moving
 * very long or NUL-bearing quoted texts into parameters, then prepares it and describes its
 * outputs and inputs. bind stores values by position or by name, and execute binds every slot into
 * the input XSQLDA and runs it, opening a cursor for selects. next with value, raw or cellSource
 * reads rows. A statement prepared as Cached goes back to the connection's SqlStatementCache when
 * destroyed, is taken again by text, and is retried once freshly prepared if running it fails.
 */
#include "SqlStatement.h"

#include "SqlConnection.h"
#include "SqlError.h"
#include "controls/data/Currency.h"

#include <ibase.h>

#include <QDate>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <QRegularExpression>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Modified Julian day 0 (17 Nov 1858), the origin of the server's dates.
constexpr qint64 kJulianDayOfMjdZero = 2400001;

XSQLDA *allocateSqlda(int count)
{
    // A count below 1 is raised to 1, so a statement with no columns or parameters still gets a
    // valid descriptor. calloc zeroes every XSQLVAR, so sqldata and sqlind start null.
    const int n = count < 1 ? 1 : count;
    auto *sqlda = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = static_cast<ISC_SHORT>(n);
    return sqlda;
}

int bufferLength(const XSQLVAR &var)
{
    // The low bit of sqltype only marks a nullable column, so it is masked off before choosing the
    // type. VARYING buffers get 2 extra bytes for their length prefix.
    switch (var.sqltype & ~1) {
    case SQL_VARYING:
        return var.sqllen + 2;
    case SQL_TEXT:
        return var.sqllen;
    case SQL_SHORT:
        return sizeof(ISC_SHORT);
    case SQL_LONG:
        return sizeof(ISC_LONG);
    case SQL_INT64:
        return sizeof(ISC_INT64);
    case SQL_FLOAT:
        return sizeof(float);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return sizeof(double);
    case SQL_TYPE_DATE:
        return sizeof(ISC_DATE);
    case SQL_TYPE_TIME:
        return sizeof(ISC_TIME);
    case SQL_TIMESTAMP:
        return sizeof(ISC_TIMESTAMP);
    case SQL_BLOB:
    case SQL_ARRAY:
        return sizeof(ISC_QUAD);
    case SQL_BOOLEAN:
        return 1;
    default:
        return var.sqllen > 0 ? var.sqllen : 8;
    }
}

SqlType columnType(const XSQLVAR &var)
{
    // The low byte of sqlsubtype is the character set of a text column; set 1 is OCTETS, whose
    // texts are raw bytes.
    const int charset = var.sqlsubtype & 0xFF;
    switch (var.sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT:
        return charset == 1 ? SqlType::Binary : SqlType::Text;
    case SQL_SHORT:
    case SQL_LONG:
        return var.sqlscale < 0 ? SqlType::Decimal : SqlType::Integer;
    case SQL_INT64:
        return var.sqlscale < 0 ? SqlType::Decimal : SqlType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return SqlType::Float;
    case SQL_TYPE_DATE:
        return SqlType::Date;
    case SQL_TYPE_TIME:
        return SqlType::Time;
    case SQL_TIMESTAMP:
        return SqlType::Timestamp;
    case SQL_BLOB:
        // Only blob subtype 1 is read as text; every other blob subtype is treated as bytes.
        return var.sqlsubtype == 1 ? SqlType::LongText : SqlType::Binary;
    case SQL_BOOLEAN:
        return SqlType::Boolean;
    default:
        return SqlType::Unknown;
    }
}

QDate dateFromServer(ISC_DATE value)
{
    // Example: server day 0 becomes Julian day 2400001, which is 17 Nov 1858.
    return QDate::fromJulianDay(value + kJulianDayOfMjdZero);
}

QTime timeFromServer(ISC_TIME value)
{
    // Dividing by 10 turns the server's tenths of a millisecond into milliseconds, dropping the
    // last digit.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(value / 10));
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The server refuses quoted texts of more characters than this (UTF8 attachments).
constexpr qsizetype kLiteralLimit = 16383;
// The client describes a text or a byte string's length in a signed 16-bit field.
constexpr qsizetype kLengthLimit = 32767;

qsizetype characterCount(QStringView text)
{
    // Counts code points rather than UTF-16 units: each low surrogate is subtracted, so "a"
    // followed by one emoji counts 2, not 3.
    qsizetype count = text.size();
    for (QChar c : text) {
        if (c.isLowSurrogate())
            --count;
    }
    return count;
}

QStringView withoutTrailingSpaces(QStringView text)
{
    qsizetype length = text.size();
    // Only ASCII spaces are trimmed, not tabs or other blanks.
    while (length > 0 && text.at(length - 1) == QLatin1Char(' '))
        --length;
    return text.left(length);
}

// Bytes one character may take in a character set, by the server's set numbers.
int bytesPerCharacter(int charset)
{
    // Turns a parameter's described byte length into a character limit. Example: a UTF8 text
    // described with 40 bytes takes 10 characters.
    switch (charset) {
    case 3: // UNICODE_FSS
        return 3;
    case 4:  // UTF8
    case 69: // GB18030
        return 4;
    case 5:  // SJIS_0208
    case 6:  // EUCJ_0208
    case 44: // KSC_5601
    case 56: // BIG_5
    case 57: // GB_2312
    case 67: // GBK
    case 68: // CP943C
        return 2;
    default:
        return 1;
    }
}

// A quoted text that a prefix turns into something else (X'..', N'..', a
// character set introducer such as _WIN1254 '..') must stay in the text.
bool hasPrefix(const QString &sql, qsizetype quote)
{
    // An identifier character right before the quote covers X'..', N'..' and _WIN1254'..'.
    // Otherwise the code skips back over blanks and checks whether the word before starts with
    // "_". So "_WIN1254 '..'" counts, while "A = '..'" and "IS '..'" do not.
    if (quote > 0 && isIdentifierPart(sql.at(quote - 1)))
        return true;
    qsizetype end = quote;
    while (end > 0 && sql.at(end - 1).isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && isIdentifierPart(sql.at(start - 1)))
        --start;
    return start < end && sql.at(start) == QLatin1Char('_');
}

QChar closingDelimiter(QChar open)
{
    // Bracket openers close with their partner; any other character closes with itself, as in
    // q'!..!'.
    switch (open.unicode()) {
    case '(':
        return QLatin1Char(')');
    case '[':
        return QLatin1Char(']');
    case '{':
        return QLatin1Char('}');
    case '<':
        return QLatin1Char('>');
    default:
        return open;
    }
}

// A statement text with its parameters counted: each "?" of `text` is a slot,
// either a parameter of the caller's text or a quoted text moved out of it.
struct ParsedSql
{
    QString text;
    bool counted = true; // false for an EXECUTE BLOCK, left as written
    int slotCount = 0;
    QStringList names;               // the caller's parameters, in order
    std::vector<int> publicSlots;    // the slot of each of them
    // Slots are numbered in order of appearance and shared between caller parameters and moved
    // texts. The moved texts give the values those slots start with.
    std::vector<std::pair<int, QString>> texts; // moved quoted texts by slot
};

// Copies the text, replacing each :NAME with ? and recording its name; a bare ? is recorded with
// an empty name. Example: "WHERE A = :A AND B = ? AND C = '<20000 characters>'" with moveLongTexts
// becomes "WHERE A = ? AND B = ? AND C = ?". That gives names ["A", ""], publicSlots [0, 1] and
// the long text in slot 2.
ParsedSql parseSql(const QString &sql, bool moveLongTexts)
{
    ParsedSql parsed;
    // Inside a block ":NAME" is a local variable of the block, not a parameter.
    static const QRegularExpression block(QStringLiteral("^\\s*EXECUTE\\s+BLOCK\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (block.match(sql).hasMatch()) {
        parsed.text = sql;
        parsed.counted = false;
        return parsed;
    }
    QString &result = parsed.text;
    result.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // q' counts only at the start of a word; letters inside a name are consumed whole by the
        // identifier branch below.
        if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < n && sql.at(i + 1) == QLatin1Char('\'')
            && (i == 0 || !isIdentifierPart(sql.at(i - 1)))) {
            // q'{...}': the text ends at the closing delimiter followed by a quote.
            const QString end = QString(closingDelimiter(sql.at(i + 2))) + QLatin1Char('\'');
            qsizetype j = sql.indexOf(end, i + 3);
            // With no closing delimiter found, the rest of the text is copied unchanged.
            j = j < 0 ? n : j + 2;
            result += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or name: doubled quotes stay inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Only closed, single-quoted texts without a prefix are moved. The moved value has its
            // doubled quotes undone, because it is sent as a parameter value rather than as
            // literal text.
            if (moveLongTexts && c == QLatin1Char('\'') && j < n && !hasPrefix(sql, i)) {
                const QStringView inner = QStringView(sql).mid(i + 1, j - i - 1);
                // A NUL would end the statement text where the client reads it.
                if (inner.contains(QChar(0)) || characterCount(inner) > kLiteralLimit) {
                    QString value = inner.toString();
                    value.replace(QLatin1String("''"), QLatin1String("'"));
                    parsed.texts.emplace_back(parsed.slotCount++, value);
                    result += QLatin1Char('?');
                    i = j + 1;
                    continue;
                }
            }
            // An unclosed quote is copied through to the end of the text; qMin keeps the slice
            // inside it.
            result += QStringView(sql).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            result += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            result += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentifierStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isIdentifierPart(sql.at(j)))
                ++j;
            parsed.names.append(sql.mid(i + 1, j - i - 1));
            parsed.publicSlots.push_back(parsed.slotCount++);
            result += QLatin1Char('?');
            i = j;
        } else if (c == QLatin1Char('?')) {
            parsed.names.append(QString());
            parsed.publicSlots.push_back(parsed.slotCount++);
            result += c;
            ++i;
        } else if (isIdentifierPart(c)) {
            // A whole word at once, so a "q" inside a name never starts a quoted text.
            qsizetype j = i + 1;
            while (j < n && isIdentifierPart(sql.at(j)))
                ++j;
            result += QStringView(sql).mid(i, j - i);
            i = j;
        } else {
            result += c;
            ++i;
        }
    }
    return parsed;
}

// Raised with kind StringTruncation so callers treat it like the server's own truncation error.
// The unit word is bytes or characters depending on which limit was broken.
[[noreturn]] void textTooLong(qsizetype allowed, qsizetype given, bool bytes)
{
    const QString unit = bytes ? QStringLiteral("bayt") : QStringLiteral("karakter");
    throw SqlError(SqlErrorKind::StringTruncation,
                   QStringLiteral("Metin çok uzun: en fazla %1 %3 alınabilir (%2 %3 girildi).")
                       .arg(allowed)
                       .arg(given)
                       .arg(unit));
}

} // namespace

// Holds the handle, descriptors and buffers apart from SqlStatement, so a prepared statement can
// move into the connection's cache and later into another SqlStatement.
struct SqlStatement::Private
{
    explicit Private(SqlTransaction &t) : transaction(&t) {}

    // Null while the statement sits in the cache; put clears it and prepare sets it again.
    SqlTransaction *transaction; // the one it runs in now
    QString cachedSql;           // the text it is kept under; empty when not kept
    quint64 attachment = 0;      // the attachment it was prepared on
    bool spoiled = false;        // the server refused something: not kept for reuse
    bool reused = false;         // taken prepared from the connection
    qint64 lastUsed = 0;         // when it was last handed back (steady clock, ms)
    isc_stmt_handle handle = 0;
    XSQLDA *out = nullptr;
    XSQLDA *in = nullptr;
    int type = 0;
    bool cursorOpen = false;
    bool singletonPending = false;

    std::vector<SqlColumn> columns;
    std::vector<std::unique_ptr<char[]>> outData;
    std::vector<short> outNull;
    QByteArray blobBytes; // the last blob raw() read

    QStringList parameterNames;
    QVariantList parameterValues;
    std::vector<QByteArray> inData;
    std::vector<short> inNull;
    std::vector<int> publicSlots; // the input of each of the caller's parameters
    struct Described
    {
        ISC_SHORT type;
        ISC_SHORT length;
        ISC_SHORT subType;
        ISC_SHORT scale;
    };
    std::vector<Described> described; // the server's own parameter types, before any binding
    std::vector<std::pair<int, QString>> movedTexts; // quoted texts sent as parameters, by slot

    ~Private()
    {
        if (handle) {
            ISC_STATUS_ARRAY status;
            // DSQL_drop frees the handle on the server; its status is not checked.
            isc_dsql_free_statement(status, &handle, DSQL_drop);
        }
        std::free(out);
        std::free(in);
    }

    isc_db_handle *db() { return transaction->connection().handle(); }
    isc_tr_handle *tr() { return transaction->handle(); }

    [[noreturn]] void fail(const ISC_STATUS *status)
    {
        // A statement the server refused is marked first, so its destructor never returns it to
        // the cache. errorFromStatus also notes a lost attachment.
        spoiled = true;
        throw transaction->connection().errorFromStatus(status);
    }

    // A statement taken again starts as a freshly prepared one: moved texts in their
    // slots, every other parameter null.
    void resetParameters()
    {
        // Slots without a moved text are left as invalid QVariants, which bindInput sends as
        // nulls.
        const int inputs = in ? in->sqld : 0;
        parameterValues = QVariantList(inputs);
        for (const auto &[slot, value] : movedTexts)
            parameterValues[slot] = value;
    }

    void closeCursor()
    {
        if (cursorOpen) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &handle, DSQL_close);
            cursorOpen = false;
        }
        // The pending singleton row is cleared too, so next() after a new execute never returns a
        // row left from the previous one.
        singletonPending = false;
    }

    void describeOutput()
    {
        ISC_STATUS_ARRAY status;
        // prepare described into 8 slots. With more columns the descriptor is enlarged and
        // described again.
        if (out->sqld > out->sqln) {
            const int count = out->sqld;
            std::free(out);
            out = allocateSqlda(count);
            if (isc_dsql_describe(status, &handle, SQL_DIALECT_V6, out))
                fail(status);
        }
        const int count = out->sqld;
        columns.assign(count, SqlColumn());
        outData.clear();
        outData.resize(count);
        outNull.assign(count, 0);
        for (int i = 0; i < count; ++i) {
            XSQLVAR &var = out->sqlvar[i];
            SqlColumn &column = columns[i];
            column.name = QString::fromUtf8(var.aliasname, var.aliasname_length);
            column.field = QString::fromUtf8(var.sqlname, var.sqlname_length);
            column.relation = QString::fromUtf8(var.relname, var.relname_length);
            column.type = columnType(var);
            column.scale = var.sqlscale;
            column.length = var.sqllen;
            column.nullable = (var.sqltype & 1) != 0;
            outData[i].reset(new char[bufferLength(var)]);
            // sqldata and sqlind point into outData and outNull, so these vectors must not be
            // resized before the next describe.
            var.sqldata = outData[i].get();
            var.sqlind = &outNull[i];
        }
    }

    void describeInput()
    {
        ISC_STATUS_ARRAY status;
        std::free(in);
        in = allocateSqlda(1);
        // The first describe into one slot only learns the number of inputs; a second describe
        // fills a descriptor of that size.
        if (isc_dsql_describe_bind(status, &handle, SQL_DIALECT_V6, in))
            fail(status);
        if (in->sqld > in->sqln) {
            const int count = in->sqld;
            std::free(in);
            in = allocateSqlda(count);
            if (isc_dsql_describe_bind(status, &handle, SQL_DIALECT_V6, in))
                fail(status);
        }
    }

    void readStatementType()
    {
        ISC_STATUS_ARRAY status;
        const char items[] = {isc_info_sql_stmt_type};
        char buffer[16] = {};
        if (isc_dsql_sql_info(status, &handle, sizeof items, items, sizeof buffer, buffer))
            fail(status);
        // The reply is the item byte, a 2-byte little-endian length and the value, read with
        // isc_vax_integer. The type is left unchanged if the reply does not start with the item.
        if (buffer[0] == isc_info_sql_stmt_type) {
            const short length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
            type = static_cast<int>(isc_vax_integer(buffer + 3, length));
        }
    }

    QByteArray createBlob(const QByteArray &bytes)
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD id;
        if (isc_create_blob2(status, db(), tr(), &blob, &id, 0, nullptr))
            fail(status);
        constexpr int kSegment = 32768;
        // Writes in 32768-byte segments. Example: 70000 bytes go out as 32768, 32768 and 4464. The
        // blob is created in the statement's current transaction.
        for (qsizetype offset = 0; offset < bytes.size(); offset += kSegment) {
            const auto length = static_cast<unsigned short>(qMin<qsizetype>(kSegment, bytes.size() - offset));
            if (isc_put_segment(status, &blob, length, bytes.constData() + offset)) {
                ISC_STATUS_ARRAY ignored;
                isc_cancel_blob(ignored, &blob);
                fail(status);
            }
        }
        if (isc_close_blob(status, &blob))
            fail(status);
        // The blob's id bytes become the parameter's data, which bindInput passes to the server.
        return QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
    }

    QByteArray readBlob(const ISC_QUAD &id)
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD blobId = id;
        if (isc_open_blob2(status, db(), tr(), &blob, &blobId, 0, nullptr))
            fail(status);
        QByteArray result(0, Qt::Uninitialized); // an empty blob is an empty value, not a null
        char segment[32768];
        bool first = true;
        for (;;) {
            unsigned short got = 0;
            const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof segment, segment);
            // isc_segment means the buffer filled before the segment ended; the bytes read are
            // still kept, and the loop reads on.
            if (rc == 0 || status[1] == isc_segment) {
                // Most blobs are one short segment; a longer one is asked its length once.
                if (first && got == sizeof segment)
                    reserveBlob(blob, result);
                first = false;
                result.append(segment, got);
                continue;
            }
            if (status[1] == isc_segstr_eof)
                break;
            ISC_STATUS_ARRAY ignored;
            isc_close_blob(ignored, &blob);
            fail(status);
        }
        isc_close_blob(status, &blob);
        return result;
    }

    static void reserveBlob(isc_blob_handle &blob, QByteArray &result)
    {
        ISC_STATUS_ARRAY status;
        const char items[] = {isc_info_blob_total_length};
        char info[32] = {};
        // Any failure here only skips the reserve; the read goes on either way.
        if (!isc_blob_info(status, &blob, sizeof items, items, sizeof info, info)
            && info[0] == isc_info_blob_total_length) {
            const short length = static_cast<short>(isc_vax_integer(info + 1, 2));
            result.reserve(static_cast<qsizetype>(isc_vax_integer(info + 3, length)));
        }
    }

    // The UTF-8 bytes of a text for a parameter; a text its parameter cannot
    // hold is refused here, with the limit in characters, instead of being cut.
    static QByteArray textBytes(const Described &about, const QString &value)
    {
        const bool text = about.type == SQL_TEXT || about.type == SQL_VARYING;
        const int charset = about.subType & 0xFF;
        // For OCTETS the limit is the described length in bytes. Example: BINARY(16) refuses 17
        // bytes with "en fazla 16 bayt".
        if (text && charset == 1) { // OCTETS: the limit is in bytes
            QByteArray bytes = value.toUtf8();
            if (bytes.size() > about.length)
                textTooLong(about.length, bytes.size(), true);
            return bytes;
        }
        // Parameters that are not texts get the client's length limit. Example: VARCHAR(10) in
        // UTF8, described as 40 bytes, allows 10 characters. Ten letters and two spaces pass once
        // trimmed; eleven letters fail with "en fazla 10 karakter (11 karakter girildi)".
        const qsizetype allowed = text ? about.length / bytesPerCharacter(charset) : kLengthLimit;
        QStringView kept = value;
        if (characterCount(kept) > allowed) {
            // Trailing blanks beyond the length are dropped, as the server drops them.
            kept = withoutTrailingSpaces(kept);
            if (characterCount(kept) > allowed)
                textTooLong(allowed, characterCount(value), false);
        }
        QByteArray bytes = kept.toUtf8();
        // The UTF-8 byte count must also fit the client's signed 16-bit length, whatever the
        // character limit.
        if (bytes.size() > kLengthLimit)
            textTooLong(allowed, characterCount(value), false);
        return bytes;
    }

    // Whole numbers are passed as BIGINT and would only be refused by the server
    // with an English text; the range of the column is checked here first.
    static void checkIntegerRange(const Described &about, const QVariant &value)
    {
        const bool unsignedValue = value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong;
        // An unsigned value above the qint64 maximum fits no integer column, so it is refused
        // before the column's type is looked at.
        if (unsignedValue && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            throw SqlError(SqlErrorKind::NumericOverflow,
                           QStringLiteral("Sayı çok büyük: %1 hiçbir tam sayı alanına sığmaz.")
                               .arg(value.toULongLong()));
        qint64 low = 0;
        qint64 high = 0;
        switch (about.type) {
        case SQL_SHORT:
            low = std::numeric_limits<ISC_SHORT>::min();
            high = std::numeric_limits<ISC_SHORT>::max();
            break;
        case SQL_LONG:
            low = std::numeric_limits<ISC_LONG>::min();
            high = std::numeric_limits<ISC_LONG>::max();
            break;
        case SQL_INT64:
            low = std::numeric_limits<qint64>::min();
            high = std::numeric_limits<qint64>::max();
            break;
        // Text, float, date and other parameter types are not range-checked here.
        default:
            return;
        }
        // A scaled column holds the value times ten per step of negative scale, so the
        // whole-number range shrinks tenfold per step. Example: NUMERIC(4,2) on SQL_SHORT with
        // scale -2 gives -327 to 327, so 328 is refused.
        for (int scale = about.scale; scale < 0 && high > 0; ++scale) {
            low /= 10;
            high /= 10;
        }
        const qint64 number = value.toLongLong();
        if (number < low || number > high)
            throw SqlError(SqlErrorKind::NumericOverflow,
                           QStringLiteral("Sayı aralık dışında: bu alan %1 ile %2 arasında bir değer alır (%3 girildi).")
                               .arg(low)
                               .arg(high)
                               .arg(number));
    }

    void bindInput(int index)
    {
        XSQLVAR &var = in->sqlvar[index];
        const QVariant &value = parameterValues.at(index);
        const Described &about = described[index];
        const int described = about.type;
        QByteArray &data = inData[index];
        short &indicator = inNull[index];
        // The parameter's type is rewritten to the value's own type, always nullable through the
        // low bit, and the server converts it to the column's type. The server's own types stay in
        // `described` because this rewrite changes in->sqlvar on every run.
        var.sqlind = &indicator;
        indicator = 0;

        auto setType = [&var](int sqlType, int length, int scale = 0, int subType = 0) {
            var.sqltype = static_cast<ISC_SHORT>(sqlType | 1);
            var.sqllen = static_cast<ISC_SHORT>(length);
            var.sqlscale = static_cast<ISC_SHORT>(scale);
            var.sqlsubtype = static_cast<ISC_SHORT>(subType);
        };
        auto setBytes = [&data](const void *bytes, int length) {
            data = QByteArray(static_cast<const char *>(bytes), length);
        };

        if (!value.isValid() || value.isNull()) {
            // A null is sent as indicator -1 with a zeroed buffer of at least 8 bytes, sized by
            // the var's current type.
            indicator = -1;
            var.sqltype = static_cast<ISC_SHORT>(var.sqltype | 1);
            data = QByteArray(qMax(bufferLength(var), 8), '\0');
            var.sqldata = data.data();
            return;
        }

        if (described == SQL_BLOB) {
            // A byte array goes into the blob as it is, and any other value as UTF-8 text.
            const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                             : value.toString().toUtf8();
            data = createBlob(bytes);
            var.sqltype = SQL_BLOB | 1;
            var.sqllen = sizeof(ISC_QUAD);
            var.sqldata = data.data();
            return;
        }

        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong: {
            // Every integer type is range-checked against the column and then sent as BIGINT.
            checkIntegerRange(about, value);
            const ISC_INT64 number = value.toLongLong();
            setType(SQL_INT64, sizeof number);
            setBytes(&number, sizeof number);
            break;
        }
        case QMetaType::Bool: {
            // Only a BOOLEAN parameter gets a one-byte flag; other parameters receive 0 or 1 as
            // BIGINT.
            if (described == SQL_BOOLEAN) {
                const char flag = value.toBool() ? 1 : 0;
                setType(SQL_BOOLEAN, 1);
                setBytes(&flag, 1);
            } else {
                const ISC_INT64 number = value.toBool() ? 1 : 0;
                setType(SQL_INT64, sizeof number);
                setBytes(&number, sizeof number);
            }
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            setType(SQL_DOUBLE, sizeof number);
            setBytes(&number, sizeof number);
            break;
        }
        case QMetaType::QDate: {
            // These conversions are the reverse of dateFromServer and timeFromServer; the time is
            // multiplied by 10 back into tenths of a millisecond.
            const ISC_DATE date = static_cast<ISC_DATE>(value.toDate().toJulianDay() - kJulianDayOfMjdZero);
            setType(SQL_TYPE_DATE, sizeof date);
            setBytes(&date, sizeof date);
            break;
        }
        case QMetaType::QTime: {
            const ISC_TIME time = static_cast<ISC_TIME>(value.toTime().msecsSinceStartOfDay()) * 10;
            setType(SQL_TYPE_TIME, sizeof time);
            setBytes(&time, sizeof time);
            break;
        }
        case QMetaType::QDateTime: {
            // The date and time are taken as they stand in the value's own time zone, with no
            // conversion.
            const QDateTime moment = value.toDateTime();
            ISC_TIMESTAMP stamp;
            stamp.timestamp_date = static_cast<ISC_DATE>(moment.date().toJulianDay() - kJulianDayOfMjdZero);
            stamp.timestamp_time = static_cast<ISC_TIME>(moment.time().msecsSinceStartOfDay()) * 10;
            setType(SQL_TIMESTAMP, sizeof stamp);
            setBytes(&stamp, sizeof stamp);
            break;
        }
        case QMetaType::QByteArray: {
            // Byte arrays are sent as OCTETS text (subtype 1), with a byte limit taken from the
            // parameter's described length.
            data = value.toByteArray();
            const bool text = described == SQL_TEXT || described == SQL_VARYING;
            const qsizetype allowed = text ? about.length : kLengthLimit;
            if (data.size() > allowed)
                textTooLong(allowed, data.size(), true);
            setType(SQL_TEXT, static_cast<int>(data.size()), 0, 1);
            break;
        }
        default:
            if (value.metaType() == QMetaType::fromType<Currency>()) {
                const ISC_INT64 units = value.value<Currency>().units();
                // Currency units are sent with scale -4. Example: units 12345 stand for 1.2345.
                setType(SQL_INT64, sizeof units, -4);
                setBytes(&units, sizeof units);
            } else {
                // Every other value goes through toString and is sent as UTF8 text, checked by
                // textBytes.
                data = textBytes(about, value.toString());
                setType(SQL_TEXT, static_cast<int>(data.size()), 0, 4 /* UTF8 */);
            }
            break;
        }
        if (data.isEmpty())
            data.resize(1); // a valid pointer even for an empty text
        // The data stays in inData[index], so the pointer remains valid until the statement is
        // executed.
        var.sqldata = data.data();
    }

    QVariant read(int index)
    {
        const XSQLVAR &var = out->sqlvar[index];
        // A null cell gives an invalid QVariant.
        if ((var.sqltype & 1) && *var.sqlind < 0)
            return {};
        const char *data = var.sqldata;
        switch (var.sqltype & ~1) {
        case SQL_VARYING: {
            const auto length = *reinterpret_cast<const unsigned short *>(data);
            if ((var.sqlsubtype & 0xFF) == 1)
                return QByteArray(data + 2, length);
            return SqlStatement::text(data + 2, length);
        }
        case SQL_TEXT: {
            int length = var.sqllen;
            if ((var.sqlsubtype & 0xFF) == 1)
                return QByteArray(data, length);
            // Fixed-width text comes padded with spaces, which are cut off; OCTETS keep every
            // byte.
            while (length > 0 && data[length - 1] == ' ')
                --length;
            return SqlStatement::text(data, length);
        }
        case SQL_SHORT: {
            const ISC_SHORT v = *reinterpret_cast<const ISC_SHORT *>(data);
            // Scaled integers become Currency; unscaled SHORT and LONG become int, and INT64
            // becomes qlonglong.
            if (var.sqlscale < 0)
                return QVariant::fromValue(Currency::fromScaled(v, var.sqlscale));
            return int(v);
        }
        case SQL_LONG: {
            const ISC_LONG v = *reinterpret_cast<const ISC_LONG *>(data);
            if (var.sqlscale < 0)
                return QVariant::fromValue(Currency::fromScaled(v, var.sqlscale));
            return int(v);
        }
        case SQL_INT64: {
            const ISC_INT64 v = *reinterpret_cast<const ISC_INT64 *>(data);
            if (var.sqlscale < 0)
                return QVariant::fromValue(Currency::fromScaled(v, var.sqlscale));
            return qlonglong(v);
        }
        case SQL_FLOAT:
            return double(*reinterpret_cast<const float *>(data));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return *reinterpret_cast<const double *>(data);
        case SQL_TYPE_DATE:
            return dateFromServer(*reinterpret_cast<const ISC_DATE *>(data));
        case SQL_TYPE_TIME:
            return timeFromServer(*reinterpret_cast<const ISC_TIME *>(data));
        case SQL_TIMESTAMP: {
            const auto *stamp = reinterpret_cast<const ISC_TIMESTAMP *>(data);
            return QDateTime(dateFromServer(stamp->timestamp_date), timeFromServer(stamp->timestamp_time));
        }
        case SQL_BLOB: {
            const QByteArray bytes = readBlob(*reinterpret_cast<const ISC_QUAD *>(data));
            if (var.sqlsubtype == 1)
                return SqlStatement::text(bytes.constData(), bytes.size());
            return bytes;
        }
        case SQL_BOOLEAN:
            return bool(*data);
        default:
            return {};
        }
    }
};

SqlStatement::SqlStatement(SqlTransaction &transaction) : d(std::make_unique<Private>(transaction)) {}

SqlStatement::~SqlStatement()
{
    // Only statements prepared as Cached that still have a handle and were never refused are kept;
    // any other Private is destroyed with this object.
    if (d->cachedSql.isEmpty() || !d->handle || d->spoiled)
        return;
    SqlConnection &connection = d->transaction->connection();
    // A statement of an attachment given up since went with it (its handle is not freed
    // twice), and is never kept for the new one.
    if (connection.attachmentNumber() != d->attachment) {
        // The handle is cleared so ~Private does not free it a second time.
        d->handle = 0;
        return;
    }
    // On a lost attachment the statement is not kept; ~Private drops its handle and does not check
    // the result.
    if (connection.isLost())
        return;
    // The cursor is closed before the statement is handed back, so the next user starts without an
    // open cursor.
    d->closeCursor();
    connection.statementCache().put(std::move(d));
}

// --- SqlStatementCache -------------------------------------------------------

SqlStatementCache::SqlStatementCache() = default;

SqlStatementCache::~SqlStatementCache() = default;

bool SqlStatementCache::contains(const QString &sql) const
{
    // A linear scan, comparing the exact statement text.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&sql](const auto &entry) { return entry->cachedSql == sql; });
}

void SqlStatementCache::clear()
{
    m_entries.clear();
}

namespace {

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void SqlStatementCache::dropIdle()
{
    const qint64 now = steadyMs();
    // Entries unused for m_idleLimitMs or longer are erased; their Private destructors free the
    // handles.
    std::erase_if(m_entries, [&](const auto &entry) { return now - entry->lastUsed >= m_idleLimitMs; });
}

std::unique_ptr<SqlStatement::Private> SqlStatementCache::take(const QString &sql)
{
    dropIdle();
    // Searches from the back, where put adds entries, so the most recently returned statement of a
    // text is found first. The entry is removed, so the statement has a single owner.
    for (auto it = m_entries.end(); it != m_entries.begin();) {
        --it;
        if ((*it)->cachedSql == sql) {
            std::unique_ptr<SqlStatement::Private> statement = std::move(*it);
            m_entries.erase(it);
            return statement;
        }
    }
    return nullptr;
}

void SqlStatementCache::put(std::unique_ptr<SqlStatement::Private> statement)
{
    // The transaction is cleared because it may end while the statement waits; prepare sets a new
    // one when the statement is taken.
    statement->transaction = nullptr;
    if (contains(statement->cachedSql))
        return; // two of one text were in use at once: one is enough
    statement->lastUsed = steadyMs();
    m_entries.push_back(std::move(statement));
    // Past Limit the oldest entry, at the front, is dropped. m_onKept, when set, runs after every
    // statement that was kept.
    if (m_entries.size() > std::size_t(Limit))
        m_entries.erase(m_entries.begin());
    if (m_onKept)
        m_onKept();
}

QString SqlStatement::parseParameters(const QString &sql, QStringList *names)
{
    // moveLongTexts is false here, so every quoted text stays in the returned text and only the
    // caller's parameters are counted.
    ParsedSql parsed = parseSql(sql, false);
    names->append(parsed.names);
    return parsed.text;
}

void SqlStatement::prepare(const QString &sql, Reuse reuse)
{
    SqlTransaction *transaction = d->transaction;
    SqlConnection &connection = transaction->connection();
    // No cache lookup is made while the attachment is lost. On a hit the Private now in d is
    // replaced, so it and any handle it holds are destroyed.
    if (reuse == Reuse::Cached && !connection.isLost()) {
        if (std::unique_ptr<Private> kept = connection.statementCache().take(sql)) {
            d = std::move(kept);
            d->transaction = transaction;
            d->reused = true;
            d->resetParameters();
            return;
        }
    }
    // A Private kept under another text is replaced rather than prepared again under a new one.
    if (!d->cachedSql.isEmpty()) {
        // The handle belongs to the text it was kept under: this object starts afresh.
        d = std::make_unique<Private>(*transaction);
    }
    prepareHere(sql);
    d->reused = false;
    d->spoiled = false;
    // The cache key and attachment number are set only after prepareHere succeeded; a failed
    // prepare throws first and leaves `spoiled` set.
    if (reuse == Reuse::Cached) {
        d->cachedSql = sql;
        d->attachment = connection.attachmentNumber();
    }
}

bool SqlStatement::isReused() const
{
    return d->reused;
}

void SqlStatement::prepareHere(const QString &sql)
{
    ISC_STATUS_ARRAY status;
    d->closeCursor();
    if (!d->handle) {
        if (isc_dsql_allocate_statement(status, d->db(), &d->handle))
            d->fail(status);
    }
    // Parsing happens before prepare: the server sees ? in place of every :NAME and every moved
    // text.
    const ParsedSql parsed = parseSql(sql, true);
    const QByteArray text = parsed.text.toUtf8();
    std::free(d->out);
    d->out = allocateSqlda(8);
    if (isc_dsql_prepare(status, d->tr(), &d->handle, 0, text.constData(), SQL_DIALECT_V6, d->out))
        d->fail(status);
    d->describeOutput();
    d->describeInput();
    d->readStatementType();
    const int inputs = d->in->sqld;
    d->parameterValues = QVariantList(inputs);
    d->inData.assign(inputs, QByteArray());
    d->inNull.assign(inputs, 0);
    d->described.resize(inputs);
    for (int i = 0; i < inputs; ++i) {
        const XSQLVAR &var = d->in->sqlvar[i];
        // The server's parameter types are copied now, before bindInput overwrites in->sqlvar with
        // the value types.
        d->described[i] = {static_cast<ISC_SHORT>(var.sqltype & ~1), var.sqllen, var.sqlsubtype, var.sqlscale};
    }
    // When the parse counted exactly the server's inputs, names and slots come from the parse.
    if (parsed.counted && parsed.slotCount == inputs) {
        d->parameterNames = parsed.names;
        d->publicSlots = parsed.publicSlots;
        d->movedTexts = parsed.texts;
        d->resetParameters();
        return;
    }
    // An EXECUTE BLOCK, or a count that differs, falls through to here. With moved texts the slots
    // cannot be matched, so the statement is refused.
    if (!parsed.texts.empty())
        throw SqlError(QStringLiteral("Komuttaki parametreler sayılamadı."));
    // A block declares its own inputs: every one is the caller's, by position.
    d->movedTexts.clear();
    d->parameterNames = parsed.names.mid(0, inputs);
    while (d->parameterNames.size() < inputs)
        d->parameterNames.append(QString());
    d->publicSlots.resize(inputs);
    for (int i = 0; i < inputs; ++i)
        d->publicSlots[i] = i;
}

int SqlStatement::parameterCount() const
{
    // Counts only the caller's parameters; moved texts are not included.
    return static_cast<int>(d->publicSlots.size());
}

const QStringList &SqlStatement::parameterNames() const
{
    return d->parameterNames;
}

void SqlStatement::bind(int index, const QVariant &value)
{
    if (index < 0 || index >= parameterCount())
        throw SqlError(QStringLiteral("Parametre bulunamadı: %1").arg(index + 1));
    // Maps the caller's position to its slot. Example: publicSlots [0, 2] with a moved text in
    // slot 1 sends bind(1) to slot 2.
    d->parameterValues[d->publicSlots[index]] = value;
}

void SqlStatement::bind(const QString &name, const QVariant &value)
{
    bool found = false;
    for (int i = 0; i < d->parameterNames.size(); ++i) {
        // Every parameter with the name gets the value, compared without regard to case, so a :A
        // used twice is bound once.
        if (d->parameterNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            d->parameterValues[d->publicSlots[i]] = value;
            found = true;
        }
    }
    if (!found)
        throw SqlError(QStringLiteral("Parametre bulunamadı: %1").arg(name));
}

void SqlStatement::execute()
{
    if (!d->reused) {
        executeHere();
        return;
    }
    try {
        executeHere();
    } catch (const SqlError &error) {
        // A lost connection is not retried here, because preparing afresh needs the attachment.
        if (error.kind() == SqlErrorKind::ConnectionLost)
            throw;
        // A kept statement may stem from before another desktop changed its table (a
        // longer column, another type): prepared afresh, it runs once more with the same
        // values; the failed run was undone by the server or never reached it.
        const QVariantList values = d->parameterValues;
        d->reused = false;
        prepareHere(d->cachedSql);
        // The saved values are put back only if the fresh prepare has the same number of slots;
        // otherwise the first error is thrown.
        if (d->parameterValues.size() != values.size())
            throw error;
        d->parameterValues = values;
        d->spoiled = false;
        executeHere();
    }
}

void SqlStatement::executeHere()
{
    if (!d->handle)
        throw SqlError(QStringLiteral("Komut hazırlanmadı."));
    d->closeCursor();
    const int inputs = d->in ? d->in->sqld : 0;
    for (int i = 0; i < inputs; ++i) {
        try {
            // Every slot is bound on each run, from parameterValues, so values stay in place
            // between runs until changed.
            d->bindInput(i);
        } catch (SqlError &error) {
            // Callers know their parameters by position: say which one it was.
            const auto slot = std::find(d->publicSlots.begin(), d->publicSlots.end(), i);
            // The error names the caller's parameter position, or -1 for a moved text.
            error.setParameter(slot == d->publicSlots.end() ? -1 : int(slot - d->publicSlots.begin()));
            throw;
        }
    }
    ISC_STATUS_ARRAY status;
    XSQLDA *in = inputs > 0 ? d->in : nullptr;
    if (d->type == isc_info_sql_stmt_ddl) {
        // Statements kept on this attachment would hold the changed table in use.
        d->transaction->connection().statementCache().clear();
    }
    // An EXECUTE PROCEDURE with outputs returns its single row straight into out, and next() hands
    // that row over once.
    if (d->type == isc_info_sql_stmt_exec_procedure && d->out->sqld > 0) {
        if (isc_dsql_execute2(status, d->tr(), &d->handle, SQL_DIALECT_V6, in, d->out))
            d->fail(status);
        d->singletonPending = true;
        return;
    }
    if (isc_dsql_execute(status, d->tr(), &d->handle, SQL_DIALECT_V6, in))
        d->fail(status);
    // Only selects leave a cursor open to fetch from; other statements have nothing for next() to
    // read.
    d->cursorOpen = isSelect();
}

bool SqlStatement::isSelect() const
{
    return d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd;
}

QString SqlStatement::text(const char *data, qsizetype length)
{
    // QString::fromUtf8 drops a leading byte order mark; the rare text that has one is
    // decoded keeping it.
    if (length >= 3 && data[0] == '\xEF' && data[1] == '\xBB' && data[2] == '\xBF') {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(data, length));
    }
    return QString::fromUtf8(data, length);
}

bool SqlStatement::next()
{
    if (d->singletonPending) {
        d->singletonPending = false;
        return true;
    }
    if (!d->cursorOpen)
        return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &d->handle, SQL_DIALECT_V6, d->out);
    // From isc_dsql_fetch, 0 means a row was read and 100 means no more rows; anything else is a
    // failure.
    if (rc == 0)
        return true;
    if (rc == 100) {
        d->closeCursor();
        return false;
    }
    d->fail(status);
}

int SqlStatement::columnCount() const
{
    return static_cast<int>(d->columns.size());
}

const SqlColumn &SqlStatement::column(int index) const
{
    // at() checks the index and throws on a column outside the range.
    return d->columns.at(index);
}

int SqlStatement::columnIndex(const QString &name) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (d->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SqlStatement::value(int index) const
{
    return d->read(index);
}

bool SqlStatement::isNull(int index) const
{
    const XSQLVAR &var = d->out->sqlvar[index];
    return (var.sqltype & 1) && *var.sqlind < 0;
}

QString SqlStatement::text(int index) const
{
    return d->read(index).toString();
}

QByteArrayView SqlStatement::raw(int index) const
{
    // For a column that is not a blob, the view points into the column buffer and changes on the
    // next fetch.
    const CellSource source = cellSource(index);
    if (source.form != CellSource::Form::Blob)
        return source.bytes();
    // A blob is read into blobBytes, so the returned view stays valid only until the next blob is
    // read by raw.
    d->blobBytes = d->readBlob(*reinterpret_cast<const ISC_QUAD *>(source.data));
    return d->blobBytes;
}

SqlStatement::CellSource SqlStatement::cellSource(int index) const
{
    const XSQLVAR &var = d->out->sqlvar[index];
    CellSource source;
    source.data = var.sqldata;
    // The null indicator is given only for nullable columns; for the others it stays null.
    source.nullIndicator = (var.sqltype & 1) ? var.sqlind : nullptr;
    source.length = var.sqllen;
    switch (var.sqltype & ~1) {
    case SQL_VARYING:
        source.form = CellSource::Form::Varying;
        break;
    case SQL_TEXT:
        source.form = (var.sqlsubtype & 0xFF) == 1 ? CellSource::Form::Octets : CellSource::Form::PaddedText;
        break;
    case SQL_BLOB:
        source.form = CellSource::Form::Blob;
        break;
    default:
        source.form = CellSource::Form::Fixed;
        break;
    }
    return source;
}

QVariant SqlStatement::decode(const SqlColumn &column, const char *data)
{
    // The integer width is taken from the column length: 2 and 4 bytes are read as such, and
    // anything else as 8 bytes.
    auto whole = [&]() -> qint64 {
        switch (column.length) {
        case 2:
            return *reinterpret_cast<const ISC_SHORT *>(data);
        case 4:
            return *reinterpret_cast<const ISC_LONG *>(data);
        default:
            return *reinterpret_cast<const ISC_INT64 *>(data);
        }
    };
    switch (column.type) {
    case SqlType::Integer:
        return int(whole());
    case SqlType::BigInt:
        return qlonglong(whole());
    case SqlType::Decimal:
        return QVariant::fromValue(Currency::fromScaled(whole(), column.scale));
    case SqlType::Float:
        if (column.length == int(sizeof(float)))
            return double(*reinterpret_cast<const float *>(data));
        return *reinterpret_cast<const double *>(data);
    case SqlType::Date:
        return dateFromServer(*reinterpret_cast<const ISC_DATE *>(data));
    case SqlType::Time:
        return timeFromServer(*reinterpret_cast<const ISC_TIME *>(data));
    case SqlType::Timestamp: {
        const auto *stamp = reinterpret_cast<const ISC_TIMESTAMP *>(data);
        return QDateTime(dateFromServer(stamp->timestamp_date), timeFromServer(stamp->timestamp_time));
    }
    case SqlType::Boolean:
        return bool(*data);
    // Text, binary and blob columns are not decoded here and give an invalid QVariant.
    default:
        return {};
    }
}

int SqlStatement::rowsAffected() const
{
    ISC_STATUS_ARRAY status;
    const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    // The reply is isc_info_sql_records, its 2-byte length, and then sub-items of one byte, a
    // 2-byte length and a value.
    if (isc_dsql_sql_info(status, &d->handle, sizeof items, items, sizeof buffer, buffer))
        d->fail(status);
    if (buffer[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    const char *p = buffer + 3;
    // The walk starts past the 3-byte header and stops 7 bytes before the buffer's end, so a whole
    // sub-item (1 + 2 + 4 bytes) always fits.
    while (*p != isc_info_end && p < buffer + sizeof buffer - 7) {
        const char item = *p++;
        const short length = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const int count = static_cast<int>(isc_vax_integer(p, length));
        p += length;
        // Inserts, updates and deletes are summed; the count of selected rows is skipped.
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count
            || item == isc_info_req_delete_count)
            total += count;
    }
    return total;
}
