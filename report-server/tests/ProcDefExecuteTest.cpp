/*
 * Runs a stored procedure definition that changes data, and checks whose transaction the change
 * belongs to. ExecuteProc works on a transaction of its own and leaves the sale as it was, while
 * ExecuteProcEx works on the caller's transaction and leaves the commit to the caller. The fixture
 * loads the definition and sets both inputs before each test, so a test replaces only the value it
 * needs.
 */
#include "report-server/tests/ExecuteRaportTestDatabase.h"

#include "foundation/system/KonfigRaportyHooks.h"
#include "platform/rtl/Finally.h"
#include "report-server/procedures/uProcDef.h"
#include "report-server/procedures/uProcDefBibl.h"

#include <gtest/gtest.h>

namespace {

using TParam = rstest::TCompanyDatabase::TParam;

// An executable procedure (id 30) that raises one sale by an amount and returns the new amount and the
// client; the amount 7 fails after the change.
class ProcDefExecuteTest : public ::testing::Test {
protected:
    ProcDefExecuteTest()
        : Db(336, QStringLiteral("INSERT INTO SPRZEDAZ (ID, KLIENT, KWOTA) VALUES (1, 'Kowalski', 100);\n"))
    {
        // The last line of the body adds zero, except that an amount of 7 makes the divisor 0. The
        // failure thus comes after the UPDATE: with 25 the result is 100 + 25 = 125, with 7 the
        // run raises.
        Db.AddProcDef(30, QStringLiteral("PODWYZKA"), kpdZestProc,
                      QStringLiteral("UPDATE SPRZEDAZ SET KWOTA = KWOTA + :DODAJ WHERE ID = :ID_S;\n"
                                     "SELECT KWOTA, KLIENT FROM SPRZEDAZ WHERE ID = :ID_S INTO :KWOTA, :KLIENT;\n"
                                     "KWOTA = KWOTA + 0 * (1 / (:DODAJ - 7));"),
                      {{301, "ID_S", "INTEGER", ptInteger, klpInput},
                       {302, "DODAJ", "INTEGER", ptInteger, klpInput},
                       {303, "KWOTA", "INTEGER", ptInteger, klpOutput},
                       {304, "KLIENT", "VARCHAR(60)", ptVarchar, klpOutput}});
        ProcDef.LoadMainDataAndPrepare(30);
        ProcDef.InputListParams().GetParametr(0)->SetValue(QStringLiteral("1"));
        ProcDef.InputListParams().GetParametr(1)->SetValue(QStringLiteral("25"));
    }
    // Reads the stored amount outside the procedure's outputs, which tells a kept change from a
    // returned value.
    int Kwota() { return Db.Row(QStringLiteral("SELECT CAST(KWOTA AS INTEGER) FROM SPRZEDAZ WHERE ID = 1")).value(0).toInt(); }

    rstest::TCompanyDatabase Db;
    TProcDef ProcDef;
};

TEST_F(ProcDefExecuteTest, ARunOnItsOwnTransactionReturnsTheOutputsAndKeepsNoChanges)
{
    QString values = QStringLiteral("stare");
    ASSERT_TRUE(ProcDef.ExecuteProc(values));
    EXPECT_EQ(values, QStringLiteral("125;Kowalski"));
    EXPECT_EQ(Kwota(), 100);
}

TEST_F(ProcDefExecuteTest, ARunOnTheCallersTransactionIsCommittedByTheCaller)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Db.Db());
    transaction.vhBeginTrans(QString());
    QString values;
    ASSERT_TRUE(ProcDef.ExecuteProcEx(&transaction, values));
    EXPECT_EQ(values, QStringLiteral("125;Kowalski"));
    // The run must leave the transaction open, or the commit below would have nothing to commit.
    EXPECT_TRUE(transaction.Active());
    transaction.vhCommit(QString());
    EXPECT_EQ(Kwota(), 125);
}

TEST_F(ProcDefExecuteTest, TheFirmSettingCreatesTheProcedureWithoutRunningIt)
{
    KonfigRaportyHooks.NieWykonujProcDef = [] { return true; };
    const TFinally restore([] { KonfigRaportyHooks.NieWykonujProcDef = nullptr; });
    QString values = QStringLiteral("stare");
    // The result is false and the caller's text is untouched, yet the procedure now exists in the
    // database.
    EXPECT_FALSE(ProcDef.ExecuteProc(values));
    EXPECT_EQ(values, QStringLiteral("stare"));
    EXPECT_EQ(Db.Row(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'SP$_PODWYZKA'")).value(0).toInt(), 1);
    EXPECT_EQ(Kwota(), 100);
}

TEST_F(ProcDefExecuteTest, AFailingRunRaisesAndTheNextRunStartsClean)
{
    ProcDef.InputListParams().GetParametr(1)->SetValue(QStringLiteral("7"));
    QString values;
    EXPECT_THROW(ProcDef.ExecuteProc(values), EVhDbError);
    // The same object is used again after the failure. An amount of 102 shows that nothing of the
    // failed run was added: 100 + 2.
    ProcDef.InputListParams().GetParametr(1)->SetValue(QStringLiteral("2"));
    ASSERT_TRUE(ProcDef.ExecuteProc(values));
    EXPECT_EQ(values, QStringLiteral("102;Kowalski"));
    EXPECT_EQ(Kwota(), 100);
}

} // namespace
