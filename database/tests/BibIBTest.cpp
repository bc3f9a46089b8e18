/*
 * Runs DropTempObjects against a throwaway Firebird database and checks which tables and
 * procedures survive. The call takes no arguments and finds its database through the GlobalFirma
 * globals, so the fixture points those at its own connection and transaction before each test and
 * puts the old values back afterwards. What is left is then asked of the same connection.
 */
#include "vhDatabaseTestSupport.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"

#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

class BibIBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Locate(Database, File);
        Database.Params()[0] = QStringLiteral("user_name=SYSDBA");
        Database.SetConnected(true);
        Browse.SetDefaultDatabase(&Database);
        // Saved for TearDown: the globals outlive the fixture, whose own Database and Browse are
        // gone after the test.
        FPreviousDatabase = GlobalFirmaDatabase;
        FPreviousTransaction = GlobalFirmaTransaction;
        GlobalFirmaDatabase = &Database;
        GlobalFirmaTransaction = &Browse;
    }
    void TearDown() override
    {
        GlobalFirmaDatabase = FPreviousDatabase;
        GlobalFirmaTransaction = FPreviousTransaction;
    }

    // STALA and SPRAWDZ begin like the temporary names but lack the $, so they must survive.
    // Declared before Database, the file is destroyed after the connection to it.
    vhtest::TempFirebirdDatabase File{QStringLiteral(R"(
CREATE TABLE ST$_A (ID INTEGER);
CREATE TABLE ST$B (ID INTEGER);
CREATE TABLE STALA (ID INTEGER);
SET TERM ^ ;
CREATE PROCEDURE SP$_A RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END^
CREATE PROCEDURE SPRAWDZ RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END^
SET TERM ; ^
)")};
    TDbErrorHandlingTypeScope BezOkna{htBezOkna};
    TvhDatabase Database;
    TvhTransaction Browse;

private:
    TvhDatabase* FPreviousDatabase = nullptr;
    TvhTransaction* FPreviousTransaction = nullptr;
};

TEST_F(BibIBTest, DropTempObjectsDropsTheTemporaryTablesAndProcedures)
{
    DropTempObjects();
    EXPECT_FALSE(Database.RelactionExists(QStringLiteral("ST$_A")));
    EXPECT_FALSE(Database.RelactionExists(QStringLiteral("ST$B")));
    EXPECT_FALSE(Database.ProcedureExists(QStringLiteral("SP$_A")));
    EXPECT_TRUE(Database.RelactionExists(QStringLiteral("STALA")));
    EXPECT_TRUE(Database.ProcedureExists(QStringLiteral("SPRAWDZ")));
}

// The objects are listed in the transaction that drops them: the company's browse transaction is neither
// started nor used, so a table made after it began is dropped too.
TEST_F(BibIBTest, DropTempObjectsListsInItsOwnTransaction)
{
    EXPECT_FALSE(Browse.Active());
    DropTempObjects();
    EXPECT_FALSE(Browse.Active());

    // A concurrency transaction keeps the snapshot taken at its start, so ST$_NOWA, created next,
    // is invisible to it; a listing made through Browse would miss the table.
    Browse.Params() = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait")};
    ASSERT_TRUE(Browse.vhBeginTrans(QString()));
    File.Execute(QStringLiteral("CREATE TABLE ST$_NOWA (ID INTEGER);"));
    DropTempObjects();
    EXPECT_TRUE(Browse.Active());
    ASSERT_TRUE(Browse.vhCommit(QString()));
    EXPECT_FALSE(Database.RelactionExists(QStringLiteral("ST$_NOWA")));
}

TEST_F(BibIBTest, DropTempObjectsWithoutAConnectionDoesNothing)
{
    Database.SetConnected(false);
    EXPECT_NO_THROW(DropTempObjects());
    GlobalFirmaDatabase = nullptr;
    EXPECT_NO_THROW(DropTempObjects());
}

TEST_F(BibIBTest, DropTempObjectsSwallowsFailures)
{
    // A view on a temporary table makes its drop fail; the failure stays inside.
    File.Execute(QStringLiteral("CREATE VIEW V_A AS SELECT ID FROM ST$_A;"));
    EXPECT_NO_THROW(DropTempObjects());
    EXPECT_TRUE(Database.RelactionExists(QStringLiteral("ST$_A")));
    // One failed drop does not stop the rest: SP$_A goes although ST$_A stays.
    EXPECT_FALSE(Database.ProcedureExists(QStringLiteral("SP$_A")));
}

} // namespace
