/*
 * Checks how TFbTransaction starts, ends and treats the statements attached to it, on a temporary
 * Firebird database. The fixture only opens the database; each test makes its own transactions,
 * since their parameters and lifetimes are what is tested. Two helpers run short-lived statements
 * in a given transaction, one to execute SQL and one to read a name back. Parameter lines or a
 * preset mode must be set before StartTransaction, and the effect of an ending is often judged by
 * reading through another transaction.
 */
#include "FbTestSchema.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testing/FirebirdFixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Records the hooks of a transaction.
class TLoggedTransaction : public TFbTransaction {
public:
    QStringList Log;

protected:
    void BeforeStartHook() override { Log << QStringLiteral("before start"); }
    void AfterStartHook() override { Log << QStringLiteral("after start"); }
    // The action is logged as its number, so the expected log in the test below depends on the
    // order of the enum's values.
    void BeforeEndHook(TFbTransactionAction a) override { Log << QStringLiteral("before end %1").arg(int(a)); }
    void AfterEndHook(TFbTransactionAction a) override { Log << QStringLiteral("after end %1").arg(int(a)); }
};

class FbTransactionTest : public ::testing::Test {
protected:
    FbTransactionTest() : FFile(FbTestSchema())
    {
        FDb.SetDatabaseName(FFile.ConnectionString());
        FDb.DBParams() = QStringList{QStringLiteral("user_name=SYSDBA")};
        FDb.Open();
    }

    // The statement lives only for this call, so no statement of the helper is left attached to
    // the transaction when the test goes on to end it.
    void Run(TFbTransaction& tr, const QString& sql)
    {
        TFbStatement st;
        st.SetDatabase(&FDb);
        st.SetTransaction(&tr);
        st.SetSQL(sql);
        st.ExecQuery();
    }

    // The first field is read without asking Eof, so the ID must be that of an existing row.
    QString Name(TFbTransaction& tr, int id)
    {
        TFbStatement st;
        st.SetDatabase(&FDb);
        st.SetTransaction(&tr);
        st.SetSQL(QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = %1").arg(id));
        st.ExecQuery();
        return st.Field(0).AsString();
    }

    vhtest::TempFirebirdDatabase FFile;
    TFbDatabase FDb;
};

TEST_F(FbTransactionTest, ReadOnlyParametersRefuseWrites)
{
    TFbTransaction tr;
    tr.SetDefaultDatabase(&FDb);
    tr.TRParams() = QStringList{QStringLiteral("read"), QStringLiteral("consistency")};
    tr.StartTransaction();
    // Reading comes first, so that the failure below can be put down to the write and not to a
    // transaction that does not work at all.
    EXPECT_EQ(Name(tr, 1), QStringLiteral("Łódź"));
    try {
        Run(tr, QStringLiteral("UPDATE PARENT SET NAZWA = 'x'"));
        FAIL() << "a read-only transaction wrote";
    } catch (const EFbError& e) {
        EXPECT_EQ(e.IBErrorCode(), 335544361) << e.Message().toStdString(); // attempted update during read-only transaction
    }
}

TEST_F(FbTransactionTest, LockTimeoutWaitsThenFails)
{
    TFbTransaction first;
    first.SetDefaultDatabase(&FDb);
    first.TRParams() = QStringList{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    first.StartTransaction();
    // The change stays uncommitted until the test ends, which keeps the row locked for the whole
    // of the second update. Committing it earlier would remove the conflict.
    Run(first, QStringLiteral("UPDATE PARENT SET NAZWA = 'A' WHERE ID = 1"));

    TFbTransaction second;
    second.SetDefaultDatabase(&FDb);
    // The time-out has a meaning only together with "wait"; with "nowait", as in the first
    // transaction, the conflict would be reported at once.
    second.TRParams() = QStringList{QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                    QStringLiteral("wait"), QStringLiteral("lock_timeout=2")};
    second.StartTransaction();
    QElapsedTimer timer;
    timer.start();
    try {
        Run(second, QStringLiteral("UPDATE PARENT SET NAZWA = 'B' WHERE ID = 1"));
        FAIL() << "no lock conflict";
    } catch (const EFbError& e) {
        // After the time-out Firebird 3 reports the update conflict itself.
        EXPECT_EQ(e.IBErrorCode(), 335544336) << e.Message().toStdString();
        // Index 1 is the second line of the message. value() gives an empty text when there are
        // fewer lines, so a short message fails the check without going out of range.
        EXPECT_EQ(e.MessageLines().value(1), "update conflicts with concurrent update");
    }
    // The lock manager counts whole seconds, so two seconds wait at least one.
    EXPECT_GE(timer.elapsed(), 1000);
}

TEST_F(FbTransactionTest, UnknownParameterLinesAreRefused)
{
    TFbTransaction tr;
    tr.SetDefaultDatabase(&FDb);
    // The misspelling is intended. Setting the lines checks nothing; the error comes when the
    // transaction is started, and after it the object is inactive and can be set up anew.
    tr.TRParams() = QStringList{QStringLiteral("read_comitted")};
    EXPECT_THROW(tr.StartTransaction(), EFbError);
    tr.TRParams() = QStringList{QStringLiteral("lock_timeout=soon")};
    EXPECT_THROW(tr.StartTransaction(), EFbError);
    EXPECT_FALSE(tr.Active());
    // A preset mode replaces the lines.
    tr.SetTPBMode(TTPBMode::tpbReadCommitted);
    tr.StartTransaction();
    Run(tr, QStringLiteral("UPDATE PARENT SET NAZWA = 'x' WHERE ID = 1"));
    tr.Rollback();
    // The default mode makes the lines count again. They may also be written with the full
    // isc_tpb_ prefix.
    tr.SetTPBMode(TTPBMode::tpbDefault);
    tr.TRParams() = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("nowait")};
    tr.StartTransaction();
    EXPECT_TRUE(tr.InTransaction());
}

TEST_F(FbTransactionTest, RetainingKeepsTheTransactionAndHardEndsNotify)
{
    TLoggedTransaction tr;
    tr.SetDefaultDatabase(&FDb);
    int ended = 0;
    // Counts hard ends only: it is still 0 after both retaining calls and becomes 1 with the
    // Commit.
    tr.OnTransactionEnded = [&](TFbTransaction&) { ++ended; };
    tr.StartTransaction();
    Firebird::ITransaction* handle = tr.Handle();

    Run(tr, QStringLiteral("UPDATE PARENT SET NAZWA = 'po commit' WHERE ID = 1"));
    tr.CommitRetaining();
    EXPECT_TRUE(tr.Active());
    EXPECT_EQ(tr.Handle(), handle);
    // This transaction starts after the retaining commit, so it can see the new text whatever its
    // isolation, which proves that the change was really committed.
    TFbTransaction other;
    other.SetDefaultDatabase(&FDb);
    other.StartTransaction();
    EXPECT_EQ(Name(other, 1), QStringLiteral("po commit"));
    other.Commit();

    Run(tr, QStringLiteral("UPDATE PARENT SET NAZWA = 'cofnięte' WHERE ID = 1"));
    // The rollback goes back to the last retaining commit and not to the start of the transaction,
    // so "po commit" survives.
    tr.RollbackRetaining();
    EXPECT_TRUE(tr.Active());
    EXPECT_EQ(Name(tr, 1), QStringLiteral("po commit"));
    EXPECT_EQ(ended, 0);

    tr.Commit();
    EXPECT_FALSE(tr.Active());
    EXPECT_EQ(ended, 1);
    // The numbers follow the calls above: 1 is CommitRetaining, 3 is RollbackRetaining and 0 is
    // Commit. The start hooks appear once, because a retaining end does not start the transaction
    // again.
    EXPECT_EQ(tr.Log, (QStringList{QStringLiteral("before start"), QStringLiteral("after start"), QStringLiteral("before end 1"),
                                   QStringLiteral("after end 1"), QStringLiteral("before end 3"), QStringLiteral("after end 3"),
                                   QStringLiteral("before end 0"), QStringLiteral("after end 0")}));
    EXPECT_THROW(tr.Rollback(), EFbError);
}

TEST_F(FbTransactionTest, EndingClosesTheCursorsOfAttachedStatements)
{
    TFbTransaction tr;
    tr.SetDefaultDatabase(&FDb);
    tr.StartTransaction();
    TFbStatement st;
    st.SetDatabase(&FDb);
    st.SetTransaction(&tr);
    // SetTransaction alone enters the statement in the client list, before it has any SQL. Through
    // that list the transaction reaches the cursors it must close.
    EXPECT_EQ(tr.Clients(), QList<TFbTransactionClient*>{&st});
    st.SetSQL(QStringLiteral("SELECT ID FROM PARENT ORDER BY ID"));
    st.ExecQuery();
    EXPECT_TRUE(st.IsOpen());
    EXPECT_EQ(st.Field(0).AsInteger(), 1);
    // A retaining commit leaves the cursor open at its place, so the next row is 2. The hard
    // Rollback below closes it, and Next then answers false instead of throwing.
    tr.CommitRetaining();
    ASSERT_TRUE(st.Next());
    EXPECT_EQ(st.Field(0).AsInteger(), 2);
    tr.Rollback();
    EXPECT_FALSE(st.IsOpen());
    EXPECT_TRUE(st.Eof());
    EXPECT_FALSE(st.Next());
}

TEST_F(FbTransactionTest, DestroyingATransactionDetachesItsStatements)
{
    TFbStatement st;
    st.SetDatabase(&FDb);
    {
        TFbTransaction tr;
        tr.SetDefaultDatabase(&FDb);
        st.SetTransaction(&tr);
        tr.StartTransaction();
        Run(tr, QStringLiteral("UPDATE PARENT SET NAZWA = 'x'"));
        EXPECT_EQ(FDb.Transactions().size(), 1);
    }
    EXPECT_EQ(st.Transaction(), nullptr);
    EXPECT_TRUE(FDb.Transactions().isEmpty());
    TFbTransaction check;
    check.SetDefaultDatabase(&FDb);
    check.StartTransaction();
    // The old name is still there, so destroying an active transaction rolled its update back.
    EXPECT_EQ(Name(check, 1), QStringLiteral("Łódź"));
}

} // namespace
