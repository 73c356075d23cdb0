// The in-memory table: values typed on the way in, sums, closing.
#include "controls/data/MemoryTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using FT = MemoryTable::FieldType;

// Each append takes field names mapped to values and returns the new row's index; reading a value
// back shows what the field's type made of it.
TEST(MemoryTable, ValuesAreTypedOnTheWayIn)
{
    MemoryTable t;
    t.addField(QStringLiteral("Tam"), FT::Integer);
    t.addField(QStringLiteral("Kisa"), FT::SmallInt);
    t.addField(QStringLiteral("Para"), FT::Currency);
    t.addField(QStringLiteral("Metin"), FT::String, 5);
    // Whole-number fields round halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2, while 2.4999 goes down to 2.
    const struct
    {
        double real;
        int whole;
    } rounding[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {7.0, 7}};
    for (const auto &r : rounding) {
        // The key is written "tam" for the field "Tam", so names are expected to match whatever
        // their case.
        const int row = t.append({{QStringLiteral("tam"), r.real}});
        EXPECT_EQ(t.value(row, QStringLiteral("Tam")).toInt(), r.whole) << r.real;
    }
    const int row = t.append({{QStringLiteral("Kisa"), -1},
                              {QStringLiteral("Para"), 12.34567},
                              {QStringLiteral("Metin"), QStringLiteral("Çok uzun bir ad")}});
    EXPECT_EQ(t.value(row, QStringLiteral("Kisa")).toInt(), -1);
    // Currency keeps ten-thousandths: 12.34567 is 123456.7 units, rounded to 123457.
    EXPECT_EQ(t.value(row, QStringLiteral("Para")).value<Currency>(), Currency::fromUnits(123457));
    // The field was added with length 5, so longer text keeps its first five characters.
    EXPECT_EQ(t.value(row, QStringLiteral("Metin")).toString(), QStringLiteral("Çok u"));
    EXPECT_TRUE(t.value(row, QStringLiteral("Tam")).isNull());
    EXPECT_THROW(t.append({{QStringLiteral("Yok"), 1}}), std::invalid_argument);
}

// sum gives no value while there are no rows, open or not, and none once close has dropped them.
TEST(MemoryTable, SumsAreNullWithoutRowsAndGoneAfterClose)
{
    MemoryTable t;
    t.addField(QStringLiteral("Para"), FT::Currency);
    t.addField(QStringLiteral("Sayi"), FT::Float);
    EXPECT_FALSE(t.sum(QStringLiteral("Para")).has_value());
    t.open();
    EXPECT_FALSE(t.sum(QStringLiteral("Sayi")).has_value());
    // Ten-thousandths add exactly; a binary sum of 0.1 ten times is not 1.
    for (int i = 0; i < 10; ++i)
        t.append({{QStringLiteral("Para"), 0.1}, {QStringLiteral("Sayi"), 0.5}});
    // Each 0.1 is 1000 units, so ten make exactly 10000 units, which is 1.0.
    EXPECT_EQ(*t.sum(QStringLiteral("Para")), 1.0);
    EXPECT_EQ(*t.sum(QStringLiteral("Sayi")), 5.0);
    EXPECT_EQ(t.rowCount(), 10);
    t.close();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_FALSE(t.sum(QStringLiteral("Para")).has_value());
}

} // namespace
