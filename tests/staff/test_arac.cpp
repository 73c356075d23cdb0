// Vehicles and their maintenance on the general form, and the four vehicle commands,
// on the demo database.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "staff/ufrmGenel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Expected wording of the vehicle save's refusal. The refused cases compare the last TaskDialog
// content with it character for character, so the form's message and this text must change
// together.
const QString AracEksik = QStringLiteral("Araç Plaka, Marka ve Model Alanları Dolu Olmalıdır.");
// Expected wording of the maintenance save's refusal. The maintenance cases compare it the same
// way whenever any of the four entries is left out.
const QString BakimEksik = QStringLiteral("Araç Bakım Tarihi, Bakım Km ve Bakım Tutarı Alanları Dolu Olmalıdır.");

// Fixture for the vehicle tests. Each test starts its own TestProgram on the stored connection and
// reaches the main form, the general form and the two vehicle datasets through the accessors
// below.
class Arac : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
    }
    // Cleanup runs in a fixed order: alerts are closed, a still visible general form is rejected,
    // and pending vehicle and maintenance rows are dropped. Only then is it checked that no
    // top-level window is left open, so a test that leaves a dialog behind fails here.
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        if (genel().isVisible())
            genel().reject();
        // A refused row left pending would hold up the program's closing question.
        arac().cancel();
        bakim().cancel();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmGenel &genel() { return *program.genel; }
    DataSet &arac() { return program.dmGenel->qryArac; }
    DataSet &bakim() { return program.dmGenel->qryAracBakim; }

    // Reads the database directly through a throwaway DataSet on the program's own connection
    // rather than through the form's datasets, so checks see what was actually stored. It returns
    // the first column of the first row, or a null QVariant when the query yields no row.
    QVariant deger(const QString &sql)
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(sql);
        query.open();
        return query.isEmpty() ? QVariant() : query.value(0);
    }
    // A missing row turns into 0 here, because the null QVariant from deger converts to 0.
    int sayi(const QString &sql) { return deger(sql).toInt(); }
    // Collects the text of every TaskDialog recorded so far, in order, for printing when a message
    // count check fails.
    QStringList mesajlar()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }

    // Typed key by key and confirmed with Return, as the user enters a value.
    static void yaz(QWidget *editor, const QString &text)
    {
        // Characters outside ASCII, such as the Turkish letters in some plates and names, cannot
        // go through the char overload of keyClick, so they are sent as a text-carrying key event
        // with Key_unknown.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(editor, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // Return is pressed after the last character so the editor takes the value as entered, as
        // a user confirming it would.
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // The first vehicle of the look-up's list, picked as the user does.
    static void ilkAraciSec(LookupComboBox *lookup)
    {
        // The popup is opened first so the view is shown. Setting the current index on row 0 of
        // the model column and pressing Return on the view then makes the choice as a pick in the
        // list would.
        lookup->showPopup();
        lookup->view()->setCurrentIndex(lookup->model()->index(0, lookup->modelColumn()));
        QTest::keyClick(lookup->view(), Qt::Key_Return);
    }

    // Starts a new vehicle with the form's own Yeni handler and types each given value. An empty
    // argument leaves that editor untouched, which is how the cases with a missing plate, brand or
    // model are built.
    void yeniArac(const QString &plaka, const QString &marka, const QString &model)
    {
        genel().btnYeniClick();
        ASSERT_EQ(arac().state(), DataSetState::Insert);
        if (!plaka.isEmpty())
            yaz(genel().edtAracPlaka, plaka);
        if (!marka.isEmpty())
            yaz(genel().edtMarka, marka);
        if (!model.isEmpty())
            yaz(genel().edtModel, model);
    }

    // seams is declared before program, so it is constructed before the program and destroyed
    // after it.
    TestSeams seams;
    TestProgram program;
};

// One vehicle entry case. ad is printed for the case and becomes the test name through the
// instantiation's name generator; kabul says whether the save is expected to store the row.
struct AracCase
{
    const char *ad;
    QString plaka, marka, model;
    bool kabul;
};
// Makes gtest print a case by its name only, instead of dumping the structure's bytes.
void PrintTo(const AracCase &c, std::ostream *os)
{
    *os << c.ad;
}

class AracKayit : public Arac, public ::testing::WithParamInterface<AracCase>
{
};

TEST_P(AracKayit, SavesOrRefusesTheVehicle)
{
    const AracCase &k = GetParam();
    // The row count and the dialog history length are taken before anything is entered, so the
    // checks below look only at what this save changed.
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC"));
    const qsizetype mesajOnce = TaskDialog::history().size();
    yeniArac(k.plaka, k.marka, k.model);
    // The save button is expected to be enabled as soon as the insert starts.
    EXPECT_TRUE(genel().btnKaydet->isEnabled());
    genel().btnKaydet->click();

    // A refused save shows exactly one new message and stores nothing. It also keeps the row in
    // Insert with the typed text still in the editors and raises no alert.
    if (!k.kabul) {
        ASSERT_EQ(TaskDialog::history().size(), mesajOnce + 1);
        EXPECT_EQ(TaskDialog::history().last().content, AracEksik);
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC")), once);
        EXPECT_EQ(arac().state(), DataSetState::Insert) << "the entries stay to be completed";
        // For MarkaBosluk the three typed spaces remain in the brand editor; in the other refused
        // cases the typed brand is still shown.
        EXPECT_EQ(genel().edtMarka->text(), k.marka);
        EXPECT_TRUE(ana().VeyMsg->history().isEmpty());
        return;
    }
    // An accepted save shows no message at all; its only feedback is the alert checked at the end.
    EXPECT_EQ(TaskDialog::history().size(), mesajOnce);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC")), once + 1);
    // After the save the dataset stays on the new row, so its ID is the key just stored.
    const QVariant id = arac().value(QStringLiteral("ID"));
    // The plate is stored as typed. For PlakaBosluk that is three spaces, since a plate of spaces
    // passes while a brand of spaces does not.
    EXPECT_EQ(deger(QStringLiteral("SELECT PLAKA FROM ARAC WHERE ID = %1").arg(id.toInt())).toString(), k.plaka);
    // "Garantisi var" left untouched stores nothing; the grid reads it as "Yok".
    EXPECT_TRUE(deger(QStringLiteral("SELECT GARANTI_DURUMU FROM ARAC WHERE ID = %1").arg(id.toInt())).isNull());
    // The display function is called directly with a null value, the same value the column holds
    // when the checkbox is never touched.
    EXPECT_EQ(TfrmGenel::vAracGARANTI_DURUMUGetDisplayText(QVariant()), QStringLiteral("Yok"));
    // Save turns disabled once the row is stored and stays so until a new entry starts.
    EXPECT_FALSE(genel().btnKaydet->isEnabled());
    ASSERT_EQ(ana().VeyMsg->history().size(), 1);
    EXPECT_EQ(ana().VeyMsg->history().first(),
              qMakePair(QStringLiteral("Araç Kayıt İşlemi"), QStringLiteral("Yeni Araç Kaydı Yapıldı")));
}

// Two cases are stored and three refused. An empty plate, a brand of only spaces or an empty model
// is refused, while a plate of only spaces counts as filled.
INSTANTIATE_TEST_SUITE_P(
    Dogrulama, AracKayit,
    ::testing::Values(AracCase{"Tam", QStringLiteral("34 ABC 123"), QStringLiteral("Ford"), QStringLiteral("Transit"), true},
                      AracCase{"PlakaBosluk", QStringLiteral("   "), QStringLiteral("Fiat"), QStringLiteral("Doblo"), true},
                      AracCase{"MarkaBosluk", QStringLiteral("06 XY 42"), QStringLiteral("   "), QStringLiteral("Doblo"), false},
                      AracCase{"PlakaYok", QString(), QStringLiteral("Fiat"), QStringLiteral("Doblo"), false},
                      AracCase{"ModelYok", QStringLiteral("06 XY 42"), QStringLiteral("Fiat"), QString(), false}),
    [](const ::testing::TestParamInfo<AracCase> &info) { return std::string(info.param.ad); });

// Says which of the four maintenance entries the test fills: the vehicle, the date, the km and the
// amount. Only the case with all four set is stored.
struct BakimCase
{
    const char *ad;
    bool arac, tarih, km, tutar;
};
void PrintTo(const BakimCase &c, std::ostream *os)
{
    *os << c.ad;
}

class AracBakimKayit : public Arac, public ::testing::WithParamInterface<BakimCase>
{
};

// The vehicle and the maintenance record draw their keys from one sequence.
TEST_P(AracBakimKayit, SavesOrRefusesTheRecord)
{
    // Each case starts by saving a vehicle of its own, so the maintenance entry has a vehicle
    // whose ID is known.
    const BakimCase &k = GetParam();
    yeniArac(QStringLiteral("35 BK 900"), QStringLiteral("Renault"), QStringLiteral("Kangoo"));
    genel().btnKaydet->click();
    ASSERT_EQ(arac().state(), DataSetState::Browse);
    const int aracId = arac().value(QStringLiteral("ID")).toInt();
    // The vehicle save raised an alert. Clearing the history lets the checks below count only the
    // maintenance alert.
    ana().VeyMsg->clearHistory();

    // The maintenance list of vehicles is read once the new vehicle exists.
    SetSorguAc(&program.dmGenel->qryAracBakPlaka, true);
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC_BAKIM"));
    const qsizetype mesajOnce = TaskDialog::history().size();
    // The second Yeni handler starts the maintenance row, which must be in Insert before anything
    // is typed.
    genel().btnYeni2Click();
    ASSERT_EQ(bakim().state(), DataSetState::Insert);
    if (k.arac) {
        // The new vehicle is located by its ID in the look-up's dataset rather than by text, and
        // that row number is used as the model row picked in the popup.
        const int row = program.dmGenel->qryAracBakPlaka.find(QStringLiteral("ID"), aracId);
        ASSERT_GE(row, 0);
        genel().edtAracBakPlaka->showPopup();
        genel().edtAracBakPlaka->view()->setCurrentIndex(
            genel().edtAracBakPlaka->model()->index(row, genel().edtAracBakPlaka->modelColumn()));
        QTest::keyClick(genel().edtAracBakPlaka->view(), Qt::Key_Return);
        // A successful pick leaves the look-up showing a non-empty text.
        ASSERT_FALSE(genel().edtAracBakPlaka->text().isEmpty());
    }
    // The date is typed day first into the date editor's line edit; the TARIH check below reads it
    // back as a QDate.
    if (k.tarih)
        yaz(genel().edtBakimTarihi->lineEdit(), QStringLiteral("01.03.2026"));
    if (k.km)
        yaz(genel().edtBakimKm, QStringLiteral("12500"));
    if (k.tutar)
        yaz(genel().edtBakimTutari, QStringLiteral("850"));
    genel().btnKaydet2->click();

    // A case with any flag left false must be refused with the one maintenance message. Nothing
    // may be stored, the row must stay in Insert and no alert may be raised.
    if (!(k.arac && k.tarih && k.km && k.tutar)) {
        ASSERT_EQ(TaskDialog::history().size(), mesajOnce + 1);
        EXPECT_EQ(TaskDialog::history().last().content, BakimEksik);
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC_BAKIM")), once);
        EXPECT_EQ(bakim().state(), DataSetState::Insert);
        EXPECT_TRUE(ana().VeyMsg->history().isEmpty());
        return;
    }
    // If an unexpected message appeared, all message texts are printed joined with a bar to show
    // which one it was.
    EXPECT_EQ(TaskDialog::history().size(), mesajOnce) << mesajlar().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC_BAKIM")), once + 1);
    const int bakimId = bakim().value(QStringLiteral("ID")).toInt();
    // This holds only because nothing else draws from the sequence between the vehicle save and
    // this one.
    EXPECT_EQ(bakimId, aracId + 1) << "one sequence for vehicles and their maintenance";
    // One query template serves several columns: the first arg fills %1 with the column name and
    // the second fills %2 with the record's ID.
    const QString satir = QStringLiteral("SELECT %1 FROM ARAC_BAKIM WHERE ID = %2");
    EXPECT_EQ(sayi(satir.arg(QStringLiteral("ARAC_ID")).arg(bakimId)), aracId);
    EXPECT_EQ(deger(satir.arg(QStringLiteral("TARIH")).arg(bakimId)).toDate(), QDate(2026, 3, 1));
    // Km and amount are compared inside the database; a count of 1 means the stored row has both
    // values.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC_BAKIM WHERE ID = %1 AND KM = 12500 AND "
                                  "BAKIM_TUTARI = 850")
                       .arg(bakimId)),
              1);
    ASSERT_EQ(ana().VeyMsg->history().size(), 1);
    EXPECT_EQ(ana().VeyMsg->history().first(), qMakePair(QStringLiteral("Araç Bakım Kayıt İşlemi"),
                                                         QStringLiteral("Yeni Araç Bakım Kaydı Yapıldı")));
}

// Tam stores the record. Each other case leaves out exactly one of the four entries and must be
// refused.
INSTANTIATE_TEST_SUITE_P(Dogrulama, AracBakimKayit,
                         ::testing::Values(BakimCase{"Tam", true, true, true, true},
                                           BakimCase{"AracYok", false, true, true, true},
                                           BakimCase{"TarihYok", true, false, true, true},
                                           BakimCase{"KmYok", true, true, false, true},
                                           BakimCase{"TutarYok", true, true, true, false}),
                         [](const ::testing::TestParamInfo<BakimCase> &info) { return std::string(info.param.ad); });

// Iptal on an unsaved vehicle returns the dataset to Browse and disables save. Afterwards neither
// the dataset nor the table holds the plate.
TEST_F(Arac, IptalDropsTheNewRow)
{
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC"));
    yeniArac(QStringLiteral("16 IP 16"), QStringLiteral("Opel"), QStringLiteral("Combo"));
    genel().btnIptal->click();
    EXPECT_EQ(arac().state(), DataSetState::Browse);
    EXPECT_FALSE(genel().btnKaydet->isEnabled());
    // find gives -1 when no row in the dataset has that plate.
    EXPECT_EQ(arac().find(QStringLiteral("PLAKA"), QStringLiteral("16 IP 16")), -1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC")), once);
}

// "Araç Kayıt" opens the entry with a new row; "Araç Listesi" afterwards drops that
// unsaved row, hides the entry and lists the stored vehicles.
TEST_F(Arac, KayitThenListe)
{
    // Captured inside the modal callback, because the form is shown modally and its state can only
    // be read while its modal loop runs.
    bool kayitModu = false;
    {
        // ModalHelper calls this function once the modal window is shown and the command's modal
        // loop is running.
        ModalHelper helper([&](QWidget *modal) {
            kayitModu = !genel().lytArac->isHidden() && arac().state() == DataSetState::Insert &&
                        genel().Sayfa->activeSheet() == genel().syfArac;
            EXPECT_EQ(genel().windowTitle(), QStringLiteral("Araç Kayıt"));
            // Typing a plate makes the row dirty, which is what makes closing ask the question.
            yaz(genel().edtAracPlaka, QStringLiteral("99 ZZ 99"));
            // Leaving asks first; "İptal" keeps the form and the typed row.
            TaskDialog::queueAnswer(102);
            // The close request meets the queued answer, so the question is recorded once and the
            // form stays visible.
            ModalHelper::closeModal(modal);
            EXPECT_TRUE(modal->isVisible());
            EXPECT_EQ(TaskDialog::history().size(), 1);
            // Ending the dialog with done skips the close question entirely, so the typed row is
            // kept in Insert; the check after the block depends on this.
            static_cast<QDialog *>(modal)->done(QDialog::Rejected);
        });
        // The vehicle entry command, which returns only after its modal loop ends.
        ana().dxBarButton27Click();
        EXPECT_TRUE(helper.done());
    }
    EXPECT_TRUE(kayitModu);
    ASSERT_EQ(arac().state(), DataSetState::Insert) << "closing the form keeps the unsaved row";

    // The stored count is taken before listing, while the unsaved row is still pending.
    const int kayitli = sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC"));
    int satirlar = -1;
    bool girisGizli = false;
    {
        ModalHelper helper([&](QWidget *modal) {
            girisGizli = genel().lytArac->isHidden();
            satirlar = genel().vArac->model()->rowCount();
            ModalHelper::closeModal(modal);
        });
        // The list command must drop the unsaved row from the entry by itself, since the test does
        // not cancel it.
        ana().dxBarButton29Click();
        EXPECT_TRUE(helper.done());
    }
    EXPECT_EQ(arac().state(), DataSetState::Browse);
    EXPECT_EQ(arac().find(QStringLiteral("PLAKA"), QStringLiteral("99 ZZ 99")), -1);
    EXPECT_TRUE(girisGizli);
    // The grid shows exactly the stored vehicles, with no extra row for the dropped entry.
    EXPECT_EQ(satirlar, kayitli);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC")), kayitli);
}

// A vehicle saved after the maintenance entry was first opened is offered there at once:
// the plates list follows the vehicles stored, whatever was read before.
TEST_F(Arac, AVehicleSavedSinceIsOfferedForMaintenance)
{
    // A plate with non-ASCII letters goes through the text-event path of yaz and into the literal
    // of the ID query below.
    const QString plaka = QStringLiteral("06 ÇĞ 2026");
    {
        ModalHelper helper([&](QWidget *modal) {
            // Before the vehicle is saved, its plate is not in the maintenance look-up.
            EXPECT_EQ(genel().edtAracBakPlaka->findText(plaka), -1);
            ModalHelper::closeModal(modal);
        });
        ana().dxBarButton28Click();
        ASSERT_TRUE(helper.done());
    }
    // Any maintenance row left pending by the first opening is dropped before the vehicle command
    // runs.
    bakim().cancel();
    {
        ModalHelper helper([&](QWidget *modal) {
            yaz(genel().edtAracPlaka, plaka);
            yaz(genel().edtMarka, QStringLiteral("Doğan"));
            yaz(genel().edtModel, QStringLiteral("Şahin"));
            genel().btnKaydet->click();
            // The save is checked inside the modal loop, before the form closes.
            EXPECT_EQ(arac().state(), DataSetState::Browse);
            ModalHelper::closeModal(modal);
        });
        ana().dxBarButton27Click();
        ASSERT_TRUE(helper.done());
    }
    // The ID is read back by plate from the table, because the test no longer sees the form's row
    // after the modal closes.
    const int aracId = sayi(QStringLiteral("SELECT ID FROM ARAC WHERE PLAKA = '06 ÇĞ 2026'"));
    ASSERT_GT(aracId, 0);

    int satir = -1;
    {
        ModalHelper helper([&](QWidget *modal) {
            // findText gives -1 when the plate is not in the list, which is what happens if the
            // list kept only what it read at the first opening.
            satir = genel().edtAracBakPlaka->findText(plaka);
            // The entry is made only when the plate was found, so a missing plate fails the check
            // after the block instead of picking row -1.
            if (satir >= 0) {
                genel().edtAracBakPlaka->showPopup();
                genel().edtAracBakPlaka->view()->setCurrentIndex(
                    genel().edtAracBakPlaka->model()->index(satir, genel().edtAracBakPlaka->modelColumn()));
                QTest::keyClick(genel().edtAracBakPlaka->view(), Qt::Key_Return);
                yaz(genel().edtBakimTarihi->lineEdit(), QStringLiteral("02.03.2026"));
                yaz(genel().edtBakimKm, QStringLiteral("100"));
                yaz(genel().edtBakimTutari, QStringLiteral("2500"));
                genel().btnKaydet2->click();
            }
            ModalHelper::closeModal(modal);
        });
        ana().dxBarButton28Click();
        ASSERT_TRUE(helper.done());
    }
    EXPECT_GE(satir, 0) << "the new vehicle is offered";
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC_BAKIM WHERE ARAC_ID = %1 AND KM = 100").arg(aracId)),
              1);
}

// The maintenance list shows the stored records with the vehicle's plate.
TEST_F(Arac, BakimListesiShowsTheRows)
{
    // Rows are inserted with SQL rather than through the form. Both draw their IDs from
    // ARAC_ID_GEN, as the form's saves do.
    program.dmGenel->con.execute(QStringLiteral(
        "INSERT INTO ARAC (ID, PLAKA, MARKA, MODEL) VALUES (GEN_ID(ARAC_ID_GEN, 1), '07 LS 07', 'Fiat', 'Fiorino')"));
    const int aracId = sayi(QStringLiteral("SELECT ID FROM ARAC WHERE PLAKA = '07 LS 07'"));
    // The maintenance row points at the vehicle just inserted, through the ID read back by plate.
    program.dmGenel->con.execute(
        QStringLiteral("INSERT INTO ARAC_BAKIM (ID, ARAC_ID, TARIH, KM, BAKIM_TUTARI) VALUES "
                       "(GEN_ID(ARAC_ID_GEN, 1), %1, '2026-02-01', 1234.5, 1500)")
            .arg(aracId));
    const int kayitli = sayi(QStringLiteral("SELECT COUNT(*) FROM ARAC_BAKIM"));
    int satirlar = -1;
    bool girisGizli = false;
    QString plaka;
    {
        ModalHelper helper([&](QWidget *modal) {
            // In list mode the entry panel is hidden and only the grid is used.
            girisGizli = genel().lytAracBakim->isHidden();
            QAbstractItemModel *model = genel().vAracBakim->model();
            satirlar = model->rowCount();
            // Column 0 holds the plate; plaka stays empty when no row of the grid carries it.
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->index(row, 0).data().toString() == QLatin1String("07 LS 07"))
                    plaka = model->index(row, 0).data().toString();
            EXPECT_EQ(genel().windowTitle(), QStringLiteral("Araç Bakım Kayıt"));
            ModalHelper::closeModal(modal);
        });
        // The maintenance list command.
        ana().dxBarButton30Click();
        EXPECT_TRUE(helper.done());
    }
    EXPECT_TRUE(girisGizli);
    EXPECT_EQ(satirlar, kayitli);
    EXPECT_EQ(plaka, QStringLiteral("07 LS 07"));
}

// "Bakım Km" and "Bakım Tutarı (TL)" show the stored NUMERIC values with two decimals,
// in the grid and in what is copied or exported from it.
TEST_F(Arac, BakimListesiShowsKmAndTutar)
{
    program.dmGenel->con.execute(QStringLiteral(
        "INSERT INTO ARAC (ID, PLAKA, MARKA, MODEL) VALUES (GEN_ID(ARAC_ID_GEN, 1), '34 KM 34', 'Ford', 'Transit')"));
    const int aracId = sayi(QStringLiteral("SELECT ID FROM ARAC WHERE PLAKA = '34 KM 34'"));
    // The two values exercise rounding and thousands grouping: 1500.255 has three decimals and
    // 123456.5 has six integer digits.
    program.dmGenel->con.execute(
        QStringLiteral("INSERT INTO ARAC_BAKIM (ID, ARAC_ID, TARIH, KM, BAKIM_TUTARI) VALUES "
                       "(GEN_ID(ARAC_ID_GEN, 1), %1, '2026-02-01', 123456.5, 1500.255)")
            .arg(aracId));
    QStringList satir;
    {
        ModalHelper helper([&](QWidget *modal) {
            QAbstractItemModel *model = genel().vAracBakim->model();
            // Each column of the matching row is recorded as header=text, so the single expected
            // string below also checks the column order and the headers.
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row, 0).data().toString() != QLatin1String("34 KM 34"))
                    continue;
                for (int column = 0; column < model->columnCount(); ++column)
                    satir << model->headerData(column, Qt::Horizontal).toString() + QLatin1Char('=') +
                                 model->index(row, column).data().toString();
            }
            ModalHelper::closeModal(modal);
        });
        ana().dxBarButton30Click();
        EXPECT_TRUE(helper.done());
    }
    // The expected texts show 1500.255 as 1.500,26, rounded to two decimals with a dot between
    // thousands and a comma before the decimals. 123456.5 appears as 123.456,50, and an empty note
    // shows nothing after the equals sign.
    EXPECT_EQ(satir.join(QStringLiteral(" | ")).toStdString(),
              "Araç=34 KM 34 | Bakım Tarihi=01.02.2026 | Bakım Tutarı (TL)=1.500,26 | Bakım Km=123.456,50 | Not=");
}

} // namespace
