// Statements a connection keeps prepared, and the save that uses them: a new row learns
// its key and what the server filled in from its own INSERT, the kept statements go with
// their attachment (a disconnect, a server restart) and never serve another connection,
// and a statement whose table changed under it is prepared again.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "controls/sql/SqlStatement.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The text most tests keep prepared. A connection's kept statements are looked up by this exact
// text.
const QString Insert = QStringLiteral("INSERT INTO KAYIT (ID, AD) VALUES (?, ?)");

// A table whose new rows get their key, a default, a trigger's value and a derived
// column from the server, and one whose after-insert trigger changes the row again.
const QString Schema = QStringLiteral(
    "CREATE SEQUENCE KAYIT_ID_GEN;\n"
    "ALTER SEQUENCE KAYIT_ID_GEN RESTART WITH 500;\n"
    "CREATE TABLE KAYIT (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), KOD VARCHAR(20),\n"
    "  DURUM INTEGER DEFAULT 7, NOT_ BLOB SUB_TYPE TEXT, ETIKET COMPUTED BY (AD || '/' || KOD));\n"
    "CREATE TABLE SONRA (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), DAMGA VARCHAR(20));\n"
    "CREATE TABLE GRUP (ID INTEGER NOT NULL PRIMARY KEY, GRUP_AD VARCHAR(20));\n"
    "CREATE TABLE UYE (ID INTEGER NOT NULL PRIMARY KEY, GRUP_ID INTEGER, AD VARCHAR(20) NOT NULL);\n"
    "CREATE UNIQUE INDEX UX_UYE_AD ON UYE (AD);\n"
    "SET TERM ^ ;\n"
    "CREATE TRIGGER KAYIT_BI FOR KAYIT ACTIVE BEFORE INSERT POSITION 0 AS\n"
    "BEGIN\n"
    "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(KAYIT_ID_GEN, 1);\n"
    "  NEW.KOD = UPPER(NEW.AD);\n"
    "END^\n"
    "CREATE TRIGGER SONRA_AI FOR SONRA ACTIVE AFTER INSERT POSITION 0 AS\n"
    "BEGIN\n"
    "  UPDATE SONRA SET DAMGA = 'sonra ' || NEW.AD WHERE ID = NEW.ID;\n"
    "END^\n"
    "SET TERM ; ^\n"
    "INSERT INTO GRUP VALUES (1, 'Birinci');\n"
    "COMMIT;");

// Fixture over one database created once for the suite. Its schema has a sequence starting at 500,
// a before-insert trigger that sets ID when null and KOD = UPPER(AD), a default of 7, a computed
// ETIKET, an after-insert trigger on SONRA, and a unique AD on UYE.
class StatementCache : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The path is kept on the heap so it is built in SetUpTestSuite, after the test
        // environment is up, and freed in TearDownTestSuite.
        path = new QString(TestDatabase::freshPath(QStringLiteral("hazir-komut")));
        SqlConnection connection;
        connection.setDatabase(*path);
        connection.createDatabase();
        SqlScript::run(connection, Schema);
    }
    static void TearDownTestSuite()
    {
        delete path;
        path = nullptr;
    }
    // Empties the three tables each test writes, so counts and unique names start from nothing.
    // DEGISEN is created and dropped within its own test.
    void SetUp() override
    {
        connect(connection);
        connection.execute(QStringLiteral("DELETE FROM KAYIT"));
        connection.execute(QStringLiteral("DELETE FROM SONRA"));
        connection.execute(QStringLiteral("DELETE FROM UYE"));
    }
    static void connect(SqlConnection &c)
    {
        c.setDatabase(*path);
        c.connect();
    }

    // Runs `sql` with `values` through a kept statement; whether it was found prepared.
    static bool runKept(SqlConnection &c, const QString &sql, const QVariantList &values)
    {
        // Each run uses its own transaction. The statement is taken from the connection's kept
        // statements under Reuse::Cached, or prepared when none is free.
        SqlTransaction transaction(c);
        SqlStatement statement(transaction);
        statement.prepare(sql, SqlStatement::Reuse::Cached);
        for (int i = 0; i < values.size(); ++i)
            statement.bind(i, values.at(i));
        statement.execute();
        transaction.commit();
        // True only when the statement was found already prepared. The statement and transaction
        // end at return, which hands the statement back for the next run.
        return statement.isReused();
    }
    QString stored(const QString &sql, const QVariantList &params = {})
    {
        return connection.scalar(sql, params).toString();
    }

    static QString *path;
    SqlConnection connection;
};

QString *StatementCache::path = nullptr;

// The first run prepares, and the next two reuse the same statement under new transactions. One
// text leaves one kept entry.
TEST_F(StatementCache, AKeptStatementRunsAgainUnderEachNewTransaction)
{
    EXPECT_FALSE(runKept(connection, Insert, {1, QStringLiteral("bir")}));
    EXPECT_TRUE(runKept(connection, Insert, {2, QStringLiteral("iki")}));
    EXPECT_TRUE(runKept(connection, Insert, {3, QStringLiteral("üç")}));
    EXPECT_EQ(stored(QStringLiteral("SELECT LIST(AD, ',') FROM (SELECT AD FROM KAYIT ORDER BY ID)")),
              QStringLiteral("bir,iki,üç"));
    EXPECT_EQ(connection.statementCache().size(), 1);
}

// The reused statement had "dolu" bound last time. Only ID is bound now, and AD must arrive as
// null.
TEST_F(StatementCache, ParametersBoundForOneRunAreNotLeftForTheNext)
{
    runKept(connection, Insert, {1, QStringLiteral("dolu")});
    SqlTransaction transaction(connection);
    SqlStatement statement(transaction);
    statement.prepare(Insert, SqlStatement::Reuse::Cached);
    ASSERT_TRUE(statement.isReused());
    statement.bind(0, 2); // AD not bound: null, not the last run's text
    statement.execute();
    transaction.commit();
    EXPECT_TRUE(connection.scalar(QStringLiteral("SELECT AD FROM KAYIT WHERE ID = 2")).isNull());
}

// Each connection prepares on its own attachment and keeps its own entry. The first run on other
// is not reused even though connection already holds this text.
TEST_F(StatementCache, AnotherConnectionNeverTakesThisOnesStatement)
{
    SqlConnection other;
    connect(other);
    EXPECT_FALSE(runKept(connection, Insert, {1, QStringLiteral("bir")}));
    EXPECT_FALSE(runKept(other, Insert, {2, QStringLiteral("iki")})) << "prepared on its own attachment";
    EXPECT_TRUE(runKept(other, Insert, {3, QStringLiteral("üç")}));
    EXPECT_TRUE(runKept(connection, Insert, {4, QStringLiteral("dört")}));
    EXPECT_EQ(connection.statementCache().size(), 1);
    EXPECT_EQ(other.statementCache().size(), 1);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM KAYIT")).toInt(), 4);
}

// first takes the kept statement, so second finds none free and prepares its own. Both then run in
// one transaction without sharing bindings.
TEST_F(StatementCache, TwoStatementsOfOneTextInUseAtOnceEachHaveTheirOwn)
{
    runKept(connection, Insert, {1, QStringLiteral("bir")});
    SqlTransaction transaction(connection);
    SqlStatement first(transaction);
    first.prepare(Insert, SqlStatement::Reuse::Cached);
    SqlStatement second(transaction);
    second.prepare(Insert, SqlStatement::Reuse::Cached);
    EXPECT_TRUE(first.isReused());
    EXPECT_FALSE(second.isReused());
    first.bind(0, 2);
    first.bind(1, QStringLiteral("iki"));
    second.bind(0, 3);
    second.bind(1, QStringLiteral("üç"));
    first.execute();
    second.execute();
    transaction.commit();
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM KAYIT")).toInt(), 3);
}

// Limit + 5 distinct texts pass through the cache. The five oldest, text(0) to text(4), are
// dropped, and text(5) to text(Limit + 4) remain.
TEST_F(StatementCache, KeepsAtMostItsLimitDroppingTheLeastRecentlyUsed)
{
    const auto text = [](int n) { return QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(n); };
    for (int n = 0; n < SqlStatementCache::Limit + 5; ++n)
        runKept(connection, text(n), {});
    EXPECT_EQ(connection.statementCache().size(), SqlStatementCache::Limit);
    EXPECT_FALSE(connection.statementCache().contains(text(0)));
    EXPECT_FALSE(connection.statementCache().contains(text(4)));
    EXPECT_TRUE(connection.statementCache().contains(text(5)));
    EXPECT_TRUE(connection.statementCache().contains(text(SqlStatementCache::Limit + 4)));
}

// A disconnect frees what was kept, so the first run after connecting again prepares afresh.
TEST_F(StatementCache, ADisconnectFreesEveryKeptStatement)
{
    runKept(connection, Insert, {1, QStringLiteral("bir")});
    ASSERT_EQ(connection.statementCache().size(), 1);
    connection.disconnect();
    EXPECT_EQ(connection.statementCache().size(), 0);
    connection.connect();
    EXPECT_FALSE(runKept(connection, Insert, {2, QStringLiteral("iki")}));
}

// The statement is still alive when the connection reattaches. When its scope ends it must not go
// back into the cache, because its handle belongs to the old attachment.
TEST_F(StatementCache, AStatementInUseDuringAReconnectIsNotKeptForTheNewAttachment)
{
    SqlTransaction transaction(connection, SqlTransaction::Mode::ReadOnly);
    {
        SqlStatement statement(transaction);
        statement.prepare(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), SqlStatement::Reuse::Cached);
        statement.execute();
        // Rolled back first so the reconnect happens with no transaction open.
        transaction.rollback();
        connection.reconnect();
    }
    EXPECT_EQ(connection.statementCache().size(), 0);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).toInt(), 1);
}

// ID 1 already exists, so the server refuses the second insert. That statement is not kept, the
// next run prepares anew, and row 1 still holds "bir".
TEST_F(StatementCache, AStatementTheServerRefusedIsNotKeptBack)
{
    runKept(connection, Insert, {1, QStringLiteral("bir")});
    EXPECT_THROW(runKept(connection, Insert, {1, QStringLiteral("yine bir")}), SqlError);
    EXPECT_FALSE(connection.statementCache().contains(Insert));
    EXPECT_FALSE(runKept(connection, Insert, {2, QStringLiteral("iki")}));
    EXPECT_EQ(stored(QStringLiteral("SELECT AD FROM KAYIT WHERE ID = 1")), QStringLiteral("bir"));
}

// 40 characters for VARCHAR(20) is refused before execution, per the test name. The statement
// itself is still good, so the next run reuses it.
TEST_F(StatementCache, AValueRefusedBeforeTheServerSawItKeepsTheStatement)
{
    runKept(connection, Insert, {1, QStringLiteral("bir")});
    EXPECT_THROW(runKept(connection, Insert, {2, QString(40, QLatin1Char('x'))}), SqlError);
    EXPECT_TRUE(runKept(connection, Insert, {2, QStringLiteral("iki")}));
}

// DEGISEN is built inside the test so its columns can be changed by another connection while this
// one keeps its insert prepared.
TEST_F(StatementCache, AKeptStatementRefusedAfterItsTableChangedIsPreparedAgain)
{
    const QString insert = QStringLiteral("INSERT INTO DEGISEN (ID, AD) VALUES (?, ?)");
    connection.execute(QStringLiteral("CREATE TABLE DEGISEN (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(10))"));
    runKept(connection, insert, {1, QStringLiteral("bir")});
    {
        // Another desktop's upgrade widens the column and adds one with a default.
        SqlConnection other;
        connect(other);
        // Widening AD from 10 to 30 and adding EK with default 5 invalidate the statement this
        // connection kept.
        other.execute(QStringLiteral("ALTER TABLE DEGISEN ALTER AD TYPE VARCHAR(30)"));
        other.execute(QStringLiteral("ALTER TABLE DEGISEN ADD EK INTEGER DEFAULT 5"));
    }
    const QString wide = QStringLiteral("yirmi karakterden uzun bir ad");
    // The value is 29 characters, too long for the old 10 but within 30. Storing it whole shows
    // the statement was prepared again against the new columns, and EK reading 5 confirms the
    // same.
    runKept(connection, insert, {2, wide});
    EXPECT_EQ(stored(QStringLiteral("SELECT AD FROM DEGISEN WHERE ID = 2")), wide);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT EK FROM DEGISEN WHERE ID = 2")).toInt(), 5);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM DEGISEN")).toInt(), 2);
    // A change of its own frees what this connection kept: the table is not held in use.
    runKept(connection, insert, {3, QStringLiteral("üç")});
    // The drop by this same connection must succeed, which needs its kept statement on DEGISEN
    // released. The cache is empty afterwards.
    EXPECT_NO_THROW(connection.execute(QStringLiteral("DROP TABLE DEGISEN")));
    EXPECT_EQ(connection.statementCache().size(), 0);
}

// With an idle limit of 0 every kept statement is already idle when next looked up, so both runs
// prepare afresh and dropIdle leaves nothing.
TEST_F(StatementCache, AStatementUnusedForLongerThanTheIdleLimitIsPreparedAfresh)
{
    connection.statementCache().setIdleLimit(0);
    EXPECT_FALSE(runKept(connection, Insert, {1, QStringLiteral("bir")}));
    EXPECT_FALSE(runKept(connection, Insert, {2, QStringLiteral("iki")}));
    connection.statementCache().dropIdle();
    EXPECT_EQ(connection.statementCache().size(), 0);
    connection.statementCache().setIdleLimit(SqlStatementCache::DefaultIdleLimitMs);
    // Back on the default limit, the third run prepares and the fourth reuses it.
    EXPECT_FALSE(runKept(connection, Insert, {3, QStringLiteral("üç")}));
    EXPECT_TRUE(runKept(connection, Insert, {4, QStringLiteral("dört")}));
}

// --- The save of a new row -------------------------------------------------------------

class SavedRow : public StatementCache
{
protected:
    // Opens the data set on this test's connection. An empty generator name leaves the key to be
    // set by hand.
    void open(DataSet &set, const QString &sql, const QString &generator)
    {
        set.setConnection(&connection);
        set.setSql(sql);
        set.setKeyGenerator(generator);
        set.open();
    }
    // The cells of the current row as the data set shows them, beside a fresh read.
    void expectAsStored(DataSet &set, const QString &table)
    {
        // A second data set reads the table afresh, so each cell the saved row shows is compared
        // with what the server stored.
        DataSet fresh;
        fresh.setConnection(&connection);
        fresh.setSql(QStringLiteral("SELECT * FROM %1").arg(table));
        fresh.open();
        // The row is found by the ID the saved row learned; if it is absent, the ID was never
        // stored.
        ASSERT_TRUE(fresh.locate(QStringLiteral("ID"), set.value(QStringLiteral("ID"))));
        for (int i = 0; i < fresh.fieldCount(); ++i) {
            const QString name = fresh.column(i).name;
            EXPECT_EQ(set.value(name), fresh.value(name)) << name.toStdString();
        }
    }
};

// Each post must bring back the generated ID, KOD from the trigger, DURUM's default and the
// computed ETIKET. Example: "ayşe" gives KOD "AYŞE" and ETIKET "ayşe/AYŞE".
TEST_F(SavedRow, ANewRowLearnsItsKeyDefaultsTriggerValuesAndDerivedColumnsFromItsInsert)
{
    DataSet set;
    open(set, QStringLiteral("SELECT * FROM KAYIT"), QStringLiteral("KAYIT_ID_GEN"));
    // The two rows are expected to take next and next + 1, so after the loop the current row's ID
    // is next + 1.
    const qint64 next = connection.nextGeneratorValue(QStringLiteral("KAYIT_ID_GEN")) + 1;
    for (const QString &name : {QStringLiteral("ayşe"), QStringLiteral("ılık")}) {
        set.append();
        set.setValue(QStringLiteral("AD"), name);
        set.setValue(QStringLiteral("NOT_"), QStringLiteral("not: ") + name);
        set.post();
        EXPECT_EQ(set.state(), DataSetState::Browse);
        EXPECT_EQ(set.value(QStringLiteral("KOD")).toString(), name.toUpper());
        EXPECT_EQ(set.value(QStringLiteral("DURUM")).toInt(), 7);
        EXPECT_EQ(set.value(QStringLiteral("ETIKET")).toString(), name + QLatin1Char('/') + name.toUpper());
        EXPECT_EQ(set.value(QStringLiteral("NOT_")).toString(), QStringLiteral("not: ") + name);
        expectAsStored(set, QStringLiteral("KAYIT"));
    }
    EXPECT_EQ(set.value(QStringLiteral("ID")).toLongLong(), next + 1) << "one generator value per row";
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM KAYIT")).toInt(), 2);
}

// SONRA has no generator, so ID 9 is typed. DAMGA is written by the after-insert trigger and must
// show up in the data set after post.
TEST_F(SavedRow, ARowAnAfterInsertTriggerChangesIsReadBackAsStored)
{
    DataSet set;
    open(set, QStringLiteral("SELECT * FROM SONRA"), QString());
    set.append();
    set.setValue(QStringLiteral("ID"), 9);
    set.setValue(QStringLiteral("AD"), QStringLiteral("ek"));
    set.post();
    EXPECT_EQ(set.value(QStringLiteral("DAMGA")).toString(), QStringLiteral("sonra ek"));
    expectAsStored(set, QStringLiteral("SONRA"));
}

// Only UYE's own columns are written; GRUP_AD comes from the join. The ID is taken from
// KAYIT_ID_GEN and must be positive and stored.
TEST_F(SavedRow, ARowWithJoinedColumnsStoresItsOwnAndLearnsItsKey)
{
    DataSet set;
    open(set,
         QStringLiteral("SELECT U.*, G.GRUP_AD FROM UYE U LEFT JOIN GRUP G ON G.ID = U.GRUP_ID"),
         QStringLiteral("KAYIT_ID_GEN"));
    set.append();
    set.setValue(QStringLiteral("GRUP_ID"), 1);
    set.setValue(QStringLiteral("AD"), QStringLiteral("Üye"));
    set.post();
    const int id = set.value(QStringLiteral("ID")).toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT AD FROM UYE WHERE ID = ?"), {id}), QStringLiteral("Üye"));
}

// Example: the second "Aynı" breaks UX_UYE_AD. Then 30 "u" are too long for VARCHAR(20). Only
// "Başka" is stored, giving two rows.
TEST_F(SavedRow, ARefusedInsertLeavesWhatWasTypedAndTheNextPostTakesAFreshKey)
{
    DataSet set;
    open(set, QStringLiteral("SELECT * FROM UYE"), QStringLiteral("KAYIT_ID_GEN"));
    set.append();
    set.setValue(QStringLiteral("AD"), QStringLiteral("Aynı"));
    set.post();
    set.append();
    set.setValue(QStringLiteral("AD"), QStringLiteral("Aynı"));
    set.setValue(QStringLiteral("GRUP_ID"), 1);
    // The failed post leaves the row in Insert with AD and GRUP_ID as typed, ready to correct and
    // post again.
    EXPECT_THROW(set.post(), SqlError);
    EXPECT_EQ(set.state(), DataSetState::Insert);
    EXPECT_EQ(set.value(QStringLiteral("AD")).toString(), QStringLiteral("Aynı"));
    EXPECT_EQ(set.value(QStringLiteral("GRUP_ID")).toInt(), 1);
    // The refusal of the long name must mention the column AD in its text.
    set.setValue(QStringLiteral("AD"), QString(30, QLatin1Char('u')));
    try {
        set.post();
        ADD_FAILURE() << "a name longer than its column was stored";
    } catch (const SqlError &error) {
        EXPECT_TRUE(error.userText().contains(QStringLiteral("AD"))) << error.userText().toStdString();
    }
    EXPECT_EQ(set.state(), DataSetState::Insert);
    set.setValue(QStringLiteral("AD"), QStringLiteral("Başka"));
    set.post();
    EXPECT_EQ(set.state(), DataSetState::Browse);
    EXPECT_EQ(set.recordCount(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT AD FROM UYE WHERE ID = ?"), {set.value(QStringLiteral("ID"))}),
              QStringLiteral("Başka"));
}

// Three saves by the data set, then a change made outside it. The fourth edit must be compared
// against the stored row, not the data set's last save.
TEST_F(SavedRow, AnEditStillComparesWithWhatAnotherDesktopSavedMeanwhile)
{
    DataSet set;
    open(set, QStringLiteral("SELECT * FROM UYE"), QStringLiteral("KAYIT_ID_GEN"));
    set.append();
    set.setValue(QStringLiteral("AD"), QStringLiteral("İlk"));
    set.post();
    const QVariant id = set.value(QStringLiteral("ID"));
    for (const QString &name : {QStringLiteral("İkinci"), QStringLiteral("Üçüncü")}) {
        set.edit();
        set.setValue(QStringLiteral("AD"), name);
        set.post();
    }
    // Sent through a plain statement, not the data set, so the data set still holds "Üçüncü" as
    // its copy.
    connection.execute(QStringLiteral("UPDATE UYE SET AD = 'Başkası' WHERE ID = ?"), {id});
    set.edit();
    set.setValue(QStringLiteral("AD"), QStringLiteral("Dördüncü"));
    // The row no longer matches, so post throws RecordConflictError, the data set stays in Edit,
    // and the outside value is kept.
    EXPECT_THROW(set.post(), RecordConflictError);
    EXPECT_EQ(set.state(), DataSetState::Edit);
    EXPECT_EQ(stored(QStringLiteral("SELECT AD FROM UYE WHERE ID = ?"), {id}), QStringLiteral("Başkası"));
}

// --- Through a server that goes away ---------------------------------------------------

TEST(StatementCacheServerRestart, SavesGoOnAfterTheServerWasStoppedAndStartedAgain)
{
    // Runs on its own server and database, so halting affects nothing shared with the fixture
    // tests.
    PrivateServer server;
    ASSERT_FALSE(server.address().isEmpty()) << "the private server did not start";
    SqlConnection connection;
    connection.setServer(server.address());
    connection.setDatabase(TestDatabase::freshPath(QStringLiteral("hazir-komut-sunucu")));
    connection.createDatabase();
    SqlScript::run(connection, Schema);
    DataSet set;
    set.setConnection(&connection);
    set.setSql(QStringLiteral("SELECT * FROM KAYIT"));
    set.setKeyGenerator(QStringLiteral("KAYIT_ID_GEN"));
    set.open();
    auto add = [&set](const QString &name) {
        set.append();
        set.setValue(QStringLiteral("AD"), name);
        set.post();
    };
    add(QStringLiteral("önce"));
    add(QStringLiteral("önce 2"));
    ASSERT_GT(connection.statementCache().size(), 0);

    // After two saves the cache holds statements on the attachment that the halt destroys.
    ASSERT_TRUE(server.halt());
    set.append();
    set.setValue(QStringLiteral("AD"), QStringLiteral("kesinti"));
    try {
        set.post();
        ADD_FAILURE() << "a save with the server away succeeded";
    } catch (const SqlError &error) {
        EXPECT_EQ(error.kind(), SqlErrorKind::ConnectionLost) << error.message().toStdString();
    }
    EXPECT_EQ(set.state(), DataSetState::Insert);
    EXPECT_EQ(set.value(QStringLiteral("AD")).toString(), QStringLiteral("kesinti"));

    ASSERT_TRUE(server.resume());
    set.post(); // attaches again and prepares afresh on the new attachment
    EXPECT_EQ(set.state(), DataSetState::Browse);
    // KOD "KESINTI" comes from the trigger's UPPER. The rows are listed by ID in the order they
    // were saved, and the retried row is stored once.
    EXPECT_EQ(set.value(QStringLiteral("KOD")).toString(), QStringLiteral("KESINTI"));
    add(QStringLiteral("sonra"));
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT LIST(AD, ',') FROM (SELECT AD FROM KAYIT ORDER BY ID)"))
                  .toString(),
              QStringLiteral("önce,önce 2,kesinti,sonra"));
    EXPECT_EQ(set.recordCount(), 4);
    connection.dropDatabase();
}

} // namespace
