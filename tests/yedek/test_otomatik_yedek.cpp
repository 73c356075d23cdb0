// The automatic backup: its setting on the settings page, the backup a close takes,
// the newest kept, and a failure told at the next start.
#include "app/uAna.h"
#include "controls/widgets/Backstage.h"
#include "controls/widgets/TaskDialog.h"
#include "data/kvVeyRegistry.h"
#include "data/uDmGenel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"
#include "yedek/uOtomatikYedek.h"
#include "yedek/veri/Yedekleme.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Reads one value under the program's key for the current user, with an empty default.
QString kayitli(const QString &ad)
{
    return RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, ad, QString());
}

// Lists backup files sorted by name. Since the names carry the date and time
// (teknik-servis-yyyy-MM-dd…), name order is also age order, oldest first.
QStringList yedekler()
{
    return QDir(OtomatikYedek::klasoru()).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
}

class OtomatikYedekleme : public ::testing::Test
{
protected:
    // Test mode is switched on before the backup folder is cleared, so only the test area's folder
    // is removed and the program starts with no backups.
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir(Yedekleme::varsayilanKlasor()).removeRecursively();
        program.storeConnection();
        program.start();
    }
    void TearDown() override
    {
        QDir(Yedekleme::varsayilanKlasor()).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    }

    TestSeams seams;
    // Demo content gives `MUSTERI` rows to compare after a restore.
    TestProgram program{TestDatabase::Content::Demo};
};

TEST_F(OtomatikYedekleme, TheSettingsPageStoresTheChoiceAndHowManyAreKept)
{
    EXPECT_EQ(OtomatikYedek::kip(), OtomatikYedek::Kip::Kapali) << "off until asked for";
    program.ana->ribbonAnaMenu->setCurrentTab(program.ana->tabSAyarlar);
    auto *ayar = program.ana->findChild<TOtomatikYedekAyari *>();
    ASSERT_NE(ayar, nullptr);
    EXPECT_EQ(ayar->cbOtomatikYedekleme->currentText(), QStringLiteral("Kapalı"));
    QStringList secenekler;
    for (int i = 0; i < ayar->cbOtomatikYedekleme->count(); ++i)
        secenekler << ayar->cbOtomatikYedekleme->itemText(i);
    EXPECT_EQ(secenekler, (QStringList{QStringLiteral("Kapalı"), QStringLiteral("Program kapanırken"),
                                       QStringLiteral("Günde bir kez")}));

    // Index 2 is "Günde bir kez" in the list checked above. The choice is stored as soon as it
    // changes, as the reads that follow show, with "2" kept in the store.
    ayar->cbOtomatikYedekleme->setCurrentIndex(2);
    ayar->edtYedekSayisi->setValue(3);
    EXPECT_EQ(OtomatikYedek::kip(), OtomatikYedek::Kip::GundeBirKez);
    EXPECT_EQ(OtomatikYedek::saklanacakSayi(), 3);
    EXPECT_EQ(kayitli(QStringLiteral("OtomatikYedekleme")), QStringLiteral("2"));

    // A freshly built settings widget must read the stored choice and count back.
    TOtomatikYedekAyari yeniden;
    EXPECT_EQ(yeniden.cbOtomatikYedekleme->currentText(), QStringLiteral("Günde bir kez"));
    EXPECT_EQ(yeniden.edtYedekSayisi->value(), 3);
}

TEST_F(OtomatikYedekleme, ACloseTakesABackupThatRestoresAndKeepsOnlyTheNewest)
{
    OtomatikYedek::setKip(OtomatikYedek::Kip::ProgramKapanirken);
    OtomatikYedek::setSaklanacakSayi(2);
    ASSERT_TRUE(QDir().mkpath(OtomatikYedek::klasoru()));
    // Three empty files for 1 to 3 January 2020, named with the same `dosyaAdi` as real backups.
    // After the close there are four; keeping 2 leaves the 3 January file first and today's backup
    // last.
    const QDateTime eski(QDate(2020, 1, 1), QTime(8, 0));
    for (int gun = 0; gun < 3; ++gun) {
        QFile dosya(QDir(OtomatikYedek::klasoru()).filePath(Yedekleme::dosyaAdi(eski.addDays(gun))));
        ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
    }
    // Counted before the close, to compare with the counts the restore reports.
    const qint64 musteri =
        program.dmGenel->con.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toLongLong();
    const ConnectionParams acik = program.dmGenel->con.params();

    // The close may go ahead once the backup is taken.
    EXPECT_TRUE(program.ana->FormCloseQuery());
    const QStringList kalan = yedekler();
    ASSERT_EQ(kalan.size(), 2) << kalan.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(kalan.first(), Yedekleme::dosyaAdi(eski.addDays(2)));
    EXPECT_TRUE(kalan.last().startsWith(
        QStringLiteral("teknik-servis-%1").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
    EXPECT_EQ(OtomatikYedek::sonYedekGunu(), QDate::currentDate());

    const QString geri = TestDatabase::freshPath(QStringLiteral("otomatik-geri"));
    // Restores today's file into a fresh path, using the open connection's settings with only the
    // database changed. The lambda is invoked at once to build those settings.
    const Yedekleme::SatirSayilari sayilar =
        Yedekleme::geriYukle(QDir(OtomatikYedek::klasoru()).filePath(kalan.last()), [&] {
            ConnectionParams p = acik;
            p.database = geri;
            return p;
        }());
    // Makes sure `MUSTERI` appears in the restore's counts at all, not just that a matching row
    // compared equal.
    bool bulundu = false;
    for (const auto &[tablo, satir] : sayilar) {
        if (tablo == QLatin1String("MUSTERI")) {
            EXPECT_EQ(satir, musteri);
            bulundu = true;
        }
    }
    EXPECT_TRUE(bulundu);
    QFile::remove(geri);
}

TEST_F(OtomatikYedekleme, OnceADayTakesTheFirstCloseOfTheDayOnly)
{
    OtomatikYedek::setKip(OtomatikYedek::Kip::GundeBirKez);
    // No backup has been taken today yet, so one is needed.
    EXPECT_TRUE(OtomatikYedek::yedekGerekli(QDate::currentDate()));
    const ConnectionParams acik = program.dmGenel->con.params();
    // A non-empty result means a backup was taken. The second call the same day returns empty and
    // adds no file.
    EXPECT_FALSE(OtomatikYedek::kapanirken(acik).isEmpty());
    EXPECT_FALSE(OtomatikYedek::yedekGerekli(QDate::currentDate()));
    EXPECT_TRUE(OtomatikYedek::kapanirken(acik).isEmpty()) << "the second close of the day";
    EXPECT_EQ(yedekler().size(), 1);
    // The next day needs one again, but once the mode is off no day does.
    EXPECT_TRUE(OtomatikYedek::yedekGerekli(QDate::currentDate().addDays(1)));

    OtomatikYedek::setKip(OtomatikYedek::Kip::Kapali);
    EXPECT_FALSE(OtomatikYedek::yedekGerekli(QDate::currentDate().addDays(1)));
}

TEST_F(OtomatikYedekleme, AFailedBackupIsToldOnceAtTheNextStart)
{
    OtomatikYedek::setKip(OtomatikYedek::Kip::ProgramKapanirken);
    ConnectionParams sunucuYok = program.dmGenel->con.params();
    // The same settings pointed at a server that cannot be reached, so the backup fails.
    sunucuYok.server = QStringLiteral("127.0.0.1/1");
    // The failure returns an empty result without showing anything during the close.
    EXPECT_TRUE(OtomatikYedek::kapanirken(sunucuYok).isEmpty());
    EXPECT_TRUE(TaskDialog::history().isEmpty()) << "the close is not held by a message";
    EXPECT_TRUE(yedekler().isEmpty());

    // The failure stored at the close is shown at the start. A second call shows nothing more, so
    // telling clears it.
    OtomatikYedek::baslarkenBildir();
    ASSERT_EQ(TaskDialog::history().size(), 1);
    const TaskDialogRecord mesaj = TaskDialog::history().first();
    EXPECT_TRUE(mesaj.content.contains(QStringLiteral("program kapanırken otomatik yedek alınamadı")))
        << mesaj.content.toStdString();
    EXPECT_TRUE(mesaj.content.contains(QStringLiteral("Veritabanı sunucusuna ulaşılamadı")));
    OtomatikYedek::baslarkenBildir();
    EXPECT_EQ(TaskDialog::history().size(), 1) << "told once";
}

TEST_F(OtomatikYedekleme, TheCloseShowsItsProgressAndItsStopLetsTheCloseGoOn)
{
    OtomatikYedek::setKip(OtomatikYedek::Kip::ProgramKapanirken);
    QString gorunen;
    // Records which window opened and presses its stop button if it has one.
    ModalHelper yardimci([&](QWidget *pencere) {
        gorunen = pencere->objectName();
        if (auto *iptal = pencere->findChild<QPushButton *>(QStringLiteral("btnIptal")))
            iptal->click();
    });
    EXPECT_TRUE(program.ana->FormCloseQuery());
    EXPECT_TRUE(yardimci.done());
    EXPECT_EQ(gorunen, QStringLiteral("frmOtomatikYedek"));
    // Stopped or finished first: either way no half-written file and nothing to tell.
    EXPECT_TRUE(QDir(OtomatikYedek::klasoru())
                    .entryList({QStringLiteral(".*.part-*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    // A stopped backup is not stored as a failure to tell at the next start.
    EXPECT_TRUE(kayitli(QStringLiteral("OtomatikYedekHatasi")).isEmpty());
}

} // namespace
