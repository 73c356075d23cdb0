// Grids, trees, record views and navigators on real data sets: what they show, the current
// row kept in step both ways, incremental search under Turkish case rules, and the tree
// rebuilt as a filter changes.
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlScript.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DataTree.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/Navigator.h"
#include "controls/widgets/VerticalGrid.h"
#include "support/ModalHelper.h"
#include "support/QtPrinters.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Sends each character as the keyboard would, Turkish letters included.
void typeText(QWidget *widget, const QString &text)
{
    // Backspace in the text becomes a Backspace key press, so a case can take letters back out of
    // the search; any other character is sent with its own text and a key code taken from its
    // upper-case form. Since 'i' and 'ı' both upper-case to 'I' under QChar's locale-free mapping,
    // the event's text, not its key code, is what tells those two letters apart.
    for (const QChar c : text) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

// Shows the widget at 600 by 400 and waits until it is exposed, so visual rects and mouse
// positions used afterwards refer to laid-out, drawn rows. A failing ASSERT_TRUE here returns only
// from this helper; the calling test goes on unless it checks for a fatal failure itself.
void showAndWait(QWidget &widget)
{
    widget.resize(600, 400);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

// Fixture shared by the grid, tree and navigator tests: the database is created once for the
// suite, while each test gets its own connection and three freshly opened data sets, so a test may
// move, filter or close them without touching the next one. provinces holds only the top-level
// rows of KOD_IL_ILCE, places holds every row of that table, and items holds the three GRID_TEST
// rows.
class GridTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. The three GRID_TEST rows cover the cases the
    // tests read back: row 1 fills every column, row 2 has a zero flag and no amount or date, row
    // 3 has no district and no flag. The table's creation is committed before the inserts, and the
    // inserts are committed so the connections made in SetUp see them. The connection made here is
    // local and ends with this function.
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        SqlScript::run(
            connection,
            QStringLiteral("CREATE TABLE GRID_TEST (\n"
                           "  ID INTEGER NOT NULL PRIMARY KEY,\n"
                           "  AD VARCHAR(60),\n"
                           "  ILCE_ID INTEGER,\n"
                           "  AKTIF SMALLINT,\n"
                           "  TUTAR NUMERIC(18,2),\n"
                           "  TARIH DATE);\n"
                           "COMMIT;\n"
                           "INSERT INTO GRID_TEST VALUES (1, 'Kamera', 1444, 1, 1234.5, '2024-03-15');\n"
                           "INSERT INTO GRID_TEST VALUES (2, 'Kayıt Cihazı', 1461, 0, NULL, NULL);\n"
                           "INSERT INTO GRID_TEST VALUES (3, 'Kablo', NULL, NULL, 12, NULL);\n"
                           "COMMIT;"));
    }
    // Runs after the last test; the pointer is reset so nothing later in the process reaches the
    // freed database.
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    // Each test opens its own connection on the suite's database and gives each data set that
    // connection and its SQL before open() reads the rows.
    void SetUp() override
    {
        // Put into test mode before any widget is built; TearDown resets its state after each
        // test.
        MessageBox::setTestMode(true);
        connection.setParams(database->params());
        connection.connect();
        provinces.setConnection(&connection);
        // ORDER BY ID fixes the row order, so the record indices the tests check (row 4 as Amasya,
        // 80 as the last of 81 rows) are the same on every run.
        provinces.setSql(QStringLiteral("SELECT * FROM KOD_IL_ILCE WHERE PARENT_ID = -1 ORDER BY ID"));
        provinces.open();
        places.setConnection(&connection);
        places.setSql(QStringLiteral("SELECT * FROM KOD_IL_ILCE ORDER BY ID"));
        // Set before open(), so the options are in place when the look-up and tree tests later
        // filter places.
        places.setFilterOptions(FilterOptions{true, false});
        places.open();
        items.setConnection(&connection);
        items.setSql(QStringLiteral("SELECT * FROM GRID_TEST ORDER BY ID"));
        items.open();
    }

    // Runs after each test: message-box state is reset, then any top-level window still open, such
    // as a menu, dialog or message box, fails the test that left it rather than a later one.
    void TearDown() override
    {
        MessageBox::resetTestState();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    // Shared by every test in the suite; created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static TestDatabase *database;
    SqlConnection connection;
    DataSet provinces;
    DataSet places;
    DataSet items;
    // Declared after the data sets they wrap, so they are built after them and destroyed before
    // them, members being destroyed in reverse order of declaration.
    DataSource provinceSource{&provinces};
    DataSource placeSource{&places};
    DataSource itemSource{&items};
};

TestDatabase *GridTest::database = nullptr;

// An empty caption falls back to the field name, as TARIH shows, and VERGI_NO, which GRID_TEST
// lacks, still gets a column. The look-up column shows, in place of ILCE_ID, the AD of the places
// row whose ID matches. Amounts use a dot for thousands and a comma for decimals, so 1234.5 reads
// "1.234,50" and 12 reads "12,00", and NULL shows as empty text.
TEST_F(GridTest, GridShowsCaptionsLookupsAndChecks)
{
    DataGrid grid;
    grid.setDataSource(&itemSource);
    grid.setColumns({{QStringLiteral("AD"), QStringLiteral("Adı")},
                     {QStringLiteral("ILCE_ID"), QStringLiteral("İlçesi")},
                     {QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
                     {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
                     {QStringLiteral("TARIH"), QString()},
                     {QStringLiteral("VERGI_NO"), QStringLiteral("Vergi Numarası")}});
    grid.setLookupColumn(QStringLiteral("ILCE_ID"), &places, QStringLiteral("ID"), QStringLiteral("AD"));
    grid.setCheckColumn(QStringLiteral("AKTIF"));

    QAbstractItemModel *model = grid.view()->model();
    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions << model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Adı", "İlçesi", "Aktif", "Tutar", "TARIH", "Vergi Numarası"}));
    // A column the rows lack stays empty.
    EXPECT_EQ(grid.cellText(0, 5), QString());

    // Leaves out column 2, the check column, whose state is read through the check-state role
    // instead of as text.
    auto rowTexts = [&grid](int row) {
        return QStringList{grid.cellText(row, 0), grid.cellText(row, 1), grid.cellText(row, 3),
                           grid.cellText(row, 4)};
    };
    EXPECT_EQ(rowTexts(0), (QStringList{"Kamera", "Kadıköy", "1.234,50", "15.03.2024"}));
    EXPECT_EQ(rowTexts(1), (QStringList{"Kayıt Cihazı", "Aliağa", "", ""}));
    EXPECT_EQ(rowTexts(2), (QStringList{"Kablo", "", "12,00", ""}));
    // AKTIF 1 gives Checked; both 0 in row 2 and NULL in row 3 give Unchecked.
    auto checkAt = [model](int row) { return model->index(row, 2).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(checkAt(0), Qt::Checked);
    EXPECT_EQ(checkAt(1), Qt::Unchecked);
    EXPECT_EQ(checkAt(2), Qt::Unchecked);

    // Read only, whole rows, alternating colours.
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    // The check boxes are shown but cannot be toggled by the user, in line with the whole grid
    // being read only.
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(grid.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.view()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(grid.view()->alternatingRowColors());

    // The look-up follows its list: a list narrowed to İzmir no longer knows Kadıköy.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // Filtering the look-up list must make the grid's model report changed cells: row 0's district
    // 1444 is no longer in the narrowed list and shows empty, while row 1's 1461 still is.
    places.setFilter(QStringLiteral("PARENT_ID = 35"));
    places.setFiltered(true);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(grid.cellText(0, 1), QString());
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("Aliağa"));
}

// A screen may give a grid a look-up list of its own (a data set that is the grid's
// child): the list goes after the grid's model, and its going must not reach the model.
TEST_F(GridTest, AGridOwningItsLookupListIsDestroyedCleanly)
{
    // Twenty rounds of build, use and delete, each followed by the QPointer check, so a
    // destruction order that goes wrong only in some rounds still fails the test.
    for (int round = 0; round < 20; ++round) {
        auto *grid = new DataGrid;
        // Made a child of the grid, so QObject deletes it together with the grid.
        auto *ownList = new DataSet(grid);
        ownList->setConnection(&connection);
        ownList->setSql(QStringLiteral("SELECT * FROM KOD_IL_ILCE ORDER BY ID"));
        ownList->open();
        grid->setDataSource(&itemSource);
        grid->setColumns({{QStringLiteral("AD"), QStringLiteral("Adı")},
                          {QStringLiteral("ILCE_ID"), QStringLiteral("İlçesi")}});
        grid->setLookupColumn(QStringLiteral("ILCE_ID"), ownList, QStringLiteral("ID"), QStringLiteral("AD"));
        // Reading the cell uses the look-up into ownList before the grid is deleted.
        ASSERT_FALSE(grid->cellText(0, 1).isEmpty());
        // A QPointer turns null when its object is destroyed, so checking it after the delete
        // shows the grid's model went with the grid.
        QPointer<DataSetModel> model = grid->model();
        delete grid;
        EXPECT_TRUE(model.isNull());
    }
    // The fixture's items, shared through itemSource by all twenty grids, still holds its three
    // rows after every grid is gone.
    EXPECT_EQ(items.recordCount(), 3);
}

// Checks both directions of the link between a grid and its data set's current record. provinces
// holds 81 rows, indices 0 to 80, and a freshly bound grid starts on row 0.
TEST_F(GridTest, GridAndDataSetFollowEachOther)
{
    DataGrid grid;
    grid.setDataSource(&provinceSource);
    grid.setColumns(
        {{QStringLiteral("ID"), QStringLiteral("No")}, {QStringLiteral("AD"), QStringLiteral("İl")}});
    showAndWait(grid);
    QTableView *view = grid.view();
    EXPECT_EQ(view->currentIndex().row(), 0);

    // A click on a row moves the data set.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(4, 1)).center());
    // Clicking row 4 in the İl column makes it the data set's record; ORDER BY ID puts Amasya
    // there.
    EXPECT_EQ(provinces.recordIndex(), 4);
    EXPECT_EQ(provinces.value(QStringLiteral("AD")).toString(), QStringLiteral("Amasya"));
    // Key Down moves the view one row, and the data set follows from 4 to 5.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(provinces.recordIndex(), 5);

    // The data set moving selects and scrolls to the row.
    provinces.last();
    // last() goes to index 80; the grid makes that row current, selects the whole row and scrolls
    // so the row's rect meets the viewport.
    EXPECT_EQ(view->currentIndex().row(), 80);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(80));
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex())));
    // locate jumps to a row by a field value; the check reads the İl cell of whatever row the view
    // now has current.
    provinces.locate(QStringLiteral("AD"), QStringLiteral("Sivas"));
    EXPECT_EQ(view->model()->index(view->currentIndex().row(), 1).data().toString(), QStringLiteral("Sivas"));

    // A filter resets the rows; the grid selects the data set's row again.
    provinces.setFilter(QStringLiteral("AD LIKE 'K%'"));
    // Applying the filter resets the model's rows, so the grid must set its current index again
    // from the data set's record index, which has to be valid for the comparison to mean anything.
    provinces.setFiltered(true);
    ASSERT_GE(provinces.recordIndex(), 0);
    EXPECT_EQ(view->currentIndex().row(), provinces.recordIndex());
    // Closing empties the model and leaves no current index.
    provinces.close();
    EXPECT_FALSE(view->currentIndex().isValid());
    EXPECT_EQ(view->model()->rowCount(), 0);
}

// DataGrid::pressed carries the point in the grid's own coordinates, not the viewport's, and
// hitTest takes the same coordinates, so the cell centre is mapped from viewport to grid for the
// checks and back to the viewport for the mouse events.
TEST_F(GridTest, GridHitTestAndPressedPosition)
{
    DataGrid grid;
    grid.setDataSource(&itemSource);
    grid.setColumns(
        {{QStringLiteral("AD"), QStringLiteral("Adı")}, {QStringLiteral("TUTAR"), QStringLiteral("Tutar")}});
    showAndWait(grid);
    QTableView *view = grid.view();
    QSignalSpy pressed(&grid, &DataGrid::pressed);

    const QPoint cell = view->viewport()->mapTo(&grid, view->visualRect(view->model()->index(1, 1)).center());
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->viewport()->mapFrom(&grid, cell));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->viewport()->mapFrom(&grid, cell));
    // One press and release must give exactly one pressed signal.
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toPoint(), cell);
    DataGrid::Hit hit = grid.hitTest(cell);
    EXPECT_TRUE(hit.isCell());
    EXPECT_EQ(hit.row, 1);
    EXPECT_EQ(hit.column, 1);

    QHeaderView *header = view->horizontalHeader();
    // Five pixels into header section 1, in grid coordinates, must read as a header hit on column
    // 1.
    const QPoint onHeader =
        header->viewport()->mapTo(&grid, QPoint(header->sectionViewportPosition(1) + 5, 5));
    hit = grid.hitTest(onHeader);
    EXPECT_EQ(hit.kind, DataGrid::Hit::Kind::Header);
    EXPECT_EQ(hit.column, 1);

    // Below the last record.
    const QPoint empty = view->viewport()->mapTo(&grid, QPoint(5, view->viewport()->height() - 5));
    // With the window 400 pixels high, five pixels above the viewport's bottom edge lies below the
    // three rows, so the point is neither a cell nor a header.
    EXPECT_EQ(grid.hitTest(empty).kind, DataGrid::Hit::Kind::None);
}

// The view's customContextMenuRequested signal is emitted by hand; the grid must pass it on as
// contextMenuRequested and pop up the menu it was given.
TEST_F(GridTest, GridPopsUpItsContextMenu)
{
    DataGrid grid;
    grid.setDataSource(&itemSource);
    QMenu menu;
    menu.addAction(QStringLiteral("Hücre Kopyala"));
    grid.setContextMenu(&menu);
    showAndWait(grid);
    QSignalSpy requested(&grid, &DataGrid::contextMenuRequested);
    Q_EMIT grid.view()->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(requested.count(), 1);
    EXPECT_TRUE(menu.isVisible());
    // Closed so TearDown finds no top-level window left open.
    menu.close();
}

// One incremental-search case: what is typed, which province must end up current, and what the
// grid keeps as its search text.
struct SearchCase
{
    const char *typed;
    const char *lands; // the province made current
    const char *kept;  // the search text that names it
};

// Lets GoogleTest name a failing case by its typed text.
std::ostream &operator<<(std::ostream &out, const SearchCase &c)
{
    return out << c.typed;
}

// Inherits the grid fixture, so each search case gets freshly opened data sets.
class GridSearchTest : public GridTest, public ::testing::WithParamInterface<SearchCase>
{
};

// Each case starts from the first row, types into the view, then checks the record that became
// current, the search text the grid kept, and that the view's current row follows the data set.
TEST_P(GridSearchTest, TypingFindsTheRowByItsShownText)
{
    const SearchCase &c = GetParam();
    DataGrid grid;
    grid.setDataSource(&provinceSource);
    grid.setColumns({{QStringLiteral("AD"), QStringLiteral("İl")}});
    provinces.first();
    typeText(grid.view(), QString::fromUtf8(c.typed));
    EXPECT_EQ(provinces.value(QStringLiteral("AD")).toString(), QString::fromUtf8(c.lands));
    EXPECT_EQ(grid.searchText(), QString::fromUtf8(c.kept));
    EXPECT_EQ(grid.view()->currentIndex().row(), provinces.recordIndex());
}

INSTANTIATE_TEST_SUITE_P(
    TurkishRules, GridSearchTest,
    ::testing::Values(SearchCase{"izm", "İzmir", "izm"}, SearchCase{"İZM", "İzmir", "İZM"},
                      SearchCase{"is", "İstanbul", "is"}, SearchCase{"Is", "Isparta", "Is"},
                      SearchCase{"ığd", "Iğdır", "ığd"}, SearchCase{"IZM", "Isparta", "I"},
                      SearchCase{"kırş", "Kırşehir", "kırş"}, SearchCase{"izmx", "İzmir", "izm"},
                      SearchCase{"izm\b\bs", "İstanbul", "is"}, SearchCase{"qw", "Adana", ""}));

// With incremental search switched off, typed letters neither build search text nor move the
// record, so Iğdır is not reached.
TEST_F(GridTest, SearchIsOffWhenSwitchedOff)
{
    DataGrid grid;
    grid.setDataSource(&provinceSource);
    grid.setColumns({{QStringLiteral("AD"), QStringLiteral("İl")}});
    grid.setIncrementalSearch(false);
    typeText(grid.view(), QStringLiteral("ığ"));
    EXPECT_EQ(grid.searchText(), QString());
    EXPECT_NE(provinces.value(QStringLiteral("AD")).toString(), QStringLiteral("Iğdır"));
}

// The navigator's text is the record number (index + 1) over the record count, and enabled() lists
// the First, Prior, Next and Last buttons in that order as 1 or 0. On the first of 81 rows only
// Next and Last are on; on the last only First and Prior.
TEST_F(GridTest, NavigatorCountsAndStopsAtTheEnds)
{
    Navigator navigator(&provinceSource);
    auto enabled = [&navigator] {
        QString flags;
        for (Navigator::Button which : {Navigator::Button::First, Navigator::Button::Prior,
                                        Navigator::Button::Next, Navigator::Button::Last})
            flags += navigator.button(which)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return flags;
    };
    EXPECT_EQ(navigator.text(), QStringLiteral("1 / 81"));
    EXPECT_EQ(enabled(), QStringLiteral("0011"));

    navigator.button(Navigator::Button::Next)->click();
    EXPECT_EQ(navigator.text(), QStringLiteral("2 / 81"));
    EXPECT_EQ(enabled(), QStringLiteral("1111"));

    navigator.button(Navigator::Button::Last)->click();
    EXPECT_EQ(provinces.recordIndex(), 80);
    EXPECT_EQ(navigator.text(), QStringLiteral("81 / 81"));
    EXPECT_EQ(enabled(), QStringLiteral("1100"));

    navigator.button(Navigator::Button::Prior)->click();
    EXPECT_EQ(navigator.text(), QStringLiteral("80 / 81"));
    provinces.first();
    EXPECT_EQ(navigator.text(), QStringLiteral("1 / 81"));

    // A filter no row matches gives "0 / 0" with every button off, and so does a closed data set
    // further down.
    provinces.setFilter(QStringLiteral("AD = 'Yok'"));
    provinces.setFiltered(true);
    EXPECT_EQ(navigator.text(), QStringLiteral("0 / 0"));
    EXPECT_EQ(enabled(), QStringLiteral("0000"));
    provinces.setFiltered(false);
    EXPECT_EQ(navigator.text(), QStringLiteral("1 / 81"));

    provinces.close();
    EXPECT_EQ(navigator.text(), QStringLiteral("0 / 0"));
    EXPECT_EQ(enabled(), QStringLiteral("0000"));
    // The format's [RecordIndex] and [RecordCount] are replaced and the text around them is kept.
    navigator.setTextFormat(QStringLiteral("Kayıt [RecordIndex] / [RecordCount]"));
    provinces.open();
    EXPECT_EQ(navigator.text(), QStringLiteral("Kayıt 1 / 81"));
    // Pointing the source at another data set makes the navigator count that set's rows: items has
    // 3.
    provinceSource.setDataSet(&items);
    EXPECT_EQ(navigator.text(), QStringLiteral("Kayıt 1 / 3"));
}

// Zero padding fills a code on the left with zeros up to the given width. A width no wider than
// the value's digits, as 3 is for 1444, leaves it unchanged, and width 0 turns padding off.
TEST_F(GridTest, AZeroPaddedColumnShowsTheCodesLeadingZeros)
{
    DataGrid grid;
    grid.setDataSource(&itemSource);
    grid.setColumns(
        {{QStringLiteral("AD"), QStringLiteral("Adı")}, {QStringLiteral("ILCE_ID"), QStringLiteral("Kod")}});
    grid.setZeroPaddedWidth(QStringLiteral("ILCE_ID"), 5);
    // 1444 reads "01444"; an empty value stays empty.
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("01444"));
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("01461"));
    // Row 3 has no district, and an empty value is not padded into zeros.
    EXPECT_EQ(grid.cellText(2, 1), QString());
    grid.setZeroPaddedWidth(QStringLiteral("ILCE_ID"), 3);
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("1444"));
    grid.setZeroPaddedWidth(QStringLiteral("ILCE_ID"), 0);
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("1444"));
}

// The footer navigator is hidden until switched on; once shown, it drives the same data set as the
// grid, so its Last button moves the grid's current row to 80 as well.
TEST_F(GridTest, GridFooterNavigator)
{
    DataGrid grid;
    grid.setDataSource(&provinceSource);
    EXPECT_FALSE(grid.isNavigatorVisible());
    grid.setNavigatorVisible(true);
    showAndWait(grid);
    EXPECT_TRUE(grid.navigator()->isVisible());
    grid.navigator()->button(Navigator::Button::Last)->click();
    EXPECT_EQ(grid.navigator()->text(), QStringLiteral("81 / 81"));
    EXPECT_EQ(grid.view()->currentIndex().row(), 80);
}

// setTreeFields names the key, parent-key and shown fields and the column caption. Rows whose
// parent is not among the rows become top-level nodes, so the 81 provinces form the first level
// and each district sits under its province.
TEST_F(GridTest, TreeShowsProvincesWithTheirDistricts)
{
    DataTree tree;
    tree.setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"),
                       QStringLiteral("Adı"));
    // With sorting on, siblings are ordered by Turkish collation rather than by ID.
    tree.setSorted(true);
    tree.setDataSource(&placeSource);
    QAbstractItemModel *model = tree.view()->model();
    ASSERT_EQ(model->rowCount(), 81);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Adana"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Adı"));
    // Turkish order: Ç after C, İ after I.
    QStringList top;
    for (int row = 0; row < model->rowCount(); ++row)
        top << model->index(row, 0).data().toString();
    // Plain code-point order would put Ç after every letter up to Z, so Çanakkale right after
    // Bursa shows the collation is used.
    EXPECT_EQ(top.indexOf(QStringLiteral("Çanakkale")), top.indexOf(QStringLiteral("Bursa")) + 1);
    EXPECT_LT(top.indexOf(QStringLiteral("Iğdır")), top.indexOf(QStringLiteral("İstanbul")));
    const QModelIndex izmir = model->index(top.indexOf(QStringLiteral("İzmir")), 0);
    // İzmir has 30 districts, and Aliağa comes first among them.
    EXPECT_EQ(model->rowCount(izmir), 30);
    EXPECT_EQ(model->index(0, 0, izmir).data().toString(), QStringLiteral("Aliağa"));

    // The data set moving makes the node current and opens its branch.
    showAndWait(tree);
    // locate moves the data set; the tree follows by making Kadıköy current and expanding its
    // parent, İstanbul.
    places.locate(QStringLiteral("AD"), QStringLiteral("Kadıköy"));
    const QModelIndex current = tree.view()->currentIndex();
    EXPECT_EQ(current.data().toString(), QStringLiteral("Kadıköy"));
    EXPECT_EQ(current.parent().data().toString(), QStringLiteral("İstanbul"));
    EXPECT_TRUE(tree.view()->isExpanded(current.parent()));
    EXPECT_EQ(tree.currentDataSetRow(), places.recordIndex());

    // Choosing a node moves the data set; a double click names the row.
    QModelIndex district;
    // Finds Bergama among İzmir's children; scrollTo then brings it into view so the click lands
    // on it.
    for (int row = 0; row < model->rowCount(izmir); ++row) {
        if (model->index(row, 0, izmir).data().toString() == QStringLiteral("Bergama"))
            district = model->index(row, 0, izmir);
    }
    ASSERT_TRUE(district.isValid());
    tree.view()->scrollTo(district);
    QSignalSpy doubleClicked(&tree, &DataTree::rowDoubleClicked);
    const QPoint centre = tree.view()->visualRect(district).center();
    QTest::mouseClick(tree.view()->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(places.value(QStringLiteral("AD")).toString(), QStringLiteral("Bergama"));
    QTest::mouseDClick(tree.view()->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(doubleClicked.count(), 1);
    // rowDoubleClicked carries the data set's row index, the same row the preceding single click
    // made current.
    EXPECT_EQ(doubleClicked.at(0).at(0).toInt(), places.recordIndex());
}

// Filtering to ID 34 or PARENT_ID 34 leaves one root, İstanbul, with its 39 districts; the
// letter-by-letter filter below must then keep the tree right and fast.
TEST_F(GridTest, TreeIsRebuiltAsTheFilterChanges)
{
    DataTree tree;
    tree.setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"));
    tree.setSorted(true);
    tree.setDataSource(&placeSource);
    showAndWait(tree);
    QAbstractItemModel *model = tree.view()->model();

    places.setFilter(QStringLiteral("ID = 34 OR PARENT_ID = 34"));
    places.setFiltered(true);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("İstanbul"));
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 39);

    // Typed letter by letter, with the tree opened after each, as the customer search does.
    QElapsedTimer timer;
    timer.start();
    const QString name = QStringLiteral("kadıköy");
    for (int length = 1; length <= name.size(); ++length) {
        // QString::arg fills %1 and leaves the bare % signs, so length 2 gives "AD LIKE '%ka%'".
        // Only the filter text changes, filtering being already on.
        places.setFilter(QStringLiteral("AD LIKE '%%1%'").arg(name.left(length)));
        tree.expandAll();
        QCoreApplication::processEvents();
    }
    // Seven rebuilds, each expanded and with events processed, must fit in five seconds in all.
    EXPECT_LT(timer.elapsed(), 5000);
    // With only Kadıköy matching, its parent is not among the rows, so it becomes the single
    // top-level node, and it is also current.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Kadıköy"));
    EXPECT_EQ(tree.view()->currentIndex(), model->index(0, 0));

    // Unfiltered again, all 81 provinces are back at the top level.
    places.setFiltered(false);
    EXPECT_EQ(model->rowCount(), 81);
}

// The data set is filtered and moved before the tree is ever shown; the tree must show those rows
// and that current row once it is.
TEST_F(GridTest, ATreeFilteredWhileHiddenShowsTheFilteredRowsOnceShown)
{
    DataTree tree;
    tree.setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"));
    tree.setSorted(true);
    tree.setDataSource(&placeSource);
    places.setFilter(QStringLiteral("ID = 35 OR PARENT_ID = 35"));
    places.setFiltered(true);
    // Karşıyaka is made current while the tree is still hidden.
    ASSERT_TRUE(places.locate(QStringLiteral("AD"), QStringLiteral("Karşıyaka")));

    showAndWait(tree);
    QAbstractItemModel *model = tree.view()->model();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex izmir = model->index(0, 0);
    EXPECT_EQ(izmir.data().toString(), QStringLiteral("İzmir"));
    ASSERT_EQ(model->rowCount(izmir), 30);
    QStringList districts;
    for (int row = 0; row < model->rowCount(izmir); ++row)
        districts << model->index(row, 0, izmir).data().toString();
    // Each pair of neighbouring districts must compare as ordered under DataSetTree's collator; a
    // failure prints the later district.
    const QCollator turkish = DataSetTree::collator();
    for (int i = 1; i < districts.size(); ++i)
        EXPECT_LE(turkish.compare(districts.at(i - 1), districts.at(i)), 0) << districts.at(i).toStdString();
    // Kınık directly before Kiraz: dotless ı sorts before i.
    EXPECT_EQ(districts.indexOf(QStringLiteral("Kınık")) + 1, districts.indexOf(QStringLiteral("Kiraz")));
    // The row made current while the tree was hidden is the current node once it shows.
    EXPECT_EQ(tree.view()->currentIndex().data().toString(), QStringLiteral("Karşıyaka"));
    EXPECT_TRUE(tree.view()->isExpanded(izmir));

    // Filtered again while hidden: shown, the tree follows the new rows.
    tree.hide();
    places.setFilter(QStringLiteral("ID = 34 OR PARENT_ID = 34"));
    showAndWait(tree);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("İstanbul"));
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 39);
    // After the rebuild, the tree's current data-set row matches the record the data set is on.
    EXPECT_EQ(tree.currentDataSetRow(), places.recordIndex());
    places.setFiltered(false);
}

// A refresh reads the rows again; the node for the data set's current row must stay current,
// selected and shown, whether the tree is visible or hidden during the refresh.
TEST_F(GridTest, TreeKeepsTheDataSetsRowAsCurrentNodeWhenTheRowsAreReadAgain)
{
    DataTree tree;
    tree.setTreeFields(QStringLiteral("ID"), QStringLiteral("PARENT_ID"), QStringLiteral("AD"));
    tree.setSorted(true);
    tree.setDataSource(&placeSource);
    showAndWait(tree);
    const int kadikoy = places.find(QStringLiteral("AD"), QStringLiteral("Kadıköy"));
    ASSERT_GE(kadikoy, 0);
    // indexForRow maps a data-set row to its model index; making that index current moves the data
    // set, as the next check requires.
    tree.view()->setCurrentIndex(tree.model()->indexForRow(kadikoy));
    ASSERT_EQ(places.recordIndex(), kadikoy);

    // Read again as a command does on its way to the view: the node stays chosen.
    places.refresh();
    // Delivers any queued updates from the refresh before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(places.recordIndex(), kadikoy);
    EXPECT_EQ(tree.currentDataSetRow(), kadikoy);
    EXPECT_EQ(tree.view()->currentIndex().data().toString(), QStringLiteral("Kadıköy"));
    EXPECT_TRUE(tree.view()->selectionModel()->isSelected(tree.view()->currentIndex()));

    // Read again while hidden (the view frame put aside by another command), then shown.
    tree.hide();
    // The refresh while hidden must keep the current row in the tree, which becomes the current
    // node again once shown.
    places.refresh();
    EXPECT_EQ(tree.currentDataSetRow(), kadikoy);
    showAndWait(tree);
    EXPECT_EQ(tree.view()->currentIndex().data().toString(), QStringLiteral("Kadıköy"));
    EXPECT_EQ(tree.currentDataSetRow(), kadikoy);

    // Rows read again without the chosen one: no node is current rather than a stale one.
    places.setFilter(QStringLiteral("ID = -999"));
    // A filter no row matches: after the refresh the tree has no current row (-1) and no current
    // index.
    places.setFiltered(true);
    places.refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.currentDataSetRow(), -1);
    EXPECT_FALSE(tree.view()->currentIndex().isValid());
    // Unfiltered again, the tree takes up whichever record the data set is now on.
    places.setFiltered(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.currentDataSetRow(), places.recordIndex());
}

// Each category becomes a top-level item and the rows added after it become its children, so Genel
// holds AD and ILCE_ID and Diğer the other four.
TEST_F(GridTest, VerticalGridShowsTheCurrentRow)
{
    VerticalGrid grid;
    grid.addCategory(QStringLiteral("Genel"));
    grid.addRow(QStringLiteral("AD"), QStringLiteral("Adı"));
    grid.addLookupRow(QStringLiteral("ILCE_ID"), QStringLiteral("İlçesi"), &places, QStringLiteral("ID"),
                      QStringLiteral("AD"));
    grid.addCategory(QStringLiteral("Diğer"));
    grid.addRow(QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
    // Without a caption the row shows its field name, as the rowItem check below reads.
    grid.addRow(QStringLiteral("TARIH"));
    grid.addCheckRow(QStringLiteral("AKTIF"), QStringLiteral("Aktif mi?"));
    // GRID_TEST has no such field, so its value stays empty.
    grid.addRow(QStringLiteral("TC_KIMLIK_NO"), QStringLiteral("TC Kimlik Numarası"));
    grid.setDataSource(&itemSource);

    QTreeWidget *view = grid.view();
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->text(0), QStringLiteral("Genel"));
    EXPECT_EQ(view->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(view->topLevelItem(1)->childCount(), 4);
    EXPECT_EQ(grid.rowItem(QStringLiteral("TARIH"))->text(0), QStringLiteral("TARIH"));
    EXPECT_EQ(grid.rowItem(QStringLiteral("ILCE_ID"))->text(0), QStringLiteral("İlçesi"));

    // Values are read from the value column; the check row is read through its check state in
    // column 1.
    auto shown = [&grid] {
        return QStringList{grid.valueText(QStringLiteral("AD")),
                           grid.valueText(QStringLiteral("ILCE_ID")),
                           grid.valueText(QStringLiteral("TUTAR")),
                           grid.valueText(QStringLiteral("TARIH")),
                           grid.rowItem(QStringLiteral("AKTIF"))->checkState(1) == Qt::Checked ? "[x]"
                                                                                               : "[ ]",
                           grid.valueText(QStringLiteral("TC_KIMLIK_NO"))};
    };
    EXPECT_EQ(shown(), (QStringList{"Kamera", "Kadıköy", "1.234,50", "15.03.2024", "[x]", ""}));
    // Moving the record refreshes every row.
    items.next();
    EXPECT_EQ(shown(), (QStringList{"Kayıt Cihazı", "Aliağa", "", "", "[ ]", ""}));
    // An edited value shows before it is posted, and cancel brings back the stored one.
    items.edit();
    items.setValue(QStringLiteral("AD"), QStringLiteral("Kayıt Cihazı 2"));
    EXPECT_EQ(grid.valueText(QStringLiteral("AD")), QStringLiteral("Kayıt Cihazı 2"));
    items.cancel();
    EXPECT_EQ(grid.valueText(QStringLiteral("AD")), QStringLiteral("Kayıt Cihazı"));
    // A closed data set empties every value and leaves the check off.
    items.close();
    EXPECT_EQ(shown(), (QStringList{"", "", "", "", "[ ]", ""}));
}

} // namespace
