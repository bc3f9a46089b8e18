/*
 * Runs the path, folder, date, copy and naming helpers of GlobalFiles against real temporary
 * folders and checks return values, message texts and what is left on disk. Windows-style paths
 * are passed as plain text: diskette paths count as empty drives, and other drive-letter or share
 * paths are expected to fail without creating local folders. Failures arrive by three routes:
 * false or -1 results, exceptions, and texts caught through the global message redirect. Some
 * cases change state shared by the whole process, such as the current folder, TMPDIR or that
 * redirect, and must put it back before the next test. The later cases build a fake device tree,
 * and use child processes to play other runs of the program.
 */
#include "foundation/toolbox/GlobalFiles.h"

#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "testing/ChildProcess.h"
#include "testing/EnvGuard.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Global;

namespace {

// Holds an exclusive lock on a file, as another program using it would.
class THeldFile {
public:
    // flock locks belong to the open file description, so a second open of the same file conflicts
    // even within this process. That lets one test process play both the holder and the program
    // checking for the lock.
    explicit THeldFile(const QString& fileName)
        : FFd(::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        EXPECT_GE(FFd, 0);
        // LOCK_NB makes a file that is already locked fail the expectation at once instead of
        // hanging the test.
        EXPECT_EQ(::flock(FFd, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the descriptor also drops the lock, so the file is held exactly as long as the
    // object lives.
    ~THeldFile() { ::close(FFd); }
    // A copy would share the descriptor; the first destructor would release the lock and the
    // second would close a number that may by then belong to another file.
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

private:
    int FFd;
};

// Collects the texts of the message API instead of showing them.
class TMessageCapture {
public:
    // Publishes a pointer to its own member in the global MessageRedirect, so messages issued
    // while the object lives are appended to Texts in order.
    TMessageCapture()
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { Texts << text; };
        MessageRedirect = &FRedirect;
    }
    // Sets the global to null rather than to its previous value, so captures must not overlap:
    // when an inner one ends, the outer one stops receiving.
    ~TMessageCapture() { MessageRedirect = nullptr; }
    // The receiver captures this and the global points into this object; a copy would still feed
    // the original.
    TMessageCapture(const TMessageCapture&) = delete;
    TMessageCapture& operator=(const TMessageCapture&) = delete;

    QStringList Texts;

private:
    TMessageRedirect FRedirect;
};

// With no bytes given it makes an empty file, which is enough where a name just has to be taken.
QString Touch(const vhtest::TempDir& dir, const QString& name, const QByteArray& bytes = QByteArray())
{
    return dir.Write(name, bytes);
}

} // namespace

TEST(GlobalFiles, PathTexts)
{
    // The form of the folder picks the separator: a drive or share gets a backslash, other folders
    // a slash. One already at the end is not doubled, an empty folder adds none, and a slash that
    // starts the name is kept, so "/srv" and "/x" give "/srv//x".
    const struct {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* joined;
    } joins[] = {
        {u"C:\\A", u"x.txt", u"C:\\A\\x.txt"}, {u"C:\\A\\", u"x.txt", u"C:\\A\\x.txt"}, {u"", u"x.txt", u"x.txt"},
        {u"/srv", u"x.txt", u"/srv/x.txt"},    {u"/srv/", u"x.txt", u"/srv/x.txt"},     {u"/srv", u"/x", u"/srv//x"},
        {u"\\\\s\\share", u"x", u"\\\\s\\share\\x"},
        // Relative folders are Linux folders too.
        {u"job", u"name.pdf", u"job/name.pdf"},        {u"job/", u"name.pdf", u"job/name.pdf"},
        {u"work_exchange", u"kontrahent.txt", u"work_exchange/kontrahent.txt"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(JoinPath(QString::fromUtf16(j.folder), QString::fromUtf16(j.name)), QString::fromUtf16(j.joined));

    // A bare drive colon ends the folder part, as in "C:x.txt". In a path starting with a slash a
    // backslash is an ordinary character, so "/a\b/c" has the folder "/a\b/". The folder keeps its
    // last separator, so folder plus name gives the path back. Without extension, "a.b.c.b"
    // becomes "a", not "a.b.c", and a dot in a folder name does not count.
    const struct {
        const char16_t* path;
        const char16_t* name;
        const char16_t* folder;
        const char16_t* noExt;
    } parts[] = {
        {u"C:x.txt", u"x.txt", u"C:", u"x"},
        {u"/a\\b/c", u"c", u"/a\\b/", u"c"},
        {u"name", u"name", u"", u"name"},
        {u"C:\\a.b.c.b", u"a.b.c.b", u"C:\\", u"a"},
        {u"\\\\srv\\share\\r.pdf", u"r.pdf", u"\\\\srv\\share\\", u"r"},
        {u"/srv/raporty/r.pdf", u"r.pdf", u"/srv/raporty/", u"r"},
        {u"C:\\dir.x\\file", u"file", u"C:\\dir.x\\", u"file"},
        {u"job/name.pdf", u"name.pdf", u"job/", u"name"},
        {u"work_exchange/", u"", u"work_exchange/", u""},
    };
    for (const auto& p : parts) {
        const QString path = QString::fromUtf16(p.path);
        EXPECT_EQ(ExtractFileNameAny(path), QString::fromUtf16(p.name)) << path.toStdString();
        EXPECT_EQ(ExtractFilePathAny(path), QString::fromUtf16(p.folder)) << path.toStdString();
        EXPECT_EQ(ExtractFileNameNoExt(path), QString::fromUtf16(p.noExt)) << path.toStdString();
    }
}

TEST(GlobalFiles, StoredWindowsPathsBecomeLinuxPathsOnce)
{
    // Relative stored paths have their backslashes turned into slashes. Texts starting with a
    // drive or a double backslash come back unchanged, so they can still be recognised as Windows
    // paths and refused later.
    const struct {
        const char16_t* stored;
        const char16_t* read;
    } paths[] = {
        {u"work_exchange\\", u"work_exchange/"}, {u"job\\sub\\r.pdf", u"job/sub/r.pdf"}, {u"/srv/a", u"/srv/a"},
        {u"C:\\Raporty", u"C:\\Raporty"},        {u"\\\\srv\\share", u"\\\\srv\\share"},  {u"", u""},
    };
    for (const auto& p : paths)
        EXPECT_EQ(PathFromStored(QString::fromUtf16(p.stored)), QString::fromUtf16(p.read));
}

TEST(GlobalFiles, RelativeFoldersAreMadeInTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is saved here and restored before the
    // temporary folder goes away. The checks in between are EXPECT, which carry on after a failure
    // and so still reach the restore.
    const QString cwd = QDir::currentPath();
    const vhtest::TempDir dir;
    QDir::setCurrent(dir.Path());
    // Conversion comes first: "work_exchange\dane" turns into "work_exchange/dane", and joining
    // then gives "work_exchange/dane/dok.txt". The folder part of that is what gets created.
    const QString file = JoinPath(PathFromStored(QStringLiteral("work_exchange\\dane")), QStringLiteral("dok.txt"));
    EXPECT_NO_THROW(ForceDirectory(ExtractFilePathAny(file)));
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("work_exchange/dane"))).isDir());
    // A folder whose name begins like a diskette drive is an ordinary folder.
    EXPECT_TRUE(ForceDirectoryExists(QStringLiteral("backup")));
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("backup"))).isDir());
    QString result;
    // The name is free, so the first candidate is taken without a number, and the call itself
    // creates the file.
    EXPECT_TRUE(UniqueFileNameNumber(QStringLiteral("backup"), QStringLiteral("name.pdf"), 3, result));
    EXPECT_EQ(result, QStringLiteral("backup/name.pdf"));
    EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("backup/name.pdf"))).isFile());
    QDir::setCurrent(cwd);
    // The complete listing shows that no stray entry was made, such as one folder with a backslash
    // in its name.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("backup"), QStringLiteral("work_exchange")}));
}

TEST(GlobalFiles, FoldersAreCreatedWithTheirParents)
{
    const vhtest::TempDir dir;
    // The trailing slash is deliberate input: neither creating the folder nor testing for it may
    // trip over the empty last part.
    const QString deep = dir.Path() + QStringLiteral("/a/b/c/");
    EXPECT_TRUE(ForceDirectoryExists(deep));
    EXPECT_TRUE(QFileInfo(dir.Path() + QStringLiteral("/a/b/c")).isDir());
    EXPECT_TRUE(CreateDirectoryTree(dir.Path() + QStringLiteral("/d/e")));
    EXPECT_TRUE(QFileInfo(dir.Path() + QStringLiteral("/d/e")).isDir());
    EXPECT_TRUE(LocalDirectoryExists(deep));

    // An empty path and a diskette path count as existing, so callers do not try to create them. A
    // missing folder on D: or on the local disk is reported as missing.
    EXPECT_TRUE(LocalDirectoryExists(QString()));
    EXPECT_TRUE(LocalDirectoryExists(QStringLiteral("A:\\missing")));
    EXPECT_FALSE(LocalDirectoryExists(QStringLiteral("D:\\missing")));
    EXPECT_FALSE(LocalDirectoryExists(dir.Path() + QStringLiteral("/missing")));
    // Diskette and other non-local paths are left alone.
    EXPECT_NO_THROW(ForceDirectory(QStringLiteral("a:\\x")));
    EXPECT_NO_THROW(ForceDirectory(QString()));
}

TEST(GlobalFiles, FolderErrors)
{
    // FAIL leaves the test at once, which does no harm here because the current folder has not
    // been changed yet.
    try {
        CreateDirectoryTree(QString());
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd tworzenia katalogu."));
    }
    // A drive-letter folder cannot be made here and must not turn into a local folder of that name.
    const QString cwd = QDir::currentPath();
    const vhtest::TempDir dir;
    QDir::setCurrent(dir.Path());
    try {
        ForceDirectory(QStringLiteral("C:\\Raporty"));
        // ADD_FAILURE records the error and goes on, where FAIL would return and leave the process
        // in a temporary folder about to be removed.
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można utworzyć katalogu: C:\\Raporty"));
    }
    // On Linux "C:\Raporty" is a valid relative name, so a plain mkdir would succeed. The empty
    // folder proves that none was made.
    EXPECT_TRUE(QDir(dir.Path()).isEmpty());
    QDir::setCurrent(cwd);
}

TEST(GlobalFiles, SystemFolders)
{
    const QString temp = GetTempDir();
    EXPECT_TRUE(temp.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(temp).isDir());
    // Starts non-empty so that the check below shows the call clears its output even when it
    // returns false.
    QString wow = QStringLiteral("x");
    EXPECT_FALSE(GetSysWOW64Dir(wow));
    EXPECT_TRUE(wow.isEmpty());
    EXPECT_TRUE(QFileInfo(GetSystemDir()).isDir());
    EXPECT_TRUE(QFileInfo(GetWindowsDir()).isDir());
}

// A TMPDIR naming no folder leaves the system's temporary folder, never the root of the disk.
TEST(GlobalFiles, TheTemporaryFolderOfATmpdirNamingNoFolderIsTmp)
{
    const vhtest::TempDir dir;
    // The first expectation is canonical because the temporary folder may itself be reached
    // through a link. Both expected values end in a slash, so callers can append a name directly.
    const struct {
        QString Tmpdir;
        QString Expected;
    } cases[] = {
        {dir.Path(), QFileInfo(dir.Path()).canonicalFilePath() + u'/'},
        {dir.File(QStringLiteral("brak")), QStringLiteral("/tmp/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tmpdir.toStdString());
        // Built inside the loop, so the variable is set before the call and each case sees its own
        // value.
        const vhtest::TEnvGuard tmp("TMPDIR", QFile::encodeName(c.Tmpdir));
        EXPECT_EQ(GetTempDir(), c.Expected);
    }
}

TEST(GlobalFiles, DosDateTimePacking)
{
    const QDateTime time(QDate(2024, 1, 31), QTime(13, 45, 31), Qt::LocalTime);
    uint32_t packed = 0;
    ASSERT_TRUE(DateTimeToDosDateTime(time, packed));
    // The high half is the date: (2024 - 1980) << 9 is 0x5800, plus month 1 << 5 and day 31,
    // giving 0x583F. The low half is the time: 13 << 11 is 0x6800, 45 << 5 is 0x5A0, and 31 / 2 is
    // 15, giving 0x6DAF.
    EXPECT_EQ(packed, 0x583F6DAFu);
    QDateTime back;
    ASSERT_TRUE(DosDateTimeToDateTime(packed, back));
    // Seconds are stored in steps of two, so 31 comes back as 30. A round trip is exact just for
    // even seconds.
    EXPECT_EQ(back, QDateTime(QDate(2024, 1, 31), QTime(13, 45, 30), Qt::LocalTime));

    // The year has seven bits counted from 1980, so the range is 1980 to 2107, and the calls on
    // both sides of it must fail.
    EXPECT_FALSE(DateTimeToDosDateTime(QDateTime(QDate(1979, 12, 31), QTime(23, 0), Qt::LocalTime), packed));
    EXPECT_FALSE(DateTimeToDosDateTime(QDateTime(QDate(2108, 1, 1), QTime(0, 0), Qt::LocalTime), packed));
    EXPECT_TRUE(DateTimeToDosDateTime(QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58), Qt::LocalTime), packed));
    // The largest value: year 127 << 9, month 12 << 5 and day 31 give 0xFF9F; 23 << 11, 59 << 5
    // and 58 / 2 = 29 give 0xBF7D.
    EXPECT_EQ(packed, 0xFF9FBF7Du);
    // Month 13, day 0 and hour 24 are no date-times.
    EXPECT_FALSE(DosDateTimeToDateTime((0x583F6DAFu & ~(0x0Fu << 21)) | (13u << 21), back));
    EXPECT_FALSE(DosDateTimeToDateTime(0x583F6DAFu & ~(0x1Fu << 16), back));
    EXPECT_FALSE(DosDateTimeToDateTime((0x583Fu << 16) | (24u << 11), back));
}

TEST(GlobalFiles, ExistenceSizeAndDate)
{
    const vhtest::TempDir dir;
    const QString file = Touch(dir, QStringLiteral("x.txt"), QByteArray(1500, 'x'));
    EXPECT_TRUE(SafeFileExists(file));
    EXPECT_FALSE(SafeFileExists(dir.Path()));
    EXPECT_FALSE(SafeFileExists(dir.File(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(SafeFileExists(QStringLiteral("A:\\x.txt")));
    EXPECT_EQ(FileSizeByName(file), 1500u);
    // A missing file gives 0, the same as an empty one, so the size alone does not show whether a
    // file exists.
    EXPECT_EQ(FileSizeByName(dir.File(QStringLiteral("missing.txt"))), 0u);

    uint32_t packed = 0;
    // The even 8 seconds survive the two-second steps, so the time read back can be compared
    // exactly.
    ASSERT_TRUE(DateTimeToDosDateTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8), Qt::LocalTime), packed));
    SetFileDate(file, packed);
    EXPECT_EQ(QFileInfo(file).lastModified(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8), Qt::LocalTime));
    // Zero has month 0 and day 0 and is no date; the call must leave the earlier time in place.
    SetFileDate(file, 0);
    EXPECT_EQ(QFileInfo(file).lastModified(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8), Qt::LocalTime));

    // A last-write time that has no DOS form counts as no file.
    QFile old(file);
    // QFile sets times on an open file, hence the open before setFileTime.
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(1975, 5, 5), QTime(12, 0), Qt::LocalTime),
                                QFileDevice::FileModificationTime));
    old.close();
    EXPECT_FALSE(SafeFileExists(file));
}

TEST(GlobalFiles, FileDosDateTimeIsTheFileTestOfPrintouts)
{
    const vhtest::TempDir dir;
    const QString file = Touch(dir, QStringLiteral("cert.pfx"), QByteArray("x"));
    // A folder, a missing file, a diskette path and an empty text all have to read as false, so
    // callers can use the result directly as a condition.
    EXPECT_TRUE(FileDosDateTime(file));
    EXPECT_FALSE(FileDosDateTime(dir.Path()));
    EXPECT_FALSE(FileDosDateTime(dir.File(QStringLiteral("missing.pfx"))));
    EXPECT_FALSE(FileDosDateTime(QStringLiteral("a:\\certyfikaty\\cert.pfx")));
    EXPECT_FALSE(FileDosDateTime(QString()));
}

TEST(GlobalFiles, LocksAndReadOnly)
{
    const vhtest::TempDir dir;
    const QString file = Touch(dir, QStringLiteral("x.txt"), "abc");
    EXPECT_FALSE(IsFileLocked(file));
    // A missing file counts as not locked, so false does not mean that the file can be opened.
    EXPECT_FALSE(IsFileLocked(dir.File(QStringLiteral("missing.txt"))));
    {
        // The inner block limits the lock: the check after it shows that the answer follows the
        // present holder and is not remembered.
        const THeldFile held(file);
        EXPECT_TRUE(IsFileLocked(file));
    }
    EXPECT_FALSE(IsFileLocked(file));

    EXPECT_FALSE(SetFileReadOnly(dir.File(QStringLiteral("missing.txt")), true));
    EXPECT_TRUE(SetFileReadOnly(file, true));
    // All three write bits must be gone, since one left for the group or others would still let
    // the file be changed.
    EXPECT_FALSE(QFileInfo(file).permissions() &
                 (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    // Setting a state the file already has counts as success; false is what the missing file above
    // gives.
    EXPECT_TRUE(SetFileReadOnly(file, true));
    EXPECT_TRUE(SetFileReadOnly(file, false));
    EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::WriteOwner);
}

TEST(GlobalFiles, Deleting)
{
    const vhtest::TempDir dir;
    const QString readOnly = Touch(dir, QStringLiteral("ro.txt"), "abc");
    ASSERT_TRUE(SetFileReadOnly(readOnly, true));
    // The read-only mark does not stop the deletion, and the second call shows that a file already
    // gone is no error.
    DeleteFileChecked(readOnly);
    EXPECT_FALSE(QFileInfo::exists(readOnly));
    EXPECT_NO_THROW(DeleteFileChecked(readOnly));

    Touch(dir, QStringLiteral("a.pdf"));
    Touch(dir, QStringLiteral("b.PDF"));
    Touch(dir, QStringLiteral("c.txt"));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("d.pdf")));
    // The mask matches without regard to case, so b.PDF goes too although Linux tells the names
    // apart. The folder d.pdf matches as well but must stay, because just files are deleted.
    DeleteFilesByMask(dir.Path() + QStringLiteral("/*.pdf"));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({QStringLiteral("c.txt"), QStringLiteral("d.pdf")}));
}

TEST(GlobalFiles, CopyVerifiesTheCopy)
{
    const vhtest::TempDir dir;
    const QString source = Touch(dir, QStringLiteral("źródło.txt"), QByteArray(70000, 'z'));
    QFile timed(source);
    ASSERT_TRUE(timed.open(QIODevice::ReadWrite));
    // A fixed time in the past, so the copy's date cannot match by having been written just now.
    const QDateTime stamp(QDate(2022, 2, 2), QTime(2, 2, 2), Qt::LocalTime);
    ASSERT_TRUE(timed.setFileTime(stamp, QFileDevice::FileModificationTime));
    timed.close();
    const QString target = Touch(dir, QStringLiteral("cel.txt"), "old content");
    // The target starts out existing, longer-lived and read-only; the copy must replace it and
    // leave it writable.
    ASSERT_TRUE(SetFileReadOnly(target, true));

    const TMessageCapture messages;
    EXPECT_TRUE(CopyFileChecked(source, target, true));
    EXPECT_TRUE(messages.Texts.isEmpty());
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(70000, 'z'));
    EXPECT_EQ(QFileInfo(target).lastModified(), stamp);
    EXPECT_TRUE(QFileInfo(target).permissions() & QFileDevice::WriteOwner);
}

TEST(GlobalFiles, CopyFailuresAreShownAndGiveFalse)
{
    const vhtest::TempDir dir;
    const QString source = Touch(dir, QStringLiteral("s.txt"), "abc");
    // The shown text is this prefix, the bare file name of the source, two carriage returns and
    // the reason. The folder is left out, so "a:\dane\s.txt" appears as "s.txt".
    const QString prefix = QStringLiteral("Błąd kopiowania pliku: ");
    const struct {
        QString source;
        QString target;
        QString text;
    } cases[] = {
        {dir.File(QStringLiteral("brak.txt")), dir.File(QStringLiteral("t.txt")),
         prefix + QStringLiteral("brak.txt\r\rBrak pliku źródłowego.")},
        {QStringLiteral("a:\\dane\\s.txt"), dir.File(QStringLiteral("t.txt")),
         prefix + QStringLiteral("s.txt\r\rBrak dyskietki źródłowej w stacji.")},
        {source, QStringLiteral("B:\\s.txt"), prefix + QStringLiteral("s.txt\r\rBrak dyskietki w stacji.")},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so its single text belongs to that case. It also ends before
        // the capture below the loop begins, which would otherwise lose its redirect.
        const TMessageCapture messages;
        EXPECT_FALSE(CopyFileChecked(c.source, c.target, false));
        EXPECT_EQ(messages.Texts, QStringList{c.text});
    }
    // A system failure shows the system's text for it; nothing is left behind.
    const TMessageCapture messages;
    const QString target = dir.Path() + QStringLiteral("/missing/t.txt");
    EXPECT_FALSE(CopyFileChecked(source, target, false));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith(prefix + QStringLiteral("s.txt\r\r")));
    // The exact text depends on the system, so the test just rules out the fallback for an unknown
    // error.
    EXPECT_NE(messages.Texts[0], prefix + QStringLiteral("s.txt\r\rNieznany błąd."));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A copy the disk cannot hold is shown saying why, and the earlier target stays whole.
TEST(GlobalFiles, ACopyThatDoesNotFitLeavesTheEarlierTargetWhole)
{
    const vhtest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("s.txt"), QByteArray(70000, 'z'));
    vhtest::SmallDisk disk(64);
    VH_REQUIRE_SMALL_DISK(disk);
    const QString target = disk.Write(QStringLiteral("t.txt"), "old content");
    // The old target is written before the disk is filled, so the copy of 70000 bytes is the step
    // that runs out of room.
    disk.Fill();
    const TMessageCapture messages;
    EXPECT_FALSE(CopyFileChecked(source, target, false));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].endsWith(QStringLiteral("brak miejsca na dysku."))) << messages.Texts[0].toStdString();
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "old content");
    // The listing also shows that no partly written file stays beside the target.
    EXPECT_EQ(disk.Entries(), QStringList{QStringLiteral("t.txt")});
}

// A source the user may not read is shown with its cause in Polish, and the earlier target stays.
TEST(GlobalFiles, ACopyOfAFileTheUserMayNotReadSaysWhyInPolish)
{
    // Root can read a file whatever its mode, so the refusal can be seen just by switching to
    // another user, which itself needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    const vhtest::TempDir dir;
    // The other user needs access to the folder; otherwise the copy could fail there and not at
    // the unreadable source.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 0777), 0);
    const QString source = dir.Write(QStringLiteral("s.txt"), "secret");
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0600), 0);
    const QString target = dir.File(QStringLiteral("t.txt"));
    // The capture and the copy both run inside the lambda, and the outcome comes back as one text:
    // "0" for false, a bar, then the messages.
    const QString shown = vhtest::AsOtherUser([&source, &target] {
        const TMessageCapture messages;
        const bool copied = CopyFileChecked(source, target, false);
        return QString::number(copied) + u'|' + messages.Texts.join(u'\n');
    });
    EXPECT_EQ(shown, QStringLiteral("0|Błąd kopiowania pliku: s.txt\r\rbrak uprawnień do odczytu"));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(GlobalFiles, CopyOntoItselfKeepsTheFile)
{
    const vhtest::TempDir dir;
    const QString source = dir.Write(QStringLiteral("s.txt"), "abc");
    const TMessageCapture messages;
    // The two paths differ as text but name one file, so comparing strings would miss it. Opening
    // the target for writing would then empty the source, which the size of 3 below rules out.
    EXPECT_FALSE(CopyFileChecked(source, dir.Path() + QStringLiteral("/./s.txt"), false));
    EXPECT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(FileSizeByName(source), 3u);
}

TEST(GlobalFiles, UniqueFileNameLetter)
{
    const vhtest::TempDir dir;
    const QString folder = dir.Path() + u'/';
    // Just the folder of this path is used; its file name must not show up in the results.
    const QString anyPath = folder + QStringLiteral("ignored.txt");
    QString result;
    // A null QChar means no extra character, so the candidates are the plain name and then the
    // lettered ones.
    UniqueFileNameLetter(anyPath, QStringLiteral("r.pdf"), QChar(), result);
    EXPECT_EQ(result, folder + QStringLiteral("r.pdf"));

    Touch(dir, QStringLiteral("r.pdf"));
    Touch(dir, QStringLiteral("rA.pdf"));
    UniqueFileNameLetter(anyPath, QStringLiteral("r.pdf"), QChar(), result);
    EXPECT_EQ(result, folder + QStringLiteral("rB.pdf"));

    // With A to Z all taken the letters go on in pairs, AA and then AB, like spreadsheet columns.
    for (char16_t c = u'B'; c <= u'Z'; ++c)
        Touch(dir, QStringLiteral("r") + QChar(c) + QStringLiteral(".pdf"));
    UniqueFileNameLetter(anyPath, QStringLiteral("r.pdf"), QChar(), result);
    EXPECT_EQ(result, folder + QStringLiteral("rAA.pdf"));
    Touch(dir, QStringLiteral("rAA.pdf"));
    UniqueFileNameLetter(anyPath, QStringLiteral("r.pdf"), QChar(), result);
    EXPECT_EQ(result, folder + QStringLiteral("rAB.pdf"));

    // The extra character is tried first and is not part of the lettered names.
    UniqueFileNameLetter(anyPath, QStringLiteral("r.pdf"), u'_', result);
    EXPECT_EQ(result, folder + QStringLiteral("r_.pdf"));
    Touch(dir, QStringLiteral("r_.pdf"));
    UniqueFileNameLetter(anyPath, QStringLiteral("r.pdf"), u'_', result);
    // Both r.pdf and r_.pdf are taken, and the search goes on with rAB.pdf, not r_A.pdf.
    EXPECT_EQ(result, folder + QStringLiteral("rAB.pdf"));

    // Every occurrence of the extension leaves the base.
    Touch(dir, QStringLiteral("a.pdf.pdf"));
    UniqueFileNameLetter(anyPath, QStringLiteral("a.pdf.pdf"), QChar(), result);
    EXPECT_EQ(result, folder + QStringLiteral("aA.pdf"));

    // Nothing exists on a diskette path, so the plain name is returned even though an extra
    // character was given, and the backslashes stay.
    UniqueFileNameLetter(QStringLiteral("a:\\dane\\x"), QStringLiteral("r.pdf"), u'_', result);
    EXPECT_EQ(result, QStringLiteral("a:\\dane\\r.pdf"));
}

TEST(GlobalFiles, UniqueFileNameLetterEndsAtZZ)
{
    const vhtest::TempDir dir;
    // Fills every candidate: the plain name, 26 single letters and 26 * 26 = 676 pairs, 703 files
    // in all.
    Touch(dir, QStringLiteral("r.pdf"));
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        Touch(dir, QStringLiteral("r") + QChar(c) + QStringLiteral(".pdf"));
    for (char16_t a = u'A'; a <= u'Z'; ++a)
        for (char16_t b = u'A'; b <= u'Z'; ++b)
            Touch(dir, QStringLiteral("r") + QChar(a) + QChar(b) + QStringLiteral(".pdf"));
    QString result;
    UniqueFileNameLetter(dir.Path() + QStringLiteral("/x"), QStringLiteral("r.pdf"), QChar(), result);
    // The search stops at the last pair and returns it although it is taken, so a returned name is
    // not proof that the name is free.
    EXPECT_EQ(result, dir.Path() + QStringLiteral("/rZZ.pdf"));
}

// A name that is taken, by a file, a link or a folder, is passed over and left as it was; the file made is new,
// empty and the user's alone. A folder that cannot take files ends the search after count + 1 numbered names.
TEST(GlobalFiles, UniqueFileNameNumberNeverReplacesWhatExists)
{
    const vhtest::TempDir dir;
    const QString folder = dir.Path();
    const QString existing = Touch(dir, QStringLiteral("r.txt"), "old");
    const QString target = Touch(dir, QStringLiteral("target.txt"), "target");
    // A link is the risky case: opening r_1.txt for writing would follow it and overwrite
    // target.txt, whose content is checked below.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.File(QStringLiteral("r_1.txt"))).constData()), 0);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("r_2.txt")));
    QString result;
    // The count is 0, yet the search gets past three taken names to _3. Names that are merely
    // taken do not use up the count.
    EXPECT_TRUE(UniqueFileNameNumber(folder, QStringLiteral("r.txt"), 0, result));
    EXPECT_EQ(result.toStdString(), (folder + QStringLiteral("/r_3.txt")).toStdString());
    EXPECT_EQ(QFileInfo(result).size(), 0);
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(result).constData(), &made), 0);
    // The mask keeps the permission and special bits and drops the file type, so the mode must be
    // exactly read and write for the owner.
    EXPECT_EQ(made.st_mode & 07777, 0600u);
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll().toStdString(), "old");
    QFile linked(target);
    ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
    EXPECT_EQ(linked.readAll().toStdString(), "target");

    // Count 2 without a folder: the plain name, then _1, _2 and _3.
    const QString missing = dir.File(QStringLiteral("missing"));
    EXPECT_FALSE(UniqueFileNameNumber(missing, QStringLiteral("r.txt"), 2, result));
    // On failure the result still holds the last name tried, so callers have to look at the return
    // value and not at the text.
    EXPECT_EQ(result.toStdString(), (missing + QStringLiteral("/r_3.txt")).toStdString());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(GlobalFiles, Drives)
{
    // The letter a or b must stand alone or be followed by a colon. "Baza" and "backup/x.gbk"
    // begin with the same letter but are ordinary names.
    for (const char16_t* path : {u"a:\\x", u"A:", u"b", u"B:"})
        EXPECT_TRUE(IsFloppyPath(QString::fromUtf16(path)));
    for (const char16_t* path : {u"", u"c:\\x", u"/a", u"\\\\a", u"Baza", u"backup/x.gbk"})
        EXPECT_FALSE(IsFloppyPath(QString::fromUtf16(path)));

    EXPECT_FALSE(DiskInDrive(u'a'));
    EXPECT_FALSE(DiskInDrive(u'B'));
    EXPECT_FALSE(DiskInDrive(u'C'));
    // Three ways not to be a drive: a digit, the character just before "A" in ASCII, and a letter
    // outside A to Z that a general letter test would accept.
    for (const QChar bad : {QChar(u'1'), QChar(u'@'), QChar(u'ż')}) {
        try {
            DiskInDrive(bad);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Błędny identyfikator napędu."));
        }
    }
    EXPECT_FALSE(IsRemovableDrive(QStringLiteral("A:\\")));
    // -1 stands for a drive that cannot be measured, which keeps it apart from a full disk with 0
    // bytes free.
    EXPECT_EQ(DiskFreeBytes(u'A'), -1);
    EXPECT_EQ(DiskFreeBytes(u'C'), -1);
}

// A sysfs folder with block devices: each "name" or "disk/partition" with its numbers, and whether the
// disk is removable.
class TSysBlock {
public:
    // For "sdb/sdb1" with 8:17 it writes block/sdb/removable and block/sdb/sdb1/partition, then
    // links dev/block/8:17 to block/sdb/sdb1. With byName the link is class/block/sdb1 and the
    // numbers are not used; the name must then have a partition part, or the link would have no
    // name.
    void Device(const QString& name, const QString& numbers, bool removable, bool byName = false)
    {
        const QString disk = name.section(u'/', 0, 0);
        // The flag sits at the disk, not at the partition, so code that starts from a partition
        // has to go up one level to find it.
        Write(QStringLiteral("block/%1/removable").arg(disk), removable ? "1\n" : "0\n");
        if (name.contains(u'/'))
            Write(QStringLiteral("block/%1/partition").arg(name), "1\n");
        // A device whose numbers name it, or, as for btrfs, one found only by the name of its device file.
        const QString link =
            byName ? QStringLiteral("class/block/") + name.section(u'/', 1) : QStringLiteral("dev/block/") + numbers;
        QDir().mkpath(QFileInfo(Dir.File(link)).path());
        // Linking fails if the link already exists, so the same numbers must not be added twice to
        // one tree.
        EXPECT_TRUE(QFile::link(Dir.File(QStringLiteral("block/") + name), Dir.File(link)));
    }
    QString Path() const { return Dir.Path(); }

private:
    void Write(const QString& name, const QByteArray& text)
    {
        // The parent folders are made first because a file cannot be created in a missing one;
        // mkpath also succeeds when they exist.
        QDir().mkpath(QFileInfo(Dir.File(name)).path());
        Dir.Write(name, text);
    }
    vhtest::TempDir Dir;
};

TEST(GlobalFiles, RemovableDrivesComeFromTheMountTable)
{
    TSysBlock sys;
    sys.Device(QStringLiteral("vda"), QStringLiteral("254:0"), false);
    sys.Device(QStringLiteral("sdb/sdb1"), QStringLiteral("8:17"), true);
    sys.Device(QStringLiteral("mmcblk0/mmcblk0p1"), QStringLiteral("179:1"), true);
    sys.Device(QStringLiteral("sdc/sdc1"), QStringLiteral("0:45"), true, true);
    // In the mountinfo format the third field holds the device numbers and the fifth the mount
    // point, with a blank written as octal \040. Optional fields such as "shared:30" come before
    // the lone dash, so the file system type and source have to be found from the dash and not by
    // a fixed position.
    const QByteArray mounts = "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                              "60 27 8:17 / /media/usb rw,nosuid shared:30 - vfat /dev/sdb1 rw\n"
                              "61 27 179:1 / /media/karta\\040SD rw - exfat /dev/mmcblk0p1 rw\n"
                              "62 60 0:50 / /media/usb/tmp rw - tmpfs tmpfs rw\n"
                              "63 27 0:45 /@dane /mnt/dane rw - btrfs /dev/sdc1 rw\n"
                              "64 27 8:17 / /media/dysk rw - vfat /dev/sdb1 rw\n"
                              "65 27 254:0 / /media/dysk rw - ext4 /dev/vda rw\n";
    // The deepest mount point that contains the path decides. "/media/usb/kod.RSE" falls under
    // both "/" and "/media/usb"; the latter has 8:17, which leads to sdb and its flag 1. Paths of
    // diskettes and shares, and the empty path, match no mount and give false.
    const struct {
        const char16_t* Path;
        bool Removable;
    } cases[] = {
        {u"/media/usb/kod.RSE", true},
        {u"/media/usb", true},
        {u"/media/usbx/kod.RSE", false},    // another folder beside the stick's
        {u"/media/karta SD/kod.RSE", true}, // a blank in the mount point
        {u"/media/usb/tmp/kod.RSE", false}, // a file system mounted over a folder of the stick
        {u"/mnt/dane/kod.RSE", true},       // btrfs: its numbers name no device, its source does
        {u"/media/dysk/kod.RSE", false},    // the later of two mounts on one point hides the other
        {u"/home/jan/kod.RSE", false},
        {u"A:\\kod.RSE", false},
        {u"\\\\serwer\\kod.RSE", false},
        {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRemovableDrive(QString::fromUtf16(c.Path), mounts, sys.Path()), c.Removable)
            << QString::fromUtf16(c.Path).toStdString();

    // This machine's own table, for a folder of it: whatever device holds it, its flag decides.
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QByteArray own = table.readAll();
    const vhtest::TempDir folder;
    // The same table is tried with every device removable and then with none, so the answer must
    // change with the flag alone.
    for (const bool removable : {true, false}) {
        TSysBlock every;
        // Several mounts can share one device, and a second link for the same numbers would fail,
        // so each number is added once.
        QSet<QByteArray> numbers;
        for (const QByteArray& line : own.split('\n'))
            if (line.count(' ') > 2 && !numbers.contains(line.split(' ')[2])) {
                // The third field is safe to read because the line has at least three blanks; this
                // also drops the empty piece after the last newline. Virtual file systems get a
                // device as well, so it does not matter which mount holds the folder.
                numbers.insert(line.split(' ')[2]);
                every.Device(QStringLiteral("d%1").arg(numbers.size()), QString::fromLatin1(line.split(' ')[2]),
                             removable);
            }
        EXPECT_EQ(IsRemovableDrive(folder.Path(), own, every.Path()), removable);
    }
    // The temporary folders of the machines the tests run on lie on fixed disks.
    EXPECT_FALSE(IsRemovableDrive(folder.Path()));
}

TEST(GlobalFiles, FreeDiskSpace)
{
    const vhtest::TempDir dir;
    const QStorageInfo storage(dir.Path());
    // Free blocks are divided by 1024 before multiplying by the block size. With 4096-byte blocks
    // and 1000000 free, that is 976 * 4096 = 3997696 KB, so the result moves in steps of 4096 KB.
    const int64_t expected = storage.blockSize() * (storage.bytesAvailable() / storage.blockSize() / 1024);
    const int64_t free = FreeDiskSpaceKB(dir.Path());
    // The tolerance of 8192 KB is two such steps for 4096-byte blocks, because crossing one block
    // boundary already shifts the result by a whole step.
    EXPECT_GT(free, 0);
    // Other programs may write meanwhile: the same file system within a few megabytes.
    EXPECT_NEAR(double(free), double(expected), 8192.0);
    // None of these parts exists yet; the space is that of the file system where they would be
    // created, so it can be checked before writing.
    EXPECT_NEAR(double(FreeDiskSpaceKB(dir.Path() + QStringLiteral("/not/yet/there.pdf"))), double(expected), 8192.0);
    EXPECT_EQ(FreeDiskSpaceKB(QStringLiteral("C:\\x.pdf")), -1);
    EXPECT_EQ(FreeDiskSpaceKB(QStringLiteral("\\\\server\\share\\x.pdf")), -1);
    EXPECT_EQ(FreeDiskSpaceKB(QString()), -1);
}

// A run ended after it reserved a name and before its writer began leaves the empty name and its temporary file:
// the next reservation in that folder removes them, never a reservation of a run still going. A reservation
// taken over by its writer leaves nothing beside the file.
TEST(GlobalFiles, TheNextRunRemovesANameAnEndedRunReserved)
{
    const vhtest::TempDir dir;
    int ready[2] = {-1, -1};
    ASSERT_EQ(::pipe(ready), 0);
    // Forks a child that reserves a name, reports one byte and then sleeps, keeping its
    // reservation open. The parent waits for the byte, so the reservation is complete on return
    // and two calls cannot race: the first takes Wydruk.rtf and the second Wydruk_1.rtf. A failed
    // reservation gives -1.
    const auto reserving = [&ready, &dir](const QString& file) {
        const pid_t child = ::fork();
        if (child == 0) {
            QString name;
            const bool reserved = UniqueFileNameNumber(dir.Path(), file, 0, name);
            static_cast<void>(::write(ready[1], reserved ? "r" : "-", 1));
            ::pause();
            ::_exit(0);
        }
        char byte = 0;
        return ::read(ready[0], &byte, 1) == 1 && byte == 'r' ? child : -1;
    };
    const pid_t killed = reserving(QStringLiteral("Wydruk.rtf"));
    const pid_t running = reserving(QStringLiteral("Wydruk.rtf"));
    ASSERT_GT(killed, 0);
    ASSERT_GT(running, 0);
    // SIGKILL cannot be caught, so the child gets no chance to tidy up after itself.
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    // Waiting makes sure the child has really ended and its locks are gone before the next
    // reservation looks at them.
    ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
    // Ended an hour ago: a temporary file changed since may be a running writer's whose lock does not reach here.
    for (const QString& name : QDir(dir.Path()).entryList({QStringLiteral(".Wydruk.rtf.rezerwacja-*")}, QDir::Files | QDir::Hidden)) {
        // Leaves the access time alone and moves the modification time back by 2 * 60 * 60 = 7200
        // seconds.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 60 * 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.File(name)).constData(), times, 0), 0);
    }

    QString next;
    ASSERT_TRUE(UniqueFileNameNumber(dir.Path(), QStringLiteral("Wydruk.rtf"), 0, next));
    EXPECT_EQ(next, dir.File(QStringLiteral("Wydruk.rtf"))) << "the ended run's name is free again";
    QStringList left = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
    // The one file left is that of the new reservation; a second would mean the ended run's file
    // had stayed.
    EXPECT_EQ(left.filter(QStringLiteral(".Wydruk.rtf.rezerwacja-")).size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("Wydruk_1.rtf"))) << "the running run's name stays";
    EXPECT_EQ(left.filter(QStringLiteral(".Wydruk_1.rtf.rezerwacja-")).size(), 1);
    {
        // Takes over the name reserved above instead of treating the existing empty file as a
        // conflict. The block ends the writer before the folder is listed again.
        TWholeFile out(next, TWholeFile::TAccess::Private, TWholeFile::TMode::Reserved);
        out.Write("wydruk");
        out.Commit();
    }
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    left = QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden);
    // The filter matches anywhere in a name, so ".Wydruk.rtf.rezerwacja-" files would show up too,
    // while those of Wydruk_1.rtf do not fit "Wydruk.". A single entry therefore proves that the
    // temporary file is gone.
    EXPECT_EQ(left.filter(QStringLiteral("Wydruk.")), QStringList{QStringLiteral("Wydruk.rtf")});
    // The six bytes of "wydruk" show that the content reached the reserved name and did not leave
    // it empty.
    EXPECT_EQ(QFileInfo(next).size(), 6);
}
