// The open-call list on a firm with 1,000,000 service calls of which 5,000 are open,
// beside its baseline in the same run:
//   OpenCallListRaw  a bare client-library fetch of the list statement (the same rows)
//   OpenCallList     the list as the screen reads it: the statement through the data
//                    set, and the pass that counts the late calls      target <= 1.3 x Raw
// The list reads what it shows: the open calls through IX_SERVIS_ACIK, never the history.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "data/DatabaseSetup.h"
#include "servis/veri/ServisVeri.h"

#include "bench_database.h"
#include "bench_ratios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

constexpr int kCalls = 1000000;
constexpr int kOpen = 5000;

// Kept between runs: generating a million calls takes minutes.
QString callDatabase()
{
    static QString made;
    if (!made.isEmpty())
        return made;
    const QString dir = QStringLiteral(TS_BENCH_WORK_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/servis-%1-%2.fdb").arg(kCalls).arg(kOpen);
    ConnectionParams params;
    params.database = path;
    if (QFile::exists(path)) {
        try {
            SqlConnection connection;
            connection.setParams(params);
            connection.connect();
            DatabaseSetup::upgradeMainSchema(connection);
            const int calls = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM SERVIS")).toInt();
            const int open =
                connection.scalar(QStringLiteral("SELECT COUNT(*) FROM SERVIS WHERE KAPANIS_TARIHI IS NULL")).toInt();
            connection.disconnect();
            if (calls == kCalls && open == kOpen)
                return made = path;
        } catch (const SqlError &) {
            // Made by another version or half-made: made again below.
        }
        QFile::remove(path);
    }
    std::fprintf(stderr, "generating %d calls (once) ...\n", kCalls);
    DatabaseSetup::createMainDatabase(params, false);
    SqlConnection connection;
    connection.setParams(params);
    connection.connect();
    connection.execute(QStringLiteral(R"(
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 2000) DO
  BEGIN
    INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD, TEL) VALUES (-1, 'Müşteri ' || :I || ' Güvenlik Sistemleri Ltd. Şti.',
      '0212 ' || LPAD(:I, 7, '0'));
    IF (I < 40) THEN
      INSERT INTO PERSONEL (ADI, SOYADI) VALUES ('Teknisyen', 'Çalışkan ' || :I);
    IF (I < 200) THEN
      INSERT INTO KURUM (PARENT_ID, AD) VALUES (-1, 'Kurum ' || :I);
    I = I + 1;
  END
END)"));
    // Every 200th call is open; the others were closed over three years. Opened by the
    // clock of the run: some of the open ones are late.
    connection.execute(QStringLiteral(R"(
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
DECLARE ACILIS TIMESTAMP;
DECLARE ACIK SMALLINT;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    ACIK = IIF(MOD(I, %2) = 0, 1, 0);
    ACILIS = DATEADD(-(IIF(ACIK = 1, MOD(I, 97), 100 + MOD(I, 26000))) HOUR TO CURRENT_TIMESTAMP);
    INSERT INTO SERVIS (ACILIS_TARIHI, ACAN_ID, MUSTERI_ID, KURUM_ID, SISTEM_ID, TELEFON, ARIZA_GRUP_ID, ARIZA_TUR_ID,
      ACIKLAMA, ONCELIK, PERSONEL_ID, DURUM_ID, DURUM_TARIHI, HEDEF_TARIH, KAPANIS_TARIHI, YAPILAN_ISLEM)
    VALUES (:ACILIS, 1, 1 + MOD(:I, 2000), IIF(MOD(:I, 3) = 0, 1 + MOD(:I, 200), NULL), NULL, '0532 000 00 00',
      1 + MOD(:I, 4), 5 + MOD(:I, 9), 'Arıza bildirimi ' || :I, MOD(:I, 4), 2 + MOD(:I, 40),
      IIF(:ACIK = 1, 1 + MOD(:I / %2, 5), 6), DATEADD(1 HOUR TO :ACILIS),
      IIF(:ACIK = 1, DATEADD(1 + MOD(:I, 48) HOUR TO :ACILIS), NULL),
      IIF(:ACIK = 1, NULL, DATEADD(30 HOUR TO :ACILIS)),
      IIF(:ACIK = 1, NULL, 'Arıza giderildi.'));
    I = I + 1;
  END
END)")
                           .arg(kCalls)
                           .arg(kCalls / kOpen));
    connection.disconnect();
    return made = path;
}

std::unique_ptr<SqlConnection> connectToCalls()
{
    auto connection = std::make_unique<SqlConnection>();
    ConnectionParams params;
    params.database = callDatabase();
    connection->setParams(params);
    connection->connect();
    return connection;
}

QString openCallSql()
{
    return Servis::listeSql(Servis::ListeFiltresi());
}

void BM_OpenCallListRaw(benchmark::State &state)
{
    auto connection = connectToCalls();
    const QString sql = openCallSql();
    std::size_t peak = 0;
    for (auto _ : state) {
        if (bench::fetchRaw(connection.get(), sql, peak) != kOpen)
            state.SkipWithError("row count differs");
    }
}

void BM_OpenCallList(benchmark::State &state)
{
    auto connection = connectToCalls();
    const Servis::ListeFiltresi acik;
    for (auto _ : state) {
        DataSet qryCagri;
        qryCagri.setConnection(connection.get());
        qryCagri.setSql(Servis::listeSql(acik));
        const QDateTime an = Servis::simdi();
        const QVariantHash degerler = Servis::listeParametreleri(acik, an);
        for (auto it = degerler.begin(); it != degerler.end(); ++it)
            qryCagri.setParam(it.key(), it.value());
        qryCagri.open();
        int geciken = 0;
        const int hedef = qryCagri.fieldIndex(QStringLiteral("HEDEF_TARIH"));
        for (int i = 0; i < qryCagri.loadedRowCount(); ++i) {
            const QVariant d = qryCagri.loadedValue(i, hedef);
            if (d.isValid() && d.toDateTime() < an)
                ++geciken;
        }
        benchmark::DoNotOptimize(geciken);
        if (qryCagri.recordCount() != kOpen)
            state.SkipWithError("row count differs");
    }
}

BENCHMARK(BM_OpenCallListRaw)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCallList)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initializeInterleaved(argc, argv);
    RatioReporter reporter;
    try {
        callDatabase();
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const SqlError &error) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(error.message()));
        return 1;
    }
    std::printf("\nMedian ratios\n");
    reporter.printRatio("BM_OpenCallList/", "BM_OpenCallListRaw/", "<= 1.3");
    benchmark::Shutdown();
    return 0;
}
