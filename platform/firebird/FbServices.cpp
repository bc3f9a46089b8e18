#include "platform/firebird/FbServices.h"

#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/NoConsoleInput.h"
#include "platform/rtl/Finally.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <ibase.h>
#include <map>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <vector>

namespace {

// An item's length: two bytes, unsigned.
int ReadLength(const QByteArray& buffer, qsizetype at)
{
    return int(quint16(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buffer.constData() + at), 2)));
}

// The line of a restore that has read the whole backup and written the whole database.
constexpr char RestoreEndLine[] = "gbak:finishing, closing, and going home";

// Whether the failure to open the database says that its file does not exist: the engine's "I/O error during
// open" of that very file (a secondary file missing is no missing database), then the system's reason. An engine in
// this process gives the system's error code; a server sends the code as its system's words, which the servers of
// either system word so in English.
bool NoSuchFile(const intptr_t* vector, const QString& database)
{
    static const QByteArray words[] = {"No such file or directory", "Not a directory",
                                       "The system cannot find the file specified.",
                                       "The system cannot find the path specified."};
    struct TArg {
        intptr_t Tag;
        intptr_t Number;
        QByteArray Text;
    };
    // The gds codes with their arguments, in order.
    std::vector<std::pair<intptr_t, std::vector<TArg>>> codes;
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t tag = *p++;
        TArg arg{tag, *p, {}};
        if (tag == isc_arg_cstring)
            arg.Text = QByteArray(reinterpret_cast<const char*>(p[1]), qsizetype(p[0]));
        else if (tag == isc_arg_string || tag == isc_arg_interpreted || tag == isc_arg_sql_state)
            arg.Text = QByteArray(reinterpret_cast<const char*>(*p));
        if (tag == isc_arg_gds)
            codes.emplace_back(*p, std::vector<TArg>());
        else if (!codes.empty())
            codes.back().second.push_back(arg);
        // A counted string carries its length before it.
        p += tag == isc_arg_cstring ? 2 : 1;
    }
    if (codes.size() < 2 || codes[0].first != isc_io_error || codes[1].first != isc_io_open_err)
        return false;
    // The operation and the file.
    const std::vector<TArg>& file = codes[0].second;
    if (file.size() < 2 || (file[1].Tag != isc_arg_string && file[1].Tag != isc_arg_cstring)
        || QDir::cleanPath(QFile::decodeName(file[1].Text)) != QDir::cleanPath(database))
        return false;
    for (const TArg& reason : codes[1].second) {
        if (reason.Tag == isc_arg_unix && (reason.Number == ENOENT || reason.Number == ENOTDIR))
            return true;
        if (reason.Tag == isc_arg_win32 && (reason.Number == 2 || reason.Number == 3))
            return true;
        if (reason.Tag == isc_arg_interpreted
            && std::find(std::begin(words), std::end(words), reason.Text.trimmed()) != std::end(words))
            return true;
    }
    return false;
}

// The port of the server's name as the client library reads it: "host/port", "host/service" or the host alone.
uint16_t ServerPort(const QString& server)
{
    const qsizetype slash = server.lastIndexOf(u'/');
    const QString port = slash < 0 ? QString() : server.mid(slash + 1);
    bool number = false;
    const uint value = port.toUInt(&number);
    if (number)
        return value <= 0xffff ? uint16_t(value) : 0;
    servent entry {};
    servent* service = nullptr;
    char buffer[1024];
    const QByteArray serviceName = port.isEmpty() ? QByteArrayLiteral("gds_db") : port.toLatin1();
    if (::getservbyname_r(serviceName.constData(), "tcp", &entry, buffer, sizeof(buffer), &service) != 0)
        service = nullptr;
    return service ? ntohs(uint16_t(service->s_port)) : (port.isEmpty() ? 3050 : 0);
}

// The TCP sockets this process holds connected to the port, by descriptor, with their inodes.
std::map<int, uint64_t> Sockets(uint16_t port)
{
    std::map<int, uint64_t> sockets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int fd = name.toInt(&number);
        struct stat st {};
        sockaddr_storage peer {};
        socklen_t length = sizeof(peer);
        if (!number || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)
            || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            continue;
        const uint16_t peerPort = peer.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port)
                                  : peer.ss_family == AF_INET6
                                      ? ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port)
                                      : 0;
        if (peerPort != 0 && peerPort == port)
            sockets[fd] = uint64_t(st.st_ino);
    }
    return sockets;
}

// The services time-out the server applies to one answer, in seconds: the client waits no longer than that for an
// answer from a server that works.
constexpr int AnswerWaitS = 1;

// The send item that asks the server to answer within AnswerWaitS.
QByteArray AnswerWait()
{
    QByteArray item(1, char(isc_info_svc_timeout));
    item.append(char(4)).append(char(0));
    for (int i = 0; i < 4; ++i)
        item.append(char((AnswerWaitS >> (8 * i)) & 0xff));
    return item;
}

// The size of each answer that carries the backup's bytes: larger ones were measured slower.
constexpr qsizetype BackupAnswerSize = 32000;

QString NaSekundy(int64_t ms)
{
    return QString::number((ms + 999) / 1000);
}

} // namespace

TFbServices::TFbServices() = default;

TFbServices::~TFbServices()
{
    if (FWatcher.joinable()) {
        {
            const std::lock_guard lock(FWatchMutex);
            FWatchEnd = true;
        }
        FWatchWake.notify_all();
        FWatcher.join();
    }
    if (FService) {
        Fb::TFbStatus status;
        try {
            FService->detach(&status);
        } catch (const EFbError&) {
            FService->release();
        }
    }
}

void TFbServices::Attach()
{
    if (FService)
        return;
    Fb::TFbStatus status;
    Fb::TParamBlock spb(Firebird::IXpbBuilder::SPB_ATTACH, status);
    if (!FUserName.isEmpty())
        spb.String(isc_spb_user_name, FUserName.toUtf8());
    if (!FPassword.isEmpty())
        spb.String(isc_spb_password, FPassword.toUtf8());
    const QString name = FServerName.isEmpty() ? QStringLiteral("service_mgr") : FServerName + QStringLiteral(":service_mgr");
    // The connection's socket is the one to the server's port that the attach makes. Another thread may connect
    // to that server meanwhile: with more than one new, none is known as this connection's, and none is ended.
    const uint16_t port = FServerName.isEmpty() ? 0 : ServerPort(FServerName);
    const std::map<int, uint64_t> before = port == 0 ? std::map<int, uint64_t>() : Sockets(port);
    FService = Fb::Master()->getDispatcher()->attachServiceManager(&status, name.toUtf8().constData(), spb.Length(),
                                                                   spb.Buffer());
    const std::lock_guard lock(FWatchMutex);
    FSockets.clear();
    FCut = false;
    FStopped = false;
    if (port != 0)
        for (const auto& [fd, inode] : Sockets(port))
            if (!before.count(fd) || before.at(fd) != inode)
                FSockets.emplace_back(fd, inode);
    if (FSockets.size() > 1)
        FSockets.clear();
}

int64_t TFbServices::TimeoutMs() const
{
    if (FTimeoutMs > 0)
        return FTimeoutMs;
    Firebird::IFirebirdConf* conf = Fb::Master()->getConfigManager()->getFirebirdConf();
    const int64_t seconds = conf->asInteger(conf->getKey("ConnectionTimeout"));
    conf->release();
    return std::max<int64_t>(seconds, 1) * 1000;
}

TFbServices::TFinallyWatch::~TFinallyWatch()
{
    const std::lock_guard lock(FServices->FWatchMutex);
    FServices->FDeadline = std::chrono::steady_clock::time_point::max();
}

void TFbServices::Progress()
{
    const std::lock_guard lock(FWatchMutex);
    FDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FWaitMs);
}

void TFbServices::CheckProgress()
{
    const std::lock_guard lock(FWatchMutex);
    // The connection ends with the work: the detach that follows would wait for a network that stopped carrying.
    if (FStopped || (FStopRequested && FStopRequested())) {
        FStopped = true;
        if (!FCut)
            Cut();
        throw EFbError(QStringLiteral("Praca serwera bazy danych została przerwana na żądanie."));
    }
    if (FCut || std::chrono::steady_clock::now() >= FDeadline) {
        if (!FCut)
            Cut();
        throw EFbError(QStringLiteral("Serwer bazy danych nie przekazał niczego przez %1 s; praca serwera została "
                                      "przerwana.")
                           .arg(NaSekundy(FWaitMs)));
    }
}

void TFbServices::Cut()
{
    for (const auto& [fd, inode] : FSockets) {
        struct stat st {};
        // A descriptor closed and reused since is another connection's.
        if (::fstat(fd, &st) == 0 && uint64_t(st.st_ino) == inode)
            ::shutdown(fd, SHUT_RDWR);
    }
    FCut = true;
}

void TFbServices::Watch()
{
    std::unique_lock lock(FWatchMutex);
    while (!FWatchEnd) {
        if (FInQuery && !FCut) {
            if (FStopRequested && FStopRequested()) {
                FStopped = true;
                Cut();
                continue;
            }
            if (std::chrono::steady_clock::now() >= FDeadline) {
                Cut();
                continue;
            }
            // A stop is looked for often; the deadline is waited for.
            FWatchWake.wait_until(lock, std::min(FDeadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
        } else {
            FWatchWake.wait(lock);
        }
    }
}

void TFbServices::Detach()
{
    if (!FService)
        return;
    Firebird::IService* service = FService;
    FService = nullptr;
    Fb::TFbStatus status;
    try {
        service->detach(&status);
    } catch (const EFbError&) {
        service->release();
        throw;
    }
}

Firebird::IService* TFbServices::CheckedService() const
{
    if (!FService)
        throw EFbError(QStringLiteral("The services manager is not attached"));
    return FService;
}

QByteArray TFbServices::Query(const QByteArray& items, const QByteArray& send, qsizetype size)
{
    Fb::TFbStatus status;
    // Zeroed: a length the server claims beyond what it wrote reads zeros, never this process's memory.
    QByteArray buffer(size, '\0');
    buffer[0] = char(isc_info_end);
    Firebird::IService* service = CheckedService();
    if (!FWatcher.joinable())
        FWatcher = std::thread([this] { Watch(); });
    {
        const std::lock_guard lock(FWatchMutex);
        FInQuery = true;
    }
    FWatchWake.notify_all();
    const TFinally done([this] {
        const std::lock_guard lock(FWatchMutex);
        FInQuery = false;
    });
    try {
        service->query(&status, unsigned(send.size()), reinterpret_cast<const unsigned char*>(send.constData()),
                       unsigned(items.size()), reinterpret_cast<const unsigned char*>(items.constData()),
                       unsigned(buffer.size()), reinterpret_cast<unsigned char*>(buffer.data()));
    } catch (const EFbError&) {
        // A connection ended under the query is told by why it was ended.
        CheckProgress();
        throw;
    }
    return buffer;
}

QString TFbServices::InfoText(unsigned char item)
{
    const QByteArray buffer = Query(QByteArray(1, char(item)));
    if (buffer.size() < 3 || static_cast<unsigned char>(buffer[0]) != item)
        throw EFbError(QStringLiteral("The server gave no answer to information item %1").arg(item));
    const int length = std::min<int>(ReadLength(buffer, 1), int(buffer.size()) - 3);
    return QString::fromUtf8(buffer.constData() + 3, length);
}

bool TFbServices::DatabaseExists(const QString& Database)
{
    Fb::TFbStatus status;
    Fb::TParamBlock dpb(Firebird::IXpbBuilder::DPB, status);
    if (!FUserName.isEmpty())
        dpb.String(isc_dpb_user_name, FUserName.toUtf8());
    if (!FPassword.isEmpty())
        dpb.String(isc_dpb_password, FPassword.toUtf8());
    const QString name = FServerName.isEmpty() ? Database : FServerName + u':' + Database;
    // A status of its own: the failure is looked into before it becomes an error.
    Firebird::IStatus* raw = Fb::Master()->getStatus();
    const TFinally dispose([raw] { raw->dispose(); });
    Firebird::CheckStatusWrapper checked(raw);
    Firebird::IAttachment* attachment = Fb::Master()->getDispatcher()->attachDatabase(
        &checked, QFile::encodeName(name).constData(), dpb.Length(), dpb.Buffer());
    if (!(raw->getState() & Firebird::IStatus::STATE_ERRORS)) {
        try {
            attachment->detach(&status);
        } catch (const EFbError&) {
            attachment->release();
        }
        return true;
    }
    if (NoSuchFile(raw->getErrors(), Database))
        return false;
    throw EFbError(raw->getErrors(), TFbCharSet::Utf8);
}

QString TFbServices::ServerVersion() { return InfoText(isc_info_svc_server_version); }

QString TFbServices::ServerImplementation() { return InfoText(isc_info_svc_implementation); }

TFbServerConfig TFbServices::ServerConfig()
{
    TFbServerConfig config;
    config.BaseLocation = InfoText(isc_info_svc_get_env);
    config.LockFileLocation = InfoText(isc_info_svc_get_env_lock);
    config.MessageFileLocation = InfoText(isc_info_svc_get_env_msg);
    config.SecurityDatabaseLocation = InfoText(isc_info_svc_user_dbpath);
    return config;
}

void TFbServices::SetProperty(const QString& Database, unsigned char tag, int32_t value, bool asByte)
{
    Fb::TFbStatus status;
    Fb::TParamBlock spb(Firebird::IXpbBuilder::SPB_START, status);
    spb.Tag(isc_action_svc_properties);
    spb.String(isc_spb_dbname, QFile::encodeName(Database));
    if (asByte)
        spb.String(tag, QByteArray(1, char(value)));
    else
        spb.Int(tag, value);
    CheckedService()->start(&status, spb.Length(), spb.Buffer());
    WaitForEnd();
}

void TFbServices::SetForcedWrites(const QString& Database, bool Value)
{
    SetProperty(Database, isc_spb_prp_write_mode, Value ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async, true);
}

void TFbServices::SetSweepInterval(const QString& Database, int32_t Value)
{
    SetProperty(Database, isc_spb_prp_sweep_interval, Value, false);
}

void TFbServices::ShutdownDenyAttachments(const QString& Database, int32_t WaitSeconds)
{
    SetProperty(Database, isc_spb_prp_deny_new_attachments, WaitSeconds, false);
}

void TFbServices::BringOnline(const QString& Database)
{
    SetProperty(Database, isc_spb_options, isc_spb_prp_db_online, false);
}

void TFbServices::Sweep(const QString& Database)
{
    SetProperty(Database, isc_spb_options, isc_spb_rpr_sweep_db, false);
}

void TFbServices::Backup(const QString& Database, const QStringList& Files, const QList<int64_t>& Lengths, bool Verbose,
                         bool MetadataOnly)
{
    if (Files.isEmpty())
        throw EFbError(QStringLiteral("A backup needs at least one file"));
    Fb::TFbStatus status;
    Fb::TParamBlock spb(Firebird::IXpbBuilder::SPB_START, status);
    spb.Tag(isc_action_svc_backup);
    spb.String(isc_spb_dbname, QFile::encodeName(Database));
    for (qsizetype i = 0; i < Files.size(); ++i) {
        spb.String(isc_spb_bkp_file, QFile::encodeName(Files[i]));
        if (i + 1 < Files.size()) {
            if (i >= Lengths.size())
                throw EFbError(QStringLiteral("Every backup volume but the last needs a length"));
            spb.Int(isc_spb_bkp_length, int(Lengths[i]));
        }
    }
    if (MetadataOnly)
        spb.Int(isc_spb_options, isc_spb_bkp_metadata_only);
    if (Verbose)
        spb.Tag(isc_spb_verbose);
    CheckedService()->start(&status, spb.Length(), spb.Buffer());
    ReadLines();
    WaitForEnd();
}

void TFbServices::BackupToClient(const QString& Database, const TWrite& Write, bool MetadataOnly)
{
    Fb::TFbStatus status;
    Fb::TParamBlock spb(Firebird::IXpbBuilder::SPB_START, status);
    spb.Tag(isc_action_svc_backup);
    spb.String(isc_spb_dbname, QFile::encodeName(Database));
    spb.String(isc_spb_bkp_file, QByteArrayLiteral("stdout"));
    if (MetadataOnly)
        spb.Int(isc_spb_options, isc_spb_bkp_metadata_only);
    CheckedService()->start(&status, spb.Length(), spb.Buffer());
    // The server keeps an attachment that sent a backup silent: it would give no lines of the next work. A new
    // attachment serves that; a backup that failed is abandoned at once by the detach.
    bool done = false;
    const TFinally reattach([this, &done] {
        Detach();
        if (done)
            Attach();
    });
    {
        const auto watch = Watching();
        for (;;) {
            CheckProgress();
            const QByteArray buffer = Query(QByteArray(1, char(isc_info_svc_to_eof)), AnswerWait(), BackupAnswerSize);
            if (buffer.size() < 3 || static_cast<unsigned char>(buffer[0]) != isc_info_svc_to_eof)
                break;
            const int length = std::min<int>(ReadLength(buffer, 1), int(buffer.size()) - 4);
            if (length > 0) {
                Write(buffer.constData() + 3, length);
                Progress();
                continue;
            }
            // Nothing yet from a backup still being made; nothing more once it has ended.
            const auto flag = static_cast<unsigned char>(buffer[3]);
            if (flag == isc_info_truncated || flag == isc_info_data_not_ready || flag == isc_info_svc_timeout)
                continue;
            if (!Running())
                break;
            QThread::msleep(1);
        }
        // The server's verdict: a failed backup raises here.
        WaitForEnd();
    }
    done = true;
}

void TFbServices::Restore(const QStringList& BackupFiles, const QStringList& DatabaseFiles,
                          const QList<int32_t>& PageCounts, int32_t PageSize, const TFbRestoreOptions& Options,
                          bool Verbose)
{
    if (BackupFiles.isEmpty())
        throw EFbError(QStringLiteral("A restore needs at least one backup file and one database file"));
    RunRestore(BackupFiles, {}, DatabaseFiles, PageCounts, PageSize, Options, Verbose);
}

void TFbServices::RestoreFromClient(const TRead& Read, const QStringList& DatabaseFiles, const QList<int32_t>& PageCounts,
                                    int32_t PageSize, const TFbRestoreOptions& Options, bool Verbose)
{
    RunRestore({QStringLiteral("stdin")}, Read, DatabaseFiles, PageCounts, PageSize, Options, Verbose);
}

void TFbServices::RunRestore(const QStringList& BackupFiles, const TRead& Read, const QStringList& DatabaseFiles,
                             const QList<int32_t>& PageCounts, int32_t PageSize, const TFbRestoreOptions& Options,
                             bool Verbose)
{
    if (DatabaseFiles.isEmpty())
        throw EFbError(QStringLiteral("A restore needs at least one backup file and one database file"));
    Fb::TFbStatus status;
    Fb::TParamBlock spb(Firebird::IXpbBuilder::SPB_START, status);
    spb.Tag(isc_action_svc_restore);
    for (const QString& file : BackupFiles)
        spb.String(isc_spb_bkp_file, QFile::encodeName(file));
    for (qsizetype i = 0; i < DatabaseFiles.size(); ++i) {
        spb.String(isc_spb_dbname, QFile::encodeName(DatabaseFiles[i]));
        if (i < PageCounts.size())
            spb.Int(isc_spb_res_length, PageCounts[i]);
        else if (i + 1 < DatabaseFiles.size())
            throw EFbError(QStringLiteral("Every database file but the last needs a length"));
    }
    if (PageSize > 0)
        spb.Int(isc_spb_res_page_size, PageSize);
    int options = Options.Replace ? isc_spb_res_replace : isc_spb_res_create;
    if (Options.NoShadow)
        options |= isc_spb_res_no_shadow;
    if (Options.DeactivateIndexes)
        options |= isc_spb_res_deactivate_idx;
    spb.Int(isc_spb_options, options);
    // The output is always asked for: its last line tells a complete restore from one that stopped at the end of
    // a backup cut short, which the server ends as if it were done.
    spb.Tag(isc_spb_verbose);
    // The engine in this process asks for a further volume on the console; it finds none there.
    const TNoConsoleInput noConsole(FServerName.isEmpty());
    bool complete = false;
    QString lastLine;
    const TOutputLine onLine = FOnOutputLine;
    FOnOutputLine = [&complete, &lastLine, &onLine, Verbose](const QString& line) {
        complete = complete || line.trimmed() == QLatin1String(RestoreEndLine);
        if (!line.trimmed().isEmpty())
            lastLine = line.trimmed();
        if (Verbose && onLine)
            onLine(line);
    };
    const TFinally restoreOnLine([this, &onLine] { FOnOutputLine = onLine; });
    CheckedService()->start(&status, spb.Length(), spb.Buffer());
    if (Read)
        ReadLinesFeeding(Read);
    else
        ReadLines();
    WaitForEnd();
    if (!complete) {
        // The server's last words tell where the restore stopped.
        QString message = QStringLiteral("Odtwarzanie nie dotarło do końca kopii: kopia jest niepełna lub uszkodzona");
        if (!lastLine.isEmpty())
            message += QStringLiteral(". Ostatni komunikat serwera: ") + lastLine;
        throw EFbError(message);
    }
}

void TFbServices::ReadLines()
{
    const auto watch = Watching();
    for (;;) {
        CheckProgress();
        const QByteArray buffer = Query(QByteArray(1, char(isc_info_svc_line)), AnswerWait());
        if (buffer.size() < 3 || static_cast<unsigned char>(buffer[0]) != isc_info_svc_line)
            return;
        const int length = ReadLength(buffer, 1);
        if (length == 0) {
            // A server that waited the answer's time for a line asks to be asked again: it is alive, and a work
            // that tells nothing until it ends (a backup into the server's file) may take long.
            const auto flag = static_cast<unsigned char>(buffer[3]);
            if (flag == isc_info_svc_timeout || flag == isc_info_data_not_ready) {
                Progress();
                continue;
            }
            return;
        }
        Progress();
        if (FOnOutputLine)
            FOnOutputLine(QString::fromUtf8(buffer.constData() + 3, std::min<qsizetype>(length, buffer.size() - 3)));
    }
}

void TFbServices::ReadLinesFeeding(const TRead& Read)
{
    static const QByteArray items = QByteArray(1, char(isc_info_svc_stdin)) + char(isc_info_svc_line);
    // The length of a line sent is two bytes; the server asks again for what is left.
    constexpr qsizetype Chunk = 32000;
    QByteArray send;
    // A service that has ended may still hold lines: they are read once more before the end.
    bool ended = false;
    bool sentAll = false;
    const auto watch = Watching();
    for (;;) {
        CheckProgress();
        const QByteArray buffer = Query(items, AnswerWait() + send);
        send.clear();
        int64_t asked = 0;
        bool output = false;
        bool pending = false;
        for (qsizetype at = 0; at < buffer.size();) {
            const auto tag = static_cast<unsigned char>(buffer[at++]);
            if (tag == isc_info_svc_stdin && at + 4 <= buffer.size()) {
                asked = isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buffer.constData() + at), 4);
                at += 4;
            } else if (tag == isc_info_svc_line && at + 2 <= buffer.size()) {
                const int length = std::min<int>(ReadLength(buffer, at), int(buffer.size() - at - 2));
                at += 2;
                if (length > 0) {
                    output = true;
                    if (FOnOutputLine)
                        FOnOutputLine(QString::fromUtf8(buffer.constData() + at, length));
                }
                at += length;
            } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
                pending = true;
            } else {
                break;
            }
        }
        // Once the whole backup is sent the server builds the database without asking: each answer shows it alive.
        if (asked > 0 || output || sentAll)
            Progress();
        if (asked > 0) {
            // An empty line tells the server the backup has ended.
            QByteArray data(std::min<int64_t>(asked, Chunk), Qt::Uninitialized);
            const qsizetype got = Read(data.data(), data.size());
            data.truncate(std::max<qsizetype>(got, 0));
            sentAll = data.isEmpty();
            send.reserve(data.size() + 4);
            send.append(char(isc_info_svc_line));
            send.append(char(data.size() & 0xff));
            send.append(char((data.size() >> 8) & 0xff));
            send.append(data);
            send.append(char(isc_info_end));
        } else if (!output) {
            // No line and no request while the server still works on what it was sent (indexes, a commit).
            if (!pending) {
                if (ended)
                    return;
                ended = !Running();
            }
            if (!ended)
                QThread::msleep(1);
        }
    }
}

bool TFbServices::Running()
{
    const QByteArray buffer = Query(QByteArray(1, char(isc_info_svc_running)));
    if (buffer.size() < 5 || static_cast<unsigned char>(buffer[0]) != isc_info_svc_running)
        return false;
    return isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buffer.constData() + 1), 4) != 0;
}

void TFbServices::WaitForEnd()
{
    const auto watch = Watching();
    for (;;) {
        CheckProgress();
        const QByteArray buffer = Query(QByteArray(1, char(isc_info_svc_to_eof)), AnswerWait());
        if (buffer.size() < 3 || static_cast<unsigned char>(buffer[0]) != isc_info_svc_to_eof)
            break;
        const int length = ReadLength(buffer, 1);
        const auto flag = static_cast<unsigned char>(buffer[3]);
        if (length > 0)
            Progress();
        else if (flag != isc_info_truncated && flag != isc_info_svc_timeout)
            break;
    }
    // A work that writes nothing (a backup into the server's files) answers only whether it runs: each answer
    // shows the server alive.
    while (Running()) {
        CheckProgress();
        Progress();
        QThread::msleep(5);
    }
}
