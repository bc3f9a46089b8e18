#include "archive/backup/vhBackup.h"

#include "database/vhDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "platform/firebird/FbServices.h"
#include "testing/FirebirdFixture.h"
#include "testing/ToolRun.h"
#include "archive/tests/ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <future>
#include <pwd.h>
#include <random>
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

int32_t CountRows(const QString& path)
{
    TvhDatabase database;
    database.SetDatabaseName(path);
    database.SetConnected(true);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    return transaction.PodajzQuery(QStringLiteral("COUNT(*)"), QStringLiteral("POZ"), QString()).AsInteger();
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
    backup.SetIloscPlikow(2);
    backup.SetRozmiarPliku(2);
    backup.SetPodajPrzebiegOperacji(true);
    QStringList lines;
    backup.OnProgress = [&lines](const QString& line) { lines << line; };
    backup.Run();
    EXPECT_EQ(QFileInfo(QDir(arch.Path()).filePath(QStringLiteral("BAZA.gbk"))).size(), 2048);
    EXPECT_TRUE(QFileInfo::exists(QDir(arch.Path()).filePath(QStringLiteral("BAZA.gbkK"))));
    EXPECT_GT(lines.size(), 5);

    const QString byGbak = QDir(target.Path()).filePath(QStringLiteral("gbak.fdb"));
    // gbak connects as the environment's user, as the reading connection below does: the owner of the
    // restored tables is one that may read them.
    const QDir archive(arch.Path());
    const vhtest::TToolResult gbak = vhtest::RunTool(
        QStringLiteral("gbak"), {QStringLiteral("-c"), archive.filePath(QStringLiteral("BAZA.gbk")),
                                 archive.filePath(QStringLiteral("BAZA.gbkK")), byGbak});
    ASSERT_EQ(gbak.ExitCode, 0) << gbak.Output.toStdString();
    EXPECT_EQ(CountRows(byGbak), 2);

    TvhRestore restore(location);
    restore.SetNazwaBazy(QStringLiteral("NOWA"));
    restore.SetNazwaArchiwum(QStringLiteral("BAZA"));
    restore.SetKatalogArch(arch.Path());
    restore.SetIloscPlikowArch(2);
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

TEST(Backup, TheLoopbackServerWritesTheBackup)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema);
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    vhtest::TempDir settings;
    const QString location = WriteLocation(settings.Path(), folder, true);
    TvhBackup backup(location);
    backup.SetNazwaBazy(QFileInfo(file->FilePath()).completeBaseName());
    backup.SetKatalogArch(folder);
    backup.SetPodajPrzebiegOperacji(true);
    QStringList lines;
    backup.OnProgress = [&lines](const QString& line) { lines << line; };
    backup.Run();
    const QString gbk = QDir(folder).filePath(QFileInfo(file->FilePath()).completeBaseName() + QStringLiteral(".gbk"));
    EXPECT_GT(QFileInfo(gbk).size(), 0);
    EXPECT_GT(lines.size(), 5);
    // What the server wrote restores in this process.
    vhtest::TempDir target;
    TFbServices embedded;
    embedded.SetUserName(QStringLiteral("SYSDBA"));
    embedded.Attach();
    const QString restored = QDir(target.Path()).filePath(QStringLiteral("r.fdb"));
    embedded.Restore({gbk}, {restored}, {}, 16384, TFbRestoreOptions{}, false);
    EXPECT_EQ(CountRows(restored), 2);
}

// The server restores what it backed up, into two database files of given lengths, and makes the settings
// afterwards over its own connection.
TEST(Backup, TheLoopbackServerRestoresIntoTwoFiles)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema);
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    vhtest::TempDir settings;
    const QString location = WriteLocation(settings.Path(), folder, true);
    const QString name = QFileInfo(file->FilePath()).completeBaseName();
    TvhBackup backup(location);
    backup.SetNazwaBazy(name);
    backup.SetKatalogArch(folder);
    backup.Run();

    TvhRestore restore(location);
    restore.SetNazwaBazy(QStringLiteral("NOWA"));
    restore.SetNazwaArchiwum(name);
    restore.SetKatalogArch(folder);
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
// A server may also end the service's connection on a backup cut short: only the embedded engine always reads
// it to its end, so only there is the wording of an incomplete backup certain.
void RefusedRestoresLeaveTheDatabase(const QString& folder, const QString& location, const QString& name, bool embedded)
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
        if (embedded && bad.size() == whole.size() / 2) {
            EXPECT_TRUE(outcome.contains(QStringLiteral("^Błąd: Odtwarzanie nie dotarło do końca kopii: kopia jest "
                                                         "niepełna lub uszkodzona")))
                << outcome.toStdString();
        }
        EXPECT_TRUE(arctest::ReadFile(live) == liveBytes);
        QFile::remove(QDir(folder).filePath(QStringLiteral("ZLA.gbk")));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }
    TvhRestore restore(location);
    restore.SetNazwaBazy(name);
    restore.SetNazwaArchiwum(name);
    restore.SetKatalogArch(folder);
    restore.SetReplaceOldDatabase(true);
    restore.Run();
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
    RefusedRestoresLeaveTheDatabase(dbDir.Path(), WriteLocation(settings.Path(), dbDir.Path(), false), QStringLiteral("BAZA"),
                                    true);
}

TEST(Restore, ARefusedRestoreLeavesTheDatabaseOnTheServer)
{
    VH_FIREBIRD_SERVER_DATABASE(file, ManyRows);
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    vhtest::TempDir settings;
    RefusedRestoresLeaveTheDatabase(folder, WriteLocation(settings.Path(), folder, true),
                                    QFileInfo(file->FilePath()).completeBaseName(), false);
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
        TvhRestore restore(location);
        restore.SetNazwaBazy(name);
        restore.SetNazwaArchiwum(name);
        restore.SetKatalogArch(folder);
        restore.SetReplaceOldDatabase(true);
        restore.Run();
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

// A restore run by uid 65534 in a child process: empty when it worked, else its message.
QString RestoreAsAnotherUser(const QString& location, const QString& name, const QString& archive, const QString& folder)
{
    int pipe[2] = {-1, -1};
    if (::pipe(pipe) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        QByteArray said = "no other user";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            try {
                TvhRestore restore(location);
                restore.SetNazwaBazy(name);
                restore.SetNazwaArchiwum(archive);
                restore.SetKatalogArch(folder);
                restore.SetReplaceOldDatabase(true);
                restore.Run();
                said.clear();
            } catch (const std::exception& e) {
                said = ExceptionMessage(e).toUtf8();
            }
        }
        const bool written = ::write(pipe[1], said.constData(), size_t(said.size())) == said.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipe[0]);
    int status = -1;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child ended badly");
    return QString::fromUtf8(said);
}

// An ordinary user of the machine restores a database of the server, in a folder of the server's user he may
// read or may not even see: the server proves the backup whole, then restores it over the database, and no copy
// is left behind. A damaged backup leaves the database as it was.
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
        TvhBackup backup(location);
        backup.SetNazwaBazy(QStringLiteral("BAZA"));
        backup.SetKatalogArch(folder);
        backup.Run();
        const QString connect = QStringLiteral("127.0.0.1/3050:") + live;
        {
            TvhDatabase user;
            user.SetDatabaseName(connect);
            user.SetConnected(true);
            TvhTransaction transaction;
            transaction.SetDefaultDatabase(&user);
            transaction.StartTransaction();
            ASSERT_TRUE(transaction.WykonajSQL(QStringLiteral("INSERT INTO POZ VALUES (3, 'trzecia')")));
            transaction.Commit();
        }
        const QByteArray whole = arctest::ReadFile(QDir(folder).filePath(QStringLiteral("BAZA.gbk")));
        arctest::WriteFile(QDir(folder).filePath(QStringLiteral("ZLA.gbk")), whole.left(whole.size() / 2));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        const QString damaged = RestoreAsAnotherUser(location, QStringLiteral("BAZA"), QStringLiteral("ZLA"), folder);
        EXPECT_TRUE(damaged.startsWith(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się; baza \"") + live
                                       + QStringLiteral("\" pozostała bez zmian.^Błąd: ")))
            << damaged.toStdString();
        EXPECT_EQ(CountRows(connect), 3);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), before.join(u' ').toStdString());

        {
            // A database in use is not replaced.
            TvhDatabase user;
            user.SetDatabaseName(connect);
            user.SetConnected(true);
            const QString inUse = RestoreAsAnotherUser(location, QStringLiteral("BAZA"), QStringLiteral("BAZA"), folder);
            EXPECT_TRUE(inUse.startsWith(QStringLiteral("Odtwarzanie bazy danych z kopii nie powiodło się"))) << inUse.toStdString();
            EXPECT_EQ(CountRows(connect), 3);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
                      before.join(u' ').toStdString());
        }
        const QString outcome = RestoreAsAnotherUser(location, QStringLiteral("BAZA"), QStringLiteral("BAZA"), folder);
        EXPECT_TRUE(outcome.isEmpty()) << outcome.toStdString();
        EXPECT_EQ(CountRows(connect), 2);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), before.join(u' ').toStdString());
    }
}

} // namespace
