#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

// Money and NUMERIC/DECIMAL values: a count of ten-thousandths in 64 bits, so sums of
// prices never pick up binary fractions. Overflow throws std::overflow_error.
class Currency
{
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 UnitsPerOne = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromUnits(qint64 units)
    {
        Currency c;
        c.m_units = units;
        return c;
    }
    constexpr qint64 units() const { return m_units; }

    // Rounds the decimal the double stands for (its shortest round-trip form, e.g. 0.00015)
    // to the nearest ten-thousandth, halves to even. Throws std::overflow_error when out of
    // range or not finite.
    static Currency fromDouble(double value);
    double toDouble() const { return double(m_units) / double(UnitsPerOne); }

    // Firebird scaled integers: scale -2 means value / 100; finer scales than -4 round half-even.
    static Currency fromScaled(qint64 value, int scale);
    qint64 toScaled(int scale) const;

    // SQL form only: optional sign, digits, optional '.' and digits ("1234.5", "-3", ".25").
    // More than four decimals round half-even; anything else (',' too) gives nullopt.
    static std::optional<Currency> parse(QStringView text);
    // "1234.5", "-3", "0": no grouping, no trailing zeros.
    QString toSqlString() const;

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    Currency &operator*=(Currency other);
    Currency &operator*=(qint64 factor);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // The product is rounded half-even to four decimals.
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    friend Currency operator*(Currency a, qint64 factor) { return a *= factor; }
    friend Currency operator*(qint64 factor, Currency a) { return a *= factor; }

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) = default;

private:
    qint64 m_units = 0;
};

inline size_t qHash(Currency value, size_t seed = 0) noexcept
{
    return qHash(value.units(), seed);
}

Q_DECLARE_TYPEINFO(Currency, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Currency)
