// The program's start: connection settings from the store or the connection
// dialog, the built-in login, the status bar; and the dialog's own rules.
#include "app/uAna.h"
#include "controls/sql/SqlConnection.h"
#include "controls/widgets/Backstage.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/ProcessExit.h"
#include "controls/widgets/StatusBar.h"
#include "controls/widgets/TaskDialog.h"
#include "data/kvVeyRegistry.h"
#include "data/uBaglan.h"
#include "data/uDmGenel.h"
#include "login/User.h"
#include "login/uGiris.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace kvVeyRegistry;
// Every setting in these tests is read and written under the current user's root.
constexpr RegistryRoot Root = RegistryRoot::CurrentUser;

QString stored(const QString &name)
{
    // A name that is not stored yields an empty string, the default passed here.
    return RegistryOku(Root, ProgramAnahtari, name, QString());
}

// Fills the connection dialog for the test database and presses "Bağlan".
ModalHelper::Action connectTo(const QString &path)
{
    // The action runs on the modal widget opened during start. A failed ASSERT inside the lambda
    // returns only from the lambda, so the test goes on and fails on helper.done() or the checks
    // after it.
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<Tfbaglan *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->e3->text(), Tfbaglan::VarsayilanSunucu) << "the default server is put in at every show";
        dialog->e3->setText(QStringLiteral(" ")); // a blank server: the embedded engine
        dialog->e4->setText(path);
        dialog->AdvGlowButton2->click();
    };
}

class Startup : public ::testing::Test
{
protected:
    TestSeams seams;
    TestProgram program;
};

// The parameter is the VarMi value written before start: nullptr writes nothing and "0" writes
// zero. In both cases the connection dialog must appear.
class StartupWithoutSettings : public Startup, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(StartupWithoutSettings, AsksForTheConnectionAndStoresIt)
{
    if (GetParam())
        RegistryYaz(Root, ProgramAnahtari, VarMi, QString::fromLatin1(GetParam()));
    ModalHelper helper(connectTo(program.database().path()));
    program.start();
    EXPECT_TRUE(helper.done());
    // After a successful connection the dialog reports "Bağlantı Sağladı".
    EXPECT_TRUE(MessageBox::shownTexts().contains(QStringLiteral("Bağlantı Sağladı")));
    EXPECT_EQ(stored(VarMi), QStringLiteral("1"));
    // The action types neither a user name nor a password, so these values come from what the
    // dialog already holds. The server is stored as the single blank that was typed.
    EXPECT_EQ(stored(KullaniciAdi), QStringLiteral("SYSDBA"));
    EXPECT_EQ(stored(Sifre), QStringLiteral("masterkey"));
    EXPECT_EQ(stored(Sunucu), QStringLiteral(" "));
    EXPECT_EQ(stored(VeriTabaniYolu), program.database().path());
    // After connecting, logging in through the built-in user succeeds.
    EXPECT_TRUE(program.giris->NorvaleKullanici1->Giris());
    EXPECT_EQ(program.ana->windowTitle(), QStringLiteral("Teknik Servis v1.0.0.1"));
}

INSTANTIATE_TEST_SUITE_P(MissingOrNotOne, StartupWithoutSettings, ::testing::Values(nullptr, "0"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param ? "VarMiZero" : "NoKey");
                         });

TEST_F(Startup, StoredSettingsConnectAndLogInWithTheBuiltInUser)
{
    // With settings stored, start connects directly, so no task dialog or message box appears.
    program.storeConnection();
    program.start();
    EXPECT_TRUE(program.dmGenel->con.isConnected());
    EXPECT_TRUE(program.dmGenel->qryPersonel.isActive());
    EXPECT_TRUE(program.dmGenel->qryAyarlar.isActive());
    // The login field holds the built-in user's name.
    EXPECT_EQ(program.giris->cxTextEdit1->text(), QStringLiteral("Vey"));
    EXPECT_EQ(program.ana->sbDurum->panelText(0), QStringLiteral("Kullanıcı: Sistem Yöneticisi(Yönetici Yetkili)"));
    EXPECT_TRUE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

TEST_F(Startup, AStoredPathThatFailsShowsTheMessageThenTheDialog)
{
    program.storeConnection();
    // Points the stored path at a missing file, so the first connection fails; the helper's dialog
    // then connects with the right path.
    RegistryYaz(Root, ProgramAnahtari, VeriTabaniYolu, program.database().path() + QStringLiteral(".yok"));
    ModalHelper helper(connectTo(program.database().path()));
    program.start();
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    // The design's text first, then the reason.
    const QString mesaj = TaskDialog::history().first().content;
    EXPECT_TRUE(mesaj.startsWith(
        QStringLiteral("Registery den kayıtlar okunurken/Bağlantı sağlanırken bir hata oluştu\r\n")))
        << mesaj.toStdString();
    // The fixed prefix above is 71 characters including \r\n, so more than 75 means a reason of at
    // least five characters follows it.
    EXPECT_GT(mesaj.size(), 75);
    EXPECT_EQ(TaskDialog::history().first().title, QStringLiteral("Mrv Çağrı Yönetim"));
    EXPECT_TRUE(helper.done());
    EXPECT_TRUE(program.giris->NorvaleKullanici1->Giris());
}

// One failed-login case: SQL applied before start, and the single message expected.
struct LoginFailure
{
    const char *name;
    const char *change;
    const char *message;
};

void PrintTo(const LoginFailure &c, std::ostream *os)
{
    *os << c.name;
}

class FailedStartLogin : public Startup, public ::testing::WithParamInterface<LoginFailure>
{
};

TEST_P(FailedStartLogin, EndsTheProcessAfterItsMessage)
{
    {
        // A separate connection changes the built-in user's row (ID 1) before start; the block
        // destroys that connection before the program opens the database.
        SqlConnection connection;
        connection.setParams(program.database().params());
        connection.connect();
        connection.execute(QString::fromUtf8(GetParam().change));
    }
    program.storeConnection();
    try {
        // In these tests, ending the process surfaces as a ProcessEnded exception; reaching FAIL
        // means start returned normally.
        program.start();
        FAIL() << "the process should have ended";
    } catch (const ProcessEnded &) {
    }
    // Exactly this message and no other.
    EXPECT_EQ(MessageBox::shownTexts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_FALSE(program.giris->NorvaleKullanici1->Giris());
    // The status panel stays empty because no user logged in.
    EXPECT_TRUE(program.ana->sbDurum->panelText(0).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStartLogin,
    ::testing::Values(LoginFailure{"NoUser", "UPDATE PERSONEL SET KULLANICI_ADI = 'baska' WHERE ID = 1", "Kullanıcı Yok"},
                      LoginFailure{"WrongPassword", "UPDATE PERSONEL SET SIFRE = '2' WHERE ID = 1", "Şifreniz Yanlış"}),
    [](const ::testing::TestParamInfo<LoginFailure> &info) { return std::string(info.param.name); });

// A list of the start that the server refuses to read: a column whose value cannot be
// computed fails every read of the whole row, while the login reads only its own columns.
struct FailingList
{
    const char *name;
    const char *change;
    // true selects the staff list, false the settings row.
    bool personel; // the staff list; else the settings row
};

void PrintTo(const FailingList &c, std::ostream *os)
{
    *os << c.name;
}

class AFailingListAtStart : public Startup, public ::testing::WithParamInterface<FailingList>
{
};

TEST_P(AFailingListAtStart, IsShownAndTheProgramGoesOn)
{
    {
        SqlConnection connection;
        connection.setParams(program.database().params());
        connection.connect();
        // A COMPUTED BY (1 / 0) column makes every read of its table's rows fail on the server.
        connection.execute(QString::fromUtf8(GetParam().change));
    }
    program.storeConnection();
    // Unlike a failed login, a failed list must not end the process.
    try {
        program.start();
    } catch (const ProcessEnded &) {
        FAIL() << "the failing list ended the program";
    }
    // Told once, through the message dialog, with the server's reason beneath.
    ASSERT_EQ(TaskDialog::history().size(), 1);
    EXPECT_FALSE(TaskDialog::history().first().content.isEmpty());
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    // The failing list stays closed, the other one is read, and the user is logged in.
    EXPECT_NE(program.dmGenel->qryPersonel.isActive(), GetParam().personel);
    EXPECT_NE(program.dmGenel->qryAyarlar.isActive(), !GetParam().personel);
    EXPECT_TRUE(program.giris->NorvaleKullanici1->Giris());
    EXPECT_EQ(program.ana->sbDurum->panelText(0), QStringLiteral("Kullanıcı: Sistem Yöneticisi(Yönetici Yetkili)"));

    // Mended meanwhile: the settings page reads its row when it is reached.
    if (!GetParam().personel) {
        {
            SqlConnection connection;
            connection.setParams(program.database().params());
            connection.connect();
            // Drops the broken column through its own connection while the program keeps running.
            connection.execute(QStringLiteral("ALTER TABLE AYARLAR DROP BOZUK"));
        }
        // Reaching the settings tab opens qryAyarlar again; HEDEF_PUAN then reads 100 and no
        // second dialog is shown.
        program.ana->ribbonAnaMenu->setCurrentTab(program.ana->tabSAyarlar);
        EXPECT_TRUE(program.dmGenel->qryAyarlar.isActive());
        EXPECT_EQ(program.ana->ayarDegeri(QStringLiteral("HEDEF_PUAN")).toInt(), 100);
        EXPECT_EQ(TaskDialog::history().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AFailingListAtStart,
    ::testing::Values(FailingList{"Staff", "ALTER TABLE PERSONEL ADD BOZUK COMPUTED BY (1 / 0)", true},
                      FailingList{"Settings", "ALTER TABLE AYARLAR ADD BOZUK COMPUTED BY (1 / 0)", false}),
    [](const ::testing::TestParamInfo<FailingList> &info) { return std::string(info.param.name); });

TEST_F(Startup, StatusBarShowsTheRoleOfTheLoggedInUser)
{
    // Role 0 reads Normal Kullanıcı and role 1 reads Yönetici Yetkili; any other value, such as 2,
    // leaves empty parentheses.
    EXPECT_EQ(TfrmAna::DurumMetni(QStringLiteral("Ali Veli"), 0), QStringLiteral("Kullanıcı: Ali Veli(Normal Kullanıcı)"));
    EXPECT_EQ(TfrmAna::DurumMetni(QStringLiteral("Ali Veli"), 1), QStringLiteral("Kullanıcı: Ali Veli(Yönetici Yetkili)"));
    EXPECT_EQ(TfrmAna::DurumMetni(QStringLiteral("Ali Veli"), 2), QStringLiteral("Kullanıcı: Ali Veli()"));
    {
        SqlConnection connection;
        connection.setParams(program.database().params());
        connection.connect();
        // Gives the built-in user role 2, so the status bar shows an empty role after start.
        connection.execute(QStringLiteral("UPDATE PERSONEL SET YONETICI_YETKI = 2 WHERE ID = 1"));
    }
    program.storeConnection();
    program.start();
    EXPECT_EQ(program.ana->sbDurum->panelText(0), QStringLiteral("Kullanıcı: Sistem Yöneticisi()"));
}

class ConnectionDialog : public Startup
{
protected:
    void SetUp() override
    {
        // FormShow puts the default server in e3, so the blank server and the test path are set
        // after it. Each test then changes one field from this state.
        program.baglan->FormShow();
        program.baglan->e3->setText(QStringLiteral(" "));
        program.baglan->e4->setText(program.database().path());
    }
};

TEST_F(ConnectionDialog, AnEmptyFieldIsRefusedAndNothingStored)
{
    // e2 is the password field, whose value is stored as Sifre.
    program.baglan->e2->clear();
    program.baglan->AdvGlowButton2Click();
    EXPECT_EQ(MessageBox::shownTexts(), QStringList{QStringLiteral("Tüm Alanlar Doldurulmalıdır.")});
    // A refused form creates no settings key and opens no connection.
    EXPECT_FALSE(RegistryAnahtarVarMi(Root, ProgramAnahtari));
    EXPECT_FALSE(program.dmGenel->con.isConnected());
}

TEST_F(ConnectionDialog, AFailedConnectionRemovesTheSettingsAndEndsTheProcess)
{
    program.baglan->e4->setText(program.database().path() + QStringLiteral(".yok"));
    // A bar setting stored beforehand, so the test can show that a failed connection removes this
    // key too.
    RegistryYaz(Root, AyarlarBarAnahtari, QStringLiteral("AktifSekme"), QStringLiteral("tabGenel"));
    EXPECT_THROW(program.baglan->AdvGlowButton2Click(), ProcessEnded);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    // The message includes the .yok path, so it is the server's own text rather than a fixed one.
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral(".yok"))) << "the server's own text";
    EXPECT_FALSE(RegistryAnahtarVarMi(Root, ProgramAnahtari));
    EXPECT_FALSE(RegistryAnahtarVarMi(Root, AyarlarBarAnahtari));
}

TEST_F(ConnectionDialog, ClosingWithoutAConnectionEndsTheProcess)
{
    // Rejecting the dialog without a connection ends the process.
    EXPECT_THROW(program.baglan->reject(), ProcessEnded);
}

TEST_F(ConnectionDialog, ABlankPasswordIsStoredAsABlank)
{
    program.baglan->e2->setText(QStringLiteral(" "));
    // Embedded access as root takes any password, so the blank connects.
    program.baglan->AdvGlowButton2Click();
    // The blank is stored as typed, not trimmed to empty.
    EXPECT_EQ(stored(Sifre), QStringLiteral(" "));
    // NormalKapandi is set once the dialog has closed after a successful connection.
    EXPECT_TRUE(program.baglan->NormalKapandi);
}

} // namespace
