/*
 * Checks the maintenance calls of the database class against a real Firebird file: recomputing
 * index statistics, listing and reactivating inactive indexes, switching triggers, emptying the
 * lock table and reporting transactions. Each test gets a fresh file, runs a call and reads the
 * effect back, often through Value, which uses a transaction of its own. Changes to the schema go
 * through File, separately from the connection under test.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "testing/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

// The indexes are made on empty tables, so their selectivity stays 0 until it is recomputed.
QString IndexSchema()
{
    // Selectivity is 1 divided by the number of distinct values. The four rows have four different
    // NAZWA values and two KOD values, so recomputing gives 1/4 = 0.25 and 1/2 = 0.5.
    return QStringLiteral(R"(
CREATE TABLE KARTOTEKA (ID INTEGER NOT NULL, NAZWA VARCHAR(20), KOD VARCHAR(10));
CREATE INDEX IX_NAZWA ON KARTOTEKA (NAZWA);
CREATE INDEX IX_KOD ON KARTOTEKA (KOD);
CREATE TABLE BLOKADA (ID INTEGER);
SET TERM ^ ;
CREATE TRIGGER T_BI FOR KARTOTEKA ACTIVE BEFORE INSERT AS BEGIN END^
CREATE TRIGGER T_BU FOR KARTOTEKA INACTIVE BEFORE UPDATE AS BEGIN END^
SET TERM ; ^
INSERT INTO KARTOTEKA VALUES (1, 'A', 'X');
INSERT INTO KARTOTEKA VALUES (2, 'B', 'X');
INSERT INTO KARTOTEKA VALUES (3, 'C', 'Y');
INSERT INTO KARTOTEKA VALUES (4, 'D', 'Y');
INSERT INTO BLOKADA VALUES (1);
INSERT INTO BLOKADA VALUES (2);
)");
}

class vhDatabaseIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Locate(Database, File);
        // Replaces the first connection parameter, so it has to come after Locate has filled the
        // list and before the connection opens.
        Database.Params()[0] = QStringLiteral("user_name=SYSDBA");
        Database.SetConnected(true);
    }

    // Reads in a short transaction of its own and commits it, so the result shows what other
    // transactions have already committed and no transaction is left open between checks.
    QVariant Value(const QString& sql)
    {
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(&Database);
        const QVariant value = transaction.GetFromQueryVar(sql).value(0);
        transaction.vhCommit(QString());
        return value;
    }
    double Selectivity(const QString& index)
    {
        // The name is compared exactly, and Firebird stores unquoted names in upper case, so
        // callers must pass them that way.
        return Value(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = '") + index + u'\'').toDouble();
    }

    // Declared before Database so that the connection is gone before the file is removed. BezOkna
    // also outlives Database, which keeps its error handling in force while the connection closes.
    vhtest::TempFirebirdDatabase File{IndexSchema()};
    TDbErrorHandlingTypeScope BezOkna{htBezOkna};
    TvhDatabase Database;
};

TEST_F(vhDatabaseIndexTest, StatisticsOfOneTable)
{
    ASSERT_EQ(Selectivity(QStringLiteral("IX_NAZWA")), 0.0);
    EXPECT_TRUE(Database.SetStatisticsTable(QStringLiteral("KARTOTEKA"), nullptr));
    EXPECT_DOUBLE_EQ(Selectivity(QStringLiteral("IX_NAZWA")), 0.25);
    EXPECT_DOUBLE_EQ(Selectivity(QStringLiteral("IX_KOD")), 0.5);
}

TEST_F(vhDatabaseIndexTest, StatisticsOfAConstraintsIndex)
{
    File.Execute(QStringLiteral(R"(
CREATE TABLE INNA (ID INTEGER NOT NULL, NAZWA VARCHAR(20), CONSTRAINT PK_INNA PRIMARY KEY (ID) USING INDEX IDX_INNA);
INSERT INTO INNA VALUES (1, 'A');
INSERT INTO INNA VALUES (2, 'A');
)"));
    ASSERT_EQ(Selectivity(QStringLiteral("IDX_INNA")), 0.0);
    // The constraint and its index have different names here, so the index has to be found through
    // the constraint. Two ids give 1/2 = 0.5.
    EXPECT_TRUE(Database.SetStatistics(QStringLiteral("PK_INNA"), nullptr));
    EXPECT_DOUBLE_EQ(Selectivity(QStringLiteral("IDX_INNA")), 0.5);

    // Any other name is the index itself.
    EXPECT_TRUE(Database.SetStatistics(QStringLiteral("IX_KOD"), nullptr));
    EXPECT_DOUBLE_EQ(Selectivity(QStringLiteral("IX_KOD")), 0.5);
    EXPECT_EQ(Selectivity(QStringLiteral("IX_NAZWA")), 0.0);

    // Failures stay inside.
    EXPECT_TRUE(Database.SetStatistics(QStringLiteral("IX_BRAK"), nullptr));
    // Neither name exists and the result is still true, so callers cannot tell from it that
    // statistics were really set.
    EXPECT_TRUE(Database.SetStatistics(QStringLiteral("PK_BRAK"), nullptr));
}

TEST_F(vhDatabaseIndexTest, StatisticsInTheCallersTransaction)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&Database);
    ASSERT_TRUE(transaction.vhBeginTrans(QString()));
    // The table name is taken as written.
    EXPECT_TRUE(Database.SetStatisticsTable(QStringLiteral("kartoteka"), &transaction));
    // A transaction passed in stays open, and committing it is left to the caller.
    EXPECT_TRUE(transaction.Active());
    ASSERT_TRUE(transaction.vhCommit(QString()));
    // Still 0 after the commit: the lower-case name matched no table, although the call returned
    // true.
    EXPECT_EQ(Selectivity(QStringLiteral("IX_NAZWA")), 0.0);
}

TEST_F(vhDatabaseIndexTest, ZeroStatisticsReportProgress)
{
    QList<int32_t> percents;
    const TProgressCalbackInfo progress = [&percents, this](TvhDatabase& sender, int32_t percent) {
        EXPECT_EQ(&sender, &Database);
        percents << percent;
    };
    Database.SetAllZeroStatistics(progress);
    // The percentage follows the number of indexes done: 1 of 2 is 50, 2 of 2 is 100.
    EXPECT_EQ(percents, QList<int32_t>({50, 100}));
    EXPECT_DOUBLE_EQ(Selectivity(QStringLiteral("IX_KOD")), 0.5);

    percents.clear();
    // After the first run no index has zero statistics, so the second finds no work and reports no
    // progress.
    Database.SetAllZeroStatistics(progress);
    EXPECT_TRUE(percents.isEmpty());
}

TEST_F(vhDatabaseIndexTest, FirmaStatisticsReportProgressAndNames)
{
    QList<int32_t> percents;
    QStringList texts;
    Database.SetFirmaStatistics([&percents](TvhDatabase&, int32_t percent) { percents << percent; },
                                [&texts](TvhDatabase&, const QString& text) { texts << text; });
    EXPECT_EQ(percents, QList<int32_t>({50, 100}));
    ASSERT_EQ(texts.size(), 2);
    // The order of the two indexes is not fixed, so either may come first. The texts are numbered
    // from 1.
    EXPECT_TRUE(texts.contains(QStringLiteral("1: IX_NAZWA")) || texts.contains(QStringLiteral("1: IX_KOD"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("2: IX_")));
    EXPECT_DOUBLE_EQ(Selectivity(QStringLiteral("IX_NAZWA")), 0.25);
}

TEST_F(vhDatabaseIndexTest, FirmaStatisticsWithoutUserIndexesCallsNothing)
{
    // The tables have no keys or constraints, so dropping these two leaves no user index at all.
    // One counter serves both callbacks.
    File.Execute(QStringLiteral("DROP INDEX IX_NAZWA; DROP INDEX IX_KOD;"));
    int calls = 0;
    Database.SetFirmaStatistics([&calls](TvhDatabase&, int32_t) { ++calls; }, [&calls](TvhDatabase&, const QString&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(vhDatabaseIndexTest, InactiveIndexesListedAndReactivated)
{
    EXPECT_FALSE(Database.JestDeaktywowanyIndex());
    File.Execute(QStringLiteral("ALTER INDEX IX_KOD INACTIVE;"));
    EXPECT_TRUE(Database.JestDeaktywowanyIndex());
    QStringList list{QStringLiteral("stare")};
    Database.LoadListaDeactiveIndexesToRaport(list);
    // The old entry is gone, so the list is cleared before it is filled. Each line has the form
    // table;index.
    EXPECT_EQ(list, QStringList({QStringLiteral("KARTOTEKA;IX_KOD")}));

    TvhTransaction edit;
    edit.SetDefaultDatabase(&Database);
    TvhSQL sql;
    sql.SetDatabase(&Database);
    sql.SetTransaction(&edit);
    // The lower-case name works here, unlike in SetStatisticsTable. The call also ends the
    // transaction it was given.
    EXPECT_TRUE(Database.AktywujIndex(QStringLiteral("ix_kod"), edit, sql));
    EXPECT_FALSE(edit.Active());
    EXPECT_FALSE(Database.JestDeaktywowanyIndex());
    Database.LoadListaDeactiveIndexesToRaport(list);
    EXPECT_TRUE(list.isEmpty());

    // A failed activation must end the transaction as well and leave its call count at 0, so that
    // the caller can use it again.
    EXPECT_FALSE(Database.AktywujIndex(QStringLiteral("IX_BRAK"), edit, sql));
    EXPECT_FALSE(edit.Active());
    EXPECT_EQ(edit.CallCount(), 0);
}

TEST_F(vhDatabaseIndexTest, InactiveIndexesFromTheProcedureWhenThereIsOne)
{
    // The names returned by this procedure belong to no real index, so finding them in the list
    // proves that the procedure was asked and not the system tables.
    File.Execute(QStringLiteral(R"(
SET TERM ^ ;
CREATE PROCEDURE GET_NIEAKTYWNEINDEKSY RETURNS (AINDEXNAME VARCHAR(63), AINDEXTABLE VARCHAR(63)) AS
BEGIN
  AINDEXNAME = 'IX_Z_PROCEDURY'; AINDEXTABLE = 'TABELA_B'; SUSPEND;
  AINDEXNAME = 'IX_DRUGI'; AINDEXTABLE = 'TABELA_A'; SUSPEND;
END^
SET TERM ; ^
)"));
    QStringList list;
    Database.LoadListaDeactiveIndexesToRaport(list);
    // The procedure returns TABELA_B first, yet TABELA_A leads the list: the lines are sorted.
    EXPECT_EQ(list, QStringList({QStringLiteral("TABELA_A;IX_DRUGI"), QStringLiteral("TABELA_B;IX_Z_PROCEDURY")}));
    EXPECT_TRUE(Database.JestDeaktywowanyIndex());
}

TEST_F(vhDatabaseIndexTest, TriggersSwitchedForOneTable)
{
    // One trigger starts active and the other inactive, so each switch must also cope with a
    // trigger already in the wanted state.
    EXPECT_TRUE(Database.StartStopTriggers(QStringLiteral("KARTOTEKA"), true));
    EXPECT_TRUE(Database.TriggerActive(QStringLiteral("T_BI")));
    EXPECT_TRUE(Database.TriggerActive(QStringLiteral("T_BU")));
    EXPECT_TRUE(Database.StartStopTriggers(QStringLiteral("KARTOTEKA"), false));
    EXPECT_TRUE(Database.TriggerInactive(QStringLiteral("T_BI")));
    EXPECT_TRUE(Database.TriggerInactive(QStringLiteral("T_BU")));
}

TEST_F(vhDatabaseIndexTest, DeleteBlokadyEmptiesTheLockTable)
{
    Database.DeleteBlokady();
    // The schema puts two rows in the table. The count is read in another transaction, so 0 also
    // shows that the deletion was committed.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BLOKADA")).toInt(), 0);
}

TEST_F(vhDatabaseIndexTest, ActiveTransactionsThatMayWrite)
{
    // Declared before the transaction it owns, so the transaction is destroyed first and the owner
    // does not delete it a second time.
    QObject owner;
    owner.setObjectName(QStringLiteral("Modul"));
    TvhTransaction write(&owner);
    write.setObjectName(QStringLiteral("TrWrite"));
    write.SetDefaultDatabase(&Database);
    TvhTransaction readOnly;
    readOnly.setObjectName(QStringLiteral("TrRead"));
    readOnly.SetDefaultDatabase(&Database);
    readOnly.SetAsReadOnly(true);
    TvhTransaction stability;
    stability.SetDefaultDatabase(&Database);
    stability.SetTransIsolation(tiTableStabilityReadOnly);
    TvhTransaction idle;
    idle.setObjectName(QStringLiteral("TrIdle"));
    idle.SetDefaultDatabase(&Database);

    EXPECT_EQ(Database.GetActiveTransEditCount(), 0);
    ASSERT_TRUE(write.vhBeginTrans(QString()));
    ASSERT_TRUE(readOnly.vhBeginTrans(QString()));
    ASSERT_TRUE(stability.vhBeginTrans(QString()));
    // Four transactions exist and three have been started, but just two count as able to write.
    EXPECT_EQ(Database.GetActiveTransEditCount(), 2);

    vhtest::TempDir dir;
    const QString path = dir.File(QStringLiteral("stan.txt"));
    // With true the report leaves out transactions that are not active, so TrIdle is missing; with
    // false it is listed.
    Database.WriteSqlObjectState(path, true);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n--------------------\n"))) << text.toStdString();
    // An owned transaction is followed by its owner's class and name. One without an owner ends
    // after its own class, and its parameters follow one to a line.
    EXPECT_TRUE(text.contains(QStringLiteral("TrWrite - TvhTransaction -> QObject - Modul\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TrRead - TvhTransaction\nread_committed\nrec_version\nnowait\nread\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("TrIdle")));
    // Closed before the report is written again, which also lets the same QFile be opened anew and
    // read from the start.
    file.close();

    Database.WriteSqlObjectState(path, false);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("TrIdle - TvhTransaction\n")));
}

} // namespace
