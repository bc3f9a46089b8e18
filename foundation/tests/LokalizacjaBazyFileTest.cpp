/*
 * Tests the file that says where the database lies: how its name is derived, what missing or
 * malformed values turn into, the exact text that is saved, the copy of the location in the
 * registry, and the backup beside the file. A test works on a path in its own temporary folder,
 * sets values, calls Save, and then looks at the disk or loads them into an object again. Setters
 * change the object alone; the disk changes with Save and the backup methods, and the object
 * follows the disk again after Load.
 */
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Registry.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

class LokalizacjaBazyFileTest : public ::testing::Test {
protected:
    // The registry stand-in lives in the user's configuration folder: keep the real one out of reach.
    void SetUp() override
    {
        // Kept apart from the value, because qgetenv gives an empty array both for a variable that
        // is unset and for one that is empty.
        FHadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        FConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.Path()));
    }

    // The variable belongs to the whole process, so later tests would otherwise look into a folder
    // that is gone.
    void TearDown() override
    {
        if (FHadConfigHome)
            qputenv("XDG_CONFIG_HOME", FConfigHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString Path() const { return FDir.File(QStringLiteral("baza.set")); }

    // A file that cannot be opened reads as empty text, so callers that care about existence check
    // it separately.
    QString ReadFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Defaults are built from the folder of the running program, here the test program, and not
    // from the folder of the settings file.
    static QString BesideExecutable(const QString& name)
    {
        return QCoreApplication::applicationDirPath() + u'/' + name;
    }

    vhtest::TempDir FDir;
    vhtest::TempDir FConfig;
    bool FHadConfigHome = false;
    QByteArray FConfigHome;
};

TEST_F(LokalizacjaBazyFileTest, FileNameFollowsTheProgramName)
{
    // Some program names keep their own settings file, in either letter case; others share
    // baza.set. The extension is dropped from the file name alone: the dot in the folder erp.1
    // stays.
    const struct {
        QString Executable;
        QString File;
    } cases[] = {
        {QStringLiteral("/opt/erp/TalvoRBApi"), QStringLiteral("/opt/erp/TalvoRBApi.set")},
        {QStringLiteral("/opt/erp/Program"), QStringLiteral("/opt/erp/baza.set")},
        {QStringLiteral("/opt/erp/talvorbtest"), QStringLiteral("/opt/erp/talvorbtest.set")},
        {QStringLiteral("/opt/erp/TalvoRBApi.exe"), QStringLiteral("/opt/erp/TalvoRBApi.set")},
        {QStringLiteral("/opt/erp.1/Program.bin"), QStringLiteral("/opt/erp.1/baza.set")},
        {QStringLiteral("/opt/TALVO/TalvoRB"), QStringLiteral("/opt/TALVO/TalvoRB.set")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLokalizacjaBazyFile::DefaultFilePath(c.Executable), c.File) << c.Executable.toStdString();

    // Without a path the name comes from the running test program, which is not among the names
    // with a file of their own.
    const TLokalizacjaBazyFile own;
    EXPECT_EQ(own.FilePath(), BesideExecutable(QStringLiteral("baza.set")));
    EXPECT_EQ(own.FileName(), QStringLiteral("baza.set"));
    const TLokalizacjaBazyFile given(Path());
    EXPECT_EQ(given.FilePath(), Path());
}

TEST_F(LokalizacjaBazyFileTest, MissingFileReadsAsDefaultsAndStaysMissing)
{
    TLokalizacjaBazyFile file(Path());
    file.Load();
    EXPECT_TRUE(file.RemoteSerwer());
    EXPECT_EQ(file.SerwerName(), QStringLiteral("localhost"));
    EXPECT_EQ(file.ProtocolName(), npTCP);
    EXPECT_EQ(file.DatabaseDir(), BesideExecutable(QStringLiteral("BAZA")));
    EXPECT_EQ(file.SharedDir(), BesideExecutable(QStringLiteral("SHARED")));
    EXPECT_EQ(file.ProfileDir(), BesideExecutable(QStringLiteral("SHARED")));
    EXPECT_EQ(file.DatabaseFileExt(), QStringLiteral(".gdb"));
    // Loading must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(LokalizacjaBazyFileTest, EmptyAndMalformedValuesTakeTheirDefaults)
{
    // "tak" is no number, so REMOTE falls back to true, and "x" falls back to npTCP.
    FDir.Write(QStringLiteral("baza.set"), "[MAIN]\nREMOTE=tak\nSERWER_NAME=\nPROTOCOL_NAME=x\nDATABASE_DIR=\n"
                                           "SHARED_DIR=/srv/shared\nPROFIL_DIR=\nDATABASE_FILE_EXT=\n");
    TLokalizacjaBazyFile file(Path());
    file.Load();
    EXPECT_TRUE(file.RemoteSerwer());
    // Only an absent server name is "localhost".
    EXPECT_EQ(file.SerwerName(), QString());
    EXPECT_EQ(file.ProtocolName(), npTCP);
    EXPECT_EQ(file.DatabaseDir(), BesideExecutable(QStringLiteral("BAZA")));
    EXPECT_EQ(file.SharedDir(), QStringLiteral("/srv/shared"));
    // An empty profile folder follows the shared folder that was given, not the built-in default.
    EXPECT_EQ(file.ProfileDir(), QStringLiteral("/srv/shared"));
    EXPECT_EQ(file.DatabaseFileExt(), QStringLiteral(".gdb"));

    // Section and key names are found in lower case too. The same object is loaded again, so the
    // profile folder also shows that nothing of the earlier SHARED_DIR is left behind.
    FDir.Write(QStringLiteral("baza.set"), "[main]\nremote=0\nPROFIL_DIR=\n");
    file.Load();
    EXPECT_FALSE(file.RemoteSerwer());
    EXPECT_EQ(file.ProfileDir(), BesideExecutable(QStringLiteral("SHARED")));
}

TEST_F(LokalizacjaBazyFileTest, AFileThatCannotBeReadIsReportedNotReadAsDefaults)
{
    // A folder where the file should be: it exists, yet no file can be read from it.
    ASSERT_TRUE(QDir(FDir.Path()).mkdir(QStringLiteral("baza.set")));
    QStringList shown;
    // Takes the message in place of the window, which would otherwise have to be answered.
    TMessageRedirect redirect{true, [&shown](const QString& text) { shown << text; }};
    MessageRedirect = &redirect;
    TLokalizacjaBazyFile file(Path());
    // Set beforehand to show that a failed Load leaves the values of the object alone.
    file.SetSerwerName(QStringLiteral("nietknięty"));
    EXPECT_THROW(file.Load(), EAbort);
    // Reset before the first ASSERT: the redirect is a local variable and this fixture's TearDown
    // does not clear the pointer.
    MessageRedirect = nullptr;

    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Błąd czytania ustawień dostępu do bazy danych.\r"
                                                        "Nie można odczytać pliku ") + Path()))
        << shown.first().toStdString();
    EXPECT_EQ(file.SerwerName(), QStringLiteral("nietknięty"));
}

TEST_F(LokalizacjaBazyFileTest, SavedValuesReadBackInTheirOrder)
{
    TLokalizacjaBazyFile written(Path());
    // The values differ from the defaults, so a field that was not saved or not read would show
    // up.
    written.SetRemoteSerwer(false);
    written.SetSerwerName(QStringLiteral("serwer-fb"));
    written.SetProtocolName(npSPX);
    written.SetDatabaseDir(QStringLiteral("/srv/bazy ERP"));
    written.SetSharedDir(QStringLiteral("/srv/wspólne"));
    written.SetProfileDir(QStringLiteral("/srv/profile"));
    written.SetDatabaseFileExt(QStringLiteral(".fdb"));
    written.Save();

    // Blank lines are skipped, but the order of the keys counts. The flag is written as 0 and
    // npSPX as its number, 2.
    EXPECT_EQ(ReadFile(Path()).split(u'\n', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("[MAIN]"), QStringLiteral("REMOTE=0"), QStringLiteral("SERWER_NAME=serwer-fb"),
                           QStringLiteral("PROTOCOL_NAME=2"), QStringLiteral("DATABASE_DIR=/srv/bazy ERP"),
                           QStringLiteral("SHARED_DIR=/srv/wspólne"), QStringLiteral("PROFIL_DIR=/srv/profile"),
                           QStringLiteral("DATABASE_FILE_EXT=.fdb")}));

    TLokalizacjaBazyFile read(Path());
    read.Load();
    EXPECT_FALSE(read.RemoteSerwer());
    EXPECT_EQ(read.SerwerName(), QStringLiteral("serwer-fb"));
    EXPECT_EQ(read.ProtocolName(), npSPX);
    EXPECT_EQ(read.DatabaseDir(), QStringLiteral("/srv/bazy ERP"));
    EXPECT_EQ(read.SharedDir(), QStringLiteral("/srv/wspólne"));
    EXPECT_EQ(read.ProfileDir(), QStringLiteral("/srv/profile"));
    EXPECT_EQ(read.DatabaseFileExt(), QStringLiteral(".fdb"));
}

TEST_F(LokalizacjaBazyFileTest, RegistryGetsTheLocationOnlyWhenTheKeyExists)
{
    TLokalizacjaBazyFile file(Path());
    file.SetRemoteSerwer(true);
    file.SetSerwerName(QStringLiteral("fb"));
    file.SetDatabaseDir(QStringLiteral("/srv/baza"));
    file.Save();
    // The first Save must not create the key itself; the location is written once somebody else
    // has created it.
    EXPECT_FALSE(TRegistry().KeyExists(QStringLiteral("\\Software\\Kelmar")));

    ASSERT_TRUE(TRegistry().CreateKey(QStringLiteral("\\Software\\Kelmar")));
    const struct {
        bool Remote;
        TIBNetProtocol Protocol;
        QString Location;
    } cases[] = {
        {true, npTCP, QStringLiteral("fb:/srv/baza")},
        {true, npNamedPipes, QStringLiteral("\\\\fb\\/srv/baza")},
        {true, npSPX, QStringLiteral("fb@/srv/baza")},
        {true, static_cast<TIBNetProtocol>(7), QString()},
        {false, npSPX, QStringLiteral("/srv/baza")},
    };
    for (const auto& c : cases) {
        file.SetRemoteSerwer(c.Remote);
        file.SetProtocolName(c.Protocol);
        file.Save();
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Kelmar"), false));
        // Checked on its own, because the unknown protocol writes an empty text and reading that
        // does not prove that a value is there.
        EXPECT_TRUE(registry.ValueExists(QStringLiteral("sciezka_baza")));
        EXPECT_EQ(registry.ReadString(QStringLiteral("sciezka_baza")), c.Location) << int(c.Protocol);
    }
}

TEST_F(LokalizacjaBazyFileTest, BackupCopyRestoresTheSavedSettings)
{
    TLokalizacjaBazyFile file(Path());
    file.SetSerwerName(QStringLiteral("pierwszy"));
    file.Save();
    file.MakeBackup();
    // The copy lies beside the settings under the same name with a tilde added.
    EXPECT_EQ(ReadFile(Path() + u'~'), ReadFile(Path()));

    file.SetSerwerName(QStringLiteral("drugi"));
    file.Save();
    // A second backup replaces the first.
    file.MakeBackup();
    EXPECT_TRUE(ReadFile(Path() + u'~').contains(QStringLiteral("drugi")));

    file.SetSerwerName(QStringLiteral("trzeci"));
    file.Save();
    // Restoring uses the copy up and changes the file alone, hence the Load before the name is
    // compared.
    file.RestoreFromBackup();
    EXPECT_FALSE(QFile::exists(Path() + u'~'));
    file.Load();
    EXPECT_EQ(file.SerwerName(), QStringLiteral("drugi"));

    // Without a copy nothing changes.
    const QString before = ReadFile(Path());
    // No copy is left after the restore above, so this call has to leave the file untouched.
    file.RestoreFromBackup();
    EXPECT_EQ(ReadFile(Path()), before);
    file.Load();
    EXPECT_EQ(file.SerwerName(), QStringLiteral("drugi"));

    file.MakeBackup();
    file.DeleteBackup();
    EXPECT_FALSE(QFile::exists(Path() + u'~'));
}

// The copy is as readable as the settings it copies, whatever the umask.
TEST_F(LokalizacjaBazyFileTest, TheBackupCopyHasTheModeOfTheSettings)
{
    TLokalizacjaBazyFile file(Path());
    file.SetSerwerName(QStringLiteral("serwer"));
    file.Save();
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0640), 0);
    // Under this mask a plainly created file would get 0644, so 0640 can only come from the
    // settings. The old mask is put back before the checks because it applies to the whole
    // process.
    const mode_t umaska = ::umask(022);
    file.MakeBackup();
    ::umask(umaska);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path() + u'~').constData(), &st), 0);
    // The mask cuts off the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A copy the disk cannot hold is refused saying why; the earlier copy stays whole.
TEST_F(LokalizacjaBazyFileTest, ABackupTheDiskCannotHoldLeavesTheEarlierOneWhole)
{
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    const QString path = disk.File(QStringLiteral("baza.set"));
    TLokalizacjaBazyFile file(path);
    file.SetSerwerName(QStringLiteral("pierwszy"));
    file.Save();
    file.MakeBackup();
    const QString earlier = ReadFile(path + u'~');
    // Makes the new settings far longer than the copy made before.
    file.SetSerwerName(QStringLiteral("drugi") + QString(3000, u'x'));
    file.Save();
    // Filled after Save, so that the settings are written and the backup is what runs out of
    // space.
    disk.Fill();
    try {
        file.MakeBackup();
        ADD_FAILURE() << "a full disk was not reported";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("brak miejsca na dysku."))) << e.Message().toStdString();
    }
    EXPECT_EQ(ReadFile(path + u'~'), earlier);
    // Just the settings and the earlier copy remain; a half-written file must not be left on the
    // disk.
    EXPECT_EQ(disk.Entries(), (QStringList{QStringLiteral("baza.set"), QStringLiteral("baza.set~")}));
}

} // namespace
