// A database made before the installation's sign and products were stored: attaching
// gives it the column and the table, with the rows it holds untouched.
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"
#include "data/DatabaseSetup.h"
#include "support/TestDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

class SistemSemasi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        con.setParams(database.params());
        con.connect();
        // As the earlier version made it: no products table, no sign column.
        con.execute(QStringLiteral("DROP TABLE SISTEM_URUN"));
        con.execute(QStringLiteral("DROP SEQUENCE SISTEM_URUN_ID_GEN"));
        con.execute(QStringLiteral("ALTER TABLE SISTEM DROP FIRMA_TABELASI"));
    }

    int sayi(const QString &sql) { return con.scalar(sql).toInt(); }
    int katalogda(const char *tablo, const char *alan, const char *ad)
    {
        return sayi(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                        .arg(QLatin1String(tablo), QLatin1String(alan), QLatin1String(ad)));
    }

    TestDatabase database{TestDatabase::Content::Demo};
    SqlConnection con;
};

TEST_F(SistemSemasi, AnEarlierDatabaseGetsTheSignAndTheProductsTableOnceWithItsRowsUntouched)
{
    ASSERT_EQ(katalogda("RDB$RELATIONS", "RDB$RELATION_NAME", "SISTEM_URUN"), 0);
    const int sistemler = sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM"));
    ASSERT_GT(sistemler, 0) << "the demo installation";
    const int demoId = sayi(QStringLiteral("SELECT MIN(ID) FROM SISTEM"));
    const QString aciklama =
        con.scalar(QStringLiteral("SELECT ACIKLAMA FROM SISTEM WHERE ID = %1").arg(demoId)).toString();

    // Still this program's database: the tool's check does not refuse it before the upgrade.
    EXPECT_NO_THROW(DatabaseSetup::checkMainSchema(con));

    const QStringList eklenen = DatabaseSetup::upgradeMainSchema(con);
    for (const char *ad : {"SISTEM.FIRMA_TABELASI", "SISTEM_URUN_ID_GEN", "SISTEM_URUN", "SISTEM_URUN_BI"})
        EXPECT_TRUE(eklenen.contains(QLatin1String(ad))) << ad << " in " << eklenen.join(u',').toStdString();
    EXPECT_TRUE(DatabaseSetup::upgradeMainSchema(con).isEmpty()) << "a second attach adds nothing";
    EXPECT_EQ(katalogda("RDB$TRIGGERS", "RDB$TRIGGER_NAME", "SISTEM_URUN_BI"), 1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = "
                                  "'SISTEM_URUN' AND RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")),
              2);

    // The rows it held are as they were; the new column is empty on them.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM")), sistemler);
    EXPECT_EQ(con.scalar(QStringLiteral("SELECT ACIKLAMA FROM SISTEM WHERE ID = %1").arg(demoId)).toString(),
              aciklama);
    EXPECT_TRUE(
        con.scalar(QStringLiteral("SELECT FIRMA_TABELASI FROM SISTEM WHERE ID = %1").arg(demoId)).isNull());
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM_URUN")), 0);

    // The new table works as the one a new database gets: keys drawn, bad rows refused,
    // lines going with their system.
    const int urunId = sayi(QStringLiteral("SELECT MIN(ID) FROM URUN"));
    con.execute(QStringLiteral("UPDATE SISTEM SET FIRMA_TABELASI = 1 WHERE ID = %1").arg(demoId));
    con.execute(
        QStringLiteral("INSERT INTO SISTEM_URUN (SISTEM_ID, URUN_ID, MIKTAR, SERI_NO) VALUES (%1, %2, 2, "
                       "'AB-1')")
            .arg(demoId)
            .arg(urunId));
    EXPECT_GT(sayi(QStringLiteral("SELECT ID FROM SISTEM_URUN WHERE SERI_NO = 'AB-1'")), 0);
    EXPECT_THROW(con.execute(QStringLiteral("INSERT INTO SISTEM_URUN (SISTEM_ID, URUN_ID, MIKTAR) "
                                            "VALUES (%1, %2, 0)")
                                 .arg(demoId)
                                 .arg(urunId)),
                 SqlError)
        << "no line without a quantity";
    EXPECT_THROW(con.execute(QStringLiteral("INSERT INTO SISTEM_URUN (SISTEM_ID, URUN_ID, MIKTAR) "
                                            "VALUES (%1, -7, 1)")
                                 .arg(demoId)),
                 SqlError)
        << "no line of a product that is not there";
    EXPECT_THROW(con.execute(QStringLiteral("DELETE FROM URUN WHERE ID = %1").arg(urunId)), SqlError)
        << "a product an installation used stays";
    for (const char *tablo : {"GARANTI", "SISTEMLER", "FATURA"})
        con.execute(
            QStringLiteral("DELETE FROM %1 WHERE SISTEM_ID = %2").arg(QLatin1String(tablo)).arg(demoId));
    con.execute(QStringLiteral("DELETE FROM SISTEM WHERE ID = %1").arg(demoId));
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SISTEM_URUN")), 0);
}

// The first desktop to start the new version upgrades the database while others still
// work on it: the new table's references do not wait for the tables they point at.
TEST_F(SistemSemasi, TheUpgradeGoesThroughWhileAnotherDesktopReadsTheTables)
{
    SqlConnection diger;
    diger.setParams(database.params());
    diger.connect();
    SqlTransaction okuma(diger);
    SqlStatement sistemler(okuma);
    sistemler.prepare(QStringLiteral("SELECT ID FROM SISTEM"));
    sistemler.execute();
    ASSERT_TRUE(sistemler.next());
    SqlStatement urunler(okuma);
    urunler.prepare(QStringLiteral("SELECT ID FROM URUN"));
    urunler.execute();
    ASSERT_TRUE(urunler.next());

    EXPECT_TRUE(DatabaseSetup::upgradeMainSchema(con).contains(QStringLiteral("SISTEM_URUN")));
    EXPECT_EQ(katalogda("RDB$RELATIONS", "RDB$RELATION_NAME", "SISTEM_URUN"), 1);
}

} // namespace
