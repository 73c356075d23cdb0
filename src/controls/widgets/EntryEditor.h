#pragma once

#include <QObject>
#include <QString>
#include <QValidator>
#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;
struct SqlColumn;

// What a table column lets an editor take. Zero and empty mean "no limit".
struct ColumnLimit
{
    enum class Kind
    {
        None,   // dates, blobs, pictures: nothing to limit
        Text,   // CHAR, VARCHAR
        Number, // whole and scaled numbers
    };

    Kind kind = Kind::None;
    int maxLength = 0;             // characters of a text column
    int integerDigits = 0;         // digits before the decimal point
    int scale = 0;                 // digits after it
    std::optional<qint64> minimum; // whole-number columns
    std::optional<qint64> maximum;

    // From a column as a query describes it: text by its byte length (UTF-8, four bytes a
    // character), numbers by their storage; NUMERIC(p,s) whose p the description does not
    // carry takes the most digits its storage holds.
    static ColumnLimit fromColumn(const SqlColumn &column);
    // From the schema's RDB$FIELDS entries of the column.
    static ColumnLimit fromSchema(int fieldType, int subType, int scale, int precision, int characterLength,
                                  int fieldLength);

    friend bool operator==(const ColumnLimit &, const ColumnLimit &) = default;
};

// What every entry editor of ours does, whatever Qt class it grows from; reached with
// qobject_cast<EntryEditor *> so that one routine clears or limits a panel of mixed kinds.
class EntryEditor
{
public:
    virtual ~EntryEditor() = default;

    // Empties the text and the value together, and drops the mark of a refused input.
    virtual void clearEntry() = 0;
    // Takes only what the column can store; kinds with nothing to limit ignore it.
    virtual void setColumnLimit(const ColumnLimit &limit) { Q_UNUSED(limit) }
};

#define EntryEditor_iid "TeknikServis.EntryEditor"
Q_DECLARE_INTERFACE(EntryEditor, EntryEditor_iid)

// Why an editor did not take a keystroke, a paste or a typed value: a short Turkish
// tooltip at the editor while it is on screen. The last notice stays on the editor, so
// callers and tests can read what the user was told.
namespace InputNotice {
void show(QWidget *editor, const QString &text);
QString last(const QWidget *editor);
void clear(QWidget *editor);

QString tooLong(int maxLength);
QString tooManyDigits(int integerDigits);
QString outOfRange(const QString &minimum, const QString &maximum);
QString notADate(const QString &text);
QString notANumber(const QString &text);
} // namespace InputNotice

// A validator whose rule is a function, so each editor keeps its rule next to its parser.
class RuleValidator : public QValidator
{
public:
    using Rule = std::function<QValidator::State(const QString &)>;

    RuleValidator(Rule rule, QObject *parent) : QValidator(parent), m_rule(std::move(rule)) {}

    State validate(QString &input, int &) const override { return m_rule(input); }

private:
    Rule m_rule;
};
