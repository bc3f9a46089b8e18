/*
 * Runs the session and lock calls of KonfiguracjaSoap against a stub SOAP server and compares the
 * requests it received with an expected list. The fixture puts a workstation and a user into Konf,
 * SwitchOn gives Konf the stub's address, and a test then registers, pings or ends a session. The
 * address, session id and namespace live in SoapGlobal, outside the fixture, so they are reset
 * after each test. The last test replaces the stub with a small https server that it starts
 * itself.
 */
#include "database/uSoapGlobal.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/locks/uLockSessionBean.h"
#include "system/locks/uLockUserBean.h"
#include "system/tests/SystemTestSupport.h"
#include "testing/SoapStub.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"
#include "testing/ToolRun.h"

#include <QJsonArray>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

const QString Ns = QStringLiteral("urn:test:lockserver/");

// Every request the lock server got, as "operation args...".
QStringList Calls(const vhtest::SoapStub& stub)
{
    QStringList calls;
    for (const QJsonObject& request : stub.Requests()) {
        QStringList args;
        // String arguments stay as they are and numbers become decimal text, so args "STAN-A" and
        // "Nowak Anna" of getSessionId give "getSessionId STAN-A,Nowak Anna".
        for (const QJsonValue& arg : request.value(QStringLiteral("args")).toArray())
            args << (arg.isString() ? arg.toString() : QString::number(arg.toInt()));
        // Without arguments the join leaves a space at the end, which trimmed() removes.
        calls << (request.value(QStringLiteral("operation")).toString() + u' ' + args.join(u',')).trimmed();
        // A rejected request adds a second entry, so an exact comparison of the list fails and
        // shows the reason.
        if (request.contains(QStringLiteral("rejected")))
            calls << QStringLiteral("rejected: ") + request.value(QStringLiteral("rejected")).toString();
    }
    return calls;
}

// Konf is declared last and so destroyed first, while the stub and the databases still exist. The
// destructor body runs before that, so the SOAP switch is already off when Konf goes.
class KonfiguracjaSoapTest : public ::testing::Test {
protected:
    // The mode goes straight to the stub. A derived fixture passes another one to get a server
    // that fails.
    explicit KonfiguracjaSoapTest(vhtest::SoapStub::TMode mode = vhtest::SoapStub::TMode::Serve) : Stub(Ns, mode)
    {
        // Must be the namespace the stub was built with, and must be set before the first call.
        SoapGlobal::SetSoapNamespace(Ns);
        Konf.SetAktStanowisko(QStringLiteral("STAN-A"));
        Konf.SetAktUser(5);
    }
    // Also runs after a failed assertion, so no address or session id leaks into the next test.
    ~KonfiguracjaSoapTest() override
    {
        SoapGlobal::SetBlokadySOAP(false);
        SoapGlobal::SetBlokadySoapAdres(QString());
        SoapGlobal::SetSoapSessionId(0);
        SoapGlobal::SetSoapNamespace(QStringLiteral("urn:LockRowBean"));
    }

    // Sets the two options and registers nothing. A test that needs a session calls
    // RejestrujSesjeSoap afterwards.
    void SwitchOn()
    {
        Konf.SetBlokadySOAP(true);
        Konf.SetBlokadySoapAdres(Stub.BaseAddress());
    }

    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    vhtest::SoapStub Stub;
    TKonfig Konf;
};

TEST_F(KonfiguracjaSoapTest, ServiceAddressesFollowTheBaseAddressAndTheBeanName)
{
    using namespace KonfiguracjaSoap;
    struct TCase {
        const char* Base;
        const char* Bean;
        const char* Wsdl;
    };
    for (const TCase& c : {TCase{"http://h/x/", "LockUserBean", "http://h/x/LockUserBean?wsdl"},
                           TCase{"http://h/x", "LockSessionBean", "http://h/x/LockSessionBean?wsdl"},
                           TCase{"https://locks.example:8443/qor/", "LockRowBean", "https://locks.example:8443/qor/LockRowBean?wsdl"}})
        EXPECT_EQ(GetWsdlLocation(QString::fromUtf8(c.Base), QString::fromUtf8(c.Bean)), QString::fromUtf8(c.Wsdl));
    EXPECT_EQ(GetServiceName(QStringLiteral("LockUserBean")), QStringLiteral("LockUserBeanService"));
    EXPECT_EQ(GetPortName(QStringLiteral("LockSessionBean")), QStringLiteral("LockSessionBeanPort"));
    EXPECT_THROW(GetWsdlLocation(QString(), QStringLiteral("LockUserBean")), ERangeError);
    // SwitchOn was not called here, so the base address is empty and both getters throw just as
    // GetWsdlLocation does with an empty base.
    EXPECT_THROW(GetLockUserBean(), ERangeError);
    EXPECT_THROW(GetLockSessionBean(), ERangeError);
}

TEST_F(KonfiguracjaSoapTest, SwitchedOffNothingIsSent)
{
    KonfiguracjaSoap::RejestrujSesjeSoap();
    QTimer timer;
    // An interval that the ping setup would replace with 1000, so an unchanged 250 proves the
    // timer was left alone.
    timer.setInterval(250);
    KonfiguracjaSoap::UstawTimerPingSoap(timer);
    KonfiguracjaSoap::SoapPing();
    KonfiguracjaSoap::WyrejestrujSesjeSoap();
    // While the locks are off the id 9 is not taken over, and the id read below is still 0.
    KonfiguracjaSoap::UstawSoapSessionId(9);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), 250);
    EXPECT_FALSE(KonfiguracjaSoap::BlokadySoapAktywne());
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), 0);
    EXPECT_TRUE(Stub.Requests().isEmpty());
}

TEST_F(KonfiguracjaSoapTest, ASessionIsRegisteredPingedAndEnded)
{
    SwitchOn();
    KonfiguracjaSoap::RejestrujSesjeSoap();
    EXPECT_TRUE(KonfiguracjaSoap::BlokadySoapAktywne());
    EXPECT_EQ(KonfiguracjaSoap::AdresSerweraBlokad(), Stub.BaseAddress());
    // 41 is the id the stub hands to the first session; the expected requests below depend on it.
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), 41);

    QTimer timer;
    KonfiguracjaSoap::UstawTimerPingSoap(timer);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 1000);
    KonfiguracjaSoap::SoapPing();

    // A second registration ends the first session.
    KonfiguracjaSoap::UstawSoapSessionId(77);
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), 77);
    // Ending the session switches the locks off but keeps the id 77 readable.
    KonfiguracjaSoap::WyrejestrujSesjeSoap();
    EXPECT_FALSE(KonfiguracjaSoap::BlokadySoapAktywne());
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), 77);
    // Must send nothing, since the session has ended: the expected list stops at
    // "unRegisterSession 77".
    KonfiguracjaSoap::SoapPing();

    // Registration asks for the new id first and then ends the previous one. Before the first
    // registration that id is 0, hence "unRegisterSession 0"; replacing 41 by 77 gives
    // "unRegisterSession 41".
    EXPECT_EQ(Calls(Stub), (QStringList{QStringLiteral("getSessionId STAN-A,Nowak Anna"), QStringLiteral("unRegisterSession 0"),
                                        QStringLiteral("ping 41"), QStringLiteral("unRegisterSession 41"),
                                        QStringLiteral("unRegisterSession 77")}));
    for (const QJsonObject& request : Stub.Requests())
        EXPECT_TRUE(request.value(QStringLiteral("path")).toString() == QLatin1String("/lock/LockSessionBean"));
}

// The program letting its locks go ends the lock-server session once; the id stays readable.
TEST_F(KonfiguracjaSoapTest, TheEndOfLocksUnregistersTheSession)
{
    // With SOAP still off this sends nothing, so the list below begins with getSessionId.
    Konf.ZdejmijBlokady();
    SwitchOn();
    KonfiguracjaSoap::RejestrujSesjeSoap();
    Konf.ZdejmijBlokady();
    // The session is already over, so a second release must not send another unRegisterSession.
    Konf.ZdejmijBlokady();
    EXPECT_FALSE(KonfiguracjaSoap::BlokadySoapAktywne());
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), 41);
    EXPECT_EQ(Calls(Stub), (QStringList{QStringLiteral("getSessionId STAN-A,Nowak Anna"), QStringLiteral("unRegisterSession 0"),
                                        QStringLiteral("unRegisterSession 41")}));
}

// The registration reads the configuration module while it exists; once it is gone the lock server stays off.
TEST_F(KonfiguracjaSoapTest, WithoutAConfigurationModuleNoSessionIsRegistered)
{
    SwitchOn();
    {
        // A second module takes over the global Konfig pointer and its end leaves the pointer
        // null, although the fixture's Konf is still alive. That gives the state without a module
        // while the options are on.
        TKonfig drugi;
        EXPECT_EQ(Konfig, &drugi);
    }
    ASSERT_EQ(Konfig, nullptr);
    KonfiguracjaSoap::RejestrujSesjeSoap();
    EXPECT_FALSE(KonfiguracjaSoap::BlokadySoapAktywne());
    EXPECT_EQ(KonfiguracjaSoap::AdresSerweraBlokad(), QString());
    EXPECT_TRUE(Stub.Requests().isEmpty());
}

TEST_F(KonfiguracjaSoapTest, TheLockServiceRegistersListsAndReleasesLocks)
{
    SwitchOn();
    KonfiguracjaSoap::RejestrujSesjeSoap();
    // Called on the bean directly, so the stub opens a second session while the program's own id
    // stays 41.
    const int32_t other = GetLockSessionBean()->getSessionId(QStringLiteral("STAN-B"), QStringLiteral("Kowalski Jan"));
    std::unique_ptr<LockUserBean> locks = GetLockUserBean();
    const int32_t first = locks->lockUser(other, 0, 3, 10, QStringLiteral("okres"));
    const int32_t second = locks->lockUser(other, 7, 3, 11, QStringLiteral("FV 1"));
    // Uses the literal 41, the program's own session, so this lock stands against the two held by
    // the other session.
    const int32_t mine = locks->lockUser(41, 7, 3, 12, QStringLiteral("przegląd"));
    // Entries are separated by ";" and their fields by "^". The fourth argument of lockUser comes
    // first, then user, workstation, lock text and time, so 10 with "okres" starts the list.
    EXPECT_EQ(locks->getConflictList(41, mine, QStringLiteral("10;11")),
              QStringLiteral("10^Kowalski Jan^STAN-B^okres^2026-01-02 10:00:00;11^Kowalski Jan^STAN-B^FV 1^2026-01-02 10:00:00"));
    EXPECT_FALSE(locks->getLockUserList().isEmpty());
    locks->unLockUser(other, first);
    locks->unLockUser(other, second);
    // With both foreign locks released just the program's own lock 12 is left, and that is no
    // conflict with itself.
    EXPECT_EQ(locks->getConflictList(41, mine, QString()), QString());
    EXPECT_EQ(Stub.Requests().last().value(QStringLiteral("path")).toString(), QStringLiteral("/lock/LockUserBean"));
}

// The same fixture over a stub in Refuse mode; SwitchOn still hands over a real address, so the
// failure comes from the call and not from a missing setting.
class KonfiguracjaSoapDownTest : public KonfiguracjaSoapTest {
protected:
    KonfiguracjaSoapDownTest() : KonfiguracjaSoapTest(vhtest::SoapStub::TMode::Refuse) {}
};

TEST_F(KonfiguracjaSoapDownTest, AFailedRegistrationReachesTheCallerAndKeepsTheOldSession)
{
    SwitchOn();
    EXPECT_THROW(KonfiguracjaSoap::RejestrujSesjeSoap(), ESoapError);
    // The failed call leaves the locks switched on. No new id arrived, so the id from before, here
    // 0, stays.
    EXPECT_TRUE(KonfiguracjaSoap::BlokadySoapAktywne());
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), 0);
}

// A lock server over https whose certificate nobody vouches for: the handshake happens, and the
// certificate is checked and refused.
TEST(KonfiguracjaSoapHttps, ACertificateNobodyVouchesForIsRefused)
{
    const vhtest::TempDir dir;
    // Makes a self-signed certificate valid for one day. "-nodes" leaves the key unencrypted, so
    // the Python server can load it without asking for a passphrase.
    const vhtest::TToolResult openssl = vhtest::RunTool(
        QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                    QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                    QStringLiteral("-keyout"), dir.File(QStringLiteral("key.pem")),
                                    QStringLiteral("-out"), dir.File(QStringLiteral("cert.pem"))});
    ASSERT_EQ(openssl.ExitCode, 0) << openssl.Output.toStdString();
    // Port 0 lets the system pick a free port, which is printed and flushed at once because the
    // test waits for it. A POST that got through would be answered with 500.
    const QString script = QStringLiteral(R"(
import http.server, ssl, sys
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.send_response(500)
        self.end_headers()
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)");
    QProcess server;
    server.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, dir.File(QStringLiteral("cert.pem")),
                                              dir.File(QStringLiteral("key.pem"))});
    // Declared after the process, so it runs before the QProcess is destroyed, also when an ASSERT
    // leaves early. There is no fixture here, so it resets SoapGlobal too.
    const TFinally stop([&server] {
        server.kill();
        server.waitForFinished(3000);
        SoapGlobal::SetBlokadySoapAdres(QString());
        SoapGlobal::SetSoapNamespace(QStringLiteral("urn:LockRowBean"));
    });
    ASSERT_TRUE(server.waitForReadyRead(vhtest::EventWaitMs)) << server.readAllStandardError().toStdString();
    const int port = server.readLine().trimmed().toInt();
    // toInt() gives 0 for text that is no number, so this also catches unexpected output.
    ASSERT_GT(port, 0);
    SoapGlobal::SetSoapNamespace(Ns);
    SoapGlobal::SetBlokadySoapAdres(QStringLiteral("https://127.0.0.1:%1/qor/").arg(port));
    try {
        GetLockSessionBean()->ping(1);
        ADD_FAILURE() << "the untrusted server was believed";
    } catch (const ESoapError& e) {
        // The message has to be checked: an accepted certificate would lead to the 500 answer,
        // which is an error as well but not this one.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << e.Message().toStdString();
    }
}

} // namespace
