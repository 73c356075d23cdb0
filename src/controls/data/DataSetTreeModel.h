#pragma once

#include "controls/data/DataSetModel.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QHashFunctions>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class DataSet;

// The shape of a tree over the rows of a data set, built from a key and a parent column:
// node i is shown row i. A row whose parent is null, -1 or no row's key is top level, and
// so is a row that is its own ancestor. Built in linear time with a hash from key to node,
// or from an index prepared once per load.
class DataSetTree
{
public:
    using ValueAt = std::function<QVariant(int row)>;
    using TextAt = std::function<QString(int row)>;

    DataSetTree() = default;

    // Children keep the rows' order, or follow `sortTextAt` under Turkish collation
    // (case-insensitive, digits as characters) when it is given.
    static DataSetTree build(int rowCount, const ValueAt &keyAt, const ValueAt &parentAt,
                             const TextAt &sortTextAt = {});
    // Over the rows a data set shows; sorted by the display text of `sortField` unless empty.
    static DataSetTree build(const DataSet &dataSet, const QString &keyField, const QString &parentField,
                             const QString &sortField = {});
    // The collator children are sorted with.
    static QCollator collator();

    class Index;
    // Over the rows the data set shows, from an index of its current load.
    static DataSetTree build(const DataSet &dataSet, const Index &index);

    int nodeCount() const { return static_cast<int>(m_parent.size()); }
    // Node -1 stands for the invisible top of the tree.
    int childCount(int node) const;
    int child(int node, int position) const;
    int parent(int node) const { return m_parent[std::size_t(node)]; }
    int position(int node) const { return m_position[std::size_t(node)]; }
    // Top level only because it was its own ancestor.
    bool wasCut(int node) const { return m_cut[std::size_t(node)]; }
    // Whether the node still has the key and parent the tree was built from.
    bool sameLinks(int node, const QVariant &key, const QVariant &parent) const;

private:
    // Lifts cycles to the top level, groups children and orders each group by `rank`
    // (per node; empty keeps the rows' order).
    void finish(const std::vector<int> &rank);

    // A key as the hash sees it: integral numbers (also written as text) compare as numbers.
    struct Key
    {
        enum class Kind : quint8
        {
            Null,
            Number,
            Text
        };
        Kind kind = Kind::Null;
        qint64 number = 0;
        QString text;

        static Key of(const QVariant &value);
        bool isNull() const { return kind == Kind::Null; }
        friend bool operator==(const Key &a, const Key &b)
        {
            return a.kind == b.kind && a.number == b.number && a.text == b.text;
        }
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return key.kind == Kind::Text ? ::qHash(key.text, seed) : ::qHash(key.number, seed);
        }
    };

public:
    // What trees over a data set's loaded rows share, prepared once per load: each
    // row's key, its parent's row and its place in the Turkish order. A tree over
    // the rows a filter shows is then shaped without hashing or comparing texts.
    class Index
    {
    public:
        static Index prepare(const DataSet &dataSet, const QString &keyField, const QString &parentField,
                             const QString &sortField = {});

    private:
        friend class DataSetTree;
        int m_rowCount = 0;
        bool m_uniqueKeys = true;
        std::vector<Key> m_keys;       // per loaded row
        std::vector<Key> m_parentKeys; // per loaded row
        std::vector<int> m_parentRow;  // loaded row of the parent, -1 for none
        std::vector<int> m_rank;       // place in the sort order; empty when unsorted
    };

private:
    std::vector<Key> m_keys;
    std::vector<Key> m_parentKeys;
    std::vector<int> m_parent;
    std::vector<int> m_position;
    std::vector<bool> m_cut;
    std::vector<int> m_childStart; // per node, then the top level; one past the end last
    std::vector<int> m_children;   // grouped by parent in m_childStart's order
};

// A data set's rows as a tree for tree views: column 0 shows the display field, extra
// columns follow. Rebuilt when the data set's rows are reset or a posted row moves.
class DataSetTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using Column = DataSetModel::Column;
    enum Role
    {
        RawValueRole = DataSetModel::RawValueRole,
    };

    explicit DataSetTreeModel(QObject *parent = nullptr);
    ~DataSetTreeModel() override;

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const;

    // The columns that shape the tree and the one shown in it (under `caption`, or its name).
    void setTreeFields(const QString &keyField, const QString &parentField, const QString &displayField,
                       const QString &caption = {});
    QString keyField() const { return m_keyField; }
    QString parentField() const { return m_parentField; }
    QString displayField() const { return m_display.field; }
    void setExtraColumns(const QList<Column> &columns);
    QList<Column> extraColumns() const { return m_extraColumns; }
    // Children in Turkish alphabetical order of the display text; off keeps the rows' order.
    void setSorted(bool sorted);
    bool isSorted() const { return m_sorted; }

    QModelIndex indexForRow(int dataSetRow, int column = 0) const;
    // The data set's row (as shown) behind an index, -1 for an invalid one.
    int dataSetRow(const QModelIndex &index) const;
    const DataSetTree &tree() const
    {
        ensureBuilt();
        return m_tree;
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The data set's current row (as shown), on each scroll and after each rebuild.
    void currentRowChanged(int row);

public Q_SLOTS:
    // Makes `row` the data set's current row; throws what DataSet::moveTo throws.
    void setCurrentRow(int row);

private:
    struct Shown
    {
        QString field;
        QString caption;
        int index = -1;
        SqlType type = SqlType::Unknown;
    };

    void rebuild();
    // The tree is shaped when first asked for, not on every reset of the rows.
    void ensureBuilt() const;
    void dataSetRowChanged(int row);
    void dataSetScrolled();
    bool structureHolds(int row) const;
    Shown resolve(const QString &field, const QString &caption) const;

    QPointer<DataSet> m_dataSet;
    QString m_keyField = QStringLiteral("ID");
    QString m_parentField = QStringLiteral("PARENT_ID");
    Shown m_display;
    QList<Column> m_extraColumns;
    std::vector<Shown> m_shown; // the display column, then the extra ones
    int m_keyIndex = -1;
    int m_parentIndex = -1;
    bool m_sorted = false;
    QCollator m_collator;
    mutable DataSetTree m_tree;
    mutable bool m_built = false;
    mutable DataSetTree::Index m_index;
    mutable bool m_indexValid = false;
    mutable quint64 m_indexLoad = 0; // the data set's load the index was prepared from
};
