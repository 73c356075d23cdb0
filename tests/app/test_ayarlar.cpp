// The settings page of the backstage: the AYARLAR row edited through bound
// editors, seen as typed before saving, saved with one button, and the update check.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/Backstage.h"
#include "controls/widgets/DbEditors.h"
#include "controls/widgets/TaskDialog.h"
#include "data/kvVeyRegistry.h"
#include "data/uDmGenel.h"
#include "support/TestProgram.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts the program on its stored connection with an empty dialog history and the
// backstage on its settings tab, and then checks three views of one setting: the bound editors,
// the AYARLAR dataset they write into, and the row as stored in the database.
class Ayarlar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The connection is stored before the program starts, so the started program finds it.
        program.storeConnection();
        program.start();
        // messages() reads TaskDialog::history(), so resetting it here makes each test's message
        // counts start from zero.
        TaskDialog::resetTestState();
        // As the user reaches it: the backstage's settings tab.
        ana().ribbonAnaMenu->setCurrentTab(ana().tabSAyarlar);
    }

    TfrmAna &ana() { return *program.ana; }
    DataSet &ayarlar() { return program.dmGenel->qryAyarlar; }
    // Lists the content of every task dialog recorded since SetUp, in order; the tests compare its
    // size to count how many dialogs a click produced.
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }
    // Opens its own DataSet on the program's connection, so it returns what is stored rather than
    // what the editors are holding; an empty result gives an invalid QVariant, which toInt() turns
    // into 0.
    QVariant deger(const QString &sql)
    {
        DataSet query;
        query.setConnection(&program.dmGenel->con);
        query.setSql(sql);
        query.open();
        return query.isEmpty() ? QVariant() : query.value(0);
    }
    // Replaces the spin edit's number key by key, as typed.
    static void yaz(QWidget *editor, const QString &text)
    {
        editor->setFocus();
        // Ctrl+A and Delete empty the field first, so typing "250" replaces 100 instead of being
        // added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }
    // The address goes into the current user's registry under the program key before the check
    // button is clicked, and the outcome then shows up as one more entry in messages().
    void surumKontrolu(const QString &adres)
    {
        RegistryYaz(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari,
                    QStringLiteral("GuncellemeAdresi"), adres);
        ana().cxButton1->click();
    }

    // Members are built in declaration order, so seams exists before program is built and is
    // destroyed after it.
    TestSeams seams;
    TestProgram program;
};

TEST_F(Ayarlar, TypedValuesAreReadBeforeSavingAndSavedWithTheButton)
{
    ASSERT_EQ(ayarlar().state(), DataSetState::Browse);
    EXPECT_EQ(ana().cxDBSpinEdit1->value(), 100);
    EXPECT_TRUE(ana().cbAyarFormTasarimi->isChecked());

    yaz(ana().cxDBSpinEdit1, QStringLiteral("250"));
    yaz(ana().edtAyarAnketPuan, QStringLiteral("40"));
    // The second radio button is index 1, which is why HEDEF_TURU reads back as 1 after the save.
    ana().cxDBRadioGroup1->findChildren<QRadioButton *>().at(1)->click();
    ana().cbAyarFormTasarimi->click();

    // The bonus calculation sees the typed target before anything is saved.
    EXPECT_TRUE(ayarlar().isEditing());
    // ayarDegeri sees the row being edited, 250, while the stored row still holds 100.
    EXPECT_EQ(ana().ayarDegeri(QStringLiteral("HEDEF_PUAN")).toInt(), 250);
    EXPECT_EQ(deger(QStringLiteral("SELECT HEDEF_PUAN FROM AYARLAR")).toInt(), 100);

    ana().btnKayitPer->click();
    EXPECT_EQ(ayarlar().state(), DataSetState::Browse);
    EXPECT_EQ(deger(QStringLiteral("SELECT HEDEF_PUAN FROM AYARLAR")).toInt(), 250);
    EXPECT_EQ(deger(QStringLiteral("SELECT ANKET_PUAN_MAX FROM AYARLAR")).toInt(), 40);
    EXPECT_EQ(deger(QStringLiteral("SELECT HEDEF_TURU FROM AYARLAR")).toInt(), 1);
    EXPECT_EQ(deger(QStringLiteral("SELECT FORM_TASARIMI FROM AYARLAR")).toInt(), 0);
    // KATSAYI_IS is compared in tenths so that no floating-point value is compared; 25 stands for
    // 2.5.
    EXPECT_EQ(deger(QStringLiteral("SELECT CAST(KATSAYI_IS * 10 AS INTEGER) FROM AYARLAR")).toInt(), 25);
    // Saving says nothing.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();

    // A second save of the same row, after the first changed its finding column.
    yaz(ana().edtAyarAnketPuan, QStringLiteral("45"));
    // The save of the same row now follows a save that has already changed it, and it must again
    // show no dialog.
    ana().btnKayitPer->click();
    EXPECT_EQ(deger(QStringLiteral("SELECT ANKET_PUAN_MAX FROM AYARLAR")).toInt(), 45);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(Ayarlar, AnotherDesktopsSaveIsNeverOverwrittenUnasked)
{
    yaz(ana().cxDBSpinEdit1, QStringLiteral("250"));
    // Changes the stored row behind the open edit, so the next save meets another desktop's value
    // of 300.
    ASSERT_TRUE(GetSqlCalistir(QStringLiteral("UPDATE AYARLAR SET HEDEF_PUAN = 300")));

    // "Vazgeç": the other desktop's value stays and the typed one waits on screen.
    TaskDialog::queueAnswer(0);
    // The queued answer 0 is the "Vazgeç" choice; the edit stays open and the stored 300 is kept.
    ana().btnKayitPer->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(ayarlar().isEditing());
    EXPECT_EQ(deger(QStringLiteral("SELECT HEDEF_PUAN FROM AYARLAR")).toInt(), 300);

    // "Benim Değişikliklerimi Kaydet".
    TaskDialog::queueAnswer(100);
    // Answer 100 keeps this desktop's 250, and only this second dialog is added.
    ana().btnKayitPer->click();
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(ayarlar().state(), DataSetState::Browse);
    EXPECT_EQ(deger(QStringLiteral("SELECT HEDEF_PUAN FROM AYARLAR")).toInt(), 250);
}

TEST_F(Ayarlar, UnsavedValuesAreGoneWhenTheRowIsReadAgain)
{
    yaz(ana().cxDBSpinEdit1, QStringLiteral("7"));
    ASSERT_TRUE(ayarlar().isEditing());
    // The program ends without posting; the next start reads the stored row.
    ayarlar().close();
    ayarlar().open();
    EXPECT_EQ(ana().ayarDegeri(QStringLiteral("HEDEF_PUAN")).toInt(), 100);
    EXPECT_EQ(ana().cxDBSpinEdit1->value(), 100);
}

TEST_F(Ayarlar, VersionCheckTellsWhatItFound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guncelleme.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Update]\nVersion=1.0.1.0\nUrl=https://ornek.com.tr/teknik-servis\n");
    file.close();

    surumKontrolu(path);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().last().contains(QStringLiteral("yeni bir sürümü var: 1.0.1.0")))
        << messages().last().toStdString();
    EXPECT_TRUE(messages().last().contains(QStringLiteral("https://ornek.com.tr/teknik-servis")));

    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[Update]\nVersion=1.0.0.1\n");
    file.close();
    surumKontrolu(QStringLiteral("file://") + path);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().contains(QStringLiteral("en güncel sürümünü")));

    // The test relies on nothing answering on port 1 of loopback, so the check reports that the
    // address could not be reached.
    surumKontrolu(QStringLiteral("http://127.0.0.1:1/guncelleme.ini"));
    ASSERT_EQ(messages().size(), 3);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Güncelleme kontrolü yapılamadı.")));
    EXPECT_TRUE(messages().last().contains(QStringLiteral("ulaşılamadı")));
}

TEST_F(Ayarlar, WithoutAnAddressTheFileInstalledWithTheProgramIsRead)
{
    // A fresh install: nothing set on this desktop.
    ASSERT_TRUE(ana().edtGuncellemeAdresi->text().isEmpty());
    // With no address stored, the check falls back to the file installed under
    // share/teknik-servis, and the field's placeholder shows that path.
    const QString varsayilan = TfrmAna::varsayilanGuncellemeAdresi();
    EXPECT_TRUE(QFileInfo::exists(varsayilan)) << varsayilan.toStdString();
    EXPECT_TRUE(varsayilan.endsWith(QStringLiteral("share/teknik-servis/guncelleme.ini"))) << varsayilan.toStdString();
    EXPECT_EQ(ana().edtGuncellemeAdresi->placeholderText(), varsayilan);

    ana().cxButton1->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Programın en güncel sürümünü kullanıyorsunuz (Sürüm 1.0.0.1).")});
}

TEST_F(Ayarlar, TheAddressTypedIntoItsFieldIsStoredAndRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yeni.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Update]\nVersion=2.0\nUrl=https://ornek.com.tr/indir\n");
    file.close();

    // Enter moves on to the next control, as everywhere in the main window: the address is kept.
    ana().show();
    QApplication::setActiveWindow(&ana());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ana()));
    QLineEdit *alan = ana().edtGuncellemeAdresi;
    alan->setFocus();
    ASSERT_TRUE(alan->hasFocus());
    QTest::keyClicks(alan, path);
    QTest::keyClick(alan, Qt::Key_Return);
    // Return moves the focus on, and leaving the field stores the typed path in the registry.
    EXPECT_FALSE(alan->hasFocus());
    EXPECT_EQ(RegistryOku(RegistryRoot::CurrentUser, kvVeyRegistry::ProgramAnahtari,
                          QStringLiteral("GuncellemeAdresi"), QString()),
              path);

    ana().cxButton1->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().last().contains(QStringLiteral("yeni bir sürümü var: 2.0"))) << messages().last().toStdString();

    // Typed and checked at once, without leaving the field: the typed address counts.
    alan->clear();
    // No Return is pressed here; the check uses the text in the field, so the missing yok.ini is
    // the file named in the message.
    QTest::keyClicks(alan, dir.filePath(QStringLiteral("yok.ini")));
    ana().cxButton1->click();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().contains(dir.filePath(QStringLiteral("yok.ini"))));

    // Emptied: the installed file again.
    alan->setFocus();
    alan->selectAll();
    QTest::keyClick(alan, Qt::Key_Delete);
    // Storing an empty field brings back the installed file, which reports the current version.
    QTest::keyClick(alan, Qt::Key_Return);
    ana().cxButton1->click();
    ASSERT_EQ(messages().size(), 3);
    EXPECT_TRUE(messages().last().contains(QStringLiteral("en güncel sürümünü")));
}

// One address the check cannot read; name labels the test instance, and %1 in adres is filled with
// a fresh temporary folder.
struct OkunamayanAdres
{
    const char *name;
    const char *adres; // %1: a folder of the test's own
};

// Makes gtest print only the case's name for this parameter.
void PrintTo(const OkunamayanAdres &c, std::ostream *os)
{
    *os << c.name;
}

class GuncellemeBilgisiOkunamadi : public Ayarlar, public ::testing::WithParamInterface<OkunamayanAdres>
{
};

TEST_P(GuncellemeBilgisiOkunamadi, TheMessageSaysWhereItLooked)
{
    QTemporaryDir dir;
    // The temporary folder is empty, so no update file exists in it; the "%1" case points at the
    // folder itself.
    const QString adres = QString::fromUtf8(GetParam().adres).arg(dir.path());
    surumKontrolu(adres);
    ASSERT_EQ(messages().size(), 1);
    const QString mesaj = messages().last();
    EXPECT_TRUE(mesaj.startsWith(QStringLiteral("Güncelleme kontrolü yapılamadı.\r\n"))) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains(adres)) << mesaj.toStdString();
}

// The lambda names each instance after its case, e.g. .../TheMessageSaysWhereItLooked/NoServer.
INSTANTIATE_TEST_SUITE_P(
    Adresler, GuncellemeBilgisiOkunamadi,
    ::testing::Values(OkunamayanAdres{"MissingFile", "%1/guncelleme.ini"},
                      OkunamayanAdres{"MissingFileAddress", "file://%1/guncelleme.ini"},
                      OkunamayanAdres{"NoServer", "http://127.0.0.1:1/guncelleme.ini"},
                      OkunamayanAdres{"NoVersionInside", "%1"}),
    [](const ::testing::TestParamInfo<OkunamayanAdres> &info) { return std::string(info.param.name); });

} // namespace
