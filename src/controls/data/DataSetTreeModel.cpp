/*
 * Shapes a data set's rows into a parent/child tree and serves it to Qt tree views. Key::of turns
 * key and parent values into hashable keys, so integral numbers, whole money amounts and numeric
 * text are equal keys. build links each row to the first row holding its parent key. finish then
 * lifts cycles to the top level and packs children into one flat array with per-group starts,
 * ordered by an optional Turkish-collation rank. Index caches keys, parent rows and ranks once per
 * load, so each filter only maps shown rows onto them. DataSetTreeModel resets cheaply and shapes
 * the tree lazily on the first query; a changed row either reports dataChanged or, when its links
 * or sorted place no longer hold, triggers another reset.
 */
#include "DataSetTreeModel.h"

#include "DataSet.h"

#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

// Each row's place in the order of its sort key; rows with equal keys keep their order.
std::vector<int> ranksOf(const std::vector<QCollatorSortKey> &keys)
{
    // Starts as the identity permutation, so the sort below reorders row numbers rather than the
    // keys themselves.
    std::vector<int> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // stable_sort keeps equal sort keys in row order, so rows with the same text keep the order
    // the data set gives them.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    // Inverts the permutation: order lists rows by place, and rank gives each row its place. For
    // keys c, a, b on rows 0, 1, 2, order is 1, 2, 0 and rank becomes 2, 0, 1.
    std::vector<int> rank(keys.size());
    for (std::size_t place = 0; place < order.size(); ++place)
        rank[std::size_t(order[place])] = int(place);
    return rank;
}

} // namespace

// --- DataSetTree -------------------------------------------------------------

DataSetTree::Key DataSetTree::Key::of(const QVariant &value)
{
    // A default Key is Null; null keys are never hashed, and a null parent makes a row top level.
    Key key;
    if (!value.isValid() || value.isNull())
        return key;
    auto number = [&key](qint64 n) {
        key.kind = Kind::Number;
        key.number = n;
        return key;
    };
    auto text = [&key](QString t) {
        key.kind = Kind::Text;
        key.text = std::move(t);
        return key;
    };
    // Currency is a custom type, so it is recognised by its meta type before the switch on
    // built-in type ids.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const Currency currency = value.value<Currency>();
        // A whole amount becomes the same Number key as the equal integer, so a money key of
        // exactly 5 finds a child whose parent column holds 5; a fractional amount is keyed by its
        // SQL text.
        if (currency.units() % Currency::UnitsPerOne == 0)
            return number(currency.units() / Currency::UnitsPerOne);
        return text(currency.toSqlString());
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // An integral double such as 12.0 keys as the integer 12; any other double keys as its
        // 17-digit text, which keeps distinct doubles distinct.
        if (d == double(qint64(d)))
            return number(qint64(d));
        return text(QString::number(d, 'g', 17));
    }
    default: {
        // CHAR keys come padded, and a key typed as text should still find a numeric one.
        const QString trimmed = value.toString().trimmed();
        bool ok = false;
        const qint64 n = trimmed.toLongLong(&ok);
        // For example " 42 " keys as Number 42 and so equals an Int 42, while " A1 " keys as Text
        // "A1" after trimming.
        return ok ? number(n) : text(trimmed);
    }
    }
}

QCollator DataSetTree::collator()
{
    // Build sorts children with this collator and the model compares siblings with it, so both
    // agree on order. With numeric mode off, digits compare as characters, so "10" sorts before
    // "9".
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    collator.setNumericMode(false);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

DataSetTree DataSetTree::build(int rowCount, const ValueAt &keyAt, const ValueAt &parentAt,
                               const TextAt &sortTextAt)
{
    // A negative row count is treated as no rows.
    const int n = std::max(rowCount, 0);
    const std::size_t size = std::size_t(n);
    DataSetTree tree;
    tree.m_keys.reserve(size);
    tree.m_parentKeys.reserve(size);
    for (int row = 0; row < n; ++row) {
        tree.m_keys.push_back(Key::of(keyAt(row)));
        tree.m_parentKeys.push_back(Key::of(parentAt(row)));
    }

    // Backwards, so the first of rows sharing a key is the one children hang under.
    QHash<Key, int> nodeOfKey;
    nodeOfKey.reserve(n);
    // Example: rows 2 and 5 both hold key 7; row 5 is inserted first and row 2 then overwrites it,
    // so children of 7 hang under row 2.
    for (int row = n - 1; row >= 0; --row) {
        if (!tree.m_keys[std::size_t(row)].isNull())
            nodeOfKey.insert(tree.m_keys[std::size_t(row)], row);
    }

    tree.m_parent.assign(size, -1);
    for (std::size_t node = 0; node < size; ++node) {
        const Key &parentKey = tree.m_parentKeys[node];
        // A null parent or the number -1 marks a top-level row; a parent key that no row holds
        // also gives -1, through the default of value().
        if (parentKey.isNull() || (parentKey.kind == Key::Kind::Number && parentKey.number == -1))
            continue;
        tree.m_parent[node] = nodeOfKey.value(parentKey, -1);
    }

    std::vector<int> rank;
    // Without sort text the rank stays empty and finish keeps each group in row order.
    if (sortTextAt) {
        // Sort keys once per node: far cheaper than comparing texts through ICU n log n times.
        const QCollator turkish = collator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size);
        for (int node = 0; node < n; ++node)
            keys.push_back(turkish.sortKey(sortTextAt(node)));
        rank = ranksOf(keys);
    }
    tree.finish(rank);
    return tree;
}

void DataSetTree::finish(const std::vector<int> &rank)
{
    const int n = nodeCount();
    const std::size_t size = std::size_t(n);
    // A node is flagged only when its parent link is removed below for lying on a cycle.
    m_cut.assign(size, false);
    // Walks each chain of parents once; a chain that comes back onto itself is a cycle,
    // and each node on it is lifted to the top level.
    enum : quint8
    {
        Unseen,
        OnPath,
        Done
    };
    // Each node is walked once: OnPath while its chain is being followed, Done afterwards, which
    // keeps the whole pass linear.
    std::vector<quint8> state(size, Unseen);
    std::vector<int> path;
    for (int start = 0; start < n; ++start) {
        if (state[std::size_t(start)] != Unseen)
            continue;
        path.clear();
        int node = start;
        // Climbs parents until the top (-1) or a node already seen; reaching a node that is Done
        // from an earlier walk ends the climb with no cycle.
        while (node >= 0 && state[std::size_t(node)] == Unseen) {
            state[std::size_t(node)] = OnPath;
            path.push_back(node);
            node = m_parent[std::size_t(node)];
        }
        // Only the part of the path from the repeated node onward is the cycle; nodes before it
        // merely lead into it and keep their parents. With parents 0→1, 1→2 and 2→1, the path is
        // 0, 1, 2 and ends at 1, so nodes 1 and 2 become top level and node 0 stays under 1. A row
        // that is its own parent is a one-node cycle.
        if (node >= 0 && state[std::size_t(node)] == OnPath) {
            for (auto it = std::find(path.begin(), path.end(), node); it != path.end(); ++it) {
                m_parent[std::size_t(*it)] = -1;
                m_cut[std::size_t(*it)] = true;
            }
        }
        for (int visited : path)
            state[std::size_t(visited)] = Done;
    }

    // Children grouped by parent (the top level is group n), in row order.
    auto groupOf = [&](int node) {
        return m_parent[std::size_t(node)] < 0 ? n : m_parent[std::size_t(node)];
    };
    // Counting sort into a flat layout: group g's children fill m_children from m_childStart[g] up
    // to m_childStart[g+1]. Counts go one slot up, and a prefix sum turns them into starts. For
    // parents -1, 0, 0 the counts are 0, 2, 0, 0, 1 and the starts 0, 2, 2, 2, 3. Node 0's
    // children take slots 0 and 1, and the top level (group 3) takes slot 2.
    m_childStart.assign(size + 2, 0);
    for (int node = 0; node < n; ++node)
        ++m_childStart[std::size_t(groupOf(node)) + 1];
    for (std::size_t group = 1; group < m_childStart.size(); ++group)
        m_childStart[group] += m_childStart[group - 1];
    m_children.resize(size);
    {
        // fill holds each group's next free slot; visiting nodes in ascending order leaves every
        // group in row order.
        std::vector<int> fill(m_childStart.begin(), m_childStart.end() - 1);
        for (int node = 0; node < n; ++node)
            m_children[std::size_t(fill[std::size_t(groupOf(node))]++)] = node;
    }

    // Ranks are distinct, so an unstable sort still yields one order: the sort-key order of the
    // group's rows.
    if (!rank.empty()) {
        for (std::size_t group = 0; group + 1 < m_childStart.size(); ++group) {
            const auto first = m_children.begin() + m_childStart[group];
            const auto last = m_children.begin() + m_childStart[group + 1];
            if (last - first > 1)
                std::sort(first, last, [&rank](int a, int b) { return rank[std::size_t(a)] < rank[std::size_t(b)]; });
        }
    }

    // A node's position is its index within its parent's group, which is the row the model reports
    // for it.
    m_position.assign(size, 0);
    for (std::size_t group = 0; group + 1 < m_childStart.size(); ++group) {
        for (int i = m_childStart[group]; i < m_childStart[group + 1]; ++i)
            m_position[std::size_t(m_children[std::size_t(i)])] = i - m_childStart[group];
    }
}

DataSetTree DataSetTree::build(const DataSet &dataSet, const QString &keyField, const QString &parentField,
                               const QString &sortField)
{
    const int keyColumn = dataSet.fieldIndex(keyField);
    const int parentColumn = dataSet.fieldIndex(parentField);
    // The sort column is looked up, and its text read, only when a sort field is given.
    const int sortColumn = sortField.isEmpty() ? -1 : dataSet.fieldIndex(sortField);
    TextAt sortText;
    if (!sortField.isEmpty())
        sortText = [&](int row) { return DataSetModel::displayText(dataSet.valueAt(row, sortColumn)); };
    // Values are read through valueAt, so the tree covers the rows the data set currently shows,
    // with node i as shown row i.
    return build(
        dataSet.recordCount(), [&](int row) { return dataSet.valueAt(row, keyColumn); },
        [&](int row) { return dataSet.valueAt(row, parentColumn); }, sortText);
}

DataSetTree::Index DataSetTree::Index::prepare(const DataSet &dataSet, const QString &keyField,
                                              const QString &parentField, const QString &sortField)
{
    Index index;
    const int keyColumn = dataSet.fieldIndex(keyField);
    const int parentColumn = dataSet.fieldIndex(parentField);
    const int sortColumn = sortField.isEmpty() ? -1 : dataSet.fieldIndex(sortField);
    // The index covers every loaded row, not just those a filter shows, so one index serves every
    // filter of the same load.
    const int n = dataSet.loadedRowCount();
    const std::size_t size = std::size_t(n);
    index.m_rowCount = n;
    index.m_keys.reserve(size);
    index.m_parentKeys.reserve(size);
    for (int row = 0; row < n; ++row) {
        index.m_keys.push_back(Key::of(dataSet.loadedValue(row, keyColumn)));
        index.m_parentKeys.push_back(Key::of(dataSet.loadedValue(row, parentColumn)));
    }
    QHash<Key, int> rowOfKey;
    rowOfKey.reserve(n);
    // Walking backward leaves each key mapped to its first loaded row. Meeting a key a second time
    // records that keys repeat, and build then hashes again over the shown rows.
    for (int row = n - 1; row >= 0; --row) {
        const Key &key = index.m_keys[std::size_t(row)];
        if (key.isNull())
            continue;
        if (rowOfKey.contains(key))
            index.m_uniqueKeys = false;
        rowOfKey.insert(key, row);
    }
    index.m_parentRow.assign(size, -1);
    for (std::size_t row = 0; row < size; ++row) {
        const Key &parentKey = index.m_parentKeys[row];
        if (parentKey.isNull() || (parentKey.kind == Key::Kind::Number && parentKey.number == -1))
            continue;
        // Parent links are kept as loaded-row numbers; build maps them to shown nodes for each
        // filter.
        index.m_parentRow[row] = rowOfKey.value(parentKey, -1);
    }
    if (!sortField.isEmpty()) {
        const QCollator turkish = collator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size);
        for (int row = 0; row < n; ++row)
            keys.push_back(turkish.sortKey(DataSetModel::displayText(dataSet.loadedValue(row, sortColumn))));
        // Ranks over all loaded rows keep their relative order for any subset, so a filtered group
        // sorted by them matches sorting its own texts.
        index.m_rank = ranksOf(keys);
    }
    return index;
}

DataSetTree DataSetTree::build(const DataSet &dataSet, const Index &index)
{
    // Nodes are the shown rows; loadedRow maps each one to its row in the load, through which
    // keys, parents and ranks are read.
    const int n = dataSet.recordCount();
    const std::size_t size = std::size_t(n);
    DataSetTree tree;
    tree.m_keys.reserve(size);
    tree.m_parentKeys.reserve(size);
    std::vector<int> loaded(size);
    for (int node = 0; node < n; ++node) {
        loaded[std::size_t(node)] = dataSet.loadedRow(node);
        tree.m_keys.push_back(index.m_keys[std::size_t(loaded[std::size_t(node)])]);
        tree.m_parentKeys.push_back(index.m_parentKeys[std::size_t(loaded[std::size_t(node)])]);
    }
    tree.m_parent.assign(size, -1);
    if (index.m_uniqueKeys) {
        // A parent is the node of its loaded row, when that row is shown.
        std::vector<int> nodeOfLoaded(std::size_t(index.m_rowCount), -1);
        for (int node = 0; node < n; ++node)
            nodeOfLoaded[std::size_t(loaded[std::size_t(node)])] = node;
        for (std::size_t node = 0; node < size; ++node) {
            const int parentRow = index.m_parentRow[std::size_t(loaded[node])];
            // A parentRow of -1 means no parent. A parent row the filter hides finds -1 in
            // nodeOfLoaded, so its child becomes top level.
            tree.m_parent[node] = parentRow < 0 ? -1 : nodeOfLoaded[std::size_t(parentRow)];
        }
    } else {
        // Rows sharing a key: children hang under the first of them that is shown.
        QHash<Key, int> nodeOfKey;
        nodeOfKey.reserve(n);
        // With repeated keys, the first shown row holding a key depends on the filter, so the
        // loaded-row links cannot be reused and keys are hashed again over the shown nodes.
        for (int node = n - 1; node >= 0; --node) {
            if (!tree.m_keys[std::size_t(node)].isNull())
                nodeOfKey.insert(tree.m_keys[std::size_t(node)], node);
        }
        for (std::size_t node = 0; node < size; ++node) {
            const Key &parentKey = tree.m_parentKeys[node];
            if (parentKey.isNull() || (parentKey.kind == Key::Kind::Number && parentKey.number == -1))
                continue;
            tree.m_parent[node] = nodeOfKey.value(parentKey, -1);
        }
    }
    std::vector<int> rank;
    // Each node takes the rank of its loaded row; an index without ranks leaves rows in their
    // shown order.
    if (!index.m_rank.empty()) {
        rank.resize(size);
        for (std::size_t node = 0; node < size; ++node)
            rank[node] = index.m_rank[std::size_t(loaded[node])];
    }
    tree.finish(rank);
    return tree;
}

int DataSetTree::childCount(int node) const
{
    // A default-built tree has no groups at all, not even the top level, so every count is 0.
    if (m_childStart.empty())
        return 0;
    // Node -1 maps to group n, the top level, which sits after the per-node groups.
    const std::size_t group = node < 0 ? m_parent.size() : std::size_t(node);
    return m_childStart[group + 1] - m_childStart[group];
}

int DataSetTree::child(int node, int position) const
{
    const std::size_t group = node < 0 ? m_parent.size() : std::size_t(node);
    return m_children[std::size_t(m_childStart[group] + position)];
}

bool DataSetTree::sameLinks(int node, const QVariant &key, const QVariant &parent) const
{
    // Both sides go through Key::of, so a value that changed only in form, such as 5 becoming "5",
    // still counts as the same link.
    return Key::of(key) == m_keys[std::size_t(node)] && Key::of(parent) == m_parentKeys[std::size_t(node)];
}

// --- DataSetTreeModel --------------------------------------------------------

DataSetTreeModel::DataSetTreeModel(QObject *parent)
    : QAbstractItemModel(parent), m_collator(DataSetTree::collator())
{
}

DataSetTreeModel::~DataSetTreeModel() = default;

DataSet *DataSetTreeModel::dataSet() const
{
    return m_dataSet;
}

void DataSetTreeModel::setDataSet(DataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Drops every connection from the old data set to this model before following the new one.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    // The index describes the previous data set's rows, so it must be prepared again.
    m_indexValid = false;
    if (dataSet) {
        connect(dataSet, &DataSet::rowsReset, this, &DataSetTreeModel::rebuild);
        connect(dataSet, &DataSet::rowChanged, this, &DataSetTreeModel::dataSetRowChanged);
        connect(dataSet, &DataSet::afterScroll, this, &DataSetTreeModel::dataSetScrolled);
        // m_dataSet is a QPointer, so after destruction it reads null and the rebuild leaves an
        // empty model.
        connect(dataSet, &QObject::destroyed, this, &DataSetTreeModel::rebuild);
    }
    rebuild();
}

void DataSetTreeModel::setTreeFields(const QString &keyField, const QString &parentField,
                                     const QString &displayField, const QString &caption)
{
    m_keyField = keyField;
    m_parentField = parentField;
    m_display.field = displayField;
    m_display.caption = caption;
    // New key or parent fields change every row's key, so the prepared index is stale.
    m_indexValid = false;
    rebuild();
}

void DataSetTreeModel::setExtraColumns(const QList<Column> &columns)
{
    // Extra columns do not shape the tree, so the index stays valid and only the columns are
    // resolved again.
    m_extraColumns = columns;
    rebuild();
}

void DataSetTreeModel::setSorted(bool sorted)
{
    if (m_sorted == sorted)
        return;
    m_sorted = sorted;
    // The index holds ranks only when sorting is on, so switching it needs a fresh index.
    m_indexValid = false;
    rebuild();
}

DataSetTreeModel::Shown DataSetTreeModel::resolve(const QString &field, const QString &caption) const
{
    Shown shown;
    shown.field = field;
    // An empty caption falls back to the field name; an unknown field or a missing data set leaves
    // index -1 and type Unknown.
    shown.caption = caption.isEmpty() ? field : caption;
    shown.index = m_dataSet ? m_dataSet->fieldIndex(field) : -1;
    if (shown.index >= 0)
        shown.type = m_dataSet->column(shown.index).type;
    return shown;
}

void DataSetTreeModel::rebuild()
{
    beginResetModel();
    // The tree is emptied and marked unbuilt inside the reset; the next query from a view shapes
    // it through ensureBuilt.
    m_tree = DataSetTree();
    m_built = false;
    m_keyIndex = m_dataSet ? m_dataSet->fieldIndex(m_keyField) : -1;
    m_parentIndex = m_dataSet ? m_dataSet->fieldIndex(m_parentField) : -1;
    m_shown.clear();
    m_shown.push_back(resolve(m_display.field, m_display.caption));
    for (const Column &column : m_extraColumns)
        m_shown.push_back(resolve(column.field, column.caption));
    endResetModel();
    // Indexes from before the reset are invalid, so views are told the current row again.
    if (m_dataSet && m_dataSet->isActive())
        Q_EMIT currentRowChanged(m_dataSet->recordIndex());
}

void DataSetTreeModel::ensureBuilt() const
{
    if (m_built)
        return;
    // Set before the null check, so with no data set the empty tree is kept without another
    // attempt on each query.
    m_built = true;
    if (!m_dataSet)
        return;
    // The keys, parents and Turkish order of the loaded rows are worked out once per load;
    // each filter of that load only picks its rows out of them.
    if (!m_indexValid || m_indexLoad != m_dataSet->loadGeneration()) {
        m_index = DataSetTree::Index::prepare(*m_dataSet, m_keyField, m_parentField,
                                              m_sorted ? m_display.field : QString());
        // The load generation is recorded so a later load is noticed and the index prepared anew.
        m_indexLoad = m_dataSet->loadGeneration();
        m_indexValid = true;
    }
    m_tree = DataSetTree::build(*m_dataSet, m_index);
}

bool DataSetTreeModel::structureHolds(int row) const
{
    // A changed key or parent moves the row in the tree, so the structure no longer holds.
    if (!m_tree.sameLinks(row, m_dataSet->valueAt(row, m_keyIndex), m_dataSet->valueAt(row, m_parentIndex)))
        return false;
    if (!m_sorted)
        return true;
    // Siblings are already in order, so the row still fits if it sorts neither before its previous
    // sibling nor after its next one. With siblings Ali, Can and Ece, changing Can to Zeynep
    // compares greater than Ece and forces a rebuild.
    const int parent = m_tree.parent(row);
    const int position = m_tree.position(row);
    const QString text = DataSetModel::displayText(m_dataSet->valueAt(row, m_shown[0].index));
    auto textOf = [&](int node) {
        return DataSetModel::displayText(m_dataSet->valueAt(node, m_shown[0].index));
    };
    if (position > 0 && m_collator.compare(textOf(m_tree.child(parent, position - 1)), text) > 0)
        return false;
    if (position + 1 < m_tree.childCount(parent) &&
        m_collator.compare(text, textOf(m_tree.child(parent, position + 1))) > 0)
        return false;
    return true;
}

void DataSetTreeModel::dataSetRowChanged(int row)
{
    // Not shaped yet: it will be from the rows as they are then.
    if (!m_built || row < 0 || row >= m_tree.nodeCount())
        return;
    // While a row is typed into, it stays where it is; once posted it moves if it must.
    if (m_dataSet->state() == DataSetState::Browse && !structureHolds(row)) {
        rebuild();
        return;
    }
    // Only this row's cells changed, so all its columns are reported without a reset.
    Q_EMIT dataChanged(indexForRow(row, 0), indexForRow(row, columnCount() - 1));
}

void DataSetTreeModel::dataSetScrolled()
{
    Q_EMIT currentRowChanged(m_dataSet->recordIndex());
}

void DataSetTreeModel::setCurrentRow(int row)
{
    // Nothing happens for a closed data set, a negative row, or the row that is already current.
    if (!m_dataSet || !m_dataSet->isActive() || row < 0 || row == m_dataSet->recordIndex())
        return;
    m_dataSet->moveTo(row);
}

QModelIndex DataSetTreeModel::indexForRow(int dataSetRow, int column) const
{
    ensureBuilt();
    if (dataSetRow < 0 || dataSetRow >= m_tree.nodeCount() || column < 0 || column >= columnCount())
        return {};
    // The index's row is the node's position among its siblings; the internal id carries the
    // data-set row, so the other calls can find the node again.
    return createIndex(m_tree.position(dataSetRow), column, quintptr(dataSetRow));
}

int DataSetTreeModel::dataSetRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    // Indexes from other models are refused; for this model the internal id is the data-set row
    // given to createIndex.
    return static_cast<int>(index.internalId());
}

QModelIndex DataSetTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only column 0 carries children.
    if (row < 0 || column < 0 || column >= columnCount() || (parent.isValid() && parent.column() != 0))
        return {};
    ensureBuilt();
    // An invalid parent stands for the top level, node -1.
    const int parentNode = parent.isValid() ? dataSetRow(parent) : -1;
    if (row >= m_tree.childCount(parentNode))
        return {};
    return createIndex(row, column, quintptr(m_tree.child(parentNode, row)));
}

QModelIndex DataSetTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    ensureBuilt();
    const int parentNode = m_tree.parent(dataSetRow(child));
    if (parentNode < 0)
        return {};
    // A parent's index is always in column 0, at the parent's position within its own group.
    return createIndex(m_tree.position(parentNode), 0, quintptr(parentNode));
}

int DataSetTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    ensureBuilt();
    return m_tree.childCount(parent.isValid() ? dataSetRow(parent) : -1);
}

int DataSetTreeModel::columnCount(const QModelIndex &) const
{
    // The display column plus one per extra column.
    return static_cast<int>(m_shown.size());
}

QVariant DataSetTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataSet || index.column() >= columnCount())
        return {};
    const int row = dataSetRow(index);
    ensureBuilt();
    // An index from before the last rebuild may name a row the new tree no longer has.
    if (row >= m_tree.nodeCount())
        return {};
    const Shown &shown = m_shown[std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return DataSetModel::displayText(m_dataSet->valueAt(row, shown.index));
    case Qt::EditRole:
    case RawValueRole:
        return m_dataSet->valueAt(row, shown.index);
    case Qt::TextAlignmentRole:
        // Numeric columns are right-aligned and all others left-aligned, both centred vertically.
        return int((DataSetModel::isNumeric(shown.type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_shown[std::size_t(section)].caption;
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Items can be selected but are never editable through this model.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
