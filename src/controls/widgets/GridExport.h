#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QHeaderView;
class QWidget;

// Writing what a grid shows to a file: Excel 97 (.xls), Excel 2007+ (.xlsx), HTML, XML,
// plain text and PDF. The texts are the displayed ones, of the visible columns in the
// order the user arranged them; a tree (a grouped grid) is written fully expanded. Rows
// are read one by one while the file is written, so nothing is copied in between.
namespace GridExport {

enum class Format
{
    Xls = 0,
    Xlsx = 1,
    Html = 2,
    Xml = 3,
    Text = 4,
    Pdf = 5
};

// The extension a format's file carries, without the dot.
QString extension(Format format);
// `path` with its extension replaced by (or, without one, given) the format's.
QString withExtension(const QString &path, Format format);

// One cell as exported: its shown text and, for a number shown as itself, the number.
struct Cell
{
    QString text;
    bool numeric = false;
    bool money = false;
    double number = 0;
};

// The rows and columns of a view as the user sees them.
class Table
{
public:
    // The view's visible columns in their on-screen order; every row, groups expanded.
    explicit Table(const QAbstractItemView *view);
    // Every column of the model in its own order.
    explicit Table(const QAbstractItemModel *model);

    QStringList captions() const;
    int columnCount() const { return int(m_columns.size()); }
    qint64 rowCount() const;
    // Fills `cells` (resized to columnCount()) with row `row`.
    void row(qint64 row, QList<Cell> &cells) const;
    // The width the view gives a column (0 when unknown), for page layouts.
    int columnWidth(int column) const;
    // How deep in the tree a row stands (0 for a flat grid's rows).
    int depth(qint64 row) const;
    // The table row of a model index (its row), -1 when the table does not hold it.
    qint64 rowOf(const QModelIndex &index) const;

private:
    void collect(const QModelIndex &parent, int depth);

    QPointer<const QAbstractItemModel> m_model;
    const QHeaderView *m_header = nullptr;
    std::vector<int> m_columns; // model columns, in view order
    bool m_tree = false;
    // A tree's rows in depth-first order: parent and row, with their depth.
    struct Node
    {
        QPersistentModelIndex parent;
        int row;
        int depth;
    };
    std::vector<Node> m_nodes;
    qint64 m_flatRows = 0;
};

// Texts the export shows and writes that the caller decides (language, names).
struct Options
{
    QString title; // the PDF's heading and document title
    QString sheetName = QStringLiteral("Sheet1");
    QString progressText;      // the progress dialog's label
    QString cancelText;        // its cancel button
    QWidget *parent = nullptr; // the progress dialog's window
};

struct Result
{
    enum class Status
    {
        Written,
        Cancelled,
        Failed
    };
    Status status = Status::Failed;
    QString fileName; // the file written (or that would have been)
    enum class Problem
    {
        None,
        FolderMissing,     // the target's folder does not exist
        FolderNotWritable, // no right to create a file there
        TargetNotWritable, // the target is a folder or cannot be replaced
        WriteFailed,       // writing stopped half-way for another reason (device gone)
        DiskFull,          // no room left on the target's disk
        ReadOnlyDisk       // the target's disk is mounted read-only
    };
    Problem problem = Problem::None;
    QString error; // for Failed: the system's reason
    bool ok() const { return status == Status::Written; }
};

// Called after each batch of rows with the rows done and the total; false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Writes `table` to `path` as it is (no extension is changed). The file appears whole
// or not at all: it is written beside the target under a temporary name and renamed
// into place only when complete; a cancelled or failed export removes it.
Result write(const Table &table, Format format, const QString &path, const Options &options,
             const Progress &progress = {});

// write() of a view's table with a progress dialog (shown when the export takes long,
// with a cancel button) for `options.parent`.
Result exportView(const QAbstractItemView *view, Format format, const QString &path, const Options &options);

// The seam tests observe the progress dialog through: called on every step the dialog
// takes, with the dialog's value and maximum; returning false presses its cancel button.
void setProgressObserver(Progress observer);
void resetTestState();

// Plain text for the clipboard: the cells of the given rows separated by tabs, one
// line per row, after a line of the captions when `captions` is on.
QString clipboardText(const Table &table, const std::vector<qint64> &rows, bool captions);

} // namespace GridExport
