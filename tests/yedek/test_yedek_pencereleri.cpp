// The "Yedekleme" and "Geri Yükleme" windows, driven as a user would, reading the
// files and the settings store back.
#include "app/uAna.h"
#include "controls/widgets/Backstage.h"
#include "controls/widgets/FileDialog.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/TaskDialog.h"
#include "data/kvVeyRegistry.h"
#include "data/uBaglan.h"
#include "data/uDmGenel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"
#include "yedek/uYedekleme.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Finds the row whose first column is the table name and returns the number in its second column.
// It returns -1 when the table is missing, which no real count equals, so the comparison fails.
qint64 tablodakiKayit(QTreeWidget *liste, const QString &tablo)
{
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        if (liste->topLevelItem(i)->text(0) == tablo)
            return liste->topLevelItem(i)->text(1).toLongLong();
    }
    return -1;
}

QString kayitli(const QString &ad)
{
    return RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, ad, QString());
}

// Partial files start with a dot, so `QDir::Hidden` is needed for them to be listed.
QStringList yarimKalanlar(const QString &klasor)
{
    return QDir(klasor).entryList({QStringLiteral(".*.part-*")}, QDir::Files | QDir::Hidden);
}

class YedekPencereleri : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        QStandardPaths::setTestModeEnabled(true);
        // The backup folder is cleared so each test starts without earlier backups.
        QDir(Yedekleme::varsayilanKlasor()).removeRecursively();
    }
    void TearDown() override
    {
        QDir(Yedekleme::varsayilanKlasor()).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
        // Resets the `FileDialog` test state that `setNextFileName` changes, so a queued name does
        // not reach the next test.
        FileDialog::resetTestState();
    }
    // The running connection's settings, which each window is built from.
    ConnectionParams acik() const { return program.dmGenel->con.params(); }

    TestSeams seams;
    // Demo content gives tables with rows to back up and count.
    TestProgram program{TestDatabase::Content::Demo};
};

TEST_F(YedekPencereleri, ABackupGoesToTheDataFolderWithTheTimeInItsNameAndSaysWhereAndHowBig)
{
    TfrmYedekleme pencere(acik());
    // The window suggests a file name on its own, before anything is pressed.
    const QString onerilen = pencere.edtYedekDosyasi->text();
    EXPECT_EQ(QFileInfo(onerilen).absolutePath(), QDir(Yedekleme::varsayilanKlasor()).absolutePath());
    EXPECT_TRUE(QFileInfo(onerilen).fileName().startsWith(
        QStringLiteral("teknik-servis-%1_").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))))
        << onerilen.toStdString();

    pencere.btnYedekle->click();
    EXPECT_FALSE(pencere.btnYedekle->isEnabled()) << "one backup at a time";
    // The work runs in the background. The macro keeps processing events until it finishes or
    // 30000 ms pass.
    QTRY_VERIFY_WITH_TIMEOUT(!pencere.isi->calisiyor(), 30000);
    ASSERT_TRUE(QFileInfo::exists(onerilen));
    // The size is formatted with the same `boyutMetni` the message uses, so the text can be
    // compared exactly.
    const QString boyut = Yedekleme::boyutMetni(QFileInfo(onerilen).size());
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_EQ(MessageBox::shownTexts().first(), QStringLiteral("Yedek alındı.\r\nDosya: %1\r\nBoyut: %2")
                                                    .arg(QDir::toNativeSeparators(onerilen), boyut));
    EXPECT_EQ(pencere.pbIlerleme->value(), 100);

    // What was backed up comes back whole.
    TfrmGeriYukleme geri(acik());
    geri.edtYedekDosyasi->setText(onerilen);
    // The answer is queued so the question asked after the restore does not wait.
    TaskDialog::queueAnswer(101);
    geri.btnGeriYukle->click();
    QTRY_VERIFY_WITH_TIMEOUT(!geri.isi->calisiyor(), 30000);
    EXPECT_EQ(tablodakiKayit(geri.lstSatirSayilari, QStringLiteral("MUSTERI")),
              program.dmGenel->con.scalar(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toLongLong());
    // The restored database is named by the window's new-database field and is removed here.
    QFile::remove(geri.edtYeniVeritabani->text());
}

TEST_F(YedekPencereleri, CancellingABackupLeavesNothingAndSaysSo)
{
    TfrmYedekleme pencere(acik());
    const QString hedef = pencere.edtYedekDosyasi->text();
    pencere.btnYedekle->click();
    // Cancelling straight after the start: the status text changes at once, before the work has
    // stopped.
    pencere.btnIptal->click();
    EXPECT_EQ(pencere.lblDurum->text(), QStringLiteral("İptal ediliyor…"));
    QTRY_VERIFY_WITH_TIMEOUT(!pencere.isi->calisiyor(), 30000);
    // Neither the target file nor a hidden partial file may remain.
    EXPECT_FALSE(QFileInfo::exists(hedef));
    EXPECT_TRUE(yarimKalanlar(QFileInfo(hedef).absolutePath()).isEmpty());
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    EXPECT_EQ(TaskDialog::history().last().content,
              QStringLiteral("İşlem iptal edildi; yarım kalan dosya silindi."));
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << "no success notice for a cancelled backup";
    // The backup button is enabled again, so another attempt can be made.
    EXPECT_TRUE(pencere.btnYedekle->isEnabled());
}

TEST_F(YedekPencereleri, ABackupToAMissingFolderIsExplainedAndLeavesNothing)
{
    TfrmYedekleme pencere(acik());
    const QString hedef = TestDatabase::workDir() + QStringLiteral("/olmayan-klasor/yedek.fbk");
    // The next file dialog returns this name, and pressing Gözat puts it in the field.
    FileDialog::setNextFileName(hedef);
    pencere.btnGozat->click();
    EXPECT_EQ(pencere.edtYedekDosyasi->text(), hedef);
    pencere.btnYedekle->click();
    QTRY_VERIFY_WITH_TIMEOUT(!pencere.isi->calisiyor(), 30000);
    // The missing folder is explained, and no success notice appears.
    EXPECT_FALSE(QFileInfo::exists(hedef));
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(TaskDialog::history().last().content.startsWith(QStringLiteral("Klasör bulunamadı: ")))
        << TaskDialog::history().last().content.toStdString();
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

TEST_F(YedekPencereleri, AnUnreachableServerIsExplainedInTurkish)
{
    ConnectionParams uzak = acik();
    // Same settings with a server that cannot be reached; the short message is in Turkish.
    uzak.server = QStringLiteral("127.0.0.1/1");
    TfrmYedekleme pencere(uzak);
    pencere.btnYedekle->click();
    QTRY_VERIFY_WITH_TIMEOUT(!pencere.isi->calisiyor(), 30000);
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    const TaskDialogRecord mesaj = TaskDialog::history().last();
    EXPECT_TRUE(mesaj.content.startsWith(QStringLiteral("Veritabanı sunucusuna ulaşılamadı")))
        << mesaj.content.toStdString();
    EXPECT_FALSE(mesaj.expandedText.isEmpty()) << "the server's own text under Ayrıntılar";
    EXPECT_FALSE(QFileInfo::exists(pencere.edtYedekDosyasi->text()));
}

TEST_F(YedekPencereleri, RestoreGoesIntoANewFileShowsRowCountsAndSwitchesTheSettingsForTheNextStart)
{
    // The backup is made directly with `Yedekleme::yedekle`, after removing any old file of that
    // name.
    const QString yedek = TestDatabase::workDir() + QStringLiteral("/pencere-geri.fbk");
    QFile::remove(yedek);
    Yedekleme::yedekle(acik(), yedek);

    TfrmGeriYukleme pencere(acik());
    // The suggestion sits beside the open database and is never the open one.
    EXPECT_EQ(QFileInfo(pencere.edtYeniVeritabani->text()).absolutePath(),
              QFileInfo(acik().database).absolutePath());
    // The suggested name is never the open database's own.
    EXPECT_NE(pencere.edtYeniVeritabani->text(), acik().database);
    FileDialog::setNextFileName(yedek);
    pencere.btnGozat->click();
    // Read after the backup file is picked; the restore must land at this name.
    const QString yeni = pencere.edtYeniVeritabani->text();

    TaskDialog::queueAnswer(100); // "Bağlantıyı Değiştir"
    pencere.btnGeriYukle->click();
    QTRY_VERIFY_WITH_TIMEOUT(!pencere.isi->calisiyor(), 30000);
    ASSERT_TRUE(QFileInfo::exists(yeni));
    EXPECT_EQ(tablodakiKayit(pencere.lstSatirSayilari, QStringLiteral("PERSONEL")),
              program.dmGenel->con.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toLongLong());
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    const TaskDialogRecord soru = TaskDialog::history().last();
    // The question after the restore asks whether to switch, and says the switch counts from the
    // next start.
    EXPECT_EQ(soru.instruction,
              QStringLiteral("Program bundan sonra geri yüklenen veritabanıyla mı açılsın?"));
    EXPECT_TRUE(soru.content.contains(QStringLiteral("yeniden başlattığınızda geçerli olur")))
        << soru.content.toStdString();

    // Answering 100 switches the stored settings to the restored file.
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), yeni);
    EXPECT_EQ(kayitli(kvVeyRegistry::VarMi), QStringLiteral("1"));
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("yeniden başlattığınızda")));
    // The open database stays the one in use for this run.
    EXPECT_EQ(program.dmGenel->con.database(), acik().database);
    EXPECT_NE(program.dmGenel->con.database(), yeni);

    // Started again, the program opens the restored database.
    const std::optional<ConnectionParams> sonraki = KayitliBaglanti();
    ASSERT_TRUE(sonraki.has_value());
    // A separate connection opened with the stored settings, as the next start would open it.
    SqlConnection yeniden;
    yeniden.setParams(*sonraki);
    yeniden.connect();
    EXPECT_EQ(yeniden.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toLongLong(),
              tablodakiKayit(pencere.lstSatirSayilari, QStringLiteral("PERSONEL")));
    yeniden.disconnect();
    QFile::remove(yedek);
    QFile::remove(yeni);
}

TEST_F(YedekPencereleri, RestoreRefusesTheOpenDatabaseAndAFileThatIsNoBackup)
{
    TfrmGeriYukleme pencere(acik());
    // A shell script stands as the file to restore, and the open database as the target. The
    // target is refused first, before any background work starts.
    pencere.edtYedekDosyasi->setText(QStringLiteral(TS_TEST_SUPPORT_DIR "/fbserver.sh"));
    pencere.edtYeniVeritabani->setText(acik().database);
    pencere.btnGeriYukle->click();
    EXPECT_FALSE(pencere.isi->calisiyor());
    EXPECT_EQ(MessageBox::shownTexts(),
              QStringList{QStringLiteral(
                  "Açık olan veritabanının üzerine geri yükleme yapılamaz. Yeni bir veritabanı "
                  "dosyası adı giriniz.")});

    // With a fresh target the work does start and fails on the file. It leaves no database, no row
    // counts and unchanged settings.
    const QString yeni = TestDatabase::freshPath(QStringLiteral("pencere-degil"));
    pencere.edtYeniVeritabani->setText(yeni);
    pencere.btnGeriYukle->click();
    QTRY_VERIFY_WITH_TIMEOUT(!pencere.isi->calisiyor(), 30000);
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(TaskDialog::history().last().content.startsWith(
        QStringLiteral("Seçilen dosya bir veritabanı yedeği değil ya da bozuk")))
        << TaskDialog::history().last().content.toStdString();
    EXPECT_FALSE(QFileInfo::exists(yeni));
    EXPECT_EQ(pencere.lstSatirSayilari->topLevelItemCount(), 0);
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), acik().database) << "settings untouched";
}

TEST_F(YedekPencereleri, TheGalleryOpensTheBackupAndRestoreWindows)
{
    // Each gallery button is paired with the object name of the window it must open; the helper
    // closes that window again.
    for (const auto &[oge, ad] : {std::pair{program.ana->btnVtYedekle, "frmYedekleme"},
                                  std::pair{program.ana->btnVtGeriYukle, "frmGeriYukleme"}}) {
        QString acilan;
        ModalHelper yardimci([&](QWidget *pencere) {
            acilan = pencere->objectName();
            ModalHelper::closeModal(pencere);
        });
        oge->click();
        EXPECT_TRUE(yardimci.done());
        EXPECT_EQ(acilan, QLatin1String(ad));
    }
    // Opening and closing the windows shows no message.
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

} // namespace
