/*
 * Follows a procedure definition from its rows in PROCDEF and PROCDEFPARAM to a Firebird
 * procedure, its result table and an open query. The first tests need no database and cover how
 * parameter values become SQL text and which names are accepted. The others load a definition,
 * create the procedure with its table, set the inputs and run it, either directly or through the
 * report handlers that fill a table under a new run id. Handlers and input hooks are globals, so a
 * test that installs them also has to remove them.
 */
#include "report-server/tests/ExecuteRaportTestDatabase.h"

#include "database/vhQuery.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "tables/generated/Registry.h"
#include "database/vhFields.h"
#include "tables/generated/contact-user-crm.h"
#include "report-server/procedures/uInputParamsHooks.h"
#include "report-server/procedures/uProcDef.h"
#include "report-server/procedures/uProcDefBibl.h"
#include "report-server/procedures/uProcDefRB.h"

#include <gtest/gtest.h>

namespace {

using TParam = rstest::TCompanyDatabase::TParam;

// Kowalski and Kowal share a prefix but differ in amount, so the prefix and the minimum can be
// tested separately. O'Brien puts an apostrophe into the data.
const QString SalesData = QStringLiteral(R"(
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (1, 'Kowalski', 100);
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (2, 'Kowal', 50);
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (3, 'Nowak', 300);
INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (4, 'O''Brien', 70);
)");

// STARTING WITH compares the prefix literally, without wildcards, and ORDER BY ID fixes the order
// in which the tests expect the rows.
const QString SalesBody = QStringLiteral(
    "FOR SELECT ID, KLIENT, KWOTA FROM SPRZEDAZ\n"
    "WHERE KLIENT STARTING WITH :PREFIKS AND KWOTA >= :MINKWOTA ORDER BY ID\n"
    "INTO :ID, :KLIENT, :KWOTA DO\n"
    "  SUSPEND;");

// The report-form procedure SP$_SPRZ (id 10): sales of the clients whose name starts with a prefix,
// from a required minimum amount.
void AddSalesProcedure(rstest::TCompanyDatabase& db, int id = 10, const QString& kod = QStringLiteral("SPRZ"))
{
    // Parameter ids follow from the definition id: for 10 the prefix is 101 and the minimum 102.
    // Value texts such as "101:Kow;102:60" rely on this numbering.
    db.AddProcDef(id, kod, kpdFormularzDef, SalesBody,
                  {{id * 10 + 1, "PREFIKS", "VARCHAR(60)", ptVarchar, klpInput},
                   {id * 10 + 2, "MINKWOTA", "NUMERIC(18,2)", ptNumeric, klpInput, 1, "Kwota minimalna"},
                   {id * 10 + 3, "ID", "INTEGER", ptInteger, klpOutput},
                   {id * 10 + 4, "KLIENT", "VARCHAR(60)", ptVarchar, klpOutput},
                   {id * 10 + 5, "KWOTA", "NUMERIC(18,2)", ptNumeric, klpOutput}});
}

// A report-form procedure without input parameters: every sale.
void AddAllSalesProcedure(rstest::TCompanyDatabase& db, int id, const QString& kod)
{
    db.AddProcDef(id, kod, kpdFormularzDef,
                  QStringLiteral("FOR SELECT ID, KLIENT FROM SPRZEDAZ ORDER BY ID INTO :ID, :KLIENT DO SUSPEND;"),
                  {{id * 10 + 1, "ID", "INTEGER", ptInteger, klpOutput}, {id * 10 + 2, "KLIENT", "VARCHAR(60)", ptVarchar, klpOutput}});
}

bool ProcedureExists(rstest::TCompanyDatabase& db, const QString& name)
{
    // System tables keep unquoted names in upper case, so the name must be given that way to be
    // found.
    return db.Row(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1'").arg(name)).value(0).toInt() == 1;
}

bool TableExists(rstest::TCompanyDatabase& db, const QString& name)
{
    return db.Row(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'").arg(name)).value(0).toInt() == 1;
}

QStringList Column(TvhQuery& query, const QString& name)
{
    QStringList values;
    // Starts from the first row wherever the query stands, and leaves it at the end.
    for (query.First(); !query.Eof(); query.Next())
        values << query.FieldByName(name)->AsString();
    return values;
}

std::unique_ptr<TParametrProcDef> Parametr(TParamsType kind, const QString& value)
{
    // Only the kind and the value matter to the tests of SQL texts; the other arguments are
    // fillers.
    auto parametr = std::make_unique<TParametrProcDef>(5, QStringLiteral("P"), QStringLiteral("Parametr"), QStringLiteral("x"),
                                                       QString(), kind, 0, 0, 0);
    parametr->SetValue(value);
    return parametr;
}

} // namespace

TEST(ProcDefParamsTest, SqlTextsOfTheValueKinds)
{
    // The separator is a program-wide setting; the guard puts it back so that other tests read
    // numbers as before.
    const TFormatSettingsGuard settings;
    FormatSettings().DecimalSeparator = u',';
    // Texts are quoted, with inner apostrophes doubled and a star turned into a percent sign.
    // Numbers lose their grouping space and get a decimal point, so "1 234,50" gives 1234.50.
    // Dates change from day first to month first. An empty number gives an empty text, while an
    // empty varchar gives a pair of quotes.
    const struct {
        TParamsType Kind;
        QString Value;
        QString Sql;
    } cases[] = {
        {ptVarchar, "AB*", "'AB%'"},
        {ptVarchar, "O'Brien", "'O''Brien'"},
        {ptVarchar, "x' OR '1'='1", "'x'' OR ''1''=''1'"},
        {ptVarchar, "", "''"},
        {ptNumeric, "1 234,50", "1234.50"},
        {ptNumeric, "-7", "-7"},
        {ptNumeric, "", ""},
        {ptTimeStamp, "31-01-2024", "'01-31-2024'"},
        {ptInteger, "12", "12"},
        {ptInt64, "9000000000", "9000000000"},
        {ptSmallInt, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parametr(c.Kind, c.Value)->SqlStrValue(), c.Sql) << c.Value.toStdString();
}

TEST(ProcDefParamsTest, AValueThatIsNotOfItsKindNeverReachesTheStatement)
{
    // Each value begins like one of its kind or resembles it, so the whole text has to be checked,
    // not just its start. Even 1e3, a number in other notations, is refused for an integer.
    for (const auto& [kind, value] : std::vector<std::pair<TParamsType, QString>>{
             {ptInteger, "1) P; DELETE FROM SPRZEDAZ"}, {ptNumeric, "1,5 OR 1=1"}, {ptTimeStamp, "x1-01-2024"}, {ptInt64, "1e3"}})
        EXPECT_THROW(Parametr(kind, value)->SqlStrValue(), EConvertError) << value.toStdString();
}

TEST(ProcDefParamsTest, ValueTextsSetOnlyValuesOfTheirKind)
{
    TListParamsProcDef list(klpInput, 1);
    EXPECT_EQ(list.GetParamsValues(), QString());
    list.AddParametr(std::make_unique<TParametrProcDef>(5, "ILE", "Ile", "INTEGER", "", ptInteger, 1, 1, 0));
    list.AddParametr(std::make_unique<TParametrProcDef>(6, "KTO", "Kto", "VARCHAR(20)", "20", ptVarchar, 0, 1, 0));
    list.AddParametr(std::make_unique<TParametrProcDef>(7, "OD", "Od", "TIMESTAMP", "", ptTimeStamp, 0, 0, 1));

    // A value that does not fit its kind leaves the parameter empty instead of raising: "abc" is
    // no integer and February has no 31st day. The same "abc" is fine for the varchar.
    list.SetParamsValues(QStringLiteral("5:abc;6:abc;7:31-02-2024"));
    EXPECT_EQ(list.GetParamsValues(), QStringLiteral("5:;6:abc;7:"));
    // The value ends at the second colon, so "5:10:30" sets 10. A pair whose id is not a number is
    // skipped, and pairs may come in any order, since the result is written in the order of the
    // list.
    list.SetParamsValues(QStringLiteral("5:10:30;x:1;7:31-01-2024;6:drugi"));
    EXPECT_EQ(list.GetParamsValues(), QStringLiteral("5:10;6:drugi;7:31-01-2024"));
    // When an id occurs twice, the first pair wins. The name lookup below ignores case.
    list.SetParamsValues(QStringLiteral("6:trzeci;6:czwarty"));
    EXPECT_EQ(list.GetParametrByName(QStringLiteral("kto"))->Value(), QStringLiteral("trzeci"));

    EXPECT_TRUE(list.ShowInputParamsWindow());
    EXPECT_TRUE(list.GetParametr(0)->Wymagany());
    EXPECT_TRUE(list.GetParametr(2)->Opcjonalny());
    EXPECT_EQ(list.GetParametr(1)->ParamSQL(), QStringLiteral("KTO VARCHAR(20)"));
    EXPECT_FALSE(TListParamsProcDef(klpOutput, 1).ShowInputParamsWindow());
}

TEST(ProcDefParamsTest, NamesOfProceduresAndResultTables)
{
    EXPECT_TRUE(ProcDef::IsProcedureName(QStringLiteral("SP$_SPRZ_2024")));
    EXPECT_TRUE(ProcDef::IsTableName(QStringLiteral("ST$_SPRZ")));
    // The refused names cover a prefix with nothing after it, the prefix of a result table, and a
    // space, a semicolon, quotes and a non-ASCII letter after the right prefix.
    for (const QString name : {"SP$_", "ST$_SPRZ", "SP$_A B", "SP$_X;DROP TABLE SPRZEDAZ", "SP$_\"X\"", "SP$_Ż"})
        EXPECT_FALSE(ProcDef::IsProcedureName(name)) << name.toStdString();
    // The Check form raises where the Is form would return false.
    EXPECT_THROW(ProcDef::CheckTableName(QStringLiteral("ST$_X--")), Exception);
}

class ProcDefTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so each one starts from these four sales and
    // no procedures.
    ProcDefTest() : Db(336, SalesData) {}
    rstest::TCompanyDatabase Db;
};

TEST_F(ProcDefTest, PreparedSourceAndNames)
{
    AddSalesProcedure(Db);
    TProcDef procDef;
    procDef.LoadMainDataAndPrepare(10);
    EXPECT_EQ(procDef.NameDB(), QStringLiteral("SP$_SPRZ"));
    EXPECT_EQ(procDef.KindProcDef(), kpdFormularzDef);
    EXPECT_EQ(procDef.TypeProcDef(), tpdSelect);
    // The names are built from the code and the id: SPRZ gives SP$_SPRZ and ST$_SPRZ, the run
    // column takes the definition id as ID_10, and the row column takes the table name as
    // ID_ST$_SPRZ.
    EXPECT_EQ(procDef.ProcTableName(), QStringLiteral("ST$_SPRZ"));
    EXPECT_EQ(procDef.ProcTableIdZestColumn(), QStringLiteral("ID_10"));
    EXPECT_EQ(procDef.ProcTableIdRowColumn(), QStringLiteral("ID_ST$_SPRZ"));
    // Inputs and outputs are declared one to a line in two brackets, with a comma after each
    // except the last, so the header takes a fixed number of lines for this definition.
    EXPECT_EQ(procDef.CompleteProcSource().mid(0, 10),
              QStringList({"CREATE PROCEDURE SP$_SPRZ", "(", "  PREFIKS VARCHAR(60),", "  MINKWOTA NUMERIC(18,2)", ")", "RETURNS", "(",
                           "  ID INTEGER,", "  KLIENT VARCHAR(60),", "  KWOTA NUMERIC(18,2)"}));
    EXPECT_EQ(procDef.CompleteProcSource().mid(10, 3), QStringList({")", "AS", "BEGIN"}));
    EXPECT_EQ(procDef.CompleteProcSource().last(), QStringLiteral("END"));
    procDef.InputListParams().SetParamsValues(QStringLiteral("101:A;102:5"));
    // Values come in parameter order as SQL text, the varchar quoted and the number bare. The last
    // value is followed by a comma too, so the text cannot be put in front of a closing bracket as
    // it is.
    EXPECT_EQ(procDef.GetInputParams(QStringLiteral(", "), false), QStringLiteral("'A', 5,"));
}

TEST_F(ProcDefTest, CreateProcMakesTheProcedureAndItsResultTableOnce)
{
    AddSalesProcedure(Db);
    auto procDef = TProcDef::MCreateExistsProc(10);
    EXPECT_TRUE(ProcedureExists(Db, "SP$_SPRZ"));
    EXPECT_TRUE(TableExists(Db, "ST$_SPRZ"));
    // Five columns: the run id and the row id, then one for each of the three outputs.
    EXPECT_EQ(Db.Row("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ST$_SPRZ'").value(0).toInt(), 5);

    // A changed definition does not reach the database until creation is forced.
    Db.Exec("UPDATE PROCDEF SET USERTRESCPROC = 'ID = 1; KLIENT = ''nowa''; KWOTA = 0; SUSPEND;' WHERE ID_PROCDEF = 10");
    // The procedure already exists, so this call leaves it alone and the stored source still
    // contains the old loop.
    auto changed = TProcDef::MCreateExistsProc(10);
    EXPECT_TRUE(Db.Row("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP$_SPRZ'").value(0).toString().contains("FOR SELECT"));
    // Passing true replaces the existing procedure with the one built from the changed definition.
    EXPECT_TRUE(changed->CreateProc(true));
    EXPECT_TRUE(Db.Row("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP$_SPRZ'").value(0).toString().contains("nowa"));

    // Dropping takes the result table along with the procedure, so the rows in it are lost.
    EXPECT_TRUE(changed->DropProc());
    EXPECT_FALSE(ProcedureExists(Db, "SP$_SPRZ"));
    EXPECT_FALSE(TableExists(Db, "ST$_SPRZ"));
}

TEST_F(ProcDefTest, TheBodyMayChangeOnlyItsResultTableAndParametr)
{
    // The keyword matches in any case but the table name only as written: "delete from ST$_ABC" is
    // accepted and "st$_abc" is not. SPRZEDAZ may be changed by kpdZestProc and not by
    // kpdFormularzDef.
    const struct {
        QString Line;
        int Kind;
        bool Created;
    } cases[] = {
        {"UPDATE PARAMETR SET X = 1;", kpdCalcCenaSprz, true},
        {"delete from ST$_ABC WHERE 1 = 0;", kpdCalcCenaSprz, true},
        {"DELETE FROM st$_abc WHERE 1 = 0;", kpdCalcCenaSprz, false},
        {"DELETE FROM SPRZEDAZ WHERE 1 = 0;", kpdFormularzDef, false},
        {"DELETE FROM SPRZEDAZ WHERE 1 = 0;", kpdZestProc, true},
    };
    // The tables must exist, or Firebird itself would reject a body that refers to them and the
    // result would say nothing about the rule under test.
    Db.Exec("CREATE TABLE PARAMETR (X INTEGER)");
    // A kind without a result table of its own, so the table its body changes stays.
    Db.Exec("CREATE TABLE ST$_ABC (X INTEGER)");
    int id = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        // Each case gets a new id while the code stays ABC, so every round works on the same
        // procedure name.
        ++id;
        Db.Exec("DELETE FROM PROCDEFPARAM");
        Db.Exec("DELETE FROM PROCDEF");
        Db.AddProcDef(id, "ABC", c.Kind, c.Line + QStringLiteral("\nID = 1;\nSUSPEND;"), {{id * 10, "ID", "INTEGER", ptInteger, klpOutput}});
        TProcDef procDef;
        procDef.LoadMainDataAndPrepare(id);
        // An unforced creation keeps a procedure that is already there, so the one from the
        // previous case has to go first; otherwise its presence would decide the checks below.
        procDef.DropProc();
        EXPECT_EQ(procDef.CreateProc(false), c.Created);
        EXPECT_EQ(ProcedureExists(Db, "SP$_ABC"), c.Created);
    }
}

TEST_F(ProcDefTest, AProcedureWithoutOutputIsRefusedUnlessItsKindMayChangeAnyTable)
{
    // The body is valid and changes nothing, so the empty output list is what remains as the
    // ground for refusal.
    Db.AddProcDef(60, "BEZWYJ", kpdFormularzDef, "EXIT;", {});
    TProcDef procDef;
    procDef.LoadMainDataAndPrepare(60);
    EXPECT_FALSE(procDef.CreateProc(false));
    EXPECT_FALSE(ProcedureExists(Db, "SP$_BEZWYJ"));
}

TEST_F(ProcDefTest, WykonajProcDefRFFillsTheResultTableAndOpensTheProcedure)
{
    AddSalesProcedure(Db);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Db.Db());
    transaction.vhBeginTrans(QString());
    TvhQuery dane;
    QString error;
    // The prefix Kow matches Kowalski with 100 and Kowal with 50; the minimum of 60 leaves only
    // the first.
    ASSERT_TRUE(WykonajProcDefRF(dane, 10, QStringLiteral("101:Kow;102:60"), error, &transaction));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(dane.Transaction(), &transaction);
    EXPECT_EQ(Column(dane, "KLIENT"), QStringList({"Kowalski"}));

    TvhSQL count;
    count.SetDatabase(&Db.Db());
    // Reads on the caller's transaction, which sees its own uncommitted rows; another transaction
    // would not.
    count.SetTransaction(&transaction);
    count.SetSQL("SELECT COUNT(*), MIN(ID_10), MAX(ID_10), MIN(\"ID_ST$_SPRZ\"), MAX(\"ID_ST$_SPRZ\"), MAX(KLIENT) FROM ST$_SPRZ");
    count.ExecQuery();
    // One row in the table for one row in the query: the copy was made with the same inputs.
    EXPECT_EQ(count.Field(0).AsInteger(), 1);
    EXPECT_EQ(count.Field(1).AsInt64(), count.Field(2).AsInt64());
    EXPECT_EQ(count.Field(3).AsInt64(), count.Field(4).AsInt64());
    EXPECT_EQ(count.Field(5).AsString(), QStringLiteral("Kowalski"));
    count.Close();

    // The same query object is used again while it still holds the previous result, so a run has
    // to replace what is open. The apostrophe is passed plain, and the quoting is left to the
    // parameter.
    ASSERT_TRUE(WykonajProcDefRF(dane, 10, QStringLiteral("101:O'Brien;102:0"), error, &transaction));
    EXPECT_EQ(Column(dane, "KLIENT"), QStringList({"O'Brien"}));
    ASSERT_TRUE(WykonajProcDefRF(dane, 10, QStringLiteral("101:*;102:0"), error, &transaction));
    EXPECT_EQ(Column(dane, "KLIENT"), QStringList()) << "the varchar value is a prefix, not a pattern here";
    transaction.vhRollback(QString());
}

TEST_F(ProcDefTest, AMissingRequiredValueIsAnIncompleteInputList)
{
    AddSalesProcedure(Db);
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Db.Db());
    transaction.vhBeginTrans(QString());
    TvhQuery dane;
    QString error;
    // The text "abc" is no number, so the required minimum stays empty. This is reported by a
    // false result and a message, not by an exception.
    EXPECT_FALSE(WykonajProcDefRF(dane, 10, QStringLiteral("101:Kow;102:abc"), error, &transaction));
    EXPECT_EQ(error, QStringLiteral("Błędna lista parametrów wejściowych."));
    EXPECT_FALSE(dane.Active());
    // Creation comes before the check of the inputs, so the procedure exists even though it was
    // not run.
    EXPECT_TRUE(ProcedureExists(Db, "SP$_SPRZ"));
    transaction.vhRollback(QString());
}

TEST_F(ProcDefTest, AProcedureWithoutInputIsSelectedByItsBareName)
{
    AddAllSalesProcedure(Db, 20, "WSZYSTKO");
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Db.Db());
    transaction.vhBeginTrans(QString());
    TvhQuery dane;
    QString error;
    ASSERT_TRUE(WykonajProcDefRF(dane, 20, QString(), error, &transaction));
    // With no inputs the name stands without brackets, since Firebird does not accept an empty
    // argument list here.
    EXPECT_EQ(dane.SqlFrom(), QStringLiteral("SP$_WSZYSTKO"));
    EXPECT_EQ(Column(dane, "KLIENT"), QStringList({"Kowalski", "Kowal", "Nowak", "O'Brien"}));
    transaction.vhRollback(QString());
}

TEST_F(ProcDefTest, ANameFromTheDatabaseThatIsNoProcedureNameRunsNothing)
{
    // Written straight into the table, so that the name in NAZWADB is more than a procedure name.
    Db.Exec("INSERT INTO PROCDEF (ID_PROCDEF, KOD, NAZWADB, RODZAJ, USERTRESCPROC, PLUGINSTYPE) "
            "VALUES (30, 'X', 'SP$_X; DROP TABLE SPRZEDAZ', 11, 'SUSPEND;', 0)");
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Db.Db());
    transaction.vhBeginTrans(QString());
    TvhQuery dane;
    QString error;
    // A bad name and an unknown id both raise, unlike an incomplete input list, which returns
    // false. Callers have to be ready for both.
    EXPECT_THROW(WykonajProcDefRF(dane, 30, QString(), error, &transaction), Exception);
    EXPECT_THROW(WykonajProcDefRF(dane, 31, QString(), error, &transaction), Exception) << "no such definition";
    transaction.vhRollback(QString());
    EXPECT_TRUE(TableExists(Db, "SPRZEDAZ"));
}

TEST_F(ProcDefTest, ReportTablesAreFilledPerRunAndEmptiedAtStop)
{
    AddAllSalesProcedure(Db, 20, "WSZYSTKO");
    AddAllSalesProcedure(Db, 21, "INNA");
    // Definition 21 has the same shape as 20 and differs in its kind, now 0, which keeps its table
    // out of the list below.
    Db.Exec("UPDATE PROCDEF SET RODZAJ = 0 WHERE ID_PROCDEF = 21");
    TProcDef::MCreateExistsProc(20);

    TProcDefRB procDefRB;
    // Installs the global handlers used below; before this call there is nothing to call.
    procDefRB.StartProcDefRB();
    ASSERT_TRUE(ProcDefRBAddHandler);
    // Called as table name and alias. Of the five names only the first is registered: the others
    // are a bare prefix, a definition of another kind, an ordinary table and a text that is no
    // table name.
    ProcDefRBAddHandler(QStringLiteral("ST$_WSZYSTKO"), QStringLiteral("W"));
    ProcDefRBAddHandler(QStringLiteral("ST$_"), QStringLiteral("X"));
    ProcDefRBAddHandler(QStringLiteral("ST$_INNA"), QStringLiteral("I"));
    ProcDefRBAddHandler(QStringLiteral("SPRZEDAZ"), QStringLiteral("S"));
    ProcDefRBAddHandler(QStringLiteral("ST$_X' OR '1'='1"), QStringLiteral("Z"));
    ASSERT_EQ(procDefRB.ListTableName().size(), 1u);
    EXPECT_EQ(procDefRB.ListTableName()[0]->ProcName, QStringLiteral("SP$_WSZYSTKO"));
    EXPECT_EQ(procDefRB.ListTableName()[0]->FieldName, QStringLiteral("ID_20"));

    // Each call fills the table again under a new id, so the rows of different runs stay apart in
    // the one table.
    ProcDefRBTableHandler();
    const int64_t first = procDefRB.Id_Table();
    ProcDefRBTableHandler();
    const int64_t second = procDefRB.Id_Table();
    EXPECT_NE(first, second);
    // The second run adds its condition to the first with AND instead of replacing it. The alias W
    // comes from the registration and the column from the definition id.
    EXPECT_EQ(ProcDefRBWhere, QStringLiteral("W.ID_20 = %1 AND W.ID_20 = %2").arg(first).arg(second));
    // One row for each of the four sales, and the row column holds -999 in all of them.
    EXPECT_EQ(Db.Row(QStringLiteral("SELECT COUNT(*) FROM ST$_WSZYSTKO WHERE ID_20 = %1 AND \"ID_ST$_WSZYSTKO\" = -999").arg(second)).value(0).toInt(), 4);

    // Stopping clears the condition and the handlers and deletes the rows of the latest id only;
    // the four rows of the first run are still there.
    procDefRB.StopProcDefRB();
    EXPECT_EQ(ProcDefRBWhere, QString());
    EXPECT_FALSE(ProcDefRBTableHandler);
    EXPECT_EQ(Db.Row(QStringLiteral("SELECT COUNT(*) FROM ST$_WSZYSTKO WHERE ID_20 = %1").arg(second)).value(0).toInt(), 0);
    EXPECT_EQ(Db.Row(QStringLiteral("SELECT COUNT(*) FROM ST$_WSZYSTKO WHERE ID_20 = %1").arg(first)).value(0).toInt(), 4);
}

TEST_F(ProcDefTest, TheScheduleOfACyclicProcedure)
{
    Db.Exec("CREATE TABLE PROCDEFRUNCYKL (ID_PROCDEF INTEGER NOT NULL PRIMARY KEY, CYKL INTEGER, DZIENTYG INTEGER, "
            "DZIENMC INTEGER, OSTURUCHOMIENIE TIMESTAMP, WHERE_TABSTERUJACA VARCHAR(200), AKTYWNY SMALLINT)");
    Db.Exec("GRANT ALL ON PROCDEFRUNCYKL TO PUBLIC");
    // In column order: cycle 1, which reads back as kcWeek, day 3 of the week, day 15 of the
    // month, the last run, the condition and the active flag.
    Db.Exec("INSERT INTO PROCDEFRUNCYKL VALUES (1, 1, 3, 15, '2024-05-06 07:08:00', 'ID > 5', 1)");
    tables::AssignTableDefinitionIds();
    TQPROCDEFRUNCYKL query;
    query.SqlSet(QStringLiteral("*"), QStringLiteral("PROCDEFRUNCYKL"), QString());
    query.SetTransaction(&Db.Browse());
    ASSERT_TRUE(query.vhOpen(QString()));
    // Takes its values from the row on which the open query stands, so the query must be open and
    // not empty.
    const TProcDefRunCykl cykl(query);
    EXPECT_EQ(cykl.Cycle(), kcWeek);
    EXPECT_EQ(cykl.DayOfWeek(), 3);
    EXPECT_EQ(cykl.DayOfMonth(), 15);
    EXPECT_EQ(cykl.WhereTabSterujaca(), QStringLiteral("ID > 5"));
    EXPECT_TRUE(cykl.Active());
    EXPECT_EQ(cykl.LastRunDate().ToQDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
}

namespace {

// Clears the interactive program's hooks when a test ends.
struct TInputHooksScope {
    // The hooks are global and some capture locals of the test by reference. Left in place, they
    // would be called by a later test after those locals are gone.
    ~TInputHooksScope()
    {
        InputParamsHooks::InputParamsWindow = nullptr;
        InputParamsHooks::ReadParamsValues = nullptr;
        InputParamsHooks::SaveParamsValues = nullptr;
    }
};

TEST_F(ProcDefTest, InputValuesAreAskedOnlyInTheWindowOfAnInteractiveProgram)
{
    AddSalesProcedure(Db);
    TInputHooksScope hooks;
    TProcDef unattended;
    unattended.LoadMainDataAndPrepare(10);
    // Without a window hook there is no one to ask, so the answer is false even though the
    // definition is loaded.
    EXPECT_FALSE(unattended.GetInputParamsWindow(false));

    QStringList stored;
    // Has to be installed before the second definition is loaded, because loading is when the
    // stored values are read. For id 10 it gives 101:Kow and 102:60.
    InputParamsHooks::ReadParamsValues = [](int32_t id, QString& values) {
        values = QStringLiteral("%1:Kow;%2:60").arg(id * 10 + 1).arg(id * 10 + 2);
        return true;
    };
    InputParamsHooks::SaveParamsValues = [&stored](int32_t id, const QString& values) {
        stored << QString::number(id) + u'=' + values;
    };
    TProcDef asked;
    asked.LoadMainDataAndPrepare(10);
    EXPECT_EQ(asked.InputListParams().GetParamsValues(), QStringLiteral("101:Kow;102:60"));
    // The window hook reads this by reference, so the same hook can confirm first and cancel
    // later.
    bool confirm = true;
    InputParamsHooks::InputParamsWindow = [&confirm](int32_t id, bool testowanie, TListParamsProcDef& list) {
        EXPECT_EQ(id, 10);
        EXPECT_FALSE(testowanie);
        // The window writes straight into the procedure's own list, before it is known whether the
        // user confirms.
        list.GetParametr(0)->SetValue(QStringLiteral("Now"));
        return confirm;
    };
    // Confirming saves the values and cancelling does not, so the two calls leave a single entry
    // in the stored list.
    EXPECT_TRUE(asked.GetInputParamsWindow(false));
    confirm = false;
    EXPECT_FALSE(asked.GetInputParamsWindow(false));
    EXPECT_EQ(stored, QStringList{QStringLiteral("10=101:Now;102:60")});
    EXPECT_EQ(asked.GetInputParams(QStringLiteral(", "), false), QStringLiteral("'Now', 60,"));
}

} // namespace

TEST_F(ProcDefTest, SetFieldsToQueryGivesTheResultRowItsFields)
{
    Db.AddProcDef(20, QStringLiteral("POLA"), kpdZestProc,
                  QStringLiteral("I = 1; N = 2.5; S = 3; T = '2024-05-06 07:08'; V = 'x'; L = 4; C = 1.125; D = 1; SUSPEND;"),
                  {{201, "I", "INTEGER", ptInteger, klpOutput, 0, "Liczba"},
                   {202, "N", "NUMERIC(18,4)", ptNumeric, klpOutput, 0, "Kwota"},
                   {203, "S", "SMALLINT", ptSmallInt, klpOutput},
                   {204, "T", "TIMESTAMP", ptTimeStamp, klpOutput},
                   {205, "V", "VARCHAR(40)", ptVarchar, klpOutput},
                   {206, "L", "BIGINT", ptInt64, klpOutput},
                   {207, "C", "NUMERIC(18,3)", ptNumeric, klpOutput},
                   {208, "D", "NUMERIC(18,2)", ptNumeric, klpOutput}});
    // The sizes are needed for the display kinds, which depend on the decimals. They have to be in
    // place before the definition is loaded below.
    Db.Exec("UPDATE PROCDEFPARAM SET ROZMIAR = '18,4' WHERE ID_PROCDEFPARAM = 202");
    Db.Exec("UPDATE PROCDEFPARAM SET ROZMIAR = '40' WHERE ID_PROCDEFPARAM = 205");
    Db.Exec("UPDATE PROCDEFPARAM SET ROZMIAR = '18,3' WHERE ID_PROCDEFPARAM = 207");
    Db.Exec("UPDATE PROCDEFPARAM SET ROZMIAR = '18,2' WHERE ID_PROCDEFPARAM = 208");
    auto procDef = TProcDef::MCreateExistsProc(20);
    // Without a column list the values follow the order of the table: run id 7, row id 8, then the
    // eight outputs as declared.
    Db.Exec("INSERT INTO ST$_POLA VALUES (7, 8, 1, 2.5, 3, '2024-05-06 07:08:00', 'x', 4, 1.125, 1)");

    struct TExpected {
        const char* Name;
        TFieldType Type;
        const char* Label;
        TrodzajWysw Display;
    };
    // The label is the caption, or the parameter's name where there is none, as with S. Among the
    // numerics, four decimals give rwCztery, three give rwWartoscTrzy and two give rwInne.
    const TExpected expected[]{{"ID_20", ftLargeint, "", rwInne},       {"ID_ST$_POLA", ftLargeint, "", rwInne},
                               {"I", ftInteger, "Liczba", rwInne},     {"N", ftBCD, "Kwota", rwCztery},
                               {"S", ftSmallint, "S", rwInne},         {"T", ftDateTime, "T", rwInne},
                               {"V", ftString, "V", rwInne},           {"L", ftLargeint, "L", rwInne},
                               {"C", ftBCD, "C", rwWartoscTrzy},       {"D", ftBCD, "D", rwInne}};
    for (const bool standard : {true, false}) {
        TvhQuery query;
        query.SetDatabase(&Db.Db());
        procDef->SetFieldsToQuery(query, standard);
        // SetFieldsToQuery also registers a table definition under the procedure's name, with the
        // alias ST that the statement below has to use.
        const TdefTabeli* table = FindDefTabeli(QStringLiteral("SP$_POLA"));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->AliasTabeli, QStringLiteral("ST"));
        // With standard set the query gets all ten fields; without it the run id and the row id
        // are left out, so the comparison starts at the third entry and the field index is shifted
        // by 2.
        const int first = standard ? 0 : 2;
        ASSERT_EQ(query.FieldCount(), int(std::size(expected)) - first);
        for (int i = first; i < int(std::size(expected)); ++i) {
            const TField* field = query.Fields()[i - first];
            EXPECT_EQ(field->FieldName(), QString::fromLatin1(expected[i].Name));
            EXPECT_EQ(field->DataType(), expected[i].Type) << expected[i].Name;
            // The two id columns have no expected label, so theirs are not compared.
            if (*expected[i].Label) {
                EXPECT_EQ(field->DisplayLabel(), QString::fromLatin1(expected[i].Label));
            }
        }
        // The statement returns all ten columns in both passes, so in the second one the query has
        // to open with fields for only eight of them.
        query.SetSQL(QStringList{QStringLiteral("SELECT ST.* FROM ST$_POLA ST")});
        query.Open();
        EXPECT_EQ(query.FieldByName(QStringLiteral("V"))->AsString(), QStringLiteral("x"));
        EXPECT_EQ(query.FieldByName(QStringLiteral("N"))->AsFloat(), 2.5);
        EXPECT_EQ(query.FieldByName(QStringLiteral("L"))->AsLargeInt(), 4);
        query.Close();
    }
    // The latest registration is the one the query used; its display kinds follow the decimals.
    const TdefTabeli* table = GetDefTabeli(GlobalDefTabel().Count() - 1);
    // The definition holds the eight outputs without the two id columns, so entry i of the
    // expected list is field i - 2 here.
    ASSERT_EQ(table->defPol->Count(), int(std::size(expected)) - 2);
    for (int i = 2; i < int(std::size(expected)); ++i)
        EXPECT_EQ(table->defPol->PodajPole(i - 2)->rodzajWysw, expected[i].Display) << expected[i].Name;
}
