// Many desktops on one server: a short run of the load test (ts-yuk) with the server
// stopped on the way, the check it ends with shown to catch a spoiled database, and the
// fault the load test found in reading a row another desktop had just changed.
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct YukSonucu
{
    int kod = -1;
    QString cikti;
};

YukSonucu yukCalistir(const QStringList &secenekler)
{
    static int sayac = 0;
    const QString dizin = TestDatabase::workDir() +
                          QStringLiteral("/yuk-%1-%2").arg(QCoreApplication::applicationPid()).arg(++sayac);
    QProcess surec;
    surec.setProcessChannelMode(QProcess::MergedChannels);
    surec.start(QStringLiteral(TS_YUK_PROGRAM), secenekler + QStringList{QStringLiteral("--dizin"), dizin});
    YukSonucu sonuc;
    if (!surec.waitForFinished(180000)) {
        surec.kill();
        surec.waitForFinished();
    }
    sonuc.cikti = QString::fromUtf8(surec.readAll());
    if (surec.exitStatus() == QProcess::NormalExit)
        sonuc.kod = surec.exitCode();
    QDir(dizin).removeRecursively();
    return sonuc;
}

} // namespace

// Four desktops for a few seconds, the server stopped for two of them: every row the
// clients were told was stored is there once, nothing refused is, every conflict was
// reported, every client reported the loss and wrote again after it, gfix finds nothing.
TEST(YukTesti, FourClientsAndAStoppedServerLoseNothing)
{
    const YukSonucu sonuc =
        yukCalistir({QStringLiteral("--istemci"), QStringLiteral("4"), QStringLiteral("--sure"),
                     QStringLiteral("6"), QStringLiteral("--kesinti"), QStringLiteral("2")});
    EXPECT_EQ(sonuc.kod, 0) << sonuc.cikti.toStdString();
    EXPECT_TRUE(sonuc.cikti.contains(QStringLiteral("Check passed"))) << sonuc.cikti.toStdString();
    EXPECT_TRUE(sonuc.cikti.contains(QStringLiteral("every client reported it and wrote again after")))
        << sonuc.cikti.toStdString();
    EXPECT_TRUE(sonuc.cikti.contains(QStringLiteral("gfix -v -full: clean"))) << sonuc.cikti.toStdString();
}

// The check is no formality: a lost increment, a lost history row and a vanished
// customer, made after the clients ended, are each named and fail the run.
TEST(YukTesti, TheCheckNamesEveryLossInASpoiledDatabase)
{
    const YukSonucu sonuc = yukCalistir(
        {QStringLiteral("--istemci"), QStringLiteral("2"), QStringLiteral("--sure"), QStringLiteral("3"),
         QStringLiteral("--kesinti"), QStringLiteral("0"), QStringLiteral("--bozuk")});
    EXPECT_EQ(sonuc.kod, 1) << sonuc.cikti.toStdString();
    EXPECT_TRUE(sonuc.cikti.contains(QStringLiteral("Check FAILED"))) << sonuc.cikti.toStdString();
    EXPECT_TRUE(sonuc.cikti.contains(QStringLiteral("MUSTERI acknowledged to client")))
        << sonuc.cikti.toStdString();
    EXPECT_TRUE(sonuc.cikti.contains(QStringLiteral("missing from its history")))
        << sonuc.cikti.toStdString();
    EXPECT_TRUE(sonuc.cikti.contains(QStringLiteral("acknowledged increment from")))
        << sonuc.cikti.toStdString();
}

// Found under load: through a server the client library fetches rows ahead, so a row's
// text blob is opened after another desktop may have changed that row and the engine
// cleared the old version away. A read must still give the row as it was fetched.
TEST(OkumaYuk, ATextOfARowChangedAfterItWasFetchedIsStillRead)
{
    const QString server = TestDatabase::serverAddress();
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird test server (run through ctest)";
    TestDatabase database;
    auto baglan = [&](SqlConnection &con) {
        ConnectionParams params = database.params();
        params.server = server;
        con.setParams(params);
        con.connect();
    };
    SqlConnection okuyan, yazan, temizleyen;
    baglan(okuyan);
    baglan(yazan);
    baglan(temizleyen);
    const int satir = 40;
    for (int i = 0; i < satir; ++i)
        yazan.execute(QStringLiteral("INSERT INTO MUSTERI (MUSTERI_AD, ACIKLAMA) VALUES (?, ?)"),
                      {QStringLiteral("Okuma %1").arg(i, 2, 10, QLatin1Char('0')),
                       QStringLiteral("eski not %1").arg(i)});

    SqlTransaction tr(okuyan, SqlTransaction::Mode::ReadOnly);
    SqlStatement st(tr);
    st.prepare(
        QStringLiteral("SELECT MUSTERI_AD, ACIKLAMA FROM MUSTERI WHERE MUSTERI_AD STARTING WITH 'Okuma' "
                       "ORDER BY MUSTERI_AD"));
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("eski not 0"));
    // Another desktop writes every note anew; a third reads the table, which clears old versions.
    yazan.execute(
        QStringLiteral("UPDATE MUSTERI SET ACIKLAMA = 'yeni not' WHERE MUSTERI_AD STARTING WITH 'Okuma'"));
    temizleyen.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI"));
    int okunan = 1;
    while (st.next()) {
        const QString not_ = st.value(1).toString();
        EXPECT_TRUE(not_ == QStringLiteral("eski not %1").arg(okunan) || not_ == QStringLiteral("yeni not"))
            << not_.toStdString();
        ++okunan;
    }
    EXPECT_EQ(okunan, satir);
    tr.commit();
}
