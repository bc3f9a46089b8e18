#include "database/uSoapGlobal.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "testing/SoapStub.h"
#include "windows/tests/GlowneOknoTestowe.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The main window's keep-alive of its session on the lock server, against a loopback lock server that fails or
// hangs while the program stands open.
namespace {

const QString Ns = QStringLiteral("urn:test:locks/");

// The program in lock-server mode with a session at the stub.
class TSesjaSoap {
public:
    explicit TSesjaSoap(const vhtest::SoapStub& AStub)
    {
        SoapGlobal::SetSoapNamespace(Ns);
        SoapGlobal::SetBlokadySoapAdres(AStub.BaseAddress());
        SoapGlobal::SetBlokadySOAP(true);
        SoapGlobal::SetSoapSessionId(41);
    }
    ~TSesjaSoap()
    {
        SoapGlobal::SetBlokadySOAP(false);
        SoapGlobal::SetBlokadySoapAdres(QString());
        SoapGlobal::SetSoapSessionId(0);
        SoapGlobal::SetSoapNamespace(QStringLiteral("urn:LockRowBean"));
    }
    TSesjaSoap(const TSesjaSoap&) = delete;
    TSesjaSoap& operator=(const TSesjaSoap&) = delete;
};

// The keep-alive at a short pace: its first failed ping gives one message, and over ten more ticks of the same pace
// neither a message nor a wait follows. Returns how long the first failure took.
qint64 JedenKomunikatPodtrzymania(const vhtest::SoapStub& AStub)
{
    const TSesjaSoap sesja(AStub);
    wintest::TMessages komunikaty;
    wintest::TGlowneOkno okno;
    okno.DisplayCloseQuery = false;
    KonfiguracjaSoap::UstawTimerPingSoap(*okno.T_SoapPing);
    EXPECT_TRUE(okno.T_SoapPing->isActive());
    EXPECT_EQ(okno.T_SoapPing->interval(), 1000);
    okno.T_SoapPing->setInterval(10);
    QElapsedTimer czas;
    czas.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !komunikaty.Texts.isEmpty(); }, 30000));
    const qint64 pierwszy = czas.elapsed();
    QTimer takt;
    takt.setInterval(10);
    int takty = 0;
    QObject::connect(&takt, &QTimer::timeout, [&takty] { ++takty; });
    takt.start();
    EXPECT_TRUE(QTest::qWaitFor([&takty] { return takty >= 10; }, 5000));
    EXPECT_EQ(komunikaty.Texts.size(), 1) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(0).startsWith(QStringLiteral("Utracono połączenie z serwerem blokad:")))
        << komunikaty.Texts.value(0).toStdString();
    EXPECT_FALSE(okno.T_SoapPing->isActive());
    return pierwszy;
}

TEST(MainWindowKeepAliveTest, ALockServerThatFailsThePingGivesOneMessage)
{
    vhtest::SoapStub stub(Ns);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    stub.Fail({QStringLiteral("ping")});
    JedenKomunikatPodtrzymania(stub);
    int pingi = 0;
    for (const QJsonObject& zadanie : stub.Requests())
        pingi += zadanie.value(QStringLiteral("operation")).toString() == QStringLiteral("ping");
    EXPECT_EQ(pingi, 1);
}

// A lock server that never answers costs one wait of the call's time-out.
TEST(MainWindowKeepAliveTest, ALockServerThatHangsCostsOneWaitAndOneMessage)
{
    vhtest::SoapStub stub(Ns, vhtest::SoapStub::TMode::Silent);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    EXPECT_LT(JedenKomunikatPodtrzymania(stub), 25000);
}

} // namespace
