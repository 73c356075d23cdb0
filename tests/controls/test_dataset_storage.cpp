// The rows a data set keeps at rest: every column kind reads back exactly as the
// statement reads it (null apart from empty, scaled numbers, blobs, padded CHAR),
// and rows written after the load (edited, inserted) read, filter and locate right.
#include "controls/data/DataSet.h"
#include "controls/data/RowStore.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// The one query both the data set and the raw statement run; ORDER BY ID gives them the same row
// order, so row n of the data set lines up with the nth fetched row.
const QString kRowsSql = QStringLiteral("SELECT * FROM SAKLAMA ORDER BY ID");

// Appends numbered sentences until the text reaches 40000 characters; the size is checked before
// each append, so the result ends a little past that mark and is the same on every call.
QString longNote()
{
    QString text;
    for (int i = 0; text.size() < 40000; ++i)
        text += QStringLiteral("Şube %1: kamera, alarm ve yangın sistemi bakımı yapıldı. ").arg(i);
    return text;
}

// 70000 bytes cycling through 0 to 250 (i % 251), so zero bytes and high bytes both occur; since
// it is deterministic, a later call gives bytes to compare a read-back blob against.
QByteArray picture()
{
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i % 251));
    return bytes;
}

// Holds the one test database a suite uses: each suite's SetUpTestSuite calls create and
// TearDownTestSuite calls destroy, and tests read connection parameters from the static pointer in
// between.
class StorageDatabase
{
public:
    static TestDatabase *database;

    // Builds one column per kind under test plus a sequence restarted at 100, so generated IDs
    // stay clear of the loaded ones. Row 1 is null apart from ID, row 2 holds zeros and empty
    // values, and rows 3 and 4 hold the lowest and highest values of each integer kind.
    static void create()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(connection, QStringLiteral(
            "CREATE TABLE SAKLAMA (ID INTEGER NOT NULL PRIMARY KEY, KISA SMALLINT, TAM INTEGER, BUYUK BIGINT,\n"
            "  PARA NUMERIC(15,2), ORAN NUMERIC(4,1), MIKTAR NUMERIC(9,3), GERCEK DOUBLE PRECISION, TEK FLOAT,\n"
            "  GUN DATE, SAAT TIME, ZAMAN TIMESTAMP, EVET BOOLEAN, METIN VARCHAR(60), SABIT CHAR(10),\n"
            "  ACIKLAMA BLOB SUB_TYPE TEXT, RESIM BLOB SUB_TYPE BINARY, HAM VARCHAR(8) CHARACTER SET OCTETS);\n"
            "CREATE SEQUENCE SAKLAMA_ID_GEN;\n"
            "ALTER SEQUENCE SAKLAMA_ID_GEN RESTART WITH 100;\n"
            "COMMIT;\n"
            "INSERT INTO SAKLAMA (ID) VALUES (1);\n"
            "INSERT INTO SAKLAMA VALUES (2, 0, 0, 0, 0, 0, 0, 0, 0, '2024-02-29', '00:00:00',\n"
            "  '2024-02-29 23:59:59.9999', FALSE, '', '', '', x'', x'');\n"
            "INSERT INTO SAKLAMA VALUES (3, -32768, -2147483648, -9223372036854775808, -1234567890123.45, -999.9,\n"
            "  -123456.789, -1.5e300, -3.25, '1899-12-31', '23:59:59.9999', '1900-01-01 00:00:00', TRUE,\n"
            "  'İĞÜŞÖÇ ığüşöç IıİI', 'Şş', NULL, NULL, x'00FF00');\n"
            "INSERT INTO SAKLAMA VALUES (4, 32767, 2147483647, 9223372036854775807, 9876543210987.65, 999.9,\n"
            "  999999.999, 2.5e-300, 1.5, '2099-12-31', '12:30:45', '2038-01-19 03:14:08.5', NULL,\n"
            "  'Kaya Elektrik', 'A', 'Kısa not', NULL, x'20');\n"
            "COMMIT;"));
        // Binds the 40000-character note and the 70000-byte picture as parameters, replacing the
        // NULLs that row 3 was inserted with.
        connection.execute(QStringLiteral("UPDATE SAKLAMA SET ACIKLAMA = ?, RESIM = ? WHERE ID = 3"),
                           {longNote(), picture()});
    }
    // Resetting to nullptr leaves the pointer clear for the next suite's create.
    static void destroy()
    {
        delete database;
        database = nullptr;
    }
};

TestDatabase *StorageDatabase::database = nullptr;

// --- Each column kind reads back as the statement reads it -------------------

struct KindCase
{
    // Looked up by name both in the data set and in the raw statement.
    const char *column;
    // Only a label for test output; neither lookup reads it.
    const char *kind;
};

// GoogleTest calls this to print a parameter, so a failure names the column and its kind.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.column << " (" << c.kind << ")";
}

// SetUpTestSuite runs once, so all seventeen column cases read the same database.
class StoredKinds : public ::testing::TestWithParam<KindCase>
{
protected:
    static void SetUpTestSuite() { StorageDatabase::create(); }
    static void TearDownTestSuite() { StorageDatabase::destroy(); }
};

// Reads the table twice, through the data set and through a raw statement on the same query, and
// compares each cell of one column for validity, meta type and value.
TEST_P(StoredKinds, ReadBackAsTheStatementReadsThem)
{
    SqlConnection connection;
    connection.setParams(StorageDatabase::database->params());
    connection.connect();
    DataSet rows;
    rows.setConnection(&connection);
    rows.setSql(kRowsSql);
    rows.open();
    const QString name = QString::fromLatin1(GetParam().column);
    // A negative index means the data set has no such column; the assertion stops the case before
    // that index is used.
    const int column = rows.fieldIndex(name);
    ASSERT_GE(column, 0);

    // A separate read-only transaction gives the reference reading; it is committed once every row
    // is compared.
    SqlTransaction transaction(connection, SqlTransaction::Mode::ReadOnly);
    SqlStatement statement(transaction);
    statement.prepare(kRowsSql);
    statement.execute();
    const int source = statement.columnIndex(name);
    int row = 0;
    while (statement.next()) {
        const QVariant expected = statement.value(source);
        const QVariant stored = rows.valueAt(row, column);
        // With IDs 1 to 4 in order, the traced number equals the row's ID.
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(stored.isValid(), expected.isValid());
        EXPECT_EQ(stored.metaType(), expected.metaType());
        EXPECT_EQ(stored, expected);
        // QString equality treats a null string and an empty one as equal, so only this check
        // shows the two kept apart.
        if (expected.typeId() == QMetaType::QString) {
            EXPECT_EQ(stored.toString().isNull(), expected.toString().isNull());
        }
        ++row;
    }
    // Both readings must hold the same number of rows, here 4.
    EXPECT_EQ(row, rows.recordCount());
    transaction.commit();
}

// The name generator makes each test's name its column, such as KISA; these names use only
// letters, as GoogleTest names must.
INSTANTIATE_TEST_SUITE_P(
    Columns, StoredKinds,
    ::testing::Values(KindCase{"KISA", "smallint"}, KindCase{"TAM", "integer"}, KindCase{"BUYUK", "bigint"},
                      KindCase{"PARA", "numeric on bigint"}, KindCase{"ORAN", "numeric on smallint"},
                      KindCase{"MIKTAR", "numeric on integer"}, KindCase{"GERCEK", "double"},
                      KindCase{"TEK", "float"}, KindCase{"GUN", "date"}, KindCase{"SAAT", "time"},
                      KindCase{"ZAMAN", "timestamp"}, KindCase{"EVET", "boolean"}, KindCase{"METIN", "varchar"},
                      KindCase{"SABIT", "padded char"}, KindCase{"ACIKLAMA", "text blob"},
                      KindCase{"RESIM", "binary blob"}, KindCase{"HAM", "octets"}),
    [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.column); });

// --- Rows written after the load ---------------------------------------------

class StoredRows : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StorageDatabase::create(); }
    static void TearDownTestSuite() { StorageDatabase::destroy(); }
    // Tests share the suite's database, but each one gets a fresh connection and a newly opened
    // data set here.
    void SetUp() override
    {
        connection.setParams(StorageDatabase::database->params());
        connection.connect();
        rows.setConnection(&connection);
        rows.setSql(kRowsSql);
        // The sequence supplies ID for appended rows; its restart at 100 is why the insert test
        // expects an ID of at least 100.
        rows.setKeyGenerator(QStringLiteral("SAKLAMA_ID_GEN"));
        rows.open();
    }
    // Finds the row whose ID matches and returns its value in the named column, or an invalid
    // QVariant when no row has that ID.
    QVariant at(int id, const QString &column)
    {
        const int row = rows.find(QStringLiteral("ID"), id);
        return row < 0 ? QVariant() : rows.valueAt(row, rows.fieldIndex(column));
    }

    SqlConnection connection;
    DataSet rows;
};

TEST_F(StoredRows, NullTextAndEmptyTextStayApart)
{
    // Row 1 was inserted with only its ID, so both its text and its text blob are null.
    ASSERT_TRUE(rows.locate(QStringLiteral("ID"), 1));
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("METIN")).isNull());
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("ACIKLAMA")).isNull());
    ASSERT_TRUE(rows.locate(QStringLiteral("ID"), 2));
    EXPECT_FALSE(rows.fieldByName(QStringLiteral("METIN")).isNull());
    // SABIT is CHAR(10): the empty string is stored padded, yet the field stays non-null.
    EXPECT_FALSE(rows.fieldByName(QStringLiteral("SABIT")).isNull());
    EXPECT_FALSE(rows.fieldByName(QStringLiteral("ACIKLAMA")).isNull());
    // In Qt a null QString equals an empty one, so this passes for the empty value; the null/empty
    // difference rests on the isNull checks above.
    EXPECT_EQ(rows.fieldByName(QStringLiteral("METIN")).asString(), QString());

    rows.setFilter(QStringLiteral("METIN IS NULL"));
    rows.setFiltered(true);
    // Only row 1 has a null METIN; rows 2 to 4 hold text, which is empty in row 2.
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("ID")).asInteger(), 1);
    // Changing the filter text while filtering is on applies at once: rows 2, 3 and 4 pass, giving
    // 3.
    rows.setFilter(QStringLiteral("METIN IS NOT NULL"));
    EXPECT_EQ(rows.recordCount(), 3);
}

// Edits row 3 with a much longer text, a formatted number, a null blob and an integer. It then
// checks the new values and that rows 2 and 4 are unchanged. Filter, locate, a second edit and a
// refresh from the database must all see the written row.
TEST_F(StoredRows, AnEditedRowReadsItsNewValuesAndLeavesItsNeighboursAlone)
{
    // Read before the edit to compare with after it; row 3's new METIN is far longer than its
    // loaded 18 characters.
    const QVariant before = at(2, QStringLiteral("METIN"));
    const QVariant after = at(4, QStringLiteral("METIN"));
    ASSERT_TRUE(rows.locate(QStringLiteral("ID"), 3));
    rows.edit();
    rows.setValue(QStringLiteral("METIN"), QStringLiteral("Çok daha uzun bir metin: Güvenlik Sistemleri A.Ş."));
    // '.' is taken as thousands separator and ',' as decimal mark: the value reads back as scaled
    // 123456 at exponent -2, that is 1234.56.
    rows.setValue(QStringLiteral("PARA"), QStringLiteral("1.234,56"));
    // An invalid QVariant writes a null.
    rows.setValue(QStringLiteral("ACIKLAMA"), QVariant());
    rows.setValue(QStringLiteral("KISA"), 7);
    rows.post();

    EXPECT_EQ(at(3, QStringLiteral("METIN")).toString(), QStringLiteral("Çok daha uzun bir metin: Güvenlik Sistemleri A.Ş."));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("PARA")).asCurrency(), Currency::fromScaled(123456, -2));
    EXPECT_TRUE(rows.fieldByName(QStringLiteral("ACIKLAMA")).isNull());
    EXPECT_EQ(rows.fieldByName(QStringLiteral("KISA")).asInteger(), 7);
    EXPECT_EQ(at(2, QStringLiteral("METIN")), before);
    EXPECT_EQ(at(4, QStringLiteral("METIN")), after);

    // The filter, a look-up by number and a second edit see the written row.
    rows.setFilterOptions({true, false});
    // The lower-case pattern can only match 'Güvenlik' if comparison ignores case, which the
    // options set just above turn on.
    rows.setFilter(QStringLiteral("METIN LIKE '%güvenlik%'"));
    rows.setFiltered(true);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("ID")).asInteger(), 3);
    rows.setFiltered(false);
    // KISA 7 exists only in the edited row, so locating by this numeric column finds row 3.
    EXPECT_TRUE(rows.locate(QStringLiteral("KISA"), 7));
    rows.edit();
    rows.setValue(QStringLiteral("METIN"), QStringLiteral(""));
    rows.post();
    // Posting an empty string keeps the field non-null rather than turning it into a null.
    EXPECT_FALSE(rows.fieldByName(QStringLiteral("METIN")).isNull());

    // Re-reads from the database, so the checks below see what post wrote, including the picture
    // blob the edits never touched.
    rows.refresh();
    EXPECT_EQ(at(3, QStringLiteral("METIN")), QVariant(QString(QStringLiteral(""))));
    EXPECT_EQ(at(3, QStringLiteral("PARA")).value<Currency>(), Currency::fromScaled(123456, -2));
    EXPECT_EQ(at(3, QStringLiteral("RESIM")).toByteArray(), picture());
}

// Appends a row whose values are given as text and whose ID comes from the sequence. It then finds
// the row by locate and by a case-insensitive filter.
TEST_F(StoredRows, AnInsertedRowIsFoundByLocateAndFilter)
{
    rows.append();
    rows.setValue(QStringLiteral("METIN"), QStringLiteral("Yeni Işık"));
    // Text converts to the column's kind on set: '-42' becomes a bigint, and '01.02.2025' reads
    // day first, giving 1 February 2025 at midnight.
    rows.setValue(QStringLiteral("BUYUK"), QStringLiteral("-42"));
    rows.setValue(QStringLiteral("ZAMAN"), QStringLiteral("01.02.2025"));
    rows.post();
    const int id = rows.fieldByName(QStringLiteral("ID")).asInteger();
    EXPECT_GE(id, 100);
    // Four loaded rows plus the appended one.
    EXPECT_EQ(rows.recordCount(), 5);

    // Leaves the new row, so the locate below must move back to it.
    rows.first();
    ASSERT_TRUE(rows.locate(QStringLiteral("ID"), id));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("BUYUK")).asLargeInt(), -42);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("ZAMAN")).asDateTime(), QDateTime(QDate(2025, 2, 1), QTime(0, 0)));
    rows.setFilterOptions({true, false});
    rows.setFilter(QStringLiteral("METIN LIKE 'yeni ı%' AND BUYUK < 0"));
    rows.setFiltered(true);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("ID")).asInteger(), id);
}

// --- Reading again into one block sized by the last read ----------------------

class StoredAgain : public ::testing::Test
{
protected:
    // Adds 390 rows, IDs 10 to 399, to the four from create. KISA is null when id % 7 is 0.
    // ACIKLAMA is null when id % 3 is 0 and otherwise holds the first id * 10 characters of the
    // note (100 for id 10, 3990 for id 399). HAM holds id % 9 bytes, 0 to 8, within VARCHAR(8).
    static void SetUpTestSuite()
    {
        StorageDatabase::create();
        // Enough rows that every column spans many null words and text blocks.
        SqlConnection connection;
        connection.setParams(StorageDatabase::database->params());
        connection.connect();
        for (int id = 10; id < 400; ++id)
            connection.execute(QStringLiteral("INSERT INTO SAKLAMA (ID, KISA, PARA, GUN, METIN, ACIKLAMA, HAM) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {id, id % 7 ? QVariant(id) : QVariant(), QStringLiteral("%1.25").arg(id),
                                QDate(2024, 1, 1).addDays(id), QStringLiteral("Müşteri %1 Çağrı").arg(id),
                                id % 3 ? QVariant(longNote().left(id * 10)) : QVariant(),
                                QByteArray(id % 9, char(id))});
    }
    static void TearDownTestSuite() { StorageDatabase::destroy(); }

    // Every row of the table read into a store made with `estimate` (none: grown as it goes).
    RowStore read(const RowStore::Shape *estimate)
    {
        SqlTransaction transaction(connection, SqlTransaction::Mode::ReadOnly);
        SqlStatement statement(transaction);
        statement.prepare(kRowsSql);
        std::vector<SqlColumn> columns;
        for (int i = 0; i < statement.columnCount(); ++i)
            columns.push_back(statement.column(i));
        // The store takes its columns from the prepared statement. Any reserve happens before the
        // first fetch, beginFetch comes before the first next, and squeeze comes after the last
        // append.
        RowStore store(columns);
        if (estimate)
            store.reserve(*estimate);
        statement.execute();
        store.beginFetch(statement);
        while (statement.next())
            store.appendFetched(statement);
        store.squeeze();
        transaction.commit();
        return store;
    }
    // Compares cell by cell and stops at the first difference, reporting it as row:column;
    // nullness is checked apart from value.
    void expectSame(const RowStore &got, const RowStore &expected)
    {
        ASSERT_EQ(got.rowCount(), expected.rowCount());
        for (int row = 0; row < expected.rowCount(); ++row) {
            for (int column = 0; column < expected.columnCount(); ++column) {
                ASSERT_EQ(got.isNull(row, column), expected.isNull(row, column)) << row << ":" << column;
                ASSERT_EQ(got.value(row, column), expected.value(row, column)) << row << ":" << column;
            }
        }
    }

    void SetUp() override
    {
        connection.setParams(StorageDatabase::database->params());
        connection.connect();
    }
    SqlConnection connection;
};

// A read with no estimate grows past one block. Fed its own shape, a second read fits in one block
// and holds the same cells.
TEST_F(StoredAgain, TheSameRowsFitTheBlockAndReadBackExactly)
{
    const RowStore first = read(nullptr);
    EXPECT_FALSE(first.inOneBlock());
    const RowStore::Shape shape = first.shape();
    const RowStore again = read(&shape);
    EXPECT_TRUE(again.inOneBlock());
    expectSame(again, first);
}

TEST_F(StoredAgain, MoreRowsThanLastTimeMoveOutOfTheBlockWithEverythingKept)
{
    const RowStore first = read(nullptr);
    // As if the last read had held far fewer rows and bytes: every column outgrows its part.
    RowStore::Shape small = first.shape();
    // With 394 rows the estimate drops to 39 rows, and each byte count to a tenth by integer
    // division.
    small.rows /= 10;
    for (std::size_t &bytes : small.bytes)
        bytes /= 10;
    const RowStore grown = read(&small);
    EXPECT_FALSE(grown.inOneBlock());
    expectSame(grown, first);
    // A store read again from the grown one's shape fits again.
    const RowStore::Shape shape = grown.shape();
    // The third read, sized by the grown store's shape, must again match the first.
    expectSame(read(&shape), first);
}

} // namespace
