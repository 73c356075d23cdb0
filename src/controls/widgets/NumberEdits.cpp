/*
 * Two input widgets for numbers that may be empty: SpinEdit holds a whole number in a 64-bit
 * range, and CurrencyEdit holds an exact decimal amount as Currency units. Each refuses bad
 * keystrokes through a validator, which also stores the reason in m_refusal; the inputRejected
 * handler then shows that reason through InputNotice. Text the user types reaches
 * setValueInternal, which stores the value, emits valueChanged, and also emits valueEdited when
 * the user caused the change. CurrencyEdit switches between a formatted display text and a plain
 * edit text on focus, and its read() is the one parser behind the validator, parse(), refusal()
 * and focus-out.
 */
#include "NumberEdits.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

#include <stdexcept>

// Only a non-empty text made of ASCII digits and shorter than width is padded: "6510" at width 5
// gives "06510", while "-12", "" or any text at width 0 comes back unchanged.
QString zeroPadded(const QString &digits, int width)
{
    if (digits.isEmpty() || digits.size() >= width)
        return digits;
    for (const QChar c : digits) {
        // A sign or a separator also ends the check, so negative or formatted text is never
        // padded.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return digits;
    }
    return digits.rightJustified(width, QLatin1Char('0'));
}

// --- SpinEdit ----------------------------------------------------------------------

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    // Qt emits textEdited only for user edits and not for setText, so the text that
    // setValueInternal writes does not loop back here.
    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinEdit::textEdited);
    // inputRejected follows a keystroke that validate() returned as Invalid, so m_refusal still
    // holds the reason validate() set for it.
    connect(lineEdit(), &QLineEdit::inputRejected, this, [this] {
        if (!m_refusal.isEmpty())
            InputNotice::show(this, m_refusal);
    });
    // When editing ends, the text is rebuilt from m_value, which drops a lone "-" or a number
    // still below the minimum.
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::finishEditing);
}

QVariant SpinEdit::variantValue() const
{
    return m_value ? QVariant(qlonglong(*m_value)) : QVariant();
}

void SpinEdit::setValue(std::optional<qint64> value)
{
    // An out-of-range value is clamped, not refused: with range -10..10, setValue(25) stores 10.
    if (value)
        value = qBound(m_minimum, *value, m_maximum);
    // byUser is false, so only valueChanged is emitted.
    setValueInternal(value, false, true);
}

void SpinEdit::setRange(qint64 minimum, qint64 maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum is raised to it, so the range is never empty: setRange(5, 3)
    // becomes 5..5.
    m_maximum = qMax(minimum, maximum);
    // A held value that falls outside the new range is clamped through setValue, which emits
    // valueChanged if the value moves.
    if (m_value && (*m_value < m_minimum || *m_value > m_maximum))
        setValue(m_value);
}

void SpinEdit::stepBy(int steps)
{
    if (isReadOnly())
        return;
    qint64 next;
    // Stepping from an empty editor lands on zero whatever the step count, or on the nearer bound
    // when zero is outside the range (range 5..9 gives 5).
    if (!m_value) {
        next = qBound(m_minimum, qint64(0), m_maximum);
    } else if (steps > 0) {
        // The check runs before the addition so a value near the maximum cannot overflow: with
        // maximum 100, value 98 and steps 5, 98 > 95 yields 100.
        next = *m_value > m_maximum - steps ? m_maximum : *m_value + steps;
    } else {
        // The same check downward: m_minimum - steps is the minimum plus the step size, since
        // steps is negative here.
        next = *m_value < m_minimum - steps ? m_minimum : *m_value + steps;
    }
    // A step counts as the user's edit, so valueEdited is emitted too.
    setValueInternal(qBound(m_minimum, next, m_maximum), true, true);
    // Selecting the text lets the next typed digit replace the stepped number.
    selectAll();
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    // Cleared on every call so an old reason is never shown for a new refusal; the field is
    // mutable because validate is const.
    m_refusal.clear();
    // Empty text is accepted and means an empty value.
    if (input.isEmpty())
        return QValidator::Acceptable;
    const QString range = InputNotice::outOfRange(QString::number(m_minimum), QString::number(m_maximum));
    // Only an optional sign followed by digits passes, so separators, spaces or letters make the
    // keystroke Invalid.
    static const QRegularExpression shape(QStringLiteral("^[-+]?\\d*$"));
    if (!shape.match(input).hasMatch()) {
        m_refusal = InputNotice::notANumber(input);
        return QValidator::Invalid;
    }
    // A minus is refused at once when the range has no negatives, and the notice names the range.
    if (input.startsWith(QLatin1Char('-')) && m_minimum >= 0) {
        m_refusal = range;
        return QValidator::Invalid;
    }
    // A lone sign can still become a number, so it is kept as Intermediate.
    if (input == QLatin1String("-") || input == QLatin1String("+"))
        return QValidator::Intermediate;
    bool ok = false;
    const qint64 number = input.toLongLong(&ok);
    // toLongLong fails for text past qint64, and that text is refused with the range message.
    if (!ok) {
        m_refusal = range; // beyond 64 bits
        return QValidator::Invalid;
    }
    if (number >= m_minimum && number <= m_maximum)
        return QValidator::Acceptable;
    // More digits only move a number away from zero.
    const bool beyond = number >= 0 ? number > m_maximum : number < m_minimum;
    // With range 10..99, "1" is positive and not above 99, so it stays Intermediate and can become
    // "15"; "150" is above 99 and no further digit can bring it back, so it is Invalid.
    if (beyond)
        m_refusal = range;
    return beyond ? QValidator::Invalid : QValidator::Intermediate;
}

void SpinEdit::setColumnLimit(const ColumnLimit &limit)
{
    // Only number limits change the range; text limits and none leave it as it is.
    if (limit.kind != ColumnLimit::Kind::Number)
        return;
    // Explicit bounds win over a digit count.
    if (limit.minimum && limit.maximum) {
        setRange(*limit.minimum, *limit.maximum);
    } else if (limit.integerDigits > 0 && limit.integerDigits < 19) {
        qint64 largest = 0;
        for (int i = 0; i < limit.integerDigits; ++i)
            largest = largest * 10 + 9;
        setRange(-largest, largest);
    }
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    // An empty editor enables both arrows because a step gives it a value; otherwise each arrow is
    // enabled only while the value can still move that way.
    if (!m_value)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (*m_value < m_maximum)
        enabled |= StepUpEnabled;
    if (*m_value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::textEdited(const QString &text)
{
    // A sign alone is no number yet: the editor is empty until a digit follows.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) {
        // updateText is false so the user's own text, such as "-", stays as typed.
        setValueInternal(std::nullopt, true, false);
        return;
    }
    // validate takes its text by non-const reference, so a copy is passed.
    QString input = text;
    int position = 0;
    // Only Acceptable text changes the value, so an Intermediate number below the minimum keeps
    // the old value until finishEditing rewrites the text.
    if (validate(input, position) == QValidator::Acceptable)
        setValueInternal(input.toLongLong(), true, false);
}

void SpinEdit::finishEditing()
{
    // Normalizes the shown text, so "+007" becomes "7".
    const QString wanted = m_value ? QString::number(*m_value) : QString();
    if (lineEdit()->text() != wanted)
        lineEdit()->setText(wanted);
}

void SpinEdit::setValueInternal(std::optional<qint64> value, bool byUser, bool updateText)
{
    // The text is written before the equality check so that it is rebuilt even when the value does
    // not change.
    if (updateText) {
        const QString text = value ? QString::number(*value) : QString();
        if (lineEdit()->text() != text)
            lineEdit()->setText(text);
    }
    if (value == m_value)
        return;
    m_value = value;
    update(); // the arrows' enabled state follows the value
    Q_EMIT valueChanged(value);
    if (byUser)
        Q_EMIT valueEdited(value);
}

// --- CurrencyEdit ------------------------------------------------------------------

namespace {

constexpr int NoLengthLimit = 32767; // QLineEdit's own default

// Used with exponents up to MaxIntegerDigits; 10^14 fits easily in qint64.
constexpr qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// "1234567" -> "1.234.567": thousands grouped whatever the number's size.
QString grouped(const QString &digits, QChar separator)
{
    // For "1234567" (size 7) a separator goes before index 1, where 6 % 3 == 0, and before index
    // 4, where 3 % 3 == 0.
    QString text;
    text.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits.at(i);
    }
    return text;
}

// One section of a display format: text before the number, the number's pattern, text after.
struct FormatSection
{
    QString prefix;
    QString suffix;
    // Set by any ',' in the number's pattern.
    bool grouping = false;
    // Counts each '0' or '#' after the '.'.
    int decimals = 0;
};

// ",0.00 TL" parses to an empty prefix, grouping on, 2 decimals and the suffix " TL"; only the
// first run of pattern characters counts, and anything after it goes into the suffix.
FormatSection parseSection(const QString &section)
{
    FormatSection parsed;
    auto isPattern = [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('0') ||
               c == QLatin1Char('#');
    };
    int i = 0;
    while (i < section.size() && !isPattern(section.at(i)))
        ++i;
    parsed.prefix = section.left(i);
    bool afterPoint = false;
    // Before the point, '0' and '#' only mark the pattern; after it, each one adds a decimal.
    for (; i < section.size() && isPattern(section.at(i)); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char(','))
            parsed.grouping = true;
        else if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (afterPoint)
            ++parsed.decimals;
    }
    parsed.suffix = section.mid(i);
    // Quote marks are removed from the literal text on both sides.
    for (QString *text : {&parsed.prefix, &parsed.suffix})
        text->remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    return parsed;
}

} // namespace

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new RuleValidator(
        [this](const QString &input) {
            // Cleared for every keystroke so inputRejected never shows an old reason.
            m_refusal.clear();
            // The length limit is checked on the raw text before any parsing; m_maxLength 0 means
            // no limit.
            if (m_maxLength > 0 && input.size() > m_maxLength) {
                m_refusal = InputNotice::tooLong(m_maxLength);
                return QValidator::Invalid;
            }
            Currency number;
            const Reading reading = read(input, &number);
            switch (reading) {
            case Reading::Empty:
            case Reading::Number:
                return QValidator::Acceptable;
            case Reading::Partial:
                return QValidator::Intermediate;
            case Reading::OutOfRange:
                // More digits only move a number away from zero: below a positive minimum it may still get
                // there.
                if (m_minimum && number < *m_minimum && number >= Currency())
                    return QValidator::Intermediate;
                break;
            default:
                break;
            }
            // Malformed, Overflow, TooManyDigits and the remaining OutOfRange readings end here.
            m_refusal = reason(reading, input);
            return QValidator::Invalid;
        },
        this));
    connect(this, &QLineEdit::textEdited, this, &CurrencyEdit::textEditedByUser);
    connect(this, &QLineEdit::inputRejected, this, [this] {
        if (!m_refusal.isEmpty())
            InputNotice::show(this, m_refusal);
    });
}

QVariant CurrencyEdit::value() const
{
    return m_value ? QVariant(m_value->toDouble()) : QVariant();
}

void CurrencyEdit::setValue(const QVariant &value)
{
    std::optional<Currency> number;
    // Strings go through parse, so the Turkish and SQL forms are taken, numbers past the column's
    // digits or range are kept, and text that is not a number empties the editor.
    if (value.isValid() && !value.isNull()) {
        try {
            if (value.metaType() == QMetaType::fromType<Currency>()) {
                number = value.value<Currency>();
            } else if (value.typeId() == QMetaType::QString) {
                number = parse(value.toString());
            } else {
                bool ok = false;
                const double d = value.toDouble(&ok);
                if (ok)
                    number = Currency::fromDouble(d);
            }
        } catch (const std::overflow_error &) {
            number.reset();
        }
    }
    setCurrency(number);
}

void CurrencyEdit::setCurrency(std::optional<Currency> value)
{
    // byUser is false, so only valueChanged is emitted; showValue then rewrites the text in the
    // current mode.
    setValueInternal(value, false);
    showValue();
}

void CurrencyEdit::clear()
{
    // Removes any notice before the editor is emptied.
    InputNotice::clear(this);
    setValueInternal(std::nullopt, false);
    // Text the editor refused is emptied too, even when the value already was.
    QLineEdit::clear();
    showValue();
}

QString CurrencyEdit::sqlNumber() const
{
    return m_value ? m_value->toSqlString() : QString();
}

void CurrencyEdit::setDecimals(int decimals)
{
    // Only the shown text follows the new count at once; m_value keeps its places until it is next
    // set.
    m_decimals = qBound(0, decimals, Currency::Decimals);
    showValue();
}

void CurrencyEdit::setSuffix(const QString &suffix)
{
    m_suffix = suffix;
    showValue();
}

void CurrencyEdit::setGrouping(bool grouping)
{
    m_grouping = grouping;
    showValue();
}

void CurrencyEdit::setDisplayFormat(const QString &format)
{
    // The first section drives grouping, decimals and affixes; the negative section adds only its
    // own prefix and suffix.
    const FormatSection positive = parseSection(format.section(QLatin1Char(';'), 0, 0));
    m_grouping = positive.grouping;
    m_decimals = qBound(0, positive.decimals, Currency::Decimals);
    m_prefix = positive.prefix;
    m_suffix = positive.suffix;
    // Without a ';', the old negative affixes remain stored but are unused while the flag is
    // false.
    m_negativeSection = format.contains(QLatin1Char(';'));
    if (m_negativeSection) {
        const FormatSection negative = parseSection(format.section(QLatin1Char(';'), 1, 1));
        m_negativePrefix = negative.prefix;
        m_negativeSuffix = negative.suffix;
    }
    showValue();
}

QString CurrencyEdit::displayFormat() const
{
    // Rebuilt from state, so the pattern comes back in a canonical form: "#,##0.0" returns as
    // ",0.0".
    QString number = m_grouping ? QStringLiteral(",0") : QStringLiteral("0");
    if (m_decimals > 0)
        number += QLatin1Char('.') + QString(m_decimals, QLatin1Char('0'));
    QString format = m_prefix + number + m_suffix;
    if (m_negativeSection)
        format += QLatin1Char(';') + m_negativePrefix + number + m_negativeSuffix;
    return format;
}

void CurrencyEdit::setMaxLength(int maxLength)
{
    // A negative value becomes 0, meaning no limit; the limit is checked only by the validator,
    // never by QLineEdit.
    m_maxLength = qMax(0, maxLength);
}

void CurrencyEdit::setIntegerDigits(int digits)
{
    m_integerDigits = qBound(1, digits, MaxIntegerDigits);
}

void CurrencyEdit::setZeroPaddedWidth(int width)
{
    m_zeroPaddedWidth = qBound(0, width, MaxIntegerDigits);
    showValue();
}

void CurrencyEdit::setColumnLimit(const ColumnLimit &limit)
{
    switch (limit.kind) {
    case ColumnLimit::Kind::Text:
        setMaxLength(limit.maxLength);
        break;
    case ColumnLimit::Kind::Number: {
        // A column without a digit count gets the full fourteen digits.
        setIntegerDigits(limit.integerDigits > 0 ? limit.integerDigits : MaxIntegerDigits);
        // Bounds past fourteen digits are kept by the digit limit already.
        auto bound = [](std::optional<qint64> whole) -> std::optional<Currency> {
            // A bound of 10^14 or more in magnitude is dropped, which leaves that side unbounded.
            if (!whole || *whole >= powerOfTen(MaxIntegerDigits) || *whole <= -powerOfTen(MaxIntegerDigits))
                return std::nullopt;
            return Currency::fromUnits(*whole * Currency::UnitsPerOne);
        };
        // A missing bound clears any bound set earlier.
        m_minimum = bound(limit.minimum);
        m_maximum = bound(limit.maximum);
        break;
    }
    case ColumnLimit::Kind::None:
        break;
    }
}

QString CurrencyEdit::displayText(std::optional<Currency> value) const
{
    if (!value)
        return {};
    // Example with 2 decimals, grouping and suffix " TL": 1234.5 gives whole 1234, grouped as
    // "1.234", and a fraction shown as "50", producing "1.234,50 TL".
    const qint64 units = rounded(*value).units();
    // The magnitude is taken in unsigned arithmetic so the most negative qint64 negates without
    // overflow.
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    const quint64 whole = magnitude / quint64(Currency::UnitsPerOne);
    const quint64 fraction = magnitude % quint64(Currency::UnitsPerOne);
    QString text = QString::number(whole);
    // Negative numbers are never zero-padded.
    if (units >= 0)
        text = zeroPadded(text, m_zeroPaddedWidth);
    if (m_grouping)
        text = grouped(text, QLatin1Char('.'));
    if (m_decimals > 0) {
        const quint64 digits = fraction / quint64(powerOfTen(Currency::Decimals - m_decimals));
        text += QLatin1Char(',') + QStringLiteral("%1").arg(digits, m_decimals, 10, QLatin1Char('0'));
    }
    if (units < 0) {
        if (m_negativeSection)
            return m_negativePrefix + text + m_negativeSuffix;
        // Without a negative section, the minus goes before the prefix: "-% 12,00".
        return QLatin1Char('-') + m_prefix + text + m_suffix;
    }
    return m_prefix + text + m_suffix;
}

QString CurrencyEdit::editText(std::optional<Currency> value) const
{
    if (!value)
        return {};
    // Rounded first so the edit text has no more places than the editor shows; it has no grouping
    // and no affixes, so 1234.5 edits as "1234,5".
    QString text = rounded(*value).toSqlString().replace(QLatin1Char('.'), QLatin1Char(','));
    if (!text.startsWith(QLatin1Char('-'))) {
        const qsizetype point = text.indexOf(QLatin1Char(','));
        const QString whole = point < 0 ? text : text.left(point);
        text = zeroPadded(whole, m_zeroPaddedWidth) + (point < 0 ? QString() : text.mid(point));
    }
    return text;
}

std::optional<Currency> CurrencyEdit::parse(const QString &text) const
{
    Currency number;
    // Numbers past the column's digits or range are still returned; only Empty, Partial, Malformed
    // and Overflow give nullopt.
    switch (read(text, &number)) {
    case Reading::Number:
    case Reading::OutOfRange:
    case Reading::TooManyDigits: // past the column's digits, but still a number
        return number;
    default:
        return std::nullopt;
    }
}

QString CurrencyEdit::refusal(const QString &text) const
{
    Currency number;
    const Reading reading = read(text, &number);
    // Empty and Number are the only readings given no reason.
    return reading == Reading::Empty || reading == Reading::Number ? QString() : reason(reading, text);
}

CurrencyEdit::Reading CurrencyEdit::read(const QString &text, Currency *number) const
{
    *number = Currency();
    // Outer spaces are trimmed, so "  12 " reads as 12.
    QString t = text.trimmed();
    if (t.isEmpty())
        return Reading::Empty;
    bool negative = false;
    // The negative section's own form first ("-% 12,00"), then the positive one.
    const QString negativePrefix = m_negativePrefix.trimmed();
    if (m_negativeSection && !negativePrefix.isEmpty() && t.startsWith(negativePrefix)) {
        t = t.mid(negativePrefix.size()).trimmed();
        const QString negativeSuffix = m_negativeSuffix.trimmed();
        // Suffixes match case-insensitively, so "12 tl" and "12 TL" read alike.
        if (!negativeSuffix.isEmpty() && t.endsWith(negativeSuffix, Qt::CaseInsensitive))
            t.chop(negativeSuffix.size());
        negative = true;
    }
    const QString prefix = m_prefix.trimmed();
    if (!prefix.isEmpty() && t.startsWith(prefix))
        t = t.mid(prefix.size()).trimmed();
    const QString suffix = m_suffix.trimmed();
    if (!suffix.isEmpty() && t.endsWith(suffix, Qt::CaseInsensitive))
        t.chop(suffix.size());
    // Inner spaces and no-break spaces are removed, so "1 234" reads as 1234.
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        // A sign can follow the affixes; a '-' there makes the number negative, and a '+' leaves
        // the sign as it is.
        negative = negative || t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    static const QRegularExpression allowed(QStringLiteral("^[0-9.,]*$"));
    if (!allowed.match(t).hasMatch())
        return Reading::Malformed;
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    // A sign, a ',' or a '.' without any digit is only a start, so it reads as Partial.
    if (!t.contains(digit))
        return Reading::Partial;
    if (t.count(QLatin1Char(',')) > 1)
        return Reading::Malformed;

    QString whole;
    QString fraction;
    if (t.contains(QLatin1Char(','))) {
        // Turkish form: ',' is the decimal point, '.' groups thousands.
        whole = t.section(QLatin1Char(','), 0, 0);
        fraction = t.section(QLatin1Char(','), 1);
        // "1,2.3" has a dot after the decimal comma and is refused.
        if (fraction.contains(QLatin1Char('.')))
            return Reading::Malformed;
    } else if (t.count(QLatin1Char('.')) == 1) {
        // "1.234" is a thousand to a Turkish reader; "1234.5" and "0.125" are SQL decimals.
        const QString before = t.section(QLatin1Char('.'), 0, 0);
        const QString after = t.section(QLatin1Char('.'), 1);
        // "1.234" groups to 1234, while "1234.5" (4 digits before the dot), "0.125" (leading zero)
        // and "12.50" (2 digits after) are decimals.
        const bool groups = after.size() == 3 && !before.isEmpty() && before.size() <= 3 &&
                            !before.startsWith(QLatin1Char('0'));
        if (groups) {
            whole = t;
        } else {
            whole = before;
            fraction = after;
        }
    } else {
        // With no comma and two or more dots, every dot groups thousands: "1.234.567" reads as
        // 1234567.
        whole = t;
    }
    whole.remove(QLatin1Char('.'));
    qsizetype leadingZeros = 0;
    // Leading zeros are stripped but one digit always stays: "000" gives "0".
    while (leadingZeros < whole.size() - 1 && whole.at(leadingZeros) == QLatin1Char('0'))
        ++leadingZeros;
    whole.remove(0, leadingZeros);
    // Fourteen digits keep the ten-thousandths inside 64 bits.
    if (whole.size() > MaxIntegerDigits)
        return Reading::Overflow;

    // With 2 decimals, "12,345" gives 12 whole, kept digits "34" times step 100, and the dropped
    // '5' adds one more step, so the result is 12,35; the rounding runs on the magnitude before
    // the sign is applied.
    qint64 units = whole.isEmpty() ? 0 : whole.toLongLong() * Currency::UnitsPerOne;
    const qint64 step = powerOfTen(Currency::Decimals - m_decimals);
    // At 0 decimals, kept is empty and adds nothing.
    const QString kept = fraction.left(m_decimals).leftJustified(m_decimals, QLatin1Char('0'));
    units += (kept.isEmpty() ? 0 : kept.toLongLong()) * step;
    // Half away from zero on the first dropped digit.
    if (fraction.size() > m_decimals && fraction.at(m_decimals) >= QLatin1Char('5'))
        units += step;
    *number = Currency::fromUnits(negative ? -units : units);
    // Checked after the number is stored so parse can still return it.
    if (whole.size() > m_integerDigits)
        return Reading::TooManyDigits;
    if ((m_minimum && *number < *m_minimum) || (m_maximum && *number > *m_maximum))
        return Reading::OutOfRange;
    return Reading::Number;
}

QString CurrencyEdit::reason(Reading reading, const QString &text) const
{
    switch (reading) {
    case Reading::TooManyDigits:
    case Reading::Overflow:
        return InputNotice::tooManyDigits(m_integerDigits);
    case Reading::OutOfRange:
        // Bounds are written in edit form, and a missing side is passed as empty text.
        return InputNotice::outOfRange(m_minimum ? editText(m_minimum) : QString(),
                                       m_maximum ? editText(m_maximum) : QString());
    case Reading::Empty:
    case Reading::Number:
        return {};
    default:
        return InputNotice::notANumber(text);
    }
}

void CurrencyEdit::focusInEvent(QFocusEvent *event)
{
    // Popup focus changes, such as a context menu, leave the mode and the text alone.
    if (event->reason() != Qt::PopupFocusReason) {
        m_editing = true;
        showValue();
    }
    QLineEdit::focusInEvent(event);
}

void CurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason) {
        Currency number;
        const Reading reading = read(text(), &number);
        switch (reading) {
        case Reading::Empty:
        case Reading::Partial: // a sign or a comma alone is no number
            // Empty or partial text empties the value.
            setValueInternal(std::nullopt, true);
            break;
        case Reading::Number:
            setValueInternal(number, true);
            break;
        default:
            // Text put in past the keystroke check stays, with a word why, instead of the old value.
            InputNotice::show(this, reason(reading, text()));
            // The refused text stays on screen with its notice; the value keeps what it held.
            m_editing = false;
            QLineEdit::focusOutEvent(event);
            return;
        }
        m_editing = false;
        showValue();
    }
    QLineEdit::focusOutEvent(event);
}

void CurrencyEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad's point is the Turkish decimal comma.
    if (event->modifiers().testFlag(Qt::KeypadModifier) && event->text() == QLatin1String(".")) {
        // A keypad '.' is sent on as ',', and the synthesized event's acceptance is copied back.
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers() & ~Qt::KeypadModifier,
                        QStringLiteral(","));
        QLineEdit::keyPressEvent(&comma);
        event->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CurrencyEdit::textEditedByUser(const QString &text)
{
    Currency number;
    const Reading reading = read(text, &number);
    // Out-of-range or too-long text leaves the value as it is, and focus-out then reports it.
    if (reading == Reading::Empty || reading == Reading::Partial)
        setValueInternal(std::nullopt, true);
    else if (reading == Reading::Number)
        setValueInternal(number, true);
}

void CurrencyEdit::setValueInternal(std::optional<Currency> value, bool byUser)
{
    // Rounding before the compare means that at 2 decimals, 1,234 equals a held 1,23 and emits
    // nothing.
    if (value)
        value = rounded(*value);
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged(this->value());
    if (byUser)
        Q_EMIT valueEdited(this->value());
}

void CurrencyEdit::showValue()
{
    // A limit set through QLineEdit would cut the formatted text: it limits typing only.
    if (QLineEdit::maxLength() < NoLengthLimit) {
        // A limit set earlier through QLineEdit becomes this editor's typing limit when none was
        // set here.
        if (m_maxLength == 0)
            m_maxLength = QLineEdit::maxLength();
        QLineEdit::setMaxLength(NoLengthLimit);
    }
    const QString text = m_editing ? editText(m_value) : displayText(m_value);
    // setText runs only when the text differs, so an unchanged text keeps its cursor.
    if (this->text() != text)
        setText(text);
}

Currency CurrencyEdit::rounded(Currency value) const
{
    // At 2 decimals, step is 100: 12350 has remainder 50, and 100 >= 100 rounds it up to 12400;
    // -12350 has remainder -50, so it goes to -12300 and then -12400.
    const qint64 step = powerOfTen(Currency::Decimals - m_decimals);
    const qint64 units = value.units();
    const qint64 remainder = units % step;
    qint64 result = units - remainder;
    if (2 * (remainder < 0 ? -remainder : remainder) >= step)
        result += units < 0 ? -step : step;
    return Currency::fromUnits(result);
}
