/*
 * Checks a single SOAP post: how a fault is recognised, which headers carry the action, and how a
 * failed exchange is reported. The network tests use loopback peers that misbehave in one way
 * each: a port with no listener, a QTcpServer that never answers, and TDroppingPeer, which reads
 * and hangs up. Execute runs in the test's own thread except in the stop test, where a second
 * thread posts while the first one sets the flag.
 */
#include "platform/net/SoapPost.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(SoapPostTest, FaultsOfBothVersionsAreFoundWithTheirReason)
{
    struct TCase {
        const char* body;
        bool fault;
        const char* text;
    };
    // The reason is trimmed in the first case and read from Reason/Text in the second, where SOAP
    // 1.2 keeps it. The third has a Fault element in a foreign namespace, which is no fault, and
    // the fourth is not XML; both leave the text empty.
    const TCase cases[] = {
        {"<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault><faultcode>S:Client</faultcode>"
         "<faultstring> zły podpis </faultstring></S:Fault></S:Body></S:Envelope>",
         true, "zły podpis"},
        {"<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><e:Fault><e:Reason><e:Text>brak</e:Text>"
         "</e:Reason></e:Fault></e:Body></e:Envelope>",
         true, "brak"},
        {"<a xmlns:x=\"urn:other\"><x:Fault>nie</x:Fault></a>", false, ""},
        {"Internal Server Error", false, ""},
    };
    for (const TCase& c : cases) {
        QString text;
        EXPECT_EQ(IsSoapFault(c.body, text), c.fault) << c.body;
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST(SoapPostTest, TheVersionDecidesWhereTheActionGoes)
{
    TSoapPost post(QStringLiteral("https://127.0.0.1/x"));
    post.SetAction(QStringLiteral("urn:sendDocument"));
    // SOAP 1.1 has a header of its own for the action, in quotes; SOAP 1.2 makes it a parameter of
    // the content type, so the second list has one header.
    EXPECT_EQ(post.Headers(), (QList<QByteArray>{"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"urn:sendDocument\""}));
    post.SetVersion(TSoapVersion::Soap12);
    EXPECT_EQ(post.Headers(),
              QList<QByteArray>{"Content-Type: application/soap+xml; charset=utf-8; action=\"urn:sendDocument\""});
}

TEST(SoapPostTest, ANonTlsPeerOnAnHttpsAddressIsATransportError)
{
    // The system completes the TCP connection from the listen queue, but nobody answers the TLS
    // greeting, so the handshake runs into the time-out.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    TSoapPost post(QStringLiteral("https://127.0.0.1:%1/x").arg(plain.serverPort()));
    post.SetConnectTimeoutMs(500);
    post.SetResponseTimeoutMs(500);
    EXPECT_THROW(post.Execute("<a/>"), ESoapError);
}

// A peer on loopback that reads one request whole and closes the connection without a word.
class TDroppingPeer {
public:
    // Binds to port 0 so that the system picks a free one, then asks getsockname which it was.
    // When a step fails, FPort stays 0 and no thread starts, which the test checks through Port.
    TDroppingPeer()
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(FSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(FSocket, 1) != 0
            || ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] {
            const int connection = ::accept(FSocket, nullptr, nullptr);
            QByteArray request;
            char buffer[4096];
            ssize_t n = 0;
            // Reads up to the end of the body that the test posts. Closing with unread bytes would
            // make the system reset the connection instead of ending it in order.
            while (!request.endsWith("<a/>") && (n = ::read(connection, buffer, sizeof buffer)) > 0)
                request.append(buffer, n);
            ::close(connection);
        });
    }
    // The thread uses FSocket, so it is joined before the socket is closed. It waits in accept
    // until somebody connects, so a peer with a port has to get its connection before it is
    // destroyed.
    ~TDroppingPeer()
    {
        if (FThread.joinable())
            FThread.join();
        ::close(FSocket);
    }
    int Port() const { return FPort; }

private:
    int FSocket = -1;
    int FPort = 0;
    std::thread FThread;
};

// A failed transport says whether the request had left: before it nothing reached the peer, after it the peer may
// have acted on it.
TEST(SoapPostTest, ATransportFailureSaysWhetherTheRequestLeft)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TDroppingPeer dropping;
    ASSERT_NE(dropping.Port(), 0);
    // The silent peer appears twice: over https it stalls the handshake, so the request has not
    // left, over http the request is already out. Time-outs of 300 ms are expected to read as 1 s,
    // as the message gives whole seconds.
    const struct {
        const char* Name;
        QString Url;
        bool Sent;
        bool TimedOut;
        const char* Cause;
    } cases[] = {
        {"nobody listens", QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort), false, false,
         "nie można połączyć się z serwerem: nikt nie przyjmuje połączeń pod tym adresem i portem ("},
        {"no TLS answer", QStringLiteral("https://127.0.0.1:%1/x").arg(silent.serverPort()), false, true,
         "serwer nie odpowiedział w ciągu 1 s ("},
        {"no answer", QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort()), true, true,
         "serwer nie odpowiedział w ciągu 1 s ("},
        {"dropped", QStringLiteral("http://127.0.0.1:%1/x").arg(dropping.Port()), true, false,
         "serwer zerwał połączenie przed końcem odpowiedzi ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSoapPost post(c.Url);
        post.SetConnectTimeoutMs(300);
        post.SetResponseTimeoutMs(300);
        try {
            post.Execute("<a/>");
            ADD_FAILURE() << "no transport error";
        } catch (const ESoapTransportError& e) {
            EXPECT_EQ(e.RequestSent(), c.Sent) << e.Message().toStdString();
            EXPECT_EQ(e.TimedOut(), c.TimedOut) << e.Message().toStdString();
            // The cause in Polish first, the library's own words after it.
            const QString start = QStringLiteral("Błąd połączenia z usługą %1: ").arg(c.Url) + QString::fromUtf8(c.Cause);
            EXPECT_TRUE(e.Message().startsWith(start)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().endsWith(u')')) << e.Message().toStdString();
            EXPECT_GT(e.Message().size(), start.size() + 1) << e.Message().toStdString();
        }
    }
}

// A stop set from another thread ends a post that waits for a silent peer long before its time-out.
TEST(SoapPostTest, AStopEndsAPostUnderWay)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto stop = std::make_shared<std::atomic<bool>>(false);
    TSoapPost post(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort()));
    post.SetConnectTimeoutMs(60000);
    post.SetResponseTimeoutMs(60000);
    post.SetStop(stop);
    // Written by the poster thread and read after join, so it needs no lock.
    QString message;
    std::thread poster([&] {
        try {
            post.Execute("<a/>");
        } catch (const ESoapError& e) {
            message = e.Message();
        }
    });
    // Stopped once the request has reached the peer, which never answers.
    ASSERT_TRUE(silent.waitForNewConnection(30000));
    QElapsedTimer timer;
    timer.start();
    stop->store(true);
    poster.join();
    EXPECT_LT(timer.elapsed(), vhtest::AtOnceMs);
    EXPECT_TRUE(message.contains(QStringLiteral(": przerwano oczekiwanie na odpowiedź ("))) << message.toStdString();
}

} // namespace
