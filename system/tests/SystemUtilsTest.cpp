/*
 * Runs the company patches of TSystemUtils::Run, and the separate PoprawPolaPitu10043, on two
 * embedded Firebird files and compares the rows, columns and triggers they leave. The fixture adds
 * cut-down tables, start rows and grants to the databases from the support header. A test then
 * sets the program number in biblStr::IdentyfikatorProgramu, runs the patches through the
 * program's own connections and reads the outcome on a fresh attachment. That number is
 * process-wide, so it has to be set before Run and is put back to 0 after each test. Most tests
 * run the patches twice, because a second run must change nothing but the connection record.
 */
#include "system/patches/PoprawkaPolPitu.h"
#include "system/patches/SystemUtils.h"

#include "system/tests/SystemTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhTransaction.h"
#include "foundation/system/biblStr.h"
#include "system/config/Konfiguracja.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

// Builds a procedure with 33 numbered parameters that stores four of them (P1, P2, P3 and P16) and
// accepts the rest without using them, plus the rounding function ZAOKR. The bodies contain
// semicolons, so the terminator is switched to ^ around them. It has to be switched back at the
// end, because SetUp appends the grants to the same script and those end in a semicolon.
QString DodajSkladnikDdl()
{
    QStringList parametry;
    // Parameters 2, 3, 6 and 7 are texts and the others numbers: i = 2 gives "P2 VARCHAR(100)", i
    // = 4 gives "P4 NUMERIC(18,4)". The order of the list is the order in which a caller passes
    // the values.
    for (int i = 1; i <= 33; ++i)
        parametry << QStringLiteral("P%1 %2").arg(i).arg(i == 2 || i == 3 || i == 6 || i == 7 ? "VARCHAR(100)"
                                                                                             : "NUMERIC(18,4)");
    return QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE DODAJ_SKLADNIK (") + parametry.join(QStringLiteral(", "))
        + QStringLiteral(") AS BEGIN INSERT INTO SKLADNIK (ID_SKLADNIK, SYMBOL, NAZWA, MINW) VALUES (:P1, :P2, :P3, "
                         ":P16); END^\nCREATE FUNCTION ZAOKR (X NUMERIC(18,4), N INTEGER) RETURNS NUMERIC(18,4) AS "
                         "BEGIN RETURN ROUND(X, N); END^\nSET TERM ; ^\n");
}

// Statements without terminators, which SetUp joins with ";\n", so tables have to stand before the
// rows that go into them. The start rows are what the expectations build on: component 9 belongs
// to algorithm 1 and component 117 to algorithm 2, form version 10047 has the one field 'A+B', and
// version 10033 has fields 2, 5 and 9 while 10043 has none. Changing one of them changes the lists
// expected in the tests below.
const QStringList SchematFirmy{
    "CREATE DOMAIN T_ID INTEGER",
    "CREATE DOMAIN T_STRING255 VARCHAR(255)",
    "CREATE DOMAIN T_MEMO BLOB SUB_TYPE 1",
    "CREATE TABLE SKLADNIK (ID_SKLADNIK INTEGER NOT NULL PRIMARY KEY, SYMBOL VARCHAR(20), NAZWA VARCHAR(100), "
    "MINW NUMERIC(18,4))",
    "CREATE TABLE UDZIALSKLADNIKA (ID_ALGORYTM INTEGER, ID_SKLADNIK INTEGER, ID_POZODCIN INTEGER, WZORA VARCHAR(100))",
    "CREATE TABLE POLOZNAZAKLAD (ID_ALGORYTM INTEGER, ID_SKLADNIK INTEGER, ID_ZAKLADEDY INTEGER, WIERSZ INTEGER, "
    "KOLUMNA INTEGER)",
    "CREATE TABLE WERSJAPITU (ID_WERSJAPITU INTEGER NOT NULL PRIMARY KEY, ID_DEFPITU INTEGER, WERSJA VARCHAR(60), "
    "NRWERSJI INTEGER)",
    "CREATE TABLE POLAPITU (ID_POLAPITU INTEGER NOT NULL PRIMARY KEY, ID_WERSJAPITU INTEGER, NRPOLA INTEGER, "
    "SKLADNIKI VARCHAR(200))",
    "CREATE TABLE LOGOFIRMY (ID INTEGER, POZYCJALOGO INTEGER)",
    "CREATE TABLE SOLVANE_CONNECTION (ID_UZYTKOWNIK INTEGER, ID_STANOW INTEGER, LASTCONNECTION BIGINT)",
    "CREATE TABLE FORMSPIS (ID_FORMSPIS INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(60), VAT7ZREJESTRU SMALLINT, "
    "NRDEKL INTEGER, NOWEWZORY SMALLINT, ID_FORMSPISGRUPA INTEGER)",
    "CREATE TABLE ROKKAL (ID_ROKKAL INTEGER, ROKKAL INTEGER)",
    "CREATE TABLE MIESOBR (ID_MIESOBR INTEGER, ID_ROKKAL INTEGER, MIESKAL INTEGER)",
    "CREATE TABLE SYMEWIDCP (ID_SYMEWIDCP INTEGER, RODZAJ SMALLINT)",
    "CREATE TABLE SYMBDNIAWZORCA (ID_SYMBDNIAWZORCA INTEGER, TYPWZORCA SMALLINT, ILOSCGODZIN NUMERIC(18,4))",
    "CREATE TABLE ZASZEREG (ID_ANGAZ INTEGER, ID_WZORDNIPRAC INTEGER, ETAT NUMERIC(18,4), WYMIARPRACY NUMERIC(18,4), "
    "DATAROZPOCZECIA DATE, DATAZAKONCZENIA DATE)",
    "CREATE TABLE POZWZDNIPRAC (ID_WZORDNIPRAC INTEGER, DATA DATE, ID_SYMBDNIAWZORCA INTEGER)",
    "CREATE TABLE ABSENCJAWZORZEC (ID_ANGAZ INTEGER, DATA DATE, ID_SYMBDNIAWZORCA INTEGER)",
    "CREATE TABLE DZIENPRACY (ID_ANGAZ INTEGER, DATA DATE, ILOSCGODZIN NUMERIC(18,4))",
    "CREATE TABLE ABSENCJA (ID_ANGAZ INTEGER, DATA DATE, ID_SYMEWIDCP INTEGER, ILOSC_UZUP_URLOPU NUMERIC(18,4), "
    "ILOSCGODZINABSENCJI NUMERIC(18,4))",
    "CREATE EXCEPTION ABSENCJA_MIESIAC 'Brak miesiaca'",
    "INSERT INTO SKLADNIK (ID_SKLADNIK, MINW) VALUES (305, 0)",
    "INSERT INTO SKLADNIK (ID_SKLADNIK, MINW) VALUES (9, 0)",
    "INSERT INTO SKLADNIK (ID_SKLADNIK, MINW) VALUES (117, 0)",
    "INSERT INTO UDZIALSKLADNIKA VALUES (1, 9, NULL, '')",
    "INSERT INTO UDZIALSKLADNIKA VALUES (2, 117, NULL, '')",
    "INSERT INTO POLOZNAZAKLAD VALUES (2, 117, 5, 1, 1)",
    "INSERT INTO LOGOFIRMY VALUES (1, 3)",
    "INSERT INTO WERSJAPITU VALUES (10047, 10004, 'Stara', 20)",
    "INSERT INTO WERSJAPITU VALUES (10033, 10001, 'Wzor', 1)",
    "INSERT INTO WERSJAPITU VALUES (10043, 10001, 'Nowa', 2)",
    "INSERT INTO POLAPITU VALUES (500, 10047, 3, 'A+B')",
    "INSERT INTO POLAPITU VALUES (600, 10033, 2, 'X2')",
    "INSERT INTO POLAPITU VALUES (601, 10033, 5, 'X5')",
    "INSERT INTO POLAPITU VALUES (602, 10033, 9, 'X9')",
};

// The programs' login may change the schema as the patches need, as it may in an installation.
QString Uprawnienia()
{
    // The rights to change the schema come first, then the rights on single objects. The latter
    // name a procedure, a function and an exception that must exist by then, which is why SetUp
    // puts this text last in its script.
    QStringList grants{"GRANT CREATE TABLE TO USER SYSVHR", "GRANT ALTER ANY TABLE TO USER SYSVHR",
                       "GRANT CREATE SEQUENCE TO USER SYSVHR", "GRANT EXECUTE ON PROCEDURE DODAJ_SKLADNIK TO PUBLIC",
                       "GRANT EXECUTE ON FUNCTION ZAOKR TO PUBLIC", "GRANT USAGE ON EXCEPTION ABSENCJA_MIESIAC TO PUBLIC"};
    // These are the 17 tables created in SchematFirmy. A table added there needs its name here
    // too, or the program's login cannot read or write it.
    for (const char* table : {"SKLADNIK", "UDZIALSKLADNIKA", "POLOZNAZAKLAD", "WERSJAPITU", "POLAPITU", "LOGOFIRMY",
                              "SOLVANE_CONNECTION", "FORMSPIS", "ROKKAL", "MIESOBR", "SYMEWIDCP", "SYMBDNIAWZORCA",
                              "ZASZEREG", "POZWZDNIPRAC", "ABSENCJAWZORZEC", "DZIENPRACY", "ABSENCJA"})
        grants << QStringLiteral("GRANT ALL ON %1 TO PUBLIC").arg(QString::fromLatin1(table));
    // Joining puts no terminator after the last grant, so one is added.
    return grants.join(QStringLiteral(";\n")) + QStringLiteral(";\n");
}

// Holds the two connected databases and the configuration object for one test, so each test starts
// from freshly made files. The helpers split the work: Wykonaj writes through a program
// connection, Firma and Stan read committed data from outside it, and Polaczenia counts the
// connection records that Stan leaves out.
class SystemUtilsTest : public ::testing::Test {
protected:
    // By now the constructor of Db has made both files, connected them and set the globals; this
    // adds what the patches need on top.
    void SetUp() override
    {
        // One script in a fixed order: tables and rows, then the procedure and the function, then
        // the grants that name them.
        Db.FirmaFile.Execute(SchematFirmy.join(QStringLiteral(";\n")) + QStringLiteral(";\n") + DodajSkladnikDdl()
                             + Uprawnienia());
        // The two rows differ in the window number alone, 6960 and 63660. The series test relies
        // on this: the copy for 63660 is already there, so just the one for 63670 should be added.
        Db.SystemFile.Execute(QStringList{"CREATE TABLE PRAWODOOPCJI (ID_GRUPAUZYT INTEGER, ID_O1 INTEGER, ID_WO1 INTEGER, ID_O2 "
                            "INTEGER, ID_WO2 INTEGER, ID_O3 INTEGER, ID_WO3 INTEGER, ID_O4 INTEGER, ID_WO4 INTEGER, "
                            "ID_O5 INTEGER, ID_WO5 INTEGER, ID_OKNA INTEGER, ID_AKCJI INTEGER, POZWOLENIE SMALLINT)",
                            "INSERT INTO PRAWODOOPCJI VALUES (3, 1, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                            "6960, 4, 1)",
                            "INSERT INTO PRAWODOOPCJI VALUES (3, 1, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                            "63660, 4, 1)", "GRANT ALL ON PRAWODOOPCJI TO PUBLIC"}.join(";\n") + ";\n");
        // This number is what the connection record is expected to carry as ID_UZYTKOWNIK.
        Konf.SetAktUser(5);
    }
    // Without this the next test in the same process would start with the program number of this
    // one.
    void TearDown() override { biblStr::IdentyfikatorProgramu = 0; }

    // Runs statements on a program connection and commits after each, so that the next statement
    // and the separate attachment of Firma both see the result. A failed ASSERT leaves this helper
    // alone, not the test that called it: the failure is recorded and the test goes on.
    static void Wykonaj(TvhDatabase& db, const QStringList& statements)
    {
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&db);
        transaction.vhBeginTrans(QString());
        for (const QString& statement : statements) {
            ASSERT_TRUE(transaction.WykonajSQL(statement)) << statement.toStdString();
            transaction.vhCommitRetaining(QString());
        }
        // The retaining commits keep the transaction open; this one ends it.
        transaction.vhCommit(QString());
    }

    // Reads on an attachment of its own, so it sees what was committed and nothing still pending
    // in the program's transactions. A null column reads as "<null>".
    QStringList Firma(const QString& sql) { return TSystemAndCompany::Rows(Db.FirmaFile, sql); }

    // Everything the patches may touch, to compare two runs.
    QStringList Stan()
    {
        QStringList stan;
        // SOLVANE_CONNECTION is missing on purpose: a repeated run adds a row to it, which would
        // make two otherwise equal states differ. The last two queries read the system tables, so
        // changed column flags and added triggers show up as well as changed rows.
        for (const char* sql :
             {"SELECT * FROM SKLADNIK ORDER BY 1", "SELECT * FROM UDZIALSKLADNIKA ORDER BY 1, 2",
              "SELECT * FROM POLOZNAZAKLAD ORDER BY 1, 2", "SELECT * FROM WERSJAPITU ORDER BY 1",
              "SELECT * FROM POLAPITU ORDER BY 1", "SELECT * FROM LOGOFIRMY", "SELECT * FROM KONFFIRMY ORDER BY 1",
              "SELECT * FROM FORMSPIS ORDER BY 1",
              "SELECT RDB$FIELD_NAME, RDB$NULL_FLAG FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
              "'DEKLARACJE_UBD' ORDER BY 1",
              "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"})
            stan << Firma(QString::fromUtf8(sql));
        // One patch writes to the system database, so its table belongs to the compared state too.
        stan << TSystemAndCompany::Rows(Db.SystemFile, "SELECT * FROM PRAWODOOPCJI ORDER BY ID_OKNA");
        return stan;
    }

    // COUNT gives a single row; value(0) also covers an empty answer, which then counts as 0.
    int Polaczenia() { return Firma("SELECT COUNT(*) FROM SOLVANE_CONNECTION").value(0).toInt(); }

    // The order of these members matters. The error mode is set before Db connects and outlasts
    // its disconnection, and Konf is built when the global databases are in place and destroyed
    // before they are cleared.
    TDbErrorHandlingTypeScope Errors{htBezOkna};
    TSystemAndCompany Db;
    TKonfig Konf;
};

// None of the five combinations may run the patch series, so Stan has to stay equal throughout;
// they differ in whether a connection is recorded.
TEST_F(SystemUtilsTest, WhichPatchesRunFollowsTheProgramAndTheVersionCheck)
{
    struct TPrzypadek {
        int32_t Program;
        bool CheckVersion;
        int Polaczen;
    };
    // Polaczen is a running total, because the cases share one database: program 0 adds none, -13
    // adds one with either flag, -2 without the version check adds one, and -1 adds none, giving
    // 0, 1, 2, 3, 3. Reordering the cases means recounting them.
    for (const TPrzypadek& c : {TPrzypadek{0, true, 0}, TPrzypadek{-13, true, 1}, TPrzypadek{-13, false, 2},
                                TPrzypadek{-2, false, 3}, TPrzypadek{-1, true, 3}}) {
        biblStr::IdentyfikatorProgramu = c.Program;
        const QStringList przed = Stan();
        int powiadomien = 0;
        TSystemUtils utils;
        // The notification is due once per run, even when no patch and no connection record was
        // made, and it must carry the object that ran.
        utils.SetOnUserChange([&powiadomien, &utils](QObject* sender) {
            EXPECT_EQ(sender, &utils);
            ++powiadomien;
        });
        utils.Run(c.CheckVersion);
        EXPECT_EQ(Stan(), przed) << c.Program;
        EXPECT_EQ(Polaczenia(), c.Polaczen) << c.Program;
        EXPECT_EQ(powiadomien, 1);
    }
    // Three rows were recorded, all for the user set in SetUp.
    EXPECT_EQ(Firma("SELECT DISTINCT ID_UZYTKOWNIK FROM SOLVANE_CONNECTION"), QStringList{"5"});
}

// The full series runs for program -2 with the version check on. After it the contents are checked
// patch by patch, and a second run must leave the same state.
TEST_F(SystemUtilsTest, TheSeriesRunsOnceAndOnlyTheConnectionRecordRepeats)
{
    biblStr::IdentyfikatorProgramu = -2;
    // A row that already uses one of the series' numbers. It has to keep its name and its nines
    // while the missing forms are added around it.
    Wykonaj(Db.Firma, {"INSERT INTO FORMSPIS VALUES (94, 'Moje', 9, 9, 9, 9)"});
    TSystemUtils utils;
    utils.Run(true);
    const QStringList po = Stan();
    EXPECT_EQ(Polaczenia(), 1);
    // 305 was among the start rows; the other eight numbers are new.
    EXPECT_EQ(Firma("SELECT ID_SKLADNIK FROM SKLADNIK WHERE ID_SKLADNIK > 300 ORDER BY 1"),
              (QStringList{"305", "306", "307", "313", "314", "315", "316", "317", "318"}));
    // The start row had MINW 0, so an existing component is altered here and not added.
    EXPECT_EQ(Firma("SELECT MINW FROM SKLADNIK WHERE ID_SKLADNIK = 305"), QStringList{"-99999999"});
    // New components join the algorithm of their forerunner: 306 and 307 go to algorithm 1, where
    // 9 stood, and 313 to 318 to algorithm 2, where 117 stood. The bound of 300 keeps those two
    // start rows out of the answer.
    EXPECT_EQ(Firma("SELECT ID_ALGORYTM, ID_SKLADNIK FROM UDZIALSKLADNIKA WHERE ID_SKLADNIK > 300 ORDER BY 2"),
              (QStringList{"1|306", "1|307", "2|313", "2|314", "2|315", "2|316", "2|317", "2|318"}));
    // The field of version 10047 reappears under version 10053: its text 'A+B' is kept, while its
    // field number goes from 3 to 7 and its id from 500 to 761.
    EXPECT_EQ(Firma("SELECT ID_POLAPITU, NRPOLA, SKLADNIKI FROM POLAPITU WHERE ID_WERSJAPITU = 10053"),
              QStringList{"761|7|A+B"});
    // The version kept its id and lost its start name 'Stara'.
    EXPECT_EQ(Firma("SELECT WERSJA FROM WERSJAPITU WHERE ID_WERSJAPITU = 10047"), QStringList{"Wersja nr 20 i 21"});
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM POLAPITU WHERE ID_POLAPITU BETWEEN 11521 AND 11526"), QStringList{"6"});
    EXPECT_EQ(Firma("SELECT ID_FORMSPIS, NAZWA FROM FORMSPIS ORDER BY 1"),
              (QStringList{"91|CIT-8", "92|PIT-36", "93|PIT-36L", "94|Moje", "96|VAT-27", "97|VAT-14",
                           "98|Formularz F - 01/I-01"}));
    // The start row held position 3.
    EXPECT_EQ(Firma("SELECT POZYCJALOGO FROM LOGOFIRMY"), QStringList{"0"});
    EXPECT_EQ(Firma("SELECT NUMERPARAM FROM KONFFIRMY WHERE NUMERPARAM IN (2273, 2285) ORDER BY 1"),
              (QStringList{"2273", "2285"}));
    // The copy for 63660 existed; only 63670 was missing for window 6960.
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, "SELECT ID_OKNA, ID_O2 FROM PRAWODOOPCJI ORDER BY 1"),
              (QStringList{"6960|<null>", "63660|<null>", "63670|<null>"}));
    // STARTING WITH matches DEKLARACJE_UBD and DEKLARACJE_UBD_EL, which the run made as a pair
    // since neither existed.
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'DEKLARACJE_UBD'"),
              QStringList{"2"});

    // Every patch now meets its own result and has to recognise it; the connection count alone
    // goes from 1 to 2.
    utils.Run(true);
    EXPECT_EQ(Stan(), po);
    EXPECT_EQ(Polaczenia(), 2);
}

// Rows are inserted with empty hours and read back filled in, so the calculation happens inside
// the database, in what the patch run installed there.
TEST_F(SystemUtilsTest, AbsenceHoursComeFromTheWorkingTimePattern)
{
    biblStr::IdentyfikatorProgramu = -2;
    TSystemUtils utils;
    // The run has to come before the inserts. Without it nothing computes the hours and they would
    // stay null.
    utils.Run(true);
    // Four days, four sources of hours. On 4 March the pattern symbol is of type 1, and 0.5 of a
    // post times 8 gives 4. On 5 March the symbol brings 6 hours, less the 2.5 worked, giving 3.5.
    // On 6 March the leave top-up of 3 is taken as it stands, so it does not matter that the
    // pattern row is inserted later. On 7 March the row in ABSENCJAWZORZEC replaces symbol 1 by
    // symbol 2, giving 6.
    Wykonaj(Db.Firma, {"INSERT INTO ROKKAL VALUES (1, 2024)", "INSERT INTO MIESOBR VALUES (7, 1, 3)",
                       "INSERT INTO SYMBDNIAWZORCA VALUES (1, 1, 0)", "INSERT INTO SYMBDNIAWZORCA VALUES (2, 2, 6)",
                       "INSERT INTO SYMEWIDCP VALUES (1, 1)", "INSERT INTO SYMEWIDCP VALUES (12, 12)",
                       "INSERT INTO ZASZEREG VALUES (10, 4, 0.5, 8, '2024-01-01', NULL)",
                       "INSERT INTO POZWZDNIPRAC VALUES (4, '2024-03-04', 1)",
                       "INSERT INTO POZWZDNIPRAC VALUES (4, '2024-03-05', 2)",
                       "INSERT INTO DZIENPRACY VALUES (10, '2024-03-05', 2.5)",
                       "INSERT INTO ABSENCJA VALUES (10, '2024-03-04', 1, NULL, NULL)",
                       "INSERT INTO ABSENCJA VALUES (10, '2024-03-05', 12, NULL, NULL)",
                       "INSERT INTO ABSENCJA VALUES (10, '2024-03-06', 1, 3, NULL)",
                       "INSERT INTO POZWZDNIPRAC VALUES (4, '2024-03-06', 1)",
                       "INSERT INTO POZWZDNIPRAC VALUES (4, '2024-03-07', 1)",
                       "INSERT INTO ABSENCJAWZORZEC VALUES (10, '2024-03-07', 2)",
                       "INSERT INTO ABSENCJA VALUES (10, '2024-03-07', 1, NULL, NULL)"});
    const QString godziny = "SELECT DATA, ILOSCGODZINABSENCJI FROM ABSENCJA ORDER BY 1";
    EXPECT_EQ(Firma(godziny), (QStringList{"2024-03-04|4", "2024-03-05|3,5", "2024-03-06|3", "2024-03-07|6"}));
    // Clearing the leave top-up recomputes the hours from the pattern.
    Wykonaj(Db.Firma, {"UPDATE ABSENCJA SET ILOSC_UZUP_URLOPU = NULL WHERE DATA = '2024-03-06'",
                       "UPDATE ABSENCJA SET ILOSCGODZINABSENCJI = 1 WHERE DATA = '2024-03-04'"});
    // 6 March falls back to 0.5 times 8. On 4 March the hours were written directly and stay 1, so
    // a manual correction is not computed over.
    EXPECT_EQ(Firma(godziny), (QStringList{"2024-03-04|1", "2024-03-05|3,5", "2024-03-06|4", "2024-03-07|6"}));
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Db.Firma);
    transaction.vhBeginTrans(QString());
    // ROKKAL and MIESOBR hold March 2024 and nothing else, and this date lies a year later: the
    // insert is refused instead of being stored with empty hours.
    EXPECT_THROW(transaction.WykonajSQL("INSERT INTO ABSENCJA VALUES (10, '2025-03-04', 1, NULL, NULL)"), EVhDbError);
    transaction.vhRollback(QString());
}

// Starts from a table whose two columns are marked the wrong way round: the date is mandatory and
// the status is not. The run has to swap both.
TEST_F(SystemUtilsTest, ADeclarationDateMarkedNotNullIsFreed)
{
    biblStr::IdentyfikatorProgramu = -2;
    Db.FirmaFile.Execute("CREATE TABLE DEKLARACJE_UBD (ID_DEKLARACJE_UBD INTEGER NOT NULL, STATUS_EDYCJI SMALLINT, "
                         "DATA_WYSLANIA TIMESTAMP NOT NULL);\nGRANT ALL ON DEKLARACJE_UBD TO PUBLIC;\n");
    TSystemUtils utils;
    utils.Run(true);
    // The names are padded with blanks in the system table, hence TRIM, and a nullable column may
    // carry null or 0 as its flag, hence COALESCE.
    const QString pola = "SELECT TRIM(RDB$FIELD_NAME), COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS WHERE "
                         "RDB$RELATION_NAME = 'DEKLARACJE_UBD' ORDER BY 1";
    EXPECT_EQ(Firma(pola), (QStringList{"DATA_WYSLANIA|0", "ID_DEKLARACJE_UBD|1", "STATUS_EDYCJI|1"}));
    // The companion table is not made when DEKLARACJE_UBD is already there, unlike in the series
    // test, where both appear.
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'DEKLARACJE_UBD_EL'"),
              QStringList{"0"});
    utils.Run(true);
    EXPECT_EQ(Firma(pola), (QStringList{"DATA_WYSLANIA|0", "ID_DEKLARACJE_UBD|1", "STATUS_EDYCJI|1"}));
}

// Firebird 3 checks the rows before it marks a column not null: declarations without a status stop that
// connect once, the freed date stays, and the next connect goes through the whole series.
TEST_F(SystemUtilsTest, DeclarationsWithoutAStatusKeepTheirColumnNullable)
{
    biblStr::IdentyfikatorProgramu = -2;
    // The null status is the obstacle: the column cannot be marked not null while this row exists.
    Db.FirmaFile.Execute("CREATE TABLE DEKLARACJE_UBD (ID_DEKLARACJE_UBD INTEGER NOT NULL, STATUS_EDYCJI SMALLINT, "
                         "DATA_WYSLANIA TIMESTAMP NOT NULL);\nGRANT ALL ON DEKLARACJE_UBD TO PUBLIC;\n"
                         "INSERT INTO DEKLARACJE_UBD VALUES (1, NULL, '2024-05-06 10:00:00');\n");
    TSystemUtils utils;
    int powiadomien = 0;
    utils.SetOnUserChange([&powiadomien](QObject*) { ++powiadomien; });
    // The error leaves Run before the connection is recorded and before the user change is
    // notified, so both counts stay 0.
    EXPECT_THROW(utils.Run(true), EVhDbError);
    EXPECT_EQ(powiadomien, 0);
    EXPECT_EQ(Polaczenia(), 0);
    const QString pola = "SELECT TRIM(RDB$FIELD_NAME), COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS WHERE "
                         "RDB$RELATION_NAME = 'DEKLARACJE_UBD' ORDER BY 1";
    // The date column is freed although the run failed: that step was committed before the one
    // that broke off.
    EXPECT_EQ(Firma(pola), (QStringList{"DATA_WYSLANIA|0", "ID_DEKLARACJE_UBD|1", "STATUS_EDYCJI|0"}));

    // The same row is still there, yet this run ends normally: the status column stays nullable
    // and the later patches get their turn, as the six fields checked at the end show.
    utils.Run(true);
    EXPECT_EQ(powiadomien, 1);
    EXPECT_EQ(Polaczenia(), 1);
    EXPECT_EQ(Firma(pola), (QStringList{"DATA_WYSLANIA|0", "ID_DEKLARACJE_UBD|1", "STATUS_EDYCJI|0"}));
    EXPECT_EQ(Firma("SELECT ID_DEKLARACJE_UBD, STATUS_EDYCJI FROM DEKLARACJE_UBD"), QStringList{"1|<null>"});
    EXPECT_EQ(Firma("SELECT COUNT(*) FROM POLAPITU WHERE ID_POLAPITU BETWEEN 11521 AND 11526"), QStringList{"6"});
}

// PoprawPolaPitu10043 fills version 10043 from the fields of version 10033, but only when the
// version exists and has no fields of its own.
TEST_F(SystemUtilsTest, TheTaxFormFieldsAreCopiedOnce)
{
    struct TPrzypadek {
        QStringList Przygotowanie;
        QStringList Pola;
    };
    const QString pola = "SELECT ID_POLAPITU, NRPOLA, SKLADNIKI FROM POLAPITU WHERE ID_WERSJAPITU = 10043 ORDER BY 1";
    // In the first case fields 2 and 5 are copied with the id 11124 plus the field number, giving
    // 11126 and 11129, and field 9 is left behind. In the second the version already has a field,
    // so nothing is added to it. In the third the version itself is gone and no orphan fields may
    // appear.
    for (const TPrzypadek& c :
         {TPrzypadek{{}, {"11126|2|X2", "11129|5|X5"}},
          TPrzypadek{{"INSERT INTO POLAPITU VALUES (11130, 10043, 6, 'Y')"}, {"11130|6|Y"}},
          TPrzypadek{{"DELETE FROM WERSJAPITU WHERE ID_WERSJAPITU = 10043"}, {}}}) {
        // Puts the version back without fields before each case, so that no case depends on the
        // one before. UPDATE OR INSERT works whether or not the version row survived.
        Wykonaj(Db.Firma, {"DELETE FROM POLAPITU WHERE ID_WERSJAPITU = 10043",
                           "UPDATE OR INSERT INTO WERSJAPITU VALUES (10043, 10001, 'Nowa', 2)"});
        Wykonaj(Db.Firma, c.Przygotowanie);
        PoprawPolaPitu10043();
        EXPECT_EQ(Firma(pola), c.Pola);
        // The second call finds its own copies and must add nothing.
        PoprawPolaPitu10043();
        EXPECT_EQ(Firma(pola), c.Pola);
    }
}

} // namespace
