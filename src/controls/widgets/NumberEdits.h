#pragma once

#include "controls/data/Currency.h"
#include "controls/widgets/Editors.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QString>
#include <QVariant>

#include <optional>

// `digits` (a whole number's text) filled with leading zeros to `width` characters, for
// codes kept in number columns whose leading zeros belong to them ("06510" at five). A text
// already as long or longer, or one that is not digits only, is given back as it is.
QString zeroPadded(const QString &digits, int width);

// A whole number that can be empty. A keystroke or paste that would leave the range is
// refused, and the editor says which range it keeps to.
class SpinEdit : public QAbstractSpinBox, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    std::optional<qint64> value() const { return m_value; }
    // The value, or a null QVariant when empty.
    QVariant variantValue() const;
    void setValue(std::optional<qint64> value);
    void clear() override { setValue(std::nullopt); }
    bool isEmpty() const { return !m_value.has_value(); }

    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    void setMinimum(qint64 minimum) { setRange(minimum, qMax(minimum, m_maximum)); }
    void setMaximum(qint64 maximum) { setRange(qMin(m_minimum, maximum), maximum); }
    void setRange(qint64 minimum, qint64 maximum);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

    void clearEntry() override { clear(); }
    void setColumnLimit(const ColumnLimit &limit) override;

Q_SIGNALS:
    void valueChanged(std::optional<qint64> value);
    void valueEdited(std::optional<qint64> value);

protected:
    StepEnabled stepEnabled() const override;

private:
    void textEdited(const QString &text);
    void finishEditing();
    void setValueInternal(std::optional<qint64> value, bool byUser, bool updateText);

    std::optional<qint64> m_value;
    qint64 m_minimum = -2147483647;
    qint64 m_maximum = 2147483647;
    mutable QString m_refusal; // why the validator last refused a keystroke
};

// An amount shown as "1.234,50 TL" and edited as "1234,5". Values are exact decimals
// (up to four places) and are rounded half away from zero to the editor's decimals.
// At most 14 digits before the decimal point (fewer when a column says so); a keystroke
// or paste beyond that, or outside the column's range, is refused with a word why.
class CurrencyEdit : public QLineEdit, public EntryEditor
{
    Q_OBJECT
    Q_INTERFACES(EntryEditor)

public:
    static constexpr int MaxIntegerDigits = 14;

    explicit CurrencyEdit(QWidget *parent = nullptr);

    // A double, or null when empty.
    QVariant value() const;
    std::optional<Currency> currency() const { return m_value; }
    // Takes numbers, Currency, and texts in Turkish ("1.234,5") or SQL ("1234.5") form.
    void setValue(const QVariant &value);
    void setCurrency(std::optional<Currency> value);
    void clear();
    bool isEmpty() const { return !m_value.has_value(); }
    // "1234.5", "-3", "0.25": no grouping, '.' as decimal point; empty when empty.
    QString sqlNumber() const;

    int decimals() const { return m_decimals; }
    void setDecimals(int decimals); // 0 to 4
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString &suffix);
    bool grouping() const { return m_grouping; }
    void setGrouping(bool grouping);
    // ",0.00 TL": a ',' groups thousands, the zeros after '.' are the decimals, what
    // stands before the number is the prefix and the rest (quotes dropped) the suffix;
    // "0 Km" has no decimals and no grouping. A second section after ';' is the form of
    // negative numbers: "% ,0.00;-% ,0.00".
    void setDisplayFormat(const QString &format);
    QString displayFormat() const;

    // Characters the user may type while editing; the formatted text shown otherwise is
    // never cut by it. Hides QLineEdit's own limit, which would cut the shown text.
    void setMaxLength(int maxLength);
    int maxLength() const { return m_maxLength; }
    // Digits before the decimal point, 1 to 14.
    void setIntegerDigits(int digits);
    int integerDigits() const { return m_integerDigits; }
    // Shows a number of fewer digits with leading zeros up to `width` (0: none), shown and
    // edited alike, for codes such as a tax or postal number whose column drops the zeros.
    // A number typed with more digits shows as typed; a negative one is not filled.
    void setZeroPaddedWidth(int width);
    int zeroPaddedWidth() const { return m_zeroPaddedWidth; }

    // The text a user reads when the editor is not being edited, and the one being edited.
    QString displayText(std::optional<Currency> value) const;
    QString editText(std::optional<Currency> value) const;
    // Reads a typed or pasted number: "1.234,5", "1234,5", "1234.5", "-3", "1.234" (Turkish
    // thousands), with the suffix or without; nullopt when it is not a number.
    std::optional<Currency> parse(const QString &text) const;
    // Why the text is not taken as this editor's value (no number, too many digits, out of
    // the column's range); empty for a number it takes and for an empty text.
    QString refusal(const QString &text) const;

    void clearEntry() override { clear(); }
    void setColumnLimit(const ColumnLimit &limit) override;

Q_SIGNALS:
    void valueChanged(const QVariant &value);
    void valueEdited(const QVariant &value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Reading
    {
        Empty,
        Partial, // a sign or a separator without digits yet
        Malformed,
        TooManyDigits, // more than the column's digits
        Overflow,      // more than fourteen digits: no number the editor can hold
        OutOfRange,
        Number,
    };
    Reading read(const QString &text, Currency *number) const;
    QString reason(Reading reading, const QString &text) const;
    void textEditedByUser(const QString &text);
    void setValueInternal(std::optional<Currency> value, bool byUser);
    void showValue();
    Currency rounded(Currency value) const;

    std::optional<Currency> m_value;
    int m_decimals = 2;
    QString m_prefix;
    QString m_suffix;
    bool m_negativeSection = false;
    QString m_negativePrefix;
    QString m_negativeSuffix;
    bool m_grouping = true;
    bool m_editing = false;
    int m_maxLength = 0;
    int m_integerDigits = MaxIntegerDigits;
    int m_zeroPaddedWidth = 0;
    std::optional<Currency> m_minimum;
    std::optional<Currency> m_maximum;
    mutable QString m_refusal; // why the validator last refused a keystroke
};
