#pragma once

#include "controls/data/DataSet.h"
#include "controls/data/DataSetTreeModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTreeView;

// A read-only tree over a data source, shaped by a key and a parent field; the current
// node and the data set's current row follow each other. The tree is built again whenever
// the data set's rows are reset, e.g. by a filter changed as the user types; while the
// tree is hidden that waits until it is shown (or asked for).
class DataTree : public QWidget
{
    Q_OBJECT

public:
    using Column = DataSetTreeModel::Column;

    explicit DataTree(QWidget *parent = nullptr);
    ~DataTree() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_sourceLink->dataSource(); }
    DataSet *dataSet() const;

    // The columns that shape the tree and the one it shows (under `caption`).
    void setTreeFields(const QString &keyField, const QString &parentField, const QString &displayField,
                       const QString &caption = {});
    void setExtraColumns(const QList<Column> &columns);
    // Children in Turkish alphabetical order of the shown text.
    void setSorted(bool sorted);

    void expandAll();
    void collapseAll();

    QTreeView *view() const { return m_view; }
    DataSetTreeModel *model() const { return m_model; }
    // The data set's row (as shown) of the current node, -1 when there is none. After the
    // rows are read again it is the data set's kept row, shown or not yet shown.
    int currentDataSetRow() const;

Q_SIGNALS:
    void rowDoubleClicked(int dataSetRow);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void bindDataSet(DataSet *dataSet);
    void showCurrentRow(int row);
    void viewRowChanged(const QModelIndex &current);

    DataSourceLink *m_sourceLink;
    DataSetTreeModel *m_model = nullptr;
    QTreeView *m_view = nullptr;
    bool m_syncing = false;
    bool m_showCurrentOnShow = false; // the current row moved while the tree was hidden
};
