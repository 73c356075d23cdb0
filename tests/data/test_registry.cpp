// The settings store: text values under the program key of the current user.
#include "data/kvVeyRegistry.h"
#include "support/TestDatabase.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

using namespace kvVeyRegistry;
constexpr RegistryRoot Root = RegistryRoot::CurrentUser;

TEST(Registry, FirstReadGivesTheDefaultAndLeavesAnEmptyKey)
{
    TestSettingsStore store;
    EXPECT_FALSE(RegistryAnahtarVarMi(Root, ProgramAnahtari));
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, VarMi, QString()), QString());
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, Sunucu, QStringLiteral("varsayılan")), QStringLiteral("varsayılan"));
    EXPECT_TRUE(RegistryAnahtarVarMi(Root, ProgramAnahtari));
}

TEST(Registry, ValuesAreKeptAsTypedText)
{
    TestSettingsStore store;
    const QStringList values{QStringLiteral("1"), QStringLiteral("SYSDBA"), QStringLiteral(" "),
                             QStringLiteral("192.168.1.10/3050"), QStringLiteral("D:\\Data\\Veri Tabanı.fdb")};
    const QStringList names{VarMi, KullaniciAdi, Sifre, Sunucu, VeriTabaniYolu};
    for (int i = 0; i < names.size(); ++i)
        RegistryYaz(Root, ProgramAnahtari, names[i], values[i]);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, names[i], QStringLiteral("yok")), values[i]) << names[i].toStdString();
}

TEST(Registry, AMissingPasswordReadsAsEmptyText)
{
    TestSettingsStore store;
    RegistryYaz(Root, ProgramAnahtari, VarMi, QStringLiteral("1"));
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, Sifre, QString()), QString());
}

TEST(Registry, RemovingTheProgramKeyTakesTheBarLayoutWithIt)
{
    TestSettingsStore store;
    RegistryYaz(Root, ProgramAnahtari, VarMi, QStringLiteral("1"));
    RegistryYaz(Root, AyarlarBarAnahtari, QStringLiteral("Sekme1"), QStringLiteral("görünür"));
    EXPECT_TRUE(RegistryAnahtarVarMi(Root, AyarlarBarAnahtari));
    EXPECT_EQ(RegistryOku(Root, AyarlarBarAnahtari, QStringLiteral("Sekme1"), QString()), QStringLiteral("görünür"));
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, QStringLiteral("Sekme1"), QString()), QString())
        << "a subkey's values are not values of the program key";

    RegistryAnahtarSil(Root, ProgramAnahtari);
    EXPECT_FALSE(RegistryAnahtarVarMi(Root, ProgramAnahtari));
    EXPECT_FALSE(RegistryAnahtarVarMi(Root, AyarlarBarAnahtari));
    EXPECT_EQ(RegistryOku(Root, AyarlarBarAnahtari, QStringLiteral("Sekme1"), QString()), QString());
}

TEST(Registry, ARefusedWriteIsReportedNotSwallowed)
{
    TestSettingsStore store;
    // A folder below a plain file cannot be created, even by root.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null/ayarlar"));
    EXPECT_THROW(RegistryYaz(Root, ProgramAnahtari, VarMi, QStringLiteral("1")), RegistryError);
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, VarMi, QString()), QString());
}

} // namespace
