#pragma once

#include "controls/data/Currency.h"
#include "controls/sql/SqlStatement.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class DataSet;

// The rows a data set shows (after its filter and master link) as a read-only table for
// grids. Values are read from the data set on demand, so a model over 100,000 rows costs
// no more than the data set itself; editing goes through the data set.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        RawValueRole = Qt::UserRole, // the value as the data set holds it; invalid for null
    };

    // A shown column: the data set's field and the caption grids put over it.
    struct Column
    {
        QString field;
        QString caption; // the field name when empty
    };

    using DisplayMapper = std::function<QString(const QVariant &)>;

    explicit DataSetModel(QObject *parent = nullptr);
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);
    ~DataSetModel() override;

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const;

    // The shown columns in order; an empty list shows every field under its own name.
    void setColumns(const QList<Column> &columns);
    QList<Column> columns() const { return m_columns; }
    // The model column showing `field` (any case), -1 when it is not shown.
    int columnOfField(const QString &field) const;

    // Replaces the display text of a field's values (flags as "Evet"/"Hayır", an ID as
    // the name it stands for); the mapper sees nulls too. An empty mapper removes it.
    void setDisplayMapper(const QString &field, DisplayMapper mapper);
    // A check-box column: Qt::Checked where the value is 1 (or true, or "1").
    void setCheckColumn(const QString &field, bool check = true);
    bool isCheckColumn(const QString &field) const;

    // A value as a Turkish user reads it: dd.MM.yyyy, dd.MM.yyyy HH:mm, money with two
    // decimals ("1.234,50"), numbers in the Turkish locale, "Evet"/"Hayır"; null is empty.
    static QString displayText(const QVariant &value);
    // Money rounded half away from zero to two decimals, in the Turkish locale.
    static QString currencyText(Currency value);
    static bool isNumeric(SqlType type);
    // Whether a check-box column's value means "checked".
    static bool isCheckedValue(const QVariant &value);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The data set's current row (as shown), on each scroll and after each reset.
    void currentRowChanged(int row);

public Q_SLOTS:
    // Makes `row` the data set's current row. Throws what DataSet::moveTo throws (a
    // refused post of the row being left).
    void setCurrentRow(int row);

private:
    struct Shown
    {
        QString field;
        QString caption;
        int index = -1; // in the data set, -1 when it has no such field
        SqlType type = SqlType::Unknown;
        DisplayMapper mapper;
        bool check = false;
    };

    void resolveColumns();
    void resetFromDataSet();
    void emitColumnChanged(const QString &field);
    void dataSetRowChanged(int row);
    void dataSetScrolled();

    QPointer<DataSet> m_dataSet;
    QList<Column> m_columns;
    QHash<QString, DisplayMapper> m_mappers; // upper-case field name
    QSet<QString> m_checkFields;             // upper-case field name
    std::vector<Shown> m_shown;
    // What views were last told; stays put until the next reset even if the data set
    // already changed, so a view never asks past its rows.
    int m_rowCount = 0;
};
