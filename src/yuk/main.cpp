// ts-yuk: many desktops on one Firebird server.
//
//   ts-yuk [--istemci N] [--sure S] [--kesinti S] [--dizin DIR] [--tohum N] [--bozuk]
//       starts a private server on loopback, N client processes for S seconds (the server
//       stopped for --kesinti seconds on the way), then checks the database against the
//       clients' journals and runs gfix -v -full. Exit code 0 when everything holds.
//       --bozuk spoils the database before the check (the check must then fail).
//   ts-yuk istemci SERVER DATABASE NO SECONDS JOURNAL SEED      one client
//   ts-yuk musteri SERVER DATABASE NO ROWS                      inserts for the benchmark
#include "Yuk.h"

#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

bool sunucuKomutu(const QString &komut, const QString &dizin, const QStringList &ek = {})
{
    QProcess surec;
    surec.setProcessChannelMode(QProcess::ForwardedChannels);
    surec.start(QStringLiteral("bash"), QStringList{QStringLiteral(TS_FBSERVER_SCRIPT), komut, dizin} + ek);
    return surec.waitForFinished(120000) && surec.exitStatus() == QProcess::NormalExit &&
           surec.exitCode() == 0;
}

QString secenek(const QStringList &args, const QString &ad, const QString &varsayilan)
{
    const int i = args.indexOf(ad);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : varsayilan;
}

// What a spoiled database looks like to the check: a lost increment, a lost change of a
// call's history (a change, not an opening: the check names those apart), a customer gone
// after it was acknowledged.
void boz(const Yuk::Hedef &hedef)
{
    SqlConnection con;
    ConnectionParams params;
    params.server = hedef.sunucu;
    params.database = hedef.veritabani;
    con.setParams(params);
    con.connect();
    con.execute(QStringLiteral("UPDATE MUSTERI SET MESAFE = MESAFE - 1 WHERE MUSTERI_AD = ? AND MESAFE > 0"),
                {Yuk::SicakMusteriEtiketi + QStringLiteral(" 1")});
    con.execute(QStringLiteral(
        "DELETE FROM SERVIS_DURUM_GECMIS WHERE ID = (SELECT MAX(ID) FROM SERVIS_DURUM_GECMIS WHERE ISLEM <> 1)"));
    con.execute(QStringLiteral("DELETE FROM MUSTERI WHERE ID = (SELECT MAX(ID) FROM MUSTERI WHERE MUSTERI_AD "
                               "STARTING WITH ?)"),
                {Yuk::IstemciEtiketi});
    con.disconnect();
}

int surucu(const QStringList &args)
{
    const int istemciSayisi = secenek(args, QStringLiteral("--istemci"), QStringLiteral("20")).toInt();
    const double saniye = secenek(args, QStringLiteral("--sure"), QStringLiteral("30")).toDouble();
    const double kesinti = secenek(args, QStringLiteral("--kesinti"), QStringLiteral("3")).toDouble();
    const quint32 tohum = secenek(args, QStringLiteral("--tohum"), QStringLiteral("20261213")).toUInt();
    const bool bozuk = args.contains(QStringLiteral("--bozuk"));
    const QString dizin =
        QDir(secenek(args, QStringLiteral("--dizin"),
                     QDir::tempPath() + QStringLiteral("/ts-yuk-%1").arg(QCoreApplication::applicationPid())))
            .absolutePath();
    QDir(dizin).removeRecursively();
    QDir().mkpath(dizin);
    // A folder of this run's own: the watcher of an earlier run's server removes its folder late.
    const QString sunucuDizini = dizin + QStringLiteral("/sunucu-%1").arg(QCoreApplication::applicationPid());
    if (!sunucuKomutu(QStringLiteral("start"), sunucuDizini,
                      {QString::number(QCoreApplication::applicationPid())})) {
        std::fprintf(stderr, "the private Firebird server did not start\n");
        return 2;
    }
    QFile adresDosyasi(sunucuDizini + QStringLiteral("/address"));
    adresDosyasi.open(QIODevice::ReadOnly);
    Yuk::Hedef hedef{QString::fromUtf8(adresDosyasi.readAll()).trimmed(), dizin + QStringLiteral("/yuk.fdb")};
    std::printf("Load test: %d clients for %.0f s on %s, seed %u\n", istemciSayisi, saniye,
                qPrintable(hedef.sunucu), tohum);
    std::fflush(stdout);
    try {
        Yuk::hazirla(hedef);
    } catch (const SqlError &hata) {
        std::fprintf(stderr, "the database could not be prepared: %s\n", qPrintable(hata.message()));
        sunucuKomutu(QStringLiteral("stop"), sunucuDizini);
        return 2;
    }

    // The clients work for the time asked plus the outage and the server's new start.
    const double istemciSuresi = saniye + (kesinti > 0 ? kesinti + 4 : 0);
    QStringList gunlukler;
    std::vector<std::unique_ptr<QProcess>> istemciler;
    for (int i = 1; i <= istemciSayisi; ++i) {
        gunlukler << dizin + QStringLiteral("/istemci-%1.tsv").arg(i);
        auto surec = std::make_unique<QProcess>();
        surec->setProcessChannelMode(QProcess::ForwardedChannels);
        surec->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("istemci"), hedef.sunucu, hedef.veritabani, QString::number(i),
                      QString::number(istemciSuresi), gunlukler.last(), QString::number(tohum + quint32(i))});
        istemciler.push_back(std::move(surec));
    }
    QElapsedTimer gecen;
    gecen.start();
    qint64 kesintiBasi = 0;
    qint64 kesintiSonu = 0;
    if (kesinti > 0) {
        QThread::msleep(qint64(saniye * 400));
        kesintiBasi = QDateTime::currentMSecsSinceEpoch();
        sunucuKomutu(QStringLiteral("halt"), sunucuDizini);
        QThread::msleep(qint64(kesinti * 1000));
        if (!sunucuKomutu(QStringLiteral("resume"), sunucuDizini)) {
            std::fprintf(stderr, "the server did not come back\n");
            return 2;
        }
        kesintiSonu = QDateTime::currentMSecsSinceEpoch();
    }
    int bitmeyen = 0;
    for (auto &surec : istemciler) {
        const qint64 kalan = qint64(istemciSuresi * 1000) + 120000 - gecen.elapsed();
        if (!surec->waitForFinished(int(std::max<qint64>(kalan, 1000)))) {
            surec->kill();
            surec->waitForFinished();
            ++bitmeyen;
        } else if (surec->exitStatus() != QProcess::NormalExit || surec->exitCode() != 0) {
            ++bitmeyen;
        }
    }
    const double calisma = double(gecen.elapsed()) / 1000.0;
    if (bozuk)
        boz(hedef);

    const Yuk::Denetim d = Yuk::denetle(hedef, gunlukler, kesintiBasi, kesintiSonu);
    QStringList hatalar = d.hatalar;
    if (bitmeyen > 0)
        hatalar.prepend(QStringLiteral("%1 client processes failed or did not end").arg(bitmeyen));

    // The file must be whole under a full validation once every client has gone.
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"),
               {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                QStringLiteral("SYSDBA"), QStringLiteral("-password"), QStringLiteral("masterkey"),
                SqlConnection::connectionString(hedef.sunucu, hedef.veritabani)});
    const bool gfixBitti = gfix.waitForFinished(300000);
    const QString gfixCiktisi = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    const bool gfixTemiz = gfixBitti && gfix.exitCode() == 0 && gfixCiktisi.isEmpty();
    if (!gfixTemiz)
        hatalar << QStringLiteral("gfix -v -full: %1")
                       .arg(gfixBitti ? gfixCiktisi : QStringLiteral("did not end"));

    for (const QString &bilgi : d.bilgiler)
        std::printf("  %s\n", qPrintable(bilgi));
    std::printf(
        "Operations: %lld attempts (%.0f/s), %lld writes acknowledged (%.0f/s), %lld conflicts and locks "
        "reported, %lld attempts met the stopped server\n",
        d.denemeler, double(d.denemeler) / calisma, d.kayitlar, double(d.kayitlar) / calisma, d.cakismalar,
        d.baglantiKayiplari);
    std::printf("Save time: p50 %.1f ms, p99 %.1f ms\n", d.p50ms, d.p99ms);
    std::printf("gfix -v -full: %s\n", gfixTemiz ? "clean" : "NOT clean");
    sunucuKomutu(QStringLiteral("stop"), sunucuDizini);
    if (!hatalar.isEmpty()) {
        std::printf("Check FAILED (journals and database kept in %s):\n", qPrintable(dizin));
        for (const QString &hata : hatalar)
            std::printf("  %s\n", qPrintable(hata));
        return 1;
    }
    std::printf("Check passed: every acknowledged row present exactly once, nothing refused stored, "
                "every conflict reported\n");
    QDir(dizin).removeRecursively();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("istemci") && args.size() >= 8)
        return Yuk::istemciCalistir({args.at(2), args.at(3)}, args.at(4).toInt(), args.at(5).toDouble(),
                                    args.at(6), args.at(7).toUInt());
    if (args.value(1) == QLatin1String("musteri") && args.size() >= 6)
        return Yuk::musteriYaz({args.at(2), args.at(3)}, args.at(4).toInt(), args.at(5).toInt());
    return surucu(args);
}
