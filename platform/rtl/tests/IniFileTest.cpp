#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "testing/ChildProcess.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Lines(const TStringList& list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result << list.Strings(i);
    return result;
}

const char* const kSample = "; settings\n"
                            "[Main]\n"
                            " Key1 = value with  spaces  \n"
                            "KEY2=\n"
                            "no equals sign\n"
                            "Quoted=\"abc\"\n"
                            "Hex=0x1F\n"
                            "Dollar=$10\n"
                            "Neg=-5\n"
                            "Bad=12a\n"
                            "Big=2147483648\n"
                            "AllBits=0xFFFFFFFF\n"
                            "Float=1,5\n"
                            "Path=C:\\dane\\x.gdb;y\n"
                            "\n"
                            "[other]\n"
                            "key1=x\n"
                            "[empty]\n"
                            "; only a comment\n";

// Runs write in a child process whose files may not grow beyond limit bytes, as on a full disk; true
// when it raised EInOutError.
bool RaisesWhenTheDiskIsFull(rlim_t limit, const std::function<void()>& write)
{
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        setrlimit(RLIMIT_FSIZE, &small);
        int code = 1;
        try {
            write();
        } catch (const EInOutError&) {
            code = 0;
        }
        _exit(code);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(TIniFile, ReadsValuesAsWindowsDid)
{
    const vhtest::TempDir dir;
    const TIniFile ini(dir.Write("a.ini", kSample));
    EXPECT_EQ(ini.ReadString("main", "key1", "d"), "value with  spaces");
    EXPECT_EQ(ini.ReadString("MAIN", "key2", "d"), "");
    EXPECT_EQ(ini.ReadString("Main", "Quoted", "d"), "\"abc\"");
    EXPECT_EQ(ini.ReadString("Main", "Path", "d"), "C:\\dane\\x.gdb;y");
    EXPECT_EQ(ini.ReadString("Main", "no equals sign", "d"), "d");
    EXPECT_EQ(ini.ReadString("Main", "missing", "d"), "d");
    EXPECT_EQ(ini.ReadString("missing", "key1", "d"), "d");
    EXPECT_EQ(ini.ReadString("Other", "KEY1", "d"), "x");

    struct Case {
        const char* key;
        int value;
    };
    for (const Case& c : {Case{"Hex", 31}, Case{"Dollar", 16}, Case{"Neg", -5}, Case{"Bad", 7}, Case{"Big", 7},
                          Case{"AllBits", -1}, Case{"KEY2", 7}, Case{"missing", 7}})
        EXPECT_EQ(ini.ReadInteger("Main", c.key, 7), c.value) << c.key;
    EXPECT_TRUE(ini.ReadBool("Main", "Neg", false));
    EXPECT_TRUE(ini.ReadBool("Main", "Bad", true));
    EXPECT_FALSE(ini.ReadBool("Main", "KEY2", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Main", "Float", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("Main", "Key1", 2.5), 2.5);
}

TEST(TIniFile, ListsSectionsAndKeys)
{
    const vhtest::TempDir dir;
    const TIniFile ini(dir.Write("a.ini", QByteArray(kSample) + "[MAIN]\nLater=1\n"));
    TStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(Lines(list), (QStringList{"Main", "other", "empty"}));
    ini.ReadSection("other", list);
    EXPECT_EQ(Lines(list), QStringList{"key1"});
    ini.ReadSectionValues("OTHER", list);
    EXPECT_EQ(Lines(list), QStringList{"key1=x"});
    ini.ReadSection("main", list);
    EXPECT_EQ(list.Count(), 11);
    EXPECT_EQ(list.Strings(0), "Key1");

    EXPECT_TRUE(ini.SectionExists("OTHER"));
    EXPECT_FALSE(ini.SectionExists("empty"));
    EXPECT_FALSE(ini.SectionExists("missing"));
    EXPECT_TRUE(ini.ValueExists("main", "KEY2"));
    EXPECT_FALSE(ini.ValueExists("main", "no equals sign"));
}

TEST(TIniFile, WritesKeepTheRestOfTheFile)
{
    const vhtest::TempDir dir;
    TIniFile ini(dir.Write("a.ini", "; top\n[Main]\n Key1 = old\n; note\n\n[Other]\nA=1\n"));
    ini.WriteString("MAIN", "KEY1", "new");
    ini.WriteString("main", "Added", "2");
    ini.WriteInteger("New Section", "N", -3);
    ini.WriteBool("other", "B", true);
    ini.WriteBool("other", "C", false);
    EXPECT_EQ(ReadAll(ini.FileName()), "; top\n[Main]\n Key1 =new\n; note\nAdded=2\n\n[Other]\nA=1\nB=1\nC=0\n"
                                       "\n[New Section]\nN=-3\n");
    EXPECT_EQ(ini.ReadString("Main", "key1", ""), "new");

    ini.DeleteKey("other", "a");
    ini.EraseSection("main");
    ini.DeleteKey("other", "missing");
    ini.EraseSection("missing");
    EXPECT_EQ(ReadAll(ini.FileName()), "; top\n[Other]\nB=1\nC=0\n\n[New Section]\nN=-3\n");
}

TEST(TIniFile, KeepsWindowsLineBreaksAndReadsWindows1250)
{
    const vhtest::TempDir dir;
    TIniFile crlf(dir.Write("crlf.ini", "[A]\r\nx=1\r\n"));
    crlf.WriteString("A", "y", "2");
    EXPECT_EQ(ReadAll(crlf.FileName()), "[A]\r\nx=1\r\ny=2\r\n");

    TIniFile ansi(dir.Write("ansi.ini", "[Miasto]\nNazwa=" + CodePage::Encode(QStringLiteral("Łódź"), TCodePage::Windows1250)
                                            + "\n"));
    EXPECT_EQ(ansi.ReadString("miasto", "nazwa", ""), QStringLiteral("Łódź"));
    ansi.WriteString("Miasto", "Rzeka", QStringLiteral("Ner"));
    EXPECT_EQ(ReadAll(ansi.FileName()), QStringLiteral("[Miasto]\nNazwa=Łódź\nRzeka=Ner\n").toUtf8());

    TIniFile utf8(dir.Write("utf8.ini", "\xEF\xBB\xBF[Zażółć]\nk=gęślą\n"));
    EXPECT_EQ(utf8.ReadString(QStringLiteral("ZAŻÓŁĆ"), "K", ""), QStringLiteral("gęślą"));
}

TEST(TIniFile, MissingFileReadsEmptyAndIsCreatedByAWrite)
{
    const vhtest::TempDir dir;
    TIniFile ini(dir.File("new.set"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ini.ReadString("MAIN", "REMOTE", "1"), "1");
    EXPECT_FALSE(ini.SectionExists("MAIN"));
    ini.DeleteKey("MAIN", "REMOTE");
    ini.EraseSection("MAIN");
    EXPECT_FALSE(QFile::exists(ini.FileName()));

    ini.WriteString("MAIN", "MAIL_PASSWORD", "secret");
    EXPECT_EQ(ReadAll(ini.FileName()), "[MAIN]\nMAIL_PASSWORD=secret\n");
    EXPECT_EQ(QFileInfo(ini.FileName()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    TIniFile shared(dir.File("shared.ini"));
    shared.WriteString("A", "b", "c");
    EXPECT_NE(QFileInfo(shared.FileName()).permissions() & QFileDevice::ReadOwner, 0);
}

// A settings file another user keeps in a shared folder stays his, with its group and mode, after a write:
// the other users of the folder go on writing it.
TEST(TIniFile, AWriteKeepsTheFilesOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another owner is given by root only";
    const vhtest::TempDir dir;
    const QString path = dir.Write("wspolny.ini", "[A]\nb=1\n");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(name.constData(), 0664), 0);
    TIniFile(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner).WriteString("A", "b", "2");
    EXPECT_EQ(ReadAll(path), "[A]\nb=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

// A write that cannot be done says why in Polish, naming the file, and leaves the file as it was.
TEST(TIniFile, WriteThatCannotBeDoneNamesTheFile)
{
    const vhtest::TempDir dir;
    const QString nowhere = dir.File("no/such/folder/a.ini");
    const QString path = dir.Write("a.ini", "[A]\nb=1\n");
    // A name another program gave a folder: its content cannot be read, so it is not written over.
    const QString folder = dir.File("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString file, section, ident, value, why;
    };
    const Case cases[] = {
        {nowhere, "A", "b", "c", "nie można utworzyć pliku blokady (folder nie istnieje)"},
        {folder, "A", "b", "c", "to jest folder"},
        {path, "A", "b", "two\nlines", "wartość klucza \"b\" zawiera koniec wiersza"},
        {path, "A", "b=c", "1", "nazwy klucza \"b=c\" nie można w nim zapisać"},
        {path, "A", " ", "1", "nazwy klucza \" \" nie można w nim zapisać"},
        {path, "A]", "b", "1", "nazwy sekcji \"A]\" nie można w nim zapisać"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        try {
            TIniFile(c.file).WriteString(c.section, c.ident, c.value);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nie można zapisać pliku \"%1\": %2.").arg(c.file, c.why));
        }
    }
    EXPECT_EQ(ReadAll(path), "[A]\nb=1\n");
}

TEST(TIniFile, AWriteThatDoesNotFitRaisesAndKeepsTheOldFile)
{
    const vhtest::TempDir dir;
    const QString path = dir.Write("a.ini", "[A]\nb=1\n");
    EXPECT_TRUE(RaisesWhenTheDiskIsFull(16, [&] { TIniFile(path).WriteString("A", "b", QString(200, u'x')); }));
    EXPECT_EQ(ReadAll(path), "[A]\nb=1\n");
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList({"a.ini"})) << "no temporary file left";

    EXPECT_TRUE(RaisesWhenTheDiskIsFull(16, [&] {
        TStringList list;
        list.Add(QString(200, u'y'));
        list.SaveToFile(path);
    }));
    EXPECT_EQ(ReadAll(path), "[A]\nb=1\n");
}

namespace {

// Notes the files of a folder that take their place whole (renamed into it) or are removed.
class TReplacements {
public:
    explicit TReplacements(const QString& folder) : FFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(FFd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_DELETE);
    }
    ~TReplacements() { ::close(FFd); }
    TReplacements(const TReplacements&) = delete;
    TReplacements& operator=(const TReplacements&) = delete;

    // "+name" for a file put in place, "-name" for one removed, in their order; temporary files are left out.
    QStringList Events()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(FFd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = QFile::decodeName(event->len > 0 ? event->name : "");
                if (!name.startsWith(u'.') && !name.endsWith(QStringLiteral(".inilock")))
                    FEvents << ((event->mask & IN_DELETE) != 0 ? u'-' : u'+') + name;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return FEvents;
    }

private:
    int FFd;
    QStringList FEvents;
};

} // namespace

// Many changes kept in memory give the file that the same changes written one by one give, written once; reads see
// the kept changes before the file has them.
TEST(TIniFile, AnUpdateWritesTheFileOnceAsTheKeyByKeyWritesWould)
{
    const vhtest::TempDir dir;
    const QByteArray start = "; top\r\n[Main]\r\n Key1 = old\r\n; note\r\n\r\n[Other]\r\nA=1\r\n[Gone]\r\nx=1\r\n";
    const auto change = [](TIniFile& ini) {
        ini.WriteString("MAIN", "KEY1", "new");
        ini.WriteString("main", "Added", "2");
        ini.EraseSection("gone");
        ini.WriteInteger("New Section", "N", -3);
        ini.WriteBool("other", "B", true);
        ini.DeleteKey("other", "a");
        ini.WriteString("New Section", "N", QStringLiteral("zażółć"));
        ini.EraseSection("missing");
    };
    TIniFile oneByOne(dir.Write("one.ini", start));
    change(oneByOne);

    TIniFile updated(dir.Write("all.ini", start));
    TReplacements replacements(dir.Path());
    updated.BeginUpdate();
    EXPECT_TRUE(updated.Updating());
    change(updated);
    EXPECT_EQ(ReadAll(updated.FileName()), start) << "nothing written before UpdateFile";
    EXPECT_EQ(updated.ReadString("new section", "n", ""), QStringLiteral("zażółć"));
    EXPECT_FALSE(updated.SectionExists("Gone"));
    TStringList list;
    updated.ReadSectionValues("Other", list);
    EXPECT_EQ(Lines(list), QStringList{"B=1"});
    updated.UpdateFile();
    EXPECT_FALSE(updated.Updating());
    EXPECT_EQ(ReadAll(updated.FileName()), ReadAll(oneByOne.FileName()));
    EXPECT_EQ(replacements.Events(), QStringList{"+all.ini"});

    // Changes that leave the file as it was do not write it.
    updated.BeginUpdate();
    updated.WriteString("Main", "Added", "2");
    updated.DeleteKey("Main", "missing");
    updated.UpdateFile();
    updated.WriteString("Main", "Added", "2");
    TIniFile rewritten(dir.Write("same.ini", "[A]\nx=1\n\n[B]\ny=2\n"));
    rewritten.BeginUpdate();
    rewritten.EraseSection("B");
    rewritten.WriteString("B", "y", "2");
    rewritten.UpdateFile();
    EXPECT_EQ(replacements.Events(), QStringList{"+all.ini"});
    EXPECT_EQ(ReadAll(rewritten.FileName()), "[A]\nx=1\n\n[B]\ny=2\n");
}

// The kept changes are made on the file as it is when they are written: what another writer stored meanwhile in other
// keys stays; a file that may be left without sections is removed then, not when it had some.
TEST(TIniFile, AnUpdateKeepsWhatAnotherWriterStoredMeanwhile)
{
    const vhtest::TempDir dir;
    TIniFile mine(dir.Write("kits", "[K1]\nCOPIES=1\n[K2]\nCOPIES=2\n"));
    mine.BeginUpdate(true);
    mine.EraseSection("K1");
    mine.WriteString("K3", "COPIES", "3");
    TIniFile(mine.FileName()).WriteString("K2", "COPIES", "22");
    mine.UpdateFile();
    EXPECT_EQ(ReadAll(mine.FileName()), "[K2]\nCOPIES=22\n\n[K3]\nCOPIES=3\n");

    mine.BeginUpdate(true);
    mine.EraseSection("K2");
    mine.EraseSection("K3");
    TIniFile(mine.FileName()).WriteString("K4", "COPIES", "4");
    mine.UpdateFile();
    EXPECT_EQ(ReadAll(mine.FileName()), "[K4]\nCOPIES=4\n") << "another's section keeps the file";
    mine.BeginUpdate(true);
    mine.EraseSection("K4");
    mine.UpdateFile();
    EXPECT_FALSE(QFile::exists(mine.FileName()));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no lock file left";
}

// Read once, many reads read the file once and see one state of it; a write through the object is seen.
TEST(TIniFile, ReadOnceReadsTheFileOnce)
{
    const vhtest::TempDir dir;
    TIniFile ini(dir.Write("a.ini", "[A]\nx=1\n[B]\ny=2\n"));
    ini.SetReadOnce(true);
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    TIniFile(ini.FileName()).WriteString("A", "x", "other");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    EXPECT_EQ(ini.ReadString("B", "y", ""), "2");
    ini.WriteString("B", "y", "3");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "other");
    EXPECT_EQ(ini.ReadString("B", "y", ""), "3");
    ini.SetReadOnce(false);
    TIniFile(ini.FileName()).WriteString("A", "x", "4");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "4");
}

// Files written together: when one of them cannot be written whole, none of them takes the new content.
TEST(TIniFile, FilesUpdatedTogetherAreAllKeptAsTheyWereWhenOneDoesNotFit)
{
    const vhtest::TempDir dir;
    const QString small = dir.Write("a.ini", "[A]\nb=1\n");
    const QString large = dir.Write("b.ini", "[A]\nb=1\n");
    EXPECT_TRUE(RaisesWhenTheDiskIsFull(64, [&] {
        TIniFile first(small);
        TIniFile second(large);
        first.BeginUpdate();
        second.BeginUpdate();
        first.WriteString("A", "b", "2");
        second.WriteString("A", "b", QString(200, u'x'));
        TIniFile::UpdateFiles({&second, &first});
    }));
    EXPECT_EQ(ReadAll(small), "[A]\nb=1\n");
    EXPECT_EQ(ReadAll(large), "[A]\nb=1\n");
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.ini", "b.ini"}));

    TIniFile first(small);
    TIniFile second(large);
    first.BeginUpdate();
    second.BeginUpdate();
    first.WriteString("A", "b", "2");
    second.WriteString("A", "b", "3");
    TIniFile::UpdateFiles({&first, &second});
    EXPECT_EQ(ReadAll(small), "[A]\nb=2\n");
    EXPECT_EQ(ReadAll(large), "[A]\nb=3\n");
}

// Files updated together where a later one cannot take its place: another user's file, written in place, on a disk
// that holds its new content aside but not its growth. The files put in place before it are put back as they were,
// and the failure names the file that could not be written.
TEST(TIniFile, FilesUpdatedTogetherArePutBackWhenALaterOneCannotTakeItsPlace)
{
    const vhtest::SmallDisk disk(256);
    VH_REQUIRE_SMALL_DISK(disk);
    const vhtest::TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(disk.Path()).constData(), 0777), 0);
    const QString own = dir.Write("a.ini", "[A]\nb=1\n");
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
    const QString others = disk.Write("b.ini", "[A]\nb=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(others).constData(), 0666), 0);
    // Room for the new content made aside, a page short of its growth in place.
    const QString value(3 * 4096, u'x');
    disk.Fill(5 * 4096);
    const QString said = vhtest::AsOtherUser([&] {
        TIniFile first(own);
        TIniFile second(others);
        first.BeginUpdate();
        second.BeginUpdate();
        first.WriteString("A", "b", "2");
        second.WriteString("A", "b", value);
        try {
            TIniFile::UpdateFiles({&first, &second});
        } catch (const EInOutError& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    });
    EXPECT_TRUE(said.startsWith(QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku").arg(others)))
        << said.toStdString();
    EXPECT_EQ(ReadAll(own), "[A]\nb=1\n");
    EXPECT_EQ(QFileInfo(own).ownerId(), 65534u);
    EXPECT_EQ(ReadAll(others), "[A]\nb=1\n");
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.ini"}));
    EXPECT_EQ(disk.Entries(), QStringList({"b.ini"}));
}

// A write of several files ended midway (the program killed) leaves a second name of an earlier file beside it: the
// next write of the file is whole and takes it away, names with spaces too.
TEST(TIniFile, ASecondNameLeftByAWriteEndedMidwayGoesWithTheNextWrite)
{
    const vhtest::TempDir dir;
    const QString own = dir.Write("ustawienia wydruku.ini", "[A]\nb=1\n");
    const QString other = dir.Write("b.ini", "[A]\nb=1\n");
    const QString left = QDir(dir.Path()).filePath(".ustawienia wydruku.ini.poprzedni-004217");
    ASSERT_EQ(::link(QFile::encodeName(own).constData(), QFile::encodeName(left).constData()), 0);
    TIniFile first(own);
    TIniFile second(other);
    first.BeginUpdate();
    second.BeginUpdate();
    first.WriteString("A", "b", "2");
    second.WriteString("A", "b", "3");
    TIniFile::UpdateFiles({&first, &second});
    EXPECT_EQ(ReadAll(own), "[A]\nb=2\n");
    EXPECT_EQ(ReadAll(other), "[A]\nb=3\n");
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"b.ini", "ustawienia wydruku.ini"}));
}

// Why a file cannot be written is told in Polish.
TEST(TIniFile, TheCauseOfAFailedWriteIsPolish)
{
    const vhtest::TempDir dir;
    const QString folder = dir.File("ustawienia");
    ASSERT_TRUE(QDir().mkpath(folder));
    try {
        TIniFile(folder).WriteString("A", "b", "c");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie można zapisać pliku \"%1\": to jest folder.").arg(folder));
    }
}

// A writer that does not let go of the lock (a program hung while writing) makes a write fail in time, in Polish,
// with the file as it was; once it lets go, writes go on, one key at a time and in updates of several files.
TEST(TIniFile, AWriteWaitsForAStuckLockHolderOnlyUpToItsTimeOut)
{
    const vhtest::TempDir dir;
    const QString file = dir.Write("a.ini", "[A]\nb=1\n");
    const int holder = ::open(QFile::encodeName(file + ".inilock").constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const std::function<void(TIniFile&)> writes[] = {
        [](TIniFile& ini) { ini.WriteString("A", "b", "2"); },
        [](TIniFile& ini) { ini.DeleteKey("A", "b"); },
        [](TIniFile& ini) {
            ini.BeginUpdate();
            ini.EraseSection("A");
            TIniFile::UpdateFiles({&ini});
        },
    };
    for (const auto& write : writes) {
        TIniFile ini(file);
        ini.SetLockTimeoutMs(300);
        QElapsedTimer clock;
        clock.start();
        try {
            write(ini);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nie można zapisać pliku \"%1\": jest teraz zajęty przez inny program.").arg(file));
        }
        EXPECT_GE(clock.elapsed(), 300);
        EXPECT_LT(clock.elapsed(), vhtest::EndsAfterTimeOutsMs(300));
        EXPECT_EQ(ReadAll(file), "[A]\nb=1\n");
    }
    ::close(holder);
    TIniFile ini(file);
    ini.SetLockTimeoutMs(300);
    ini.WriteString("A", "b", "2");
    EXPECT_EQ(ReadAll(file), "[A]\nb=2\n");
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.ini"}));
}

namespace {

constexpr int KeysPerWriter = 60;
constexpr int Writers = 3;
constexpr char WriterReady[] = "WRITER READY";

QString WriterName(int writer) { return QStringLiteral("Writer%1").arg(writer); }

} // namespace

// One writer of the test below, in a process of its own: once told to go, it writes its keys into its own
// section, puts a key of its own into a shared section and deletes it again every tenth key, and erases a
// section of its own that it wrote first. Every one of these writes reads and replaces the whole file.
TEST(TIniFileWriterProcess, DISABLED_WritesItsKeys)
{
    const QString path = qEnvironmentVariable("VH_INI_SHARED_FILE");
    const QString name = qEnvironmentVariable("VH_INI_WRITER");
    if (path.isEmpty() || name.isEmpty())
        GTEST_SKIP() << "started only by WritersInSeveralProcessesKeepEveryKey";
    std::puts(WriterReady);
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    TIniFile ini(path);
    ini.WriteBool(QStringLiteral("Scratch ") + name, QStringLiteral("Temporary"), true);
    for (int i = 0; i < KeysPerWriter; ++i) {
        ini.WriteString(name, QStringLiteral("Key%1").arg(i), QStringLiteral("%1-%2").arg(name).arg(i));
        if (i % 10 == 0) {
            ini.WriteInteger(QStringLiteral("Shared"), name + QString::number(i), i);
            ini.DeleteKey(QStringLiteral("Shared"), name + QString::number(i));
        }
    }
    ini.EraseSection(QStringLiteral("Scratch ") + name);
}

TEST(TIniFile, WritersInSeveralProcessesKeepEveryKey)
{
    const vhtest::TempDir dir;
    const QString path = dir.Write("shared.ini", "; shared by the workstations\n[Shared]\nKept=1\n");
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < Writers; ++w) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VH_INI_SHARED_FILE"), path);
        env.insert(QStringLiteral("VH_INI_WRITER"), WriterName(w));
        process->setProcessEnvironment(env);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=TIniFileWriterProcess.DISABLED_WritesItsKeys")});
        ASSERT_TRUE(process->waitForStarted(10000));
        writers.push_back(std::move(process));
    }
    // All start writing together, so that their writes overlap.
    for (const auto& process : writers) {
        QByteArray output;
        while (!output.contains(WriterReady) && process->waitForReadyRead(30000))
            output += process->readAllStandardOutput();
        ASSERT_TRUE(output.contains(WriterReady)) << output.toStdString();
    }
    for (const auto& process : writers) {
        process->write("go\n");
        ASSERT_TRUE(process->waitForBytesWritten(10000));
    }
    for (const auto& process : writers) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardOutput().toStdString();
    }

    const TIniFile ini(path);
    QStringList missing;
    for (int w = 0; w < Writers; ++w)
        for (int i = 0; i < KeysPerWriter; ++i)
            if (ini.ReadString(WriterName(w), QStringLiteral("Key%1").arg(i), QString())
                != QStringLiteral("%1-%2").arg(WriterName(w)).arg(i))
                missing << QStringLiteral("%1/Key%2").arg(WriterName(w)).arg(i);
    EXPECT_EQ(missing, QStringList()) << missing.size() << " of " << Writers * KeysPerWriter << " keys lost";
    TStringList list;
    ini.ReadSections(list);
    QStringList sections = Lines(list);
    sections.sort();
    // The scratch sections are gone, erased after everything their writers wrote.
    EXPECT_EQ(sections, (QStringList{"Shared", WriterName(0), WriterName(1), WriterName(2)}))
        << ReadAll(path).toStdString();
    ini.ReadSectionValues(QStringLiteral("Shared"), list);
    EXPECT_EQ(Lines(list), QStringList{"Kept=1"});
    EXPECT_TRUE(ReadAll(path).startsWith("; shared by the workstations\n"));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList({"shared.ini"})) << "no lock file left";
}

// Another program replaces the file by a rename over and over: every read meets the old file or the new one,
// never a missing one read as all defaults.
TEST(TIniFile, AReadWhileAnotherProgramReplacesTheFileSeesAWholeFile)
{
    const vhtest::TempDir dir;
    const QString path = dir.Write(QStringLiteral("u.ini"), "[S]\nKEY=0\n");
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        const QByteArray target = QFile::encodeName(path);
        for (int i = 1; !stop; ++i) {
            const QString temp = dir.Write(QStringLiteral(".u.ini.tmp"), "[S]\nKEY=" + QByteArray::number(i) + "\n");
            std::rename(QFile::encodeName(temp).constData(), target.constData());
        }
    });
    const TIniFile ini(path);
    int missing = 0;
    for (int i = 0; i < 3000; ++i) {
        missing += ini.ReadString(QStringLiteral("S"), QStringLiteral("KEY"), QString()).isEmpty();
        missing += !ini.FileExists();
    }
    stop = true;
    writer.join();
    EXPECT_EQ(missing, 0);
}
