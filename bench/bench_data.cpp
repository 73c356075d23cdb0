// Speed and memory of the data layer on a generated firm of 100,000 customers,
// each measured beside a baseline in the same run:
//   OpenRaw       a bare client-library fetch loop (the engine's physical limit)
//   OpenDataSet   the customer query opened through a new data set   target <= 1.1 x OpenRaw,
//                 heap held per row <= 1.5 x the row's payload (UTF-8 text and blob bytes,
//                 numbers, dates and flags at their width on the wire)
//   RefreshDataSet the same query read again while open ("Yenile")    target <= 1 x OpenDataSet
//   FilterRaw     QString::contains(..., Qt::CaseInsensitive) on every name
//   FilterDataSet the data set's case-insensitive LIKE filter         target <= 2 x FilterRaw
//   LocateDataSet locate by ID (worst case: the last row)             grows linearly
//   TreeBuild     the customer tree by PARENT_ID, sorted by name       grows linearly
#include "controls/data/DataSet.h"
#include "controls/data/DataSetTreeModel.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "bench_database.h"

#include "bench_ratios.h"

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

// What a row carries, without any container: its texts and blobs as UTF-8 (or raw)
// bytes, its numbers, dates and flags at their width on the wire; nulls carry nothing.
// Pages touched for the first time: what a load pays beyond the fetch itself.
long pageFaults()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double payloadPerRow(const DataSet &dataSet)
{
    std::size_t total = 0;
    for (int row = 0; row < dataSet.recordCount(); ++row) {
        for (int column = 0; column < dataSet.fieldCount(); ++column) {
            const QVariant value = dataSet.valueAt(row, column);
            if (!value.isValid())
                continue;
            if (value.typeId() == QMetaType::QString)
                total += std::size_t(value.toString().toUtf8().size());
            else if (value.typeId() == QMetaType::QByteArray)
                total += std::size_t(value.toByteArray().size());
            else
                total += std::size_t(dataSet.column(column).length);
        }
    }
    return dataSet.recordCount() ? double(total) / dataSet.recordCount() : 0.0;
}

void BM_OpenDataSet(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    auto connection = connectTo(rows);
    std::size_t held = 0;
    long faults = 0;
    DataSet qryMusteri;
    bindCustomers(qryMusteri, *connection);
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        const long faultsBefore = pageFaults();
        qryMusteri.open();
        faults += pageFaults() - faultsBefore;
        held = heapInUse() - before;
        if (qryMusteri.recordCount() != rows)
            state.SkipWithError("row count differs");
        // Freeing the rows is the next open's business, not this one's.
        state.PauseTiming();
        qryMusteri.close();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_row"] = double(held) / rows;
    state.counters["page_faults"] = double(faults) / double(state.iterations());
    qryMusteri.open();
    state.counters["payload_bytes_per_row"] = payloadPerRow(qryMusteri);
}

// "Yenile" and every save's re-read: the rows read again while the previous ones are
// still held, then given up. Must cost no more than the first open.
void BM_RefreshDataSet(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    auto connection = connectTo(rows);
    DataSet qryMusteri;
    bindCustomers(qryMusteri, *connection);
    qryMusteri.open();
    const long faultsBefore = pageFaults();
    for (auto _ : state) {
        qryMusteri.refresh();
        if (qryMusteri.recordCount() != rows)
            state.SkipWithError("row count differs");
    }
    state.counters["page_faults"] = double(pageFaults() - faultsBefore) / double(state.iterations());
}

QString needle()
{
    return QStringLiteral("güvenlik sis");
}

void BM_FilterRaw(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    auto connection = connectTo(rows);
    DataSet qryMusteri;
    bindCustomers(qryMusteri, *connection);
    qryMusteri.open();
    const int column = qryMusteri.fieldIndex(QStringLiteral("MUSTERI_AD"));
    std::vector<QString> names;
    names.reserve(std::size_t(rows));
    for (int row = 0; row < rows; ++row)
        names.push_back(qryMusteri.valueAt(row, column).toString());
    const QString text = needle();
    for (auto _ : state) {
        std::vector<int> shown;
        for (int row = 0; row < rows; ++row) {
            if (names[std::size_t(row)].contains(text, Qt::CaseInsensitive))
                shown.push_back(row);
        }
        benchmark::DoNotOptimize(shown.data());
    }
}

void BM_FilterDataSet(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    auto connection = connectTo(rows);
    DataSet qryMusteri;
    bindCustomers(qryMusteri, *connection);
    qryMusteri.setFilterOptions({true, false});
    qryMusteri.open();
    qryMusteri.setFiltered(true);
    const QString filters[2] = {QStringLiteral("MUSTERI_AD LIKE '%%1%'").arg(needle()),
                                QStringLiteral("MUSTERI_AD LIKE '%%1%'").arg(needle().chopped(1))};
    int turn = 0;
    for (auto _ : state) {
        qryMusteri.setFilter(filters[turn++ % 2]); // as the user types, each key filters again
        benchmark::DoNotOptimize(qryMusteri.recordCount());
    }
    if (qryMusteri.recordCount() == 0 || qryMusteri.recordCount() == rows)
        state.SkipWithError("the filter should keep some rows");
}

void BM_LocateDataSet(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    auto connection = connectTo(rows);
    DataSet qryMusteri;
    bindCustomers(qryMusteri, *connection);
    qryMusteri.open();
    qryMusteri.last();
    const QVariant lastId = qryMusteri.value(QStringLiteral("ID"));
    for (auto _ : state) {
        qryMusteri.first();
        if (!qryMusteri.locate(QStringLiteral("ID"), lastId))
            state.SkipWithError("not found");
    }
    state.SetComplexityN(rows);
}

void BM_TreeBuild(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    auto connection = connectTo(rows);
    DataSet qryMusteri;
    bindCustomers(qryMusteri, *connection);
    qryMusteri.open();
    for (auto _ : state) {
        const DataSetTree tree = DataSetTree::build(qryMusteri, QStringLiteral("ID"), QStringLiteral("PARENT_ID"),
                                                    QStringLiteral("MUSTERI_AD"));
        benchmark::DoNotOptimize(tree.nodeCount());
    }
    state.SetComplexityN(rows);
}

BENCHMARK(BM_OpenRaw)->Arg(100000)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDataSet)->Arg(100000)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshDataSet)->Arg(100000)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRaw)->Arg(100000)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterDataSet)->Arg(100000)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateDataSet)->Arg(10000)->Arg(100000)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeBuild)->Arg(10000)->Arg(100000)->Repetitions(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initializeInterleaved(argc, argv);
    RatioReporter reporter;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const SqlError &error) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(error.message()));
        return 1;
    }
    std::printf("\nMedian ratios\n");
    reporter.printRatio("BM_OpenDataSet/100000", "BM_OpenRaw/100000", "<= 1.1");
    reporter.printRatio("BM_RefreshDataSet/100000", "BM_OpenDataSet/100000", "<= 1: a refresh costs no more than an open");
    reporter.printRatio("BM_FilterDataSet/100000", "BM_FilterRaw/100000", "<= 2");
    reporter.printRatio("BM_LocateDataSet/100000", "BM_LocateDataSet/10000", "about 10: linear");
    reporter.printRatio("BM_TreeBuild/100000", "BM_TreeBuild/10000", "about 10: linear");
    const auto held = reporter.counters.find("BM_OpenDataSet/100000:heap_bytes_per_row");
    const auto payload = reporter.counters.find("BM_OpenDataSet/100000:payload_bytes_per_row");
    if (held != reporter.counters.end() && payload != reporter.counters.end() && payload->second > 0)
        std::printf("%-24s / %-24s = %5.2f   (target <= 1.5; %.0f / %.0f bytes per row)\n", "heap held per row",
                    "row payload", held->second / payload->second, held->second, payload->second);
    benchmark::Shutdown();
    return 0;
}
