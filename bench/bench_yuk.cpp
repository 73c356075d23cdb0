// Twenty desktops inserting customers on one Firebird server, beside isql-fb inserting
// the same rows in bulk on the same server, in one run (time per row: lower is better):
//   InsertClients  20 ts-yuk processes, each attached and ready, store their rows the way
//                  the customer view does (key from the generator, the data set's post,
//                  one committed transaction per row), all at once
//   InsertIsql     isql-fb runs a script of the same INSERTs in one transaction, less the
//                  time isql-fb takes to start and attach with an empty script
// Each on a database written through the system's cache (sync:0) and on one that forces
// every commit to disk (sync:1, Firebird's default and how the program creates them).
// Target: InsertClients <= 1/0.8 x InsertIsql (the desktops reach 0.8 of isql's rate).
#include "bench_ratios.h"

#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "data/DatabaseSetup.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Istemci = 20;
constexpr int IstemciBasinaSatir = 50;

struct Sunucu
{
    QString dizin;
    QString adres;
    QString veritabanlari[2]; // [0]: writes cached by the system, [1]: forced to disk at every commit
};

Sunucu &sunucu()
{
    static Sunucu s;
    return s;
}

bool sunucuKomutu(const QString &komut, const QStringList &ek = {})
{
    QProcess surec;
    surec.setProcessChannelMode(QProcess::ForwardedChannels);
    surec.start(QStringLiteral("bash"),
                QStringList{QStringLiteral(TS_FBSERVER_SCRIPT), komut, sunucu().dizin} + ek);
    return surec.waitForFinished(120000) && surec.exitCode() == 0;
}

QString sqlMetni(const QString &metin)
{
    QString m = metin;
    m.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + m + QLatin1Char('\'');
}

// The rows client `no` stores, as isql-fb statements.
QString isqlSatirlari(int no)
{
    QString metin;
    for (int i = 0; i < IstemciBasinaSatir; ++i)
        metin += QStringLiteral(
                     "INSERT INTO MUSTERI (MUSTERI_AD, MUSTERI_GRUP_ID, MUSTERI_SAHIP_ID, TEL, EMAIL, AKTIF) "
                     "VALUES (%1, 1, 1, '0212 444 00 00', 'olcum@ornek.com.tr', 1);\n")
                     .arg(sqlMetni(QStringLiteral("Ölçüm %1-%2 Çağ'rı Ltd. Şti.").arg(no).arg(i)));
    return metin;
}

double isqlCalistir(const QString &betik, const QString &veritabani)
{
    QProcess isql;
    isql.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer sure;
    sure.start();
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                QStringLiteral("-password"), QStringLiteral("masterkey"), QStringLiteral("-i"), betik,
                SqlConnection::connectionString(sunucu().adres, veritabani)});
    if (!isql.waitForFinished(300000) || isql.exitCode() != 0)
        return -1;
    return double(sure.nsecsElapsed()) / 1e9;
}

void BM_InsertIsql(benchmark::State &state)
{
    const QString dizin = QStringLiteral(TS_BENCH_WORK_DIR);
    const QString betik = dizin + QStringLiteral("/yuk-ekle.sql");
    const QString bos = dizin + QStringLiteral("/yuk-bos.sql");
    {
        QFile dosya(betik);
        dosya.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream yazici(&dosya);
        for (int no = 1; no <= Istemci; ++no)
            yazici << isqlSatirlari(no);
        yazici << "COMMIT;\n";
        QFile bosDosya(bos);
        bosDosya.open(QIODevice::WriteOnly | QIODevice::Truncate);
        bosDosya.write("COMMIT;\n");
    }
    for (auto _ : state) {
        const QString &veritabani = sunucu().veritabanlari[state.range(0)];
        const double baslangic = isqlCalistir(bos, veritabani);
        const double toplam = isqlCalistir(betik, veritabani);
        if (baslangic < 0 || toplam < 0) {
            state.SkipWithError("isql-fb failed");
            return;
        }
        state.SetIterationTime((toplam - baslangic) / (Istemci * IstemciBasinaSatir));
    }
}

void BM_InsertClients(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> istemciler;
        for (int no = 1; no <= Istemci; ++no) {
            auto surec = std::make_unique<QProcess>();
            surec->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            surec->start(QStringLiteral(TS_YUK_PROGRAM),
                         {QStringLiteral("musteri"), sunucu().adres, sunucu().veritabanlari[state.range(0)],
                          QString::number(no), QString::number(IstemciBasinaSatir)});
            istemciler.push_back(std::move(surec));
        }
        bool hazir = true;
        for (auto &surec : istemciler) {
            while (hazir && !surec->canReadLine())
                hazir = surec->waitForReadyRead(60000);
            hazir = hazir && surec->readLine().startsWith("HAZIR");
        }
        if (!hazir) {
            state.SkipWithError("a client did not attach");
            return;
        }
        QElapsedTimer sure;
        sure.start();
        // QProcess keeps what is written until its process is waited on: each start is
        // sent at once, or the clients would start one after another as the loop below
        // reaches them.
        for (auto &surec : istemciler) {
            surec->write("BASLA\n");
            surec->waitForBytesWritten(10000);
        }
        bool bitti = true;
        for (auto &surec : istemciler) {
            while (bitti && !surec->canReadLine())
                bitti = surec->waitForReadyRead(300000);
            bitti = bitti && surec->readLine().startsWith("BITTI");
        }
        const double gecen = double(sure.nsecsElapsed()) / 1e9;
        for (auto &surec : istemciler)
            surec->waitForFinished(60000);
        if (!bitti) {
            state.SkipWithError("a client failed");
            return;
        }
        state.SetIterationTime(gecen / (Istemci * IstemciBasinaSatir));
    }
}

// sync:1 is how the program creates a database (forced writes: every commit waits for the
// disk); sync:0 the same with the system's write cache.
BENCHMARK(BM_InsertClients)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertIsql)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initializeInterleaved(argc, argv);
    const QString dizin = QStringLiteral(TS_BENCH_WORK_DIR);
    QDir().mkpath(dizin);
    sunucu().dizin = dizin + QStringLiteral("/yuk-sunucu-%1").arg(QCoreApplication::applicationPid());

    if (!sunucuKomutu(QStringLiteral("start"), {QString::number(QCoreApplication::applicationPid())})) {
        std::fprintf(stderr, "the private Firebird server did not start\n");
        return 1;
    }
    QFile adres(sunucu().dizin + QStringLiteral("/address"));
    adres.open(QIODevice::ReadOnly);
    sunucu().adres = QString::fromUtf8(adres.readAll()).trimmed();
    RatioReporter reporter;
    int kod = 0;
    try {
        for (int zorla = 0; zorla < 2; ++zorla) {
            QString &yol = sunucu().veritabanlari[zorla];
            yol = dizin + QStringLiteral("/yuk-ekle-%1.fdb").arg(zorla);
            QFile::remove(yol);
            ConnectionParams params;
            params.server = sunucu().adres;
            params.database = yol;
            DatabaseSetup::createMainDatabase(params, false);
            QProcess gfix;
            gfix.start(QStringLiteral("gfix"),
                       {QStringLiteral("-write"), zorla ? QStringLiteral("sync") : QStringLiteral("async"),
                        QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                        QStringLiteral("masterkey"), SqlConnection::connectionString(sunucu().adres, yol)});
            gfix.waitForFinished(60000);
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\nMedian ratios (%d clients x %d rows against one isql-fb script of the same %d rows)\n",
                    Istemci, IstemciBasinaSatir, Istemci * IstemciBasinaSatir);
        for (const char *arg : {"sync:0", "sync:1"}) {
            const std::string a = std::string("BM_InsertClients/") + arg;
            const std::string b = std::string("BM_InsertIsql/") + arg;
            reporter.printRatio(a.c_str(), b.c_str(), "<= 1.25: at least 0.8 of isql's rate");
            const auto ma = reporter.medians.find(a);
            const auto mb = reporter.medians.find(b);
            if (ma != reporter.medians.end() && mb != reporter.medians.end() && ma->second > 0)
                std::printf("  %s: clients %5.0f rows/s, isql-fb %5.0f rows/s (%.2f of it)\n", arg,
                            1e6 / ma->second, 1e6 / mb->second, mb->second / ma->second);
        }
    } catch (const SqlError &error) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(error.message()));
        kod = 1;
    }
    sunucuKomutu(QStringLiteral("stop"));
    for (const QString &yol : sunucu().veritabanlari)
        QFile::remove(yol);
    benchmark::Shutdown();
    return kod;
}
