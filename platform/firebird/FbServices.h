#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Firebird {
class IService;
}

// Folders the server reports about itself.
struct TFbServerConfig {
    QString BaseLocation;
    QString LockFileLocation;
    QString MessageFileLocation;
    QString SecurityDatabaseLocation;
};

// How a restore treats the target and what it leaves out.
struct TFbRestoreOptions {
    // Replace an existing database; otherwise the database must be new.
    bool Replace = false;
    bool NoShadow = true;
    bool DeactivateIndexes = false;
};

// The services manager of one Firebird server: what the server says about itself and the work it does on
// a database file (settings, shutdown, sweep, backup). Database names are paths as the server sees them.
// Without a password the client library takes ISC_USER/ISC_PASSWORD from the environment; the password
// never appears in messages.
class TFbServices {
public:
    TFbServices();
    ~TFbServices();
    TFbServices(const TFbServices&) = delete;
    TFbServices& operator=(const TFbServices&) = delete;

    // "127.0.0.1", "host/3050"; empty: the services of the engine in this process.
    const QString& ServerName() const { return FServerName; }
    void SetServerName(const QString& value) { FServerName = value; }
    const QString& UserName() const { return FUserName; }
    void SetUserName(const QString& value) { FUserName = value; }
    void SetPassword(const QString& value) { FPassword = value; }

    void Attach();
    void Detach();
    bool Attached() const { return FService != nullptr; }

    // Whether the server finds the database (a path as the server sees it), asked by attaching to it as this
    // user: false only where the server says there is no such file; any other failure raises. Needs no attach
    // of the services manager.
    bool DatabaseExists(const QString& Database);

    QString ServerVersion();
    QString ServerImplementation();
    TFbServerConfig ServerConfig();

    // Each waits until the server has finished the work.
    void SetForcedWrites(const QString& Database, bool Value);
    void SetSweepInterval(const QString& Database, int32_t Value);
    // Denies new attachments and waits up to WaitSeconds for the present ones to end.
    void ShutdownDenyAttachments(const QString& Database, int32_t WaitSeconds);
    void BringOnline(const QString& Database);
    void Sweep(const QString& Database);
    // A backup into the volumes Files; Lengths holds the size in bytes of every volume but the last. With
    // MetadataOnly the definitions are written without the data.
    void Backup(const QString& Database, const QStringList& Files, const QList<int64_t>& Lengths = {},
                bool Verbose = true, bool MetadataOnly = false);
    // A restore of the backup volumes BackupFiles into the database files DatabaseFiles; PageCounts holds the
    // length in pages of every database file but the last, and may hold one for the last as well.
    void Restore(const QStringList& BackupFiles, const QStringList& DatabaseFiles, const QList<int32_t>& PageCounts,
                 int32_t PageSize, const TFbRestoreOptions& Options, bool Verbose);

    // The same through the service's connection, with the backup on the client's side: a backup's bytes go to
    // Write in order as the server sends them (the server gives no output lines meanwhile); a restore takes
    // them from Read, which fills up to size bytes and returns how many, 0 at the backup's end. A failure of
    // Write or Read raises out of the call; the work is then abandoned on the server when the service detaches.
    using TWrite = std::function<void(const char* data, qsizetype size)>;
    using TRead = std::function<qsizetype(char* data, qsizetype size)>;
    void BackupToClient(const QString& Database, const TWrite& Write, bool MetadataOnly = false);
    void RestoreFromClient(const TRead& Read, const QStringList& DatabaseFiles, const QList<int32_t>& PageCounts,
                           int32_t PageSize, const TFbRestoreOptions& Options, bool Verbose);

    // Receives every line the server writes while it works (backup and restore), on the calling thread.
    using TOutputLine = std::function<void(const QString&)>;
    void SetOnOutputLine(TOutputLine value) { FOnOutputLine = std::move(value); }

    // Whether the last started work still runs.
    bool Running();

    // The reads of a work's output (backup, restore, settings) end with an error in Polish when the server has sent
    // nothing the work needs for this long: no bytes of the backup, no line, no request for the backup's bytes.
    // Answers that there is nothing yet do not count, nor does a server that stops answering at all. 0: the
    // connection's own time-out (the client's ConnectionTimeout).
    void SetTimeoutMs(int64_t value) { FTimeoutMs = value; }
    int64_t TimeoutMs() const;
    // Asked while a work's output is read, also from a thread of the services' own; true ends the reading at once,
    // also one waiting for the server.
    void SetStopRequested(std::function<bool()> value) { FStopRequested = std::move(value); }

private:
    Firebird::IService* CheckedService() const;
    // One text item of the server's information.
    QString InfoText(unsigned char item);
    QByteArray Query(const QByteArray& items, const QByteArray& send = {}, qsizetype size = 32000);
    void SetProperty(const QString& Database, unsigned char tag, int32_t value, bool asByte);
    // Reads the work's output to its end, then waits (polling every 5 ms) until the server reports it done.
    void WaitForEnd();
    // Reads the work's output line by line to its end, handing each line on.
    void ReadLines();
    // As ReadLines, sending the backup's bytes from Read whenever the server asks for them.
    void ReadLinesFeeding(const TRead& Read);
    void RunRestore(const QStringList& BackupFiles, const TRead& Read, const QStringList& DatabaseFiles,
                    const QList<int32_t>& PageCounts, int32_t PageSize, const TFbRestoreOptions& Options, bool Verbose);

    // The reading of a work's output begins: the time-out runs until the returned guard ends the reading.
    auto Watching()
    {
        FWaitMs = TimeoutMs();
        Progress();
        return TFinallyWatch(this);
    }
    struct TFinallyWatch {
        explicit TFinallyWatch(TFbServices* services) : FServices(services) {}
        ~TFinallyWatch();
        TFinallyWatch(const TFinallyWatch&) = delete;
        TFinallyWatch& operator=(const TFinallyWatch&) = delete;
        TFbServices* FServices;
    };
    // The work gave something: the time-out starts again.
    void Progress();
    // Raises when a stop was asked for or the time-out has passed since the last progress.
    void CheckProgress();
    // Ends the service's connection under a query that waits past the time-out or a stop.
    void Watch();
    void Cut();

    QString FServerName;
    QString FUserName;
    QString FPassword;
    Firebird::IService* FService = nullptr;
    TOutputLine FOnOutputLine;
    int64_t FTimeoutMs = 0;
    // The time-out of the reading in progress.
    int64_t FWaitMs = 0;
    std::function<bool()> FStopRequested;
    // The service connection's socket (descriptor and inode), found as it was made; none where it is not known.
    std::vector<std::pair<int, uint64_t>> FSockets;
    std::mutex FWatchMutex;
    std::condition_variable FWatchWake;
    std::thread FWatcher;
    bool FWatchEnd = false;
    bool FInQuery = false;
    bool FCut = false;
    bool FStopped = false;
    // Outside the reading of a work's output nothing is waited for.
    std::chrono::steady_clock::time_point FDeadline = std::chrono::steady_clock::time_point::max();
};
