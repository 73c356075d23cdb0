#include "RowStore.h"

#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"

#include <QString>

#include <cstring>
#include <limits>

namespace {

// Widths the wire uses for each fixed kind; anything else is kept as a QVariant.
bool fixedWidth(const SqlColumn &column)
{
    switch (column.type) {
    case SqlType::Integer:
    case SqlType::Decimal:
        return column.length == 2 || column.length == 4 || column.length == 8;
    case SqlType::BigInt:
    case SqlType::Timestamp:
        return column.length == 8;
    case SqlType::Float:
        return column.length == 4 || column.length == 8;
    case SqlType::Date:
    case SqlType::Time:
        return column.length == 4;
    case SqlType::Boolean:
        return column.length == 1;
    default:
        return false;
    }
}

} // namespace

RowStore::RowStore(const std::vector<SqlColumn> &columns)
{
    m_columns.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Column &column = m_columns[i];
        column.info = columns[i];
        switch (column.info.type) {
        case SqlType::Text:
        case SqlType::LongText:
        case SqlType::Binary:
            column.kind = Kind::Bytes;
            break;
        default:
            column.kind = fixedWidth(column.info) ? Kind::Fixed : Kind::Variant;
            column.width = column.kind == Kind::Fixed ? column.info.length : 0;
            break;
        }
    }
}

RowStore::Shape RowStore::shape() const
{
    Shape shape;
    shape.rows = m_packedCount;
    for (const Column &column : m_columns)
        shape.bytes.push_back(column.bytes.size());
    return shape;
}

void RowStore::reserve(const Shape &estimate)
{
    if (estimate.bytes.size() != m_columns.size())
        return;
    const auto rows = std::size_t(estimate.rows);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column &column = m_columns[i];
        column.nulls.reserve((rows + 63) / 64);
        switch (column.kind) {
        case Kind::Fixed:
            column.bytes.reserve(rows * std::size_t(column.width));
            break;
        case Kind::Bytes:
            column.ends.reserve(rows);
            column.bytes.reserve(estimate.bytes[i]);
            break;
        case Kind::Variant:
            column.variants.reserve(std::size_t(rows));
            break;
        }
    }
}

void RowStore::beginFetch(const SqlStatement &statement)
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].source = statement.cellSource(int(i));
}

namespace {

// One fixed-width cell: a constant-size copy for the widths the wire uses.
template <int Width> inline void appendFixed(PodBuffer<char> &bytes, const char *data)
{
    std::memcpy(bytes.extend(Width), data, Width);
}

inline void appendFixed(PodBuffer<char> &bytes, const char *data, int width)
{
    switch (width) {
    case 1:
        appendFixed<1>(bytes, data);
        break;
    case 2:
        appendFixed<2>(bytes, data);
        break;
    case 4:
        appendFixed<4>(bytes, data);
        break;
    case 8:
        appendFixed<8>(bytes, data);
        break;
    default:
        bytes.append(data, std::size_t(width));
        break;
    }
}

} // namespace

void RowStore::appendFetched(const SqlStatement &statement)
{
    // Loose rows only come after the load; the packed rows are read in one go.
    Q_ASSERT(m_packedCount == m_rowCount);
    const int row = m_packedCount;
    const quint64 bit = quint64(1) << (row & 63);
    const bool newWord = (row & 63) == 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column &column = m_columns[i];
        const SqlStatement::CellSource &source = column.source;
        if (newWord)
            column.nulls.push_back(0);
        const bool null = source.isNull();
        if (null)
            column.nulls.back() |= bit;
        switch (column.kind) {
        case Kind::Fixed:
            if (null)
                column.bytes.appendZeros(std::size_t(column.width));
            else
                appendFixed(column.bytes, source.data, column.width);
            break;
        case Kind::Bytes: {
            if (!null) {
                const QByteArrayView raw =
                    source.form == SqlStatement::CellSource::Form::Blob ? statement.raw(int(i)) : source.bytes();
                if (column.bytes.size() + std::size_t(raw.size()) > std::numeric_limits<quint32>::max())
                    throw SqlError(QStringLiteral("%1 sütununun verisi belleğe sığmıyor.").arg(column.info.name));
                column.bytes.append(raw.data(), std::size_t(raw.size()));
            }
            column.ends.push_back(quint32(column.bytes.size()));
            break;
        }
        case Kind::Variant:
            column.variants.push_back(null ? QVariant() : statement.value(int(i)));
            break;
        }
    }
    ++m_packedCount;
    ++m_rowCount;
}

namespace {

// Copying a column to give back a little is not worth its time.
template <class T> void giveBackSlack(std::vector<T> &values)
{
    if (values.capacity() - values.size() > values.size() / 32)
        values.shrink_to_fit();
}

template <class T> void giveBackSlack(PodBuffer<T> &values)
{
    if (values.capacity() - values.size() > values.size() / 32)
        values.shrinkToFit();
}

} // namespace

void RowStore::squeeze()
{
    for (Column &column : m_columns) {
        giveBackSlack(column.bytes);
        giveBackSlack(column.ends);
        giveBackSlack(column.variants);
        giveBackSlack(column.nulls);
    }
}

void RowStore::append(const QVariant *cells)
{
    m_loose.insert(m_rowCount++, std::vector<QVariant>(cells, cells + m_columns.size()));
}

void RowStore::write(int row, const QVariant *cells)
{
    m_loose.insert(row, std::vector<QVariant>(cells, cells + m_columns.size()));
}

void RowStore::setCell(int row, int column, const QVariant &value)
{
    auto it = m_loose.find(row);
    if (it == m_loose.end()) {
        std::vector<QVariant> cells(m_columns.size());
        for (int i = 0; i < columnCount(); ++i)
            cells[std::size_t(i)] = packedValue(row, i);
        it = m_loose.insert(row, std::move(cells));
    }
    (*it)[std::size_t(column)] = value;
}

const std::vector<QVariant> *RowStore::looseRow(int row) const
{
    if (m_loose.isEmpty())
        return nullptr;
    const auto it = m_loose.constFind(row);
    return it == m_loose.cend() ? nullptr : &*it;
}

QVariant RowStore::value(int row, int column) const
{
    if (const std::vector<QVariant> *cells = looseRow(row))
        return (*cells)[std::size_t(column)];
    return packedValue(row, column);
}

QVariant RowStore::packedValue(int row, int index) const
{
    const Column &column = m_columns[std::size_t(index)];
    if (packedNull(column, row))
        return {};
    switch (column.kind) {
    case Kind::Fixed:
        return SqlStatement::decode(column.info, column.bytes.data() + std::size_t(row) * std::size_t(column.width));
    case Kind::Bytes: {
        const quint32 start = row == 0 ? 0 : column.ends[std::size_t(row) - 1];
        const qsizetype length = qsizetype(column.ends[std::size_t(row)] - start);
        // An empty text is empty, not null: it needs a valid pointer.
        const char *data = length == 0 ? "" : column.bytes.data() + start;
        if (column.info.type == SqlType::Binary)
            return QByteArray(data, length);
        return SqlStatement::text(data, length);
    }
    case Kind::Variant:
        return column.variants[std::size_t(row)];
    }
    return {};
}

bool RowStore::isNull(int row, int column) const
{
    if (const std::vector<QVariant> *cells = looseRow(row)) {
        const QVariant &cell = (*cells)[std::size_t(column)];
        return !cell.isValid() || cell.isNull();
    }
    return packedNull(m_columns[std::size_t(column)], row);
}

bool RowStore::wholeNumber(int row, int index, qint64 *number) const
{
    if (const std::vector<QVariant> *cells = looseRow(row)) {
        const QVariant &cell = (*cells)[std::size_t(index)];
        if (cell.typeId() == QMetaType::Int)
            *number = *static_cast<const int *>(cell.constData());
        else if (cell.typeId() == QMetaType::LongLong)
            *number = *static_cast<const qlonglong *>(cell.constData());
        else
            return false;
        return true;
    }
    const Column &column = m_columns[std::size_t(index)];
    if (column.kind != Kind::Fixed || packedNull(column, row)
        || (column.info.type != SqlType::Integer && column.info.type != SqlType::BigInt))
        return false;
    const char *data = column.bytes.data() + std::size_t(row) * std::size_t(column.width);
    switch (column.width) {
    case 2: {
        qint16 v;
        std::memcpy(&v, data, sizeof v);
        *number = v;
        break;
    }
    case 4: {
        qint32 v;
        std::memcpy(&v, data, sizeof v);
        *number = v;
        break;
    }
    default:
        std::memcpy(number, data, sizeof *number);
        break;
    }
    return true;
}

std::size_t RowStore::packedBytes() const
{
    std::size_t total = 0;
    for (const Column &column : m_columns)
        total += column.bytes.capacity() + column.ends.capacity() * sizeof(quint32)
                 + column.variants.capacity() * sizeof(QVariant) + column.nulls.capacity() * sizeof(quint64);
    return total;
}
