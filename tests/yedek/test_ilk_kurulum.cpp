// First start from the launcher on a machine with nothing set up: the connection dialog
// creates a database in the user's data folder, with or without the demo firm.
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/TaskDialog.h"
#include "data/kvVeyRegistry.h"
#include "data/uBaglan.h"
#include "data/uDmGenel.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Reads one value under the program's key for the current user, with an empty default.
QString kayitli(const QString &ad)
{
    return RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, ad, QString());
}

class IlkKurulum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt's test mode moves the standard writable locations to a test area. The removal that
        // follows then clears only the test copy of the new-database file.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(Tfbaglan::YeniVeritabaniYolu());
    }
    void TearDown() override
    {
        // Disconnects before removing the file, so the database just created is no longer in use
        // when it is deleted.
        program.dmGenel->con.disconnect();
        QFile::remove(Tfbaglan::YeniVeritabaniYolu());
        QStandardPaths::setTestModeEnabled(false);
    }
    // Counts the rows of a table over the program's own connection. The name is pasted into the
    // SQL unquoted, so only fixed table names are passed.
    qint64 say(const QString &tablo)
    {
        return program.dmGenel->con.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tablo)).toLongLong();
    }

    TestSeams seams;
    TestProgram program;
};

// Pairs the answer queued for the creation question with whether demo customers are expected
// afterwards.
struct Secim
{
    const char *ad;
    int cevap;
    bool ornekFirma;
};

class IlkKurulumSecimleri : public IlkKurulum, public ::testing::WithParamInterface<Secim>
{
};

TEST_P(IlkKurulumSecimleri, CreatesTheDatabaseInTheDataFolderConnectsAndStoresIt)
{
    // With nothing stored, the program shows the dialog in first-start mode, with the create
    // button visible.
    ASSERT_FALSE(KayitliBaglanti().has_value()) << "nothing set up";
    const QString yol = Tfbaglan::YeniVeritabaniYolu();
    EXPECT_TRUE(yol.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)));
    EXPECT_TRUE(program.baglan->btnYeniVeritabani->isVisibleTo(program.baglan));

    // The answer is queued before the click, so the question is answered at once. This test pairs
    // 100 with the demo firm and 101 with an empty database.
    TaskDialog::queueAnswer(GetParam().cevap);
    program.baglan->btnYeniVeritabani->click();
    ASSERT_TRUE(QFileInfo::exists(yol));
    // A successful creation counts as a normal close of the dialog.
    EXPECT_TRUE(program.baglan->NormalKapandi);
    EXPECT_TRUE(program.dmGenel->con.isConnected());
    // The new file is the one the program is now connected to, and it is also the path stored
    // below.
    EXPECT_EQ(program.dmGenel->con.database(), yol);
    EXPECT_EQ(kayitli(kvVeyRegistry::VarMi), QStringLiteral("1"));
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), yol);
    EXPECT_TRUE(kayitli(kvVeyRegistry::Sunucu).trimmed().isEmpty()) << "embedded";
    EXPECT_EQ(MessageBox::shownTexts(), QStringList{QStringLiteral("Bağlantı Sağladı")});
    EXPECT_GT(say(QStringLiteral("KOD_IL_ILCE")), 0) << "day-one data always";
    EXPECT_GT(say(QStringLiteral("PERSONEL")), 0) << "the start-up user logs in on it";
    // Customer rows exist only with the demo-firm answer; the day-one tables above are filled
    // either way.
    if (GetParam().ornekFirma)
        EXPECT_GT(say(QStringLiteral("MUSTERI")), 0);
    else
        EXPECT_EQ(say(QStringLiteral("MUSTERI")), 0);
}

// `ad` becomes the test name, so the two rows read `OrnekFirmaIle` and `Bos`.
INSTANTIATE_TEST_SUITE_P(Yedek, IlkKurulumSecimleri,
                         ::testing::Values(Secim{"OrnekFirmaIle", 100, true}, Secim{"Bos", 101, false}),
                         [](const ::testing::TestParamInfo<Secim> &info) {
                             return std::string(info.param.ad);
                         });

TEST_F(IlkKurulum, CancellingCreatesNothing)
{
    // With 102 queued, the test expects no file, no stored settings and no normal close.
    TaskDialog::queueAnswer(102);
    program.baglan->btnYeniVeritabani->click();
    EXPECT_FALSE(QFileInfo::exists(Tfbaglan::YeniVeritabaniYolu()));
    EXPECT_FALSE(KayitliBaglanti().has_value());
    EXPECT_FALSE(program.baglan->NormalKapandi);
}

TEST_F(IlkKurulum, ADatabaseAlreadyThereIsUsedAndNeverMadeAgain)
{
    // A copy of the test program's database is placed at the new-database path beforehand.
    const QString yol = Tfbaglan::YeniVeritabaniYolu();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(yol).absolutePath()));
    ASSERT_TRUE(QFile::copy(program.database().path(), yol));
    // The size is compared after the click to show the file was not made anew.
    const qint64 boyut = QFileInfo(yol).size();
    program.baglan->btnYeniVeritabani->click();
    // No answer is queued, and none may be asked for, since the existing file is simply used.
    EXPECT_TRUE(TaskDialog::history().isEmpty()) << "nothing to ask";
    EXPECT_EQ(QFileInfo(yol).size(), boyut);
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), yol);
    EXPECT_TRUE(program.dmGenel->con.isConnected());
}

} // namespace
