/*
 * Runs TvhSQL statements against an embedded Firebird database and checks where an error ends up
 * in each mode. SetUp() connects, begins a transaction and gives the statement nothing but that
 * transaction. By default a failure is shown and then raised as EAbort; "-a" makes the call return
 * false instead, and adding "-e" suppresses the message as well. Under htBezOkna the error is
 * thrown as EVhDbError with its details and no message appears. TMessageCapture collects the
 * messages for the tests to count.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"

#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

class vhSQLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This name turns up in the error message and in EVhDbError::DatabaseName(), where the
        // tests look for it.
        Database.setObjectName(QStringLiteral("FirmaDb"));
        ConnectEmbedded(Database, File);
        // The transaction has to know its database before it can begin.
        Transaction.SetDefaultDatabase(&Database);
        ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
        Statement.SetTransaction(&Transaction);
    }

    // The order matters on destruction: the statement goes before its transaction, that before the
    // connection, and the file last.
    vhtest::TempFirebirdDatabase File{Schema()};
    TvhDatabase Database;
    TvhTransaction Transaction;
    TvhSQL Statement;
};

TEST_F(vhSQLTest, StatementWithOnlyATransactionUsesItsDatabase)
{
    // The statement has no database until it first runs; then it takes the one of its transaction
    // and keeps it.
    ASSERT_EQ(Statement.Database(), nullptr);
    Statement.SetSQL(QStringLiteral("UPDATE PARENT SET NAZWA = 'Poznań' WHERE ID = 1"));
    ASSERT_TRUE(Statement.vhExecQuery(QString()));
    EXPECT_EQ(Statement.Database(), &Database);
    EXPECT_EQ(Statement.RowsAffected(), 1);

    Statement.SetSQL(QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = 1"));
    // After a SELECT the statement stays open on its first row, so the field can be read at once.
    // It remains open until vhClose().
    ASSERT_TRUE(Statement.vhExecSQL(QString()));
    EXPECT_EQ(Statement.Field(0).AsString(), QStringLiteral("Poznań"));
    EXPECT_TRUE(Statement.IsOpen());
    ASSERT_TRUE(Statement.vhClose(QString()));
    EXPECT_FALSE(Statement.IsOpen());
}

TEST_F(vhSQLTest, FailureWithoutAbortOrMessageReturnsFalse)
{
    TMessageCapture messages;
    // PARENT already has a row with ID 1, so the insert violates PK_PARENT.
    Statement.SetSQL(QStringLiteral("INSERT INTO PARENT (ID) VALUES (1)"));
    EXPECT_FALSE(Statement.vhExecQuery(QStringLiteral("-a-e")));
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(Statement.LastErrorStr().contains(QStringLiteral("PK_PARENT")));
    ASSERT_TRUE(Statement.LastIbError().has_value());
    EXPECT_EQ(Statement.LastIbError()->IBErrorCode(), 335544665);
    EXPECT_TRUE(Statement.LastError());

    // The text stays until the next failure.
    Statement.SetSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    ASSERT_TRUE(Statement.vhExecQuery(QStringLiteral("-a-e")));
    EXPECT_TRUE(Statement.LastErrorStr().contains(QStringLiteral("PK_PARENT")));
}

TEST_F(vhSQLTest, DefaultModeShowsTheErrorAndAbortsSilently)
{
    TMessageCapture messages;
    Statement.SetSQL(QStringLiteral("INSERT INTO PARENT (ID) VALUES (2)"));
    // EAbort is the silent exception: the user has seen the message by now, and code further up is
    // not meant to show it again.
    EXPECT_THROW(Statement.vhExecQuery(QString()), EAbort);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.at(0).contains(QStringLiteral("Kod wyjątku : 335544665")));
    EXPECT_TRUE(messages.Texts.at(0).contains(QStringLiteral("Obiekt :TvhSQL")));
    EXPECT_TRUE(messages.Texts.at(0).contains(QStringLiteral("Baza danych :FirmaDb")));
    EXPECT_TRUE(messages.Texts.at(0).contains(QStringLiteral("INSERT INTO PARENT (ID) VALUES (2)")));

    // "-a" shows the error and returns.
    EXPECT_FALSE(Statement.vhExecQuery(QStringLiteral("-a")));
    // The capture is the same one, so the second failure brings the total to two, one message for
    // each attempt.
    EXPECT_EQ(messages.Texts.size(), 2);
}

TEST_F(vhSQLTest, ModeWithoutWindowsRaisesTheDatabaseError)
{
    TMessageCapture messages;
    // The mode holds as long as this object lives, here to the end of the test.
    TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    Statement.SetSQL(QStringLiteral("INSERT INTO PARENT (ID) VALUES (3)"));
    try {
        Statement.vhExecQuery(QString());
        // Reached only if the call returns normally, which would otherwise let the test pass
        // without checking anything.
        FAIL() << "no exception";
    } catch (const EVhDbError& e) {
        EXPECT_EQ(e.IBErrorCode(), 335544665);
        EXPECT_EQ(e.SQLCode(), -803);
        EXPECT_EQ(e.DatabaseName(), QStringLiteral("FirmaDb"));
        EXPECT_EQ(e.ObjectClassName(), QStringLiteral("TvhSQL"));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PK_PARENT")));
        // The Polish text for the user is kept apart from the server's text, which names the
        // constraint.
        EXPECT_EQ(e.PolMessage(), QStringLiteral("Taka pozycja w tabeli już istnieje."));
    }
    EXPECT_TRUE(messages.Texts.isEmpty());
    // The global code is still set after the exception has been caught.
    EXPECT_EQ(LastDbErrorCode, 335544665);
}

TEST_F(vhSQLTest, PrepareFailureGoesToTheHandler)
{
    Statement.SetDatabase(&Database);
    // The misspelt keyword is rejected while the statement is being parsed, before anything runs.
    // vhPrepare() follows the same modes and fills LastIbError() just as execution does.
    Statement.SetSQL(QStringLiteral("SELEC NOTHING"));
    EXPECT_FALSE(Statement.vhPrepare(QStringLiteral("-a-e")));
    ASSERT_TRUE(Statement.LastIbError().has_value());
    EXPECT_EQ(Statement.LastIbError()->SQLCode(), -104);
}

} // namespace
