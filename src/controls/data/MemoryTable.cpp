/*
 * An in-memory table model: addField declares columns, append coerces each named value to its
 * field's type and adds a row, and the QAbstractTableModel overrides expose those rows to Qt
 * views. Field names are matched case-insensitively through an upper-cased name-to-index map.
 * Adding a field discards all rows, so every field must be declared before rows are appended.
 */
#include "MemoryTable.h"

#include <cmath>
#include <stdexcept>

MemoryTable::MemoryTable(QObject *parent) : QAbstractTableModel(parent) {}

void MemoryTable::addField(const QString &name, FieldType type, int size)
{
    // The new field's index is the count before the push, and every row is cleared because old
    // rows would lack its cell; a repeated name points the map at the newer field.
    beginResetModel();
    m_index.insert(name.toUpper(), fieldCount());
    m_fields.push_back({name, type, size});
    m_rows.clear();
    endResetModel();
}

int MemoryTable::fieldIndex(const QString &name) const
{
    return m_index.value(name.toUpper(), -1);
}

void MemoryTable::open()
{
    m_active = true;
}

void MemoryTable::close()
{
    beginResetModel();
    m_rows.clear();
    m_active = false;
    endResetModel();
}

QVariant MemoryTable::typed(const FieldDef &field, const QVariant &value) const
{
    // A missing or null value stays a null cell whatever the field type.
    if (!value.isValid() || value.isNull())
        return {};
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::SmallInt: {
        // A fraction is rounded as the platform rounds a real into an integer: halves to even.
        const double real = value.typeId() == qMetaTypeId<Currency>() ? value.value<Currency>().toDouble()
                                                                      : value.toDouble();
        // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
        const auto whole = static_cast<qint64>(std::nearbyint(real));
        // SmallInt keeps only the low 16 bits, so 70000 is stored as 4464.
        return field.type == FieldType::SmallInt ? QVariant(int(qint16(whole))) : QVariant(int(whole));
    }
    case FieldType::Float:
        return value.typeId() == qMetaTypeId<Currency>() ? value.value<Currency>().toDouble() : value.toDouble();
    case FieldType::Currency:
        return QVariant::fromValue(value.typeId() == qMetaTypeId<Currency>() ? value.value<Currency>()
                                                                             : Currency::fromDouble(value.toDouble()));
    case FieldType::String: {
        const QString text = value.toString();
        // A size of zero or less leaves the text whole; size 3 turns "Kamil" into "Kam".
        return field.size > 0 ? text.left(field.size) : text;
    }
    }
    return value;
}

int MemoryTable::append(const QList<QPair<QString, QVariant>> &values)
{
    // Fields not named stay null cells; if a name repeats, its last value wins.
    std::vector<QVariant> row(m_fields.size());
    for (const auto &[name, v] : values) {
        const int field = fieldIndex(name);
        // Throwing here happens before any insertion, so the table is left unchanged.
        if (field < 0)
            throw std::invalid_argument("MemoryTable: no field " + name.toStdString());
        row[std::size_t(field)] = typed(m_fields[std::size_t(field)], v);
    }
    // Appending opens the table without a call to open().
    m_active = true;
    const int at = recordCount();
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return at;
}

QVariant MemoryTable::value(int row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return {};
    return m_rows[std::size_t(row)][std::size_t(field)];
}

QVariant MemoryTable::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

std::optional<double> MemoryTable::sum(const QString &name) const
{
    const int field = fieldIndex(name);
    // No value, rather than zero, for an unknown field, a closed table or no rows.
    if (field < 0 || !m_active || m_rows.empty())
        return std::nullopt;
    if (m_fields[std::size_t(field)].type == FieldType::Currency) {
        // Currency cells are added as Currency and null cells are skipped; other types add 0 for a
        // null cell.
        Currency total;
        for (const auto &row : m_rows)
            if (row[std::size_t(field)].isValid())
                total += row[std::size_t(field)].value<Currency>();
        return total.toDouble();
    }
    long double total = 0;
    for (const auto &row : m_rows)
        total += row[std::size_t(field)].toDouble();
    return static_cast<double>(total);
}

int MemoryTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int MemoryTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QVariant MemoryTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant v = value(index.row(), index.column());
    // EditRole returns the stored Currency while DisplayRole converts it to a double for views.
    if (role == Qt::EditRole)
        return v;
    if (role == Qt::DisplayRole) {
        if (v.typeId() == qMetaTypeId<Currency>())
            return v.value<Currency>().toDouble();
        return v;
    }
    return {};
}

QVariant MemoryTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < fieldCount())
        return m_fields[std::size_t(section)].name;
    return QAbstractTableModel::headerData(section, orientation, role);
}
