// "Veri Tabanı Bağlantı Ayarları" from the running program: the connection dialog with
// the stored settings; a change is tested before it is stored and counts from the next start.
#include "app/uAna.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/TaskDialog.h"
#include "data/kvVeyRegistry.h"
#include "data/uBaglan.h"
#include "data/uDmGenel.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Reads one value stored under the program's key for the current user, passing an empty string as
// the default.
QString kayitli(const QString &ad)
{
    return RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari, ad, QString());
}

class BaglantiAyarlari : public ::testing::Test
{
protected:
    // The connection is stored before the start, so the running program and the dialog both find
    // settings to show.
    void SetUp() override
    {
        program.storeConnection();
        program.start();
    }

    // Opens the dialog from the gallery and runs `adim` on it; the dialog is closed
    // afterwards if the step left it open. True when the step closed it.
    bool galeridenAc(const std::function<void(Tfbaglan *)> &adim)
    {
        // Captured by reference and set inside the callback, which runs while the dialog is modal,
        // within the `click()` below.
        bool kendisiKapandi = false;
        ModalHelper yardimci([&](QWidget *pencere) {
            auto *dialog = qobject_cast<Tfbaglan *>(pencere);
            EXPECT_NE(dialog, nullptr);
            // A window of another type fails the expectation above and is left alone.
            if (!dialog)
                return;
            adim(dialog);
            // Visibility is read after the step: a step whose button succeeded has already closed
            // the dialog itself.
            kendisiKapandi = !dialog->isVisible();
            // Closing here ends the modal loop, so the `click()` below can return.
            if (!kendisiKapandi)
                ModalHelper::closeModal(dialog);
        });
        // Opening is done through the gallery button; the helper's callback runs before this call
        // returns.
        program.ana->btnVtBaglanti->click();
        EXPECT_TRUE(yardimci.done());
        return kendisiKapandi;
    }

    // Declared before `program`, so it is constructed first and destroyed last.
    TestSeams seams;
    TestProgram program;
};

TEST_F(BaglantiAyarlari, OpensWithTheStoredSettingsAndClosingChangesNothing)
{
    // Read before the dialog opens, so it can be compared once the dialog has closed untouched.
    const QString yol = kayitli(kvVeyRegistry::VeriTabaniYolu);
    galeridenAc([&](Tfbaglan *dialog) {
        // Each field must show the value held in the settings store; the server text is compared
        // trimmed.
        EXPECT_EQ(dialog->e1->text(), kayitli(kvVeyRegistry::KullaniciAdi));
        EXPECT_EQ(dialog->e2->text(), kayitli(kvVeyRegistry::Sifre));
        EXPECT_EQ(dialog->e3->text().trimmed(), kayitli(kvVeyRegistry::Sunucu).trimmed());
        EXPECT_FALSE(dialog->e3->text().isEmpty()) << "the embedded engine's blank";
        EXPECT_EQ(dialog->e4->text(), yol);
        EXPECT_FALSE(dialog->btnYeniVeritabani->isVisible()) << "creating is for the first start";
    });
    // Closing without pressing anything leaves the stored path as it was.
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), yol);
    EXPECT_TRUE(program.dmGenel->con.isConnected()) << "closing the dialog ends nothing";
}

TEST_F(BaglantiAyarlari, AChangeThatCannotConnectIsRefusedAndNothingIsStored)
{
    const QString yol = kayitli(kvVeyRegistry::VeriTabaniYolu);
    const bool kapandi = galeridenAc([&](Tfbaglan *dialog) {
        // The folder in this path does not exist, so no connection can be made to it.
        dialog->e4->setText(TestDatabase::workDir() + QStringLiteral("/olmayan/veri.fdb"));
        // Pressing this starts the connection test that decides whether the settings are stored.
        dialog->AdvGlowButton2->click();
        EXPECT_EQ(dialog->e4->text(), TestDatabase::workDir() + QStringLiteral("/olmayan/veri.fdb"))
            << "the typed setting stays for correcting";
    });
    // On failure the dialog stays open, so `galeridenAc` closes it and reports false.
    EXPECT_FALSE(kapandi);
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(TaskDialog::history().last().content.startsWith(
        QStringLiteral("Bu ayarlarla bağlanılamadı; ayarlar değiştirilmedi.")))
        << TaskDialog::history().last().content.toStdString();
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), yol);
    // The refusal goes only through `TaskDialog`; no `MessageBox` appears.
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

TEST_F(BaglantiAyarlari, ADatabaseWithoutTheProgramsTablesIsRefused)
{
    // Builds a real but empty database: `createDatabase` makes the file without any of the
    // program's tables, and the connection is closed again before the dialog tries it.
    const QString foto = TestDatabase::freshPath(QStringLiteral("ayar-foto"));
    ConnectionParams params;
    params.database = foto;
    SqlConnection bos;
    bos.setParams(params);
    bos.createDatabase();
    bos.disconnect();
    const QString yol = kayitli(kvVeyRegistry::VeriTabaniYolu);
    galeridenAc([&](Tfbaglan *dialog) {
        dialog->e4->setText(foto);
        dialog->AdvGlowButton2->click();
    });
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(
        TaskDialog::history().last().content.contains(QStringLiteral("Teknik Servis veritabanı değil")))
        << TaskDialog::history().last().content.toStdString();
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), yol);
    // The scratch file is removed so later tests do not find it.
    QFile::remove(foto);
}

TEST_F(BaglantiAyarlari, AWorkingChangeIsStoredForTheNextStartAndTheOpenConnectionStays)
{
    // A second full test database, so the connection test succeeds against it.
    TestDatabase baska;
    // Recorded so the test can show that the running connection is not switched by storing new
    // settings.
    const QString acik = program.dmGenel->con.database();
    const bool kapandi = galeridenAc([&](Tfbaglan *dialog) {
        dialog->e4->setText(baska.path());
        dialog->AdvGlowButton2->click();
    });
    EXPECT_TRUE(kapandi);
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), baska.path());
    // Alongside the path, the store marks that settings exist.
    EXPECT_EQ(kayitli(kvVeyRegistry::VarMi), QStringLiteral("1"));
    EXPECT_EQ(
        MessageBox::shownTexts(),
        QStringList{QStringLiteral("Bağlantı Sağladı. Yeni bağlantı ayarları kaydedildi; programı yeniden "
                                   "başlattığınızda geçerli olur.")});
    EXPECT_EQ(program.dmGenel->con.database(), acik);
    EXPECT_TRUE(program.dmGenel->con.isConnected());
    // Reads the stored settings back the way the next start would.
    const std::optional<ConnectionParams> sonraki = KayitliBaglanti();
    ASSERT_TRUE(sonraki.has_value());
    EXPECT_EQ(sonraki->database, baska.path());
}

TEST_F(BaglantiAyarlari, ASwitchToTheServerIsTestedThroughTheServer)
{
    // The test needs a configured server address and stops here without one.
    const QString sunucu = TestDatabase::serverAddress();
    ASSERT_FALSE(sunucu.isEmpty());
    TestDatabase baska;
    // The first change names a reachable server and a second database; both must be stored.
    galeridenAc([&](Tfbaglan *dialog) {
        dialog->e3->setText(sunucu);
        dialog->e4->setText(baska.path());
        dialog->AdvGlowButton2->click();
    });
    EXPECT_EQ(kayitli(kvVeyRegistry::Sunucu), sunucu);
    EXPECT_EQ(kayitli(kvVeyRegistry::VeriTabaniYolu), baska.path());

    // Unreachable: refused, the server setting above stays.
    galeridenAc([&](Tfbaglan *dialog) {
        EXPECT_EQ(dialog->e3->text(), sunucu);
        dialog->e3->setText(QStringLiteral("127.0.0.1/1"));
        dialog->AdvGlowButton2->click();
    });
    ASSERT_FALSE(TaskDialog::history().isEmpty());
    EXPECT_TRUE(
        TaskDialog::history().last().content.contains(QStringLiteral("Veritabanı sunucusuna bağlanılamadı")))
        << TaskDialog::history().last().content.toStdString();
    // The refused server setting is not stored, so the earlier one remains.
    EXPECT_EQ(kayitli(kvVeyRegistry::Sunucu), sunucu);
}

} // namespace
