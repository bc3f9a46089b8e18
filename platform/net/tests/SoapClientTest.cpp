/*
 * Runs TSoapClient against a stub lock service and checks what comes back for a good answer, a
 * fault, a refusal, silence and a closed port. Call is expected to tell three outcomes apart: a
 * string, which may be empty, nullopt, and an ESoapError. The reading of answers is also checked
 * without a network, through the static ParseResponse.
 */
#include "platform/net/SoapClient.h"
#include "testing/SoapStub.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

const QString Ns = QStringLiteral("urn:test:locks");

// The arguments of a lock or unlock call, in the order of their numbered names. Table and id name
// the row, the session says who asks.
QList<TSoapArg> LockArgs(int session, const QString& table, int id)
{
    return {{QStringLiteral("arg0"), QString::number(session)},
            {QStringLiteral("arg1"), QStringLiteral("firma.fdb")},
            {QStringLiteral("arg2"), table},
            {QStringLiteral("arg3"), QString::number(id)}};
}

TEST(SoapClientTest, CallsReachTheServiceAndReturnItsAnswers)
{
    vhtest::SoapStub stub(Ns);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const TSoapClient client(stub.BaseAddress() + QStringLiteral("/LockRowBean"), Ns);
    // Session 1 gets an empty answer and holds the row; session 2 asks for the same row and gets
    // its holder, with the user in the second field between the ^ signs. The & and <X> in the
    // table name would break the request's XML if they were sent unescaped.
    EXPECT_EQ(client.Call(QStringLiteral("lockRow"), LockArgs(1, QStringLiteral("KARTOTEKA & <X>"), 5)), QString());
    const std::optional<QString> holder = client.Call(QStringLiteral("lockRow"), LockArgs(2, QStringLiteral("KARTOTEKA & <X>"), 5));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->split(u'^').value(1), QStringLiteral("uzytkownik1"));
    EXPECT_EQ(client.Call(QStringLiteral("unLockRow"), LockArgs(1, QStringLiteral("KARTOTEKA & <X>"), 5)), std::nullopt);
    EXPECT_EQ(client.Call(QStringLiteral("getLockRowList"), {}), QString());

    const QList<QJsonObject> requests = stub.Requests();
    ASSERT_EQ(requests.size(), 4);
    for (const QJsonObject& request : requests)
        EXPECT_FALSE(request.contains(QStringLiteral("rejected"))) << request.value(QStringLiteral("rejected")).toString().toStdString();
    // The stub read the third argument back unchanged, so escaping and unescaping cancel out.
    EXPECT_EQ(requests[0].value(QStringLiteral("args")).toArray().at(2).toString(), QStringLiteral("KARTOTEKA & <X>"));
}

TEST(SoapClientTest, AFaultIsAnErrorWithTheServicesReason)
{
    vhtest::SoapStub stub(Ns);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const TSoapClient client(stub.BaseAddress() + QStringLiteral("/LockRowBean"), Ns);
    try {
        client.Call(QStringLiteral("lockRow"), {{QStringLiteral("arg0"), QStringLiteral("x")}});
        FAIL() << "no error";
    } catch (const ESoapError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("lockRow takes"))) << e.Message().toStdString();
    }
}

TEST(SoapClientTest, ARefusingSilentOrAbsentServiceIsAnErrorInTime)
{
    vhtest::SoapStub refusing(Ns, vhtest::SoapStub::TMode::Refuse);
    vhtest::SoapStub silent(Ns, vhtest::SoapStub::TMode::Silent);
    ASSERT_TRUE(refusing.Running() && silent.Running());
    // A port the system gave out and got back: after close nobody listens there, so a connection
    // is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString absent = QStringLiteral("http://127.0.0.1:%1/lock/LockRowBean").arg(closed.serverPort());
    closed.close();
    const struct {
        QString Endpoint;
        QString Says;
    } cases[] = {{refusing.BaseAddress() + QStringLiteral("/LockRowBean"), QStringLiteral("HTTP 503")},
                 {silent.BaseAddress() + QStringLiteral("/LockRowBean"), QStringLiteral("Błąd połączenia")},
                 {absent, QStringLiteral("Błąd połączenia")}};
    for (const auto& c : cases) {
        TSoapClient client(c.Endpoint, Ns);
        client.SetConnectTimeoutMs(500);
        client.SetResponseTimeoutMs(500);
        QElapsedTimer timer;
        timer.start();
        try {
            client.Call(QStringLiteral("getLockRowList"), {});
            ADD_FAILURE() << "no error from " << c.Endpoint.toStdString();
        } catch (const ESoapError& e) {
            EXPECT_TRUE(e.Message().contains(c.Says)) << e.Message().toStdString();
        }
        // A peer may use up the connect and the response time-out one after the other, so the
        // bound is made from 1000 ms.
        EXPECT_LT(timer.elapsed(), vhtest::EndsAfterTimeOutsMs(500 + 500)) << c.Endpoint.toStdString();
    }
}

TEST(SoapClientTest, AnswersThatAreNotTheOperationsResponseAreErrors)
{
    const QByteArray env = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>";
    const QByteArray end = "</e:Body></e:Envelope>";
    EXPECT_EQ(TSoapClient::ParseResponse(env + "<n:opResponse xmlns:n=\"urn:x\"><return>a&amp;b</return></n:opResponse>" + end,
                                         QStringLiteral("op")),
              QStringLiteral("a&b"));
    // In turn: no XML at all, a root outside the SOAP namespace, the response of another
    // operation, an envelope cut off inside return, and a fault.
    for (const QByteArray& bad : {QByteArray("not xml"), QByteArray("<Envelope/>"), env + "<n:otherResponse xmlns:n=\"urn:x\"/>" + end,
                                  env + "<n:opResponse xmlns:n=\"urn:x\"><return>a" + end,
                                  env + "<e:Fault><faultstring>nie</faultstring></e:Fault>" + end})
        EXPECT_THROW(TSoapClient::ParseResponse(bad, QStringLiteral("op")), ESoapError) << bad.toStdString();
}

} // namespace
