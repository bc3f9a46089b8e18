#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uSoapGlobal.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/net/SoapClient.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "testing/SoapStub.h"
#include "testing/TimeBounds.h"
#include "windows/tests/GlowneOknoTestowe.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

// The main window's keep-alive of its session on the lock server, against a loopback lock server that fails or
// hangs while the program stands open.
namespace {

const QString Ns = QStringLiteral("urn:test:locks/");

// The program in lock-server mode with a session at the stub.
class TSesjaSoap {
public:
    explicit TSesjaSoap(const QString& AAdres)
    {
        SoapGlobal::SetSoapNamespace(Ns);
        SoapGlobal::SetBlokadySoapAdres(AAdres);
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

// The keep-alive at a short pace: its first failed ping gives one message, which starts with the given text, and over
// ten more ticks of the same pace no other message follows while the pings go on.
void JedenKomunikatPodtrzymania(const QString& AAdres, const QString& APoczatek)
{
    const TSesjaSoap sesja(AAdres);
    wintest::TMessages komunikaty;
    wintest::TGlowneOkno okno;
    okno.DisplayCloseQuery = false;
    KonfiguracjaSoap::UstawTimerPingSoap(*okno.T_SoapPing);
    EXPECT_TRUE(okno.T_SoapPing->isActive());
    EXPECT_EQ(okno.T_SoapPing->interval(), 1000);
    okno.T_SoapPing->setInterval(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !komunikaty.Texts.isEmpty(); }, 30000));
    int takty = 0;
    QObject::connect(okno.T_SoapPing, &QTimer::timeout, [&takty] { ++takty; });
    EXPECT_TRUE(QTest::qWaitFor([&takty] { return takty >= 10; }, 10000));
    EXPECT_EQ(komunikaty.Texts.size(), 1) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(0).startsWith(QStringLiteral("Utracono połączenie z serwerem blokad:\r\n") + APoczatek))
        << komunikaty.Texts.value(0).toStdString();
    EXPECT_TRUE(okno.T_SoapPing->isActive());
}

int Pingi(const vhtest::SoapStub& AStub)
{
    int pingi = 0;
    for (const QJsonObject& zadanie : AStub.Requests())
        pingi += zadanie.value(QStringLiteral("operation")).toString() == QStringLiteral("ping");
    return pingi;
}

TEST(MainWindowKeepAliveTest, ALockServerThatFailsThePingGivesOneMessageAndIsPingedAgain)
{
    vhtest::SoapStub stub(Ns);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    stub.Fail({QStringLiteral("ping")});
    JedenKomunikatPodtrzymania(stub.BaseAddress(), QStringLiteral("Usługa %1/LockSessionBean odpowiedziała na ping kodem HTTP 503.")
                                                       .arg(stub.BaseAddress()));
    EXPECT_GT(Pingi(stub), 1);
}

// A lock server nobody listens for is told in Polish first, in the network library's words after.
TEST(MainWindowKeepAliveTest, ALockServerNobodyListensForIsToldInPolish)
{
    QTcpServer zamkniety;
    ASSERT_TRUE(zamkniety.listen(QHostAddress::LocalHost));
    const QString adres = QStringLiteral("http://127.0.0.1:%1/lock").arg(zamkniety.serverPort());
    zamkniety.close();
    JedenKomunikatPodtrzymania(adres, QStringLiteral("Błąd połączenia z usługą %1/LockSessionBean: nie można połączyć się "
                                                     "z serwerem: nikt nie przyjmuje połączeń pod tym adresem i portem (")
                                          .arg(adres));
}

// A lock server that never answers holds neither the window's ticks nor its end.
TEST(MainWindowKeepAliveTest, ALockServerThatHangsHoldsNeitherTheWindowNorItsEnd)
{
    vhtest::SoapStub stub(Ns, vhtest::SoapStub::TMode::Silent);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    const TSesjaSoap sesja(stub.BaseAddress());
    wintest::TMessages komunikaty;
    auto okno = std::make_unique<wintest::TGlowneOkno>();
    okno->DisplayCloseQuery = false;
    KonfiguracjaSoap::UstawTimerPingSoap(*okno->T_SoapPing);
    okno->T_SoapPing->setInterval(10);
    int takty = 0;
    qint64 najdluzszy = 0;
    QElapsedTimer czas;
    QObject::connect(okno->T_SoapPing, &QTimer::timeout, [&] {
        if (takty++ > 0)
            najdluzszy = std::max(najdluzszy, czas.restart());
        else
            czas.start();
    });
    // The ticks go on while the ping waits for its answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return takty >= 20; }, 15000));
    EXPECT_LT(najdluzszy, vhtest::AtOnceMs);
    EXPECT_TRUE(komunikaty.Texts.isEmpty()) << komunikaty.Texts.join(u'|').toStdString();
    QElapsedTimer koniec;
    koniec.start();
    okno.reset();
    EXPECT_LT(koniec.elapsed(), vhtest::AtOnceMs);
}

// Two workstations on a lock server that ends a session left without a ping, with their locks. This program edits a
// row; while its pings fail the server ends its session, and the other station is given the row.
class MainWindowKeepAliveOutageTest : public ::testing::Test {
protected:
    MainWindowKeepAliveOutageTest()
        : Plik(QStringLiteral("CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));"
                              "INSERT INTO KRAJ VALUES (1, 'Polska');"
                              "GRANT ALL ON KRAJ TO PUBLIC;")),
          Stub(Ns, vhtest::SoapStub::TMode::Serve, 3000), Sesja(Stub.BaseAddress())
    {
        vhdbtest::ConnectEmbedded(Baza, Plik);
        Tr.SetDefaultDatabase(&Baza);
        GlobalFirmaDatabase = &Baza;
        GlobalFirmaTransaction = &Tr;
        SoapGlobal::SetSoapSessionId(0);
        KonfiguracjaSoap::KonfigHooks.BlokadySOAP = [] { return true; };
        KonfiguracjaSoap::KonfigHooks.BlokadySoapAdres = [this] { return Stub.BaseAddress(); };
        KonfiguracjaSoap::KonfigHooks.AktStanowisko = [] { return QStringLiteral("STACJA-A"); };
        KonfiguracjaSoap::KonfigHooks.AktUserName = [] { return QStringLiteral("Anna"); };
    }
    ~MainWindowKeepAliveOutageTest() override
    {
        KonfiguracjaSoap::KonfigHooks = {};
        Tr.vhRollback(QStringLiteral("-a-e"));
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // A call of the other station.
    QString Drugie(const QString& ABean, const QString& AOperacja, const QList<TSoapArg>& AArgs) const
    {
        return TSoapClient(Stub.BaseAddress() + u'/' + ABean, Ns).Call(AOperacja, AArgs).value_or(QString());
    }
    QString ZablokujJakoDrugie(const QString& ASesja) const
    {
        return Drugie(QStringLiteral("LockRowBean"), QStringLiteral("lockRow"),
                      {{QStringLiteral("arg0"), ASesja}, {QStringLiteral("arg1"), Baza.DatabaseName()},
                       {QStringLiteral("arg2"), QStringLiteral("KRAJ")}, {QStringLiteral("arg3"), QStringLiteral("1")}});
    }
    QString NazwaKraju()
    {
        TvhQuery q;
        q.SetTransaction(&Tr);
        q.SqlSet(QStringLiteral("NAZWA"), QStringLiteral("KRAJ"), QString(), QString(), QString(), QString());
        EXPECT_TRUE(q.vhOpen(QString()));
        return q.FieldByName("NAZWA")->AsString();
    }

    vhtest::TempFirebirdDatabase Plik;
    vhtest::SoapStub Stub;
    TSesjaSoap Sesja;
    TvhDatabase Baza;
    TvhTransaction Tr;
};

TEST_F(MainWindowKeepAliveOutageTest, AfterAnOutageTheRowIsTakenAgainBeforeItsSaveAndAnotherHolderRefusesIt)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    for (const bool drugieZajmuje : {true, false}) {
        SCOPED_TRACE(drugieZajmuje ? "the other station took the row" : "nobody took the row");
        KonfiguracjaSoap::RejestrujSesjeSoap();
        const int32_t pierwsza = KonfiguracjaSoap::GetSoapSessionId();
        wintest::TMessages komunikaty;
        wintest::TGlowneOkno okno;
        okno.DisplayCloseQuery = false;
        KonfiguracjaSoap::UstawTimerPingSoap(*okno.T_SoapPing);
        okno.T_SoapPing->setInterval(50);
        TvhQuery kraj;
        kraj.SetPrimaryTableName(QStringLiteral("KRAJ"));
        kraj.SetIdColumns(QStringLiteral("ID_KRAJ"));
        kraj.SetTransaction(&Tr);
        kraj.SqlSet(QStringLiteral("*"), QStringLiteral("KRAJ"), QString(), QString(), QString(), QString());
        ASSERT_TRUE(kraj.vhOpen(QString()));
        kraj.CreateEditable(&Tr, true, false, true);
        ASSERT_TRUE(kraj.vhEdit(QString()));
        const QString drugaSesja = Drugie(QStringLiteral("LockSessionBean"), QStringLiteral("getSessionId"),
                                          {{QStringLiteral("arg0"), QStringLiteral("STACJA-B")}, {QStringLiteral("arg1"), QStringLiteral("Bogdan")}});
        EXPECT_TRUE(ZablokujJakoDrugie(drugaSesja).startsWith(QStringLiteral("LOCK^")));
        // The outage: the server ends both sessions, and the other station comes back first.
        Stub.Fail({QStringLiteral("ping")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return komunikaty.Texts.size() == 1; }, 30000));
        const QString sesjaA = QString::number(pierwsza) + u'^';
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !Drugie(QStringLiteral("LockSessionBean"), QStringLiteral("getLockSessionList"), {}).contains(sesjaA); },
            30000));
        QString trzecia;
        if (drugieZajmuje) {
            trzecia = Drugie(QStringLiteral("LockSessionBean"), QStringLiteral("getSessionId"),
                             {{QStringLiteral("arg0"), QStringLiteral("STACJA-B")}, {QStringLiteral("arg1"), QStringLiteral("Bogdan")}});
            EXPECT_EQ(ZablokujJakoDrugie(trzecia), QString());
        }
        QTimer pingDrugiego;
        QObject::connect(&pingDrugiego, &QTimer::timeout, [&] {
            if (!trzecia.isEmpty())
                Drugie(QStringLiteral("LockSessionBean"), QStringLiteral("ping"), {{QStringLiteral("arg0"), trzecia}});
        });
        pingDrugiego.start(100);
        Stub.Fail({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return KonfiguracjaSoap::GetSoapSessionId() != pierwsza; }, 30000));
        EXPECT_EQ(komunikaty.Texts.size(), 1) << komunikaty.Texts.join(u'|').toStdString();
        kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona"));
        EXPECT_EQ(kraj.vhPost(QStringLiteral("-a")), !drugieZajmuje);
        if (drugieZajmuje) {
            ASSERT_EQ(komunikaty.Texts.size(), 2);
            EXPECT_TRUE(komunikaty.Texts.value(1).contains(QStringLiteral("Użytkownik: Bogdan\rStanowisko: STACJA-B\r")))
                << komunikaty.Texts.value(1).toStdString();
            EXPECT_TRUE(komunikaty.Texts.value(1).contains(QStringLiteral("Zmiany nie zostały zapisane.")))
                << komunikaty.Texts.value(1).toStdString();
            EXPECT_TRUE(kraj.vhCancel(QString()));
            EXPECT_EQ(NazwaKraju(), QStringLiteral("Polska"));
        } else {
            EXPECT_EQ(NazwaKraju(), QStringLiteral("Zmieniona"));
        }
        Tr.vhRollback(QStringLiteral("-a-e"));
        KonfiguracjaSoap::WyrejestrujSesjeSoap();
    }
}

} // namespace
