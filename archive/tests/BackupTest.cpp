#include "archive/backup/vhBackup.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "platform/firebird/FbServices.h"
#include "platform/rtl/Finally.h"
#include "testing/ChildProcess.h"
#include "testing/FirebirdFixture.h"
#include "testing/ToolRun.h"
#include "archive/tests/ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <poll.h>
#include <pwd.h>
#include <random>
#include <sched.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Schema = QStringLiteral(
    "CREATE TABLE POZ (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));\n"
    "INSERT INTO POZ VALUES (1, 'pierwsza');\n"
    "INSERT INTO POZ VALUES (2, 'druga');\n"
    "CREATE TABLE DANE (ID INTEGER, T VARCHAR(200));\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 500) DO BEGIN "
    "INSERT INTO DANE VALUES (:I, RPAD(:I, 200, 'x')); I = I + 1; END END^\n"
    "SET TERM ; ^\n");

QString WriteLocation(const QString& folder, const QString& databaseDir, bool remote)
{
    const QString path = QDir(folder).filePath(QStringLiteral("baza.set"));
    TLokalizacjaBazyFile location(path);
    location.SetRemoteSerwer(remote);
    location.SetSerwerName(QStringLiteral("127.0.0.1/3050"));
    location.SetProtocolName(npTCP);
    location.SetDatabaseDir(databaseDir);
    location.SetDatabaseFileExt(QStringLiteral(".fdb"));
    location.Save();
    return path;
}

// A connection of its own to the database, with a transaction on it.
struct TConnection {
    explicit TConnection(const QString& path)
    {
        Database.SetDatabaseName(path);
        Database.SetConnected(true);
        Transaction.SetDefaultDatabase(&Database);
    }
    TvhDatabase Database;
    TvhTransaction Transaction;
};

int32_t CountRows(const QString& path)
{
    TConnection connection(path);
    return connection.Transaction.PodajzQuery(QStringLiteral("COUNT(*)"), QStringLiteral("POZ"), QString()).AsInteger();
}

// Adds a third row, committed.
bool AddThirdRow(const QString& path)
{
    TConnection connection(path);
    connection.Transaction.StartTransaction();
    if (!connection.Transaction.WykonajSQL(QStringLiteral("INSERT INTO POZ VALUES (3, 'trzecia')")))
        return false;
    connection.Transaction.Commit();
    return true;
}

// Restores the archive over the database of the settings.
void RestoreOver(const QString& location, const QString& name, const QString& archive, const QString& folder)
{
    TvhRestore restore(location);
    restore.SetNazwaBazy(name);
    restore.SetNazwaArchiwum(archive);
    restore.SetKatalogArch(folder);
    restore.SetReplaceOldDatabase(true);
    restore.Run();
}

TEST(BackupNames, FilesAndLengthsFollowTheVolumeNames)
{
    TvhBackup one;
    one.SetNazwaBazy(QStringLiteral("BAZA"));
    one.SetKatalogArch(QStringLiteral("/k"));
    EXPECT_EQ(one.BackupFiles(), QStringList{QStringLiteral("/k/BAZA.gbk")});
    EXPECT_TRUE(one.BackupLengths().isEmpty());
    TvhBackup three;
    three.SetNazwaBazy(QStringLiteral("BAZA"));
    three.SetKatalogArch(QStringLiteral("/k"));
    three.SetIloscPlikow(3);
    three.SetRozmiarPliku(1024);
    EXPECT_EQ(three.BackupFiles(),
              (QStringList{QStringLiteral("/k/BAZA.gbk"), QStringLiteral("/k/BAZA.gbk1"), QStringLiteral("/k/BAZA.gbkK")}));
    EXPECT_EQ(three.BackupLengths(), (QList<int64_t>{1048576, 1048576}));

    TvhRestore restore;
    restore.SetNazwaBazy(QStringLiteral("BAZA"));
    restore.SetIloscPlikowBazy(2);
    EXPECT_EQ(restore.RozmiarStrony(), 16384);
    EXPECT_EQ(restore.DatabaseFiles(QStringLiteral("/d"), QStringLiteral(".gdb")),
              (QStringList{QStringLiteral("/d/BAZA.gdb"), QStringLiteral("/d/BAZA.gdbK")}));
    // Every database file, the last one too, gets its length.
    EXPECT_EQ(restore.DatabasePageCounts(), (QList<int32_t>{200000, 200000}));
    restore.SetTempRestore(true);
    EXPECT_EQ(restore.DatabaseFiles(QStringLiteral("/d"), QStringLiteral(".gdb")), QStringList{QStringLiteral("/d/BAZA.gdb_$")});
    EXPECT_TRUE(restore.DatabasePageCounts().isEmpty());
}

TEST(BackupNames, NamedPipesAndSpxAreRefusedClearly)
{
    vhtest::TempDir dir;
    const QString path = QDir(dir.Path()).filePath(QStringLiteral("baza.set"));
    TLokalizacjaBazyFile location(path);
    location.SetRemoteSerwer(true);
    location.SetSerwerName(QStringLiteral("srv"));
    location.SetProtocolName(npNamedPipes);
    location.Save();
    TFbServices services;
    location.Load();
    try {
        VhBackupServices::Attach(services, location);
        FAIL() << "named pipes accepted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("named pipe / SPX")));
    }
}

// The system's database user owns the database it backs up: the test's database is restored under it first.
QString OwnedCopy(const vhtest::TempFirebirdDatabase& file, const QString& folder)
{
    const QString gbk = QDir(folder).filePath(QStringLiteral("seed.gbk"));
    TFbServices sysdba;
    sysdba.SetUserName(QStringLiteral("SYSDBA"));
    sysdba.Attach();
    sysdba.Backup(file.FilePath(), {gbk}, {}, false);
    TFbServices owner;
    owner.SetUserName(GetDbUserName());
    owner.Attach();
    const QString copy = QDir(folder).filePath(QStringLiteral("BAZA.fdb"));
    owner.Restore({gbk}, {copy}, {}, 8192, TFbRestoreOptions{}, false);
    QFile::remove(gbk);
    return copy;
}

// The files a backup was cut into, one after another: the backup as gbak reads it.
QByteArray Joined(const QStringList& files)
{
    QByteArray whole;
    for (const QString& file : files)
        whole += arctest::ReadFile(file);
    return whole;
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Backup, BackupAndRestoreRunEmbeddedAndGbakReadsTheBackup)
{
    vhtest::TempFirebirdDatabase file(Schema);
    vhtest::TempDir dbDir;
    vhtest::TempDir arch;
    vhtest::TempDir target;
    OwnedCopy(file, dbDir.Path());
    const QString location = WriteLocation(arch.Path(), dbDir.Path(), false);

    TvhBackup backup(location);
    backup.SetNazwaBazy(QStringLiteral("BAZA"));
    backup.SetKatalogArch(arch.Path());
    backup.SetIloscPlikow(3);
    backup.SetRozmiarPliku(2);
    backup.SetPodajPrzebiegOperacji(true);
    QStringList lines;
    backup.OnProgress = [&lines](const QString& line) { lines << line; };
    backup.Run();
    const QStringList files = backup.BackupFiles();
    EXPECT_EQ(QFileInfo(files[0]).size(), 2048);
    EXPECT_EQ(QFileInfo(files[1]).size(), 2048);
    EXPECT_GT(QFileInfo(files[2]).size(), 0);
    for (const QString& made : files)
        EXPECT_EQ(ModeOf(made), 0600u) << made.toStdString();
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(QDir(arch.Path()).entryList(QDir::Files | QDir::Hidden).size(), 4);

    const QString byGbak = QDir(target.Path()).filePath(QStringLiteral("gbak.fdb"));
    // gbak connects as the environment's user, as the reading connection below does: the owner of the
    // restored tables is one that may read them.
    const vhtest::TToolResult gbak =
        vhtest::RunTool(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("stdin"), byGbak}, Joined(files));
    ASSERT_EQ(gbak.ExitCode, 0) << gbak.Output.toStdString();
    EXPECT_EQ(CountRows(byGbak), 2);

    TvhRestore restore(location);
    restore.SetNazwaBazy(QStringLiteral("NOWA"));
    restore.SetNazwaArchiwum(QStringLiteral("BAZA"));
    restore.SetKatalogArch(arch.Path());
    restore.SetIloscPlikowArch(3);
    restore.SetIloscPlikowBazy(2);
    restore.SetIloscStronWPliku(100);
    restore.SetDestinationDirectory(target.Path());
    restore.SetPodajPrzebiegOperacji(true);
    restore.SetDeleteBlokady(false);
    lines.clear();
    restore.OnProgress = [&lines](const QString& line) { lines << line; };
    restore.Run();
    EXPECT_GT(lines.size(), 5);
    EXPECT_GE(QFileInfo(QDir(target.Path()).filePath(QStringLiteral("NOWA.fdb"))).size(), 100 * 16384);
    EXPECT_TRUE(QFileInfo::exists(QDir(target.Path()).filePath(QStringLiteral("NOWA.fdbK"))));
    EXPECT_EQ(CountRows(QDir(target.Path()).filePath(QStringLiteral("NOWA.fdb"))), 2);
}

// The server sends the backup to the client, which keeps it in a folder of its own the server cannot read,
// for its user alone; the server restores it from there, into two database files of given lengths, and makes
// the settings afterwards over its own connection.
TEST(Backup, TheLoopbackServerBacksUpAndRestoresThroughItsConnection)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema);
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    vhtest::TempDir settings;
    vhtest::TempDir own;
    ASSERT_EQ(::chmod(QFile::encodeName(own.Path()).constData(), 0700), 0);
    const QString location = WriteLocation(settings.Path(), folder, true);
    const QString name = QFileInfo(file->FilePath()).completeBaseName();
    TvhBackup backup(location);
    backup.SetNazwaBazy(name);
    backup.SetKatalogArch(own.Path());
    backup.SetIloscPlikow(2);
    backup.SetRozmiarPliku(4);
    backup.Run();
    const QStringList files = backup.BackupFiles();
    EXPECT_EQ(QFileInfo(files[0]).size(), 4096);
    EXPECT_GT(QFileInfo(files[1]).size(), 0);
    for (const QString& made : files) {
        EXPECT_EQ(ModeOf(made), 0600u) << made.toStdString();
        EXPECT_EQ(QFileInfo(made).ownerId(), ::geteuid());
    }
    // What the server sent restores in this process.
    vhtest::TempDir target;
    const QString byGbak = QDir(target.Path()).filePath(QStringLiteral("gbak.fdb"));
    const vhtest::TToolResult gbak =
        vhtest::RunTool(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("stdin"), byGbak}, Joined(files));
    ASSERT_EQ(gbak.ExitCode, 0) << gbak.Output.toStdString();
    EXPECT_EQ(CountRows(byGbak), 2);

    TvhRestore restore(location);
    restore.SetNazwaBazy(QStringLiteral("NOWA"));
    restore.SetNazwaArchiwum(name);
    restore.SetKatalogArch(own.Path());
    restore.SetIloscPlikowArch(2);
    restore.SetIloscPlikowBazy(2);
    restore.SetIloscStronWPliku(200);
    restore.SetPodajPrzebiegOperacji(true);
    restore.SetForcedWrites(true);
    QStringList lines;
    restore.OnProgress = [&lines](const QString& line) { lines << line; };
    restore.Run();
    EXPECT_GT(lines.size(), 5);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("NOWA.fdb"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("NOWA.fdbK"))));
    EXPECT_EQ(CountRows(QStringLiteral("127.0.0.1/3050:") + QDir(folder).filePath(QStringLiteral("NOWA.fdb"))), 2);
}

// A disk without room for the database: the cause in Polish, the folder named, before the engine's words.
TEST(Restore, AFullDiskIsToldFirst)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small file system is mounted by root only";
    vhtest::TempFirebirdDatabase file(Schema);
    vhtest::TempDir dbDir;
    vhtest::TempDir arch;
    vhtest::TempDir target;
    OwnedCopy(file, dbDir.Path());
    const QString location = WriteLocation(arch.Path(), dbDir.Path(), false);
    TvhBackup backup(location);
    backup.SetNazwaBazy(QStringLiteral("BAZA"));
    backup.SetKatalogArch(arch.Path());
    backup.Run();
    const QString disk = target.File(QStringLiteral("maly"));
    arctest::TSmallFileSystem small(disk, "512k");
    ASSERT_TRUE(small.Mounted());
    TvhRestore restore(location);
    restore.SetNazwaBazy(QStringLiteral("NOWA"));
    restore.SetNazwaArchiwum(QStringLiteral("BAZA"));
    restore.SetKatalogArch(arch.Path());
    restore.SetDestinationDirectory(disk);
    try {
        restore.Run();
        FAIL() << "restored onto a full disk";
    } catch (const Exception& e) {
        const QString cause = QStringLiteral("^Brak miejsca na dysku w katalogu \"") + disk + QStringLiteral("\".^Błąd: ");
        EXPECT_TRUE(e.Message().contains(cause)) << e.Message().toStdString();
        EXPECT_GT(e.Message().size(), e.Message().indexOf(cause) + cause.size());
    }
    EXPECT_TRUE(QDir(disk).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A console that is never written: whoever reads it waits. It takes the place of standard input while it lives.
class TSilentConsole {
public:
    TSilentConsole()
    {
        FSaved = ::dup(0);
        if (::pipe(FPipe) == 0)
            ::dup2(FPipe[0], 0);
    }
    ~TSilentConsole()
    {
        Release();
        ::dup2(FSaved, 0);
        ::close(FSaved);
        ::close(FPipe[0]);
    }
    TSilentConsole(const TSilentConsole&) = delete;
    TSilentConsole& operator=(const TSilentConsole&) = delete;
    // Ends a read that waits, so that a test that failed can still end.
    void Release()
    {
        if (FPipe[1] >= 0) {
            ::close(FPipe[1]);
            FPipe[1] = -1;
        }
    }

private:
    int FSaved = -1;
    int FPipe[2] = {-1, -1};
};

// A restore of a damaged backup (cut short, empty, random) is refused and leaves the database it was to replace
// byte for byte as it was, with nothing beside it; it never waits for the console. A whole backup replaces it.
void RefusedRestoresLeaveTheDatabase(const QString& folder, const QString& location, const QString& name)
{
    const QString live = QDir(folder).filePath(name + QStringLiteral(".fdb"));
    const QString gbk = QDir(folder).filePath(name + QStringLiteral(".gbk"));
    TvhBackup backup(location);
    backup.SetNazwaBazy(name);
    backup.SetKatalogArch(folder);
    backup.Run();
    QFile gbkFile(gbk);
    ASSERT_TRUE(gbkFile.open(QIODevice::ReadOnly));
    const QByteArray whole = gbkFile.readAll();
    gbkFile.close();
    ASSERT_GT(whole.size(), 100000);
    QByteArray random(whole.size(), '\0');
    std::mt19937 gen(116);
    for (auto& b : random)
        b = char(gen());
    const QByteArray liveBytes = arctest::ReadFile(live);
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    TSilentConsole console;
    for (const QByteArray& bad : {whole.left(whole.size() / 2), QByteArray(), random}) {
        SCOPED_TRACE(bad.size());
        arctest::WriteFile(QDir(folder).filePath(QStringLiteral("ZLA.gbk")), bad);
        QFile::setPermissions(QDir(folder).filePath(QStringLiteral("ZLA.gbk")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                                  | QFileDevice::ReadOther);
        TvhRestore restore(location);
        restore.SetNazwaBazy(name);
        restore.SetNazwaArchiwum(QStringLiteral("ZLA"));
        restore.SetKatalogArch(folder);
        restore.SetReplaceOldDatabase(true);
        restore.SetPodajPrzebiegOperacji(true);
        auto run = std::async(std::launch::async, [&restore]() -> QString {
            try {
                restore.Run();
                return QStringLiteral("success");
            } catch (const std::exception& e) {
                return ExceptionMessage(e);
            }
        });
        if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            console.Release();
            FAIL() << "the restore waits for the console";
        }
        const QString outcome = run.get();
        EXPECT_TRUE(outcome.startsWith(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się; baza \"") + live
                                       + QStringLiteral("\" pozostała bez zmian.^Błąd: ")))
            << outcome.toStdString();
        EXPECT_GT(outcome.size(), outcome.indexOf(QStringLiteral("^Błąd: ")) + 7);
        EXPECT_TRUE(arctest::ReadFile(live) == liveBytes);
        QFile::remove(QDir(folder).filePath(QStringLiteral("ZLA.gbk")));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }
    RestoreOver(location, name, name, folder);
    EXPECT_FALSE(arctest::ReadFile(live) == liveBytes);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

const QString ManyRows = QStringLiteral(
    "CREATE TABLE POZ (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));\n"
    "INSERT INTO POZ VALUES (1, 'pierwsza');\n"
    "CREATE TABLE DANE (ID INTEGER, T VARCHAR(200));\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
    "INSERT INTO DANE VALUES (:I, UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID())); I = I + 1; END END^\n"
    "SET TERM ; ^\n");

TEST(Restore, ARefusedRestoreLeavesTheDatabaseEmbedded)
{
    vhtest::TempFirebirdDatabase file(ManyRows);
    vhtest::TempDir dbDir;
    OwnedCopy(file, dbDir.Path());
    vhtest::TempDir settings;
    RefusedRestoresLeaveTheDatabase(dbDir.Path(), WriteLocation(settings.Path(), dbDir.Path(), false), QStringLiteral("BAZA"));
}

TEST(Restore, ARefusedRestoreLeavesTheDatabaseOnTheServer)
{
    VH_FIREBIRD_SERVER_DATABASE(file, ManyRows);
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    vhtest::TempDir settings;
    RefusedRestoresLeaveTheDatabase(folder, WriteLocation(settings.Path(), folder, true),
                                    QFileInfo(file->FilePath()).completeBaseName());
}

} // namespace

namespace {

// A restore over a database in use is refused: its users go on in the database they have, and what they write
// is what the next user reads. Once they have left, the restore replaces it and the new database is open to all.
void ARestoreInUseIsRefused(const QString& folder, const QString& location, const QString& name, const QString& connect)
{
    TvhBackup backup(location);
    backup.SetNazwaBazy(name);
    backup.SetKatalogArch(folder);
    backup.Run();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const auto restore = [&] {
        RestoreOver(location, name, name, folder);
    };
    {
        TvhDatabase user;
        user.SetDatabaseName(connect);
        user.SetConnected(true);
        try {
            restore();
            ADD_FAILURE() << "a database in use was replaced";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się; baza \"")))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("używana"))) << e.Message().toStdString();
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&user);
        transaction.StartTransaction();
        ASSERT_TRUE(transaction.WykonajSQL(QStringLiteral("INSERT INTO POZ VALUES (3, 'trzecia')")));
        transaction.Commit();
    }
    EXPECT_EQ(CountRows(connect), 3);
    restore();
    EXPECT_EQ(CountRows(connect), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

TEST(Restore, ARestoreOverADatabaseInUseIsRefusedOnTheServer)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema);
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    vhtest::TempDir settings;
    ARestoreInUseIsRefused(folder, WriteLocation(settings.Path(), folder, true),
                           QFileInfo(file->FilePath()).completeBaseName(), QStringLiteral("127.0.0.1/3050:") + file->FilePath());
}

// The server lets a restore's new file go between the restore's attachments; one that finds it locked then, as a
// closing engine of the server's may hold it, is restored once more into another new file: the database is
// replaced as ever and nothing is left beside it. Another process takes the first new file's lock in that gap.
TEST(Restore, ANewFileTheServerFindsLockedIsRestoredOnceMore)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the server's new files are opened by root only";
    VH_FIREBIRD_SERVER_DATABASE(file, Schema);
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    const QString name = QFileInfo(file->FilePath()).completeBaseName();
    vhtest::TempDir settings;
    const QString location = WriteLocation(settings.Path(), folder, true);
    const QString connect = QStringLiteral("127.0.0.1/3050:") + file->FilePath();
    TvhBackup backup(location);
    backup.SetNazwaBazy(name);
    backup.SetKatalogArch(folder);
    backup.Run();
    ASSERT_TRUE(AddThirdRow(connect));
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE), 0);
    int pipe[2] = {-1, -1};
    ASSERT_EQ(::pipe(pipe), 0);
    const QByteArray prefix = QFile::encodeName(QStringLiteral(".") + name + QStringLiteral(".fdb.odtwarzanie_"));
    const pid_t holder = ::fork();
    if (holder == 0) {
        // Waits for the first new file, then for its lock, which the server lets go once the backup is in it. Woken,
        // it runs before the busy machine's other work, so that it takes the lock before the server takes it again.
        ::close(pipe[0]);
        const sched_param first{1};
        ::sched_setscheduler(0, SCHED_FIFO, &first);
        for (;;) {
            alignas(inotify_event) char events[4096];
            const ssize_t n = ::read(watch, events, sizeof events);
            if (n <= 0)
                ::_exit(1);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->len == 0 || !QByteArray(event->name).startsWith(prefix))
                    continue;
                const QByteArray path = QFile::encodeName(folder) + '/' + event->name;
                const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                    ::_exit(1);
                if (::write(pipe[1], path.constData(), size_t(path.size())) != path.size())
                    ::_exit(1);
                ::close(pipe[1]);
                for (;;)
                    ::pause();
            }
        }
    }
    ::close(pipe[1]);
    ::close(watch);
    QString outcome;
    try {
        RestoreOver(location, name, name, folder);
    } catch (const std::exception& e) {
        outcome = ExceptionMessage(e);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    QByteArray locked;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        locked.append(buffer, n);
    ::close(pipe[0]);

    EXPECT_TRUE(outcome.isEmpty()) << outcome.toStdString();
    ASSERT_FALSE(locked.isEmpty()) << "the new file's lock was never free";
    // The file held was the first new one, given up; not the one that became the database.
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(locked))) << locked.toStdString();
    EXPECT_EQ(CountRows(connect), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
}

TEST(Restore, ARestoreOverADatabaseInUseIsRefusedEmbedded)
{
    vhtest::TempFirebirdDatabase file(Schema);
    vhtest::TempDir dbDir;
    OwnedCopy(file, dbDir.Path());
    vhtest::TempDir settings;
    ARestoreInUseIsRefused(dbDir.Path(), WriteLocation(settings.Path(), dbDir.Path(), false), QStringLiteral("BAZA"),
                           QDir(dbDir.Path()).filePath(QStringLiteral("BAZA.fdb")));
}

} // namespace

namespace {

// Work run by uid 65534 in a child process: empty when it worked, else its message.
QString AsAnotherUser(const std::function<void()>& work)
{
    return vhtest::AsOtherUser([&work] {
        try {
            work();
            return QString();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
    });
}

QString RestoreAsAnotherUser(const QString& location, const QString& name, const QString& archive, const QString& folder)
{
    return AsAnotherUser([&] {
        RestoreOver(location, name, archive, folder);
    });
}

// An ordinary user of the machine restores a database of the server, in a folder of the server's user he may
// read or may not even see, from a backup in his own folder the server may not read: the server proves the
// backup whole, then restores it over the database, and no copy is left behind. A damaged backup leaves the
// database as it was.
TEST(Restore, AnOrdinaryUserRestoresADatabaseOfTheServersUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    VH_FIREBIRD_SERVER_DATABASE(file, Schema);
    const passwd* server = ::getpwnam("firebird");
    ASSERT_NE(server, nullptr);
    for (const mode_t mode : {mode_t(0755), mode_t(0700)}) {
        SCOPED_TRACE(mode);
        vhtest::TempDir root;
        ASSERT_EQ(::chmod(QFile::encodeName(root.Path()).constData(), 0755), 0);
        const QString folder = root.File(QStringLiteral("baza"));
        const QString live = QDir(folder).filePath(QStringLiteral("BAZA.fdb"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(file->FilePath(), live));
        for (const QString& path : {folder, live})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), server->pw_uid, server->pw_gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(live).constData(), 0660), 0);
        const QString location = WriteLocation(root.Path(), folder, true);
        ASSERT_EQ(::chmod(QFile::encodeName(location).constData(), 0644), 0);
        // The backups are the user's, made by him in his own folder the server cannot read.
        vhtest::TempDir kopie;
        ASSERT_EQ(::chmod(QFile::encodeName(kopie.Path()).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(kopie.Path()).constData(), 65534, 65534), 0);
        const QString backedUp = AsAnotherUser([&] {
            TvhBackup backup(location);
            backup.SetNazwaBazy(QStringLiteral("BAZA"));
            backup.SetKatalogArch(kopie.Path());
            backup.Run();
        });
        ASSERT_TRUE(backedUp.isEmpty()) << backedUp.toStdString();
        EXPECT_EQ(QFileInfo(kopie.File(QStringLiteral("BAZA.gbk"))).ownerId(), 65534u);
        EXPECT_EQ(ModeOf(kopie.File(QStringLiteral("BAZA.gbk"))), 0600u);
        const QString connect = QStringLiteral("127.0.0.1/3050:") + live;
        ASSERT_TRUE(AddThirdRow(connect));
        const QByteArray whole = arctest::ReadFile(kopie.File(QStringLiteral("BAZA.gbk")));
        arctest::WriteFile(kopie.File(QStringLiteral("ZLA.gbk")), whole.left(whole.size() / 2));
        ASSERT_EQ(::chown(QFile::encodeName(kopie.File(QStringLiteral("ZLA.gbk"))).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        const QString damaged = RestoreAsAnotherUser(location, QStringLiteral("BAZA"), QStringLiteral("ZLA"), kopie.Path());
        EXPECT_TRUE(damaged.startsWith(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się; baza \"") + live
                                       + QStringLiteral("\" pozostała bez zmian.^Błąd: ")))
            << damaged.toStdString();
        EXPECT_EQ(CountRows(connect), 3);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), before.join(u' ').toStdString());

        // A backup he may not read is refused saying so in Polish.
        const QString foreign = kopie.File(QStringLiteral("OBCA.gbk"));
        arctest::WriteFile(foreign, whole);
        ASSERT_EQ(::chmod(QFile::encodeName(foreign).constData(), 0600), 0);
        const QString unreadable = RestoreAsAnotherUser(location, QStringLiteral("BAZA"), QStringLiteral("OBCA"), kopie.Path());
        EXPECT_TRUE(unreadable.contains(QStringLiteral("Nie można odczytać pliku kopii bazy \"%1\": brak uprawnień do odczytu.")
                                            .arg(foreign)))
            << unreadable.toStdString();
        EXPECT_EQ(CountRows(connect), 3);
        ASSERT_TRUE(QFile::remove(foreign));

        {
            // A database in use is not replaced.
            TvhDatabase user;
            user.SetDatabaseName(connect);
            user.SetConnected(true);
            const QString inUse = RestoreAsAnotherUser(location, QStringLiteral("BAZA"), QStringLiteral("BAZA"), kopie.Path());
            EXPECT_TRUE(inUse.startsWith(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się"))) << inUse.toStdString();
            EXPECT_EQ(CountRows(connect), 3);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
                      before.join(u' ').toStdString());
        }
        const QString outcome = RestoreAsAnotherUser(location, QStringLiteral("BAZA"), QStringLiteral("BAZA"), kopie.Path());
        EXPECT_TRUE(outcome.isEmpty()) << outcome.toStdString();
        EXPECT_EQ(CountRows(connect), 2);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), before.join(u' ').toStdString());
    }
}

} // namespace

namespace {

// The mount namespace of the database server: what the server sees as files. Empty where it is not known.
QString ServerView()
{
    QFile pid(QStringLiteral("/run/firebird3.0/firebird.pid"));
    if (!pid.open(QIODevice::ReadOnly))
        return {};
    const QString path = QStringLiteral("/proc/%1/ns/mnt").arg(QString::fromLatin1(pid.readAll()).trimmed());
    return QFileInfo::exists(path) ? path : QString();
}

// Runs what in a child process that sees the files as the server does; gives back its text.
QString InServerView(const QString& view, const std::function<QString()>& what)
{
    return vhtest::InChild([&] {
        const int ns = ::open(QFile::encodeName(view).constData(), O_RDONLY | O_CLOEXEC);
        if (ns < 0 || ::setns(ns, CLONE_NEWNS) != 0)
            return QStringLiteral("cannot enter the server's view");
        return what();
    });
}

// Takes all free room of the file system of the folder.
void FillUp(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("wypelnienie"))).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray block(1 << 16, 'x');
    for (size_t size = size_t(block.size()); size > 0 && fd >= 0; size /= 2)
        while (::write(fd, block.constData(), size) == ssize_t(size)) {
        }
    ::close(fd);
}

// A restore over the live database of the server that fails once the server has dropped it (another writer fills
// the disk then): the proven copy of the backup stays, and the message says the database was not restored, which
// file holds the proven copy and why, in Polish first. An ordinary user restores, the database's folder is the
// server's alone.
TEST(Restore, AReplaceThatFailsAfterTheDropKeepsTheProvenDatabase)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by root only";
    VH_FIREBIRD_SERVER_DATABASE(file, ManyRows);
    const QString view = ServerView();
    if (view.isEmpty())
        GTEST_SKIP() << "the server's mount namespace is not known";
    const passwd* server = ::getpwnam("firebird");
    ASSERT_NE(server, nullptr);
    vhtest::TempDir root;
    ASSERT_EQ(::chmod(QFile::encodeName(root.Path()).constData(), 0755), 0);
    const QString folder = root.File(QStringLiteral("baza"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString live = QDir(folder).filePath(QStringLiteral("BAZA.fdb"));
    vhtest::TempDir settings;
    const QString name = QFileInfo(file->FilePath()).completeBaseName();
    vhtest::TempDir kopie;
    {
        TvhBackup backup(WriteLocation(settings.Path(), QFileInfo(file->FilePath()).absolutePath(), true));
        backup.SetNazwaBazy(name);
        backup.SetKatalogArch(kopie.Path());
        backup.Run();
    }
    for (const QString& path : {kopie.Path(), kopie.File(name + QStringLiteral(".gbk"))})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    const QString location = WriteLocation(root.Path(), folder, true);
    ASSERT_EQ(::chmod(QFile::encodeName(location).constData(), 0644), 0);

    // A small disk of the server's user, seen by the server alone, with the live database on it.
    const auto mounted = InServerView(view, [&] {
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=32m,mode=0700") != 0)
            return QStringLiteral("no tmpfs");
        return ::chown(QFile::encodeName(folder).constData(), server->pw_uid, server->pw_gid) == 0 ? QString()
                                                                                                   : QStringLiteral("no chown");
    });
    ASSERT_TRUE(mounted.isEmpty()) << mounted.toStdString();
    const TFinally unmount([&] { InServerView(view, [&] { return QString::number(::umount2(QFile::encodeName(folder).constData(), MNT_DETACH)); }); });
    {
        TFbServices owner;
        owner.SetServerName(QStringLiteral("127.0.0.1/3050"));
        owner.SetUserName(GetDbUserName());
        owner.Attach();
        const QByteArray gbk = arctest::ReadFile(kopie.File(name + QStringLiteral(".gbk")));
        qsizetype at = 0;
        owner.RestoreFromClient(
            [&](char* data, qsizetype size) {
                const qsizetype n = std::min(size, gbk.size() - at);
                std::memcpy(data, gbk.constData() + at, size_t(n));
                at += n;
                return n;
            },
            {live}, {}, 16384, TFbRestoreOptions{}, false);
        owner.Detach();
    }

    const QString outcome = InServerView(view, [&] {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_DELETE) < 0)
            return QStringLiteral("no inotify");
        int pipe[2] = {-1, -1};
        if (::pipe(pipe) != 0)
            return QStringLiteral("no pipe");
        const pid_t restorer = ::fork();
        if (restorer == 0) {
            ::close(pipe[0]);
            QByteArray said = "no other user";
            if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
                try {
                    RestoreOver(location, QStringLiteral("BAZA"), name, kopie.Path());
                    said = "restored";
                } catch (const std::exception& e) {
                    said = ExceptionMessage(e).toUtf8();
                }
            }
            const bool written = ::write(pipe[1], said.constData(), size_t(said.size())) == said.size();
            ::_exit(written ? 0 : 1);
        }
        ::close(pipe[1]);
        // The disk fills the moment the server has dropped the live database.
        bool filled = false;
        QByteArray said;
        for (;;) {
            pollfd fds[2] = {{pipe[0], POLLIN, 0}, {watch, POLLIN, 0}};
            if (::poll(fds, filled ? 1 : 2, 120000) <= 0)
                break;
            if (fds[0].revents != 0) {
                char buffer[4096];
                const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
                if (n <= 0)
                    break;
                said.append(buffer, n);
            }
            if (!filled && fds[1].revents != 0) {
                alignas(inotify_event) char events[4096];
                const ssize_t n = ::read(watch, events, sizeof events);
                for (ssize_t at = 0; at < n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    if (event->len > 0 && QByteArray(event->name) == "BAZA.fdb")
                        filled = true;
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
                if (filled)
                    FillUp(folder);
            }
        }
        ::close(pipe[0]);
        ::close(watch);
        ::waitpid(restorer, nullptr, 0);
        return QString::fromUtf8(said);
    });
    const QString head = QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się: baza \"") + live
                         + QStringLiteral("\" nie została odtworzona. Sprawdzona, zdatna do użycia kopia bazy jest w pliku \"");
    ASSERT_TRUE(outcome.startsWith(head)) << outcome.toStdString();
    const QString proven = outcome.mid(head.size()).section(u'"', 0, 0);
    EXPECT_EQ(QFileInfo(proven).absolutePath(), folder);
    EXPECT_TRUE(outcome.contains(QStringLiteral("\".^Brak miejsca na dysku w katalogu \"") + folder
                                 + QStringLiteral("\".^Błąd: ")))
        << outcome.toStdString();
    EXPECT_EQ(CountRows(QStringLiteral("127.0.0.1/3050:") + proven), 1);
}

// Work run in a child process, its files cut off at `limit` bytes: a write past it kills the child, as a stop
// at any moment would. True when the child ended by itself.
bool InChild(const std::function<void()>& work, rlim_t limit = RLIM_INFINITY)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit files{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &files);
        try {
            work();
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A backup killed while it writes leaves the earlier backup under its names as it was; what it began is gone once
// the next backup writes into the folder, and that one is whole.
TEST(Backup, AKilledBackupLeavesTheEarlierOneAndNothingOnceTheNextRuns)
{
    VH_FIREBIRD_SERVER_DATABASE(file, ManyRows);
    vhtest::TempDir settings;
    vhtest::TempDir own;
    const QString location = WriteLocation(settings.Path(), QFileInfo(file->FilePath()).absolutePath(), true);
    const QString name = QFileInfo(file->FilePath()).completeBaseName();
    const auto backup = [&] {
        TvhBackup backup(location);
        backup.SetNazwaBazy(name);
        backup.SetKatalogArch(own.Path());
        backup.SetIloscPlikow(2);
        backup.SetRozmiarPliku(64);
        backup.Run();
    };
    ASSERT_TRUE(InChild(backup));
    const QStringList files = {own.File(name + BackupFileExt(1, 2)), own.File(name + BackupFileExt(2, 2))};
    const QByteArray earlier = Joined(files);
    ASSERT_GT(earlier.size(), 128 * 1024);

    EXPECT_FALSE(InChild(backup, 100 * 1024));
    EXPECT_EQ(Joined(files), earlier);
    const QStringList left = QDir(own.Path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".zapis-"));
    ASSERT_FALSE(left.isEmpty());
    // Left long ago by a run that was killed.
    for (const QString& name : left) {
        const timespec old[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(own.File(name)).constData(), old, 0), 0);
    }

    backup();
    QStringList now = QDir(own.Path()).entryList(QDir::Files | QDir::Hidden);
    now.sort();
    EXPECT_EQ(now, (QStringList{QFileInfo(files[0]).fileName(), QFileInfo(files[1]).fileName()}))
        << now.join(u' ').toStdString();
    EXPECT_EQ(QFileInfo(files[0]).size(), 64 * 1024);
    vhtest::TempDir target;
    const QString byGbak = target.File(QStringLiteral("gbak.fdb"));
    const vhtest::TToolResult gbak =
        vhtest::RunTool(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("stdin"), byGbak}, Joined(files));
    ASSERT_EQ(gbak.ExitCode, 0) << gbak.Output.toStdString();
    EXPECT_EQ(CountRows(byGbak), 1);
}

// A backup of several volumes as the server wrote them before the backups came through its connection (each file
// with a volume header of its own, as gbak writes them): it still restores from the user's own folder the server
// cannot read. Volumes out of their order are refused before the server begins.
TEST(Restore, AnEarlierBackupOfSeveralVolumesStillRestores)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema);
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    vhtest::TempDir settings;
    vhtest::TempDir own;
    ASSERT_EQ(::chmod(QFile::encodeName(own.Path()).constData(), 0700), 0);
    const QString location = WriteLocation(settings.Path(), folder, true);
    const QStringList files = {own.File(QStringLiteral("STARA") + BackupFileExt(1, 3)),
                               own.File(QStringLiteral("STARA") + BackupFileExt(2, 3)),
                               own.File(QStringLiteral("STARA") + BackupFileExt(3, 3))};
    const vhtest::TToolResult gbak = vhtest::RunTool(
        QStringLiteral("gbak"), {QStringLiteral("-b"), QStringLiteral("127.0.0.1/3050:") + file->FilePath(), files[0],
                                 QStringLiteral("20000"), files[1], QStringLiteral("20000"), files[2]});
    ASSERT_EQ(gbak.ExitCode, 0) << gbak.Output.toStdString();
    for (const QString& volume : files)
        ASSERT_TRUE(arctest::ReadFile(volume).startsWith("InterBase/gbak,")) << volume.toStdString();

    const auto restore = [&](const QString& as) {
        TvhRestore restore(location);
        restore.SetNazwaBazy(as);
        restore.SetNazwaArchiwum(QStringLiteral("STARA"));
        restore.SetKatalogArch(own.Path());
        restore.SetIloscPlikowArch(3);
        restore.Run();
    };
    restore(QStringLiteral("ODTWORZONA"));
    EXPECT_EQ(CountRows(QStringLiteral("127.0.0.1/3050:") + QDir(folder).filePath(QStringLiteral("ODTWORZONA.fdb"))), 2);

    const QString aside = own.File(QStringLiteral("obok"));
    ASSERT_TRUE(QFile::rename(files[1], aside) && QFile::rename(files[2], files[1]) && QFile::rename(aside, files[2]));
    try {
        restore(QStringLiteral("ZAMIENIONA"));
        FAIL() << "volumes out of order restored";
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        EXPECT_TRUE(message.contains(QStringLiteral("Plik \"") + files[1] + QStringLiteral("\" nie jest częścią 2 z 3 kopii bazy.")))
            << message.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("ZAMIENIONA.fdb"))));
}

} // namespace
