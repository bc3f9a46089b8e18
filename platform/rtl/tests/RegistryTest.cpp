/*
 * Exercises TRegistry against a real file, Kelmar.conf, kept in a temporary folder. The fixture
 * redirects XDG_CONFIG_HOME before a test body runs and restores it afterwards, so the TRegistry
 * objects made in a body start from an empty store. The tests go from creating and opening keys to
 * writing, reading and deleting values, and end with the paths and names that the store refuses.
 * Writing needs an open key, and names match whatever their case.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/Registry.h"
#include "testing/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Points the user's configuration folder at a temporary folder for the life of the test.
class RegistryTest : public ::testing::Test {
protected:
    // The flag is kept beside the value because qgetenv returns an empty array both for an unset
    // variable and for an empty one.
    RegistryTest() : FSaved(qgetenv("XDG_CONFIG_HOME")), FHadValue(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", FConfig.Path().toLocal8Bit());
    }
    // FConfig is destroyed after this body, so the variable stops naming the folder before that
    // member goes.
    ~RegistryTest() override
    {
        if (FHadValue)
            qputenv("XDG_CONFIG_HOME", FSaved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    vhtest::TempDir FConfig;

private:
    QByteArray FSaved;
    bool FHadValue;
};

} // namespace

TEST_F(RegistryTest, KelmarKeyExistsOnlyOnceCreated)
{
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("\\Software\\Kelmar"));
    // With false as second argument a missing key is not made: no path becomes current and no file
    // appears on disk.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Kelmar", false));
    EXPECT_EQ(reg.CurrentPath(), "");
    EXPECT_FALSE(QFile::exists(FConfig.File("Kelmar.conf")));

    EXPECT_TRUE(reg.CreateKey("\\Software\\Kelmar"));
    EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\kelmar\\"));
    EXPECT_TRUE(QFile::exists(FConfig.File("Kelmar.conf")));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Kelmar", false));
    EXPECT_EQ(reg.CurrentPath(), "\\Software\\Kelmar");
    EXPECT_FALSE(reg.ValueExists("sciezka_baza"));
    EXPECT_EQ(reg.ReadString("sciezka_baza"), "");
}

TEST_F(RegistryTest, ValuesAreStoredAndReadWithoutRegardToCase)
{
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software\\Kelmar", true));
    writer.WriteString("sciezka_baza", QStringLiteral("\\\\SRV\\D:\\DANE"));
    writer.WriteString("Opis", QStringLiteral("Zażółć"));
    writer.CloseKey();

    // A second object finds what the first one wrote, so the values live in the store and not in
    // the writer.
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("\\software\\KELMAR", false));
    EXPECT_TRUE(reader.ValueExists("SCIEZKA_BAZA"));
    EXPECT_EQ(reader.ReadString("Sciezka_Baza"), "\\\\SRV\\D:\\DANE");
    EXPECT_EQ(reader.ReadString("opis"), QStringLiteral("Zażółć"));
    // Writing under another spelling replaces the value; no second entry appears beside "Opis".
    reader.WriteString("OPIS", "nowy");
    EXPECT_EQ(reader.ReadString("Opis"), "nowy");

    EXPECT_TRUE(reader.DeleteValue("sciezka_baza"));
    EXPECT_FALSE(reader.DeleteValue("sciezka_baza"));
    EXPECT_TRUE(reader.DeleteValue("opis"));
    EXPECT_FALSE(reader.ValueExists("sciezka_baza"));
    // The key outlives its last value.
    EXPECT_TRUE(reader.KeyExists("\\Software\\Kelmar"));
}

TEST_F(RegistryTest, SubkeysRelativeAndAbsolute)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Kelmar", true));
    EXPECT_FALSE(reg.OpenKey("Programy\\Raporty", false));
    // Without a leading backslash the path is resolved against the open key, and the missing
    // parent Programy is made along with Raporty.
    ASSERT_TRUE(reg.OpenKey("Programy\\Raporty", true));
    EXPECT_EQ(reg.CurrentPath(), "\\Software\\Kelmar\\Programy\\Raporty");
    EXPECT_TRUE(reg.KeyExists("\\Software\\Kelmar\\PROGRAMY"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\Kelmar\\programy\\raporty"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Kelmar\\Inne"));
    reg.CloseKey();
    // After CloseKey the same kind of path starts at the root. CurrentPath gives the spelling used
    // at creation, "Programy", not the one asked for here.
    ASSERT_TRUE(reg.OpenKey("Software\\Kelmar\\PROGRAMY", false));
    EXPECT_EQ(reg.CurrentPath(), "\\Software\\Kelmar\\Programy");
}

TEST_F(RegistryTest, KeysOutsideTheStoreDoNotExist)
{
    TRegistry reg;
    const QString firebird = "\\Software\\Firebird Project\\Firebird Server\\Instances";
    EXPECT_FALSE(reg.KeyExists(firebird));
    EXPECT_FALSE(reg.OpenKey(firebird, true));
    EXPECT_FALSE(reg.CreateKey("\\Software"));
    EXPECT_FALSE(reg.CreateKey("\\Software\\Kelmar/x"));
    // Both the open and the creations above failed, so no key is open and the write throws.
    EXPECT_THROW(reg.WriteString("a", "b"), EInOutError);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Kelmar", true));
    // Even with a key open, the name ".key" and the empty name are refused.
    EXPECT_THROW(reg.WriteString(".key", "b"), EInOutError);
    EXPECT_THROW(reg.WriteString("", "b"), EInOutError);
}
