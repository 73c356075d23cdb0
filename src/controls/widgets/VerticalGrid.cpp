/*
 * Shows one record of a data set as a two-column tree, with captions on the left and the current
 * row's values on the right, optionally nested under bold category rows. A DataSourceLink hands
 * each data set to bindDataSet, which routes the set's scroll, reset, state, row, field and
 * destroy signals to refresh. refresh decides once whether a record stands behind the view, and
 * showRow then rewrites each row's value cell according to its kind. The add methods show each new
 * row at once and keep it in m_rows, and clearRows empties both the list and the tree.
 */
#include "VerticalGrid.h"

#include "controls/data/DataSet.h"
#include "controls/data/DataSetModel.h"
#include "controls/widgets/DataGrid.h"

#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// This is the height of a picture cell in pixels; the width follows as four thirds of it.
constexpr int PictureHeight = 64;

} // namespace

VerticalGrid::VerticalGrid(QWidget *parent) : QWidget(parent)
{
    m_sourceLink = new DataSourceLink(this);
    // The link reports every new data set, including none, through bindDataSet.
    connect(m_sourceLink, &DataSourceLink::dataSetChanged, this, &VerticalGrid::bindDataSet);
    m_view = new QTreeWidget(this);
    m_view->setColumnCount(2);
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(false);
    // 64 * 4 / 3 is 85 in integer arithmetic, so pictures are fitted into an 85×64 box.
    m_view->setIconSize(QSize(PictureHeight * 4 / 3, PictureHeight));
    // The caption column sizes to its longest caption and the value column takes the rest of the
    // width.
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_view->header()->setStretchLastSection(true);
    // Focus given to the widget passes to the tree, so keyboard navigation works at once.
    setFocusProxy(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

VerticalGrid::~VerticalGrid() = default;

void VerticalGrid::setDataSource(DataSource *source)
{
    m_sourceLink->setDataSource(source);
}

void VerticalGrid::bindDataSet(DataSet *dataSet)
{
    // Disconnecting every link from the old set to this widget also drops the lambdas below,
    // because their context object is this.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::afterScroll, this, &VerticalGrid::refresh);
        connect(dataSet, &DataSet::rowsReset, this, &VerticalGrid::refresh);
        connect(dataSet, &DataSet::stateChanged, this, &VerticalGrid::refresh);
        // Only a change on the current record alters what is shown, so changes to other rows are
        // ignored.
        connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
            if (m_dataSet && row == m_dataSet->recordIndex())
                refresh();
        });
        // A row being inserted is not a shown row yet; its values are announced per field.
        connect(dataSet, &DataSet::fieldChanged, this, [this] {
            if (m_dataSet && m_dataSet->state() == DataSetState::Insert)
                refresh();
        });
        // m_dataSet is a QPointer, so after the set is destroyed it reads null and refresh blanks
        // every row.
        connect(dataSet, &QObject::destroyed, this, &VerticalGrid::refresh);
    }
    // refresh runs even for a null set, so values from the previous set do not linger.
    refresh();
}

void VerticalGrid::addCategory(const QString &caption)
{
    auto *item = new QTreeWidgetItem(m_view, {caption});
    item->setFirstColumnSpanned(true);
    // With only ItemIsEnabled the category cannot be selected; its caption spans both columns.
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    item->setBackground(0, palette().brush(QPalette::Button));
    item->setExpanded(true);
    // Rows added from now on nest under this category until another category is added or the rows
    // are cleared.
    m_category = item;
}

void VerticalGrid::addRow(const QString &field, const QString &caption)
{
    addFieldRow(Kind::Text, field, caption);
}

void VerticalGrid::addRow(const QString &field, const QString &caption, DataSetModel::DisplayMapper mapper)
{
    addFieldRow(Kind::Text, field, caption, nullptr, std::move(mapper));
}

void VerticalGrid::addCheckRow(const QString &field, const QString &caption)
{
    addFieldRow(Kind::Check, field, caption);
}

void VerticalGrid::addPictureRow(const QString &field, const QString &caption)
{
    addFieldRow(Kind::Picture, field, caption);
}

void VerticalGrid::addLookupRow(const QString &field, const QString &caption, DataSet *list,
                                const QString &keyField, const QString &listField)
{
    // The lookup list is a child of the grid, and its changed signal makes the shown key texts
    // refresh.
    auto *lookup = new LookupList(list, keyField, listField, this);
    connect(lookup, &LookupList::changed, this, &VerticalGrid::refresh);
    addFieldRow(Kind::Lookup, field, caption, lookup);
}

void VerticalGrid::addFieldRow(Kind kind, const QString &field, const QString &caption, LookupList *lookup,
                               DataSetModel::DisplayMapper mapper)
{
    // An empty caption shows the field name, and the value cell stays empty until showRow fills
    // it.
    const QStringList texts{caption.isEmpty() ? field : caption, QString()};
    auto *item = m_category ? new QTreeWidgetItem(m_category, texts) : new QTreeWidgetItem(m_view, texts);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
    Row row{kind, field, item, lookup, std::move(mapper)};
    // The row is shown at once with the current values, so a row added after binding needs no
    // extra refresh. The row is copied into m_rows afterwards.
    showRow(row, m_dataSet && m_dataSet->isActive());
    m_rows.push_back(row);
}

void VerticalGrid::clearRows()
{
    // Each row's lookup list is deleted here and m_view->clear() deletes the items. m_rows must
    // therefore be emptied in the same step so it keeps no pointers to them.
    for (const Row &row : m_rows)
        delete row.lookup;
    m_rows.clear();
    m_view->clear();
    // Resetting the category makes later rows top-level again.
    m_category = nullptr;
}

void VerticalGrid::refresh()
{
    // A record stands behind the view when the set is active and either sits on a row or is
    // inserting one, whatever its record index.
    const bool hasRow = m_dataSet && m_dataSet->isActive() &&
                        (m_dataSet->state() == DataSetState::Insert || m_dataSet->recordIndex() >= 0);
    for (const Row &row : m_rows)
        showRow(row, hasRow);
}

void VerticalGrid::showRow(const Row &row, bool hasRow)
{
    // index is -1 both without a record and for a field the set lacks, so in both cases the value
    // is an invalid QVariant.
    const int index = hasRow ? m_dataSet->fieldIndex(row.field) : -1;
    // A field the data set lacks stays empty, like a row with no record behind it.
    const QVariant value = index >= 0 ? m_dataSet->value(index) : QVariant();
    switch (row.kind) {
    case Kind::Text:
        // Without a record behind it the row is blank, whatever its wording.
        row.item->setText(1, row.mapper && index >= 0 ? row.mapper(value) : DataSetModel::displayText(value));
        break;
    case Kind::Lookup:
        row.item->setText(1, row.lookup->text(value));
        break;
    case Kind::Check:
        // A check row shows only a check state in column 1, so valueText returns an empty text for
        // it.
        row.item->setCheckState(1, DataSetModel::isCheckedValue(value) ? Qt::Checked : Qt::Unchecked);
        break;
    case Kind::Picture: {
        // Bytes that do not decode as an image, an empty value included, give a null image and
        // clear the icon.
        const QImage image = QImage::fromData(value.toByteArray());
        row.item->setIcon(1, image.isNull()
                                 ? QIcon()
                                 : QIcon(QPixmap::fromImage(image.scaled(
                                       m_view->iconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        break;
    }
    }
}

QTreeWidgetItem *VerticalGrid::rowItem(const QString &field) const
{
    for (const Row &row : m_rows) {
        // Fields match case-insensitively, and the first matching row wins when a field was added
        // twice.
        if (row.field.compare(field, Qt::CaseInsensitive) == 0)
            return row.item;
    }
    return nullptr;
}

QString VerticalGrid::valueText(const QString &field) const
{
    const QTreeWidgetItem *item = rowItem(field);
    // Column 1 holds the value text; an unknown field gives an empty string.
    return item ? item->text(1) : QString();
}
