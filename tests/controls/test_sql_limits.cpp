// Values at and beyond what a parameter or a quoted text can carry: refused with
// a Turkish sentence (never a crash, never cut or wrapped), or carried whole
// when the column can hold them (blobs of any length, long quoted texts in
// statements built as text).
#include "common/uOrtakIslemler.h"
#include "controls/data/Currency.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "controls/sql/SqlStatement.h"
#include "data/uDmGenel.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

// Joins times copies of piece; zero gives an empty string. Example: "ş" × 16384 is 16384
// characters, or 32768 bytes in UTF-8, which is the size the case names refer to.
QString repeated(const QString &piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Fixture with one table holding a column for each limit tested. The table is created once and
// never emptied, so each test takes fresh IDs.
class SqlLimits : public ::testing::Test
{
protected:
    // The column types set the limits used below: AD up to 100 characters, KOD fixed at 5, BAYT 10
    // octets, text and binary blobs with no such limit, SMALLINT, INTEGER and NUMERIC(4,2).
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(connection, QStringLiteral("CREATE TABLE T_UZUN (ID INTEGER NOT NULL PRIMARY KEY, "
                                                  "AD VARCHAR(100), KOD CHAR(5), BAYT VARCHAR(10) CHARACTER SET OCTETS, "
                                                  "NOT_ BLOB SUB_TYPE TEXT, VERI BLOB SUB_TYPE BINARY, "
                                                  "KISA SMALLINT, SAYI INTEGER, PARA NUMERIC(4,2));"));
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

    // A function-local static shared by all tests in the process gives IDs 1, 2, 3 and so on. Rows
    // left by earlier tests therefore never collide with a new insert.
    static int nextId()
    {
        static int id = 0;
        return ++id;
    }

    // Reads one column back by ID. The column name is spliced into the text, while the ID is bound
    // as a parameter.
    QVariant stored(int id, const QString &column)
    {
        return connection.scalar(QStringLiteral("SELECT %1 FROM T_UZUN WHERE ID = ?").arg(column), {id});
    }

    static TestDatabase *database;
    SqlConnection connection;
};

TestDatabase *SqlLimits::database = nullptr;

// One value that must be refused, the column it targets, and the expected kind and Turkish
// sentence.
struct RefusedCase
{
    const char *name;
    const char *column;
    QVariant value;
    SqlErrorKind kind;
    const char *text;
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedParameter : public SqlLimits, public ::testing::WithParamInterface<RefusedCase>
{
};

// The value is bound as a parameter, and its refusal must come as SqlError, never as a crash or a
// cut value.
TEST_P(RefusedParameter, ThrowsATurkishSentenceAndStoresNothing)
{
    const RefusedCase &c = GetParam();
    const int id = nextId();
    try {
        connection.execute(QStringLiteral("INSERT INTO T_UZUN (ID, %1) VALUES (?, ?)").arg(QLatin1String(c.column)),
                           {id, c.value});
        FAIL() << "the value must be refused";
    } catch (const SqlError &error) {
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.userText(), QString::fromUtf8(c.text));
    }
    // Counting the ID afterwards proves nothing was stored in part.
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM T_UZUN WHERE ID = ?"), {id}).toInt(), 0);
}

// Worked limits from the expected texts: 101 "ğ" for VARCHAR(100); "ABCDEF" is 6 for CHAR(5); 11
// bytes for 10 octets; 40000 digits for an INTEGER, refused as text over 32767 characters; 70000
// over SMALLINT's 32767; 3000000000 over INTEGER's 2147483647; 328 for NUMERIC(4,2), whose stated
// range is −327 to 327; quint64's maximum, which fits no integer column.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedParameter,
    ::testing::Values(
        RefusedCase{"VarcharOf32768Bytes", "AD", repeated(QStringLiteral("ş"), 16384), SqlErrorKind::StringTruncation,
                    "Metin çok uzun: en fazla 100 karakter alınabilir (16384 karakter girildi)."},
        RefusedCase{"VarcharOneOver", "AD", repeated(QStringLiteral("ğ"), 101), SqlErrorKind::StringTruncation,
                    "Metin çok uzun: en fazla 100 karakter alınabilir (101 karakter girildi)."},
        RefusedCase{"FixedWidthText", "KOD", QStringLiteral("ABCDEF"), SqlErrorKind::StringTruncation,
                    "Metin çok uzun: en fazla 5 karakter alınabilir (6 karakter girildi)."},
        RefusedCase{"BytesIntoOctets", "BAYT", QByteArray(11, 'x'), SqlErrorKind::StringTruncation,
                    "Metin çok uzun: en fazla 10 bayt alınabilir (11 bayt girildi)."},
        RefusedCase{"HugeTextForANumber", "SAYI", QString(40000, QLatin1Char('1')), SqlErrorKind::StringTruncation,
                    "Metin çok uzun: en fazla 32767 karakter alınabilir (40000 karakter girildi)."},
        RefusedCase{"SmallintOverflow", "KISA", 70000, SqlErrorKind::NumericOverflow,
                    "Sayı aralık dışında: bu alan -32768 ile 32767 arasında bir değer alır (70000 girildi)."},
        RefusedCase{"IntegerOverflow", "SAYI", Q_INT64_C(3000000000), SqlErrorKind::NumericOverflow,
                    "Sayı aralık dışında: bu alan -2147483648 ile 2147483647 arasında bir değer alır "
                    "(3000000000 girildi)."},
        RefusedCase{"ScaledNumberOverflow", "PARA", 328, SqlErrorKind::NumericOverflow,
                    "Sayı aralık dışında: bu alan -327 ile 327 arasında bir değer alır (328 girildi)."},
        RefusedCase{"UnsignedBeyondBigint", "SAYI", QVariant::fromValue(std::numeric_limits<quint64>::max()),
                    SqlErrorKind::NumericOverflow,
                    "Sayı çok büyük: 18446744073709551615 hiçbir tam sayı alanına sığmaz."}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

// A value that must be stored and read back unchanged in the named column.
struct StoredCase
{
    const char *name;
    const char *column;
    QVariant value;
};

void PrintTo(const StoredCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoredParameter : public SqlLimits, public ::testing::WithParamInterface<StoredCase>
{
};

// The insert must succeed, and the value read back is compared by its own kind: a Currency by
// units, bytes byte for byte, and anything else as text.
TEST_P(StoredParameter, RoundTripsWhole)
{
    const StoredCase &c = GetParam();
    const int id = nextId();
    const QString column = QLatin1String(c.column);
    connection.execute(QStringLiteral("INSERT INTO T_UZUN (ID, %1) VALUES (?, ?)").arg(column), {id, c.value});
    const QVariant back = stored(id, column);
    if (c.value.metaType() == QMetaType::fromType<Currency>())
        EXPECT_EQ(back.value<Currency>().units(), c.value.value<Currency>().units());
    else if (c.value.typeId() == QMetaType::QByteArray)
        EXPECT_EQ(back.toByteArray(), c.value.toByteArray());
    else
        EXPECT_EQ(back.toString(), c.value.toString());
}

// A non-repeating byte pattern of the given size. A blob that came back cut, shifted or padded
// with zeros would therefore not compare equal.
QByteArray bytePattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 31 + i / 256);
    return bytes;
}

// Sizes in UTF-8: "ş" × 16384 is 32768 bytes; "İğ" × 20000 is 80000 bytes; "ç" × 40000 is 80000
// bytes into a binary blob; the byte blob is 70001 bytes. The other cases sit exactly at the
// column limits.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredParameter,
    ::testing::Values(StoredCase{"VarcharAtItsLimit", "AD", repeated(QStringLiteral("ş"), 100)},
                      StoredCase{"TextBlobOf32768Bytes", "NOT_", repeated(QStringLiteral("ş"), 16384)},
                      StoredCase{"TextBlobOver65535Bytes", "NOT_", repeated(QStringLiteral("İğ"), 20000)},
                      StoredCase{"BinaryBlobOver65535Bytes", "VERI", bytePattern(70001)},
                      StoredCase{"TextIntoBinaryBlob", "VERI", repeated(QStringLiteral("ç"), 40000)},
                      StoredCase{"SmallintLowest", "KISA", -32768},
                      StoredCase{"IntegerHighest", "SAYI", 2147483647},
                      StoredCase{"ScaledAtItsLimit", "PARA", QVariant::fromValue(Currency::fromUnits(3270000))}),
    [](const ::testing::TestParamInfo<StoredCase> &info) { return std::string(info.param.name); });

// A statement built as text, the way the screens build theirs: "%1" is the
// quoted value, the ":ID" parameter is set by name.
struct LiteralCase
{
    const char *name;
    const char *sql;
    const char *column;
    QString value;
};

void PrintTo(const LiteralCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextBuiltStatement : public SqlLimits, public ::testing::WithParamInterface<LiteralCase>
{
};

// The text is quoted by SqlMetni and spliced into the SQL. The only parameter found must be ID, so
// markers inside quotes and comments are not taken as parameters.
TEST_P(TextBuiltStatement, CarriesLongQuotedTextsWhole)
{
    const LiteralCase &c = GetParam();
    const int id = nextId();
    SqlExecutor executor(&connection);
    executor.setSql(QString::fromUtf8(c.sql).arg(SqlMetni(c.value)));
    ASSERT_EQ(executor.paramNames(), QStringList{QStringLiteral("ID")});
    executor.setParam(QStringLiteral("ID"), id);
    EXPECT_EQ(executor.execute(), 1);
    EXPECT_EQ(stored(id, QLatin1String(c.column)).toString(), c.value);
}

// Each value must come back equal, including a NUL in the middle of "a" + NUL + "b" and 70000
// ASCII characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextBuiltStatement,
    ::testing::Values(
        LiteralCase{"AddressOf16384Characters", "INSERT INTO T_UZUN (ID, NOT_) VALUES (:ID, %1)", "NOT_",
                    repeated(QStringLiteral("ş"), 16384)},
        LiteralCase{"TextOver65535Bytes", "INSERT INTO T_UZUN (ID, NOT_) VALUES (:ID, %1)", "NOT_",
                    QString(70000, QLatin1Char('a'))},
        LiteralCase{"QuotesCommentsAndNamesAround",
                    "INSERT INTO \"T_UZUN\" (NOT_, ID, AD) /* it's :X */ VALUES (%1, :ID, 'O''Neil -- :Y') -- :Z",
                    "NOT_", repeated(QStringLiteral("O'Neil :AD -- /* ? \" "), 1200)},
        LiteralCase{"NulCharacter", "INSERT INTO T_UZUN (ID, AD) VALUES (:ID, %1)", "AD",
                    QStringLiteral("a") + QChar(0) + QStringLiteral("b")}),
    [](const ::testing::TestParamInfo<LiteralCase> &info) { return std::string(info.param.name); });

TEST_F(SqlLimits, ShortTextsAndBlockVariablesStayInTheText)
{
    // A parameter has no type in a select list: a short quoted text there must stay quoted.
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT 'kısa: ''metin''' FROM RDB$DATABASE")).toString(),
              QStringLiteral("kısa: 'metin'"));
    // Inside EXECUTE BLOCK, :X is the block's own variable and not a parameter for the client to
    // set. Its quoted initial value must also stay in the text.
    SqlExecutor executor(&connection);
    executor.setSql(QStringLiteral("EXECUTE BLOCK AS DECLARE X VARCHAR(20) = 'blok: ''içi'''; "
                                   "BEGIN INSERT INTO T_UZUN (ID, AD) VALUES (9000, :X); END"));
    executor.execute();
    EXPECT_EQ(stored(9000, QStringLiteral("AD")).toString(), QStringLiteral("blok: 'içi'"));
}

// A 20000-character literal aimed at VARCHAR(100) must be refused with the same sentence a
// parameter gets.
TEST_F(SqlLimits, LongQuotedTextForAShortColumnIsRefusedInTurkish)
{
    SqlExecutor executor(&connection);
    executor.setSql(QStringLiteral("INSERT INTO T_UZUN (ID, AD) VALUES (9001, %1)").arg(SqlMetni(QString(20000, QLatin1Char('x')))));
    try {
        executor.execute();
        FAIL() << "the text cannot fit the column";
    } catch (const SqlError &error) {
        EXPECT_EQ(error.kind(), SqlErrorKind::StringTruncation);
        EXPECT_EQ(error.userText(),
                  QStringLiteral("Metin çok uzun: en fazla 100 karakter alınabilir (20000 karakter girildi)."));
    }
    // After the failed run the executor reports −1 affected rows instead of a count from an
    // earlier run.
    EXPECT_EQ(executor.rowsAffected(), -1);
}

} // namespace
