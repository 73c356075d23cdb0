#pragma once

#include "controls/data/PodBuffer.h"
#include "controls/sql/SqlStatement.h"

#include <QHash>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <vector>

// The rows of a data set at rest, column by column: numbers, dates, times and flags
// at their width on the wire, texts and blobs as their UTF-8 (or raw) bytes one after
// another, one bit per cell for null. Values are made only when asked for. A row
// written after the load (edited, inserted, read again) is kept as values of its own
// until the next load, so the packed columns never move.
class RowStore
{
public:
    RowStore() = default;
    explicit RowStore(const std::vector<SqlColumn> &columns);

    int rowCount() const { return m_rowCount; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }

    // How much a load held: rows and bytes per column, the next load's estimate.
    struct Shape
    {
        int rows = 0;
        std::vector<std::size_t> bytes;
    };
    Shape shape() const;
    // Room for about as much as `estimate` held (more may come), in one block for all
    // columns: a read brings the same rows again far more often than not.
    void reserve(const Shape &estimate);
    // Reading a statement's rows: begin once after it was executed (its columns are the
    // store's), then append after each fetch.
    void beginFetch(const SqlStatement &statement);
    void appendFetched(const SqlStatement &statement);
    // Gives back what growing reserved beyond the rows read.
    void squeeze();

    // Rows written after the load: `cells` holds one value per column.
    void append(const QVariant *cells);
    void write(int row, const QVariant *cells);
    void setCell(int row, int column, const QVariant &value);

    QVariant value(int row, int column) const;
    bool isNull(int row, int column) const;
    // A whole-number cell without a QVariant in between; false for null or another kind.
    bool wholeNumber(int row, int column, qint64 *number) const;

    // Heap bytes the packed columns hold; rows written since the load not counted.
    std::size_t packedBytes() const;
    // Whether every packed column still sits in the block reserve() made.
    bool inOneBlock() const;

private:
    enum class Kind : quint8
    {
        Fixed,   // `width` bytes per row
        Bytes,   // texts and blobs: bytes with an end offset per row
        Variant, // anything the packed forms do not know
    };
    struct Column
    {
        SqlColumn info;
        Kind kind = Kind::Variant;
        int width = 0;
        PodBuffer<char> bytes;
        PodBuffer<quint32> ends;
        std::vector<QVariant> variants;
        PodBuffer<quint64> nulls; // bit per row
        SqlStatement::CellSource source; // while fetching
    };

    bool packedNull(const Column &column, int row) const
    {
        return (column.nulls[std::size_t(row) >> 6] >> (row & 63)) & 1U;
    }
    QVariant packedValue(int row, int column) const;
    const std::vector<QVariant> *looseRow(int row) const;

    // Lent to the columns by reserve(); a column that outgrows its part moves out.
    class Block
    {
    public:
        Block() = default;
        explicit Block(std::size_t bytes);
        ~Block();
        Block(Block &&other) noexcept;
        Block &operator=(Block &&other) noexcept;
        char *data() const { return m_data; }
        std::size_t bytes() const { return m_bytes; }

    private:
        char *m_data = nullptr;
        std::size_t m_bytes = 0;
        bool m_mapped = false; // from PodMemory, else malloc's
    };

    std::vector<Column> m_columns;
    Block m_block;
    int m_packedCount = 0; // rows held in the packed columns
    int m_rowCount = 0;
    QHash<int, std::vector<QVariant>> m_loose; // rows written since the load
};
