/*
 * Implements the look-up text cache and the read-only grid over a DataSetModel. A LookupList turns
 * a key into the text of a list data set's row; the grid installs it as a column's display mapper
 * and sets the mapper again whenever the list changes. The data set arrives through DataSourceLink
 * into bindDataSet. The current row is kept in step both ways: the model's currentRowChanged
 * reaches showCurrentRow, and the selection model's currentRowChanged reaches viewRowChanged, with
 * m_syncing stopping the echo between them. Key presses on the view pass through eventFilter to
 * searchKey and then search. Right clicks go through one hook shared by every grid.
 */
#include "DataGrid.h"

#include "ErrorReport.h"
#include "controls/data/DataSet.h"
#include "controls/data/TurkishText.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/Navigator.h"
#include "controls/widgets/NumberEdits.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// --- LookupList ----------------------------------------------------------------------

LookupList::LookupList(DataSet *list, const QString &keyField, const QString &listField, QObject *parent)
    : QObject(parent), m_list(list), m_keyField(keyField), m_listField(listField)
{
    // Any reset, row change or destruction of the list drops the cache; after destruction m_list
    // is null, so the next build yields an empty table.
    if (list) {
        connect(list, &DataSet::rowsReset, this, &LookupList::invalidate);
        connect(list, &DataSet::rowChanged, this, &LookupList::invalidate);
        connect(list, &QObject::destroyed, this, &LookupList::invalidate);
    }
}

// The table is only marked unbuilt here; text() rebuilds it on its next call, and changed lets the
// grid re-announce the column.
void LookupList::invalidate()
{
    m_built = false;
    m_texts.clear();
    Q_EMIT changed();
}

// Normalizes a key so equal values of different types meet: Currency 34.00 and double 34.0 give
// "34", the string " 034 " gives "34", and 34.5 gives "34.5". Null or invalid gives an empty text,
// which never matches because empty keys are not stored.
QString LookupList::keyText(const QVariant &key)
{
    if (!key.isValid() || key.isNull())
        return {};
    if (key.metaType() == QMetaType::fromType<Currency>()) {
        const Currency value = key.value<Currency>();
        if (value.units() % Currency::UnitsPerOne == 0)
            return QString::number(value.units() / Currency::UnitsPerOne);
        return value.toSqlString();
    }
    switch (key.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = key.toDouble();
        // The value is whole when it survives a round trip through qint64; otherwise up to 17
        // significant digits are kept so distinct doubles stay distinct.
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    default: {
        // CHAR keys come padded with blanks.
        const QString text = key.toString().trimmed();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        // Text that is not an integer stays as trimmed text, so "A1" is matched only by "A1".
        return ok ? QString::number(number) : text;
    }
    }
}

QString LookupList::text(const QVariant &key) const
{
    // m_built is set before building, so an inactive list or an unknown field leaves an empty
    // table that is not rebuilt on every call, only after the next invalidate.
    if (!m_built) {
        m_built = true;
        if (m_list && m_list->isActive()) {
            const int keyIndex = m_list->fieldIndex(m_keyField);
            const int textIndex = m_list->fieldIndex(m_listField);
            const int count = m_list->recordCount();
            m_texts.reserve(count);
            for (int row = 0; keyIndex >= 0 && textIndex >= 0 && row < count; ++row) {
                const QString keyOfRow = keyText(m_list->valueAt(row, keyIndex));
                // The first row of a key wins, as a look-up editor would find it.
                if (!keyOfRow.isEmpty() && !m_texts.contains(keyOfRow))
                    m_texts.insert(keyOfRow, DataSetModel::displayText(m_list->valueAt(row, textIndex)));
            }
        }
    }
    // An unknown key yields an empty QString through QHash::value.
    return m_texts.value(keyText(key));
}

// --- DataGrid ------------------------------------------------------------------------

namespace {
// A function-local static, built on first use and shared by every grid in the process.
DataGrid::ContextMenuHook &contextMenuHook()
{
    static DataGrid::ContextMenuHook hook;
    return hook;
}
} // namespace

void DataGrid::setContextMenuHook(ContextMenuHook hook)
{
    contextMenuHook() = std::move(hook);
}

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    m_sourceLink = new DataSourceLink(this);
    connect(m_sourceLink, &DataSourceLink::dataSetChanged, this, &DataGrid::bindDataSet);
    m_model = new DataSetModel(this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The grid is read-only; rows are changed through the data set, not in cells.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    // Tab moves focus out of the grid instead of between cells.
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    // Row height follows the font, plus 6 pixels of padding.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // The custom policy routes right clicks to the lambda below, which picks the menu through the
    // hook.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusProxy(m_view);

    m_navigator = new Navigator(this);
    m_navigator->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_navigator);

    // The view itself is filtered for key presses (search), and both viewports for mouse presses
    // (the pressed signal).
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->horizontalHeader()->viewport()->installEventFilter(this);

    connect(m_model, &DataSetModel::currentRowChanged, this, &DataGrid::showCurrentRow);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewRowChanged(current.row()); });
    // The search runs on the focused column, so moving to another column starts a new search.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this] { m_searchText.clear(); });
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { Q_EMIT rowDoubleClicked(index.row()); });
    // pos is in viewport coordinates: it is mapped to grid coordinates for the hook and the
    // signal, and to global coordinates for the popup. Without a menu neither the signal nor a
    // popup happens.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QPoint inGrid = m_view->viewport()->mapTo(this, pos);
        QMenu *menu = contextMenuHook() ? contextMenuHook()(this, inGrid, m_menu) : m_menu.data();
        if (!menu)
            return;
        Q_EMIT contextMenuRequested(inGrid);
        menu->popup(m_view->viewport()->mapToGlobal(pos));
    });
}

DataGrid::~DataGrid()
{
    // A look-up list the grid owns itself goes with the children, after the model:
    // its notices must not reach the model then.
    qDeleteAll(m_lookups);
    m_lookups.clear();
}

void DataGrid::setDataSource(DataSource *source)
{
    // The navigator gets the same source, so it moves the same data set the grid shows.
    m_sourceLink->setDataSource(source);
    m_navigator->setDataSource(source);
}

DataSet *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

void DataGrid::bindDataSet(DataSet *dataSet)
{
    m_searchText.clear();
    m_model->setDataSet(dataSet);
}

void DataGrid::setColumns(const QList<DataSetModel::Column> &columns)
{
    m_model->setColumns(columns);
    // Re-applies the data set's current row so the selection and scroll position match the new
    // column layout.
    if (DataSet *set = dataSet(); set && set->isActive())
        showCurrentRow(set->recordIndex());
}

QList<DataSetModel::Column> DataGrid::columns() const
{
    return m_model->columns();
}

void DataGrid::setDisplayMapper(const QString &field, DataSetModel::DisplayMapper mapper)
{
    // Field names are keyed upper case; a plain mapper replaces any look-up for the field, and
    // deleting the look-up also removes its changed connection.
    delete m_lookups.take(field.toUpper());
    m_model->setDisplayMapper(field, std::move(mapper));
}

void DataGrid::setZeroPaddedWidth(const QString &field, int width)
{
    // A width of zero or less removes the field's mapper, and with it any look-up.
    if (width <= 0) {
        setDisplayMapper(field, {});
        return;
    }
    setDisplayMapper(field, [width](const QVariant &value) {
        return zeroPadded(DataSetModel::displayText(value), width);
    });
}

void DataGrid::setCheckColumn(const QString &field, bool check)
{
    m_model->setCheckColumn(field, check);
}

void DataGrid::setLookupColumn(const QString &field, DataSet *list, const QString &keyField,
                               const QString &listField)
{
    delete m_lookups.take(field.toUpper());
    // A null list only removes the mapper; no look-up is kept.
    if (!list) {
        m_model->setDisplayMapper(field, {});
        return;
    }
    auto *lookup = new LookupList(list, keyField, listField, this);
    m_lookups.insert(field.toUpper(), lookup);
    // The model may keep copies of the mapper; through the QPointer, a copy that outlives its
    // look-up returns an empty text instead of reaching a deleted object.
    const DataSetModel::DisplayMapper mapper = [lookup = QPointer<LookupList>(lookup)](const QVariant &key) {
        return lookup ? lookup->text(key) : QString();
    };
    m_model->setDisplayMapper(field, mapper);
    // Setting the mapper again is how the model announces the column's new texts.
    connect(lookup, &LookupList::changed, this,
            [this, field, mapper] { m_model->setDisplayMapper(field, mapper); });
}

void DataGrid::setIncrementalSearch(bool on)
{
    m_incrementalSearch = on;
    m_searchText.clear();
}

void DataGrid::fitColumns()
{
    m_view->resizeColumnsToContents();
    // With a 900-pixel viewport the limit is 300 pixels; with 480 pixels it is the 220 floor.
    const int limit = qMax(220, m_view->viewport()->width() / 3);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (m_view->columnWidth(column) > limit)
            m_view->setColumnWidth(column, limit);
    }
}

void DataGrid::setFitColumnsOnReset(bool onEveryReset)
{
    // The previous connection is dropped first, so repeated calls do not fit the columns twice per
    // reset.
    disconnect(m_fitOnReset);
    if (onEveryReset)
        m_fitOnReset = connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumns);
}

void DataGrid::setNavigatorVisible(bool visible)
{
    m_navigator->setVisible(visible);
}

bool DataGrid::isNavigatorVisible() const
{
    // isHidden reports the navigator's own setting, even while the grid itself is hidden.
    return !m_navigator->isHidden();
}

void DataGrid::setContextMenu(QMenu *menu)
{
    m_menu = menu;
}

DataGrid::Hit DataGrid::hitTest(const QPoint &pos) const
{
    Hit hit;
    const QWidget *viewport = m_view->viewport();
    const QPoint inViewport = viewport->mapFrom(this, pos);
    // A point on the viewport but below the last row is still a viewport hit, so it returns None
    // rather than falling through to the header test.
    if (viewport->isVisible() && viewport->rect().contains(inViewport)) {
        const QModelIndex index = m_view->indexAt(inViewport);
        if (index.isValid()) {
            hit.kind = Hit::Kind::Cell;
            hit.row = index.row();
            hit.column = index.column();
        }
        return hit;
    }
    const QHeaderView *header = m_view->horizontalHeader();
    const QPoint inHeader = header->viewport()->mapFrom(this, pos);
    if (header->isVisible() && header->viewport()->rect().contains(inHeader)) {
        hit.kind = Hit::Kind::Header;
        // Past the last section this is -1, with the kind still Header.
        hit.column = header->logicalIndexAt(inHeader);
    }
    return hit;
}

QString DataGrid::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The press is reported and then passed on, so the view still selects the clicked cell; a key
    // press is consumed only when searchKey takes it.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_view->viewport() || watched == m_view->horizontalHeader()->viewport())) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        Q_EMIT pressed(static_cast<QWidget *>(watched)->mapTo(this, mouse->position().toPoint()));
    } else if (event->type() == QEvent::KeyPress && watched == m_view) {
        return searchKey(static_cast<QKeyEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void DataGrid::showCurrentRow(int row)
{
    // While this is true, the selection changes made here do not travel back through
    // viewRowChanged to the model; the rollback clears it on every return path.
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    // Search text survives only a move to the row the search itself found.
    if (row != m_searchRow)
        m_searchText.clear();
    QItemSelectionModel *selection = m_view->selectionModel();
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0) {
        selection->clear();
        return;
    }
    // Keeps the focused column across row moves, falling back to the first column.
    int column = m_view->currentIndex().column();
    if (column < 0 || column >= m_model->columnCount())
        column = 0;
    const QModelIndex index = m_model->index(row, column);
    // The selection is set only when it differs, so no redundant selection signals are sent.
    if (selection->currentIndex() != index || !selection->isRowSelected(row))
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void DataGrid::viewRowChanged(int row)
{
    if (m_syncing || row < 0)
        return;
    try {
        // setCurrentRow may throw when the row being left cannot be posted; restoring the view and
        // reporting the error are deferred until the selection change now in progress has
        // finished.
        m_model->setCurrentRow(row);
    } catch (const std::exception &) {
        // The row being left could not be posted: the grid goes back to it, then says why.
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

bool DataGrid::searchKey(QKeyEvent *event)
{
    if (!m_incrementalSearch)
        return false;
    // Backspace and Esc belong to the search only while one is in progress; otherwise the view
    // handles them.
    if (event->key() == Qt::Key_Backspace && !m_searchText.isEmpty()) {
        m_searchText.chop(1);
        return true;
    }
    if (event->key() == Qt::Key_Escape && !m_searchText.isEmpty()) {
        m_searchText.clear();
        return true;
    }
    // Shortcuts with Ctrl, Alt or Meta are left to the view.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    // A leading space keeps its usual meaning; inside a search it is part of the text.
    if (m_searchText.isEmpty() && typed.at(0).isSpace())
        return false;
    // A character that matches no row is dropped, so the search text always names a row.
    search(m_searchText + typed);
    return true;
}

bool DataGrid::search(const QString &text)
{
    DataSet *set = dataSet();
    const int column = searchColumn();
    const int rows = m_model->rowCount();
    if (!set || !set->isActive() || column < 0 || rows == 0)
        return false;
    const LikePattern pattern = LikePattern::startingWith(text, true);
    // The search starts at the current record and wraps around; with 10 rows and current row 7 it
    // tests 7, 8, 9, then 0 to 6. Testing the current row first keeps the selection in place while
    // added letters still match it. A record index of -1 starts at 0.
    const int start = std::max(set->recordIndex(), 0);
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        if (!pattern.matches(cellText(row, column)))
            continue;
        // Set before the move, so the showCurrentRow the move triggers does not clear the search
        // text.
        m_searchRow = row;
        try {
            m_model->setCurrentRow(row);
        } catch (const std::exception &error) {
            ErrorReport::show(error, this);
            return false;
        }
        m_searchText = text;
        return true;
    }
    return false;
}

int DataGrid::searchColumn() const
{
    // Without columns there is nothing to search, and search() returns false.
    if (m_model->columnCount() == 0)
        return -1;
    const int column = m_view->currentIndex().column();
    return column >= 0 && column < m_model->columnCount() ? column : 0;
}
