#pragma once

#include "controls/data/DataSet.h"
#include "controls/data/DataSetModel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class LookupList;
class QTreeWidget;
class QTreeWidgetItem;

// A read-only record view: one row per field with its caption on the left and the current
// row's value on the right (formatted as grids format it), grouped under category rows.
class VerticalGrid : public QWidget
{
    Q_OBJECT

public:
    explicit VerticalGrid(QWidget *parent = nullptr);
    ~VerticalGrid() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_sourceLink->dataSource(); }
    DataSet *dataSet() const { return m_dataSet; }

    // The rows added after a category are grouped under it.
    void addCategory(const QString &caption);
    // A caption left empty shows the field's name.
    void addRow(const QString &field, const QString &caption = {});
    // The value shown as `mapper` words it (a flag as "Evet", an amount with its unit).
    void addRow(const QString &field, const QString &caption, DataSetModel::DisplayMapper mapper);
    void addCheckRow(const QString &field, const QString &caption = {});
    // A picture field shown as a small image.
    void addPictureRow(const QString &field, const QString &caption = {});
    // The key shown as the list's `listField` of the list row whose `keyField` holds it.
    void addLookupRow(const QString &field, const QString &caption, DataSet *list, const QString &keyField,
                      const QString &listField);
    void clearRows();

    QTreeWidget *view() const { return m_view; }
    // The text shown on the first row of `field` (empty for check and picture rows).
    QString valueText(const QString &field) const;
    // The row item of `field`, for its caption, check state or picture.
    QTreeWidgetItem *rowItem(const QString &field) const;

private:
    enum class Kind
    {
        Text,
        Check,
        Picture,
        Lookup
    };
    struct Row
    {
        Kind kind = Kind::Text;
        QString field;
        QTreeWidgetItem *item = nullptr;
        LookupList *lookup = nullptr;
        DataSetModel::DisplayMapper mapper;
    };

    void addFieldRow(Kind kind, const QString &field, const QString &caption, LookupList *lookup = nullptr,
                     DataSetModel::DisplayMapper mapper = {});
    void bindDataSet(DataSet *dataSet);
    void refresh();
    void showRow(const Row &row, bool hasRow);

    DataSourceLink *m_sourceLink;
    QPointer<DataSet> m_dataSet;
    QTreeWidget *m_view = nullptr;
    QTreeWidgetItem *m_category = nullptr; // where new rows go
    std::vector<Row> m_rows;
};
