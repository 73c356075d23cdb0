#pragma once

#include "controls/data/DataSet.h"
#include "controls/data/DataSetModel.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Navigator;
class QKeyEvent;
class QTableView;

// The text a key stands for in a list data set (a district's name for its ID). The table
// from key to text is built on first use and again after the list's rows change.
class LookupList : public QObject
{
    Q_OBJECT

public:
    LookupList(DataSet *list, const QString &keyField, const QString &listField, QObject *parent = nullptr);

    DataSet *list() const { return m_list; }
    // Empty for a null key or one the list does not hold.
    QString text(const QVariant &key) const;

Q_SIGNALS:
    // The list's rows changed: texts shown from it must be read again.
    void changed();

private:
    void invalidate();
    // 34, 34.0, "34" and " 34 " are one key.
    static QString keyText(const QVariant &key);

    QPointer<DataSet> m_list;
    QString m_keyField;
    QString m_listField;
    mutable QHash<QString, QString> m_texts;
    mutable bool m_built = false;
};

// A read-only grid over a data source: captions, look-up and check-box columns, the
// current row kept in step with the data set both ways, incremental search on the focused
// column, an optional navigator below and a context menu.
class DataGrid : public QWidget
{
    Q_OBJECT

public:
    // What a point of the grid lies on.
    struct Hit
    {
        enum class Kind
        {
            None, // empty area, scroll bars, the navigator
            Cell, // a record's cell
            Header
        };
        Kind kind = Kind::None;
        int row = -1;    // the data set's row (as shown) for a cell
        int column = -1; // the grid column for a cell or a header
        bool isCell() const { return kind == Kind::Cell; }
    };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_sourceLink->dataSource(); }
    DataSet *dataSet() const;

    // The shown columns with their captions; an empty list shows every field.
    void setColumns(const QList<DataSetModel::Column> &columns);
    QList<DataSetModel::Column> columns() const;
    void setDisplayMapper(const QString &field, DataSetModel::DisplayMapper mapper);
    // Shows the field's whole numbers of fewer digits with leading zeros up to `width`
    // (0: as they are), for codes kept in number columns: a postal code 6510 reads "06510".
    void setZeroPaddedWidth(const QString &field, int width);
    void setCheckColumn(const QString &field, bool check = true);
    // Shows the list's `listField` of the list row whose `keyField` holds the field's value.
    void setLookupColumn(const QString &field, DataSet *list, const QString &keyField,
                         const QString &listField);

    // Typing while the grid has focus finds the first row, from the current one on, whose
    // shown text in the focused column starts with what was typed (Turkish case rules).
    void setIncrementalSearch(bool on);
    bool incrementalSearch() const { return m_incrementalSearch; }
    QString searchText() const { return m_searchText; }

    // Columns as wide as their header and contents, none wider than a third of the
    // grid (at least 220 pixels); with `onEveryReset` again whenever the rows are read.
    void fitColumns();
    void setFitColumnsOnReset(bool onEveryReset);

    void setNavigatorVisible(bool visible);
    bool isNavigatorVisible() const;
    Navigator *navigator() const { return m_navigator; }

    // Popped up on a right click over the records; the grid does not own it.
    void setContextMenu(QMenu *menu);
    QMenu *contextMenu() const { return m_menu; }
    // Decides, for every grid, what a right click over the records pops up: given the
    // grid, the point (grid coordinates) and the grid's own menu, it returns the menu to
    // show (nullptr: none). Without a hook a grid shows its own menu.
    using ContextMenuHook = std::function<QMenu *(DataGrid *grid, const QPoint &pos, QMenu *own)>;
    static void setContextMenuHook(ContextMenuHook hook);

    QTableView *view() const { return m_view; }
    DataSetModel *model() const { return m_model; }

    // `pos` in the grid's own coordinates, as pressed() gives it.
    Hit hitTest(const QPoint &pos) const;
    // A cell's text as the grid shows it.
    QString cellText(int row, int column) const;

Q_SIGNALS:
    // A mouse press on the records or the header, in the grid's own coordinates.
    void pressed(const QPoint &pos);
    void rowDoubleClicked(int row);
    // Just before the context menu pops up at `pos` (grid coordinates).
    void contextMenuRequested(const QPoint &pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindDataSet(DataSet *dataSet);
    void showCurrentRow(int row);
    void viewRowChanged(int row);
    bool searchKey(QKeyEvent *event);
    bool search(const QString &text);
    int searchColumn() const;

    DataSourceLink *m_sourceLink;
    DataSetModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    Navigator *m_navigator = nullptr;
    QPointer<QMenu> m_menu;
    QHash<QString, LookupList *> m_lookups; // upper-case field name
    bool m_syncing = false;
    bool m_incrementalSearch = true;
    QString m_searchText;
    int m_searchRow = -1; // the row the search text was found on
    QMetaObject::Connection m_fitOnReset;
};
