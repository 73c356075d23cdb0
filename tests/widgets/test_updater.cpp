// The update check: the information file read from a path or a web address,
// version numbers compared part by part, and a clear reason when nothing can be read.
#include "controls/widgets/Updater.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct BilgiDosyasi
{
    const char *ad;
    const char *icerik; // nullptr: no file at all
    Updater::Result sonuc;
    const char *yeniSurum;
    // A piece of text that `errorText()` must contain. A null value means instead that the error
    // text must be empty.
    const char *hataParcasi;
};

// gtest finds this overload next to the parameter type and uses it in failure output, so a failing
// row is shown by its name rather than by the raw bytes of the struct.
void PrintTo(const BilgiDosyasi &c, std::ostream *os)
{
    *os << c.ad;
}

class UpdaterFile : public ::testing::TestWithParam<BilgiDosyasi>
{
};

TEST_P(UpdaterFile, ReadsTheInformationFile)
{
    const BilgiDosyasi &c = GetParam();
    // A fresh temporary directory per run means the `NoFile` row really finds nothing, and no row
    // sees a file left by another.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("guncelleme.ini"));
    // With a null `icerik` nothing is written, so `path` names a file that does not exist.
    if (c.icerik) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.icerik);
    }
    Updater updater;
    updater.setVersionNumber(QStringLiteral("1.0.0.1"));
    updater.setInfoFileUrl(path);
    EXPECT_EQ(updater.checkUpdate(), c.sonuc);
    // Rows that are not `UpdateAvailable` carry "" here, so no version may be reported for them.
    EXPECT_EQ(updater.availableVersion(), QString::fromUtf8(c.yeniSurum));
    // The download address is checked only for newer versions; the up-to-date rows have no Url
    // line at all.
    if (c.sonuc == Updater::Result::UpdateAvailable) {
        EXPECT_EQ(updater.downloadUrl(), QStringLiteral("https://ornek.com.tr/indir"));
    }
    // A containment check lets the message say more than the piece. The streamed text prints the
    // whole message when the check fails.
    if (c.hataParcasi) {
        EXPECT_TRUE(updater.errorText().contains(QString::fromUtf8(c.hataParcasi)))
            << updater.errorText().toStdString();
    }
    else
        EXPECT_TRUE(updater.errorText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Updater, UpdaterFile,
    ::testing::Values(
        BilgiDosyasi{"NewerBuild", "[Update]\nVersion=1.0.0.2\nUrl=https://ornek.com.tr/indir\n",
                     Updater::Result::UpdateAvailable, "1.0.0.2", nullptr},
        // 1.0.0.10 is newer than 1.0.0.9, not older as text comparison would say.
        BilgiDosyasi{"NumbersNotText", "[Update]\r\nVersion = 1.0.0.10\r\nUrl=https://ornek.com.tr/indir\r\n",
                     Updater::Result::UpdateAvailable, "1.0.0.10", nullptr},
        BilgiDosyasi{"NewerMajorShorter", "[update]\nversion=2\nurl=https://ornek.com.tr/indir\n",
                     Updater::Result::UpdateAvailable, "2", nullptr},
        BilgiDosyasi{"SameVersion", "[Update]\nVersion=1.0.0.1\n", Updater::Result::UpToDate, "", nullptr},
        BilgiDosyasi{"OlderVersion", "[Update]\nVersion=0.9.9.9\n", Updater::Result::UpToDate, "", nullptr},
        BilgiDosyasi{"VersionInAnotherSection", "[Other]\nVersion=9.0\n", Updater::Result::InfoUnavailable,
                     "", "sürüm numarası bulunamadı"},
        BilgiDosyasi{"NoFile", nullptr, Updater::Result::InfoUnavailable, "", "bulunamadı"}),
    [](const ::testing::TestParamInfo<BilgiDosyasi> &info) { return std::string(info.param.ad); });

TEST(Updater, AClosedLocalPortGivesAClearTurkishReason)
{
    Updater updater;
    updater.setVersionNumber(QStringLiteral("1.0.0.1"));
    // Nothing listens on port 1 of the loopback: the connection is refused.
    updater.setInfoFileUrl(QStringLiteral("http://127.0.0.1:1/guncelleme.ini"));
    // Bounds how long `checkUpdate` may wait on the refused connection, so the test cannot hang.
    updater.setTimeout(3000);
    EXPECT_EQ(updater.checkUpdate(), Updater::Result::InfoUnavailable);
    EXPECT_TRUE(updater.errorText().contains(QStringLiteral("ulaşılamadı")))
        << updater.errorText().toStdString();
    // A failed read leaves no version behind.
    EXPECT_TRUE(updater.availableVersion().isEmpty());
}

// `setInfoFileUrl` is never called, so the check has no address and must fail with that reason.
TEST(Updater, NoAddressIsSaidSo)
{
    Updater updater;
    updater.setVersionNumber(QStringLiteral("1.0.0.1"));
    EXPECT_EQ(updater.checkUpdate(), Updater::Result::InfoUnavailable);
    EXPECT_TRUE(updater.errorText().contains(QStringLiteral("adresi belirtilmemiş")));
}

} // namespace
