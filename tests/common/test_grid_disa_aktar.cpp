// The main window's grid menu menGenel on the real program: its items, a right click on
// any read-only grid opening it, exports through the save dialog (extension, cancel,
// refused folder) and the three copy commands.
#include "app/uAna.h"
#include "common/uGridDisaAktar.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/GridExport.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "support/ModalHelper.h"
#include "support/SheetReaders.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

class GridMenusu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here stops the fixture, so no test body runs without a usable temporary
        // folder.
        ASSERT_TRUE(dir.isValid());
        program.storeConnection();
        program.start();
        // Every test in this suite starts from a personnel query that is open and holds at least
        // one record.
        DataSet &sorgu = program.dmGenel->qryPersonel;
        SetSorguAc(&sorgu, true);
        ASSERT_GE(sorgu.recordCount(), 1);
        // Three banks are inserted: two active and one inactive, so the AKTIF mapper below yields
        // both "Aktif" and "Pasif". Their names carry Turkish capitals and an ampersand, so
        // exports and copies are checked against characters beyond plain ASCII.
        program.dmGenel->con.execute(
            QStringLiteral("INSERT INTO KOD_BANKA (AD, AKTIF) VALUES ('Ziraat Bankası', 1)"));
        program.dmGenel->con.execute(
            QStringLiteral("INSERT INTO KOD_BANKA (AD, AKTIF) VALUES ('Vakıf & Co', 1)"));
        program.dmGenel->con.execute(
            QStringLiteral("INSERT INTO KOD_BANKA (AD, AKTIF) VALUES ('İş Bankası', 0)"));
        bankalar.setConnection(&program.dmGenel->con);
        // The query keeps only these three names, sorted by AD. rows counts every match, so it may
        // exceed three if the database already held such names; the tests loop over rows rather
        // than assume three.
        bankalar.setSql(QStringLiteral("SELECT ID, AD, AKTIF FROM KOD_BANKA WHERE AD IN ('Ziraat Bankası', "
                                       "'Vakıf & Co', 'İş Bankası') ORDER BY AD"));
        bankalar.open();
        rows = bankalar.recordCount();
        ASSERT_GE(rows, 3);

        // The window owns the grid through Qt parenting, so resetting pencere also deletes grid
        // and leaves the raw pointer dangling.
        pencere = std::make_unique<QWidget>();
        grid = new DataGrid(pencere.get());
        grid->setObjectName(QStringLiteral("vBanka"));
        grid->setDataSource(&kaynak);
        // The grid's column order (AD, AKTIF, ID) differs from the query's (ID, AD, AKTIF).
        // cellText column 0 is therefore the bank name, and captions come out as
        // "Banka\tAktif\tNo".
        grid->setColumns({{QStringLiteral("AD"), QStringLiteral("Banka")},
                          {QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
                          {QStringLiteral("ID"), QStringLiteral("No")}});
        // AKTIF "1" shows as "Aktif" and anything else as "Pasif", so the row stored with 0 shows
        // "Pasif". Exports and copies are compared with this shown text, not the stored value.
        grid->setDisplayMapper(QStringLiteral("AKTIF"), [](const QVariant &v) {
            return v.toString() == QLatin1String("1") ? QStringLiteral("Aktif") : QStringLiteral("Pasif");
        });
        pencere->resize(600, 400);
        pencere->show();
        // The window must be exposed before visualRect and mapToGlobal give real positions for the
        // synthetic right clicks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pencere.get()));
    }

    // Hides the menu a right click left shown and destroys the window, then expects ModalHelper to
    // find no top-level window still open.
    void TearDown() override
    {
        program.ana->menGenel->hide();
        pencere.reset();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    // Looks the action up by object name among the menu's children; QObject::findChild gives
    // nullptr when no action has that name.
    QAction *oge(const char *name) const
    {
        return program.ana->menGenel->findChild<QAction *>(QLatin1String(name));
    }

    // The right click the user makes on a cell (or the header, row -1) of the grid.
    void sagTikla(int row, int column)
    {
        // The event goes to the viewport at the centre of the cell's rectangle, with the matching
        // global position. QApplication::sendEvent delivers it synchronously, so the menu's state
        // can be checked right after the call.
        QTableView *view = grid->view();
        const QPoint at = view->visualRect(view->model()->index(row, column)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
    }

    // One row in grid column order, tab-joined without a trailing newline, such as name, then
    // "Aktif" or "Pasif", then the ID. The copy test builds its expected clipboard text from this.
    QString satir(int row) const
    {
        return grid->cellText(row, 0) + QLatin1Char('\t') + grid->cellText(row, 1) + QLatin1Char('\t') +
               grid->cellText(row, 2);
    }

    // The content of each task dialog shown so far, in the order shown.
    QStringList gosterilenMesajlar() const
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }

    // seams is declared first, so it is constructed before the program and destroyed after it.
    TestSeams seams;
    TestProgram program;
    QTemporaryDir dir;
    DataSet bankalar;
    // kaynak is declared after bankalar so its initializer can take bankalar's address. Members
    // are destroyed in reverse order, so the window and grid go before the source and the data
    // set.
    DataSource kaynak{&bankalar};
    std::unique_ptr<QWidget> pencere;
    DataGrid *grid = nullptr;
    int rows = 0;
};

// Each action becomes its text, a separator becomes "-", and an invisible action gets " (gizli)".
// The expected list pins both the order and the hidden PDF item.
TEST_F(GridMenusu, ItemsInOrderBeforeTheUserRights)
{
    QStringList items;
    for (QAction *a : program.ana->menGenel->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isVisible() ? "" : " (gizli)"));
    EXPECT_EQ(items,
              (QStringList{"Excel'e Aktar", "Excel'e Aktar (xlsx)", "Html'e Aktar", "Text'e Aktar",
                           "Xml'e Aktar", "PDF'e Aktar (gizli)", "-", "Hücre Kopyala", "Satır Kopyala",
                           "Tümünü Kopyala", "-", "Kullanıcı Yetkisi Ver", "Kullanıcı Yetkisini Kaldır"}));
}

TEST_F(GridMenusu, RightClickOnAnyGridOpensTheMenuForThatGrid)
{
    // The grid has no menu of its own, so the menu that appears after the click must come from the
    // main window's handling of right clicks.
    ASSERT_EQ(grid->contextMenu(), nullptr) << "the grid brings no menu of its own";
    sagTikla(1, 0);
    EXPECT_TRUE(program.ana->menGenel->isVisible());
    EXPECT_EQ(GetMenuGrid(), grid);
    EXPECT_TRUE(GetMenuGridTiklama().isCell());
    EXPECT_TRUE(oge("Kopyala1")->isEnabled());
    program.ana->menGenel->hide();

    // Over the empty area below the rows there is no cell to copy.
    QTableView *view = grid->view();
    // A point 10 pixels in and 5 above the viewport's bottom edge. At a height of 400 it lies
    // below the last row, assuming the rows end above it.
    const QPoint bos(10, view->viewport()->height() - 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, bos, view->viewport()->mapToGlobal(bos));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_TRUE(program.ana->menGenel->isVisible());
    // The menu still opens there, but cell copy is disabled because no cell lies under the click.
    EXPECT_FALSE(oge("Kopyala1")->isEnabled());
}

// name labels the test instance, item is the object name of the action to trigger, and beklenen
// chooses how the expected clipboard text is built.
struct KopyaCase
{
    const char *name;
    const char *item;
    enum class Beklenen
    {
        Hucre,
        SeciliSatirlar,
        TumSatirlar
    } beklenen;
};

// Google Test prints a parameter through this overload, so failure messages show the case name
// instead of raw bytes.
void PrintTo(const KopyaCase &c, std::ostream *os)
{
    *os << c.name;
}

class GridKopya : public GridMenusu, public ::testing::WithParamInterface<KopyaCase>
{
};

// Rows 0 and 2 selected, the menu opened on row 1's second cell.
TEST_P(GridKopya, PutsItsTextOnTheClipboard)
{
    // The clipboard is preset so that text left from earlier can never match the expected value.
    QApplication::clipboard()->setText(QStringLiteral("önceki"));
    // Order matters here. The right click records cell (1,1) first; the selection is then changed
    // to rows 0 and 2. Cell copy must therefore take the clicked cell, while row copy must take
    // the two selected rows, not the clicked row 1.
    sagTikla(1, 1);
    QItemSelectionModel *secim = grid->view()->selectionModel();
    secim->select(grid->view()->model()->index(0, 0),
                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    secim->select(grid->view()->model()->index(2, 0),
                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    program.ana->menGenel->hide();
    oge(GetParam().item)->trigger();

    // Both row copies begin with the tab-separated captions and end each line with a newline; cell
    // copy has no header.
    const QString basliklar = QStringLiteral("Banka\tAktif\tNo\n");
    QString beklenen;
    switch (GetParam().beklenen) {
    case KopyaCase::Beklenen::Hucre:
        beklenen = grid->cellText(1, 1);
        break;
    case KopyaCase::Beklenen::SeciliSatirlar:
        beklenen = basliklar + satir(0) + "\n" + satir(2) + "\n";
        break;
    case KopyaCase::Beklenen::TumSatirlar:
        beklenen = basliklar;
        for (int row = 0; row < rows; ++row)
            beklenen += satir(row) + "\n";
        break;
    }
    // Guards against an empty expected text that would match an empty clipboard.
    EXPECT_FALSE(beklenen.isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), beklenen);
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

// The third argument names each instance after its case, such as
// GridKopya.PutsItsTextOnTheClipboard/HucreKopyala.
INSTANTIATE_TEST_SUITE_P(
    Komutlar, GridKopya,
    ::testing::Values(KopyaCase{"HucreKopyala", "Kopyala1", KopyaCase::Beklenen::Hucre},
                      KopyaCase{"SatirKopyala", "SatrKopyala1", KopyaCase::Beklenen::SeciliSatirlar},
                      KopyaCase{"TumunuKopyala", "mnKopyala1", KopyaCase::Beklenen::TumSatirlar}),
    [](const ::testing::TestParamInfo<KopyaCase> &info) { return info.param.name; });

TEST_F(GridMenusu, RowCopiesWithoutAGridSayWhy)
{
    // No grid has been pressed or right-clicked in this program yet.
    pencere.reset();
    // Each test builds its own program, so no grid has been recorded yet.
    ASSERT_EQ(GetMenuGrid(), nullptr);
    QApplication::clipboard()->setText(QStringLiteral("önceki"));
    oge("SatrKopyala1")->trigger();
    oge("mnKopyala1")->trigger();
    oge("Kopyala1")->trigger();
    // Three commands are triggered but only two messages are expected: row copy and copy-all each
    // report the failure, while cell copy shows nothing. The clipboard keeps its preset text.
    EXPECT_EQ(gosterilenMesajlar(), (QStringList{"Kopyalama Yapılamadı.", "Kopyalama Yapılamadı."}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("önceki"));
}

TEST_F(GridMenusu, ExportFromTheMenuWritesTheChosenNameWithTheFormatsExtension)
{
    // The right click records this grid as the one the menu's commands act on; the menu is then
    // hidden, as after a real choice.
    sagTikla(0, 0);
    program.ana->menGenel->hide();
    // The typed ".abc" extension is replaced, so the Excel export writes bankalar.xls and no .abc
    // file.
    FileDialog::setNextFileName(dir.filePath(QStringLiteral("bankalar.abc")));
    oge("ExceleGnder1")->trigger();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bankalar.abc"))));
    const WorkbookContent book = readXls(dir.filePath(QStringLiteral("bankalar.xls")));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1);
    const SheetContent &sheet = book.sheets.first();
    // One more row than the grid holds, for the caption row. Data rows compare only the first two
    // columns, both against the grid's shown text.
    EXPECT_EQ(sheet.rowCount(), rows + 1);
    EXPECT_EQ(sheet.row(0, 3), (QStringList{"Banka", "Aktif", "No"}));
    for (int row = 0; row < rows; ++row)
        EXPECT_EQ(sheet.row(row + 1, 2), (QStringList{grid->cellText(row, 0), grid->cellText(row, 1)}));
    EXPECT_TRUE(TaskDialog::history().isEmpty());

    // A cancelled dialog writes nothing.
    FileDialog::setNextFileName(QString());
    oge("ExceleAktarxlsx1")->trigger();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bankalar.xls"});
}

TEST_F(GridMenusu, TheExportDialogStartsInTheUsersDocumentsNotWhereTheProgramWasStarted)
{
    // Expected start folder: the Documents location when Qt reports one that exists, otherwise the
    // home folder.
    QString belgeler = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (belgeler.isEmpty() || !QFileInfo(belgeler).isDir())
        belgeler = QDir::homePath();
    // Started from a folder of its own, as a launcher or a terminal may start it.
    const QString onceki = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    sagTikla(0, 0);
    program.ana->menGenel->hide();
    FileDialog::setNextFileName(QString());
    oge("ExceleGnder1")->trigger();
    // The current folder is restored right after the trigger, before any expectation runs.
    QDir::setCurrent(onceki);

    EXPECT_EQ(FileDialog::lastDirectory(), belgeler);
    // The dialog was cancelled, so nothing lands in the folder that was current during the export.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GridMenusu, ExportIntoAMissingFolderSaysWhyAndWritesNothing)
{
    const QString hedef = dir.filePath(QStringLiteral("silinmis/bankalar.txt"));
    FileDialog::setNextFileName(hedef);
    // The export is called directly with kind 4, which writes a .txt file, into a subfolder that
    // does not exist.
    SetGridDisaAktar(4, grid, QString());
    ASSERT_EQ(TaskDialog::history().size(), 1);
    const QString mesaj = TaskDialog::history().first().content;
    // Only the first three lines are fixed: the heading, the full path and the Turkish reason.
    // Anything after them may vary.
    EXPECT_TRUE(
        mesaj.startsWith(QStringLiteral("Dosya Kaydedilemedi!\n") + hedef + "\nSeçilen klasör bulunamadı."))
        << mesaj.toStdString();
    // The listing includes folders and hidden entries, so even creating "silinmis" would fail this
    // check.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

struct YazilamayanYer
{
    const char *ad;
    // The chosen file under the test folder, or empty when this machine cannot make the case.
    std::function<QString(const QString &klasor)> hedef;
    const char *neden; // the third line: what happened, in Turkish
};

void PrintTo(const YazilamayanYer &yer, std::ostream *os)
{
    *os << yer.ad;
}

class GridMenusuYazilamaz : public GridMenusu, public ::testing::WithParamInterface<YazilamayanYer>
{
};

// The message says in Turkish what happened first; the system's own words (English) are
// kept under "Ayrıntılar"; a full disk is named only when the disk is full.
TEST_P(GridMenusuYazilamaz, TheFirstLinesSayWhatHappened)
{
    // The builder may create files or folders inside the temporary folder to set up the case.
    const QString hedef = GetParam().hedef(dir.path());
    if (hedef.isEmpty())
        GTEST_SKIP() << "this machine cannot make the case";
    FileDialog::setNextFileName(hedef);
    SetGridDisaAktar(4, grid, QString());
    ASSERT_EQ(TaskDialog::history().size(), 1);
    const TaskDialogRecord mesaj = TaskDialog::history().first();
    // Kind 4 writes .txt, so the expected name swaps the extension after the last dot; for
    // ".../liste.txt" it stays the same.
    const QString dosya = hedef.left(hedef.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".txt");
    // Exact equality: the visible message is exactly these three lines, with the system's own text
    // kept apart in expandedText.
    EXPECT_EQ(mesaj.content, QStringLiteral("Dosya Kaydedilemedi!\n") + dosya + QLatin1Char('\n') +
                                 QString::fromUtf8(GetParam().neden));
    EXPECT_FALSE(mesaj.content.contains(QStringLiteral("disk dolu")));
    EXPECT_FALSE(mesaj.expandedText.isEmpty()) << "the system's own text is kept for whoever helps";
    EXPECT_FALSE(QFileInfo::exists(dosya));
}

INSTANTIATE_TEST_SUITE_P(
    Yerler, GridMenusuYazilamaz,
    ::testing::Values(
        YazilamayanYer{"KlasorYok",
                       [](const QString &k) { return k + QStringLiteral("/silinmis/liste.txt"); },
                       "Seçilen klasör bulunamadı."},
        YazilamayanYer{"KlasorDegilDosya",
                       [](const QString &k) {
                           // An ordinary file named rapor.txt is created, and the target treats it
                           // as a folder. If the file cannot be made, the empty result skips the
                           // test. QFile closes the file when the lambda returns.
                           QFile dosya(k + QStringLiteral("/rapor.txt"));
                           return dosya.open(QIODevice::WriteOnly)
                                      ? k + QStringLiteral("/rapor.txt/liste.txt")
                                      : QString();
                       },
                       "Seçilen klasör bulunamadı."},
        YazilamayanYer{"IzinYok",
                       [](const QString &k) {
                           // A user is kept out by the folder's mode; the system's folders keep out root too.
                           if (::geteuid() == 0)
                               return QFileInfo(QStringLiteral("/sys/kernel")).isDir()
                                          ? QStringLiteral("/sys/liste.txt")
                                          : QString();
                           // For a user other than root, the folder is left with owner read and
                           // execute only, so no file can be created in it.
                           const QString kilitli = k + QStringLiteral("/kilitli");
                           QDir().mkpath(kilitli);
                           QFile::setPermissions(kilitli, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                           return kilitli + QStringLiteral("/liste.txt");
                       },
                       "Bu klasöre dosya yazma izniniz yok."}),
    [](const ::testing::TestParamInfo<YazilamayanYer> &info) { return std::string(info.param.ad); });

// Neither call writes a file or shows a message: the first passes a plain widget, the second
// passes the grid with kind 9.
TEST_F(GridMenusu, ExportOfSomethingThatIsNoGridDoesNothing)
{
    FileDialog::setNextFileName(dir.filePath(QStringLiteral("hicbir.xls")));
    SetGridDisaAktar(0, pencere.get(), QString());
    SetGridDisaAktar(9, grid, QString());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

} // namespace
