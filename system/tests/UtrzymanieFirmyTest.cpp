/*
 * Checks the upkeep steps run on a company database: keeping its user list in line with the
 * system, copying filters for a user, creating the table of printer codes and applying one-time
 * repairs. The tests seed a system and a company database, call the steps directly and compare the
 * rows, stored procedure sources and messages that result. Much of the checking is about
 * repetition, since a step that has done its work must change nothing when it runs again. Two
 * fixtures share this pattern, one for the general steps and one for the repairs, and the last
 * test runs both kinds together on one database.
 */
#include "system/session/UtrzymanieFirmy.h"

#include "system/tests/SystemTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "system/config/Konfiguracja.h"

#include <array>

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

class UtrzymanieFirmyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows are chosen to leave work for the steps. User 5 is missing from UZYTKOWNIK but
        // already owns a copy of filter 1 with number 4. VAT rate 1 has two versions, 10 and 11,
        // that meet in the middle of 2011, and a printer code is stored for the rate but not for a
        // version. The grants come last, because they name tables created above them.
        Db.FirmaFile.Execute(
            "CREATE DOMAIN T_ID INTEGER;\n"
            "CREATE DOMAIN T_STRING2 VARCHAR(2);\n"
            "CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL PRIMARY KEY, NAZWISKOIMIE VARCHAR(60), "
            "AKTYWNY SMALLINT);\n"
            "CREATE TABLE FILTRDEF (ID_FILTRDEF INTEGER NOT NULL PRIMARY KEY, IDOKNA INTEGER, DEFFILTRU VARCHAR(200));\n"
            "CREATE TABLE FILTRDEF_USER (ID_FILTRDEF INTEGER, ID_UZYTKOWNIK INTEGER, DEFFILTRU VARCHAR(200), "
            "WYWOLAJ_DLA_MNIE SMALLINT, LP INTEGER);\n"
            "CREATE TABLE STAWKAVATWIRT (ID_STAWKAVATWIRT INTEGER NOT NULL PRIMARY KEY);\n"
            "CREATE TABLE KODSTAWKIVAT (ID_DRUKARKAFISK INTEGER, ID_STAWKAVAT INTEGER, KOD VARCHAR(2));\n"
            "CREATE TABLE WYSTSTAWKAVAT (ID_STAWKAVATWIRT INTEGER, ID_STAWKAVAT INTEGER, DATAOD DATE, DATADO DATE);\n"
            "INSERT INTO UZYTKOWNIK VALUES (7, 'Kowalski Jan', 1);\n"
            "INSERT INTO UZYTKOWNIK VALUES (9, 'Lis Ewa', 1);\n"
            "INSERT INTO FILTRDEF VALUES (1, 100, 'a');\n"
            "INSERT INTO FILTRDEF VALUES (2, 100, 'b');\n"
            "INSERT INTO FILTRDEF VALUES (3, 200, 'c');\n"
            "INSERT INTO FILTRDEF_USER VALUES (1, 5, 'a', 0, 4);\n"
            "INSERT INTO DRUKARKAFISK (ID_DRUKARKAFISK) VALUES (1);\n"
            "INSERT INTO STAWKAVATWIRT VALUES (10);\n"
            "INSERT INTO STAWKAVATWIRT VALUES (11);\n"
            "INSERT INTO WYSTSTAWKAVAT VALUES (10, 1, '2000-01-01', '2011-06-30');\n"
            "INSERT INTO WYSTSTAWKAVAT VALUES (11, 1, '2011-07-01', NULL);\n"
            "INSERT INTO KODSTAWKIVAT VALUES (1, 1, 'A');\n"
            "GRANT CREATE TABLE TO USER SYSVHR;\n"
            "GRANT REFERENCES ON DRUKARKAFISK TO PUBLIC;\n"
            "GRANT REFERENCES ON STAWKAVATWIRT TO PUBLIC;\n"
            "GRANT ALL ON UZYTKOWNIK TO PUBLIC;\n"
            "GRANT ALL ON FILTRDEF TO PUBLIC;\n"
            "GRANT ALL ON FILTRDEF_USER TO PUBLIC;\n"
            "GRANT ALL ON STAWKAVATWIRT TO PUBLIC;\n"
            "GRANT ALL ON KODSTAWKIVAT TO PUBLIC;\n"
            "GRANT ALL ON WYSTSTAWKAVAT TO PUBLIC;\n");
    }

    // Reads by way of the database file, not through the Db.Firma connection that the steps are
    // given.
    QStringList Firma(const QString& sql) { return TSystemAndCompany::Rows(Db.FirmaFile, sql); }

    TDbErrorHandlingTypeScope Errors{htBezOkna};
    TSystemAndCompany Db;
};

TEST_F(UtrzymanieFirmyTest, TheUserCopyFollowsTheSystem)
{
    struct TPrzypadek {
        int32_t U;
        QString N;
        int32_t A;
        QString Wiersz;
    };
    // The cases build on one another in a single database: user 5 is added, 7 renamed, 9
    // deactivated, then 5 deactivated and renamed. The apostrophe and the SQL text in the names
    // must be stored letter for letter.
    for (const TPrzypadek& c : {TPrzypadek{5, "O'Brien Ann", 1, "5|O'Brien Ann|1"},
                                TPrzypadek{7, "Kowalski-Nowak Jan", 1, "7|Kowalski-Nowak Jan|1"},
                                TPrzypadek{9, "Lis Ewa", 0, "9|Lis Ewa|0"},
                                TPrzypadek{5, "O'Brien Ann", 0, "5|O'Brien Ann|0"},
                                TPrzypadek{5, "Ann'); DELETE FROM UZYTKOWNIK; --", 0,
                                           "5|Ann'); DELETE FROM UZYTKOWNIK; --|0"}}) {
        UtrzymanieFirmy::SynchronizujUzytkownikaFirmy(Db.Firma, c.U, c.N, c.A);
        EXPECT_EQ(Firma(QStringLiteral("SELECT * FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = %1").arg(c.U)),
                  QStringList{c.Wiersz});
    }
    // Two seeded users and the added user 5 make 3. Updating an existing user must not add a row,
    // and the name that reads like a DELETE must not remove one.
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM UZYTKOWNIK"), QStringList{"3"});
}

TEST_F(UtrzymanieFirmyTest, UsersInactiveInTheSystemAreDeactivatedInTheCompany)
{
    Db.SystemFile.Execute("CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY, ZMIANA_UZYT SMALLINT);\n"
                          "INSERT INTO FIRMA VALUES (2, 1);\nGRANT ALL ON FIRMA TO PUBLIC;\n");
    // User 9 is deactivated, while 4 is not in the company and is passed over without a new row.
    // User 7 is not on the list and stays active. The change flag of company 2 in the system
    // database goes back to 0 once the work is done.
    UtrzymanieFirmy::DeaktywujUzytkownikowFirmy(Db.System, Db.Firma, 2, {9, 4});
    EXPECT_EQ(Firma("SELECT ID_UZYTKOWNIK, AKTYWNY FROM UZYTKOWNIK ORDER BY 1"), (QStringList{"7|1", "9|0"}));
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, "SELECT ZMIANA_UZYT FROM FIRMA"), QStringList{"0"});
    // Errors stay inside the step: a company database without the user table.
    Db.FirmaFile.Execute("DROP TABLE UZYTKOWNIK;\n");
    EXPECT_NO_THROW(UtrzymanieFirmy::DeaktywujUzytkownikowFirmy(Db.System, Db.Firma, 0, {9}));
}

// The step may be given an already prepared query, and then compares against what that query shows
// instead of what the table holds. The cases differ in the columns and rows the query lets it see.
TEST_F(UtrzymanieFirmyTest, TheSessionsCompanyUserQueryIsWhatTheCopyIsComparedWith)
{
    TvhTransaction przegladanie;
    przegladanie.SetDefaultDatabase(&Db.Firma);
    TvhQuery uzytkownicy;
    uzytkownicy.SetDatabase(&Db.Firma);
    uzytkownicy.SetTransaction(&przegladanie);
    uzytkownicy.SetIdColumns(QStringLiteral("ID_UZYTKOWNIK"));
    struct TPrzypadek {
        const char* zapytanie;
        int32_t U;
        QString N;
        int32_t A;
        QString Wiersz;
    };
    // In the first case the names agree and the query has no AKTYWNY, so nothing is written and
    // the stored 1 remains. The second case asks for the same change with all columns visible, and
    // now the 0 is stored. The third finds no user 5 and adds the row.
    for (const TPrzypadek& c : {
             // A query without the activity column shows no difference in it.
             TPrzypadek{"SELECT ID_UZYTKOWNIK, NAZWISKOIMIE FROM UZYTKOWNIK", 7, "Kowalski Jan", 0, "7|Kowalski Jan|1"},
             TPrzypadek{"SELECT * FROM UZYTKOWNIK", 7, "Kowalski Jan", 0, "7|Kowalski Jan|0"},
             TPrzypadek{"SELECT * FROM UZYTKOWNIK", 5, "O'Brien Ann", 1, "5|O'Brien Ann|1"},
         }) {
        // Closing the query first lets it take new SQL and makes the next opening read the rows as
        // the previous case left them.
        uzytkownicy.vhClose(QString());
        uzytkownicy.SetSQL({QString::fromUtf8(c.zapytanie)});
        UtrzymanieFirmy::SynchronizujUzytkownikaFirmy(Db.Firma, c.U, c.N, c.A, &uzytkownicy);
        EXPECT_EQ(Firma(QStringLiteral("SELECT * FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = %1").arg(c.U)),
                  QStringList{c.Wiersz})
            << c.zapytanie;
    }
    // Only the users the query shows active are deactivated.
    Db.FirmaFile.Execute("UPDATE UZYTKOWNIK SET AKTYWNY = 1;\n");
    uzytkownicy.vhClose(QString());
    // User 9 is on the list of inactive users but hidden by the query, so the row keeps its 1.
    // User 7 is on the list and visible, and becomes 0. User 5 is visible but not listed.
    uzytkownicy.SetSQL({QStringLiteral("SELECT ID_UZYTKOWNIK, AKTYWNY FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK <> 9")});
    UtrzymanieFirmy::DeaktywujUzytkownikowFirmy(Db.System, Db.Firma, 0, {9, 7}, &uzytkownicy);
    EXPECT_EQ(Firma("SELECT ID_UZYTKOWNIK, AKTYWNY FROM UZYTKOWNIK ORDER BY 1"), (QStringList{"5|1", "7|0", "9|1"}));
    uzytkownicy.vhClose(QString());
}

TEST_F(UtrzymanieFirmyTest, TheUserGetsNumberedCopiesOfEveryFilter)
{
    UtrzymanieFirmy::UzupelnijFiltryUzytkownika(Db.Firma, 5);
    // Copies are numbered separately for each IDOKNA. Filters 1 and 2 share 100, where the user's
    // highest number is 4, so the copy of filter 2 gets 5. Filter 3 is the first one under 200 and
    // gets 1. The existing copy of filter 1 keeps its number.
    EXPECT_EQ(Firma("SELECT ID_FILTRDEF, DEFFILTRU, WYWOLAJ_DLA_MNIE, LP FROM FILTRDEF_USER WHERE ID_UZYTKOWNIK = 5 "
                    "ORDER BY 1"),
              (QStringList{"1|a|0|4", "2|b|0|5", "3|c|0|1"}));
    // A second run finds a copy of each filter and adds none, so the count stays at 3.
    UtrzymanieFirmy::UzupelnijFiltryUzytkownika(Db.Firma, 5);
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM FILTRDEF_USER"), QStringList{"3"});
}

TEST_F(UtrzymanieFirmyTest, ADatabaseWithoutTheOwnFilterColumnGetsNoCopies)
{
    Db.FirmaFile.Execute("ALTER TABLE FILTRDEF_USER DROP WYWOLAJ_DLA_MNIE;\n");
    UtrzymanieFirmy::UzupelnijFiltryUzytkownika(Db.Firma, 5);
    // The one row seeded for filter 1 is still the only one, and the missing column raises no
    // error.
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM FILTRDEF_USER"), QStringList{"1"});
}

TEST_F(UtrzymanieFirmyTest, ThePrinterCodesTableIsMadeOnce)
{
    // Rates without a version on the last day of 2010 have no code to carry over.
    Db.FirmaFile.Execute("INSERT INTO STAWKAVATWIRT VALUES (12);\n"
                         "INSERT INTO WYSTSTAWKAVAT VALUES (12, 2, '2011-01-01', NULL);\n"
                         "INSERT INTO KODSTAWKIVAT VALUES (1, 2, 'C');\n"
                         "INSERT INTO KODSTAWKIVAT VALUES (1, 3, 'D');\n");
    UtrzymanieFirmy::UtworzKodStawkiVatWirt(Db.Firma);
    const QString kody = "SELECT * FROM KODSTAWKIVATWIRT";
    // Printer 1 has code A for rate 1. On the last day of 2010 version 10 of that rate was in
    // force, so the code moves to version 10. Rate 2 starts a day later and rate 3 has no version
    // at all, so C and D are left out.
    EXPECT_EQ(Firma(kody), QStringList{"1|10|A"});
    // The new code B would match version 10 too. It is not carried over, because the table already
    // exists and the step does not fill it again.
    Db.FirmaFile.Execute("INSERT INTO KODSTAWKIVAT VALUES (1, 1, 'B');\n");
    UtrzymanieFirmy::UtworzKodStawkiVatWirt(Db.Firma);
    EXPECT_EQ(Firma(kody), QStringList{"1|10|A"});
}

} // namespace

namespace {

// The company objects the one-time repairs look at, as an older company database has them.
QString NaprawyDdl()
{
    // Both procedures start in the state the repairs look for: PODAJ_OPIS_POZPK returns a fixed
    // word, and PRZEPISZ_LISTE joins a component id with a payroll list id. SUBSTR takes first and
    // last positions, not a length, so SUBSTR(s, 3, 5) gives 5 - 3 + 1 = 3 letters. SET TERM
    // changes the terminator, because the routine bodies contain semicolons. Document 2 is of kind
    // 240 and starts with its PODSUMOWZWAL flag at 0.
    return systest::GeneratedTables({QStringLiteral("NAGL"), QStringLiteral("DEFDOK"), QStringLiteral("ROZLICZENIE"),
                                     QStringLiteral("WYSTGRKTR"), QStringLiteral("GRUPAKONTRAHUZYT"),
                                     QStringLiteral("POZPK"), QStringLiteral("POLAPITU"), QStringLiteral("WERSJAPITU"),
                                     QStringLiteral("ZEST_GRUPAKONTRAH_LISTA"), QStringLiteral("NUMERACJADEFKBI")})
        + QStringLiteral(R"(
CREATE TABLE SKLADNIKI (ID_SKLADNIK INTEGER, PRZEPISYWAC SMALLINT);
CREATE TABLE WYPLATY (ID_ANGAZ INTEGER, ID_LISTAPLAC INTEGER, ID_SKLADNIK INTEGER);
SET TERM ^ ;
CREATE PROCEDURE KONFFIRMY_GET_PARAM (ANUMERPARAM INTEGER, ADEFAUL_WARTOSC VARCHAR(120))
RETURNS (AWARTOSC VARCHAR(120)) AS
BEGIN
  AWARTOSC = NULL;
  SELECT WARTOSC FROM KONFFIRMY WHERE NUMERPARAM = :ANUMERPARAM INTO :AWARTOSC;
  IF (AWARTOSC IS NULL) THEN AWARTOSC = ADEFAUL_WARTOSC;
END^
CREATE FUNCTION STRLEN (S VARCHAR(8191)) RETURNS INTEGER AS
BEGIN
  RETURN CHAR_LENGTH(S);
END^
CREATE FUNCTION SUBSTR (S VARCHAR(8191), M SMALLINT, N SMALLINT) RETURNS VARCHAR(8191) AS
BEGIN
  RETURN SUBSTRING(S FROM M FOR N - M + 1);
END^
CREATE PROCEDURE PODAJ_OPIS_POZPK (ID_ROZLICZENIE INTEGER) RETURNS (AOPIS VARCHAR(500)) AS
BEGIN
  AOPIS = 'stara';
  SUSPEND;
END^
CREATE PROCEDURE PRZEPISZ_LISTE (ID_ANGAZ INTEGER, ID_LISTAPLAC INTEGER, ID_ZASZ INTEGER) AS
DECLARE VARIABLE ILE INTEGER;
BEGIN
  SELECT COUNT(*) FROM SKLADNIKI s JOIN WYPLATY w ON w.ID_ANGAZ = :ID_ANGAZ
  WHERE w.ID_LISTAPLAC = :ID_LISTAPLAC and s.Id_Skladnik = w.Id_Listaplac AND s.Przepisywac = 1 INTO :ILE;
END^
SET TERM ; ^
GRANT ALL ON NAGL TO PUBLIC;
GRANT ALL ON ZEST_GRUPAKONTRAH_LISTA TO PUBLIC;
GRANT ALL ON NUMERACJADEFKBI TO PUBLIC;
GRANT ALL ON SKLADNIKI TO PUBLIC;
GRANT ALL ON WYPLATY TO PUBLIC;
GRANT EXECUTE ON PROCEDURE KONFFIRMY_GET_PARAM TO PUBLIC;
GRANT EXECUTE ON PROCEDURE PODAJ_OPIS_POZPK TO PUBLIC;
GRANT EXECUTE ON PROCEDURE PRZEPISZ_LISTE TO PUBLIC;
GRANT EXECUTE ON FUNCTION STRLEN TO PUBLIC;
GRANT EXECUTE ON FUNCTION SUBSTR TO PUBLIC;
GRANT CREATE VIEW TO USER SYSVHR;
GRANT ALTER ANY PROCEDURE TO USER SYSVHR;
GRANT CREATE PROCEDURE TO USER SYSVHR;
INSERT INTO DEFDOK (ID_DEFDOK, ID_RODZAJDOK) VALUES (1, 240);
INSERT INTO DEFDOK (ID_DEFDOK, ID_RODZAJDOK) VALUES (2, 100);
INSERT INTO NAGL (ID_NAGL, ID_DEFDOK, PODSUMOWZWAL) VALUES (1, 2, 1);
INSERT INTO NAGL (ID_NAGL, ID_DEFDOK, PODSUMOWZWAL) VALUES (2, 1, 0);
)");
}

// Three tests compare this text as a whole, so its wording and its line break have to match the
// message exactly.
const QString kOstrzezenieWDT = QStringLiteral(
    "Wykryto dokumenty wewnątrzwspólnotowe, które mogą mieć nieprawidłową cenę dostawy.\r\nProszę o kontakt z firmą "
    "Varnholt w celu naprawy danych.");

class NaprawyJednorazoweTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The repair objects are added to the company file before a test calls a repair. User 5 is
        // then set in the configuration that some repairs receive.
        Db.FirmaFile.Execute(NaprawyDdl());
        Konf.SetAktUser(5);
    }

    QStringList Firma(const QString& sql) { return TSystemAndCompany::Rows(Db.FirmaFile, sql); }
    // Returns the stored source of a procedure as text, or an empty string if there is no such
    // procedure, since value(0) tolerates an empty list.
    QString Zrodlo(const QString& procedura)
    {
        return Firma(QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1'")
                         .arg(procedura))
            .value(0);
    }
    // What the repairs may change: the procedures, the view, the KBI numbering and the company settings.
    QStringList Stan()
    {
        return QStringList{Zrodlo(QStringLiteral("PODAJ_OPIS_POZPK")), Zrodlo(QStringLiteral("PRZEPISZ_LISTE"))}
            + Firma(QStringLiteral("SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                   "'WYSTGRKTR_UZYT_VIEW'"))
            + Firma(QStringLiteral("SELECT * FROM NUMERACJADEFKBI")) + Firma(QStringLiteral("SELECT * FROM KONFFIRMY"))
            + Firma(QStringLiteral("SELECT COUNT(*) FROM POLAPITU"));
    }

    TDbErrorHandlingTypeScope Errors{htBezOkna};
    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
};

TEST_F(NaprawyJednorazoweTest, TheDeliveryPriceWarningRepeatsUntilTheDocumentsAreGone)
{
    // The cases run in order on one database. Document 2 is of kind 240, so its flag brings the
    // warning, and the second case repeats it on unchanged data. After the deletion only document
    // 1 is flagged, whose kind 100 does not count, and the check is recorded as 2135|1. That
    // record then keeps document 3 from being noticed, although it would qualify.
    const struct {
        const char* zmiana;
        bool ostrzezenie;
        const char* sprawdzone;
    } cases[] = {
        {"UPDATE NAGL SET PODSUMOWZWAL = 1 WHERE ID_NAGL = 2;", true, nullptr},
        {nullptr, true, nullptr},
        // Invoices of other kinds summed in a currency do not count.
        {"DELETE FROM NAGL WHERE ID_NAGL = 2;", false, "2135|1"},
        // Once checked, new documents are not looked for.
        {"INSERT INTO NAGL (ID_NAGL, ID_DEFDOK, PODSUMOWZWAL) VALUES (3, 1, 1);", false, "2135|1"},
    };
    for (const auto& c : cases) {
        if (c.zmiana)
            Db.FirmaFile.Execute(QString::fromUtf8(c.zmiana));
        // Cleared for each case, so the comparison sees only the messages of the call that
        // follows.
        Messages.Texts.clear();
        UtrzymanieFirmy::SprawdzCenyDostawyWDT(Db.Firma, Konf);
        EXPECT_EQ(Messages.Texts, c.ostrzezenie ? QStringList{kOstrzezenieWDT} : QStringList())
            << (c.zmiana ? c.zmiana : "");
        // While the warning still applies the parameter must be absent, because its presence would
        // end the checking.
        EXPECT_EQ(Firma(QStringLiteral("SELECT NUMERPARAM, WARTOSC FROM KONFFIRMY WHERE NUMERPARAM = 2135")),
                  c.sprawdzone ? QStringList{QString::fromUtf8(c.sprawdzone)} : QStringList());
    }
}

TEST_F(NaprawyJednorazoweTest, TheFirstKbiDefinitionGetsItsNumberingRowOnce)
{
    // Without parameter 1062 the new row gets 1 as its second value, and with the parameter at '0'
    // it gets 0. In the third case the parameter changes to '1' but the row already exists, so it
    // keeps its 0.
    const struct {
        const char* przed;
        const char* wiersz;
    } cases[] = {
        {nullptr, "1|1"},
        {"DELETE FROM NUMERACJADEFKBI; INSERT INTO KONFFIRMY VALUES (1062, '0');", "1|0"},
        {"UPDATE KONFFIRMY SET WARTOSC = '1' WHERE NUMERPARAM = 1062;", "1|0"},
    };
    for (const auto& c : cases) {
        if (c.przed)
            Db.FirmaFile.Execute(QString::fromUtf8(c.przed));
        UtrzymanieFirmy::UzupelnijNumeracjeDefKBI(Db.Firma);
        EXPECT_EQ(Firma(QStringLiteral("SELECT * FROM NUMERACJADEFKBI")), QStringList{QString::fromUtf8(c.wiersz)});
    }
    // A company database without the table is accepted quietly, with no exception reaching the
    // caller.
    Db.FirmaFile.Execute(QStringLiteral("DROP TABLE NUMERACJADEFKBI;"));
    EXPECT_NO_THROW(UtrzymanieFirmy::UzupelnijNumeracjeDefKBI(Db.Firma));
}

TEST_F(NaprawyJednorazoweTest, TheCustomerGroupViewListsTheUsersOfEachSettlement)
{
    Db.FirmaFile.Execute(QStringLiteral(
        "INSERT INTO ROZLICZENIE (ID_ROZLICZENIE, ID_KONTRAH) VALUES (1, 10);\n"
        "INSERT INTO ROZLICZENIE (ID_ROZLICZENIE, ID_KONTRAH) VALUES (2, 20);\n"
        "INSERT INTO WYSTGRKTR (ID_GRUPAKONTRAH, ID_KONTRAH) VALUES (100, 10);\n"
        "INSERT INTO ZEST_GRUPAKONTRAH_LISTA VALUES (50, 100);\nINSERT INTO ZEST_GRUPAKONTRAH_LISTA VALUES (100, 100);\n"
        "INSERT INTO GRUPAKONTRAHUZYT VALUES (5, 50);\nINSERT INTO GRUPAKONTRAHUZYT VALUES (7, 100);\n"
        "INSERT INTO GRUPAKONTRAHUZYT VALUES (9, 100);\n"));
    // The second call meets a view that already exists and must neither fail nor change it.
    UtrzymanieFirmy::UtworzWidokWystGrKtrUzyt(Db.Firma);
    UtrzymanieFirmy::UtworzWidokWystGrKtrUzyt(Db.Firma);
    // Customer 10 of settlement 1 is in group 100, which is listed under groups 50 and 100. User 5
    // comes in through 50, users 7 and 9 through 100. Customer 20 belongs to no group, yet
    // settlement 2 still appears, with a null user.
    EXPECT_EQ(Firma(QStringLiteral("SELECT * FROM WYSTGRKTR_UZYT_VIEW ORDER BY 1, 2")),
              (QStringList{"1|5", "1|7", "1|9", "2|<null>"}));
}

TEST_F(NaprawyJednorazoweTest, TheEntryDescriptionsJoinWithinFiveHundredLetters)
{
    // Builds texts of an exact length, with a different letter for each part, so a wrong cut or
    // order shows in the result.
    const auto litery = [](int ile, char litera) { return QString(ile, QLatin1Char(litera)); };
    // In case 3 four texts and their separators take 4 * 120 + 4 * 2 = 488 letters, which leaves
    // 12 for the fifth. In case 4 the texts make 119 + 3 * 120 + 12 = 491 and four separators
    // bring them to 499, so another separator of 2 would pass 500. Empty descriptions add neither
    // text nor separator.
    const struct {
        int32_t rozliczenie;
        QStringList opisy;
        QString wynik;
    } cases[] = {
        {1, {"Zakup", "", "usługa"}, "Zakup, usługa"},
        {2, {}, ""},
        // The last one is cut so that the whole is 500 letters.
        {3, {litery(120, 'a'), litery(120, 'b'), litery(120, 'c'), litery(120, 'd'), litery(120, 'e')},
         QStringList{litery(120, 'a'), litery(120, 'b'), litery(120, 'c'), litery(120, 'd'), litery(12, 'e')}.join(", ")},
        // 499 letters leave no room even for the separator: the text stays as it is.
        {4, {litery(119, 'a'), litery(120, 'b'), litery(120, 'c'), litery(120, 'd'), litery(12, 'e'), "f"},
         QStringList{litery(119, 'a'), litery(120, 'b'), litery(120, 'c'), litery(120, 'd'), litery(12, 'e')}.join(", ")},
    };
    int32_t id = 0;
    for (const auto& c : cases) {
        // Each settlement first gets an entry with a null description. It must be skipped, because
        // joining a null to text in SQL makes the whole result null. For settlement 2 it is the
        // only entry, and the result is an empty text.
        Db.FirmaFile.Execute(QStringLiteral("INSERT INTO POZPK (ID_POZPK, ID_ROZLICZENIE, OPIS) VALUES (%1, %2, NULL);")
                                 .arg(++id)
                                 .arg(c.rozliczenie));
        for (const QString& opis : c.opisy)
            Db.FirmaFile.Execute(QStringLiteral("INSERT INTO POZPK (ID_POZPK, ID_ROZLICZENIE, OPIS) VALUES (%1, %2, '%3');")
                                     .arg(++id)
                                     .arg(c.rozliczenie)
                                     .arg(opis));
    }
    UtrzymanieFirmy::PoprawPodajOpisPozPK(Db.Firma);
    // The source is kept after the first repair, so the second call can be shown to leave it
    // alone.
    const QString poprawiona = Zrodlo(QStringLiteral("PODAJ_OPIS_POZPK"));
    for (const auto& c : cases)
        EXPECT_EQ(Firma(QStringLiteral("SELECT AOPIS FROM PODAJ_OPIS_POZPK(%1)").arg(c.rozliczenie)), QStringList{c.wynik})
            << c.rozliczenie;
    UtrzymanieFirmy::PoprawPodajOpisPozPK(Db.Firma);
    EXPECT_EQ(Zrodlo(QStringLiteral("PODAJ_OPIS_POZPK")), poprawiona);
    // A procedure of its own with the mark is left alone.
    Db.FirmaFile.Execute(QStringLiteral("SET TERM ^ ;\nALTER PROCEDURE PODAJ_OPIS_POZPK (ID_ROZLICZENIE INTEGER) RETURNS "
                                        "(AOPIS VARCHAR(500)) AS\nDECLARE VARIABLE ILE INTEGER;\nBEGIN\n  ile = 0;\n  "
                                        "AOPIS = 'własna';\n  SUSPEND;\nEND^\nSET TERM ; ^\n"));
    UtrzymanieFirmy::PoprawPodajOpisPozPK(Db.Firma);
    // The replaced procedure still returns its own text, so the repair did not overwrite it.
    EXPECT_EQ(Firma(QStringLiteral("SELECT AOPIS FROM PODAJ_OPIS_POZPK(1)")), QStringList{"własna"});
}

TEST_F(NaprawyJednorazoweTest, ThePayrollCopyJoinsComponentsByTheirOwnId)
{
    // The component has id 3 and the payroll list id 8, so the two columns cannot be mistaken for
    // each other.
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO SKLADNIKI VALUES (3, 1);\nINSERT INTO WYPLATY VALUES (1, 8, 3);\n"));
    UtrzymanieFirmy::PoprawPrzepiszListe(Db.Firma);
    const QString zrodlo = Zrodlo(QStringLiteral("PRZEPISZ_LISTE"));
    // Only the column in the component join may change. The other use of ID_LISTAPLAC, which
    // selects the payroll list, has to survive, and the next two checks cover both sides of that.
    EXPECT_TRUE(zrodlo.contains(QStringLiteral("and s.Id_Skladnik = w.Id_Skladnik AND s.Przepisywac = 1"))) << zrodlo.toStdString();
    EXPECT_FALSE(zrodlo.contains(QStringLiteral("w.Id_Listaplac AND"))) << zrodlo.toStdString();
    EXPECT_TRUE(zrodlo.contains(QStringLiteral("w.ID_LISTAPLAC = :ID_LISTAPLAC"))) << zrodlo.toStdString();
    // Running the procedure shows that the edited source was accepted by the database and still
    // works, beyond merely containing the right text.
    EXPECT_NO_THROW(Firma(QStringLiteral("EXECUTE PROCEDURE PRZEPISZ_LISTE(1, 8, 0)")));
    UtrzymanieFirmy::PoprawPrzepiszListe(Db.Firma);
    // After the first repair the wrong join is gone, so the second one finds nothing to replace
    // and the source stays identical.
    EXPECT_EQ(Zrodlo(QStringLiteral("PRZEPISZ_LISTE")), zrodlo);
}

TEST_F(NaprawyJednorazoweTest, RunTwiceTheRepairsChangeNothingTheSecondTime)
{
    // Flags document 2 as well, so that both runs have a reason to warn. The repairs themselves do
    // not clear the flag.
    Db.FirmaFile.Execute(QStringLiteral("UPDATE NAGL SET PODSUMOWZWAL = 1;"));
    UtrzymanieFirmy::NaprawyJednorazowe(Db.Firma, &Konf);
    // The snapshot is taken after the first run, because that run is expected to change things.
    // Only the second must leave them as they are.
    const QStringList poPierwszym = Stan();
    EXPECT_EQ(Messages.Texts, QStringList{kOstrzezenieWDT});
    UtrzymanieFirmy::NaprawyJednorazowe(Db.Firma, &Konf);
    EXPECT_EQ(Stan(), poPierwszym);
    // Only the warning repeats.
    EXPECT_EQ(Messages.Texts, (QStringList{kOstrzezenieWDT, kOstrzezenieWDT}));
}

TEST(DatyUtworzeniaBazyTest, TheLatestDatesOfTheSystemDatabase)
{
    const TDbErrorHandlingTypeScope errors(htBezOkna);
    TSystemAndCompany db;
    db.SystemFile.Execute(
        systest::GeneratedTables({QStringLiteral("HISTORIA"), QStringLiteral("BLOKADA"), QStringLiteral("WERSJA")}));
    const QDate dzis = QDate::currentDate();
    // Turns a date into the day number of a TDateTime without a time part. Whole numbers like
    // these can be compared exactly even as double.
    const auto dzien = [](const QDate& d) { return TDateTime::FromQDate(d).Value(); };
    // Asks for all three dates anew at each call, so each case also shows that its entry left the
    // other two unchanged.
    const auto daty = [&db] {
        return std::array{UtrzymanieFirmy::DataUtwBazyPierw(db.SystemTransaction).Value(),
                          UtrzymanieFirmy::DataUtwBazyDrug(db.SystemTransaction).Value(),
                          UtrzymanieFirmy::DataUtwBazyTrz(db.SystemTransaction).Value()};
    };
    // Entries add up from case to case, so an expected date carries on into the later ones. Times
    // are dropped: an entry from three days ago at 23:59 counts as that day alone. Of the two
    // BLOKADA rows the later one wins, although it is inserted first. The BLOKADA and WERSJA dates
    // are fixed, so they have to count however old they become.
    const struct {
        QString wpis;
        std::array<double, 3> oczekiwane;
    } cases[] = {
        {QString(), {0, 0, 0}},
        // History older than 30 days does not count.
        {QStringLiteral("INSERT INTO HISTORIA (GDZIE, ID_GDZIE, DATAGODZ) VALUES (1, 1, '%1 10:00');")
             .arg(dzis.addDays(-31).toString(Qt::ISODate)),
         {0, 0, 0}},
        {QStringLiteral("INSERT INTO HISTORIA (GDZIE, ID_GDZIE, DATAGODZ) VALUES (1, 2, '%1 23:59');")
             .arg(dzis.addDays(-3).toString(Qt::ISODate)),
         {dzien(dzis.addDays(-3)), 0, 0}},
        {QStringLiteral("INSERT INTO BLOKADA (ID_BLOKADA, DATACZAS) VALUES (1, '2025-05-06 12:30');\n"
                        "INSERT INTO BLOKADA (ID_BLOKADA, DATACZAS) VALUES (2, '2025-05-04 08:00');"),
         {dzien(dzis.addDays(-3)), dzien(QDate(2025, 5, 6)), 0}},
        {QStringLiteral("INSERT INTO WERSJA (ID_WERSJA, DATAOSTARCHIW) VALUES (1, '2025-01-02 17:00');"),
         {dzien(dzis.addDays(-3)), dzien(QDate(2025, 5, 6)), dzien(QDate(2025, 1, 2))}},
    };
    for (const auto& c : cases) {
        // The first case has no entry and checks the empty tables, where all three dates are 0.
        if (!c.wpis.isEmpty())
            db.SystemFile.Execute(c.wpis);
        EXPECT_EQ(daty(), c.oczekiwane) << c.wpis.toStdString();
    }
}

TEST_F(UtrzymanieFirmyTest, TheWholeUpkeepRunTwiceChangesNothingTheSecondTime)
{
    // The repair objects are added on top of those from SetUp, so the two scripts must not create
    // the same table. The update flags both documents and makes the warning due in each run.
    Db.FirmaFile.Execute(NaprawyDdl() + QStringLiteral("UPDATE NAGL SET PODSUMOWZWAL = 1;\n"));
    // The system database gets filter tables of its own, because the filter step is run on it as
    // well as on the company.
    Db.SystemFile.Execute(
        "CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY, ZMIANA_UZYT SMALLINT);\n"
        "INSERT INTO FIRMA VALUES (2, 1);\n"
        "CREATE TABLE FILTRDEF (ID_FILTRDEF INTEGER NOT NULL PRIMARY KEY, IDOKNA INTEGER, DEFFILTRU VARCHAR(200));\n"
        "CREATE TABLE FILTRDEF_USER (ID_FILTRDEF INTEGER, ID_UZYTKOWNIK INTEGER, DEFFILTRU VARCHAR(200), "
        "WYWOLAJ_DLA_MNIE SMALLINT, LP INTEGER);\n"
        "INSERT INTO FILTRDEF VALUES (4, 300, 'd');\n"
        "GRANT ALL ON FIRMA TO PUBLIC;\nGRANT ALL ON FILTRDEF TO PUBLIC;\nGRANT ALL ON FILTRDEF_USER TO PUBLIC;\n");
    vhdbtest::TMessageCapture messages;
    TKonfig konf;
    konf.SetAktUser(5);
    // One complete round of upkeep on both databases. It is a lambda so that the second round is
    // sure to repeat the first with the same arguments.
    const auto utrzymanie = [&] {
        UtrzymanieFirmy::SynchronizujUzytkownikaFirmy(Db.Firma, 5, QStringLiteral("O'Brien Ann"), 1);
        UtrzymanieFirmy::DeaktywujUzytkownikowFirmy(Db.System, Db.Firma, 2, {9});
        UtrzymanieFirmy::UzupelnijFiltryUzytkownika(Db.System, 5);
        UtrzymanieFirmy::UzupelnijFiltryUzytkownika(Db.Firma, 5);
        UtrzymanieFirmy::UtworzKodStawkiVatWirt(Db.Firma);
        UtrzymanieFirmy::NaprawyJednorazowe(Db.Firma, &konf);
    };
    // Collects what the steps may change: rows of both databases together with the sources of
    // views and procedures. Sorting keeps the lists comparable where several rows are expected,
    // and RDB$SYSTEM_FLAG = 0 leaves out the database's own objects.
    const auto stan = [&] {
        QStringList wiersze;
        for (const char* sql :
             {"SELECT * FROM UZYTKOWNIK ORDER BY 1", "SELECT * FROM FILTRDEF_USER ORDER BY 1, 2",
              "SELECT * FROM KODSTAWKIVATWIRT", "SELECT * FROM NUMERACJADEFKBI", "SELECT * FROM KONFFIRMY ORDER BY 1",
              "SELECT COUNT(*) FROM POLAPITU",
              "SELECT RDB$RELATION_NAME, RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$VIEW_SOURCE IS NOT NULL AND "
              "RDB$SYSTEM_FLAG = 0",
              "SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"})
            wiersze << Firma(QString::fromUtf8(sql));
        for (const char* sql : {"SELECT * FROM FIRMA", "SELECT * FROM FILTRDEF_USER ORDER BY 1, 2"})
            wiersze << TSystemAndCompany::Rows(Db.SystemFile, QString::fromUtf8(sql));
        return wiersze;
    };
    utrzymanie();
    const QStringList poPierwszym = stan();
    // These four checks show that the first round did its work. Without them two equal snapshots
    // could also mean that nothing happened at all.
    EXPECT_TRUE(poPierwszym.contains(QStringLiteral("5|O'Brien Ann|1")));
    EXPECT_TRUE(poPierwszym.contains(QStringLiteral("9|Lis Ewa|0")));
    EXPECT_TRUE(poPierwszym.contains(QStringLiteral("1|10|A")));
    // The copy of system filter 4 for user 5: the first under its IDOKNA, so it is numbered 1.
    EXPECT_TRUE(poPierwszym.contains(QStringLiteral("4|5|d|0|1")));
    utrzymanie();
    EXPECT_EQ(stan(), poPierwszym);
    // Only the intra-Community warning repeats.
    EXPECT_EQ(messages.Texts, (QStringList{kOstrzezenieWDT, kOstrzezenieWDT}));
}

} // namespace
