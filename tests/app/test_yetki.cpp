// User rights from the main window's grid menu: granting a staff member a user
// name, password and role (then logging in with them), and withdrawing them.
#include "app/uAna.h"
#include "common/uOrtakIslemler.h"
#include "common/uYetkiVer.h"
#include "controls/data/DataSet.h"
#include "controls/widgets/AlertManager.h"
#include "controls/widgets/Editors.h"
#include "controls/widgets/MessageBox.h"
#include "controls/widgets/ProcessExit.h"
#include "controls/widgets/TaskDialog.h"
#include "data/uDmGenel.h"
#include "login/User.h"
#include "support/CaseText.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Alert = QPair<QString, QString>;

const QString Duzenlendi = QStringLiteral("Personel Yetkisi Düzenlendi");
const QString Verilemedi = QStringLiteral("Bir hatadan dolayı\r\nPersonel Yetki Verilemedi.");

class Yetki : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program.storeConnection();
        program.start();
        SetSorguAc(&personel(), false);
    }
    void TearDown() override
    {
        ana().VeyMsg->closeAll();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    TfrmAna &ana() { return *program.ana; }
    DataSet &personel() { return program.dmGenel->qryPersonel; }
    QStringList messages()
    {
        QStringList texts;
        for (const TaskDialogRecord &record : TaskDialog::history())
            texts << record.content;
        return texts;
    }
    QVariant deger(const QString &sql, const QVariantList &params = {})
    {
        return program.dmGenel->con.scalar(sql, params);
    }
    void personeleGit(const QString &adSoyad)
    {
        ASSERT_TRUE(personel().locate(QStringLiteral("AD_SOYAD"), adSoyad)) << adSoyad.toStdString();
    }
    int id() { return personel().fieldByName(QStringLiteral("ID")).asInteger(); }
    // KULLANICI_ADI|SIFRE|YONETICI_YETKI of a staff row.
    QString erisim(int personelId)
    {
        return deger(QStringLiteral(
                         "SELECT COALESCE(KULLANICI_ADI, '<null>') || '|' || COALESCE(SIFRE, '<null>') "
                         "|| '|' || COALESCE(YONETICI_YETKI, -1) FROM PERSONEL WHERE ID = ?"),
                     {personelId})
            .toString();
    }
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
        ModalHelper helper([&](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmYetkiVer *>(modal);
            ASSERT_TRUE(dialog);
            dialog->edtKullaniciAdi->setText(ad);
            dialog->edtSifre->setText(sifre);
            dialog->edtSifreTekrar->setText(tekrar);
            dialog->cbYonetici->setChecked(yonetici);
            dialog->btnKaydet->click();
            if (acikKaldi)
                *acikKaldi = dialog->isVisible();
            if (dialog->isVisible())
                dialog->btnIptal->click();
        });
        ana().menYetkiVerClick();
        EXPECT_TRUE(helper.done());
    }

    TestSeams seams;
    TestProgram program{TestDatabase::Content::Demo};
};

TEST_F(Yetki, BothItemsEndTheGridMenu)
{
    const QList<QAction *> items = ana().menGenel->actions();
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
    ASSERT_EQ(yetkiSatiri(ayse), 2);
    const int digerleri = deger(QStringLiteral("SELECT COUNT(*) FROM KOD_KULLANICI_YETKI")).toInt() - 2;

    QAction *kaldir = ana().menGenel->findChild<QAction *>(QStringLiteral("menYetkiYok"));
    ASSERT_TRUE(kaldir);
    kaldir->trigger();
    EXPECT_EQ(messages(), QStringList{Duzenlendi});
    EXPECT_EQ(erisim(ayse), QStringLiteral("||0"));
    EXPECT_EQ(yetkiSatiri(ayse), 0);
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM KOD_KULLANICI_YETKI")).toInt(), digerleri);
    EXPECT_EQ(personel().fieldByName(QStringLiteral("KULLANICI_ADI")).asString(), QString())
        << "the list re-read";

    kaldir->trigger();
    EXPECT_EQ(messages(), (QStringList{Duzenlendi, Duzenlendi}));
    EXPECT_EQ(erisim(ayse), QStringLiteral("||0"));
    EXPECT_EQ(erisim(1), QStringLiteral("Vey|1|1")) << "nobody else is touched";
}

TEST_F(Yetki, ARefusedDeleteOfTheRightsRowsIsNotAnnouncedAsDone)
{
    program.dmGenel->con.execute(QStringLiteral("CREATE EXCEPTION YETKI_KILITLI 'Yetki satırları kilitli'"));
    program.dmGenel->con.execute(QStringLiteral(
        "CREATE TRIGGER KOD_KULLANICI_YETKI_BD FOR KOD_KULLANICI_YETKI BEFORE DELETE AS BEGIN EXCEPTION "
        "YETKI_KILITLI; END"));
    personeleGit(QStringLiteral("Ayşe Demir"));
    const int ayse = id();

    ana().menYetkiYokClick();
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_NE(shown.first(), Duzenlendi);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("yetki tanımları silinemedi")))
        << shown.first().toStdString();
    EXPECT_EQ(yetkiSatiri(ayse), 2);
    EXPECT_EQ(erisim(ayse), QStringLiteral("||0")) << "the first statement stands, as the message says";
}

TEST_F(Yetki, WithNoStaffRowNothingIsSent)
{
    personel().setFilter(QStringLiteral("AD_SOYAD = 'Kimse'"));
    personel().setFiltered(true);
    ASSERT_TRUE(personel().isEmpty());
    ana().menYetkiYokClick();
    EXPECT_EQ(messages(), QStringList{Verilemedi});
    EXPECT_EQ(erisim(1), QStringLiteral("Vey|1|1"));
    ana().menYetkiVerClick();
    EXPECT_EQ(messages().size(), 2) << "granting says there is nobody to grant to";
    personel().setFiltered(false);
}

TEST_F(Yetki, GrantedAccessLogsIn)
{
    personeleGit(QStringLiteral("Emre Çelik"));
    const int emre = id();
    yetkiVer(QStringLiteral("  Emre "), QStringLiteral("Gizli 1"), QStringLiteral("Gizli 1"), true);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ana().VeyMsg->history(),
              QList<Alert>{Alert(QStringLiteral("Kullanıcı Yetki İşlemi"),
                                 QStringLiteral("\"Emre Çelik\" için Kullanıcı Yetkisi Verildi."))});
    EXPECT_EQ(erisim(emre), QStringLiteral("Emre|Gizli 1|1"));
    EXPECT_EQ(personel().fieldByName(QStringLiteral("KULLANICI_ADI")).asString(), QStringLiteral("Emre"));

    TNorvaleKullanici login;
    login.setBaglanti(&program.dmGenel->con);
    login.GirisBilgileri().KullaniciAdi = QStringLiteral("emre");
    login.GirisBilgileri().Sifresi = QStringLiteral("Gizli 1");
    ASSERT_NO_THROW(login.setGiris(true)) << MessageBox::shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(login.Giris());
    EXPECT_EQ(login.KullaniciBilgileri().Id, emre);
    EXPECT_EQ(login.KullaniciBilgileri().YoneticiYetki, 1);
    EXPECT_EQ(
        TfrmAna::DurumMetni(login.KullaniciBilgileri().AdiSoyadi, login.KullaniciBilgileri().YoneticiYetki),
        TfrmAna::DurumMetni(QStringLiteral("Emre Çelik"), 1));

    // Withdrawn again, the same name and password no longer get in.
    ana().menYetkiYokClick();
    TNorvaleKullanici sonra;
    sonra.setBaglanti(&program.dmGenel->con);
    sonra.GirisBilgileri().KullaniciAdi = QStringLiteral("emre");
    sonra.GirisBilgileri().Sifresi = QStringLiteral("Gizli 1");
    EXPECT_THROW(sonra.setGiris(true), ProcessEnded);
}

struct RedCase
{
    const char *name;
    const char *user;
    const char *password;
    const char *repeat;
    const char *messageStart;
};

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
    const QString once = erisim(emre);
    bool acikKaldi = false;
    yetkiVer(QString::fromUtf8(c.user), QString::fromUtf8(c.password), QString::fromUtf8(c.repeat), false,
             &acikKaldi);
    EXPECT_TRUE(acikKaldi);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QString::fromUtf8(c.messageStart)))
        << messages().first().toStdString();
    EXPECT_EQ(erisim(emre), once);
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

TEST_F(Yetki, KeepingOnesOwnNameIsNoClash)
{
    personeleGit(QStringLiteral("Ayşe Demir"));
    const int ayse = id();
    yetkiVer(QStringLiteral("ayse"), QStringLiteral("yeni"), QStringLiteral("yeni"), false);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(erisim(ayse), QStringLiteral("ayse|yeni|0"));
}

} // namespace
