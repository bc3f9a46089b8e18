/*
 * Checks TvhZakresTransakcji, a scope object that begins work on a transaction when constructed
 * and rolls it back in its destructor unless Commit was called. Poziom adds a counted level even
 * inside an active transaction, while GdyNieaktywna begins only when none is active and otherwise
 * leaves everything to the owner. The tests insert rows within such scopes and count them through
 * a separate transaction, which sees committed rows only.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

class vhZakresTransakcjiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectEmbedded(Database, File);
        Transaction.SetDefaultDatabase(&Database);
    }

    // Counted in a transaction of its own, so only committed rows are seen.
    int CommittedRows(const QString& where)
    {
        TvhTransaction reader;
        reader.SetDefaultDatabase(&Database);
        const int count = reader.PodajzQuery(QStringLiteral("COUNT(*)"), QStringLiteral("PARENT"), where).AsInteger();
        reader.vhCommit(QString());
        return count;
    }

    // Throws when WykonajSQL reports failure by returning false, so a missing row cannot pass
    // unnoticed. It can be const because Transaction is mutable.
    void Insert(int id) const
    {
        if (!Transaction.WykonajSQL(QStringLiteral("INSERT INTO PARENT (ID, NAZWA) VALUES (%1, 'zakres')").arg(id)))
            throw Exception(QStringLiteral("Nie wstawiono wiersza %1").arg(id));
    }

    vhtest::TempFirebirdDatabase File{Schema()};
    TvhDatabase Database;
    mutable TvhTransaction Transaction;
};

TEST_F(vhZakresTransakcjiTest, CommitKeepsTheWorkAndEndsTheTransaction)
{
    for (const TvhRodzajZakresu rodzaj : {TvhRodzajZakresu::Poziom, TvhRodzajZakresu::GdyNieaktywna}) {
        // Each kind gets its own ID, since the row of the first round is committed and the same ID
        // would collide in the second.
        const int id = 20 + int(rodzaj);
        {
            TvhZakresTransakcji zakres(Transaction, rodzaj);
            ASSERT_TRUE(zakres.Rozpoczety());
            EXPECT_TRUE(Transaction.Active());
            Insert(id);
            EXPECT_TRUE(zakres.Commit());
        }
        EXPECT_FALSE(Transaction.Active()) << int(rodzaj);
        EXPECT_EQ(CommittedRows(QStringLiteral("ID = %1").arg(id)), 1) << int(rodzaj);
    }
}

TEST_F(vhZakresTransakcjiTest, AnExceptionLeavingTheScopeRollsBackAndReachesTheCaller)
{
    for (const TvhRodzajZakresu rodzaj : {TvhRodzajZakresu::Poziom, TvhRodzajZakresu::GdyNieaktywna}) {
        const auto operation = [&] {
            TvhZakresTransakcji zakres(Transaction, rodzaj);
            // Both rounds can use ID 30 because the first row is rolled back. Were it kept, the
            // second insert would fail.
            Insert(30);
            throw Exception(QStringLiteral("przerwane"));
        };
        EXPECT_THROW(operation(), Exception);
        EXPECT_FALSE(Transaction.Active()) << int(rodzaj);
        EXPECT_EQ(CommittedRows(QStringLiteral("NAZWA = 'zakres'")), 0) << int(rodzaj);
    }
}

TEST_F(vhZakresTransakcjiTest, AFailedStatementRollsBackWhatWentBefore)
{
    TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    const auto operation = [&] {
        TvhZakresTransakcji zakres(Transaction);
        Insert(40);
        // The repeated ID throws, so Commit is never reached and the destructor also undoes the
        // first insert, which had succeeded.
        Insert(40);
        zakres.Commit();
    };
    EXPECT_THROW(operation(), EVhDbError);
    EXPECT_FALSE(Transaction.Active());
    EXPECT_EQ(CommittedRows(QStringLiteral("ID = 40")), 0);
}

TEST_F(vhZakresTransakcjiTest, AnActiveTransactionIsLeftToItsOwner)
{
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    Insert(50);
    {
        // Joining an active transaction begins nothing: neither its commit nor its end touches the owner's work.
        TvhZakresTransakcji zakres(Transaction, TvhRodzajZakresu::GdyNieaktywna);
        EXPECT_FALSE(zakres.Rozpoczety());
        Insert(51);
        EXPECT_TRUE(zakres.Commit());
        EXPECT_TRUE(Transaction.Active());
        // Rows 50 and 51 are both still pending: the scope's Commit returned true but committed
        // nothing.
        EXPECT_EQ(CommittedRows(QStringLiteral("NAZWA = 'zakres'")), 0);
    }
    EXPECT_TRUE(Transaction.Active());
    EXPECT_EQ(Transaction.CallCount(), 1);
    {
        // A scope that leaves without committing does not end the owner's transaction either.
        TvhZakresTransakcji zakres(Transaction, TvhRodzajZakresu::GdyNieaktywna);
        Insert(52);
    }
    EXPECT_TRUE(Transaction.Active());
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    // Rows 50, 51 and 52 all belong to the owner's transaction, so its commit keeps them, even 52,
    // whose scope ended without a Commit.
    EXPECT_EQ(CommittedRows(QStringLiteral("NAZWA = 'zakres'")), 3);
}

TEST_F(vhZakresTransakcjiTest, ALevelInAnActiveTransactionEndsRetainingAndLeavesTheOuterLevel)
{
    ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
    {
        TvhZakresTransakcji zakres(Transaction);
        ASSERT_TRUE(zakres.Rozpoczety());
        EXPECT_EQ(Transaction.CallCount(), 2);
        Insert(60);
        EXPECT_TRUE(zakres.Commit());
    }
    EXPECT_TRUE(Transaction.Active());
    EXPECT_EQ(Transaction.CallCount(), 1);
    // The commit at level 2 retained, so row 60 is permanent although the outer level is still
    // open. A later rollback of that level could not take it back.
    EXPECT_EQ(CommittedRows(QStringLiteral("ID = 60")), 1);
    {
        TvhZakresTransakcji zakres(Transaction);
        // Leaving without Commit rolls back this level with a retaining rollback. It undoes row 61
        // but not row 60, which is already committed.
        Insert(61);
    }
    EXPECT_TRUE(Transaction.Active());
    EXPECT_EQ(Transaction.CallCount(), 1);
    ASSERT_TRUE(Transaction.vhCommit(QString()));
    EXPECT_FALSE(Transaction.Active());
    EXPECT_EQ(CommittedRows(QStringLiteral("NAZWA = 'zakres'")), 1);
}

TEST_F(vhZakresTransakcjiTest, ARollbackThatFailsInTheDestructorDoesNotReplaceTheError)
{
    TDbErrorHandlingTypeScope bezOkna(htBezOkna);
    const auto operation = [&] {
        TvhZakresTransakcji zakres(Transaction, TvhRodzajZakresu::Poziom, QString());
        Insert(70);
        // Makes the rollback in the destructor fail while the exception below is unwinding the
        // stack. A second exception leaving the destructor at that moment would end the program,
        // so it has to be held back there.
        Transaction.SetKontrolaTrans(true);
        throw Exception(QStringLiteral("pierwszy błąd"));
    };
    try {
        operation();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("pierwszy błąd"));
    }
    // The refused rollback left the transaction open with row 70 pending. The guard must be lifted
    // before the test can end it by hand.
    Transaction.SetKontrolaTrans(false);
    ASSERT_TRUE(Transaction.vhRollback(QString()));
    EXPECT_EQ(CommittedRows(QStringLiteral("ID = 70")), 0);
}

} // namespace
