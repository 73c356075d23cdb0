// What an entry editor refuses, it refuses at the keystroke and says why: text past its
// column's length, numbers past their digits or range. And what it shows of a stored
// number is the whole number, grouped and rounded right at every size.
#include "controls/widgets/Editors.h"
#include "support/ModalHelper.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// QTest keystrokes only reach an editor once its window is shown and active. As with any ASSERT in
// a helper returning void, a timeout ends only this function, and the calling test then fails on
// its own checks.
void activate(QWidget &window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Shared fixture for this file's tests. TearDown puts back the process-wide state a case may have
// changed, so the parameterised cases can run in any order.
class LimitTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // There is one clipboard per process. The paste cases leave their text on it, and a later
        // test would otherwise find it there.
        QApplication::clipboard()->clear();
        // A notice's tooltip fades out on a timer of its own; the test does not wait for it.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // QTipLabel is the class name of Qt's own tooltip window, which is not public API, so
            // the window is found by name through inherits.
            if (widget->inherits("QTipLabel"))
                widget->hide();
        }
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }
};

// A window with the editor under test and a line edit to move the focus to.
struct Window
{
    // The editor arrives already built by a case's factory. setParent makes the window its owner,
    // so the editor is deleted together with this Window.
    explicit Window(QWidget *editor) : editor(editor)
    {
        auto *layout = new QVBoxLayout(&window);
        editor->setParent(&window);
        layout->addWidget(editor);
        layout->addWidget(other);
    }
    // Declared first so that it exists when the default initializer of other, below, parents a
    // line edit to it. Members are built in declaration order, before the constructor body runs.
    QWidget window;
    QWidget *editor;
    // Only a focus target. Moving focus here makes the editor under test do whatever it does on
    // leaving.
    QLineEdit *other = new QLineEdit(&window);
};

// ---------------------------------------------------------------- display formats

struct Shown
{
    const char *name;
    const char *format;
    double value;
    int maxLength; // what the screen gives for typing; 0 for none
    const char *expected;
};

// GoogleTest prints a failing parameter through this overload; without it the struct would be
// dumped as raw bytes.
void PrintTo(const Shown &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayFormat : public LimitTest, public ::testing::WithParamInterface<Shown>
{
};

// The cases follow one pattern: a leading comma asks for grouping, the digits after the point set
// the decimals, and a part after ';' is used for negatives. The text shows '.' between groups and
// ',' before the decimals.
TEST_P(DisplayFormat, ShowsTheWholeValueGroupedAndRounded)
{
    const Shown &c = GetParam();
    CurrencyEdit edit;
    edit.setDisplayFormat(QLatin1String(c.format));
    // Given the way the screens give it: through QLineEdit, whose own limit would cut the text.
    if (c.maxLength > 0)
        static_cast<QLineEdit &>(edit).setMaxLength(c.maxLength);
    edit.setValue(c.value);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(edit.displayText(edit.currency()), QString::fromUtf8(c.expected));
    // For 999.995 the shown text is 1.000,00 TL. So this holds only if the stored currency is the
    // value rounded to the shown decimals (1000.00), not the value as it was given.
    EXPECT_EQ(edit.parse(edit.text()), edit.currency()) << "the shown text reads back as the value";
}

// Worked roundings: 999.994 stays 999,99, while 999.995 rounds up to 1.000,00 and gains a group
// separator. With no decimals, -2.5 becomes -3, half away from zero. Under a format with no ';'
// part, a negative gets a plain leading minus, as in -0,50 Km.
INSTANTIATE_TEST_SUITE_P(
    Values, DisplayFormat,
    ::testing::Values(Shown{"zero", ",0.00 TL", 0, 0, "0,00 TL"},
                      Shown{"below_a_thousand", ",0.00 TL", 999.994, 0, "999,99 TL"},
                      Shown{"rounds_up_into_a_group", ",0.00 TL", 999.995, 0, "1.000,00 TL"},
                      Shown{"one_group", ",0.00 TL", 1000, 0, "1.000,00 TL"},
                      Shown{"millions", ",0.00 TL", 1234567.891, 0, "1.234.567,89 TL"},
                      Shown{"eleven_digits_in_an_eleven_character_editor", "% ,0.00;-% ,0.00", 99999999999.0,
                            11, "% 99.999.999.999,00"},
                      Shown{"fourteen_digits", ",0.00", 99999999999999.0, 0, "99.999.999.999.999,00"},
                      Shown{"negative_section", "% ,0.00;-% ,0.00", -1234567.5, 0, "-% 1.234.567,50"},
                      Shown{"negative_without_section", ",0.00 Km", -0.5, 0, "-0,50 Km"},
                      Shown{"four_decimals", ",0.0000;-,0.0000", 41.0082, 0, "41,0082"},
                      Shown{"no_grouping", "0 Km", 1234567, 0, "1234567 Km"},
                      Shown{"no_decimals_half_away", "0", -2.5, 0, "-3"}),
    [](const ::testing::TestParamInfo<Shown> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- numbers refused

struct Refused
{
    const char *name;
    std::function<QWidget *()> make;
    const char *typed;
    const char *kept; // the text once every keystroke was offered
    std::function<QString()> notice;
};

void PrintTo(const Refused &c, std::ostream *os)
{
    *os << c.name;
}

class NumberRefusal : public LimitTest, public ::testing::WithParamInterface<Refused>
{
};

// Zero decimals and no grouping make the text exactly the digits typed, so sqlNumber can be
// compared with the kept string. An empty ColumnLimit sets no column bound, yet the
// fifteenth_digit case shows a 14-digit integer cap still applies.
CurrencyEdit *wholeNumber(const ColumnLimit &limit)
{
    auto *edit = new CurrencyEdit;
    edit->setDecimals(0);
    edit->setGrouping(false);
    edit->setColumnLimit(limit);
    return edit;
}

// SpinEdit is tried first. Any other editor is read as a QLineEdit, which every CurrencyEdit is,
// since the static_cast to QLineEdit above compiles.
QString text(QWidget *editor)
{
    if (auto *spin = qobject_cast<SpinEdit *>(editor))
        return spin->text();
    return static_cast<QLineEdit *>(editor)->text();
}

TEST_P(NumberRefusal, AtTheKeystrokeWithAWordWhy)
{
    const Refused &c = GetParam();
    Window form(c.make());
    activate(form.window);
    form.editor->setFocus();
    // keyClicks offers one key at a time, so each digit is judged on its own. Of 2147483648, the
    // first nine digits fit the integer column; only the final 8, which would carry the value past
    // 2147483647, is refused.
    QTest::keyClicks(form.editor, QLatin1String(c.typed));
    EXPECT_EQ(text(form.editor), QLatin1String(c.kept));
    EXPECT_EQ(InputNotice::last(form.editor), c.notice());

    // What was kept is the value: leaving the editor neither reverts nor drops it.
    form.other->setFocus();
    if (auto *number = qobject_cast<CurrencyEdit *>(form.editor)) {
        // With the cases' editors the value written to the database is the kept text itself, e.g.
        // 12345678901234.
        EXPECT_EQ(number->sqlNumber(), QLatin1String(c.kept));
        // An empty refusal means the editor finds nothing wrong with the text it ended up with.
        EXPECT_EQ(number->refusal(number->text()), QString());
    } else {
        // A SpinEdit is compared by value instead, the kept digits read as an integer: 4000 in the
        // smallint case.
        EXPECT_EQ(static_cast<SpinEdit *>(form.editor)->value(), QString::fromLatin1(c.kept).toLongLong());
    }
}

// The integer column allows -2147483647 to 2147483647. numeric(5,2) leaves 5 - 2 = 3 integer
// digits, so 1234 keeps 123. A smallint stops at 32767, so the last 0 of 40000 is refused.
INSTANTIATE_TEST_SUITE_P(
    Limits, NumberRefusal,
    ::testing::Values(
        Refused{"fifteenth_digit", [] { return wholeNumber({}); }, "123456789012345", "12345678901234",
                [] { return QStringLiteral("Sayının tam kısmı en fazla 14 basamak olabilir."); }},
        Refused{"integer_column", [] { return wholeNumber(ColumnLimit::fromSchema(8, 0, 0, 0, 0, 4)); },
                "2147483648", "214748364",
                [] { return QStringLiteral("Değer -2147483647 ile 2147483647 arasında olmalıdır."); }},
        Refused{"numeric_5_2_column",
                [] {
                    auto *edit = new CurrencyEdit;
                    edit->setColumnLimit(ColumnLimit::fromSchema(8, 1, -2, 5, 0, 4));
                    return edit;
                },
                "1234", "123",
                [] { return QStringLiteral("Sayının tam kısmı en fazla 3 basamak olabilir."); }},
        Refused{"typing_length",
                [] {
                    CurrencyEdit *edit = wholeNumber({});
                    edit->setMaxLength(6);
                    return edit;
                },
                "1234567", "123456", [] { return QStringLiteral("En fazla 6 karakter girilebilir."); }},
        Refused{"smallint_spin",
                [] {
                    auto *spin = new SpinEdit;
                    spin->setColumnLimit(ColumnLimit::fromSchema(7, 0, 0, 0, 0, 2));
                    return spin;
                },
                "40000", "4000",
                [] { return QStringLiteral("Değer -32767 ile 32767 arasında olmalıdır."); }}),
    [](const ::testing::TestParamInfo<Refused> &info) { return std::string(info.param.name); });

// Select all, then a minus, replaces 250 with a lone sign. That already counts as no value.
// Leaving the editor must neither bring 250 back nor keep the minus: the text ends empty and the
// value null.
TEST_F(LimitTest, ASignAloneEmptiesANumberInsteadOfBringingTheOldOneBack)
{
    Window form(new CurrencyEdit);
    auto *edit = static_cast<CurrencyEdit *>(form.editor);
    activate(form.window);
    edit->setValue(250);
    edit->setFocus();
    // Without the selection, the minus would be inserted into 250 instead of replacing it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-"));
    EXPECT_TRUE(edit->value().isNull());
    form.other->setFocus();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->value().isNull());
}

// ---------------------------------------------------------------- text refused

struct Pasted
{
    const char *name;
    std::function<QWidget *()> make;
    std::function<QString(QWidget *)> text;
};

void PrintTo(const Pasted &c, std::ostream *os)
{
    *os << c.name;
}

class TextRefusal : public LimitTest, public ::testing::WithParamInterface<Pasted>
{
};

// One factory for every editor that is a QLineEdit; the template only picks which class is
// created.
template <typename Editor> Pasted lineKind(const char *name)
{
    return Pasted{name, [] { return new Editor; },
                  [](QWidget *editor) { return static_cast<QLineEdit *>(editor)->text(); }};
}

TEST_P(TextRefusal, APasteBeyondTheColumnIsCutAndSaysSo)
{
    const Pasted &c = GetParam();
    Window form(c.make());
    // A text column of 5 characters; its byte length of 20 is four per character, as in the
    // varchar schema cases below.
    qobject_cast<EntryEditor *>(form.editor)->setColumnLimit(ColumnLimit::fromSchema(37, 0, 0, 0, 5, 20));
    activate(form.window);
    form.editor->setFocus();
    // İ is one character but two bytes in UTF-8. Keeping İstan, five characters, shows that the
    // limit counts characters, not bytes.
    QApplication::clipboard()->setText(QStringLiteral("İstanbul"));
    QTest::keySequence(form.editor, QKeySequence::Paste);
    EXPECT_EQ(c.text(form.editor), QStringLiteral("İstan"));
    EXPECT_EQ(InputNotice::last(form.editor), QStringLiteral("En fazla 5 karakter girilebilir."));

    // Typing at the limit is refused the same way.
    InputNotice::clear(form.editor);
    QTest::keyClick(form.editor, Qt::Key_X);
    EXPECT_EQ(c.text(form.editor), QStringLiteral("İstan"));
    EXPECT_EQ(InputNotice::last(form.editor), QStringLiteral("En fazla 5 karakter girilebilir."));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TextRefusal,
    ::testing::Values(lineKind<TextEdit>("text"), lineKind<ButtonEdit>("button"),
                      lineKind<HyperlinkEdit>("hyperlink"),
                      Pasted{"memo", [] { return new MemoEdit; },
                             [](QWidget *editor) { return static_cast<MemoEdit *>(editor)->text(); }}),
    [](const ::testing::TestParamInfo<Pasted> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- column limits

struct SchemaColumn
{
    const char *name;
    int type, subType, scale, precision, characterLength, fieldLength;
    ColumnLimit::Kind kind;
    int maxLength;
    int integerDigits;
    std::optional<qint64> maximum;
};

void PrintTo(const SchemaColumn &c, std::ostream *os)
{
    *os << c.name;
}

class SchemaLimit : public LimitTest, public ::testing::WithParamInterface<SchemaColumn>
{
};

TEST_P(SchemaLimit, FollowsTheDeclaredType)
{
    const SchemaColumn &c = GetParam();
    const ColumnLimit limit =
        ColumnLimit::fromSchema(c.type, c.subType, c.scale, c.precision, c.characterLength, c.fieldLength);
    EXPECT_EQ(limit.kind, c.kind);
    EXPECT_EQ(limit.maxLength, c.maxLength);
    EXPECT_EQ(limit.integerDigits, c.integerDigits);
    EXPECT_EQ(limit.maximum, c.maximum);
    // The expected minimum is the negated maximum, so 32767 gives -32767; with no maximum there is
    // no minimum either.
    const std::optional<qint64> minimum = c.maximum ? std::optional<qint64>(-*c.maximum) : std::nullopt;
    EXPECT_EQ(limit.minimum, minimum) << "symmetric, or none";
}

// numeric_18_2 on 8-byte storage gets 18 - 2 = 16 integer digits and no bound, while plain bigint
// on the same storage gets 19 digits and the full 64-bit maximum. numeric_4_0 gets both 4 digits
// and 9999. A text blob and a date limit nothing.
INSTANTIATE_TEST_SUITE_P(
    Types, SchemaLimit,
    ::testing::Values(
        SchemaColumn{"varchar_100", 37, 0, 0, 0, 100, 400, ColumnLimit::Kind::Text, 100, 0, std::nullopt},
        SchemaColumn{"char_10", 14, 0, 0, 0, 10, 40, ColumnLimit::Kind::Text, 10, 0, std::nullopt},
        SchemaColumn{"smallint", 7, 0, 0, 0, 0, 2, ColumnLimit::Kind::Number, 0, 5, 32767},
        SchemaColumn{"integer", 8, 0, 0, 0, 0, 4, ColumnLimit::Kind::Number, 0, 10, 2147483647},
        SchemaColumn{"bigint", 16, 0, 0, 0, 0, 8, ColumnLimit::Kind::Number, 0, 19, 9223372036854775807},
        SchemaColumn{"numeric_18_2", 16, 1, -2, 18, 0, 8, ColumnLimit::Kind::Number, 0, 16, std::nullopt},
        SchemaColumn{"numeric_4_0", 7, 1, 0, 4, 0, 2, ColumnLimit::Kind::Number, 0, 4, 9999},
        SchemaColumn{"text_blob", 261, 1, 0, 0, 0, 8, ColumnLimit::Kind::None, 0, 0, std::nullopt},
        SchemaColumn{"date", 12, 0, 0, 0, 0, 4, ColumnLimit::Kind::None, 0, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<SchemaColumn> &info) { return std::string(info.param.name); });

} // namespace
