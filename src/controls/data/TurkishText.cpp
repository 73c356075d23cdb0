/*
 * Compares, orders and matches texts under Turkish case rules, one UTF-16 unit at a time and
 * without building folded copies on the way. Folding uses a table computed at compile time for
 * U+0000..U+017F and falls back to QChar::toLower above it. Each comparison template takes a
 * policy (Plain, FoldText, FoldBoth) that says which side to fold, so LikePattern folds its
 * literal once and then folds only the tested text. LIKE patterns are first classified into a
 * shape: '%' only at the ends gives an equality, prefix, suffix or substring test, and anything
 * else goes to a backtracking matcher.
 */
#include "TurkishText.h"

#include <array>

namespace {

// Lower case of U+0000..U+017F (Basic Latin, Latin-1, Latin Extended-A) with the Turkish
// dotless pair; a table lookup instead of a Unicode property lookup per character.
constexpr char16_t lowerLatin(char16_t c)
{
    if (c == u'I')
        return u'\u0131';
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    // Latin-1 capitals lie 32 below their small letters; 0xD7 sits inside that range, is not a
    // letter, and stays as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 32);
    // Capital İ lowers to plain i, the other half of the Turkish pair.
    if (c == 0x130)
        return u'i';
    // In these ranges each capital sits at an even code point with its small letter right after
    // it. Setting the low bit lowers a capital and leaves a small letter as it is: 0x100 gives
    // 0x101, and 0x101 stays.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return char16_t(c | 1);
    // Here the pairs are shifted by one, so the capital is the odd code point: 0x139 gives 0x13A,
    // and an even 0x13A stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? char16_t(c + 1) : c;
    // This is the one capital here whose small letter lies back in the Latin-1 range.
    if (c == 0x178)
        return 0xFF;
    return c;
}

constexpr qsizetype kTableSize = 0x180;

constexpr std::array<char16_t, kTableSize> makeFoldTable()
{
    std::array<char16_t, kTableSize> table{};
    for (qsizetype c = 0; c < kTableSize; ++c)
        table[c] = lowerLatin(char16_t(c));
    return table;
}

// Built at compile time; for example kFoldTable['I'] is 0x131 and kFoldTable['A'] is 'a'.
constexpr std::array<char16_t, kTableSize> kFoldTable = makeFoldTable();

inline char16_t foldUnit(char16_t c)
{
    // Units from 0x180 up, surrogate halves included, go through QChar::toLower one unit at a
    // time, with no Turkish special case.
    return c < kTableSize ? kFoldTable[c] : char16_t(QChar::toLower(c));
}

// Code-unit values rearranged so that surrogate pairs sort after U+E000..U+FFFF, which
// makes a code-unit comparison agree with code-point order.
inline char16_t codePointOrder(char16_t c)
{
    // Example: U+E000 becomes 0xD800, and a high surrogate 0xD800 becomes 0xF800. A unit that
    // starts a character above U+FFFF therefore compares greater than any unit from U+E000 up, and
    // units below 0xD800 keep their values.
    if (c >= 0xE000)
        return char16_t(c - 0x800);
    if (c >= 0xD800)
        return char16_t(c + 0x2000);
    return c;
}

// How the two sides of a character comparison are prepared: not at all, text only (the
// pattern was folded beforehand) or both.
struct Plain
{
    static char16_t text(char16_t c) { return c; }
    static char16_t pattern(char16_t c) { return c; }
};

struct FoldText
{
    static char16_t text(char16_t c) { return foldUnit(c); }
    static char16_t pattern(char16_t c) { return c; }
};

struct FoldBoth
{
    static char16_t text(char16_t c) { return foldUnit(c); }
    static char16_t pattern(char16_t c) { return foldUnit(c); }
};

// Compares exactly `length` units from both pointers; the callers check lengths first, and the
// Fold policy decides which side is folded.
template <class Fold> bool sameUnits(const char16_t *text, const char16_t *literal, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        if (Fold::text(text[i]) != Fold::pattern(literal[i]))
            return false;
    }
    return true;
}

template <class Fold> bool equalsImpl(QStringView text, QStringView literal)
{
    return text.size() == literal.size() && sameUnits<Fold>(text.utf16(), literal.utf16(), text.size());
}

template <class Fold> bool startsWithImpl(QStringView text, QStringView literal)
{
    return text.size() >= literal.size() && sameUnits<Fold>(text.utf16(), literal.utf16(), literal.size());
}

template <class Fold> bool endsWithImpl(QStringView text, QStringView literal)
{
    // A negative offset means the literal is longer than the text; with equal lengths the offset
    // is 0 and the whole text is compared.
    const qsizetype offset = text.size() - literal.size();
    return offset >= 0 && sameUnits<Fold>(text.utf16() + offset, literal.utf16(), literal.size());
}

template <class Fold> bool containsImpl(QStringView text, QStringView literal)
{
    const qsizetype length = literal.size();
    // An empty literal is found in any text, the empty text included.
    if (length == 0)
        return true;
    if (length > text.size())
        return false;
    const char16_t *lit = literal.utf16();
    // The literal's first unit is prepared once, and the rest is compared only at starts where
    // this unit matches.
    const char16_t first = Fold::pattern(lit[0]);
    const char16_t *from = text.utf16();
    // This is the last start at which the whole literal still fits: for a text of 5 units and a
    // literal of 2, starts 0..3 are tried.
    const char16_t *last = from + (text.size() - length);
    for (const char16_t *s = from; s <= last; ++s) {
        if (Fold::text(*s) == first && sameUnits<Fold>(s + 1, lit + 1, length - 1))
            return true;
    }
    return false;
}

// Wildcard matching that backtracks only to the last '%': linear space, no allocation.
template <class Fold> bool likeGeneral(QStringView text, QStringView pattern, char16_t any = u'%', char16_t one = u'_')
{
    const char16_t *t = text.utf16();
    const char16_t *p = pattern.utf16();
    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    qsizetype ti = 0;
    qsizetype pi = 0;
    // starAt is the pattern index of the latest '%' (-1 while none has been seen), and resumeAt is
    // how far that '%' has absorbed the text. Only this '%' is ever revisited, never an earlier
    // one.
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    while (ti < n) {
        // Wildcards are recognised on the raw pattern unit, before any folding.
        if (pi < m && p[pi] == any) {
            starAt = pi++;
            resumeAt = ti;
        } else if (pi < m && (p[pi] == one || Fold::text(t[ti]) == Fold::pattern(p[pi]))) {
            ++ti;
            ++pi;
        } else if (starAt >= 0) {
            // After a mismatch following a '%', that '%' swallows one more text unit and matching
            // resumes right behind it. Trace for "abc" against "%c": 'a' and 'b' fail and are
            // swallowed, 'c' matches, and the text ends with the pattern used up, so the result is
            // true.
            pi = starAt + 1;
            ti = ++resumeAt;
        } else {
            return false;
        }
    }
    // Once the text is used up, only trailing '%' may remain, so "ab" matches "ab%" but not "ab_".
    while (pi < m && p[pi] == any)
        ++pi;
    return pi == m;
}

using Shape = LikePattern::Shape;

struct Classified
{
    Shape shape;
    QStringView literal;
};

// Splits a pattern into its leading '%', a middle and its trailing '%'. A '_' at either end is not
// stripped, so it lands in the middle and makes the pattern General.
Classified classify(QStringView pattern)
{
    const qsizetype m = pattern.size();
    qsizetype lead = 0;
    while (lead < m && pattern[lead] == u'%')
        ++lead;
    // A pattern of only '%' matches everything, and the empty pattern matches just the empty text.
    if (lead == m)
        return {m == 0 ? Shape::Exact : Shape::Anything, QStringView()};
    qsizetype trail = 0;
    // This loop cannot run off the front, because lead < m guarantees a unit other than '%' before
    // it gets there.
    while (pattern[m - 1 - trail] == u'%')
        ++trail;
    // Examples: "%ab%" gives Contains "ab", "ab%" gives Prefix "ab", "%ab" gives Suffix "ab", and
    // "a%b" gives General with the whole pattern.
    const QStringView inner = pattern.sliced(lead, m - lead - trail);
    for (const QChar c : inner) {
        if (c == u'%' || c == u'_')
            return {Shape::General, pattern};
    }
    if (lead > 0 && trail > 0)
        return {Shape::Contains, inner};
    if (lead > 0)
        return {Shape::Suffix, inner};
    if (trail > 0)
        return {Shape::Prefix, inner};
    return {Shape::Exact, inner};
}

// An escaped pattern keeps its wildcards as these private-use characters, so that
// an escaped '%' or '_' is an ordinary character.
constexpr char16_t EscapedAny = 0xE000;
constexpr char16_t EscapedOne = 0xE001;

// The literal means different things by shape: the stripped middle for the first four shapes, the
// whole pattern for the two General shapes, and nothing for Anything.
template <class Fold> bool matchShape(Shape shape, QStringView text, QStringView literal)
{
    switch (shape) {
    case Shape::Exact:
        return equalsImpl<Fold>(text, literal);
    case Shape::Prefix:
        return startsWithImpl<Fold>(text, literal);
    case Shape::Suffix:
        return endsWithImpl<Fold>(text, literal);
    case Shape::Contains:
        return containsImpl<Fold>(text, literal);
    case Shape::Anything:
        return true;
    case Shape::General:
        return likeGeneral<Fold>(text, literal);
    case Shape::EscapedGeneral:
        // The same matcher runs with the private-use units as its wildcards, so a literal '%' or
        // '_' in an escaped pattern compares as an ordinary character.
        return likeGeneral<Fold>(text, literal, EscapedAny, EscapedOne);
    }
    return false;
}

} // namespace

char16_t TurkishText::foldChar(char16_t c)
{
    return foldUnit(c);
}

QString TurkishText::fold(QStringView text)
{
    // Folding maps each unit to exactly one unit, so the result has the input's length and is
    // filled by index.
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    const char16_t *in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldUnit(in[i]);
    return folded;
}

bool TurkishText::equals(QStringView a, QStringView b, bool caseInsensitive)
{
    // Neither side was folded beforehand, so both are folded unit by unit as they are compared.
    return caseInsensitive ? equalsImpl<FoldBoth>(a, b) : equalsImpl<Plain>(a, b);
}

// The first differing (folded) unit decides, compared in code-point order; if one text is a prefix
// of the other, the shorter comes first. Case-insensitively, "I" equals "ı" but sorts after "i",
// since 0x131 is above 0x69.
int TurkishText::compare(QStringView a, QStringView b, bool caseInsensitive)
{
    const qsizetype common = qMin(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < common; ++i) {
        char16_t ca = pa[i];
        char16_t cb = pb[i];
        if (caseInsensitive) {
            ca = foldUnit(ca);
            cb = foldUnit(cb);
        }
        if (ca != cb)
            return codePointOrder(ca) < codePointOrder(cb) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool TurkishText::like(QStringView text, QStringView pattern, bool caseInsensitive)
{
    // The pattern is classified on every call; LikePattern does this work once for many texts.
    const Classified c = classify(pattern);
    return caseInsensitive ? matchShape<FoldBoth>(c.shape, text, c.literal)
                           : matchShape<Plain>(c.shape, text, c.literal);
}

LikePattern::LikePattern(QStringView pattern, bool caseInsensitive)
{
    const Classified c = classify(pattern);
    *this = LikePattern(c.shape, c.literal, caseInsensitive);
}

// The constructor takes its own copy of the literal, folded when case-insensitive, so a view into
// the caller's pattern or into a local buffer need not outlive the object. Folding leaves '%' and
// '_' as they are, so a General pattern keeps its wildcards.
LikePattern::LikePattern(Shape shape, QStringView literal, bool caseInsensitive)
    : m_literal(caseInsensitive ? TurkishText::fold(literal) : literal.toString()), m_shape(shape),
      m_caseInsensitive(caseInsensitive)
{
}

LikePattern LikePattern::withEscape(QStringView pattern, QChar escape, bool caseInsensitive)
{
    // Wildcards become private-use characters, escaped characters stay as they are.
    QString marked;
    marked.reserve(pattern.size());
    bool wild = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // The escape character makes the next character literal, wildcard or not. An escape
        // character at the very end has nothing to escape and stays an ordinary character.
        if (c == escape && i + 1 < pattern.size()) {
            marked += pattern[++i];
        } else if (c == u'%' || c == u'_') {
            marked += QChar(c == u'%' ? EscapedAny : EscapedOne);
            wild = true;
        } else {
            marked += c;
        }
    }
    // With no unescaped wildcard, the marked text is the literal itself.
    if (!wild)
        return LikePattern(Shape::Exact, marked, caseInsensitive);
    // The shapes users type most: wildcards only at the ends.
    qsizetype lead = 0;
    while (lead < marked.size() && marked[lead] == QChar(EscapedAny))
        ++lead;
    if (lead == marked.size())
        return LikePattern(Shape::Anything, QStringView(), caseInsensitive);
    qsizetype trail = 0;
    while (marked[marked.size() - 1 - trail] == QChar(EscapedAny))
        ++trail;
    const QStringView inner = QStringView(marked).sliced(lead, marked.size() - lead - trail);
    for (const QChar c : inner) {
        // A wildcard in the middle keeps the whole marked text for the general matcher.
        if (c == QChar(EscapedAny) || c == QChar(EscapedOne))
            return LikePattern(Shape::EscapedGeneral, marked, caseInsensitive);
    }
    // Example with escape '\': "50\%%" marks to "50%" followed by one EscapedAny, which strips
    // down to Prefix "50%".
    const Shape shape = lead > 0 && trail > 0 ? Shape::Contains
                        : lead > 0            ? Shape::Suffix
                        : trail > 0           ? Shape::Prefix
                                              : Shape::Exact;
    return LikePattern(shape, inner, caseInsensitive);
}

LikePattern LikePattern::equalTo(QStringView text, bool caseInsensitive)
{
    return LikePattern(Shape::Exact, text, caseInsensitive);
}

LikePattern LikePattern::startingWith(QStringView prefix, bool caseInsensitive)
{
    return LikePattern(Shape::Prefix, prefix, caseInsensitive);
}

bool LikePattern::matches(QStringView text) const
{
    // m_literal was folded at construction, so only the tested text is folded here.
    return m_caseInsensitive ? matchShape<FoldText>(m_shape, text, m_literal)
                             : matchShape<Plain>(m_shape, text, m_literal);
}
