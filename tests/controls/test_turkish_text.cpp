#include "controls/data/TurkishText.h"
#include "support/CaseText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(TurkishText, FoldsTheDottedAndDotlessPairsTheTurkishWay)
{
    EXPECT_EQ(TurkishText::foldChar(u'I'), u'ı');
    EXPECT_EQ(TurkishText::foldChar(u'İ'), u'i');
    EXPECT_EQ(TurkishText::foldChar(u'i'), u'i');
    EXPECT_EQ(TurkishText::foldChar(u'ı'), u'ı');
    // The whole-string fold applies the same mapping to each letter, including Ş, Ğ, Ç, Ö and Ü,
    // which fold to their plain lower-case forms.
    EXPECT_EQ(TurkishText::fold(u"IŞIK İĞNE ÇÖLÜ"), QStringLiteral("ışık iğne çölü"));
}

TEST(TurkishText, AgreesWithUnicodeLowerCaseOutsideTheDottedPair)
{
    for (char16_t c = 0; c < 0x600; ++c) {
        if (c == u'I' || c == u'İ')
            continue;
        // The streamed hex code point names the failing character in the gtest message.
        EXPECT_EQ(TurkishText::foldChar(c), char16_t(QChar::toLower(c))) << "U+" << std::hex << int(c);
    }
}

struct PairCase
{
    const char16_t *a;
    const char16_t *b;
    bool caseInsensitive;
    // The sign of order is what compare must return for a against b; the test also expects the
    // negated value for b against a.
    int order; // 0 for equal texts
};

// gtest finds this overload by argument-dependent lookup and uses it to print a failing parameter,
// so a failure reads as a relation such as "ILGAZ" > "ilgaz".
void PrintTo(const PairCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.a) << (c.order < 0 ? " < " : c.order > 0 ? " > " : " = ") << casetext::quoted(c.b);
    if (c.caseInsensitive)
        *os << ", case-insensitive";
}

class TurkishTextPair : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(TurkishTextPair, EqualsAndCompareAgree)
{
    const PairCase c = GetParam();
    // equals must report true exactly when the expected order is zero, so equals and compare
    // cannot disagree on any case in the table.
    EXPECT_EQ(TurkishText::equals(c.a, c.b, c.caseInsensitive), c.order == 0);
    EXPECT_EQ(TurkishText::compare(c.a, c.b, c.caseInsensitive), c.order);
    // Swapping the arguments must flip the sign. Each row therefore also checks antisymmetry,
    // including the zero case, where -0 is still 0.
    EXPECT_EQ(TurkishText::compare(c.b, c.a, c.caseInsensitive), -c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TurkishTextPair,
    ::testing::Values(PairCase{u"İzmir", u"izmir", true, 0}, PairCase{u"IRMAK", u"ırmak", true, 0},
                      PairCase{u"ILGAZ", u"ilgaz", true, 1}, // ı (U+0131) sorts after i
                      PairCase{u"istanbul", u"İSTANBUL", true, 0}, PairCase{u"ışık", u"IŞIK", true, 0},
                      PairCase{u"ÇÖĞÜŞ", u"çöğüş", true, 0}, PairCase{u"İzmir", u"izmir", false, 1},
                      PairCase{u"abc", u"abc", false, 0}, PairCase{u"abc", u"abd", false, -1},
                      PairCase{u"ab", u"abc", true, -1}, PairCase{u"", u"", true, 0},
                      PairCase{u"Ankara", u"bursa", true, -1}, PairCase{u"Ankara", u"bursa", false, -1},
                      PairCase{u"b", u"ANKARA", true, 1}, PairCase{u"b", u"ANKARA", false, 1},
                      // A supplementary character (surrogate pair) sorts after U+FFxx, as code points do.
                      PairCase{u"\U0001F600", u"\uFF21", false, 1}));

struct LikeCase
{
    const char16_t *text;
    const char16_t *pattern;
    bool caseInsensitive;
    bool matches;
};

void PrintTo(const LikeCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.text) << (c.matches ? " LIKE " : " NOT LIKE ") << casetext::quoted(c.pattern);
    if (c.caseInsensitive)
        *os << ", case-insensitive";
}

class TurkishTextLike : public ::testing::TestWithParam<LikeCase>
{
};

TEST_P(TurkishTextLike, MatchesAsSqlLike)
{
    const LikeCase c = GetParam();
    EXPECT_EQ(TurkishText::like(c.text, c.pattern, c.caseInsensitive), c.matches);
    // The one-shot like call and a LikePattern built once and then applied must give the same
    // answer for every row.
    EXPECT_EQ(LikePattern(c.pattern, c.caseInsensitive).matches(c.text), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, TurkishTextLike,
    ::testing::Values(LikeCase{u"istanbul", u"İSTANBUL", true, true}, LikeCase{u"ışık", u"IŞIK", true, true},
                      LikeCase{u"ILGAZ", u"ilgaz", true, false}, LikeCase{u"İSTANBUL", u"%stan%", true, true},
                      LikeCase{u"İSTANBUL", u"%stan%", false, false},
                      LikeCase{u"Kadıköy", u"KADI%", true, true}, LikeCase{u"Kadıköy", u"KADİ%", true, false},
                      LikeCase{u"Üsküdar", u"%DAR", true, true}, LikeCase{u"Üsküdar", u"%dar", false, true},
                      LikeCase{u"abc", u"abc", false, true}, LikeCase{u"abc", u"ab", false, false},
                      LikeCase{u"ab", u"abc", false, false}, LikeCase{u"ab", u"%abc%", true, false},
                      LikeCase{u"ab", u"abc%", true, false}, LikeCase{u"ab", u"%abc", true, false},
                      LikeCase{u"", u"", false, true}, LikeCase{u"a", u"", false, false},
                      LikeCase{u"", u"%", false, true}, LikeCase{u"xyz", u"%%", false, true},
                      LikeCase{u"", u"_", false, false}, LikeCase{u"a", u"_", false, true},
                      LikeCase{u"ab", u"_", false, false}, LikeCase{u"abc", u"_bc", false, true},
                      LikeCase{u"abc", u"ab_", false, true}, LikeCase{u"abc", u"a_c", false, true},
                      LikeCase{u"abc", u"%_", false, true}, LikeCase{u"abc", u"_%_%_", false, true},
                      LikeCase{u"ab", u"_%_%_", false, false}, LikeCase{u"abcabd", u"%ab_", false, true},
                      LikeCase{u"aXbXc", u"a%b%c", false, true}, LikeCase{u"aXbXd", u"a%b%c", false, false},
                      LikeCase{u"mississippi", u"%iss%pi", false, true},
                      LikeCase{u"mississippi", u"%iss%ip", false, false},
                      LikeCase{u"%100", u"%100", false, true}, LikeCase{u"IŞIKLAR", u"%ışık%", true, true},
                      LikeCase{u"Işıklar", u"_şık%", true, true},
                      LikeCase{u"Işıklar", u"_şık%", false, true}));

struct ShapeCase
{
    const char16_t *pattern;
    LikePattern::Shape shape;
};

// Prints the pattern and the expected shape by name, so a failure shows which classification was
// wrong.
void PrintTo(const ShapeCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.pattern) << " -> ";
    switch (c.shape) {
    case LikePattern::Shape::Exact:
        *os << "Exact";
        break;
    case LikePattern::Shape::Prefix:
        *os << "Prefix";
        break;
    case LikePattern::Shape::Suffix:
        *os << "Suffix";
        break;
    case LikePattern::Shape::Contains:
        *os << "Contains";
        break;
    case LikePattern::Shape::Anything:
        *os << "Anything";
        break;
    case LikePattern::Shape::General:
        *os << "General";
        break;
    case LikePattern::Shape::EscapedGeneral:
        *os << "EscapedGeneral";
        break;
    }
}

class TurkishTextShape : public ::testing::TestWithParam<ShapeCase>
{
};

// Patterns are classified with case-insensitivity on. The shape is expected to depend only on
// where % and _ appear.
TEST_P(TurkishTextShape, CommonPatternsTakeTheDirectComparison)
{
    EXPECT_EQ(LikePattern(GetParam().pattern, true).shape(), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(Patterns, TurkishTextShape,
                         ::testing::Values(ShapeCase{u"abc", LikePattern::Shape::Exact},
                                           ShapeCase{u"", LikePattern::Shape::Exact},
                                           ShapeCase{u"abc%", LikePattern::Shape::Prefix},
                                           ShapeCase{u"%abc", LikePattern::Shape::Suffix},
                                           ShapeCase{u"%%abc%%", LikePattern::Shape::Contains},
                                           ShapeCase{u"%", LikePattern::Shape::Anything},
                                           ShapeCase{u"a%c", LikePattern::Shape::General},
                                           ShapeCase{u"%a_c%", LikePattern::Shape::General}));

TEST(LikePattern, EqualAndStartsWithTakeWildcardsLiterally)
{
    // equalTo takes % and _ as literal characters, so only the exact text "%50_" matches it. Text
    // that would match as a wildcard, such as "x50y", does not.
    EXPECT_TRUE(LikePattern::equalTo(u"%50_", true).matches(u"%50_"));
    EXPECT_FALSE(LikePattern::equalTo(u"%50_", true).matches(u"x50y"));
    EXPECT_TRUE(LikePattern::equalTo(u"İZMİR", true).matches(u"izmir"));
    EXPECT_TRUE(LikePattern::startingWith(u"KAM", true).matches(u"kamil"));
    EXPECT_FALSE(LikePattern::startingWith(u"KAM", false).matches(u"kamil"));
    // startingWith also takes _ literally: "a_" does not match "ab".
    EXPECT_FALSE(LikePattern::startingWith(u"a_", false).matches(u"ab"));
    // A default-constructed pattern behaves as the empty pattern: it matches only the empty text.
    EXPECT_TRUE(LikePattern().matches(u""));
    EXPECT_FALSE(LikePattern().matches(u"a"));
}

} // namespace
