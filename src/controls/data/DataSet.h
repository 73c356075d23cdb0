#pragma once

#include "controls/data/Currency.h"
#include "controls/data/FilterExpression.h"
#include "controls/data/RowStore.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <utility>
#include <vector>

class DataSet;

// Thrown when a post was refused by the screen's own check or given up by the
// user (after a conflict); whoever refused has already told the user why.
class PostAborted : public std::exception
{
public:
    const char *what() const noexcept override { return "post aborted"; }
};

// One column of a row that another desktop changed since this one read it.
struct FieldDifference
{
    QString field;
    QVariant original; // as this desktop read it
    QVariant theirs;   // as it is stored now
    QVariant mine;     // as typed here
};

// The row being saved was changed or deleted by another desktop since it was
// read; nothing was written.
class RecordConflictError : public SqlError
{
public:
    RecordConflictError(const QString &message, QList<FieldDifference> differences, bool deleted)
        : SqlError(message), m_differences(std::move(differences)), m_deleted(deleted)
    {
    }
    const QList<FieldDifference> &differences() const { return m_differences; }
    bool rowDeleted() const { return m_deleted; }

private:
    QList<FieldDifference> m_differences;
    bool m_deleted;
};

// What the user wants done with a row that changed under them.
enum class ConflictAnswer
{
    Overwrite,   // write the typed values over the other desktop's
    Reload,      // drop the typed values and show the stored row
    KeepEditing, // write nothing, keep the typed values
};

enum class DataSetState
{
    Inactive,
    Browse,
    Edit,
    Insert
};

// One column of a data set, seen through its current row (or the row being
// edited). Cheap to copy; valid while the data set keeps its columns.
class Field
{
public:
    Field() = default;
    Field(DataSet *dataSet, int index) : m_dataSet(dataSet), m_index(index) {}

    bool isValid() const { return m_dataSet && m_index >= 0; }
    int index() const { return m_index; }
    QString name() const;
    SqlType type() const;
    // Derived by the database (never written) or outside the updated table.
    bool isReadOnly() const;

    bool isNull() const;
    QVariant value() const;
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }

    int asInteger() const { return value().toInt(); }
    qint64 asLargeInt() const { return value().toLongLong(); }
    double asFloat() const;
    Currency asCurrency() const;
    QString asString() const;
    QDate asDate() const { return value().toDate(); }
    QDateTime asDateTime() const { return value().toDateTime(); }
    QByteArray asBytes() const { return value().toByteArray(); }

private:
    DataSet *m_dataSet = nullptr;
    int m_index = -1;
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // the value is a prefix of the text
};

// A query whose rows are held in memory: open/close/refresh, navigation,
// locate, edit/insert/post/cancel with a key generator, a filter on the loaded
// rows and master/detail links. Every write is committed on its own.
class DataSet : public QObject
{
    Q_OBJECT

public:
    // How a detail follows its master's current row.
    enum class DetailMode
    {
        Local,  // all rows are read once; the detail shows those matching the master
        Server, // the detail re-reads its rows for each master row
    };

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    void setConnection(SqlConnection *connection);
    SqlConnection *connection() const { return m_connection; }

    // Setting the text closes the data set and reads its parameter names.
    void setSql(const QString &sql);
    void setSql(const QStringList &lines); // lines joined by line breaks
    QString sql() const { return m_sql; }

    const QStringList &paramNames() const { return m_paramNames; }
    void setParam(const QString &name, const QVariant &value); // every parameter of that name
    void setParam(int index, const QVariant &value);           // by position
    QVariant param(const QString &name) const;

    // Key column and generator of posted rows; the table written to (by default
    // the first table after FROM).
    void setKeyField(const QString &name) { m_keyField = name; }
    QString keyField() const { return m_keyField; }
    void setKeyGenerator(const QString &generator) { m_keyGenerator = generator; }
    QString keyGenerator() const { return m_keyGenerator; }
    void setUpdatingTable(const QString &table) { m_updatingTable = table; }
    QString updatingTable() const;

    // Open, close, re-read. Errors are thrown as SqlError with the server's text.
    void open();
    void close();
    // Re-reads the rows and keeps the current row by key where it still exists.
    void refresh();
    void setActive(bool active) { active ? open() : close(); }
    bool isActive() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    bool isEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }

    // Rows as shown: after the filter and the master link.
    int recordCount() const;
    // Position of the current row among them, from 0; -1 when there is none.
    int recordIndex() const { return m_current; }
    bool isEmpty() const { return recordCount() == 0; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void prior();
    void next();
    void last();
    // Makes row `index` (0-based, as shown) current.
    void moveTo(int index);
    // Finds the first row whose column holds `value` and makes it current.
    bool locate(const QString &column, const QVariant &value, LocateOptions options = {});
    // The row index (as shown) holding `value` in `column`, or -1.
    int find(const QString &column, const QVariant &value, LocateOptions options = {}) const;

    // Columns.
    int fieldCount() const { return static_cast<int>(m_columns.size()); }
    int fieldIndex(const QString &name) const; // -1 when missing
    Field field(int index) { return Field(this, index); }
    // Throws SqlError naming the column when it does not exist.
    Field fieldByName(const QString &name);
    Field findField(const QString &name); // invalid Field when missing
    const SqlColumn &column(int index) const { return m_columns.at(index); }
    bool isReadOnlyField(int index) const;

    // Values of the current row (the edited one while editing).
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    void setValue(int index, const QVariant &value);
    void setValue(const QString &name, const QVariant &value);
    // Values of any shown row, for grids.
    QVariant valueAt(int row, int column) const;

    // Every row read, shown or not, as stored (edits not yet posted aside): views that
    // prepare something once per load (an order, an index) and reuse it under filters.
    int loadedRowCount() const { return baseRowCount(); }
    QVariant loadedValue(int loadedRow, int column) const;
    // The loaded row behind a shown row.
    int loadedRow(int row) const { return m_allVisible ? row : m_visible[std::size_t(row)]; }
    // Changes whenever the loaded rows are read again or one of them is written.
    quint64 loadGeneration() const { return m_loadGeneration; }

    // Editing. Append/insert start a new row; post writes it (a new row with a
    // generator gets the generator's next value as its key). A refused post
    // throws with the server's text and leaves the state and the typed values.
    void append();
    void insert() { append(); }
    void edit();
    void post();
    void cancel();
    // Whether a value of the row being edited was changed since edit/append.
    bool isModified() const;

    // The screen's check, run before every post, whoever starts it (a save
    // button, a navigator, leaving the row, closing). It tells the user what is
    // missing and returns false to refuse; the post then throws PostAborted.
    using BeforePostCheck = std::function<bool()>;
    void setBeforePost(BeforePostCheck check) { m_beforePost = std::move(check); }
    // Asked when the row changed on the server since it was read. Without one,
    // post throws RecordConflictError.
    using ConflictHandler = std::function<ConflictAnswer(const RecordConflictError &)>;
    void setConflictHandler(ConflictHandler handler) { m_conflictHandler = std::move(handler); }
    // Checks of the editors bound to this data set for what they hold but could not
    // write into their field (a date that does not exist). They run before the screen's
    // check on every post, and before a row being edited is left unposted: each tells
    // the user why and returns false to refuse; the post or the move throws PostAborted.
    // A check goes with its owner.
    using InputCheck = std::function<bool()>;
    void addInputCheck(QObject *owner, InputCheck check);
    void removeInputChecks(QObject *owner);

    // Filter on the loaded rows.
    void setFilter(const QString &text);
    QString filter() const { return m_filterText; }
    // Throws FilterError for a malformed expression; the rows stay unfiltered.
    void setFiltered(bool filtered);
    bool isFiltered() const { return m_filtered; }
    void setFilterOptions(FilterOptions options);
    FilterOptions filterOptions() const { return m_filterOptions; }

    // Master/detail: this data set shows the rows whose `detailField` equals
    // the master's `masterField` in its current row. The details follow a move
    // before anyone else hears of it; a move a detail cannot follow (the server
    // went away) is given up, so the master, its details and everything bound to
    // them stay on one row.
    void setMaster(DataSet *master, const QString &masterField, const QString &detailField, DetailMode mode);
    DataSet *master() const { return m_master; }

Q_SIGNALS:
    void afterOpen();
    void beforeClose();
    void afterClose();
    void afterScroll();
    void stateChanged(DataSetState state);
    // The set of shown rows or the columns changed: views read everything again.
    void rowsReset();
    // Values of one shown row changed.
    void rowChanged(int row);
    // A value of the row being edited or inserted changed (by setValue).
    void fieldChanged(int field);
    void afterPost();
    void afterCancel();

private:
    using Cell = QVariant;

    int baseRowCount() const;
    int currentBaseRow() const;
    void setState(DataSetState state);
    void readRows();
    void rebuildVisible();
    QString prepareFilter(); // the parse error, or empty
    void applyFilterText();
    // Announces a new set of shown rows, then the current row; the details follow
    // first. A detail that cannot follow shows no rows; the first failure is handed back.
    [[nodiscard]] std::exception_ptr resetRows(int index);
    void setCurrent(int index);
    void placeCurrent(int index);
    // Brings the details to the current row. On a failure the rest are left as they
    // are, or with `dropUnreadable` every one is tried and one that still shows
    // another row's rows shows none; the first failure is handed back.
    [[nodiscard]] std::exception_ptr followDetails(bool dropUnreadable);
    void checkActive() const;
    QString effectiveSql() const;
    void followMaster();
    void showNoRows();
    bool showsMasterRow() const;
    void masterClosed();
    QVariant masterKey() const;
    bool passesMaster(int baseRow) const;
    void refetchRow(int baseRow);
    // Whether a loaded row passes the filter; `scratch` holds a cell per column.
    bool passesFilter(int baseRow, std::vector<Cell> &scratch) const;
    void postIfEditing();
    void checkInput(); // throws PostAborted when an editor's check refuses
    // Cells of a written row as the server holds it once committed (its key, defaults,
    // derived columns and what its triggers set), by column.
    using StoredCells = std::vector<std::pair<int, QVariant>>;
    // Writes the row in one transaction. A new row whose key `generateKey` takes its key
    // from the generator in the statement. Gives the row back as stored in `stored` and
    // returns true when the statement itself could (RETURNING); false: read it back.
    bool writeRow(bool inserting, const QStringList &names, const QVariantList &values, int keyColumn,
                  bool generateKey, StoredCells *stored);
    // The columns a statement returns for a written row: this data set's columns of the
    // updated table, as the row is read back; empty when the row must be read back after.
    QStringList returnedFields() const;
    // Null-safe comparison of a stored value with another as read.
    static bool sameStored(const QVariant &a, const QVariant &b);
    static bool sameValue(const QVariant &a, const QVariant &b, bool caseInsensitive, bool partial);

    QPointer<SqlConnection> m_connection;
    QString m_sql;
    QStringList m_paramNames;
    QVariantList m_paramValues;
    QString m_keyField = QStringLiteral("ID");
    QString m_keyGenerator;
    QString m_updatingTable;

    DataSetState m_state = DataSetState::Inactive;
    std::vector<SqlColumn> m_columns;
    QHash<QString, int> m_columnIndex; // upper-case name -> index
    std::vector<bool> m_readOnly;
    RowStore m_rows;
    quint64 m_loadGeneration = 0;
    RowStore::Shape m_lastLoad; // what the last load of this statement held
    std::vector<int> m_visible; // shown rows as base row numbers
    bool m_allVisible = true;   // m_visible is the identity
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;

    std::vector<Cell> m_buffer;   // the row being edited or inserted
    std::vector<Cell> m_original; // the edited row as it was read
    std::vector<bool> m_modified;
    int m_editBase = -1; // base row being edited; positions may move, this does not
    BeforePostCheck m_beforePost;
    ConflictHandler m_conflictHandler;
    std::vector<std::pair<QPointer<QObject>, InputCheck>> m_inputChecks;

    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions;
    FilterExpression m_filter;

    QPointer<DataSet> m_master;
    QString m_masterField;
    QString m_detailField;
    DetailMode m_detailMode = DetailMode::Local;
    QVariant m_loadedMasterKey; // the master key a server detail last read
    bool m_detailUnread = false; // a server detail showing no rows because it could not read them
    std::vector<QPointer<DataSet>> m_details; // in the order they were linked
};

// Links a data set to editors and grids and passes its state changes on.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}
    explicit DataSource(DataSet *dataSet, QObject *parent = nullptr) : QObject(parent) { setDataSet(dataSet); }

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_dataSet; }
    DataSetState state() const { return m_dataSet ? m_dataSet->state() : DataSetState::Inactive; }

Q_SIGNALS:
    void stateChanged(DataSetState state);
    void dataSetChanged(DataSet *dataSet);

private:
    QPointer<DataSet> m_dataSet;
    QMetaObject::Connection m_connection;
};

// Follows a data source and the data set it shows at the moment, for controls
// bound to a source: one notice whenever that data set changes (or goes).
class DataSourceLink : public QObject
{
    Q_OBJECT

public:
    explicit DataSourceLink(QObject *parent = nullptr) : QObject(parent) {}

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    DataSet *dataSet() const { return m_source ? m_source->dataSet() : nullptr; }

Q_SIGNALS:
    void dataSetChanged(DataSet *dataSet);

private:
    QPointer<DataSource> m_source;
};
