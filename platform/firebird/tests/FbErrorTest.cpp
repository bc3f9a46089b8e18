/*
 * Pins down how Firebird failures reach callers as EFbError: the main error code, the SQL code,
 * the list of status codes and the message split into lines. The fixture opens a fresh temporary
 * database with two running transactions on one connection. Most tests provoke an error in one of
 * them and compare the exception that comes out. Tests that need other isolation or reservations
 * first roll back, then replace the parameters and start again.
 */
#include "FbTestSchema.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testing/FirebirdFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class FbErrorTest : public ::testing::Test {
protected:
    // Leaves both transactions started, so a test body can execute SQL at once. GoogleTest builds
    // a new fixture for each test, so changes made by one test never reach another.
    FbErrorTest() : FFile(FbTestSchema())
    {
        FDb.SetDatabaseName(FFile.ConnectionString());
        // The user exception tests compare Polish text, whose letters must survive the
        // connection's character set.
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1250")};
        FDb.Open();
        for (TFbTransaction* t : {&FTr1, &FTr2}) {
            t->SetDefaultDatabase(&FDb);
            // Both transactions are driven from one thread. Without nowait, a conflicting
            // statement would block on a transaction that this same thread could never get round
            // to ending.
            t->TRParams() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
            t->StartTransaction();
        }
    }

    // Runs the statement and returns the error it raised.
    EFbError Fail(TFbTransaction& transaction, const QString& sql)
    {
        TFbStatement statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&transaction);
        statement.SetSQL(sql);
        try {
            // Only EFbError is caught here; an exception of another type leaves the helper and
            // fails the test.
            statement.ExecQuery();
        } catch (const EFbError& e) {
            return e;
        }
        // FAIL() cannot be used in a function that returns a value. The failure is recorded and an
        // empty error returned, so the caller's own checks still run.
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return EFbError(QString());
    }

    // Catches nothing, so a preparatory statement that fails ends the test instead of passing
    // unnoticed.
    void Run(TFbTransaction& transaction, const QString& sql)
    {
        TFbStatement statement;
        statement.SetDatabase(&FDb);
        statement.SetTransaction(&transaction);
        statement.SetSQL(sql);
        statement.ExecQuery();
    }

    // The declaration order matters: members are destroyed in reverse, so the transactions go
    // first, then the connection, then the database file.
    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
    TFbTransaction FTr1;
    TFbTransaction FTr2;
};

TEST_F(FbErrorTest, LockConflictLayout)
{
    // Firebird 3 reports an update of a row that a running NO WAIT transaction changed as a deadlock
    // (update conflict), for read committed and snapshot transactions alike.
    for (const QStringList& params : {QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")},
                                      QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait")}}) {
        SCOPED_TRACE(params.join(u' ').toStdString());
        // On the first pass this ends the transactions the constructor started; on the second it
        // also drops the update still pending from the first.
        FTr1.Rollback();
        FTr2.Rollback();
        FTr2.TRParams() = params;
        FTr1.StartTransaction();
        FTr2.StartTransaction();
        // Stays uncommitted, so the row is still held when the second transaction tries to change
        // it.
        Run(FTr1, QStringLiteral("UPDATE PARENT SET NAZWA = 'A' WHERE ID = 1"));
        const EFbError e = Fail(FTr2, QStringLiteral("UPDATE PARENT SET NAZWA = 'B' WHERE ID = 1"));
        EXPECT_EQ(e.IBErrorCode(), 335544336);
        EXPECT_EQ(e.SQLCode(), -913);
        // The middle code differs between the isolations (335545096 and 335544451); the text does not.
        ASSERT_EQ(e.GDSCodes().size(), 3);
        EXPECT_EQ(e.GDSCodes().first(), 335544336);
        EXPECT_EQ(e.GDSCodes().last(), 335544878);
        // An assertion rather than an expectation, because the lines are indexed below.
        ASSERT_EQ(e.MessageLines().size(), 3) << e.Message().toStdString();
        EXPECT_EQ(e.MessageLines()[0], "deadlock");
        EXPECT_EQ(e.MessageLines()[1], "update conflicts with concurrent update");
        // The transaction number differs between runs, so only its form is checked.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^concurrent transaction number is \\d+$")).match(e.MessageLines()[2]).hasMatch())
            << e.MessageLines()[2].toStdString();
        EXPECT_EQ(e.Message(), e.MessageLines().join(u'\n'));
    }
}

TEST_F(FbErrorTest, LockConflictOnTableReservationLayout)
{
    // A table reserved by another transaction: the classic "lock conflict on no wait transaction".
    FTr1.Rollback();
    FTr1.TRParams() = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("lock_write=PARENT"),
                                  QStringLiteral("protected")};
    FTr1.StartTransaction();
    FTr2.Rollback();
    FTr2.TRParams() = QStringList{QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("lock_write=PARENT"),
                                  QStringLiteral("protected")};
    try {
        // The reservation is made as the transaction starts, so the error comes from here and not
        // from a statement; Fail cannot be used.
        FTr2.StartTransaction();
        FAIL() << "the second reservation succeeded";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.IBErrorCode(), 335544345);
        EXPECT_EQ(e.SQLCode(), -901);
        EXPECT_EQ(e.MessageLines(), QStringList{QStringLiteral("lock conflict on no wait transaction")});
    }
}

TEST_F(FbErrorTest, ForeignKeyLayout)
{
    // No PARENT row has ID 99, and the server repeats that value in the third line.
    const EFbError e = Fail(FTr1, QStringLiteral("INSERT INTO CHILD (ID, PARENT_ID) VALUES (1, 99)"));
    EXPECT_EQ(e.IBErrorCode(), 335544466);
    EXPECT_EQ(e.SQLCode(), -530);
    const QStringList expected{
        QStringLiteral("violation of FOREIGN KEY constraint \"FK_CHILD_PARENT\" on table \"CHILD\""),
        QStringLiteral("Foreign key reference target does not exist"),
        QStringLiteral("Problematic key value is (\"PARENT_ID\" = 99)"),
    };
    EXPECT_EQ(e.MessageLines(), expected) << e.Message().toStdString();
}

TEST_F(FbErrorTest, PrimaryKeyLayout)
{
    // Relies on the schema already holding a PARENT row with ID 2.
    const EFbError e = Fail(FTr1, QStringLiteral("INSERT INTO PARENT (ID, NAZWA) VALUES (2, 'x')"));
    EXPECT_EQ(e.IBErrorCode(), 335544665);
    EXPECT_EQ(e.SQLCode(), -803);
    const QStringList expected{
        QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_PARENT\" on table \"PARENT\""),
        QStringLiteral("Problematic key value is (\"ID\" = 2)"),
    };
    EXPECT_EQ(e.MessageLines(), expected) << e.Message().toStdString();
}

TEST_F(FbErrorTest, UserExceptionLayoutInProcedure)
{
    const EFbError e = Fail(FTr1, QStringLiteral("EXECUTE PROCEDURE RZUC"));
    EXPECT_EQ(e.IBErrorCode(), 335544517);
    EXPECT_EQ(e.SQLCode(), -836);
    ASSERT_EQ(e.MessageLines().size(), 4) << e.Message().toStdString();
    // The lines are the exception's number, its name, its text and the place it was raised. The
    // number is assigned by the database, so any digits pass.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^exception \\d+$")).match(e.MessageLines()[0]).hasMatch()) << e.Message().toStdString();
    EXPECT_EQ(e.MessageLines()[1], "E_BLAD");
    EXPECT_EQ(e.MessageLines()[2], QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_TRUE(e.MessageLines()[3].startsWith(QLatin1String("At procedure 'RZUC' line:"))) << e.MessageLines()[3].toStdString();
}

TEST_F(FbErrorTest, UserExceptionLayoutInExecuteBlock)
{
    // The text given here replaces the exception's default message: the name stays in the second
    // line and the new text takes the third.
    const EFbError e = Fail(FTr1, QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_BLAD 'Własny tekst'; END"));
    EXPECT_EQ(e.IBErrorCode(), 335544517);
    ASSERT_EQ(e.MessageLines().size(), 4) << e.Message().toStdString();
    EXPECT_EQ(e.MessageLines()[1], "E_BLAD");
    EXPECT_EQ(e.MessageLines()[2], QStringLiteral("Własny tekst"));
    EXPECT_TRUE(e.MessageLines()[3].startsWith(QLatin1String("At block line:"))) << e.MessageLines()[3].toStdString();
}

TEST_F(FbErrorTest, ComponentErrorsCarryNoServerCode)
{
    // The fixture's transactions are already active, so an unstarted one is needed.
    TFbTransaction idle;
    idle.SetDefaultDatabase(&FDb);
    try {
        idle.Commit();
        FAIL() << "commit of an inactive transaction";
    } catch (const EFbError& e) {
        EXPECT_FALSE(e.IsServerError());
        EXPECT_EQ(e.IBErrorCode(), 0);
        EXPECT_EQ(e.Message(), "The transaction is not active");
    }
}

} // namespace
