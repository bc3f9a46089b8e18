/*
 * Runs the catalogue queries of TvhDatabase against a real temporary Firebird database. Each test
 * gets its own database, built from one schema string, and an open connection to it, so changes
 * made by one test do not reach the next. Changes during a test go either through File.Execute,
 * which bypasses the connection under test, or through a TvhTransaction bound to it. Drops are
 * committed before they are checked, and a remembered answer needs a reconnect before a change
 * shows.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhTransaction.h"

#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

// The names are unquoted, so Firebird stores them in upper case, which the lookups rely on. SET
// TERM moves the statement end to ^ because the trigger and routine bodies contain semicolons
// themselves.
QString MetadataSchema()
{
    return QStringLiteral(R"(
CREATE DOMAIN D_KWOTA AS NUMERIC(15,2);
CREATE TABLE KARTOTEKA (ID INTEGER NOT NULL, NAZWA VARCHAR(20), PODWOJNE COMPUTED BY (ID * 2),
  CONSTRAINT PK_X PRIMARY KEY (ID));
CREATE TABLE INNA (ID INTEGER NOT NULL, CONSTRAINT PK_INNA PRIMARY KEY (ID));
CREATE VIEW V_KARTOTEKA AS SELECT ID FROM KARTOTEKA;
CREATE INDEX IX_NAZWA ON KARTOTEKA (NAZWA);
CREATE GENERATOR GEN_KARTOTEKA;
CREATE EXCEPTION E_BRAK 'brak';
SET TERM ^ ;
CREATE TRIGGER T_AKTYWNY FOR KARTOTEKA ACTIVE BEFORE INSERT AS BEGIN END^
CREATE TRIGGER T_NIEAKTYWNY FOR KARTOTEKA INACTIVE BEFORE UPDATE AS BEGIN END^
CREATE PROCEDURE P_JEDEN RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END^
CREATE FUNCTION F_JEDEN RETURNS INTEGER AS BEGIN RETURN 1; END^
SET TERM ; ^
CREATE TABLE ST$TMP1 (ID INTEGER);
CREATE TABLE ST$TMP2 (ID INTEGER);
CREATE VIEW ST$WIDOK AS SELECT ID FROM ST$TMP1;
SET TERM ^ ;
CREATE PROCEDURE SP$TMP RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END^
SET TERM ; ^
)");
}

class vhDatabaseMetadataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Locate(Database, File);
        // The owner of the file may drop its objects.
        Database.Params()[0] = QStringLiteral("user_name=SYSDBA");
        Database.SetConnected(true);
    }

    // Declaration order matters: the database exists before the connection, and the connection is
    // destroyed first, while the file and the windowless error mode are still in place. In that
    // mode a Firebird error is raised as an exception instead of being shown in a message.
    vhtest::TempFirebirdDatabase File{MetadataSchema()};
    TDbErrorHandlingTypeScope BezOkna{htBezOkna};
    TvhDatabase Database;
};

TEST_F(vhDatabaseMetadataTest, NameTestsUpperCaseTheirArgument)
{
    struct TCase {
        const char* What;
        std::function<bool(const QString&)> Test;
        const char* Present;
        const char* Absent;
    };
    // Present names are mostly in lower or mixed case to prove the conversion. A constraint
    // argument may carry a table after a blank: "PK_X kartoteka" is found, "PK_X INNA" is not
    // because PK_X belongs to KARTOTEKA, and "PK_X " counts as the bare name. ExtFunctionExists is
    // the exception: it takes the name as given, so "f_jeden" misses F_JEDEN.
    const std::vector<TCase> cases{
        {"table", [this](const QString& n) { return Database.TableExists(n); }, "kartoteka", "BRAK_TABELI"},
        {"view as table", [this](const QString& n) { return Database.TableExists(n); }, "v_kartoteka", "V_BRAK"},
        {"relation", [this](const QString& n) { return Database.RelactionExists(n); }, "V_Kartoteka", "V_BRAK"},
        {"domain", [this](const QString& n) { return Database.DomainExists(n); }, "d_kwota", "D_BRAK"},
        {"trigger", [this](const QString& n) { return Database.TriggerExists(n); }, "t_aktywny", "T_BRAK"},
        {"index", [this](const QString& n) { return Database.IndexExists(n); }, "ix_nazwa", "IX_BRAK"},
        {"procedure", [this](const QString& n) { return Database.ProcedureExists(n); }, "p_jeden", "P_BRAK"},
        {"generator", [this](const QString& n) { return Database.GeneratorExists(n); }, "gen_kartoteka", "GEN_BRAK"},
        {"exception", [this](const QString& n) { return Database.ExceptionExists(n); }, "e_brak", "E_INNY"},
        {"constraint", [this](const QString& n) { return Database.ConstraintExists(n); }, "pk_x", "PK_BRAK"},
        {"constraint of table", [this](const QString& n) { return Database.ConstraintExists(n); }, "PK_X kartoteka", "PK_X INNA"},
        {"constraint, blank", [this](const QString& n) { return Database.ConstraintExists(n); }, "PK_X ", "PK_INNA KARTOTEKA"},
        {"function unchanged", [this](const QString& n) { return Database.ExtFunctionExists(n); }, "F_JEDEN", "f_jeden"},
    };
    for (const TCase& c : cases) {
        EXPECT_TRUE(c.Test(QString::fromUtf8(c.Present))) << c.What << " " << c.Present;
        EXPECT_FALSE(c.Test(QString::fromUtf8(c.Absent))) << c.What << " " << c.Absent;
    }
}

TEST_F(vhDatabaseMetadataTest, ColumnsRowsAndTriggers)
{
    EXPECT_TRUE(Database.FieldExists(QStringLiteral("kartoteka"), QStringLiteral("nazwa")));
    EXPECT_FALSE(Database.FieldExists(QStringLiteral("KARTOTEKA"), QStringLiteral("BRAK")));
    // A computed column must both exist and be computed: an ordinary column and a missing one give
    // the same false.
    EXPECT_TRUE(Database.FieldComputedExists(QStringLiteral("kartoteka"), QStringLiteral("podwojne")));
    EXPECT_FALSE(Database.FieldComputedExists(QStringLiteral("KARTOTEKA"), QStringLiteral("NAZWA")));
    EXPECT_FALSE(Database.FieldComputedExists(QStringLiteral("KARTOTEKA"), QStringLiteral("BRAK")));

    EXPECT_FALSE(Database.RowExists(QStringLiteral("KARTOTEKA"), QStringLiteral("ID = 1")));
    File.Execute(QStringLiteral("INSERT INTO KARTOTEKA (ID) VALUES (1);"));
    EXPECT_TRUE(Database.RowExists(QStringLiteral("KARTOTEKA"), QStringLiteral("ID = 1")));

    EXPECT_TRUE(Database.TriggerActive(QStringLiteral("t_aktywny")));
    EXPECT_FALSE(Database.TriggerInactive(QStringLiteral("T_AKTYWNY")));
    EXPECT_FALSE(Database.TriggerActive(QStringLiteral("t_nieaktywny")));
    EXPECT_TRUE(Database.TriggerInactive(QStringLiteral("T_NIEAKTYWNY")));
    // A missing trigger is reported as active and not as inactive, so TriggerActive alone does not
    // prove that a trigger exists.
    EXPECT_TRUE(Database.TriggerActive(QStringLiteral("T_BRAK")));
    EXPECT_FALSE(Database.TriggerInactive(QStringLiteral("T_BRAK")));
}

TEST_F(vhDatabaseMetadataTest, NamesQuotesCannotChangeTheStatement)
{
    // If the name were pasted into the SQL text, its OR condition would hold for every row and the
    // answer would be true. False shows that the whole text was compared as one value.
    EXPECT_FALSE(Database.TableExists(QStringLiteral("X' OR 'A' = 'A")));
    EXPECT_FALSE(Database.ConstraintExists(QStringLiteral("X' OR 'A'='A")));
}

TEST_F(vhDatabaseMetadataTest, ExceptionNameCharsetAndVersions)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Database);
    const int32_t number =
        transaction.GetFromQueryVar(QStringLiteral("SELECT RDB$EXCEPTION_NUMBER FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_BRAK'"))
            .at(0)
            .toInt();
    transaction.vhCommit(QStringLiteral("-a"));
    EXPECT_EQ(Database.GetExceptionName(number), QStringLiteral("E_BRAK"));
    // The schema creates a single exception, so a number 1000 higher belongs to none and yields an
    // empty name.
    EXPECT_EQ(Database.GetExceptionName(number + 1000), QString());
    EXPECT_EQ(Database.GetDefaultCharset(), QStringLiteral("WIN1250"));

    // Firebird 3 writes ODS 12.0.
    EXPECT_EQ(Database.FBSerwerVersion(), fbsvFB3_0);
    EXPECT_TRUE(Database.IsDatabaseGreaterThanOrEqualToFB2());
    EXPECT_FALSE(Database.IsDatabaseGreaterThanOrEqualToFB2_1());
    EXPECT_EQ(Database.GetSerwerPlatform(), spLinux);
}

TEST_F(vhDatabaseMetadataTest, RememberedAnswersLastUntilDisconnect)
{
    EXPECT_EQ(Database.IsTablePlatform(), Global::nbFalse);
    File.Execute(QStringLiteral("CREATE TABLE PLATFORMA (SERVERVERSION VARCHAR(100), SERVERIMPLEMENTATION VARCHAR(100), ZAPISANO TIMESTAMP);"));
    // The first question stored nbFalse, so the table just created stays unseen. Only closing the
    // connection drops the stored answer, and the same question after reconnecting gives nbTrue.
    EXPECT_EQ(Database.IsTablePlatform(), Global::nbFalse);
    Database.SetConnected(false);
    Database.SetConnected(true);
    EXPECT_EQ(Database.IsTablePlatform(), Global::nbTrue);
    EXPECT_EQ(Database.IsProcedureNieaktywnyIndex(), Global::nbFalse);
}

TEST_F(vhDatabaseMetadataTest, DropTempObjectsByPrefix)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Database);
    ASSERT_TRUE(transaction.vhBeginTrans(QString()));
    // Views go first because ST$WIDOK selects from ST$TMP1, and Firebird does not let a table be
    // dropped while a view depends on it.
    Database.DropTempViews(QStringLiteral("ST$"), transaction);
    Database.DropTempTables(QStringLiteral("ST$"), transaction);
    Database.DropTempProcs(QStringLiteral("SP$"), transaction);
    // Firebird carries out much of its DDL work at commit, so a refused drop may surface only
    // here.
    ASSERT_TRUE(transaction.vhCommit(QString()));

    EXPECT_FALSE(Database.RelactionExists(QStringLiteral("ST$WIDOK")));
    EXPECT_FALSE(Database.RelactionExists(QStringLiteral("ST$TMP1")));
    EXPECT_FALSE(Database.RelactionExists(QStringLiteral("ST$TMP2")));
    EXPECT_FALSE(Database.ProcedureExists(QStringLiteral("SP$TMP")));
    EXPECT_TRUE(Database.RelactionExists(QStringLiteral("KARTOTEKA")));
    EXPECT_TRUE(Database.ProcedureExists(QStringLiteral("P_JEDEN")));
}

} // namespace
