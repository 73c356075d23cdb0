// Roads a user walks between the firm card, the staff form and the vehicle pages, read
// back from the database: a new member's detail pages, leaving an edit, a half-filled new
// member given up, another desktop's changes on showing again, a stale asset row, the
// service-forms grid's numbers on the clipboard, the survey's person list.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlConnection.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/TaskDialog.h"
#include "customers/uFrmMusteri.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/uPersonel.h"
#include "staff/ufrmFirma.h"
#include "staff/ufrmGenel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Alert = QPair<QString, QString>;

// Names of demo-data rows that the tests look up by exact text; `locate` and `find` fail the test
// if no row carries them.
const QString Emre = QStringLiteral("Emre Çelik");
const QString Zeynep = QStringLiteral("Zeynep Öztürk");
const QString Fluke = QStringLiteral("Fluke 115 multimetre");
// Content text of the save question; the tests compare it exactly against the `content` of records
// in `TaskDialog::history()`.
const QString KayitSorusu =
    QStringLiteral("Ekranı kapatmadan önce yaptığınız değişiklikleri kaydetmek istiyor musunuz?");
// The only `MessageBox` text expected when the asset command runs on a member that is not saved
// yet.
const QString Guncellenemedi = QStringLiteral("Bir Hatadan Dolayı, Zimmet güncelleme yapılamadı");
// Suffix of the stale-row message; the expected text is a quote, the asset name, a closing quote
// and then this suffix, starting with its space.
const QString BaskasiSilmis =
    QStringLiteral(" kaydı bulunamadı; başka bir kullanıcı tarafından silinmiş olabilir.");

// Types `text` one character at a time. ASCII characters go as real key clicks. Characters such as
// ç, ö or ı have no char key code, so they are sent as text-only events with `Qt::Key_unknown`.
// For "Yarım", Y, a, r and m are key clicks and ı is a text event.
void yaz(QWidget *editor, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(editor, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Chooses an item through the popup and Return, as a user would, so the lookup's own selection
// handling runs. A failing `ASSERT` here returns only from this helper: the test is marked failed,
// but the caller keeps running.
void sec(LookupComboBox *lookup, const QString &text)
{
    const int row = lookup->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    lookup->showPopup();
    // The index is built in the lookup's model column, so the row found by `findText` is the one
    // selected.
    lookup->view()->setCurrentIndex(lookup->model()->index(row, lookup->modelColumn()));
    QTest::keyClick(lookup->view(), Qt::Key_Return);
    ASSERT_EQ(lookup->text(), text);
}

// All item texts of a combo in their order, compared against lists read from the database.
QStringList liste(const QComboBox *lookup)
{
    QStringList texts;
    for (int i = 0; i < lookup->count(); ++i)
        texts << lookup->itemText(i);
    return texts;
}

// A fresh `TestProgram` on demo content is built for each test, so every test starts from the same
// rows. Set-up opens the firm card the way the ribbon does. Tear-down leaves no pending edit and
// no visible window behind.
class PersonelYolu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        // What "Firma Kartı" prepares, without its modal loop.
        program.dmGenel->qryFirma.open();
        program.dmKod->qryDepartman.open();
        program.dmKod->qryUnvan.open();
        // The staff query is opened as the firm card prepares it, so `personeleGit` and
        // `listedeTikla` find rows before any form is shown.
        SetSorguAc(&personel(), false);
        // Shown without a modal loop, so each test drives the card directly.
        firma().show();
    }

    // Order matters: alerts are closed first, then any data set still inserting or editing is
    // cancelled, and only then are the forms hidden. The last check reports a leftover window
    // without stopping the tear-down.
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        // Covers the staff, firm, vehicle and maintenance data sets. An insert or edit left open
        // by a test ends here in browse state.
        for (DataSet *kayit : {&personel(), &program.dmGenel->qryFirma, &program.dmGenel->qryArac,
                               &program.dmGenel->qryAracBakim}) {
            if (kayit->isEditing())
                kayit->cancel();
        }
        p().hide();
        genel().hide();
        firma().hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmFirma &firma() { return *program.firma; }
    TfrmPersonel &p() { return *program.personel; }
    TfrmGenel &genel() { return *program.genel; }
    DataSet &personel() { return program.dmGenel->qryPersonel; }
    DataSet &zimmet() { return program.dmGenel->qryZimmet; }
    // Title and text pairs the alert manager recorded; tests compare the last pair or count them.
    QList<Alert> alerts() { return ana().VeyMsg->history(); }
    // Only the content of each recorded task dialog, in order; titles are dropped.
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }
    // A scalar read on the program's own connection. With no matching row the result is null, and
    // `toInt()` on it gives 0; the deletion check relies on that.
    QVariant deger(const QString &sql, const QVariantList &params = {})
    {
        return program.dmGenel->con.scalar(sql, params);
    }
    int personelIdsi(const QString &adSoyad)
    {
        return deger(QStringLiteral("SELECT ID FROM PERSONEL WHERE AD_SOYAD = ?"), {adSoyad}).toInt();
    }
    // Moves the staff query's current record. The detail form opens on the current record, so this
    // chooses the member the next step shows.
    void personeleGit(const QString &adSoyad)
    {
        ASSERT_TRUE(personel().locate(QStringLiteral("AD_SOYAD"), adSoyad)) << adSoyad.toStdString();
    }
    // Another desktop: its own connection to the same database, writing meanwhile.
    void baskaMasaustu(const QString &sql, const QVariantList &params = {})
    {
        // A separate connection built from the test database's parameters. It runs one statement
        // and disconnects, and none of the program's data sets is told about the change.
        SqlConnection obur;
        obur.setParams(program.database().params());
        obur.connect();
        obur.execute(sql, params);
        obur.disconnect();
    }
    // A click on the firm's staff list, on the row of `adSoyad`.
    void listedeTikla(const QString &adSoyad)
    {
        // The data-set row index is used as the grid row. A cell in column 1 is clicked at its
        // centre.
        const int row = personel().find(QStringLiteral("AD_SOYAD"), adSoyad);
        ASSERT_GE(row, 0) << adSoyad.toStdString();
        QTableView *view = firma().vPersonel->view();
        const QModelIndex index = view->model()->index(row, 1);
        // Scrolling first keeps `visualRect` inside the viewport; a row out of view would give a
        // point the click misses.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // The staff member typed as a user fills the form: every field the save asks for.
    void yeniPersoneliDoldur(const QString &adi, const QString &soyadi)
    {
        // Fills every field the save checks for. The start date is confirmed with Return so the
        // date edit takes the typed text. Numbers are typed as text, not set.
        yaz(p().edtAdi, adi);
        yaz(p().edtSoyadi, soyadi);
        yaz(p().edtGSM1, QStringLiteral("0555 222 33 44"));
        sec(p().edtDepartman, QStringLiteral("Teknik Servis"));
        sec(p().edtMaasArtisZamani, QStringLiteral("Temmuz"));
        yaz(p().edtIseBaslama->lineEdit(), QStringLiteral("01.03.2026"));
        QTest::keyClick(p().edtIseBaslama->lineEdit(), Qt::Key_Return);
        yaz(p().edtMaas, QStringLiteral("30000"));
        yaz(p().edtMaasArtisOrani, QStringLiteral("15"));
        yaz(p().edtPuanKotasi, QStringLiteral("450"));
    }
    // Rows of the grid's model, that is, what the grid shows at the moment.
    int satirlar(DataGrid *grid) { return grid->model()->rowCount(); }

    // `seams` is declared before `program`, so it is constructed before the program and destroyed
    // after it.
    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
};

// --- A new member's detail pages --------------------------------------------------------

TEST_F(PersonelYolu, ANewMembersPagesStartEmptyAndShowWhatIsAddedForItAndItsAssetsOnly)
{
    // Emre's detail is opened first. Its pages then hold rows, so the later zero counts show the
    // new member's pages were emptied, not merely never filled.
    personeleGit(Emre);
    const int emre = personelIdsi(Emre);
    const int fluke = deger(QStringLiteral("SELECT ID FROM ZIMMET WHERE AD = ?"), {Fluke}).toInt();
    // The callback runs while the modal form is up. The click that opens the form returns only
    // after the callback closes it.
    ModalHelper detay([&](QWidget *modal) {
        EXPECT_GT(satirlar(p().vSFD), 0);
        EXPECT_GT(satirlar(p().vZimmet), 0);
        ModalHelper::closeModal(modal);
    });
    firma().btnDetayPer->click();
    ASSERT_TRUE(detay.done());

    // Captured by reference, set inside the modal callback and checked after the form closes.
    int yeniId = 0;
    ModalHelper kayit([&](QWidget *modal) {
        // Not saved yet: nothing of the member shown before.
        EXPECT_EQ(personel().state(), DataSetState::Insert);
        EXPECT_EQ(satirlar(p().vSFD), 0);
        EXPECT_EQ(satirlar(p().vAnket), 0);
        EXPECT_EQ(satirlar(p().vZimmet), 0);
        // Run before the member is saved, the command must show exactly one message box:
        // `Guncellenemedi`.
        ana().barAction(QStringLiteral("btnMenDusumYap"))->trigger();
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{Guncellenemedi});

        yeniPersoneliDoldur(QStringLiteral("Deniz"), QStringLiteral("Arslan"));
        p().btnKaydet->click();
        EXPECT_EQ(personel().state(), DataSetState::Browse);
        // After the save the data set is in browse state and holds the new ID. The book and asset
        // added next use this ID, and the database checks after the modal query with it.
        yeniId = personel().fieldByName(QStringLiteral("ID")).asInteger();
        EXPECT_EQ(satirlar(p().vSFD), 0);
        EXPECT_EQ(satirlar(p().vZimmet), 0);

        // A book and an asset for the new member appear on its pages.
        p().edtSFDBaslangicSay->setValue(1);
        p().edtSFDBitisSay->setValue(50);
        yaz(p().edtSFDTarih->lineEdit(), QStringLiteral("05.01.2026"));
        p().btnKaydetSFD->click();
        EXPECT_EQ(satirlar(p().vSFD), 1);

        // The asset fields live on the asset sheet, which is made active before choosing type and
        // material.
        p().SayfaPersonel->setActiveSheet(p().syfZimmet);
        sec(p().edtZmTuru, QStringLiteral("Malzeme"));
        sec(p().edtZmMalzeme, QStringLiteral("Dijital Multimetre"));
        yaz(p().edtZmMalzemeAdi, QStringLiteral("Yeni çanta"));
        p().btnKaydetPerZimmet->click();
        ASSERT_EQ(satirlar(p().vZimmet), 1);
        EXPECT_EQ(zimmet().fieldByName(QStringLiteral("AD")).asString(), QStringLiteral("Yeni çanta"));

        // The command acts on the new member's asset and names the new member.
        ana().VeyMsg->closeAll();
        // On the new member's asset the command must record an alert naming "Deniz Arslan". The
        // database check later expects `IADE` = 1 on that asset.
        ana().barAction(QStringLiteral("btnMenDusumYap"))->trigger();
        EXPECT_EQ(alerts().last(),
                  Alert(QStringLiteral("Zimmet Kayıt Güncelleme İşlemi"),
                        QStringLiteral("\"Deniz Arslan\" için Zimmet güncellemesi yapıldı.")));
        p().SayfaPersonel->setActiveSheet(p().syfServisFormu);
        ModalHelper::closeModal(modal);
    });
    firma().btnKayitPer->click();
    ASSERT_TRUE(kayit.done());

    ASSERT_GT(yeniId, 0);
    // The book and the asset are stored under the new ID. Emre's Fluke keeps a null `IADE` and
    // still belongs to Emre.
    EXPECT_EQ(
        deger(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTERI WHERE PERSONEL_ID = ?"), {yeniId}).toInt(), 1);
    EXPECT_EQ(
        deger(QStringLiteral("SELECT IADE FROM ZIMMET WHERE AD = 'Yeni çanta' AND PERSONEL_ID = ?"), {yeniId})
            .toInt(),
        1);
    EXPECT_TRUE(deger(QStringLiteral("SELECT IADE FROM ZIMMET WHERE ID = ?"), {fluke}).isNull())
        << "Emre's asset is untouched";
    EXPECT_EQ(deger(QStringLiteral("SELECT PERSONEL_ID FROM ZIMMET WHERE ID = ?"), {fluke}).toInt(), emre);
}

// --- Leaving an edit --------------------------------------------------------------------

struct CikisCase
{
    // Used as the test-name suffix and by `PrintTo`.
    const char *name;
    // The answer queued for the save question.
    int cevap;
    bool kapanir;    // the staff form closes at the first "Çıkış"
    bool kaydedildi; // the typed phone reaches the database
};

// gtest prints the parameter by its name instead of dumping its bytes.
void PrintTo(const CikisCase &c, std::ostream *os)
{
    *os << c.name;
}

class PersonelCikis : public PersonelYolu, public ::testing::WithParamInterface<CikisCase>
{
};

// An edit to the phone is left through Çıkış with the queued answer. If the form is still open,
// 101 is queued and Çıkış is clicked again, as in the `KaydetmedenCik` case, so the modal always
// ends. A later click in the firm's list must then post nothing the user did not confirm.
TEST_P(PersonelCikis, CikisAsksAndALaterGridClickPostsNothingUnconfirmed)
{
    const CikisCase &c = GetParam();
    personeleGit(Emre);
    const int emre = personelIdsi(Emre);
    const QString eskiTel =
        deger(QStringLiteral("SELECT CEP_TEL FROM PERSONEL WHERE ID = ?"), {emre}).toString();
    bool acikKaldi = false;
    ModalHelper detay([&](QWidget *) {
        // Select-all and Delete clear the stored number, so the field holds only the typed one.
        p().edtGSM1->selectAll();
        QTest::keyClick(p().edtGSM1, Qt::Key_Delete);
        yaz(p().edtGSM1, QStringLiteral("0500 111 22 33"));
        // Typing alone puts the record into Edit; no Düzenle click comes first.
        ASSERT_EQ(personel().state(), DataSetState::Edit);
        // Queued before the click that raises the question.
        TaskDialog::queueAnswer(c.cevap);
        p().btnCik->click();
        // True in the 100 and 102 cases, which expect the form to stay open after the first exit.
        acikKaldi = p().isVisible();
        if (acikKaldi) {
            // Still open: leaving for good gives up whatever is still pending.
            TaskDialog::queueAnswer(101);
            p().btnCik->click();
        }
    });
    firma().btnDetayPer->click();
    ASSERT_TRUE(detay.done());

    // Only the first question is checked. Its title and content must match whatever answer was
    // given.
    const QList<TaskDialogRecord> history = TaskDialog::history();
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.first().title, QStringLiteral("Kayıt Değişikliği"));
    EXPECT_EQ(history.first().content, KayitSorusu);
    EXPECT_EQ(acikKaldi, !c.kapanir);
    // In all three cases no edit is left pending once the form is gone.
    EXPECT_FALSE(personel().isEditing());

    // The next click on the firm's staff list stores nothing the user did not confirm.
    listedeTikla(Zeynep);
    EXPECT_EQ(personel().fieldByName(QStringLiteral("AD_SOYAD")).asString(), Zeynep);
    // Only the 100 case stores the new phone. The 101 and 102 cases end with the second exit's
    // 101, so the old phone must remain after the list moves.
    EXPECT_EQ(deger(QStringLiteral("SELECT CEP_TEL FROM PERSONEL WHERE ID = ?"), {emre}).toString(),
              c.kaydedildi ? QStringLiteral("0500 111 22 33") : eskiTel);
    // The fill-in message would show if the list move tried to post a record the user had left.
    EXPECT_FALSE(
        messages().contains(QStringLiteral("Personel Adı, Soyadı, Departmanı,\r\nEn Az Bir Telefon, İşe "
                                           "Başlama ve \"Maaş ve Pirim Bilgileri\"\r\nSekmesindeki "
                                           "Alanlar Dolu Olmalıdır.")));
}

// Three cases. The name generator must give unique names built only of letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cevaplar, PersonelCikis,
                         ::testing::Values(CikisCase{"KaydetStoresAndKeepsTheFormOpen", 100, false, true},
                                           CikisCase{"KaydetmedenCikGivesTheEditUp", 101, true, false},
                                           CikisCase{"IptalKeepsEditing", 102, false, false}),
                         [](const ::testing::TestParamInfo<CikisCase> &info) {
                             return std::string(info.param.name);
                         });

// Entering edit mode without typing leaves nothing to ask about. The form closes, the record goes
// back to browse and the Düzenle button is unchecked.
TEST_F(PersonelYolu, AnEditWithNothingTypedClosesWithoutAsking)
{
    personeleGit(Emre);
    ModalHelper detay([&](QWidget *) {
        p().btnDuzenle->click();
        ASSERT_EQ(personel().state(), DataSetState::Edit);
        p().btnCik->click();
    });
    firma().btnDetayPer->click();
    ASSERT_TRUE(detay.done());
    EXPECT_FALSE(p().isVisible());
    EXPECT_TRUE(TaskDialog::history().isEmpty());
    EXPECT_EQ(personel().state(), DataSetState::Browse);
    EXPECT_FALSE(p().btnDuzenle->isChecked());
}

// A new record with only a first name is given up with answer 101. Afterwards the staff list must
// move freely, and the detail command must open the clicked member.
TEST_F(PersonelYolu, AHalfFilledNewMemberGivenUpLeavesTheStaffListWorking)
{
    personeleGit(Emre);
    // The person count taken before the attempt; it must be unchanged at the end.
    const int kisiSayisi = deger(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toInt();
    ModalHelper kayit([&](QWidget *) {
        yaz(p().edtAdi, QStringLiteral("Yarım"));
        TaskDialog::queueAnswer(101);
        p().btnCik->click();
    });
    firma().btnKayitPer->click();
    ASSERT_TRUE(kayit.done());
    EXPECT_FALSE(p().isVisible());
    EXPECT_EQ(messages(), QStringList{KayitSorusu});
    EXPECT_EQ(personel().state(), DataSetState::Browse);

    // The list moves freely again, and the detail command opens the member clicked.
    listedeTikla(Zeynep);
    // Clicking Zeynep and then Emre proves the list moves both ways after the insert was dropped.
    listedeTikla(Emre);
    EXPECT_EQ(personel().fieldByName(QStringLiteral("AD_SOYAD")).asString(), Emre);
    QVariant parametre;
    // The asset query's `PERSONEL_ID` parameter, read while the detail form is up, shows which
    // member its pages were loaded for.
    ModalHelper detay([&](QWidget *modal) {
        parametre = zimmet().param(QStringLiteral("PERSONEL_ID"));
        ModalHelper::closeModal(modal);
    });
    firma().btnDetayPer->click();
    ASSERT_TRUE(detay.done());
    EXPECT_EQ(parametre.toInt(), personelIdsi(Emre));
    EXPECT_EQ(messages(), QStringList{KayitSorusu}) << "no fill-in message, no error";
    // Nothing of the given-up insert reached the `PERSONEL` table.
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toInt(), kisiSayisi);
}

// --- Leaving a vehicle or maintenance entry ---------------------------------------------

struct AracCikisCase
{
    const char *name;
    // Chooses both the data set and the table counted.
    bool bakim;   // the maintenance page rather than the vehicle page
    bool yazildi; // something was typed into the new row
    // False means a required field is left empty, so a Kaydet answer cannot store the row.
    bool tam;     // every required field filled
    int cevap;    // the answer to the question (none asked when nothing was typed)
    // The form is still open if this is false.
    bool kapanir;
    // Exactly one row is added to the counted table when this is true.
    bool kaydedildi;
};

void PrintTo(const AracCikisCase &c, std::ostream *os)
{
    *os << c.name;
}

class AracCikis : public PersonelYolu, public ::testing::WithParamInterface<AracCikisCase>
{
};

// A new row is appended to the vehicle or maintenance data set and the general form is shown.
// Fields are typed as the case says, and the form is closed. The question, the visibility and the
// row count then have to match the case.
TEST_P(AracCikis, LeavingTheEntryAsksOnlyAboutWhatWasTyped)
{
    const AracCikisCase &c = GetParam();
    DataSet &kayit = c.bakim ? program.dmGenel->qryAracBakim : program.dmGenel->qryArac;
    const QString tablo = c.bakim ? QStringLiteral("ARAC_BAKIM") : QStringLiteral("ARAC");
    // The row count before the test. The expectation after closing is this count plus one only for
    // cases that store.
    const int once = deger(QStringLiteral("SELECT COUNT(*) FROM ") + tablo).toInt();
    // What the ribbon's "Araç Kayıt" / "Araç Bakım Kayıt" prepare, without the modal loop.
    SetSayfaGoster(c.bakim ? genel().syfAracBakim : genel().syfArac);
    // The plate lookup for maintenance is opened in both cases, as the ribbon commands prepare it.
    SetSorguAc(&program.dmGenel->qryAracBakPlaka, false);
    SetSorguAc(&kayit, false);
    // The empty new row under test. With nothing typed, closing must drop it without asking.
    kayit.append();
    genel().show();
    if (c.yazildi) {
        if (c.bakim) {
            yaz(genel().edtBakimKm, QStringLiteral("12000"));
            if (c.tam) {
                // The first plate the lookup offers is taken, so no plate text depends on the demo
                // data.
                sec(genel().edtAracBakPlaka, genel().edtAracBakPlaka->itemText(0));
                yaz(genel().edtBakimTarihi->lineEdit(), QStringLiteral("02.02.2026"));
                QTest::keyClick(genel().edtBakimTarihi->lineEdit(), Qt::Key_Return);
                yaz(genel().edtBakimTutari, QStringLiteral("1500"));
            }
        } else {
            yaz(genel().edtAracPlaka, QStringLiteral("35 YOL 19"));
            if (c.tam) {
                yaz(genel().edtMarka, QStringLiteral("Fiat"));
                yaz(genel().edtModel, QStringLiteral("Doblo"));
            }
        }
        // An answer is queued only when something was typed, since only then is a question
        // expected.
        TaskDialog::queueAnswer(c.cevap);
    }

    // `close()` is the path under test, not a button click.
    genel().close();

    // A question is shown exactly when something was typed, and its content is the save question.
    EXPECT_EQ(TaskDialog::history().isEmpty(), !c.yazildi);
    if (c.yazildi) {
        EXPECT_EQ(TaskDialog::history().first().content, KayitSorusu);
    }
    EXPECT_EQ(genel().isVisible(), !c.kapanir);
    // For example, "KaydetWithAMissingMakeStays" answers 100 with `tam` false. No row is added and
    // the form stays open.
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM ") + tablo).toInt(), once + (c.kaydedildi ? 1 : 0));
    if (c.kapanir) {
        // Once the form has closed, the row must not be left inserting, where a later move could
        // post it.
        EXPECT_FALSE(kayit.isEditing()) << "nothing left for a later move to post";
    }
    // After a stored row nothing is pending, so a second close must close the form without a
    // queued answer.
    if (c.kaydedildi) {
        // Stored: closing again asks nothing.
        genel().close();
        EXPECT_FALSE(genel().isVisible());
    }
}

// Five vehicle cases and two maintenance cases. The case with nothing typed answers 0, which is
// never queued.
INSTANTIATE_TEST_SUITE_P(
    Cevaplar, AracCikis,
    ::testing::Values(
        AracCikisCase{"NothingTypedClosesAndDropsTheEmptyRow", false, false, false, 0, true, false},
        AracCikisCase{"KaydetStoresTheVehicle", false, true, true, 100, false, true},
        AracCikisCase{"KaydetWithAMissingMakeStays", false, true, false, 100, false, false},
        AracCikisCase{"KaydetmedenCikDropsTheVehicle", false, true, false, 101, true, false},
        AracCikisCase{"IptalKeepsTheVehicleEntry", false, true, false, 102, false, false},
        AracCikisCase{"BakimKaydetStoresTheRecord", true, true, true, 100, false, true},
        AracCikisCase{"BakimKaydetmedenCikDropsTheRecord", true, true, false, 101, true, false}),
    [](const ::testing::TestParamInfo<AracCikisCase> &info) { return std::string(info.param.name); });

// --- Another desktop's changes ----------------------------------------------------------

TEST_F(PersonelYolu, TheFirmCardShownAgainShowsWhatAnotherDesktopSavedButKeepsAnEdit)
{
    personeleGit(Emre);
    const int emre = personelIdsi(Emre);
    // No `WHERE` clause, so every `FIRMA` row gets the new name.
    baskaMasaustu(QStringLiteral("UPDATE FIRMA SET AD = 'Başka Masaüstü A.Ş.'"));
    baskaMasaustu(QStringLiteral("UPDATE PERSONEL SET EMAIL = 'emre@baska.example' WHERE ID = ?"), {emre});
    // Hiding and showing the card again is the step that must re-read the firm and the staff from
    // the database.
    firma().hide();
    firma().show();
    EXPECT_EQ(firma().edtAdi->text(), QStringLiteral("Başka Masaüstü A.Ş."));
    EXPECT_EQ(personel().fieldByName(QStringLiteral("AD_SOYAD")).asString(), Emre);
    EXPECT_EQ(personel().fieldByName(QStringLiteral("EMAIL")).asString(),
              QStringLiteral("emre@baska.example"));

    // Being edited, the typed text stays as it is.
    firma().btnDuzenle->click();
    // The firm record is put in Edit before typing. Once a record is edited, re-showing must keep
    // the typed text rather than re-read it.
    ASSERT_EQ(program.dmGenel->qryFirma.state(), DataSetState::Edit);
    yaz(firma().edtAdi, QStringLiteral(" Ltd"));
    baskaMasaustu(QStringLiteral("UPDATE FIRMA SET AD = 'Üçüncü Ad'"));
    firma().hide();
    firma().show();
    // The earlier name with " Ltd" appended, not "Üçüncü Ad". The edit survives the re-show and
    // the record stays in Edit.
    EXPECT_EQ(firma().edtAdi->text(), QStringLiteral("Başka Masaüstü A.Ş. Ltd"));
    EXPECT_EQ(program.dmGenel->qryFirma.state(), DataSetState::Edit);
}

// The detail form is opened twice. Between the openings another desktop changes Emre's phone and
// adds a book. The second opening must show both.
TEST_F(PersonelYolu, TheStaffFormShownAgainShowsTheMemberAndItsPagesAsStoredNow)
{
    personeleGit(Emre);
    const int emre = personelIdsi(Emre);
    int kitaplar = 0;
    ModalHelper ilk([&](QWidget *modal) {
        kitaplar = satirlar(p().vSFD);
        ModalHelper::closeModal(modal);
    });
    firma().btnDetayPer->click();
    ASSERT_TRUE(ilk.done());

    baskaMasaustu(QStringLiteral("UPDATE PERSONEL SET CEP_TEL = '0532 999 88 77' WHERE ID = ?"), {emre});
    // Range 3001 to 3010 counted inclusively gives 10 forms, the `FORM_SAY` stored. The second
    // opening must show `kitaplar` + 1 rows.
    baskaMasaustu(
        QStringLiteral("INSERT INTO SF_DEFTERI (PERSONEL_ID, BAS_SAY, BIT_SAY, FORM_SAY, TESLIM_TAR) "
                       "VALUES (?, 3001, 3010, 10, '01.02.2026')"),
        {emre});
    QString tel;
    int sonra = 0;
    ModalHelper ikinci([&](QWidget *modal) {
        tel = p().edtGSM1->text();
        sonra = satirlar(p().vSFD);
        ModalHelper::closeModal(modal);
    });
    firma().btnDetayPer->click();
    ASSERT_TRUE(ikinci.done());
    EXPECT_EQ(tel, QStringLiteral("0532 999 88 77"));
    EXPECT_EQ(sonra, kitaplar + 1);
}

// --- A stale asset row --------------------------------------------------------------------

struct BayatCase
{
    const char *name;
    // Exactly one placeholder, bound to the Fluke row's ID.
    const char *sql; // what another desktop does to the row, its ID as the parameter
};

void PrintTo(const BayatCase &c, std::ostream *os)
{
    *os << c.name;
}

class BayatZimmet : public PersonelYolu, public ::testing::WithParamInterface<BayatCase>
{
};

// Emre's form is shown without a modal loop and Fluke is made the current asset. Another desktop
// then deletes it or hands it to Zeynep. In both cases Emre's list no longer holds the row, so the
// command must read the list again and report the row gone.
TEST_P(BayatZimmet, TheCommandReadsTheListFirstAndSaysTheRowIsGone)
{
    personeleGit(Emre);
    p().show();
    const int fluke = deger(QStringLiteral("SELECT ID FROM ZIMMET WHERE AD = ?"), {Fluke}).toInt();
    // Fluke is made the current row, so the command acts on it and not on another of Emre's
    // assets.
    ASSERT_TRUE(zimmet().locate(QStringLiteral("ID"), fluke));
    const int satir = satirlar(p().vZimmet);
    baskaMasaustu(QString::fromUtf8(GetParam().sql), {fluke});

    ana().barAction(QStringLiteral("btnMenDusumYap"))->trigger();

    // The only task dialog: a quote, "Fluke 115 multimetre", a closing quote and then the
    // `BaskasiSilmis` suffix.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("\"") + Fluke + QStringLiteral("\"") + BaskasiSilmis});
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    EXPECT_TRUE(alerts().isEmpty());
    // One row fewer than before, since the list was read again.
    EXPECT_EQ(satirlar(p().vZimmet), satir - 1) << "the list is read again";
    EXPECT_LT(zimmet().find(QStringLiteral("ID"), fluke), 0);
    // The command changed nothing on the row: `IADE` is still null.
    EXPECT_TRUE(deger(QStringLiteral("SELECT IADE FROM ZIMMET WHERE ID = ?"), {fluke}).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    BaskaMasaustu, BayatZimmet,
    ::testing::Values(BayatCase{"Deleted", "DELETE FROM ZIMMET WHERE ID = ?"},
                      BayatCase{"GivenToAnotherMember",
                                "UPDATE ZIMMET SET PERSONEL_ID = (SELECT ID FROM PERSONEL WHERE AD_SOYAD = "
                                "'Zeynep Öztürk') WHERE ID = ?"}),
    [](const ::testing::TestParamInfo<BayatCase> &info) { return std::string(info.param.name); });

// An asset inserted meanwhile must not take Fluke's place as the row acted on. After the list is
// read again, Fluke is marked used, and the new row gets no `IADE`.
TEST_F(PersonelYolu, AnAssetStillThereIsClosedAfterTheListIsReadAgain)
{
    personeleGit(Emre);
    p().show();
    const int fluke = deger(QStringLiteral("SELECT ID FROM ZIMMET WHERE AD = ?"), {Fluke}).toInt();
    ASSERT_TRUE(zimmet().locate(QStringLiteral("ID"), fluke));
    const int satir = satirlar(p().vZimmet);
    // Another desktop hands Emre one more asset meanwhile: the list shows it, the command acts on Fluke.
    baskaMasaustu(
        QStringLiteral("INSERT INTO ZIMMET (AD, PERSONEL_ID, ZIMMET_TUR_ID) VALUES ('Merdiven', ?, 1)"),
        {personelIdsi(Emre)});
    // Expected outcome: no task dialog, exactly one alert, and one more row in the list.
    ana().barAction(QStringLiteral("btnMenSarf"))->trigger();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(alerts().size(), 1);
    EXPECT_EQ(satirlar(p().vZimmet), satir + 1);
    EXPECT_EQ(deger(QStringLiteral("SELECT KULLANILDI FROM ZIMMET WHERE ID = ?"), {fluke}).toInt(), 1);
    EXPECT_TRUE(deger(QStringLiteral("SELECT IADE FROM ZIMMET WHERE AD = 'Merdiven'")).isNull());
}

// --- The service-forms grid's numbers ------------------------------------------------------

TEST_F(PersonelYolu, TheFormNumbersAreCellsThatCopyingCarries)
{
    // Emre's book starting at 1001 is made current, so the forms grid shows its three rows.
    personeleGit(Emre);
    p().show();
    ASSERT_TRUE(program.dmGenel->qrySFD.locate(QStringLiteral("BAS_SAY"), 1001));
    const int rows = satirlar(p().vSF);
    ASSERT_EQ(rows, 3);
    QTableView *view = p().vSF->view();
    // The context menu is opened with a right-mouse event on the cell at row 1, column 1.
    const QPoint at = view->visualRect(view->model()->index(1, 1)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    // The menu is hidden right away and its copy action is triggered directly.
    ana().menGenel->hide();
    // The clipboard is set to a known text first. If the copy put nothing there, the line count
    // check fails.
    QApplication::clipboard()->setText(QStringLiteral("önceki"));
    ana().menGenel->findChild<QAction *>(QStringLiteral("mnKopyala1"))->trigger();

    // One header line plus one line per row. For 3 rows that makes 4 lines, empty pieces dropped.
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), rows + 1) << QApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Sayı\t")));
    for (int row = 0; row < rows; ++row) {
        // The first tab-separated field of each data line, and column 0 of the grid, read 1, 2 and
        // 3 down the rows.
        EXPECT_EQ(lines.at(row + 1).section(QLatin1Char('\t'), 0, 0), QString::number(row + 1));
        EXPECT_EQ(view->model()->index(row, 0).data().toString(), QString::number(row + 1));
    }
}

// --- The staff offered by the customer view ------------------------------------------------

TEST_F(PersonelYolu, TheCustomersStaffListOffersAMemberSavedSinceAndNoLongerOneDeleted)
{
    // The customer view has read its staff list already, as when the user started there.
    ana().dxBarSubItem5Click();
    // The customer view's staff list, read before any member is added.
    TfrmMusteri *musteri = ana().frmMusteri;
    const QString deniz = QStringLiteral("Deniz Arslan");
    // A non-empty list shows that the read took place. Without Deniz in it, the later `contains`
    // checks mean something.
    ASSERT_FALSE(liste(musteri->lcMusteriSorumlusu).isEmpty());
    ASSERT_FALSE(liste(musteri->lcMusteriSorumlusu).contains(deniz));

    // A member is saved through the new-member form, and its modal is closed.
    ModalHelper kayit([&](QWidget *modal) {
        yeniPersoneliDoldur(QStringLiteral("Deniz"), QStringLiteral("Arslan"));
        p().btnKaydet->click();
        EXPECT_EQ(personel().state(), DataSetState::Browse);
        ModalHelper::closeModal(modal);
    });
    firma().btnKayitPer->click();
    ASSERT_TRUE(kayit.done());
    ASSERT_GT(personelIdsi(deniz), 0);
    // The customer record and the person page both offer the new member.
    EXPECT_TRUE(liste(musteri->lcMusteriSorumlusu).contains(deniz));
    // The general form's lookup must offer the new member too.
    EXPECT_TRUE(liste(genel().lcMusteriSorumlusu).contains(deniz));

    // Renamed, the member is offered under the new name.
    personeleGit(deniz);
    // Shown without a modal loop. Düzenle and select-all make the typed surname replace the old
    // one.
    p().show();
    p().btnDuzenle->click();
    p().edtSoyadi->selectAll();
    yaz(p().edtSoyadi, QStringLiteral("Aslan"));
    p().btnKaydet->click();
    ASSERT_EQ(personel().state(), DataSetState::Browse);
    // The new name is offered and the old name is gone.
    EXPECT_TRUE(liste(musteri->lcMusteriSorumlusu).contains(QStringLiteral("Deniz Aslan")));
    EXPECT_FALSE(liste(musteri->lcMusteriSorumlusu).contains(deniz));

    // Deleted, the member is offered no more: no customer is stored with a member who is gone.
    TaskDialog::queueAnswer(TaskDialog::FirstButtonResult);
    // `FirstButtonResult` is queued so the delete question is confirmed.
    p().btnSil->click();
    // 0 comes from the null of the empty read, meaning no row is left under the new name.
    ASSERT_EQ(personelIdsi(QStringLiteral("Deniz Aslan")), 0);
    EXPECT_FALSE(liste(musteri->lcMusteriSorumlusu).contains(QStringLiteral("Deniz Aslan")));
    EXPECT_FALSE(liste(genel().lcMusteriSorumlusu).contains(QStringLiteral("Deniz Aslan")));
}

// --- The survey's person list ----------------------------------------------------------------

TEST_F(PersonelYolu, TheSurveysPersonListHoldsThePersonsOfTheChosenCustomer)
{
    personeleGit(Emre);
    p().show();
    // Two active customers with persons of their own.
    DataSet musteriler;
    // A data set of its own on the program's connection. It finds active customers that have
    // persons, ordered by ID; at least two are needed.
    musteriler.setConnection(&program.dmGenel->con);
    musteriler.setSql(QStringLiteral("SELECT M.ID, M.MUSTERI_AD FROM MUSTERI M WHERE M.AKTIF = 1 AND EXISTS "
                                     "(SELECT 1 FROM KISI K WHERE K.MUSTERI_ID = M.ID) ORDER BY M.ID"));
    musteriler.open();
    ASSERT_GE(musteriler.recordCount(), 2);
    // The persons of one customer ordered by name, as the expected list of the person lookup.
    const auto kisileri = [&](const QVariant &musteri) {
        DataSet kisiler;
        kisiler.setConnection(&program.dmGenel->con);
        kisiler.setSql(QStringLiteral("SELECT AD_SOYAD FROM KISI WHERE MUSTERI_ID = ? ORDER BY AD_SOYAD"));
        kisiler.setParam(0, musteri);
        kisiler.open();
        QStringList adlar;
        for (int row = 0; row < kisiler.recordCount(); ++row)
            adlar << kisiler.valueAt(row, 0).toString();
        return adlar;
    };
    const QString birinci = musteriler.valueAt(0, 1).toString();
    const QString ikinci = musteriler.valueAt(1, 1).toString();
    const QStringList birincininKisileri = kisileri(musteriler.valueAt(0, 0));
    const QStringList ikincininKisileri = kisileri(musteriler.valueAt(1, 0));
    // If both customers had the same persons, the switch check below would prove nothing.
    ASSERT_NE(birincininKisileri, ikincininKisileri);

    p().SayfaPersonel->setActiveSheet(p().syfAnket);
    // The customer view has another customer focused: the list does not follow it.
    ASSERT_TRUE(program.dmGenel->qryMusteri.locate(QStringLiteral("MUSTERI_AD"), ikinci));
    // The person list must follow the customer chosen in this lookup, not the customer query moved
    // just above.
    sec(p().edtAnkMusteriKurum, birinci);
    EXPECT_EQ(liste(p().edtAnkMusteriKisi), birincininKisileri);
    // A person is chosen here, so the switch below can show that the choice is cleared.
    sec(p().edtAnkMusteriKisi, birincininKisileri.first());

    // Another customer: its persons, and the person chosen for the first one goes.
    sec(p().edtAnkMusteriKurum, ikinci);
    // After the switch, the list holds the second customer's persons. Both the shown text and the
    // edit value are empty.
    EXPECT_EQ(liste(p().edtAnkMusteriKisi), ikincininKisileri);
    EXPECT_TRUE(p().edtAnkMusteriKisi->text().isEmpty());
    EXPECT_TRUE(p().edtAnkMusteriKisi->editValue().isNull());
}

} // namespace
