#include "LookupComboBox.h"

#include "controls/data/DataSet.h"
#include "controls/data/DataSetTreeModel.h"
#include "controls/data/TurkishText.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace {

bool sameKey(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    return a == b;
}

// The list's rows in the order of the Turkish alphabet (Ç after C, I before İ, Ş after S).
class TurkishOrder : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const int order = m_collator.compare(left.data().toString(), right.data().toString());
        return order != 0 ? order < 0 : left.row() < right.row();
    }

private:
    QCollator m_collator = DataSetTree::collator();
};

} // namespace

// --- LookupComboBox ----------------------------------------------------------------

LookupComboBox::LookupComboBox(QWidget *parent) : QComboBox(parent), m_model(new DataSetModel(this))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // type-ahead follows Turkish case rules, which QCompleter does not know
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setModel(m_model);
    connect(m_model, &QAbstractItemModel::modelReset, this, &LookupComboBox::listReset);
    connect(this, &QComboBox::activated, this, &LookupComboBox::activatedByUser);
    connect(lineEdit(), &QLineEdit::textEdited, this, &LookupComboBox::typed);
}

void LookupComboBox::setListSource(DataSet *dataSet)
{
    m_model->setDataSet(dataSet);
    applyColumns();
}

DataSet *LookupComboBox::listSource() const
{
    return m_model->dataSet();
}

void LookupComboBox::setKeyField(const QString &field)
{
    m_keyField = field;
    listReset();
}

void LookupComboBox::setListFields(const QStringList &fields)
{
    m_listFields = fields;
    applyColumns();
}

void LookupComboBox::setListColumns(const QList<DataSetModel::Column> &columns)
{
    m_listColumns = columns;
    applyColumns();
}

void LookupComboBox::setEditValue(const QVariant &key)
{
    choose(rowOfKey(key), false);
}

QString LookupComboBox::text() const
{
    const int row = currentIndex();
    return row >= 0 ? itemText(row) : QString();
}

void LookupComboBox::clear()
{
    choose(-1, false);
}

void LookupComboBox::clearEntry()
{
    choose(-1, false);
    // Typed text that chose no row stays in the box otherwise.
    if (lineEdit() && !lineEdit()->text().isEmpty())
        lineEdit()->clear();
}

int LookupComboBox::rowOfKey(const QVariant &key) const
{
    const DataSet *dataSet = listSource();
    if (!dataSet || !dataSet->isActive() || !key.isValid() || key.isNull() ||
        dataSet->fieldIndex(m_keyField) < 0)
        return -1;
    const int row = dataSet->find(m_keyField, key);
    return row < count() ? shownRow(row) : -1;
}

void LookupComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (lineEdit())
        lineEdit()->setReadOnly(readOnly);
    if (readOnly)
        hidePopup();
}

void LookupComboBox::showPopup()
{
    if (m_readOnly)
        return;
    if (auto *table = qobject_cast<QTableView *>(view())) {
        // Wide enough for every column; the last one takes what is left.
        int width = table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth();
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const int content = qMax(static_cast<QAbstractItemView *>(table)->sizeHintForColumn(column),
                                     table->horizontalHeader()->sectionSizeHint(column));
            table->setColumnWidth(column, content);
            width += content;
        }
        table->setMinimumWidth(qMax(width, this->width()));
    } else {
        // A long name (a firm's full title, a whole survey question) is read whole in the
        // list, not cut in the middle where two branches of one firm differ; at most the screen wide.
        QAbstractItemView *list = view();
        int width = list->sizeHintForColumn(modelColumn()) + list->verticalScrollBar()->sizeHint().width() +
                    2 * list->frameWidth();
        if (const QScreen *ekran = screen())
            width = qMin(width, ekran->availableGeometry().width());
        list->setMinimumWidth(qMax(width, this->width()));
    }
    QComboBox::showPopup();
}

void LookupComboBox::hidePopup()
{
    const bool wasVisible = view()->isVisible();
    QComboBox::hidePopup();
    if (!wasVisible)
        return;
    // A choice made in the popup is reported right after the popup hides.
    m_popupClosing = true;
    QTimer::singleShot(0, this, [this] { m_popupClosing = false; });
}

void LookupComboBox::keyPressEvent(QKeyEvent *event)
{
    m_deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (m_readOnly) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            event->accept();
            return;
        default:
            break;
        }
    }
    QComboBox::keyPressEvent(event);
}

void LookupComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // Typed text that chose nothing (or only a prefix of the row) gives way to the chosen row.
    const QString chosen = text();
    if (lineEdit() && lineEdit()->text() != chosen)
        lineEdit()->setText(chosen);
    // A name longer than the box is read from its start once the box is left.
    if (lineEdit())
        lineEdit()->setCursorPosition(0);
}

void LookupComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void LookupComboBox::applyColumns()
{
    QList<DataSetModel::Column> columns = m_listColumns;
    if (columns.isEmpty()) {
        for (const QString &field : std::as_const(m_listFields))
            columns.append({field, QString()});
    }
    m_model->setColumns(columns);

    const bool table = columns.size() > 1;
    if (table && !qobject_cast<QTableView *>(view())) {
        auto *popup = new QTableView;
        popup->verticalHeader()->hide();
        popup->horizontalHeader()->setStretchLastSection(true);
        popup->horizontalHeader()->setHighlightSections(false);
        popup->setSelectionBehavior(QAbstractItemView::SelectRows);
        popup->setSelectionMode(QAbstractItemView::SingleSelection);
        popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
        popup->setShowGrid(false);
        popup->setWordWrap(false);
        popup->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        setView(popup);
    } else if (!table && qobject_cast<QTableView *>(view())) {
        setView(new QListView);
    }
    setModelColumn(textColumn());
    if (m_sorted)
        m_sorted->sort(textColumn());
    listReset();
}

void LookupComboBox::typed(const QString &text)
{
    if (m_readOnly)
        return;
    const bool deleting = std::exchange(m_deleting, false);
    QLineEdit *edit = lineEdit();
    if (text.isEmpty()) {
        choose(-1, true);
        return;
    }
    const LikePattern prefix = LikePattern::startingWith(text, true);
    int row = -1;
    for (int i = 0; i < count() && row < 0; ++i) {
        if (prefix.matches(itemText(i)))
            row = i;
    }
    choose(row, true); // the box shows the row's text: the typed text goes back in
    if (row < 0 || deleting) {
        edit->setText(text);
        return;
    }
    const QString full = itemText(row);
    edit->setText(full);
    edit->setCursorPosition(int(full.size()));
    edit->cursorBackward(true, int(full.size() - text.size()));
}

void LookupComboBox::activatedByUser(int row)
{
    choose(row, true);
    if (std::exchange(m_popupClosing, false))
        Q_EMIT closeUp();
}

void LookupComboBox::choose(int row, bool byUser)
{
    if (row != currentIndex())
        setCurrentIndex(row);
    const QVariant key = keyAt(row);
    const bool changed = !sameKey(key, m_key);
    m_key = key;
    if (!changed)
        return;
    Q_EMIT editValueChanged(key);
    if (byUser)
        Q_EMIT editValueEdited(key);
}

void LookupComboBox::listReset()
{
    // The combo box picks the first row after a reset; the chosen key decides instead.
    const int row = rowOfKey(m_key);
    setCurrentIndex(row);
    const bool lost = row < 0 && m_key.isValid();
    m_key = keyAt(row);
    if (lost)
        Q_EMIT editValueChanged(m_key);
}

QVariant LookupComboBox::keyAt(int row) const
{
    const DataSet *dataSet = listSource();
    if (!dataSet || row < 0 || row >= count())
        return {};
    const int column = dataSet->fieldIndex(m_keyField);
    return column < 0 ? QVariant() : dataSet->valueAt(dataSetRow(row), column);
}

void LookupComboBox::setSorted(bool sorted)
{
    if (sorted == isSorted())
        return;
    const QVariant key = m_key;
    if (sorted) {
        disconnect(m_model, &QAbstractItemModel::modelReset, this, &LookupComboBox::listReset);
        m_sorted = new TurkishOrder(this);
        // The combo box deletes a replaced model it is the parent of.
        m_model->setParent(m_sorted);
        m_sorted->setSourceModel(m_model);
        m_sorted->setDynamicSortFilter(true);
        setModel(m_sorted);
        // Told after the order is rebuilt, so the chosen key finds its new row; connected after
        // the combo box's own handlers, which pick the first row, so the chosen key has the last word.
        connect(m_sorted, &QAbstractItemModel::modelReset, this, &LookupComboBox::listReset);
        connect(m_sorted, &QAbstractItemModel::layoutChanged, this, &LookupComboBox::listReset);
    } else {
        m_model->setParent(this);
        m_sorted->setParent(nullptr);
        setModel(m_model);
        delete std::exchange(m_sorted, nullptr);
        connect(m_model, &QAbstractItemModel::modelReset, this, &LookupComboBox::listReset);
    }
    setModelColumn(textColumn());
    m_key = key;
    if (m_sorted)
        m_sorted->sort(textColumn());
    listReset();
}

int LookupComboBox::dataSetRow(int row) const
{
    if (!m_sorted || row < 0)
        return row;
    return m_sorted->mapToSource(m_sorted->index(row, 0)).row();
}

int LookupComboBox::shownRow(int dataSetRow) const
{
    if (!m_sorted || dataSetRow < 0)
        return dataSetRow;
    return m_sorted->mapFromSource(m_model->index(dataSetRow, 0)).row();
}

int LookupComboBox::textColumn() const
{
    const QString field = !m_listFields.isEmpty()    ? m_listFields.first()
                          : !m_listColumns.isEmpty() ? m_listColumns.first().field
                                                     : QString();
    return qMax(0, m_model->columnOfField(field));
}
