// The firm card on the demo database: the firm row through its toggle, the address and
// bank entries of the firm (MUSTERI_ID = -1), the staff list with its side panel, the
// close question and the "Firma Kartı" command.
#include "app/uAna.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/LookupComboBox.h"
#include "controls/widgets/NumberEdits.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/PictureView.h"
#include "controls/widgets/TaskDialog.h"
#include "controls/widgets/VerticalGrid.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "staff/uPersonel.h"
#include "staff/ufrmFirma.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

// The lines are joined with CRLF inside the message, so the comparisons below need the same line
// endings.
const QString FirmaMesaji = QStringLiteral("Firma Adı, Vergi Dairesi, Vergi Numarası\r\n"
                                           "En Az Bir Telefon ve En Az Bir Fax Adresi\r\n"
                                           "Alanları Dolu Olmalıdır.");
// Expected address refusal, compared as the only message after saving an empty address panel.
const QString AdresMesaji = QStringLiteral("Adres Türü, İl, İlçe ve Adres Alanları Dolu Olmalıdır.");
// Expected bank refusal: a bank alone is not enough without an account number or an IBAN.
const QString BankaMesaji =
    QStringLiteral("Banka Adı, Hesap Numarası veya IBAN\r\nNumarasından En Az Biri\r\nDolu Olmalıdır.");
// The close question's text, checked as the content of the first dialog when the form closes with
// pending changes.
const QString KayitSorusu =
    QStringLiteral("Ekranı kapatmadan önce yaptığınız değişiklikleri kaydetmek istiyor musunuz?");
// Passes the tax number's check digit, so no warning comes between the check and the save.
const QString GecerliVergiNo = QStringLiteral("1234567890");
// Used both as the typed value and as the value expected in the table, so the IBAN is stored as
// typed, spaces included.
const QString Iban = QStringLiteral("TR33 0006 1005 1978 6457 8413 26");

using Alert = QPair<QString, QString>;

// Unlike the vehicle tests' helper, no Return follows the last character, so the text is left in
// the editor for the save to pick up.
void yaz(QWidget *editor, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(editor, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces an editor's text as a user does: select all, delete, type.
void doldur(QLineEdit *editor, const QString &text)
{
    // Focus comes first so that selectAll and the key events go to this editor. With an empty text
    // the editor ends up cleared, which the tests use to blank a field.
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    yaz(editor, text);
}

// Picks a look-up entry by its shown text through the popup, as a user does. The first assertion
// stops the helper and prints the text when it is not in the list.
void sec(LookupComboBox *lookup, const QString &text)
{
    const int row = lookup->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    lookup->showPopup();
    lookup->view()->setCurrentIndex(lookup->model()->index(row, lookup->modelColumn()));
    QTest::keyClick(lookup->view(), Qt::Key_Return);
    // After Return the look-up must show the chosen text, proving the pick reached the editor.
    ASSERT_EQ(lookup->text(), text);
}

// Fixture for the firm card. The program starts on the demo content, the datasets the card command
// would open are opened by hand, and the form is shown without a modal loop so tests can click it
// directly.
class Firma : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        // What the "Firma Kartı" command prepares, without its modal loop.
        program.dmGenel->qryFirma.open();
        program.dmKod->qryDepartman.open();
        program.dmKod->qryUnvan.open();
        // Shown non-modally, so clicks and key events reach the form and the test carries on while
        // it is open.
        f().show();
    }

    void TearDown() override
    {
        // Dropped first, so no test leaves a pending firm row behind when the form is hidden.
        firma().cancel();
        f().hide();
        ana().VeyMsg->closeAll();
        // Any dialog or window a test left open fails the test here.
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    TfrmFirma &f() { return *program.firma; }
    DataSet &firma() { return program.dmGenel->qryFirma; }
    DataSet &personel() { return program.dmGenel->qryPersonel; }
    // Alerts raised on the main form, as (title, text) pairs in the order they were shown.
    QList<Alert> alerts() { return ana().VeyMsg->history(); }
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }
    // Reads the table directly on the program's connection, so checks see what was stored; a query
    // with no row gives a null QVariant.
    QVariant deger(const QString &sql)
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(sql);
        query.open();
        return query.isEmpty() ? QVariant() : query.value(0);
    }
    int sayi(const QString &sql) { return deger(sql).toInt(); }

    // Changes page by clicking the tab's centre, so the form's page change handling runs as it
    // does for a user. It then asserts that the page became active.
    void sayfa(TabSheet *sheet)
    {
        QTabBar *tabs = f().SayfaFirma->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(f().SayfaFirma->indexOf(sheet)).center());
        ASSERT_EQ(f().SayfaFirma->activeSheet(), sheet);
    }
    // The toggle on an existing firm row puts it in Edit; the assertion stops the helper when it
    // does not.
    void duzenle()
    {
        f().btnDuzenle->click();
        ASSERT_EQ(firma().state(), DataSetState::Edit);
    }
    // The firm row with every rule met.
    void tamFirma(const QString &ad)
    {
        // doldur replaces what the demo row holds, so the name and tax rules are met while the
        // demo phones and faxes stay in place.
        doldur(f().edtAdi, ad);
        doldur(f().edtVergiDairesi, QStringLiteral("Kadıköy"));
        doldur(f().edtVergiNo, GecerliVergiNo);
    }

    // seams is declared first, so it is built before the program and destroyed after it.
    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
    // Holds the logo file for the logo test; the directory is removed together with the fixture.
    QTemporaryDir dir;
};

// --- The firm row ----------------------------------------------------------------------

struct KuralCase
{
    // Case name, printed and used as the test name.
    const char *name;
    QString ad;
    QString vergiDairesi;
    QString vergiNo;
    QStringList telefonlar; // Telefon 1, 2, 3
    QStringList faxlar;     // Fax 1, 2
    // Whether the save is expected to store the row.
    bool gecer;
};

void PrintTo(const KuralCase &c, std::ostream *os)
{
    *os << c.name;
}

class FirmaKurali : public Firma, public ::testing::WithParamInterface<KuralCase>
{
};

// Each case overwrites all eight firm editors, so the outcome depends on the case alone and not on
// the demo row.
TEST_P(FirmaKurali, TheSaveStoresOnlyAFirmWithNameTaxAPhoneAndAFax)
{
    const KuralCase &c = GetParam();
    duzenle();
    EXPECT_TRUE(f().btnKaydet->isEnabled());
    doldur(f().edtAdi, c.ad);
    doldur(f().edtVergiDairesi, c.vergiDairesi);
    doldur(f().edtVergiNo, c.vergiNo);
    const QList<QLineEdit *> telefonlar{f().edtTlf1, f().edtTlf2, f().edtTlf3};
    for (int i = 0; i < telefonlar.size(); ++i)
        doldur(telefonlar.at(i), c.telefonlar.value(i));
    const QList<QLineEdit *> faxlar{f().edtFax1, f().edtFax2};
    for (int i = 0; i < faxlar.size(); ++i)
        doldur(faxlar.at(i), c.faxlar.value(i));
    // The stored name before the save, used to check that a refused save leaves the table as it
    // was.
    const QString adOnce = deger(QStringLiteral("SELECT AD FROM FIRMA")).toString();

    f().btnKaydet->click();

    if (c.gecer) {
        // An accepted save shows no dialog at all; if one appears, its text is printed.
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(firma().state(), DataSetState::Browse);
        // The only feedback of a stored firm is one alert whose text is the name in double quotes
        // followed by Kaydedildi.
        EXPECT_EQ(alerts(), QList<Alert>{Alert(QStringLiteral("Firma Kayıt İşlemi"),
                                               QLatin1Char('"') + c.ad + QStringLiteral("\" Kaydedildi"))});
        // Once the row is stored, the toggle is released and save is disabled.
        EXPECT_FALSE(f().btnDuzenle->isChecked());
        EXPECT_FALSE(f().btnKaydet->isEnabled());
        EXPECT_EQ(deger(QStringLiteral("SELECT AD FROM FIRMA")).toString(), c.ad);
        // Phone 3 and fax 2 are read back, so the case that fills only those shows that any one
        // phone slot and any one fax slot is enough.
        EXPECT_EQ(deger(QStringLiteral("SELECT TEL3 FROM FIRMA")).toString(), c.telefonlar.value(2));
        EXPECT_EQ(deger(QStringLiteral("SELECT FAKS2 FROM FIRMA")).toString(), c.faxlar.value(1));
        // The label on the form follows the stored name.
        EXPECT_EQ(f().lblFirma->text(), c.ad);
    } else {
        // A refused save shows exactly the firm rule message and nothing else, and it keeps the
        // row in Edit with the toggle down.
        EXPECT_EQ(messages(), QStringList{FirmaMesaji});
        EXPECT_TRUE(alerts().isEmpty());
        EXPECT_EQ(firma().state(), DataSetState::Edit);
        EXPECT_TRUE(f().btnDuzenle->isChecked());
        EXPECT_EQ(deger(QStringLiteral("SELECT AD FROM FIRMA")).toString(), adOnce);
    }
}

// Values shared by the cases. The name holds Turkish letters, so it goes through the text-event
// path of yaz.
const QString Ad = QStringLiteral("Işık Teknik Servis Ltd. Şti.");
const QString Tel = QStringLiteral("0216 555 10 20");
const QString Fax = QStringLiteral("0216 555 10 29");

// Two cases are stored and six refused. Fields holding only spaces count as empty for the name,
// tax office, tax number, phones and faxes alike.
INSTANTIATE_TEST_SUITE_P(
    Kurallar, FirmaKurali,
    ::testing::Values(
        KuralCase{"EveryFieldFilled",
                  Ad,
                  QStringLiteral("Ümraniye"),
                  GecerliVergiNo,
                  {Tel, Tel, Tel},
                  {Fax, Fax},
                  true},
        KuralCase{"OnlyTelefon3AndOnlyFax2",
                  Ad,
                  QStringLiteral("Ümraniye"),
                  GecerliVergiNo,
                  {{}, {}, Tel},
                  {{}, Fax},
                  true},
        KuralCase{"NoName", {}, QStringLiteral("Ümraniye"), GecerliVergiNo, {Tel}, {Fax}, false},
        KuralCase{"NameOfSpaces",
                  QStringLiteral("   "),
                  QStringLiteral("Ümraniye"),
                  GecerliVergiNo,
                  {Tel},
                  {Fax},
                  false},
        KuralCase{"VergiDairesiOfSpaces", Ad, QStringLiteral("  "), GecerliVergiNo, {Tel}, {Fax}, false},
        KuralCase{
            "VergiNoOfSpaces", Ad, QStringLiteral("Ümraniye"), QStringLiteral("   "), {Tel}, {Fax}, false},
        KuralCase{"NoPhone",
                  Ad,
                  QStringLiteral("Ümraniye"),
                  GecerliVergiNo,
                  {QStringLiteral(" "), {}, {}},
                  {Fax},
                  false},
        KuralCase{"NoFax",
                  Ad,
                  QStringLiteral("Ümraniye"),
                  GecerliVergiNo,
                  {Tel},
                  {{}, QStringLiteral("  ")},
                  false}),
    [](const ::testing::TestParamInfo<KuralCase> &info) { return std::string(info.param.name); });

// The toggle has two ways out of Edit: releasing it and Iptal both cancel, and the editors show
// the stored name again.
TEST_F(Firma, TheToggleEditsAndReleasingItOrIptalGivesTheChangesUp)
{
    EXPECT_FALSE(f().btnKaydet->isEnabled());
    // Taken from the dataset before editing, to compare the editor with after each cancel.
    const QString ad = firma().value(QStringLiteral("AD")).toString();

    duzenle();
    doldur(f().edtAdi, QStringLiteral("Geçici Ad"));
    // Releasing the toggle is a cancel, not a save: the row goes back to Browse with the old name.
    f().btnDuzenle->click(); // released
    EXPECT_EQ(firma().state(), DataSetState::Browse);
    EXPECT_EQ(f().edtAdi->text(), ad);
    EXPECT_FALSE(f().btnKaydet->isEnabled());

    duzenle();
    doldur(f().edtAdi, QStringLiteral("Geçici Ad"));
    // Iptal does the same and also releases the toggle; the table keeps the old name.
    f().btnIptal->click();
    EXPECT_EQ(firma().state(), DataSetState::Browse);
    EXPECT_FALSE(f().btnDuzenle->isChecked());
    EXPECT_EQ(f().edtAdi->text(), ad);
    EXPECT_EQ(deger(QStringLiteral("SELECT AD FROM FIRMA")).toString(), ad);
}

TEST_F(Firma, TheMainMenuLogoIsStoredAsPngWithTheRowAndRemovedByFotografSil)
{
    // A BMP of 25 by 55 pixels, so both the format change and the size can be checked after the
    // save.
    QImage image(25, 55, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString path = dir.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(image.save(path, "BMP"));

    duzenle();
    tamFirma(QStringLiteral("Firmanız"));
    // The next file dialog returns this path without being shown.
    FileDialog::setNextFileName(path);
    // AdvGlowButton1 loads the chosen file as the main menu logo.
    f().AdvGlowButton1->click();
    f().btnKaydet->click();
    const QByteArray stored = deger(QStringLiteral("SELECT LOGO2 FROM FIRMA")).toByteArray();
    // The stored bytes begin with the PNG signature, so the BMP file was converted to PNG before
    // storing.
    ASSERT_TRUE(stored.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(stored).size(), QSize(25, 55));

    duzenle();
    // AdvGlowButton2 clears the logo, and saving then stores NULL in LOGO2.
    f().AdvGlowButton2->click();
    EXPECT_TRUE(f().imgLogoAnaMenu->isEmpty());
    f().btnKaydet->click();
    EXPECT_TRUE(deger(QStringLiteral("SELECT LOGO2 FROM FIRMA")).isNull());
}

// The demo row's values are loaded into editors that are not shown. isVisibleTo checks each one
// against the form itself, so the result does not depend on whether the form window is shown.
TEST_F(Firma, TheHiddenEditorsAreBoundButNotShown)
{
    EXPECT_EQ(f().edtEMail1->text(), QStringLiteral("info@firmaniz.com.tr"));
    EXPECT_EQ(f().edtWebAdresi->text(), QStringLiteral("www.firmaniz.com.tr"));
    for (QWidget *gizli : std::initializer_list<QWidget *>{
             f().edtEMail1, f().edtWebSkype, f().edtWebAdresi, f().edtWebTwitter, f().edtWebFaceBook,
             f().imgLogoCember, f().btnFotoEkle, f().btnFotoSil})
        EXPECT_FALSE(gizli->isVisibleTo(&f())) << gizli->objectName().toStdString();
    EXPECT_TRUE(f().edtTlf1->isVisibleTo(&f()));
    EXPECT_TRUE(f().imgLogoAnaMenu->isVisibleTo(&f()));
}

// --- Closing with pending changes ----------------------------------------------------------

struct KapatCase
{
    const char *name;
    // The answer queued for the close question.
    int cevap;
    bool gecerli;       // the row passes the save check
    bool kapanir;       // the form closes
    DataSetState durum; // the firm row afterwards
    bool kaydedildi;
};

void PrintTo(const KapatCase &c, std::ostream *os)
{
    *os << c.name;
}

class FirmaKapat : public Firma, public ::testing::WithParamInterface<KapatCase>
{
};

// Each case leaves the row valid or invalid, queues one answer and closes the form.
TEST_P(FirmaKapat, TheCloseQuestionSavesLeavesOrStays)
{
    const KapatCase &c = GetParam();
    const QString ad = deger(QStringLiteral("SELECT AD FROM FIRMA")).toString();
    duzenle();
    tamFirma(QStringLiteral("Yeni Firma Adı"));
    // Blanking both faxes leaves the row without a fax, so it fails the save check.
    if (!c.gecerli) {
        doldur(f().edtFax1, {});
        doldur(f().edtFax2, {});
    }
    // Queued before close, so the question is answered as soon as it is shown.
    TaskDialog::queueAnswer(c.cevap);

    f().close();

    // The first dialog must be the close question, with its three buttons in this order.
    const QList<TaskDialogRecord> history = TaskDialog::history();
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.first().title, QStringLiteral("Kayıt Değişikliği"));
    EXPECT_EQ(history.first().content, KayitSorusu);
    EXPECT_EQ(
        history.first().buttons,
        (QStringList{QStringLiteral("Kaydet"), QStringLiteral("Kaydetmeden Çık"), QStringLiteral("İptal")}));
    // Saving an invalid row adds the firm rule message as the second dialog; every other case
    // records only the question.
    if (c.cevap == 100 && !c.gecerli)
        EXPECT_EQ(messages().value(1), FirmaMesaji);
    else
        EXPECT_EQ(history.size(), 1);
    // The form stays visible unless the case expects it to close.
    EXPECT_EQ(f().isVisible(), !c.kapanir);
    EXPECT_EQ(firma().state(), c.durum);
    // The table holds the new name only when the case saved.
    EXPECT_EQ(deger(QStringLiteral("SELECT AD FROM FIRMA")).toString(),
              c.kaydedildi ? QStringLiteral("Yeni Firma Adı") : ad);
}

// Saving keeps the form open, and an invalid save stays in Edit. Leaving without saving cancels
// and closes, and the remaining answer keeps editing.
INSTANTIATE_TEST_SUITE_P(
    Cevaplar, FirmaKapat,
    ::testing::Values(
        KapatCase{"KaydetSavesAndStaysOpen", 100, true, false, DataSetState::Browse, true},
        KapatCase{"KaydetWithAMissingFaxSaysWhyAndStaysInEdit", 100, false, false, DataSetState::Edit, false},
        KapatCase{"KaydetmedenCikCancelsAndCloses", 101, true, true, DataSetState::Browse, false},
        KapatCase{"IptalKeepsEditing", 102, true, false, DataSetState::Edit, false}),
    [](const ::testing::TestParamInfo<KapatCase> &info) { return std::string(info.param.name); });

// With the FIRMA table emptied, the toggle starts an Insert instead of an Edit, and the saving
// answer to the close question stores the row.
TEST_F(Firma, AFirmStartedOnAnEmptyTableIsSavedThroughTheCloseQuestion)
{
    program.dmGenel->con.execute(QStringLiteral("DELETE FROM FIRMA"));
    // refresh rereads the emptied table, so the dataset is empty before the toggle is clicked.
    firma().refresh();
    ASSERT_TRUE(firma().isEmpty());
    f().btnDuzenle->click();
    ASSERT_EQ(firma().state(), DataSetState::Insert);
    // Save stays disabled at the start of the insert.
    EXPECT_FALSE(f().btnKaydet->isEnabled());
    // The editors are empty on a new row, so plain typing is enough without clearing first.
    yaz(f().edtAdi, QStringLiteral("Yeni Firma"));
    yaz(f().edtVergiDairesi, QStringLiteral("Kadıköy"));
    yaz(f().edtVergiNo, GecerliVergiNo);
    yaz(f().edtTlf2, Tel);
    yaz(f().edtFax1, Fax);
    // The same answer as the saving close case, queued before close.
    TaskDialog::queueAnswer(100);

    f().close();

    // As in the saving close case, the form stays open after the save.
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(firma().state(), DataSetState::Browse);
    // The stored row has a positive ID, so the insert drew a real key.
    EXPECT_EQ(sayi(QStringLiteral("SELECT COUNT(*) FROM FIRMA WHERE AD = 'Yeni Firma' AND ID > 0")), 1);
    EXPECT_FALSE(f().btnDuzenle->isChecked());
}

TEST_F(Firma, WithoutPendingChangesTheFormClosesWithoutAsking)
{
    // With no pending change the close goes through at once and no dialog is recorded.
    f().close();
    EXPECT_FALSE(f().isVisible());
    EXPECT_TRUE(TaskDialog::history().isEmpty());
}

// --- Addresses and bank accounts -------------------------------------------------------------

// The firm's tax number and postal code kept in number columns lose a leading 0 there; the
// form shows the zeros again when read back, and the ten digits pass the length check.
TEST_F(Firma, ATaxNumberAndAPostalCodeStartingWithZeroAreShownWithTheirZeros)
{
    duzenle();
    tamFirma(QStringLiteral("Sıfır Başlı Güvenlik"));
    // A ten-digit number whose first digit is 0; the column keeps it as 150015264.
    doldur(f().edtVergiNo, QStringLiteral("0150015264"));
    f().btnKaydet->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(deger(QStringLiteral("SELECT VERGI_NO FROM FIRMA")).toLongLong(), 150015264);

    sayfa(f().syfAdres);
    sec(f().lcAdresTuru, QStringLiteral("Fatura Adresi"));
    sec(f().lcIl, QStringLiteral("Ankara"));
    sec(f().lcIlce, QStringLiteral("Çankaya"));
    f().edtAdres->setFocus();
    yaz(f().edtAdres, QStringLiteral("Kızılay"));
    // A postal code beginning with 0, stored as 6510 in its number column.
    yaz(f().edtPostaKodu, QStringLiteral("06510"));
    f().btnKayitAdr->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    // Selects the newest address, the one with the highest ID.
    const QString son = QStringLiteral("(SELECT MAX(ID) FROM ADRES)");
    EXPECT_EQ(sayi(QStringLiteral("SELECT POSTA_KODU FROM ADRES WHERE ID = ") + son), 6510);

    // Read back from the database.
    firma().refresh();
    // Both datasets are reread, so the editors and the grid show what the table returns rather
    // than what was typed.
    program.dmGenel->qryFirmaAdres.refresh();
    // The tax number is shown with its leading zero again, padded to ten digits.
    EXPECT_EQ(f().edtVergiNo->text(), QStringLiteral("0150015264"));
    DataGrid *adresler = f().grFirmaAdres;
    // The postal code column is found by field name, so the check does not depend on the grid's
    // column order.
    const int postaKodu = adresler->model()->columnOfField(QStringLiteral("POSTA_KODU"));
    ASSERT_GE(postaKodu, 0);
    const int satir = adresler->dataSet()->find(QStringLiteral("ADRES_AD"), QStringLiteral("Kızılay"));
    ASSERT_GE(satir, 0);
    // The grid shows the postal code with its leading zero again.
    EXPECT_EQ(adresler->cellText(satir, postaKodu), QStringLiteral("06510"));

    // Saving again with the padded number on screen must pass the check and leave the stored
    // number unchanged.
    duzenle();
    doldur(f().edtTlf3, QStringLiteral("0312 555 00 02"));
    f().btnKaydet->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(firma().state(), DataSetState::Browse);
    EXPECT_EQ(deger(QStringLiteral("SELECT VERGI_NO FROM FIRMA")).toLongLong(), 150015264);
}

// Saving an empty panel first must be refused. A filled address is then stored for the firm with
// its text trimmed and no postal code.
TEST_F(Firma, AnAddressIsStoredForTheFirmTrimmedWithItsQuoteAndANullPostalCode)
{
    sayfa(f().syfAdres);
    EXPECT_TRUE(program.dmGenel->qryFirmaAdres.isActive());
    // The firm's address count before the save, to check that the grid gains one row.
    const int once = f().grFirmaAdres->dataSet()->recordCount();

    f().btnKayitAdr->click();
    EXPECT_EQ(messages(), QStringList{AdresMesaji});

    sec(f().lcAdresTuru, QStringLiteral("Fatura Adresi"));
    sec(f().lcIl, QStringLiteral("Ankara"));
    sec(f().lcIlce, QStringLiteral("Çankaya"));
    f().edtAdres->setFocus();
    // Leading and trailing spaces are trimmed on save, while the apostrophe reaches the table
    // unchanged.
    yaz(f().edtAdres, QStringLiteral("  Atatürk Bulvarı O'Neil İş Merkezi No: 5  "));
    yaz(f().edtAdresKodu, QStringLiteral("1190342"));
    f().btnKayitAdr->click();

    EXPECT_EQ(alerts(), QList<Alert>{Alert(QStringLiteral("Adres Kayıt İşlemi"),
                                           QStringLiteral("\"Firmanız\" Adres Bilgisi  Kaydedildi"))});
    const QString son = QStringLiteral("(SELECT MAX(ID) FROM ADRES)");
    // -1 in MUSTERI_ID marks a row as the firm's own rather than a customer's.
    EXPECT_EQ(sayi(QStringLiteral("SELECT MUSTERI_ID FROM ADRES WHERE ID = ") + son), -1);
    EXPECT_EQ(deger(QStringLiteral("SELECT ADRES_AD FROM ADRES WHERE ID = ") + son).toString(),
              QStringLiteral("Atatürk Bulvarı O'Neil İş Merkezi No: 5"));
    // An empty postal code is stored as NULL, not as 0.
    EXPECT_TRUE(deger(QStringLiteral("SELECT POSTA_KODU FROM ADRES WHERE ID = ") + son).isNull());
    EXPECT_EQ(deger(QStringLiteral("SELECT ADRES_KODU FROM ADRES WHERE ID = ") + son).toLongLong(), 1190342);
    EXPECT_EQ(f().grFirmaAdres->dataSet()->recordCount(), once + 1);
    // The panel is ready for the next address.
    EXPECT_TRUE(f().edtAdres->toPlainText().isEmpty());
    EXPECT_TRUE(f().edtAdresKodu->text().isEmpty());
    EXPECT_TRUE(f().lcAdresTuru->text().isEmpty());
}

// The first save, with only a bank picked, is refused. Once the rest is filled in, the account is
// stored for the firm with the contact's five fields.
TEST_F(Firma, ABankAccountStoresTheBankContactsFiveFields)
{
    sayfa(f().syfBanka);
    sec(f().lcBanka, QStringLiteral("Akbank T.A.Ş."));
    f().btnKayitBanka->click();
    EXPECT_EQ(messages(), QStringList{BankaMesaji}); // a bank without an account number or IBAN

    yaz(f().edtHesapNo, QStringLiteral("7788990"));
    yaz(f().edtSubeKodu, QStringLiteral("0412"));
    // The contact name is typed with spaces around it and read back trimmed.
    yaz(f().edtYetAdi, QStringLiteral("  Gülşen Yıldırım "));
    yaz(f().edtYetTlf, QStringLiteral("0216 400 00 00"));
    yaz(f().edtYetDahili, QStringLiteral("12"));
    yaz(f().edtYetTlfGsm, QStringLiteral("0532 000 00 00"));
    yaz(f().edtYetEmail, QStringLiteral("gulsen@akbank.example"));
    f().btnKayitBanka->click();

    EXPECT_EQ(alerts(), QList<Alert>{Alert(QStringLiteral("Banka Kayıt İşlemi"),
                                           QStringLiteral("\"Firmanız\" Banka Bilgisi Kaydedildi"))});
    // Reads the whole newest bank row, the one with the highest ID, so each column can be checked.
    DataSet row;
    row.setConnection(&program.dmGenel->con);
    row.setSql(QStringLiteral("SELECT * FROM BANKA WHERE ID = (SELECT MAX(ID) FROM BANKA)"));
    row.open();
    EXPECT_EQ(row.value(QStringLiteral("MUSTERI_ID")).toInt(), -1);
    EXPECT_EQ(row.value(QStringLiteral("BANKA_ID")).toInt(), 4);
    EXPECT_EQ(row.value(QStringLiteral("HESAP_NO")).toString(), QStringLiteral("7788990"));
    EXPECT_EQ(row.value(QStringLiteral("SUBE_KODU")).toString(), QStringLiteral("0412"));
    EXPECT_EQ(row.value(QStringLiteral("SUBE_ADI")).toString(), QString()); // stored as ''
    EXPECT_FALSE(row.value(QStringLiteral("SUBE_ADI")).isNull());
    // Look-ups left untouched are stored as NULL.
    EXPECT_TRUE(row.value(QStringLiteral("IL_ID")).isNull());
    EXPECT_TRUE(row.value(QStringLiteral("HESAP_SAHIP_ID")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("BANKA_YET_ADI")).toString(), QStringLiteral("Gülşen Yıldırım"));
    EXPECT_EQ(row.value(QStringLiteral("BANKA_YET_TLF")).toString(), QStringLiteral("0216 400 00 00"));
    EXPECT_EQ(row.value(QStringLiteral("BANKA_YET_DAHILI")).toString(), QStringLiteral("12"));
    EXPECT_EQ(row.value(QStringLiteral("BANKA_YET_GSM")).toString(), QStringLiteral("0532 000 00 00"));
    EXPECT_EQ(row.value(QStringLiteral("BANKA_YET_EMAIL")).toString(),
              QStringLiteral("gulsen@akbank.example"));
    // After the save the bank panel's editors are cleared.
    EXPECT_TRUE(f().edtYetAdi->text().isEmpty());
    EXPECT_TRUE(f().edtHesapNo->text().isEmpty());
}

// An IBAN alone passes the bank rule, and the bank column is stored as NULL.
TEST_F(Firma, AnIbanWithoutABankIsStoredWithANullBank)
{
    sayfa(f().syfBanka);
    yaz(f().edtIBAN, Iban);
    f().btnKayitBanka->click();

    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    const QString son = QStringLiteral(" FROM BANKA WHERE ID = (SELECT MAX(ID) FROM BANKA)");
    EXPECT_EQ(deger(QStringLiteral("SELECT IBAN") + son).toString(), Iban);
    EXPECT_TRUE(deger(QStringLiteral("SELECT BANKA_ID") + son).isNull());
    EXPECT_EQ(sayi(QStringLiteral("SELECT MUSTERI_ID") + son), -1);
    EXPECT_EQ(f().grFirmaBanka->dataSet()->recordCount(), 3);
}

// Firm rows are told apart from customers' rows by MUSTERI_ID = -1, and each list must hold only
// its own side's rows.
TEST_F(Firma, TheFirmsRowsStayOutOfEveryCustomersListsAndTheFirmsListsHoldOnlyThem)
{
    // Visiting the two pages opens the firm's address and bank lists.
    sayfa(f().syfAdres);
    sayfa(f().syfBanka);
    const int firmaAdres = sayi(QStringLiteral("SELECT COUNT(*) FROM ADRES WHERE MUSTERI_ID = -1"));
    const int firmaBanka = sayi(QStringLiteral("SELECT COUNT(*) FROM BANKA WHERE MUSTERI_ID = -1"));
    // The demo content must hold firm rows, or the loops below check nothing.
    ASSERT_GT(firmaAdres, 0);
    ASSERT_GT(firmaBanka, 0);
    // Every row of the firm's lists carries -1, and their counts match the table, so no firm row
    // is left out.
    for (DataSet *liste : {&program.dmGenel->qryFirmaAdres, &program.dmGenel->qryFirmaBanka}) {
        for (int row = 0; row < liste->recordCount(); ++row)
            EXPECT_EQ(liste->valueAt(row, liste->fieldIndex(QStringLiteral("MUSTERI_ID"))).toInt(), -1);
    }
    EXPECT_EQ(program.dmGenel->qryFirmaAdres.recordCount(), firmaAdres);
    EXPECT_EQ(program.dmGenel->qryFirmaBanka.recordCount(), firmaBanka);

    DataSet &musteri = program.dmGenel->qryMusteri;
    musteri.open();
    ASSERT_GT(musteri.recordCount(), 0);
    int musteriAdresleri = 0;
    // The customer lists follow the current customer, so stepping through every customer checks
    // each one's lists.
    for (musteri.first(); !musteri.eof(); musteri.next()) {
        for (DataSet *liste : {&program.dmGenel->qryMusteriAdres, &program.dmGenel->qryMusteriBanka}) {
            for (int row = 0; row < liste->recordCount(); ++row)
                EXPECT_NE(liste->valueAt(row, liste->fieldIndex(QStringLiteral("MUSTERI_ID"))).toInt(), -1);
        }
        musteriAdresleri += program.dmGenel->qryMusteriAdres.recordCount();
    }
    // At least one customer has addresses, so the loop did check rows.
    EXPECT_GT(musteriAdresleri, 0);
    // A customer being entered has no ID yet: its lists are empty, not the firm's.
    musteri.append();
    // With the new customer in Insert, its lists show no row at all rather than the firm's -1
    // rows.
    EXPECT_EQ(program.dmGenel->qryMusteriAdres.recordCount(), 0);
    EXPECT_EQ(program.dmGenel->qryMusteriBanka.recordCount(), 0);
    // The new customer row is dropped so that nothing is left pending.
    musteri.cancel();
}

// --- Staff ------------------------------------------------------------------------------------

TEST_F(Firma, TheStaffGridNumbersItsRowsAndNamesDepartmentAndTitle)
{
    // The staff grid's first column is a row number taken from the row's position, not a stored
    // field.
    DataGrid *grid = f().vPersonel;
    // At least three staff rows are needed, so the numbering is checked beyond the first row.
    ASSERT_GE(personel().recordCount(), 3);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sıra"));
    for (int row = 0; row < personel().recordCount(); ++row)
        EXPECT_EQ(grid->cellText(row, 0), QString::number(row + 1));
    const int mehmet = personel().find(QStringLiteral("ADI"), QStringLiteral("Mehmet"));
    ASSERT_GE(mehmet, 0);
    // Column 4 shows the title's name, and column 3 is filled for this member.
    EXPECT_EQ(grid->cellText(mehmet, 4), QStringLiteral("Genel Müdür"));
    EXPECT_FALSE(grid->cellText(mehmet, 3).isEmpty());
    EXPECT_EQ(grid->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Aktif mi?"));
    // Column 11 shows the active flag as a checked box.
    EXPECT_EQ(grid->model()->index(mehmet, 11).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // A filtered list counts again from 1.
    personel().setFilter(QStringLiteral("ADI = 'Zeynep'"));
    personel().setFiltered(true);
    // After filtering to one member, that member's row shows 1.
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("1"));
    // The filter is turned off again so that the full list is back.
    personel().setFiltered(false);
}

struct PanelCase
{
    // name is printed and used as the test name. The other fields are the texts expected in the
    // side panel, empty where the member has no pay or quota.
    const char *name;
    QString adi;
    QString aktif;
    QString yonetici;
    QString maas;
    QString puan;
};

void PrintTo(const PanelCase &c, std::ostream *os)
{
    *os << c.name;
}

class PersonelPaneli : public Firma, public ::testing::WithParamInterface<PanelCase>
{
};

TEST_P(PersonelPaneli, ThePanelFollowsTheFocusedRowAndWordsItsFlags)
{
    const PanelCase &c = GetParam();
    const int row = personel().find(QStringLiteral("ADI"), c.adi);
    ASSERT_GE(row, 0);
    // Setting the grid's current index moves the dataset to that row, and the side panel follows
    // it.
    f().vPersonel->view()->setCurrentIndex(f().vPersonel->model()->index(row, 1));
    ASSERT_EQ(personel().recordIndex(), row);
    VerticalGrid *panel = f().cxDBVerticalGrid1;
    // The name row shows the focused member's name as stored.
    EXPECT_EQ(panel->valueText(QStringLiteral("AD_SOYAD")),
              personel().value(QStringLiteral("AD_SOYAD")).toString());
    EXPECT_EQ(panel->valueText(QStringLiteral("AKTIF")), c.aktif);
    EXPECT_EQ(panel->valueText(QStringLiteral("YONETICI_YETKI")), c.yonetici);
    // The AKTIF row carries the same caption as the grid's column header.
    EXPECT_EQ(panel->rowItem(QStringLiteral("AKTIF"))->text(0), QStringLiteral("Aktif mi?"));
    EXPECT_EQ(panel->valueText(QStringLiteral("MAAS")), c.maas);
    EXPECT_EQ(panel->valueText(QStringLiteral("PUAN_KOTASI")), c.puan);
}

// Pay is shown with a dot between thousands, a comma before two decimals and TL after it. The
// quota is followed by Puan, and empty values show nothing.
INSTANTIATE_TEST_SUITE_P(
    Satirlar, PersonelPaneli,
    ::testing::Values(PanelCase{"AManagerWithoutPay",
                                QStringLiteral("Sistem"),
                                QStringLiteral("Evet"),
                                QStringLiteral("Yönetici"),
                                {},
                                {}},
                      PanelCase{"AUserWithPayAndQuota", QStringLiteral("Emre"), QStringLiteral("Evet"),
                                QStringLiteral("Kullanıcı"), QStringLiteral("36.000,00 TL"),
                                QStringLiteral("600 Puan")}),
    [](const ::testing::TestParamInfo<PanelCase> &info) { return std::string(info.param.name); });

// Every staff row is focused in turn. A row with a password must show six dots whatever the
// password's length and never its text, while a row without one shows nothing.
TEST_F(Firma, ThePanelShowsWhetherAPasswordIsSetNeverThePasswordItself)
{
    VerticalGrid *panel = f().cxDBVerticalGrid1;
    int sifreli = 0;
    for (int row = 0; row < personel().recordCount(); ++row) {
        f().vPersonel->view()->setCurrentIndex(f().vPersonel->model()->index(row, 1));
        ASSERT_EQ(personel().recordIndex(), row);
        const QString sifre = personel().value(QStringLiteral("SIFRE")).toString();
        const QString gosterilen = panel->valueText(QStringLiteral("SIFRE"));
        if (sifre.isEmpty()) {
            EXPECT_TRUE(gosterilen.isEmpty()) << gosterilen.toStdString();
            continue;
        }
        ++sifreli;
        EXPECT_FALSE(gosterilen.isEmpty()) << "a password is set";
        EXPECT_FALSE(gosterilen.contains(sifre)) << gosterilen.toStdString();
        EXPECT_EQ(gosterilen, QStringLiteral("••••••")) << "the same for every length";
    }
    // At least one row has a password, so the masked case is checked.
    EXPECT_GT(sifreli, 0) << "the start-up user has a password";
}

// The display functions are static and called directly. For AKTIF, 1 gives Evet while 0 and null
// give Hayır; for YONETICI_YETKI, 1 gives Yönetici and 2 gives Kullanıcı.
TEST_F(Firma, TheFlagWordsOfThePanel)
{
    EXPECT_EQ(TfrmFirma::cxDBVerticalGrid1AKTIFPropertiesGetDisplayText(1), QStringLiteral("Evet"));
    EXPECT_EQ(TfrmFirma::cxDBVerticalGrid1AKTIFPropertiesGetDisplayText(0), QStringLiteral("Hayır"));
    EXPECT_EQ(TfrmFirma::cxDBVerticalGrid1AKTIFPropertiesGetDisplayText(QVariant()), QStringLiteral("Hayır"));
    EXPECT_EQ(TfrmFirma::cxDBVerticalGrid1YONETICI_YETKIPropertiesGetDisplayText(1),
              QStringLiteral("Yönetici"));
    EXPECT_EQ(TfrmFirma::cxDBVerticalGrid1YONETICI_YETKIPropertiesGetDisplayText(2),
              QStringLiteral("Kullanıcı"));
}

TEST_F(Firma, CollapsingAndPinningThePanelBringsTheIconButtonsBack)
{
    const QPoint detay = f().btnDetayPer->pos();
    const QPoint kayit = f().btnKayitPer->pos();
    // The distance the buttons move: the panel's width less the strip it keeps when collapsed.
    const int kayma = f().pnlPersonel->panelWidth() - DockPanel::StripWidth;

    // Unpinning collapses the panel to its strip and shifts both buttons along by that distance.
    f().pnlPersonel->pinButton()->click();
    EXPECT_TRUE(f().pnlPersonel->autoHide());
    EXPECT_EQ(f().btnDetayPer->pos(), detay + QPoint(kayma, 0));
    EXPECT_EQ(f().btnKayitPer->pos(), kayit + QPoint(kayma, 0));

    // Pinning again puts both buttons back where they were.
    f().pnlPersonel->pinButton()->click();
    EXPECT_FALSE(f().pnlPersonel->autoHide());
    EXPECT_EQ(f().btnDetayPer->pos(), detay);
    EXPECT_EQ(f().btnKayitPer->pos(), kayit);
}

TEST_F(Firma, TheHiddenPanelOpensOverTheFormFromItsStripAndMaximizingHidesTheRecord)
{
    DockPanel *panel = f().pnlPersonel;
    panel->pinButton()->click();
    // Pending events are processed before the width is read, so the collapse has taken effect.
    QTest::qWait(0);
    EXPECT_EQ(panel->width(), DockPanel::StripWidth);
    EXPECT_FALSE(f().cxDBVerticalGrid1->isVisible());

    // The popup shows the grid in a window of its own; hiding that window puts the grid back in
    // the form, hidden.
    panel->showPopup();
    ASSERT_TRUE(f().cxDBVerticalGrid1->isVisible());
    QWidget *popup = f().cxDBVerticalGrid1->window();
    EXPECT_NE(popup, static_cast<QWidget *>(&f()));
    popup->hide();
    EXPECT_EQ(f().cxDBVerticalGrid1->window(), static_cast<QWidget *>(&f()));
    EXPECT_FALSE(f().cxDBVerticalGrid1->isVisible());

    // Pinned again, the grid is shown in the form. Maximizing hides the firm layout and the detail
    // button, and a second click shows them again.
    panel->pinButton()->click();
    EXPECT_TRUE(f().cxDBVerticalGrid1->isVisible());
    panel->maximizeButton()->click();
    EXPECT_FALSE(f().lytFirma->isVisible());
    EXPECT_FALSE(f().btnDetayPer->isVisible());
    panel->maximizeButton()->click();
    EXPECT_TRUE(f().lytFirma->isVisible());
    EXPECT_TRUE(f().btnDetayPer->isVisible());
}

// The panel and both buttons show only on the staff page. The address and bank pages open their
// look-up lists when they are shown.
TEST_F(Firma, ThePanelAndItsButtonsShowOnlyOnTheStaffPage)
{
    EXPECT_TRUE(f().pnlPersonel->isVisible());
    EXPECT_TRUE(f().btnDetayPer->isVisible());
    sayfa(f().syfAdres);
    EXPECT_FALSE(f().pnlPersonel->isVisible());
    EXPECT_FALSE(f().btnDetayPer->isVisible());
    EXPECT_FALSE(f().btnKayitPer->isVisible());
    EXPECT_TRUE(program.dmKod->qryAdresTuru.isActive());
    EXPECT_TRUE(program.dmKod->qryIl.isActive());
    sayfa(f().syfBanka);
    EXPECT_FALSE(f().pnlPersonel->isVisible());
    EXPECT_TRUE(program.dmKod->qryBanka.isActive());
    sayfa(f().syfPersonel);
    EXPECT_TRUE(f().pnlPersonel->isVisible());
    EXPECT_TRUE(f().btnKayitPer->isVisible());
}

// The detail button opens the staff form modally for the focused member. Its three detail lists
// are opened with that member's ID, the month list is opened too, and the staff grid keeps its
// position.
TEST_F(Firma, PersonelDetayOpensTheStaffFormOnTheFocusedMembersDetails)
{
    const int row = personel().find(QStringLiteral("ADI"), QStringLiteral("Ayşe"));
    ASSERT_GE(row, 0);
    personel().moveTo(row);
    const QVariant id = personel().value(QStringLiteral("ID"));
    // QPointer becomes null if the modal window is deleted, so the comparison after the block
    // never reads a dangling pointer.
    QPointer<QWidget> acilan;
    ModalHelper helper([&](QWidget *modal) {
        acilan = modal;
        ModalHelper::closeModal(modal);
    });
    f().btnDetayPer->click();
    ASSERT_TRUE(helper.done());
    EXPECT_EQ(acilan.data(), static_cast<QWidget *>(program.personel));
    for (DataSet *detay :
         {&program.dmGenel->qrySFD, &program.dmGenel->qryAnket, &program.dmGenel->qryZimmet}) {
        EXPECT_TRUE(detay->isActive());
        // Each detail list's PERSONEL_ID parameter is the focused member's ID, compared as text.
        EXPECT_EQ(detay->param(QStringLiteral("PERSONEL_ID")).toString(), id.toString());
    }
    EXPECT_TRUE(program.dmKod->qryAy.isActive());
    EXPECT_EQ(personel().recordIndex(), row);
}

// With a filter that leaves no staff, the detail button shows a message and opens no staff form.
TEST_F(Firma, PersonelDetayWithNoStaffSaysSoAndOpensNothing)
{
    personel().setFilter(QStringLiteral("ADI = 'Kimse'"));
    personel().setFiltered(true);
    f().btnDetayPer->click();
    personel().setFiltered(false);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Personel Bulunamadı!")});
    EXPECT_FALSE(program.personel->isVisible());
}

// The staff new-record button starts an Insert on the staff dataset and shows the staff form
// modally.
TEST_F(Firma, PersonelKayitStartsANewStaffRowAndShowsTheStaffForm)
{
    bool yeniSatir = false;
    ModalHelper helper([&](QWidget *modal) {
        // Read inside the modal, while the new row is still pending.
        yeniSatir = personel().state() == DataSetState::Insert;
        personel().cancel(); // nothing entered: closing the staff form asks nothing
        ModalHelper::closeModal(modal);
    });
    f().btnKayitPer->click();
    ASSERT_TRUE(helper.done());
    EXPECT_EQ(helper.modal(), static_cast<QWidget *>(program.personel));
    EXPECT_TRUE(yeniSatir);
    // A second cancel after the modal closes leaves no staff row pending.
    personel().cancel();
}

// --- The ribbon command ----------------------------------------------------------------------

TEST_F(Firma, FirmaKartiOpensTheListsAndShowsTheFormModallyWithTheToolBarFocused)
{
    // The form is hidden and the department and title lists are closed first, so the checks after
    // the command show that the command itself opens them and shows the form.
    f().hide();
    program.dmKod->qryDepartman.close();
    program.dmKod->qryUnvan.close();
    QString baslik;
    bool aracCubuguOdakta = false;
    ModalHelper helper([&](QWidget *modal) {
        baslik = modal->windowTitle();
        // Focus must be inside the tool bar layout when the form opens modally.
        aracCubuguOdakta = f().lytAracFirma->isAncestorOf(f().focusWidget());
        ModalHelper::closeModal(modal);
    });
    // The command is triggered through its ribbon action, found by name.
    ana().barAction(QStringLiteral("btnFirma"))->trigger();
    ASSERT_TRUE(helper.done());
    EXPECT_EQ(helper.modal(), static_cast<QWidget *>(&f()));
    EXPECT_EQ(baslik, QStringLiteral("Firma Yönetim"));
    EXPECT_TRUE(aracCubuguOdakta);
    // The command opens the firm row and both code lists before showing the form.
    EXPECT_TRUE(firma().isActive());
    EXPECT_TRUE(program.dmKod->qryDepartman.isActive());
    EXPECT_TRUE(program.dmKod->qryUnvan.isActive());
}

} // namespace
