#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/firebird/tests/FbTestSchema.h"
#include "platform/rtl/Finally.h"
#include "testing/FirebirdFixture.h"
#include "testing/TcpRelay.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"
#include "testing/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <typeinfo>

namespace {

TEST(FbServicesTest, TheServerTellsItsVersionAndDoesWorkOnADatabase)
{
    VH_FIREBIRD_SERVER_DATABASE(file, FbTestSchema());
    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.Attach();
    EXPECT_TRUE(services.Attached());
    EXPECT_TRUE(services.ServerVersion().startsWith(QStringLiteral("LI-V3.0"))) << services.ServerVersion().toStdString();
    EXPECT_FALSE(services.ServerImplementation().isEmpty());
    services.SetSweepInterval(file->FilePath(), 777);
    services.Sweep(file->FilePath());
    EXPECT_FALSE(services.Running());
    const QString backup = QDir(QFileInfo(file->FilePath()).absolutePath()).filePath(QStringLiteral("kopia.gbk"));
    services.Backup(file->FilePath(), {backup});
    EXPECT_GT(QFileInfo(backup).size(), 0);
    services.Detach();
    EXPECT_FALSE(services.Attached());
}

// Backs up into two volumes, collecting the server's lines; returns the volumes.
QStringList BackupInTwo(TFbServices& services, const QString& database, const QString& folder, QStringList& lines)
{
    services.SetOnOutputLine([&lines](const QString& line) { lines << line; });
    const QStringList backup = {QDir(folder).filePath(QStringLiteral("BAZA.gbk")), QDir(folder).filePath(QStringLiteral("BAZA.gbkK"))};
    services.Backup(database, backup, {2048}, true);
    EXPECT_EQ(QFileInfo(backup[0]).size(), 2048);
    EXPECT_GT(QFileInfo(backup[1]).size(), 0);
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("gbak:"))) << lines.join(u'\n').toStdString();
    return backup;
}

// Restores into the files, each of 200 pages (the last one's length is taken too), collecting the lines of
// the verbose restore.
void RestoreInto(TFbServices& services, const QStringList& backup, const QStringList& files, bool replace)
{
    QStringList lines;
    services.SetOnOutputLine([&lines](const QString& line) { lines << line; });
    TFbRestoreOptions options;
    options.Replace = replace;
    QList<int32_t> pages;
    for (qsizetype i = 0; i < files.size(); ++i)
        pages << 200;
    services.Restore(backup, files, pages, 16384, options, true);
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    if (files.size() > 1) {
        EXPECT_GE(QFileInfo(files[0]).size(), 200 * 16384);
    }
    EXPECT_GT(lines.size(), 5);
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("gbak:"))) << lines.join(u'\n').toStdString();
}

TEST(FbServicesTest, BackupAndRestoreReportEveryLineEmbedded)
{
    vhtest::TempFirebirdDatabase file(FbTestSchema());
    vhtest::TempDir dir;
    TFbServices services;
    services.SetUserName(QStringLiteral("SYSDBA"));
    services.Attach();
    QStringList lines;
    const QStringList backup = BackupInTwo(services, file.FilePath(), dir.Path(), lines);
    const QStringList files = {QDir(dir.Path()).filePath(QStringLiteral("BAZA.gdb")), QDir(dir.Path()).filePath(QStringLiteral("BAZA.gdbK"))};
    RestoreInto(services, backup, files, false);
    // Without replace an existing database is refused; quietly, no line is reported.
    QStringList quiet;
    services.SetOnOutputLine([&quiet](const QString& line) { quiet << line; });
    EXPECT_THROW(services.Restore(backup, files, {200}, 16384, TFbRestoreOptions{}, false), EFbError);
    RestoreInto(services, backup, {files[0]}, true);

    // A backup of the definitions alone is small and restores.
    const QString definitions = QDir(dir.Path()).filePath(QStringLiteral("DEF.gbk"));
    services.SetOnOutputLine(nullptr);
    services.Backup(file.FilePath(), {definitions}, {}, false, true);
    EXPECT_GT(QFileInfo(definitions).size(), 0);
    EXPECT_LT(QFileInfo(definitions).size(), QFileInfo(backup[0]).size() + QFileInfo(backup[1]).size());
    services.Restore({definitions}, {QDir(dir.Path()).filePath(QStringLiteral("DEF.gdb"))}, {}, 16384, TFbRestoreOptions{}, false);
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.Path()).filePath(QStringLiteral("DEF.gdb"))));
}

TEST(FbServicesTest, BackupAndRestoreReportEveryLineOnTheServer)
{
    VH_FIREBIRD_SERVER_DATABASE(file, FbTestSchema());
    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.Attach();
    QStringList lines;
    const QStringList backup = BackupInTwo(services, file->FilePath(), QFileInfo(file->FilePath()).absolutePath(), lines);
    // The server's user may not create databases: the engine in this process restores what the server wrote.
    vhtest::TempDir dir;
    TFbServices embedded;
    embedded.SetUserName(QStringLiteral("SYSDBA"));
    embedded.Attach();
    RestoreInto(embedded, backup, {QDir(dir.Path()).filePath(QStringLiteral("BAZA.gdb")), QDir(dir.Path()).filePath(QStringLiteral("BAZA.gdbK"))}, false);
}

// The backup travels through the service's connection both ways: the client holds it, the server reads or
// writes no file of it. A backup cut short, or a writer that fails, ends the work with an error.
TEST(FbServicesTest, TheBackupTravelsThroughTheConnection)
{
    // Larger than one answer of the server.
    const QString rows = QStringLiteral(
        "CREATE TABLE DANE (ID INTEGER, T VARCHAR(80));\n"
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
        "INSERT INTO DANE VALUES (:I, UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID())); I = I + 1; END END^\n"
        "SET TERM ; ^\n");
    VH_FIREBIRD_SERVER_DATABASE(file, FbTestSchema() + rows);
    const vhtest::TempFirebirdDatabase local(FbTestSchema() + rows);
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded);
        TFbServices services;
        if (!embedded)
            services.SetServerName(QStringLiteral("127.0.0.1/3050"));
        services.SetUserName(embedded ? QStringLiteral("SYSDBA") : vhtest::ServerUser());
        services.Attach();
        const QString database = embedded ? local.FilePath() : file->FilePath();
        QByteArray backup;
        services.BackupToClient(database, [&backup](const char* data, qsizetype size) { backup.append(data, size); });
        // gbak reads what the server sent as a backup of its own.
        vhtest::TempDir dir;
        const QString byGbak = QDir(dir.Path()).filePath(QStringLiteral("gbak.fdb"));
        const vhtest::TToolResult gbak =
            vhtest::RunTool(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("stdin"), byGbak}, backup);
        EXPECT_EQ(gbak.ExitCode, 0) << gbak.Output.toStdString();

        // The attachment that received the backup restores it, with all its lines.
        const QString folder = embedded ? dir.Path() : QFileInfo(database).absolutePath();
        const auto restore = [&services](const QByteArray& bytes, const QString& target, QStringList& lines) {
            qsizetype at = 0;
            services.SetOnOutputLine([&lines](const QString& line) { lines << line; });
            services.RestoreFromClient(
                [&bytes, &at](char* data, qsizetype size) {
                    const qsizetype n = std::min(size, bytes.size() - at);
                    std::memcpy(data, bytes.constData() + at, size_t(n));
                    at += n;
                    return n;
                },
                {target}, {}, 16384, TFbRestoreOptions{}, true);
        };
        QStringList lines;
        restore(backup, QDir(folder).filePath(QStringLiteral("BAZA.gdb")), lines);
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("BAZA.gdb"))));
        EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("gbak:finishing"))) << lines.join(u'\n').toStdString();
        // As long as the server's own file of the backup.
        vhtest::TempDir own;
        const QString inFile = embedded ? own.File(QStringLiteral("plik.gbk"))
                                        : QDir(QFileInfo(database).absolutePath()).filePath(QStringLiteral("plik.gbk"));
        services.Backup(database, {inFile}, {}, false);
        EXPECT_EQ(backup.size(), QFileInfo(inFile).size());
        EXPECT_GT(backup.size(), 200000);
        QFile::remove(inFile);
        lines.clear();
        EXPECT_THROW(restore(backup.left(backup.size() / 2), QDir(folder).filePath(QStringLiteral("POL.gdb")), lines),
                     std::exception);

        // A writer that fails ends the backup; the service can be detached at once.
        EXPECT_THROW(services.BackupToClient(database, [](const char*, qsizetype) { throw EFbError(QStringLiteral("pełny")); }),
                     EFbError);
        services.Detach();
    }
}

TEST(FbServicesTest, FailuresRaiseWithoutThePassword)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QString());
    TFbServices detached;
    EXPECT_THROW(detached.ServerVersion(), EFbError);

    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.Attach();
    EXPECT_THROW(services.SetSweepInterval(file->FilePath() + QStringLiteral(".brak"), 1), EFbError);
    EXPECT_THROW(services.Backup(file->FilePath(), {}), EFbError);
    EXPECT_THROW(services.Backup(file->FilePath(), {QStringLiteral("/tmp/a.gbk"), QStringLiteral("/tmp/b.gbk")}), EFbError);

    const QString secret = QStringLiteral("Zly-Sekret-456");
    TFbServices wrong;
    wrong.SetServerName(QStringLiteral("127.0.0.1/3050"));
    wrong.SetUserName(vhtest::ServerUser());
    wrong.SetPassword(secret);
    try {
        wrong.Attach();
        FAIL() << "attached with a wrong password";
    } catch (const EFbError& e) {
        EXPECT_FALSE(e.Message().contains(secret));
    }
}

// A backup into the server's own file tells nothing until it ends: a server that answers that it has nothing yet
// works on, and its work is not ended by the time-out however long it takes.
TEST(FbServicesTest, AServerWorkingLongerThanTheTimeOutWithoutOutputIsNotEnded)
{
    const QString rows = QStringLiteral(
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 400000) DO BEGIN "
        "INSERT INTO DANE VALUES (:I, RPAD(UUID_TO_CHAR(GEN_UUID()), 200, UUID_TO_CHAR(GEN_UUID()))); I = I + 1; END END^\n"
        "SET TERM ; ^\n");
    VH_FIREBIRD_SERVER_DATABASE(file, QStringLiteral("CREATE TABLE DANE (ID INTEGER, T VARCHAR(200));\n") + rows);
    const QString backup = QFileInfo(file->FilePath()).absolutePath() + QStringLiteral("/DANE.gbk");
    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.Attach();
    // A faster machine backs the rows up sooner: more rows until the backup outlasts the time-out well.
    std::chrono::steady_clock::duration took{};
    for (int round = 0; round < 6; ++round) {
        const auto started = std::chrono::steady_clock::now();
        services.Backup(file->FilePath(), {backup}, {}, false);
        took = std::chrono::steady_clock::now() - started;
        ASSERT_TRUE(QFile::remove(backup));
        if (took > std::chrono::milliseconds(2500))
            break;
        file->Execute(rows);
    }
    // The time-out a little over a second: the server answers that it has nothing yet once a second.
    services.SetTimeoutMs(1500);
    ASSERT_GT(took, std::chrono::milliseconds(2500)) << "the backup is too short to outlast the time-out";
    EXPECT_NO_THROW(services.Backup(file->FilePath(), {backup}, {}, false));
    QFile::remove(backup);
}

// A backup through the service's connection whose server answers over and over that it has nothing yet (its work
// waits at the attachment for a row another transaction holds): the reading ends after the one time-out, said in
// Polish, however often the server answers.
TEST(FbServicesTest, ABackupWhoseServerAnswersOnlyThatItHasNothingYetEndsAfterItsTimeOut)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QStringLiteral("CREATE TABLE BLOKADA (ID INTEGER, X INTEGER);\n"
                                                     "INSERT INTO BLOKADA VALUES (1, 0);\n"
                                                     "SET TERM ^ ;\n"
                                                     "CREATE TRIGGER POLACZENIE ACTIVE ON CONNECT AS BEGIN "
                                                     "UPDATE BLOKADA SET X = X WHERE ID = 1; END^\n"
                                                     "SET TERM ; ^\n"));
    TFbDatabase holder;
    holder.SetDatabaseName(file->ConnectionString());
    holder.DBParams() = QStringList{QStringLiteral("user_name=") + vhtest::ServerUser()};
    holder.SetConnected(true);
    TFbTransaction held;
    held.SetDefaultDatabase(&holder);
    held.StartTransaction();
    TFbStatement update;
    update.SetDatabase(&holder);
    update.SetTransaction(&held);
    update.SetSQL(QStringLiteral("UPDATE BLOKADA SET X = 1 WHERE ID = 1"));
    update.ExecQuery();
    const TFinally letGo([&held] { held.Rollback(); });

    constexpr int64_t TimeoutMs = 2500;
    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    services.SetTimeoutMs(TimeoutMs);
    services.Attach();
    qsizetype written = 0;
    QString error;
    const auto started = std::chrono::steady_clock::now();
    try {
        services.BackupToClient(file->FilePath(), [&written](const char*, qsizetype size) { written += size; });
    } catch (const EFbError& e) {
        error = e.Message();
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(error.startsWith(QStringLiteral("Serwer bazy danych nie przekazał niczego przez 3 s"))) << error.toStdString();
    EXPECT_EQ(written, 0);
    EXPECT_GE(took, TimeoutMs);
    EXPECT_LT(took, vhtest::EndsAfterTimeOutsMs(TimeoutMs));
}

// The server tells whether a database is there: only a file the server has not got is missing. A database whose
// own file is there but a further file of it is not is no missing database: that failure raises.
TEST(FbServicesTest, TheServerTellsWhetherADatabaseIsThere)
{
    VH_FIREBIRD_SERVER_DATABASE(file, QString());
    const QString folder = QFileInfo(file->FilePath()).absolutePath();
    const QString secondary = folder + QStringLiteral("/DALSZA.fd2");
    file->Execute(QStringLiteral("ALTER DATABASE ADD FILE '%1' STARTING AT 300;").arg(secondary));
    TFbServices services;
    services.SetServerName(QStringLiteral("127.0.0.1/3050"));
    services.SetUserName(vhtest::ServerUser());
    EXPECT_TRUE(services.DatabaseExists(file->FilePath()));
    EXPECT_FALSE(services.DatabaseExists(folder + QStringLiteral("/BRAK.fdb")));
    EXPECT_FALSE(services.DatabaseExists(folder + QStringLiteral("/BRAK/BRAK.fdb")));
    ASSERT_TRUE(QFileInfo::exists(secondary));
    ASSERT_TRUE(QFile::remove(secondary));
    EXPECT_THROW(services.DatabaseExists(file->FilePath()), EFbError);
}

// Connections of another thread to a listener of its own, made one after another while it runs: none of them is
// the services' to end.
class OtherConnections {
public:
    OtherConnections()
    {
        FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(FListen, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(FListen, 64) != 0
            || ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        FThread = std::thread([this, address] {
            while (!FEnd && FPairs.size() < 400) {
                const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
                    ::close(client);
                    return;
                }
                const std::lock_guard lock(FMutex);
                FPairs.emplace_back(client, ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC));
                FMade.notify_all();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ~OtherConnections()
    {
        Stop();
        for (const auto& [client, server] : FPairs) {
            ::close(client);
            ::close(server);
        }
        ::close(FListen);
    }
    // Waits for the first connection, so that the ones after it are made beside what the caller does next.
    void Started()
    {
        std::unique_lock lock(FMutex);
        FMade.wait_for(lock, std::chrono::seconds(10), [this] { return !FPairs.empty(); });
    }
    void Stop()
    {
        FEnd = true;
        if (FThread.joinable())
            FThread.join();
    }
    // How many connections were made, and how many of them have been ended at either side.
    std::pair<int, int> MadeAndEnded() const
    {
        int ended = 0;
        for (const auto& [client, server] : FPairs)
            for (const int fd : {client, server}) {
                char byte = 0;
                if (::recv(fd, &byte, 1, MSG_DONTWAIT) >= 0 || errno != EAGAIN) {
                    ++ended;
                    break;
                }
            }
        return {int(FPairs.size()), ended};
    }

private:
    int FListen = -1;
    std::atomic<bool> FEnd{false};
    std::mutex FMutex;
    std::condition_variable FMade;
    std::vector<std::pair<int, int>> FPairs;
    std::thread FThread;
};

// A backup through a network that stops carrying it: the reading ends after the one time-out with the reason in
// Polish, and a stop asked for meanwhile ends it at once, also one seen between two answers, whose connection is not
// waited for as it ends. Connections another thread made while the services attached are left alone.
TEST(FbServicesTest, ABackupThroughANetworkThatStopsEndsAfterItsTimeOutOrAtAStop)
{
    const QString rows = QStringLiteral(
        "CREATE TABLE DANE (ID INTEGER, T VARCHAR(200));\n"
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 60000) DO BEGIN "
        "INSERT INTO DANE VALUES (:I, RPAD(UUID_TO_CHAR(GEN_UUID()), 200, UUID_TO_CHAR(GEN_UUID()))); I = I + 1; END END^\n"
        "SET TERM ; ^\n");
    VH_FIREBIRD_SERVER_DATABASE(file, rows);
    struct TCase {
        const char* Name;
        int64_t TimeoutMs;
        bool Stop;
        bool Beside;
        const char* Says;
        // The stop is asked for as the network stops, and seen between two answers rather than during one.
        bool StopBetweenAnswers = false;
    };
    const TCase cases[] = {
        {"time-out", 3000, false, false, "Serwer bazy danych nie przekazał niczego przez 3 s"},
        {"stop", 600000, true, false, "Praca serwera bazy danych została przerwana na żądanie."},
        {"time-out beside another thread's connections", 2000, false, true,
         "Serwer bazy danych nie przekazał niczego przez 2 s"},
        {"stop seen between answers", 600000, true, false, "Praca serwera bazy danych została przerwana na żądanie.",
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        vhtest::TcpRelay relay(3050);
        ASSERT_NE(relay.Port(), 0);
        TFbServices services;
        services.SetServerName(QStringLiteral("127.0.0.1/%1").arg(relay.Port()));
        services.SetUserName(vhtest::ServerUser());
        services.SetTimeoutMs(c.TimeoutMs);
        std::atomic<bool> stop{false};
        services.SetStopRequested([&stop] { return stop.load(); });
        OtherConnections others;
        if (c.Beside)
            others.Started();
        services.Attach();
        others.Stop();
        std::chrono::steady_clock::time_point held;
        std::thread stopper;
        const TFinally joinStopper([&stopper] {
            if (stopper.joinable())
                stopper.join();
        });
        QString error;
        try {
            services.BackupToClient(file->FilePath(), [&](const char*, qsizetype) {
                if (relay.FromServer() > 0 && held == std::chrono::steady_clock::time_point()) {
                    relay.Hold();
                    held = std::chrono::steady_clock::now();
                    if (c.StopBetweenAnswers)
                        stop = true;
                    else if (c.Stop)
                        stopper = std::thread([&stop] {
                            std::this_thread::sleep_for(std::chrono::milliseconds(500));
                            stop = true;
                        });
                }
            });
        } catch (const EFbError& e) {
            error = e.Message();
        } catch (const std::exception& e) {
            error = QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()), QString::fromUtf8(e.what()));
        }
        if (stopper.joinable())
            stopper.join();
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - held).count();
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.Says))) << error.toStdString();
        if (c.Stop)
            EXPECT_LT(waited, vhtest::AtOnceMs);
        else
            EXPECT_LT(waited, vhtest::EndsAfterTimeOutsMs(c.TimeoutMs));
        if (c.Beside) {
            const auto [made, ended] = others.MadeAndEnded();
            EXPECT_GT(made, 1);
            EXPECT_EQ(ended, 0) << made << " made";
        }
    }
}

} // namespace
