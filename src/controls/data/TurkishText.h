#pragma once

#include <QString>
#include <QStringView>

// Case folding for searches under Turkish rules: I/ı and İ/i are the two pairs, so "ILGAZ"
// folds to "ılgaz" and does not equal "ilgaz". Works per UTF-16 code unit.
struct TurkishText
{
    TurkishText() = delete;

    static char16_t foldChar(char16_t c);
    static QString fold(QStringView text);

    // None of these allocate; they fold on the fly.
    static bool equals(QStringView a, QStringView b, bool caseInsensitive);
    // -1, 0 or 1 in the code-point order of the (folded) texts.
    static int compare(QStringView a, QStringView b, bool caseInsensitive);
    // SQL LIKE over the whole text: '%' any run, '_' one character, no escape character.
    static bool like(QStringView text, QStringView pattern, bool caseInsensitive);
};

// A text condition folded and classified once, for testing many texts (filters over
// loaded rows); matches() does not allocate.
class LikePattern
{
public:
    // How the pattern is matched: the shapes users type most get a direct comparison.
    enum class Shape : quint8
    {
        Exact,
        Prefix,
        Suffix,
        Contains,
        Anything,
        General,
        EscapedGeneral
    };

    // Matches the empty text only, as the empty LIKE pattern does.
    LikePattern() = default;
    // SQL LIKE pattern, as in TurkishText::like.
    LikePattern(QStringView pattern, bool caseInsensitive);
    // SQL LIKE ... ESCAPE: the escape character makes the next character ordinary.
    static LikePattern withEscape(QStringView pattern, QChar escape, bool caseInsensitive);
    // '%' and '_' are ordinary characters in these two.
    static LikePattern equalTo(QStringView text, bool caseInsensitive);
    static LikePattern startingWith(QStringView prefix, bool caseInsensitive);

    bool matches(QStringView text) const;

    Shape shape() const { return m_shape; }

private:
    LikePattern(Shape shape, QStringView literal, bool caseInsensitive);

    QString m_literal; // folded when case-insensitive; the whole pattern for General
    Shape m_shape = Shape::Exact;
    bool m_caseInsensitive = false;
};
