// The settings store: text values under the program key of the current user.
#include "data/kvVeyRegistry.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

using namespace kvVeyRegistry;
constexpr RegistryRoot Root = RegistryRoot::CurrentUser;

TEST(Registry, FirstReadGivesTheDefaultAndLeavesAnEmptyKey)
{
    TestSettingsStore store;
    EXPECT_FALSE(RegistryAnahtarVarMi(Root, ProgramAnahtari));
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, VarMi, QString()), QString());
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, Sunucu, QStringLiteral("varsayılan")), QStringLiteral("varsayılan"));
    // A read of a missing value is enough to create the program key: before it the existence check
    // is false, after it true, so that check cannot tell whether anything was ever written.
    EXPECT_TRUE(RegistryAnahtarVarMi(Root, ProgramAnahtari));
}

// Each value must read back exactly as written, including a single blank, text with dots and a
// slash, and a backslash path with a space and non-ASCII letters; the "yok" default shows whether
// a value was found or fell back.
TEST(Registry, ValuesAreKeptAsTypedText)
{
    TestSettingsStore store;
    const QStringList values{QStringLiteral("1"), QStringLiteral("SYSDBA"), QStringLiteral(" "),
                             QStringLiteral("192.168.1.10/3050"), QStringLiteral("D:\\Data\\Veri Tabanı.fdb")};
    // Names and values are paired by index, so both lists must keep the same length and order; the
    // name streamed on failure shows which pair broke.
    const QStringList names{VarMi, KullaniciAdi, Sifre, Sunucu, VeriTabaniYolu};
    for (int i = 0; i < names.size(); ++i)
        RegistryYaz(Root, ProgramAnahtari, names[i], values[i]);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, names[i], QStringLiteral("yok")), values[i]) << names[i].toStdString();
}

// Writing one value creates no others: Sifre was never written and reads as the empty default,
// even though the key now exists.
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
    // Reading the subkey's value name through the program key finds nothing, so values belong to
    // their own key and are not visible from the parent.
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, QStringLiteral("Sekme1"), QString()), QString())
        << "a subkey's values are not values of the program key";

    // Deleting the program key also deletes everything below it: the key, its bar-layout subkey
    // and that subkey's value all disappear, and the read falls back to the default.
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
    // The refused save must come out of RegistryYaz as a RegistryError instead of a normal return,
    // and the read after it shows that no value became visible.
    EXPECT_THROW(RegistryYaz(Root, ProgramAnahtari, VarMi, QStringLiteral("1")), RegistryError);
    EXPECT_EQ(RegistryOku(Root, ProgramAnahtari, VarMi, QString()), QString());
}

#ifndef Q_OS_WIN
// The file holds the database password: whatever wrote it last, it stays owner-only.
struct DosyaModuCase
{
    // The label that PrintTo shows and the instantiation uses as the test name, so it has to be
    // unique and a valid gtest name.
    const char *name;
    // Runs the registry calls that create or rewrite the settings file before its mode is checked.
    std::function<void()> islem;
};

void PrintTo(const DosyaModuCase &c, std::ostream *os)
{
    *os << c.name;
}

class SettingsFileMode : public ::testing::TestWithParam<DosyaModuCase>
{
};

// Asks QSettings for the native user-scope file under the same two names, so the test checks the
// right file only while these names match the ones the registry layer writes under.
QString settingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VEY"),
                     QStringLiteral("MirvenTeknik"))
        .fileName();
}

TEST_P(SettingsFileMode, IsOwnerOnly)
{
    TestSettingsStore store;
    GetParam().islem();
    const QString path = settingsFile();
    // A path outside the store folder means the redirect did not apply, and the test would inspect
    // a real user's file, so this is a hard stop.
    ASSERT_TRUE(path.startsWith(store.folder())) << path.toStdString();
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // The 0777 mask keeps only the permission bits. A file left at 0644 by herkeseAc prints as 644
    // in octal and fails here, while 0600 passes.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << std::oct << (info.st_mode & 0777);
}

// Widens the existing file to owner read/write plus group and other read, so a case can check that
// the next registry operation narrows it back.
void herkeseAc()
{
    // The mode an earlier version left: readable by everyone.
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

void oncedenAcikDosya()
{
    const QString path = settingsFile();
    // The store folder may not yet hold the directory the settings file goes in; without mkpath
    // the open fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes the file directly, without the registry layer, so the following RegistryYaz meets a
    // file it did not create.
    file.write("[General]\nVarMi=1\n");
    file.close();
    herkeseAc();
}

INSTANTIATE_TEST_SUITE_P(
    Yollar, SettingsFileMode,
    ::testing::Values(
        DosyaModuCase{"FirstRead", [] { RegistryOku(Root, ProgramAnahtari, VarMi, QString()); }},
        DosyaModuCase{"FirstWrite",
                      [] { RegistryYaz(Root, ProgramAnahtari, Sifre, QStringLiteral("gizli")); }},
        DosyaModuCase{"EveryWrite",
                      [] {
                          // Five writes in a row check that the mode holds through repeated
                          // rewrites, not only on the first save.
                          for (const QString &name : {VarMi, KullaniciAdi, Sifre, Sunucu, VeriTabaniYolu})
                              RegistryYaz(Root, ProgramAnahtari, name, QStringLiteral("değer"));
                      }},
        DosyaModuCase{"WriteOverAnOlderOpenFile",
                      [] {
                          oncedenAcikDosya();
                          RegistryYaz(Root, ProgramAnahtari, Sifre, QStringLiteral("gizli"));
                      }},
        DosyaModuCase{"BarLayoutRemoved",
                      [] {
                          RegistryYaz(Root, ProgramAnahtari, Sifre, QStringLiteral("gizli"));
                          RegistryYaz(Root, AyarlarBarAnahtari, QStringLiteral("Sekme1"), QString());
                          // The file is opened up only after both writes, so only the subkey
                          // removal on the next line can bring it back to 0600.
                          herkeseAc();
                          RegistryAnahtarSil(Root, AyarlarBarAnahtari);
                      }}),
    [](const ::testing::TestParamInfo<DosyaModuCase> &info) { return std::string(info.param.name); });
#endif

} // namespace
