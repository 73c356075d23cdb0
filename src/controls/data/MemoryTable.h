#pragma once

#include "controls/data/Currency.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

// A table that lives only in memory: typed fields, rows appended in order, no database.
// Closing it discards the rows. It is its own model, one column per field, so a grid can
// show it as it grows; values are typed on the way in (an integer field rounds half to
// even, a currency field keeps ten-thousandths, a text field is cut to its size).
class MemoryTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class FieldType
    {
        Integer,
        SmallInt,
        Float,
        Currency,
        String
    };
    struct FieldDef
    {
        QString name;
        FieldType type = FieldType::Integer;
        int size = 0; // characters of a string field
    };

    explicit MemoryTable(QObject *parent = nullptr);

    void addField(const QString &name, FieldType type, int size = 0);
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const FieldDef &fieldDef(int index) const { return m_fields.at(std::size_t(index)); }
    // -1 when missing (names compare case-insensitively).
    int fieldIndex(const QString &name) const;

    bool isActive() const { return m_active; }
    void open();
    // Discards every row.
    void close();
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // Appends a row, opening the table if it is closed; fields not named stay null. Unknown
    // names throw std::invalid_argument. Returns the new row's index.
    int append(const QList<QPair<QString, QVariant>> &values);
    QVariant value(int row, int field) const;
    QVariant value(int row, const QString &field) const;

    // Sum of a numeric field over all rows: a currency field adds exactly, the others in
    // extended precision. Null (no value) while the table is closed or empty.
    std::optional<double> sum(const QString &field) const;

    // Model: a row per record, a column per field; the raw value under Qt::EditRole.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant typed(const FieldDef &field, const QVariant &value) const;

    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_index; // upper-case name -> field
    std::vector<std::vector<QVariant>> m_rows;
    bool m_active = false;
};
