// The routines every screen calls, and the record operations of the main
// window, on the real program over a fresh database.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "controls/widgets/DataTree.h"
#include "staff/ufrmGenel.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class Ortak : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
    }
    // QVariant::toInt gives 0 for a null or non-numeric result.
    int count(const QString &sql) { return program.dmGenel->con.scalar(sql).toInt(); }

    // Declared before program, so it is constructed first and destroyed last.
    TestSeams seams;
    TestProgram program;
};

// make returns a parentless editor that the test takes ownership of. expected is the exact SQL
// text that GetSqlDegeri must return.
struct SqlValueCase
{
    const char *name;
    std::function<QWidget *()> make;
    const char *expected;
};

void PrintTo(const SqlValueCase &c, std::ostream *os)
{
    *os << c.name;
}

class SqlValue : public Ortak, public ::testing::WithParamInterface<SqlValueCase>
{
};

TEST_P(SqlValue, OfEachEditorKind)
{
    // The editor has no parent, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QWidget> editor(GetParam().make());
    EXPECT_EQ(GetSqlDegeri(editor.get()), QString::fromUtf8(GetParam().expected));
}

// Returns a parentless TextEdit that the caller owns.
TextEdit *text(const QString &value)
{
    auto *edit = new TextEdit;
    edit->setText(value);
    return edit;
}

CurrencyEdit *number(const QString &typed)
{
    auto *edit = new CurrencyEdit;
    // Typing goes through the editor's key handling, so its acceptance and conversion rules apply.
    // For example, "1.234,5" (Turkish grouping dot and decimal comma) becomes 1234.5.
    QTest::keyClicks(edit, typed); // as typed or pasted by the user
    return edit;
}

// Text is quoted with each single quote doubled, so "O'Neil" becomes 'O''Neil' and the injection
// string stays one literal. Surrounding spaces are kept, but an all-blank text gives Null. A check
// box gives 0 or 1, a date gives 'dd.MM.yyyy', and an empty date or number gives Null. A memo and
// a data-bound edit give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SqlValue,
    ::testing::Values(
        SqlValueCase{"TextQuoted", [] { return text(QStringLiteral("O'Neil")); }, "'O''Neil'"},
        SqlValueCase{"TextUntrimmed", [] { return text(QStringLiteral(" a ")); }, "' a '"},
        SqlValueCase{"TextBlank", [] { return text(QStringLiteral("   ")); }, "Null"},
        SqlValueCase{"TextInjection", [] { return text(QStringLiteral("'); DELETE FROM MUSTERI; --")); },
                     "'''); DELETE FROM MUSTERI; --'"},
        SqlValueCase{"CheckOff", [] { return new CheckBox; }, "0"},
        SqlValueCase{"CheckOn",
                     [] {
                         auto *box = new CheckBox;
                         box->setChecked(true);
                         return box;
                     },
                     "1"},
        SqlValueCase{"DateEmpty", [] { return new DateEdit; }, "Null"},
        SqlValueCase{"Date",
                     [] {
                         auto *date = new DateEdit;
                         date->setDate(QDate(2014, 12, 25));
                         return date;
                     },
                     "'25.12.2014'"},
        SqlValueCase{"NumberTurkish", [] { return number(QStringLiteral("1.234,5")); }, "1234.5"},
        SqlValueCase{"NumberNegative", [] { return number(QStringLiteral("-3")); }, "-3"},
        SqlValueCase{"NumberEmpty", [] { return number(QString()); }, "Null"},
        SqlValueCase{"Memo", [] { return new MemoEdit; }, ""},
        SqlValueCase{"DataBound", [] { return new DbTextEdit; }, ""}),
    [](const ::testing::TestParamInfo<SqlValueCase> &info) { return std::string(info.param.name); });

// With the province list as source and ID as the key, the SQL value is the key itself; after
// clear() it is Null.
TEST_F(Ortak, LookupGivesItsKeyOrNull)
{
    LookupComboBox lookup;
    program.dmKod->qryIl.open();
    lookup.setListSource(&program.dmKod->qryIl);
    lookup.setKeyField(QStringLiteral("ID"));
    lookup.setListFields({QStringLiteral("AD")});
    lookup.setEditValue(34);
    EXPECT_EQ(GetSqlDegeri(&lookup), QStringLiteral("34"));
    lookup.clear();
    EXPECT_EQ(GetSqlDegeri(&lookup), QStringLiteral("Null"));
}

TEST_F(Ortak, TypedTextIsStoredExactlyAndChangesNothingElse)
{
    const int customers = count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI"));
    const QStringList typed{QStringLiteral("O'Neil"), QStringLiteral("'); DELETE FROM MUSTERI; --"),
                            QStringLiteral("'"), QStringLiteral("Çağrı \"Şube\" ;")};
    for (const QString &value : typed) {
        TextEdit edit;
        edit.setText(value);
        // Each text reaches the database only through GetSqlDegeri's quoting, inside a hand-built
        // INSERT.
        ASSERT_TRUE(GetSqlCalistir(QStringLiteral("INSERT INTO KOD_KARGO(AD, TELEFONU, VARIS_SURESI, ACIKLAMA) VALUES (")
                                   + GetSqlDegeri(&edit) + QStringLiteral(", Null, Null, Null)")));
    }
    for (const QString &value : typed) {
        // The check binds each value as a parameter, so it does not rely on the quoting under
        // test. Each text must come back exactly once, and the customer count must not change
        // after the DELETE text was stored.
        EXPECT_EQ(program.dmGenel->con.scalar(QStringLiteral("SELECT COUNT(*) FROM KOD_KARGO WHERE AD = ?"), {value}).toInt(), 1)
            << value.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")), customers);
}

TEST_F(Ortak, NumbersAndKeysAreCheckedBeforeTheyEnterAStatement)
{
    // SqlTamSayi gives an integer as text and an empty string as Null; text that is not an integer
    // throws. SqlSayi accepts only a dot as the decimal separator, so "12,5" throws.
    EXPECT_EQ(SqlTamSayi(34), QStringLiteral("34"));
    EXPECT_EQ(SqlTamSayi(QString()), QStringLiteral("Null"));
    EXPECT_ANY_THROW(SqlTamSayi(QStringLiteral("1; DROP TABLE MUSTERI")));
    EXPECT_EQ(SqlSayi(QStringLiteral("12.5")), QStringLiteral("12.5"));
    EXPECT_ANY_THROW(SqlSayi(QStringLiteral("12,5")));
}

TEST_F(Ortak, StatementsRefreshTheirListOrReportFailure)
{
    DataSet &kargo = program.dmKod->qryKodKargo;
    kargo.open();
    const int before = kargo.recordCount();
    // On success the list passed in is read again, so it grows by one. A statement naming a
    // missing column returns false, leaves the list as it was and shows no dialog.
    EXPECT_TRUE(GetSqlCalistir(QStringLiteral("INSERT INTO KOD_KARGO(AD, TELEFONU, VARIS_SURESI, ACIKLAMA) VALUES "
                                              "('Yeni Kargo', Null, 2, Null)"),
                               &kargo));
    EXPECT_EQ(kargo.recordCount(), before + 1);
    EXPECT_FALSE(GetSqlCalistir(QStringLiteral("INSERT INTO KOD_KARGO(YOK_BOYLE) VALUES (1)"), &kargo));
    EXPECT_EQ(kargo.recordCount(), before + 1);
    EXPECT_TRUE(TaskDialog::history().isEmpty()) << "the routine itself shows nothing";

    // A closed list passed to GetSqlCalistir is opened after the statement runs.
    DataSet &banka = program.dmKod->qryBanka;
    EXPECT_FALSE(banka.isActive());
    EXPECT_TRUE(GetSqlCalistir(QStringLiteral("UPDATE KOD_BANKA SET AKTIF = 1 WHERE ID = 1"), &banka));
    EXPECT_TRUE(banka.isActive()) << "a closed list is opened";
}

struct MoneyCase
{
    const char *name;
    double value;
    const char *text;
};

void PrintTo(const MoneyCase &c, std::ostream *os)
{
    *os << c.name;
}

// Uses no program fixture: GetParaFormat is checked on values alone.
class MoneyText : public ::testing::TestWithParam<MoneyCase>
{
};

// The decimal the double stands for is rounded, half away from zero: 1.005 is 1,01 TL
// although its binary value lies a little below 1.005.
TEST_P(MoneyText, RoundsTheDecimalHalfAwayFromZero)
{
    EXPECT_EQ(GetParaFormat(GetParam().value), QString::fromUtf8(GetParam().text));
}

// The cases pin dot grouping and a comma for the two decimals, with " TL" appended. -0.001 rounds
// to zero and shows no minus sign. 999999.995 carries into a seventh digit and a new group. 0.1 +
// 0.2 shows 0,30. 1e18 prints every digit grouped.
INSTANTIATE_TEST_SUITE_P(
    Values, MoneyText,
    ::testing::Values(MoneyCase{"grouped", 1234.5, "1.234,50 TL"},
                      MoneyCase{"negative_whole", -3, "-3,00 TL"}, MoneyCase{"zero", 0, "0,00 TL"},
                      MoneyCase{"negative_rounded", -1234.567, "-1.234,57 TL"},
                      MoneyCase{"rounds_to_zero", -0.001, "0,00 TL"},
                      MoneyCase{"one_and_a_half_cent", 1.005, "1,01 TL"},
                      MoneyCase{"twenty_eight_and_a_half", 0.285, "0,29 TL"},
                      MoneyCase{"two_sixty_seven_and_a_half", 2.675, "2,68 TL"},
                      MoneyCase{"negative_half_cent", -0.005, "-0,01 TL"},
                      MoneyCase{"millions_half_cent", 1234567.895, "1.234.567,90 TL"},
                      MoneyCase{"carry_into_a_new_group", 999999.995, "1.000.000,00 TL"},
                      MoneyCase{"sum_of_tenths", 0.1 + 0.2, "0,30 TL"},
                      MoneyCase{"beyond_fifteen_digits", 1e18, "1.000.000.000.000.000.000,00 TL"}),
    [](const ::testing::TestParamInfo<MoneyCase> &info) { return std::string(info.param.name); });

// One editor of each kind in a panel, filled as a user would; clearing the panel must empty
// its text and its value alike, so the next statement built from it stores Null.
struct ClearCase
{
    const char *name;
    // fill builds one editor as a child of the panel, using the open province list where a lookup
    // needs it, and returns that editor.
    std::function<QWidget *(QWidget *panel, DataSet *list)> fill;
    std::function<bool(QWidget *)> empty; // text and value both
    const char *sqlAfter;                 // what GetSqlDegeri gives once cleared
};

void PrintTo(const ClearCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClearedPanel : public Ortak, public ::testing::WithParamInterface<ClearCase>
{
};

TEST_P(ClearedPanel, EmptiesTextAndValue)
{
    const ClearCase &c = GetParam();
    // The panel is the parent that SetAlanTemizle walks; the province list is opened for the
    // lookup cases.
    QWidget panel;
    DataSet &provinces = program.dmKod->qryIl;
    provinces.open();
    QWidget *editor = c.fill(&panel, &provinces);
    ASSERT_FALSE(c.empty(editor)) << "filled";

    SetAlanTemizle(&panel);
    EXPECT_TRUE(c.empty(editor));
    // Clearing must also reset what a following statement would store, not only the visible text.
    EXPECT_EQ(GetSqlDegeri(editor), QString::fromUtf8(c.sqlAfter));
}

// The editor is made a child of the panel, so the panel owns it and clearing the panel reaches it.
template <typename Editor> Editor *make(QWidget *panel)
{
    return new Editor(panel);
}

// A 4x4 red image, so a picture view starts out non-empty.
QImage redSquare()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ClearedPanel,
    ::testing::Values(
        ClearCase{"text",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<TextEdit>(p);
                      QTest::keyClicks(e, QStringLiteral("Ad"));
                      return e;
                  },
                  [](QWidget *e) { return static_cast<TextEdit *>(e)->text().isEmpty(); }, "Null"},
        ClearCase{"memo",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<MemoEdit>(p);
                      QTest::keyClicks(e, QStringLiteral("Not"));
                      return e;
                  },
                  [](QWidget *e) { return static_cast<MemoEdit *>(e)->text().isEmpty(); }, ""},
        ClearCase{"number",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<CurrencyEdit>(p);
                      // No decimals and no grouping, so the typed 34000 is taken as it stands.
                      e->setDecimals(0);
                      e->setGrouping(false);
                      QTest::keyClicks(e, QStringLiteral("34000"));
                      return e;
                  },
                  [](QWidget *e) {
                      auto *n = static_cast<CurrencyEdit *>(e);
                      // Empty means the text, the held currency value and the SQL number are all
                      // cleared.
                      return n->text().isEmpty() && !n->currency() && n->sqlNumber().isEmpty();
                  },
                  "Null"},
        ClearCase{"number_with_refused_text",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<CurrencyEdit>(p);
                      // The editor holds 12 while its text is "12,3,4". Clearing must drop both,
                      // so the old 12 cannot reach a statement.
                      e->setValue(12);
                      e->setText(QStringLiteral("12,3,4")); // as a paste that bypassed the keystroke check
                      return e;
                  },
                  [](QWidget *e) {
                      auto *n = static_cast<CurrencyEdit *>(e);
                      return n->text().isEmpty() && !n->currency();
                  },
                  "Null"},
        ClearCase{"spin",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<SpinEdit>(p);
                      QTest::keyClicks(e, QStringLiteral("42"));
                      return e;
                  },
                  [](QWidget *e) {
                      auto *n = static_cast<SpinEdit *>(e);
                      return n->text().isEmpty() && !n->value();
                  },
                  ""},
        ClearCase{"date",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<DateEdit>(p);
                      e->setDate(QDate(1990, 2, 1));
                      return e;
                  },
                  [](QWidget *e) {
                      auto *d = static_cast<DateEdit *>(e);
                      return d->text().isEmpty() && !d->date().isValid();
                  },
                  "Null"},
        ClearCase{"date_refused",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<DateEdit>(p);
                      // An impossible day is typed and committed, which leaves the editor marked
                      // invalid. Clearing must also remove that mark.
                      QTest::keyClicks(e->lineEdit(), QStringLiteral("31.02.1990"));
                      e->commitText();
                      return e;
                  },
                  [](QWidget *e) {
                      auto *d = static_cast<DateEdit *>(e);
                      return d->text().isEmpty() && !d->hasInvalidInput();
                  },
                  "Null"},
        ClearCase{"lookup",
                  [](QWidget *p, DataSet *list) {
                      auto *e = make<LookupComboBox>(p);
                      e->setListSource(list);
                      e->setListFields({QStringLiteral("AD")});
                      e->setEditValue(34);
                      return e;
                  },
                  [](QWidget *e) {
                      auto *l = static_cast<LookupComboBox *>(e);
                      return l->text().isEmpty() && l->lineEdit()->text().isEmpty() &&
                             l->editValue().isNull();
                  },
                  "Null"},
        ClearCase{"lookup_typed_no_row",
                  [](QWidget *p, DataSet *list) {
                      auto *e = make<LookupComboBox>(p);
                      e->setListSource(list);
                      e->setListFields({QStringLiteral("AD")});
                      // "xyz" matches no province, so only the line edit holds text.
                      QTest::keyClicks(e->lineEdit(), QStringLiteral("xyz"));
                      return e;
                  },
                  [](QWidget *e) { return static_cast<LookupComboBox *>(e)->lineEdit()->text().isEmpty(); },
                  "Null"},
        ClearCase{"combo",
                  [](QWidget *p, DataSet *) {
                      // For a plain combo, a radio group, a check group, pictures, a button edit
                      // and a hyperlink edit, the expected SQL after clearing is an empty string.
                      // A check box gives "0".
                      auto *e = make<QComboBox>(p);
                      e->addItems({QStringLiteral("Bir"), QStringLiteral("İki")});
                      e->setCurrentIndex(1);
                      return e;
                  },
                  [](QWidget *e) { return static_cast<QComboBox *>(e)->currentIndex() == -1; }, ""},
        ClearCase{"check",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<CheckBox>(p);
                      e->setChecked(true);
                      return e;
                  },
                  [](QWidget *e) { return !static_cast<CheckBox *>(e)->isChecked(); }, "0"},
        ClearCase{"radio",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<RadioGroup>(p);
                      e->setItems({QStringLiteral("Bay"), QStringLiteral("Bayan")});
                      e->setItemIndex(1);
                      return e;
                  },
                  [](QWidget *e) { return static_cast<RadioGroup *>(e)->itemIndex() == -1; }, ""},
        ClearCase{"picture",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<PictureView>(p);
                      e->setImage(redSquare());
                      return e;
                  },
                  [](QWidget *e) { return static_cast<PictureView *>(e)->isEmpty(); }, ""},
        ClearCase{"bound_picture",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<DbPictureView>(p);
                      e->setImage(redSquare());
                      return e;
                  },
                  [](QWidget *e) { return static_cast<PictureView *>(e)->isEmpty(); }, ""},
        ClearCase{"check_group",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<CheckGroupBox>(p);
                      e->setChecked(true);
                      return e;
                  },
                  [](QWidget *e) { return !static_cast<CheckGroupBox *>(e)->isChecked(); }, ""},
        ClearCase{"button",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<ButtonEdit>(p);
                      e->setText(QStringLiteral("ara"));
                      return e;
                  },
                  [](QWidget *e) { return static_cast<ButtonEdit *>(e)->text().isEmpty(); }, ""},
        ClearCase{"hyperlink",
                  [](QWidget *p, DataSet *) {
                      auto *e = make<HyperlinkEdit>(p);
                      e->setText(QStringLiteral("a@b.com"));
                      return e;
                  },
                  [](QWidget *e) { return static_cast<HyperlinkEdit *>(e)->text().isEmpty(); }, ""}),
    [](const ::testing::TestParamInfo<ClearCase> &info) { return std::string(info.param.name); });

TEST_F(Ortak, TextThatIsNoDateOrNumberNeverReachesAStatement)
{
    DateEdit date;
    date.setDate(QDate(1990, 1, 5));
    // Select-all first, so the typed text replaces the earlier date instead of adding to it.
    date.lineEdit()->selectAll();
    QTest::keyClicks(date.lineEdit(), QStringLiteral("31.02.1990"));
    // GetSqlDegeri throws an SqlError carrying a Turkish message. The editor keeps the text and
    // shows it as invalid.
    try {
        GetSqlDegeri(&date);
        ADD_FAILURE() << "a day that does not exist was pasted";
    } catch (const SqlError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("31.02.1990 geçerli bir tarih değil."));
    }
    EXPECT_TRUE(date.hasInvalidInput()) << "the editor shows what is wrong";
    EXPECT_EQ(date.text(), QStringLiteral("31.02.1990"));

    // "1.2.1990" is accepted and written with two-digit day and month, and the invalid mark goes.
    date.lineEdit()->setText(QStringLiteral("1.2.1990"));
    EXPECT_EQ(GetSqlDegeri(&date), QStringLiteral("'01.02.1990'"));
    EXPECT_FALSE(date.hasInvalidInput());

    CurrencyEdit number;
    number.setValue(12);
    // A lone "-" is not a number, so GetSqlDegeri throws rather than return the 12 held before. An
    // empty text gives Null whatever value was held.
    number.setText(QStringLiteral("-"));
    EXPECT_THROW(GetSqlDegeri(&number), SqlError) << "not the 12 held from before";
    number.setText(QString());
    EXPECT_EQ(GetSqlDegeri(&number), QStringLiteral("Null")) << "an empty text is Null whatever was held";
}

TEST_F(Ortak, EntryEditorsTakeWhatTheirColumnStores)
{
    TextEdit name;
    // SetAlanSiniri reads the column's definition: a text column sets maxLength to its length (100
    // here). A text blob sets 0, even over an earlier 5. An integer column allows 10 digits, so
    // 3400000000 is refused because it is past the INTEGER range.
    SetAlanSiniri(&name, QStringLiteral("KISI"), QStringLiteral("ADI"));
    EXPECT_EQ(name.maxLength(), 100);
    MemoEdit address;
    address.setMaxLength(5);
    SetAlanSiniri(&address, QStringLiteral("ADRES"), QStringLiteral("ADRES_AD"));
    EXPECT_EQ(address.maxLength(), 0) << "a text blob takes any length";
    CurrencyEdit postCode;
    SetAlanSiniri(&postCode, QStringLiteral("ADRES"), QStringLiteral("POSTA_KODU"));
    EXPECT_EQ(postCode.integerDigits(), 10);
    EXPECT_FALSE(postCode.refusal(QStringLiteral("3400000000")).isEmpty()) << "past INTEGER";
    EXPECT_TRUE(postCode.refusal(QStringLiteral("34000")).isEmpty());
    TextEdit unknown;
    SetAlanSiniri(&unknown, QStringLiteral("KISI"), QStringLiteral("YOK_BOYLE_ALAN"));
    // An unknown column leaves 32767, the default maxLength of QLineEdit.
    EXPECT_EQ(unknown.maxLength(), 32767);

    // The person entry was built before the program connected: its limits come when the
    // user first reaches an editor.
    TextEdit *gsm = program.genel->edtGsm;
    // One focus-in event object is sent to both editors; each reads its limits on this first
    // focus.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(gsm, &focus);
    EXPECT_EQ(gsm->maxLength(), 30);
    QApplication::sendEvent(program.genel->edtDahili, &focus);
    EXPECT_EQ(program.genel->edtDahili->integerDigits(), 10);
}

TEST_F(Ortak, ClearingAPanelLeavesNestedEditorsAlone)
{
    QWidget panel;
    // Direct children of the panel, and one TextEdit nested inside a CheckGroupBox.
    auto *name = new TextEdit(&panel);
    name->setText(QStringLiteral("Ad"));
    auto *flag = new CheckBox(&panel);
    flag->setChecked(true);
    auto *date = new DateEdit(&panel);
    date->setDate(QDate(2020, 1, 2));
    auto *choice = new RadioGroup(&panel);
    choice->addItem(QStringLiteral("Bir"));
    choice->setItemIndex(0);
    auto *group = new CheckGroupBox(&panel);
    group->setCheckable(true);
    group->setChecked(true);
    auto *inner = new TextEdit(group);
    inner->setText(QStringLiteral("içeride"));
    auto *picture = new PictureView(&panel);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setImage(image);

    // Every direct editor is emptied and the group is unchecked, but the editor inside the group
    // keeps its text.
    SetAlanTemizle(&panel);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_FALSE(flag->isChecked());
    EXPECT_TRUE(date->isEmpty());
    EXPECT_EQ(choice->itemIndex(), -1);
    EXPECT_FALSE(group->isChecked());
    EXPECT_EQ(inner->text(), QStringLiteral("içeride"));
    EXPECT_TRUE(picture->isEmpty());
}

TEST_F(Ortak, OnePageShownWithItsTabAlone)
{
    // The page becomes active, and its tab is the only one left visible.
    SetSayfaGoster(program.genel->syfMusteriBul);
    EXPECT_EQ(program.genel->Sayfa->activeSheet(), program.genel->syfMusteriBul);
    for (TabSheet *sheet : program.genel->Sayfa->sheets())
        EXPECT_EQ(sheet->tabVisible(), sheet == program.genel->syfMusteriBul) << sheet->objectName().toStdString();
}

TEST_F(Ortak, GridPressesAreRecordedOnlyOnRecordCells)
{
    DataSource source(&program.dmKod->qryIl);
    program.dmKod->qryIl.open();
    DataGrid grid;
    grid.setObjectName(QStringLiteral("grIller"));
    grid.setDataSource(&source);
    grid.resize(600, 400);
    grid.show();
    QTableView *view = grid.view();
    // SetGridTiklama takes coordinates relative to the grid widget, so the cell centre is mapped
    // from the viewport to the grid.
    const QPoint cell = view->viewport()->mapTo(&grid, view->visualRect(view->model()->index(1, 1)).center());
    SetGridTiklama(&grid, cell.x(), cell.y());
    EXPECT_TRUE(SonGridTiklama.isCell());
    EXPECT_EQ(SonGrid(), &grid);
    EXPECT_EQ(SonGridGorunum(), view);

    DataGrid other;
    other.setDataSource(&source);
    other.resize(600, 400);
    other.show();
    const QPoint header = other.view()->horizontalHeader()->mapTo(&other, QPoint(10, 5));
    // A press on the other grid's header is recorded as a Header hit, but the last grid stays the
    // first one.
    SetGridTiklama(&other, header.x(), header.y());
    EXPECT_EQ(SonGridTiklama.kind, DataGrid::Hit::Kind::Header);
    EXPECT_EQ(SonGrid(), &grid) << "a header press leaves the last grid alone";

    // SetGridSiteTiklama takes a widget and coordinates within it: the viewport and the cell
    // centre as given. A press on a widget that belongs to no grid leaves the last grid unchanged.
    const QPoint site = other.view()->visualRect(other.view()->model()->index(2, 0)).center();
    SetGridSiteTiklama(other.view()->viewport(), site.x(), site.y());
    EXPECT_EQ(SonGrid(), &other);
    QWidget elsewhere;
    SetGridSiteTiklama(&elsewhere, 1, 1);
    EXPECT_EQ(SonGrid(), &other);
}

class RecordOperations : public Ortak
{
protected:
    void SetUp() override
    {
        Ortak::SetUp();
        // Two customers are inserted at PARENT_ID -1, one with a quote in its name for the filter
        // test. The list is then opened and placed on the record the delete tests remove.
        program.dmGenel->con.execute(QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (-1, 'Silinecek AŞ')"));
        program.dmGenel->con.execute(QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD) VALUES (-1, 'O''Neil Ltd')"));
        musteri().open();
        musteri().locate(QStringLiteral("MUSTERI_AD"), QStringLiteral("Silinecek AŞ"));
    }
    DataSet &musteri() { return program.dmGenel->qryMusteri; }
    // Passes a caption, the name field, the DELETE text without its ID, the current record's ID
    // and the list to read again.
    void deleteCurrent()
    {
        program.ana->SetVeyKayitSil(QStringLiteral("Müşteri"), QStringLiteral("MUSTERI_AD"),
                                    QStringLiteral("DELETE FROM MUSTERI WHERE ID ="),
                                    musteri().fieldByName(QStringLiteral("ID")).asInteger(), &musteri());
    }
};

TEST_F(RecordOperations, DeleteAfterConfirmation)
{
    // The queued answer is taken by the confirmation dialog, whose instruction quotes the current
    // record's name.
    TaskDialog::queueAnswer(100);
    deleteCurrent();
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().instruction,
              QStringLiteral("\"Silinecek AŞ\" Kaydını Silmek İstediğinizden Emin misiniz?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE MUSTERI_AD = 'Silinecek AŞ'")), 0);
    EXPECT_EQ(musteri().recordCount(), 1) << "the list is read again";
    // VeyMsg keeps each alert as a pair of title and text.
    ASSERT_EQ(program.ana->VeyMsg->history().size(), 1);
    EXPECT_EQ(program.ana->VeyMsg->history().first().first, QStringLiteral("Müşteri Silme İşlemi"));
    EXPECT_EQ(program.ana->VeyMsg->history().first().second, QStringLiteral("\"Silinecek AŞ\" Müşteri Silindi!"));
    program.ana->VeyMsg->closeAll();
}

TEST_F(RecordOperations, CancelledDeleteDoesNothing)
{
    TaskDialog::queueAnswer(101);
    deleteCurrent();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE MUSTERI_AD = 'Silinecek AŞ'")), 1);
    EXPECT_TRUE(program.ana->VeyMsg->history().isEmpty());
    EXPECT_EQ(TaskDialog::history().size(), 1);
}

TEST_F(RecordOperations, DeletingFromAnEmptyListNeverAnnouncesSuccess)
{
    // A filter that matches no row empties the list. ID 0 is passed with an answer queued, yet the
    // row count stays the same and no success alert appears.
    musteri().setFilter(QStringLiteral("ID = -5"));
    musteri().setFiltered(true);
    ASSERT_TRUE(musteri().isEmpty());
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI"));
    TaskDialog::queueAnswer(100);
    program.ana->SetVeyKayitSil(QStringLiteral("Müşteri"), QStringLiteral("MUSTERI_AD"),
                                QStringLiteral("DELETE FROM MUSTERI WHERE ID ="), 0, &musteri());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")), before);
    EXPECT_TRUE(program.ana->VeyMsg->history().isEmpty());
}

TEST_F(RecordOperations, FilterSearchesForAQuoteLiterally)
{
    // The typed quote is doubled and the value is wrapped in % for LIKE, with a backslash as the
    // escape. With these options the lowercase "o'neil" still finds "O'Neil Ltd".
    musteri().setFilterOptions({true, false});
    program.genel->edtBulMusteri->setText(QStringLiteral("o'neil"));
    program.ana->SetVeyFilitrele(program.genel->edtBulMusteri, &musteri(), program.genel->tvMusteri->view(),
                                 QStringLiteral("MUSTERI_AD"));
    EXPECT_EQ(musteri().filter(), QStringLiteral("MUSTERI_AD LIKE '%o''neil%' ESCAPE '\\'"));
    ASSERT_EQ(musteri().recordCount(), 1);
    EXPECT_EQ(musteri().fieldByName(QStringLiteral("MUSTERI_AD")).asString(), QStringLiteral("O'Neil Ltd"));

    // Called with 0, the button routine empties the search edit.
    program.ana->SetVeyButtonEditIslet(0, program.genel->edtBulMusteri, &musteri(), program.genel->tvMusteri->view(),
                                       QStringLiteral("MUSTERI_AD"));
    EXPECT_TRUE(program.genel->edtBulMusteri->text().isEmpty());
}

TEST_F(RecordOperations, ASavedCustomerMustBeCurrent)
{
    // Returns false when a customer is current, whether browsed or being edited, and records the
    // value passed in AktifMusteriBul.
    EXPECT_FALSE(program.ana->GetVeyMusteriVarMi(mbAdres)) << "browse";
    EXPECT_EQ(AktifMusteriBul, mbAdres);
    musteri().edit();
    EXPECT_FALSE(program.ana->GetVeyMusteriVarMi(mbBanka)) << "an existing customer being edited";
    musteri().cancel();
    musteri().append();
    TaskDialog::queueAnswer(101);
    // An unsaved new row counts as no customer: it returns true and shows one instruction. With
    // 101 queued, the row stays in insert state.
    EXPECT_TRUE(program.ana->GetVeyMusteriVarMi(mbKisi)) << "a new, unsaved customer";
    EXPECT_EQ(AktifMusteriBul, mbKisi);
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().instruction,
              QStringLiteral("İşleme Devam Edebilmek için; Müşteri Kaydı Oluşturmalı veya Müşteri Bulmalısınız!"));
    EXPECT_EQ(musteri().state(), DataSetState::Insert) << "İptal keeps the new row";
    musteri().cancel();
    musteri().close();
    TaskDialog::queueAnswer(101);
    // With the customer list closed, it also returns true.
    EXPECT_TRUE(program.ana->GetVeyMusteriVarMi(mbMusteri)) << "no customer list open";
}

} // namespace
