// The first line of an error shown to the user says in Turkish what happened; the
// server's or the system's own text (English) is kept apart for "Ayrıntılar". Each
// server error here is a real one, raised by a Firebird database.
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlScript.h"
#include "controls/widgets/ErrorReport.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <system_error>

namespace {

struct FirstLineCase
{
    const char *name;
    // Runs what fails on the connection (or beside it) and lets the error out.
    std::function<void(SqlConnection &connection, const QString &folder)> fail;
    const char *firstLine;
};

void PrintTo(const FirstLineCase &c, std::ostream *os)
{
    *os << c.name;
}

// One database serves every case; it is built in SetUpTestSuite and deleted in TearDownTestSuite.
// Each case opens a connection of its own to it.
class ErrorFirstLine : public ::testing::TestWithParam<FirstLineCase>
{
protected:
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        // The schema gives each case something to break. AD is NOT NULL and at most 10 characters,
        // ADET must be above 0, and E_STOK raises its own text. Row 1 exists, so inserting ID 1
        // again is a duplicate.
        SqlScript::run(connection,
                       QStringLiteral("CREATE TABLE HATA_TEST (\n"
                                      "  ID INTEGER NOT NULL CONSTRAINT PK_HATA_TEST PRIMARY KEY,\n"
                                      "  AD VARCHAR(10) NOT NULL,\n"
                                      "  ADET INTEGER CHECK (ADET > 0));\n"
                                      "CREATE EXCEPTION E_STOK 'Stok yetersiz';\n"
                                      "INSERT INTO HATA_TEST (ID, AD, ADET) VALUES (1, 'Kamera', 2);\n"
                                      "COMMIT;"));
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    static TestDatabase *database;
    // A fresh folder per case, for the cases that attach to or write a file.
    QTemporaryDir dir;
};

TestDatabase *ErrorFirstLine::database = nullptr;

TEST_P(ErrorFirstLine, SaysWhatHappenedInTurkishAndKeepsTheOriginalApart)
{
    ASSERT_TRUE(dir.isValid());
    SqlConnection connection;
    connection.setParams(database->params());
    connection.connect();
    try {
        // Every case must throw; one that returns is reported as a failure of its own.
        GetParam().fail(connection, dir.path());
        FAIL() << "nothing failed";
    } catch (const std::exception &error) {
        EXPECT_EQ(ErrorReport::text(error), QString::fromUtf8(GetParam().firstLine));
        const QString details = ErrorReport::details(error);
        EXPECT_FALSE(details.isEmpty()) << "the original text is kept for whoever helps";
        // The details must add something beyond the Turkish line: the original text, not the same
        // line again.
        EXPECT_NE(details, ErrorReport::text(error));
    }
}

// Takes UTF-8, so statements holding Turkish text, as in TooLong, keep their letters.
void execute(SqlConnection &connection, const char *sql)
{
    connection.execute(QString::fromUtf8(sql));
}

// A second connection given only a database path. In the file cases connect is expected to throw,
// and the connection is dropped at the end of scope either way.
void attach(const QString &file)
{
    SqlConnection other;
    ConnectionParams params;
    params.database = file;
    other.setParams(params);
    other.connect();
}

// Duplicate reuses row 1 from the setup. TooLong's text is 15 characters against AD's 10, the two
// numbers its first line quotes. Malformed shows the general line used when no more specific one
// applies.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorFirstLine,
    ::testing::Values(
        FirstLineCase{"NotNull",
                      [](SqlConnection &c, const QString &) {
                          execute(c, "INSERT INTO HATA_TEST (ID, ADET) VALUES (2, 1)");
                      },
                      "Zorunlu bir alan boş bırakılamaz: HATA_TEST.AD."},
        FirstLineCase{"Check",
                      [](SqlConnection &c, const QString &) {
                          execute(c, "INSERT INTO HATA_TEST (ID, AD, ADET) VALUES (3, 'Lens', 0)");
                      },
                      "Girilen değer veritabanının bir kuralına uymuyor."},
        FirstLineCase{"Conversion",
                      [](SqlConnection &c, const QString &) {
                          // Text given where the integer ID is expected.
                          execute(c, "INSERT INTO HATA_TEST (ID, AD) VALUES ('on iki', 'Lens')");
                      },
                      "Girilen değer alanın türüne çevrilemedi (ör. sayı ya da tarih beklenen yere metin)."},
        FirstLineCase{"DivisionByZero",
                      [](SqlConnection &c, const QString &) {
                          // The only row has ADET 2, so the division by zero is actually
                          // evaluated.
                          c.scalar(QStringLiteral("SELECT ADET / 0 FROM HATA_TEST"));
                      },
                      "Hesaplama yapılamadı: sıfıra bölme."},
        FirstLineCase{"RaisedByTheDatabase",
                      [](SqlConnection &c, const QString &) {
                          execute(c, "EXECUTE BLOCK AS BEGIN EXCEPTION E_STOK; END");
                      },
                      "Veritabanındaki bir kural işlemi durdurdu: Stok yetersiz"},
        FirstLineCase{
            "UnknownTable",
            [](SqlConnection &c, const QString &) { c.scalar(QStringLiteral("SELECT 1 FROM YOK_TABLO")); },
            "Veritabanında bu programın beklediği bir tablo ya da sütun yok; veritabanının sürümünü "
            "denetleyin: YOK_TABLO."},
        FirstLineCase{
            "UnknownColumn",
            [](SqlConnection &c, const QString &) {
                c.scalar(QStringLiteral("SELECT YOK_SUTUN FROM HATA_TEST"));
            },
            "Veritabanında bu programın beklediği bir tablo ya da sütun yok; veritabanının sürümünü "
            "denetleyin: YOK_SUTUN."},
        FirstLineCase{
            "Duplicate",
            [](SqlConnection &c, const QString &) {
                execute(c, "INSERT INTO HATA_TEST (ID, AD, ADET) VALUES (1, 'Lens', 1)");
            },
            "Aynı değere sahip bir kayıt zaten var: \"HATA_TEST\" tablosu, \"PK_HATA_TEST\" kısıtı, "
            "değer (\"ID\" = 1)."},
        FirstLineCase{"TooLong",
                      [](SqlConnection &c, const QString &) {
                          execute(c, "INSERT INTO HATA_TEST (ID, AD) VALUES (4, 'Çok uzun bir ad')");
                      },
                      "Metin çok uzun: en fazla 10 karakter alınabilir (15 karakter girildi)."},
        FirstLineCase{"Malformed", [](SqlConnection &c, const QString &) { execute(c, "SELEC 1"); },
                      "Veritabanı işlemi yapılamadı."},
        FirstLineCase{
            "MissingDatabaseFile",
            [](SqlConnection &, const QString &folder) { attach(folder + QStringLiteral("/yok/x.fdb")); },
            "Veritabanı dosyası açılamadı: dosya yok ya da erişim izni yok."},
        FirstLineCase{"NotADatabase",
                      [](SqlConnection &, const QString &folder) {
                          // 8192 bytes of 'x': a file that exists and can be read, but is not a
                          // database.
                          QFile text(folder + QStringLiteral("/not.fdb"));
                          text.open(QIODevice::WriteOnly);
                          text.write(QByteArray(8192, 'x'));
                          text.close();
                          attach(text.fileName());
                      },
                      "Seçilen dosya bir veritabanı değil ya da bu sürümle açılamıyor."},
        FirstLineCase{"DiskFull",
                      [](SqlConnection &, const QString &) {
                          // Thrown directly, with no database involved, so the first line must
                          // come from the error code alone.
                          throw std::filesystem::filesystem_error(
                              "write", std::make_error_code(std::errc::no_space_on_device));
                      },
                      "Diskte yer kalmadı."},
        FirstLineCase{"NoRight",
                      [](SqlConnection &, const QString &) {
                          throw std::system_error(std::make_error_code(std::errc::permission_denied), "open");
                      },
                      "Bu dosyaya ya da klasöre erişim izniniz yok."}),
    [](const ::testing::TestParamInfo<FirstLineCase> &info) { return std::string(info.param.name); });

TEST(ErrorReportText, OurOwnTurkishErrorsStayAsTheyAre)
{
    const SqlError own(QStringLiteral("\"12a\" bir tam sayı değil."));
    EXPECT_EQ(ErrorReport::text(own), QStringLiteral("\"12a\" bir tam sayı değil."));
    // located puts the place and a colon in front; the Turkish text after it stays unchanged.
    EXPECT_EQ(ErrorReport::text(own.located(QStringLiteral("Satır 3"))),
              QStringLiteral("Satır 3: \"12a\" bir tam sayı değil."));
}

} // namespace
