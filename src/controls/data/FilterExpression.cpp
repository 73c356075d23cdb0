/*
 * Compiles a filter text of comparisons, LIKE and IS NULL tests, joined by AND, OR, NOT and
 * parentheses, and tests rows of QVariant cells against it. tokenize splits the text, and Parser
 * descends from OR lists to AND lists to NOT terms to predicates. It stores nodes, child lists and
 * predicates in flat vectors that refer to each other by index. Conditions without columns are
 * decided at parse time, and each literal's number, date, time and stamp readings are prepared
 * once. On evaluation, each cell is sorted into a category: numbers compare exactly as scaled
 * 128-bit integers where possible, texts in Turkish order or through LIKE patterns, and dates and
 * times by wall clock. Errors throw FilterError with a 1-based position.
 */
#include "FilterExpression.h"

#include "Currency.h"
#include "TurkishText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

// The message is kept both as what() for standard handlers and as a QString for Qt callers.
FilterError::FilterError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

enum class Op : quint8
{
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge
};

// order is negative, zero or positive as the left side is less than, equal to or greater than the
// right.
bool holds(Op op, int order)
{
    switch (op) {
    case Op::Eq:
        return order == 0;
    case Op::Ne:
        return order != 0;
    case Op::Lt:
        return order < 0;
    case Op::Gt:
        return order > 0;
    case Op::Le:
        return order <= 0;
    case Op::Ge:
        return order >= 0;
    }
    return false;
}

// The operator that keeps the meaning when the two sides trade places.
Op mirrored(Op op)
{
    // Eq and Ne read the same both ways round; so 5 < A turns into A > 5 when the column moves to
    // the left.
    switch (op) {
    case Op::Lt:
        return Op::Gt;
    case Op::Gt:
        return Op::Lt;
    case Op::Le:
        return Op::Ge;
    case Op::Ge:
        return Op::Le;
    default:
        return op;
    }
}

// Holds any qint64 times 10000 exactly.
__extension__ typedef __int128 Wide;

template <class T> int orderOf(const T &a, const T &b)
{
    // Uses only operator<, so it serves dates, times and 128-bit integers alike; values with no
    // order would read as equal, which is why compareNumbers handles NaN first.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A number as exact as its source allows: an integer, ten-thousandths (money, NUMERIC and
// decimal literals) or a double.
struct Number
{
    enum class Kind : quint8
    {
        Integer,
        Units,
        Real
    };
    Kind kind = Kind::Integer;
    // The integer itself, or for Units the amount scaled by Currency::UnitsPerOne; unused for
    // Real.
    qint64 exact = 0;
    double real = 0;

    double toDouble() const
    {
        switch (kind) {
        case Kind::Integer:
            return double(exact);
        case Kind::Units:
            return double(exact) / double(Currency::UnitsPerOne);
        case Kind::Real:
            break;
        }
        return real;
    }
};

Number integerNumber(qint64 value)
{
    return {Number::Kind::Integer, value, 0};
}

Number realNumber(double value)
{
    return {Number::Kind::Real, 0, value};
}

std::optional<int> compareNumbers(const Number &a, const Number &b)
{
    // Two exact numbers compare as scaled 128-bit integers, so integers and money compare without
    // rounding or overflow. Integer 3 against the units of 2.5 scales 3 by Currency::UnitsPerOne
    // and orders above it.
    if (a.kind != Number::Kind::Real && b.kind != Number::Kind::Real) {
        const Wide x =
            a.kind == Number::Kind::Integer ? Wide(a.exact) * Currency::UnitsPerOne : Wide(a.exact);
        const Wide y =
            b.kind == Number::Kind::Integer ? Wide(b.exact) * Currency::UnitsPerOne : Wide(b.exact);
        return orderOf(x, y);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    // NaN has no order; returning nullopt makes every operator false, '<>' included.
    if (std::isnan(x) || std::isnan(y))
        return std::nullopt;
    return orderOf(x, y);
}

// Reads "[sign]digits[.digits]" with optional blanks around, without allocating. commaToo
// also takes ',' as the decimal point, for numbers typed into text columns.
std::optional<Number> parseNumber(QStringView text, bool commaToo)
{
    text = text.trimmed();
    // Capping the length keeps the ASCII copy inside its stack buffer, since each input character
    // copies at most one char.
    constexpr qsizetype kMaxLength = 64;
    if (text.isEmpty() || text.size() > kMaxLength)
        return std::nullopt;
    char ascii[kMaxLength + 1];
    qsizetype length = 0;
    qsizetype i = 0;
    bool negative = false;
    // The sign is copied for from_chars; a '+' is skipped again before that call.
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ascii[length++] = char(text[0].unicode());
        ++i;
    }
    Wide whole = 0;
    Wide fraction = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            ++digits;
            if (point) {
                ++fractionDigits;
                // Fraction digits beyond Currency::Decimals are counted but not kept; the count
                // then exceeds Decimals and sends the number to the double path below.
                if (fractionDigits <= Currency::Decimals)
                    fraction = fraction * 10 + (c - u'0');
            } else if (digits <= 30) {
                whole = whole * 10 + (c - u'0');
            }
            ascii[length++] = char(c);
        } else if (!point && (c == u'.' || (commaToo && c == u','))) {
            point = true;
            ascii[length++] = '.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    constexpr Wide kMax = std::numeric_limits<qint64>::max();
    const bool wholeFits = digits - fractionDigits <= 30;
    // Without a point and within qint64, the text is an Integer: "-42" gives Integer -42.
    if (!point && wholeFits && whole <= kMax)
        return integerNumber(qint64(negative ? -whole : whole));
    // With a point and at most Currency::Decimals fraction digits, the value becomes Units. The
    // fraction is padded with zeros to Decimals digits and added to the scaled whole part, so
    // "2.5" and "2,50" (with commaToo) give the same units.
    if (wholeFits && fractionDigits <= Currency::Decimals) {
        for (int d = fractionDigits; d < Currency::Decimals; ++d)
            fraction *= 10;
        const Wide units = whole * Currency::UnitsPerOne + fraction;
        if (units <= kMax)
            return Number{Number::Kind::Units, qint64(negative ? -units : units), 0};
    }
    // Everything else, such as more fraction digits than Decimals or a scaled whole part past
    // qint64, is read as a double from the ASCII copy.
    double value = 0;
    const char *begin = ascii[0] == '+' ? ascii + 1 : ascii;
    const auto result = std::from_chars(begin, ascii + length, value);
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
        return std::nullopt;
    return realNumber(value);
}

enum class Category : quint8
{
    Null,
    Number,
    Text,
    Date,
    Time,
    Stamp,
    Other
};

template <class T> const T &cellAs(const QVariant &cell)
{
    // Reads the stored value without conversion; callers must already have matched the cell's type
    // id to T.
    return *static_cast<const T *>(cell.constData());
}

Category categoryOf(const QVariant &cell, int currencyType)
{
    // An invalid QVariant is Null, and bool counts as a number, 0 or 1.
    switch (cell.typeId()) {
    case QMetaType::UnknownType:
        return Category::Null;
    case QMetaType::QString:
        return Category::Text;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Bool:
        return Category::Number;
    case QMetaType::QDate:
        return Category::Date;
    case QMetaType::QTime:
        return Category::Time;
    case QMetaType::QDateTime:
        return Category::Stamp;
    default:
        // Currency has a runtime type id, so it cannot be a case label and is checked here.
        return cell.typeId() == currencyType ? Category::Number : Category::Other;
    }
}

// For a cell of Category::Number.
Number cellNumber(const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Int:
        return integerNumber(cellAs<int>(cell));
    case QMetaType::LongLong:
        return integerNumber(cellAs<qlonglong>(cell));
    case QMetaType::Double:
        return realNumber(cellAs<double>(cell));
    case QMetaType::Short:
        return integerNumber(cellAs<short>(cell));
    case QMetaType::UInt:
        return integerNumber(cellAs<uint>(cell));
    case QMetaType::UShort:
        return integerNumber(cellAs<ushort>(cell));
    case QMetaType::Float:
        return realNumber(cellAs<float>(cell));
    case QMetaType::Bool:
        return integerNumber(cellAs<bool>(cell) ? 1 : 0);
    case QMetaType::ULongLong: {
        const qulonglong value = cellAs<qulonglong>(cell);
        // Unsigned values above the qint64 maximum become doubles instead of wrapping negative.
        if (value <= qulonglong(std::numeric_limits<qint64>::max()))
            return integerNumber(qint64(value));
        return realNumber(double(value));
    }
    default:
        // Only Currency reaches here, as categoryOf puts no other type into Category::Number.
        return {Number::Kind::Units, cellAs<Currency>(cell).units(), 0};
    }
}

std::optional<Number> numberOf(const QVariant &cell, Category category)
{
    if (category == Category::Number)
        return cellNumber(cell);
    // Text cells accept a comma as the decimal point, so "12,5" compares as 12.5.
    if (category == Category::Text)
        return parseNumber(cellAs<QString>(cell), true);
    return std::nullopt;
}

// The text a LIKE or a partial compare sees for a cell that is not text, as the grid shows it.
std::optional<QString> textForm(const QVariant &cell, Category category)
{
    switch (category) {
    case Category::Null:
        return std::nullopt;
    case Category::Text:
        return cellAs<QString>(cell);
    case Category::Number: {
        const Number n = cellNumber(cell);
        // Integers print as plain digits, while money and doubles print with a comma as the
        // decimal separator, so a double 2.5 is seen as "2,5".
        if (n.kind == Number::Kind::Integer)
            return QString::number(n.exact);
        const QString text = n.kind == Number::Kind::Units
                                 ? Currency::fromUnits(n.exact).toSqlString()
                                 : QString::number(n.real, 'g', QLocale::FloatingPointShortest);
        return QString(text).replace(u'.', u',');
    }
    // Dates, times and stamps are shown day first with dots, with 24-hour time.
    case Category::Date:
        return cellAs<QDate>(cell).toString(u"dd.MM.yyyy");
    case Category::Time:
        return cellAs<QTime>(cell).toString(u"HH:mm:ss");
    case Category::Stamp:
        return cellAs<QDateTime>(cell).toString(u"dd.MM.yyyy HH:mm:ss");
    case Category::Other:
        break;
    }
    // Byte arrays have no text form, so LIKE and NOT LIKE are both false for them, as for null
    // cells.
    if (cell.typeId() == QMetaType::QByteArray)
        return std::nullopt;
    return cell.toString();
}

// Wall-clock date and time, compared without going through time zones.
struct Stamp
{
    QDate date;
    QTime time;

    // Valid only when both parts are; a stamp parsed from unfit text stays invalid, and
    // comparisons against it are false.
    bool isValid() const { return date.isValid() && time.isValid(); }
};

int compareStamps(const Stamp &a, const Stamp &b)
{
    // The date decides first, and the time breaks ties.
    const int byDate = orderOf(a.date, b.date);
    return byDate != 0 ? byDate : orderOf(a.time, b.time);
}

std::optional<Stamp> stampOf(const QVariant &cell, Category category)
{
    if (category == Category::Stamp) {
        const QDateTime &value = cellAs<QDateTime>(cell);
        return Stamp{value.date(), value.time()};
    }
    // A date reads as its midnight, so dates and stamps compare with each other.
    if (category == Category::Date)
        return Stamp{cellAs<QDate>(cell), QTime(0, 0)};
    return std::nullopt;
}

QDate parseDate(QStringView text)
{
    const QString owned = text.trimmed().toString();
    // Tries day.month.year first, then year-month-day; an invalid QDate means neither matched.
    const QDate date = QDate::fromString(owned, u"d.M.yyyy");
    return date.isValid() ? date : QDate::fromString(owned, u"yyyy-M-d");
}

QTime parseTime(QStringView text)
{
    const QString owned = text.trimmed().toString();
    // The first format that matches wins: with seconds, then minutes only, then milliseconds.
    for (const QStringView format : {u"H:mm:ss", u"H:mm", u"H:mm:ss.zzz"}) {
        const QTime time = QTime::fromString(owned, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

Stamp parseStamp(QStringView text)
{
    text = text.trimmed();
    const QDate date = parseDate(text);
    // A bare date is a stamp at midnight; otherwise the date and time are split at the first
    // space, or failing that at the first 'T'.
    if (date.isValid())
        return {date, QTime(0, 0)};
    qsizetype split = text.indexOf(u' ');
    if (split < 0)
        split = text.indexOf(u'T');
    // With no separator the default Stamp is returned, which is invalid.
    if (split < 0)
        return {};
    return {parseDate(text.first(split)), parseTime(text.sliced(split + 1))};
}

// A literal with every reading a cell may ask for, prepared at parse time.
struct Literal
{
    QString text;
    // Empty when the text does not read as a number.
    std::optional<Number> number;
    QDate date;
    QTime time;
    Stamp stamp;
    bool isText = false;
    bool partial = false;
    LikePattern equal; // '=' and '<>' against text: exact, or starts-with when partial
};

Literal numberLiteral(const Number &number, const QString &text)
{
    Literal literal;
    literal.text = text;
    literal.number = number;
    return literal;
}

Literal textLiteral(const QString &text, FilterOptions options)
{
    Literal literal;
    literal.text = text;
    literal.isText = true;
    // A trailing '*' turns '=' and '<>' into starts-with unless noPartialCompare is set: 'Ali*'
    // matches Ali and Alican, and the star itself is not part of the prefix.
    literal.partial = !options.noPartialCompare && text.endsWith(u'*');
    literal.equal = literal.partial
                        ? LikePattern::startingWith(QStringView(text).chopped(1), options.caseInsensitive)
                        : LikePattern::equalTo(text, options.caseInsensitive);
    // Every other reading is tried now, so each row needs only the one its cell's category asks
    // for; readings that fail stay empty or invalid.
    literal.number = parseNumber(text, true);
    literal.date = parseDate(text);
    literal.time = parseTime(text);
    literal.stamp = parseStamp(text);
    return literal;
}

struct Predicate
{
    enum class Kind : quint8
    {
        Constant,
        IsNull,
        IsNotNull,
        CompareLiteral,
        CompareColumns,
        Like
    };
    Kind kind = Kind::Constant;
    Op op = Op::Eq;
    bool value = false; // Constant: the outcome; Like: NOT LIKE
    int column = 0;
    int otherColumn = 0;
    Literal literal;
    LikePattern like;
};

struct Node
{
    enum class Kind : quint8
    {
        Leaf,
        Not,
        And,
        Or
    };
    Kind kind;
    int first; // Leaf: the predicate; Not: the operand; And/Or: the first entry in children
    // For And and Or, how many entries of children start at first; 1 for Leaf and Not.
    int count;
};

struct Tree
{
    std::vector<Node> nodes;
    std::vector<int> children;
    std::vector<Predicate> predicates;
    int root = -1;
    // Currency's meta type id, resolved at parse time so categoryOf can spot money cells.
    int currencyType = 0;
    bool caseInsensitive = false;

    bool evaluate(int index, const QVariant *row) const;
    bool test(const Predicate &predicate, const QVariant *row) const;
    bool compareLiteral(const QVariant &cell, Op op, const Literal &literal) const;
    bool compareCells(const QVariant &left, Op op, const QVariant &right) const;
    bool like(const QVariant &cell, const LikePattern &pattern, bool negated) const;
};

bool Tree::evaluate(int index, const QVariant *row) const
{
    const Node &node = nodes[size_t(index)];
    switch (node.kind) {
    case Node::Kind::Leaf:
        return test(predicates[size_t(node.first)], row);
    case Node::Kind::Not:
        return !evaluate(node.first, row);
    case Node::Kind::And:
        // And stops at the first false child, Or at the first true one.
        for (int i = node.first; i < node.first + node.count; ++i) {
            if (!evaluate(children[size_t(i)], row))
                return false;
        }
        return true;
    case Node::Kind::Or:
        for (int i = node.first; i < node.first + node.count; ++i) {
            if (evaluate(children[size_t(i)], row))
                return true;
        }
        return false;
    }
    return false;
}

bool Tree::test(const Predicate &predicate, const QVariant *row) const
{
    switch (predicate.kind) {
    case Predicate::Kind::Constant:
        return predicate.value;
    case Predicate::Kind::IsNull:
        // Null here means an invalid QVariant.
        return !row[predicate.column].isValid();
    case Predicate::Kind::IsNotNull:
        return row[predicate.column].isValid();
    case Predicate::Kind::CompareLiteral:
        return compareLiteral(row[predicate.column], predicate.op, predicate.literal);
    case Predicate::Kind::CompareColumns:
        return compareCells(row[predicate.column], predicate.op, row[predicate.otherColumn]);
    case Predicate::Kind::Like:
        return like(row[predicate.column], predicate.like, predicate.value);
    }
    return false;
}

bool Tree::like(const QVariant &cell, const LikePattern &pattern, bool negated) const
{
    // Text cells are matched as stored; other cells go through textForm, and a cell with no text
    // form fails both LIKE and NOT LIKE.
    if (cell.typeId() == QMetaType::QString)
        return pattern.matches(cellAs<QString>(cell)) != negated;
    const std::optional<QString> text = textForm(cell, categoryOf(cell, currencyType));
    return text && pattern.matches(*text) != negated;
}

bool Tree::compareLiteral(const QVariant &cell, Op op, const Literal &literal) const
{
    const Category category = categoryOf(cell, currencyType);
    // A null cell fails every comparison, '<>' included.
    if (category == Category::Null)
        return false;
    const bool equality = op == Op::Eq || op == Op::Ne;
    // Text cell against text literal: '=' and '<>' use the prepared pattern, which honours the
    // case option and a trailing '*'; ordering uses TurkishText::compare.
    if (category == Category::Text && literal.isText) {
        const QString &text = cellAs<QString>(cell);
        if (equality)
            return literal.equal.matches(text) == (op == Op::Eq);
        return holds(op, TurkishText::compare(text, literal.text, caseInsensitive));
    }
    // A partial literal against a non-text cell compares the cell's shown text: 1234 = '12*' holds
    // because "1234" starts with 12.
    if (literal.partial && equality) {
        const std::optional<QString> text = textForm(cell, category);
        return text && literal.equal.matches(*text) == (op == Op::Eq);
    }
    switch (category) {
    case Category::Number:
    case Category::Text: {
        // Here a text cell meets a numeric literal, or a number cell meets any literal; both sides
        // must read as numbers, so "12,5" = 12.5 holds while a number against 'abc' is false.
        if (!literal.number)
            return false;
        const std::optional<Number> value = numberOf(cell, category);
        if (!value)
            return false;
        const std::optional<int> order = compareNumbers(*value, *literal.number);
        return order && holds(op, *order);
    }
    case Category::Date:
        // Temporal cells need the literal's matching reading; a literal that does not parse as one
        // makes the comparison false.
        return literal.date.isValid() && holds(op, orderOf(cellAs<QDate>(cell), literal.date));
    case Category::Time:
        return literal.time.isValid() && holds(op, orderOf(cellAs<QTime>(cell), literal.time));
    case Category::Stamp:
        // stampOf always yields a value for a Stamp cell.
        return literal.stamp.isValid() && holds(op, compareStamps(*stampOf(cell, category), literal.stamp));
    case Category::Null:
    case Category::Other:
        break;
    }
    return false;
}

bool Tree::compareCells(const QVariant &left, Op op, const QVariant &right) const
{
    const Category a = categoryOf(left, currencyType);
    const Category b = categoryOf(right, currencyType);
    if (a == Category::Null || b == Category::Null)
        return false;
    // Two text cells use Turkish ordering for every operator, with no partial matching.
    if (a == Category::Text && b == Category::Text)
        return holds(op,
                     TurkishText::compare(cellAs<QString>(left), cellAs<QString>(right), caseInsensitive));
    // If either side is a number, both must read as numbers: a text cell is parsed with a comma
    // allowed, and a date against a number is false.
    if (a == Category::Number || b == Category::Number) {
        const std::optional<Number> x = numberOf(left, a);
        const std::optional<Number> y = numberOf(right, b);
        if (!x || !y)
            return false;
        const std::optional<int> order = compareNumbers(*x, *y);
        return order && holds(op, *order);
    }
    if (a == Category::Time && b == Category::Time)
        return holds(op, orderOf(cellAs<QTime>(left), cellAs<QTime>(right)));
    // The remaining pairs compare as stamps, which lets dates and stamps mix; a time against a
    // date, a stamp or text has no stamp and is false.
    const std::optional<Stamp> x = stampOf(left, a);
    const std::optional<Stamp> y = stampOf(right, b);
    return x && y && holds(op, compareStamps(*x, *y));
}

// ---------------------------------------------------------------------------------------
// Reading the text

enum class Tok : quint8
{
    End,
    Name,
    Number,
    Text,
    Compare,
    Minus,
    Open,
    Close,
    And,
    Or,
    Not,
    Like,
    Is,
    Null
};

struct Token
{
    Tok type = Tok::End;
    Op op = Op::Eq;
    int position = 0; // 0-based; messages show it 1-based
    int length = 0;
    QString value; // names without their quotes, texts without theirs, numbers as written
};

[[noreturn]] void fail(const QString &problem, int position)
{
    // Builds the message with the 1-based position and throws FilterError; it never returns.
    throw FilterError(QStringLiteral("Filtre ifadesi hatalı: %1 (konum %2)").arg(problem).arg(position + 1));
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    // Names may go on with digits, '_' and '$'.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Keywords in any case; İ and ı count as I, as a Turkish keyboard in caps lock types "LİKE".
Tok keyword(QStringView word)
{
    // No keyword is longer than four letters, so longer words are names. The buffer keeps a zero
    // after the letters for the Latin-1 view built from it.
    if (word.size() > 4)
        return Tok::Name;
    char upper[5] = {};
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t c = word[i].unicode();
        if (c == 0x130 || c == 0x131)
            c = u'I';
        else if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        // Any other non-ASCII letter makes the word a name.
        if (c > 0x7F)
            return Tok::Name;
        upper[i] = char(c);
    }
    const QLatin1StringView w(upper);
    if (w == QLatin1StringView("AND"))
        return Tok::And;
    if (w == QLatin1StringView("OR"))
        return Tok::Or;
    if (w == QLatin1StringView("NOT"))
        return Tok::Not;
    if (w == QLatin1StringView("LIKE"))
        return Tok::Like;
    if (w == QLatin1StringView("IS"))
        return Tok::Is;
    if (w == QLatin1StringView("NULL"))
        return Tok::Null;
    return Tok::Name;
}

// Reads up to the closing quote; a doubled quote stands for one.
int readQuoted(const QString &text, int from, QChar quote, QString &value)
{
    // Returns the index after the closing quote, or -1 when the text ends first; 'a''b' yields
    // a'b.
    int i = from + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                value += quote;
                i += 2;
                continue;
            }
            return i + 1;
        }
        value += text[i++];
    }
    return -1;
}

std::vector<Token> tokenize(const QString &text)
{
    std::vector<Token> tokens;
    int i = 0;
    const int n = int(text.size());
    while (true) {
        while (i < n && text[i].isSpace())
            ++i;
        Token token;
        token.position = i;
        if (i >= n) {
            // Every token list ends with an End token at the end of the text, so peek never reads
            // past the vector.
            tokens.push_back(token);
            return tokens;
        }
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        int end = i + 1;
        if (isNameStart(c)) {
            while (end < n && isNamePart(text[end]))
                ++end;
            token.value = text.mid(i, end - i);
            token.type = keyword(token.value);
        } else if (isDigit(c) || (c == u'.' && isDigit(next))) {
            // A number stops at the first letter, so "12and" reads as 12 AND.
            end = i;
            while (end < n && isDigit(text[end]))
                ++end;
            // One point with optional digits after it; a second point starts a new token.
            if (end < n && text[end] == u'.') {
                ++end;
                while (end < n && isDigit(text[end]))
                    ++end;
            }
            token.type = Tok::Number;
            token.value = text.mid(i, end - i);
        } else if (c == u'\'') {
            token.type = Tok::Text;
            end = readQuoted(text, i, c, token.value);
            if (end < 0)
                fail(QStringLiteral("kapanmayan tırnak"), i);
        } else if (c == u'"' || c == u'[') {
            token.type = Tok::Name;
            end = readQuoted(text, i, c == u'"' ? c : QChar(u']'), token.value);
            if (end < 0)
                fail(QStringLiteral("kapanmayan alan adı"), i);
            // A name made only of blanks is refused.
            if (token.value.trimmed().isEmpty())
                fail(QStringLiteral("boş alan adı"), i);
        } else if (c == u'(') {
            token.type = Tok::Open;
        } else if (c == u')') {
            token.type = Tok::Close;
        } else if (c == u'-') {
            // A minus is its own token; parseOperand joins it to the number after it.
            token.type = Tok::Minus;
        } else if (c == u'=') {
            token.type = Tok::Compare;
            token.op = Op::Eq;
        } else if (c == u'!' && next == u'=') {
            token.type = Tok::Compare;
            token.op = Op::Ne;
            end = i + 2;
        } else if (c == u'<' || c == u'>') {
            token.type = Tok::Compare;
            if (c == u'<' && next == u'>') {
                token.op = Op::Ne;
                end = i + 2;
            } else if (next == u'=') {
                token.op = c == u'<' ? Op::Le : Op::Ge;
                end = i + 2;
            } else {
                token.op = c == u'<' ? Op::Lt : Op::Gt;
            }
        } else {
            fail(QStringLiteral("geçersiz karakter '%1'").arg(c), i);
        }
        token.length = end - i;
        tokens.push_back(token);
        i = end;
    }
}

class Parser
{
public:
    // m_text and m_columnIndex are references, so the parser must not outlive its arguments;
    // tokenizing in the initializer may already throw.
    Parser(const QString &text, const std::function<int(const QString &)> &columnIndex, FilterOptions options)
        : m_text(text), m_columnIndex(columnIndex), m_options(options), m_tokens(tokenize(text))
    {
        m_tree.caseInsensitive = options.caseInsensitive;
        m_tree.currencyType = qMetaTypeId<Currency>();
    }

    // Only the End token means the text held nothing but blanks.
    bool isBlank() const { return m_tokens.front().type == Tok::End; }

    Tree run()
    {
        m_tree.root = parseOr(0);
        // A stray ')' gets its own message; any other leftover token is reported as unexpected.
        if (peek().type == Tok::Close)
            fail(QStringLiteral("eşi olmayan ')'"), peek().position);
        if (peek().type != Tok::End)
            fail(QStringLiteral("beklenmeyen %1").arg(describe(peek())), peek().position);
        return std::move(m_tree);
    }

private:
    // Either side of a comparison.
    struct Operand
    {
        enum class Kind : quint8
        {
            Column,
            Number,
            Text,
            Null
        };
        Kind kind;
        int column = 0;
        Number number;
        QString text;
    };

    // Caps the nesting of NOT and parentheses, which bounds the recursion of parsing and of
    // evaluate.
    static constexpr int kMaxDepth = 200;

    const Token &peek() const { return m_tokens[m_next]; }
    // No tokens are added after construction, so returned references stay valid.
    const Token &take() { return m_tokens[m_next++]; }

    QString describe(const Token &token) const
    {
        if (token.type == Tok::End)
            return QStringLiteral("ifadenin sonu");
        const QString source = m_text.mid(token.position, token.length);
        // Text tokens already carry their quotes in the source; other tokens are quoted here.
        return token.type == Tok::Text ? source : u'\'' + source + u'\'';
    }

    [[noreturn]] void expected(const QString &what) const
    {
        fail(QStringLiteral("%1 bekleniyor, %2 bulundu").arg(what, describe(peek())), peek().position);
    }

    int addNode(Node::Kind kind, int first, int count)
    {
        m_tree.nodes.push_back({kind, first, count});
        return int(m_tree.nodes.size()) - 1;
    }

    int addLeaf(Predicate predicate)
    {
        m_tree.predicates.push_back(std::move(predicate));
        return addNode(Node::Kind::Leaf, int(m_tree.predicates.size()) - 1, 1);
    }

    // a OR b OR c becomes one node with three children, keeping the tree shallow.
    int parseList(Tok separator, Node::Kind kind, int depth)
    {
        // OR binds loosest: its items are AND lists, whose items are NOT terms, so a OR b AND c
        // reads as a OR (b AND c).
        std::vector<int> items{separator == Tok::Or ? parseAnd(depth) : parseNot(depth)};
        while (peek().type == separator) {
            take();
            items.push_back(separator == Tok::Or ? parseAnd(depth) : parseNot(depth));
        }
        // A single item needs no list node.
        if (items.size() == 1)
            return items.front();
        // Items are appended only after all are parsed, so nested lists have already stored their
        // own children, and this list's entries stay contiguous.
        const int first = int(m_tree.children.size());
        m_tree.children.insert(m_tree.children.end(), items.begin(), items.end());
        return addNode(kind, first, int(items.size()));
    }

    int parseOr(int depth) { return parseList(Tok::Or, Node::Kind::Or, depth); }
    int parseAnd(int depth) { return parseList(Tok::And, Node::Kind::And, depth); }

    int parseNot(int depth)
    {
        // Depth rises only on NOT and '(', never on AND or OR.
        if (depth > kMaxDepth)
            fail(QStringLiteral("çok fazla iç içe koşul"), peek().position);
        if (peek().type == Tok::Not) {
            take();
            return addNode(Node::Kind::Not, parseNot(depth + 1), 1);
        }
        if (peek().type == Tok::Open) {
            take();
            const int inner = parseOr(depth + 1);
            if (peek().type != Tok::Close)
                expected(QStringLiteral("')'"));
            take();
            return inner;
        }
        return parsePredicate();
    }

    int parsePredicate()
    {
        const Operand left = parseOperand(QStringLiteral("koşul"));
        const Token &token = take();
        switch (token.type) {
        case Tok::Compare: {
            const Operand right = parseOperand(
                QStringLiteral("'%1' işlecinden sonra değer").arg(m_text.mid(token.position, token.length)));
            return addLeaf(comparison(left, token.op, right));
        }
        case Tok::Like:
            return addLeaf(likePredicate(left, false));
        // A NOT here is the infix form, as in A NOT LIKE 'x%'.
        case Tok::Not:
            if (peek().type != Tok::Like)
                expected(QStringLiteral("NOT sonrasında LIKE"));
            take();
            return addLeaf(likePredicate(left, true));
        case Tok::Is: {
            const bool negated = peek().type == Tok::Not;
            if (negated)
                take();
            if (peek().type != Tok::Null)
                expected(QStringLiteral("IS sonrasında NULL"));
            take();
            return addLeaf(nullTest(left, negated));
        }
        default:
            // Steps back so the message names, and points at, the token that is not an operator.
            --m_next;
            expected(QStringLiteral("karşılaştırma (=, <>, <, >, <=, >=, LIKE, IS)"));
        }
    }

    Operand parseOperand(const QString &what)
    {
        const Token &token = peek();
        Operand operand{Operand::Kind::Null};
        switch (token.type) {
        case Tok::Name: {
            // Without a column lookup every name is unknown.
            const int column = m_columnIndex ? m_columnIndex(token.value) : -1;
            if (column < 0) {
                throw FilterError(QStringLiteral("Filtrede bilinmeyen alan: %1 (konum %2)")
                                      .arg(token.value)
                                      .arg(token.position + 1));
            }
            operand.kind = Operand::Kind::Column;
            operand.column = column;
            break;
        }
        case Tok::Number:
            operand.kind = Operand::Kind::Number;
            operand.text = token.value;
            break;
        case Tok::Minus:
            // The minus is consumed here and the number by the final take, so -5 is read from the
            // text "-5".
            take();
            if (peek().type != Tok::Number)
                expected(QStringLiteral("'-' işaretinden sonra sayı"));
            operand.kind = Operand::Kind::Number;
            operand.text = u'-' + peek().value;
            break;
        case Tok::Text:
            operand.kind = Operand::Kind::Text;
            operand.text = token.value;
            break;
        case Tok::Null:
            break;
        default:
            expected(what);
        }
        if (operand.kind == Operand::Kind::Number) {
            // Written numbers take only '.' as the decimal point.
            const std::optional<Number> number = parseNumber(operand.text, false);
            if (!number)
                fail(QStringLiteral("geçersiz sayı %1").arg(describe(peek())), peek().position);
            operand.number = *number;
        }
        // Consumes the operand's last token.
        take();
        return operand;
    }

    Literal literalOf(const Operand &operand) const
    {
        if (operand.kind == Operand::Kind::Number)
            return numberLiteral(operand.number, operand.text);
        return textLiteral(operand.text, m_options);
    }

    // Turns a literal into the cell it would be, for folding: integers as qlonglong, units as
    // Currency, text as QString, NULL as an invalid QVariant.
    static QVariant valueOf(const Operand &operand)
    {
        switch (operand.kind) {
        case Operand::Kind::Number:
            switch (operand.number.kind) {
            case Number::Kind::Integer:
                return QVariant::fromValue(qlonglong(operand.number.exact));
            case Number::Kind::Units:
                return QVariant::fromValue(Currency::fromUnits(operand.number.exact));
            case Number::Kind::Real:
                return QVariant::fromValue(operand.number.real);
            }
            break;
        case Operand::Kind::Text:
            return QVariant::fromValue(operand.text);
        case Operand::Kind::Column:
        case Operand::Kind::Null:
            break;
        }
        return QVariant();
    }

    static Predicate constant(bool value)
    {
        Predicate predicate;
        predicate.value = value;
        return predicate;
    }

    // A condition without columns is decided here, by testing it on a one-cell row.
    Predicate folded(const Operand &literal, Predicate predicate) const
    {
        const QVariant cell = valueOf(literal);
        // The lone cell sits at index 0, so the predicate reads column 0 of a one-cell row. 1 = 1
        // folds to true, because the cell qlonglong 1 equals the literal 1.
        predicate.column = 0;
        return constant(m_tree.test(predicate, &cell));
    }

    Predicate nullTest(const Operand &operand, bool negated) const
    {
        // Without a column the outcome is known now: NULL IS NULL is true, 5 IS NULL is false, and
        // IS NOT flips both.
        if (operand.kind != Operand::Kind::Column)
            return constant((operand.kind == Operand::Kind::Null) != negated);
        Predicate predicate;
        predicate.kind = negated ? Predicate::Kind::IsNotNull : Predicate::Kind::IsNull;
        predicate.column = operand.column;
        return predicate;
    }

    Predicate comparison(Operand left, Op op, Operand right) const
    {
        // "= null" and "<> null" are how data-set filters ask for IS NULL and IS NOT NULL.
        if (right.kind == Operand::Kind::Null || left.kind == Operand::Kind::Null) {
            const Operand &other = right.kind == Operand::Kind::Null ? left : right;
            // Only equality has a null form, so A < NULL is always false.
            if (op != Op::Eq && op != Op::Ne)
                return constant(false);
            return nullTest(other, op == Op::Ne);
        }
        // A literal on the left moves right with a mirrored operator, so 5 < A is stored as A > 5.
        if (left.kind != Operand::Kind::Column && right.kind == Operand::Kind::Column) {
            std::swap(left, right);
            op = mirrored(op);
        }
        Predicate predicate;
        predicate.op = op;
        predicate.column = left.column;
        if (right.kind == Operand::Kind::Column) {
            predicate.kind = Predicate::Kind::CompareColumns;
            predicate.otherColumn = right.column;
            return predicate;
        }
        predicate.kind = Predicate::Kind::CompareLiteral;
        predicate.literal = literalOf(right);
        // With no column on either side, the comparison is decided now.
        return left.kind == Operand::Kind::Column ? predicate : folded(left, std::move(predicate));
    }

    Predicate likePredicate(const Operand &left, bool negated)
    {
        if (peek().type != Tok::Text)
            expected(QStringLiteral("LIKE sonrasında tırnak içinde desen"));
        Predicate predicate;
        predicate.kind = Predicate::Kind::Like;
        predicate.value = negated;
        const QString pattern = take().value;
        // ESCAPE is not a keyword, so it arrives as a Name and is matched here in any case.
        if (peek().type == Tok::Name && peek().value.compare(QLatin1String("ESCAPE"), Qt::CaseInsensitive) == 0) {
            take();
            if (peek().type != Tok::Text || peek().value.size() != 1)
                expected(QStringLiteral("ESCAPE sonrasında tırnak içinde tek karakter"));
            predicate.like = LikePattern::withEscape(pattern, take().value.at(0), m_options.caseInsensitive);
        } else {
            predicate.like = LikePattern(pattern, m_options.caseInsensitive);
        }
        // NULL LIKE anything is false; the pattern has still been consumed, so parsing goes on.
        if (left.kind == Operand::Kind::Null)
            return constant(false);
        predicate.column = left.column;
        return left.kind == Operand::Kind::Column ? predicate : folded(left, std::move(predicate));
    }

    const QString &m_text;
    const std::function<int(const QString &)> &m_columnIndex;
    FilterOptions m_options;
    std::vector<Token> m_tokens;
    size_t m_next = 0;
    Tree m_tree;
};

} // namespace

class FilterExpression::Program : public Tree
{
public:
    // Takes over the parsed Tree as the type FilterExpression holds.
    explicit Program(Tree &&tree) : Tree(std::move(tree)) {}
};

FilterExpression::FilterExpression() = default;

FilterExpression FilterExpression::parse(const QString &text,
                                         const std::function<int(const QString &)> &columnIndex,
                                         FilterOptions options)
{
    Parser parser(text, columnIndex, options);
    FilterExpression expression;
    // Blank text leaves no program, and such an expression matches every row; tokenizing or
    // parsing errors propagate as FilterError.
    if (!parser.isBlank())
        expression.m_program = std::make_shared<const Program>(parser.run());
    return expression;
}

bool FilterExpression::matches(const QVariant *row) const
{
    // row is indexed by the column numbers columnIndex returned, so it must hold a cell for each
    // of them.
    return !m_program || m_program->evaluate(m_program->root, row);
}

std::vector<int> FilterExpression::columns() const
{
    // Lists each column some predicate reads, once, in order of first use; folded constants read
    // none.
    std::vector<int> result;
    if (!m_program)
        return result;
    auto add = [&](int column) {
        if (std::find(result.begin(), result.end(), column) == result.end())
            result.push_back(column);
    };
    for (const Predicate &predicate : m_program->predicates) {
        switch (predicate.kind) {
        case Predicate::Kind::Constant:
            break;
        case Predicate::Kind::CompareColumns:
            add(predicate.column);
            add(predicate.otherColumn);
            break;
        default:
            add(predicate.column);
            break;
        }
    }
    return result;
}
