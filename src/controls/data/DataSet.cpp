/*
 * Keeps the result of one SQL query on the client and lets one row at a time be edited and written
 * back. Rows are read into a RowStore in a read-only transaction. A list of visible row indexes
 * narrows them by a filter expression or a local master link. Edits go through Browse, Edit or
 * Insert, then post or cancel; post runs input checks and the before-post check, writes in a
 * transaction that locks and compares the stored row, then takes back what the server filled in. A
 * master moves its details before its own listeners hear of a move, and a detail that cannot read
 * its rows shows none. Field reads and writes through its data set; DataSource and DataSourceLink
 * pass the data set and its state on to controls.
 */
#include "DataSet.h"

#include "TurkishText.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Bool counts as a whole number, so a true flag equals 1 in sameValue and find.
bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Currency counts as a number too, so NUMERIC cells compare with and convert to integers and
// doubles.
bool isNumeric(const QVariant &v)
{
    return isIntegral(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
           || v.metaType() == QMetaType::fromType<Currency>();
}

double numberOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

// The first format that yields a valid date wins; day and month without leading zeros fail the
// first format and match the second. An invalid QDate means no format fits.
QDate parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const char *format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(trimmed, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    return {};
}

// Mistakes in using the data set throw the same SqlError type as server errors, so callers catch
// one kind.
[[noreturn]] void refuse(const QString &message)
{
    throw SqlError(message);
}

// Turns what an editor hands over into the column's own kind of value, so that
// filters, look-ups and statements see one representation per column.
QVariant convertForColumn(const QVariant &value, const SqlColumn &column)
{
    // Null and invalid values both become an invalid QVariant, the single form nulls take in the
    // buffer.
    if (!value.isValid() || value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    // Blank text means null for every column except text columns, which keep it; clearing a number
    // editor stores null rather than being refused.
    if (isText && text.isEmpty() && column.type != SqlType::Text && column.type != SqlType::LongText)
        return {};
    // Throws through refuse and never returns; the QVariant return type only lets it stand in the
    // ternaries below.
    auto bad = [&]() -> QVariant {
        refuse(QStringLiteral("\"%1\" değeri %2 alanına uygun değil.").arg(value.toString(), column.name));
    };
    switch (column.type) {
    case SqlType::Integer: {
        // Text must be a plain whole number: "12" gives 12, "12.5" is refused.
        if (isText) {
            bool ok = false;
            const int n = text.toInt(&ok);
            return ok ? QVariant(n) : bad();
        }
        if (!isNumeric(value))
            return bad();
        // Other numbers are rounded half away from zero, e.g. 12.5 gives 13.
        return QVariant(static_cast<int>(std::llround(numberOf(value))));
    }
    case SqlType::BigInt: {
        if (isText) {
            bool ok = false;
            const qlonglong n = text.toLongLong(&ok);
            return ok ? QVariant(n) : bad();
        }
        if (!isNumeric(value))
            return bad();
        // Whole numbers stay exact; only fractional values go through rounding.
        return isIntegral(value) ? QVariant(value.toLongLong()) : QVariant(qlonglong(std::llround(numberOf(value))));
    }
    case SqlType::Decimal: {
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value;
        if (isText) {
            QString sql = text;
            // Spaces go first, then a comma marks the Turkish form: dots are dropped and the comma
            // becomes the point, so "1.234,5" becomes "1234.5", which is 12345000 units. Without a
            // comma, "1.5" stays 1.5.
            sql.remove(QLatin1Char(' '));
            if (sql.contains(QLatin1Char(','))) // Turkish form "1.234,5"
                sql = sql.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            const std::optional<Currency> parsed = Currency::parse(sql);
            return parsed ? QVariant::fromValue(*parsed) : bad();
        }
        // Whole numbers scale exactly, e.g. 3 becomes 30000 units.
        if (isIntegral(value))
            return QVariant::fromValue(Currency::fromUnits(value.toLongLong() * Currency::UnitsPerOne));
        if (!isNumeric(value))
            return bad();
        // Doubles round half-even to four decimals; fromDouble throws beyond ±1e15 or for
        // non-finite values.
        return QVariant::fromValue(Currency::fromDouble(numberOf(value)));
    }
    case SqlType::Float: {
        if (isText) {
            bool ok = false;
            // The C form is tried first, then the Turkish one, so both "2.5" and "2,5" read as two
            // and a half.
            double n = text.toDouble(&ok);
            if (!ok)
                n = QLocale(QLocale::Turkish).toDouble(text, &ok);
            return ok ? QVariant(n) : bad();
        }
        return isNumeric(value) ? QVariant(numberOf(value)) : bad();
    }
    case SqlType::Text:
    case SqlType::LongText:
        // Text columns keep the text as given, blanks around it included.
        return value.toString();
    case SqlType::Binary:
        return value.toByteArray();
    case SqlType::Date: {
        if (value.typeId() == QMetaType::QDate)
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        const QDate date = parseDate(value.toString());
        return date.isValid() ? QVariant(date) : bad();
    }
    case SqlType::Timestamp: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        const QDate date = parseDate(value.toString());
        return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : bad();
    }
    case SqlType::Time:
        // Anything but a QTime is read from its trimmed text in the default format; unreadable
        // text yields an invalid QTime, not a refusal.
        return value.typeId() == QMetaType::QTime ? value : QVariant(QTime::fromString(text));
    case SqlType::Boolean:
        return value.toBool();
    // Columns of unknown type keep the value unchanged.
    case SqlType::Unknown:
        break;
    }
    return value;
}

} // namespace

// --- Field -------------------------------------------------------------------

QString Field::name() const
{
    return m_dataSet->column(m_index).name;
}

SqlType Field::type() const
{
    return m_dataSet->column(m_index).type;
}

bool Field::isReadOnly() const
{
    return m_dataSet->isReadOnlyField(m_index);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

// A Field holds only its data set and a column index; every read goes to the current row, or to
// the edit buffer while editing.
QVariant Field::value() const
{
    return m_dataSet->value(m_index);
}

void Field::setValue(const QVariant &value)
{
    m_dataSet->setValue(m_index, value);
}

double Field::asFloat() const
{
    const QVariant v = value();
    // A null cell reads as 0.0.
    return v.isValid() ? numberOf(v) : 0.0;
}

Currency Field::asCurrency() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (isIntegral(v))
        return Currency::fromUnits(v.toLongLong() * Currency::UnitsPerOne);
    return Currency::fromDouble(v.toDouble());
}

QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid())
        return {};
    // Currency appears in SQL form such as "12.5" and dates as dd.MM.yyyy; null gives an empty
    // string.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toSqlString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

// --- DataSet -----------------------------------------------------------------

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::setConnection(SqlConnection *connection)
{
    // The set closes first, so its rows never outlive the connection they came from.
    close();
    m_connection = connection;
}

void DataSet::setSql(const QString &sql)
{
    close();
    // The last load's row count is forgotten, so the next read does not reserve space for another
    // query's rows.
    m_lastLoad = {};
    m_sql = sql;
    m_paramNames.clear();
    // One null value slot per placeholder in the new text; earlier values are dropped.
    SqlStatement::parseParameters(sql, &m_paramNames);
    m_paramValues = QVariantList(m_paramNames.size());
}

void DataSet::setSql(const QStringList &lines)
{
    setSql(lines.join(QStringLiteral("\r\n")));
}

// Every placeholder with that name is set, letter case ignored, so a name used twice in the query
// gets the value in both places; an unknown name throws.
void DataSet::setParam(const QString &name, const QVariant &value)
{
    bool found = false;
    for (int i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_paramValues[i] = value;
            found = true;
        }
    }
    if (!found)
        refuse(QStringLiteral("Parametre bulunamadı: %1").arg(name));
}

void DataSet::setParam(int index, const QVariant &value)
{
    if (index < 0 || index >= m_paramValues.size())
        refuse(QStringLiteral("Parametre bulunamadı: %1").arg(index + 1));
    m_paramValues[index] = value;
}

QVariant DataSet::param(const QString &name) const
{
    // The first placeholder with that name answers; an unknown name gives an invalid QVariant.
    for (int i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return m_paramValues.at(i);
    }
    return {};
}

QString DataSet::updatingTable() const
{
    if (!m_updatingTable.isEmpty())
        return m_updatingTable;
    // Without an explicit table, the first plain identifier after FROM is used in upper case, e.g.
    // "select * from personel p" gives PERSONEL; no match gives empty, and post then refuses to
    // write.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(m_sql);
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

QString DataSet::effectiveSql() const
{
    // A server detail wraps the query and adds the key placeholder last, after the user's
    // parameters, so readRows binds it at the final position.
    if (m_master && m_detailMode == DetailMode::Server)
        return QStringLiteral("SELECT * FROM (\r\n%1\r\n) WHERE %2 = ?").arg(m_sql, m_detailField);
    return m_sql;
}

void DataSet::checkActive() const
{
    if (!isActive())
        refuse(QStringLiteral("Veri kümesi kapalı."));
}

int DataSet::baseRowCount() const
{
    return m_rows.rowCount();
}

int DataSet::recordCount() const
{
    // With m_allVisible, visible and stored indexes coincide; otherwise m_visible maps one to the
    // other, e.g. visible rows [2, 5, 9] and current 1 give stored row 5.
    return m_allVisible ? baseRowCount() : static_cast<int>(m_visible.size());
}

int DataSet::currentBaseRow() const
{
    if (m_current < 0)
        return -1;
    return m_allVisible ? m_current : m_visible[std::size_t(m_current)];
}

void DataSet::setState(DataSetState state)
{
    // Only a real change is signalled.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

QVariant DataSet::masterKey() const
{
    // Invalid when there is no master or it is closed; otherwise the master's current value, its
    // edit buffer included.
    if (!m_master || !m_master->isActive())
        return {};
    return m_master->value(m_masterField);
}

void DataSet::readRows()
{
    // Columns, rows and flags are built in locals and moved into the members only after commit, so
    // a failing read leaves the earlier contents as they were.
    if (!m_connection || !m_connection->isConnected())
        refuse(QStringLiteral("Veritabanı bağlantısı açık değil."));
    SqlTransaction transaction(*m_connection, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(effectiveSql());

    const bool serverDetail = m_master && m_detailMode == DetailMode::Server;
    // The key is taken before the query runs, and the same key is recorded as what these rows
    // belong to.
    const QVariant key = serverDetail ? masterKey() : QVariant();
    for (int i = 0; i < m_paramValues.size(); ++i)
        statement.bind(i, m_paramValues.at(i));

    // Columns: a name used twice gets a number ("AD", "AD_1"), as joined queries need.
    const int count = statement.columnCount();
    std::vector<SqlColumn> columns(static_cast<std::size_t>(count));
    QHash<QString, int> index;
    for (int i = 0; i < count; ++i) {
        columns[std::size_t(i)] = statement.column(i);
        QString name = columns[std::size_t(i)].name;
        // Repeated names are numbered regardless of letter case: AD, AD and AD become AD, AD_1 and
        // AD_2.
        for (int n = 1; index.contains(name.toUpper()); ++n)
            name = columns[std::size_t(i)].name + QLatin1Char('_') + QString::number(n);
        columns[std::size_t(i)].name = name;
        index.insert(name.toUpper(), i);
    }
    const QString table = updatingTable();
    const QStringList computed = table.isEmpty() ? QStringList() : m_connection->computedColumns(table);
    std::vector<bool> readOnly(std::size_t(count), false);
    for (int i = 0; i < count; ++i) {
        const SqlColumn &column = columns[std::size_t(i)];
        // Columns of another table in a join, and computed columns of the updating table, cannot
        // be written.
        const bool foreign = !column.relation.isEmpty() && column.relation.compare(table, Qt::CaseInsensitive) != 0;
        readOnly[std::size_t(i)] = foreign || computed.contains(column.field, Qt::CaseInsensitive);
    }

    RowStore rows(columns);
    // A server detail with no master key skips the query: the set gets its columns but no rows.
    if (!serverDetail || key.isValid()) {
        if (serverDetail)
            statement.bind(statement.parameterCount() - 1, key);
        statement.execute();
        // A statement read again brings about as many rows as it did the last time.
        rows.reserve(m_lastLoad);
        rows.beginFetch(statement);
        while (statement.next())
            rows.appendFetched(statement);
        rows.squeeze();
        // The row count is kept to size the next read of the same query.
        m_lastLoad = rows.shape();
    }
    transaction.commit();

    m_columns = std::move(columns);
    m_columnIndex = std::move(index);
    m_readOnly = std::move(readOnly);
    m_rows = std::move(rows);
    // Counted up with every change to the stored rows, here and wherever they are replaced or
    // written.
    ++m_loadGeneration;
    // showsMasterRow compares this with the master's current key to tell whether these rows are
    // out of date.
    m_loadedMasterKey = key;
    m_detailUnread = false;
}

bool DataSet::passesMaster(int baseRow) const
{
    // Only a local link narrows the rows; without a master key or a detail column, no row passes.
    if (!m_master || m_detailMode != DetailMode::Local)
        return true;
    const QVariant key = masterKey();
    const int column = fieldIndex(m_detailField);
    if (!key.isValid() || column < 0)
        return false;
    return sameValue(m_rows.value(baseRow, column), key, false, false);
}

bool DataSet::passesFilter(int baseRow, std::vector<Cell> &scratch) const
{
    // Only the cells the filter reads are filled; the rest of the scratch row is left as it was.
    for (const int column : m_filter.columns())
        scratch[std::size_t(column)] = m_rows.value(baseRow, column);
    return m_filter.matches(scratch.data());
}

void DataSet::rebuildVisible()
{
    const bool localDetail = m_master && m_detailMode == DetailMode::Local;
    const bool filtering = m_filtered && !m_filter.isEmpty();
    m_visible.clear();
    // With neither a local link nor an active filter, the list stays empty and every stored row is
    // shown.
    m_allVisible = !localDetail && !filtering;
    if (m_allVisible)
        return;
    const int rows = baseRowCount();
    const QVariant key = localDetail ? masterKey() : QVariant();
    const int detailColumn = localDetail ? fieldIndex(m_detailField) : -1;
    // A local detail without a master key or detail column shows no rows at all.
    if (localDetail && (!key.isValid() || detailColumn < 0))
        return;
    // Only the cells the filter reads are made, into one row reused throughout.
    const std::vector<int> used = filtering ? m_filter.columns() : std::vector<int>();
    std::vector<Cell> scratch(filtering ? m_columns.size() : 0);
    for (int row = 0; row < rows; ++row) {
        if (localDetail && !sameValue(m_rows.value(row, detailColumn), key, false, false))
            continue;
        if (filtering) {
            for (const int column : used)
                scratch[std::size_t(column)] = m_rows.value(row, column);
            if (!m_filter.matches(scratch.data()))
                continue;
        }
        m_visible.push_back(row);
    }
}

QString DataSet::prepareFilter()
{
    try {
        // A filter that does not parse leaves an empty filter, so the set shows unfiltered rows
        // and the message is returned instead of thrown.
        m_filter = m_filtered ? FilterExpression::parse(
                                    m_filterText, [this](const QString &name) { return fieldIndex(name); },
                                    m_filterOptions)
                              : FilterExpression();
    } catch (const FilterError &error) {
        m_filter = FilterExpression();
        return error.message();
    }
    return {};
}

void DataSet::applyFilterText()
{
    const QString error = prepareFilter();
    rebuildVisible();
    // The rows are rebuilt and the first row is made current even when the text failed to parse;
    // the parse error is thrown only after listeners have heard, and it wins over a detail
    // failure.
    const std::exception_ptr failure = resetRows(0);
    if (!error.isEmpty())
        throw FilterError(error);
    if (failure)
        std::rethrow_exception(failure);
}

std::exception_ptr DataSet::resetRows(int index)
{
    // Order: position, details, then rowsReset and afterScroll; a detail failure is returned so
    // each caller decides whether to throw.
    placeCurrent(index);
    const std::exception_ptr failure = followDetails(true);
    Q_EMIT rowsReset();
    Q_EMIT afterScroll();
    return failure;
}

void DataSet::placeCurrent(int index)
{
    const int count = recordCount();
    // Clamped into range, e.g. index 7 with 3 rows gives 2; no rows give -1, with both flags set.
    m_current = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    // The flags are right before anyone hears of the move.
    m_bof = m_current <= 0;
    m_eof = m_current < 0 || m_current == count - 1;
}

void DataSet::setCurrent(int index)
{
    const int count = recordCount();
    // Clamped the same way as placeCurrent, so asking for the row already current does nothing.
    index = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    if (index == m_current)
        return;
    const int previous = m_current;
    placeCurrent(index);
    // Details stop at their first failure here, so the move can be undone before going further.
    if (const std::exception_ptr failure = followDetails(false)) {
        // A detail could not read the new row's rows (the server went away): the move
        // is given up before the editors, grids and navigators hear of it, so they, the
        // details and the row a save goes to all stay on the row the user sees.
        placeCurrent(previous);
        (void)followDetails(true);
        std::rethrow_exception(failure);
    }
    Q_EMIT afterScroll();
}

void DataSet::open()
{
    // Opening an open set does nothing; close it first to read again.
    if (isActive())
        return;
    readRows();
    m_buffer.clear();
    m_modified.clear();
    m_current = -1;
    // The position is cleared before the filter and visible list are built, since both are sized
    // from the new rows.
    m_bof = m_eof = true;
    const QString filterError = prepareFilter();
    rebuildVisible();
    m_state = DataSetState::Browse;
    // Opens on the first visible row, or none.
    m_current = recordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = recordCount() == 0;
    Q_EMIT stateChanged(m_state);
    Q_EMIT rowsReset();
    Q_EMIT afterOpen();
    // Details follow only after afterOpen, so they read for the row listeners already see; a
    // filter error is thrown after all this, leaving the set open and unfiltered.
    const std::exception_ptr detailFailure = followDetails(true);
    Q_EMIT afterScroll();
    if (!filterError.isEmpty())
        throw FilterError(filterError);
    if (detailFailure)
        std::rethrow_exception(detailFailure);
}

void DataSet::close()
{
    if (!isActive())
        return;
    // beforeClose goes out first, so details close through masterClosed while this set still has
    // its rows.
    Q_EMIT beforeClose();
    m_buffer.clear();
    m_original.clear();
    m_modified.clear();
    m_editBase = -1;
    m_rows = RowStore();
    ++m_loadGeneration;
    m_visible.clear();
    m_allVisible = true;
    m_current = -1;
    m_bof = m_eof = true;
    m_loadedMasterKey = QVariant();
    m_detailUnread = false;
    // State, rowsReset and afterClose come only after every member is cleared.
    setState(DataSetState::Inactive);
    Q_EMIT rowsReset();
    Q_EMIT afterClose();
}

void DataSet::refresh()
{
    checkActive();
    postIfEditing();
    const int keyColumn = fieldIndex(m_keyField);
    // The current row's key is kept to find it again among the re-read rows.
    const QVariant key = keyColumn >= 0 ? value(keyColumn) : QVariant();
    const int oldIndex = m_current;
    readRows();
    // The result is ignored: text that does not parse was already refused when it was set.
    prepareFilter(); // a filter that no longer parses was refused when it was set
    rebuildVisible();
    int index = key.isValid() ? find(m_columns[std::size_t(keyColumn)].name, key) : -1;
    // A vanished row keeps the old position, clamped, e.g. row 4 of 4 rows becomes row 3 of 3.
    if (index < 0)
        index = oldIndex;
    if (const std::exception_ptr failure = resetRows(index))
        std::rethrow_exception(failure);
}

// Leaving a row that is being edited keeps what was typed, as the user expects;
// the post runs the screen's check, so a refused row is never left behind.
void DataSet::postIfEditing()
{
    // Browsing does nothing here.
    if (!isEditing())
        return;
    // Text an editor could not take would be lost with the row, even with nothing modified.
    checkInput();
    // An edit with nothing changed is cancelled, so a row only opened for editing is never
    // written.
    if (isModified())
        post();
    else
        cancel();
}

void DataSet::first()
{
    checkActive();
    postIfEditing();
    setCurrent(0);
    // Set even when already on the first row, where setCurrent returns early.
    m_bof = true;
}

void DataSet::prior()
{
    checkActive();
    postIfEditing();
    // At the first row, or with no rows, only the flag is set and nothing moves.
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    setCurrent(m_current - 1);
}

void DataSet::next()
{
    checkActive();
    postIfEditing();
    // At the last row, or with no rows, only the flag is set and nothing moves.
    if (m_current < 0 || m_current >= recordCount() - 1) {
        m_eof = true;
        return;
    }
    setCurrent(m_current + 1);
}

void DataSet::last()
{
    checkActive();
    postIfEditing();
    setCurrent(recordCount() - 1);
    m_eof = true;
}

void DataSet::moveTo(int index)
{
    checkActive();
    // Moving to the current row does not post a pending edit.
    if (index == m_current)
        return;
    postIfEditing();
    setCurrent(index);
}

bool DataSet::sameValue(const QVariant &a, const QVariant &b, bool caseInsensitive, bool partial)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // Two nulls are equal; a null never equals a value.
    if (aNull || bNull)
        return aNull && bNull;
    if (isIntegral(a) && isIntegral(b))
        return a.toLongLong() == b.toLongLong();
    // Mixed numbers compare as doubles, so a Currency 1.5 equals a double 1.5.
    if (isNumeric(a) && isNumeric(b))
        return numberOf(a) == numberOf(b);
    // If either side is text, both compare as text: a date on the left is written dd.MM.yyyy,
    // partial keys match as a prefix, and whole keys use TurkishText equality, with letter case
    // ignored only when asked.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        const QString text = a.typeId() == QMetaType::QDate ? a.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                            : a.toString();
        const QString wanted = b.toString();
        if (partial)
            return LikePattern::startingWith(wanted, caseInsensitive).matches(text);
        return TurkishText::equals(text, wanted, caseInsensitive);
    }
    return a == b;
}

// Returns a visible index, or -1 when nothing matches; an unknown column throws.
int DataSet::find(const QString &column, const QVariant &value, LocateOptions options) const
{
    const int index = fieldIndex(column);
    if (index < 0)
        refuse(QStringLiteral("Alan bulunamadı: %1").arg(column));
    const int count = recordCount();
    auto baseOf = [&](int row) { return m_allVisible ? row : m_visible[std::size_t(row)]; };
    // Keys are looked up often: whole numbers in whole-number cells skip the general comparison.
    const SqlType type = m_columns[std::size_t(index)].type;
    // A whole-number key in an INTEGER or BIGINT column is compared as a number directly against
    // the stored cells.
    if (isIntegral(value) && (type == SqlType::Integer || type == SqlType::BigInt)) {
        const qlonglong wanted = value.toLongLong();
        for (int row = 0; row < count; ++row) {
            qint64 number = 0;
            if (m_rows.wholeNumber(baseOf(row), index, &number) && number == wanted)
                return row;
        }
        return -1;
    }
    for (int row = 0; row < count; ++row) {
        if (sameValue(m_rows.value(baseOf(row), index), value, options.caseInsensitive, options.partialKey))
            return row;
    }
    return -1;
}

bool DataSet::locate(const QString &column, const QVariant &value, LocateOptions options)
{
    checkActive();
    // A miss leaves the position and any edit untouched; a hit posts a pending edit through
    // moveTo.
    const int row = find(column, value, options);
    if (row < 0)
        return false;
    moveTo(row);
    return true;
}

int DataSet::fieldIndex(const QString &name) const
{
    // Names are kept in upper case, so the lookup ignores letter case; unknown names give -1.
    return m_columnIndex.value(name.toUpper(), -1);
}

Field DataSet::fieldByName(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        refuse(QStringLiteral("Alan bulunamadı: %1").arg(name));
    return Field(this, index);
}

Field DataSet::findField(const QString &name)
{
    const int index = fieldIndex(name);
    // Unlike fieldByName, an unknown name gives an empty Field instead of throwing.
    return index < 0 ? Field() : Field(this, index);
}

bool DataSet::isReadOnlyField(int index) const
{
    return m_readOnly.at(std::size_t(index));
}

QVariant DataSet::value(int index) const
{
    if (index < 0 || index >= fieldCount())
        return {};
    // While editing, the buffer is the current row, for both new and edited rows.
    if (isEditing())
        return m_buffer[std::size_t(index)];
    const int base = currentBaseRow();
    return base < 0 ? QVariant() : m_rows.value(base, index);
}

QVariant DataSet::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        refuse(QStringLiteral("Alan bulunamadı: %1").arg(name));
    return value(index);
}

void DataSet::setValue(int index, const QVariant &value)
{
    // Refused in this order: not editing, unknown column, read-only column.
    if (!isEditing())
        refuse(QStringLiteral("Kayıt düzenleme durumunda değil."));
    if (index < 0 || index >= fieldCount())
        refuse(QStringLiteral("Alan bulunamadı: %1").arg(index));
    if (m_readOnly[std::size_t(index)])
        refuse(QStringLiteral("%1 alanı değiştirilemez.").arg(m_columns[std::size_t(index)].name));
    const QVariant converted = convertForColumn(value, m_columns[std::size_t(index)]);
    // An equal value that is null on both sides or set on both sides changes nothing, marks no
    // column modified and sends no signal.
    if (converted == m_buffer[std::size_t(index)] && converted.isValid() == m_buffer[std::size_t(index)].isValid())
        return;
    m_buffer[std::size_t(index)] = converted;
    m_modified[std::size_t(index)] = true;
    Q_EMIT fieldChanged(index);
    // A new row has no visible index yet, so only an edited existing row is redrawn.
    if (m_state == DataSetState::Edit && m_current >= 0)
        Q_EMIT rowChanged(m_current);
}

void DataSet::setValue(const QString &name, const QVariant &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        refuse(QStringLiteral("Alan bulunamadı: %1").arg(name));
    setValue(index, value);
}

QVariant DataSet::valueAt(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        return {};
    const int base = m_allVisible ? row : m_visible[std::size_t(row)];
    // The row being edited shows its buffer, so a grid shows what was typed before it is posted.
    if (m_state == DataSetState::Edit && base == m_editBase)
        return m_buffer[std::size_t(column)];
    return m_rows.value(base, column);
}

QVariant DataSet::loadedValue(int loadedRow, int column) const
{
    // Takes a stored index and ignores the filter, the master link and the edit buffer.
    if (loadedRow < 0 || loadedRow >= baseRowCount() || column < 0 || column >= fieldCount())
        return {};
    return m_rows.value(loadedRow, column);
}

bool DataSet::isModified() const
{
    return std::find(m_modified.begin(), m_modified.end(), true) != m_modified.end();
}

void DataSet::append()
{
    checkActive();
    postIfEditing();
    // Every column starts null and unmodified; m_current stays where it was.
    m_buffer.assign(m_columns.size(), QVariant());
    m_original.clear();
    m_modified.assign(m_columns.size(), false);
    m_editBase = -1;
    if (m_master) {
        // A new detail row belongs to the master's current row.
        const int column = fieldIndex(m_detailField);
        const QVariant key = masterKey();
        // The master's key is filled in and marked modified, so it is written, unless the detail
        // column is read-only or the master has no current row.
        if (column >= 0 && key.isValid() && !m_readOnly[std::size_t(column)]) {
            m_buffer[std::size_t(column)] = convertForColumn(key, m_columns[std::size_t(column)]);
            m_modified[std::size_t(column)] = true;
        }
    }
    m_state = DataSetState::Insert;
    // A new row has no details yet: they show none before anyone hears of the row.
    (void)followDetails(true);
    Q_EMIT stateChanged(m_state);
}

void DataSet::edit()
{
    checkActive();
    // Does nothing while already editing, inserting included.
    if (isEditing())
        return;
    const int base = currentBaseRow();
    if (base < 0)
        refuse(QStringLiteral("Düzenlenecek kayıt yok."));
    m_buffer.resize(m_columns.size());
    for (int i = 0; i < fieldCount(); ++i)
        m_buffer[std::size_t(i)] = m_rows.value(base, i);
    // The row as read is kept so post can tell whether another desktop changed it since.
    m_original = m_buffer;
    m_modified.assign(m_columns.size(), false);
    m_editBase = base;
    setState(DataSetState::Edit);
}

void DataSet::refetchRow(int baseRow)
{
    // Without a key column or a stored key value, the row is left as it is.
    const int keyColumn = fieldIndex(m_keyField);
    if (keyColumn < 0)
        return;
    const QVariant key = m_rows.value(baseRow, keyColumn);
    if (!key.isValid())
        return;
    SqlTransaction transaction(*m_connection, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 IS NOT DISTINCT FROM ?").arg(updatingTable(), m_columns[std::size_t(keyColumn)].field),
                      SqlStatement::Reuse::Cached);
    statement.bind(0, key);
    statement.execute();
    if (statement.next()) {
        // Only columns of the updating table, or of no table, are replaced; joined columns keep
        // what the query gave.
        for (int i = 0; i < fieldCount(); ++i) {
            const SqlColumn &column = m_columns[std::size_t(i)];
            if (!column.relation.isEmpty() && column.relation.compare(updatingTable(), Qt::CaseInsensitive) != 0)
                continue;
            const int source = statement.columnIndex(column.field);
            if (source >= 0)
                m_rows.setCell(baseRow, i, statement.value(source));
        }
        ++m_loadGeneration;
        // The cursor ends within the transaction (the rest came with the first row).
        while (statement.next()) {
        }
    }
    transaction.commit();
}

QStringList DataSet::returnedFields() const
{
    const QString table = updatingTable();
    QStringList fields;
    for (const SqlColumn &column : m_columns) {
        // Each field of the updating table once, in column order; empty when the connection says
        // an insert into that table cannot return the stored row.
        if (!column.field.isEmpty() && column.relation.compare(table, Qt::CaseInsensitive) == 0
            && !fields.contains(column.field, Qt::CaseInsensitive))
            fields << column.field;
    }
    if (fields.isEmpty() || !m_connection->insertReturnsStoredRow(table))
        return {};
    return fields;
}

// Stricter than sameValue: only numbers compare across types, and text has no letter-case or
// Turkish rules.
bool DataSet::sameStored(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    if (isNumeric(a) && isNumeric(b)) {
        if (isIntegral(a) && isIntegral(b))
            return a.toLongLong() == b.toLongLong();
        return numberOf(a) == numberOf(b);
    }
    return a == b;
}

namespace {

const QString ConflictChanged =
    QStringLiteral("Bu kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirildi.");
const QString ConflictDeleted = QStringLiteral("Bu kayıt siz düzenlerken başka bir kullanıcı tarafından silindi.");

} // namespace

namespace {

void bindAll(SqlStatement &statement, const QVariantList &values)
{
    // Values bind by position, starting at the first placeholder.
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i, values.at(i));
}

// A value its column cannot hold is refused naming the column.
void executeNamed(SqlStatement &statement, const QStringList &names)
{
    try {
        statement.execute();
    } catch (const SqlError &error) {
        // The failing parameter's index names the column, e.g. parameter 2 names the third written
        // column.
        if (error.parameter() >= 0 && error.parameter() < names.size())
            throw error.located(names.at(error.parameter()));
        throw;
    }
}

} // namespace

bool DataSet::writeRow(bool inserting, const QStringList &names, const QVariantList &values, int keyColumn,
                       bool generateKey, StoredCells *stored)
{
    const QString table = updatingTable();
    // Only inserts ask for the stored row back; updates are read again by refetchRow instead.
    const QStringList returned = inserting ? returnedFields() : QStringList();
    const QString returning =
        returned.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + returned.join(QStringLiteral(", "));
    // Every column of the data set that shows a returned field takes its stored value.
    auto takeStored = [&](SqlStatement &statement) {
        stored->clear();
        if (!statement.next())
            return;
        for (int i = 0; i < fieldCount(); ++i) {
            const SqlColumn &column = m_columns[std::size_t(i)];
            if (column.relation.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            // Matches the field name exactly as returnedFields listed it.
            const int source = returned.indexOf(column.field);
            if (source >= 0)
                stored->emplace_back(i, statement.value(source));
        }
    };

    SqlTransaction transaction(*m_connection);
    if (inserting) {
        QStringList columns = names;
        QStringList places(names.size(), QStringLiteral("?"));
        // The key goes first with the generator call written in place of a placeholder, so the
        // bound values still line up with the placeholders after it.
        if (generateKey) {
            columns.prepend(m_columns[std::size_t(keyColumn)].field);
            places.prepend(SqlConnection::generatorCall(m_keyGenerator));
        }
        SqlStatement statement(transaction);
        // A new row with nothing set is inserted with the table's defaults.
        if (columns.isEmpty())
            statement.prepare(QStringLiteral("INSERT INTO %1 DEFAULT VALUES%2").arg(table, returning),
                              SqlStatement::Reuse::Cached);
        else
            statement.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                                  .arg(table, columns.join(QStringLiteral(", ")), places.join(QStringLiteral(", ")),
                                       returning),
                              SqlStatement::Reuse::Cached);
        bindAll(statement, values);
        executeNamed(statement, names);
        if (!returned.isEmpty())
            takeStored(statement); // blobs among them are read while the transaction lasts
        transaction.commit();
        // True when the INSERT had a RETURNING clause, so post takes the stored cells instead of
        // reading the row again.
        return !returned.isEmpty();
    }

    const QString keyName = m_columns[std::size_t(keyColumn)].field;
    // The key as read, so a row whose key was edited is still found under its stored key.
    const QVariant key = m_original[std::size_t(keyColumn)];
    {
        // The row is locked and read again in the writing transaction: what another
        // desktop saved since this one read it is never overwritten unseen, and a
        // row another desktop is saving right now is refused at once.
        SqlStatement check(transaction);
        // Reads exactly the columns being written, in the same order, so each value lines up with
        // the next modified, writable column below.
        check.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT DISTINCT FROM ? WITH LOCK")
                          .arg(names.join(QStringLiteral(", ")), table, keyName),
                      SqlStatement::Reuse::Cached);
        check.bind(0, key);
        check.execute();
        // A missing row means another desktop deleted it.
        if (!check.next())
            throw RecordConflictError(ConflictDeleted, {}, true);
        QList<FieldDifference> differences;
        int written = 0;
        for (int i = 0; i < fieldCount(); ++i) {
            if (!m_modified[std::size_t(i)] || m_readOnly[std::size_t(i)])
                continue;
            const QVariant stored = check.value(written++);
            // A column another desktop changed since reading is reported with what was read, what
            // is stored now and what was typed, e.g. read 10, stored 12, typed 15.
            if (!sameStored(stored, m_original[std::size_t(i)]))
                differences.append({m_columns[std::size_t(i)].name, m_original[std::size_t(i)], stored,
                                    m_buffer[std::size_t(i)]});
        }
        if (!differences.isEmpty())
            throw RecordConflictError(ConflictChanged, differences, false);
    }
    QStringList assignments;
    for (const QString &name : names)
        assignments << name + QStringLiteral(" = ?");
    SqlStatement statement(transaction);
    statement.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 IS NOT DISTINCT FROM ?")
                          .arg(table, assignments.join(QStringLiteral(", ")), keyName),
                      SqlStatement::Reuse::Cached);
    bindAll(statement, values);
    statement.bind(static_cast<int>(values.size()), key);
    executeNamed(statement, names);
    // No updated row means the row went away between the check and the update.
    if (statement.rowsAffected() == 0)
        throw RecordConflictError(ConflictDeleted, {}, true);
    transaction.commit();
    return false;
}

void DataSet::addInputCheck(QObject *owner, InputCheck check)
{
    m_inputChecks.emplace_back(owner, std::move(check));
}

void DataSet::removeInputChecks(QObject *owner)
{
    // Entries whose owner is gone are dropped as well.
    std::erase_if(m_inputChecks, [owner](const auto &entry) { return !entry.first || entry.first == owner; });
}

void DataSet::checkInput()
{
    // A copy: a check shows a dialog, during which editors may bind or unbind.
    const auto checks = m_inputChecks;
    for (const auto &[owner, check] : checks) {
        // Checks whose owner is gone are skipped; the first failing check aborts the post.
        if (owner && !check())
            throw PostAborted();
    }
}

void DataSet::post()
{
    if (!isEditing())
        refuse(QStringLiteral("Kayıt düzenleme durumunda değil."));
    const QString table = updatingTable();
    // The target table is settled before any check runs, so a set with no table never asks the
    // user anything.
    if (table.isEmpty())
        refuse(QStringLiteral("Kaydın yazılacağı tablo belirlenemedi."));
    checkInput();
    if (m_beforePost && !m_beforePost())
        throw PostAborted();
    // The check may have changed what is posted, or given up the row.
    if (!isEditing())
        throw PostAborted();
    const int keyColumn = fieldIndex(m_keyField);
    const bool inserting = m_state == DataSetState::Insert;
    // An update needs a key column to find its row; an insert does not.
    if (!inserting && keyColumn < 0)
        refuse(QStringLiteral("Anahtar alanı olmayan kayıt güncellenemez."));
    if (!m_connection || !m_connection->isConnected())
        refuse(QStringLiteral("Veritabanı bağlantısı açık değil."));

    bool generateKey = false;
    if (inserting && keyColumn >= 0 && !m_buffer[std::size_t(keyColumn)].isValid() && !m_keyGenerator.isEmpty()) {
        // The key is taken inside the INSERT when the row comes back from it; otherwise
        // beforehand, to read the row back by it.
        const SqlColumn &key = m_columns[std::size_t(keyColumn)];
        // The key is generated inside the INSERT only when the key column is writable and comes
        // back from it.
        generateKey = !m_readOnly[std::size_t(keyColumn)] && returnedFields().contains(key.field);
        if (!generateKey) {
            // Otherwise the next generator value is taken now and written like any typed value.
            m_buffer[std::size_t(keyColumn)] =
                convertForColumn(m_connection->nextGeneratorValue(m_keyGenerator), key);
            m_modified[std::size_t(keyColumn)] = true;
        }
    }

    StoredCells stored;
    bool rowReturned = false;
    // Runs again only after an Overwrite answer; names and values are rebuilt each time from the
    // buffer.
    for (;;) {
        QStringList names;
        QVariantList values;
        for (int i = 0; i < fieldCount(); ++i) {
            if (m_modified[std::size_t(i)] && !m_readOnly[std::size_t(i)]) {
                names << m_columns[std::size_t(i)].field;
                values << m_buffer[std::size_t(i)];
            }
        }
        // An update with nothing to write ends as a cancel, without touching the database.
        if (!inserting && names.isEmpty()) {
            cancel();
            return;
        }
        try {
            rowReturned = writeRow(inserting, names, values, keyColumn, generateKey, &stored);
            break;
        } catch (const RecordConflictError &conflict) {
            if (!m_conflictHandler)
                throw;
            const ConflictAnswer answer = m_conflictHandler(conflict);
            // With the stored values taken as what was read, the next check passes unless the row
            // changed once more.
            if (answer == ConflictAnswer::Overwrite && !conflict.rowDeleted()) {
                // The user has seen the stored values: they become what was read.
                for (const FieldDifference &difference : conflict.differences())
                    m_original[std::size_t(fieldIndex(difference.field))] = difference.theirs;
                continue;
            }
            // Reload drops the edit: a deleted row re-reads the whole set, a changed one only that
            // row. Any answer but Overwrite of a still-existing row ends in PostAborted.
            if (answer == ConflictAnswer::Reload) {
                const int base = m_editBase;
                cancel();
                if (conflict.rowDeleted()) {
                    refresh();
                } else {
                    refetchRow(base);
                    if (m_current >= 0)
                        Q_EMIT rowChanged(m_current);
                    (void)followDetails(true);
                    Q_EMIT afterScroll();
                }
            }
            throw PostAborted();
        }
    }

    int base;
    if (inserting) {
        // A new row goes to the end of the stored rows.
        base = baseRowCount();
        m_rows.append(m_buffer.data());
    } else {
        base = m_editBase;
        m_rows.write(base, m_buffer.data());
    }
    ++m_loadGeneration;
    m_buffer.clear();
    m_original.clear();
    m_modified.clear();
    m_editBase = -1;
    // With a RETURNING clause, only the returned cells are replaced; otherwise the row is read
    // again by its key.
    if (rowReturned) {
        for (const auto &[column, value] : stored)
            m_rows.setCell(base, column, value);
    } else {
        try {
            refetchRow(base); // defaults and derived columns the server filled in
        } catch (const SqlError &) {
            // The row is written; showing it without the server's additions is acceptable.
        }
    }
    setState(DataSetState::Browse);
    // The filter and the master link judge the written row again.
    std::vector<Cell> scratch(m_columns.size());
    // A written row must still pass the master link and the filter to stay visible.
    const bool stillShown = m_allVisible || (passesMaster(base) && (m_filter.isEmpty() || !m_filtered
                                                                     || passesFilter(base, scratch)));
    if (inserting || !stillShown) {
        const int previous = m_current;
        rebuildVisible();
        // The new row is made current when it shows; a row the filter now hides keeps the old
        // position, clamped.
        int index = m_allVisible ? base : previous;
        if (!m_allVisible) {
            const auto it = std::find(m_visible.begin(), m_visible.end(), base);
            if (it != m_visible.end())
                index = static_cast<int>(it - m_visible.begin());
        }
        // The row is written: a detail that cannot read its rows now shows none.
        (void)resetRows(index);
    } else {
        // An edited row that still shows is only redrawn.
        Q_EMIT rowChanged(m_current);
        (void)followDetails(true);
        Q_EMIT afterScroll();
    }
    Q_EMIT afterPost();
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    // Only an edited existing row is redrawn; a cancelled new row was never shown.
    const bool edited = m_state == DataSetState::Edit;
    m_buffer.clear();
    m_original.clear();
    m_modified.clear();
    m_editBase = -1;
    setState(DataSetState::Browse);
    if (edited && m_current >= 0)
        Q_EMIT rowChanged(m_current);
    // A new master row given up: the details follow the row that is current again
    // (none, should they be unable to read it).
    (void)followDetails(true);
    Q_EMIT afterCancel();
}

void DataSet::setFilter(const QString &text)
{
    // The same text is ignored; pending edits are posted only when the filter is in use.
    if (text == m_filterText)
        return;
    if (isActive() && m_filtered)
        postIfEditing();
    m_filterText = text;
    // A closed or unfiltered set only stores the text; it takes effect when the set is opened or
    // filtering is turned on.
    if (isActive() && m_filtered)
        applyFilterText();
}

void DataSet::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (isActive())
        postIfEditing();
    // Turning filtering off also rebuilds the rows and moves to the first one.
    m_filtered = filtered;
    if (isActive())
        applyFilterText();
}

void DataSet::setFilterOptions(FilterOptions options)
{
    if (isActive() && m_filtered)
        postIfEditing();
    // Applied even when the options are the same, always moving to the first row.
    m_filterOptions = options;
    if (isActive() && m_filtered)
        applyFilterText();
}

void DataSet::setMaster(DataSet *master, const QString &masterField, const QString &detailField, DetailMode mode)
{
    // The set closes first and is read again only when opened.
    close();
    if (m_master) {
        disconnect(m_master, nullptr, this, nullptr);
        std::erase(m_master->m_details, QPointer<DataSet>(this));
    }
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    m_detailMode = mode;
    if (!master)
        return;
    // The master moves its details itself, before its own listeners hear of a move.
    master->m_details.emplace_back(this);
    // A master that closes closes this detail too, before it drops its own rows.
    connect(master, &DataSet::beforeClose, this, &DataSet::masterClosed);
}

std::exception_ptr DataSet::followDetails(bool dropUnreadable)
{
    std::exception_ptr first;
    // A copy: a detail's listeners may link or unlink details meanwhile.
    const std::vector<QPointer<DataSet>> details = m_details;
    for (const QPointer<DataSet> &detail : details) {
        if (!detail)
            continue;
        try {
            detail->followMaster();
        } catch (...) {
            if (!first)
                first = std::current_exception();
            if (!dropUnreadable)
                return first;
            // A detail that failed and no longer shows its master's row is emptied, so it never
            // shows another row's details.
            if (detail && !detail->showsMasterRow())
                detail->showNoRows();
        }
    }
    return first;
}

bool DataSet::showsMasterRow() const
{
    // Closed sets and local details always count as showing the master's row.
    if (!isActive() || m_detailMode != DetailMode::Server)
        return true;
    const QVariant key = masterKey();
    // Both keys invalid also counts as a match; a detail emptied by showNoRows never does until it
    // is read again.
    return !m_detailUnread && key == m_loadedMasterKey && key.isValid() == m_loadedMasterKey.isValid();
}

void DataSet::followMaster()
{
    if (!isActive())
        return;
    // Edits in a detail are dropped, not posted, when its master moves.
    if (isEditing())
        cancel();
    if (m_detailMode == DetailMode::Server) {
        if (showsMasterRow())
            return;
        const QVariant key = masterKey();
        // With no master row and columns already known, rows are emptied without asking the
        // server; the first time, readRows runs to learn the columns and skips the query itself.
        if (!key.isValid() && !m_columns.empty()) {
            // No master row (a new one, or none at all): nothing to ask the server.
            m_rows = RowStore(m_columns);
            ++m_loadGeneration;
            m_loadedMasterKey = key;
            m_detailUnread = false;
        } else {
            readRows();
        }
    }
    rebuildVisible();
    // Local details only rebuild the visible list from the rows they already hold.
    if (const std::exception_ptr failure = resetRows(0))
        std::rethrow_exception(failure);
}

void DataSet::showNoRows()
{
    if (isEditing())
        cancel();
    // The columns stay, so grids keep their layout while no rows show.
    m_rows = RowStore(m_columns);
    ++m_loadGeneration;
    m_detailUnread = true; // read again at the master's next move or a refresh
    rebuildVisible();
    (void)resetRows(-1);
}

void DataSet::masterClosed()
{
    // Closes this detail whenever its master closes.
    close();
}

// --- DataSource --------------------------------------------------------------

void DataSource::setDataSet(DataSet *dataSet)
{
    // Setting the same data set does nothing; a null data set is announced too, with the resulting
    // state.
    if (m_dataSet == dataSet)
        return;
    QObject::disconnect(m_connection);
    m_dataSet = dataSet;
    if (dataSet)
        m_connection = connect(dataSet, &DataSet::stateChanged, this, &DataSource::stateChanged);
    Q_EMIT dataSetChanged(dataSet);
    Q_EMIT stateChanged(state());
}

void DataSourceLink::setDataSource(DataSource *source)
{
    // Setting the same source does nothing; a destroyed source is announced as no data set.
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &DataSource::dataSetChanged, this, &DataSourceLink::dataSetChanged);
        connect(source, &QObject::destroyed, this, [this] { Q_EMIT dataSetChanged(nullptr); });
    }
    Q_EMIT dataSetChanged(source ? source->dataSet() : nullptr);
}
