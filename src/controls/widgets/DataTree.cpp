#include "DataTree.h"

#include "ErrorReport.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/MessageBox.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

DataTree::DataTree(QWidget *parent) : QWidget(parent)
{
    m_sourceLink = new DataSourceLink(this);
    connect(m_sourceLink, &DataSourceLink::dataSetChanged, this, &DataTree::bindDataSet);
    m_model = new DataSetTreeModel(this);
    m_view = new QTreeView(this);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows of one height let the view lay out thousands of nodes without measuring each.
    m_view->setUniformRowHeights(true);
    m_view->setAllColumnsShowFocus(true);
    m_view->header()->setStretchLastSection(true);
    setFocusProxy(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_model, &DataSetTreeModel::currentRowChanged, this, &DataTree::showCurrentRow);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataTree::viewRowChanged);
    connect(m_view, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT rowDoubleClicked(m_model->dataSetRow(index)); });
}

DataTree::~DataTree() = default;

void DataTree::setDataSource(DataSource *source)
{
    m_sourceLink->setDataSource(source);
}

DataSet *DataTree::dataSet() const
{
    return m_model->dataSet();
}

void DataTree::bindDataSet(DataSet *dataSet)
{
    m_model->setDataSet(dataSet);
}

void DataTree::setTreeFields(const QString &keyField, const QString &parentField, const QString &displayField,
                             const QString &caption)
{
    m_model->setTreeFields(keyField, parentField, displayField, caption);
}

void DataTree::setExtraColumns(const QList<Column> &columns)
{
    m_model->setExtraColumns(columns);
}

void DataTree::setSorted(bool sorted)
{
    m_model->setSorted(sorted);
}

void DataTree::expandAll()
{
    m_view->expandAll();
    if (const QModelIndex current = m_view->currentIndex(); current.isValid())
        m_view->scrollTo(current);
}

void DataTree::collapseAll()
{
    m_view->collapseAll();
}

int DataTree::currentDataSetRow() const
{
    // Hidden, the tree puts off choosing its node (rows read again clear the view's), but
    // the node it will show is the data set's row, and that is the one a screen acts on.
    if (m_showCurrentOnShow) {
        const DataSet *set = dataSet();
        return set && set->isActive() && m_model->indexForRow(set->recordIndex()).isValid() ? set->recordIndex()
                                                                                             : -1;
    }
    return m_model->dataSetRow(m_view->currentIndex());
}

void DataTree::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_showCurrentOnShow) {
        m_showCurrentOnShow = false;
        const DataSet *set = dataSet();
        showCurrentRow(set && set->isActive() ? set->recordIndex() : -1);
    }
}

void DataTree::showCurrentRow(int row)
{
    // A hidden tree is not shaped for every move of a data set it does not show yet.
    if (!isVisible()) {
        m_showCurrentOnShow = true;
        return;
    }
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    const QModelIndex index = m_model->indexForRow(row);
    QItemSelectionModel *selection = m_view->selectionModel();
    if (!index.isValid()) {
        selection->clear();
        return;
    }
    if (selection->currentIndex() != index)
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Opens the node's ancestors when it lies in a closed branch.
    m_view->scrollTo(index);
}

void DataTree::viewRowChanged(const QModelIndex &current)
{
    const int row = m_model->dataSetRow(current);
    if (m_syncing || row < 0)
        return;
    try {
        m_model->setCurrentRow(row);
    } catch (const std::exception &) {
        // The row being left could not be posted: the tree goes back to it, then says why.
        QTimer::singleShot(0, this, [this, error = std::current_exception()] {
            if (DataSet *set = dataSet())
                showCurrentRow(set->recordIndex());
            try {
                std::rethrow_exception(error);
            } catch (...) {
                ErrorReport::showCurrent(this);
            }
        });
    }
}
