#include "platform/mail/SmtpTransport.h"
#include "testing/SmtpServer.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A loopback listener that never accepts: a client's connection waits in its queue and no greeting ever comes. Made
// full, a first connection of its own fills the queue, so that a further one is never completed (its SYN is dropped).
class TQuietListener {
public:
    explicit TQuietListener(bool full)
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(FSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(FSocket, full ? 0 : 8) != 0
            || ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        FPort = ntohs(address.sin_port);
        if (full) {
            FFiller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(FFiller, reinterpret_cast<sockaddr*>(&address), length) != 0)
                FPort = 0;
        }
    }
    ~TQuietListener()
    {
        if (FFiller >= 0)
            ::close(FFiller);
        ::close(FSocket);
    }
    TQuietListener(const TQuietListener&) = delete;
    TQuietListener& operator=(const TQuietListener&) = delete;

    // 0 when the listener could not be made.
    int Port() const { return FPort; }
    // Waits until a connection waits in the queue; false when none came within timeoutMs.
    bool WaitForQueued(int timeoutMs) const
    {
        pollfd listening{FSocket, POLLIN, 0};
        return ::poll(&listening, 1, timeoutMs) == 1;
    }
    // Waits until a connection to the full listener is being made (SYN sent, in the kernel's table of sockets);
    // false when none came within timeoutMs.
    bool WaitForConnecting(int timeoutMs) const
    {
        char port[8];
        std::snprintf(port, sizeof(port), ":%04X", FPort);
        QElapsedTimer limit;
        limit.start();
        do {
            std::ifstream table("/proc/net/tcp");
            std::string line;
            while (std::getline(table, line)) {
                std::istringstream fields(line);
                std::string slot, local, remote, state;
                fields >> slot >> local >> remote >> state;
                if (remote.ends_with(port) && state == "02")
                    return true;
            }
            QThread::msleep(10);
        } while (limit.elapsed() < timeoutMs);
        return false;
    }

private:
    int FSocket = -1;
    int FFiller = -1;
    int FPort = 0;
};

} // namespace

// A server that takes the whole message and then stays silent, the connection open, answering neither the end of
// the data nor QUIT: a send gives up one time-out after the end of the data, and a stop ends it at once, the
// connection dropped either way without waiting for the server any longer (in TLS as well). A server that answers
// the message but not QUIT keeps the message sent, and a stop ends the wait for its goodbye as well.
TEST(SmtpTransportTest, ASilentServerIsLeftAfterOneTimeOutOrAtOnceWhenStopped)
{
    const struct {
        const char* Name;
        bool Stop;
        bool Tls;
        bool SilentQuit;
    } cases[] = {{"time-out", false, false, false},
                 {"stop", true, false, false},
                 {"stop in TLS", true, true, false},
                 {"stop at QUIT", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        vhtest::SmtpServerOptions options;
        options.StallAfterData = !c.SilentQuit;
        options.SilentQuit = c.SilentQuit;
        options.StartTls = c.Tls;
        VH_SMTP_SERVER(server, options);
        TSmtpSettings settings;
        settings.Host = server.Host();
        settings.Port = server.Port();
        settings.RequireTls = c.Tls;
        if (c.Tls)
            settings.CaCertificates = server.CertificateFile();
        settings.ReadTimeoutMs = c.Stop ? 20000 : 2000;
        const auto stop = std::make_shared<std::atomic<bool>>(false);
        settings.Stop = stop;
        // The stop comes once the server holds the message, while the sender waits for its answer.
        std::chrono::steady_clock::time_point stopped;
        std::thread stopper;
        if (c.Stop)
            stopper = std::thread([&server, &stop, &stopped] {
                QElapsedTimer limit;
                limit.start();
                while (server.Stalled() == 0 && limit.elapsed() < 10000)
                    QThread::msleep(10);
                stopped = std::chrono::steady_clock::now();
                *stop = true;
            });
        QElapsedTimer timer;
        timer.start();
        bool timedOut = false;
        bool failed = false;
        bool wasStopped = false;
        try {
            TSmtpTransport(settings).Send(QStringLiteral("raporty@example.com"), {QStringLiteral("jan@example.com")},
                                          "Subject: Zestawienie\r\n\r\nTresc\r\n");
        } catch (const ESmtpTimeout&) {
            timedOut = true;
            failed = true;
        } catch (const ESmtpStopped&) {
            wasStopped = true;
            failed = true;
        } catch (const ESmtpError&) {
            failed = true;
        }
        const qint64 took = timer.elapsed();
        const auto returned = std::chrono::steady_clock::now();
        if (stopper.joinable())
            stopper.join();
        EXPECT_EQ(failed, !c.SilentQuit);
        EXPECT_EQ(timedOut, !c.Stop);
        EXPECT_EQ(wasStopped, c.Stop && !c.SilentQuit) << "a stop before the server took the message is a stop";
        if (c.Stop) {
            const auto afterStop =
                std::chrono::duration_cast<std::chrono::milliseconds>(returned - stopped);
            EXPECT_LT(afterStop.count(), vhtest::AtOnceMs) << "the send ends at once after the stop";
        } else {
            EXPECT_LT(took, vhtest::EndsAfterTimeOutsMs(2000)) << "the send ends after its time-out";
        }
        const QList<double> waited = server.StallSeconds();
        ASSERT_EQ(waited.size(), 1);
        EXPECT_GE(waited[0], 0.0) << "the connection is closed when the send returns";
        EXPECT_LT(waited[0], c.Stop ? vhtest::AtOnceMs / 1000.0 : vhtest::LessThanTwoTimeOutsS(2000))
            << "seconds the server held the connection after the data: one time-out of 2 s, not two";
        EXPECT_EQ(server.Messages().size(), c.SilentQuit ? 1 : 0);
    }
}

// A stop before connecting, while the connection is being made and while the server has not greeted yet ends the
// send at once as a stop, whatever libcurl made of the dropped connection; stopped before, it connects nowhere.
TEST(SmtpTransportTest, AStopBeforeTheServerAnswersIsAStop)
{
    enum class TMoment { BeforeConnecting, Connecting, BeforeGreeting };
    const struct {
        const char* Name;
        TMoment Moment;
    } cases[] = {{"before connecting", TMoment::BeforeConnecting},
                 {"while connecting", TMoment::Connecting},
                 {"before the greeting", TMoment::BeforeGreeting}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TQuietListener listener(c.Moment == TMoment::Connecting);
        ASSERT_NE(listener.Port(), 0);
        TSmtpSettings settings;
        settings.Host = QStringLiteral("127.0.0.1");
        settings.Port = listener.Port();
        settings.ConnectTimeoutMs = 20000;
        settings.ReadTimeoutMs = 20000;
        const auto stop = std::make_shared<std::atomic<bool>>(c.Moment == TMoment::BeforeConnecting);
        settings.Stop = stop;
        // The stop comes once the listener sees the connection.
        auto stopped = std::chrono::steady_clock::now();
        std::thread stopper;
        if (c.Moment != TMoment::BeforeConnecting)
            stopper = std::thread([&] {
                EXPECT_TRUE(c.Moment == TMoment::Connecting ? listener.WaitForConnecting(10000)
                                                            : listener.WaitForQueued(10000));
                stopped = std::chrono::steady_clock::now();
                *stop = true;
            });
        bool wasStopped = false;
        QString text;
        try {
            TSmtpTransport(settings).Send(QStringLiteral("raporty@example.com"), {QStringLiteral("jan@example.com")},
                                          "Subject: Zestawienie\r\n\r\nTresc\r\n");
        } catch (const ESmtpStopped& e) {
            wasStopped = true;
            text = e.Message();
        } catch (const ESmtpError& e) {
            text = e.Message();
        }
        const auto returned = std::chrono::steady_clock::now();
        if (stopper.joinable())
            stopper.join();
        EXPECT_TRUE(wasStopped) << text.toStdString();
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returned - stopped).count(), vhtest::AtOnceMs)
            << "the send ends at once after the stop";
        if (c.Moment == TMoment::BeforeConnecting) {
            EXPECT_FALSE(listener.WaitForQueued(0)) << "a send stopped before it began connects nowhere";
        }
    }
}

namespace {

// A refusal is told in the server's own words with its code, for one recipient as for all of them left out;
// a port where nothing listens is a server that could not be reached.
TEST(SmtpTransportTest, ARefusalIsToldInTheServersWordsAndAClosedPortAsUnreachable)
{
    vhtest::SmtpServerOptions options;
    options.RefuseRecipients = {{QStringLiteral("stary@example.com"), 550}, {QStringLiteral("zajety@example.com"), 450}};
    VH_SMTP_SERVER(server, options);
    const struct {
        const char* Name;
        int Port;
        QStringList Recipients;
        bool Skip;
        QString Text;
        bool Unreachable;
    } cases[] = {
        {"one refused", server.Port(), {"jan@example.com", "stary@example.com"}, false,
         "serwer poczty odrzucił adresata stary@example.com: 550 5.1.1 No such mailbox", false},
        {"every one left out", server.Port(), {"stary@example.com", "zajety@example.com"}, true,
         "stary@example.com: 550 5.1.1 No such mailbox; zajety@example.com: 450 4.2.1 Mailbox busy, try later", false},
        {"nothing listens", vhtest::ClosedPort(), {"jan@example.com"}, false, "nie można połączyć się z serwerem poczty", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSmtpSettings settings;
        settings.Host = server.Host();
        settings.Port = c.Port;
        settings.ReadTimeoutMs = 5000;
        settings.SkipRefusedRecipients = c.Skip;
        QString text;
        bool unreachable = false;
        try {
            TSmtpTransport(settings).Send(QStringLiteral("a@example.com"), c.Recipients, "Subject: x\r\n\r\nx\r\n");
        } catch (const ESmtpUnreachable& e) {
            unreachable = true;
            text = e.Message();
        } catch (const ESmtpError& e) {
            text = e.Message();
        }
        EXPECT_TRUE(text.contains(c.Text)) << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Błąd SMTP (127.0.0.1:%1): ").arg(c.Port))) << text.toStdString();
        EXPECT_EQ(unreachable, c.Unreachable);
    }
    EXPECT_TRUE(server.Messages().isEmpty());
}

} // namespace

namespace {

// A refused login is told in the server's words without a word of the credentials: the lines of the login that
// follow AUTH carry the user and password encoded, and are named as AUTH.
TEST(SmtpTransportTest, ARefusedLoginShowsNoCredentials)
{
    vhtest::SmtpServerOptions options;
    options.User = QStringLiteral("jan");
    options.Password = QStringLiteral("Dobre.Haslo.1");
    VH_SMTP_SERVER(server, options);
    TSmtpSettings settings;
    settings.Host = server.Host();
    settings.Port = server.Port();
    settings.ReadTimeoutMs = 5000;
    settings.Authenticate = true;
    settings.UserName = QStringLiteral("jan");
    settings.Password = QStringLiteral("Zle.Haslo.2026");
    QString text;
    try {
        TSmtpTransport(settings).Send(QStringLiteral("jan@example.com"), {QStringLiteral("a@example.com")},
                                      "Subject: x\r\n\r\nx\r\n");
    } catch (const ESmtpAuthenticationError& e) {
        text = e.Message();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("odrzucił polecenie AUTH: 535"))) << text.toStdString();
    for (const QByteArray& secret : {QByteArray("Zle.Haslo.2026"), QByteArray("Zle.Haslo.2026").toBase64(),
                                     QByteArray("jan").toBase64(), QByteArray("\0jan\0Zle.Haslo.2026", 19).toBase64()})
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret), Qt::CaseInsensitive)) << text.toStdString();
}

} // namespace
