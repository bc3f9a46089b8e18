#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "testing/ChildProcess.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <vector>
#include <grp.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QByteArray Earlier = QByteArray("earlier file of the user\n").repeated(40);

// Writes `size` bytes in lines, as the exports do, and commits; returns the failure's message.
QString WriteAndCommit(const QString& file, TWholeFile::TMode mode, int size,
                       TWholeFile::TAccess access = TWholeFile::TAccess::Usual)
{
    try {
        TWholeFile out(file, access, mode);
        const QByteArray line = QByteArray("0123456789", 10).repeated(10) + '\n';
        for (int written = 0; written < size; written += int(line.size()))
            out.Device().write(line);
        out.Commit();
        return {};
    } catch (const EInOutError& e) {
        return e.Message();
    }
}

struct TStat {
    unsigned Mode = 0;
    unsigned Uid = 0;
    unsigned Gid = 0;
};

TStat StatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {unsigned(st.st_mode & 07777), unsigned(st.st_uid), unsigned(st.st_gid)};
}

bool SetMode(const QString& path, mode_t mode, uid_t uid = 0, gid_t gid = 0)
{
    const QByteArray p = QFile::encodeName(path);
    return ::chown(p.constData(), uid, gid) == 0 && ::chmod(p.constData(), mode) == 0;
}

using vhtest::AsOtherUser;

// The write calls this process has made so far.
qint64 WriteCalls()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("syscw:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The umask for the life of the object.
class TUmask {
public:
    explicit TUmask(mode_t mask) : FOld(::umask(mask)) {}
    ~TUmask() { ::umask(FOld); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

private:
    mode_t FOld;
};

// Runs a tool: whether it ended well, and its output.
bool Tool(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished() || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return false;
    if (output != nullptr)
        *output = QString::fromUtf8(tool.readAllStandardOutput());
    return true;
}

// The file's ACL as getfacl shows it, without the header.
QString AclOf(const QString& path)
{
    QString acl = QStringLiteral("<no getfacl>");
    Tool(QStringLiteral("getfacl"), {QStringLiteral("-c"), path}, &acl);
    return acl;
}

// Sets a file's time of last change `seconds` back.
bool Age(const QString& path, int seconds)
{
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    if (::stat(p.constData(), &st) != 0)
        return false;
    const struct timespec times[2] = {{st.st_atime - seconds, 0}, {st.st_mtime - seconds, 0}};
    return ::utimensat(AT_FDCWD, p.constData(), times, 0) == 0;
}

} // namespace

TEST(WholeFile, AFullDiskKeepsTheEarlierFileAndSaysSo)
{
    const struct {
        const char* Name;
        TWholeFile::TMode Mode;
        qint64 LeaveFree;
        int Size;
    } cases[] = {
        {"replace, full in the middle", TWholeFile::TMode::Replace, 8192, 64 * 1024},
        {"replace, full in the last kilobytes", TWholeFile::TMode::Replace, 8192, 8192 + 1500},
        {"append, full in the middle", TWholeFile::TMode::Append, 8192, 64 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        vhtest::SmallDisk disk(256);
        VH_REQUIRE_SMALL_DISK(disk);
        const QString file = disk.Write(QStringLiteral("wynik.txt"), Earlier);
        disk.Fill(c.LeaveFree);
        const QString message = WriteAndCommit(file, c.Mode, c.Size);
        EXPECT_TRUE(message.contains(file)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("brak miejsca na dysku"))) << message.toStdString();
        EXPECT_EQ(ReadAll(file), Earlier);
        EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("wynik.txt")});
    }
}

TEST(WholeFile, AFileMadeOnAFullDiskIsRemoved)
{
    for (const auto mode : {TWholeFile::TMode::Replace, TWholeFile::TMode::Append}) {
        vhtest::SmallDisk disk(128);
        VH_REQUIRE_SMALL_DISK(disk);
        disk.Fill(4096);
        EXPECT_TRUE(WriteAndCommit(disk.File(QStringLiteral("nowy.txt")), mode, 32 * 1024).contains(u"brak miejsca"));
        EXPECT_TRUE(disk.Entries().isEmpty()) << disk.Entries().join(u' ').toStdString();
    }
}

TEST(WholeFile, ACompleteFileReplacesOrExtendsTheEarlierOne)
{
    const vhtest::TempDir dir;
    const QString file = dir.Write(QStringLiteral("wynik.txt"), Earlier);
    ASSERT_TRUE(WriteAndCommit(file, TWholeFile::TMode::Append, 101).isEmpty());
    EXPECT_EQ(ReadAll(file), Earlier + QByteArray("0123456789").repeated(10) + '\n');
    ASSERT_TRUE(WriteAndCommit(file, TWholeFile::TMode::Replace, 202).isEmpty());
    EXPECT_EQ(ReadAll(file), (QByteArray("0123456789").repeated(10) + '\n').repeated(2));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wynik.txt")});
    // A link keeps pointing at the file it named, now the new one.
    const QString link = dir.File(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(WriteAndCommit(link, TWholeFile::TMode::Replace, 101).isEmpty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(file).size(), 101);
}

TEST(WholeFile, AnOutputLeftUncommittedLeavesTheEarlierFile)
{
    const vhtest::TempDir dir;
    const QString file = dir.Write(QStringLiteral("wynik.txt"), Earlier);
    for (const auto mode : {TWholeFile::TMode::Replace, TWholeFile::TMode::Append}) {
        TWholeFile out(file, TWholeFile::TAccess::Usual, mode);
        out.Write("half of it");
    }
    EXPECT_EQ(ReadAll(file), Earlier);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wynik.txt")});
}

// A device is written as it stands: nothing is made beside it, and its refusal is the failure.
TEST(WholeFile, ADeviceThatRefusesWritesFailsTheOutput)
{
    const QString message = WriteAndCommit(QStringLiteral("/dev/full"), TWholeFile::TMode::Replace, 1000);
    EXPECT_EQ(message, QStringLiteral("Nie można zapisać pliku \"/dev/full\": brak miejsca na dysku."));
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(QDir(QStringLiteral("/dev")).entryList({QStringLiteral(".full.*")}, QDir::Hidden | QDir::Files).isEmpty());
    EXPECT_TRUE(WriteAndCommit(QStringLiteral("/dev/null"), TWholeFile::TMode::Append, 1000).isEmpty());
}

// An XML writer writes each tag: the file gathers them and goes to the system in large blocks.
TEST(WholeFile, SmallWritesReachTheSystemInLargeBlocks)
{
    const vhtest::TempDir dir;
    const QString file = dir.File(QStringLiteral("wynik.xml"));
    const qint64 before = WriteCalls();
    ASSERT_GE(before, 0);
    TWholeFile out(file, TWholeFile::TAccess::Usual);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(out.Device().write("<td>12345</td>\n"), 15);
    out.Commit();
    EXPECT_LT(WriteCalls() - before, 20);
    EXPECT_EQ(QFileInfo(file).size(), 20000 * 15);
}

// A file the user names keeps what the earlier one had, or is made as any new file; what the program keeps for
// itself is the user's alone.
TEST(WholeFile, TheFileGetsTheEarlierFilesModeOrTheUsualOne)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file is made by root only";
    const TUmask umask(027);
    const struct {
        const char* Name;
        TWholeFile::TMode Mode;
        TWholeFile::TAccess Access;
        bool Earlier;
        TStat Expected;
    } cases[] = {
        {"replaced, usual", TWholeFile::TMode::Replace, TWholeFile::TAccess::Usual, true, {0664, 65534, 65534}},
        {"new, usual", TWholeFile::TMode::Replace, TWholeFile::TAccess::Usual, false, {0640, 0, 0}},
        {"appended to a new one, usual", TWholeFile::TMode::Append, TWholeFile::TAccess::Usual, false, {0640, 0, 0}},
        {"replaced, private", TWholeFile::TMode::Replace, TWholeFile::TAccess::Private, true, {0600, 0, 0}},
        {"new, private", TWholeFile::TMode::Replace, TWholeFile::TAccess::Private, false, {0600, 0, 0}},
        {"appended to a new one, private", TWholeFile::TMode::Append, TWholeFile::TAccess::Private, false, {0600, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const vhtest::TempDir dir;
        const QString file = dir.File(QStringLiteral("wynik.txt"));
        if (c.Earlier) {
            dir.Write(QStringLiteral("wynik.txt"), Earlier);
            ASSERT_TRUE(SetMode(file, 0664, 65534, 65534));
        }
        ASSERT_TRUE(WriteAndCommit(file, c.Mode, 101, c.Access).isEmpty());
        const TStat made = StatOf(file);
        EXPECT_EQ(made.Mode, c.Expected.Mode);
        EXPECT_EQ(made.Uid, c.Expected.Uid);
        EXPECT_EQ(made.Gid, c.Expected.Gid);
    }
}

// An ordinary user writing a colleague's file he may write in a shared folder cannot give a new file the
// colleague's owner: the file is written in place and stays the colleague's, also where a sticky folder refuses
// to let it be replaced.
TEST(WholeFile, AnOrdinaryUserWritesAnotherUsersFileKeepingItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    for (const mode_t folderMode : {0777, 01777}) {
        SCOPED_TRACE(folderMode);
        const vhtest::TempDir dir;
        ASSERT_TRUE(SetMode(dir.Path(), folderMode));
        const QString file = dir.Write(QStringLiteral("wynik.txt"), Earlier);
        ASSERT_TRUE(SetMode(file, 0666, 0, 0));
        const QString message = AsOtherUser([&file] { return WriteAndCommit(file, TWholeFile::TMode::Replace, 101); });
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        const TStat made = StatOf(file);
        EXPECT_EQ(made.Mode, 0666u);
        EXPECT_EQ(made.Uid, 0u);
        EXPECT_EQ(ReadAll(file), QByteArray("0123456789").repeated(10) + '\n');
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wynik.txt")});
    }
}

// A file the process may not write is refused as `open` refuses it, and stays as it was: the user's own
// read-only file, and another user's file in a folder every user may write.
TEST(WholeFile, AFileTheUserMayNotWriteIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    const struct {
        const char* Name;
        mode_t Mode;
        uid_t Owner;
    } cases[] = {
        {"ro.csv", 0444, 65534},
        {"root.csv", 0644, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const vhtest::TempDir dir;
        ASSERT_TRUE(SetMode(dir.Path(), 0777));
        const QString file = dir.Write(QString::fromLatin1(c.Name), Earlier);
        ASSERT_TRUE(SetMode(file, c.Mode, c.Owner, c.Owner));
        for (const auto mode : {TWholeFile::TMode::Replace, TWholeFile::TMode::Append}) {
            const QString message = AsOtherUser([&file, mode] { return WriteAndCommit(file, mode, 101); });
            EXPECT_TRUE(message.contains(QStringLiteral("\"%1\": brak uprawnień do zapisu.").arg(file)))
                << message.toStdString();
        }
        EXPECT_EQ(ReadAll(file), Earlier);
        const TStat left = StatOf(file);
        EXPECT_EQ(left.Mode, unsigned(c.Mode));
        EXPECT_EQ(left.Uid, unsigned(c.Owner));
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(c.Name)});
    }
}

// A replaced file keeps its ACL: the user it names goes on reading it, and the group gains nothing of its mask.
// A new file in a folder with a default ACL gets that, as any file made there; an earlier file without one has
// none after.
TEST(WholeFile, AReplacedFileKeepsItsAcl)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    const vhtest::TempDir dir;
    ASSERT_TRUE(SetMode(dir.Path(), 0755));
    const QString file = dir.Write(QStringLiteral("share.csv"), Earlier);
    ASSERT_TRUE(SetMode(file, 0640));
    if (!Tool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:nobody:rw-"), file})
        || !AclOf(file).contains(u"user:nobody:rw-"))
        GTEST_SKIP() << "no setfacl, or no ACL on this file system";
    const QString acl = AclOf(file);
    ASSERT_TRUE(WriteAndCommit(file, TWholeFile::TMode::Replace, 101).isEmpty());
    EXPECT_EQ(AclOf(file), acl);
    EXPECT_EQ(StatOf(file).Mode, 0660u) << "the group bits are the ACL's mask";
    EXPECT_EQ(AsOtherUser([&file] { return QString::fromUtf8(ReadAll(file)); }).size(), 101);

    // An ordinary user's own file, replaced in his own folder.
    ASSERT_TRUE(SetMode(dir.Path(), 0777));
    const QString own = dir.Write(QStringLiteral("own.csv"), Earlier);
    ASSERT_TRUE(SetMode(own, 0600, 65534, 65534));
    ASSERT_TRUE(Tool(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:root:r--"), own}));
    const QString ownAcl = AclOf(own);
    const QString message = AsOtherUser([&own] { return WriteAndCommit(own, TWholeFile::TMode::Replace, 202); });
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(AclOf(own), ownAcl);
    EXPECT_EQ(StatOf(own).Uid, 65534u);

    // A folder's default ACL is no earlier file's.
    const QString plain = dir.Write(QStringLiteral("plain.csv"), Earlier);
    ASSERT_TRUE(SetMode(plain, 0644));
    const QString plainAcl = AclOf(plain);
    ASSERT_TRUE(Tool(QStringLiteral("setfacl"), {QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("u:nobody:rw-"), dir.Path()}));
    ASSERT_TRUE(WriteAndCommit(plain, TWholeFile::TMode::Replace, 101).isEmpty());
    EXPECT_EQ(AclOf(plain), plainAcl);
    EXPECT_EQ(StatOf(plain).Mode, 0644u);
}

// A write by an ordinary user clears the set-id bits of a file: his own file replaced keeps them, as its owner
// is unchanged.
TEST(WholeFile, AnOrdinaryUsersOwnSetIdFileKeepsItsWholeMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    for (const mode_t mode : {04755, 02755}) {
        SCOPED_TRACE(mode);
        const vhtest::TempDir dir;
        ASSERT_TRUE(SetMode(dir.Path(), 0777));
        const QString file = dir.Write(QStringLiteral("program"), Earlier);
        ASSERT_TRUE(SetMode(file, mode, 65534, 65534));
        const QString message = AsOtherUser([&file] { return WriteAndCommit(file, TWholeFile::TMode::Replace, 101); });
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_EQ(StatOf(file).Mode, unsigned(mode));
        EXPECT_EQ(ReadAll(file).size(), 101);
    }
}

// A file the user may write in a folder he may not is written in its place, once the new content is whole and
// fits: a disk that cannot hold it leaves the earlier file as it was, and says so.
TEST(WholeFile, AFileInAFolderTheUserMayNotWriteIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    vhtest::SmallDisk disk(1024);
    VH_REQUIRE_SMALL_DISK(disk);
    ASSERT_TRUE(SetMode(disk.Path(), 0755));
    const QString file = disk.Write(QStringLiteral("wynik.txt"), Earlier);
    ASSERT_TRUE(SetMode(file, 0666));
    QString message = AsOtherUser([&file] { return WriteAndCommit(file, TWholeFile::TMode::Replace, 202); });
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(ReadAll(file), (QByteArray("0123456789").repeated(10) + '\n').repeated(2));
    EXPECT_EQ(StatOf(file).Mode, 0666u);
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("wynik.txt")});

    // A library that opens the file itself writes it under the name it is given.
    message = AsOtherUser([&file] {
        try {
            TWholeFile out(file, TWholeFile::TAccess::Usual);
            QFile library(QFile::decodeName(out.WritePath()));
            if (!library.open(QIODevice::WriteOnly | QIODevice::Truncate) || library.write("by a library\n") != 13)
                return QStringLiteral("<cannot open %1>").arg(library.fileName());
            library.close();
            out.Commit();
            return QString();
        } catch (const EInOutError& e) {
            return e.Message();
        }
    });
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(ReadAll(file), "by a library\n");

    // 340,000 bytes of the user's, 700,000 of the export, under 300,000 free.
    const QByteArray earlier = QByteArray("340 000 bytes of the user's earlier export\n").repeated(8000).left(340000);
    disk.Write(QStringLiteral("wynik.txt"), earlier);
    disk.Fill(300 * 1024);
    message = AsOtherUser([&file] { return WriteAndCommit(file, TWholeFile::TMode::Replace, 700000); });
    EXPECT_TRUE(message.contains(file) && message.contains(QStringLiteral("brak miejsca na dysku"))
                && message.contains(QStringLiteral("poprzedni plik pozostał bez zmian")))
        << message.toStdString();
    EXPECT_EQ(ReadAll(file), earlier);
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("wynik.txt")});
}

// Two users writing the same file in place at once leave one whole content or the other, never a mixture.
TEST(WholeFile, TwoWritersInPlaceAtOnceLeaveOneWholeContent)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    constexpr int Size = 64 * 1024 * 1024;
    const vhtest::TempDir dir;
    ASSERT_TRUE(SetMode(dir.Path(), 0755));
    // As large as the new contents: both go over it from its start at once.
    const QString file = dir.Write(QStringLiteral("wspolny.txt"), QByteArray(Size, 'E'));
    ASSERT_TRUE(SetMode(file, 0666));
    int go[2];
    int ready[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> writers;
    for (const char letter : {'A', 'B'}) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(go[1]);
            int status = 1;
            if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
                try {
                    TWholeFile out(file, TWholeFile::TAccess::Usual);
                    out.Write(QByteArray(Size, letter));
                    out.Finish();
                    char byte = 'r';
                    static_cast<void>(::write(ready[1], &byte, 1));
                    static_cast<void>(::read(go[0], &byte, 1));
                    out.Commit();
                    status = 0;
                } catch (const EInOutError&) {
                    status = 2;
                }
            }
            ::_exit(status);
        }
        writers.push_back(child);
    }
    ::close(go[0]);
    ::close(ready[1]);
    // Both have made their content aside; closing the pipe lets both commit at once.
    char byte = 0;
    for (int count = 0; count < 2 && ::read(ready[0], &byte, 1) == 1;)
        ++count;
    ::close(ready[0]);
    ::close(go[1]);
    for (const pid_t writer : writers) {
        int status = -1;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QByteArray written = ReadAll(file);
    ASSERT_EQ(written.size(), Size);
    const qsizetype a = written.count('A');
    EXPECT_TRUE(a == 0 || a == Size) << "A: " << a << " B: " << written.count('B');
}

// A failed append is cut back only while the file ends where its own writing ended: lines another writer
// appended and committed meanwhile stay, and the failure says so.
TEST(WholeFile, AFailedAppendLeavesWhatAnotherWriterAppendedMeanwhile)
{
    const vhtest::TempDir dir;
    const QString file = dir.Write(QStringLiteral("dziennik.txt"), Earlier);
    const QByteArray block(100 * 1024, 'a');
    const QByteArray other("line of another writer\n");
    {
        TWholeFile alone(file, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
        alone.Write(block);
    }
    EXPECT_EQ(ReadAll(file), Earlier) << "cut back while no one else wrote";

    QString message;
    {
        TWholeFile job(file, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
        job.Write(block);
        ASSERT_TRUE(WriteAndCommit(file, TWholeFile::TMode::Append, 101).isEmpty());
        try {
            job.Fail(QStringLiteral("przerwano"));
        } catch (const EInOutError& e) {
            message = e.Message();
        }
    }
    const QByteArray now = ReadAll(file);
    EXPECT_TRUE(now.startsWith(Earlier + block));
    EXPECT_TRUE(now.endsWith(QByteArray("0123456789").repeated(10) + '\n'));
    EXPECT_TRUE(message.contains(QStringLiteral("przerwano")) && message.contains(QStringLiteral("inny program")))
        << message.toStdString();
}

// Two writers append to a file one of them made: when the maker fails, the file stays for the other (cut back
// to what was there), and the other's line committed after is in it.
TEST(WholeFile, AFailedAppendNeverRemovesAFileAnotherWriterHolds)
{
    const vhtest::TempDir dir;
    const QString file = dir.File(QStringLiteral("dziennik.txt"));
    const QByteArray other("line of another writer\n");
    {
        TWholeFile maker(file, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
        maker.Write(QByteArray(100 * 1024, 'a'));
        TWholeFile second(file, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
        second.Write(other);
        EXPECT_THROW(maker.Fail(QStringLiteral("przerwano")), EInOutError);
        second.Commit();
    }
    EXPECT_EQ(ReadAll(file), other);

    // Where the lock does not reach the other writer (a network folder) and the file is removed under it, that
    // writer is told its lines went nowhere.
    ASSERT_TRUE(QFile::remove(file));
    QString message;
    try {
        TWholeFile second(file, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
        second.Write(other);
        ASSERT_TRUE(QFile::remove(file));
        second.Commit();
    } catch (const EInOutError& e) {
        message = e.Message();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("usunięty"))) << message.toStdString();
}

// Where a lock does not reach a writer (one on another machine of a network folder), a temporary file left
// unlocked is removed only once unchanged for an hour; a temporary file removed before its commit is named so.
TEST(WholeFile, OnlyOldUnlockedTemporariesAreRemovedAndAVanishedOneIsNamed)
{
    const vhtest::TempDir dir;
    const QString fresh = dir.Write(QStringLiteral(".obcy.txt.zapis-Abc123"), "a writer elsewhere");
    const QString old = dir.Write(QStringLiteral(".stary.txt.zapis-Xyz789"), "a writer killed long ago");
    ASSERT_TRUE(Age(old, 2 * 60 * 60));
    ASSERT_TRUE(WriteAndCommit(dir.File(QStringLiteral("wynik.txt")), TWholeFile::TMode::Replace, 101).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_FALSE(QFileInfo::exists(old));

    QString message;
    try {
        TWholeFile out(dir.File(QStringLiteral("wynik.txt")), TWholeFile::TAccess::Usual);
        out.Write("new content");
        ASSERT_EQ(::unlink(out.WritePath().constData()), 0);
        out.Commit();
    } catch (const EInOutError& e) {
        message = e.Message();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("zniknął przed zakończeniem zapisu"))) << message.toStdString();
    EXPECT_EQ(ReadAll(dir.File(QStringLiteral("wynik.txt"))).size(), 101);
}

namespace {

// Writers in child processes: each writes 100 KB to its file, reports on a pipe and waits for a byte on another,
// then commits. Whatever ends the test, the pipes are closed and every child that is left is ended.
class TChildWriters {
public:
    TChildWriters()
    {
        if (::pipe(FReady) != 0 || ::pipe(FGo) != 0)
            throw std::runtime_error("no pipe");
    }
    ~TChildWriters()
    {
        for (const int fd : {FReady[0], FReady[1], FGo[0], FGo[1]})
            ::close(fd);
        for (const pid_t child : FChildren) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    TChildWriters(const TChildWriters&) = delete;
    TChildWriters& operator=(const TChildWriters&) = delete;

    // Starts a writer and waits until its first block is written.
    pid_t Start(const QString& file, TWholeFile::TMode mode)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(FReady[0]);
            ::close(FGo[1]);
            int result = 1;
            try {
                TWholeFile out(file, TWholeFile::TAccess::Private, mode);
                out.Write(QByteArray(100 * 1024, 'x'));
                char byte = 0;
                if (::write(FReady[1], "r", 1) == 1 && ::read(FGo[0], &byte, 1) == 1) {
                    out.Commit();
                    result = 0;
                }
            } catch (const EInOutError&) {
                result = 2;
            }
            ::_exit(result);
        }
        FChildren.push_back(child);
        char byte = 0;
        return ::read(FReady[0], &byte, 1) == 1 ? child : -1;
    }
    // Kills a writer mid-way.
    bool Kill(pid_t child)
    {
        FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), child), FChildren.end());
        return ::kill(child, SIGKILL) == 0 && ::waitpid(child, nullptr, 0) == child;
    }
    // Lets a writer commit; its exit code.
    int Finish(pid_t child)
    {
        FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), child), FChildren.end());
        int status = 0;
        if (::write(FGo[1], "g", 1) != 1 || ::waitpid(child, &status, 0) != child)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int FReady[2] = {-1, -1};
    int FGo[2] = {-1, -1};
    std::vector<pid_t> FChildren;
};

} // namespace

// A writer killed mid-way leaves its temporary file and the empty name it reserved; the next writer in that
// folder removes them, never the work of a writer still running.
TEST(WholeFile, TheNextWriterRemovesWhatAKilledOneLeft)
{
    const vhtest::TempDir dir;
    const QString reserved = dir.Write(QStringLiteral("Wydruk_1.txt"), {});
    TChildWriters writers;
    const pid_t killed = writers.Start(reserved, TWholeFile::TMode::Reserved);
    const pid_t running = writers.Start(dir.File(QStringLiteral("dalej.txt")), TWholeFile::TMode::Replace);
    ASSERT_GT(killed, 0);
    ASSERT_GT(running, 0);
    ASSERT_TRUE(writers.Kill(killed));
    const QStringList hidden = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(hidden.size(), 3) << hidden.join(u' ').toStdString();
    // Left an hour ago; the running writer's work is as old, but locked.
    for (const QString& name : hidden) {
        if (name.startsWith(u'.')) {
            ASSERT_TRUE(Age(dir.File(name), 2 * 60 * 60));
        }
    }

    ASSERT_TRUE(WriteAndCommit(dir.File(QStringLiteral("nastepny.txt")), TWholeFile::TMode::Replace, 101).isEmpty());
    QStringList left = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("nastepny.txt")));
    EXPECT_EQ(left.filter(QStringLiteral(".dalej.txt.zapis-")).size(), 1) << "the running writer's work stays";

    EXPECT_EQ(writers.Finish(running), 0);
    left = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{QStringLiteral("dalej.txt"), QStringLiteral("nastepny.txt")}));
    EXPECT_EQ(QFileInfo(dir.File(QStringLiteral("dalej.txt"))).size(), 100 * 1024);
}

// A link to a file not made yet stays a link, in a replace as in an append: the file is made where it points.
TEST(WholeFile, ALinkToNoFileYetStaysALinkAndItsFileIsMade)
{
    for (const auto mode : {TWholeFile::TMode::Replace, TWholeFile::TMode::Append}) {
        const vhtest::TempDir dir;
        ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("cel")));
        const QString link = dir.File(QStringLiteral("wynik.txt"));
        ASSERT_TRUE(QFile::link(QStringLiteral("cel/wynik.txt"), link));
        ASSERT_TRUE(WriteAndCommit(link, mode, 101).isEmpty());
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(ReadAll(dir.File(QStringLiteral("cel/wynik.txt"))).size(), 101);
    }
    if (::geteuid() != 0)
        return;
    // One another user left in a folder all may write that keeps each one's files (as /tmp) is not followed.
    const vhtest::TempDir dir;
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("wspolny")));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.File(QStringLiteral("wspolny"))).constData(), 01777), 0);
    const QString link = dir.File(QStringLiteral("wspolny/wynik.txt"));
    ASSERT_TRUE(QFile::link(dir.File(QStringLiteral("cudzy.txt")), link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    for (const auto mode : {TWholeFile::TMode::Replace, TWholeFile::TMode::Append})
        EXPECT_TRUE(WriteAndCommit(link, mode, 101).endsWith(QStringLiteral(": brak uprawnień do zapisu.")));
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("cudzy.txt"))));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Any name the system takes is written: one as long as a name may be (its temporary name shortened), one with a
// line break, a hidden one; what a killed writer of such a name left is removed as any other leftover.
TEST(WholeFile, NamesOfEveryShapeAreWrittenAndTheirLeftoversRemoved)
{
    const QString longest = QString(255, u'a');
    const QString longestWide = QString(126, QChar(0x017C)) + u'a' + u'b' + u'c';
    ASSERT_EQ(QFile::encodeName(longestWide).size(), 255);
    for (const QString& name : {longest, longestWide, QStringLiteral("nowa\nlinia.csv"), QStringLiteral(".ukryty")}) {
        SCOPED_TRACE(name.left(20).toStdString());
        const vhtest::TempDir dir;
        const QString file = dir.File(name);
        const QString left = dir.Write(u'.' + name.left(100) + QStringLiteral(".zapis-Abc123"), "killed");
        ASSERT_TRUE(Age(left, 2 * 60 * 60));
        for (const auto mode : {TWholeFile::TMode::Replace, TWholeFile::TMode::Replace, TWholeFile::TMode::Append})
            EXPECT_EQ(WriteAndCommit(file, mode, 101), QString());
        EXPECT_EQ(ReadAll(file).size(), 202);
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_EQ(TWholeFile::Reserve(file), 0);
        EXPECT_EQ(WriteAndCommit(file, TWholeFile::TMode::Reserved, 101), QString());
        EXPECT_EQ(ReadAll(file).size(), 101);
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
    }
    // One the system does not take is refused, saying why in Polish.
    const vhtest::TempDir dir;
    EXPECT_TRUE(WriteAndCommit(dir.File(longest + u'b'), TWholeFile::TMode::Replace, 101)
                    .endsWith(QStringLiteral(": nazwa pliku jest za długa.")));
}

namespace {

const QByteArray NewContent = (QByteArray("0123456789").repeated(10) + '\n').repeated(2);

// Writes the new content over `file` and, before the commit, does what another program does meanwhile; the
// failure's message, or nothing.
QString WriteWhileAnotherActs(const QString& file, const std::function<void()>& meanwhile)
{
    try {
        TWholeFile out(file, TWholeFile::TAccess::Usual);
        out.Write(NewContent);
        meanwhile();
        out.Commit();
        return {};
    } catch (const EInOutError& e) {
        return e.Message();
    }
}

} // namespace

// An in-place write (a colleague's file in a folder all may write) goes into the file its name names at the
// commit: one removed meanwhile is made anew, one another program saved over it is left as that program saved
// it, and the write is refused saying so; never reported done while its content is in no file.
TEST(WholeFile, AnInPlaceWriteGoesUnderTheNameItHasAtTheCommit)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    const QByteArray Editor("saved by an editor meanwhile\n");
    const struct {
        const char* Name;
        bool Replace;
        QString Refusal;
        QByteArray Left;
    } cases[] = {
        {"removed", false, {}, NewContent},
        {"replaced by an editor", true, QStringLiteral("inny program zapisał pod tą nazwą inny plik"), Editor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const vhtest::TempDir dir;
        ASSERT_TRUE(SetMode(dir.Path(), 0777));
        const QString file = dir.Write(QStringLiteral("wynik.txt"), Earlier);
        ASSERT_TRUE(SetMode(file, 0666, 0, 0));
        const bool replace = c.Replace;
        const QString message = AsOtherUser([&file, replace, &Editor] {
            return WriteWhileAnotherActs(file, [&file, replace, &Editor] {
                if (!replace) {
                    ::unlink(QFile::encodeName(file).constData());
                    return;
                }
                // An editor saves under a temporary name and renames it over the file.
                const QString saved = file + QStringLiteral(".edytor");
                QFile editor(saved);
                if (editor.open(QIODevice::WriteOnly) && editor.write(Editor) == Editor.size())
                    editor.close();
                ::rename(QFile::encodeName(saved).constData(), QFile::encodeName(file).constData());
            });
        });
        if (c.Refusal.isEmpty()) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        } else {
            EXPECT_TRUE(message.contains(c.Refusal) && message.contains(file)) << message.toStdString();
        }
        EXPECT_EQ(ReadAll(file), c.Left);
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wynik.txt")});
    }
}

// An in-place write makes its content aside where it fits: a temporary folder smaller than the content (1 MB for
// a 3 MB export) takes none of it beside a colleague's file in a folder all may write, and over the user's own
// file in a folder he may not write the content goes past the earlier end until the commit. A target disk that
// cannot hold it either leaves the earlier file as it was; nothing is left in either folder.
TEST(WholeFile, AnInPlaceWriteLargerThanTheTemporaryFolderIsMadeWhereItFits)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    constexpr int Size = 3 * 1024 * 1024;
    const struct {
        const char* Name;
        mode_t FolderMode;
        uid_t Owner;
        int TargetDiskKb;
        bool Fits;
    } cases[] = {
        {"a colleague's file in a folder all may write", 0777, 0, 0, true},
        {"the user's own file in a folder he may not write", 0755, 65534, 0, true},
        {"the user's own file on a disk too small", 0755, 65534, 2048, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const vhtest::TempDir dir;
        vhtest::SmallDisk temporary(1024);
        VH_REQUIRE_SMALL_DISK(temporary);
        ASSERT_TRUE(SetMode(temporary.Path(), 01777));
        std::unique_ptr<vhtest::SmallDisk> targetDisk;
        QString folder = dir.Path();
        if (c.TargetDiskKb > 0) {
            targetDisk = std::make_unique<vhtest::SmallDisk>(c.TargetDiskKb);
            folder = targetDisk->Path();
        }
        ASSERT_TRUE(SetMode(folder, c.FolderMode));
        const QString file = QDir(folder).filePath(QStringLiteral("eksport.csv"));
        {
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write(Earlier) == Earlier.size());
        }
        ASSERT_TRUE(SetMode(file, 0666, c.Owner, c.Owner));
        const QString tmp = temporary.Path();
        const QString message = AsOtherUser([&file, &tmp] {
            qputenv("TMPDIR", QFile::encodeName(tmp));
            return WriteAndCommit(file, TWholeFile::TMode::Replace, Size);
        });
        if (c.Fits) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            const QByteArray written = ReadAll(file);
            EXPECT_EQ(written.size(), (Size + 100) / 101 * 101);
            EXPECT_TRUE(written.startsWith("0123456789"));
        } else {
            EXPECT_TRUE(message.contains(QStringLiteral("brak miejsca na dysku"))) << message.toStdString();
            EXPECT_EQ(ReadAll(file), Earlier);
        }
        const TStat left = StatOf(file);
        EXPECT_EQ(left.Mode, 0666u);
        EXPECT_EQ(left.Uid, unsigned(c.Owner));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("eksport.csv")});
        EXPECT_TRUE(temporary.Entries().isEmpty()) << temporary.Entries().join(u' ').toStdString();
    }
}

namespace {

// The events a program watching a folder sees on one name there, as "close_write" and "moved_to" in their order.
class TFolderWatcher {
public:
    TFolderWatcher(const QString& folder, QByteArray name)
        : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), FName(std::move(name))
    {
        if (FFd >= 0)
            ::inotify_add_watch(FFd, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~TFolderWatcher() { ::close(FFd); }
    TFolderWatcher(const TFolderWatcher&) = delete;
    TFolderWatcher& operator=(const TFolderWatcher&) = delete;

    // The events come since the last call, joined by spaces.
    QString Seen()
    {
        QStringList seen;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(FFd, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && FName == event->name)
                    seen << QString::fromLatin1((event->mask & IN_CLOSE_WRITE) != 0 ? "close_write" : "moved_to");
                at += sizeof(inotify_event) + event->len;
            }
        }
        return seen.join(u' ');
    }

private:
    int FFd;
    QByteArray FName;
};

// Replaces the file with a watcher on its folder: what the watcher saw before the commit, then "|", then after.
QString WatchedReplace(const QString& file)
{
    TFolderWatcher watcher(QFileInfo(file).absolutePath(), QFile::encodeName(QFileInfo(file).fileName()));
    try {
        TWholeFile out(file, TWholeFile::TAccess::Usual);
        out.Write(NewContent);
        out.Finish();
        const QString before = watcher.Seen();
        out.Commit();
        return before + u'|' + watcher.Seen();
    } catch (const EInOutError& e) {
        return e.Message();
    }
}

} // namespace

// A program watching the folder (a collector of the server's outputs) sees no write on the earlier file before
// the new one stands: the right to replace it is proved without opening it for writing. Written in place, the
// file is closed after writing once, with its new content.
TEST(WholeFile, AWatcherOfTheFolderSeesTheEarlierFileClosedAfterWritingOnlyOnceTheNewOneStands)
{
    {
        SCOPED_TRACE("replaced");
        const vhtest::TempDir dir;
        const QString file = dir.Write(QStringLiteral("wynik.txt"), Earlier);
        EXPECT_EQ(WatchedReplace(file), QStringLiteral("|moved_to close_write"));
        EXPECT_EQ(ReadAll(file), NewContent);
    }
    if (::geteuid() != 0)
        return;
    SCOPED_TRACE("a colleague's file written in place");
    const vhtest::TempDir dir;
    ASSERT_TRUE(SetMode(dir.Path(), 0777));
    const QString file = dir.Write(QStringLiteral("wynik.txt"), Earlier);
    ASSERT_TRUE(SetMode(file, 0666, 0, 0));
    EXPECT_EQ(AsOtherUser([&file] { return WatchedReplace(file); }), QStringLiteral("|close_write"));
    EXPECT_EQ(ReadAll(file), NewContent);
}

// Two processes append to one log: one fails 20,000 times, cutting its own block back each time, while the
// other commits its lines meanwhile. Every committed line stays, whole and in order.
TEST(WholeFile, AnAppendCutBackNeverTakesAnotherWritersCommittedLine)
{
    constexpr int Failures = 20000;
    // Larger than the writer's buffer: each goes to the file as it is written.
    constexpr int Block = 64 * 1024;
    // On a memory disk where one can be mounted: the lines come as fast as a log's without waiting for a disk. It
    // holds every failed block, as each may stay where a line followed it before its cut (a busy machine interleaves
    // many); a memory disk takes memory only as it fills.
    const vhtest::SmallDisk disk(Failures * (Block / 1024) + 64 * 1024);
    const vhtest::TempDir dir;
    const QString file = disk.Mounted() ? disk.Write(QStringLiteral("dziennik.log"), Earlier)
                                        : dir.Write(QStringLiteral("dziennik.log"), Earlier);
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t failing = ::fork();
    if (failing == 0) {
        ::close(done[0]);
        const QByteArray block(Block, 'f');
        for (int i = 0; i < Failures; ++i) {
            try {
                TWholeFile job(file, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
                job.Write(block);
                job.Fail(QStringLiteral("przerwano"));
            } catch (const EInOutError&) {
            }
        }
        ::_exit(0);
    }
    ::close(done[1]);
    ::fcntl(done[0], F_SETFL, O_NONBLOCK);
    QByteArray expected = Earlier;
    int committed = 0;
    // Until the failing one ends: its end of the pipe then reads as ended.
    for (char byte = 0; ::read(done[0], &byte, 1) < 0 && errno == EAGAIN; ++committed) {
        const QByteArray line = "committed line " + QByteArray::number(committed) + '\n';
        expected += line;
        TWholeFile out(file, TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
        out.Write(line);
        out.Commit();
    }
    ::close(done[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(failing, &status, 0), failing);
    // A failed block another line followed before its cut stays, whole, as the failure said.
    const QByteArray written = ReadAll(file);
    QByteArray lines;
    int blocks = 0;
    for (qsizetype at = 0; at < written.size();) {
        if (written.at(at) == 'f' && written.mid(at, Block).count('f') == Block) {
            at += Block;
            ++blocks;
            continue;
        }
        const qsizetype end = written.indexOf('\n', at);
        const qsizetype next = end < 0 ? written.size() : end + 1;
        lines += written.mid(at, next - at);
        at = next;
    }
    EXPECT_EQ(lines.count("committed line "), committed) << (committed - lines.count("committed line ")) << " committed lines lost, "
                                                         << blocks << " failed blocks left";
    EXPECT_TRUE(lines == expected);
}

// Every cause of a failed read or write is worded in Polish, the rare ones too; the system's English never shows.
TEST(WholeFile, EveryCauseIsWordedInPolish)
{
    for (int error = 1; error < 134; ++error) {
        for (const auto use : {TWholeFile::TUse::Write, TWholeFile::TUse::Read}) {
            const QString text = TWholeFile::ErrorText(error, use);
            EXPECT_FALSE(text.contains(QString::fromLocal8Bit(std::strerror(error)), Qt::CaseInsensitive))
                << error << ": " << text.toStdString();
        }
    }
    EXPECT_EQ(TWholeFile::ErrorText(EACCES, TWholeFile::TUse::Read), QStringLiteral("brak uprawnień do odczytu"));
    EXPECT_EQ(TWholeFile::ErrorText(EACCES), QStringLiteral("brak uprawnień do zapisu"));
}

// The content of a device goes into the file in one call: a file's whole content, or, where it cannot be read,
// nothing, saying why in Polish and naming the file read.
TEST(WholeFile, ADevicesWholeContentIsWrittenInOneCall)
{
    const vhtest::TempDir dir;
    QByteArray content;
    for (int i = 0; content.size() < 3 * 1024 * 1024 + 17; ++i)
        content += "row " + QByteArray::number(i) + ";value;" + QByteArray::number(i * 7) + '\n';
    const QString source = dir.Write(QStringLiteral("zrodlo.csv"), content);
    const QString target = dir.Write(QStringLiteral("kopia.csv"), Earlier);
    {
        QFile in(source);
        ASSERT_EQ(TWholeFile::OpenToRead(in), 0);
        TWholeFile out(target, TWholeFile::TAccess::Usual);
        out.WriteFrom(in);
        out.Commit();
    }
    EXPECT_EQ(ReadAll(target), content);

    // A file that opens but cannot be read from its start.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    QString message;
    try {
        QFile in(unreadable);
        ASSERT_EQ(TWholeFile::OpenToRead(in), 0);
        TWholeFile out(target, TWholeFile::TAccess::Usual);
        out.WriteFrom(in);
        out.Commit();
    } catch (const EInOutError& e) {
        message = e.Message();
    }
    EXPECT_EQ(message.toStdString(),
              QStringLiteral("Nie można zapisać pliku \"%1\": nie można odczytać pliku \"%2\": błąd wejścia-wyjścia urządzenia.")
                  .arg(target, unreadable)
                  .toStdString());
    EXPECT_EQ(ReadAll(target), content);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("kopia.csv"), QStringLiteral("zrodlo.csv")}));


    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("folder")));
    QFile folder(dir.File(QStringLiteral("folder")));
    EXPECT_EQ(TWholeFile::ErrorText(TWholeFile::OpenToRead(folder), TWholeFile::TUse::Read), QStringLiteral("to jest folder"));
    QFile missing(dir.File(QStringLiteral("brak.csv")));
    EXPECT_EQ(TWholeFile::ErrorText(TWholeFile::OpenToRead(missing), TWholeFile::TUse::Read), QStringLiteral("plik nie istnieje"));
}

// Each cause a write or a read of a real file can meet reads in Polish, one wording per cause, whatever the call
// that met it: the files, folders, disks and pipes are made as a user would meet them.
TEST(WholeFile, EachCauseMetByARealCallReadsInPolish)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    const vhtest::TempDir dir;
    ASSERT_TRUE(SetMode(dir.Path(), 0755));
    const QString file = dir.Write(QStringLiteral("plik.csv"), Earlier);
    ASSERT_TRUE(SetMode(file, 0600));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("folder")));
    ASSERT_TRUE(QFile::link(QStringLiteral("petla"), dir.File(QStringLiteral("petla"))));
    const QString fifo = dir.File(QStringLiteral("potok"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    vhtest::SmallDisk readOnly(64);
    if (readOnly.Mounted())
        readOnly.ReadOnly();

    const auto write = [](const QString& target) { return WriteAndCommit(target, TWholeFile::TMode::Replace, 1000); };
    const auto read = [](const QString& source) {
        QFile in(source);
        const int error = TWholeFile::OpenToRead(in);
        return error == 0 ? QStringLiteral("<read>") : TWholeFile::ErrorText(error, TWholeFile::TUse::Read);
    };
    const struct {
        const char* Name;
        QString Path;
        std::function<QString(const QString&)> Call;
        QString Expected;
    } cases[] = {
        {"ENOSPC: a device with no room", QStringLiteral("/dev/full"), write,
         QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.")},
        {"EACCES: a folder the user may not write",
         dir.File(QStringLiteral("nowy.csv")),
         [](const QString& target) { return AsOtherUser([&target] { return WriteAndCommit(target, TWholeFile::TMode::Replace, 1000); }); },
         QStringLiteral("Nie można utworzyć pliku \"%1\": brak uprawnień do zapisu.")},
        {"EACCES: a file the user may not read", file,
         [&read](const QString& source) { return AsOtherUser([&] { return read(source); }); },
         QStringLiteral("brak uprawnień do odczytu")},
        {"ENOENT: a folder that is not there", dir.File(QStringLiteral("brak/nowy.csv")), write,
         QStringLiteral("Nie można utworzyć pliku \"%1\": folder nie istnieje.")},
        {"ENOENT: a file that is not there", dir.File(QStringLiteral("brak.csv")), read,
         QStringLiteral("plik nie istnieje")},
        {"ENOTDIR: a file named as a folder", file + QStringLiteral("/nowy.csv"), write,
         QStringLiteral("Nie można utworzyć pliku \"%1\": część ścieżki nie jest folderem.")},
        {"EISDIR: a folder written", dir.File(QStringLiteral("folder")), write,
         QStringLiteral("Nie można utworzyć pliku \"%1\": to jest folder.")},
        {"EISDIR: a folder read", dir.File(QStringLiteral("folder")), read, QStringLiteral("to jest folder")},
        {"ENAMETOOLONG: a name longer than the system allows", dir.File(QString(300, u'a')), write,
         QStringLiteral("Nie można zapisać pliku \"%1\": nazwa pliku jest za długa.")},
        {"ELOOP: a link naming itself on the way", dir.File(QStringLiteral("petla/nowy.csv")), write,
         QStringLiteral("Nie można utworzyć pliku \"%1\": za dużo dowiązań symbolicznych w ścieżce.")},
        {"EPIPE: a pipe whose reader went away", fifo,
         [](const QString& target) {
             // The reader opens the pipe and closes it unread: the writer fills what the pipe holds and meets its end.
             return vhtest::InChild([&target] {
                 std::signal(SIGPIPE, SIG_IGN);
                 const pid_t reader = ::fork();
                 if (reader == 0) {
                     ::close(::open(QFile::encodeName(target).constData(), O_RDONLY));
                     ::_exit(0);
                 }
                 const QString message = WriteAndCommit(target, TWholeFile::TMode::Replace, 4 * 1024 * 1024);
                 ::waitpid(reader, nullptr, 0);
                 return message;
             });
         },
         QStringLiteral("Nie można zapisać pliku \"%1\": odbiorca danych zakończył pracę (przerwany potok).")},
        {"EFBIG: a file beyond the size the process may write", dir.File(QStringLiteral("duzy.csv")),
         [](const QString& target) {
             return vhtest::InChild([&target] {
                 std::signal(SIGXFSZ, SIG_IGN);
                 const struct rlimit limit {4096, 4096};
                 ::setrlimit(RLIMIT_FSIZE, &limit);
                 return WriteAndCommit(target, TWholeFile::TMode::Replace, 64 * 1024);
             });
         },
         QStringLiteral("Nie można zapisać pliku \"%1\": plik przekroczył dopuszczalny rozmiar.")},
        {"EROFS: a disk mounted read-only", readOnly.Mounted() ? readOnly.File(QStringLiteral("nowy.csv")) : QString(),
         write, QStringLiteral("Nie można utworzyć pliku \"%1\": dysk jest tylko do odczytu.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Path.isEmpty())
            continue;
        const QString expected = c.Expected.contains(u"%1") ? c.Expected.arg(c.Path) : c.Expected;
        EXPECT_EQ(c.Call(c.Path).toStdString(), expected.toStdString());
    }
    // Nothing the writers made stays beside the files.
    QStringList left = QDir(dir.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("folder"), QStringLiteral("petla"), QStringLiteral("plik.csv"), QStringLiteral("potok")}));
    EXPECT_EQ(ReadAll(file), Earlier);
}
