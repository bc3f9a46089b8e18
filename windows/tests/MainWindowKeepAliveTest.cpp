#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uSoapGlobal.h"
#include "database/vhDataSetTool.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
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
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>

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
                              "GRANT ALL ON KRAJ TO PUBLIC;"
                              "CREATE TABLE TOWAR (ID_TOWAR INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KOD CHAR(10),"
                              " OPIS BLOB SUB_TYPE TEXT, DANE BLOB SUB_TYPE 0, CENA NUMERIC(15,2), ILOSC NUMERIC(18,4),"
                              " KURS DOUBLE PRECISION, WAGA FLOAT, DATA DATE, CZAS TIMESTAMP, GODZ TIME, PUSTE VARCHAR(10),"
                              " ZAPISY INTEGER DEFAULT 0 NOT NULL,"
                              " ZAPISANO TIMESTAMP);"
                              "INSERT INTO TOWAR VALUES (1, 'Żółw gęślą jaźń', 'AB', 'Opis z ąęśćżźń' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'dalej',"
                              " x'00FF10', 1234.56, 0.0001, 0.1, 1.1, '2024-02-29', '2024-02-29 23:59:59.1234', '12:34:56.7891',"
                              " NULL, 0, NULL);"
                              "SET TERM ^ ;"
                              "CREATE TRIGGER TOWAR_BU FOR TOWAR BEFORE UPDATE AS BEGIN NEW.ZAPISY = OLD.ZAPISY + 1;"
                              " NEW.ZAPISANO = CURRENT_TIMESTAMP; END^"
                              "SET TERM ; ^"
                              "GRANT ALL ON TOWAR TO PUBLIC;")),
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
    QString NowaSesjaDrugiego() const
    {
        return Drugie(QStringLiteral("LockSessionBean"), QStringLiteral("getSessionId"),
                      {{QStringLiteral("arg0"), QStringLiteral("STACJA-B")}, {QStringLiteral("arg1"), QStringLiteral("Bogdan")}});
    }
    void OdblokujJakoDrugie(const QString& ASesja) const
    {
        Drugie(QStringLiteral("LockRowBean"), QStringLiteral("unLockRow"),
               {{QStringLiteral("arg0"), ASesja}, {QStringLiteral("arg1"), Baza.DatabaseName()},
                {QStringLiteral("arg2"), QStringLiteral("KRAJ")}, {QStringLiteral("arg3"), QStringLiteral("1")}});
    }
    bool SesjaZyje(int32_t ASesja) const
    {
        return Drugie(QStringLiteral("LockSessionBean"), QStringLiteral("getLockSessionList"), {})
            .split(u';')
            .contains(QString::number(ASesja) + QStringLiteral("^STACJA-A^Anna"));
    }
    bool WierszZablokowanyPrzez(int32_t ASesja) const
    {
        return Drugie(QStringLiteral("LockRowBean"), QStringLiteral("getLockRowList"), {})
            .split(u'\n')
            .contains(QStringLiteral("%1^%2^KRAJ^1").arg(ASesja).arg(Baza.DatabaseName()));
    }
    // The other workstation saves the row on a connection of its own.
    void ZapiszJakoDrugie(const QString& ANazwa)
    {
        WykonajJakoDrugie(QStringLiteral("UPDATE KRAJ SET NAZWA = '%1' WHERE ID_KRAJ = 1").arg(ANazwa));
    }
    void WykonajJakoDrugie(const QString& ASql)
    {
        TvhDatabase baza;
        vhdbtest::ConnectEmbedded(baza, Plik);
        TvhTransaction tr;
        tr.SetDefaultDatabase(&baza);
        tr.StartTransaction();
        TvhSQL zapis;
        zapis.SetDatabase(&baza);
        zapis.SetTransaction(&tr);
        zapis.SetSQL(ASql);
        ASSERT_TRUE(zapis.vhExecQuery(QString()));
        ASSERT_TRUE(tr.vhCommit(QString()));
    }
    // The program edits the row, with its lock taken through the lock server.
    void EdytujKraj(TvhQuery& AKraj)
    {
        AKraj.SetPrimaryTableName(QStringLiteral("KRAJ"));
        AKraj.SetIdColumns(QStringLiteral("ID_KRAJ"));
        AKraj.SetTransaction(&Tr);
        AKraj.SqlSet(QStringLiteral("*"), QStringLiteral("KRAJ"), QString(), QString(), QString(), QString());
        ASSERT_TRUE(AKraj.vhOpen(QString()));
        AKraj.CreateEditable(&Tr, true, false, true);
        ASSERT_TRUE(AKraj.vhEdit(QString()));
        ASSERT_TRUE(WierszZablokowanyPrzez(KonfiguracjaSoap::GetSoapSessionId()));
    }
    // A refused save keeps the user's edit on the screen and the other station's work in the database.
    void ZapisOdrzucony(TvhQuery& AKraj, const QString& ANazwaWBazie)
    {
        EXPECT_EQ(AKraj.State(), dsEdit);
        EXPECT_EQ(AKraj.FieldByName("NAZWA")->AsString(), QStringLiteral("Zmieniona przez A"));
        EXPECT_EQ(NazwaKraju(), ANazwaWBazie);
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
        // The row is taken again at once, off the window's thread; one the other station holds now is told.
        if (drugieZajmuje) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return komunikaty.Texts.size() == 2; }, 30000));
        }
        ASSERT_EQ(komunikaty.Texts.size(), drugieZajmuje ? 2 : 1) << komunikaty.Texts.join(u'|').toStdString();
        if (drugieZajmuje) {
            EXPECT_TRUE(komunikaty.Texts.value(1).startsWith(QStringLiteral("Blokada wiersza tabeli \"KRAJ\" wygasła")))
                << komunikaty.Texts.value(1).toStdString();
        }
        kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona"));
        EXPECT_EQ(kraj.vhPost(QStringLiteral("-a")), !drugieZajmuje);
        if (drugieZajmuje) {
            ASSERT_EQ(komunikaty.Texts.size(), 3);
            EXPECT_TRUE(komunikaty.Texts.value(2).contains(QStringLiteral("Użytkownik: Bogdan\rStanowisko: STACJA-B\r")))
                << komunikaty.Texts.value(2).toStdString();
            EXPECT_TRUE(komunikaty.Texts.value(2).contains(QStringLiteral("Zmiany nie zostały zapisane.")))
                << komunikaty.Texts.value(2).toStdString();
            EXPECT_TRUE(kraj.vhCancel(QString()));
            EXPECT_EQ(NazwaKraju(), QStringLiteral("Polska"));
        } else {
            EXPECT_EQ(NazwaKraju(), QStringLiteral("Zmieniona"));
        }
        // The other station lets the row go before the next round.
        pingDrugiego.stop();
        if (!trzecia.isEmpty())
            OdblokujJakoDrugie(trzecia);
        Tr.vhRollback(QStringLiteral("-a-e"));
        KonfiguracjaSoap::WyrejestrujSesjeSoap();
    }
}

const QString ZmianaB = QStringLiteral("NAZWA: było \"Polska\", jest \"Zmieniona przez B\"");

TEST_F(MainWindowKeepAliveOutageTest, AfterAnOutageTheRowIsTakenAgainAtOnceAndAChangeSavedMeanwhileRefusesTheSave)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    KonfiguracjaSoap::RejestrujSesjeSoap();
    const int32_t pierwsza = KonfiguracjaSoap::GetSoapSessionId();
    wintest::TMessages komunikaty;
    wintest::TGlowneOkno okno;
    okno.DisplayCloseQuery = false;
    KonfiguracjaSoap::UstawTimerPingSoap(*okno.T_SoapPing);
    okno.T_SoapPing->setInterval(50);
    TvhQuery kraj;
    EdytujKraj(kraj);
    Stub.Fail({QStringLiteral("ping"), QStringLiteral("lockRow")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return komunikaty.Texts.size() == 1; }, 30000));
    // While the server cannot confirm the lock, the save is refused.
    kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona przez A"));
    EXPECT_FALSE(kraj.vhPost(QStringLiteral("-a")));
    ASSERT_EQ(komunikaty.Texts.size(), 2) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(1).contains(QStringLiteral("nie można jej założyć ponownie")))
        << komunikaty.Texts.value(1).toStdString();
    ZapisOdrzucony(kraj, QStringLiteral("Polska"));
    Stub.Fail({QStringLiteral("ping")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !SesjaZyje(pierwsza); }, 30000));
    // Meanwhile the other station is given the row, saves it and lets it go.
    const QString sesjaB = NowaSesjaDrugiego();
    ASSERT_EQ(ZablokujJakoDrugie(sesjaB), QString());
    ZapiszJakoDrugie(QStringLiteral("Zmieniona przez B"));
    OdblokujJakoDrugie(sesjaB);
    // The server answers again, but not yet for rows: the row is taken again at the first tick it does.
    Stub.Fail({QStringLiteral("lockRow")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return KonfiguracjaSoap::GetSoapSessionId() != pierwsza; }, 30000));
    EXPECT_FALSE(WierszZablokowanyPrzez(KonfiguracjaSoap::GetSoapSessionId()));
    Stub.Fail({});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return WierszZablokowanyPrzez(KonfiguracjaSoap::GetSoapSessionId())
                   && kraj.DataSetTool().LockSession() == KonfiguracjaSoap::GetSoapSessionId();
        },
        30000));
    EXPECT_EQ(komunikaty.Texts.size(), 2) << komunikaty.Texts.join(u'|').toStdString();

    EXPECT_FALSE(kraj.vhPost(QStringLiteral("-a")));
    ASSERT_EQ(komunikaty.Texts.size(), 3) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(2).contains(QStringLiteral("Tabela: \"KRAJ\"")) && komunikaty.Texts.value(2).contains(ZmianaB))
        << komunikaty.Texts.value(2).toStdString();
    ZapisOdrzucony(kraj, QStringLiteral("Zmieniona przez B"));
    // Asked again, the save is refused again: the edit was made on the row as it was.
    EXPECT_FALSE(kraj.vhPost(QStringLiteral("-a")));
    ZapisOdrzucony(kraj, QStringLiteral("Zmieniona przez B"));
    EXPECT_TRUE(kraj.vhCancel(QString()));
    EXPECT_FALSE(WierszZablokowanyPrzez(KonfiguracjaSoap::GetSoapSessionId()));
    // Cancelled, the row shows what was read: edited again, it is still refused, until the data is read again.
    EXPECT_EQ(kraj.FieldByName("NAZWA")->AsString(), QStringLiteral("Polska"));
    ASSERT_TRUE(kraj.vhEdit(QString()));
    kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona przez A"));
    EXPECT_FALSE(kraj.vhPost(QStringLiteral("-a")));
    ASSERT_EQ(komunikaty.Texts.size(), 5) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(4).contains(ZmianaB)) << komunikaty.Texts.value(4).toStdString();
    ZapisOdrzucony(kraj, QStringLiteral("Zmieniona przez B"));
    EXPECT_TRUE(kraj.vhCancel(QString()));
    ASSERT_TRUE(kraj.vhClose(QString()));
    ASSERT_TRUE(kraj.vhOpen(QString()));
    EXPECT_EQ(kraj.FieldByName("NAZWA")->AsString(), QStringLiteral("Zmieniona przez B"));
    ASSERT_TRUE(kraj.vhEdit(QString()));
    kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona przez A"));
    EXPECT_TRUE(kraj.vhPost(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_EQ(komunikaty.Texts.size(), 5) << komunikaty.Texts.join(u'|').toStdString();
    // Saved, the row stays locked until the save is committed.
    EXPECT_TRUE(WierszZablokowanyPrzez(KonfiguracjaSoap::GetSoapSessionId()));
    ASSERT_TRUE(Tr.vhCommit(QString()));
    EXPECT_FALSE(WierszZablokowanyPrzez(KonfiguracjaSoap::GetSoapSessionId()));
    EXPECT_EQ(NazwaKraju(), QStringLiteral("Zmieniona przez A"));
    Tr.vhRollback(QStringLiteral("-a-e"));
    KonfiguracjaSoap::WyrejestrujSesjeSoap();
}

// The pings succeed, but the window's thread was busy longer than the server keeps a silent session: the server
// ended it, and its pings on the dead session would succeed all the same.
TEST_F(MainWindowKeepAliveOutageTest, ASessionTheServerEndedWhileTheWindowWasBusyIsAnOutage)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    KonfiguracjaSoap::RejestrujSesjeSoap();
    const int32_t pierwsza = KonfiguracjaSoap::GetSoapSessionId();
    wintest::TMessages komunikaty;
    wintest::TGlowneOkno okno;
    okno.DisplayCloseQuery = false;
    KonfiguracjaSoap::UstawTimerPingSoap(*okno.T_SoapPing);
    okno.T_SoapPing->setInterval(50);
    TvhQuery kraj;
    EdytujKraj(kraj);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pingi(Stub) >= 3; }, 30000));

    // Busy: no event runs until the server has ended the session; the other station is given the row.
    QElapsedTimer zajete;
    zajete.start();
    while (SesjaZyje(pierwsza) && zajete.elapsed() < 30000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(SesjaZyje(pierwsza));
    const QString sesjaB = NowaSesjaDrugiego();
    ASSERT_EQ(ZablokujJakoDrugie(sesjaB), QString());
    QTimer pingDrugiego;
    QObject::connect(&pingDrugiego, &QTimer::timeout,
                     [&] { Drugie(QStringLiteral("LockSessionBean"), QStringLiteral("ping"), {{QStringLiteral("arg0"), sesjaB}}); });
    pingDrugiego.start(100);

    // A save before any tick saw the gap is refused, naming the holder.
    kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona przez A"));
    EXPECT_FALSE(kraj.vhPost(QStringLiteral("-a")));
    ASSERT_EQ(komunikaty.Texts.size(), 1) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(0).contains(QStringLiteral("Użytkownik: Bogdan\rStanowisko: STACJA-B\r")))
        << komunikaty.Texts.value(0).toStdString();
    ZapisOdrzucony(kraj, QStringLiteral("Polska"));

    // The ticks replace the session without a message of an outage, and tell the row the other station holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return KonfiguracjaSoap::GetSoapSessionId() != pierwsza; }, 30000));
    // The row is taken again off the window's thread: its answer comes at a later tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return komunikaty.Texts.size() == 2; }, 30000));
    ASSERT_EQ(komunikaty.Texts.size(), 2) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(1).startsWith(QStringLiteral("Blokada wiersza tabeli \"KRAJ\" wygasła")))
        << komunikaty.Texts.value(1).toStdString();

    // The other station saves and lets the row go: the lock is taken again, and the change refuses the save.
    ZapiszJakoDrugie(QStringLiteral("Zmieniona przez B"));
    OdblokujJakoDrugie(sesjaB);
    EXPECT_FALSE(kraj.vhPost(QStringLiteral("-a")));
    ASSERT_EQ(komunikaty.Texts.size(), 3) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(2).contains(ZmianaB)) << komunikaty.Texts.value(2).toStdString();
    EXPECT_TRUE(WierszZablokowanyPrzez(KonfiguracjaSoap::GetSoapSessionId()));
    ZapisOdrzucony(kraj, QStringLiteral("Zmieniona przez B"));
    EXPECT_TRUE(kraj.vhCancel(QString()));
    Tr.vhRollback(QStringLiteral("-a-e"));
    KonfiguracjaSoap::WyrejestrujSesjeSoap();
}

// A row nobody else touched saves after a lapsed lock whatever its columns hold: texts with Polish letters, blanks
// of a CHAR, memos and binary data, amounts, floats, dates and times, NULLs, and the columns a trigger set on this
// station's own earlier save of the row.
TEST_F(MainWindowKeepAliveOutageTest, ARowNobodyElseChangedSavesAfterALapsedLockWhateverItsColumnsHold)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    for (const auto& [refresh, drugieZapisuje] : {std::pair{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(refresh ? "read back after a save" : "not read back after a save");
        SCOPED_TRACE(drugieZapisuje ? "the other station saves the row meanwhile" : "nobody else saves the row");
        KonfiguracjaSoap::RejestrujSesjeSoap();
        wintest::TMessages komunikaty;
        wintest::TGlowneOkno okno;
        okno.DisplayCloseQuery = false;
        KonfiguracjaSoap::UstawTimerPingSoap(*okno.T_SoapPing);
        okno.T_SoapPing->setInterval(50);
        TvhQuery towar;
        towar.SetPrimaryTableName(QStringLiteral("TOWAR"));
        towar.SetIdColumns(QStringLiteral("ID_TOWAR"));
        towar.SetTransaction(&Tr);
        towar.SqlSet(QStringLiteral("*"), QStringLiteral("TOWAR"), QString(), QString(), QString(), QString());
        ASSERT_TRUE(towar.vhOpen(QString()));
        towar.CreateEditable(&Tr, true, false, refresh);
        // An ordinary save first: the trigger sets its columns in the database.
        ASSERT_TRUE(towar.vhEdit(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
        towar.FieldByName("ILOSC")->SetAsString(QStringLiteral("2,5"));
        ASSERT_TRUE(towar.vhPost(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
        Tr.CommitRetaining();
        ASSERT_TRUE(towar.vhEdit(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
        const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
        Stub.Fail({QStringLiteral("ping")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return komunikaty.Texts.size() == 1; }, 30000));
        if (drugieZapisuje)
            WykonajJakoDrugie(QStringLiteral("UPDATE TOWAR SET KOD = 'XY', DANE = x'0102', CZAS = '2024-03-01 08:00:00', "
                                             "OPIS = '%1' WHERE ID_TOWAR = 1")
                                  .arg(QString(70, u'ż')));
        // The server ends the session left without pings; one it still held would have kept the row's lock.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !SesjaZyje(sesja); }, 30000));
        Stub.Fail({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return KonfiguracjaSoap::GetSoapSessionId() != sesja; }, 30000));
        towar.FieldByName("PUSTE")->SetAsString(QStringLiteral("A"));
        EXPECT_EQ(towar.vhPost(QStringLiteral("-a")), !drugieZapisuje) << komunikaty.Texts.join(u'|').toStdString();
        ASSERT_EQ(komunikaty.Texts.size(), drugieZapisuje ? 2 : 1) << komunikaty.Texts.join(u'|').toStdString();
        if (drugieZapisuje) {
            // The values as the user reads them: no bytes of binary data, dates as written, a long memo shortened.
            for (const QString& zmiana :
                 {QStringLiteral("KOD: było \"AB\", jest \"XY\""), QStringLiteral("DANE: było (dane binarne), jest (dane binarne)"),
                  QStringLiteral("CZAS: było \"2024-02-29 23:59:59.123\", jest \"2024-03-01 08:00:00\""),
                  QStringLiteral("OPIS: było \"Opis z ąęśćżźń dalej\", jest \"") + QString(60, u'ż') + QStringLiteral("...\"")}) {
                EXPECT_TRUE(komunikaty.Texts.value(1).contains(zmiana)) << zmiana.toStdString() << "\n"
                                                                         << komunikaty.Texts.value(1).toStdString();
            }
            // Cancelled and edited again without reading the row anew, it is still refused.
            EXPECT_TRUE(towar.vhCancel(QString()));
            ASSERT_TRUE(towar.vhEdit(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
            towar.FieldByName("PUSTE")->SetAsString(QStringLiteral("B"));
            EXPECT_FALSE(towar.vhPost(QStringLiteral("-a")));
            EXPECT_EQ(komunikaty.Texts.size(), 3) << komunikaty.Texts.join(u'|').toStdString();
        }
        EXPECT_TRUE(towar.vhCancelIfNeed(QString()));
        Tr.vhRollback(QStringLiteral("-a-e"));
        KonfiguracjaSoap::WyrejestrujSesjeSoap();
    }
}

// The database on a server reached over TCP, as from another machine, and the other station on a connection of its
// own: a change saved during the outage refuses the save, the edit staying on the screen.
TEST_F(MainWindowKeepAliveOutageTest, OverTcpAChangeSavedDuringTheOutageRefusesTheSave)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    VH_FIREBIRD_SERVER_DATABASE(serwer, QStringLiteral("CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));"
                                                       "INSERT INTO KRAJ VALUES (1, 'Łódź');"
                                                       "GRANT ALL ON KRAJ TO PUBLIC;"));
    const auto polacz = [&](TvhDatabase& ABaza) {
        vhdbtest::Locate(ABaza, *serwer, QStringLiteral("127.0.0.1/3050"));
        ABaza.SetConnected(true);
    };
    TvhDatabase bazaA;
    polacz(bazaA);
    TvhTransaction trA;
    trA.SetDefaultDatabase(&bazaA);
    trA.StartTransaction();
    GlobalFirmaDatabase = &bazaA;
    GlobalFirmaTransaction = &trA;
    KonfiguracjaSoap::RejestrujSesjeSoap();
    wintest::TMessages komunikaty;
    wintest::TGlowneOkno okno;
    okno.DisplayCloseQuery = false;
    KonfiguracjaSoap::UstawTimerPingSoap(*okno.T_SoapPing);
    okno.T_SoapPing->setInterval(50);
    TvhQuery kraj;
    kraj.SetPrimaryTableName(QStringLiteral("KRAJ"));
    kraj.SetIdColumns(QStringLiteral("ID_KRAJ"));
    kraj.SetTransaction(&trA);
    kraj.SqlSet(QStringLiteral("*"), QStringLiteral("KRAJ"), QString(), QString(), QString(), QString());
    ASSERT_TRUE(kraj.vhOpen(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
    kraj.CreateEditable(&trA, true, false, false);
    ASSERT_TRUE(kraj.vhEdit(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
    const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
    Stub.Fail({QStringLiteral("ping")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return komunikaty.Texts.size() == 1; }, 30000));
    {
        TvhDatabase bazaB;
        polacz(bazaB);
        TvhTransaction trB;
        trB.SetDefaultDatabase(&bazaB);
        trB.StartTransaction();
        TvhSQL zapis;
        zapis.SetDatabase(&bazaB);
        zapis.SetTransaction(&trB);
        zapis.SetSQL(QStringLiteral("UPDATE KRAJ SET NAZWA = 'Zażółć przez B' WHERE ID_KRAJ = 1"));
        ASSERT_TRUE(zapis.vhExecQuery(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
        ASSERT_TRUE(trB.vhCommit(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !SesjaZyje(sesja); }, 30000));
    Stub.Fail({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return KonfiguracjaSoap::GetSoapSessionId() != sesja; }, 30000));
    kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona przez A"));
    EXPECT_FALSE(kraj.vhPost(QStringLiteral("-a")));
    ASSERT_EQ(komunikaty.Texts.size(), 2) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(komunikaty.Texts.value(1).contains(QStringLiteral("NAZWA: było \"Łódź\", jest \"Zażółć przez B\"")))
        << komunikaty.Texts.value(1).toStdString();
    EXPECT_EQ(kraj.State(), dsEdit);
    EXPECT_EQ(kraj.FieldByName("NAZWA")->AsString(), QStringLiteral("Zmieniona przez A"));
    EXPECT_TRUE(kraj.vhCancel(QString()));
    trA.vhRollback(QStringLiteral("-a-e"));
    KonfiguracjaSoap::WyrejestrujSesjeSoap();
    GlobalFirmaDatabase = &Baza;
    GlobalFirmaTransaction = &Tr;
}

// A new row saved while another row of the data set stays locked, after an outage: the other row's lapsed lock
// concerns that row, and the new one is saved.
TEST_F(MainWindowKeepAliveOutageTest, ANewRowSavesAfterAnOutageWhileAnotherRowStaysLocked)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    KonfiguracjaSoap::RejestrujSesjeSoap();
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
    ASSERT_TRUE(kraj.vhLockRow(QStringLiteral("-a"), false, QString()));
    ASSERT_TRUE(WierszZablokowanyPrzez(KonfiguracjaSoap::GetSoapSessionId()));
    ASSERT_TRUE(kraj.vhAppend(QStringLiteral("-a")));
    kraj.FieldByName("ID_KRAJ")->SetAsInteger(2);
    kraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Czechy"));
    const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
    Stub.Fail({QStringLiteral("ping")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return komunikaty.Texts.size() == 1; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !SesjaZyje(sesja); }, 30000));
    Stub.Fail({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return KonfiguracjaSoap::GetSoapSessionId() != sesja; }, 30000));
    EXPECT_TRUE(kraj.vhPost(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_EQ(komunikaty.Texts.size(), 1) << komunikaty.Texts.join(u'|').toStdString();
    ASSERT_TRUE(Tr.vhCommit(QString()));
    TvhQuery nowy;
    nowy.SetTransaction(&Tr);
    nowy.SqlSet(QStringLiteral("NAZWA"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ = 2"), QString(), QString(), QString());
    ASSERT_TRUE(nowy.vhOpen(QString()));
    EXPECT_EQ(nowy.FieldByName("NAZWA")->AsString(), QStringLiteral("Czechy"));
    KonfiguracjaSoap::WyrejestrujSesjeSoap();
}

} // namespace
