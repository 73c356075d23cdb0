// Speed of the grid exports on a grid of 100,000 rows x 30 columns (20 texts, 10 numbers),
// each beside a baseline that writes the same cells with nothing in between:
//   XlsxRaw     libxlsxwriter (constant memory) fed the cells directly
//   ExportXlsx  the program's export of the grid's view to .xlsx      target <= 1.2 x XlsxRaw
//   XlsRaw      the Excel 97 writer fed the cells directly
//   ExportXls   the program's export of the grid's view to .xls       target <= 1.2 x XlsRaw
// The heap counter is what the process holds after the export beyond what it held before
// (rows are streamed, so it stays near zero whatever the row count).
#include "controls/widgets/GridExport.h"
#include "controls/widgets/XlsWriter.h"

#include "bench_ratios.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Columns 0 to 19 are texts and columns 20 to 29 are numbers; both the model and the raw writers
// split on TextColumns.
constexpr int Columns = 30;
constexpr int TextColumns = 20;
constexpr int PoolSize = 997;

// Firm-like texts, Turkish letters included; each cell picks one by its row and column.
const std::vector<QString> &textPool()
{
    // The pool is built on first use and shared by every later call.
    static const std::vector<QString> pool = [] {
        const char *names[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın"};
        const char *kinds[] = {"Elektrik", "İnşaat", "Güvenlik Sistemleri", "Gıda", "Bilişim", "Ticaret"};
        std::vector<QString> texts;
        for (int i = 0; i < PoolSize; ++i) {
            // Here i picks a name by i%8 and a kind by i%6, and the trailing number makes each
            // text unique; i=10 gives "Demir Bilişim Ltd. Şti. 10".
            texts.push_back(QString::fromUtf8(names[i % 8]) + QLatin1Char(' ') +
                            QString::fromUtf8(kinds[i % 6]) + QStringLiteral(" Ltd. Şti. ") +
                            QString::number(i));
        }
        return texts;
    }();
    return pool;
}

// The same texts as UTF-8, converted once, so the xlsx baseline writes each cell without a
// per-cell conversion.
const std::vector<std::string> &utf8Pool()
{
    static const std::vector<std::string> pool = [] {
        std::vector<std::string> texts;
        for (const QString &text : textPool())
            texts.push_back(text.toStdString());
        return texts;
    }();
    return pool;
}

// Column 0 is captioned "Sütun 1".
QString caption(int column)
{
    return QStringLiteral("Sütun %1").arg(column + 1);
}

// For example, row 7 in column 25 gives 7 x 26 = 182.
qint64 numberAt(int row, int column)
{
    return qint64(row) * (column + 1);
}

const QString &textAt(int row, int column)
{
    // The index has to match the one in BM_XlsxRaw so that both exports write identical cells; row
    // 2, column 3 picks pool entry 65.
    return textPool()[std::size_t((row * 31 + column) % PoolSize)];
}

// The grid's model: texts from the pool, numbers shown as themselves.
class BenchModel : public QAbstractTableModel
{
public:
    explicit BenchModel(int rows) : m_rows(rows) {}
    // Only the invisible root has rows, so the model is a flat table.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Columns; }
    // Number columns give a qint64 for EditRole and its text for DisplayRole; other roles give an
    // invalid QVariant.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        if (index.column() < TextColumns)
            return textAt(index.row(), index.column());
        const qint64 number = numberAt(index.row(), index.column());
        return role == Qt::EditRole ? QVariant(number) : QVariant(QString::number(number));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return caption(section);
        return {};
    }

private:
    int m_rows;
};

QString outputPath(const char *name)
{
    const QString dir = QStringLiteral(TS_BENCH_WORK_DIR);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + QLatin1String(name);
}

// Only uordblks is counted, so blocks malloc takes through mmap are left out of this figure.
double heapMegabytes()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Both program exports go through here. The view is never shown, and every iteration overwrites
// the same output file.
void exportBench(benchmark::State &state, GridExport::Format format, const char *file)
{
    const int rows = int(state.range(0));
    BenchModel model(rows);
    QTableView view;
    view.setModel(&model);
    const QString path = outputPath(file);
    for (auto _ : state) {
        const double before = heapMegabytes();
        const GridExport::Result result = GridExport::exportView(&view, format, path, {});
        if (!result.ok())
            state.SkipWithError(result.error.toUtf8().constData());
        // The counter is reassigned on each iteration, so it reports the last one; with
        // Iterations(1) that is the only one.
        state.counters["heap_MB"] = heapMegabytes() - before;
    }
    // The count covers data cells only and leaves out the header: 100000 x 30 = 3,000,000 cells
    // per iteration.
    state.SetItemsProcessed(state.iterations() * rows * Columns);
}

void BM_ExportXlsx(benchmark::State &state)
{
    exportBench(state, GridExport::Format::Xlsx, "export.xlsx");
}

void BM_ExportXls(benchmark::State &state)
{
    exportBench(state, GridExport::Format::Xls, "export.xls");
}

void BM_XlsxRaw(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray path = QFile::encodeName(outputPath("raw.xlsx"));
    std::vector<std::string> captions;
    for (int column = 0; column < Columns; ++column)
        captions.push_back(caption(column).toStdString());
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In constant-memory mode libxlsxwriter flushes each finished row, so rows must be written
        // in ascending order, as the loops below do.
        options.constant_memory = LXW_TRUE;
        lxw_workbook *book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
        lxw_format *bold = workbook_add_format(book);
        format_set_bold(bold);
        // The header takes sheet row 0, so data row r is written to sheet row r+1.
        for (int column = 0; column < Columns; ++column)
            worksheet_write_string(sheet, 0, lxw_col_t(column), captions[std::size_t(column)].c_str(), bold);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                if (column < TextColumns) {
                    worksheet_write_string(sheet, lxw_row_t(row + 1), lxw_col_t(column),
                                           utf8Pool()[std::size_t((row * 31 + column) % PoolSize)].c_str(),
                                           nullptr);
                } else {
                    worksheet_write_number(sheet, lxw_row_t(row + 1), lxw_col_t(column),
                                           double(numberAt(row, column)), nullptr);
                }
            }
        }
        // Closing the workbook writes the file and frees the book whether or not it succeeds.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("workbook_close failed");
    }
    state.SetItemsProcessed(state.iterations() * rows * Columns);
}

void BM_XlsRaw(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString path = outputPath("raw.xls");
    QStringList captions;
    for (int column = 0; column < Columns; ++column)
        captions << caption(column);
    for (auto _ : state) {
        XlsWriter writer;
        writer.setHeader(captions);
        for (int row = 0; row < rows; ++row) {
            // beginRow is called before each row's cells are written.
            writer.beginRow();
            for (int column = 0; column < Columns; ++column) {
                if (column < TextColumns)
                    writer.writeText(column, textAt(row, column));
                else
                    writer.writeNumber(column, double(numberAt(row, column)));
            }
        }
        // The file is opened only after every row has been handed to the writer, and finish writes
        // the result into it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !writer.finish(&file))
            state.SkipWithError("xls write failed");
    }
    state.SetItemsProcessed(state.iterations() * rows * Columns);
}

BENCHMARK(BM_XlsxRaw)->Arg(100000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsx)->Arg(100000)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XlsRaw)->Arg(100000)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXls)->Arg(100000)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is used unless the caller picked a platform, so the widgets need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QApplication is needed because exportBench builds a QTableView.
    QApplication app(argc, argv);
    initializeInterleaved(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMedian ratios\n");
    // Each ratio divides the export's median time by its baseline's median, labeled with the
    // target from the header comment.
    reporter.printRatio("BM_ExportXlsx/100000", "BM_XlsxRaw/100000", "<= 1.2");
    reporter.printRatio("BM_ExportXls/100000", "BM_XlsRaw/100000", "<= 1.2");
    benchmark::Shutdown();
    return 0;
}
