/*
 * Exercises the session object TDMsystem against temporary Firebird databases, from connecting and
 * refusing through locks, company rights and statement monitoring to the upkeep of a company's
 * data. Script builders produce one system schema and one company schema; the fixture makes
 * databases from them, registers them in an installation folder and points the session at it.
 * Tests then change rows directly in those databases, drive the session, and read the result back
 * past it. The system connection comes first, since companies, users and locks are looked up
 * there. Much of the state is process-wide (the current user, the run lock definition, the hooks
 * and the monitor pointer), so whatever a test sets must be cleared before its locals go out of
 * scope.
 */
#include "database/vhDbError.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhStoredProc.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/locks/vhDbLocks.h"
#include "system/monitor/LMKMonitor.h"
#include "system/register/RejestrOper.h"
#include "system/session/DM_system.h"
#include "system/session/FirmaHooks.h"
#include "system/session/ProgramInfo.h"
#include "system/session/SprawdzenieBazy.h"
#include "system/session/StanProgUzyt.h"
#include "system/session/UtrzymanieFirmy.h"
#include "system/tables/obiektyTabelSystem.h"
#include "system/tests/DbLocksTestSupport.h"
#include "system/tests/SessionTestSupport.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/generated/system-database.h"
#include "testing/TimeBounds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

using sessiontest::Aborts;
using sessiontest::TInstalacja;

namespace {

// One call to WymaganaWersja fills both numbers, and the flag picks which one is returned.
// FirmaDdl therefore calls this twice with the same keys, once for the version and once for the
// repair level.
int32_t Required(const char* key, const char* repairKey, bool repair)
{
    int32_t version = 0, repairLevel = 0;
    SprawdzenieBazy::WymaganaWersja(QString::fromLatin1(key), QString::fromLatin1(repairKey), version, repairLevel);
    return repair ? repairLevel : version;
}

// The procedure updates the single row to its own value. Nothing changes, but Firebird keeps the
// row locked until the transaction ends, so a second transaction trying the same update runs into
// a conflict. SET TERM is needed because the procedure body contains semicolons of its own.
const char* GlobalLockDdl = R"(
CREATE TABLE BLOKADA_GLOBALNA (ID INTEGER NOT NULL PRIMARY KEY);
INSERT INTO BLOKADA_GLOBALNA VALUES (1);
SET TERM ^ ;
CREATE PROCEDURE LS_LOCK_GLOBAL AS
BEGIN
  UPDATE BLOKADA_GLOBALNA SET ID = ID WHERE ID = 1;
END^
SET TERM ; ^
GRANT ALL ON BLOKADA_GLOBALNA TO PUBLIC;
GRANT EXECUTE ON PROCEDURE LS_LOCK_GLOBAL TO PUBLIC;
)";

// The system database: the lock schema, the version the program requires, users and groups, the
// company list with one user's right to the first company, the configuration tables.
QString SystemDdl()
{
    // The order of the parts matters: the ALTER and UPDATE statements work on the tables WERSJA
    // and UZYTKOWNIK and on users 5 and 7, which the scripts in front must already have made. User
    // 5 lands in group 2 and user 7 in group 1, the administrators. Company 2 is the one with
    // JESTBAZADD set, and company 3, BRAK, is listed although the fixture adds no database for it.
    return locktest::LockDdl(true) + systest::SharedKonfDdl() + QString(R"(
ALTER TABLE WERSJA ADD SUBWERSJA INTEGER, ADD WERSJANAPR INTEGER, ADD DATAOSTARCHIW TIMESTAMP;
UPDATE WERSJA SET NRWERSJI = 155, SUBWERSJA = 0, WERSJANAPR = 0;
ALTER TABLE UZYTKOWNIK ADD ID_GRUPAUZYT INTEGER, ADD LOGIN VARCHAR(20), ADD HASLO VARCHAR(60),
  ADD DATAZMIANYHASLA TIMESTAMP, ADD OSTLOGOWANIE TIMESTAMP, ADD ID_REGULYHASEL INTEGER;
UPDATE UZYTKOWNIK SET ID_GRUPAUZYT = 2, LOGIN = 'anowak' WHERE ID_UZYTKOWNIK = 5;
UPDATE UZYTKOWNIK SET ID_GRUPAUZYT = 1, LOGIN = 'admin' WHERE ID_UZYTKOWNIK = 7;
CREATE TABLE GRUPAUZYT (ID_GRUPAUZYT INTEGER NOT NULL PRIMARY KEY, NAZWAGRUPY VARCHAR(40));
INSERT INTO GRUPAUZYT VALUES (1, 'Administratorzy');
INSERT INTO GRUPAUZYT VALUES (2, 'Księgowość');
CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY, IDENTYFIKATOR VARCHAR(20), OPIS VARCHAR(60),
  ODDZIAL INTEGER, JESTBAZADD SMALLINT, ZMIANA_UZYT SMALLINT);
INSERT INTO FIRMA VALUES (1, 'FIRMA01', 'Pierwsza', 0, 0, 0);
INSERT INTO FIRMA VALUES (2, 'FIRMA02', 'Druga', 0, 1, 0);
INSERT INTO FIRMA VALUES (3, 'BRAK', 'Bez bazy', 0, 0, 0);
CREATE TABLE PRAWODOFIRMY (ID_UZYTKOWNIK INTEGER NOT NULL, ID_FIRMA INTEGER NOT NULL,
  CONSTRAINT PK_PRAWODOFIRMY PRIMARY KEY (ID_UZYTKOWNIK, ID_FIRMA));
INSERT INTO PRAWODOFIRMY VALUES (5, 1);
CREATE TABLE STANOW (ID_STANOW INTEGER NOT NULL PRIMARY KEY, NAZWASTANOWISKA VARCHAR(60), OSTLOGOWANIE TIMESTAMP);
CREATE GENERATOR GEN_STANOW;
SET TERM ^ ;
CREATE PROCEDURE LS_GET_INNE_WERSJE (ID_PROGRAMU INTEGER, NAZWA_WERSJA VARCHAR(100)) RETURNS (INNE_EXISTS INTEGER) AS
BEGIN
  INNE_EXISTS = 0;
  SUSPEND;
END^
CREATE PROCEDURE LS_MARK_BLOKADA_ISLOCKED AS
BEGIN
END^
SET TERM ; ^
GRANT ALL ON GRUPAUZYT TO PUBLIC;
GRANT ALL ON FIRMA TO PUBLIC;
GRANT ALL ON PRAWODOFIRMY TO PUBLIC;
GRANT ALL ON STANOW TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_STANOW TO PUBLIC;
GRANT EXECUTE ON PROCEDURE LS_GET_INNE_WERSJE TO PUBLIC;
GRANT EXECUTE ON PROCEDURE LS_MARK_BLOKADA_ISLOCKED TO PUBLIC;
)");
}

// A company database of the version the program requires, with the per-user program state.
QString FirmaDdl()
{
    // The version and repair level come from the program's own requirement, so a raised
    // requirement does not make the companies of these tests outdated. The path in parameter 552
    // has a blank on each side on purpose: the session is expected to report it trimmed.
    return sessiontest::WersjaDdl(Required("VerBF", "VerBFN", false), 0, Required("VerBF", "VerBFN", true))
           + systest::SharedKonfDdl() + systest::GeneratedTables({"STANPROGUZYT", "DANEFIRMY", "DRUKARKAFISK"}) + GlobalLockDdl + R"(
CREATE GENERATOR GEN_DRUKARKAFISK;
GRANT USAGE ON GENERATOR GEN_DRUKARKAFISK TO PUBLIC;
CREATE TABLE KONFFIRMY (NUMERPARAM INTEGER NOT NULL PRIMARY KEY, WARTOSC VARCHAR(120));
INSERT INTO KONFFIRMY VALUES (552, ' /srv/statystyki ');
CREATE GENERATOR GEN_STANPROGUZYT;
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY);
INSERT INTO UZYTKOWNIK VALUES (5);
INSERT INTO UZYTKOWNIK VALUES (7);
GRANT ALL ON KONFFIRMY TO PUBLIC;
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_STANPROGUZYT TO PUBLIC;
)";
}

// An installation with its system database and two company databases as embedded files.
class DMsystemTest : public ::testing::Test {
protected:
    // The databases already exist here, because members are built before the constructor body.
    // They are registered in the installation first, then the session is created, then it is told
    // where to look; nothing connects yet. EXPECT is used because Google Test's ASSERT macros
    // return from the function and cannot stand in a constructor.
    DMsystemTest()
    {
        tables::AssignTableDefinitionIds();
        EXPECT_TRUE(Instalacja.Add("systemvh.fdb", System));
        EXPECT_TRUE(Instalacja.Add("FIRMA01.fdb", Firma01));
        EXPECT_TRUE(Instalacja.Add("FIRMA02.fdb", Firma02));
        DM = std::make_unique<TDMsystem>();
        DM->SetMiejsceBaz(Miejsce());
    }
    // The session goes first, while the globals it may use still hold their values. Afterwards the
    // user, the lock definition and both cache modes are put back to their starting values, 0 for
    // the system and 2 for companies, because they outlive the fixture and would leak into the
    // next test.
    ~DMsystemTest() override
    {
        DM.reset();
        GlobalIdUzytkownik = 0;
        LockDefRunApp = nullptr;
        vhQuery::SystemCacheMode = 0;
        vhQuery::CompanyCacheMode = 2;
    }
    // Describes a local folder: no server flag, no host, and files found as the name plus ".fdb",
    // so company FIRMA01 is looked for as FIRMA01.fdb. The lost-connection test passes true and an
    // address instead to go through a server.
    TDMsystem::TMiejsceBaz Miejsce() const { return {false, QString(), 0, Instalacja.Folder(), ".fdb"}; }
    // Reads the lock table through the temporary database rather than the session, so it shows
    // what the session has really stored. Rows come in the order of their ids, fields joined by a
    // bar, and a null company reads as 0: a system lock looks like "1000|-2|name|0".
    QStringList Blokady() const
    {
        return locktest::Rows(System, "SELECT OPERACJA, ID_OBIEKTU, NAZWAOBIEKTU, COALESCE(ID_FIRMA, 0) FROM BLOKADA "
                                      "ORDER BY ID_BLOKADA");
    }

    // No test may stop at a window: what is not checked is still collected.
    vhdbtest::TMessageCapture Komunikaty;
    // C++ destroys members in reverse order of declaration, so the databases and the installation
    // stand before DM in order to outlive it. Keep DM last.
    vhtest::TempFirebirdDatabase System{SystemDdl()};
    // Both companies start from the same script; a test that needs them to differ changes one of
    // them itself.
    vhtest::TempFirebirdDatabase Firma01{FirmaDdl()};
    vhtest::TempFirebirdDatabase Firma02{FirmaDdl()};
    TInstalacja Instalacja;
    std::unique_ptr<TDMsystem> DM;
};

} // namespace

// Covers the state before any connection: the components are published through the global
// pointers, no run lock is held (-1), and the callback for a lost connection is already installed.
TEST_F(DMsystemTest, CreationMakesTheComponentsTheFrameworkDefaults)
{
    EXPECT_EQ(DMsystem, DM.get());
    EXPECT_EQ(GlobalSystemDatabase, DM->SystemDatabase());
    EXPECT_EQ(GlobalSystemTransaction, DM->SystemTransaction());
    EXPECT_EQ(GlobalFirmaDatabase, DM->FirmaDatabase());
    EXPECT_EQ(GlobalFirmaTransaction, DM->FirmaTransaction());
    EXPECT_EQ(DM->SystemTransaction()->DefaultDatabase(), DM->SystemDatabase());
    EXPECT_EQ(DM->FirmaTransaction()->DefaultDatabase(), DM->FirmaDatabase());
    EXPECT_EQ(DM->SystemTransaction()->DefaultAction(), TFbTransactionAction::Rollback);
    EXPECT_EQ(DM->lDokRunAppSystem(), -1);
    EXPECT_EQ(DM->lDokRunAppFirma(), -1);
    EXPECT_TRUE(DM->NeedConectToFirma);
    EXPECT_FALSE(DM->SkipCheckVersion());
    EXPECT_FALSE(DM->SQLMonitor.Active());
    EXPECT_FALSE(DM->SystemDatabaseConnected());
    EXPECT_NE(DM->StanProgUzyt(), nullptr);
    EXPECT_TRUE(GetDbDisconnectCallback());
    // Destroying the session must also clear the globals, otherwise later code would reach freed
    // components. The fixture's own reset then finds an empty pointer and does nothing.
    DM.reset();
    EXPECT_EQ(DMsystem, nullptr);
    EXPECT_EQ(GlobalSystemDatabase, nullptr);
    EXPECT_EQ(GlobalFirmaTransaction, nullptr);
}

// Follows one system session through connecting, reconnecting and disconnecting, and checks which
// objects are built, kept or dropped at each step.
TEST_F(DMsystemTest, SystemConnectBuildsTheSessionOfTheSystemDatabase)
{
    // The row is added after the database was registered in the installation, and the session
    // still has to see it, so both must refer to the same database. The blanks around the 3 check
    // that the value is trimmed before it is read as a number.
    System.Execute("INSERT INTO KONFPROGR VALUES (25, ' 3 ');");
    // Set before connecting, because the lock list and the operation register built by
    // SystemConnect are expected to carry this user.
    GlobalIdUzytkownik = 5;
    vhdbtest::TMessageCapture messages;
    DM->SystemConnect();
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join("|").toStdString();
    ASSERT_TRUE(DM->SystemDatabaseConnected());
    EXPECT_TRUE(DM->SystemDatabase()->UseMinBuffers());
    EXPECT_EQ(TrybCacheSystemu, 3);
    // The mode is the database layer's: its cached queries follow it.
    EXPECT_EQ(vhQuery::SystemCacheMode, 3);
    EXPECT_NE(DM->BlokadaSystemGlobal(), nullptr);
    ASSERT_NE(DM->ListaBlokadSystem(), nullptr);
    EXPECT_EQ(DM->ListaBlokadSystem()->Database(), DM->SystemDatabase());
    EXPECT_EQ(DM->ListaBlokadSystem()->Id_Uzytkownik(), 5);
    EXPECT_EQ(DM->ListaBlokadSystem()->Id_Firma(), 0);
    ASSERT_NE(DM->RejSystemOp(), nullptr);
    EXPECT_EQ(DM->RejSystemOp()->Database(), DM->SystemDatabase());
    EXPECT_EQ(DM->RejSystemOp()->Id_Uzytkownik(), 5);
    ASSERT_NE(DM->ZG_Quzytkownik(), nullptr);
    // The script stores this login in lower case, while the search passes it in capitals.
    ASSERT_TRUE(DM->ZG_Quzytkownik()->FindUser("ADMIN"));
    ASSERT_NE(DM->ZG_QGrupaUzyt(), nullptr);
    EXPECT_TRUE(DM->ZG_QGrupaUzyt()->vhOpen(QString()));
    EXPECT_EQ(DM->ZG_QGrupaUzyt()->RecordCount(), 2);
    EXPECT_FALSE(DM->BazaNaSieci());
    // A TDateTime counts in days, so 1.0 / 24 is one hour. The database clock may differ from the
    // local one by less than that.
    EXPECT_LT(std::abs(double(DM->GetDataTimeBazy()) - double(TDateTime::Now())), 1.0 / 24);

    // Connecting again reconnects and keeps the user queries.
    TQUzytkownik* users = DM->ZG_Quzytkownik();
    // Text that is not a number must give cache mode 0. The old mode was 3, so the 0 also proves
    // that the parameter is read again on the second connection.
    System.Execute("UPDATE KONFPROGR SET WARTOSC = 'x' WHERE NUMERPARAM = 25;");
    DM->SystemConnect();
    // The same pointer must come back, so code that kept the user query from the first connection
    // can go on using it after a reconnect.
    EXPECT_EQ(DM->ZG_Quzytkownik(), users);
    EXPECT_EQ(TrybCacheSystemu, 0);
    DM->SystemDisConnect();
    EXPECT_FALSE(DM->SystemDatabaseConnected());
    EXPECT_EQ(DM->ListaBlokadSystem(), nullptr);
    EXPECT_EQ(DM->BlokadaSystemGlobal(), nullptr);
}

// Each refusal must abort with its exact message. The cases differ from the accepted schema by one
// statement each, so nothing else can be the cause of the refusal.
TEST_F(DMsystemTest, SystemConnectRefusals)
{
    struct Case {
        const char* ddl;
        QString text;
    } cases[] = {
        {"UPDATE WERSJA SET NRWERSJI = 156;",
         "Wersja systemowej bazy danych jest wyższa niż wymagana przez program.\r\rWersja aktualna = 156\rWersja "
         "wymagana = 155\r\rUruchamianie programu nie jest możliwe."},
        {"SET TERM ^ ;\nCREATE FUNCTION GETVER RETURNS VARCHAR(20) AS BEGIN RETURN '2'; END^\nSET TERM ; ^\n"
         "GRANT EXECUTE ON FUNCTION GETVER TO PUBLIC;",
         "Wersja biblioteki funkcji serwera nie jest zgodna z wersją wymaganą przez program.\r\rWersja aktualna = "
         "2.0.0.0\rWersja wymagana = 1.0.0.0\r\rUruchamianie programu nie jest możliwe."},
    };
    for (const Case& c : cases) {
        // The extra statement is appended, so it runs after the script has set version 155 and has
        // the last word.
        const vhtest::TempFirebirdDatabase system(SystemDdl() + c.ddl);
        const TInstalacja instalacja;
        ASSERT_TRUE(instalacja.Add("systemvh.fdb", system));
        DM->SetMiejsceBaz(TDMsystem::TMiejsceBaz{false, QString(), 0, instalacja.Folder(), ".fdb"});
        // A fresh capture in each round keeps the texts of one case out of the next.
        vhdbtest::TMessageCapture messages;
        EXPECT_TRUE(Aborts([&] { DM->SystemConnect(); }));
        EXPECT_EQ(messages.Texts, QStringList{c.text});
        // The connection is left as far as it got.
        EXPECT_TRUE(DM->SystemDatabaseConnected());
        // The refused connection is still open, and the database and installation of this round
        // are destroyed at the end of the loop body, so the session has to let go of them first.
        DM->SystemDisConnect();
    }

    // A folder without systemvh.fdb: here the connection itself fails. Two messages come, the
    // error and then the hint about the configuration program. Only the start of the first is
    // compared, because the rest is the reason reported for the failed connection.
    const TInstalacja empty;
    DM->SetMiejsceBaz(TDMsystem::TMiejsceBaz{false, QString(), 0, empty.Folder(), ".fdb"});
    vhdbtest::TMessageCapture messages;
    EXPECT_TRUE(Aborts([&] { DM->SystemConnect(); }));
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_TRUE(messages.Texts[0].startsWith("Błąd podczas łączenia z bazą danych.\r"));
    EXPECT_EQ(messages.Texts[1], "W celu konfiguracji połączenia z bazą danych uruchom program \"Tessarin\"");
}

// A second connection plays the other workstation and holds the global lock while the session
// tries to connect.
TEST_F(DMsystemTest, AGlobalLockOfAnotherWorkstationKeepsTheProgramOut)
{
    TvhDatabase other;
    vhdbtest::ConnectEmbedded(other, System);
    // Declared after the connection it works on, so it is destroyed before it. The lock has to be
    // taken before SystemConnect and held until the refusal has been checked.
    TGlobalDatabaseLock lock;
    lock.SetDatabase(&other);
    ASSERT_TRUE(lock.Lock(QString()));
    vhdbtest::TMessageCapture messages;
    EXPECT_TRUE(Aborts([&] { DM->SystemConnect(); }));
    EXPECT_EQ(messages.Texts,
              QStringList{"Wykryto ogólną blokadę. Możliwość wejścia do bazy danych została zablokowana."});
    lock.UnLock();
}

// Opens company 1 as user 5 and checks that the session takes over the company's settings, locks,
// register and saved program state, and that closing writes the state back.
TEST_F(DMsystemTest, FirmaConnectBuildsTheCompanySession)
{
    DM->SystemConnect();
    GlobalIdUzytkownik = 5;
    Firma01.Execute("INSERT INTO STANPROGUZYT (ID_STANPROGUZYT, ID_UZYTKOWNIK, ID_MAGAZYN) VALUES (1, 5, 4);");
    // The user has to be known before the company is opened, because FirmaConnect loads that
    // user's row from STANPROGUZYT. This is where warehouse 4 in the check further down comes
    // from.
    DM->StanProgUzyt()->SetID_Uzytkownik(5);
    vhdbtest::TMessageCapture messages;
    // The first flag asks for the version check; the test of the refused company passes false
    // there to get in with an outdated database.
    ASSERT_TRUE(DM->FirmaConnect("FIRMA01", true, true, false, true, true));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join("|").toStdString();
    EXPECT_TRUE(DM->FirmaConnected());
    EXPECT_TRUE(DM->FirmaDatabaseConnected());
    // The script stores this path with a blank on both sides, and it must arrive trimmed here and
    // in the query layer's StatsFolder.
    EXPECT_EQ(FolderStatystykZapytan, "/srv/statystyki");
    EXPECT_FALSE(StatystykiZapytanWlaczone);
    EXPECT_EQ(TrybCacheFirmy, 2);
    EXPECT_EQ(vhQuery::CompanyCacheMode, 2);
    EXPECT_EQ(vhQuery::StatsFolder, "/srv/statystyki");
    ASSERT_NE(DM->ListaBlokadFirma(), nullptr);
    EXPECT_EQ(DM->ListaBlokadFirma()->Id_Firma(), 1);
    // The company's list works on the same lock list as the system's, which is why locks of both
    // kinds end up in the system database and why closing the system must release the company's
    // locks too.
    EXPECT_EQ(DM->ListaBlokadFirma()->LockList(), DM->ListaBlokadSystem()->LockList());
    ASSERT_NE(DM->RejFirmaOp(), nullptr);
    EXPECT_EQ(DM->RejFirmaOp()->Database(), DM->FirmaDatabase());
    EXPECT_NE(DM->BlokadaFirmaGlobal(), nullptr);
    EXPECT_EQ(DM->StanProgUzyt()->ID_Magazyn(), 4);

    // Disconnecting saves the program state.
    DM->StanProgUzyt()->SetID_Magazyn(6);
    DM->FirmaDisConnect();
    EXPECT_FALSE(DM->FirmaDatabaseConnected());
    EXPECT_EQ(DM->ListaBlokadFirma(), nullptr);
    // Exactly one row with the new value shows that the state was updated in place and not
    // inserted a second time.
    EXPECT_EQ(locktest::Rows(Firma01, "SELECT ID_MAGAZYN FROM STANPROGUZYT"), QStringList{"6"});
    // The system side stays.
    EXPECT_TRUE(DM->SystemDatabaseConnected());
}

// Two ways of ending up without a company database: one counts as success and one as failure.
TEST_F(DMsystemTest, FirmaConnectWithoutACompanyProgramOrDatabase)
{
    DM->SystemConnect();
    // With this flag off FirmaConnect returns true without opening anything, so its result alone
    // does not prove that a company database is connected.
    DM->NeedConectToFirma = false;
    EXPECT_TRUE(DM->FirmaConnect("FIRMA01", true, true, false, true, true));
    EXPECT_FALSE(DM->FirmaDatabaseConnected());
    DM->NeedConectToFirma = true;

    vhdbtest::TMessageCapture messages;
    // BRAK is in the company list but has no file in the installation folder. A missing database
    // gives a message and false, whereas a wrong version aborts.
    EXPECT_FALSE(DM->FirmaConnect("BRAK", true, true, false, true, true));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith("Błąd połączenia z bazą danych firmy \"BRAK\" o treści: \r\r"))
        << messages.Texts[0].toStdString();
    // The text must be longer than its fixed beginning, which means the reason for the failure has
    // to follow it.
    EXPECT_GT(messages.Texts[0].size(), QString("Błąd połączenia z bazą danych firmy \"BRAK\" o treści: \r\r").size());
    EXPECT_FALSE(DM->FirmaConnected());
}

// An abort from FirmaConnect must not leave a half-open company behind: the database, the
// connected flag and the global lock all have to be gone when the caller sees it.
TEST_F(DMsystemTest, ARefusedCompanyIsDisconnectedBeforeTheAbortGoesOn)
{
    DM->SystemConnect();
    // One below the required version is enough for a refusal. The change stays in the database, so
    // the last connection of this test succeeds only because the version check is switched off.
    Firma01.Execute("UPDATE WERSJA SET NRWERSJI = NRWERSJI - 1;");
    vhdbtest::TMessageCapture messages;
    EXPECT_TRUE(Aborts([&] { DM->FirmaConnect("FIRMA01", true, true, false, true, true); }));
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith("Wersja bazy danych firmy \"FIRMA01\" nie jest zgodna"));
    EXPECT_FALSE(DM->FirmaDatabaseConnected());
    EXPECT_FALSE(DM->FirmaConnected());
    EXPECT_EQ(DM->BlokadaFirmaGlobal(), nullptr);
    // Without the version check the same company connects.
    EXPECT_TRUE(DM->FirmaConnect("FIRMA01", false, true, false, true, true));
}

// Company 1 is opened first so that the later refusals have something to lose: both must happen
// before the current company is closed.
TEST_F(DMsystemTest, SetFirmaChecksTheListAndTheRight)
{
    DM->SystemConnect();
    // This user has a single row in PRAWODOFIRMY, for company 1, so company 2 exists in the list
    // but may not be entered.
    GlobalIdUzytkownik = 5;
    ASSERT_TRUE(DM->SetFirma(1, true, true));
    EXPECT_TRUE(DM->FirmaConnected());
    {
        vhdbtest::TMessageCapture messages;
        EXPECT_FALSE(DM->SetFirma(99, true, true));
        EXPECT_EQ(messages.Texts, QStringList{"Nie znaleziono firmy w spisie."});
        // The current company stays connected.
        EXPECT_TRUE(DM->FirmaConnected());
        EXPECT_TRUE(DM->FirmaDatabaseConnected());
    }
    {
        vhdbtest::TMessageCapture messages;
        EXPECT_FALSE(DM->SetFirma(2, true, true));
        EXPECT_EQ(messages.Texts, QStringList{"Firma : \"FIRMA02\""});
        EXPECT_TRUE(DM->FirmaConnected());
        // With the last argument false the refusal is silent. The count stays at 1, which is the
        // message left from the SetFirma call above.
        EXPECT_FALSE(DM->JestPrawoDoFirmy(2, "FIRMA02", false));
        EXPECT_EQ(messages.Texts.size(), 1);
    }
}

// Switches to company 2 as user 7, who has no row in PRAWODOFIRMY and gets in by being in the
// administrators' group. It then checks who is told about the switch: the configuration, the hooks
// and a monitoring client.
TEST_F(DMsystemTest, TheConfigurationLearnsTheCompanyAndAnAdministratorNeedsNoRight)
{
    DM->SystemConnect();
    TKonfig konfig;
    GlobalIdUzytkownik = 7;
    konfig.SetAktUser(7);
    ASSERT_TRUE(konfig.AktUserAdmin());
    EXPECT_TRUE(DM->JestPrawoDoFirmy(2, "FIRMA02", true));
    // The layers above follow the company through the session's hooks.
    QStringList followed;
    PoUstawieniuFirmyHandler = [&followed](const QString& ident) { followed << ident; };
    PrzedRozlaczeniemFirmyHandler = [&followed] { followed << QStringLiteral("-"); };
    // The handlers are global and hold a reference to a local list. The guard clears them even
    // when an ASSERT leaves early; otherwise the fixture, which closes the session after this
    // function has ended, could call them with the list already gone. It is declared after the
    // list so that it runs first.
    const TFinally hakiZPowrotem([] {
        PoUstawieniuFirmyHandler = nullptr;
        PrzedRozlaczeniemFirmyHandler = nullptr;
    });
    ASSERT_TRUE(DM->SetFirma(2, true, true));
    EXPECT_EQ(followed, QStringList{QStringLiteral("FIRMA02")});
    EXPECT_EQ(konfig.AktFirma(), 2);
    EXPECT_EQ(konfig.AktFirmaIdent(), "FIRMA02");
    EXPECT_EQ(konfig.AktFirmaOpis(), "Druga");
    // This is the JESTBAZADD column, which the script sets to 1 for company 2 alone.
    EXPECT_TRUE(konfig.AktFirmaMaBazeDokZew());
    EXPECT_EQ(DM->UserName(), konfig.AktUserName());

    // The live monitor greets its client with the open company.
    TLMKMUstawienia settings;
    settings.Wlaczony = true;
    // Port 0 lets the operating system choose a free port, so parallel runs do not collide. The
    // real number becomes known only once the monitor is listening, hence the wait below until
    // Port() is no longer 0.
    settings.Port = 0;
    settings.NazwaKlienta = "MonitorSQL";
    TLMKMonitor monitor(settings, &DM->SQLMonitor);
    monitor.Start(true);
    QElapsedTimer elapsed;
    elapsed.start();
    while (monitor.Protocol()->Port() == 0 && elapsed.elapsed() < vhtest::EventWaitMs)
        QThread::msleep(5);
    QTcpSocket client;
    client.connectToHost("127.0.0.1", monitor.Protocol()->Port());
    ASSERT_TRUE(client.waitForConnected(vhtest::EventWaitMs));
    // A message starts with eight bytes, two little-endian integers for the code and the length.
    // The login has code 0, so only the length at offset 4 is filled in: 10, the number of
    // characters in "MonitorSQL", which follows as the body.
    QByteArray login(8, '\0');
    qToLittleEndian<int32_t>(10, login.data() + 4);
    client.write(login + "MonitorSQL");
    QByteArray received;
    // TCP may deliver the greeting in pieces, so the bytes are collected until the text appears.
    // The loop also ends when nothing arrives within the time limit, and the check below then
    // fails with what was received.
    while (!received.contains("DataBase - FIRMA02") && client.waitForReadyRead(vhtest::EventWaitMs))
        received += client.readAll();
    EXPECT_TRUE(received.contains("DataBase - FIRMA02")) << received.toStdString();
    DM->FirmaDisConnect();
    EXPECT_EQ(followed, (QStringList{QStringLiteral("FIRMA02"), QStringLiteral("-")}));
}

// There is no SystemConnect here on purpose: filling the list has to open the system database by
// itself.
TEST_F(DMsystemTest, FillComboFirmListsTheCompanies)
{
    QComboBox combo;
    // A leftover entry that must disappear: the count of three below holds only if the box is
    // emptied first.
    combo.addItem("stary", 0);
    DM->FillComboFirm(&combo, QString());
    EXPECT_TRUE(DM->SystemDatabaseConnected());
    QStringList texts;
    QList<int> ids;
    for (int i = 0; i < combo.count(); ++i) {
        texts << combo.itemText(i);
        ids << combo.itemData(i).toInt();
    }
    EXPECT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.contains("FIRMA01") && texts.contains("FIRMA02") && texts.contains("BRAK"));
    EXPECT_EQ(ids[texts.indexOf("FIRMA02")], 2);
    EXPECT_EQ(combo.currentIndex(), 0);

    // The text is used as a condition on the company table, which leaves companies 2 and 3. BRAK
    // with id 3 comes before FIRMA02 with id 2, so the order follows the identifier and not the
    // id.
    DM->FillComboFirm(&combo, "ID_FIRMA > 1");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "BRAK");
    EXPECT_EQ(combo.itemData(0).toInt(), 3);
    EXPECT_EQ(combo.itemText(1), "FIRMA02");
}

// Follows the run lock through its life: none without a definition, one row for the system, a
// second for the company, and each released by its own disconnect or together by closing the
// system. An id of -1 means that no lock is held.
TEST_F(DMsystemTest, RunApplicationLocksAnnounceTheProgramInEachDatabase)
{
    // Makes -2 the program's id for the length of this test; it comes back as the second field of
    // the lock rows.
    const sessiontest::TProgramScope program(-2);
    TLockDef runApp(1000, {1000}, "Uruchomienie programu", false, ldtActiveTransaction, false);
    DM->SystemConnect();
    // Without a definition nothing is taken and nothing refused.
    DM->TryAddRunAppSystemLock();
    EXPECT_EQ(DM->lDokRunAppSystem(), -1);
    EXPECT_TRUE(Blokady().isEmpty());

    LockDefRunApp = &runApp;
    DM->TryAddRunAppSystemLock();
    EXPECT_GT(DM->lDokRunAppSystem(), 0);
    const int32_t id = DM->lDokRunAppSystem();
    // The lock is already held, so enabling it again must keep the same id and add no second row.
    DM->EnableSystemBlokadaRunApp();
    EXPECT_EQ(DM->lDokRunAppSystem(), id);
    const QString nazwa = ProgramInfo::NazwaWersjiProgramu();
    EXPECT_EQ(Blokady(), QStringList{"1000|-2|" + nazwa + "|0"});

    // Nothing asks for the company lock explicitly: FirmaConnect takes it because LockDefRunApp is
    // set. Its row differs from the system's only in the last field, the company id 1.
    ASSERT_TRUE(DM->FirmaConnect("FIRMA01", true, true, false, true, true));
    EXPECT_GT(DM->lDokRunAppFirma(), 0);
    EXPECT_EQ(Blokady(), (QStringList{"1000|-2|" + nazwa + "|0", "1000|-2|" + nazwa + "|1"}));
    DM->FirmaDisConnect();
    EXPECT_EQ(DM->lDokRunAppFirma(), -1);
    EXPECT_EQ(Blokady(), QStringList{"1000|-2|" + nazwa + "|0"});

    DM->DisableSystemBlokadaRunApp();
    EXPECT_EQ(DM->lDokRunAppSystem(), -1);
    // Releasing a lock that is no longer held must do nothing, so the call is repeated.
    DM->DisableSystemBlokadaRunApp();
    EXPECT_TRUE(Blokady().isEmpty());

    // Disconnecting the system releases the company's lock with the list that holds it.
    DM->TryAddRunAppSystemLock();
    ASSERT_TRUE(DM->FirmaConnect("FIRMA01", true, true, false, true, true));
    EXPECT_EQ(Blokady().size(), 2);
    // The company is still open here, so this one call must remove both rows and the company's
    // lock list.
    DM->SystemDisConnect();
    EXPECT_TRUE(Blokady().isEmpty());
    EXPECT_EQ(DM->ListaBlokadFirma(), nullptr);
}

// A monitoring client over TCP: it logs in, switches the monitor and reads the text messages,
// acknowledging each; a skipped line counts as an empty text.
class TKlientMonitora {
public:
    // A constructor cannot return a result, so success is kept in Connected, which the caller must
    // check before using the client.
    explicit TKlientMonitora(uint16_t port)
    {
        FSocket.connectToHost("127.0.0.1", port);
        Connected = FSocket.waitForConnected(vhtest::EventWaitMs);
    }
    // Sends four bytes, lowest first, whatever the byte order of the machine. No event loop runs
    // in these tests, so the wait is what actually pushes the bytes out.
    void SendInt(int32_t value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        FSocket.write(bytes, 4);
        FSocket.waitForBytesWritten(vhtest::EventWaitMs);
    }
    // Code 0, the length of the name and then the name itself: for "MonitorSQL" the integers 0 and
    // 10 and ten bytes.
    void Login(const QByteArray& name)
    {
        SendInt(0);
        SendInt(int32_t(name.size()));
        FSocket.write(name);
    }
    // At most count texts; fewer when nothing more comes within waitMs.
    QStringList Texts(int count, int waitMs = vhtest::EventWaitMs)
    {
        QStringList result;
        while (result.size() < count) {
            // Both header integers must be there before they are read. On a timeout the texts
            // collected so far are returned, so a caller sees a short list and not an error.
            while (FSocket.bytesAvailable() < 8)
                if (!FSocket.waitForReadyRead(waitMs))
                    return result;
            char head[8];
            FSocket.read(head, sizeof head);
            const int32_t code = qFromLittleEndian<int32_t>(head);
            const int32_t length = qFromLittleEndian<int32_t>(head + 4);
            // Only code 6 carries a text. Anything else is noted as an empty string, is not
            // acknowledged and must have no body, because the next bytes are taken as a new
            // header.
            if (code != 6) {
                result << QString();
                continue;
            }
            while (FSocket.bytesAvailable() < length)
                if (!FSocket.waitForReadyRead(waitMs))
                    return result;
            // Latin-1 maps each byte to the character of the same number, so the test sees the raw
            // bytes: an "ą" sent in the Windows-1250 code page shows up as the character B9.
            result << QString::fromLatin1(FSocket.read(length));
            // The acknowledgement is a message without a body: code 9 and length 0.
            SendInt(9);
            SendInt(0);
        }
        return result;
    }

    bool Connected = false;

private:
    QTcpSocket FSocket;
};

// Calls the statement hook directly with fixed times, so the header lines can be compared exactly.
// The client has not switched monitoring on, which shows that the hook itself does not depend on
// that switch.
TEST_F(DMsystemTest, TheStatementHookSendsAHeaderBeforeEachStatement)
{
    TLMKMUstawienia settings;
    settings.Wlaczony = true;
    settings.Port = 0;
    settings.NazwaKlienta = "MonitorSQL";
    TLMKMonitor monitor(settings, &DM->SQLMonitor);
    monitor.Start(true);
    // The pointer refers to a local object and has to be cleared before the function ends; this is
    // done as soon as the texts have been read.
    GlobalLMKMonitor = &monitor;
    QElapsedTimer elapsed;
    elapsed.start();
    while (monitor.Protocol()->Port() == 0 && elapsed.elapsed() < vhtest::EventWaitMs)
        QThread::msleep(5);
    TKlientMonitora client(monitor.Protocol()->Port());
    ASSERT_TRUE(client.Connected);
    client.Login("MonitorSQL");
    // The greeting is four messages: a skipped line, the login answer, the program version and the
    // open company, whose name is empty because none is connected. Reading them here makes the
    // next call start at the first statement.
    EXPECT_EQ(client.Texts(4), (QStringList{QString(), "LOGIN OK", "Lumerak ver. " + ProgramInfo::WersjaProgramuTekst(),
                                     "DataBase - "}));

    // With no earlier statement to measure from, the first delta shows the time of day,
    // 10:00:00:000. The last statement comes 1.25 seconds later and shows 00:00:01:250.
    const TDateTime first = TDateTime::EncodeDate(2026, 12, 12) + TDateTime::EncodeTime(10, 0, 0, 0);
    DM->SQLMonitorSQL("\r\n[Application: x]\nSELECT 1", first);
    // A text that does not begin with a new bracketed line continues the previous statement: it is
    // sent without a header and does not raise the statement number. That gives 6 + 1 + 6 = 13
    // texts and a final number of 2.
    DM->SQLMonitorSQL("ciąg dalszy", first);
    DM->SQLMonitorSQL("\r\n[A]", first + TDateTime::EncodeTime(0, 0, 1, 250));
    // Thirteen texts; a fourteenth, which must not come, is waited for a while.
    const QStringList got = client.Texts(14, 3000);
    GlobalLMKMonitor = nullptr;
    EXPECT_EQ(got.mid(0, 7), (QStringList{QString(), QString(83, u'*'), "(0)", "Time - 2026-12-12 10:00:00:000",
                                          "Delta time - 10:00:00:000", "\r\n[Application: x]\nSELECT 1",
                                          QString::fromLatin1("ci\xb9g dalszy")}));
    EXPECT_EQ(got.mid(7), (QStringList{QString(), QString(83, u'*'), "(1)", "Time - 2026-12-12 10:00:01:250",
                                       "Delta time - 00:00:01:250", "\r\n[A]"}));
    EXPECT_EQ(DM->SQLEventNumber(), 2);
}

// Covers the whole path from a statement run in the database layer to the client's socket, and
// checks that it opens and closes with the client's switch.
TEST_F(DMsystemTest, TheDatabaseLayerFeedsItsStatementsToTheMonitorWhileTheClientWantsThem)
{
    DM->SystemConnect();
    ASSERT_TRUE(DM->SystemDatabaseConnected());
    TLMKMUstawienia settings;
    settings.Wlaczony = true;
    settings.Port = 0;
    settings.NazwaKlienta = "MonitorSQL";
    TLMKMonitor monitor(settings, &DM->SQLMonitor);
    monitor.Start(true);
    GlobalLMKMonitor = &monitor;
    // Clears the global pointer even when an ASSERT leaves early. It is declared after the
    // monitor, so it runs before the monitor is destroyed.
    const TFinally end([] { GlobalLMKMonitor = nullptr; });
    QElapsedTimer elapsed;
    elapsed.start();
    while (monitor.Protocol()->Port() == 0 && elapsed.elapsed() < vhtest::EventWaitMs)
        QThread::msleep(5);
    TKlientMonitora client(monitor.Protocol()->Port());
    ASSERT_TRUE(client.Connected);
    client.Login("MonitorSQL");
    ASSERT_EQ(client.Texts(4).size(), 4);

    TvhSQL sql;
    sql.SetDatabase(DM->SystemDatabase());
    sql.SetTransaction(DM->SystemTransaction());
    sql.SetSQL("SELECT COUNT(*) FROM FIRMA");
    // Execution only: preparations are not wanted.
    client.SendInt(4);
    client.SendInt(2);
    EXPECT_EQ(client.Texts(1), QStringList{"MONITOR ON"});
    // The answer to the client does not prove that the flag is already visible in this thread, and
    // a statement run too early would be missing from the count. The timer has been running since
    // the port was awaited, hence the doubled limit.
    while (!DM->SQLMonitor.Active() && elapsed.elapsed() < 2 * vhtest::EventWaitMs)
        QThread::msleep(5);
    // Prepared while monitoring is on, yet the first text expected below is the execution, so a
    // preparation that got through would shift all the positions.
    ASSERT_TRUE(sql.vhPrepare(QString()));
    ASSERT_TRUE(sql.vhExecQuery(QString()));
    sql.Close();
    systemdb::TQfirma firmy;
    firmy.SetDatabase(DM->SystemDatabase());
    firmy.SetTransaction(DM->SystemTransaction());
    // The two lines are expected in the monitor joined by a line feed, under the name TvhQuery and
    // not TQfirma.
    firmy.SetSQL({"SELECT * FROM FIRMA", "ORDER BY ID_FIRMA"});
    ASSERT_TRUE(firmy.vhOpen(QString()));
    firmy.vhClose(QString());
    TvhStoredProc procedure;
    procedure.SetDatabase(DM->SystemDatabase());
    procedure.SetTransaction(DM->SystemTransaction());
    procedure.SetStoredProcName("LS_MARK_BLOKADA_ISLOCKED");
    ASSERT_TRUE(procedure.vhExecProc(QString()));

    // Three statements at six texts each: a skipped line, the row of stars, the number, the time,
    // the delta and the statement. The numbers are therefore at positions 2, 8 and 14 and the
    // statements at 5, 11 and 17.
    const QStringList got = client.Texts(18);
    ASSERT_EQ(got.size(), 18);
    const QString application = "\r\n[Application: " + QCoreApplication::applicationName() + "]\r\n";
    EXPECT_EQ(got.mid(0, 3), (QStringList{QString(), QString(83, u'*'), "(0)"}));
    EXPECT_TRUE(got[3].startsWith("Time - ")) << got[3].toStdString();
    EXPECT_TRUE(got[4].startsWith("Delta time - ")) << got[4].toStdString();
    EXPECT_EQ(got[5], application + "TvhSQL: [Execute] SELECT COUNT(*) FROM FIRMA");
    EXPECT_EQ(got[8], "(1)");
    EXPECT_EQ(got[11], application + "TvhQuery: [Execute] SELECT * FROM FIRMA\nORDER BY ID_FIRMA");
    EXPECT_EQ(got[14], "(2)");
    EXPECT_EQ(got[17], application + "LS_MARK_BLOKADA_ISLOCKED: [Execute] EXECUTE PROCEDURE \"LS_MARK_BLOKADA_ISLOCKED\"");

    // Switched off, the statements stay with the program.
    client.SendInt(5);
    client.SendInt(0);
    EXPECT_EQ(client.Texts(1), QStringList{"MONITOR OFF"});
    // The same timer is still running, so the limit grows again. The next statement may run only
    // after the flag has dropped, or it could still be sent.
    while (DM->SQLMonitor.Active() && elapsed.elapsed() < 3 * vhtest::EventWaitMs)
        QThread::msleep(5);
    ASSERT_TRUE(sql.vhExecQuery(QString()));
    sql.Close();
    // Silence is the expected result, so a short wait is used in place of the full limit. The
    // statement number staying at 3 confirms it on the program's side.
    EXPECT_TRUE(client.Texts(1, 300).isEmpty());
    EXPECT_EQ(DM->SQLEventNumber(), 3);
}

TEST_F(DMsystemTest, TheBrowseTransactionsCarryTheirTags)
{
    EXPECT_EQ(DM->SystemTransaction()->Tag(), 10004);
    EXPECT_EQ(DM->FirmaTransaction()->Tag(), 10005);
}

// The attachment is killed through the monitoring tables; the statement that follows fails with the
// server's "connection shutdown", which the program hands to its lost-connection handler.
TEST(DMsystemLostConnection, TheProgramEndsAsAFailureAfterItsMessage)
{
    // In this style Google Test starts the program anew for the child process and runs this test
    // again up to the EXPECT_EXIT statement, so the child does not inherit threads in an unknown
    // state. The child therefore has a database and an installation of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VH_FIREBIRD_SERVER_DATABASE(system, SystemDdl());
    const TInstalacja instalacja(system.get());
    ASSERT_TRUE(instalacja.Add("systemvh.fdb", *system));
    // The child must end with code 1 and print the message followed by "second returned". If the
    // lost connection went unnoticed, it would reach the end of the block and leave with code 0,
    // which fails the check.
    EXPECT_EXIT(
        {
            TMessageRedirect redirect;
            redirect.Active = true;
            // A second report while the message is open returns at once. The program ends at once after its
            // message, without unwinding: this child's own installation goes with the message.
            redirect.TextReceiver = [&instalacja](const QString& text) {
                // The expected text is searched for in the child's standard error output, so the
                // message is written there instead of being shown.
                fprintf(stderr, "%s\n", text.toUtf8().constData());
                instalacja.Remove();
                // Reports a second lost connection while the first is still being handled. If the
                // handler started over instead of returning, the line after this one would not be
                // printed in the expected place.
                GetDbDisconnectCallback()(Exception("drugi raz"));
                fprintf(stderr, "second returned\n");
            };
            MessageRedirect = &redirect;
            SetDbDisconnectCallback(nullptr);
            tables::AssignTableDefinitionIds();
            TDMsystem dm;
            dm.SetMiejsceBaz(TDMsystem::TMiejsceBaz{true, "127.0.0.1", 0, instalacja.Folder(), ".fdb"});
            dm.SystemConnect();
            const int64_t own =
                dm.SystemTransaction()->PodajzQuery("CURRENT_CONNECTION", "RDB$DATABASE", QString()).AsInt64();
            dm.SystemTransaction()->vhCommit(QString());
            TvhDatabase admin;
            vhdbtest::Locate(admin, *system, "127.0.0.1");
            admin.SetConnected(true);
            TvhTransaction killer;
            killer.SetDefaultDatabase(&admin);
            killer.vhBeginTrans(QString());
            killer.WykonajSQL("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + QString::number(own));
            killer.vhCommit(QString());
            dm.GetDataTimeBazy();
            fprintf(stderr, "still running\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "Wykryto rozłączenie z bazą danych. Program zostanie wyłączony awaryjnie!\nsecond returned");
}

namespace {

// Rights as the rights services will answer them: a table of granted windows and the current rows.
class TPrawaTestowe : public IPrawaSesji {
public:
    void SetStanObjPraw(int32_t AObiekt, int32_t AId) override { Stan[AObiekt] = AId; }
    void SetID_GRUPAUZYT(int32_t value) override { Grupa = value; }
    // An object that was never set reads as 0, the default of a missing hash entry.
    int32_t GetStanObjPraw(int32_t AObiekt) override { return Stan.value(AObiekt); }
    // The question is recorded before it is answered, so refused windows appear in the list too
    // and their order can be checked. Only the window id decides; the other arguments are ignored.
    bool JestPrawo(int32_t WindowId, int32_t, bool, int32_t, bool, const QString&, bool, bool) override
    {
        Pytania << WindowId;
        return Przyznane.contains(WindowId);
    }
    // Collects the text instead of opening the no-access window, so a test can tell a silent
    // refusal from a shown one.
    void PokazBrakPrawaDoFirmy(const QString& AText) override { Odmowy << AText; }
    TvhEventAlerterQuery* UtworzAlerterSystemu(TvhDatabase&) override { return nullptr; }
    TvhEventAlerterQuery* UtworzAlerterFirmy(TvhDatabase&, const std::function<void()>&) override { return nullptr; }

    QHash<int32_t, int32_t> Stan;
    int32_t Grupa = 0;
    QList<int32_t> Przyznane;
    // Grows over the whole test and is not cleared between calls, so the expected lists include
    // the earlier questions.
    QList<int32_t> Pytania;
    QStringList Odmowy;
};

} // namespace

TEST_F(DMsystemTest, TheCompanyRightGoesThroughTheRightsModule)
{
    TPrawaTestowe* prawa = nullptr;
    // The session asks this hook for its rights module while it is being created and becomes its
    // owner. The test keeps a plain pointer, valid as long as that session lives.
    HakiSesji.UtworzPrawa = [&prawa](TDMsystem&) {
        auto created = std::make_unique<TPrawaTestowe>();
        prawa = created.get();
        return created;
    };
    // The fixture's session was created without the hook, so a new one is needed. The old one has
    // to go first: its destructor clears the global pointers, and a direct assignment would run it
    // after the new session had already set them.
    DM.reset();
    DM = std::make_unique<TDMsystem>();
    // The hook refers to a local variable and is global, so it is removed as soon as the session
    // has been built.
    HakiSesji.UtworzPrawa = nullptr;
    ASSERT_EQ(DM->Prawa(), prawa);
    DM->SetMiejsceBaz(Miejsce());
    DM->SystemConnect();
    const sessiontest::TProgramScope program(-2);
    GlobalIdUzytkownik = 5;
    // Stands for a company chosen earlier. The value differs from company 1, so the checks can
    // tell whether the row was restored after a refusal or kept after a grant.
    prawa->Stan[10000] = 2;

    // The company's window is refused: the previous company row comes back.
    EXPECT_FALSE(DM->JestPrawoDoFirmy(1, "FIRMA01", true));
    EXPECT_EQ(prawa->Pytania, QList<int32_t>{10000});
    EXPECT_EQ(prawa->Stan[10000], 2);
    // Granted, the program's own window is asked too.
    prawa->Przyznane = {10000};
    EXPECT_FALSE(DM->JestPrawoDoFirmy(1, "FIRMA01", true));
    // The first entry is left from the previous call. This call asked for 10000, which is now
    // granted, and then for -2, the program id set above, which is not; had the first window been
    // refused, the second would not have been asked.
    EXPECT_EQ(prawa->Pytania, (QList<int32_t>{10000, 10000, -2}));
    prawa->Przyznane = {10000, -2};
    EXPECT_TRUE(DM->JestPrawoDoFirmy(1, "FIRMA01", true));
    EXPECT_EQ(prawa->Stan[10000], 1);
    // Without a PRAWODOFIRMY row the no-access window shows the company, when asked.
    EXPECT_FALSE(DM->JestPrawoDoFirmy(2, "FIRMA02", false));
    EXPECT_TRUE(prawa->Odmowy.isEmpty());
    EXPECT_FALSE(DM->JestPrawoDoFirmy(2, "FIRMA02", true));
    EXPECT_EQ(prawa->Odmowy, QStringList{"Firma : \"FIRMA02\""});
}

// After a company has been opened, two hooks may still reject it: one for the workstation's rights
// and one for access to at least one module. Either refusal has to close the company again.
TEST_F(DMsystemTest, TheMainProgramNeedsTheWorkstationsRightsAndAModule)
{
    const sessiontest::TProgramScope program(-2);
    DM->SystemConnect();
    GlobalIdUzytkownik = 5;
    // The two refusals differ in their message. When the workstation hook refuses, the session
    // adds no text of its own; when no module is available, it shows the given text.
    struct Case {
        bool prawaStanowiska, modul;
        QString text;
    } cases[] = {
        {false, true, QString()},
        {true, false, "Nie masz praw do żadnego modułu lub brak dostępnych modułów dla wybranej firmy."},
    };
    for (const Case& c : cases) {
        int calls = 0;
        // The comma operator counts the call and then returns the prepared answer. The lambda
        // refers to locals of this round, so it must be replaced or cleared before a later
        // SetFirma runs.
        HakiSesji.UstawPrawaStanowiskaAndModulyFirm = [&](TDMsystem&) { return ++calls, c.prawaStanowiska; };
        HakiSesji.JestPrawoDoJakiegosModulu = [&](TDMsystem&) { return c.modul; };
        vhdbtest::TMessageCapture messages;
        EXPECT_FALSE(DM->SetFirma(1, true, true));
        EXPECT_EQ(messages.Texts, c.text.isEmpty() ? QStringList() : QStringList{c.text});
        EXPECT_FALSE(DM->FirmaConnected());
        EXPECT_FALSE(DM->FirmaDatabaseConnected());
        EXPECT_EQ(calls, 1);
    }
    int calls = 0;
    // An unset module hook must not block the company.
    HakiSesji.JestPrawoDoJakiegosModulu = nullptr;
    HakiSesji.UstawPrawaStanowiskaAndModulyFirm = [&](TDMsystem&) { return ++calls, true; };
    EXPECT_TRUE(DM->SetFirma(1, true, true));
    // Once to check, once more with the company set.
    EXPECT_EQ(calls, 2);
    HakiSesji.UstawPrawaStanowiskaAndModulyFirm = nullptr;
}

// A program may supply its own query for the company's users. Both users have a saved state here,
// but the query returns only user 7, so only that state may be read.
TEST_F(DMsystemTest, TheCompanysUserQueryDecidesWhoseStateIsRead)
{
    DM->SystemConnect();
    Firma01.Execute("INSERT INTO STANPROGUZYT (ID_STANPROGUZYT, ID_UZYTKOWNIK, ID_MAGAZYN) VALUES (1, 5, 4);"
                    "INSERT INTO STANPROGUZYT (ID_STANPROGUZYT, ID_UZYTKOWNIK, ID_MAGAZYN) VALUES (2, 7, 9);");
    TvhQuery users;
    // The session calls this when it opens the company and receives the query through the
    // reference. The test remains its owner and never opens it itself, but closes it at the end.
    DM->SetonGetUserFirma([&users, this](TvhQuery*& query) {
        users.SetDatabase(DM->FirmaDatabase());
        users.SetTransaction(DM->FirmaTransaction());
        users.SetSQL({"SELECT ID_UZYTKOWNIK FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK <> 5"});
        query = &users;
    });
    DM->StanProgUzyt()->SetID_Uzytkownik(5);
    ASSERT_TRUE(DM->FirmaConnect("FIRMA01", true, true, false, true, true));
    EXPECT_EQ(DM->QUzytkownikFirma(), &users);
    EXPECT_FALSE(DM->StanProgUzyt()->DataLoaded());
    // User 5 does have a row with warehouse 4. The value -1 shows that it was not loaded, because
    // the user is absent from the query.
    EXPECT_EQ(DM->StanProgUzyt()->ID_Magazyn(), -1);
    // Changing to a user whom the query does contain loads the state at once, without a new
    // connection.
    DM->StanProgUzyt()->SetID_Uzytkownik(7);
    EXPECT_EQ(DM->StanProgUzyt()->ID_Magazyn(), 9);
    DM->FirmaDisConnect();
    users.vhClose(QString());
}

// Opens the same company twice with the upkeep hooks installed: the first time must bring its data
// up to date and the second must change nothing.
TEST_F(DMsystemTest, TheCompanyConnectionUpkeepsTheCompanysData)
{
    // User 7 is active in the company but not in the system, and company 1 is marked as having
    // changed users. These are the two differences the upkeep has to settle.
    System.Execute("ALTER TABLE UZYTKOWNIK ADD AKTYWNY SMALLINT;\n"
                   "UPDATE UZYTKOWNIK SET AKTYWNY = 1 WHERE ID_UZYTKOWNIK = 5;\n"
                   "UPDATE UZYTKOWNIK SET AKTYWNY = 0 WHERE ID_UZYTKOWNIK = 7;\n"
                   "UPDATE FIRMA SET ZMIANA_UZYT = 1 WHERE ID_FIRMA = 1;\n");
    // The script leaves out KODSTAWKIVATWIRT, which the upkeep must create; the CREATE TABLE and
    // REFERENCES grants allow for that. The code comes from a chain: printer 1 has code 'A' for
    // rate 1, and row 10 belongs to rate 1 with no end date, so the expected row is "1|10|A".
    Firma01.Execute("ALTER TABLE UZYTKOWNIK ADD NAZWISKOIMIE VARCHAR(60), ADD AKTYWNY SMALLINT;\n"
                    "UPDATE UZYTKOWNIK SET AKTYWNY = 1;\n"
                    "CREATE TABLE FILTRDEF (ID_FILTRDEF INTEGER NOT NULL PRIMARY KEY, IDOKNA INTEGER, "
                    "DEFFILTRU VARCHAR(200));\n"
                    "CREATE TABLE FILTRDEF_USER (ID_FILTRDEF INTEGER, ID_UZYTKOWNIK INTEGER, DEFFILTRU VARCHAR(200), "
                    "WYWOLAJ_DLA_MNIE SMALLINT, LP INTEGER);\n"
                    "INSERT INTO FILTRDEF VALUES (1, 100, 'a');\n"
                    "CREATE DOMAIN T_ID INTEGER;\nCREATE DOMAIN T_STRING2 VARCHAR(2);\n"
                    "CREATE TABLE STAWKAVATWIRT (ID_STAWKAVATWIRT INTEGER NOT NULL PRIMARY KEY);\n"
                    "CREATE TABLE KODSTAWKIVAT (ID_DRUKARKAFISK INTEGER, ID_STAWKAVAT INTEGER, KOD VARCHAR(2));\n"
                    "CREATE TABLE WYSTSTAWKAVAT (ID_STAWKAVATWIRT INTEGER, ID_STAWKAVAT INTEGER, DATAOD DATE, "
                    "DATADO DATE);\n"
                    "INSERT INTO DRUKARKAFISK (ID_DRUKARKAFISK) VALUES (1);\n"
                    "INSERT INTO STAWKAVATWIRT VALUES (10);\n"
                    "INSERT INTO WYSTSTAWKAVAT VALUES (10, 1, '2000-01-01', NULL);\n"
                    "INSERT INTO KODSTAWKIVAT VALUES (1, 1, 'A');\n"
                    "GRANT CREATE TABLE TO USER SYSVHR;\nGRANT REFERENCES ON DRUKARKAFISK TO PUBLIC;\n"
                    "GRANT REFERENCES ON STAWKAVATWIRT TO PUBLIC;\nGRANT ALL ON FILTRDEF TO PUBLIC;\n"
                    "GRANT ALL ON FILTRDEF_USER TO PUBLIC;\nGRANT ALL ON STAWKAVATWIRT TO PUBLIC;\n"
                    "GRANT ALL ON KODSTAWKIVAT TO PUBLIC;\nGRANT ALL ON WYSTSTAWKAVAT TO PUBLIC;\n");
    ZainstalujUtrzymanieFirmy();
    // ZainstalujUtrzymanieFirmy fills global hooks, which would otherwise run in the company
    // connections of later tests.
    const TFinally bezHakow([] {
        HakiSesji.UzytkownicyFirmy = nullptr;
        HakiSesji.FiltryIDrukarkiFiskalne = nullptr;
        HakiSesji.NaprawyJednorazowe = nullptr;
    });
    DM->SystemConnect();
    GlobalIdUzytkownik = 5;
    TKonfig konfig;
    konfig.SetAktUser(5);
    // Takes a snapshot of everything the upkeep touches, as one flat list: two users, one filter
    // copy, one printer code and three company marks. It can be called only after the first
    // connection, since KODSTAWKIVATWIRT does not exist before it.
    const auto stan = [this] {
        QStringList wiersze;
        for (const char* sql : {"SELECT ID_UZYTKOWNIK, NAZWISKOIMIE, AKTYWNY FROM UZYTKOWNIK ORDER BY 1",
                                "SELECT ID_FILTRDEF, ID_UZYTKOWNIK, LP FROM FILTRDEF_USER", "SELECT * FROM KODSTAWKIVATWIRT"})
            wiersze << locktest::Rows(Firma01, sql);
        return wiersze << locktest::Rows(System, "SELECT ID_FIRMA, ZMIANA_UZYT FROM FIRMA ORDER BY 1");
    };
    ASSERT_TRUE(DM->SetFirma(1, true, true));
    const QStringList poPierwszym = stan();
    // The logged-in user's copy gets the name; the user inactive in the system is deactivated; the user's
    // filter copy and the printer codes are made; the company's mark of changed users is cleared.
    EXPECT_EQ(poPierwszym, (QStringList{"5|Nowak Anna|1", "7|<null>|0", "1|5|1", "1|10|A", "1|0", "2|0", "3|0"}));
    ASSERT_TRUE(DM->SetFirma(1, true, true));
    // Equal snapshots mean that no filter copy or printer code was added twice and no user was
    // changed again.
    EXPECT_EQ(stan(), poPierwszym);
    DM->FirmaDisConnect();
}
