// Data-aware editors on a real data set: they show the current row as it moves and
// changes, start an edit when the user types, write every change at once so that a post
// persists it, refuse nothing silently, and stay empty while there is no row.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlScript.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/ErrorReport.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/Navigator.h"
#include "support/ModalHelper.h"
#include "support/QtPrinters.h"
#include "support/TestDatabase.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Shows and activates the window and waits until it is active, so the key and mouse events the
// tests send reach focused editors. As a fatal assertion inside a helper, it ends only this
// function, and the calling test goes on with the failure recorded.
void activate(QWidget &window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Sends one key click per character. The key code is the character's upper-case code point and the
// event text is the character itself. Typing "izm" therefore sends keys I, Z and M carrying the
// texts i, z and m, and letters outside ASCII such as ş keep their own text.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Clicks a check box or radio button on its indicator, which a wide layout cell may
// leave far from the widget's centre.
void clickIndicator(QAbstractButton *button)
{
    // Clicks six pixels in from the left at half the height, where the indicator sits; for a
    // button 20 pixels high that is the point (6, 10).
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// A value as the database returns it, in one comparable text form.
QString sqlText(const QVariant &value)
{
    // Null and invalid values both read "<null>", so an emptied text and a never-set date compare
    // alike. A Currency value gives its SQL text (the currency case expects 2500.75), a date gives
    // ISO text such as 2025-02-01, and anything else gives its plain string.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("<null>");
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toSqlString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

// One record screen: an editor per column of EDITOR_TEST and a province look-up.
struct RecordForm
{
    // Lays the ten editors one per grid row in column 0, in the order shown() reads them. It
    // points the province combo at the province list, keyed by ID and showing AD, then binds each
    // editor to its column of the shared source. Name and caption both bind AD, so one field is
    // seen in two widgets.
    RecordForm(DataSource *source, DataSet *provinces)
    {
        auto *layout = new QGridLayout(&window);
        int row = 0;
        for (QWidget *editor :
             {static_cast<QWidget *>(name), static_cast<QWidget *>(date), static_cast<QWidget *>(amount),
              static_cast<QWidget *>(active), static_cast<QWidget *>(province), static_cast<QWidget *>(count),
              static_cast<QWidget *>(kind), static_cast<QWidget *>(notes), static_cast<QWidget *>(caption),
              static_cast<QWidget *>(doubled)})
            layout->addWidget(editor, row++, 0);
        // With this format, row 1's TUTAR of 1234.50 shows as "1.234,50 TL", as the navigation
        // test expects.
        amount->setDisplayFormat(QStringLiteral(",0.00 TL"));
        province->setListSource(provinces);
        province->setKeyField(QStringLiteral("ID"));
        province->setListFields({QStringLiteral("AD")});
        // The radio items carry the stored values 1 and 2, so TUR 1 selects item index 0 and TUR 2
        // selects index 1; a row with no TUR selects none, and shown() reports -1.
        kind->addItem(QStringLiteral("Satış"), 1);
        kind->addItem(QStringLiteral("Servis"), 2);
        bind(name, source, "AD");
        bind(date, source, "TARIH");
        bind(amount, source, "TUTAR");
        bind(active, source, "AKTIF");
        bind(province, source, "IL_ID");
        bind(count, source, "ADET");
        bind(kind, source, "TUR");
        bind(notes, source, "NOTLAR");
        bind(caption, source, "AD");
        // CIFT_ADET is computed by the database as ADET * 2, so row 1 shows 10 here, and this
        // editor stays read-only even while a row is open.
        bind(doubled, source, "CIFT_ADET");
    }

    // Static and templated, so tests can bind extra editors of other Db editor types to further
    // columns, as the refusal and limits tests do.
    template <typename Editor> static void bind(Editor *editor, DataSource *source, const char *field)
    {
        editor->setDataSource(source);
        editor->setDataField(QLatin1String(field));
    }

    // What each editor shows, in the order of the columns.
    QStringList shown() const
    {
        // Turns each editor's state into text so a whole screen compares as one list: the check
        // box becomes "[x]" or "[ ]" and the radio group its selected index.
        return {name->text(),
                date->text(),
                amount->text(),
                active->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
                province->text(),
                count->text(),
                QString::number(kind->itemIndex()),
                notes->text(),
                caption->text(),
                doubled->text()};
    }

    // Nine editors, every one but the caption label; used to check that all stay enabled while no
    // row is open.
    QList<QWidget *> editors() const
    {
        return {name, date, amount, active, province, count, kind, notes, doubled};
    }

    // Declared before the editors, so it is built first and exists when each editor's initializer
    // passes it as parent; as their Qt parent it deletes them when the form is destroyed.
    QWidget window;
    DbTextEdit *name = new DbTextEdit(&window);
    DbDateEdit *date = new DbDateEdit(&window);
    DbCurrencyEdit *amount = new DbCurrencyEdit(&window);
    DbCheckBox *active = new DbCheckBox(QStringLiteral("Aktif"), &window);
    DbLookupComboBox *province = new DbLookupComboBox(&window);
    DbSpinEdit *count = new DbSpinEdit(&window);
    DbRadioGroup *kind = new DbRadioGroup(QStringLiteral("Tür"), &window);
    DbMemoEdit *notes = new DbMemoEdit(&window);
    DbLabel *caption = new DbLabel(&window);
    DbSpinEdit *doubled = new DbSpinEdit(&window);
};

class DbEditorTest : public ::testing::Test
{
protected:
    // Builds one database for the whole suite with the table the editors bind to. The table
    // includes a column the database computes, and the key sequence restarts at 100, so keys
    // generated for appended rows are at least 100 while the seeded rows use 1 and 2.
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(connection, QStringLiteral("CREATE TABLE EDITOR_TEST (\n"
                                                  "  ID INTEGER NOT NULL PRIMARY KEY,\n"
                                                  "  AD VARCHAR(60),\n"
                                                  "  TARIH DATE,\n"
                                                  "  TUTAR NUMERIC(18,2),\n"
                                                  "  AKTIF SMALLINT DEFAULT 1,\n"
                                                  "  IL_ID INTEGER,\n"
                                                  "  ADET INTEGER,\n"
                                                  "  TUR SMALLINT,\n"
                                                  "  NOTLAR BLOB SUB_TYPE TEXT,\n"
                                                  "  CIFT_ADET COMPUTED BY (ADET * 2));\n"
                                                  "CREATE SEQUENCE EDITOR_TEST_ID_GEN;\n"
                                                  "ALTER SEQUENCE EDITOR_TEST_ID_GEN RESTART WITH 100;\n"));
    }
    // Deletes the suite's database once every test has run; the pointer is cleared so nothing
    // reaches the deleted object.
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    // Each test starts from the same two committed rows. Row 1 has every column set; row 2 sets
    // only AD, AKTIF, IL_ID and TUR, so its other editors show empty. The province list is opened
    // here, before any form binds to it. Items is left closed, so each test decides when a row
    // appears.
    void SetUp() override
    {
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(
            connection,
            QStringLiteral(
                "DELETE FROM EDITOR_TEST;\n"
                "INSERT INTO EDITOR_TEST (ID, AD, TARIH, TUTAR, AKTIF, IL_ID, ADET, TUR, NOTLAR)\n"
                "  VALUES (1, 'Kamera', '2024-03-15', 1234.50, 1, 34, 5, 1, 'Kutulu');\n"
                "INSERT INTO EDITOR_TEST (ID, AD, AKTIF, IL_ID, TUR) VALUES (2, 'Kayıt Cihazı', 0, 6, 2);\n"
                "COMMIT;"));
        provinces.setConnection(&connection);
        provinces.setSql(QStringLiteral("SELECT * FROM KOD_IL_ILCE where Parent_id=-1"));
        provinces.open();
        items.setConnection(&connection);
        items.setSql(QStringLiteral("SELECT * FROM EDITOR_TEST ORDER BY ID"));
        items.setKeyField(QStringLiteral("ID"));
        // Appended rows take their ID from this sequence when they are posted.
        items.setKeyGenerator(QStringLiteral("EDITOR_TEST_ID_GEN"));
    }

    // Destroys the form first, so its window is gone before checking that the test left no
    // top-level window or dialog open.
    void TearDown() override
    {
        form.reset();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    // Replaces any earlier form with a new one bound to the fixture's source, which wraps items.
    RecordForm &makeForm()
    {
        form = std::make_unique<RecordForm>(&source, &provinces);
        return *form;
    }

    // Reads a column straight from the table through the connection, by default for row 1, so a
    // test sees what a post wrote rather than the data set's buffer. The column name is spliced
    // into the text, and the id is bound as a parameter.
    QVariant stored(const char *column, int id = 1)
    {
        return connection.scalar(
            QStringLiteral("SELECT %1 FROM EDITOR_TEST WHERE ID = ?").arg(QLatin1String(column)), {id});
    }

    static TestDatabase *database;
    SqlConnection connection;
    DataSet provinces;
    DataSet items;
    // Declared after items, so it is built around an existing data set.
    DataSource source{&items};
    // Declared last, so it is destroyed first; the editors are gone before source, items,
    // provinces and connection.
    std::unique_ptr<RecordForm> form;
};

TestDatabase *DbEditorTest::database = nullptr;

// What shown() gives when no row is open: empty texts, an unchecked box and a radio index of -1.
const QStringList NoRow{
    QString(), QString(), QString(), QStringLiteral("[ ]"), QString(), QString(), QStringLiteral("-1"),
    QString(), QString(), QString()};

TEST_F(DbEditorTest, ShowTheCurrentRowWhileNavigating)
{
    RecordForm &f = makeForm();
    // Row 1 as displayed: the date as dd.MM.yyyy, the amount through the form's display format,
    // province key 34 by its list name, TUR 1 as radio index 0, and the computed column as 5 * 2 =
    // 10.
    const QStringList first{QStringLiteral("Kamera"),      QStringLiteral("15.03.2024"),
                            QStringLiteral("1.234,50 TL"), QStringLiteral("[x]"),
                            QStringLiteral("İstanbul"),    QStringLiteral("5"),
                            QStringLiteral("0"),           QStringLiteral("Kutulu"),
                            QStringLiteral("Kamera"),      QStringLiteral("10")};
    // Row 2's unset columns show empty; AKTIF 0 is unchecked, key 6 shows its list name, and TUR 2
    // selects index 1.
    const QStringList second{
        QStringLiteral("Kayıt Cihazı"), QString(), QString(),           QStringLiteral("[ ]"),
        QStringLiteral("Ankara"),       QString(), QStringLiteral("1"), QString(),
        QStringLiteral("Kayıt Cihazı"), QString()};
    // Opening the data set and then moving next and first each refresh every editor with the
    // current row.
    items.open();
    EXPECT_EQ(f.shown(), first);
    items.next();
    EXPECT_EQ(f.shown(), second);
    items.first();
    EXPECT_EQ(f.shown(), first);

    // Values set by code and a cancel show at once.
    items.edit();
    items.setValue(QStringLiteral("AD"), QStringLiteral("Lens"));
    items.setValue(QStringLiteral("AKTIF"), 0);
    EXPECT_EQ(f.name->text(), QStringLiteral("Lens"));
    // The caption label shows the same field, so it follows the buffer exactly as the name editor
    // does.
    EXPECT_EQ(f.caption->text(), QStringLiteral("Lens"));
    EXPECT_FALSE(f.active->isChecked());
    items.cancel();
    EXPECT_EQ(f.shown(), first);

    // A re-read look-up list keeps showing the field's key.
    provinces.refresh();
    EXPECT_EQ(f.province->text(), QStringLiteral("İstanbul"));
}

TEST_F(DbEditorTest, StayEmptyAndReadOnlyWithoutARow)
{
    RecordForm &f = makeForm();
    // Covers only the eight input editors. The caption is a label and the computed column is
    // always read-only, so neither shows whether a row is open.
    auto readOnly = [&f] {
        return f.name->isReadOnly() && f.date->isReadOnly() && f.amount->isReadOnly() &&
               f.active->isReadOnly() && f.province->isReadOnly() && f.count->isReadOnly() &&
               f.kind->isReadOnly() && f.notes->isReadOnly();
    };
    EXPECT_EQ(f.shown(), NoRow);
    EXPECT_TRUE(readOnly());
    for (QWidget *editor : f.editors())
        EXPECT_TRUE(editor->isEnabled()) << editor->metaObject()->className();
    // While no row is open, the name editor draws its text in the disabled colour even though it
    // is enabled, so an empty form looks inactive.
    EXPECT_EQ(f.name->palette().color(QPalette::Active, QPalette::Text),
              f.name->palette().color(QPalette::Disabled, QPalette::Text));

    items.open();
    EXPECT_FALSE(readOnly());
    EXPECT_TRUE(f.doubled->isReadOnly()); // a computed column
    // Once a row is open, the editor no longer carries a palette of its own and draws with the
    // inherited colours again.
    EXPECT_FALSE(f.name->testAttribute(Qt::WA_SetPalette));
    // Closing, and reopening on a query that returns no rows, both bring back the empty, read-only
    // state; only append gives the editors a row to edit.
    items.close();
    EXPECT_EQ(f.shown(), NoRow);
    EXPECT_TRUE(readOnly());

    items.setSql(QStringLiteral("SELECT * FROM EDITOR_TEST WHERE ID < 0"));
    items.open();
    EXPECT_EQ(f.shown(), NoRow);
    EXPECT_TRUE(readOnly());
    items.append();
    EXPECT_FALSE(readOnly());
}

// One parameterised user action. The name becomes the test name, act works the form as a user
// would, and expected is the column's value in sqlText form, both in the buffer and in the table.
struct UserEdit
{
    const char *name;
    std::function<void(RecordForm &)> act;
    const char *column;
    const char *expected; // as sqlText gives it
};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const UserEdit &edit, std::ostream *os)
{
    *os << edit.name;
}

class DbEditorWrites : public DbEditorTest, public ::testing::WithParamInterface<UserEdit>
{
};

// Opens on row 1 and activates the window so input reaches the editors. The action alone must put
// the data set in Edit, its value must be in the buffer before any post, and the post must write
// that value to the table.
TEST_P(DbEditorWrites, AutoEditAndPostPersists)
{
    const UserEdit &c = GetParam();
    RecordForm &f = makeForm();
    items.open();
    activate(f.window);
    c.act(f);

    EXPECT_EQ(items.state(), DataSetState::Edit);
    EXPECT_EQ(sqlText(items.value(QLatin1String(c.column))), QString::fromUtf8(c.expected));
    items.post();
    EXPECT_EQ(sqlText(stored(c.column)), QString::fromUtf8(c.expected));
}

// Every case starts from row 1: one Up key steps ADET from 5 to 6, one click turns AKTIF from 1 to
// 0, and clicking the second radio button (index 1) stores TUR 2.
INSTANTIATE_TEST_SUITE_P(
    Editors, DbEditorWrites,
    ::testing::Values(UserEdit{"text",
                               [](RecordForm &f) {
                                   // Typing over the selected "Kamera" replaces it, so the column
                                   // holds only the typed text.
                                   f.name->setFocus();
                                   f.name->selectAll();
                                   typeText(f.name, QStringLiteral("Işıklı Kamera"));
                               },
                               "AD", "Işıklı Kamera"},
                      UserEdit{"text_emptied",
                               [](RecordForm &f) {
                                   f.name->setFocus();
                                   f.name->selectAll();
                                   // Deleting the whole text stores null rather than an empty
                                   // string.
                                   QTest::keyClick(f.name, Qt::Key_Delete);
                               },
                               "AD", "<null>"},
                      UserEdit{"memo",
                               [](RecordForm &f) {
                                   f.notes->setFocus();
                                   // Moving to the end before typing appends to row 1's NOTLAR of
                                   // "Kutulu".
                                   f.notes->moveCursor(QTextCursor::End);
                                   QTest::keyClicks(f.notes, QStringLiteral(", adaptor"));
                               },
                               "NOTLAR", "Kutulu, adaptor"},
                      UserEdit{"date",
                               [](RecordForm &f) {
                                   f.date->setFocus();
                                   f.date->lineEdit()->selectAll();
                                   // The date is typed into the line edit as dd.MM.yyyy and
                                   // reaches the column as the ISO date 2025-02-01.
                                   QTest::keyClicks(f.date->lineEdit(), QStringLiteral("01.02.2025"));
                               },
                               "TARIH", "2025-02-01"},
                      UserEdit{"currency",
                               [](RecordForm &f) {
                                   f.amount->setFocus();
                                   f.amount->selectAll();
                                   // Typed with a dot for thousands and a comma for decimals,
                                   // "2.500,75" reaches the NUMERIC column as 2500.75.
                                   QTest::keyClicks(f.amount, QStringLiteral("2.500,75"));
                               },
                               "TUTAR", "2500.75"},
                      UserEdit{"spin_typed",
                               [](RecordForm &f) {
                                   f.count->setFocus();
                                   f.count->selectAll();
                                   QTest::keyClicks(f.count, QStringLiteral("12"));
                               },
                               "ADET", "12"},
                      UserEdit{"spin_stepped", [](RecordForm &f) { QTest::keyClick(f.count, Qt::Key_Up); },
                               "ADET", "6"},
                      UserEdit{"check_off", [](RecordForm &f) { clickIndicator(f.active); }, "AKTIF", "0"},
                      UserEdit{"check_on",
                               [](RecordForm &f) {
                                   // The click turns AKTIF off and Space turns it on again, so the
                                   // column ends at 1 after two changes within one edit.
                                   clickIndicator(f.active);
                                   QTest::keyClick(f.active, Qt::Key_Space);
                               },
                               "AKTIF", "1"},
                      UserEdit{"radio", [](RecordForm &f) { clickIndicator(f.kind->button(1)); }, "TUR", "2"},
                      UserEdit{"lookup",
                               [](RecordForm &f) {
                                   // Typing a prefix into the combo's line edit picks a matching
                                   // list entry, and the column stores that entry's ID, here 35,
                                   // not the text.
                                   f.province->setFocus();
                                   f.province->lineEdit()->selectAll();
                                   typeText(f.province, QStringLiteral("izm"));
                               },
                               "IL_ID", "35"}),
    [](const ::testing::TestParamInfo<UserEdit> &info) { return std::string(info.param.name); });

TEST_F(DbEditorTest, InsertThroughTheEditorsTakesAGeneratedKey)
{
    RecordForm &f = makeForm();
    items.open();
    activate(f.window);
    // The appended row shows exactly like no row, with the box unchecked even though AKTIF
    // defaults to 1 in the table, so the single click below stores 1.
    items.append();
    EXPECT_EQ(f.shown(), NoRow);
    f.name->setFocus();
    typeText(f.name, QStringLiteral("Şarj Aleti"));
    clickIndicator(f.active);
    f.province->setFocus();
    // "ank" picks the entry with key 6, the one row 2 shows as Ankara.
    typeText(f.province, QStringLiteral("ank"));
    items.post();

    // After the post, the buffer holds the key taken from the sequence, which restarts at 100.
    const int id = items.value(QStringLiteral("ID")).toInt();
    EXPECT_GE(id, 100);
    EXPECT_EQ(sqlText(stored("AD", id)), QStringLiteral("Şarj Aleti"));
    EXPECT_EQ(sqlText(stored("AKTIF", id)), QStringLiteral("1"));
    EXPECT_EQ(sqlText(stored("IL_ID", id)), QStringLiteral("6"));
    // The editor keeps showing the posted row.
    EXPECT_EQ(f.name->text(), QStringLiteral("Şarj Aleti"));
}

TEST_F(DbEditorTest, RefusedValueShowsAnErrorAndKeepsTheText)
{
    RecordForm &f = makeForm();
    auto *wrong = new DbTextEdit(&f.window); // a text editor over a whole-number column
    f.window.layout()->addWidget(wrong);
    // Bound to ADET, which the form's count spin edit also shows.
    RecordForm::bind(wrong, &source, "ADET");
    items.open();
    activate(f.window);
    // The tooltip is set after open, so the check below proves that the user's own tooltip comes
    // back once the error clears.
    const QString toolTip = QStringLiteral("Adet");
    wrong->setToolTip(toolTip);

    wrong->setFocus();
    wrong->selectAll();
    // "1" and "12" are taken as the numbers 1 and 12, but "12a" is refused. The text stays as
    // typed and the link reports an error. The editor is marked by a fieldError property, a
    // tooltip naming the text and a bordered style sheet, while the field keeps 12.
    QTest::keyClicks(wrong, QStringLiteral("12a"));
    EXPECT_EQ(wrong->text(), QStringLiteral("12a"));
    EXPECT_TRUE(wrong->fieldLink()->hasError());
    EXPECT_TRUE(wrong->property("fieldError").toBool());
    EXPECT_TRUE(wrong->toolTip().contains(QStringLiteral("12a"))) << wrong->toolTip().toStdString();
    EXPECT_TRUE(wrong->styleSheet().contains(QStringLiteral("border")));
    EXPECT_EQ(items.value(QStringLiteral("ADET")), QVariant(12)); // the last value it took

    // Backspace leaves "12", a valid number, which clears every mark and restores the tooltip; the
    // post stores 12, and the spin edit over the same column shows it.
    QTest::keyClick(wrong, Qt::Key_Backspace);
    EXPECT_FALSE(wrong->fieldLink()->hasError());
    EXPECT_EQ(wrong->toolTip(), toolTip);
    EXPECT_TRUE(wrong->styleSheet().isEmpty());
    items.post();
    EXPECT_EQ(sqlText(stored("ADET")), QStringLiteral("12"));
    EXPECT_EQ(f.count->text(), QStringLiteral("12"));

    // A date that does not exist stays as typed, marked, and the field keeps its date.
    f.date->setFocus();
    f.date->lineEdit()->selectAll();
    QTest::keyClicks(f.date->lineEdit(), QStringLiteral("31.02.2024"));
    // Focus moves away as a user leaving the field would.
    f.name->setFocus();
    EXPECT_EQ(f.date->text(), QStringLiteral("31.02.2024"));
    EXPECT_TRUE(f.date->hasInvalidInput());
    EXPECT_TRUE(f.date->fieldLink()->hasError());
    EXPECT_TRUE(f.date->lineEdit()->toolTip().contains(QStringLiteral("31.02.2024")));
    EXPECT_EQ(items.value(QStringLiteral("TARIH")).toDate(), QDate(2024, 3, 15));
    // The data set was posted above and the refused date wrote nothing, so no edit began and the
    // state is still Browse.
    EXPECT_EQ(items.state(), DataSetState::Browse);

    // Moving to another row shows that row's date, unmarked.
    items.next();
    // After moving, the editor shows row 2's date with both marks gone.
    EXPECT_FALSE(f.date->hasInvalidInput());
    EXPECT_FALSE(f.date->fieldLink()->hasError());
}

// What each column stores, the bound editor takes: text by the column's characters, whole
// numbers by their type's range, scaled ones by their digits.
TEST_F(DbEditorTest, EditorsTakeTheirColumnsLimits)
{
    RecordForm &f = makeForm();
    auto *kindNumber = new DbSpinEdit(&f.window); // a SMALLINT
    auto *amountText = new DbTextEdit(&f.window); // a NUMERIC shown as text: no length limit
    f.window.layout()->addWidget(kindNumber);
    f.window.layout()->addWidget(amountText);
    RecordForm::bind(kindNumber, &source, "TUR");
    RecordForm::bind(amountText, &source, "TUTAR");
    items.open();
    activate(f.window);

    // Text lengths come from the column. VARCHAR(60) gives 60, a text blob gives 0, and the
    // NUMERIC column shown as text keeps the line edit's default of 32767.
    EXPECT_EQ(f.name->maxLength(), 60);
    EXPECT_EQ(f.notes->maxLength(), 0) << "a text blob has no limit";
    EXPECT_EQ(amountText->maxLength(), 32767);
    // Integer ranges come from the column type: the INTEGER column gives -2147483647 to 2147483647
    // here, and the SMALLINT column a maximum of 32767.
    EXPECT_EQ(f.count->minimum(), -2147483647);
    EXPECT_EQ(f.count->maximum(), 2147483647);
    EXPECT_EQ(kindNumber->maximum(), 32767);
    EXPECT_EQ(f.amount->integerDigits(), CurrencyEdit::MaxIntegerDigits);

    // Past the column: the keystroke is refused, the field keeps its value and the user is told.
    f.count->setFocus();
    f.count->selectAll();
    // The first ten digits reach 2147483647, the maximum. The eleventh would make 21474836470,
    // past it, so that keystroke is dropped, and the out-of-range notice names both limits.
    QTest::keyClicks(f.count, QStringLiteral("21474836470"));
    EXPECT_EQ(f.count->text(), QStringLiteral("2147483647"));
    EXPECT_EQ(InputNotice::last(f.count),
              InputNotice::outOfRange(QStringLiteral("-2147483647"), QStringLiteral("2147483647")));
    items.post();
    EXPECT_EQ(sqlText(stored("ADET")), QStringLiteral("2147483647"));

    f.name->setFocus();
    f.name->selectAll();
    // Pasting 70 characters into a 60-character column keeps the first 60 and tells the user the
    // limit.
    QApplication::clipboard()->setText(QString(70, QLatin1Char('x')));
    f.name->paste();
    EXPECT_EQ(f.name->text(), QString(60, QLatin1Char('x')));
    EXPECT_EQ(InputNotice::last(f.name), QStringLiteral("En fazla 60 karakter girilebilir."));
    items.post();
    EXPECT_EQ(sqlText(stored("AD")), QString(60, QLatin1Char('x')));
}

// --- A date typed that does not exist -----------------------------------------------

const QString NoSuchDate = QStringLiteral("31.02.2024");
// The refusal the date tests expect. It names the field by the label RowRoads gives the date
// editor and quotes the date as typed.
const QString NoSuchDateRefusal =
    QStringLiteral("Kayıt İşlemi Yapılamadı!\r\nKayıt Tarihi: 31.02.2024 geçerli bir tarih değil.");

// The record form with what else leaves a row: a navigator and a grid of the rows.
struct RowRoads
{
    // Adds a label whose buddy is the date editor, a navigator and a one-column grid, all on the
    // form's window and bound to the form's source. These members are parented to that window, so
    // a RowRoads must be destroyed before it; the tests keep it a local that ends before TearDown
    // resets the form.
    explicit RowRoads(RecordForm &form, DataSource *source) : navigator(source, &form.window)
    {
        auto *label = new QLabel(QStringLiteral("&Kayıt Tarihi:"), &form.window);
        label->setBuddy(form.date);
        form.window.layout()->addWidget(label);
        form.window.layout()->addWidget(&navigator);
        grid.setParent(&form.window);
        grid.setDataSource(source);
        grid.setColumns({{QStringLiteral("AD"), QStringLiteral("Adı")}});
        form.window.layout()->addWidget(&grid);
    }

    Navigator navigator;
    DataGrid grid;
};

// Select-all and Backspace clear the line edit before typing, so an empty text leaves the field
// empty rather than unchanged.
void typeDate(DateEdit *date, const QString &text)
{
    date->setFocus();
    date->lineEdit()->selectAll();
    QTest::keyClick(date->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(date->lineEdit(), text);
}

// One way of posting or leaving the row, given the data set and the extra widgets.
struct LeaveCase
{
    const char *name;
    std::function<void(DataSet &items, RowRoads &roads)> leave;
};

void PrintTo(const LeaveCase &c, std::ostream *os)
{
    *os << c.name;
}

// The refusal reaches the user through the error presenter; here its plain message box,
// whatever presenter an earlier test of the program left installed.
struct PlainPresenter
{
    // Resets the presenter when built and again when destroyed, so this test sees the plain
    // message box and later tests find the default in place.
    PlainPresenter() { ErrorReport::resetPresenter(); }
    ~PlainPresenter() { ErrorReport::resetPresenter(); }
};

// Parameterised by a way out of the row and by whether the name was also changed. The members are
// constructed with the fixture, before SetUp, and destroyed after TearDown.
class DateRefusal : public DbEditorTest, public ::testing::WithParamInterface<std::tuple<LeaveCase, bool>>
{
protected:
    TestSeams seams;
    PlainPresenter presenter;
};

// Whatever would post the row (or leave it), the date that does not exist stops it, says
// which field and why, and stays as typed; nothing reaches the database.
TEST_P(DateRefusal, EveryRoadOutOfTheRowIsRefusedNamingTheField)
{
    // With nameTyped, a valid change to AD is also pending, and the refusal must keep it.
    const auto &[road, nameTyped] = GetParam();
    RecordForm &f = makeForm();
    RowRoads roads(f, &source);
    activate(f.window);
    items.open();
    items.edit();
    if (nameTyped) {
        f.name->setFocus();
        f.name->selectAll();
        QTest::keyClicks(f.name, QStringLiteral("Lens"));
    }
    typeDate(f.date, NoSuchDate);
    f.name->setFocus(); // the editor is left, as a click on a button leaves it

    try {
        road.leave(items, roads);
    } catch (const PostAborted &) {
        // a post refused by a check throws; the check has spoken
    }
    QCoreApplication::processEvents(); // a grid goes back to the row after the event

    // Exactly one message is shown: the refusal. The row stays in Edit at index 0 with the grid on
    // row 0, the typed texts remain, the table still holds row 1's values, and focus is back on
    // the date's line edit.
    EXPECT_EQ(MessageBox::shownTexts(), QStringList{NoSuchDateRefusal});
    EXPECT_EQ(f.date->text(), NoSuchDate);
    EXPECT_TRUE(f.date->fieldLink()->hasError());
    EXPECT_EQ(items.state(), DataSetState::Edit);
    EXPECT_EQ(items.recordIndex(), 0);
    EXPECT_EQ(roads.grid.view()->currentIndex().row(), 0);
    EXPECT_EQ(f.name->text(), nameTyped ? QStringLiteral("Lens") : QStringLiteral("Kamera"));
    EXPECT_EQ(sqlText(stored("TARIH")), QStringLiteral("2024-03-15"));
    EXPECT_EQ(sqlText(stored("AD")), QStringLiteral("Kamera"));
    EXPECT_TRUE(f.date->lineEdit()->hasFocus()) << "the user corrects it where it was typed";
}

// Six ways out, each with and without a name change, give twelve cases, named like Next_DateOnly
// or GridRow_WithAnotherChange.
INSTANTIATE_TEST_SUITE_P(
    Roads, DateRefusal,
    ::testing::
        Combine(
            ::testing::Values(
                LeaveCase{"Post", [](DataSet &items, RowRoads &) { items.post(); }},
                LeaveCase{"Next", [](DataSet &items, RowRoads &) { items.next(); }},
                LeaveCase{"Refresh", [](DataSet &items, RowRoads &) { items.refresh(); }},
                LeaveCase{"Append", [](DataSet &items, RowRoads &) { items.append(); }},
                LeaveCase{
                    "Navigator",
                    [](DataSet &, RowRoads &roads) {
                        // Clicks the navigator's Next button, going through the widget rather than
                        // calling the data set.
                        roads.navigator.button(Navigator::Button::Next)->click();
                    }},
                LeaveCase{
                    "GridRow",
                    [](DataSet &, RowRoads &roads) {
                        // Clicks the middle of the grid cell for row 1, column 0, the second row's
                        // AD.
                        QAbstractItemView *view = roads.grid.view();
                        const QRect cell = view->visualRect(view->model()->index(1, 0));
                        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                    }}),
            ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<LeaveCase, bool>> &info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_WithAnotherChange" : "_DateOnly");
    });

TEST_F(DbEditorTest, ARefusedDateCorrectedEmptiedOrCancelled)
{
    TestSeams seams;
    PlainPresenter presenter;
    RecordForm &f = makeForm();
    RowRoads roads(f, &source);
    activate(f.window);
    items.open();

    // Corrected: the post goes through with the date now typed.
    items.edit();
    typeDate(f.date, NoSuchDate);
    // The first post throws and shows one message; retyping a real date lets the next post through
    // without another message.
    EXPECT_THROW(items.post(), PostAborted);
    typeDate(f.date, QStringLiteral("28.02.2024"));
    items.post();
    EXPECT_EQ(sqlText(stored("TARIH")), QStringLiteral("2024-02-28"));
    EXPECT_FALSE(f.date->fieldLink()->hasError());
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);

    // Cancelled: the stored date comes back, unmarked.
    items.edit();
    typeDate(f.date, NoSuchDate);
    // Leaving the editor marks the date before cancel restores the stored 28.02.2024.
    f.name->setFocus();
    items.cancel();
    EXPECT_EQ(f.date->text(), QStringLiteral("28.02.2024"));
    EXPECT_FALSE(f.date->hasInvalidInput());
    EXPECT_FALSE(f.date->fieldLink()->hasError());

    // Emptied: a nullable date may be left empty.
    items.edit();
    typeDate(f.date, NoSuchDate);
    // Emptying a refused date clears the error, and the nullable column takes null with no new
    // message.
    typeDate(f.date, QString());
    items.post();
    EXPECT_EQ(sqlText(stored("TARIH")), QStringLiteral("<null>"));
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);

    // A new row is refused the same way; given up, it leaves nothing.
    items.append();
    f.name->setFocus();
    QTest::keyClicks(f.name, QStringLiteral("Lens"));
    typeDate(f.date, NoSuchDate);
    // The inserted row is refused like an edit: a second message, still Insert, the text as typed,
    // and still two rows in the table.
    EXPECT_THROW(items.post(), PostAborted);
    EXPECT_EQ(MessageBox::shownTexts().size(), 2);
    EXPECT_EQ(items.state(), DataSetState::Insert);
    EXPECT_EQ(f.date->text(), NoSuchDate);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM EDITOR_TEST")).toInt(), 2);
    // Cancel drops the new row and returns to row 1, whose date was set to null above, so the
    // editor is empty.
    items.cancel();
    EXPECT_EQ(f.date->text(), QString()) << "the first row's date, emptied above";
    EXPECT_FALSE(f.date->hasInvalidInput());
    EXPECT_EQ(items.state(), DataSetState::Browse);
}

TEST_F(DbEditorTest, TheRefusalNamesTheFieldAsTheUserKnowsIt)
{
    RecordForm &f = makeForm();
    items.open();
    // No label points at the date editor yet, so its caption is the column name.
    EXPECT_EQ(f.date->fieldLink()->caption(), QStringLiteral("TARIH")) << "no label: the column";
    auto *label = new QLabel(QStringLiteral("&Alış Tarihi:"), &f.window);
    // Making the label the editor's buddy gives its text as the caption, without the & and the
    // trailing colon.
    label->setBuddy(f.date);
    EXPECT_EQ(f.date->fieldLink()->caption(), QStringLiteral("Alış Tarihi"));
    // An explicit caption then takes precedence over the label.
    f.date->fieldLink()->setCaption(QStringLiteral("Garanti Başlangıç Tarihi"));
    EXPECT_EQ(f.date->fieldLink()->caption(), QStringLiteral("Garanti Başlangıç Tarihi"));
}

} // namespace
