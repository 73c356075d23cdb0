// The in-memory data set over a real database: reading, navigation, locate,
// editing with key generators, refused writes, filters and master/detail links.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Runs DataSet against a real database. One TestDatabase serves the whole suite, so a test that
// writes rows removes or restores them before it ends. Each test still gets its own connection and
// customers DataSet.
class DataSetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        // Customer 3 has AKTIF 0, so the "Where Aktif=1" query in SetUp loads only IDs 1, 2 and 4.
        // Customer 4's PARENT_ID points at 1. Persons exist for customers 1 and 2, and addresses
        // only for 2 and -1.
        SqlScript::run(connection, QStringLiteral(
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD, TEL) VALUES (1, -1, 'IŞIK Elektrik', '0212');\n"
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD) VALUES (2, -1, 'İSTANBUL Kamera');\n"
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD, AKTIF) VALUES (3, -1, 'Pasif Ltd', 0);\n"
            "INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD) VALUES (4, 1, 'Işık Şube');\n"
            "INSERT INTO KISI (MUSTERI_ID, ADI, SOYADI) VALUES (1, 'Ali', 'Kaya');\n"
            "INSERT INTO KISI (MUSTERI_ID, ADI, SOYADI) VALUES (1, 'Veli', 'Can');\n"
            "INSERT INTO KISI (MUSTERI_ID, ADI, SOYADI) VALUES (2, 'Ayşe', 'Demir');\n"
            "INSERT INTO ADRES (MUSTERI_ID, ADRES_AD) VALUES (2, 'Beşiktaş');\n"
            "INSERT INTO ADRES (MUSTERI_ID, ADRES_AD) VALUES (-1, 'Firma');\n"
            "ALTER SEQUENCE MUSTERI_ID_GEN RESTART WITH 100;\n"
            "COMMIT;"));
    }
    // Nulled after delete, so a later suite run cannot reach the freed database.
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    // The SQL is given as two lines. ID is the key, so refresh and post can find rows by it.
    // MUSTERI_ID_GEN supplies keys for appended rows.
    void SetUp() override
    {
        connection.setParams(database->params());
        connection.connect();
        customers.setConnection(&connection);
        customers.setSql(QStringList{QStringLiteral("SELECT * FROM MUSTERI"), QStringLiteral("Where Aktif=1")});
        customers.setKeyField(QStringLiteral("ID"));
        customers.setKeyGenerator(QStringLiteral("MUSTERI_ID_GEN"));
    }

    static TestDatabase *database;
    SqlConnection connection;
    DataSet customers;
};

// The suite's shared database exists only between SetUpTestSuite and TearDownTestSuite.
TestDatabase *DataSetTest::database = nullptr;

TEST_F(DataSetTest, OpensAndNavigates)
{
    // Three rows load, because inactive customer 3 is filtered out by the query.
    customers.open();
    ASSERT_EQ(customers.state(), DataSetState::Browse);
    ASSERT_EQ(customers.recordCount(), 3);
    EXPECT_EQ(customers.recordIndex(), 0);
    EXPECT_TRUE(customers.bof());
    customers.next();
    customers.next();
    EXPECT_EQ(customers.recordIndex(), 2);
    customers.next();
    EXPECT_TRUE(customers.eof());
    // Stepping past the last row sets eof but leaves the index on the last row.
    EXPECT_EQ(customers.recordIndex(), 2);
    customers.first();
    // Field names match regardless of case.
    EXPECT_EQ(customers.fieldByName(QStringLiteral("musteri_ad")).asString(), QStringLiteral("IŞIK Elektrik"));
    EXPECT_EQ(customers.fieldByName(QStringLiteral("ID")).asInteger(), 1);
    EXPECT_TRUE(customers.fieldByName(QStringLiteral("EMAIL")).isNull());
    // An unknown field throws rather than returning an empty field.
    EXPECT_THROW(customers.fieldByName(QStringLiteral("YOK")), SqlError);
    customers.close();
    EXPECT_EQ(customers.state(), DataSetState::Inactive);
    EXPECT_EQ(customers.recordCount(), 0);
}

TEST_F(DataSetTest, EndsAreKnownWhenTheMoveIsAnnounced)
{
    customers.open();
    bool eofSeen = false;
    // Both flags start opposite to what last() must report, so the handler must overwrite them.
    bool bofSeen = true;
    QObject::connect(&customers, &DataSet::afterScroll, &customers, [&] {
        eofSeen = customers.eof();
        bofSeen = customers.bof();
    });
    customers.last();
    // eof is already set when afterScroll fires, not after it.
    EXPECT_TRUE(eofSeen);
    EXPECT_FALSE(bofSeen);
    customers.first();
    EXPECT_TRUE(bofSeen);
    EXPECT_FALSE(eofSeen);
}

TEST_F(DataSetTest, LocatesWithTurkishCaseRules)
{
    customers.open();
    // The first option flag turns on case-insensitive matching. Under it, "istanbul" finds
    // İSTANBUL and "ışık" finds IŞIK, pairing i with İ and ı with I. Without the flag, the same
    // search fails.
    EXPECT_TRUE(customers.locate(QStringLiteral("MUSTERI_AD"), QStringLiteral("istanbul kamera"), {true, false}));
    EXPECT_EQ(customers.fieldByName(QStringLiteral("ID")).asInteger(), 2);
    EXPECT_TRUE(customers.locate(QStringLiteral("MUSTERI_AD"), QStringLiteral("ışık elektrik"), {true, false}));
    EXPECT_EQ(customers.fieldByName(QStringLiteral("ID")).asInteger(), 1);
    EXPECT_FALSE(customers.locate(QStringLiteral("MUSTERI_AD"), QStringLiteral("istanbul kamera"), {false, false}));
    // The second flag accepts a prefix: "ışık ş" matches only customer 4. It cannot match customer
    // 1, whose next letter is "e".
    EXPECT_TRUE(customers.locate(QStringLiteral("MUSTERI_AD"), QStringLiteral("ışık ş"), {true, true}));
    EXPECT_EQ(customers.fieldByName(QStringLiteral("ID")).asInteger(), 4);
    EXPECT_TRUE(customers.locate(QStringLiteral("ID"), 2));
    // A text key finds the integer ID: "1" moves to row 0.
    EXPECT_TRUE(customers.locate(QStringLiteral("ID"), QStringLiteral("1")));
    EXPECT_EQ(customers.recordIndex(), 0);
}

TEST_F(DataSetTest, ParametersByNameAndPosition)
{
    DataSet districts;
    districts.setConnection(&connection);
    districts.setSql(QStringList{QStringLiteral("SELECT * FROM KOD_IL_ILCE"),
                                 QStringLiteral("WHERE (PARENT_ID<>-1)  and (PARENT_ID=:ID)")});
    // paramNames collects the :ID placeholder from the SQL.
    ASSERT_EQ(districts.paramNames(), QStringList{QStringLiteral("ID")});
    districts.setParam(0, 6);
    districts.open();
    const int ankara = districts.recordCount();
    EXPECT_GT(ankara, 20);
    districts.close();
    // A parameter can be set by position or by name, and the name matches whatever its case.
    districts.setParam(QStringLiteral("id"), 34);
    districts.open();
    EXPECT_NE(districts.recordCount(), ankara);
    EXPECT_TRUE(districts.locate(QStringLiteral("AD"), QStringLiteral("Kadıköy")));
    // An unknown parameter name throws.
    EXPECT_THROW(districts.setParam(QStringLiteral("YOK"), 1), SqlError);
}

TEST_F(DataSetTest, NewRowsTakeTheirKeyFromTheGeneratorAndTheServersDefaults)
{
    customers.open();
    QSignalSpy states(&customers, &DataSet::stateChanged);
    customers.append();
    EXPECT_EQ(customers.state(), DataSetState::Insert);
    customers.setValue(QStringLiteral("MUSTERI_AD"), QStringLiteral("Yeni Müşteri"));
    customers.setValue(QStringLiteral("PARENT_ID"), -1);
    // Drawing a value here means post must take the next one, before + 1. Nothing else may use the
    // generator in between.
    const qint64 before = connection.nextGeneratorValue(QStringLiteral("MUSTERI_ID_GEN"));
    customers.post();
    const qint64 id = customers.fieldByName(QStringLiteral("ID")).asLargeInt();
    EXPECT_EQ(id, before + 1);
    EXPECT_EQ(customers.state(), DataSetState::Browse);
    // After post, the row is read back, so the server-filled AKTIF shows as 1.
    EXPECT_EQ(customers.fieldByName(QStringLiteral("AKTIF")).asInteger(), 1) << "the server's default is shown";
    EXPECT_EQ(customers.recordCount(), 4);
    // Two state changes: into Insert on append, and back to Browse on post.
    EXPECT_EQ(states.count(), 2);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT MUSTERI_AD FROM MUSTERI WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Yeni Müşteri"));
    connection.execute(QStringLiteral("DELETE FROM MUSTERI WHERE ID = ?"), {id});
}

TEST_F(DataSetTest, ValuesOfANewRowAreAnnouncedPerField)
{
    customers.open();
    QSignalSpy fields(&customers, &DataSet::fieldChanged);
    customers.append();
    customers.setValue(QStringLiteral("TEL"), QStringLiteral("0212"));
    // One setValue announces one fieldChanged, whose first argument is the column's index.
    ASSERT_EQ(fields.count(), 1);
    EXPECT_EQ(fields.at(0).at(0).toInt(), customers.fieldIndex(QStringLiteral("TEL")));
    customers.cancel();
}

TEST_F(DataSetTest, ARefusedPostKeepsTheStateAndWhatWasTyped)
{
    customers.open();
    customers.append();
    // 400 characters is more than the server accepts for this column, so the post is refused.
    const QString tooLong(400, QLatin1Char('x'));
    customers.setValue(QStringLiteral("MUSTERI_AD"), tooLong);
    customers.setValue(QStringLiteral("TEL"), QStringLiteral("0216 111 22 33"));
    EXPECT_THROW(customers.post(), SqlError);
    EXPECT_EQ(customers.state(), DataSetState::Insert);
    EXPECT_EQ(customers.value(QStringLiteral("MUSTERI_AD")).toString(), tooLong);
    EXPECT_EQ(customers.value(QStringLiteral("TEL")).toString(), QStringLiteral("0216 111 22 33"));
    // The refused row is not added.
    EXPECT_EQ(customers.recordCount(), 3);
    customers.setValue(QStringLiteral("MUSTERI_AD"), QStringLiteral("Düzeltilmiş Ad"));
    customers.post();
    // Once the name is shortened, the same insert posts and adds the row.
    EXPECT_EQ(customers.recordCount(), 4);
    connection.execute(QStringLiteral("DELETE FROM MUSTERI WHERE MUSTERI_AD = 'Düzeltilmiş Ad'"));
}

TEST_F(DataSetTest, EditWritesOnlyChangedColumnsAndCancelRestores)
{
    customers.open();
    customers.locate(QStringLiteral("ID"), 2);
    customers.edit();
    customers.setValue(QStringLiteral("TEL"), QStringLiteral("0312 000"));
    EXPECT_EQ(customers.value(QStringLiteral("TEL")).toString(), QStringLiteral("0312 000"));
    customers.cancel();
    // cancel restores the value read from the server, which was null.
    EXPECT_TRUE(customers.fieldByName(QStringLiteral("TEL")).isNull());

    // Another desktop changes the name meanwhile; our post of TEL must not undo it.
    customers.edit();
    customers.setValue(QStringLiteral("TEL"), QStringLiteral("0312 111"));
    // This changes the name on the server between edit and post.
    connection.execute(QStringLiteral("UPDATE MUSTERI SET MUSTERI_AD = 'İSTANBUL Kamera AŞ' WHERE ID = 2"));
    customers.post();
    // Post updated only TEL, so the name written meanwhile survives.
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT MUSTERI_AD || '|' || TEL FROM MUSTERI WHERE ID = 2")).toString(),
              QStringLiteral("İSTANBUL Kamera AŞ|0312 111"));
    EXPECT_EQ(customers.value(QStringLiteral("MUSTERI_AD")).toString(), QStringLiteral("İSTANBUL Kamera AŞ"))
        << "the posted row is read back";
    connection.execute(QStringLiteral("UPDATE MUSTERI SET MUSTERI_AD = 'İSTANBUL Kamera', TEL = NULL WHERE ID = 2"));
}

TEST_F(DataSetTest, ValuesAreConvertedToTheColumnsKind)
{
    customers.open();
    customers.edit();
    customers.setValue(QStringLiteral("VERGI_NO"), QStringLiteral("12345678901"));
    // Text is converted to the column's kind. "12,5" is accepted with a comma and becomes 12.5,
    // which is 125000 Currency units. An empty string becomes null.
    customers.setValue(QStringLiteral("EK_KAR_ORANI"), QStringLiteral("12,5"));
    customers.setValue(QStringLiteral("INDIRIM_ORANI"), QString());
    EXPECT_EQ(customers.value(QStringLiteral("VERGI_NO")).toLongLong(), Q_INT64_C(12345678901));
    EXPECT_EQ(customers.fieldByName(QStringLiteral("EK_KAR_ORANI")).asCurrency().units(), 125000);
    EXPECT_TRUE(customers.fieldByName(QStringLiteral("INDIRIM_ORANI")).isNull());
    // Text that cannot be converted to the column's kind throws.
    EXPECT_THROW(customers.setValue(QStringLiteral("MESAFE"), QStringLiteral("on iki")), SqlError);
    customers.cancel();
    // setValue outside Edit or Insert throws.
    EXPECT_THROW(customers.setValue(QStringLiteral("TEL"), QStringLiteral("1")), SqlError) << "not in edit state";
}

TEST_F(DataSetTest, DerivedColumnsAreReadOnly)
{
    DataSet staff;
    staff.setConnection(&connection);
    staff.setSql(QStringLiteral("SELECT * FROM PERSONEL WHERE AKTIF=1"));
    // No key field is set here; only a key generator is.
    staff.setKeyGenerator(QStringLiteral("PERSONEL_ID_GEN"));
    staff.open();
    EXPECT_TRUE(staff.fieldByName(QStringLiteral("AD_SOYAD")).isReadOnly());
    staff.append();
    // Writing a read-only column throws.
    EXPECT_THROW(staff.setValue(QStringLiteral("AD_SOYAD"), QStringLiteral("x")), SqlError);
    staff.setValue(QStringLiteral("ADI"), QStringLiteral("Zeynep"));
    staff.setValue(QStringLiteral("SOYADI"), QStringLiteral("Öz"));
    staff.post();
    // Post reads the row back, so the server-computed AD_SOYAD appears.
    EXPECT_EQ(staff.value(QStringLiteral("AD_SOYAD")).toString(), QStringLiteral("Zeynep Öz"));
    connection.execute(QStringLiteral("DELETE FROM PERSONEL WHERE ADI = 'Zeynep'"));
}

TEST_F(DataSetTest, RefreshKeepsTheCurrentRowByKey)
{
    customers.open();
    customers.locate(QStringLiteral("ID"), 4);
    // A new row is inserted before customer 4 while the data set is open.
    connection.execute(QStringLiteral("INSERT INTO MUSTERI (ID, PARENT_ID, MUSTERI_AD) VALUES (0, -1, 'Önce Gelen')"));
    customers.refresh();
    EXPECT_EQ(customers.recordCount(), 4);
    // refresh keeps the current row by key: the row count rises, but the current row is still
    // customer 4.
    EXPECT_EQ(customers.fieldByName(QStringLiteral("ID")).asInteger(), 4);
    connection.execute(QStringLiteral("DELETE FROM MUSTERI WHERE ID = 0"));
    customers.refresh();
    EXPECT_EQ(customers.recordCount(), 3);
}

TEST_F(DataSetTest, FiltersTheLoadedRows)
{
    // Same option layout as locate: the first flag makes the filter case-insensitive.
    customers.setFilterOptions({true, false});
    customers.open();
    customers.setFilter(QStringLiteral("MUSTERI_AD LIKE '%ışık%'"));
    EXPECT_EQ(customers.recordCount(), 3) << "not filtered until switched on";
    customers.setFiltered(true);
    // "ışık" matches customer 1's IŞIK and customer 4's Işık, and the cursor moves to the first
    // match.
    EXPECT_EQ(customers.recordCount(), 2);
    EXPECT_EQ(customers.recordIndex(), 0);
    customers.setFilter(QStringLiteral("MUSTERI_AD LIKE '%ışık%' and TEL is null"));
    EXPECT_EQ(customers.recordCount(), 1);
    // Customer 1 has a TEL, so only customer 4 passes.
    EXPECT_EQ(customers.fieldByName(QStringLiteral("ID")).asInteger(), 4);
    EXPECT_THROW(customers.setFilter(QStringLiteral("MUSTERI_AD LIKE")), FilterError);
    // A filter that fails to parse throws FilterError and drops filtering altogether.
    EXPECT_EQ(customers.recordCount(), 3) << "a malformed filter leaves the rows unfiltered";
    customers.setFilter(QStringLiteral("ID = 2"));
    customers.setFiltered(false);
    // Switching filtering off shows all loaded rows, whatever the filter text.
    EXPECT_EQ(customers.recordCount(), 3);
}

TEST_F(DataSetTest, NewRowsAreAnnouncedBeforeTheCurrentRow)
{
    customers.open();
    customers.moveTo(2);
    QStringList order;
    QObject::connect(&customers, &DataSet::rowsReset, &customers, [&] { order << QStringLiteral("rowsReset"); });
    QObject::connect(&customers, &DataSet::afterScroll, &customers, [&] { order << QStringLiteral("afterScroll"); });
    customers.setFilter(QStringLiteral("ID <= 2"));
    customers.setFiltered(true);
    customers.refresh();
    // Three calls give only two pairs, so one call announces nothing. In each pair the new rows
    // are announced before the move, so a listener has the rows when it reaches the current row.
    EXPECT_EQ(order, (QStringList{QStringLiteral("rowsReset"), QStringLiteral("afterScroll"),
                                  QStringLiteral("rowsReset"), QStringLiteral("afterScroll")}));
}

TEST_F(DataSetTest, APostedRowThatLeavesTheFilterIsNoLongerShown)
{
    customers.setFilterOptions({true, false});
    customers.open();
    customers.setFilter(QStringLiteral("MUSTERI_AD LIKE 'ı%'"));
    customers.setFiltered(true);
    ASSERT_EQ(customers.recordCount(), 2);
    customers.locate(QStringLiteral("ID"), 4);
    customers.edit();
    customers.setValue(QStringLiteral("MUSTERI_AD"), QStringLiteral("Merkez Şube"));
    customers.post();
    // The edited name no longer starts with ı, so the row leaves the filtered view and the cursor
    // falls to customer 1.
    EXPECT_EQ(customers.recordCount(), 1);
    EXPECT_EQ(customers.fieldByName(QStringLiteral("ID")).asInteger(), 1);
    connection.execute(QStringLiteral("UPDATE MUSTERI SET MUSTERI_AD = 'Işık Şube' WHERE ID = 4"));
}

TEST_F(DataSetTest, DetailsFollowTheirMasterLocallyOrFromTheServer)
{
    DataSet persons;
    persons.setConnection(&connection);
    persons.setSql(QStringLiteral("SELECT * FROM KISI"));
    // Local mode loads every person and keeps those matching the master's ID. Server mode, used
    // for addresses, fetches rows for the master's key.
    persons.setMaster(&customers, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"), DataSet::DetailMode::Local);
    DataSet addresses;
    addresses.setConnection(&connection);
    addresses.setSql(QStringLiteral("SELECT * FROM ADRES"));
    addresses.setMaster(&customers, QStringLiteral("ID"), QStringLiteral("MUSTERI_ID"), DataSet::DetailMode::Server);

    customers.open();
    persons.open();
    addresses.open();
    // The master starts on customer 1, which has two persons and no address.
    EXPECT_EQ(persons.recordCount(), 2);
    EXPECT_EQ(addresses.recordCount(), 0);
    customers.locate(QStringLiteral("ID"), 2);
    EXPECT_EQ(persons.recordCount(), 1);
    EXPECT_EQ(persons.fieldByName(QStringLiteral("AD_SOYAD")).asString(), QStringLiteral("Ayşe Demir"));
    ASSERT_EQ(addresses.recordCount(), 1);
    EXPECT_EQ(addresses.fieldByName(QStringLiteral("ADRES_AD")).asString(), QStringLiteral("Beşiktaş"));

    customers.append();
    // A new, unposted master row shows no details in either mode.
    EXPECT_EQ(persons.recordCount(), 0) << "an unsaved customer has no persons";
    EXPECT_EQ(addresses.recordCount(), 0);
    customers.cancel();

    customers.close();
    // Closing the master closes its details.
    EXPECT_FALSE(persons.isActive());
    EXPECT_FALSE(addresses.isActive());
}

TEST_F(DataSetTest, DataSourcePassesStateChangesOn)
{
    DataSource source(&customers);
    QSignalSpy spy(&source, &DataSource::stateChanged);
    customers.open();
    customers.edit();
    customers.cancel();
    customers.close();
    // open, edit, cancel and close each relay one state change through the DataSource.
    ASSERT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(1).at(0).value<DataSetState>(), DataSetState::Edit);
    EXPECT_EQ(spy.at(3).at(0).value<DataSetState>(), DataSetState::Inactive);
}

} // namespace
