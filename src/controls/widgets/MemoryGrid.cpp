/*
 * A read-only table view over a MemoryTable, seen through an identity proxy that takes captions,
 * display text and alignment from the column list, with a painted footer strip under it. setTable
 * and setColumns both end in layoutColumns, which orders and hides header sections by the column
 * list, sizes the columns and rebuilds merged spans. A model reset repeats that layout, while
 * inserted rows only resize and re-merge. The footer repaints whenever a section resizes or moves,
 * the horizontal scroll changes, the viewport resizes or the rows change, so its cells stay lined
 * up under their columns.
 */
#include "MemoryGrid.h"

#include "controls/data/MemoryTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

// Captions and display texts of the shown columns; the table's own columns underneath.
class MemoryGrid::Proxy : public QIdentityProxyModel
{
public:
    explicit Proxy(MemoryGrid *grid) : QIdentityProxyModel(grid), m_grid(grid) {}

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Display text is built from the stored EditRole value, not from the source's own
        // DisplayRole: a column's display function wins, otherwise defaultText formats it.
        if (role == Qt::DisplayRole) {
            const Column *column = columnOf(index.column());
            const QVariant raw = QIdentityProxyModel::data(index, Qt::EditRole);
            if (column && column->display)
                return column->display(raw);
            return defaultText(raw);
        }
        if (role == Qt::TextAlignmentRole) {
            const QVariant raw = QIdentityProxyModel::data(index, Qt::EditRole);
            const Column *column = columnOf(index.column());
            if (column && column->alignment)
                return QVariant(column->alignment | Qt::AlignVCenter);
            // With no alignment set, a non-string value without a display function is
            // right-aligned; a column with a display function falls through to left, as do null
            // values.
            if (column && !column->display && raw.isValid() && raw.typeId() != QMetaType::QString)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (const Column *column = columnOf(section))
                return column->caption;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Clearing the editable flag keeps cells read-only even if the view's edit triggers are
        // changed later.
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }

    // Maps a table column to its entry in m_columns by field name, case-insensitively; the first
    // match wins. The pointer points into m_columns and stays valid only until setColumns replaces
    // the list. A null result is what makes layoutColumns hide the section.
    const Column *columnOf(int tableColumn) const
    {
        if (!m_grid->m_table)
            return nullptr;
        const QString name = m_grid->m_table->fieldDef(tableColumn).name;
        for (const Column &column : m_grid->m_columns)
            if (column.field.compare(name, Qt::CaseInsensitive) == 0)
                return &column;
        return nullptr;
    }

    static QString defaultText(const QVariant &value)
    {
        // Null or invalid values show as empty text.
        if (!value.isValid() || value.isNull())
            return {};
        QLocale locale;
        // Integers and doubles drop group separators, so 12345 shows as "12345"; doubles keep up
        // to 15 significant digits, so 0.1 shows as "0.1".
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            return locale.toString(value.toLongLong());
        case QMetaType::Double:
            return locale.toString(value.toDouble(), 'g', 15);
        default:
            break;
        }
        // Currency is tested after the switch because its type id is a registered runtime id, not
        // a case constant. It is written with two fixed decimals by a fresh QLocale without
        // OmitGroupSeparator, so 1234.5 gets the locale's grouping and "50" decimals.
        if (value.typeId() == qMetaTypeId<Currency>())
            return QLocale().toString(value.value<Currency>().toDouble(), 'f', 2);
        return value.toString();
    }

private:
    MemoryGrid *m_grid;
};

// The summary strip under the records, its cells under the columns they sum.
class MemoryGrid::Footer : public QWidget
{
public:
    explicit Footer(MemoryGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("footer"));
        // One line of text plus 8 pixels of padding.
        setMinimumHeight(fontMetrics().height() + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const QTableView *view = m_grid->m_view;
        const QHeaderView *header = view->horizontalHeader();
        // The viewport's x within the grid minus the footer's own x: adding it to
        // sectionViewportPosition, which already accounts for the horizontal scroll, places each
        // cell in footer coordinates right under its section.
        const int offset = view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - pos().x();
        for (int i = 0; i < m_grid->m_footer.size(); ++i) {
            // Footer items are found by field name; a field missing from the table, or a hidden
            // column, gets no cell.
            const int column = m_grid->m_table ? m_grid->m_table->fieldIndex(m_grid->m_footer.at(i).field) : -1;
            if (column < 0 || header->isSectionHidden(column))
                continue;
            // Each cell spans the footer's full height under its section; the frame is inset a
            // little and the text is right-aligned with a few pixels of margin.
            const QRect cell(offset + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                             height());
            painter.setPen(palette().mid().color());
            painter.drawRect(cell.adjusted(1, 2, -2, -3));
            painter.setPen(palette().windowText().color());
            painter.drawText(cell.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, m_grid->footerText(i));
        }
    }

private:
    MemoryGrid *m_grid;
};

// Rows are selected whole, one at a time, and stay in table order, which is the order mergeCells
// computes its spans on.
MemoryGrid::MemoryGrid(QWidget *parent) : QWidget(parent)
{
    m_proxy = new Proxy(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setModel(m_proxy);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSortingEnabled(false);
    m_view->verticalHeader()->hide();
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_footerBar = new Footer(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footerBar);

    // Every change that can move a section horizontally repaints the footer.
    auto repaintFooter = [this] { m_footerBar->update(); };
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, repaintFooter);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this, repaintFooter);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
    // Inserted rows leave column order and visibility as they are, so only widths and spans are
    // redone.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this] {
        // A short list: every column as wide as what it shows.
        m_view->resizeColumnsToContents();
        mergeCells();
        m_footerBar->update();
    });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        layoutColumns();
        m_footerBar->update();
    });
    // Resizes of the viewport come through eventFilter: a width change, such as a scrollbar
    // appearing, shifts sections without any header signal.
    m_view->viewport()->installEventFilter(this);
}

void MemoryGrid::setTable(MemoryTable *table)
{
    m_table = table;
    m_proxy->setSourceModel(table);
    layoutColumns();
}

void MemoryGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    layoutColumns();
}

void MemoryGrid::setFooter(const QList<FooterItem> &items)
{
    m_footer = items;
    m_footerBar->update();
}

void MemoryGrid::layoutColumns()
{
    if (!m_table)
        return;
    QHeaderView *header = m_view->horizontalHeader();
    // Shown fields in the order of the column list, the others hidden.
    int visual = 0;
    // Each listed field is moved to the next visual position. Fields missing from the table are
    // skipped and use no position. Example: columns [B, A] over fields A, B, C give B at 0 and A
    // at 1, while C stays at 2 and is hidden below.
    for (const Column &column : std::as_const(m_columns)) {
        const int logical = m_table->fieldIndex(column.field);
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), visual++);
    }
    // A field without an entry in the column list is hidden.
    for (int i = 0; i < m_table->fieldCount(); ++i)
        header->setSectionHidden(i, !m_proxy->columnOf(i));
    m_view->resizeColumnsToContents();
    mergeCells();
}

void MemoryGrid::mergeCells()
{
    if (!m_table)
        return;
    // Old spans are cleared first, since row values may have changed since the last merge.
    m_view->clearSpans();
    for (const Column &column : std::as_const(m_columns)) {
        if (!column.mergeEqual)
            continue;
        const int logical = m_table->fieldIndex(column.field);
        if (logical < 0)
            continue;
        int start = 0;
        const int rows = m_table->recordCount();
        // Walks runs of equal values. row == rows works as a sentinel that closes the last run.
        // Example: values x, x, y give no break at row 1, a span of 2 from row 0 when row 2
        // differs, then a run of 1 at row 3 that gets no span. An empty table never enters the
        // loop.
        for (int row = 1; row <= rows; ++row) {
            if (row < rows && m_table->value(row, logical) == m_table->value(start, logical))
                continue;
            if (row - start > 1)
                m_view->setSpan(start, logical, row - start, 1);
            start = row;
        }
    }
}

std::optional<double> MemoryGrid::footerValue(int index) const
{
    // Null for an index out of range, no table, or an item with sum off; otherwise the table's sum
    // of the field.
    if (index < 0 || index >= m_footer.size() || !m_table || !m_footer.at(index).sum)
        return std::nullopt;
    return m_table->sum(m_footer.at(index).field);
}

QString MemoryGrid::footerText(int index) const
{
    if (index < 0 || index >= m_footer.size())
        return {};
    const FooterItem &item = m_footer.at(index);
    const std::optional<double> value = footerValue(index);
    // A text function gets the value even when it is null, so it decides what an empty summary
    // shows.
    if (item.text)
        return item.text(value);
    return value ? QLocale().toString(*value, 'g', 15) : QString();
}

QString MemoryGrid::cellText(int row, int column) const
{
    if (!m_table || column < 0 || column >= m_columns.size())
        return {};
    // `column` indexes the column list, not the table; the proxy's DisplayRole returns the same
    // text the view paints.
    const int logical = m_table->fieldIndex(m_columns.at(column).field);
    return m_proxy->data(m_proxy->index(row, logical), Qt::DisplayRole).toString();
}

int MemoryGrid::currentRow() const
{
    return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
}

void MemoryGrid::setCurrentRow(int row)
{
    // A row out of range, or no table, clears the current index instead of failing.
    if (!m_table || row < 0 || row >= m_table->recordCount()) {
        m_view->setCurrentIndex({});
        return;
    }
    // The current cell goes in the leftmost visual column, so selection and scrolling follow the
    // shown order.
    const QModelIndex index = m_proxy->index(row, m_view->horizontalHeader()->logicalIndex(0));
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

bool MemoryGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        m_footerBar->update();
    return QWidget::eventFilter(watched, event);
}
