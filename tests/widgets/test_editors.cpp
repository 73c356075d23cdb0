// The plain entry editors as a user drives them: an empty-able date typed or picked
// from the calendar, amounts shown as "1.234,50 TL" and handed to SQL as "1234.5", a
// radio group that can go back to no choice, a look-up list of the provinces of a real
// database with Turkish type-ahead, and Enter moving through a window's controls.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/FocusNavigation.h"
#include "support/ModalHelper.h"
#include "support/QtPrinters.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// Shows the window and makes it the active one, so focus changes are real.
void activate(QWidget &window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Types text character by character, Turkish letters included (QTest::keyClicks only
// knows Latin-1).
void typeText(QWidget *widget, const QString &text)
{
    // Each character is sent with the key code of its upper-case form and the character itself as
    // the text. For example, 'i' and 'ı' both upper-case to plain 'I' and so share one key code,
    // while their texts differ. The receiving widget must therefore read the text to tell the
    // Turkish letters apart.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Every test in this file ends by checking that no top-level windows or popups it opened are still
// open. A test that opens a calendar, popup or dialog must close it, or hide its window, before
// TearDown runs.
class EditorTest : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty()); }
};

// A window with the editor under test and a line edit to move the focus to.
template <typename Editor> struct Form
{
    // The layout is built in the constructor body, which runs after all three members below exist.
    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(other);
    }
    // Declared before editor and other because members are initialised in declaration order, and
    // both pointers pass &window as their parent. Moving this line down would hand them an
    // unconstructed widget.
    QWidget window;
    // Owned by window through the Qt parent, so it is deleted with the window and never by hand.
    Editor *editor = new Editor(&window);
    QLineEdit *other = new QLineEdit(&window);
};

// ---------------------------------------------------------------- DateEdit

TEST_F(EditorTest, DateEditStartsEmptyAndTakesDates)
{
    DateEdit edit;
    // The spy is attached before any change, so its count covers both the setDate and the clear
    // calls below.
    QSignalSpy changed(&edit, &DateEdit::dateChanged);
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_FALSE(edit.date().isValid());

    edit.setDate(QDate(2024, 3, 8));
    // The shown text is day.month.year, each part zero-padded: 8 March 2024 becomes "08.03.2024".
    EXPECT_EQ(edit.text(), QStringLiteral("08.03.2024"));
    EXPECT_EQ(edit.date(), QDate(2024, 3, 8));
    EXPECT_FALSE(edit.isEmpty());

    edit.clear();
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_FALSE(edit.date().isValid());
    // Changes made in code emit dateChanged. The typing tests show that dateEdited is kept for
    // changes the user makes.
    EXPECT_EQ(changed.count(), 2);
}

// One typing case: the keys sent, the date expected while the field still has focus, the text
// expected once focus has left, and whether the text is refused.
struct TypedDate
{
    const char *typed;
    QDate whileTyping; // what date() says before the editor is left
    const char *afterLeaving;
    bool refused; // the text is no date: kept, marked and explained
};

// gtest calls this to name a parameter in failure output; only the typed text is printed.
void PrintTo(const TypedDate &c, std::ostream *os)
{
    *os << '"' << c.typed << '"';
}

class DateEditTyping : public EditorTest, public ::testing::WithParamInterface<TypedDate>
{
};

TEST_P(DateEditTyping, AcceptsWholeDatesOnlyAndSaysWhyTheRestIsNone)
{
    const TypedDate &c = GetParam();
    Form<DateEdit> form;
    activate(form.window);
    // The test starts from a valid date so a refused entry can be shown to keep it: dateChanged
    // must stay at zero.
    form.editor->setDate(QDate(2023, 1, 15));
    QSignalSpy edited(form.editor, &DateEdit::dateEdited);
    QSignalSpy changed(form.editor, &DateEdit::dateChanged);
    QSignalSpy invalid(form.editor, &DateEdit::invalidInput);

    form.editor->setFocus();
    // Selecting everything first makes the keystrokes replace "15.01.2023" rather than add to it.
    form.editor->lineEdit()->selectAll();
    QTest::keyClicks(form.editor->lineEdit(), QLatin1String(c.typed));
    // While typing, date() gives a date only once the text forms a whole valid date, and
    // dateEdited fires exactly in that case. For example, "01022024" already reads as 1 February
    // 2024 before the field is left.
    EXPECT_EQ(form.editor->date(), c.whileTyping);
    EXPECT_EQ(edited.count(), c.whileTyping.isValid() ? 1 : 0);

    // Leaving the field is what tidies the text, for example "1.2.2024" into "01.02.2024", and
    // what marks refused text.
    form.other->setFocus();
    const QString after = QLatin1String(c.afterLeaving);
    EXPECT_EQ(form.editor->text(), after) << "nothing typed is silently replaced";
    EXPECT_EQ(invalid.count(), c.refused ? 1 : 0);
    EXPECT_EQ(form.editor->hasInvalidInput(), c.refused);
    // After leaving, date() agrees with the static parse of whatever text is shown, so a refused
    // text gives an invalid date through both.
    EXPECT_EQ(form.editor->date(), DateEdit::parse(after));
    if (c.refused) {
        // The refusal message is the shown text followed by a fixed sentence. It is given both as
        // the editor's last notice and as the line edit's tooltip.
        const QString why = after + QStringLiteral(" geçerli bir tarih değil.");
        EXPECT_EQ(InputNotice::last(form.editor), why);
        EXPECT_EQ(form.editor->lineEdit()->toolTip(), why);
        EXPECT_EQ(changed.count(), 0) << "the last accepted date is not dropped without a word";
    }

    // Clearing takes the mark away with the text.
    form.editor->clearEntry();
    EXPECT_TRUE(form.editor->text().isEmpty());
    EXPECT_FALSE(form.editor->hasInvalidInput());
    EXPECT_TRUE(form.editor->lineEdit()->toolTip().isEmpty());
}

// Three accepted forms are covered: full dotted text, a single-digit day and month that are padded
// once the field is left, and eight bare digits read as ddMMyyyy.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateEditTyping,
    ::testing::Values(TypedDate{"12.05.2024", QDate(2024, 5, 12), "12.05.2024", false},
                      TypedDate{"1.2.2024", QDate(2024, 2, 1), "01.02.2024", false},
                      TypedDate{"01022024", QDate(2024, 2, 1), "01.02.2024", false},
                      TypedDate{"12.05.20", QDate(), "12.05.20", true},     // half-typed
                      TypedDate{"31.02.1990", QDate(), "31.02.1990", true}, // no such day
                      TypedDate{"1x2.5", QDate(), "12.5", true}));          // letters never get in

TEST_F(EditorTest, DateEditEmptiedByTheUserHasNoDate)
{
    Form<DateEdit> form;
    activate(form.window);
    form.editor->setDate(QDate(2023, 1, 15));
    QSignalSpy edited(form.editor, &DateEdit::dateEdited);
    form.editor->setFocus();
    form.editor->lineEdit()->selectAll();
    // Delete on a full selection empties the text; this is the only edit, so exactly one
    // dateEdited is expected.
    QTest::keyClick(form.editor->lineEdit(), Qt::Key_Delete);
    form.other->setFocus();
    EXPECT_TRUE(form.editor->isEmpty());
    EXPECT_FALSE(form.editor->date().isValid());
    ASSERT_EQ(edited.count(), 1);
    // The signal's argument is an invalid QDate, so listeners see "no date" rather than a stale
    // one.
    EXPECT_FALSE(edited.at(0).at(0).toDate().isValid());
}

TEST_F(EditorTest, DateEditPicksFromTheCalendarEvenWhereEnterNavigates)
{
    Form<DateEdit> form;
    // FocusNavigation is installed here to show that Return inside the calendar picks the day
    // instead of moving focus to the next control.
    FocusNavigation::install(&form.window);
    activate(form.window);
    QSignalSpy edited(form.editor, &DateEdit::dateEdited);

    form.editor->setFocus();
    QTest::keyClick(form.editor->lineEdit(), Qt::Key_F4);
    ASSERT_TRUE(form.editor->isCalendarVisible());
    form.editor->calendar()->setSelectedDate(QDate(2024, 3, 8));
    // The day grid is the QAbstractItemView inside QCalendarWidget. Return must go to that grid
    // itself to count as a choice.
    auto *days = form.editor->calendar()->findChild<QAbstractItemView *>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);

    EXPECT_FALSE(form.editor->isCalendarVisible());
    EXPECT_EQ(form.editor->text(), QStringLiteral("08.03.2024"));
    EXPECT_EQ(form.editor->date(), QDate(2024, 3, 8));
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(EditorTest, ADateTypedWhileTheCalendarIsOpenGoesIntoTheText)
{
    Form<DateEdit> form;
    activate(form.window);
    form.editor->setFocus();
    // The calendar is opened in code while the line edit has focus, so the first key lands on the
    // calendar.
    form.editor->showCalendar(); // as entering the field opens it on the person page
    ASSERT_TRUE(form.editor->isCalendarVisible());
    auto *days = form.editor->calendar()->findChild<QAbstractItemView *>();
    ASSERT_NE(days, nullptr);
    // The date the calendar shows is saved here so the final check can prove the typed digits did
    // not move it.
    const QDate shown = form.editor->calendar()->selectedDate();

    // The first key reaches the calendar; the rest go wherever the focus went.
    QTest::keyClick(days, '1');
    // The first digit must send focus back to the line edit and close the calendar. Otherwise the
    // remaining keys would go to the wrong widget, so the test stops here.
    ASSERT_EQ(QApplication::focusWidget(), form.editor->lineEdit());
    // The '1' already went into the text, so these keys complete "17.08.1979".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7.08.1979"));

    EXPECT_FALSE(form.editor->isCalendarVisible());
    EXPECT_EQ(form.editor->text(), QStringLiteral("17.08.1979"));
    EXPECT_EQ(form.editor->date(), QDate(1979, 8, 17));
    EXPECT_EQ(form.editor->calendar()->selectedDate(), shown) << "the keys did not page the calendar";
}

// ---------------------------------------------------------------- CurrencyEdit

TEST_F(EditorTest, CurrencyEditShowsTheFormatAndEditsThePlainNumber)
{
    Form<CurrencyEdit> form;
    // As the checks below show, the comma turns on thousands grouping, the two zeros after the
    // point set two decimals, and the trailing text becomes the suffix " TL".
    form.editor->setDisplayFormat(QStringLiteral(",0.00 TL"));
    EXPECT_EQ(form.editor->decimals(), 2);
    EXPECT_EQ(form.editor->suffix(), QStringLiteral(" TL"));
    activate(form.window);

    form.other->setFocus();
    // The value is set while unfocused, so it is shown formatted with Turkish separators, '.' for
    // groups and ',' for decimals. On focus the text switches to the bare number, "1234,5", with
    // no grouping, padding zeros or suffix.
    form.editor->setValue(1234.5);
    EXPECT_EQ(form.editor->text(), QStringLiteral("1.234,50 TL"));
    form.editor->setFocus();
    EXPECT_EQ(form.editor->text(), QStringLiteral("1234,5"));
    form.other->setFocus();
    EXPECT_EQ(form.editor->text(), QStringLiteral("1.234,50 TL"));

    // A negative amount keeps both its sign and its leading zero: -0.5 is shown as "-0,50 TL".
    form.editor->setValue(-0.5);
    EXPECT_EQ(form.editor->text(), QStringLiteral("-0,50 TL"));
    // "0 Km" has no comma and no decimals, so 12345.6 is rounded to 12346 and shown without
    // grouping.
    form.editor->setDisplayFormat(QStringLiteral("0 Km"));
    form.editor->setValue(12345.6);
    EXPECT_EQ(form.editor->text(), QStringLiteral("12346 Km"));
    form.editor->setDisplayFormat(QStringLiteral(",0.0 %"));
    // A Currency value is also accepted. fromUnits(185000) is shown as 18,5, and the parse checks
    // below give -12.25 for -122500, so one unit is a ten-thousandth.
    form.editor->setValue(QVariant::fromValue(Currency::fromUnits(185000)));
    EXPECT_EQ(form.editor->text(), QStringLiteral("18,5 %"));
    // clear leaves a null QVariant, not zero, so an emptied field is stored as no value.
    form.editor->clear();
    EXPECT_TRUE(form.editor->text().isEmpty());
    EXPECT_TRUE(form.editor->value().isNull());
}

TEST_F(EditorTest, CurrencyEditFormatsWithAPrefixAndANegativeSection)
{
    Form<CurrencyEdit> form;
    // The semicolon splits the format into a positive and a negative section. displayFormat
    // returns the string exactly as given.
    form.editor->setDisplayFormat(QStringLiteral("% ,0.00;-% ,0.00"));
    EXPECT_EQ(form.editor->displayFormat(), QStringLiteral("% ,0.00;-% ,0.00"));
    form.editor->setValue(1234.5);
    EXPECT_EQ(form.editor->text(), QStringLiteral("% 1.234,50"));
    form.editor->setValue(-12.25);
    EXPECT_EQ(form.editor->text(), QStringLiteral("-% 12,25"));
    // parse reverses the formatting: it drops the section's prefix and reads the grouped Turkish
    // number. "-% 12,25" gives -12.25, which is -122500 units.
    EXPECT_EQ(form.editor->parse(QStringLiteral("-% 12,25")), Currency::fromUnits(-122500));
    EXPECT_EQ(form.editor->parse(QStringLiteral("% 1.234,50")), Currency::fromUnits(12345000));
    form.editor->setDisplayFormat(QStringLiteral(",0.00 Km;-,0.00 Km"));
    form.editor->setValue(-720);
    EXPECT_EQ(form.editor->text(), QStringLiteral("-720,00 Km"));
}

// An empty value means a null value is expected. sql is the text sqlNumber returns, with '.' as
// the decimal point and no grouping.
struct TypedAmount
{
    const char *typed;
    std::optional<double> value;
    const char *sql;
    const char *shown; // once the editor is left
};

void PrintTo(const TypedAmount &c, std::ostream *os)
{
    *os << '"' << c.typed << '"';
}

class CurrencyEditTyping : public EditorTest, public ::testing::WithParamInterface<TypedAmount>
{
};

TEST_P(CurrencyEditTyping, ReadsTurkishAndSqlNumbers)
{
    const TypedAmount &c = GetParam();
    Form<CurrencyEdit> form;
    // Only the suffix is set. The shown results use two decimals, and "0,125" is stored as 0.13,
    // so the default rounds both the value and its display to two places.
    form.editor->setSuffix(QStringLiteral(" TL"));
    activate(form.window);
    // A starting value of 7 lets the empty case show the step from a value to null, and ensures at
    // least one valueEdited.
    form.editor->setValue(7);
    QSignalSpy edited(form.editor, &CurrencyEdit::valueEdited);

    form.editor->setFocus();
    form.editor->selectAll();
    // An empty case cannot be typed, so the selection is deleted instead. Typing nothing would
    // leave "7" in place.
    if (*c.typed)
        QTest::keyClicks(form.editor, QLatin1String(c.typed));
    else
        QTest::keyClick(form.editor, Qt::Key_Delete);
    // While the field has focus the text stays exactly as typed; any reformatting waits until
    // focus leaves.
    EXPECT_EQ(form.editor->text(), QLatin1String(c.typed)); // as typed while editing
    form.other->setFocus();

    if (c.value)
        EXPECT_DOUBLE_EQ(form.editor->value().toDouble(), *c.value);
    else
        EXPECT_TRUE(form.editor->value().isNull());
    EXPECT_EQ(form.editor->sqlNumber(), QLatin1String(c.sql));
    EXPECT_EQ(form.editor->text(), QLatin1String(c.shown));
    // Each keystroke can emit valueEdited, so only a lower bound is checked.
    EXPECT_GE(edited.count(), 1);
}

// A dot is read as a group separator when three digits follow it and as a decimal point otherwise:
// "1.234" is 1234, but "1234.5" is 1234.5. "1.250.000" shows that several groups are read too.
INSTANTIATE_TEST_SUITE_P(Amounts, CurrencyEditTyping,
                         ::testing::Values(TypedAmount{"1.234,5", 1234.5, "1234.5", "1.234,50 TL"},
                                           TypedAmount{"1234,5", 1234.5, "1234.5", "1.234,50 TL"},
                                           TypedAmount{"1234.5", 1234.5, "1234.5", "1.234,50 TL"},
                                           TypedAmount{"-3", -3.0, "-3", "-3,00 TL"},
                                           TypedAmount{"0,25", 0.25, "0.25", "0,25 TL"},
                                           TypedAmount{"1.234", 1234.0, "1234", "1.234,00 TL"},
                                           TypedAmount{"0,125", 0.13, "0.13", "0,13 TL"},
                                           TypedAmount{"1.250.000", 1250000.0, "1250000", "1.250.000,00 TL"},
                                           TypedAmount{"", std::nullopt, "", ""}));

// Codes such as a tax or postal number kept in number columns: the zeros in front are
// shown again, while editing too; the value, and so what is stored, is the number.
struct PaddedCode
{
    // Used as the gtest name of each case, so each value must be a valid identifier.
    const char *ad;
    int width;
    const char *typed;
    qint64 value;
    const char *shown; // once left, and when focused again
};

void PrintTo(const PaddedCode &c, std::ostream *os)
{
    *os << c.ad;
}

class CurrencyEditZeroPadding : public EditorTest, public ::testing::WithParamInterface<PaddedCode>
{
};

TEST_P(CurrencyEditZeroPadding, ShowsTheLeadingZerosOfACode)
{
    const PaddedCode &c = GetParam();
    Form<CurrencyEdit> form;
    // With no decimals and no grouping the value is plain digits, which the padded width then
    // fills with leading zeros.
    form.editor->setDecimals(0);
    form.editor->setGrouping(false);
    form.editor->setZeroPaddedWidth(c.width);
    activate(form.window);

    form.editor->setFocus();
    QTest::keyClicks(form.editor, QLatin1String(c.typed));
    EXPECT_EQ(form.editor->text(), QLatin1String(c.typed));
    form.other->setFocus();
    // Only the number is handed to SQL: "06510" gives 6510, without its zero.
    EXPECT_EQ(form.editor->sqlNumber(), QString::number(c.value));
    EXPECT_EQ(form.editor->text(), QLatin1String(c.shown));
    form.editor->setFocus();
    // The padding stays on focus as well, so the code is edited as shown.
    EXPECT_EQ(form.editor->text(), QLatin1String(c.shown));
    form.other->setFocus();

    // Read back from a column that dropped the zeros.
    form.editor->clear();
    form.editor->setValue(QVariant(qlonglong(c.value)));
    EXPECT_EQ(form.editor->text(), QLatin1String(c.shown));
}

// The fourth case is longer than its width and is left unchanged; the last, with width 0, shows
// the bare number 6510.
INSTANTIATE_TEST_SUITE_P(
    Codes, CurrencyEditZeroPadding,
    ::testing::Values(PaddedCode{"VergiNoWithALeadingZero", 10, "0150015264", 150015264, "0150015264"},
                      PaddedCode{"VergiNoOfTenDigits", 10, "1234567890", 1234567890, "1234567890"},
                      PaddedCode{"TcKimlikNoLongerThanTheWidth", 10, "12345678901", 12345678901LL,
                                 "12345678901"},
                      PaddedCode{"PostaKoduOfAnkara", 5, "06510", 6510, "06510"},
                      PaddedCode{"PostaKoduOfIstanbul", 5, "34710", 34710, "34710"},
                      PaddedCode{"NoWidthShowsTheNumber", 0, "06510", 6510, "6510"}),
    [](const auto &info) { return std::string(info.param.ad); });

TEST_F(EditorTest, ZeroPaddedTextFillsOnlyShortDigitTexts)
{
    // Only texts made wholly of digits and shorter than the width are filled. A sign or a decimal
    // comma leaves the text alone, an empty text stays empty rather than becoming "00000", and
    // width 0 changes nothing.
    EXPECT_EQ(zeroPadded(QStringLiteral("6510"), 5), QStringLiteral("06510"));
    EXPECT_EQ(zeroPadded(QStringLiteral("123456"), 5), QStringLiteral("123456"));
    EXPECT_EQ(zeroPadded(QString(), 5), QString());
    EXPECT_EQ(zeroPadded(QStringLiteral("-12"), 5), QStringLiteral("-12"));
    EXPECT_EQ(zeroPadded(QStringLiteral("12,5"), 5), QStringLiteral("12,5"));
    EXPECT_EQ(zeroPadded(QStringLiteral("6510"), 0), QStringLiteral("6510"));
}

TEST_F(EditorTest, CurrencyEditPastedTurkishAmountGivesAnSqlNumber)
{
    Form<CurrencyEdit> form;
    activate(form.window);
    form.editor->setFocus();
    // The clipboard is shared application state, so it is cleared at the end to keep it from
    // leaking into later tests.
    QApplication::clipboard()->setText(QStringLiteral("1.234,5"));
    form.editor->paste();
    EXPECT_EQ(form.editor->sqlNumber(), QStringLiteral("1234.5"));
    QApplication::clipboard()->setText(QStringLiteral("12abc"));
    form.editor->selectAll();
    // With the whole text selected, a paste that is not a number is refused as a whole, so the
    // earlier 1234.5 survives.
    form.editor->paste(); // refused: the amount stays
    EXPECT_EQ(form.editor->sqlNumber(), QStringLiteral("1234.5"));
    QApplication::clipboard()->clear();
}

// ---------------------------------------------------------------- SpinEdit

TEST_F(EditorTest, SpinEditCanBeEmptyAndKeepsToItsRange)
{
    Form<SpinEdit> form;
    form.editor->setRange(1, 100);
    activate(form.window);
    // An empty SpinEdit has no value: the optional is empty and the variant form is a null
    // QVariant, which stores as no value.
    EXPECT_FALSE(form.editor->value().has_value());
    EXPECT_TRUE(form.editor->variantValue().isNull());
    QSignalSpy edited(form.editor, &SpinEdit::valueEdited);

    form.editor->setFocus();
    // A key that would take the text past the maximum is refused without emitting anything. The
    // '0' here is that key, so only three edits come from typing and deleting.
    QTest::keyClicks(form.editor, QStringLiteral("150")); // the 0 would leave the range
    EXPECT_EQ(form.editor->text(), QStringLiteral("15"));
    EXPECT_EQ(form.editor->value(), std::optional<qint64>(15));
    form.editor->selectAll();
    QTest::keyClick(form.editor, Qt::Key_Delete);
    EXPECT_FALSE(form.editor->value().has_value());
    // Up from an empty field steps to the minimum of the range, 1.
    QTest::keyClick(form.editor, Qt::Key_Up);
    EXPECT_EQ(form.editor->value(), std::optional<qint64>(1));
    EXPECT_EQ(edited.count(), 4); // 1, 15, empty, 1

    // Values set in code are clamped to the range, 500 down to 100. Neither this nor clear counts
    // as a user edit, so the count stays at 4.
    form.editor->setValue(500);
    EXPECT_EQ(form.editor->text(), QStringLiteral("100"));
    form.editor->clear();
    EXPECT_TRUE(form.editor->text().isEmpty());
    EXPECT_EQ(edited.count(), 4);
}

// ---------------------------------------------------------------- ButtonEdit, HyperlinkEdit

TEST_F(EditorTest, ButtonEditReportsItsButtons)
{
    Form<ButtonEdit> form;
    // addButton returns the new button's index in the order buttons are added; the second button
    // sits on the left.
    EXPECT_EQ(form.editor->addButton(QStringLiteral("...")), 0);
    EXPECT_EQ(form.editor->addButton(QStringLiteral("x"), QIcon(), Qt::AlignLeft), 1);
    activate(form.window);
    QSignalSpy clicked(form.editor, &ButtonEdit::buttonClicked);

    QTest::mouseClick(form.editor->button(0), Qt::LeftButton);
    // The default button is shown in bold and is the one F4 triggers, so the second signal carries
    // index 1.
    form.editor->setDefaultButton(1);
    EXPECT_TRUE(form.editor->button(1)->font().bold());
    form.editor->setFocus();
    QTest::keyClick(form.editor, Qt::Key_F4);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 1);

    // The text keeps clear of the buttons, which never take the focus.
    EXPECT_GE(form.editor->textMargins().right(), form.editor->button(0)->width());
    EXPECT_GE(form.editor->textMargins().left(), form.editor->button(1)->width());
    EXPECT_EQ(form.editor->button(0)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form.editor->button(0)->geometry().right(),
              form.editor->width() - 1 - form.editor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

TEST_F(EditorTest, AnIconButtonTakesNoClicksMeantForTheText)
{
    // Padding of 60 px on each side would make the tool button more than 120 px wide. The
    // width-at-most-height check shows that an icon button ignores that padding.
    Form<ButtonEdit> form;
    // Tool buttons padded by a skin's style sheet: drawn only when hovered, so any
    // extra width would silently catch clicks on the text.
    form.window.setStyleSheet(QStringLiteral("QToolButton { padding-left: 60px; padding-right: 60px; }"));
    form.editor->addButton(QStringLiteral("▾"), form.editor->style()->standardIcon(QStyle::SP_ArrowDown));
    form.window.resize(300, 80);
    activate(form.window);
    QToolButton *button = form.editor->button(0);
    EXPECT_LE(button->width(), button->height());
    QSignalSpy clicked(form.editor, &ButtonEdit::buttonClicked);
    // This click at three quarters of the width would land on a widened button near the right
    // edge, so no buttonClicked may follow.
    QTest::mouseClick(form.editor, Qt::LeftButton, {}, QPoint(form.editor->width() * 3 / 4, form.editor->height() / 2));
    EXPECT_EQ(clicked.count(), 0);

    // A captioned button keeps the room its caption needs.
    form.editor->addButton(QStringLiteral("Ekle"));
    QToolButton *caption = form.editor->button(1);
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(QStringLiteral("Ekle")));
}

TEST_F(EditorTest, HyperlinkEditOpensItsAddressOnCtrlClick)
{
    const struct
    {
        const char *text;
        const char *url;
    } addresses[] = {{"www.ornek.com.tr", "http://www.ornek.com.tr"},
                     {"servis@ornek.com.tr", "mailto:servis@ornek.com.tr"},
                     {"https://ornek.com.tr/destek", "https://ornek.com.tr/destek"},
                     {" ", ""}};
    for (const auto &address : addresses)
        EXPECT_EQ(HyperlinkEdit::urlFromText(QLatin1String(address.text)).toString(),
                  QLatin1String(address.url))
            << address.text;

    Form<HyperlinkEdit> form;
    // Links are not opened here, so the test checks only the signal and starts no outside program.
    form.editor->setOpensLinks(false);
    form.editor->setText(QStringLiteral("www.ornek.com.tr"));
    activate(form.window);
    QSignalSpy activated(form.editor, &HyperlinkEdit::linkActivated);
    // A plain click only places the cursor; Ctrl+click emits linkActivated with the address
    // urlFromText derives.
    QTest::mouseClick(form.editor, Qt::LeftButton);
    EXPECT_EQ(activated.count(), 0);
    QTest::mouseClick(form.editor, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toUrl(), QUrl(QStringLiteral("http://www.ornek.com.tr")));
    EXPECT_TRUE(form.editor->font().underline());
}

// ---------------------------------------------------------------- RadioGroup

TEST_F(EditorTest, RadioGroupGoesBackToNoChoice)
{
    RadioGroup group(QStringLiteral("Tür"));
    group.setItems({QStringLiteral("Kurumsal"), QStringLiteral("Bireysel"), QStringLiteral("Bayi")});
    QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);
    QSignalSpy edited(&group, &RadioGroup::itemIndexEdited);
    // A group with items but no choice reports -1.
    EXPECT_EQ(group.itemIndex(), -1);

    group.setItemIndex(1);
    EXPECT_TRUE(group.button(1)->isChecked());
    // Going back to -1 unchecks every button. Both changes come from code, so itemIndexChanged
    // fires twice and itemIndexEdited not at all.
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    for (int i = 0; i < group.count(); ++i)
        EXPECT_FALSE(group.button(i)->isChecked()) << i;
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(edited.count(), 0);

    group.button(2)->click();
    // Clicking the button that is already checked emits nothing, so only one edit is recorded,
    // carrying index 2.
    group.button(2)->click(); // already chosen: nothing new
    EXPECT_EQ(group.itemIndex(), 2);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toInt(), 2);

    // Once read-only, a mouse click leaves the choice at 2.
    group.setReadOnly(true);
    QTest::mouseClick(group.button(0), Qt::LeftButton);
    EXPECT_EQ(group.itemIndex(), 2);
}

// ---------------------------------------------------------------- LookupComboBox

class LookupTest : public EditorTest
{
protected:
    // One database serves the whole suite. Tests that change its rows must put them back so later
    // tests still find 81 provinces.
    static void SetUpTestSuite() { database = new TestDatabase(); }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    // Each test gets a fresh connection, data set, window and combo. The count check makes a
    // changed database fail at once instead of in a later check.
    void SetUp() override
    {
        connection.setParams(database->params());
        connection.connect();
        provinces.setConnection(&connection);
        provinces.setSql(QStringLiteral("SELECT * FROM KOD_IL_ILCE where Parent_id=-1"));
        provinces.open();
        ASSERT_EQ(provinces.recordCount(), 81);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(other);
        combo->setListSource(&provinces);
        combo->setKeyField(QStringLiteral("ID"));
        combo->setListFields({QStringLiteral("AD")});
    }
    // The window is still alive when the base check runs, because members are destroyed only after
    // TearDown. It is hidden first so it is not reported as left open.
    void TearDown() override
    {
        window.hide();
        EditorTest::TearDown();
    }

    static TestDatabase *database;
    // In reverse declaration order the window, and the combo inside it, is destroyed before
    // provinces and connection. The combo therefore never holds a destroyed list source.
    SqlConnection connection;
    DataSet provinces;
    QWidget window;
    LookupComboBox *combo = new LookupComboBox(&window);
    QLineEdit *other = new QLineEdit(&window);
};

TestDatabase *LookupTest::database = nullptr;

TEST_F(LookupTest, ChoosingInThePopupGivesTheKeyAndClosesUp)
{
    activate(window);
    QSignalSpy edited(combo, &LookupComboBox::editValueEdited);
    QSignalSpy closedUp(combo, &LookupComboBox::closeUp);
    EXPECT_TRUE(combo->text().isEmpty());
    EXPECT_TRUE(combo->editValue().isNull());

    combo->showPopup();
    // rowOfKey maps a key to its row in the combo's model, so the test can choose by key.
    const int row = combo->rowOfKey(34);
    ASSERT_GE(row, 0);
    combo->view()->setCurrentIndex(combo->model()->index(row, combo->modelColumn()));
    // Return on the popup's view commits the row: one editValueEdited, one closeUp, and the view
    // hidden.
    QTest::keyClick(combo->view(), Qt::Key_Return);

    EXPECT_EQ(combo->editValue(), QVariant(34));
    EXPECT_EQ(combo->text(), QStringLiteral("İstanbul"));
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(closedUp.count(), 1);
    EXPECT_FALSE(combo->view()->isVisible());
}

struct TypeAhead
{
    // UTF-16 literals let the cases hold Turkish letters that Latin-1 cannot.
    const char16_t *typed;
    std::optional<int> key;
    const char16_t *shown; // after leaving the box
};

void PrintTo(const TypeAhead &c, std::ostream *os)
{
    *os << '"' << QString::fromUtf16(c.typed).toStdString() << '"';
}

class LookupTypeAhead : public LookupTest, public ::testing::WithParamInterface<TypeAhead>
{
};

TEST_P(LookupTypeAhead, FollowsTurkishCaseRules)
{
    const TypeAhead &c = GetParam();
    activate(window);
    combo->setFocus();
    typeText(combo, QString::fromUtf16(c.typed));
    // A case with no key expects no match, which leaves the value null and the text empty.
    if (c.key)
        EXPECT_EQ(combo->editValue(), QVariant(*c.key));
    else
        EXPECT_TRUE(combo->editValue().isNull());
    EXPECT_EQ(combo->text(), QString::fromUtf16(c.shown));
    other->setFocus();
    // After focus leaves, the line edit shows the same text as during typing.
    EXPECT_EQ(combo->lineEdit()->text(), QString::fromUtf16(c.shown));
}

// Lower-case 'i' finds the dotted capital in "İzmir", 'ı' finds the dotless 'I' of "Iğdır", and
// capital 'I' finds "Isparta". "isp" matches nothing because dotted 'i' does not match the dotless
// 'I'.
INSTANTIATE_TEST_SUITE_P(Provinces, LookupTypeAhead,
                         ::testing::Values(TypeAhead{u"izm", 35, u"İzmir"},
                                           TypeAhead{u"İST", 34, u"İstanbul"}, TypeAhead{u"ığ", 76, u"Iğdır"},
                                           TypeAhead{u"IS", 32, u"Isparta"},
                                           TypeAhead{u"isp", std::nullopt, u""},
                                           TypeAhead{u"ank", 6, u"Ankara"}));

TEST_F(LookupTest, TypeAheadCompletesInlineAndBackspaceDoesNot)
{
    activate(window);
    combo->setFocus();
    typeText(combo, QStringLiteral("izm"));
    // The rest of the matched name is filled in and selected. Here "izm" becomes "İzmir" with "ir"
    // selected, so further typing replaces it.
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("İzmir"));
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("ir"));
    // Backspace removes only the selected completion. The text is left as "İzm" and the key stays
    // 35.
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("İzm"));
    EXPECT_EQ(combo->editValue(), QVariant(35));
}

TEST_F(LookupTest, SetEditValueAndClear)
{
    QSignalSpy changed(combo, &LookupComboBox::editValueChanged);
    QSignalSpy edited(combo, &LookupComboBox::editValueEdited);
    combo->setEditValue(6);
    EXPECT_EQ(combo->text(), QStringLiteral("Ankara"));
    EXPECT_EQ(combo->editValue(), QVariant(6));
    // An unknown key clears both value and text rather than keeping the previous choice.
    combo->setEditValue(9999);
    EXPECT_TRUE(combo->editValue().isNull());
    EXPECT_TRUE(combo->text().isEmpty());
    combo->setEditValue(6);
    combo->clear();
    EXPECT_TRUE(combo->text().isEmpty());
    EXPECT_TRUE(combo->editValue().isNull());
    EXPECT_EQ(combo->count(), 81);
    // Four changes: 6, null for 9999, 6 again, and null from clear. None was made by the user, and
    // clear leaves all 81 items in the list.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(edited.count(), 0);
}

TEST_F(LookupTest, FollowsARefreshOfTheList)
{
    combo->setEditValue(34);
    QSignalSpy changed(combo, &LookupComboBox::editValueChanged);

    // One province is renamed and another is moved out of the list, since only Parent_id -1 rows
    // are selected. Because the key is unchanged, no change is signalled.
    connection.execute(QStringLiteral("UPDATE KOD_IL_ILCE SET AD = 'İstanbul (Merkez)' WHERE ID = 34"));
    connection.execute(QStringLiteral("UPDATE KOD_IL_ILCE SET PARENT_ID = 0 WHERE ID = 1"));
    provinces.refresh();
    EXPECT_EQ(combo->count(), 80);
    EXPECT_EQ(combo->editValue(), QVariant(34));
    EXPECT_EQ(combo->text(), QStringLiteral("İstanbul (Merkez)"));
    EXPECT_EQ(changed.count(), 0);

    // When the chosen row itself leaves the list, the value drops to null with one change signal.
    connection.execute(QStringLiteral("UPDATE KOD_IL_ILCE SET PARENT_ID = 0 WHERE ID = 34"));
    provinces.refresh();
    EXPECT_TRUE(combo->editValue().isNull());
    EXPECT_TRUE(combo->text().isEmpty());
    EXPECT_EQ(changed.count(), 1);

    // This puts both rows back for the rest of the suite. The test has only EXPECT checks, so this
    // line always runs.
    connection.execute(QStringLiteral(
        "UPDATE KOD_IL_ILCE SET PARENT_ID = -1, AD = IIF(ID = 34, 'İstanbul', AD) WHERE ID IN (1, 34)"));
}

TEST_F(LookupTest, ANarrowBoxShowsEveryNameWholeInItsListAndFromItsStartWhenLeft)
{
    // The box is far narrower than most names, so the popup must grow wider than the box for every
    // name to fit its viewport.
    combo->setFixedWidth(70);
    activate(window);
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    ASSERT_TRUE(list->isVisible());
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < combo->count(); ++row) {
        const QString name = combo->itemText(row);
        EXPECT_LE(metrics.horizontalAdvance(name), list->viewport()->width()) << name.toStdString();
    }
    const int row = combo->rowOfKey(46);
    ASSERT_GE(row, 0);
    list->setCurrentIndex(combo->model()->index(row, combo->modelColumn()));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(combo->text(), QStringLiteral("Kahramanmaraş"));

    other->setFocus();
    // Focus may move asynchronously, so the test waits for it before reading the cursor position.
    QTRY_VERIFY(other->hasFocus());
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0) << "the start of the name is in view";
}

TEST_F(LookupTest, ASortedListChoosesNothingUntilTheUserChoosesAlsoAfterARefresh)
{
    // Sorting must not pick a first row by itself, neither now nor after the list is refreshed.
    combo->setSorted(true);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->text().isEmpty()) << combo->currentText().toStdString();
    EXPECT_TRUE(combo->editValue().isNull());

    provinces.refresh();
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->currentText().isEmpty()) << combo->currentText().toStdString();
    EXPECT_TRUE(combo->editValue().isNull());

    combo->setEditValue(35);
    provinces.refresh();
    EXPECT_EQ(combo->text(), QStringLiteral("İzmir")) << "a chosen row stays chosen";
}

TEST_F(LookupTest, SeveralListColumnsGiveACaptionedPopup)
{
    // Two captioned columns turn the popup into a QTableView with a header. The text still comes
    // from the first column, AD.
    combo->setListColumns(
        {{QStringLiteral("AD"), QStringLiteral("İl")}, {QStringLiteral("ID"), QStringLiteral("Plaka")}});
    auto *table = qobject_cast<QTableView *>(combo->view());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(combo->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Plaka"));
    combo->setEditValue(35);
    EXPECT_EQ(combo->text(), QStringLiteral("İzmir"));
    activate(window);
    combo->showPopup();
    EXPECT_TRUE(table->isVisible());
    // The popup is at least as wide as its header, so no column is clipped.
    EXPECT_GE(table->width(), table->horizontalHeader()->length());
    // The popup is closed before the test ends, since the fixture checks for anything left open.
    combo->hidePopup();
}

// ---------------------------------------------------------------- FocusNavigation

TEST_F(EditorTest, EnterMovesThroughTheWindowAndNeverReachesTheEditor)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    auto *memo = new QPlainTextEdit(&window);
    auto *last = new QLineEdit(&window);
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second),
                       static_cast<QWidget *>(memo), static_cast<QWidget *>(last)})
        layout->addWidget(w);
    FocusNavigation::install(&window);
    // Installing twice must not double the handling; otherwise one Return would skip two controls.
    FocusNavigation::install(&window); // once is enough
    activate(window);
    first->setFocus();
    // The text is set only after installing, so any Return that reached the memo would show up as
    // a changed text.
    memo->setPlainText(QStringLiteral("not"));

    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget *focus;
    };
    // Focus starts on first. Return and keypad Enter move forward, Shift+Return moves back and
    // Ctrl+Return also moves forward: second, memo, last, memo, second, memo, last.
    const Step steps[] = {
        {Qt::Key_Return, Qt::NoModifier, second},    {Qt::Key_Enter, Qt::KeypadModifier, memo},
        {Qt::Key_Return, Qt::NoModifier, last},      {Qt::Key_Return, Qt::ShiftModifier, memo},
        {Qt::Key_Return, Qt::ShiftModifier, second}, {Qt::Key_Return, Qt::ControlModifier, memo},
        {Qt::Key_Return, Qt::ControlModifier, last},
    };
    for (const Step &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), step.focus) << step.focus->metaObject()->className();
    }
    // The memo received Return three times, yet its text is unchanged, so no newline ever reached
    // it.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("not"));
}

} // namespace
