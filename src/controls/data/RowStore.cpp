/*
 * Holds a query's fetched rows column by column. Fixed-width kinds are packed at their wire width,
 * text and binary cells are joined end to end with a running end offset per row, other kinds are
 * kept as QVariants, and each column has one null bit per row in 64-bit words. Calls go in this
 * order: reserve (optional, before any row), beginFetch, appendFetched for each row, then squeeze.
 * Rows appended or edited after the load are kept whole in m_loose, which reads consult before the
 * packed columns. reserve can carve one Block, sized from an earlier shape, into lent room for
 * every column buffer.
 */
#include "RowStore.h"

#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"

#include <QString>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <limits>

namespace {

// Widths the wire uses for each fixed kind; anything else is kept as a QVariant.
bool fixedWidth(const SqlColumn &column)
{
    // Any other pair of type and length, such as a Float of length 2, becomes a Variant column.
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

RowStore::Block::Block(std::size_t bytes)
{
    // Large blocks come from PodMemory. When it refuses, or the size is below mapFrom(), malloc
    // supplies the room, and m_mapped records which of the two must take it back.
    if (bytes >= PodMemory::mapFrom()) {
        const PodMemory::Block block = PodMemory::take(bytes);
        m_data = static_cast<char *>(block.data);
        m_bytes = block.bytes;
        m_mapped = m_data != nullptr;
    }
    if (!m_data) {
        m_bytes = bytes;
        m_data = static_cast<char *>(std::malloc(bytes));
        if (!m_data)
            throw std::bad_alloc();
    }
}

RowStore::Block::~Block()
{
    if (m_mapped)
        PodMemory::giveBack({m_data, m_bytes});
    else
        std::free(m_data);
}

RowStore::Block::Block(Block &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)),
      m_mapped(std::exchange(other.m_mapped, false))
{
}

// The block held so far goes with `other`, which gives it back as it ends.
RowStore::Block &RowStore::Block::operator=(Block &&other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_mapped, other.m_mapped);
    return *this;
}

RowStore::RowStore(const std::vector<SqlColumn> &columns)
{
    m_columns.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Column &column = m_columns[i];
        column.info = columns[i];
        // Text, long text and binary are always byte columns. Other types are fixed only when
        // fixedWidth accepts their length, and only fixed columns get a width.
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
    // Only packed rows count here, so rows appended loose after the load do not enlarge the next
    // estimate.
    shape.rows = m_packedCount;
    for (const Column &column : m_columns)
        shape.bytes.push_back(column.bytes.size());
    return shape;
}

void RowStore::reserve(const Shape &estimate)
{
    // The estimate is used only by a store with the same column count that has packed no row and
    // carved no block, because lent room can only start an empty buffer.
    if (estimate.bytes.size() != m_columns.size() || m_packedCount > 0 || m_block.data())
        return;
    // A little more than last time, so a row or two added since does not send columns
    // out of the block.
    const auto more = [](std::size_t n) { return n + n / 64 + 64; };
    // An estimate of 6400 rows gives room for 6400 + 100 + 64 = 6564 rows.
    const std::size_t rows = more(std::size_t(estimate.rows));
    struct Part
    {
        std::size_t nulls = 0, ends = 0, bytes = 0;
    };
    std::vector<Part> parts(m_columns.size());
    constexpr std::size_t alignment = 64;
    const auto aligned = [](std::size_t bytes) { return (bytes + alignment - 1) / alignment * alignment; };
    std::size_t total = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column &column = m_columns[i];
        Part &part = parts[i];
        // For 6564 rows this is 103 null words, 824 bytes, rounded up to 832; a 4-byte fixed
        // column adds 26256 bytes, rounded up to 26304.
        part.nulls = (rows + 63) / 64;
        total += aligned(part.nulls * sizeof(quint64));
        switch (column.kind) {
        case Kind::Fixed:
            part.bytes = rows * std::size_t(column.width);
            break;
        case Kind::Bytes:
            part.ends = rows;
            part.bytes = more(estimate.bytes[i]);
            break;
        case Kind::Variant:
            column.variants.reserve(rows);
            break;
        }
        total += aligned(part.ends * sizeof(quint32)) + aligned(part.bytes);
    }
    // The block is aligned for any plain value, and every part starts on a multiple of 64.
    m_block = Block(total);
    char *room = m_block.data();
    // take hands out the parts in the same order and with the same rounded sizes that were summed
    // into total, so the last part ends inside the block.
    const auto take = [&room, &aligned](std::size_t bytes) {
        char *part = room;
        room += aligned(bytes);
        return part;
    };
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column &column = m_columns[i];
        const Part &part = parts[i];
        column.nulls.useLentRoom(reinterpret_cast<quint64 *>(take(part.nulls * sizeof(quint64))), part.nulls);
        // Fixed columns have no ends and Variant columns no bytes, so those buffers start in
        // malloc room. Every column's nulls get room, because rows is at least 64.
        if (part.ends)
            column.ends.useLentRoom(reinterpret_cast<quint32 *>(take(part.ends * sizeof(quint32))), part.ends);
        if (part.bytes)
            column.bytes.useLentRoom(take(part.bytes), part.bytes);
    }
}

void RowStore::beginFetch(const SqlStatement &statement)
{
    // Each column's source is fetched once here, and appendFetched reads every cell through it, so
    // this call must come first.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].source = statement.cellSource(int(i));
}

namespace {

// One fixed-width cell: a constant-size copy for the widths the wire uses.
template <int Width> inline void appendFixed(PodBuffer<char> &bytes, const char *data)
{
    // The width is a constant here, so the copy has a known size.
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
    // Row 70 sets bit 6 of the column's second null word. Rows 0, 64, 128 and so on first push a
    // fresh zero word.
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
            // A null fixed cell still takes width zero bytes, so row r's cell stays at r times
            // width.
            if (null)
                column.bytes.appendZeros(std::size_t(column.width));
            else
                appendFixed(column.bytes, source.data, column.width);
            break;
        case Kind::Bytes: {
            if (!null) {
                const QByteArrayView raw =
                    source.form == SqlStatement::CellSource::Form::Blob ? statement.raw(int(i)) : source.bytes();
                // Ends are 32-bit offsets, so a cell that would carry a column's bytes past that
                // range throws SqlError.
                if (column.bytes.size() + std::size_t(raw.size()) > std::numeric_limits<quint32>::max())
                    throw SqlError(QStringLiteral("%1 sütununun verisi belleğe sığmıyor.").arg(column.info.name));
                column.bytes.append(raw.data(), std::size_t(raw.size()));
            }
            // An end is pushed for null cells too, equal to the previous row's end, so row r's end
            // always sits at ends[r].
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
    // A column is shrunk only when its slack is more than a 32nd of its size: with 3200 values,
    // 101 free slots are given back and 100 are kept. For a PodBuffer in lent room, shrinkToFit
    // does nothing.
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
    // The row goes into m_loose at the next index and only m_rowCount moves, so appendFetched must
    // not follow. cells must hold one value per column.
    m_loose.insert(m_rowCount++, std::vector<QVariant>(cells, cells + m_columns.size()));
}

void RowStore::write(int row, const QVariant *cells)
{
    // The whole row is stored loose, and from then on it is read in place of the packed cells.
    m_loose.insert(row, std::vector<QVariant>(cells, cells + m_columns.size()));
}

void RowStore::setCell(int row, int column, const QVariant &value)
{
    auto it = m_loose.find(row);
    if (it == m_loose.end()) {
        // The first edit copies the packed row into a loose one so the other cells keep their
        // values; later edits change that copy.
        std::vector<QVariant> cells(m_columns.size());
        for (int i = 0; i < columnCount(); ++i)
            cells[std::size_t(i)] = packedValue(row, i);
        it = m_loose.insert(row, std::move(cells));
    }
    (*it)[std::size_t(column)] = value;
}

const std::vector<QVariant> *RowStore::looseRow(int row) const
{
    // When nothing has been edited, this skips the lookup on every read.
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
        // Each row's bytes run from the previous row's end to its own: with ends 3, 3, 8, row 1 is
        // empty and row 2 is bytes 3 to 8.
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
        // A loose cell gives a number only when it is stored as int or long long; any other type,
        // double included, returns false.
        if (cell.typeId() == QMetaType::Int)
            *number = *static_cast<const int *>(cell.constData());
        else if (cell.typeId() == QMetaType::LongLong)
            *number = *static_cast<const qlonglong *>(cell.constData());
        else
            return false;
        return true;
    }
    const Column &column = m_columns[std::size_t(index)];
    // A packed cell gives a number only from a non-null integer or bigint column kept at fixed
    // width.
    if (column.kind != Kind::Fixed || packedNull(column, row)
        || (column.info.type != SqlType::Integer && column.info.type != SqlType::BigInt))
        return false;
    const char *data = column.bytes.data() + std::size_t(row) * std::size_t(column.width);
    switch (column.width) {
    case 2: {
        qint16 v;
        // memcpy reads the cell at any alignment, and the 2- and 4-byte values are sign-extended
        // to 64 bits.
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
    // The carved block counts once. Buffers still in its lent room add nothing, and buffers that
    // left it add their own capacity.
    std::size_t total = m_block.bytes();
    const auto own = [](const auto &buffer, std::size_t width) {
        return buffer.inLentRoom() ? 0 : buffer.capacity() * width;
    };
    for (const Column &column : m_columns)
        total += own(column.bytes, 1) + own(column.ends, sizeof(quint32)) + own(column.nulls, sizeof(quint64))
                 + column.variants.capacity() * sizeof(QVariant);
    return total;
}

bool RowStore::inOneBlock() const
{
    if (!m_block.data())
        return false;
    for (const Column &column : m_columns) {
        // True only when each column's null words, each byte column's ends, and the bytes of each
        // non-Variant column that has any room all still sit in the block.
        if (!column.nulls.inLentRoom() || (column.kind == Kind::Bytes && !column.ends.inLentRoom())
            || (column.kind != Kind::Variant && column.bytes.capacity() && !column.bytes.inLentRoom()))
            return false;
    }
    return true;
}
