/*
 * Builds the generated firm that both bench programs measure on, and the bare client-library fetch
 * that serves as their shared baseline. Each row count gets one database file, built on its first
 * request and reused for the rest of the run. connectTo and bindCustomers give each benchmark its
 * own connection and the customer query. heapInUse adds malloc's figures to PodMemory's, so the
 * data set and the raw loop are measured on the same scale.
 */
#pragma once

// The generated firm both bench programs measure on, and the baseline they share:
// a bare client-library fetch of the customer query.
#include "controls/data/DataSet.h"
#include "controls/data/PodMemory.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "data/DatabaseSetup.h"

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <malloc.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace bench {

// The generator sets AKTIF to 1 on every row, so this query returns all generated rows, and each
// benchmark can compare its row count with the requested one.
inline const QString kCustomerSql = QStringLiteral("SELECT * FROM MUSTERI\r\nWhere Aktif=1");

// One database per row count, generated on first use and kept for the run.
inline QString databaseFor(int rows)
{
    // Keyed by row count, so a run asking for 10000 and then 100000 rows builds two files, and a
    // repeated request returns the cached path.
    static std::map<int, QString> made;
    if (auto it = made.find(rows); it != made.end())
        return it->second;
    const QString dir = QStringLiteral(TS_BENCH_WORK_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/musteri-%1.fdb").arg(rows);
    // Any file left by an earlier run is deleted, so the database is always rebuilt from scratch
    // once per run.
    QFile::remove(path);
    ConnectionParams params;
    params.database = path;
    DatabaseSetup::createMainDatabase(params, false);
    SqlConnection connection;
    connection.setParams(params);
    // The INSERT gives PARENT_ID the value I-8 when MOD(I,10) is 9 and -1 otherwise; I=9 gets 1,
    // I=19 gets 11, and the other rows have no parent.
    connection.connect();
    // Every column filled the way a real firm's table looks; a note on every tenth row.
    connection.execute(QStringLiteral(R"(
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
DECLARE AD VARCHAR(150);
BEGIN
  WHILE (I < %1) DO
  BEGIN
    AD = DECODE(MOD(I, 12), 0, 'Yılmaz', 1, 'Kaya', 2, 'Demir', 3, 'Şahin', 4, 'Çelik', 5, 'Yıldız',
                6, 'Öztürk', 7, 'Aydın', 8, 'Arslan', 9, 'Doğan', 10, 'Kılıç', 'Aslan')
         || ' ' || DECODE(MOD(I / 12, 9), 0, 'Elektrik', 1, 'İnşaat', 2, 'Güvenlik Sistemleri', 3, 'Gıda',
                6, 'Tekstil', 4, 'Otomotiv', 5, 'Bilişim', 7, 'Mühendislik', 'Ticaret')
         || ' ' || DECODE(MOD(I / 108, 4), 0, 'Ltd. Şti.', 1, 'A.Ş.', 2, 'San. ve Tic. Ltd. Şti.', 'Koll. Şti.')
         || ' ' || I;
    INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD, MUSTERI_AD_KISA, MUSTERI_GRUP_ID, SEKTOR_ID, ALT_SEKTOR_ID,
      POTANSIYEL_DURUMU, MUSTERI_SAHIP_ID, REF_MUSTERI_ID, ULASMA_SEKLI, VERGI_DAIRESI, VERGI_NO, EK_KAR_ORANI,
      INDIRIM_ORANI, ENLEM, BOYLAM, MESAFE, TEL, TEL2, TEL3, FAKS, FAKS2, EMAIL, EMAIL2, EMAIL3, WEB, ACIKLAMA, AKTIF)
    VALUES (IIF(MOD(:I, 10) = 9, :I - 8, -1), :AD, LEFT(:AD, 20), MOD(:I, 5) + 1, MOD(:I, 10) + 1, NULL,
      MOD(:I, 4) + 1, 1, NULL, MOD(:I, 6), 'Kadıköy', 10000000000 + :I, 12.5, 5.25,
      41.0082 + MOD(:I, 100) / 1000.0, 28.9784 + MOD(:I, 77) / 1000.0, MOD(:I, 500) + 0.5,
      '0212 ' || LPAD(:I, 7, '0'), '0216 555 12 34', NULL, '0212 555 00 00', NULL,
      'info' || :I || '@ornek.com.tr', 'muhasebe' || :I || '@ornek.com.tr', NULL, 'www.ornek' || :I || '.com.tr',
      IIF(MOD(:I, 10) = 0, 'Yıllık bakım sözleşmesi var. Kamera sistemi ' || :I || ' numaralı teklifle kuruldu.', NULL),
      1);
    I = I + 1;
  END
END)").arg(rows));
    connection.disconnect();
    made.emplace(rows, path);
    return path;
}

// The caller owns the returned connection, which is already connected. It has to outlive any data
// set bound to it.
inline std::unique_ptr<SqlConnection> connectTo(int rows)
{
    auto connection = std::make_unique<SqlConnection>();
    ConnectionParams params;
    params.database = databaseFor(rows);
    connection->setParams(params);
    connection->connect();
    return connection;
}

// The customer query as the program declares it, on the given connection.
inline void bindCustomers(DataSet &qryMusteri, SqlConnection &connection)
{
    qryMusteri.setConnection(&connection);
    qryMusteri.setSql(kCustomerSql);
    qryMusteri.setKeyGenerator(QStringLiteral("MUSTERI_ID_GEN"));
}

// malloc's blocks in use and the large blocks the row stores take from the system.
inline std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + PodMemory::bytesInUse();
}

// The bare loop: prepare, execute, fetch into one descriptor area, copy each text
// out, read each text blob. What any reader of these rows cannot avoid.
// Returns the rows fetched (-1 when the statement was refused); `peak` grows to the heap
// the loop held.
inline long fetchRaw(SqlConnection *connection, const QString &query, std::size_t &peak)
{
    {
        const std::size_t before = heapInUse();
        ISC_STATUS_ARRAY status;
        isc_tr_handle tr = 0;
        // The transaction is read-only and read committed, with record versions, so the fetch
        // reads committed rows without taking write locks.
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        isc_start_transaction(status, &tr, 1, connection->handle(), sizeof tpb, tpb);
        isc_stmt_handle stmt = 0;
        isc_dsql_allocate_statement(status, connection->handle(), &stmt);
        // Room is made for 64 column descriptors; prepare fills in sqld with the query's real
        // column count.
        XSQLDA *out = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(64)));
        out->version = SQLDA_VERSION1;
        out->sqln = 64;
        const QByteArray sql = query.toUtf8();
        // A failed prepare frees everything acquired so far and returns -1, which the caller
        // treats as a row-count mismatch.
        if (isc_dsql_prepare(status, &tr, &stmt, 0, sql.constData(), SQL_DIALECT_V6, out)) {
            std::free(out);
            isc_dsql_free_statement(status, &stmt, DSQL_drop);
            isc_rollback_transaction(status, &tr);
            return -1;
        }
        std::vector<std::unique_ptr<char[]>> buffers(out->sqld);
        std::vector<short> nulls(out->sqld);
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR &v = out->sqlvar[i];
            // The low bit of sqltype only marks a nullable column; it is masked off to get the
            // base type.
            const int type = v.sqltype & ~1;
            // VARYING values carry a 2-byte length prefix, and blob columns hold an 8-byte blob
            // id. For example, a VARYING column with sqllen 150 gets a 152-byte buffer, plus 8
            // spare bytes.
            const int length = type == SQL_VARYING ? v.sqllen + 2 : type == SQL_BLOB ? 8 : v.sqllen;
            buffers[i].reset(new char[length + 8]);
            v.sqldata = buffers[i].get();
            v.sqlind = &nulls[i];
        }
        isc_dsql_execute(status, &tr, &stmt, SQL_DIALECT_V6, nullptr);
        long fetched = 0;
        // A zero return means a row was fetched; any other return (end of data or an error) ends
        // the loop.
        while (isc_dsql_fetch(status, &stmt, SQL_DIALECT_V6, out) == 0) {
            ++fetched;
            for (int i = 0; i < out->sqld; ++i) {
                XSQLVAR &v = out->sqlvar[i];
                // A negative indicator on a nullable column means NULL, so that value is skipped.
                if ((v.sqltype & 1) && *v.sqlind < 0)
                    continue;
                const int type = v.sqltype & ~1;
                if (type == SQL_VARYING) {
                    const auto length = *reinterpret_cast<unsigned short *>(v.sqldata);
                    benchmark::DoNotOptimize(QString::fromUtf8(v.sqldata + 2, length));
                } else if (type == SQL_BLOB) {
                    isc_blob_handle blob = 0;
                    ISC_QUAD id = *reinterpret_cast<ISC_QUAD *>(v.sqldata);
                    isc_open_blob2(status, connection->handle(), &tr, &blob, &id, 0, nullptr);
                    QByteArray bytes;
                    char segment[8192];
                    unsigned short got = 0;
                    // A return of 0 means a full segment; isc_segment in status[1] means a partial
                    // one. Both are appended, and any other status ends the blob.
                    while (isc_get_segment(status, &blob, &got, sizeof segment, segment) == 0 || status[1] == isc_segment)
                        bytes.append(segment, got);
                    isc_close_blob(status, &blob);
                    benchmark::DoNotOptimize(QString::fromUtf8(bytes));
                }
            }
        }
        // The peak is taken before the statement and descriptor are freed, so it includes what the
        // loop still holds.
        peak = std::max(peak, heapInUse() - before);
        isc_dsql_free_statement(status, &stmt, DSQL_drop);
        isc_commit_transaction(status, &tr);
        std::free(out);
        return fetched;
    }
}

// Declared inline in the header, so both bench programs register the same baseline. The counter
// uses the largest peak across iterations.
inline void BM_OpenRaw(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    auto connection = connectTo(rows);
    std::size_t peak = 0;
    for (auto _ : state) {
        if (fetchRaw(connection.get(), kCustomerSql, peak) != rows)
            state.SkipWithError("row count differs");
    }
    state.counters["heap_bytes_per_row"] = double(peak) / rows;
}

} // namespace bench
