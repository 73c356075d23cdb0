/*
 * Tests Currency, a fixed-point amount held as a qint64 count of units, where 10000 units make one
 * whole (1234.5 is 12345000 units). Values come in from doubles, Firebird scaled integers and SQL
 * text, and go back out to scaled integers and text. Wherever digits are dropped, a tie rounds to
 * the even neighbour, and a result that does not fit in qint64 throws std::overflow_error. Further
 * tests cover exact arithmetic, ordering, and storage inside QVariant. Each parameterized suite
 * pairs an input with the expected units, and the PrintTo overloads let gtest show a failing case
 * readably.
 */
#include "controls/data/Currency.h"
#include "support/CaseText.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <stdexcept>

// gtest finds PrintTo by argument-dependent lookup, so a failing comparison prints a Currency in
// its SQL form instead of as raw bytes.
void PrintTo(const Currency &value, std::ostream *out)
{
    *out << value.toSqlString().toStdString();
}

namespace {

// The unit range limits: kMax units is 922337203685477.5807 and kMin is -922337203685477.5808,
// which the parse and SQL cases below round-trip.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

struct DoubleCase
{
    double value;
    qint64 units;
};

// Fifteen significant digits keep inputs such as 0.000051 and 123456789.12345 apart in failure
// output.
void PrintTo(const DoubleCase &c, std::ostream *os)
{
    *os << std::setprecision(15) << c.value << " -> " << c.units;
}

class CurrencyFromDouble : public ::testing::TestWithParam<DoubleCase>
{
};

TEST_P(CurrencyFromDouble, RoundsHalfToEven)
{
    EXPECT_EQ(Currency::fromDouble(GetParam().value).units(), GetParam().units) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, CurrencyFromDouble,
                         ::testing::Values(DoubleCase{0.00005, 0}, DoubleCase{0.00015, 2},
                                           DoubleCase{0.00025, 2}, DoubleCase{0.00035, 4},
                                           DoubleCase{2.5e-5, 0}, DoubleCase{7.5e-5, 1},
                                           DoubleCase{0.000051, 1}, DoubleCase{1.00005, 10000},
                                           DoubleCase{1.00015, 10002}, DoubleCase{-0.00005, 0},
                                           DoubleCase{-0.00015, -2}, DoubleCase{-7.5e-5, -1},
                                           DoubleCase{0.1, 1000}, DoubleCase{1234.5, 12345000},
                                           DoubleCase{123456789.12345, 1234567891234}, DoubleCase{1e-300, 0},
                                           DoubleCase{-0.0, 0}));

// 1e16 would need 1e20 units, above kMax (about 9.22e18). -922337203685478.0 lies just below
// kMin's -922337203685477.5808. NaN and infinity are refused the same way. EXPECT_DOUBLE_EQ allows
// a few ULPs on the round trip.
TEST(Currency, FromDoubleRejectsWhatDoesNotFit)
{
    EXPECT_THROW(Currency::fromDouble(std::nan("")), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(1e16), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(-922337203685478.0), std::overflow_error);
    EXPECT_DOUBLE_EQ(Currency::fromDouble(-1234.5678).toDouble(), -1234.5678);
}

// value times ten to the power of scale; a negative scale counts decimals, as Firebird stores
// them.
struct ScaledCase
{
    qint64 value;
    int scale;
    qint64 units;
};

void PrintTo(const ScaledCase &c, std::ostream *os)
{
    *os << c.value << " scale " << c.scale << " -> " << c.units;
}

class CurrencyFromScaled : public ::testing::TestWithParam<ScaledCase>
{
};

TEST_P(CurrencyFromScaled, ReadsFirebirdScaledIntegers)
{
    const ScaledCase c = GetParam();
    EXPECT_EQ(Currency::fromScaled(c.value, c.scale).units(), c.units);
}

// Units are value times 10^(scale+4). 12345 at -2 is 123.45, so 1234500. 3 at scale 2 is 300, so
// 3000000. 123455 at -5 is 12345.5 units and rounds to the even 12346, while 123445 gives 12344.
// 15 and 25 at -5 both give 2. kMax at -18 is about 92233.72 units, so 92234. kMax at -60 is far
// below one unit and gives 0 instead of throwing.
INSTANTIATE_TEST_SUITE_P(Values, CurrencyFromScaled,
                         ::testing::Values(ScaledCase{12345, -2, 1234500}, ScaledCase{-5, 0, -50000},
                                           ScaledCase{12345, -4, 12345}, ScaledCase{7, -3, 70},
                                           ScaledCase{123455, -5, 12346}, ScaledCase{123445, -5, 12344},
                                           ScaledCase{-123455, -5, -12346}, ScaledCase{15, -5, 2},
                                           ScaledCase{25, -5, 2}, ScaledCase{7, -6, 0},
                                           ScaledCase{3, 2, 3000000}, ScaledCase{kMax, -18, 92234},
                                           ScaledCase{kMax, -60, 0}));

// toScaled(-2) divides by 100. 12350 units is 123.50 hundredths and gives 124, 12250 gives 122.
// toScaled(-6) multiplies by 100, which kMax cannot take. fromScaled(kMax, -2) likewise needs
// times 100 and throws.
TEST(Currency, ToScaledRoundsHalfToEvenAndDetectsOverflow)
{
    EXPECT_EQ(Currency::fromUnits(12350).toScaled(-2), 124);
    EXPECT_EQ(Currency::fromUnits(12250).toScaled(-2), 122);
    EXPECT_EQ(Currency::fromUnits(-12350).toScaled(-2), -124);
    EXPECT_EQ(Currency::fromUnits(12345).toScaled(-4), 12345);
    EXPECT_EQ(Currency::fromUnits(12345).toScaled(-6), 1234500);
    EXPECT_EQ(Currency::fromUnits(25000).toScaled(0), 2);
    EXPECT_THROW(Currency::fromUnits(kMax).toScaled(-6), std::overflow_error);
    EXPECT_THROW(Currency::fromScaled(kMax, -2), std::overflow_error);
}

struct TextCase
{
    const char16_t *text;
    // std::nullopt marks text that parse must refuse.
    std::optional<qint64> units;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.text) << " -> ";
    if (c.units)
        *os << *c.units;
    else
        *os << "refused";
}

class CurrencyParse : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(CurrencyParse, AcceptsSqlFormOnly)
{
    const std::optional<Currency> parsed = Currency::parse(GetParam().text);
    // ASSERT stops the test before units are read from an empty optional.
    ASSERT_EQ(parsed.has_value(), GetParam().units.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->units(), *GetParam().units);
    }
}

// The accepted form is an optional sign, then digits with at most one dot, which may lead or
// trail. Digits past the fourth decimal round half to even: "0.00015" gives 2, and "-0.000151"
// (-1.51 units) gives -2. Refused are one past kMax, a comma, an exponent, any space, empty text,
// a lone sign or dot, and two dots.
INSTANTIATE_TEST_SUITE_P(
    Texts, CurrencyParse,
    ::testing::Values(TextCase{u"1234.5", 12345000}, TextCase{u"-3", -30000}, TextCase{u"+2", 20000},
                      TextCase{u".25", 2500}, TextCase{u"7.", 70000}, TextCase{u"0.00005", 0},
                      TextCase{u"0.00015", 2}, TextCase{u"-0.000151", -2},
                      TextCase{u"922337203685477.5807", kMax}, TextCase{u"-922337203685477.5808", kMin},
                      TextCase{u"922337203685477.5808", std::nullopt}, TextCase{u"1234,5", std::nullopt},
                      TextCase{u"", std::nullopt}, TextCase{u"-", std::nullopt}, TextCase{u".", std::nullopt},
                      TextCase{u"1.2.3", std::nullopt}, TextCase{u"1e5", std::nullopt},
                      TextCase{u" 1", std::nullopt}, TextCase{u"1 000", std::nullopt}));

struct SqlCase
{
    qint64 units;
    const char16_t *text;
};

void PrintTo(const SqlCase &c, std::ostream *os)
{
    *os << c.units << " -> " << casetext::quoted(c.text);
}

class CurrencyToSql : public ::testing::TestWithParam<SqlCase>
{
};

// The shortest form drops trailing zeros and a bare dot: 12340 units writes "1.234" and 10000000
// writes "1000". kMin is written in full even though its magnitude has no positive qint64.
TEST_P(CurrencyToSql, WritesShortestSqlForm)
{
    EXPECT_EQ(Currency::fromUnits(GetParam().units).toSqlString(), QString::fromUtf16(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Values, CurrencyToSql,
                         ::testing::Values(SqlCase{12345000, u"1234.5"}, SqlCase{-30000, u"-3"},
                                           SqlCase{0, u"0"}, SqlCase{1, u"0.0001"}, SqlCase{-1, u"-0.0001"},
                                           SqlCase{10000000, u"1000"}, SqlCase{12340, u"1.234"},
                                           SqlCase{kMin, u"-922337203685477.5808"},
                                           SqlCase{kMax, u"922337203685477.5807"}));

// 0.1 + 0.2 equals 0.3 because each becomes exact units (1000 + 2000 = 3000), not binary
// fractions. A Currency product divides the raw unit product by 10000: 25000 * 15000 gives 37500,
// which is 2.5 * 1.5 = 3.75. An int works on either side of *.
TEST(Currency, ArithmeticIsExactAndThrowsOnOverflow)
{
    const Currency price = Currency::fromUnits(25000); // 2.5
    EXPECT_EQ(price + Currency::fromUnits(1), Currency::fromUnits(25001));
    EXPECT_EQ(price - Currency::fromUnits(30000), Currency::fromUnits(-5000));
    EXPECT_EQ(price * 3, Currency::fromUnits(75000));
    EXPECT_EQ(-2 * price, Currency::fromUnits(-50000));
    EXPECT_EQ(price * Currency::fromUnits(15000), Currency::fromUnits(37500));
    EXPECT_EQ(Currency::fromDouble(0.1) + Currency::fromDouble(0.2), Currency::fromDouble(0.3));

    const Currency max = Currency::fromUnits(kMax);
    EXPECT_THROW(max + Currency::fromUnits(1), std::overflow_error);
    EXPECT_THROW(Currency::fromUnits(kMin) - Currency::fromUnits(1), std::overflow_error);
    // Negating kMin has no qint64 result.
    EXPECT_THROW(-Currency::fromUnits(kMin), std::overflow_error);
    EXPECT_THROW(max * 2, std::overflow_error);
    EXPECT_THROW(max * Currency::fromUnits(20000), std::overflow_error);

    Currency total = max;
    EXPECT_THROW(total += Currency::fromUnits(1), std::overflow_error);
    // += checks before it stores, so total keeps kMax after the throw.
    EXPECT_EQ(total, max) << "a failed addition leaves the value alone";
}

struct ProductCase
{
    qint64 a;
    qint64 b;
    qint64 product;
};

void PrintTo(const ProductCase &c, std::ostream *os)
{
    *os << c.a << " * " << c.b << " -> " << c.product;
}

class CurrencyProduct : public ::testing::TestWithParam<ProductCase>
{
};

TEST_P(CurrencyProduct, RoundsHalfToEven)
{
    const ProductCase c = GetParam();
    EXPECT_EQ((Currency::fromUnits(c.a) * Currency::fromUnits(c.b)).units(), c.product);
}

// 0.0001 * 0.5 = 0.00005 -> 0; 0.0003 * 0.5 = 0.00015 -> 0.0002; 0.0005 * 0.5 -> 0.0002 (0.00025).
INSTANTIATE_TEST_SUITE_P(Values, CurrencyProduct,
                         ::testing::Values(ProductCase{1, 5000, 0}, ProductCase{3, 5000, 2},
                                           ProductCase{5, 5000, 2}, ProductCase{-3, 5000, -2},
                                           ProductCase{3, -5000, -2}, ProductCase{12345, 10000, 12345},
                                           ProductCase{3333, 3333, 1111}));

TEST(Currency, OrdersByValue)
{
    const Currency small = Currency::fromUnits(-5);
    const Currency large = Currency::fromUnits(7);
    EXPECT_LT(small, large);
    EXPECT_GE(large, small);
    EXPECT_NE(small, large);
    // operator<=> yields std::strong_ordering, so equal values compare as equal and not merely
    // equivalent.
    EXPECT_EQ(small <=> Currency::fromUnits(-5), std::strong_ordering::equal);
    EXPECT_EQ(large <=> small, std::strong_ordering::greater);
}

TEST(Currency, LivesInsideQVariant)
{
    // Compile-time check that a Currency fits QVariant's inline storage.
    static_assert(QVariant::Private::CanUseInternalSpace<Currency>);
    const QVariant value = QVariant::fromValue(Currency::fromUnits(12345));
    EXPECT_FALSE(value.constData() == nullptr);
    // is_shared false means the value sits inline rather than in a shared heap block.
    EXPECT_FALSE(value.data_ptr().is_shared);
    EXPECT_EQ(value.metaType(), QMetaType::fromType<Currency>());
    EXPECT_EQ(value.value<Currency>(), Currency::fromUnits(12345));
    // Variants holding Currency compare by the held value.
    EXPECT_EQ(value, QVariant::fromValue(Currency::fromUnits(12345)));
    EXPECT_NE(value, QVariant::fromValue(Currency::fromUnits(12346)));
}

} // namespace
