#include "database/tests/vhDatabaseTestSupport.h"
#include "database/uSoapGlobal.h"
#include "database/vhDataSetTool.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/net/SoapClient.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "platform/rtl/Finally.h"
#include "system/locks/PodtrzymanieSesjiSoap.h"
#include "system/locks/vhDbLocks.h"
#include "testing/ChildProcess.h"
#include "testing/SoapStub.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

// The keep-alive of the session on the lock server, ticking as the main window's timer ticks, with the rows of this
// station under edit on a company database of the loopback server and another station asking for them from a
// process of its own.
namespace {

const QString Ns = QStringLiteral("urn:test:keepalive/");

const QString Kraje = QStringLiteral("CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));"
                                     "INSERT INTO KRAJ VALUES (1, 'Polska');"
                                     "INSERT INTO KRAJ VALUES (2, 'Czechy');"
                                     "INSERT INTO KRAJ VALUES (3, 'Słowacja');"
                                     "GRANT ALL ON KRAJ TO PUBLIC;");

class PodtrzymanieSesjiSoapTest : public ::testing::Test {
protected:
    PodtrzymanieSesjiSoapTest() : Stub(Ns, vhtest::SoapStub::TMode::Serve, 60000, WolnaOdpowiedzMs)
    {
        SoapGlobal::SetSoapNamespace(Ns);
        SoapGlobal::SetSoapSessionId(0);
        KonfiguracjaSoap::KonfigHooks.BlokadySOAP = [] { return true; };
        KonfiguracjaSoap::KonfigHooks.BlokadySoapAdres = [this] { return Stub.BaseAddress(); };
        KonfiguracjaSoap::KonfigHooks.AktStanowisko = [] { return QStringLiteral("STACJA-A"); };
        KonfiguracjaSoap::KonfigHooks.AktUserName = [] { return QStringLiteral("Anna"); };
    }
    ~PodtrzymanieSesjiSoapTest() override
    {
        Zegar.reset();
        Podtrzymanie.reset();
        if (Tr.Active())
            Tr.vhRollback(QStringLiteral("-a-e"));
        KonfiguracjaSoap::WyrejestrujSesjeSoap();
        KonfiguracjaSoap::KonfigHooks = {};
        SoapGlobal::SetBlokadySOAP(false);
        SoapGlobal::SetBlokadySoapAdres(QString());
        SoapGlobal::SetSoapSessionId(0);
        SoapGlobal::SetSoapNamespace(QStringLiteral("urn:LockRowBean"));
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
        LockDefList().Clear();
    }

    void SetUp() override
    {
        ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
        VH_FIREBIRD_SERVER_DATABASE(plik, Kraje);
        ASSERT_TRUE(Start(std::move(plik)));
        Sesja = KonfiguracjaSoap::GetSoapSessionId();
    }
    // The company database on the loopback server, the session registered and the keep-alive ticking every 50 ms.
    bool Start(std::unique_ptr<vhtest::TempFirebirdDatabase> APlik)
    {
        Plik = std::move(APlik);
        vhdbtest::Locate(Baza, *Plik, QStringLiteral("127.0.0.1/3050"));
        Baza.SetConnected(true);
        Tr.SetDefaultDatabase(&Baza);
        GlobalFirmaDatabase = &Baza;
        GlobalFirmaTransaction = &Tr;
        KonfiguracjaSoap::RejestrujSesjeSoap();
        Tykaj();
        return Tr.vhBeginTrans(QString());
    }
    // The keep-alive, ticking every 50 ms.
    void Tykaj()
    {
        Podtrzymanie = std::make_unique<TPodtrzymanieSesjiSoap>();
        Zegar = std::make_unique<QTimer>();
        QObject::connect(Zegar.get(), &QTimer::timeout, [this] {
            if (Takty++ > 0)
                NajdluzszaPrzerwa = std::max(NajdluzszaPrzerwa, OdTaktu.restart());
            else
                OdTaktu.start();
            const auto zdarzenie = Podtrzymanie->Takt(std::chrono::milliseconds(50));
            if (zdarzenie != TPodtrzymanieSesjiSoap::TZdarzenie::Brak)
                Zdarzenia << zdarzenie;
            Utracone << Podtrzymanie->ZabierzUtraconeBlokady();
        });
        Zegar->start(50);
    }
    void Edytuj(TvhQuery& AKraj, int AId)
    {
        AKraj.SetPrimaryTableName(QStringLiteral("KRAJ"));
        AKraj.SetIdColumns(QStringLiteral("ID_KRAJ"));
        AKraj.SetTransaction(&Tr);
        AKraj.SqlSet(QStringLiteral("*"), QStringLiteral("KRAJ"), QStringLiteral("ID_KRAJ = %1").arg(AId), QString(), QString(),
                     QString());
        ASSERT_TRUE(AKraj.vhOpen(QString()));
        AKraj.CreateEditable(&Tr, true, false, true);
        ASSERT_TRUE(AKraj.vhEdit(QString()));
        AKraj.FieldByName("NAZWA")->SetAsString(QStringLiteral("Zmieniona przez A"));
    }
    // The application lock of the period's closing (definition 31, gone with the fixture) on "okres", taken on the
    // lock server in ALista on the company database: its id.
    int32_t BlokadaOkresu(TDbLockList& ALista)
    {
        LockDefList().AddDef(std::make_unique<TLockDef>(31, QList<int32_t>{31}, QStringLiteral("Zamknięcie okresu"), false,
                                                        ldtActiveTransaction, false));
        ALista.SetDatabase(&Baza);
        return ALista.AddLock(*LockDefList().GetDefOperacji(31), 0, QStringLiteral("okres"), false, QStringLiteral("-k"), 0, 0);
    }
    QString Wywolaj(const QString& ABean, const QString& AOperacja, const QList<TSoapArg>& AArgs) const
    {
        return TSoapClient(Stub.BaseAddress() + u'/' + ABean, Ns).Call(AOperacja, AArgs).value_or(QString());
    }
    // The other station, in a process of its own, asks for the row and lets it go when given it: the server's answer.
    QString DrugieProsiOWiersz(int AId) const
    {
        const QString baza = Baza.DatabaseName();
        return vhtest::InChild([&] {
            const QString sesja = Wywolaj(QStringLiteral("LockSessionBean"), QStringLiteral("getSessionId"),
                                          {{QStringLiteral("arg0"), QStringLiteral("STACJA-B")}, {QStringLiteral("arg1"), QStringLiteral("Bogdan")}});
            const QList<TSoapArg> args{{QStringLiteral("arg0"), sesja},
                                       {QStringLiteral("arg1"), baza},
                                       {QStringLiteral("arg2"), QStringLiteral("KRAJ")},
                                       {QStringLiteral("arg3"), QString::number(AId)}};
            const QString odpowiedz = Wywolaj(QStringLiteral("LockRowBean"), QStringLiteral("lockRow"), args);
            if (odpowiedz.isEmpty())
                Wywolaj(QStringLiteral("LockRowBean"), QStringLiteral("unLockRow"), args);
            return odpowiedz.isEmpty() ? QStringLiteral("<dany>") : odpowiedz;
        });
    }
    bool WierszeSesji(int32_t ASesja, const QList<int>& AIds) const
    {
        const QStringList wiersze = Wywolaj(QStringLiteral("LockRowBean"), QStringLiteral("getLockRowList"), {}).split(u'\n');
        return std::all_of(AIds.begin(), AIds.end(), [&](int id) {
            return wiersze.contains(QStringLiteral("%1^%2^KRAJ^%3").arg(ASesja).arg(Baza.DatabaseName()).arg(id));
        });
    }
    int Zadania(const QString& AOperacja, bool AZawieszone = false) const
    {
        int n = 0;
        for (const QJsonObject& zadanie : Stub.Requests())
            n += zadanie.value(QStringLiteral("operation")).toString() == AOperacja
                 && zadanie.contains(QStringLiteral("hanging")) == AZawieszone;
        return n;
    }

    // What a slow lock server takes for each answer: more than the window's thread may wait, less than a call's time-out.
    static constexpr int WolnaOdpowiedzMs = 6000;
    // Whether the window's ticks went on while ADzialanie ran, as they do while the window's thread waits with its
    // events running.
    bool BezPrzerwyWTaktach(const std::function<void()>& ADzialanie)
    {
        NajdluzszaPrzerwa = 0;
        ADzialanie();
        const int takty = Takty;
        return QTest::qWaitFor([&] { return Takty > takty; }, vhtest::EventWaitMs) && NajdluzszaPrzerwa < 3000;
    }
    // The server ends the session during an outage of the keep-alive, and comes back: the session is replaced.
    void SesjaKonczySieWAwarii(int32_t ASesja, const std::function<void()>& APowrot)
    {
        Stub.Fail({QStringLiteral("ping")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Zdarzenia.isEmpty(); }, vhtest::EventWaitMs));
        Wywolaj(QStringLiteral("LockSessionBean"), QStringLiteral("unRegisterSession"), {{QStringLiteral("arg0"), QString::number(ASesja)}});
        APowrot();
        Stub.Fail({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return KonfiguracjaSoap::GetSoapSessionId() != ASesja; }, vhtest::EventWaitMs));
    }

    vhtest::SoapStub Stub;
    std::unique_ptr<vhtest::TempFirebirdDatabase> Plik;
    TvhDatabase Baza;
    TvhTransaction Tr;
    std::unique_ptr<TPodtrzymanieSesjiSoap> Podtrzymanie;
    std::unique_ptr<QTimer> Zegar;
    int Takty = 0;
    QElapsedTimer OdTaktu;
    qint64 NajdluzszaPrzerwa = 0;
    QList<TPodtrzymanieSesjiSoap::TZdarzenie> Zdarzenia;
    QStringList Utracone;
    // The session registered at the start.
    int32_t Sesja = 0;
};

// The window's thread busy 4 s, everyday work: the gap makes the keep-alive ask the server, which still holds the
// session; the session goes on, nobody else is given the row meanwhile, and the edit saves.
TEST_F(PodtrzymanieSesjiSoapTest, AWindowBusyFourSecondsKeepsTheSessionItsRowsAndItsSave)
{
    TvhQuery kraj;
    Edytuj(kraj, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("ping")) >= 3; }, vhtest::EventWaitMs));
    // Busy: no event runs.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const int pingi = Zadania(QStringLiteral("ping"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("ping")) >= pingi + 5; }, vhtest::EventWaitMs));
    EXPECT_EQ(Zadania(QStringLiteral("unRegisterSession")), 1) << "only the registration's end of session 0";
    EXPECT_EQ(Zadania(QStringLiteral("getSessionId")), 1);
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), Sesja);
    EXPECT_TRUE(WierszeSesji(Sesja, {1}));
    EXPECT_EQ(kraj.DataSetTool().LockSession(), Sesja);
    EXPECT_TRUE(DrugieProsiOWiersz(1).startsWith(QStringLiteral("LOCK^Anna^STACJA-A^")));
    vhdbtest::TMessageCapture komunikaty;
    EXPECT_TRUE(kraj.vhPost(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
    ASSERT_TRUE(Tr.vhCommit(QString()));
    EXPECT_TRUE(komunikaty.Texts.isEmpty()) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_TRUE(Zdarzenia.isEmpty());
    EXPECT_TRUE(Utracone.isEmpty()) << Utracone.join(u'|').toStdString();
    EXPECT_EQ(DrugieProsiOWiersz(1), QStringLiteral("<dany>"));
}

// After an outage in which the server ended the session, it hangs on row locks while it answers pings: the rows are
// taken again off the window's thread, nothing is told but the outage, the session is replaced once. A save meanwhile
// waits for the taking's call, within that call's own time-out, while the window's ticks go on; unanswered, it is
// refused saying so. Once the server answers, the rows are taken again and save without asking the server again.
TEST_F(PodtrzymanieSesjiSoapTest, RowsAreTakenAgainOffTheWindowsThreadWhileTheServerHangsOnThem)
{
    TvhQuery kraj1;
    TvhQuery kraj2;
    TvhQuery kraj3;
    Edytuj(kraj1, 1);
    Edytuj(kraj2, 2);
    Edytuj(kraj3, 3);
    ASSERT_TRUE(WierszeSesji(Sesja, {1, 2, 3}));
    SesjaKonczySieWAwarii(Sesja, [this] { Stub.Hang({QStringLiteral("lockRow")}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("lockRow"), true) >= 1; }, vhtest::EventWaitMs));
    // The window's ticks went on while the rows were being taken again.
    EXPECT_LT(std::max(NajdluzszaPrzerwa, OdTaktu.elapsed()), 3000);
    // A save while its row is being taken waits for that call, no longer than its time-out, the ticks going on.
    vhdbtest::TMessageCapture komunikaty;
    QElapsedTimer zapis;
    zapis.start();
    EXPECT_TRUE(BezPrzerwyWTaktach([&] { EXPECT_FALSE(kraj1.vhPost(QStringLiteral("-a"))); }));
    EXPECT_LT(zapis.elapsed(), vhDataSetTool::CzasWywolaniaMs() + 3000);
    ASSERT_EQ(komunikaty.Texts.size(), 1);
    EXPECT_TRUE(komunikaty.Texts[0].contains(QStringLiteral("serwer blokad nie odpowiedział"))) << komunikaty.Texts[0].toStdString();
    EXPECT_EQ(Zadania(QStringLiteral("getSessionId")), 2);
    // The server answers again: the rows are taken again and save.
    Stub.Hang({});
    const int32_t nowa = KonfiguracjaSoap::GetSoapSessionId();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return kraj1.DataSetTool().LockSession() == nowa && kraj2.DataSetTool().LockSession() == nowa
                   && kraj3.DataSetTool().LockSession() == nowa;
        },
        vhtest::EventWaitMs));
    EXPECT_TRUE(WierszeSesji(nowa, {1, 2, 3}));
    // The calls the server kept waiting are answered too, though nobody waits for them any more: each is logged once
    // answered, and must not count as a save's call.
    const auto wypuszczone = [&] {
        const auto zadania = Stub.Requests();
        return std::count_if(zadania.begin(), zadania.end(), [](const QJsonObject& zadanie) {
            return zadanie.value(QStringLiteral("operation")).toString() == QStringLiteral("lockRow") && zadanie.contains(QStringLiteral("hung"));
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return wypuszczone() == Zadania(QStringLiteral("lockRow"), true); }, vhtest::EventWaitMs));
    const int wiersze = Zadania(QStringLiteral("lockRow"));
    for (TvhQuery* kraj : {&kraj1, &kraj2, &kraj3})
        EXPECT_TRUE(kraj->vhPost(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
    ASSERT_TRUE(Tr.vhCommit(QString()));
    EXPECT_EQ(Zadania(QStringLiteral("lockRow")), wiersze) << "the saves use the taking's answers";
    EXPECT_EQ(komunikaty.Texts.size(), 1) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_EQ(Zdarzenia, (QList{TPodtrzymanieSesjiSoap::TZdarzenie::Awaria, TPodtrzymanieSesjiSoap::TZdarzenie::Powrot}));
    EXPECT_TRUE(Utracone.isEmpty()) << Utracone.join(u'|').toStdString();
    EXPECT_EQ(Zadania(QStringLiteral("getSessionId")), 2);
}

// A lock server that answers each row lock slowly, within a call's time-out: after the session was replaced each row
// is taken again once, each answer kept; a save while its row is being taken waits for that answer with the window's
// ticks going on, sends no call of its own, and every row saves.
TEST_F(PodtrzymanieSesjiSoapTest, RowsAreTakenAgainFromASlowServerAndSaveWithItsAnswers)
{
    TvhQuery kraj1;
    TvhQuery kraj2;
    Edytuj(kraj1, 1);
    Edytuj(kraj2, 2);
    const int przed = Zadania(QStringLiteral("lockRow"));
    SesjaKonczySieWAwarii(Sesja, [this] { Stub.Slow({QStringLiteral("lockRow")}); });
    const int32_t nowa = KonfiguracjaSoap::GetSoapSessionId();
    vhdbtest::TMessageCapture komunikaty;
    for (TvhQuery* kraj : {&kraj1, &kraj2}) {
        EXPECT_TRUE(BezPrzerwyWTaktach([&] { EXPECT_TRUE(kraj->vhPost(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString(); }));
        EXPECT_EQ(kraj->DataSetTool().LockSession(), nowa);
    }
    ASSERT_TRUE(Tr.vhCommit(QString()));
    EXPECT_TRUE(komunikaty.Texts.isEmpty()) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_EQ(Zadania(QStringLiteral("lockRow")), przed + 2) << "each row asked for once";
    EXPECT_TRUE(Utracone.isEmpty()) << Utracone.join(u'|').toStdString();
    EXPECT_EQ(DrugieProsiOWiersz(1), QStringLiteral("<dany>"));
}

// A row whose lock lapsed with a session the server ended stays checked before its save when a later gap (the
// window busy 4 s) finds the replacing session held: another station's change made while the lock had lapsed is
// refused, not overwritten.
TEST_F(PodtrzymanieSesjiSoapTest, ARowWhoseLockLapsedStaysCheckedAfterALaterGapFindsTheSessionHeld)
{
    TvhQuery kraj;
    Edytuj(kraj, 1);
    SesjaKonczySieWAwarii(Sesja, [&] {
        EXPECT_EQ(DrugieProsiOWiersz(1), QStringLiteral("<dany>"));
        Plik->Execute(QStringLiteral("UPDATE KRAJ SET NAZWA = 'Zmieniona przez B' WHERE ID_KRAJ = 1"));
    });
    const int32_t nowa = KonfiguracjaSoap::GetSoapSessionId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kraj.DataSetTool().LockSession() == nowa; }, vhtest::EventWaitMs));
    const int listy = Zadania(QStringLiteral("getLockSessionList"));
    // Busy: no event runs.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("getLockSessionList")) > listy; }, vhtest::EventWaitMs));
    const int pingi = Zadania(QStringLiteral("ping"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("ping")) >= pingi + 3; }, vhtest::EventWaitMs));
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), nowa);
    vhdbtest::TMessageCapture komunikaty;
    EXPECT_FALSE(kraj.vhPost(QStringLiteral("-a")));
    ASSERT_EQ(komunikaty.Texts.size(), 1);
    EXPECT_TRUE(komunikaty.Texts[0].contains(QStringLiteral("NAZWA: było \"Polska\", jest \"Zmieniona przez B\"")))
        << komunikaty.Texts[0].toStdString();
    EXPECT_EQ(kraj.State(), dsEdit);
}

// After the session was replaced, the application locks of the lock lists are taken again off the window's thread too:
// a server that hangs on them leaves the window's ticks going, and once it answers the lock is held under the new
// session, nothing told but the outage.
TEST_F(PodtrzymanieSesjiSoapTest, ApplicationLocksAreTakenAgainOffTheWindowsThread)
{
    TDbLockList lista;
    const int32_t blokada = BlokadaOkresu(lista);
    ASSERT_GT(blokada, 0);
    SesjaKonczySieWAwarii(Sesja, [this] { Stub.Hang({QStringLiteral("lockUser")}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("lockUser"), true) >= 1; }, vhtest::EventWaitMs));
    const int taktyPrzed = Takty;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Takty >= taktyPrzed + 20; }, vhtest::EventWaitMs));
    EXPECT_LT(std::max(NajdluzszaPrzerwa, OdTaktu.elapsed()), 3000);
    Stub.Hang({});
    const int32_t nowa = KonfiguracjaSoap::GetSoapSessionId();
    const auto blokadySesji = [&] {
        return Wywolaj(QStringLiteral("LockUserBean"), QStringLiteral("getLockUserList"), {})
            .contains(QStringLiteral("^%1^31^okres").arg(nowa));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista.GetLock(0)->SesjaNaSerwerze() == nowa; }, vhtest::EventWaitMs));
    EXPECT_TRUE(blokadySesji());
    EXPECT_TRUE(lista.GetLock(0)->IsLocked());
    EXPECT_EQ(Zdarzenia, (QList{TPodtrzymanieSesjiSoap::TZdarzenie::Awaria, TPodtrzymanieSesjiSoap::TZdarzenie::Powrot}));
    EXPECT_TRUE(Utracone.isEmpty()) << Utracone.join(u'|').toStdString();
    lista.DeleteLock(blokada);
    EXPECT_FALSE(Wywolaj(QStringLiteral("LockUserBean"), QStringLiteral("getLockUserList"), {}).contains(QStringLiteral("okres")));
}

// The user lets an application lock go while the keep-alive is taking it again under the replacing session: what the
// taking got from the server is let go on the server as soon as it answers, not left to shut the other workstations out
// until some later refresh.
TEST_F(PodtrzymanieSesjiSoapTest, AnApplicationLockLetGoWhileItIsTakenAgainIsLetGoOnTheServer)
{
    TDbLockList lista;
    const int32_t blokada = BlokadaOkresu(lista);
    ASSERT_GT(blokada, 0);
    // The refresh of the locks would let it go in its own time: the keep-alive must not wait for it.
    QTimer& odswiezanie = DbLockTimeDelta()->Timer();
    odswiezanie.stop();
    const TFinally odswiezaj([&odswiezanie] { odswiezanie.start(); });
    SesjaKonczySieWAwarii(Sesja, [this] { Stub.Hang({QStringLiteral("lockUser")}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("lockUser"), true) >= 1; }, vhtest::EventWaitMs));
    lista.DeleteLock(blokada);
    const int przed = Zadania(QStringLiteral("lockUser"));
    Stub.Hang({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("lockUser")) > przed; }, vhtest::EventWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !Wywolaj(QStringLiteral("LockUserBean"), QStringLiteral("getLockUserList"), {}).contains(QStringLiteral("okres")); },
        vhtest::AtOnceMs))
        << Wywolaj(QStringLiteral("LockUserBean"), QStringLiteral("getLockUserList"), {}).toStdString();
    EXPECT_EQ(KonfiguracjaSoap::ZalegleZwolnieniaSoap(), 0);
    EXPECT_TRUE(Utracone.isEmpty()) << Utracone.join(u'|').toStdString();
}

// The program ends while the keep-alive takes a row or an application lock again from a server that keeps the call
// waiting: the keep-alive ends at once rather than wait out the call's time-out.
TEST_F(PodtrzymanieSesjiSoapTest, TheProgramEndingMidTakingEndsAtOnce)
{
    LockDefList().AddDef(std::make_unique<TLockDef>(31, QList<int32_t>{31}, QStringLiteral("Zamknięcie okresu"), false,
                                                    ldtActiveTransaction, false));
    const TFinally bezDefinicji([] { LockDefList().Clear(); });
    for (const QString& operacja : {QStringLiteral("lockRow"), QStringLiteral("lockUser")}) {
        SCOPED_TRACE(operacja.toStdString());
        TvhQuery kraj;
        Edytuj(kraj, 1);
        TDbLockList lista;
        lista.SetDatabase(&Baza);
        ASSERT_GT(lista.AddLock(*LockDefList().GetDefOperacji(31), 0, QStringLiteral("okres"), false, QStringLiteral("-k"), 0, 0), 0);
        const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
        Zdarzenia.clear();
        SesjaKonczySieWAwarii(sesja, [&] { Stub.Hang({operacja}); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(operacja, true) >= 1; }, vhtest::EventWaitMs));
        QElapsedTimer koniec;
        koniec.start();
        Zegar.reset();
        Podtrzymanie.reset();
        EXPECT_LT(koniec.elapsed(), 3000);
        Stub.Hang({});
        kraj.vhCancel(QString());
        Tykaj();
    }
}

// The data set goes while the keep-alive takes its row's lock again: what the taking got is let go on the server once
// it answers, and the other station is given the row.
TEST_F(PodtrzymanieSesjiSoapTest, ARowWhoseDataSetWentWhileItIsTakenAgainIsLetGo)
{
    auto kraj = std::make_unique<TvhQuery>();
    Edytuj(*kraj, 1);
    SesjaKonczySieWAwarii(Sesja, [this] { Stub.Hang({QStringLiteral("lockRow")}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("lockRow"), true) >= 1; }, vhtest::EventWaitMs));
    kraj->vhCancel(QString());
    kraj.reset();
    const int przed = Zadania(QStringLiteral("lockRow"));
    Stub.Hang({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("lockRow")) > przed; }, vhtest::EventWaitMs));
    const int32_t nowa = KonfiguracjaSoap::GetSoapSessionId();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("unLockRow")) > 0 && !WierszeSesji(nowa, {1}); },
                                vhtest::AtOnceMs));
    EXPECT_EQ(DrugieProsiOWiersz(1), QStringLiteral("<dany>"));
    EXPECT_TRUE(Utracone.isEmpty()) << Utracone.join(u'|').toStdString();
}

// A lock server slow on every call, each answered within its time-out: the session is never replaced, nothing is told,
// and a save of the row under edit goes through.
TEST_F(PodtrzymanieSesjiSoapTest, AServerSlowOnEveryCallKeepsTheSessionAndTheSave)
{
    TvhQuery kraj;
    Edytuj(kraj, 1);
    Stub.Slow({QStringLiteral("ping"), QStringLiteral("getLockSessionList"), QStringLiteral("getSessionId"),
               QStringLiteral("lockRow"), QStringLiteral("unLockRow"), QStringLiteral("unRegisterSession")});
    const int pingi = Zadania(QStringLiteral("ping"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Zadania(QStringLiteral("ping")) >= pingi + 2; }, vhtest::EventWaitMs));
    vhdbtest::TMessageCapture komunikaty;
    EXPECT_TRUE(kraj.vhPost(QStringLiteral("-a"))) << komunikaty.Texts.join(u'|').toStdString();
    ASSERT_TRUE(Tr.vhCommit(QString()));
    EXPECT_TRUE(komunikaty.Texts.isEmpty()) << komunikaty.Texts.join(u'|').toStdString();
    EXPECT_EQ(KonfiguracjaSoap::GetSoapSessionId(), Sesja);
    EXPECT_EQ(Zadania(QStringLiteral("getSessionId")), 1);
    EXPECT_TRUE(Zdarzenia.isEmpty());
    EXPECT_TRUE(Utracone.isEmpty()) << Utracone.join(u'|').toStdString();
    Stub.Slow({});
}

} // namespace
