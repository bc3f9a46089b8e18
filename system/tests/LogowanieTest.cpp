/*
 * Checks how a TDMsystem session module logs users in, against an embedded system database that is
 * rebuilt for each test. The fixture adds login tables and users to that database, connects the
 * module to it and makes a TKonfig. The tests then call the module and compare the result code,
 * the current user held in GlobalIdUzytkownik, Konf and the rights module, the rows written and
 * the messages captured. Windows and questions are replaced by the HakiSesji hooks and the
 * PresetAnswers queue, so a test has to set them before the call that uses them. That state is
 * global, and the fixture clears it after each test.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "system/config/Konfiguracja.h"
#include "system/rights/DM_prawa.h"
#include "system/session/DM_system.h"
#include "system/session/vhUserPaswd.h"
#include "system/tables/obiektyTabelSystem.h"
#include "system/tests/SessionTestSupport.h"
#include "system/tests/SystemTestSupport.h"

#include <QDate>
#include <QLocale>
#include <gtest/gtest.h>

using sessiontest::Aborts;
using sessiontest::TProgramScope;

namespace {

// Users: 5 "anowak" (accounting, "Tajne1"), 7 "admin" (administrators, "Admin1"), 8 inactive, 9 with an
// expired password, 11 the service account, 12 without AKTYWNY; password rules; service locks.
const char* LoginDdl = R"(
CREATE TABLE REGULYHASEL (ID_REGULYHASEL INTEGER NOT NULL PRIMARY KEY, OKRES_WAZN INTEGER, UWZG_WIEL_LIT SMALLINT);
INSERT INTO REGULYHASEL VALUES (1, 1, 0);
INSERT INTO REGULYHASEL VALUES (2, 30, 0);
INSERT INTO REGULYHASEL VALUES (3, 0, 0);
CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY);
INSERT INTO FIRMA VALUES (1);
INSERT INTO FIRMA VALUES (2);
CREATE TABLE BLOKADA (ID_BLOKADA INTEGER NOT NULL PRIMARY KEY, ID_UZYTKOWNIK INTEGER, ID_FIRMA INTEGER,
  ISLOCKED SMALLINT, ID_OBIEKTU INTEGER);
CREATE TABLE ZNACZENIA (ID_FIRMA INTEGER);
CREATE GENERATOR GEN_UZYTKOWNIK;
SET GENERATOR GEN_UZYTKOWNIK TO 40;
SET TERM ^ ;
CREATE PROCEDURE LS_MARK_BLOKADA_ISLOCKED (ID_FIRMA INTEGER) AS
BEGIN
  INSERT INTO ZNACZENIA VALUES (:ID_FIRMA);
END^
SET TERM ; ^
GRANT ALL ON REGULYHASEL TO PUBLIC;
GRANT ALL ON FIRMA TO PUBLIC;
GRANT ALL ON BLOKADA TO PUBLIC;
GRANT ALL ON ZNACZENIA TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_UZYTKOWNIK TO PUBLIC;
GRANT ALTER ANY SEQUENCE TO PUBLIC;
GRANT ALL ON ZNACZENIA TO PROCEDURE LS_MARK_BLOKADA_ISLOCKED;
GRANT EXECUTE ON PROCEDURE LS_MARK_BLOKADA_ISLOCKED TO PUBLIC;
)";

// Holds one database, one session module and one configuration per test. The users differ in one
// respect each, so a refusal can be traced to a single cause: 8 has AKTYWNY 0, 12 has it NULL, and
// 9 changed its password 40 days ago under a rule of 30.
class LogowanieTest : public ::testing::Test {
protected:
    LogowanieTest()
    {
        // The tables must exist before the user rows below, whose ID_REGULYHASEL values refer to
        // the rules inserted here.
        Db.SystemFile.Execute(QString::fromUtf8(LoginDdl));
        // Rule 3 has a validity of 0, so logins as user 5 do not run into the expiry question.
        Haslo(5, "Tajne1", 3, "1");
        Haslo(7, "Admin1", 1, "1");
        // One arg() call fills the four password texts together, so a percent sign inside one of
        // them cannot be taken for a later placeholder.
        Db.SystemFile.Execute(QStringLiteral(
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, ID_REGULYHASEL, AKTYWNY, "
            "DATAZMIANYHASLA) VALUES (8, 2, 'nieaktywny', '%1', 3, 0, CURRENT_DATE);"
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, ID_REGULYHASEL, AKTYWNY, "
            "DATAZMIANYHASLA) VALUES (9, 2, 'stary', '%2', 2, 1, CURRENT_DATE - 40);"
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, ID_REGULYHASEL, AKTYWNY, "
            "DATAZMIANYHASLA) VALUES (11, 1, 'technik', '%3', 1, 1, CURRENT_DATE);"
            "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, HASLO, ID_REGULYHASEL, AKTYWNY, "
            "DATAZMIANYHASLA) VALUES (12, 2, 'bezflagi', '%4', 3, NULL, CURRENT_DATE);")
                                  .arg(sessiontest::HasloTestowe(QStringLiteral("x")), sessiontest::HasloTestowe(QStringLiteral("Stare1")),
                                       sessiontest::HasloTestowe(QStringLiteral("Serwis1")),
                                       sessiontest::HasloTestowe(QStringLiteral("Flaga1"))));
        // Gives user 5 a known previous login, yesterday, which the tests of DataOstLog and of the
        // daily VAT notice depend on.
        Db.SystemFile.Execute(QStringLiteral(
            "UPDATE UZYTKOWNIK SET OSTLOGOWANIE = CURRENT_DATE - 1 WHERE ID_UZYTKOWNIK = 5;"));
        // Runs before the module is made, because Prawa() below casts the module's rights object
        // to TDMprawa. The creation hook is cleared again as soon as the module exists.
        ZainstalujPrawaWSesji();
        DM = std::make_unique<TDMsystem>();
        HakiSesji.UtworzPrawa = nullptr;
        vhdbtest::ConnectEmbedded(*DM->SystemDatabase(), Db.SystemFile);
        // The version decides whether password rules are checked: 200 turns the check on, while
        // PasswordExpiry sets 133 to turn it off.
        DM->SystemDatabase()->SetNrWersji(200);
        Konf = std::make_unique<TKonfig>();
    }
    ~LogowanieTest() override
    {
        // Konf goes before DM, the reverse of the order in which they were made.
        Konf.reset();
        DM.reset();
        // These globals outlive the fixture; left set, they would make the next test start with a
        // user already logged in or an answer already queued.
        GlobalIdUzytkownik = 0;
        GlobalNrUzytkownika = 0;
        PresetAnswers.clear();
        // The hooks set by the tests capture local variables by reference, so one left in place
        // would refer to variables that are gone.
        HakiSesji.OknoLogowania = nullptr;
        HakiSesji.PierwszeHasloAdministratora = nullptr;
        HakiSesji.KomunikatZPolem = nullptr;
    }
    // Works by UPDATE, so the user row must already be there; for an unknown id nothing changes
    // and no error is raised. The change date is set to today, which keeps the password inside its
    // validity period. The aktywny text goes into the statement as it is, so it must be a valid
    // SQL value.
    void Haslo(int32_t id, const char* haslo, int32_t regula, const char* aktywny)
    {
        Db.SystemFile.Execute(QStringLiteral("UPDATE UZYTKOWNIK SET HASLO = '%1', ID_REGULYHASEL = %2, AKTYWNY = %3, "
                                             "DATAZMIANYHASLA = CURRENT_DATE WHERE ID_UZYTKOWNIK = %4;")
                                  .arg(sessiontest::HasloTestowe(QString::fromUtf8(haslo)))
                                  .arg(regula)
                                  .arg(QString::fromLatin1(aktywny))
                                  .arg(id));
    }
    // Gives one string per row with the columns joined by a vertical bar, as in
    // "1|Administratorzy". It reads through SystemFile and not through the module under test.
    QStringList Rows(const char* sql) const { return systest::TSystemAndCompany::Rows(Db.SystemFile, QString::fromUtf8(sql)); }
    // The static_cast is valid only because the constructor installs TDMprawa before it makes the
    // module.
    TDMprawa& Prawa() const { return static_cast<TDMprawa&>(*DM->Prawa()); }

    // Declared first and therefore destroyed last, so the database outlasts the module connected
    // to it.
    systest::TSystemAndCompany Db;
    vhdbtest::TMessageCapture Komunikaty;
    std::unique_ptr<TDMsystem> DM;
    std::unique_ptr<TKonfig> Konf;
};

} // namespace

// A refused login must leave no trace: the user stays 0 in the global and in the configuration,
// and no message is shown. The inactive accounts are given their right passwords, so surNieaktywny
// comes from the flag alone, and NULL counts as inactive just like 0. The login with an apostrophe
// shows that such text is an ordinary unknown user and not an SQL error. Both program numbers must
// give the same answers.
TEST_F(LogowanieTest, SetUserRefusesWithoutChangingTheCurrentUser)
{
    const struct {
        int32_t program;
        const char* login;
        const char* haslo;
        TSetUserResult result;
    } cases[] = {
        {-2, "anowak", "Zle1", surBadLoginHaslo},   {-2, "nikt", "Tajne1", surBadLoginHaslo},
        {-2, "o'brien", "x", surBadLoginHaslo},     {-2, "nieaktywny", "x", surNieaktywny},
        {-2, "bezflagi", "Flaga1", surNieaktywny},  {-1, "anowak", "Zle1", surBadLoginHaslo},
        {-1, "o'brien", "x", surBadLoginHaslo},     {-1, "nieaktywny", "x", surNieaktywny},
        {-1, "bezflagi", "Flaga1", surNieaktywny},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program << " " << c.login);
        const TProgramScope program(c.program);
        EXPECT_EQ(DM->SetUser(QString::fromUtf8(c.login), QString::fromUtf8(c.haslo), false, false, false, false), c.result);
        EXPECT_EQ(GlobalIdUzytkownik, 0);
        EXPECT_EQ(Konf->AktUser(), 0);
    }
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
}

// Logs in two users in turn under each program number, so the second login also shows that the
// previous user is replaced, in the rights module too: the group goes from 2 to 1.
TEST_F(LogowanieTest, SetUserMakesTheUserCurrentEverywhereAndStampsTheLogin)
{
    for (const int32_t program : {-2, -1}) {
        SCOPED_TRACE(program);
        const TProgramScope scope(program);
        // Letter case of the login does not count.
        ASSERT_EQ(DM->SetUser(QStringLiteral("ANowak"), QStringLiteral("Tajne1"), false, false, false, false), surOK);
        EXPECT_EQ(GlobalIdUzytkownik, 5);
        EXPECT_EQ(GlobalNrUzytkownika, 5);
        EXPECT_EQ(Konf->AktUser(), 5);
        EXPECT_EQ(Konf->AktGrupa(), 2);
        EXPECT_EQ(Prawa().ID_GRUPAUZYT(), 2);
        EXPECT_GT(double(DM->DateLogin()), 0.0);
        // Only the first pass can see yesterday's date, since its own login stamps user 5 with
        // today's.
        if (program == -2) {
            EXPECT_EQ(DM->DataOstLog().ToQDate(), QDate::currentDate().addDays(-1));
        }
        // The fourth argument restricts the login to administrators; user 7 is in group 1 and
        // passes.
        ASSERT_EQ(DM->SetUser(QStringLiteral("admin"), QStringLiteral("Admin1"), false, true, false, false), surOK);
        EXPECT_EQ(GlobalIdUzytkownik, 7);
        EXPECT_EQ(Prawa().ID_GRUPAUZYT(), 1);
    }
    // The previous login is remembered, the new one stamped by the server.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM UZYTKOWNIK WHERE OSTLOGOWANIE >= CURRENT_DATE AND ID_UZYTKOWNIK IN (5, 7)"),
              QStringList{"2"});
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
}

// Looking a user up checks the login and password but keeps the session as it was. SetUser does
// this when its last argument is true, and SetUserTylkoUstal also returns the id found.
TEST_F(LogowanieTest, FindingAUserLeavesTheCurrentUserAlone)
{
    ASSERT_EQ(DM->SetUser(QStringLiteral("admin"), QStringLiteral("Admin1"), false, false, false, false), surOK);
    EXPECT_EQ(DM->SetUser(QStringLiteral("anowak"), QStringLiteral("Tajne1"), false, false, false, true), surOK);
    EXPECT_EQ(GlobalIdUzytkownik, 7);
    // Starts at -1, a value no lookup here returns, so the check for 5 proves that the call wrote
    // it.
    int32_t id = -1;
    EXPECT_EQ(DM->SetUserTylkoUstal(QStringLiteral("anowak"), QStringLiteral("Tajne1"), false, id), surOK);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(DM->SetUserTylkoUstal(QStringLiteral("anowak"), QStringLiteral("Zle"), false, id), surBadLoginHaslo);
    // The failed lookup overwrites the 5 left by the previous call, so a caller cannot go on with
    // an old id.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(DM->SetUserTylkoUstal(QStringLiteral("nieaktywny"), QStringLiteral("x"), false, id), surNieaktywny);
    EXPECT_EQ(GlobalIdUzytkownik, 7);
    EXPECT_EQ(Konf->AktUser(), 7);
}

// Someone who can read the HASLO column must not be able to log in with what it holds. The stored
// text is tried as a password with the zakodowane argument both true and false, under both program
// numbers, and through each of the three lookup methods.
TEST_F(LogowanieTest, TheStoredTextIsNeverAcceptedAsThePassword)
{
    const QString stored = Rows("SELECT HASLO FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = 5").value(0);
    // An empty value would make the refusals below prove nothing, so the test stops here.
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("Tajne1"), Qt::CaseInsensitive));
    for (const int32_t program : {-2, -1}) {
        SCOPED_TRACE(program);
        const TProgramScope scope(program);
        for (const bool zakodowane : {true, false})
            EXPECT_EQ(DM->SetUser(QStringLiteral("anowak"), stored, zakodowane, false, false, false), surBadLoginHaslo);
        int32_t id = -1;
        EXPECT_EQ(DM->SetUserTylkoUstal(QStringLiteral("anowak"), stored, true, id), surBadLoginHaslo);
    }
    EXPECT_EQ(DM->ZnajdzUser(QStringLiteral("anowak"), stored), 0);
    // The same lookup with the real password finds user 5, which shows that the 0 above came from
    // the password. Neither call logs anyone in.
    EXPECT_EQ(DM->ZnajdzUser(QStringLiteral("anowak"), QStringLiteral("Tajne1")), 5);
    EXPECT_EQ(GlobalIdUzytkownik, 0);
}

// The password is right, so the refusal comes from the group: user 5 is in group 2, and the result
// is surBrakPraw, not surBadLoginHaslo. The user who was current before must be back afterwards,
// tried once with nobody logged in (0) and once with user 7.
TEST_F(LogowanieTest, AnAdministratorOnlyLoginRefusesOtherGroupsAndRestoresTheUser)
{
    EXPECT_EQ(DM->SetUser(QStringLiteral("anowak"), QStringLiteral("Tajne1"), false, true, false, false), surBrakPraw);
    EXPECT_EQ(Komunikaty.Texts, QStringList{"Wymagane jest podanie nazwy konta i hasła użytkownika należącego do grupy "
                                            "\"Administratorzy\"."});
    EXPECT_EQ(GlobalIdUzytkownik, 0);
    EXPECT_EQ(Konf->AktUser(), 0);
    EXPECT_EQ(Konf->AktGrupa(), 0);
    ASSERT_EQ(DM->SetUser(QStringLiteral("admin"), QStringLiteral("Admin1"), false, false, false, false), surOK);
    EXPECT_EQ(DM->SetUser(QStringLiteral("anowak"), QStringLiteral("Tajne1"), false, true, false, false), surBrakPraw);
    EXPECT_EQ(GlobalIdUzytkownik, 7);
    EXPECT_EQ(Konf->AktUser(), 7);
    EXPECT_EQ(Konf->AktGrupa(), 1);
}

// Each case calls SprawdzRegHasel with a change date a given number of days back. Rule 2 allows 30
// days, so day 30 still passes and day 31 asks. Rule 1 passes at 400 days although its row holds
// 1, rule 3 has a period of 0, and rule 9 has no row at all.
TEST_F(LogowanieTest, PasswordExpiry)
{
    const TDateTime today = TDateTime::Today();
    const struct {
        int32_t regula;
        double dni;
        bool result;
        bool asked;
    } cases[] = {{1, 400, true, false}, {3, 400, true, false}, {9, 400, true, false},
                 {2, 30, true, false},  {2, 31, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.regula << " " << c.dni);
        // Asked to change it now, the user declines.
        PresetAnswers = {TKomButtonType::kNie};
        EXPECT_EQ(DM->SprawdzRegHasel(5, TDateTime(double(today) - c.dni), c.regula), c.result);
        // A question takes its answer from the queue, so an empty queue means that it was asked.
        EXPECT_EQ(PresetAnswers.isEmpty(), c.asked);
        // An answer that was not used would otherwise be taken by a later question.
        PresetAnswers.clear();
    }
    // Yes without a password-change window: not changed.
    PresetAnswers = {TKomButtonType::kTak};
    // User 9 changed the password 40 days ago, past the 30 of rule 2. The password itself is
    // right, yet the login ends with nobody current.
    EXPECT_EQ(DM->SetUser(QStringLiteral("stary"), QStringLiteral("Stare1"), false, false, false, false),
              surNieZmienioneHaslo);
    EXPECT_TRUE(PresetAnswers.isEmpty());
    EXPECT_EQ(GlobalIdUzytkownik, 0);
    // An old system database has no password rules to check.
    DM->SystemDatabase()->SetNrWersji(133);
    EXPECT_EQ(DM->SetUser(QStringLiteral("stary"), QStringLiteral("Stare1"), false, false, false, false), surOK);
}

// The number of service sessions is judged from the locked BLOKADA rows. The same two calls are
// made before and after one more locked row is added: at first they succeed, then both abort with
// the message about the limit.
TEST_F(LogowanieTest, ServiceLoginIsLimitedAndMarksTheUserType)
{
    const TProgramScope program(-2);
    // Odd numbers go to user 12 and even ones to 21, so the four locked rows belong to only two
    // users: rows 1 and 3 to the first, rows 2 and 4 to the second.
    for (int i = 1; i <= 4; ++i)
        Db.SystemFile.Execute(QStringLiteral("INSERT INTO BLOKADA VALUES (%1, %2, 1, 1, -2);").arg(i).arg(i % 2 ? 12 : 21));
    // Unlocked rows, rows without a company and another program's rows do not count.
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO BLOKADA VALUES (10, 11, 1, 0, -2);"
                                         "INSERT INTO BLOKADA VALUES (11, 11, NULL, 1, -2);"
                                         "INSERT INTO BLOKADA VALUES (12, 11, 1, 1, -3);"
                                         "INSERT INTO BLOKADA VALUES (13, 5, 1, 1, -2);"));
    int32_t id = 0;
    // Finds the service account, user 11, without logging it in, so the global user is still 0
    // afterwards.
    EXPECT_TRUE(DM->SetUserSerwisTylkoUstal(QStringLiteral("AB"), id));
    EXPECT_EQ(id, 11);
    EXPECT_EQ(GlobalIdUzytkownik, 0);
    // LS_MARK_BLOKADA_ISLOCKED inserts one row per call into ZNACZENIA. Two service calls have run
    // by the check below, which is why -1, 1 and 2 each appear twice there.
    EXPECT_TRUE(DM->SetUserSerwis(QStringLiteral("AB")));
    EXPECT_EQ(GlobalIdUzytkownik, 11);
    EXPECT_EQ(Konf->AktUserType(), utSerwis);
    EXPECT_EQ(Konf->AktUserInicjalySerwis(), "AB");
    // The lock marks were refreshed for the system and each company.
    EXPECT_EQ(Rows("SELECT ID_FIRMA FROM ZNACZENIA ORDER BY ID_FIRMA"), (QStringList{"-1", "-1", "1", "1", "2", "2"}));
    // This row, for another user in another company, is the one that takes the count over the
    // limit.
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO BLOKADA VALUES (5, 22, 2, 1, -2);"));
    EXPECT_TRUE(Aborts([&] { DM->SetUserSerwis(QStringLiteral("AB")); }));
    EXPECT_TRUE(Aborts([&] { DM->SetUserSerwisTylkoUstal(QStringLiteral("AB"), id); }));
    // The id was 11 before the aborted call, so it is reset even though the call does not return
    // normally.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Komunikaty.Texts.last(), "Przekroczono możliwą liczbę jednoczesnych wejść serwisowych.");
}

// OnlyAdmin needs more than a single remaining row: that row must have id 7 and an empty password.
// While several users exist it is false, and HasloIsEmpty is false for a login that does not
// exist.
TEST_F(LogowanieTest, OnlyAdminAndEmptyPasswords)
{
    for (const int32_t program : {-2, -1}) {
        SCOPED_TRACE(program);
        const TProgramScope scope(program);
        EXPECT_FALSE(DM->OnlyAdmin());
        EXPECT_FALSE(DM->HasloIsEmpty(QStringLiteral("anowak")));
        EXPECT_FALSE(DM->HasloIsEmpty(QStringLiteral("nikt")));
    }
    Db.SystemFile.Execute(QStringLiteral("DELETE FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK <> 7;"));
    const struct {
        int32_t id;
        const char* haslo;
        bool only;
    } cases[] = {{7, "", true}, {7, "quorb", false}, {1, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.haslo);
        // Has no WHERE because one row is left after the DELETE. It changes the id as well, so the
        // last case turns that row into user 1.
        Db.SystemFile.Execute(QStringLiteral("UPDATE UZYTKOWNIK SET ID_UZYTKOWNIK = %1, HASLO = '%2';")
                                  .arg(c.id)
                                  .arg(sessiontest::HasloTestowe(QString::fromUtf8(c.haslo))));
        const TProgramScope scope(-1);
        EXPECT_EQ(DM->OnlyAdmin(), c.only);
        // The expected answer is worked out from the case's own password text. The login in
        // capitals still finds "admin".
        EXPECT_EQ(DM->HasloIsEmpty(QStringLiteral("ADMIN")), *c.haslo == '\0');
    }
}

// CheckAdminExists needs both a source for the first password and a nonzero administrator id, and
// throws if either is missing. The test removes one condition at a time before it lets the call
// succeed.
TEST_F(LogowanieTest, TheAdministratorAccountIsMadeOnlyWithItsFirstPassword)
{
    Db.SystemFile.Execute(QStringLiteral("DELETE FROM UZYTKOWNIK; DELETE FROM GRUPAUZYT;"));
    DM->SetIdAdministratora(3);
    EXPECT_THROW(DM->CheckAdminExists(), Exception);
    EXPECT_EQ(Komunikaty.Texts, QStringList());
    // The group is created even though the call threw; only the account waits for a password.
    EXPECT_EQ(Rows("SELECT ID_GRUPAUZYT, NAZWAGRUPY FROM GRUPAUZYT"), QStringList{"1|Administratorzy"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM UZYTKOWNIK"), QStringList{"0"});
    HakiSesji.PierwszeHasloAdministratora = [](TDMsystem&) { return QStringLiteral("Pierwsze1"); };
    DM->SetIdAdministratora(0);
    // The password hook is set by now, so this exception is due to the id of 0.
    EXPECT_THROW(DM->CheckAdminExists(), Exception);
    DM->SetIdAdministratora(3);
    DM->CheckAdminExists();
    const QStringList row = Rows("SELECT ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE, ID_REGULYHASEL, "
                                 "IIF(CAST(DATAZMIANYHASLA AS DATE) = CURRENT_DATE, 'dzis', 'inna'), HASLO FROM UZYTKOWNIK");
    // The checks below index row[0], so the test must stop if there is no row.
    ASSERT_EQ(row.size(), 1);
    // The first password starts its validity period.
    EXPECT_TRUE(row[0].startsWith("3|1|ADMIN|Administrator|1|dzis|")) << row[0].toStdString();
    // Field 6 runs to the end of the string, so a stored text that contained the separator would
    // still be compared whole. The check also takes the user's id, 3.
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Pierwsze1"), 3, row[0].section(u'|', 6)));
    EXPECT_FALSE(SprawdzHaslo(QString(), 3, row[0].section(u'|', 6)));
    // The fixture set the generator to 40, so the 1 shows that it was set anew. GEN_ID with a step
    // of 0 reads the value without advancing it.
    EXPECT_EQ(Rows("SELECT GEN_ID(GEN_UZYTKOWNIK, 0) FROM RDB$DATABASE"), QStringList{"1"});
    // Once it exists nothing more is asked or written.
    HakiSesji.PierwszeHasloAdministratora = nullptr;
    // With the hook cleared, an attempt to create the account would throw as it did at the start.
    DM->CheckAdminExists();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM UZYTKOWNIK"), QStringList{"1"});
}

// Logowanie leaves the choice of user to the OknoLogowania hook and aborts when there is no hook
// or the hook refuses. The hook here accepts only a start-up login that is not limited to
// administrators, so Logowanie(false, true) succeeds and Logowanie(true, true) aborts.
TEST_F(LogowanieTest, InteractiveLoginNeedsTheWindow)
{
    EXPECT_TRUE(Aborts([&] { DM->Logowanie(false, true); }));
    // Starts as true so that the later check for false proves the nested call was made and refused
    // while a login was already open.
    bool nested = true;
    HakiSesji.OknoLogowania = [&](TDMsystem& dm, bool onlyAdmin, bool start) {
        nested = dm.Logowanie(false, false);
        return !onlyAdmin && start
               && dm.SetUser(QStringLiteral("anowak"), QStringLiteral("Tajne1"), false, false, false, false) == surOK;
    };
    EXPECT_TRUE(DM->Logowanie(false, true));
    EXPECT_FALSE(nested);
    EXPECT_EQ(GlobalIdUzytkownik, 5);
    EXPECT_TRUE(Aborts([&] { DM->Logowanie(true, true); }));
    EXPECT_EQ(DM->UstalUzytkownika(false, false, false), 0);
}

// Sprawdz_SW_VAT returns false when it has shown the notice and true when there was nothing to
// show. A nonzero year, or a counter at 0 or 11, keeps it silent. Otherwise the counter goes up by
// one, and the text gives 10 minus the old counter as the times left: 9 for a counter of 1, 0 for
// a counter of 10.
TEST_F(LogowanieTest, TheVatNoticeIsShownOncePerDayAndStops)
{
    ASSERT_EQ(DM->SetUser(QStringLiteral("anowak"), QStringLiteral("Tajne1"), false, false, false, false), surOK);
    QStringList shown;
    bool tick = false;
    HakiSesji.KomunikatZPolem = [&](TDMsystem&, const QString& caption, const QString& text, bool warning) {
        // Keeps the caption, a mark for a warning and only the last line of the text, which is the
        // one with the number of times left.
        shown << caption + (warning ? "!" : "") + text.section(u'\n', -1);
        return tick;
    };
    const struct {
        int32_t rok, info;
        bool result;
        int32_t after;
    } cases[] = {{2011, 1, true, 1}, {0, 0, true, 0}, {0, 11, true, 11}, {0, 1, false, 2}, {0, 10, false, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rok << " " << c.info);
        Konf->SetVAT_ROK_SW(c.rok);
        Konf->SetVAT_ROK_SW_INFO(c.info);
        EXPECT_EQ(DM->Sprawdz_SW_VAT(), c.result);
        EXPECT_EQ(Konf->VAT_ROK_SW_INFO(), c.after);
    }
    EXPECT_EQ(shown, (QStringList{"Ostrzeżenie!Ten komunikat zostanie wyświetlony jeszcze 9 razy.",
                                  "Ostrzeżenie!Ten komunikat zostanie wyświetlony jeszcze 0 razy."}));
    // Ticking the box ends the notice early: the counter jumps from 3 straight to 11, the silent
    // value.
    tick = true;
    Konf->SetVAT_ROK_SW_INFO(3);
    EXPECT_FALSE(DM->Sprawdz_SW_VAT());
    EXPECT_EQ(Konf->VAT_ROK_SW_INFO(), 11);
    // Logged in again the same day of the month (the login reads the users afresh): not shown.
    DM->ZG_Quzytkownik()->vhClose(QString());
    ASSERT_EQ(DM->SetUser(QStringLiteral("anowak"), QStringLiteral("Tajne1"), false, false, false, false), surOK);
    Konf->SetVAT_ROK_SW_INFO(1);
    // A counter of 1 showed the notice in the cases above, so the silence here comes from the
    // earlier login today.
    EXPECT_TRUE(DM->Sprawdz_SW_VAT());
}

// UstawJezykPL stays silent while the date format is already right. After both the pattern and the
// separator are changed, it reports this once and sets both back to the form yyyy-mm-dd.
TEST_F(LogowanieTest, PolishSettingsPutTheProgramsDateFormatBack)
{
    // FormatSettings() is shared by the whole program, so the guard is created before the first
    // change to it.
    const TFormatSettingsGuard guard;
    DM->UstawJezykPL();
    EXPECT_TRUE(Komunikaty.Texts.isEmpty());
    EXPECT_EQ(QLocale().language(), QLocale::Polish);
    FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    FormatSettings().DateSeparator = u'.';
    DM->UstawJezykPL();
    EXPECT_EQ(Komunikaty.Texts, QStringList{"W systemie Windows ustawiono nieprawidłowy format daty.\r\nPrawidłowy "
                                            "format, to \"rrrr-MM-dd\".\r\nDla programu zostanie lokalnie ustawiony "
                                            "poprawny format."});
    EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(FormatSettings().DateSeparator, u'-');
}
