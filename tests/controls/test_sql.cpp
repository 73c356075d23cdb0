// The client-library layer against a real database: parameters, every value
// kind in both directions, blobs, row counts, the server's own error texts and
// the script runner the schema is applied with.
#include "controls/data/Currency.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "controls/sql/SqlStatement.h"
#include "support/CaseText.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One case for parseParameters: the SQL in, the text expected back with each parameter turned into
// a question mark, and the names found, in order of appearance.
struct ParameterCase
{
    const char *sql;
    const char *expected;
    QStringList names;
};

// Prints the SQL quoted and then the names, so a failing case is named by its text.
void PrintTo(const ParameterCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.sql) << (c.names.isEmpty() ? " without parameters" : " parameters");
    for (const QString &name : c.names)
        *os << ' ' << casetext::quoted(name);
}

class ParseParameters : public ::testing::TestWithParam<ParameterCase>
{
};

// parseParameters returns the rewritten text and fills the list it is given with the parameter
// names.
TEST_P(ParseParameters, ReplacesNamesOutsideQuotesAndComments)
{
    QStringList names;
    EXPECT_EQ(SqlStatement::parseParameters(QString::fromUtf8(GetParam().sql), &names),
              QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(names, GetParam().names);
}

// Names repeat as often as they occur (A, b, A) and keep their case; a bare question mark adds an
// empty name; text in quotes, in doubled-quote strings and in both comment forms is left alone; a
// statement beginning with execute block comes back unchanged with no names; q-quoted literals are
// skipped to their own closing delimiter, past an apostrophe; and a q ending a word before a
// quote, as in seq, starts no such literal.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseParameters,
    ::testing::Values(
        ParameterCase{"SELECT * FROM A WHERE ID=:ID", "SELECT * FROM A WHERE ID=?", {"ID"}},
        ParameterCase{"WHERE (PARENT_ID<>-1)  and (PARENT_ID=:ID)", "WHERE (PARENT_ID<>-1)  and (PARENT_ID=?)",
                      {"ID"}},
        ParameterCase{"X=:A and Y=:b or Z=:A", "X=? and Y=? or Z=?", {"A", "b", "A"}},
        ParameterCase{"VALUES ('10:30', ':NOT', \"C:X\", ?)", "VALUES ('10:30', ':NOT', \"C:X\", ?)", {""}},
        ParameterCase{"VALUES ('O''Neil:x', :P)", "VALUES ('O''Neil:x', ?)", {"P"}},
        ParameterCase{"-- :A\nSELECT /* :B */ :C", "-- :A\nSELECT /* :B */ ?", {"C"}},
        ParameterCase{"SELECT 1 FROM RDB$DATABASE", "SELECT 1 FROM RDB$DATABASE", {}},
        ParameterCase{"execute block as declare x int = 1; begin x = :x + 1; end",
                      "execute block as declare x int = 1; begin x = :x + 1; end", {}},
        ParameterCase{"VALUES (q'{it's :A}', :B, Q'!:C'!')", "VALUES (q'{it's :A}', ?, Q'!:C'!')", {"B"}},
        ParameterCase{"SELECT seq':X' FROM T WHERE A=:A", "SELECT seq':X' FROM T WHERE A=?", {"A"}}));

// One script and the statement texts split is expected to return from it, without their
// terminators.
struct ScriptCase
{
    const char *script;
    QStringList statements;
};

void PrintTo(const ScriptCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.script) << " -> " << c.statements.size() << " statements";
}

class SplitScript : public ::testing::TestWithParam<ScriptCase>
{
};

// Only the text of each returned Statement is compared.
TEST_P(SplitScript, SplitsOnTheCurrentTerminator)
{
    QStringList texts;
    for (const SqlScript::Statement &statement : SqlScript::split(QString::fromUtf8(GetParam().script)))
        texts << statement.text;
    EXPECT_EQ(texts, GetParam().statements);
}

// Blank lines and comments between statements are dropped, a semicolon inside quotes or comments
// ends nothing, SET TERM switches the terminator so the trigger body keeps its semicolons, the SET
// TERM lines yield no statement, and a script of only comments yields none.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitScript,
    ::testing::Values(
        ScriptCase{"CREATE TABLE A (ID INTEGER);\n\nINSERT INTO A VALUES (1);",
                   {"CREATE TABLE A (ID INTEGER)", "INSERT INTO A VALUES (1)"}},
        ScriptCase{"INSERT INTO A VALUES ('a;b'); -- yorum; burada\n/* ; */ COMMIT;",
                   {"INSERT INTO A VALUES ('a;b')", "COMMIT"}},
        ScriptCase{"SET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.ID = 1; END^\nSET TERM ; ^\n"
                   "SELECT 1 FROM RDB$DATABASE;",
                   {"CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.ID = 1; END",
                    "SELECT 1 FROM RDB$DATABASE"}},
        ScriptCase{"  \n-- yalnız yorum\n", {}}));

TEST(SplitScriptErrors, UnfinishedPiecesAreReportedWithTheirLine)
{
    for (const char *script : {"SELECT 1 FROM RDB$DATABASE", "INSERT INTO A VALUES ('x);", "/* açık"}) {
        try {
            SqlScript::split(QString::fromUtf8(script));
            FAIL() << script;
        } catch (const SqlError &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Satır 1"))) << error.message().toStdString();
        }
    }
}

// One database serves the whole suite, with T_DEGER created once; each test opens its own
// connection in SetUp. Rows a test leaves stay for the tests after it, so each test uses its own
// IDs.
class SqlLayer : public ::testing::Test
{
protected:
    // This connection only applies the schema and ends with the function.
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(connection, QStringLiteral(
                                       "CREATE TABLE T_DEGER (ID INTEGER NOT NULL PRIMARY KEY, KISA SMALLINT, "
                                       "BUYUK BIGINT, PARA NUMERIC(18,4), ORAN NUMERIC(18,2), KESIR DOUBLE PRECISION, "
                                       "AD VARCHAR(40), KOD CHAR(6), NOT_ BLOB SUB_TYPE TEXT, RESIM BLOB SUB_TYPE BINARY, "
                                       "TARIH DATE, SAAT TIME, AN TIMESTAMP, DOGRU BOOLEAN);"));
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    void SetUp() override
    {
        connection.setParams(database->params());
        connection.connect();
    }

    // Made in SetUpTestSuite and deleted in TearDownTestSuite, so it outlives every test of the
    // suite.
    static TestDatabase *database;
    SqlConnection connection;
};

TestDatabase *SqlLayer::database = nullptr;

TEST_F(SqlLayer, EveryValueKindRoundTrips)
{
    QByteArray picture;
    // Since 7 is odd, i * 7 modulo 256 runs through every byte value, zero included, so the blob
    // carries all 256 of them.
    for (int i = 0; i < 100000; ++i)
        picture.append(static_cast<char>(i * 7));
    const QDateTime moment(QDate(2014, 12, 31), QTime(23, 59, 58, 120));
    // Parameters are bound by name from the hash; PARA goes in as Currency units, -12345678 being
    // -1234.5678.
    connection.execute(QStringLiteral("INSERT INTO T_DEGER VALUES (:ID, :KISA, :BUYUK, :PARA, :ORAN, :KESIR, :AD, "
                                      ":KOD, :NOT_, :RESIM, :TARIH, :SAAT, :AN, :DOGRU)"),
                       QVariantHash{{"ID", 1},
                                    {"KISA", 2},
                                    {"BUYUK", Q_INT64_C(98765432101)},
                                    {"PARA", QVariant::fromValue(Currency::fromUnits(-12345678))},
                                    {"ORAN", 12.5},
                                    {"KESIR", 0.125},
                                    {"AD", QStringLiteral("Işıl Çağlayan Öztürk")},
                                    {"KOD", QStringLiteral("ĞÜ")},
                                    {"NOT_", QStringLiteral("satır 1\nsatır 2 — İğdır")},
                                    {"RESIM", picture},
                                    {"TARIH", QDate(2014, 12, 31)},
                                    {"SAAT", QTime(8, 30, 15)},
                                    {"AN", moment},
                                    {"DOGRU", true}});

    // The row is read back in a read-only transaction through a positional parameter.
    SqlTransaction transaction(connection, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(QStringLiteral("SELECT * FROM T_DEGER WHERE ID = ?"));
    statement.bind(0, 1);
    statement.execute();
    ASSERT_TRUE(statement.next());
    // Finds the column by name, so the checks hold whatever column order SELECT * gives.
    auto value = [&](const char *name) { return statement.value(statement.columnIndex(QString::fromUtf8(name))); };
    EXPECT_EQ(value("KISA"), QVariant(2));
    EXPECT_EQ(value("BUYUK").toLongLong(), Q_INT64_C(98765432101));
    EXPECT_EQ(value("PARA").value<Currency>().units(), -12345678);
    // 12.5 went in as a double and comes out of the NUMERIC column as Currency: 12.5 times 10000
    // is 125000 units.
    EXPECT_EQ(value("ORAN").value<Currency>().units(), 125000);
    EXPECT_DOUBLE_EQ(value("KESIR").toDouble(), 0.125);
    EXPECT_EQ(value("AD").toString(), QStringLiteral("Işıl Çağlayan Öztürk"));
    EXPECT_EQ(value("KOD").toString(), QStringLiteral("ĞÜ")) << "fixed-width text comes back without its padding";
    EXPECT_EQ(value("NOT_").toString(), QStringLiteral("satır 1\nsatır 2 — İğdır"));
    EXPECT_EQ(value("RESIM").toByteArray(), picture);
    EXPECT_EQ(value("TARIH").toDate(), QDate(2014, 12, 31));
    EXPECT_EQ(value("SAAT").toTime(), QTime(8, 30, 15));
    // The moment carries 120 milliseconds, and they are expected back unchanged.
    EXPECT_EQ(value("AN").toDateTime(), moment);
    EXPECT_EQ(value("DOGRU").toBool(), true);
    // The column descriptions report NUMERIC as Decimal, a text blob as LongText and a binary blob
    // as Binary.
    EXPECT_EQ(statement.column(statement.columnIndex("PARA")).type, SqlType::Decimal);
    EXPECT_EQ(statement.column(statement.columnIndex("NOT_")).type, SqlType::LongText);
    EXPECT_EQ(statement.column(statement.columnIndex("RESIM")).type, SqlType::Binary);
    EXPECT_FALSE(statement.next());
}

TEST_F(SqlLayer, NullsAndTextsConvertedByTheServer)
{
    // Values are bound by position from a list; the date and the amount are sent as text for the
    // server to convert, "1234.5" giving 12345000 units.
    connection.execute(QStringLiteral("INSERT INTO T_DEGER (ID, AD, TARIH, PARA, NOT_) VALUES (?, ?, ?, ?, ?)"),
                       {2, QVariant(), QStringLiteral("31.12.2014"), QStringLiteral("1234.5"), QVariant()});
    SqlTransaction transaction(connection, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(QStringLiteral("SELECT AD, TARIH, PARA, NOT_ FROM T_DEGER WHERE ID = 2"));
    statement.execute();
    ASSERT_TRUE(statement.next());
    // A null comes back as an invalid QVariant, and isNull agrees.
    EXPECT_FALSE(statement.value(0).isValid());
    EXPECT_TRUE(statement.isNull(0));
    EXPECT_EQ(statement.value(1).toDate(), QDate(2014, 12, 31));
    EXPECT_EQ(statement.value(2).value<Currency>().units(), 12345000);
    EXPECT_FALSE(statement.value(3).isValid());
}

// execute returns the number of rows the statement changed.
TEST_F(SqlLayer, RowsAffectedCountsWhatChanged)
{
    for (int id = 10; id < 15; ++id)
        EXPECT_EQ(connection.execute(QStringLiteral("INSERT INTO T_DEGER (ID, KISA) VALUES (?, 1)"), {id}), 1);
    // IDs 10, 11 and 12 fall in the range, hence 3; the delete of ID 999 finds nothing and gives
    // 0.
    EXPECT_EQ(connection.execute(QStringLiteral("UPDATE T_DEGER SET KISA = 2 WHERE ID >= 10 AND ID < 13")), 3);
    EXPECT_EQ(connection.execute(QStringLiteral("DELETE FROM T_DEGER WHERE ID = 999")), 0);
    // Gives 5 when rows 10 to 14 are the only ones from ID 10 up.
    EXPECT_EQ(connection.execute(QStringLiteral("DELETE FROM T_DEGER WHERE ID >= 10")), 5);
}

// Each refused statement throws SqlError with the server's own text; the count at the end shows
// only the first insert of ID 20 stayed.
TEST_F(SqlLayer, RefusedStatementsCarryTheServersTextAndChangeNothing)
{
    connection.execute(QStringLiteral("INSERT INTO T_DEGER (ID) VALUES (20)"));
    try {
        connection.execute(QStringLiteral("INSERT INTO T_DEGER (ID) VALUES (20)"));
        FAIL() << "a duplicate key must be refused";
    } catch (const SqlError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << error.message().toStdString();
    }
    try {
        connection.execute(QStringLiteral("INSERT INTO YOK_BOYLE (ID) VALUES (1)"));
        FAIL();
    } catch (const SqlError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("YOK_BOYLE"))) << error.message().toStdString();
    }
    try {
        // 41 characters for the 40-character AD column.
        connection.execute(QStringLiteral("INSERT INTO T_DEGER (ID, AD) VALUES (21, ?)"), {QString(41, QLatin1Char('x'))});
        FAIL() << "a text longer than its column must be refused, not cut";
    } catch (const SqlError &error) {
        EXPECT_EQ(error.kind(), SqlErrorKind::StringTruncation);
        // userText names the column's limit, 40, and the length given, 41, in the program's own
        // wording.
        EXPECT_EQ(error.userText(), QStringLiteral("Metin çok uzun: en fazla 40 karakter alınabilir (41 karakter girildi)."));
    }
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM T_DEGER WHERE ID >= 20")).toInt(), 1);
}

TEST_F(SqlLayer, GeneratorsAndComputedColumns)
{
    const qint64 first = connection.nextGeneratorValue(QStringLiteral("MUSTERI_ID_GEN"));
    EXPECT_EQ(connection.nextGeneratorValue(QStringLiteral("MUSTERI_ID_GEN")), first + 1);
    // A generator name holding a semicolon and further SQL is refused with SqlError.
    EXPECT_THROW(connection.nextGeneratorValue(QStringLiteral("X; DROP TABLE A")), SqlError);
    // The table name is given in lower case, and its one computed column is expected back; MUSTERI
    // has none.
    EXPECT_EQ(connection.computedColumns(QStringLiteral("personel")), QStringList{QStringLiteral("AD_SOYAD")});
    EXPECT_TRUE(connection.computedColumns(QStringLiteral("MUSTERI")).isEmpty());
}

// Connecting to a path with no database file fails with the server's message; either of two texts
// is accepted, and the connection stays unconnected.
TEST(SqlConnectionErrors, MissingFileGivesTheServersMessage)
{
    SqlConnection connection;
    ConnectionParams params;
    params.database = TestDatabase::freshPath(QStringLiteral("yok"));
    connection.setParams(params);
    try {
        connection.connect();
        FAIL();
    } catch (const SqlError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("No such file"))
                    || error.message().contains(QStringLiteral("I/O error")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(connection.isConnected());
}

// With an empty or blank server the path alone is used; otherwise server and path are joined with
// a colon, and a port written after a slash stays in the server part.
TEST(SqlConnectionString, EmbeddedOrServer)
{
    EXPECT_EQ(SqlConnection::connectionString(QString(), QStringLiteral("/d/a.fdb")), QStringLiteral("/d/a.fdb"));
    EXPECT_EQ(SqlConnection::connectionString(QStringLiteral(" "), QStringLiteral("/d/a.fdb")), QStringLiteral("/d/a.fdb"));
    EXPECT_EQ(SqlConnection::connectionString(QStringLiteral("10.0.0.5"), QStringLiteral("D:\\Data\\Data.fdb")),
              QStringLiteral("10.0.0.5:D:\\Data\\Data.fdb"));
    EXPECT_EQ(SqlConnection::connectionString(QStringLiteral("sunucu/3051"), QStringLiteral("/d/a.fdb")),
              QStringLiteral("sunucu/3051:/d/a.fdb"));
}

} // namespace
