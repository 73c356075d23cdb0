// Server errors as the user meets them: each kind produced against a real
// database, read from the engine codes and told in Turkish with the server's
// text kept as details; a write blocked by another desktop fails at once; a
// connection whose server went away says so and attaches again once it is back.
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "controls/sql/SqlStatement.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Fixture for every error case. The database and the private server live for the whole suite, and
// each test gets two fresh attachments, a and b, so the conflict cases can play two desktops
// against one database.
class SqlErrorKinds : public ::testing::Test
{
public:
    // Runs once for the suite. It builds a parent table and a child table joined by FK_COCUK_ANA,
    // with parent row 1 (KISA 30000) and one child pointing at it. The cases depend on these rows:
    // a second ID 1 duplicates PK_ANA, deleting ID 1 leaves a child behind, and 30000 + 30000
    // passes the SMALLINT top of 32767.
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        // The server's start is not checked here. SetUp asserts on its address, so a failed start
        // stops each test on its own with a clear message.
        server = new PrivateServer();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(connection,
                       QStringLiteral("CREATE TABLE T_ANA (ID INTEGER NOT NULL, AD VARCHAR(10), KISA SMALLINT, "
                                      "CONSTRAINT PK_ANA PRIMARY KEY (ID));\n"
                                      "CREATE TABLE T_COCUK (ID INTEGER NOT NULL, ANA_ID INTEGER, "
                                      "CONSTRAINT PK_COCUK PRIMARY KEY (ID), "
                                      "CONSTRAINT FK_COCUK_ANA FOREIGN KEY (ANA_ID) REFERENCES T_ANA (ID));\n"
                                      "INSERT INTO T_ANA (ID, AD, KISA) VALUES (1, 'bir', 30000);\n"
                                      "INSERT INTO T_COCUK (ID, ANA_ID) VALUES (1, 1);\n"));
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
        delete database;
        database = nullptr;
    }
    void SetUp() override
    {
        // An empty address means the private server never started. The ASSERT ends the test before
        // any case reaches t.server.
        ASSERT_FALSE(server->address().isEmpty()) << "the private Firebird server did not start";
        // a and b attach separately, so a transaction left open on a is seen by b as another
        // user's work.
        a.setParams(database->params());
        a.connect();
        b.setParams(database->params());
        b.connect();
    }

    static TestDatabase *database;
    static PrivateServer *server;
    // Two desktops on one database.
    SqlConnection a;
    SqlConnection b;
};

TestDatabase *SqlErrorKinds::database = nullptr;
PrivateServer *SqlErrorKinds::server = nullptr;

// One row of the case table: the kind and exact Turkish text expected, and a callable that must
// end by throwing SqlError.
struct KindCase
{
    const char *name;
    SqlErrorKind kind;
    const char *text;
    // Receives the fixture so a case can use a, b and the server. A normal return counts as a
    // failure in the test below.
    std::function<void(SqlErrorKinds &)> produce;
};

// gtest calls this to print a parameter in failure messages. It prints only the case name, since
// the std::function member cannot be shown.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

class ErrorKind : public SqlErrorKinds, public ::testing::WithParamInterface<KindCase>
{
};

// Runs the case and checks the error four ways: the kind read from the engine codes, the Turkish
// sentence, codes present, and the server's text kept as details.
TEST_P(ErrorKind, IsReadFromTheCodesAndToldInTurkish)
{
    const KindCase &c = GetParam();
    try {
        c.produce(*this);
        // Reached only if produce returned without throwing, for example when an ASSERT inside a
        // case lambda returned early from that lambda.
        FAIL() << "the server must refuse";
    } catch (const SqlError &error) {
        EXPECT_EQ(error.kind(), c.kind) << error.message().toStdString();
        EXPECT_EQ(error.userText(), QString::fromUtf8(c.text)) << error.message().toStdString();
        // Codes and details must not be empty, because the kind and the Turkish text are both
        // derived from what the server sent.
        EXPECT_FALSE(error.codes().isEmpty());
        EXPECT_FALSE(error.details().isEmpty());
        // The details are the server's text exactly, so a maintainer can still read the engine
        // message behind the Turkish sentence.
        EXPECT_EQ(error.details(), error.message()) << "the server's own text is kept for the details";
    }
}

// Rolls back a transaction started through the client library directly.
struct RawTransaction
{
    // Zero means no transaction was started, so the destructor rolls back only one that the call
    // below actually began. The status of the rollback is not examined.
    isc_tr_handle handle = 0;
    // Runs when the case lambda unwinds, including when b's update throws. The reservation is
    // therefore gone before the next case uses T_ANA.
    ~RawTransaction()
    {
        ISC_STATUS_ARRAY status;
        if (handle)
            isc_rollback_transaction(status, &handle);
    }
};

// Each case's name field becomes its test name through the last lambda. The names must stay unique
// and valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorKind,
    ::testing::Values(
        KindCase{"DuplicateKey", SqlErrorKind::UniqueViolation,
                 "Aynı değere sahip bir kayıt zaten var: \"T_ANA\" tablosu, \"PK_ANA\" kısıtı, değer (\"ID\" = 1).",
                 [](SqlErrorKinds &t) { t.a.execute(QStringLiteral("INSERT INTO T_ANA (ID) VALUES (1)")); }},
        KindCase{"MissingParent", SqlErrorKind::ForeignKeyViolation,
                 "Bağlı olduğu kayıt bulunamadı: \"T_COCUK\" tablosu, \"FK_COCUK_ANA\" kısıtı, değer (\"ANA_ID\" = 99).",
                 [](SqlErrorKinds &t) {
                     // ANA_ID 99 has no row in T_ANA, so the insert breaks FK_COCUK_ANA. The
                     // message reports the child's column and value.
                     t.a.execute(QStringLiteral("INSERT INTO T_COCUK (ID, ANA_ID) VALUES (2, 99)"));
                 }},
        KindCase{"ChildrenPresent", SqlErrorKind::ForeignKeyViolation,
                 "Bu kayda bağlı başka kayıtlar var, önce onlar silinmeli: \"T_COCUK\" tablosu, \"FK_COCUK_ANA\" "
                 "kısıtı, değer (\"ID\" = 1).",
                 [](SqlErrorKinds &t) { t.a.execute(QStringLiteral("DELETE FROM T_ANA WHERE ID = 1")); }},
        KindCase{"TextTooLongForItsColumn", SqlErrorKind::StringTruncation,
                 "Metin çok uzun: en fazla 10 karakter alınabilir (11 karakter girildi).",
                 [](SqlErrorKinds &t) {
                     // '12345678901' is 11 characters for VARCHAR(10), giving "en fazla 10 … 11
                     // karakter girildi".
                     t.a.execute(QStringLiteral("UPDATE T_ANA SET AD = '12345678901' WHERE ID = 1"));
                 }},
        KindCase{"NumberOutOfRange", SqlErrorKind::NumericOverflow,
                 "Sayı aralık dışında: girilen değer alanına sığmıyor.",
                 [](SqlErrorKinds &t) {
                     // KISA is 30000, so the sum 60000 overflows SMALLINT on the server rather
                     // than in a bound parameter. That is why the text names no range.
                     t.a.execute(QStringLiteral("UPDATE T_ANA SET KISA = KISA + 30000 WHERE ID = 1"));
                 }},
        // A's save is still open: B's save of the same row fails at once instead of waiting.
        KindCase{"RowBeingChangedByAnotherDesktop", SqlErrorKind::UpdateConflict,
                 "Bu kayıt başka bir kullanıcı tarafından değiştiriliyor ya da az önce değiştirildi. Kaydı yeniden "
                 "okuyup tekrar deneyin.",
                 [](SqlErrorKinds &t) {
                     // The transaction on a is never committed while b runs. Row 1 therefore still
                     // carries a's uncommitted update when b tries the same row.
                     SqlTransaction open(t.a);
                     SqlStatement update(open);
                     update.prepare(QStringLiteral("UPDATE T_ANA SET AD = 'A' WHERE ID = 1"));
                     update.execute();
                     // Expected to fail at once with UpdateConflict rather than block, as the case
                     // comment requires.
                     t.b.execute(QStringLiteral("UPDATE T_ANA SET AD = 'B' WHERE ID = 1"));
                 }},
        KindCase{"TableReservedByAnotherDesktop", SqlErrorKind::LockConflict,
                 "Kayıt, başka bir kullanıcının süren işlemi tarafından kilitli. Biraz sonra yeniden deneyin.",
                 [](SqlErrorKinds &t) {
                     // Declared before the statement, so the guard owns the handle that the call
                     // below fills in.
                     RawTransaction reserved;
                     ISC_STATUS_ARRAY status;
                     // NO WAIT together with a PROTECTED WRITE reservation of T_ANA holds the
                     // whole table for a's attachment. b's update of any row is then refused as a
                     // lock conflict instead of waiting.
                     const char *sql = "SET TRANSACTION NO WAIT RESERVING T_ANA FOR PROTECTED WRITE";
                     // Executing SET TRANSACTION starts a transaction into reserved.handle, and 0
                     // means success. If the ASSERT fails it only returns from the lambda, and the
                     // outer test then reports "the server must refuse".
                     ASSERT_EQ(isc_dsql_execute_immediate(status, t.a.handle(), &reserved.handle, 0, sql,
                                                          SQL_DIALECT_V6, nullptr),
                               0);
                     t.b.execute(QStringLiteral("UPDATE T_ANA SET AD = 'C' WHERE ID = 1"));
                 }},
        KindCase{"ReadOnlyDatabase", SqlErrorKind::ReadOnlyDatabase,
                 "Veritabanı salt okunur, değişiklik kaydedilemedi.",
                 [](SqlErrorKinds &) {
                     // A separate database is made read-only, so the suite's shared database stays
                     // writable for the other cases.
                     TestDatabase copy;
                     // gfix is run as SYSDBA on the database file and must exit with 0 before the
                     // connection below attaches.
                     ASSERT_EQ(QProcess::execute(QStringLiteral("gfix"),
                                                 {QStringLiteral("-mode"), QStringLiteral("read_only"),
                                                  QStringLiteral("-user"), QStringLiteral("SYSDBA"), copy.path()}),
                               0);
                     SqlConnection connection;
                     connection.setParams(copy.params());
                     connection.connect();
                     // Any write is refused on a read-only database. Changing the description in
                     // RDB$DATABASE is simply a write that needs no table of its own.
                     connection.execute(QStringLiteral("UPDATE RDB$DATABASE SET RDB$DESCRIPTION = 'x'"));
                 }},
        KindCase{"FileHeldByAServer", SqlErrorKind::DatabaseInUse,
                 "Veritabanı dosyası başka bir program tarafından kullanılıyor, açılamadı.",
                 [](SqlErrorKinds &t) {
                     // remote creates the database through the private server, which then holds
                     // the file. local names the same path with no server set, and is expected to
                     // be refused because the file is in use.
                     SqlConnection remote;
                     remote.setServer(t.server->address());
                     remote.setDatabase(TestDatabase::freshPath(QStringLiteral("sunucuda")));
                     remote.createDatabase();
                     SqlConnection local;
                     local.setDatabase(remote.database());
                     // On refusal the database is dropped through the server, and the error is
                     // rethrown so the test can check it. Without the drop the file would outlive
                     // the case.
                     try {
                         local.connect();
                     } catch (const SqlError &) {
                         remote.dropDatabase();
                         throw;
                     }
                     // Reached only if local attached; the file is still dropped, and the test
                     // then fails on "the server must refuse".
                     remote.dropDatabase();
                 }},
        KindCase{"NoServerListening", SqlErrorKind::CannotConnect,
                 "Veritabanı sunucusuna bağlanılamadı. Sunucunun çalıştığını ve ağ bağlantısını denetleyin.",
                 [](SqlErrorKinds &) {
                     SqlConnection connection;
                     // Port 1 on the loopback address is expected to have no listener. The
                     // database path is never created, so only the connection attempt can fail.
                     connection.setServer(QStringLiteral("127.0.0.1/1"));
                     connection.setDatabase(TestDatabase::freshPath(QStringLiteral("yok")));
                     connection.connect();
                 }},
        KindCase{"UnknownTable", SqlErrorKind::Other, "Veritabanı işlemi yapılamadı.",
                 [](SqlErrorKinds &t) { t.a.execute(QStringLiteral("INSERT INTO YOK_BOYLE (ID) VALUES (1)")); }}),
    [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

// An error raised by the application itself, built from a Turkish sentence, and one from a failed
// script line.
TEST_F(SqlErrorKinds, OwnErrorsKeepTheirTurkishText)
{
    const SqlError own(QStringLiteral("Müşteri seçilmedi."));
    EXPECT_EQ(own.kind(), SqlErrorKind::Other);
    EXPECT_EQ(own.userText(), QStringLiteral("Müşteri seçilmedi."));
    // Built from text alone, with no server message behind it, so there is nothing to keep as
    // details.
    EXPECT_TRUE(own.details().isEmpty());
    try {
        SqlScript::run(a, QStringLiteral("INSERT INTO T_ANA (ID) VALUES (1);"), QStringLiteral("ek.sql"));
        FAIL();
    } catch (const SqlError &error) {
        EXPECT_EQ(error.kind(), SqlErrorKind::UniqueViolation);
        EXPECT_TRUE(error.userText().startsWith(QStringLiteral("ek.sql, satır 1: Aynı değere sahip bir kayıt")))
            << error.userText().toStdString();
    }
}

// Works on its own database created on the private server, so halting the server leaves the
// suite's shared database untouched.
TEST_F(SqlErrorKinds, LostConnectionIsReportedAndReconnectAttachesAgain)
{
    SqlConnection connection;
    connection.setServer(server->address());
    connection.setDatabase(TestDatabase::freshPath(QStringLiteral("kopan")));
    connection.createDatabase();
    connection.execute(QStringLiteral("CREATE TABLE T_SATIR (ID INTEGER)"));
    connection.execute(QStringLiteral("INSERT INTO T_SATIR VALUES (1)"));
    // Connected before any loss, so the spies count every announcement the connection makes from
    // here on.
    QSignalSpy lost(&connection, &SqlConnection::connectionLost);
    QSignalSpy connected(&connection, &SqlConnection::connectedChanged);
    {
        // A transaction and an open cursor of the attachment that dies: they must
        // be cleaned up without a crash whenever they go.
        auto reading = std::make_unique<SqlTransaction>(connection, SqlTransaction::Mode::ReadOnly);
        // The cursor is executed before the halt, so it holds live handles on the attachment that
        // is about to die.
        auto cursor = std::make_unique<SqlStatement>(*reading);
        cursor->prepare(QStringLiteral("SELECT ID FROM T_SATIR"));
        cursor->execute();

        // halt stops the server while this connection is attached. The next call is the first to
        // meet the dead attachment.
        ASSERT_TRUE(server->halt());
        try {
            connection.execute(QStringLiteral("INSERT INTO T_SATIR VALUES (2)"));
            FAIL() << "the server is gone";
        } catch (const SqlError &error) {
            EXPECT_EQ(error.kind(), SqlErrorKind::ConnectionLost) << error.message().toStdString();
            EXPECT_EQ(error.userText(),
                      QStringLiteral("Veritabanı sunucusuyla bağlantı koptu. Bağlantının yeniden kurulması gerekiyor."));
        }
        EXPECT_TRUE(connection.isLost());
        // The first failed action marks the connection lost and emits connectionLost once.
        EXPECT_EQ(lost.count(), 1);
        try {
            // A second action on the lost connection fails with the same kind but must not emit
            // connectionLost again.
            connection.scalar(QStringLiteral("SELECT COUNT(*) FROM T_SATIR"));
            FAIL();
        } catch (const SqlError &error) {
            EXPECT_EQ(error.kind(), SqlErrorKind::ConnectionLost);
        }
        EXPECT_EQ(lost.count(), 1) << "the loss is announced once";

        try {
            // While the server is halted, reconnect reports CannotConnect, not ConnectionLost. The
            // connection stays lost so a later action can try again.
            connection.reconnect();
            FAIL() << "nothing listens yet";
        } catch (const SqlError &error) {
            EXPECT_EQ(error.kind(), SqlErrorKind::CannotConnect) << error.message().toStdString();
        }
        EXPECT_TRUE(connection.isLost()) << "the next action tries again";
        // Only one change was announced so far, the drop to false at the loss. The failed
        // reconnect adds none.
        ASSERT_EQ(connected.count(), 1);
        EXPECT_EQ(connected.at(0).at(0).toBool(), false);

        // After resume, reconnect attaches again, clears the lost flag and announces true as the
        // second change.
        ASSERT_TRUE(server->resume());
        connection.reconnect();
        EXPECT_TRUE(connection.isConnected());
        EXPECT_FALSE(connection.isLost());
        ASSERT_EQ(connected.count(), 2);
        EXPECT_EQ(connected.at(1).at(0).toBool(), true);

        EXPECT_EQ(connection.execute(QStringLiteral("INSERT INTO T_SATIR VALUES (3)")), 1);
        // Rows 1 and 3 make the count 2. Row 2 was never stored, because its insert failed with
        // the server gone.
        EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM T_SATIR")).toInt(), 2);
        try {
            // The old cursor belongs to the dead attachment. Throwing or not are both accepted;
            // only a crash would fail here.
            cursor->next();
        } catch (const SqlError &) {
            // The old cursor's handle is gone with its attachment; a refusal is all it may give.
        }
        // The cursor is freed before its transaction, and both after the reconnect. This checks
        // that releasing handles of a vanished attachment is harmless.
        cursor.reset();
        reading.reset();
    }
    // Drops the per-test database through the re-established attachment.
    connection.dropDatabase();
}

} // namespace
