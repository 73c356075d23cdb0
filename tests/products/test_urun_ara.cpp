// The product search view: the in-stock list with its look-ups and display rules, the
// group filter and the name search, and the focused product's features under headings.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "products/uFrmUrunAra.h"
#include "servis/uCagriListesi.h"
#include "servis/uServisModulu.h"
#include "servis/veri/ServisVeri.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QAction>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The rows run in this order in SetUp, after the seeded database is loaded. The DELETE empties the
// group table, so the group combo holds only groups 12, 30 and 40 and group 121 under 12. Products
// 1 to 5 are in stock. Product 6 is in stock but has AKTIF 0, and product 7 has STOKTA 0, so the
// tests expect only products 1 to 5 in the list. Products 1 to 4 carry PARA_BIRIMI 1, 2, 3 and 7,
// and product 5 has none.
const QStringList AramaVerisi = {
    QStringLiteral("DELETE FROM KOD_URUN_GRUBU"),
    QStringLiteral(
        "INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (12, -1, 'Kamera Güvenlik Sistemi')"),
    QStringLiteral("INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (30, -1, 'Hırsız Alarm Sistemi')"),
    QStringLiteral(
        "INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (40, -1, 'Yangın Algılama Sistemi')"),
    QStringLiteral("INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (121, 12, 'IP Kamera')"),
    QStringLiteral("INSERT INTO KOD_MARKA_MODEL (ID, PARENT_ID, AD) VALUES (1, -1, 'Hikvision')"),
    QStringLiteral("INSERT INTO KOD_MARKA_MODEL (ID, PARENT_ID, AD) VALUES (11, 1, 'DS-2CD2143G2-I')"),
    QStringLiteral("INSERT INTO FIRMA_TEDARIKCI (ID, AD) VALUES (1, 'Marmara Elektronik')"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (100, -1, 'Çözünürlük', 12)"),
    QStringLiteral("INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (101, -1, 'Lens', 12)"),
    QStringLiteral("INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (110, 100, '4 MP', 12)"),
    QStringLiteral("INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (111, 100, '8 MP', 12)"),
    QStringLiteral(
        "INSERT INTO KOD_OZELLIK (ID, PARENT_ID, AD, URUN_GRUP_ID) VALUES (112, 101, '2.8 mm Sabit', 12)"),
    QStringLiteral(
        "INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, MARKA_ID, MODEL_ID, BAYI_ID, PARA_BIRIMI, "
        "FIYAT_ALIS, MUADILLI, STOKTA, AKTIF) VALUES (1, 'Dome Kamera', 12, 1, 11, 1, 1, 1234.5, 1, 1, 1)"),
    QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, PARA_BIRIMI, STOKTA) "
                   "VALUES (2, 'Bullet Kamera', 12, 2, 1)"),
    QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, PARA_BIRIMI, STOKTA) "
                   "VALUES (3, 'Alarm Paneli', 30, 3, 1)"),
    QStringLiteral(
        "INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, PARA_BIRIMI, STOKTA) VALUES (4, 'Siren', 30, 7, 1)"),
    QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, STOKTA) VALUES (5, 'Dedektör', 30, 1)"),
    QStringLiteral(
        "INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, STOKTA, AKTIF) VALUES (6, 'Eski Panel', 30, 1, 0)"),
    QStringLiteral(
        "INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, STOKTA) VALUES (7, 'Duman Dedektörü', 40, 0)"),
    QStringLiteral("INSERT INTO URUN_OZELLIK (URUN_ID, OZELLIK_ID) VALUES (1, 110)"),
    QStringLiteral("INSERT INTO URUN_OZELLIK (URUN_ID, OZELLIK_ID) VALUES (1, 112)"),
    QStringLiteral("INSERT INTO URUN_OZELLIK (URUN_ID, OZELLIK_ID) VALUES (2, 111)"),
};

using Basliklar = QList<QPair<QString, QStringList>>;

// Each test gets its own TestProgram on the seeded database, runs AramaVerisi, and then opens the
// product search through the main window's own command. TearDown closes alerts and requires that
// no top-level window is left open.
class UrunAra : public ::testing::Test
{
protected:
    // The rows go in before btnBarUrunListeleClick, so the list the command loads already holds
    // them. show() gives the grid real geometry, which the mouse clicks in urunSec depend on.
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        for (const QString &sql : AramaVerisi) {
            program.dmGenel->sqlCalistir.setSql(sql);
            program.dmGenel->sqlCalistir.execute();
        }
        ana().btnBarUrunListeleClick();
        ana().show();
    }

    // Alerts are closed before the window is hidden. The final check then fails any test that left
    // a dialog or other top-level window behind.
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        ana().hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmUrunAra &v() { return *program.ana->frmUrunAra; }
    // The tests use row numbers from this dataset's find directly as grid rows and model rows.
    // That only works while the grid shows the dataset's rows in the same order.
    DataSet &urunler() { return program.dmGenel->qryUrunStokta; }

    // Returns the first column whose caption matches, so tests name columns as the user sees them.
    // For an unknown caption it adds a non-fatal failure and returns -1, and callers still pass
    // that -1 on to cellText.
    int sutun(const QString &caption)
    {
        const QList<DataSetModel::Column> columns = v().grUrunAra->columns();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).caption == caption)
                return i;
        }
        ADD_FAILURE() << caption.toStdString();
        return -1;
    }
    // A product's cell as the grid shows it.
    QString hucre(const QString &urunAdi, const QString &caption)
    {
        // If the product is not in the in-stock dataset, the failure is recorded and an empty
        // string is returned, so the grid is never read at row -1.
        const int row = urunler().find(QStringLiteral("URUN_ADI"), urunAdi);
        EXPECT_GE(row, 0) << urunAdi.toStdString();
        return row < 0 ? QString() : v().grUrunAra->cellText(row, sutun(caption));
    }
    // Reads the Ürün Adı column of every model row and sorts the names. Comparisons then test
    // which products are shown, not their order in the grid.
    QStringList gosterilenUrunler()
    {
        QStringList names;
        for (int row = 0; row < v().grUrunAra->model()->rowCount(); ++row)
            names << v().grUrunAra->cellText(row, sutun(QStringLiteral("Ürün Adı")));
        names.sort();
        return names;
    }
    // Clicks the centre of the row's first cell with a real mouse event, so the grid's own press
    // handling runs. The final assertion checks that the click moved the dataset cursor to that
    // row. Like every ASSERT in a helper, a failure only leaves the helper and the test goes on.
    void urunSec(const QString &urunAdi)
    {
        const int row = urunler().find(QStringLiteral("URUN_ADI"), urunAdi);
        ASSERT_GE(row, 0) << urunAdi.toStdString();
        QTableView *view = v().grUrunAra->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
        ASSERT_EQ(urunler().recordIndex(), row);
    }
    // Chooses a group as a user would: it opens the popup, makes the row current in the popup's
    // view and presses Return. This sends the choice through the combo's own commit path rather
    // than a direct setCurrentIndex.
    void grupSec(const QString &text)
    {
        LookupComboBox *combo = v().tvUrunGrubu;
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(row, combo->modelColumn()));
        QTest::keyClick(combo->view(), Qt::Key_Return);
    }

    // The seams are declared before program, so they are constructed before it and destroyed after
    // it.
    TestSeams seams;
    TestProgram program{TestDatabase::Content::Seed};
};

// Five names are expected: product 6 is left out by AKTIF 0 and product 7 by STOKTA 0. The ID
// columns show looked-up names: group 12, brand 1, model 11 and supplier 1. The price 1234.5 shows
// as "1.234,50", with a dot between thousands, a decimal comma and two decimals.
TEST_F(UrunAra, TheListShowsActiveProductsInStockWithTheirLookUpNames)
{
    EXPECT_EQ(gosterilenUrunler(), (QStringList{QStringLiteral("Alarm Paneli"),
                                                QStringLiteral("Bullet Kamera"), QStringLiteral("Dedektör"),
                                                QStringLiteral("Dome Kamera"), QStringLiteral("Siren")}));
    EXPECT_EQ(hucre(QStringLiteral("Dome Kamera"), QStringLiteral("Ürün Grubu")),
              QStringLiteral("Kamera Güvenlik Sistemi"));
    EXPECT_EQ(hucre(QStringLiteral("Dome Kamera"), QStringLiteral("Markası")), QStringLiteral("Hikvision"));
    EXPECT_EQ(hucre(QStringLiteral("Dome Kamera"), QStringLiteral("Modeli")),
              QStringLiteral("DS-2CD2143G2-I"));
    EXPECT_EQ(hucre(QStringLiteral("Dome Kamera"), QStringLiteral("Firma")),
              QStringLiteral("Marmara Elektronik"));
    EXPECT_EQ(hucre(QStringLiteral("Dome Kamera"), QStringLiteral("Alış Fiyatı")),
              QStringLiteral("1.234,50"));
    EXPECT_EQ(hucre(QStringLiteral("Dome Kamera"), QStringLiteral("Aktif")), QStringLiteral("Aktif"));
    // The Muadil Olabilir column is read through CheckStateRole. Dome Kamera with MUADILLI 1 is
    // checked, and Siren, inserted without MUADILLI, is unchecked.
    const int muadil = sutun(QStringLiteral("Muadil Olabilir"));
    const int dome = urunler().find(QStringLiteral("URUN_ADI"), QStringLiteral("Dome Kamera"));
    const int siren = urunler().find(QStringLiteral("URUN_ADI"), QStringLiteral("Siren"));
    auto *model = v().grUrunAra->model();
    EXPECT_EQ(model->data(model->index(dome, muadil), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model->data(model->index(siren, muadil), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

// One currency case: a product name and the text expected in its Ürün Alış Para Birimi cell.
struct ParaHucresi
{
    QString urun;
    QString gosterilen;
};

// Makes gtest print a failing case as product and expected text.
void PrintTo(const ParaHucresi &c, std::ostream *os)
{
    *os << c.urun.toStdString() << " -> \"" << c.gosterilen.toStdString() << '"';
}

// Inherits the full UrunAra fixture, so each currency case runs against the opened window and its
// data.
class UrunAraParaBirimi : public UrunAra, public ::testing::WithParamInterface<ParaHucresi>
{
};

TEST_P(UrunAraParaBirimi, TheCurrencyCodeIsShownByNameOrAsStored)
{
    EXPECT_EQ(hucre(GetParam().urun, QStringLiteral("Ürün Alış Para Birimi")), GetParam().gosterilen);
}

// Codes 1, 2 and 3 are shown by name, code 7 as the stored number, and a product without
// PARA_BIRIMI as an empty cell. Case names are built from the index because gtest allows only
// letters, digits and underscores in them, and the product names hold spaces and Turkish letters.
INSTANTIATE_TEST_SUITE_P(
    Kodlar, UrunAraParaBirimi,
    ::testing::Values(ParaHucresi{QStringLiteral("Dome Kamera"), QStringLiteral("TL")},
                      ParaHucresi{QStringLiteral("Bullet Kamera"), QStringLiteral("USD")},
                      ParaHucresi{QStringLiteral("Alarm Paneli"), QStringLiteral("EUR")},
                      ParaHucresi{QStringLiteral("Siren"), QStringLiteral("7")},
                      ParaHucresi{QStringLiteral("Dedektör"), QString()}),
    [](const ::testing::TestParamInfo<ParaHucresi> &info) { return "Kod" + std::to_string(info.index); });

// One case for the static display functions: ad becomes the test name, deger is the raw field
// value, and the other members are the texts expected for AKTIF in cell and filter and for the
// currency.
struct Gosterim
{
    const char *ad;
    QVariant deger;
    QString aktif;
    QString aktifFiltre;
    QString paraBirimi;
};

void PrintTo(const Gosterim &c, std::ostream *os)
{
    *os << c.ad;
}

// Uses plain TestWithParam with no fixture state, since the display functions are static and need
// no window or database.
class UrunAraGosterim : public ::testing::TestWithParam<Gosterim>
{
};

// The currency cell text and its filter text are expected to be the same for every value.
TEST_P(UrunAraGosterim, FlagAndCurrencyTexts)
{
    const Gosterim &c = GetParam();
    EXPECT_EQ(TfrmUrunAra::vUrunAraAKTIFGetDisplayText(c.deger), c.aktif);
    EXPECT_EQ(TfrmUrunAra::vUrunAraAKTIFGetFilterDisplayText(c.deger), c.aktifFiltre);
    EXPECT_EQ(TfrmUrunAra::vUrunAraPARA_BIRIMIGetDisplayText(c.deger), c.paraBirimi);
    EXPECT_EQ(TfrmUrunAra::vUrunAraPARA_BIRIMIGetFilterDisplayText(c.deger), c.paraBirimi);
}

// Only 1, as an int or as the string "1", gives Aktif; 0, 2, 3, 7, null and "x" all give Pasif.
// For currency, 1, 2 and 3 give names, other values appear as their text (0 gives "0", "x" gives
// "x"), and null gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Degerler, UrunAraGosterim,
    ::testing::Values(
        Gosterim{"Bir", QVariant(1), QStringLiteral("Aktif"), QStringLiteral("Aktif"), QStringLiteral("TL")},
        Gosterim{"BirMetin", QVariant(QStringLiteral("1")), QStringLiteral("Aktif"), QStringLiteral("Aktif"),
                 QStringLiteral("TL")},
        Gosterim{"Sifir", QVariant(0), QStringLiteral("Pasif"), QStringLiteral("Pasif"), QStringLiteral("0")},
        Gosterim{"Iki", QVariant(2), QStringLiteral("Pasif"), QStringLiteral("Pasif"), QStringLiteral("USD")},
        Gosterim{"Uc", QVariant(3), QStringLiteral("Pasif"), QStringLiteral("Pasif"), QStringLiteral("EUR")},
        Gosterim{"Yedi", QVariant(7), QStringLiteral("Pasif"), QStringLiteral("Pasif"), QStringLiteral("7")},
        Gosterim{"Bos", QVariant(), QStringLiteral("Pasif"), QStringLiteral("Pasif"), QString()},
        Gosterim{"Metin", QVariant(QStringLiteral("x")), QStringLiteral("Pasif"), QStringLiteral("Pasif"),
                 QStringLiteral("x")}),
    [](const ::testing::TestParamInfo<Gosterim> &info) { return std::string(info.param.ad); });

// Dome Kamera links features 110 and 112, so each of its headings 100 and 101 gets one child.
// Every heading row must come out expanded.
TEST_F(UrunAra, AProductsFeaturesAreGroupedUnderTheirExpandedHeadings)
{
    urunSec(QStringLiteral("Dome Kamera"));
    EXPECT_EQ(v().gosterilenOzellikler(),
              (Basliklar{{QStringLiteral("Çözünürlük"), {QStringLiteral("4 MP")}},
                         {QStringLiteral("Lens"), {QStringLiteral("2.8 mm Sabit")}}}));
    QAbstractItemModel *model = v().vOzellik->model();
    for (int g = 0; g < model->rowCount(); ++g)
        EXPECT_TRUE(v().vOzellik->isExpanded(model->index(g, 0)));

    // Another view's filter on the shared catalogue does not blank the headings.
    program.dmKod->qryKodOzellik.setFilter(QStringLiteral("URUN_GRUP_ID = 30"));
    // Group 30 owns no feature rows, so this filter hides every heading. Bullet Kamera's heading
    // would disappear if the view read the catalogue through the filter.
    program.dmKod->qryKodOzellik.setFiltered(true);
    urunSec(QStringLiteral("Bullet Kamera"));
    EXPECT_EQ(v().gosterilenOzellikler(),
              (Basliklar{{QStringLiteral("Çözünürlük"), {QStringLiteral("8 MP")}}}));

    // Siren has no URUN_OZELLIK rows, so the tree has no headings at all.
    urunSec(QStringLiteral("Siren"));
    EXPECT_TRUE(v().gosterilenOzellikler().isEmpty());
}

TEST_F(UrunAra, TheGroupTreeFiltersTheListAndAGroupWithNothingInStockShowsNothing)
{
    // Choosing the group sets the dataset filter to exactly this string. The list keeps only the
    // three active in-stock products of group 30, so product 6 stays out.
    grupSec(QStringLiteral("Hırsız Alarm Sistemi"));
    EXPECT_EQ(urunler().filter(), QStringLiteral("URUN_GRUP_ID = 30"));
    EXPECT_EQ(gosterilenUrunler(), (QStringList{QStringLiteral("Alarm Paneli"), QStringLiteral("Dedektör"),
                                                QStringLiteral("Siren")}));

    urunSec(QStringLiteral("Alarm Paneli"));
    // Group 40's only product has STOKTA 0, so the list is empty. The features tree must also
    // empty, even though Alarm Paneli was selected just before.
    grupSec(QStringLiteral("Yangın Algılama Sistemi"));
    EXPECT_TRUE(gosterilenUrunler().isEmpty());
    EXPECT_TRUE(v().gosterilenOzellikler().isEmpty());

    // The name box narrows by name within the group; "Sil" shows every product again.
    grupSec(QStringLiteral("Kamera Güvenlik Sistemi"));
    // The lowercase "dome" still finds Dome Kamera. Button 1 applies the name search within group
    // 12, and button 0 then clears every filter, the group filter included, bringing back all five
    // products. No task dialog may have been shown along the way.
    QTest::keyClicks(v().edtUrunGrubu, QStringLiteral("dome"));
    v().edtUrunGrubu->button(1)->click();
    EXPECT_EQ(gosterilenUrunler(), QStringList{QStringLiteral("Dome Kamera")});
    v().edtUrunGrubu->button(0)->click();
    EXPECT_FALSE(urunler().isFiltered());
    EXPECT_EQ(gosterilenUrunler().size(), 5);
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

// Pressing a cell records the grid and the clicked cell in the shared SonGrid and SonGridTiklama
// state. The recorded row must equal Siren's dataset row.
TEST_F(UrunAra, APressOnTheProductGridMakesItTheTargetOfExportAndCopy)
{
    urunSec(QStringLiteral("Siren"));
    EXPECT_EQ(SonGrid(), v().grUrunAra);
    EXPECT_TRUE(SonGridTiklama.isCell());
    EXPECT_EQ(SonGridTiklama.row, urunler().find(QStringLiteral("URUN_ADI"), QStringLiteral("Siren")));
}

// The new group and the new product are added after the list was first loaded. Running the command
// again reloads both the group combo and the list. The group 12 filter stays in force, so only the
// three cameras are shown.
TEST_F(UrunAra, TheCommandShowsProductsAndGroupsAddedSinceAndKeepsTheGroupFilter)
{
    grupSec(QStringLiteral("Kamera Güvenlik Sistemi"));
    for (const QString &sql :
         {QStringLiteral("INSERT INTO KOD_URUN_GRUBU (ID, PARENT_ID, AD) VALUES (50, -1, 'Network Ürünleri')"),
          QStringLiteral("INSERT INTO URUN (ID, URUN_ADI, URUN_GRUP_ID, STOKTA) VALUES (8, 'PTZ Kamera', 12, 1)")}) {
        program.dmGenel->sqlCalistir.setSql(sql);
        program.dmGenel->sqlCalistir.execute();
    }
    ana().btnBarUrunListeleClick();
    EXPECT_EQ(gosterilenUrunler(), (QStringList{QStringLiteral("Bullet Kamera"), QStringLiteral("Dome Kamera"),
                                                QStringLiteral("PTZ Kamera")}));
    EXPECT_GE(v().tvUrunGrubu->findText(QStringLiteral("Network Ürünleri")), 0);
    EXPECT_TRUE(v().isVisible());
}

// The product search and the service calls share the main window's view area: with the
// call list open, "Ürün Listele" puts the product search with its rows in its place, and
// the call list comes back as it was.
TEST_F(UrunAra, TheSearchTakesThePlaceOfTheCallListAndGivesItBack)
{
    // Adds one customer and one staff member, then opens one call through Servis::cagriAc. MAX(ID)
    // reads back the rows just inserted, and the call list is expected to hold exactly one record.
    SqlConnection &con = program.dmGenel->con;
    con.execute(QStringLiteral("INSERT INTO MUSTERI (PARENT_ID, MUSTERI_AD, TEL) VALUES (-1, 'Deniz Lojistik', '0216 444 12 34')"));
    con.execute(QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI) VALUES ('Zeynep', 'Çağlar')"));
    Servis::YeniCagri yeni;
    yeni.musteriId = con.scalar(QStringLiteral("SELECT MAX(ID) FROM MUSTERI"));
    yeni.telefon = QStringLiteral("0216 444 12 34");
    yeni.arizaGrupId = 1;
    yeni.arizaTurId = 5;
    yeni.aciklama = QStringLiteral("Kayıt cihazı açılmıyor.");
    Servis::cagriAc(con, yeni, con.scalar(QStringLiteral("SELECT MAX(ID) FROM PERSONEL")));
    // Triggers a main window action by its object name, as the menu would, and then runs
    // processEvents so queued work finishes before the checks. The ASSERT inside the lambda only
    // leaves the lambda.
    const auto komut = [this](const char *ad) {
        QAction *a = ana().findChild<QAction *>(QLatin1String(ad));
        ASSERT_NE(a, nullptr) << ad;
        a->trigger();
        QCoreApplication::processEvents();
    };

    komut("btnBarCagriListesi");
    TfrmServis *servis = ServisGorunumu();
    ASSERT_NE(servis, nullptr);
    ASSERT_TRUE(servis->isVisible());
    TCagriListesi *liste = servis->frmCagriListesi;
    ASSERT_EQ(liste->qryCagri.recordCount(), 1);
    // With the call list open, the product search must be hidden.
    EXPECT_FALSE(v().isVisible());

    komut("btnBarUrunListele");
    EXPECT_TRUE(v().isVisible());
    EXPECT_FALSE(servis->isVisible());
    // Switching records fmUrunAra as the active module. The product rows are the same five as at
    // the start, so the service view did not change the product list.
    EXPECT_EQ(ana().FrameModul, TFrameModul::fmUrunAra);
    EXPECT_EQ(gosterilenUrunler(), (QStringList{QStringLiteral("Alarm Paneli"), QStringLiteral("Bullet Kamera"),
                                                QStringLiteral("Dedektör"), QStringLiteral("Dome Kamera"),
                                                QStringLiteral("Siren")}));

    komut("btnBarCagriListesi");
    EXPECT_TRUE(servis->isVisible());
    EXPECT_FALSE(v().isVisible());
    // The call list comes back on its own page with its single record, both in the query and in
    // the grid's model.
    EXPECT_EQ(servis->Sayfa->activeSheet(), servis->syfCagriListesi);
    EXPECT_EQ(liste->qryCagri.recordCount(), 1);
    EXPECT_EQ(liste->grCagri->model()->rowCount(), 1);
}

} // namespace
