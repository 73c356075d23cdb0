// The staff form on the demo database as the firm form leaves it: the staff row's
// save check, save, edit and delete, the photo, the service form books and the surveys.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DateEdit.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/LayoutCustomizer.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/TaskDialog.h"
#include "customers/uFrmMusteri.h"
#include "data/kvVeyRegistry.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/uPersonel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Alert = QPair<QString, QString>;

// The one message the staff save check shows for any missing field. Tests compare the whole
// message list against it, so the text must match exactly, including the \r\n breaks.
const QString PersonelMesaji =
    QStringLiteral("Personel Adı, Soyadı, Departmanı,\r\nEn Az Bir Telefon, İşe "
                   "Başlama ve \"Maaş ve Pirim Bilgileri\"\r\nSekmesindeki Alanlar "
                   "Dolu Olmalıdır.");
// Shown when a service form book is saved without its start number, end number or handover date.
// The test with an empty date expects exactly this text.
const QString SfdMesaji =
    QStringLiteral("Başlangıç Sayısı, Bitiş Sayısı ve Teslim Tarihi Alanları Dolu Olmalıdır.");
// Shown when the end number is lower than the start number. This is the "Ters" case of the book
// table.
const QString SfdSiraMesaji = QStringLiteral("Bitiş Sayısı, Başlangıç Sayısından Küçük Olamaz.");
// Names of rows in the demo data that the tests locate or pick in lookups. They must match the
// demo content exactly, Turkish letters included, or the locate and lookup asserts fail.
const QString Emre = QStringLiteral("Emre Çelik");
const QString Yildiz = QStringLiteral("Özel Yıldız Hastanesi Sağlık Hizmetleri A.Ş.");
const QString RandevuSorusu = QStringLiteral("Teknisyen randevu saatinde geldi mi?");
const QString KameraBakimi = QStringLiteral("Yıldız Hastanesi yıllık kamera bakımı");

// Each test gets a fresh TestProgram on the demo database. SetUp puts the staff cursor on one row
// and opens its detail queries the way the firm form would before showing this form.
class Personel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        // What the firm form's detail command does before it shows the form.
        SetSorguAc(&program.dmKod->qryDepartman, false);
        SetSorguAc(&program.dmKod->qryUnvan, false);
        SetSorguAc(&program.dmKod->qryAy, false);
        // The detail queries below are parameterised with the ID of the located row, so this
        // locate must come first.
        personeleGit(Emre);
        // Each detail query is closed, given the current row's PERSONEL_ID and reopened, so the
        // book and survey lists hold only this staff member's rows.
        for (DataSet *detay : {&program.dmGenel->qrySFD, &program.dmGenel->qryAnket}) {
            detay->close();
            detay->setParam(QStringLiteral("PERSONEL_ID"), personelId());
            detay->open();
        }
        program.ana->show();
        f().show();
    }

    // TearDown closes the notices and hides both windows. It then fails the test if any top-level
    // window a test opened is still open.
    void TearDown() override
    {
        program.ana->VeyMsg->closeAll();
        // A test that ends with a refused save or an unsaved insert leaves the row editing. The
        // pending change is cancelled here before the form is hidden.
        if (personel().isEditing())
            personel().cancel();
        f().hide();
        program.ana->hide();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmPersonel &f() { return *program.personel; }
    DataSet &personel() { return program.dmGenel->qryPersonel; }
    // Notices raised through VeyMsg, as title and text pairs in the order shown. Tests expect an
    // empty list whenever nothing was saved or deleted.
    QList<Alert> alerts() { return program.ana->VeyMsg->history(); }
    // The content text of every TaskDialog shown so far, in order. Refusals and database errors
    // show up here, and success paths expect it to be empty.
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }
    // Runs the SQL in a fresh query on the program's own connection and returns the first column
    // of the first row. With no row it returns a null QVariant, so a missing row reads as null, 0
    // or an empty string.
    QVariant deger(const QString &sql)
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(sql);
        query.open();
        return query.isEmpty() ? QVariant() : query.value(0);
    }
    // toInt on a null QVariant gives 0, so a missing row and a zero count both read as 0 here.
    int sayi(const QString &sql) { return deger(sql).toInt(); }
    int personelId() { return personel().fieldByName(QStringLiteral("ID")).asInteger(); }
    // Moves the staff cursor by AD_SOYAD. If the name is not found, the assert fails and prints
    // that name.
    void personeleGit(const QString &adSoyad)
    {
        ASSERT_TRUE(personel().locate(QStringLiteral("AD_SOYAD"), adSoyad)) << adSoyad.toStdString();
    }
    // Clicks the tab's rectangle the way a user would, instead of setting the active sheet
    // directly, so whatever the tab change triggers also runs. It then asserts that the sheet
    // really became active.
    void sayfa(TabSheet *sheet)
    {
        QTabBar *tabs = f().SayfaPersonel->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          tabs->tabRect(f().SayfaPersonel->indexOf(sheet)).center());
        ASSERT_EQ(f().SayfaPersonel->activeSheet(), sheet);
    }

public:
    // These helpers are public and static so the lambdas in the parameter tables can call them
    // without a fixture. sec finds the item's row by text, opens the popup, makes that row current
    // in the model column and commits it with Return. It asserts both that the text exists and
    // that it ends up shown.
    static void sec(LookupComboBox *lookup, const QString &text)
    {
        const int row = lookup->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        lookup->showPopup();
        lookup->view()->setCurrentIndex(lookup->model()->index(row, lookup->modelColumn()));
        QTest::keyClick(lookup->view(), Qt::Key_Return);
        ASSERT_EQ(lookup->text(), text);
    }
    // Types text key by key. ASCII characters go through keyClick, which takes a char. Any other
    // character, such as ı or Ç, is sent as a key event with Key_unknown that carries the
    // character as its text.
    static void yaz(QWidget *editor, const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(editor, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Empties the editor through key input, select-all then Delete, so the change reaches the
    // bound field as a user edit would.
    static void sil(QLineEdit *editor)
    {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
    }

protected:
    // Declared before program, so it is constructed before the program and destroyed after it.
    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
};

// --- The save check ------------------------------------------------------------------

struct KontrolDurumu
{
    // ad names the case in test output, degistir changes the row while it is being edited, either
    // through a widget or straight on the dataset, and gecer tells whether the save must succeed.
    const char *ad;
    std::function<void(TfrmPersonel &, DataSet &)> degistir;
    bool gecer;
};

// gtest prints just the case name instead of dumping the struct's bytes.
void PrintTo(const KontrolDurumu &durum, std::ostream *os)
{
    *os << durum.ad;
}

class PersonelKontrol : public Personel, public ::testing::WithParamInterface<KontrolDurumu>
{
};

// Each case opens the row for editing, applies its one change and presses save. A refused case
// then also checks a direct post on the dataset.
TEST_P(PersonelKontrol, RefusesAnIncompleteRowInEveryPostAndSavesACompleteOne)
{
    // The ID is taken before any change, so the stored row can be read back after the refused
    // save.
    const QString id = QString::number(personelId());
    f().btnDuzenle->click();
    ASSERT_EQ(personel().state(), DataSetState::Edit);
    ASSERT_TRUE(f().btnKaydet->isEnabled());
    GetParam().degistir(f(), personel());
    f().btnKaydet->click();

    // Refused: exactly one message, the row still editing with the edit toggle still checked, and
    // no notice.
    if (!GetParam().gecer) {
        EXPECT_EQ(messages(), QStringList{PersonelMesaji});
        EXPECT_EQ(personel().state(), DataSetState::Edit);
        EXPECT_TRUE(f().btnDuzenle->isChecked());
        EXPECT_TRUE(alerts().isEmpty());
        // The same check guards every other post of the row.
        EXPECT_THROW(personel().post(), PostAborted);
        // A second message proves that the check ran again for the direct post, not only for the
        // button.
        EXPECT_EQ(messages().size(), 2);
        // The phone number stored in the database is still the demo value, so nothing from the
        // refused edit reached the table.
        EXPECT_EQ(deger("SELECT CEP_TEL FROM PERSONEL WHERE ID = " + id).toString(),
                  QStringLiteral("0542 316 90 12"));
        return;
    }
    // Accepted: no message, browse state, edit toggle released, save disabled and one save notice
    // naming the row.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(personel().state(), DataSetState::Browse);
    EXPECT_FALSE(f().btnDuzenle->isChecked());
    EXPECT_FALSE(f().btnKaydet->isEnabled());
    EXPECT_EQ(alerts(), QList<Alert>{Alert(QStringLiteral("Firma Personel Kayıt İşlemi"),
                                           QStringLiteral("\"Emre Çelik\" Kaydedildi"))});
}

// Each refused case empties one required field. YalnizGsm2 shows that one phone of the two is
// enough. PuanKotasiSifir shows that a quota of 0 counts as filled, while an emptied quota field
// does not.
const KontrolDurumu KontrolDurumlari[] = {
    {"YalnizGsm2", [](TfrmPersonel &f, DataSet &) { Personel::sil(f.edtGSM1); }, true},
    {"TelefonYok",
     [](TfrmPersonel &f, DataSet &) {
         Personel::sil(f.edtGSM1);
         Personel::sil(f.edtGSM2);
     },
     false},
    {"AdiBosluk",
     [](TfrmPersonel &f, DataSet &) {
         Personel::sil(f.edtAdi);
         Personel::yaz(f.edtAdi, QStringLiteral("   "));
     },
     false},
    {"SoyadiBos", [](TfrmPersonel &f, DataSet &) { Personel::sil(f.edtSoyadi); }, false},
    {"DepartmanYok", [](TfrmPersonel &, DataSet &p) { p.setValue(QStringLiteral("GOREV_ID"), QVariant()); },
     false},
    {"IseBaslamaYok",
     [](TfrmPersonel &, DataSet &p) { p.setValue(QStringLiteral("IS_BASLAMA"), QVariant()); }, false},
    {"MaasYok", [](TfrmPersonel &f, DataSet &) { Personel::sil(f.edtMaas); }, false},
    {"ArtisOraniYok", [](TfrmPersonel &f, DataSet &) { Personel::sil(f.edtMaasArtisOrani); }, false},
    {"ArtisZamaniYok",
     [](TfrmPersonel &, DataSet &p) { p.setValue(QStringLiteral("MAAS_ART_ZAMANI"), QVariant()); }, false},
    {"PuanKotasiYok", [](TfrmPersonel &f, DataSet &) { Personel::sil(f.edtPuanKotasi); }, false},
    {"PuanKotasiSifir", [](TfrmPersonel &, DataSet &p) { p.setValue(QStringLiteral("PUAN_KOTASI"), 0); },
     true},
};

// Test names come from each case's ad field, e.g. Personel/PersonelKontrol.TelefonYok.
INSTANTIATE_TEST_SUITE_P(Personel, PersonelKontrol, ::testing::ValuesIn(KontrolDurumlari),
                         [](const auto &info) { return std::string(info.param.ad); });

// --- New, edit, cancel, photo, delete ------------------------------------------------------

TEST_F(Personel, ANewStaffMemberIsStoredWithItsPhotoAsPngAndNamedAsTyped)
{
    QTemporaryDir dizin;
    const QString resim = dizin.filePath(QStringLiteral("foto.bmp"));
    // The photo is written as a BMP file so the test can show that the stored bytes are PNG
    // regardless of the picked file's format.
    QImage image(24, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(resim, "BMP"));

    f().btnYeni->click();
    ASSERT_EQ(personel().state(), DataSetState::Insert);
    yaz(f().edtAdi, QStringLiteral("Selin"));
    // The trailing space is kept. The save notice below names the row with it, "Selin Aydın ".
    yaz(f().edtSoyadi, QStringLiteral("Aydın "));
    yaz(f().edtGSM2, QStringLiteral("0555 123 45 67"));
    sec(f().edtDepartman, QStringLiteral("Teknik Servis"));
    sec(f().edtMaasArtisZamani, QStringLiteral("Temmuz"));
    // The date is typed into the editor's line edit and committed with Return before the other
    // fields are filled.
    yaz(f().edtIseBaslama->lineEdit(), QStringLiteral("01.03.2026"));
    QTest::keyClick(f().edtIseBaslama->lineEdit(), Qt::Key_Return);
    yaz(f().edtMaas, QStringLiteral("30000"));
    yaz(f().edtMaasArtisOrani, QStringLiteral("15"));
    yaz(f().edtPuanKotasi, QStringLiteral("450"));
    // The file dialog that the photo button opens returns this path without being shown.
    FileDialog::setNextFileName(resim);
    f().AdvGlowButton2->click();
    ASSERT_FALSE(f().imgFoto->isEmpty());
    f().btnKaydet->click();

    // On failure, all shown messages are printed joined with " | ".
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(personel().state(), DataSetState::Browse);
    EXPECT_EQ(alerts(), QList<Alert>{Alert(QStringLiteral("Firma Personel Kayıt İşlemi"),
                                           QStringLiteral("\"Selin Aydın \" Kaydedildi"))});
    const QString id = QString::number(personelId());
    EXPECT_EQ(deger("SELECT ADI FROM PERSONEL WHERE ID = " + id).toString(), QStringLiteral("Selin"));
    EXPECT_EQ(deger("SELECT CEP_TEL2 FROM PERSONEL WHERE ID = " + id).toString(),
              QStringLiteral("0555 123 45 67"));
    EXPECT_EQ(sayi("SELECT PUAN_KOTASI FROM PERSONEL WHERE ID = " + id), 450);
    EXPECT_EQ(deger("SELECT IS_BASLAMA FROM PERSONEL WHERE ID = " + id).toDate(), QDate(2026, 3, 1));
    // AKTIF is stored as 1 even though the test never sets it.
    EXPECT_EQ(sayi("SELECT AKTIF FROM PERSONEL WHERE ID = " + id), 1);
    const QByteArray foto = deger("SELECT FOTO FROM PERSONEL WHERE ID = " + id).toByteArray();
    // The stored photo must start with the PNG signature. On failure its first 8 bytes are printed
    // as hex.
    EXPECT_TRUE(foto.startsWith("\x89PNG")) << foto.left(8).toHex().toStdString();
}

// Picking a photo while the row is only browsed neither starts an edit nor writes FOTO, which
// stays null in the demo row.
TEST_F(Personel, APhotoAddedWhileBrowsingIsNotStored)
{
    QTemporaryDir dizin;
    const QString resim = dizin.filePath(QStringLiteral("foto.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(resim, "PNG"));
    FileDialog::setNextFileName(resim);
    f().AdvGlowButton2->click();
    EXPECT_EQ(personel().state(), DataSetState::Browse);
    EXPECT_TRUE(deger("SELECT FOTO FROM PERSONEL WHERE ID = " + QString::number(personelId())).isNull());
}

// Three rounds on the same phone field: a released edit toggle discards the change, save stores
// it, and the cancel button discards the next change and also releases the toggle.
TEST_F(Personel, AnEditIsSavedAndAReleasedToggleDiscardsIt)
{
    const QString id = QString::number(personelId());
    f().btnDuzenle->click();
    sil(f().edtGSM1);
    yaz(f().edtGSM1, QStringLiteral("0500 000 00 01"));
    f().btnDuzenle->click(); // released: given up
    EXPECT_EQ(personel().state(), DataSetState::Browse);
    EXPECT_EQ(f().edtGSM1->text(), QStringLiteral("0542 316 90 12"));

    f().btnDuzenle->click();
    sil(f().edtGSM1);
    yaz(f().edtGSM1, QStringLiteral("0500 000 00 02"));
    f().btnKaydet->click();
    EXPECT_EQ(deger("SELECT CEP_TEL FROM PERSONEL WHERE ID = " + id).toString(),
              QStringLiteral("0500 000 00 02"));
    EXPECT_FALSE(f().btnDuzenle->isChecked());

    f().btnDuzenle->click();
    yaz(f().edtGSM1, QStringLiteral("9"));
    f().btnIptal->click();
    EXPECT_FALSE(f().btnDuzenle->isChecked());
    EXPECT_EQ(personel().state(), DataSetState::Browse);
    EXPECT_EQ(f().edtGSM1->text(), QStringLiteral("0500 000 00 02"));
}

// The parameter is the answer queued for the delete confirmation.
class PersonelSil : public Personel, public ::testing::WithParamInterface<int>
{
};

TEST_P(PersonelSil, DeletesOnlyAfterConfirmation)
{
    // A staff member with no history of their own.
    program.dmGenel->con.execute(
        QStringLiteral("INSERT INTO PERSONEL (ADI, SOYADI, AKTIF) VALUES ('Deniz', 'Yeni', 1)"));
    // The dataset is reopened so the row inserted behind its back can be located.
    SetSorguAc(&personel(), true);
    personeleGit(QStringLiteral("Deniz Yeni"));
    const QString id = QString::number(personelId());
    // Only the first button of the confirmation counts as agreement. Any other answer must leave
    // the row in place.
    const bool onay = GetParam() == TaskDialog::FirstButtonResult;
    // The queued answer is given to the next TaskDialog, so the confirmation returns at once.
    TaskDialog::queueAnswer(GetParam());
    f().btnSil->click();

    // Exactly one dialog, the confirmation, whatever the answer.
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().instruction,
              QStringLiteral("\"Deniz Yeni\" Kaydını Silmek İstediğinizden Emin misiniz?"));
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM PERSONEL WHERE ID = " + id), onay ? 0 : 1);
    // find gives a row index of 0 or more while the record is still in the dataset. It must be
    // gone from both the table and the dataset only when confirmed.
    EXPECT_EQ(personel().find(QStringLiteral("ID"), id.toInt()) >= 0, !onay);
    const QList<Alert> beklenen{Alert(QStringLiteral("Firma Personel Silme İşlemi"),
                                      QStringLiteral("\"Deniz Yeni\" Firma Personel Silindi!"))};
    EXPECT_EQ(alerts(), onay ? beklenen : QList<Alert>());
}

// 100 runs as the Onay case and 101 as the Iptal case.
INSTANTIATE_TEST_SUITE_P(Personel, PersonelSil, ::testing::Values(100, 101),
                         [](const auto &info) { return info.param == 100 ? "Onay" : "Iptal"; });

// One ZIMMET row pointing at the staff member is enough to block the delete. The only dialog is
// the explanation, with no confirmation asked, and neither the row nor any notice changes.
TEST_F(Personel, AStaffMemberWithHistoryIsNotDeletedAndTheUserLearnsWhy)
{
    personeleGit(QStringLiteral("Burak Şahin"));
    const QString id = QString::number(personelId());
    program.dmGenel->con.execute(QStringLiteral("INSERT INTO ZIMMET (PERSONEL_ID, AD) VALUES (%1, 'Matkap')").arg(id));
    f().btnSil->click();

    ASSERT_EQ(TaskDialog::history().size(), 1);
    const QString mesaj = TaskDialog::history().first().content;
    EXPECT_TRUE(mesaj.startsWith(QStringLiteral("Bu personel silinemez"))) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains(QStringLiteral("zimmet kaydı"))) << mesaj.toStdString();
    EXPECT_EQ(sayi("SELECT COUNT(*) FROM PERSONEL WHERE ID = " + id), 1);
    EXPECT_TRUE(alerts().isEmpty());
}

// ModalHelper handles the arrangement dialog that btnFD opens modally: it hides the TC number item
// and accepts.
TEST_F(Personel, TheUsersArrangementOfTheRecordIsKeptAndComesBack)
{
    ModalHelper modal([](QWidget *dialog) {
        auto *duzen = qobject_cast<LayoutCustomizeDialog *>(dialog);
        ASSERT_NE(duzen, nullptr);
        duzen->setItemShown(QStringLiteral("edtTCKimlikNo"), false);
        duzen->accept();
    });
    f().btnFD->click();
    ASSERT_TRUE(modal.done());
    EXPECT_TRUE(f().edtTCKimlikNo->isHidden());
    // The staff arrangement is stored under the same registry key as the customer form's
    // arrangement but in its own value, FormDuzeniDegeri, and equals the layout's text.
    const QString anahtar = TfrmMusteri::FormDuzeniAnahtari(QStringLiteral("Vey"));
    EXPECT_EQ(RegistryOku(RegistryRoot::CurrentUser, anahtar, TfrmPersonel::FormDuzeniDegeri, QString()),
              f().lytPersonelDuzen->text());
    // The customer view's arrangement is another value of the same key.
    EXPECT_TRUE(
        RegistryOku(RegistryRoot::CurrentUser, anahtar, TfrmMusteri::FormDuzeniDegeri, QString()).isEmpty());

    // Reset to the default so the field shows again, then FormDuzeniniYukle reads the stored
    // arrangement back and hides it once more.
    f().lytPersonelDuzen->setArrangement(f().lytPersonelDuzen->defaultArrangement());
    ASSERT_FALSE(f().edtTCKimlikNo->isHidden());
    f().FormDuzeniniYukle();
    EXPECT_TRUE(f().edtTCKimlikNo->isHidden());
}

// --- Service form books ----------------------------------------------------------------------

struct DefterDurumu
{
    const char *ad;
    int baslangic;
    int bitis;
    // When a book is accepted, formSayisi is bitis - baslangic + 1: 101..150 gives 50 forms, and
    // 7..7 gives 1.
    int formSayisi; // 0: the book is refused
};

void PrintTo(const DefterDurumu &durum, std::ostream *os)
{
    *os << durum.ad << " " << durum.baslangic << ".." << durum.bitis;
}

class ServisFormDefteri : public Personel, public ::testing::WithParamInterface<DefterDurumu>
{
};

// Fills one book for the current staff member and saves it. It then checks either the stored row
// and count, or the refusal and the untouched entries.
TEST_P(ServisFormDefteri, StoresTheFormCountOfTheNumbersOrRefusesABookEndingBeforeItStarts)
{
    const DefterDurumu &d = GetParam();
    const QString id = QString::number(personelId());
    // Counted over the whole table, so a refused book provably adds no row anywhere.
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTERI"));
    f().edtSFDBaslangicSay->setValue(d.baslangic);
    f().edtSFDBitisSay->setValue(d.bitis);
    yaz(f().edtSFDTarih->lineEdit(), QStringLiteral("05.01.2026"));
    // The note holds single quotes, which must be stored as typed.
    yaz(f().edtSFDNot, QStringLiteral("Defter 'B' no: 23"));
    f().btnKaydetSFD->click();

    // Finds the saved book by staff member, start number and end number.
    const QString kosul = " FROM SF_DEFTERI WHERE PERSONEL_ID = " + id +
                          " AND BAS_SAY = " + QString::number(d.baslangic) +
                          " AND BIT_SAY = " + QString::number(d.bitis);
    if (d.formSayisi == 0) {
        // Told why, nothing stored, no success notice, the entries kept for correcting.
        EXPECT_EQ(messages(), QStringList{SfdSiraMesaji});
        EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTERI")), once);
        EXPECT_TRUE(alerts().isEmpty());
        // The demo staff member has two books. A refused book leaves two in the list and a saved
        // one makes three.
        EXPECT_EQ(program.dmGenel->qrySFD.recordCount(), 2);
        EXPECT_EQ(f().edtSFDBaslangicSay->value(), d.baslangic);
        EXPECT_EQ(f().edtSFDBitisSay->value(), d.bitis);
        EXPECT_EQ(f().edtSFDTarih->text(), QStringLiteral("05.01.2026"));
        EXPECT_EQ(f().edtSFDNot->text(), QStringLiteral("Defter 'B' no: 23"));
        return;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(sayi("SELECT COUNT(*)" + kosul), 1);
    EXPECT_EQ(sayi("SELECT FORM_SAY" + kosul), d.formSayisi);
    EXPECT_EQ(deger("SELECT ACIKLAMA" + kosul).toString(), QStringLiteral("Defter 'B' no: 23"));
    EXPECT_EQ(deger("SELECT TESLIM_TAR" + kosul).toDate(), QDate(2026, 1, 5));
    EXPECT_EQ(alerts(), QList<Alert>{Alert(QStringLiteral("Servis Form Defteri Kayıt İşlemi"),
                                           QStringLiteral("\"Emre Çelik\" için Yeni Servis Form Defteri "
                                                          "Kaydedildi"))});
    EXPECT_EQ(program.dmGenel->qrySFD.recordCount(), 3);
    // After a successful save the entry fields are cleared for the next book.
    EXPECT_TRUE(f().edtSFDTarih->text().isEmpty());
    EXPECT_TRUE(f().edtSFDNot->text().isEmpty());
    EXPECT_TRUE(f().edtSFDBaslangicSay->isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Personel, ServisFormDefteri,
                         ::testing::Values(DefterDurumu{"Elli", 101, 150, 50}, DefterDurumu{"Tek", 7, 7, 1},
                                           DefterDurumu{"Ters", 150, 101, 0}),
                         [](const auto &info) { return std::string(info.param.ad); });

// With the date and numbers left empty the book is refused with SfdMesaji and the typed note
// stays.
TEST_F(Personel, ABookWithoutAHandoverDateIsRefusedAndTheFormsAreNumbered)
{
    const int once = program.dmGenel->qrySFD.recordCount();
    yaz(f().edtSFDNot, QStringLiteral("tarihsiz"));
    f().btnKaydetSFD->click();
    EXPECT_EQ(messages(), QStringList{SfdMesaji});
    EXPECT_EQ(program.dmGenel->qrySFD.recordCount(), once);
    EXPECT_EQ(f().edtSFDNot->text(), QStringLiteral("tarihsiz"));

    // The forms of the book 1001..1050, numbered by their place in the list.
    ASSERT_TRUE(program.dmGenel->qrySFD.locate(QStringLiteral("BAS_SAY"), 1001));
    // The book 1001..1050 has three form moves in the demo data.
    ASSERT_EQ(program.dmGenel->qrySFDHareket.recordCount(), 3);
    EXPECT_NE(f().vSF->view()->itemDelegateForColumn(0), nullptr);
    // The first column's text is the row position plus one, so row 0 shows "1" and row 2 shows
    // "3".
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(TfrmPersonel::vSFColumn1GetDisplayText(row), QString::number(row + 1));
}

// While a new staff row is still being inserted it has no stored ID. The book is refused with its
// own message and the row stays in Insert.
TEST_F(Personel, AStaffMemberNotYetSavedGetsNoBook)
{
    f().btnYeni->click();
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTERI"));
    yaz(f().edtSFDTarih->lineEdit(), QStringLiteral("05.01.2026"));
    f().btnKaydetSFD->click();
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Personel Henüz Kaydedilmedi.\r\nÖnce Personel Kaydını Yapınız.")});
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM SF_DEFTERI")), once);
    EXPECT_EQ(personel().state(), DataSetState::Insert);
    EXPECT_TRUE(alerts().isEmpty());
}

// --- Surveys -------------------------------------------------------------------------------------

struct CevapDurumu
{
    const char *ad;
    const char *cevap;
    // The expected stored PUAN, as text.
    const char *puan;
};

void PrintTo(const CevapDurumu &durum, std::ostream *os)
{
    *os << durum.ad << " -> " << durum.puan;
}

class PersonelAnket : public Personel, public ::testing::WithParamInterface<CevapDurumu>
{
protected:
    // The activity list must be closed before the survey tab is shown. Switching to the tab is
    // what opens all five lists checked below.
    void anketSayfasi()
    {
        ASSERT_FALSE(program.dmGenel->qryAktivite.isActive());
        sayfa(f().syfAnket);
        for (DataSet *liste :
             {&program.dmGenel->qryMusteri, &program.dmGenel->qryMusteriKisi, &program.dmGenel->qryAktivite,
              &program.dmGenel->qryAnketSoru, &program.dmGenel->qryAnketCevap})
            ASSERT_TRUE(liste->isActive()) << liste->objectName().toStdString();
        // The person list follows the customer focused in the customer list.
        ASSERT_TRUE(program.dmGenel->qryMusteri.locate(QStringLiteral("MUSTERI_AD"), Yildiz));
    }
    // Picks customer, person, activity, question and answer in that order. After the question is
    // picked, the points label shows that question's 5 points.
    void cevapla(const QString &cevap)
    {
        sec(f().edtAnkMusteriKurum, Yildiz);
        sec(f().edtAnkMusteriKisi, QStringLiteral("Hakan Yıldırım"));
        sec(f().edtAnkAktivite, KameraBakimi);
        sec(f().edtAnketSoru, RandevuSorusu);
        EXPECT_EQ(f().lblPuanSoru->text(), QStringLiteral("5 Puan"));
        sec(f().edtAnkCevap, cevap);
    }
    // The newest survey row of this staff member, by highest ID.
    QString sonPuan()
    {
        return deger("SELECT FIRST 1 PUAN FROM ANKET WHERE PERSONEL_ID = " + QString::number(personelId()) +
                     " ORDER BY ID DESC")
            .toString();
    }
};

// Answering with the question's first answer stores the points as negative (-5), and any other
// answer stores them as positive (5).
TEST_P(PersonelAnket, TheFirstAnswerCostsTheQuestionsPointsAnyOtherEarnsThem)
{
    anketSayfasi();
    const int once = program.dmGenel->qryAnket.recordCount();
    cevapla(QString::fromUtf8(GetParam().cevap));
    f().btnKayitAnket->click();

    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(program.dmGenel->qryAnket.recordCount(), once + 1);
    EXPECT_EQ(sonPuan(), QString::fromUtf8(GetParam().puan));
    // The newest row of the whole ANKET table, which is the one just saved.
    const QString son = " FROM ANKET WHERE ID = (SELECT MAX(ID) FROM ANKET)";
    EXPECT_EQ(deger("SELECT TARIH" + son).toDate(), QDate(2025, 2, 10));
    EXPECT_EQ(sayi("SELECT OLUSTURAN_ID" + son), 1);
    EXPECT_EQ(alerts(),
              QList<Alert>{Alert(QStringLiteral("Anket Kayıt İşlemi"),
                                 QStringLiteral("\"Emre Çelik\" için Yeni Anket Bilgisi  Kaydedildi"))});
    // After saving, the question, answer and points are reset while customer and activity stay
    // picked for the next answer.
    EXPECT_EQ(f().lblPuanSoru->text(), QStringLiteral("0 Puan"));
    EXPECT_TRUE(f().edtAnketSoru->text().isEmpty());
    EXPECT_TRUE(f().edtAnkCevap->text().isEmpty());
    EXPECT_EQ(f().edtAnkMusteriKurum->text(), Yildiz);
    EXPECT_EQ(f().edtAnkAktivite->text(), KameraBakimi);
    // One survey, one block: the customer cells of its rows are merged.
    QTableView *view = f().vAnket->view();
    // Column 5 holds the customer, and its cell spans at least two rows of one survey.
    EXPECT_GE(view->rowSpan(0, 5), 2);
    // Persons of a customer other than the focused one are named too.
    QStringList kisiler;
    // Column 6 holds the person, and the list is gathered over every row of the survey grid.
    for (int row = 0; row < view->model()->rowCount(); ++row)
        kisiler << f().vAnket->cellText(row, 6);
    EXPECT_TRUE(kisiler.contains(QStringLiteral("Murat Doğan")))
        << kisiler.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Personel, PersonelAnket,
                         ::testing::Values(CevapDurumu{"IlkCevap", "Hayır", "-5"},
                                           CevapDurumu{"DigerCevap", "Evet", "5"}),
                         [](const auto &info) { return std::string(info.param.ad); });

// A temporary CHECK makes every insert fail, since both -5 and 5 are below the limit. One error
// message, no new row, no notice and the entries kept. After the constraint is dropped, the retry
// stores -5 again.
TEST_F(PersonelAnket, AFailedSaveThenARetryStoresTheRightSign)
{
    anketSayfasi();
    cevapla(QStringLiteral("Hayır"));
    // The database refuses answers for a moment.
    ASSERT_TRUE(GetSqlCalistir(
        QStringLiteral("ALTER TABLE ANKET ADD CONSTRAINT CK_ANKET_GECICI CHECK (PUAN > 100)")));
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM ANKET"));
    f().btnKayitAnket->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ANKET")), once);
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(f().edtAnkCevap->text(), QStringLiteral("Hayır")); // the entries stay

    ASSERT_TRUE(GetSqlCalistir(QStringLiteral("ALTER TABLE ANKET DROP CONSTRAINT CK_ANKET_GECICI")));
    f().btnKayitAnket->click();
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ANKET")), once + 1);
    EXPECT_EQ(sonPuan(), QStringLiteral("-5"));
}

// Only question and answer are picked, with no customer, person or activity, so the save is
// refused and nothing is stored.
TEST_F(PersonelAnket, AnIncompleteAnswerIsRefused)
{
    anketSayfasi();
    sec(f().edtAnketSoru, RandevuSorusu);
    sec(f().edtAnkCevap, QStringLiteral("Evet"));
    const int once = sayi(QStringLiteral("SELECT COUNT(*) FROM ANKET"));
    f().btnKayitAnket->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Bütün Alanlar Dolu Olmalıdır.")});
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM ANKET")), once);
}

} // namespace
