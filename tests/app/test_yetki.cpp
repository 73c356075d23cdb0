// User rights from the main window's grid menu: granting a staff member a user
// name, password and role (then logging in with them), and withdrawing them; the
// items offered only on a chosen staff row, the question first, and the refusals
// that keep the program from locking everyone out.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "common/uYetkiVer.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/DataGrid.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/PageControl.h"
#include "controls/widgets/ProcessExit.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "data/uDmKod.h"
#include "login/User.h"
#include "login/uGiris.h"
#include "staff/ufrmFirma.h"
#include "support/CaseText.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Alert = QPair<QString, QString>;

// Content of the closing message after a withdrawal that went through. Tests expect it right after
// Soru in messages().
const QString Duzenlendi = QStringLiteral("Personel Yetkisi Düzenlendi");
// The only message when menYetkiYok runs with no staff row: nothing is asked and nothing is
// written.
const QString Verilemedi = QStringLiteral("Bir hatadan dolayı\r\nPersonel Yetki Verilemedi.");
// The question's own lines: what withdrawing does, and whom it names.
const QString Soru =
    QStringLiteral("Kullanıcı adı, şifre ve yönetici yetkisi silinir; personel programa giremez.");
// Compared with the question's instruction, while Soru is compared with its content through
// messages(). So one question is checked on both lines.
const QString AyseSorusu =
    QStringLiteral("\"Ayşe Demir\" Personelinin Kullanıcı Yetkisini Kaldırmak İstediğinizden Emin misiniz?");
// Answers queued with TaskDialog::queueAnswer before the question appears. This one confirms the
// withdrawal; Iptal below cancels it and leaves the row as it was.
const int YetkiyiKaldir = 100;
const int Iptal = 101;

class Yetki : public ::testing::Test
{
protected:
    // Stores the connection before starting the program, then readies qryPersonel through
    // SetSorguAc so every test can locate staff rows in it.
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        SetSorguAc(&personel(), false);
    }
    // Alerts left by a test are closed first. The check then fails any test that leaves a dialog
    // such as TfrmYetkiVer open, rather than letting it carry over.
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    DataSet &personel() { return program.dmGenel->qryPersonel; }
    // Content of every TaskDialog shown so far, in order. Tests compare whole lists, so both the
    // count and the order of questions and messages matter.
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }
    // Runs a scalar query on the program's own connection, so it reads exactly what the menu
    // commands wrote.
    QVariant deger(const QString &sql, const QVariantList &params = {})
    {
        return program.dmGenel->con.scalar(sql, params);
    }
    // A failed ASSERT here only returns from this helper, not from the test. On success it moves
    // qryPersonel's current row, which is the row the menu commands act on.
    void personeleGit(const QString &adSoyad)
    {
        ASSERT_TRUE(personel().locate(QStringLiteral("AD_SOYAD"), adSoyad)) << adSoyad.toStdString();
    }
    int id() { return personel().fieldByName(QStringLiteral("ID")).asInteger(); }
    // KULLANICI_ADI|SIFRE|YONETICI_YETKI of a staff row.
    QString erisim(int personelId)
    {
        // COALESCE turns NULL into '<null>' and -1. So "||0" means an empty user name, an empty
        // password and flag 0, not NULLs; the seed row with ID 1 reads "Vey|1|1".
        return deger(QStringLiteral(
                         "SELECT COALESCE(KULLANICI_ADI, '<null>') || '|' || COALESCE(SIFRE, '<null>') "
                         "|| '|' || COALESCE(YONETICI_YETKI, -1) FROM PERSONEL WHERE ID = ?"),
                     {personelId})
            .toString();
    }
    // Number of KOD_KULLANICI_YETKI rows for one staff ID. Ayşe's demo row has two.
    int yetkiSatiri(int personelId)
    {
        return deger(QStringLiteral("SELECT COUNT(*) FROM KOD_KULLANICI_YETKI WHERE KULLANICI_ID = ?"),
                     {personelId})
            .toInt();
    }

    // Opens "Kullanıcı Yetkisi Ver" and fills it in; `kaydet` presses "Kaydet" (the dialog
    // closes by itself when the grant is stored), otherwise "İptal". Whether it was still
    // open after "Kaydet" is returned in `acikKaldi`.
    void yetkiVer(const QString &ad, const QString &sifre, const QString &tekrar, bool yonetici,
                  bool *acikKaldi = nullptr)
    {
        // The callback receives the modal that menYetkiVerClick opens. An ASSERT failing inside it
        // only leaves the lambda, and the EXPECT on helper.done() below then still reports whether
        // it ran.
        ModalHelper helper([&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmYetkiVer *>(modal);
            ASSERT_TRUE(dialog);
            dialog->edtKullaniciAdi->setText(ad);
            dialog->edtSifre->setText(sifre);
            dialog->edtSifreTekrar->setText(tekrar);
            dialog->cbYonetici->setChecked(yonetici);
            // After Kaydet the dialog hides itself only when the grant was stored. So its
            // visibility, read right here, tells a refusal from a success.
            dialog->btnKaydet->click();
            if (acikKaldi)
                *acikKaldi = dialog->isVisible();
            // A refused dialog is closed with İptal, so no modal survives into TearDown's
            // open-window check.
            if (dialog->isVisible())
                dialog->btnIptal->click();
        });
        ana().menYetkiVerClick();
        EXPECT_TRUE(helper.done());
    }

    // Members are built in declaration order and destroyed in reverse, so seams exists before
    // program starts and outlives it.
    TestSeams seams;
    // Runs on the demo content: the rows "Sistem Yöneticisi" (ID 1), "Ayşe Demir" and "Emre Çelik"
    // that the tests name come from it.
    TestProgram program{TestDatabase::Content::Demo};
};

TEST_F(Yetki, BothItemsEndTheGridMenu)
{
    const QList<QAction *> items = ana().menGenel->actions();
    // Taking items from the end means the test holds however many items come before the separator.
    ASSERT_GE(items.size(), 3);
    EXPECT_TRUE(items.at(items.size() - 3)->isSeparator());
    EXPECT_EQ(items.at(items.size() - 2)->objectName(), QStringLiteral("menYetkiVer"));
    EXPECT_EQ(items.at(items.size() - 2)->text(), QStringLiteral("Kullanıcı Yetkisi Ver"));
    EXPECT_EQ(items.last()->objectName(), QStringLiteral("menYetkiYok"));
    EXPECT_EQ(items.last()->text(), QStringLiteral("Kullanıcı Yetkisini Kaldır"));
    EXPECT_TRUE(items.last()->isVisible());
}

TEST_F(Yetki, WithdrawingClearsTheColumnsAndTheRightsRowsAndCanBeRepeated)
{
    personeleGit(QStringLiteral("Ayşe Demir"));
    const int ayse = id();
    // Ayşe starts with two rights rows. digerleri counts everyone else's, to prove that only hers
    // are deleted.
    ASSERT_EQ(yetkiSatiri(ayse), 2);
    const int digerleri = deger(QStringLiteral("SELECT COUNT(*) FROM KOD_KULLANICI_YETKI")).toInt() - 2;

    QAction *kaldir = ana().menGenel->findChild<QAction *>(QStringLiteral("menYetkiYok"));
    ASSERT_TRUE(kaldir);
    // Queued before the trigger because the question is shown during it. Without an answer there
    // would be nothing to close the question.
    TaskDialog::queueAnswer(YetkiyiKaldir);
    kaldir->trigger();
    EXPECT_EQ(messages(), (QStringList{Soru, Duzenlendi}));
    EXPECT_EQ(erisim(ayse), QStringLiteral("||0"));
    EXPECT_EQ(yetkiSatiri(ayse), 0);
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM KOD_KULLANICI_YETKI")).toInt(), digerleri);
    // The current row's KULLANICI_ADI is empty too, so the dataset was re-read after the update,
    // not only the table.
    EXPECT_EQ(personel().fieldByName(QStringLiteral("KULLANICI_ADI")).asString(), QString())
        << "the list re-read";

    // A second withdrawal on a member who already has no access still asks and still reports
    // success: no refusal for repetition.
    TaskDialog::queueAnswer(YetkiyiKaldir);
    kaldir->trigger();
    EXPECT_EQ(messages(), (QStringList{Soru, Duzenlendi, Soru, Duzenlendi}));
    EXPECT_EQ(erisim(ayse), QStringLiteral("||0"));
    EXPECT_EQ(erisim(1), QStringLiteral("Vey|1|1")) << "nobody else is touched";
}

TEST_F(Yetki, ARefusedDeleteOfTheRightsRowsIsNotAnnouncedAsDone)
{
    // The trigger raises this exception before any delete on KOD_KULLANICI_YETKI, so only the
    // second statement of a withdrawal fails.
    program.dmGenel->con.execute(QStringLiteral("CREATE EXCEPTION YETKI_KILITLI 'Yetki satırları kilitli'"));
    program.dmGenel->con.execute(QStringLiteral(
        "CREATE TRIGGER KOD_KULLANICI_YETKI_BD FOR KOD_KULLANICI_YETKI BEFORE DELETE AS BEGIN EXCEPTION "
        "YETKI_KILITLI; END"));
    personeleGit(QStringLiteral("Ayşe Demir"));
    const int ayse = id();

    TaskDialog::queueAnswer(YetkiyiKaldir);
    ana().menYetkiYokClick();
    const QStringList shown = messages();
    // Exactly two messages: the question, then a failure message in place of Duzenlendi.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.first(), Soru);
    EXPECT_NE(shown.last(), Duzenlendi);
    EXPECT_TRUE(shown.last().contains(QStringLiteral("yetki tanımları silinemedi")))
        << shown.last().toStdString();
    EXPECT_EQ(yetkiSatiri(ayse), 2);
    // The columns are already cleared while both rights rows remain. The two statements are not
    // undone together, and the message reports the partial result.
    EXPECT_EQ(erisim(ayse), QStringLiteral("||0")) << "the first statement stands, as the message says";
}

TEST_F(Yetki, WithNoStaffRowNothingIsSent)
{
    // A filter that matches no row leaves the dataset empty without changing the table.
    personel().setFilter(QStringLiteral("AD_SOYAD = 'Kimse'"));
    personel().setFiltered(true);
    ASSERT_TRUE(personel().isEmpty());
    ana().menYetkiYokClick();
    EXPECT_EQ(messages(), QStringList{Verilemedi});
    EXPECT_EQ(erisim(1), QStringLiteral("Vey|1|1"));
    ana().menYetkiVerClick();
    // Granting with no row opens no TfrmYetkiVer; it adds only a second message.
    EXPECT_EQ(messages().size(), 2) << "granting says there is nobody to grant to";
    personel().setFiltered(false);
}

TEST_F(Yetki, GrantedAccessLogsIn)
{
    personeleGit(QStringLiteral("Emre Çelik"));
    const int emre = id();
    // The name goes in with spaces around it and is stored as "Emre", while the password keeps its
    // inner space: "Gizli 1".
    yetkiVer(QStringLiteral("  Emre "), QStringLiteral("Gizli 1"), QStringLiteral("Gizli 1"), true);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ana().VeyMsg->history(),
              QList<Alert>{Alert(QStringLiteral("Kullanıcı Yetki İşlemi"),
                                 QStringLiteral("\"Emre Çelik\" için Kullanıcı Yetkisi Verildi."))});
    EXPECT_EQ(erisim(emre), QStringLiteral("Emre|Gizli 1|1"));
    EXPECT_EQ(personel().fieldByName(QStringLiteral("KULLANICI_ADI")).asString(), QStringLiteral("Emre"));

    // A separate TNorvaleKullanici on the same connection logs in as the granted member. The
    // lower-case "emre" still matches the stored "Emre".
    TNorvaleKullanici login;
    login.setBaglanti(&program.dmGenel->con);
    login.GirisBilgileri().KullaniciAdi = QStringLiteral("emre");
    login.GirisBilgileri().Sifresi = QStringLiteral("Gizli 1");
    // If the login throws, the texts of every message box shown are printed, to tell which check
    // refused it.
    ASSERT_NO_THROW(login.setGiris(true)) << MessageBox::shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(login.Giris());
    EXPECT_EQ(login.KullaniciBilgileri().Id, emre);
    EXPECT_EQ(login.KullaniciBilgileri().YoneticiYetki, 1);
    // The status text built from the logged-in data equals the one for "Emre Çelik" as
    // administrator, flag 1.
    EXPECT_EQ(
        TfrmAna::DurumMetni(login.KullaniciBilgileri().AdiSoyadi, login.KullaniciBilgileri().YoneticiYetki),
        TfrmAna::DurumMetni(QStringLiteral("Emre Çelik"), 1));

    // Withdrawn again, the same name and password no longer get in.
    TaskDialog::queueAnswer(YetkiyiKaldir);
    ana().menYetkiYokClick();
    TNorvaleKullanici sonra;
    sonra.setBaglanti(&program.dmGenel->con);
    sonra.GirisBilgileri().KullaniciAdi = QStringLiteral("emre");
    sonra.GirisBilgileri().Sifresi = QStringLiteral("Gizli 1");
    // Once access is withdrawn, setGiris ends the process with ProcessEnded, where before it
    // logged in.
    EXPECT_THROW(sonra.setGiris(true), ProcessEnded);
}

// One refused grant. name becomes the test name; the three inputs and messageStart are UTF-8, read
// with QString::fromUtf8. messageStart only has to begin the shown text.
struct RedCase
{
    const char *name;
    const char *user;
    const char *password;
    const char *repeat;
    const char *messageStart;
};

// gtest prints the case with this when it fails, quoting each string so leading and trailing
// spaces show.
void PrintTo(const RedCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.user) << " / " << casetext::quoted(c.password) << " / "
        << casetext::quoted(c.repeat) << " -> " << casetext::quoted(c.messageStart);
}

class YetkiReddi : public Yetki, public ::testing::WithParamInterface<RedCase>
{
};

TEST_P(YetkiReddi, KeepsTheDialogOpenAndStoresNothing)
{
    const RedCase &c = GetParam();
    personeleGit(QStringLiteral("Emre Çelik"));
    const int emre = id();
    // Snapshot taken before the grant, so "stores nothing" is checked against Emre's own starting
    // values.
    const QString once = erisim(emre);
    bool acikKaldi = false;
    yetkiVer(QString::fromUtf8(c.user), QString::fromUtf8(c.password), QString::fromUtf8(c.repeat), false,
             &acikKaldi);
    // A refusal keeps the dialog open; yetkiVer then closes it with İptal.
    EXPECT_TRUE(acikKaldi);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QString::fromUtf8(c.messageStart)))
        << messages().first().toStdString();
    EXPECT_EQ(erisim(emre), once);
    // No success alert is raised, only the one refusal message.
    EXPECT_TRUE(ana().VeyMsg->history().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YetkiReddi,
    ::testing::Values(
        RedCase{"NoName", "  ", "abc", "abc",
                "Kullanıcı Adı, Şifre ve Şifre Tekrarı Alanları Dolu Olmalıdır."},
        RedCase{"NoPassword", "emre", "", "",
                "Kullanıcı Adı, Şifre ve Şifre Tekrarı Alanları Dolu Olmalıdır."},
        RedCase{"BlankPassword", "emre", "   ", "   ",
                "Kullanıcı Adı, Şifre ve Şifre Tekrarı Alanları Dolu Olmalıdır."},
        RedCase{"RepeatDiffers", "emre", "abc", "abd", "Şifre ve Şifre Tekrarı Aynı Olmalıdır."},
        // The login compares lower(KULLANICI_ADI): another member's name in other letters is the same name.
        RedCase{"TakenOtherCase", "AYSE", "abc", "abc", "\"AYSE\" Kullanıcı Adı \"Ayşe Demir\" Personelinde"},
        RedCase{"TakenByStartUpUser", "vey", "abc", "abc", "\"vey\" Kullanıcı Adı \"Sistem Yöneticisi\""}),
    [](const ::testing::TestParamInfo<RedCase> &info) { return std::string(info.param.name); });

// Ayşe's demo name is "ayse", so giving her that same name again is no clash. Only the password
// and the flag change: "ayse|yeni|0".
TEST_F(Yetki, KeepingOnesOwnNameIsNoClash)
{
    personeleGit(QStringLiteral("Ayşe Demir"));
    const int ayse = id();
    yetkiVer(QStringLiteral("ayse"), QStringLiteral("yeni"), QStringLiteral("yeni"), false);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(erisim(ayse), QStringLiteral("ayse|yeni|0"));
}

// --- The grid menu on the firm card ------------------------------------------------

// The firm card as "Firma Kartı" shows it, on its staff page.
class YetkiMenusu : public Yetki
{
protected:
    // The base SetUp runs first, so the program is started before the firm data are opened and the
    // card is shown.
    void SetUp() override
    {
        Yetki::SetUp();
        program.dmGenel->qryFirma.open();
        SetSorguAc(&program.dmKod->qryDepartman, false);
        SetSorguAc(&program.dmKod->qryUnvan, false);
        // The card needs to be shown and exposed before any mouse click can reach its grids. The
        // size leaves room below the staff rows for the empty-area click later on.
        firma().resize(1100, 700);
        firma().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&firma()));
        sayfa(firma().syfPersonel);
    }
    // The menu and the card are hidden before the base check of open top-level windows runs.
    void TearDown() override
    {
        ana().menGenel->hide();
        firma().hide();
        Yetki::TearDown();
    }

    TfrmFirma &firma() { return *program.firma; }
    QAction *oge(const char *name) { return ana().menGenel->findChild<QAction *>(QLatin1String(name)); }
    // Clicks the tab at its centre as a user would, then asserts the page really changed.
    void sayfa(TabSheet *sheet)
    {
        QTabBar *tabs = firma().SayfaFirma->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {},
                          tabs->tabRect(firma().SayfaFirma->indexOf(sheet)).center());
        ASSERT_EQ(firma().SayfaFirma->activeSheet(), sheet);
    }
    // A right click on a row as the user makes it: the press chooses the row, then the menu opens.
    void sagTikla(DataGrid *grid, int row)
    {
        ana().menGenel->hide();
        QTableView *view = grid->view();
        // Column 1 of the row: the centre of a real cell, so the press lands on that row.
        const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        ASSERT_TRUE(ana().menGenel->isVisible());
    }
    // Row index of the named member; the tests treat a negative result as "not found".
    int satir(const QString &adSoyad) { return personel().find(QStringLiteral("AD_SOYAD"), adSoyad); }
    // Both must be visible, and in the next helper both hidden. A state with one item shown and
    // one hidden fails both helpers.
    bool yetkiOgeleriGorunur() { return oge("menYetkiVer")->isVisible() && oge("menYetkiYok")->isVisible(); }
    bool yetkiOgeleriGizli() { return !oge("menYetkiVer")->isVisible() && !oge("menYetkiYok")->isVisible(); }
};

TEST_F(YetkiMenusu, TheItemsAreOfferedOnAChosenStaffRowOnlyAndComeBackAfterOtherGrids)
{
    const int ayse = satir(QStringLiteral("Ayşe Demir"));
    ASSERT_GE(ayse, 0);
    sagTikla(firma().vPersonel, ayse);
    EXPECT_TRUE(yetkiOgeleriGorunur());
    // The right-button press moved the current record to the clicked row. The menu commands then
    // act on the row under the pointer.
    EXPECT_EQ(personel().recordIndex(), ayse) << "the row under the pointer is the one chosen";

    // The firm's address list shows no staff member: nothing to grant or withdraw there.
    sayfa(firma().syfAdres);
    // The address grid must have at least one row for the click on row 0 to land on a cell.
    ASSERT_GT(firma().grFirmaAdres->model()->rowCount(), 0);
    sagTikla(firma().grFirmaAdres, 0);
    EXPECT_TRUE(yetkiOgeleriGizli());
    EXPECT_TRUE(oge("Kopyala1")->isVisible()) << "export and copy stay";
    // A press on a grid that reports its presses (product search, systems) used to hide them for good.
    SetGridTiklama(firma().grFirmaAdres, 5, 30);

    sayfa(firma().syfPersonel);
    const int emre = satir(QStringLiteral("Emre Çelik"));
    // Back on the staff grid, the items show again after being hidden on the address grid.
    sagTikla(firma().vPersonel, emre);
    EXPECT_TRUE(yetkiOgeleriGorunur());
    EXPECT_EQ(personel().recordIndex(), emre);

    // Below the rows no staff member is chosen by the click.
    ana().menGenel->hide();
    QTableView *view = firma().vPersonel->view();
    // A point 3 pixels above the viewport's bottom edge. indexAt must be invalid there, so the
    // test relies on the demo staff rows not filling the grid.
    const QPoint bos(10, view->viewport()->height() - 3);
    ASSERT_FALSE(view->indexAt(bos).isValid());
    // Here only the context event is sent, with no press, so no row is chosen by this click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, bos, view->viewport()->mapToGlobal(bos));
    QApplication::sendEvent(view->viewport(), &event);
    ASSERT_TRUE(ana().menGenel->isVisible());
    EXPECT_TRUE(yetkiOgeleriGizli());
}

TEST_F(YetkiMenusu, WithdrawingAsksNamingTheChosenMemberAndIptalChangesNothing)
{
    // The ID is read by first name, so erisim works without moving the dataset's current row.
    const int ayseId = deger(QStringLiteral("SELECT ID FROM PERSONEL WHERE ADI = 'Ayşe'")).toInt();
    sagTikla(firma().vPersonel, satir(QStringLiteral("Ayşe Demir")));
    ASSERT_TRUE(yetkiOgeleriGorunur());
    ana().menGenel->hide();
    TaskDialog::queueAnswer(Iptal);
    oge("menYetkiYok")->trigger();

    // Iptal leaves exactly one dialog, and Ayşe's demo values and two rights rows unchanged.
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_EQ(TaskDialog::history().first().instruction, AyseSorusu);
    EXPECT_EQ(erisim(ayseId), QStringLiteral("ayse|ayse123|0"));
    EXPECT_EQ(yetkiSatiri(ayseId), 2);

    sagTikla(firma().vPersonel, satir(QStringLiteral("Ayşe Demir")));
    ana().menGenel->hide();
    TaskDialog::queueAnswer(YetkiyiKaldir);
    oge("menYetkiYok")->trigger();
    // messages() holds Soru twice: the cancelled question counts too, then the confirmed one and
    // its success message.
    EXPECT_EQ(messages(), (QStringList{Soru, Soru, Duzenlendi}));
    EXPECT_EQ(erisim(ayseId), QStringLiteral("||0"));
    EXPECT_EQ(yetkiSatiri(ayseId), 0);
    EXPECT_EQ(erisim(1), QStringLiteral("Vey|1|1"));
}

// --- Refusals: nobody locks the program ------------------------------------------

struct EngelCase
{
    // A refused withdrawal. hazirlik runs before anything else; a null girisAdi keeps the start-up
    // user logged in; hedef is the row chosen; neden must appear in the message.
    const char *name;
    // Statements that shape the staff rows first.
    std::vector<const char *> hazirlik;
    // Who is logged in (null: the start-up user, as the program starts).
    const char *girisAdi;
    const char *girisSifresi;
    const char *hedef;
    const char *neden;
};

// Prints only the name, which is all the case needs to be found.
void PrintTo(const EngelCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes the flag from the start-up row ID 1; together with AyseAdmin it leaves Ayşe as the only
// administrator who has a user name.
const char *const SistemYoneticisiAdminDegil = "UPDATE PERSONEL SET YONETICI_YETKI = 0 WHERE ID = 1";
const char *const AyseAdmin = "UPDATE PERSONEL SET YONETICI_YETKI = 1 WHERE ADI = 'Ayşe'";

class YetkiKaldirmaEngeli : public Yetki, public ::testing::WithParamInterface<EngelCase>
{
};

TEST_P(YetkiKaldirmaEngeli, SaysWhyAsksNothingAndChangesNothing)
{
    const EngelCase &c = GetParam();
    // Preparation is written straight to the table, so personel().refresh() below is needed before
    // the row is located.
    for (const char *sql : c.hazirlik)
        program.dmGenel->con.execute(QString::fromUtf8(sql));
    if (c.girisAdi) {
        // Logs in through the program's own login object, which changes who the program treats as
        // the current user.
        TNorvaleKullanici *giris = program.giris->NorvaleKullanici1;
        giris->GirisBilgileri().KullaniciAdi = QString::fromUtf8(c.girisAdi);
        giris->GirisBilgileri().Sifresi = QString::fromUtf8(c.girisSifresi);
        ASSERT_NO_THROW(giris->setGiris(true));
        ASSERT_TRUE(giris->Giris());
    }
    personel().refresh();
    personeleGit(QString::fromUtf8(c.hedef));
    const int hedef = id();
    const QString once = erisim(hedef);
    const int satirlar = yetkiSatiri(hedef);

    // Queued but never used: a history of exactly one dialog shows the refusal comes before any
    // question.
    TaskDialog::queueAnswer(YetkiyiKaldir); // never asked for
    ana().menYetkiYokClick();

    ASSERT_EQ(TaskDialog::history().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    const QString mesaj = messages().first();
    // The message opens with a fixed line and the target's name in quotes; c.neden is then looked
    // for anywhere in it.
    EXPECT_TRUE(mesaj.startsWith(QStringLiteral("Kullanıcı Yetkisi Kaldırılamadı.\r\n\"") +
                                 QString::fromUtf8(c.hedef) + QStringLiteral("\"")))
        << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains(QString::fromUtf8(c.neden))) << mesaj.toStdString();
    EXPECT_EQ(erisim(hedef), once);
    EXPECT_EQ(yetkiSatiri(hedef), satirlar);

    // The next start still gets in with the built-in user.
    TNorvaleKullanici baslangic;
    baslangic.setBaglanti(&program.dmGenel->con);
    baslangic.GirisBilgileri().KullaniciAdi = BaslangicKullaniciAdi;
    baslangic.GirisBilgileri().Sifresi = BaslangicSifresi;
    ASSERT_NO_THROW(baslangic.setGiris(true))
        << MessageBox::shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(baslangic.Giris());
}

// With a null girisAdi the start-up user ("Sistem Yöneticisi") is the one logged in. In the second
// case Ayşe is logged in, so that user is refused for another reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, YetkiKaldirmaEngeli,
    ::testing::Values(
        EngelCase{"TheLoggedInUser",
                  {},
                  nullptr,
                  nullptr,
                  "Sistem Yöneticisi",
                  "şu an programı kullanan kullanıcıdır; kendi kullanıcı yetkinizi kaldıramazsınız."},
        EngelCase{"TheStartUpUserWhileAnotherIsLoggedIn",
                  {},
                  "ayse",
                  "ayse123",
                  "Sistem Yöneticisi",
                  "programın açılışta giriş yaptığı kullanıcıdır; yetkisi kaldırılırsa program açılamaz."},
        EngelCase{"TheLastAdministrator",
                  {SistemYoneticisiAdminDegil, AyseAdmin},
                  nullptr,
                  nullptr,
                  "Ayşe Demir",
                  "programa yönetici olarak girebilen son kullanıcıdır"},
        // An administrator flag without a user name and password lets nobody in.
        EngelCase{"AnAdministratorWhoCannotLogInDoesNotCount",
                  {SistemYoneticisiAdminDegil, AyseAdmin,
                   "UPDATE PERSONEL SET YONETICI_YETKI = 1 WHERE ADI = 'Emre'"},
                  nullptr,
                  nullptr,
                  "Ayşe Demir",
                  "programa yönetici olarak girebilen son kullanıcıdır"}),
    [](const ::testing::TestParamInfo<EngelCase> &info) { return std::string(info.param.name); });

// Giving Emre a name, a password and the flag makes him a second administrator who can log in, so
// Ayşe is no longer the last one.
TEST_F(Yetki, AnotherAdministratorLetsTheFormerLastOneGo)
{
    program.dmGenel->con.execute(QString::fromUtf8(SistemYoneticisiAdminDegil));
    program.dmGenel->con.execute(QString::fromUtf8(AyseAdmin));
    program.dmGenel->con.execute(QStringLiteral("UPDATE PERSONEL SET KULLANICI_ADI = 'emre', SIFRE = "
                                                "'gizli', YONETICI_YETKI = 1 WHERE ADI = 'Emre'"));
    personel().refresh();
    personeleGit(QStringLiteral("Ayşe Demir"));
    const int ayse = id();
    TaskDialog::queueAnswer(YetkiyiKaldir);
    ana().menYetkiYokClick();
    EXPECT_EQ(messages(), (QStringList{Soru, Duzenlendi}));
    EXPECT_EQ(erisim(ayse), QStringLiteral("||0"));
}

// --- Granting: the start-up user and the last administrator ----------------------

struct BaslangicCase
{
    const char *name;
    const char *user;
    const char *password;
    bool yonetici;
    const char *messageStart;
};

void PrintTo(const BaslangicCase &c, std::ostream *os)
{
    *os << casetext::quoted(c.user) << " / " << casetext::quoted(c.password)
        << (c.yonetici ? " yönetici" : "") << " -> " << casetext::quoted(c.messageStart);
}

class BaslangicKullanicisiYetkisi : public Yetki, public ::testing::WithParamInterface<BaslangicCase>
{
};

// Password and repeat both get c.password, so these refusals are never about a repeat that
// differs.
TEST_P(BaslangicKullanicisiYetkisi, IsNotChangedSoThatTheProgramCannotStart)
{
    const BaslangicCase &c = GetParam();
    personeleGit(QStringLiteral("Sistem Yöneticisi"));
    bool acikKaldi = false;
    yetkiVer(QString::fromUtf8(c.user), QString::fromUtf8(c.password), QString::fromUtf8(c.password),
             c.yonetici, &acikKaldi);
    EXPECT_TRUE(acikKaldi);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QString::fromUtf8(c.messageStart)))
        << messages().first().toStdString();
    // Row ID 1 keeps "Vey|1|1" whichever refusal was shown.
    EXPECT_EQ(erisim(1), QStringLiteral("Vey|1|1"));
    EXPECT_TRUE(ana().VeyMsg->history().isEmpty());
}

const char *const BaslangicDegismez = "Kullanıcı Yetkisi Değiştirilemedi.\r\n\"Sistem Yöneticisi\" programın "
                                      "açılışta giriş yaptığı kullanıcıdır; "
                                      "kullanıcı adı ya da şifresi değiştirilirse program açılamaz.";

// Renaming and a new password are both refused. "Vey" with "1" but without the flag keeps the
// credentials and takes the last administrator flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaslangicKullanicisiYetkisi,
    ::testing::Values(BaslangicCase{"Renaming", "Yonetici", "1", true, BaslangicDegismez},
                      BaslangicCase{"NewPassword", "Vey", "2", true, BaslangicDegismez},
                      BaslangicCase{
                          "TakingTheLastAdministratorFlag", "Vey", "1", false,
                          "Kullanıcı Yetkisi Değiştirilemedi.\r\n\"Sistem Yöneticisi\" programa yönetici "
                          "olarak girebilen son kullanıcıdır"}),
    [](const ::testing::TestParamInfo<BaslangicCase> &info) { return std::string(info.param.name); });

// "VEY" differs from "Vey" only in case, and the password is unchanged, so the grant is not
// refused: "VEY|1|1" is stored. The start-up login still succeeds afterwards.
TEST_F(Yetki, TheStartUpUsersNameInOtherLettersAndTheSamePasswordAreNoChange)
{
    personeleGit(QStringLiteral("Sistem Yöneticisi"));
    yetkiVer(QStringLiteral("VEY"), BaslangicSifresi, BaslangicSifresi, true);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(erisim(1), QStringLiteral("VEY|1|1"));

    TNorvaleKullanici baslangic;
    baslangic.setBaglanti(&program.dmGenel->con);
    baslangic.GirisBilgileri().KullaniciAdi = BaslangicKullaniciAdi;
    baslangic.GirisBilgileri().Sifresi = BaslangicSifresi;
    ASSERT_NO_THROW(baslangic.setGiris(true));
    EXPECT_TRUE(baslangic.Giris());
}

} // namespace
