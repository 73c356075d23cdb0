/*
 * Checks that FilterExpression::parse turns filter text into an expression that matches or rejects
 * a row given as an array of QVariants. Malformed text must throw FilterError with a message
 * naming the problem and its position. Parsing resolves column names through columnIndex, a
 * case-insensitive lookup in kColumns, so a name's position there is its index into the row that
 * filledRow builds. Each FilterMatch case pairs a text with an expected result, a mode turned into
 * FilterOptions, and either the filled row or an all-null one.
 */
#include "controls/data/Currency.h"
#include "controls/data/FilterExpression.h"
#include "support/CaseText.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Position here is the row index: filledRow and the all-null row need one value per name, 18 in
// all, in this order.
const QStringList kColumns{QStringLiteral("ID"),    QStringLiteral("URUN_GRUP_ID"), QStringLiteral("AD"),
                           QStringLiteral("SOYAD"), QStringLiteral("IL"),           QStringLiteral("ILCE"),
                           QStringLiteral("DAG"),   QStringLiteral("ŞEHİR"),        QStringLiteral("BORC"),
                           QStringLiteral("ORAN"),  QStringLiteral("ADET"),         QStringLiteral("KOD"),
                           QStringLiteral("YUZDE"), QStringLiteral("TARIH"),        QStringLiteral("KAYIT"),
                           QStringLiteral("SAAT"),  QStringLiteral("NOTLAR"),       QStringLiteral("RESIM")};

// Linear search ignoring case, so 'id' and 'Id' resolve to ID; returns -1 for an unknown name,
// which parse reports as an unknown field.
int columnIndex(const QString &name)
{
    for (qsizetype i = 0; i < kColumns.size(); ++i) {
        if (kColumns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// BORC holds 12505000 units, which the cases read as 1250.5, ten thousand units to one. ADET
// exceeds the 32-bit range. KOD and YUZDE are numbers written as text, '12,5' with a decimal
// comma. NOTLAR is an invalid QVariant, the null. RESIM is two bytes that no text comparison
// matches.
std::vector<QVariant> filledRow()
{
    return {12,
            12,
            QStringLiteral("Kamil"),
            QStringLiteral("O'Neil"),
            QStringLiteral("İSTANBUL"),
            QStringLiteral("IŞIKLAR"),
            QStringLiteral("ILGAZ"),
            QStringLiteral("Kadıköy"),
            QVariant::fromValue(Currency::fromUnits(12505000)),
            0.25,
            qlonglong(3000000000),
            QStringLiteral("42"),
            QStringLiteral("12,5"),
            QDate(2024, 3, 5),
            QDateTime(QDate(2024, 3, 5), QTime(14, 30)),
            QTime(9, 15),
            QVariant(),
            QByteArray("\x01\x02", 2)};
}

// Filled uses filledRow; Nulls uses 18 default QVariants, all null.
enum class Row
{
    Filled,
    Nulls
};
// Turned into FilterOptions by optionsFor, with each mode setting at most one option.
enum class Mode
{
    Default,
    CaseInsensitive,
    NoPartial
};

struct MatchCase
{
    const char16_t *expression;
    bool expected;
    Mode mode = Mode::Default;
    Row row = Row::Filled;
};

// Prints the mode and the row only when they differ from the defaults.
void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.expression) << (c.expected ? " matches" : " does not match");
    if (c.mode == Mode::CaseInsensitive)
        *os << ", case-insensitive";
    else if (c.mode == Mode::NoPartial)
        *os << ", no partial compare";
    if (c.row == Row::Nulls)
        *os << ", row of nulls";
}

// noPartialCompare switches off the trailing-* prefix match shown in the Partial cases.
FilterOptions optionsFor(Mode mode)
{
    FilterOptions options;
    options.caseInsensitive = mode == Mode::CaseInsensitive;
    options.noPartialCompare = mode == Mode::NoPartial;
    return options;
}

class FilterMatch : public ::testing::TestWithParam<MatchCase>
{
};

// Every case must parse to a non-empty expression and then match or not as expected.
TEST_P(FilterMatch, EvaluatesOnARow)
{
    const MatchCase c = GetParam();
    // std::vector<QVariant>(18) holds default QVariants, so every column reads as null.
    const std::vector<QVariant> row =
        c.row == Row::Filled ? filledRow() : std::vector<QVariant>(size_t(kColumns.size()));
    const QString text = QString::fromUtf16(c.expression);
    const FilterExpression filter = FilterExpression::parse(text, columnIndex, optionsFor(c.mode));
    EXPECT_FALSE(filter.isEmpty());
    EXPECT_EQ(filter.matches(row.data()), c.expected) << text.toStdString();
}

// Comparison crosses kinds: Currency, double, 64-bit integer and numeric text compare by value,
// and either side may be the literal. A text that is not a number, or a blob, just fails to match.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, FilterMatch,
    ::testing::Values(
        MatchCase{u"ID = 12", true}, MatchCase{u"ID = 13", false}, MatchCase{u"ID <> 13", true},
        MatchCase{u"ID != 12", false}, MatchCase{u"ID < 13", true}, MatchCase{u"ID >= 12", true},
        MatchCase{u"ID > 12", false}, MatchCase{u"ID <= 11", false}, MatchCase{u"12 = ID", true},
        MatchCase{u"13 > ID", true}, MatchCase{u"ID > -5", true}, MatchCase{u"ID=12", true},
        MatchCase{u"BORC = 1250.5", true}, MatchCase{u"BORC = 1250.50", true},
        MatchCase{u"BORC > 1250.4999", true}, MatchCase{u"BORC = 1250.50001", false},
        MatchCase{u"BORC > -1.5", true}, MatchCase{u"BORC > ID", true}, MatchCase{u"ORAN = 0.25", true},
        MatchCase{u"ORAN = .25", true}, MatchCase{u"ORAN < BORC", true},
        MatchCase{u"ADET > 2999999999", true}, MatchCase{u"ADET = 3000000000.0", true},
        MatchCase{u"ID = URUN_GRUP_ID", true}, MatchCase{u"KOD = 42", true}, MatchCase{u"KOD > 41.5", true},
        MatchCase{u"YUZDE = 12.5", true}, MatchCase{u"AD = 5", false}, MatchCase{u"ID = '12'", true},
        MatchCase{u"ID = 'on iki'", false}, MatchCase{u"RESIM = 'x'", false}, MatchCase{u"1 = 1", true},
        MatchCase{u"1 > 2", false}));

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterMatch,
    ::testing::Values(
        MatchCase{u"AD = 'Kamil'", true}, MatchCase{u"AD = 'kamil'", false},
        MatchCase{u"AD = 'kamil'", true, Mode::CaseInsensitive}, MatchCase{u"AD < 'Kemal'", true},
        MatchCase{u"AD > 'kemal'", false, Mode::CaseInsensitive}, MatchCase{u"SOYAD = 'O''Neil'", true},
        MatchCase{u"IL = 'istanbul'", true, Mode::CaseInsensitive}, MatchCase{u"IL = 'istanbul'", false},
        MatchCase{u"ILCE = 'ışıklar'", true, Mode::CaseInsensitive},
        MatchCase{u"ILCE = 'isiklar'", false, Mode::CaseInsensitive},
        MatchCase{u"DAG = 'ilgaz'", false, Mode::CaseInsensitive},
        MatchCase{u"DAG = 'ılgaz'", true, Mode::CaseInsensitive},
        MatchCase{u"ŞEHİR = 'KADIKÖY'", true, Mode::CaseInsensitive}, MatchCase{u"[ŞEHİR] LIKE 'Kad%'", true},
        MatchCase{u"\"AD\" = 'Kamil'", true}, MatchCase{u"[AD]='Kamil'", true}));

// % matches any run and _ one character. Non-text columns are matched through their text form:
// BORC reads '1250,5', TARIH reads day first with dots, and KAYIT includes its time. Bytes never
// match.
INSTANTIATE_TEST_SUITE_P(
    Like, FilterMatch,
    ::testing::Values(MatchCase{u"AD LIKE 'Ka%'", true}, MatchCase{u"AD LIKE '%mi_'", true},
                      MatchCase{u"AD LIKE '_amil'", true}, MatchCase{u"AD LIKE 'Ka_'", false},
                      MatchCase{u"AD LIKE '%AMİ%'", true, Mode::CaseInsensitive},
                      MatchCase{u"AD LIKE '%AMİ%'", false}, MatchCase{u"AD NOT LIKE '%x%'", true},
                      MatchCase{u"IL LIKE 'ist%'", true, Mode::CaseInsensitive},
                      MatchCase{u"ad lİke 'k%' and id = 12", true, Mode::CaseInsensitive},
                      MatchCase{u"BORC LIKE '1250,5'", true}, MatchCase{u"ID LIKE '1_'", true},
                      MatchCase{u"TARIH LIKE '05.03.%'", true}, MatchCase{u"KAYIT LIKE '% 14:30:%'", true},
                      MatchCase{u"RESIM LIKE '%'", false}, MatchCase{u"'abc' LIKE 'a%'", true}));

// Dates parse from day-first dotted text, with or without leading zeros, and from ISO form. Text
// that is not a date, or a number, gives no match rather than an error. A timestamp at 14:30 is
// later than its bare date.
INSTANTIATE_TEST_SUITE_P(
    Dates, FilterMatch,
    ::testing::Values(MatchCase{u"TARIH = '05.03.2024'", true}, MatchCase{u"TARIH = '2024-03-05'", true},
                      MatchCase{u"TARIH > '4.3.2024'", true}, MatchCase{u"TARIH < '01.01.2024'", false},
                      MatchCase{u"TARIH = 'dün'", false}, MatchCase{u"TARIH = 5", false},
                      MatchCase{u"KAYIT > '05.03.2024'", true},
                      MatchCase{u"KAYIT = '05.03.2024 14:30'", true},
                      MatchCase{u"KAYIT = '2024-03-05T14:30:00'", true}, MatchCase{u"SAAT < '10:00'", true},
                      MatchCase{u"SAAT = '09:15:00'", true}, MatchCase{u"KAYIT > TARIH", true}));

// Comparing a null gives false for both = and <>, yet NOT of such a comparison gives true, so the
// logic has only two values. = null and <> null act as IS NULL and IS NOT NULL. LIKE and NOT LIKE
// are both false on null.
INSTANTIATE_TEST_SUITE_P(
    Nulls, FilterMatch,
    ::testing::Values(MatchCase{u"NOTLAR = 'x'", false}, MatchCase{u"NOTLAR <> 'x'", false},
                      MatchCase{u"NOTLAR IS NULL", true}, MatchCase{u"NOTLAR IS NOT NULL", false},
                      MatchCase{u"NOTLAR = null", true}, MatchCase{u"NOTLAR <> NULL", false},
                      MatchCase{u"null = NOTLAR", true}, MatchCase{u"AD = null", false},
                      MatchCase{u"AD != null", true}, MatchCase{u"ID > null", false},
                      MatchCase{u"NOT (NOTLAR = 'x')", true}, MatchCase{u"NOTLAR LIKE '%'", false},
                      MatchCase{u"NOTLAR NOT LIKE 'x'", false}, MatchCase{u"RESIM IS NOT NULL", true},
                      MatchCase{u"ID = NOTLAR", false},
                      MatchCase{u"ID = 12", false, Mode::Default, Row::Nulls},
                      MatchCase{u"ID IS NULL AND TARIH IS NULL", true, Mode::Default, Row::Nulls},
                      MatchCase{u"TARIH < '01.01.2100'", false, Mode::Default, Row::Nulls}));

// A trailing * turns = into a prefix match unless NoPartial is set. '*' alone matches any text, <>
// with * does not match, and a number column is matched through its text.
INSTANTIATE_TEST_SUITE_P(
    Partial, FilterMatch,
    ::testing::Values(MatchCase{u"AD = 'Kam*'", true}, MatchCase{u"AD = 'kam*'", true, Mode::CaseInsensitive},
                      MatchCase{u"AD = 'Kam*'", false, Mode::NoPartial}, MatchCase{u"AD <> 'Kam*'", false},
                      MatchCase{u"AD = '*'", true}, MatchCase{u"AD = 'Kamil*'", false, Mode::NoPartial},
                      MatchCase{u"ID = '1*'", true}, MatchCase{u"SOYAD = 'O''*'", true}));

// A keyword may follow a number with no space, as in 12and and 12.0or. AND binds tighter than OR,
// and NOT tighter than AND, so NOT ID = 1 AND AD = 'x' is (true) AND (false). Keywords ignore
// case, and any whitespace separates tokens.
INSTANTIATE_TEST_SUITE_P(
    Grammar, FilterMatch,
    ::testing::Values(MatchCase{u"URUN_GRUP_ID = 12and AD LIKE '%mil'", true},
                      MatchCase{u"URUN_GRUP_ID=12AND AD='x'", false},
                      MatchCase{u"ID = 12.0or AD = 'x'", true},
                      MatchCase{u"ID = 12 OR ID = 1 AND AD = 'x'", true},
                      MatchCase{u"(ID = 12 OR ID = 1) AND AD = 'x'", false},
                      MatchCase{u"NOT ID = 1 AND AD = 'x'", false},
                      MatchCase{u"NOT (ID = 1 AND AD = 'x')", true}, MatchCase{u"NOT NOT ID = 12", true},
                      MatchCase{u"((ID = 12))", true}, MatchCase{u"id = 12 Or Id = 0 aNd ad = 'x'", true},
                      MatchCase{u"ID = 1 OR ID = 2 OR ID = 3 OR ID = 12", true},
                      MatchCase{u"ID = 12 AND AD = 'Kamil' AND BORC > 0 AND NOTLAR IS NULL", true},
                      MatchCase{u"\tID\n=\r\n12 ", true}));

// Null or whitespace-only text parses to an empty expression, and an empty one matches every row,
// as a default-constructed one does.
TEST(FilterExpression, BlankTextMatchesEveryRow)
{
    const std::vector<QVariant> row = filledRow();
    for (const QString &text : {QString(), QStringLiteral("  \t\n")}) {
        const FilterExpression filter = FilterExpression::parse(text, columnIndex, {});
        EXPECT_TRUE(filter.isEmpty());
        EXPECT_TRUE(filter.matches(row.data()));
    }
    EXPECT_TRUE(FilterExpression().isEmpty());
    EXPECT_TRUE(FilterExpression().matches(row.data()));
}

struct ErrorCase
{
    const char16_t *expression;
    const char16_t *message; // a part of the message the user reads
};

void PrintTo(const ErrorCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.expression) << " -> " << casetext::quoted(c.message);
}

class FilterRejects : public ::testing::TestWithParam<ErrorCase>
{
};

// parse must throw FilterError; the message must hold the expected part, and what() must give the
// same text as UTF-8.
TEST_P(FilterRejects, NamesTheProblemAndWhere)
{
    const QString text = QString::fromUtf16(GetParam().expression);
    try {
        FilterExpression::parse(text, columnIndex, {});
        FAIL() << "accepted: " << text.toStdString();
    } catch (const FilterError &error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf16(GetParam().message)))
            << error.message().toStdString();
        EXPECT_EQ(QString::fromUtf8(error.what()), error.message());
    }
}

// Positions count characters from 1: in 'ID = 12)' the stray ')' is the eighth character, reported
// as 8. The end of text counts as one past the last character, for example 9 for the eight
// characters of '(ID = 12'.
INSTANTIATE_TEST_SUITE_P(
    Malformed, FilterRejects,
    ::testing::Values(
        ErrorCase{u"(ID = 12", u"Filtre ifadesi hatalı: ')' bekleniyor, ifadenin sonu bulundu (konum 9)"},
        ErrorCase{u"((ID = 12) OR (ID = 1)", u"')' bekleniyor"},
        ErrorCase{u"ID = 12)", u"Filtre ifadesi hatalı: eşi olmayan ')' (konum 8)"},
        ErrorCase{u"ID = ", u"'=' işlecinden sonra değer bekleniyor, ifadenin sonu bulundu (konum 6)"},
        ErrorCase{u"ID >= AND AD = 'x'", u"'>=' işlecinden sonra değer bekleniyor, 'AND' bulundu (konum 7)"},
        ErrorCase{u"ID = 12 AND", u"koşul bekleniyor, ifadenin sonu bulundu (konum 12)"},
        ErrorCase{u"OR ID = 12", u"koşul bekleniyor, 'OR' bulundu (konum 1)"},
        ErrorCase{u"()", u"koşul bekleniyor"}, ErrorCase{u"NOT", u"koşul bekleniyor"},
        ErrorCase{u"AD = 'abc", u"Filtre ifadesi hatalı: kapanmayan tırnak (konum 6)"},
        ErrorCase{u"AD = 'O''Neil", u"kapanmayan tırnak (konum 6)"},
        ErrorCase{u"[AD = 'x'", u"kapanmayan alan adı (konum 1)"},
        ErrorCase{u"XYZ = 1", u"Filtrede bilinmeyen alan: XYZ (konum 1)"},
        ErrorCase{u"ID = 1 OR \"Müşteri Adı\" LIKE 'x'", u"Filtrede bilinmeyen alan: Müşteri Adı (konum 11)"},
        ErrorCase{u"ID = 12 ID", u"beklenmeyen 'ID' (konum 9)"},
        ErrorCase{u"ID = 12abc", u"beklenmeyen 'abc'"},
        ErrorCase{u"ID = 12 'x'", u"beklenmeyen 'x' (konum 9)"}, ErrorCase{u"ID 12", u"karşılaştırma"},
        ErrorCase{u"ID", u"karşılaştırma"}, ErrorCase{u"AD LIKE 12", u"tırnak içinde desen bekleniyor"},
        ErrorCase{u"ID IS 12", u"IS sonrasında NULL bekleniyor"},
        ErrorCase{u"AD NOT = 'x'", u"NOT sonrasında LIKE bekleniyor"},
        ErrorCase{u"ID = 12 # 3", u"geçersiz karakter '#' (konum 9)"},
        ErrorCase{u"ID = -'x'", u"'-' işaretinden sonra sayı bekleniyor"}));

// A thousand nested parentheses around a valid comparison must throw FilterError; the test fixes
// no depth limit, only that this depth is refused.
TEST(FilterExpression, RejectsRunawayNesting)
{
    const QString deep = QString(1000, u'(') + QStringLiteral("ID = 12") + QString(1000, u')');
    EXPECT_THROW(FilterExpression::parse(deep, columnIndex, {}), FilterError);
}

} // namespace
