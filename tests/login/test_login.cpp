// The login component against the staff table: who gets in, with which
// record, and how every failure ends.
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlScript.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/ProcessExit.h"
#include "login/User.h"
#include "login/uGiris.h"
#include "support/CaseText.h"
#include "support/TestDatabase.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shares one database for the whole suite and gives each test its own connection and login object,
// so state kept in the login, such as its attempt counter, starts fresh in every test.
class Login : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        database = new TestDatabase();
        SqlConnection connection;
        connection.setParams(database->params());
        connection.connect();
        // Adds ALİ with password Abc and title and task codes 9999 that have no code-table rows,
        // bos with an empty password and eski with AKTIF 0; COMMIT makes the rows visible to the
        // connections opened in each test.
        SqlScript::run(connection, QStringLiteral(
            "INSERT INTO PERSONEL (ADI, SOYADI, KULLANICI_ADI, SIFRE, YONETICI_YETKI, UNVAN_ID, GOREV_ID, AKTIF, TC_KIMLIK_NO) "
            "VALUES ('Ali', 'Kaya', 'ALİ', 'Abc', 0, 9999, 9999, 1, 12345678901);\n"
            "INSERT INTO PERSONEL (ADI, SOYADI, KULLANICI_ADI, SIFRE, AKTIF) VALUES ('Bos', 'Sifre', 'bos', '', 1);\n"
            "INSERT INTO PERSONEL (ADI, SOYADI, KULLANICI_ADI, SIFRE, AKTIF) VALUES ('Eski', 'Personel', 'eski', 'x', 0);\n"
            "COMMIT;"));
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    void SetUp() override
    {
        connection.setParams(database->params());
        connection.connect();
        // The login object keeps a pointer to this connection, so the connection must outlive
        // every setGiris call in the test.
        login.setBaglanti(&connection);
    }

    // setGiris(true) runs the login. A rejected login ends the process through ProcessEnded, which
    // this helper turns into false; any other exception reaches the test, as the cases at the end
    // of this file need.
    bool attempt(const QString &user, const QString &password)
    {
        login.GirisBilgileri().KullaniciAdi = user;
        login.GirisBilgileri().Sifresi = password;
        try {
            login.setGiris(true);
        } catch (const ProcessEnded &) {
            return false;
        }
        return true;
    }

    static TestDatabase *database;
    TestSeams seams;
    SqlConnection connection;
    TNorvaleKullanici login;
};

TestDatabase *Login::database = nullptr;

struct Attempt
{
    const char *user;
    const char *password;
    const char *message; // nullptr: logged in
};

// quoted makes leading and trailing blanks visible in test output, since " vey" and "vey" must
// stay apart.
void PrintTo(const Attempt &a, std::ostream *os)
{
    *os << casetext::quoted(a.user) << " / " << casetext::quoted(a.password) << " -> "
        << (a.message ? casetext::quoted(a.message) : std::string("logs in"));
}

class LoginAttempt : public Login, public ::testing::WithParamInterface<Attempt>
{
};

TEST_P(LoginAttempt, GetsInOrEndsWithItsMessage)
{
    const Attempt &a = GetParam();
    const bool in = attempt(QString::fromUtf8(a.user), QString::fromUtf8(a.password));
    if (!a.message) {
        EXPECT_TRUE(in);
        EXPECT_TRUE(login.Giris());
        EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    } else {
        EXPECT_FALSE(in);
        EXPECT_FALSE(login.Giris());
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{QString::fromUtf8(a.message)});
        // The login object is new in each test, so one failed attempt leaves its counter at
        // exactly 1.
        EXPECT_EQ(login.denemeSayaci(), 1);
    }
}

// Passwords compare exactly, so "abc" and "Abc " both fail; a leading blank makes the name
// unknown; an empty password matches an empty stored one; and AKTIF 0 does not block the login.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginAttempt,
    ::testing::Values(Attempt{"Vey", "1", nullptr},       // the stored name compared lower-cased, the typed one as is
                      Attempt{"vey", "1", nullptr},
                      Attempt{"ali", "Abc", nullptr},      // stored as ALİ
                      Attempt{"ali", "abc", "Şifreniz Yanlış"},
                      Attempt{"ali", "Abc ", "Şifreniz Yanlış"},
                      Attempt{" vey", "1", "Kullanıcı Yok"}, // blanks are part of the name
                      Attempt{"kimse", "1", "Kullanıcı Yok"},
                      Attempt{"", "", "Kullanıcı Yok"},
                      Attempt{"bos", "", nullptr},
                      Attempt{"eski", "x", nullptr}),      // a passive staff member can log in
    [](const ::testing::TestParamInfo<Attempt> &info) { return "Case" + std::to_string(info.index); });

// The record is filled from the matched staff row. Title and task text stay empty because code
// 9999 has no code-table rows.
TEST_F(Login, TheRecordHoldsTheUsersRow)
{
    ASSERT_TRUE(attempt(QStringLiteral("ali"), QStringLiteral("Abc")));
    const TKullaniciBilgileri &user = login.KullaniciBilgileri();
    EXPECT_GT(user.Id, 1);
    EXPECT_EQ(user.AktifMi, 1);
    EXPECT_EQ(user.TCKimlikNo, Q_INT64_C(12345678901));
    EXPECT_EQ(user.Adi, QStringLiteral("Ali"));
    EXPECT_EQ(user.AdiSoyadi, QStringLiteral("Ali Kaya"));
    EXPECT_EQ(user.KullaniciAdi, QStringLiteral("ALİ"));
    EXPECT_EQ(user.Sifresi, QStringLiteral("Abc"));
    EXPECT_EQ(user.YoneticiYetki, 0);
    EXPECT_EQ(user.UnvanKodu, 9999);
    EXPECT_TRUE(user.Unvani.isEmpty()) << "a title without a code-table row";
    EXPECT_TRUE(user.Gorevi.isEmpty());

    // Logging out clears the record: Id goes back to 0 and the full name to empty.
    login.setGiris(false);
    EXPECT_FALSE(login.Giris());
    EXPECT_EQ(login.KullaniciBilgileri().Id, 0);
    EXPECT_TRUE(login.KullaniciBilgileri().AdiSoyadi.isEmpty());
}

TEST_F(Login, EventsAroundASuccessfulLogin)
{
    // Each signal must fire exactly once around a successful login, carrying its status text as
    // the first argument.
    QSignalSpy before(&login, &TNorvaleKullanici::BeforeGiris);
    QSignalSpy after(&login, &TNorvaleKullanici::AfterGiris);
    ASSERT_TRUE(attempt(QStringLiteral("Vey"), QStringLiteral("1")));
    ASSERT_EQ(before.count(), 1);
    EXPECT_EQ(before.at(0).at(0).toString(), QStringLiteral("Giriş Yapılacak"));
    ASSERT_EQ(after.count(), 1);
    EXPECT_EQ(after.at(0).at(0).toString(), QStringLiteral("Giriş Yapıldı"));
}

TEST_F(Login, NoAttemptsLeftEndsEvenARightLogin)
{
    // A limit of 0 or below leaves no attempts, so even the right name and password end with the
    // limit message and one OnDenemeHakkiKalmadi signal.
    for (int limit : {0, -1}) {
        // shownTexts builds up over the loop, so it is reset before each limit to compare only
        // that round's message.
        MessageBox::resetTestState();
        login.GirisBilgileri().DenemeSayisi = limit;
        QSignalSpy usedUp(&login, &TNorvaleKullanici::OnDenemeHakkiKalmadi);
        EXPECT_FALSE(attempt(QStringLiteral("Vey"), QStringLiteral("1"))) << limit;
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{QStringLiteral("Kullanıcı Giriş Deneme Hakkınız Dolmuştur")});
        EXPECT_EQ(usedUp.count(), 1);
        EXPECT_FALSE(login.Giris());
    }
}

TEST_F(Login, WithoutAConnectionNothingIsTried)
{
    TNorvaleKullanici unbound;
    // Without a bound connection the login throws LoginError instead of ending the process, and
    // shows no message.
    EXPECT_THROW(unbound.setGiris(true), LoginError);
    EXPECT_FALSE(unbound.Giris());
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

TEST_F(Login, ADatabaseErrorLeavesNobodyLoggedIn)
{
    // The connection is closed before the attempt, so the query fails; the exception must
    // propagate and leave Giris false with Id 0.
    connection.disconnect();
    login.GirisBilgileri().KullaniciAdi = QStringLiteral("Vey");
    login.GirisBilgileri().Sifresi = QStringLiteral("1");
    EXPECT_ANY_THROW(login.setGiris(true));
    EXPECT_FALSE(login.Giris());
    EXPECT_EQ(login.KullaniciBilgileri().Id, 0);
}

// --- The login form: Enter moves on, it never presses a button -----------------------

struct EnterCase
{
    const char *name;
    // Exactly one of lineFrom and buttonFrom is set; from() checks lineFrom first and uses
    // buttonFrom otherwise.
    QLineEdit *TFGiris::*lineFrom = nullptr;
    QPushButton *TFGiris::*buttonFrom = nullptr;
    // Returns the widget that should have focus after the key press.
    QWidget *(*next)(TFGiris &form);
    Qt::Key key;
};

void PrintTo(const EnterCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoginFormEnter : public ::testing::TestWithParam<EnterCase>
{
protected:
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        // Key events reach the focus widget only in an active window, so the test stops if the
        // form never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override { form.close(); }

    QWidget *from(const EnterCase &c)
    {
        return c.lineFrom ? static_cast<QWidget *>(form.*c.lineFrom) : form.*c.buttonFrom;
    }

    TestSeams seams;
    TFGiris form;
};

TEST_P(LoginFormEnter, MovesTheFocusOnAndPressesNothing)
{
    const EnterCase &c = GetParam();
    QWidget *start = from(c);
    start->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), start);
    QSignalSpy giris(form.btnGiris, &QPushButton::clicked);
    QSignalSpy cikis(form.btnCikis, &QPushButton::clicked);
    // Recorded before it throws: the application object may catch what a handler throws.
    bool ended = false;
    // The program exit is replaced by a throw, so an exit stops the handler's code path instead of
    // ending the test process.
    ProcessExit::setHandler([&](int code) {
        ended = true;
        throw ProcessEnded{code};
    });
    try {
        QTest::keyClick(start, c.key);
    } catch (const ProcessEnded &) {
    } catch (...) {
        ADD_FAILURE() << "Enter started the login";
    }
    EXPECT_FALSE(ended) << "Enter ended the program";
    EXPECT_EQ(giris.count(), 0);
    EXPECT_EQ(cikis.count(), 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
    // Enter moves focus through the cycle user name, password, Giriş, Çıkış and back to user name,
    // for both Return and keypad Enter.
    EXPECT_EQ(QApplication::focusWidget(), c.next(form));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, LoginFormEnter,
    ::testing::Values(
        EnterCase{"UserName", &TFGiris::cxTextEdit1, nullptr,
                  [](TFGiris &f) -> QWidget * { return f.cxTextEdit2; }, Qt::Key_Return},
        EnterCase{"Password", &TFGiris::cxTextEdit2, nullptr,
                  [](TFGiris &f) -> QWidget * { return f.btnGiris; }, Qt::Key_Return},
        EnterCase{"PasswordKeypad", &TFGiris::cxTextEdit2, nullptr,
                  [](TFGiris &f) -> QWidget * { return f.btnGiris; }, Qt::Key_Enter},
        EnterCase{"Giris", nullptr, &TFGiris::btnGiris, [](TFGiris &f) -> QWidget * { return f.btnCikis; },
                  Qt::Key_Return},
        EnterCase{"Cikis", nullptr, &TFGiris::btnCikis, [](TFGiris &f) -> QWidget * { return f.cxTextEdit1; },
                  Qt::Key_Return},
        EnterCase{"CikisKeypad", nullptr, &TFGiris::btnCikis,
                  [](TFGiris &f) -> QWidget * { return f.cxTextEdit1; }, Qt::Key_Enter}),
    [](const ::testing::TestParamInfo<EnterCase> &info) { return std::string(info.param.name); });

TEST(LoginForm, SpacePressesTheFocusedButton)
{
    TestSeams seams;
    TFGiris form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.btnCikis->setFocus(Qt::OtherFocusReason);
    // -1 can never be an exit code here, so if the value is unchanged, the exit handler never ran.
    int code = -1;
    ProcessExit::setHandler([&](int exitCode) {
        code = exitCode;
        throw ProcessEnded{exitCode};
    });
    try {
        QTest::keyClick(form.btnCikis, Qt::Key_Space);
    } catch (const ProcessEnded &) {
    }
    EXPECT_EQ(code, 0) << "\"Çıkış\" ends the program when pressed";
    form.close();
}

} // namespace
