#include "Currency.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Wide enough for a product of two qint64 values.
__extension__ typedef __int128 Wide;

constexpr Wide kMinUnits = std::numeric_limits<qint64>::min();
constexpr Wide kMaxUnits = std::numeric_limits<qint64>::max();

[[noreturn]] void throwOverflow()
{
    throw std::overflow_error("Currency overflow");
}

qint64 checked(Wide units)
{
    if (units < kMinUnits || units > kMaxUnits)
        throwOverflow();
    return qint64(units);
}

// 10^exponent for exponent 0..38 (the range of a signed 128-bit integer).
Wide powerOfTen(int exponent)
{
    Wide p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// numerator / divisor rounded to the nearest integer, halves to even; divisor > 0.
Wide divideHalfEven(Wide numerator, Wide divisor)
{
    Wide quotient = numerator / divisor;
    Wide remainder = numerator % divisor;
    if (remainder < 0)
        remainder = -remainder;
    const Wide twice = remainder * 2;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

// Rounds a sign-free decimal "digits[.digits]" to units, halves to even. Returns false when
// the text is not of that form or holds more digits than a 128-bit integer keeps exactly.
bool decimalToUnits(QStringView digits, Wide &units)
{
    Wide whole = 0;
    Wide fraction = 0;
    int fractionDigits = 0;
    int roundingDigit = -1;
    bool stickyBeyond = false;
    bool anyDigit = false;
    bool seenPoint = false;
    for (const QChar ch : digits) {
        const char16_t c = ch.unicode();
        if (c == u'.') {
            if (seenPoint)
                return false;
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        anyDigit = true;
        const int d = c - u'0';
        if (!seenPoint) {
            if (whole > kMaxUnits)
                return false;
            whole = whole * 10 + d;
        } else if (fractionDigits < Currency::Decimals) {
            fraction = fraction * 10 + d;
            ++fractionDigits;
        } else if (roundingDigit < 0) {
            roundingDigit = d;
        } else if (d != 0) {
            stickyBeyond = true;
        }
    }
    if (!anyDigit)
        return false;
    for (; fractionDigits < Currency::Decimals; ++fractionDigits)
        fraction *= 10;
    units = whole * Currency::UnitsPerOne + fraction;
    if (roundingDigit > 5 || (roundingDigit == 5 && (stickyBeyond || units % 2 != 0)))
        ++units;
    return true;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        throwOverflow();
    // Everything up to the half of the last place rounds to zero; this also keeps the
    // fixed-notation text below short.
    if (std::fabs(value) <= 0.00005)
        return Currency();
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const char *begin = buffer;
    const bool negative = *begin == '-';
    if (negative)
        ++begin;
    char16_t text[64];
    qsizetype length = 0;
    for (const char *p = begin; p != result.ptr; ++p)
        text[length++] = char16_t(*p);
    Wide units = 0;
    decimalToUnits(QStringView(text, length), units);
    return fromUnits(checked(negative ? -units : units));
}

Currency Currency::fromScaled(qint64 value, int scale)
{
    const int shift = Decimals + scale;
    if (shift >= 0) {
        // 10^19 times anything but zero leaves the range.
        if (shift > 18 && value != 0)
            throwOverflow();
        if (shift > 18)
            return Currency();
        return fromUnits(checked(Wide(value) * powerOfTen(shift)));
    }
    if (-shift > 38)
        return Currency();
    return fromUnits(checked(divideHalfEven(value, powerOfTen(-shift))));
}

qint64 Currency::toScaled(int scale) const
{
    const int shift = -Decimals - scale;
    if (shift >= 0) {
        if (shift > 18 && m_units != 0)
            throwOverflow();
        if (shift > 18)
            return 0;
        return checked(Wide(m_units) * powerOfTen(shift));
    }
    if (-shift > 38)
        return 0;
    return qint64(divideHalfEven(m_units, powerOfTen(-shift)));
}

std::optional<Currency> Currency::parse(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    Wide units = 0;
    if (!decimalToUnits(text, units))
        return std::nullopt;
    if (negative)
        units = -units;
    if (units < kMinUnits || units > kMaxUnits)
        return std::nullopt;
    return fromUnits(qint64(units));
}

QString Currency::toSqlString() const
{
    // Unsigned magnitude so that the smallest qint64 has a positive counterpart.
    const quint64 magnitude = m_units < 0 ? 0 - quint64(m_units) : quint64(m_units);
    QString text;
    if (m_units < 0)
        text += u'-';
    text += QString::number(magnitude / UnitsPerOne);
    quint64 fraction = magnitude % UnitsPerOne;
    if (fraction != 0) {
        int digits = Decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        text += u'.';
        text += QStringLiteral("%1").arg(fraction, digits, 10, QLatin1Char('0'));
    }
    return text;
}

Currency Currency::operator-() const
{
    return fromUnits(checked(-Wide(m_units)));
}

Currency &Currency::operator+=(Currency other)
{
    qint64 result = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &result))
        throwOverflow();
    m_units = result;
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    qint64 result = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &result))
        throwOverflow();
    m_units = result;
    return *this;
}

Currency &Currency::operator*=(Currency other)
{
    m_units = checked(divideHalfEven(Wide(m_units) * other.m_units, UnitsPerOne));
    return *this;
}

Currency &Currency::operator*=(qint64 factor)
{
    qint64 result = 0;
    if (__builtin_mul_overflow(m_units, factor, &result))
        throwOverflow();
    m_units = result;
    return *this;
}

namespace {

// QVariant's own conversions know the type: a NUMERIC cell read with toDouble() or
// toString(), as the display rules of grids and reports read cells, gives its value
// instead of 0 and an empty text.
[[maybe_unused]] const bool conversionsRegistered = [] {
    QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
    QMetaType::registerConverter<Currency, QString>(&Currency::toSqlString);
    return true;
}();

} // namespace
