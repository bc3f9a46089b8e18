#include "platform/mail/SmtpTransport.h"

#include "platform/mail/MimeEncoding.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct TCurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct TSlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlDeleter>;
using TSlist = std::unique_ptr<curl_slist, TSlistDeleter>;

struct TUpload {
    const QByteArray* Data;
    qsizetype Position = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* userData)
{
    auto* upload = static_cast<TUpload*>(userData);
    const qsizetype wanted = static_cast<qsizetype>(size * count);
    const qsizetype length = std::min(wanted, upload->Data->size() - upload->Position);
    std::copy_n(upload->Data->constData() + upload->Position, length, buffer);
    upload->Position += length;
    return static_cast<size_t>(length);
}

struct TBeforeSend {
    const std::function<void()>* Callback;
    std::exception_ptr Error;
};

int RunBeforeSend(void* userData, char*, char*, int, int)
{
    auto* before = static_cast<TBeforeSend*>(userData);
    try {
        (*before->Callback)();
        return CURL_PREREQFUNC_OK;
    } catch (...) {
        before->Error = std::current_exception();
        return CURL_PREREQFUNC_ABORT;
    }
}

int CheckStop(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(userData)->load() ? 1 : 0;
}

// Reads the conversation from libcurl's debug stream: the command each reply answers, the recipients refused at
// RCPT and the last refusal of any command, in the server's own words.
struct TConversation {
    QByteArray Verb;
    QString Recipient;
    QStringList Continued;
    QList<TSmtpRefusal> Refused;
    // The last reply when it was a 4xx or 5xx, and the command it answered (its verb alone: an AUTH line and the
    // lines of the login after it hold the password).
    QString Refusal;
    QByteArray RefusedVerb;
    QString RefusedRecipient;

    void Command(const QByteArray& line)
    {
        static const QByteArray rcpt = "RCPT TO:";
        Continued.clear();
        Recipient.clear();
        static const QList<QByteArray> verbs = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA",
                                                "RSET", "NOOP", "VRFY", "EXPN", "HELP", "QUIT"};
        const qsizetype blank = line.indexOf(' ');
        const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
        // Any other line answers the server within a login: the user or password encoded, never to be shown.
        Verb = verbs.contains(verb) ? verb : QByteArray("AUTH");
        if (!line.toUpper().startsWith(rcpt))
            return;
        QByteArray address = line.mid(rcpt.size()).trimmed();
        if (address.startsWith('<'))
            address = address.mid(1, address.indexOf('>') - 1);
        Recipient = QString::fromUtf8(address);
    }

    // A multi-line reply ("550-" ... "550 ") is one reply: its code and the words of all its lines.
    void Reply(const QByteArray& line)
    {
        if (line.size() < 3)
            return;
        const QString words = QString::fromUtf8(line.mid(4)).trimmed();
        if (line.size() > 3 && line.at(3) == '-') {
            Continued << words;
            return;
        }
        Continued << words;
        Continued.removeAll(QString());
        const QString reply = QString::fromUtf8(line.left(3)) + (Continued.isEmpty() ? QString() : u' ' + Continued.join(u' '));
        Continued.clear();
        // libcurl's goodbye after a refusal tells nothing of the failure.
        if (Verb == "QUIT" || Verb == "RSET")
            return;
        // A command the server took after a refusal (HELO after EHLO) leaves nothing refused.
        Refusal.clear();
        if (line.at(0) != '4' && line.at(0) != '5')
            return;
        Refusal = reply;
        RefusedVerb = Verb;
        RefusedRecipient = Recipient;
        if (!Recipient.isEmpty())
            Refused.append({Recipient, reply});
    }

    // What the server refused, or empty when the failure came without a refusal of the server.
    QString RefusalText() const
    {
        if (Refusal.isEmpty())
            return QString();
        if (RefusedVerb == "RCPT")
            return QStringLiteral("serwer poczty odrzucił adresata %1: %2").arg(RefusedRecipient, Refusal);
        if (RefusedVerb.isEmpty())
            return QStringLiteral("serwer poczty odmówił rozmowy: %1").arg(Refusal);
        return QStringLiteral("serwer poczty odrzucił polecenie %1: %2").arg(QString::fromLatin1(RefusedVerb), Refusal);
    }
};

int ReadConversation(CURL*, curl_infotype type, char* data, size_t size, void* userData)
{
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_HEADER_IN)
        return 0;
    auto* conversation = static_cast<TConversation*>(userData);
    for (const QByteArray& raw : QByteArray(data, static_cast<qsizetype>(size)).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT)
            conversation->Command(line);
        else
            conversation->Reply(line);
    }
    return 0;
}

// The sockets of one conversation, opened and closed for libcurl. A conversation that failed or was stopped is
// dropped with them: libcurl's own ending would send QUIT and wait a whole time-out more for a server that went
// silent, a wait that no stop reaches. Outlives the handle, whose cleanup closes them.
class TSockets {
public:
    // False once dropped: a stop that came before a socket was opened leaves it unconnected.
    bool Add(curl_socket_t fd)
    {
        const std::lock_guard lock(FLock);
        if (FDropped)
            return false;
        FOpen.push_back(fd);
        return true;
    }
    void Remove(curl_socket_t fd)
    {
        const std::lock_guard lock(FLock);
        std::erase(FOpen, fd);
    }
    // Safe from any thread: the descriptors stay open, only their traffic ends.
    void Drop()
    {
        const std::lock_guard lock(FLock);
        FDropped = true;
        for (const curl_socket_t fd : FOpen)
            ::shutdown(fd, SHUT_RDWR);
    }

private:
    std::mutex FLock;
    std::vector<curl_socket_t> FOpen;
    bool FDropped = false;
};

curl_socket_t OpenSocket(void* userData, curlsocktype, curl_sockaddr* address)
{
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd == CURL_SOCKET_BAD || static_cast<TSockets*>(userData)->Add(fd))
        return fd;
    ::close(fd);
    return CURL_SOCKET_BAD;
}

int CloseSocket(void* userData, curl_socket_t fd)
{
    static_cast<TSockets*>(userData)->Remove(fd);
    return ::close(fd);
}

// Watches the stop flag for the whole conversation, its ending included: libcurl looks at it about once a second
// and not at all while the handle's cleanup waits for the answer to QUIT, so a stop drops the sockets from here.
class TStopWatch {
public:
    TStopWatch(const std::shared_ptr<const std::atomic<bool>>& stop, TSockets& sockets)
    {
        if (stop)
            FThread = std::thread([this, stop, &sockets] { Watch(*stop, sockets); });
    }
    ~TStopWatch()
    {
        {
            const std::lock_guard lock(FLock);
            FDone = true;
        }
        FWake.notify_one();
        if (FThread.joinable())
            FThread.join();
    }
    TStopWatch(const TStopWatch&) = delete;
    TStopWatch& operator=(const TStopWatch&) = delete;

private:
    void Watch(const std::atomic<bool>& stop, TSockets& sockets)
    {
        std::unique_lock lock(FLock);
        while (!FWake.wait_for(lock, std::chrono::milliseconds(20), [this] { return FDone; }))
            if (stop.load()) {
                sockets.Drop();
                return;
            }
    }

    std::mutex FLock;
    std::condition_variable FWake;
    bool FDone = false;
    std::thread FThread;
};

QString ServerName(const TSmtpSettings& settings)
{
    return QStringLiteral("%1:%2").arg(settings.Host).arg(settings.Port == 0 ? 25 : settings.Port);
}

// Once the caller asked for the stop, a conversation that did not go ended because of it, whatever libcurl made of
// the sockets dropped under it (a refused or reset connection, a failed read, its callback aborted); asked for
// before connecting, nothing is opened.
void CheckStopped(const TSmtpSettings& settings)
{
    if (settings.Stop && settings.Stop->load())
        throw ESmtpStopped(QStringLiteral("Błąd SMTP (%1): przerwano na żądanie.").arg(ServerName(settings)));
}

// A line break in an address would put a command of its own on the wire; a comma or an angle bracket
// would make it more recipients than were given.
void CheckMailbox(const QString& address, const TSmtpSettings& settings)
{
    const QString fault = Mime::MailboxFault(address);
    if (!fault.isEmpty())
        throw ESmtpError(QStringLiteral("Błąd SMTP (%1): %2").arg(ServerName(settings), fault));
}

QByteArray Url(const QString& host)
{
    // An IPv6 literal needs its brackets inside a URL.
    const bool ipv6 = host.contains(u':') && !host.startsWith(u'[');
    return "smtp://" + (ipv6 ? "[" + host.toUtf8() + "]" : host.toUtf8());
}

TCurlHandle NewHandle(const TSmtpSettings& settings, TSockets& sockets)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    TCurlHandle curl(curl_easy_init());
    if (!curl)
        throw ESmtpError(QStringLiteral("Błąd SMTP (%1): nie można utworzyć połączenia.").arg(ServerName(settings)));
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, Url(settings.Host).constData());
    curl_easy_setopt(h, CURLOPT_PORT, static_cast<long>(settings.Port));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &sockets);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, &sockets);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
    if (settings.RequireTls) {
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray file = settings.CaCertificates.isEmpty() ? qgetenv("SSL_CERT_FILE") : QByteArray();
        const QByteArray folder = settings.CaCertificates.isEmpty() ? qgetenv("SSL_CERT_DIR") : QByteArray();
        if (!settings.CaCertificates.isEmpty())
            curl_easy_setopt(h, QFileInfo(settings.CaCertificates).isDir() ? CURLOPT_CAPATH : CURLOPT_CAINFO,
                             settings.CaCertificates.toLocal8Bit().constData());
        if (!file.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAINFO, file.constData());
        if (!folder.isEmpty())
            curl_easy_setopt(h, CURLOPT_CAPATH, folder.constData());
    } else {
        curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (settings.ConnectTimeoutMs >= 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(settings.ConnectTimeoutMs, 1)));
    if (settings.ReadTimeoutMs >= 0)
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         static_cast<long>(std::max((settings.ReadTimeoutMs + 999) / 1000, 1)));
    if (settings.Stop) {
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CheckStop);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, settings.Stop.get());
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    }
    return curl;
}

// A failure (a time-out, a stop, any error) drops the connection: the server is not waited for any longer. A
// server that could not be reached is told apart, a refusal is told in the server's own words.
void Perform(CURL* curl, const TSmtpSettings& settings, TSockets& sockets, const char* errorBuffer, TConversation& conversation)
{
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &ReadConversation);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &conversation);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK)
        return;
    sockets.Drop();
    CheckStopped(settings);
    const QString server = ServerName(settings);
    if (code == CURLE_COULDNT_CONNECT)
        throw ESmtpUnreachable(QStringLiteral("Błąd SMTP (%1): nie można połączyć się z serwerem poczty: "
                                              "nikt nie przyjmuje połączeń pod tym adresem i portem.").arg(server));
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        throw ESmtpUnreachable(QStringLiteral("Błąd SMTP (%1): nie można połączyć się z serwerem poczty: "
                                              "nie znaleziono komputera o tej nazwie.").arg(server));
    QString detail = conversation.RefusalText();
    if (detail.isEmpty())
        detail = QString::fromUtf8(errorBuffer).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(code));
    const QString text = QStringLiteral("Błąd SMTP (%1): %2").arg(server, detail);
    if (code == CURLE_LOGIN_DENIED)
        throw ESmtpAuthenticationError(text);
    if (code == CURLE_OPERATION_TIMEDOUT)
        throw ESmtpTimeout(text);
    throw ESmtpError(text);
}

} // namespace

TSmtpTransport::TSmtpTransport(TSmtpSettings settings) : FSettings(std::move(settings)) {}

void TSmtpTransport::TestConnection() const
{
    CheckStopped(FSettings);
    TSockets sockets;
    const TStopWatch watch(FSettings.Stop, sockets);
    TCurlHandle curl = NewHandle(FSettings, sockets);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    TConversation conversation;
    Perform(curl.get(), FSettings, sockets, errorBuffer, conversation);
}

QList<TSmtpRefusal> TSmtpTransport::Send(const QString& from, const QStringList& recipients, const QByteArray& data,
                                         const std::function<void()>& beforeSend) const
{
    if (recipients.isEmpty())
        throw ESmtpError(QStringLiteral("Błąd SMTP (%1): wiadomość nie ma adresatów.").arg(ServerName(FSettings)));
    CheckMailbox(from, FSettings);
    for (const QString& recipient : recipients)
        CheckMailbox(recipient, FSettings);
    CheckStopped(FSettings);
    TSockets sockets;
    const TStopWatch watch(FSettings.Stop, sockets);
    TCurlHandle curl = NewHandle(FSettings, sockets);
    CURL* h = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    const QByteArray user = FSettings.UserName.toUtf8();
    const QByteArray password = FSettings.Password.toUtf8();
    if (FSettings.Authenticate) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    const QByteArray mailFrom = "<" + from.toUtf8() + ">";
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.constData());
    TSlist rcpt;
    for (const QString& recipient : recipients) {
        curl_slist* appended = curl_slist_append(rcpt.get(), ("<" + recipient.toUtf8() + ">").constData());
        if (!appended)
            throw ESmtpError(QStringLiteral("Błąd SMTP (%1): brak pamięci.").arg(ServerName(FSettings)));
        static_cast<void>(rcpt.release());
        rcpt.reset(appended);
    }
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());
    TUpload upload{&data};
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &ReadUpload);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
    TBeforeSend before{&beforeSend, nullptr};
    if (beforeSend) {
        curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &RunBeforeSend);
        curl_easy_setopt(h, CURLOPT_PREREQDATA, &before);
    }
    if (FSettings.SkipRefusedRecipients)
        curl_easy_setopt(h, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);
    TConversation conversation;
    try {
        Perform(h, FSettings, sockets, errorBuffer, conversation);
    } catch (const ESmtpStopped&) {
        throw;
    } catch (const ESmtpError&) {
        if (before.Error)
            std::rethrow_exception(before.Error);
        if (FSettings.SkipRefusedRecipients && conversation.Refused.size() == recipients.size()) {
            QStringList words;
            for (const TSmtpRefusal& refusal : conversation.Refused)
                words << refusal.Recipient + QStringLiteral(": ") + refusal.Reply;
            throw ESmtpRecipientsRefused(QStringLiteral("Błąd SMTP (%1): serwer poczty odrzucił wszystkich adresatów (%2).")
                                             .arg(ServerName(FSettings), words.join(QStringLiteral("; "))),
                                         conversation.Refused);
        }
        throw;
    }
    return conversation.Refused;
}
