#include "archive/paker/Paker.h"

#include "archive/paker/PakVolumes.h"

#include "foundation/messages/uKomunikatyQOR.h"
#include "archive/tests/ArchiveTestFiles.h"
#include "testing/ChildProcess.h"
#include "testing/SmallDisk.h"
#include "testing/ToolRun.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using arctest::ReadFile;
using arctest::WriteFile;

QByteArray RandomBytes(int size, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray out(size, '\0');
    for (auto& b : out)
        b = char(gen());
    return out;
}

// Takes every message text and answers questions from a preset list.
class PakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Redirect.Active = true;
        Redirect.TextReceiver = [this](const QString& text) { Messages << text; };
        MessageRedirect = &Redirect;
        Tpaker::SetProgramDir(dir.path());
    }
    void TearDown() override
    {
        MessageRedirect = nullptr;
        PresetAnswers.clear();
        Tpaker::SetProgramDir(QString());
    }
    QString P(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TMessageRedirect Redirect;
    QStringList Messages;
};

TEST_F(PakerTest, EmptyFileArchivesAsTheKnownBytes)
{
    WriteFile(P("src/a.txt"), {});
    QFile file(P("src/a.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    file.close();
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    QDir().mkpath(P("out"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("out/a")));
    QByteArray expected("V#H#R@101@");
    expected += QByteArray::fromHex("0000000005000000");
    expected += "a.txt";
    expected += QByteArray::fromHex("ECB00000010080" "0000");
    EXPECT_EQ(ReadFile(P("out/a.VHP")), expected);
}

TEST_F(PakerTest, TreesRoundTripWithAndWithoutVolumes)
{
    WriteFile(P("src/empty.bin"), {});
    WriteFile(P("src/full.bin"), QByteArray(32768, 'z'));
    WriteFile(P("src/sub/random.bin"), RandomBytes(100000, 1));
    WriteFile(P("src/sub/deeper/text.txt"), QByteArray("zażółć gęślą jaźń ").repeated(4000));
    for (const QString& options : {QStringLiteral("+r-w"), QStringLiteral("+r-w+v40")}) {
        SCOPED_TRACE(options.toStdString());
        QDir(P("out")).removeRecursively();
        QDir(P("restored")).removeRecursively();
        QDir().mkpath(P("out"));
        Tpaker paker;
        paker.SetRootDir(P("src") + u'/');
        ASSERT_TRUE(paker.PakExecuteEx(options, P("src"), QStringLiteral("*.*"), P("out/tree.zip")));
        ASSERT_TRUE(paker.ErrorsList().isEmpty()) << paker.ErrorsList().join(u'\n').toStdString();
        ASSERT_TRUE(QFileInfo::exists(P("out/tree.VHP")));
        EXPECT_EQ(QFileInfo::exists(P("out/tree.v00")), options.contains(QStringLiteral("+v")));
        ASSERT_TRUE(paker.UnPakExecuteEx(QStringLiteral("+y-w"), P("out/tree.VHP"), P("restored"), QString()));
        for (const QString& name : {QStringLiteral("empty.bin"), QStringLiteral("full.bin"), QStringLiteral("sub/random.bin"),
                                    QStringLiteral("sub/deeper/text.txt")}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(QFileInfo::exists(P("restored/") + name));
            EXPECT_EQ(ReadFile(P("restored/") + name), ReadFile(P("src/") + name));
        }
        EXPECT_EQ(QFileInfo(P("restored/full.bin")).lastModified().time(), QTime(0, 0));
    }
}

// A file the user may not read is left out saying why in Polish, never in the system's English; the message
// shows as the packer's error.
TEST_F(PakerTest, AFileTheUserMayNotReadIsLeftOutSayingWhyInPolish)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file is made by root only";
    WriteFile(P("src/obcy.txt"), QByteArray("tajne"));
    QDir().mkpath(P("out"));
    for (const char* folder : {"", "src", "out"})
        ASSERT_EQ(::chmod(QFile::encodeName(P(QString::fromLatin1(folder))).constData(), *folder == 'o' ? 0777 : 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(P("src/obcy.txt")).constData(), 0600), 0);
    const QString errors = vhtest::AsOtherUser([this] {
        Tpaker paker;
        paker.SetRootDir(P("src/"));
        static_cast<void>(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("out/a")));
        return (paker.ErrorsList() + Messages).join(u'\n');
    });
    EXPECT_TRUE(errors.contains(QStringLiteral("Pominięto plik : \"%1\". brak uprawnień do odczytu").arg(P("src/obcy.txt"))))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Permission denied"))) << errors.toStdString();
    QDir(P("out")).removeRecursively();
}

TEST_F(PakerTest, VolumesOf100000BytesCutTheArchiveExactly)
{
    // Random blocks are stored copied, so the archive is 10 + 17 + 7 x 32771 + (2 + 20571 + 1) + 2 bytes.
    WriteFile(P("src/r.bin"), RandomBytes(7 * 32768 + 20571, 9));
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+v100"), P("src"), QStringLiteral("*.*"), P("x.VHP")));
    EXPECT_EQ(QFileInfo(P("x.VHP")).size(), 100000);
    EXPECT_EQ(QFileInfo(P("x.v00")).size(), 100000);
    EXPECT_EQ(QFileInfo(P("x.v01")).size(), 50000);
    EXPECT_TRUE(paker.PakFile().endsWith(QStringLiteral("x.v01")));
    EXPECT_EQ(paker.ArchiveSize(), 250000);
    // The reader finds the volumes whatever the case of their names.
    ASSERT_TRUE(QFile::rename(P("x.v00"), P("x.V00")));
    ASSERT_TRUE(paker.UnPakExecuteEx(QStringLiteral("-w"), P("x.VHP"), P("restored"), QString()));
    EXPECT_EQ(ReadFile(P("restored/r.bin")), ReadFile(P("src/r.bin")));
}

TEST_F(PakerTest, OptionsAndNames)
{
    WriteFile(P("src/f.txt"), "abc");
    Tpaker paker;
    PresetAnswers = {TKomButtonType::kNie};
    EXPECT_FALSE(paker.PakExecuteEx(QStringLiteral("+v12x"), P("src"), QStringLiteral("*.*"), P("v")));
    EXPECT_FALSE(QFileInfo::exists(P("v.VHP")));
    PresetAnswers = {TKomButtonType::kNie};
    EXPECT_FALSE(paker.PakExecuteEx(QStringLiteral("+v100-w"), P("src"), QStringLiteral("*.*"), P("v")));
    EXPECT_FALSE(QFileInfo::exists(P("v.VHP")));
    // Unanswered, the question takes its default yes: the standard size.
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+v12x"), P("src"), QStringLiteral("*.*"), P("v")));
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages.last(), QStringLiteral("Ciag: 12x nie jest prawidłowym rozmiarem paczki. Przyjąć rozmiar standardowy 1,44MB ?"));
    EXPECT_EQ(paker.VolumeSize(), 1440000);
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("+v100;-w"), P("src"), QStringLiteral("*.*"), P("v")));
    EXPECT_EQ(paker.VolumeSize(), 100000);
    EXPECT_FALSE(paker.DisplayControlWindow());
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), QString()));
    EXPECT_TRUE(QFileInfo::exists(P("PACKED.VHP")));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+y"), P("src"), QStringLiteral("*.*"), P("PACKED.zip")));
    EXPECT_EQ(paker.PakFile(), P("PACKED.VHP"));
}

TEST_F(PakerTest, EmptyFileListIsReportedAndCreatesNothing)
{
    QDir().mkpath(P("none"));
    Tpaker paker;
    EXPECT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("none"), QStringLiteral("*.*"), P("e")));
    EXPECT_FALSE(QFileInfo::exists(P("e.VHP")));
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(Messages.last(), QStringLiteral("000 - Brak plików do utworzenia archiwum"));
    Tpaker quiet;
    quiet.SetDontCareEmptyArch(true);
    Messages.clear();
    EXPECT_TRUE(quiet.PakExecuteEx(QStringLiteral("-w"), P("none"), QStringLiteral("*.*"), P("e")));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PakerTest, ExistingFilesNeedOverwrite)
{
    WriteFile(P("src/f.txt"), "new");
    WriteFile(P("dst/f.txt"), "old");
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("a")));
    EXPECT_TRUE(paker.UnPakExecuteEx(QStringLiteral("-w"), P("a"), P("dst"), QString()));
    EXPECT_EQ(ReadFile(P("dst/f.txt")), "old");
    EXPECT_TRUE(!Messages.isEmpty() && Messages.last().contains(QStringLiteral("nie został zdekompresowany ponieważ istnieje plik o tej nazwie. Użyj \"+o\".")));
    EXPECT_TRUE(paker.UnPakExecuteEx(QStringLiteral("-w+o"), P("a"), P("dst"), QString()));
    EXPECT_EQ(ReadFile(P("dst/f.txt")), "new");
}

TEST_F(PakerTest, VersionsOfTheFormat)
{
    WriteFile(P("src/f.txt"), "hello");
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("a")));
    const QByteArray archive = ReadFile(P("a.VHP"));
    // Without the date field: the same archive less its 4 date bytes.
    QByteArray old = archive;
    old.replace(5, 5, "@100@");
    old.remove(10 + 4 + 4 + 5, 4);
    WriteFile(P("old.VHP"), old);
    EXPECT_TRUE(paker.UnPakExecuteEx(QStringLiteral("-w"), P("old"), P("o100"), QString()));
    EXPECT_EQ(ReadFile(P("o100/f.txt")), "hello");
    for (const char* version : {"@102@", "@099@"}) {
        QByteArray newer = archive;
        newer.replace(5, 5, version);
        WriteFile(P("new.VHP"), newer);
        EXPECT_FALSE(paker.UnPakExecuteEx(QStringLiteral("-w"), P("new"), P("n"), QString()));
        EXPECT_TRUE(!Messages.isEmpty() && Messages.last().contains(QStringLiteral("został skompresowany nowszą wersją programu kompresującego.")));
    }
}

TEST_F(PakerTest, StoredNamesThatLeaveTheFolderAreRefused)
{
    for (const QByteArray& name : {QByteArray("..\\evil.txt"), QByteArray("/tmp/evil.txt"), QByteArray("a\\..\\..\\e.txt"),
                                   QByteArray("C:\\e.txt")}) {
        SCOPED_TRACE(name.toStdString());
        QByteArray archive("V#H#R@101@");
        archive += QByteArray::fromHex("00000000");
        const int32_t length = int32_t(name.size());
        archive += QByteArray(reinterpret_cast<const char*>(&length), 4);
        archive += name;
        archive += QByteArray::fromHex("ECB00000010080" "0000");
        WriteFile(P("bad.VHP"), archive);
        Tpaker paker;
        EXPECT_TRUE(paker.UnPakExecuteEx(QStringLiteral("-w"), P("bad"), P("out/inner"), QString()));
        EXPECT_FALSE(QFileInfo::exists(P("out/evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(P("evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(P("e.txt")));
        EXPECT_TRUE(!Messages.isEmpty() && Messages.last().contains(QStringLiteral("niedozwolonej nazwie")));
    }
}

TEST_F(PakerTest, RandomlyDamagedArchivesFailCleanly)
{
    WriteFile(P("src/a.txt"), QByteArray("line of text, line of text\n").repeated(3000));
    WriteFile(P("src/b.bin"), RandomBytes(40000, 4));
    Tpaker paker;
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("a")));
    const QByteArray archive = ReadFile(P("a.VHP"));
    std::mt19937 gen(21);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = archive;
        if (round % 3 == 0)
            damaged.truncate(int(gen() % damaged.size()));
        for (int k = 0; k < 3 && !damaged.isEmpty(); ++k)
            damaged[int(gen() % damaged.size())] = char(gen());
        WriteFile(P("d.VHP"), damaged);
        QDir(P("dout")).removeRecursively();
        Tpaker reader;
        reader.UnPakExecuteEx(QStringLiteral("-w+o"), P("d"), P("dout"), QString());
    }
}

// A damaged archive unpacked with "+o" leaves the existing file as it was and no temporary file beside it.
TEST_F(PakerTest, ADamagedEntryLeavesTheExistingFileUntouched)
{
    const QByteArray fresh = RandomBytes(100000, 7);
    WriteFile(P("src/b.bin"), fresh);
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("a")));
    const QByteArray archive = ReadFile(P("a.VHP"));
    QByteArray corrupt = archive;
    // The second block's coded length: zero is no block.
    const int second = 10 + 4 + 4 + 5 + 4 + 2
        + int(uint8_t(archive[10 + 4 + 4 + 5 + 4]) | uint8_t(archive[10 + 4 + 4 + 5 + 4 + 1]) << 8);
    corrupt[second] = 0;
    corrupt[second + 1] = 0;
    const QByteArray old = RandomBytes(40000, 9);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"cut inside the entry", archive.left(archive.size() / 2)}, {"a damaged block", corrupt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(P("d.VHP"), c.bytes);
        QFile::remove(P("dst/b.bin"));
        WriteFile(P("dst/b.bin"), old);
        // Read-only as well: the attribute cleared for the entry comes back.
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
        ASSERT_TRUE(QFile::setPermissions(P("dst/b.bin"), readOnly));
        Tpaker reader;
        EXPECT_FALSE(reader.UnPakExecuteEx(QStringLiteral("-w+o"), P("d"), P("dst"), QString()));
        EXPECT_EQ(ReadFile(P("dst/b.bin")), old);
        EXPECT_EQ(QFile::permissions(P("dst/b.bin"))
                      & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  readOnly);
        EXPECT_EQ(QDir(P("dst")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.bin")});
    }
    EXPECT_TRUE(paker.UnPakExecuteEx(QStringLiteral("-w+o"), P("a"), P("dst"), QString()));
    EXPECT_EQ(ReadFile(P("dst/b.bin")), fresh);
    EXPECT_EQ(QDir(P("dst")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.bin")});
}

// "+o" replaces a read-only file of the user's own, also when the user is not the superuser (who may write
// any file): the run is a child process that gives up the superuser's rights before unpacking.
TEST_F(PakerTest, OverwritingReplacesTheUsersReadOnlyFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QByteArray fresh = RandomBytes(30000, 11);
            WriteFile(P("src/b.bin"), fresh);
            Tpaker paker;
            paker.SetRootDir(P("src/"));
            if (!paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("a")))
                std::exit(4);
            WriteFile(P("dst/b.bin"), "stara treść");
            QFile::setPermissions(P("dst/b.bin"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
            const uid_t nobody = 65534;
            // Everything the child leaves is its new user's, so that it removes its folder itself.
            QStringList paths{dir.path()};
            for (QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                 QDirIterator::Subdirectories);
                 it.hasNext();)
                paths << it.next();
            for (const QString& path : paths)
                if (::chown(QFile::encodeName(path).constData(), nobody, nobody) != 0)
                    std::exit(5);
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                std::exit(6);
            Tpaker reader;
            const bool ok = reader.UnPakExecuteEx(QStringLiteral("-w+o"), P("a"), P("dst"), QString());
            fprintf(stderr, "%s\n", Messages.join(u'\n').toUtf8().constData());
            const bool replaced = ReadFile(P("dst/b.bin")) == fresh;
            const bool writable = QFile::permissions(P("dst/b.bin")).testFlag(QFileDevice::WriteOwner);
            dir.remove();
            std::exit(ok && replaced && writable ? 3 : 7);
        },
        ::testing::ExitedWithCode(3), "");
}

// A file of 2 GiB does not fit the entry's 32-bit size: the run fails naming the file and the limit, and
// leaves no archive.
TEST_F(PakerTest, AFileOf2GiBIsTooLargeForTheFormat)
{
    WriteFile(P("src/a.txt"), "small");
    QFile big(P("src/big.gbk"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(int64_t(1) << 31));
    big.close();
    Tpaker paker;
    EXPECT_FALSE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("a")));
    EXPECT_FALSE(QFileInfo::exists(P("a.VHP")));
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(Messages[0], QStringLiteral("000 - Plik : \"") + P("src/big.gbk")
                               + QStringLiteral("\" ma 2 GB lub więcej. Format archiwum przyjmuje tylko pliki mniejsze niż 2 GB."));
}

TEST_F(PakerTest, NamesOfTheMasks)
{
    WriteFile(P("src/a.txt"), "1");
    WriteFile(P("src/b.dat"), "2");
    WriteFile(P("src/noext"), "3");
    Tpaker paker;
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.TXT;noext"), P("m")));
    const QStringList list = paker.FileNameList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].endsWith(QStringLiteral(";a.txt").prepend(P("src"))) || list[0].endsWith(QStringLiteral("a.txt")));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+y"), P("src"), QStringLiteral("*.*"), P("m")));
    EXPECT_EQ(paker.FileNameList().size(), 3);
}

TEST_F(PakerTest, RootDirAndUncNamesAreStrippedFromStoredNames)
{
    WriteFile(P("Dane/a.txt"), "a");
    Tpaker paker;
    paker.SetRootDir(P("Dane/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), QStringLiteral("x"), P("Dane/a.txt"), P("r")));
    ASSERT_EQ(paker.FileNameList().size(), 1);
    EXPECT_EQ(paker.FileNameList()[0], P("Dane/a.txt") + QStringLiteral(";a.txt"));
}

TEST_F(PakerTest, FormatLimitsFailClearlyAndLeaveNoArchive)
{
    // More than .v00 - .v99: 102 volumes of 1000 bytes do not hold 110 000 random bytes.
    WriteFile(P("big/r.bin"), RandomBytes(110000, 5));
    Tpaker paker;
    paker.SetRootDir(P("big/"));
    EXPECT_FALSE(paker.PakExecuteEx(QStringLiteral("-w+v1"), P("big"), QStringLiteral("*.*"), P("v")));
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_TRUE(Messages.last().contains(QStringLiteral("nie mieści się w 100 woluminach"))) << Messages.last().toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("v.*")}, QDir::Files).isEmpty());

    // A stored name of more than 264 bytes.
    const QString longName = QString(200, u'a') + u'/' + QString(70, u'b') + QStringLiteral(".txt");
    WriteFile(P("long/") + longName, "x");
    Tpaker names;
    names.SetRootDir(P("long/"));
    EXPECT_FALSE(names.PakExecuteEx(QStringLiteral("-w+r"), P("long"), QStringLiteral("*.*"), P("n")));
    EXPECT_TRUE(Messages.last().contains(QStringLiteral("jest dłuższa niż 264 bajtów"))) << Messages.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(P("n.VHP")));
}

// A run that fails for a full disk over an earlier archive, with or without volumes, leaves that archive and its
// volumes byte for byte and nothing beside them, and says why in one line.
TEST_F(PakerTest, AFullDiskLeavesTheEarlierArchiveWhole)
{
    WriteFile(P("small/r.bin"), RandomBytes(90000, 3));
    WriteFile(P("large/r.bin"), RandomBytes(400000, 4));
    for (const QString& options : {QStringLiteral("-w+y"), QStringLiteral("-w+y+v40")}) {
        SCOPED_TRACE(options.toStdString());
        vhtest::SmallDisk disk(1024);
        VH_REQUIRE_SMALL_DISK(disk);
        Tpaker paker;
        paker.SetRootDir(P("small/"));
        ASSERT_TRUE(paker.PakExecuteEx(options, P("small"), QStringLiteral("*.*"), disk.File(QStringLiteral("x"))));
        const QStringList earlier = disk.Entries();
        ASSERT_EQ(earlier.size(), options.contains(QStringLiteral("+v")) ? 3 : 1) << earlier.join(u' ').toStdString();
        std::map<QString, QByteArray> bytes;
        for (const QString& name : earlier)
            bytes[name] = ReadFile(disk.File(name));
        disk.Fill(100000);
        Messages.clear();
        paker.SetRootDir(P("large/"));
        EXPECT_FALSE(paker.PakExecuteEx(options, P("large"), QStringLiteral("*.*"), disk.File(QStringLiteral("x"))));
        EXPECT_EQ(disk.Entries(), earlier);
        for (const QString& name : earlier)
            EXPECT_EQ(ReadFile(disk.File(name)), bytes[name]) << name.toStdString();
        ASSERT_EQ(Messages.size(), 1) << Messages.join(u'\n').toStdString();
        EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("000 - Błąd zapisu do strumienia. Nie można zapisać pliku \"")
                                           + disk.Path()))
            << Messages[0].toStdString();
        EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("\": brak miejsca na dysku."))) << Messages[0].toStdString();
        EXPECT_FALSE(Messages[0].contains(u'^')) << Messages[0].toStdString();
        Tpaker reader;
        ASSERT_TRUE(reader.UnPakExecuteEx(QStringLiteral("-w"), disk.File(QStringLiteral("x.VHP")), P("back"), QString()));
        EXPECT_EQ(ReadFile(P("back/r.bin")), ReadFile(P("small/r.bin")));
        QDir(P("back")).removeRecursively();
    }
}

// A new archive with fewer volumes than the earlier one, or in another case of the names, takes the earlier one's
// place whole: no earlier volume is left for a reader to go on into.
TEST_F(PakerTest, ANewArchiveRemovesTheEarlierVolumes)
{
    WriteFile(P("old/r.bin"), RandomBytes(150000, 5));
    WriteFile(P("new/n.txt"), "nowe");
    Tpaker paker;
    paker.SetRootDir(P("old/"));
    QDir().mkpath(P("out"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+v40"), P("old"), QStringLiteral("*.*"), P("out/x")));
    ASSERT_TRUE(QFile::rename(P("out/x.v01"), P("out/x.V01")));
    ASSERT_TRUE(QFile::rename(P("out/x.VHP"), P("out/x.vhp")));
    const QStringList before = QDir(P("out")).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(before.size(), 4) << before.join(u' ').toStdString();
    paker.SetRootDir(P("new/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+y"), P("new"), QStringLiteral("*.*"), P("out/x")));
    EXPECT_EQ(QDir(P("out")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.VHP")});
    ASSERT_TRUE(paker.UnPakExecuteEx(QStringLiteral("-w"), P("out/x.VHP"), P("back"), QString()));
    EXPECT_EQ(QDir(P("back")).entryList(QDir::Files), QStringList{QStringLiteral("n.txt")});
}

// An archive whose name holds the characters of a mask takes only its own earlier volumes' place: the other
// archives of the folder, whose names the mask would match, stay.
TEST_F(PakerTest, AnArchiveNamedLikeAMaskLeavesOtherArchives)
{
    WriteFile(P("src/n.txt"), "nowe");
    const QStringList others{QStringLiteral("a1.VHP"), QStringLiteral("ab.v00"), QStringLiteral("a[1].txt")};
    for (const QString& name : {QStringLiteral("a[1]"), QStringLiteral("a*"), QStringLiteral("a?")}) {
        SCOPED_TRACE(name.toStdString());
        QDir(P("out")).removeRecursively();
        for (const QString& other : others)
            WriteFile(P("out/") + other, "inne");
        WriteFile(P("out/") + name + QStringLiteral(".v07"), "stary wolumin");
        Tpaker paker;
        paker.SetRootDir(P("src/"));
        ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+y"), P("src"), QStringLiteral("*.*"), P("out/") + name));
        QStringList expected = others;
        expected << name + QStringLiteral(".VHP");
        expected.sort();
        EXPECT_EQ(QDir(P("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        for (const QString& other : others)
            EXPECT_EQ(ReadFile(P("out/") + other), "inne") << other.toStdString();
    }
}

// A new archive with fewer volumes, where an earlier volume may not be removed (another user's, in a shared
// folder with the sticky bit), is refused before it takes the earlier one's place: a reader would go on from
// it into that volume. The earlier archive stays whole.
TEST_F(PakerTest, AnEarlierVolumeThatCannotGoKeepsTheEarlierArchive)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's volume needs root";
    WriteFile(P("old/r.bin"), RandomBytes(90000, 21));
    WriteFile(P("new/n.txt"), "nowe");
    QDir().mkpath(P("out"));
    Tpaker paker;
    paker.SetRootDir(P("old/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+v40"), P("old"), QStringLiteral("*.*"), P("out/x")));
    const QStringList names = QDir(P("out")).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 3) << names.join(u' ').toStdString();
    std::map<QString, QByteArray> bytes;
    for (const QString& name : names)
        bytes[name] = ReadFile(P("out/") + name);
    const uid_t nobody = 65534;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(P("out")).constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(P("out/x.VHP")).constData(), nobody, nobody), 0);
    // In a child process of this one, which leaves its folder to this one to remove.
    const QString outcome = vhtest::AsOtherUser([&] {
        Tpaker again;
        again.SetRootDir(P("new/"));
        const bool ok = again.PakExecuteEx(QStringLiteral("-w+y"), P("new"), QStringLiteral("*.*"), P("out/x"));
        bool kept = QDir(P("out")).entryList(QDir::Files | QDir::Hidden) == names;
        for (const QString& name : names)
            kept = kept && ReadFile(P("out/") + name) == bytes[name];
        return QStringLiteral("%1 %2\n").arg(QString::fromLatin1(ok ? "ok" : "refused"), QString::fromLatin1(kept ? "kept" : "changed")) + Messages.join(u'\n');
    });
    EXPECT_EQ(outcome.toStdString(), (QStringLiteral("refused kept\n000 - Nie można usunąć pliku \"") + P("out/x.v00")
                                      + QStringLiteral("\" poprzedniego archiwum: brak uprawnień do zapisu."))
                                         .toStdString());
}

// An entry that does not fit the disk leaves the file it was to replace as it was, and nothing beside it.
TEST_F(PakerTest, AFullDiskLeavesTheExtractedFileAsItWas)
{
    WriteFile(P("src/r.bin"), RandomBytes(300000, 6));
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("a")));
    vhtest::SmallDisk disk(1024);
    VH_REQUIRE_SMALL_DISK(disk);
    const QByteArray old = RandomBytes(50000, 7);
    disk.Write(QStringLiteral("r.bin"), old);
    disk.Fill(100000);
    EXPECT_FALSE(paker.UnPakExecuteEx(QStringLiteral("-w+o"), P("a"), disk.Path(), QString()));
    EXPECT_EQ(ReadFile(disk.File(QStringLiteral("r.bin"))), old);
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("r.bin")});
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("brak miejsca na dysku"))) << Messages.join(u'\n').toStdString();
}

// Volumes a repacked archive has beyond the earlier one's are part of the same archive: they take the access of
// its first file, not the usual one that would let others read what the user kept from them.
TEST_F(PakerTest, NewVolumesTakeTheAccessOfTheArchive)
{
    WriteFile(P("src/r.bin"), RandomBytes(90000, 31));
    QDir().mkpath(P("out"));
    const mode_t umask = ::umask(022);
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("out/x")));
    const QByteArray first = QFile::encodeName(P("out/x.VHP"));
    ASSERT_EQ(::chmod(first.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(first.constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+y+v40"), P("src"), QStringLiteral("*.*"), P("out/x")));
    ::umask(umask);
    for (const QString& name : {QStringLiteral("x.VHP"), QStringLiteral("x.v00"), QStringLiteral("x.v01")}) {
        SCOPED_TRACE(name.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(P("out/") + name).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
    }
}

// An archive packed again over the user's own keeps the earlier one's mode: a user not the superuser packs, in
// a child process, over his archive and volumes that only he and his group may read.
TEST_F(PakerTest, ARepackedArchiveKeepsItsMode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WriteFile(P("src/r.bin"), RandomBytes(90000, 12));
            QDir().mkpath(P("out"));
            const uid_t nobody = 65534;
            QStringList paths{dir.path()};
            for (QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                 QDirIterator::Subdirectories);
                 it.hasNext();)
                paths << it.next();
            for (const QString& path : paths)
                if (::chown(QFile::encodeName(path).constData(), nobody, nobody) != 0)
                    std::exit(5);
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                std::exit(6);
            ::umask(022);
            Tpaker paker;
            paker.SetRootDir(P("src/"));
            if (!paker.PakExecuteEx(QStringLiteral("-w+v40"), P("src"), QStringLiteral("*.*"), P("out/x")))
                std::exit(4);
            const QStringList names = QStringLiteral("x.VHP x.v00 x.v01").split(u' ');
            const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
            for (const QString& name : names)
                QFile::setPermissions(P("out/") + name, shared);
            WriteFile(P("src/r.bin"), RandomBytes(90000, 13));
            const bool ok = paker.PakExecuteEx(QStringLiteral("-w+y+v40"), P("src"), QStringLiteral("*.*"), P("out/x"));
            fprintf(stderr, "%s\n", Messages.join(u'\n').toUtf8().constData());
            bool kept = true;
            for (const QString& name : names) {
                const QFileDevice::Permissions mode = QFile::permissions(P("out/") + name)
                    & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
                kept = kept && mode == shared;
                fprintf(stderr, "%s %x\n", qPrintable(name), unsigned(mode.toInt()));
            }
            Tpaker reader;
            const bool unpacked = reader.UnPakExecuteEx(QStringLiteral("-w"), P("out/x.VHP"), P("back"), QString())
                                  && ReadFile(P("back/r.bin")) == ReadFile(P("src/r.bin"));
            dir.remove();
            std::exit(ok && kept && unpacked ? 3 : 7);
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace

namespace {

// The files of a folder, hidden ones too, by name.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// An archive of empty files stored under the names given, in the order given.
QByteArray ArchiveOfEmptyFiles(const QList<QByteArray>& names)
{
    QByteArray archive("V#H#R@101@");
    for (const QByteArray& name : names) {
        archive += QByteArray::fromHex("00000000");
        const int32_t length = int32_t(name.size());
        archive += QByteArray(reinterpret_cast<const char*>(&length), 4);
        archive += name;
        archive += QByteArray::fromHex("ECB00000010080" "0000");
    }
    return archive;
}

// Waits for a child: its exit code, or the signal that ended it as a negative number.
int Ended(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

} // namespace

// A run killed as it puts its volumes in place, before each of its steps in turn (a volume taking its name, an
// earlier volume it does not have going), leaves the archive readable as one set, never the new first file with
// the earlier volumes: the next reader completes the set the run began to put in place, and nothing of the run
// stays beside it.
TEST_F(PakerTest, ARunKilledBetweenItsVolumesLeavesOneSetWhole)
{
    const struct {
        const char* Name;
        int Earlier;
        int Later;
    } cases[] = {{"fewer volumes", 110000, 30000}, {"more volumes", 30000, 110000}, {"as many", 90000, 90100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int step = 1;
        for (;; ++step) {
            SCOPED_TRACE(step);
            QDir(P("out")).removeRecursively();
            QDir(P("back")).removeRecursively();
            QDir().mkpath(P("out"));
            WriteFile(P("src/r.bin"), RandomBytes(c.Earlier, 40));
            Tpaker paker;
            paker.SetRootDir(P("src/"));
            ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+v40"), P("src"), QStringLiteral("*.*"), P("out/x")));
            const QByteArray later = RandomBytes(c.Later, 41);
            WriteFile(P("src/r.bin"), later);
            const pid_t child = ::fork();
            if (child == 0) {
                int changes = 0;
                PakVolumes::BeforeSetChange = [&changes, step](const QString&) {
                    if (++changes == step)
                        ::raise(SIGKILL);
                };
                Tpaker again;
                again.SetRootDir(P("src/"));
                ::_exit(again.PakExecuteEx(QStringLiteral("-w+y+v40"), P("src"), QStringLiteral("*.*"), P("out/x")) ? 0 : 1);
            }
            ASSERT_GT(child, 0);
            const int ended = Ended(child);
            Tpaker reader;
            ASSERT_TRUE(reader.UnPakExecuteEx(QStringLiteral("-w"), P("out/x.VHP"), P("back"), QString()))
                << Messages.join(u'\n').toStdString();
            EXPECT_EQ(ReadFile(P("back/r.bin")), later);
            // The later set as a run alone makes it.
            QDir(P("ref")).removeRecursively();
            QDir().mkpath(P("ref"));
            ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+v40"), P("src"), QStringLiteral("*.*"), P("ref/x")));
            EXPECT_EQ(FilesIn(P("out")), FilesIn(P("ref")));
            for (const QString& name : FilesIn(P("ref")))
                EXPECT_EQ(ReadFile(P("out/") + name), ReadFile(P("ref/") + name)) << name.toStdString();
            if (ended != -SIGKILL) {
                EXPECT_EQ(ended, 0);
                break;
            }
        }
        EXPECT_GT(step, 2) << "the run was killed at its steps";
    }
}

// Two runs packing one name at once, with different numbers of volumes, each slowed as it puts its volumes in
// place: the archive reads whole as the one or the other set, with no volume of the other left behind.
TEST_F(PakerTest, TwoRunsOfOneNameLeaveOneSetWhole)
{
    const QByteArray large = RandomBytes(110000, 50);
    const QByteArray small = RandomBytes(30000, 51);
    WriteFile(P("large/r.bin"), large);
    WriteFile(P("small/r.bin"), small);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QDir(P("out")).removeRecursively();
        QDir(P("back")).removeRecursively();
        QDir().mkpath(P("out"));
        int start[2] = {-1, -1};
        ASSERT_EQ(::pipe(start), 0);
        pid_t children[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            const QString source = P(k == 0 ? "large" : "small");
            children[k] = ::fork();
            if (children[k] == 0) {
                ::close(start[1]);
                char go = 0;
                static_cast<void>(::read(start[0], &go, 1));
                PakVolumes::BeforeSetChange = [](const QString&) { ::usleep(20000); };
                Tpaker paker;
                paker.SetRootDir(source + u'/');
                ::_exit(paker.PakExecuteEx(QStringLiteral("-w+y+v40"), source, QStringLiteral("*.*"), P("out/x")) ? 0 : 1);
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        EXPECT_EQ(Ended(children[0]), 0);
        EXPECT_EQ(Ended(children[1]), 0);
        Tpaker reader;
        ASSERT_TRUE(reader.UnPakExecuteEx(QStringLiteral("-w"), P("out/x.VHP"), P("back"), QString()))
            << Messages.join(u'\n').toStdString();
        const QByteArray read = ReadFile(P("back/r.bin"));
        EXPECT_TRUE(read == large || read == small);
        const QStringList set = read == large ? QStringList{QStringLiteral("x.VHP"), QStringLiteral("x.v00"), QStringLiteral("x.v01")}
                                              : QStringList{QStringLiteral("x.VHP")};
        EXPECT_EQ(FilesIn(P("out")), set);
    }
}

// Volumes a repacked archive has beyond the earlier one's take its first file's ACL as well: another user whom
// the ACL lets read the archive reads all of it.
TEST_F(PakerTest, NewVolumesTakeTheAclOfTheArchive)
{
    WriteFile(P("src/r.bin"), RandomBytes(90000, 32));
    QDir().mkpath(P("out"));
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), P("src"), QStringLiteral("*.*"), P("out/x")));
    ASSERT_EQ(::chmod(QFile::encodeName(P("out/x.VHP")).constData(), 0600), 0);
    if (vhtest::RunTool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:65534:r"), P("out/x.VHP")}).ExitCode != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no ACL";
    const auto acl = [](const QString& path) {
        return vhtest::RunTool(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--absolute-names"), QStringLiteral("--numeric"), path}).Out;
    };
    const QString expected = acl(P("out/x.VHP"));
    ASSERT_TRUE(expected.contains(QStringLiteral("user:65534:r--"))) << expected.toStdString();
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+y+v40"), P("src"), QStringLiteral("*.*"), P("out/x")));
    for (const QString& name : {QStringLiteral("x.VHP"), QStringLiteral("x.v00"), QStringLiteral("x.v01")})
        EXPECT_EQ(acl(P("out/") + name).toStdString(), expected.toStdString()) << name.toStdString();
}

// A link placed in the output folder, in place of a folder of the archive or of one of its files, is never
// written through: the files it leads to stay as they were, a link in place of a folder refuses its entries
// with a message saying so, one in place of a file is replaced by the file itself (with "+o"), or kept (without).
TEST_F(PakerTest, UnpackingNeverWritesThroughALinkInTheOutputFolder)
{
    WriteFile(P("src/sub/a.txt"), "nowe a");
    WriteFile(P("src/b.txt"), "nowe b");
    WriteFile(P("src/c.txt"), "nowe c");
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+r"), P("src"), QStringLiteral("*.*"), P("x")));
    for (const QString& options : {QStringLiteral("-w+o"), QStringLiteral("-w")}) {
        SCOPED_TRACE(options.toStdString());
        QDir(P("out")).removeRecursively();
        QDir(P("elsewhere")).removeRecursively();
        WriteFile(P("elsewhere/a.txt"), "obce a");
        WriteFile(P("elsewhere/b.txt"), "obce b");
        QDir().mkpath(P("out"));
        const auto link = [this](const char* target, const char* name) {
            return ::symlink(QFile::encodeName(P(target)).constData(), QFile::encodeName(P(name)).constData()) == 0;
        };
        ASSERT_TRUE(link("elsewhere", "out/sub"));
        ASSERT_TRUE(link("elsewhere/b.txt", "out/b.txt"));
        ASSERT_TRUE(link("elsewhere/c.txt", "out/c.txt"));
        Messages.clear();
        Tpaker reader;
        reader.UnPakExecuteEx(options, P("x.VHP"), P("out"), QString());
        EXPECT_EQ(FilesIn(P("elsewhere")), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        EXPECT_EQ(ReadFile(P("elsewhere/a.txt")), "obce a");
        EXPECT_EQ(ReadFile(P("elsewhere/b.txt")), "obce b");
        EXPECT_TRUE(QFileInfo(P("out/sub")).isSymLink());
        const QString all = Messages.join(u'\n');
        EXPECT_TRUE(all.contains(QStringLiteral("Plik : \"") + P("out/sub/a.txt") + QStringLiteral("\" nie został zdekompresowany: \"")
                                 + P("out/sub") + QStringLiteral("\": jest dowiązaniem do innego miejsca.")))
            << all.toStdString();
        const bool overwrite = options.contains(QStringLiteral("+o"));
        for (const char* name : {"out/b.txt", "out/c.txt"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(QFileInfo(P(name)).isSymLink(), !overwrite);
            if (overwrite) {
                EXPECT_EQ(ReadFile(P(name)), QByteArray("nowe ") + name[4]);
            }
        }
    }
}

// An entry named as no file can be ("." or a folder, "sub\") is refused with a message in Polish, and the
// entries after it are unpacked.
TEST_F(PakerTest, AnEntryNamedAsNoFileIsRefusedInPolish)
{
    for (const QByteArray& name : {QByteArray("."), QByteArray("sub\\"), QByteArray("sub\\."), QByteArray("\\")}) {
        SCOPED_TRACE(name.toStdString());
        WriteFile(P("odd.VHP"), ArchiveOfEmptyFiles({name, QByteArray("next.txt")}));
        QDir(P("out")).removeRecursively();
        QDir().mkpath(P("out/sub"));
        for (const QString& options : {QStringLiteral("-w+o"), QStringLiteral("-w+o-p")}) {
            SCOPED_TRACE(options.toStdString());
            Messages.clear();
            Tpaker reader;
            EXPECT_TRUE(reader.UnPakExecuteEx(options, P("odd.VHP"), P("out"), QString()));
            EXPECT_EQ(Messages, QStringList{QStringLiteral("000 - Pominięto plik o niedozwolonej nazwie : \"")
                                            + QString::fromLatin1(name).replace(u'\\', u'/') + u'"'});
            EXPECT_TRUE(QFileInfo(P("out/next.txt")).isFile());
            EXPECT_TRUE(QFileInfo(P("out/sub")).isDir());
        }
    }
}

// A record of a set left in a folder all may write that keeps each one's files is followed only where the reader
// made it himself: one another user placed there (naming the archive's own files in it, or a pipe that never
// ends) neither removes nor replaces the archive's volumes nor stops the reader; the archive reads as it stands.
TEST_F(PakerTest, ARecordAnotherUserLeftInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    const QByteArray content = RandomBytes(110000, 60);
    WriteFile(P("src/r.bin"), content);
    QDir().mkpath(P("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(P("shared")).constData(), 01777), 0);
    const struct {
        const char* Name;
        QByteArray Record;
    } cases[] = {
        {"the archive's files as their own links", "V#H#R zestaw\nx.VHP\tx.VHP\tx.VHP\nx.v00\tx.v00\tx.v00\nkoniec\n"},
        {"only the first file, the others to go", "V#H#R zestaw\nx.VHP\tx.VHP\tx.VHP\nkoniec\n"},
        {"a pipe", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const QString& name : FilesIn(P("shared")))
            QFile::remove(P("shared/") + name);
        QDir(P("back")).removeRecursively();
        Tpaker paker;
        paker.SetRootDir(P("src/"));
        ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+v40"), P("src"), QStringLiteral("*.*"), P("shared/x")));
        const QStringList set = FilesIn(P("shared"));
        ASSERT_EQ(set.size(), 3);
        std::map<QString, QByteArray> bytes;
        for (const QString& name : set)
            bytes[name] = ReadFile(P("shared/") + name);
        const QString record = P("shared/.X.vhp-zestaw");
        const QString placed = vhtest::AsOtherUser([&] {
            const QByteArray path = QFile::encodeName(record);
            if (c.Record.isEmpty())
                return QString::number(::mkfifo(path.constData(), 0666));
            QFile file(record);
            return QString::number(file.open(QIODevice::WriteOnly) && file.write(c.Record) == c.Record.size() ? 0 : -1);
        });
        ASSERT_EQ(placed, QStringLiteral("0"));
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(60);
            Tpaker reader;
            const bool ok = reader.UnPakExecuteEx(QStringLiteral("-w"), P("shared/x.VHP"), P("back"), QString());
            ::_exit(ok && ReadFile(P("back/r.bin")) == content ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        EXPECT_EQ(Ended(child), 0) << "the archive reads whole";
        EXPECT_EQ(FilesIn(P("shared")), QStringList{QStringLiteral(".X.vhp-zestaw")} + set);
        for (const auto& [name, expected] : bytes)
            EXPECT_EQ(ReadFile(P("shared/") + name), expected) << name.toStdString();
    }
}

// An entry whose name no file can take (a part longer than a file name may be) is told in Polish with its cause:
// in place of a folder the entry is refused and the entries after it are unpacked, in place of the file it is
// the run's write error, as any other; the deepest folders the format allows are made.
TEST_F(PakerTest, AnEntryNamedLongerThanAFileMayBeIsRefusedInPolish)
{
    QByteArray deep;
    for (int i = 0; i < 130; ++i)
        deep += "a\\";
    deep += "f";
    const struct {
        QByteArray Name;
        const char* Refusal;
        bool GoesOn;
    } cases[] = {
        {QByteArray(260, 'n'), "Błąd zapisu na dysk", false},
        {QByteArray(258, 'n') + "\\f", "nie został zdekompresowany", true},
        {deep, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        WriteFile(P("odd.VHP"), ArchiveOfEmptyFiles({c.Name, QByteArray("next.txt")}));
        QDir(P("out")).removeRecursively();
        QDir().mkpath(P("out"));
        Messages.clear();
        Tpaker reader;
        reader.UnPakExecuteEx(QStringLiteral("-w+o"), P("odd.VHP"), P("out"), QString());
        const QString all = Messages.join(u'\n');
        if (c.Refusal) {
            EXPECT_EQ(Messages.size(), 1) << all.toStdString();
            EXPECT_TRUE(all.contains(QString::fromUtf8(c.Refusal)) && all.endsWith(QStringLiteral(": nazwa pliku jest za długa.")))
                << all.toStdString();
        } else {
            EXPECT_TRUE(Messages.isEmpty()) << all.toStdString();
            EXPECT_TRUE(QFileInfo(P("out/") + QString::fromLatin1(c.Name).replace(u'\\', u'/')).isFile());
        }
        EXPECT_EQ(QFileInfo(P("out/next.txt")).isFile(), c.GoesOn);
    }
}

// A run ended after it linked its volumes' contents for its record but before it wrote the record leaves those
// links, each a whole volume, beside the archive: the next run of the name removes them and leaves none of its own.
TEST_F(PakerTest, LinksARunLeftWithoutItsRecordGoWithTheNextRun)
{
    WriteFile(P("src/r.bin"), RandomBytes(110000, 70));
    QDir().mkpath(P("out"));
    for (const char* name : {"out/.X.vhp-zestaw-00", "out/.X.vhp-zestaw-01", "out/.X.vhp-zestaw-07"})
        WriteFile(P(name), RandomBytes(40000, 71));
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+y+v40"), P("src"), QStringLiteral("*.*"), P("out/x")));
    EXPECT_EQ(FilesIn(P("out")), (QStringList{QStringLiteral("x.VHP"), QStringLiteral("x.v00"), QStringLiteral("x.v01")}));
}

// Another user who may read the archive's folder but not write it reads the archive whole, its set held against
// a change as he reads.
TEST_F(PakerTest, AUserWhoMayNotWriteTheFolderReadsTheArchive)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    const QByteArray content = RandomBytes(110000, 80);
    WriteFile(P("src/r.bin"), content);
    QDir().mkpath(P("ro"));
    QDir().mkpath(P("his"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(P("ro")).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(P("his")).constData(), 65534, 65534), 0);
    Tpaker paker;
    paker.SetRootDir(P("src/"));
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w+v40"), P("src"), QStringLiteral("*.*"), P("ro/x")));
    const QString outcome = vhtest::AsOtherUser([&] {
        Tpaker reader;
        const bool ok = reader.UnPakExecuteEx(QStringLiteral("-w"), P("ro/x.VHP"), P("his"), QString());
        return QString::fromLatin1(ok && ReadFile(P("his/r.bin")) == content ? "read" : "not read") + Messages.join(u'\n');
    });
    EXPECT_EQ(outcome.toStdString(), "read");
    EXPECT_EQ(FilesIn(P("ro")), (QStringList{QStringLiteral("x.VHP"), QStringLiteral("x.v00"), QStringLiteral("x.v01")}));
}
