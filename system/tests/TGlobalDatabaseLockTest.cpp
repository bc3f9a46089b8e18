/*
 * Two global locks compete for one temporary Firebird file, each through a connection of its own,
 * so LockA acts as the holder and LockB as the contender. The tests follow a lock from being
 * taken, through the contender's timed retries, to its release, and run the maintenance updates
 * while the lock is held and after it is let go. Results are read back from the file itself, and
 * messages are caught by a capture object instead of being shown.
 */
#include "database/vhDbError.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Finally.h"
#include "system/locks/vhDbLocks.h"
#include "system/tests/DbLocksTestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using locktest::Rows;

namespace {

const QString TextOgolna =
    QStringLiteral("Wykryto ogólną blokadę. Możliwość wejścia do bazy danych została zablokowana.");

class TGlobalDatabaseLockTest : public ::testing::Test {
protected:
    // The flag picks the table definitions before the file is created. Its default lets the plain
    // tests build the fixture without arguments.
    explicit TGlobalDatabaseLockTest(bool modern = true) : File(locktest::LockDdl(modern)) {}

    void SetUp() override
    {
        vhdbtest::ConnectEmbedded(DbA, File);
        vhdbtest::ConnectEmbedded(DbB, File);
        LockA.SetDatabase(&DbA);
        LockB.SetDatabase(&DbB);
    }

    QStringList Wersja() const
    {
        return Rows(File, QStringLiteral("SELECT NRWERSJI, NRSUBWERSJI, NRWERSJNAPR, NRPACZKI FROM WERSJA"));
    }

    // Members are destroyed in reverse order: locks first, then their databases, and the file
    // last, once nothing uses it.
    vhtest::TempFirebirdDatabase File;
    TDbErrorHandlingTypeScope Errors{htBezOkna};
    vhdbtest::TMessageCapture Messages;
    TvhDatabase DbA;
    TvhDatabase DbB;
    TGlobalDatabaseLock LockA;
    TGlobalDatabaseLock LockB;
};

TEST_F(TGlobalDatabaseLockTest, AHeldLockKeepsOthersOutAfterTheirRetries)
{
    EXPECT_TRUE(LockA.LockUnLock(QString()));
    EXPECT_FALSE(LockA.IsLocked());

    ASSERT_TRUE(LockA.Lock(QString()));
    EXPECT_TRUE(LockA.IsLocked());

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(LockB.Lock(QString()));
    // The refused call must last at least 4 * 500 = 2000 ms. Only a lower bound is checked, so a
    // slow machine cannot fail it.
    EXPECT_GE(clock.elapsed(), 4 * 500);
    EXPECT_FALSE(LockB.IsLocked());
    EXPECT_EQ(Messages.Texts, QStringList{TextOgolna});

    // The refusal with "-k" adds no message: the count stays at the 1 left by Lock.
    EXPECT_FALSE(LockB.LockUnLock(QStringLiteral("-k")));
    EXPECT_EQ(Messages.Texts.size(), 1);

    LockA.UnLock();
    EXPECT_FALSE(LockA.IsLocked());
    EXPECT_TRUE(LockB.LockUnLock(QString()));
    EXPECT_FALSE(LockB.IsLocked());
}

// The holder lets go during the first pause: the retry, in a transaction of its own, takes the lock.
TEST_F(TGlobalDatabaseLockTest, ARetryAfterTheHolderLetGoTakesTheLock)
{
    ASSERT_TRUE(LockA.Lock(QString()));
    int pauzy = 0;
    // The old hook is copied before it is replaced, and comes back even if an assertion leaves the
    // test early. Otherwise later waits would call a lambda that refers to dead locals.
    const TFinally przywroc([poprzedni = Global::WaitMsHook] { Global::WaitMsHook = poprzedni; });
    Global::WaitMsHook = [&](int) {
        if (++pauzy == 1)
            LockA.UnLock();
    };
    EXPECT_TRUE(LockB.Lock(QString()));
    EXPECT_EQ(pauzy, 1);
    EXPECT_TRUE(LockB.IsLocked());
    EXPECT_EQ(Messages.Texts, QStringList());
    LockB.UnLock();
    EXPECT_TRUE(LockA.LockUnLock(QString()));
}

TEST_F(TGlobalDatabaseLockTest, MaintenanceStepsRunUnderTheLock)
{
    ASSERT_TRUE(LockA.Lock(QString()));
    LockA.SetVersion(155, 3, 2);
    LockA.SetNrPaczki(9);
    // Committed, and the lock's transaction goes on.
    EXPECT_EQ(Wersja(), QStringList{QStringLiteral("155|3|2|9")});
    EXPECT_TRUE(LockA.IsLocked());
    LockA.UnLock();

    LockA.SetLastDateArchiw();
    EXPECT_FALSE(LockA.IsLocked());
    EXPECT_NE(Rows(File, QStringLiteral("SELECT LASTARCHIW FROM WERSJA")), QStringList{QStringLiteral("<null>")});
}

class TGlobalDatabaseLockOldSchemaTest : public TGlobalDatabaseLockTest {
protected:
    TGlobalDatabaseLockOldSchemaTest() : TGlobalDatabaseLockTest(false) {}
};

TEST_F(TGlobalDatabaseLockOldSchemaTest, OptionalParametersAreLeftOutAndAPackageNumberNeedsItsParameter)
{
    ASSERT_TRUE(LockA.Lock(QString()));
    LockA.SetVersion(140, 1, 7);
    LockA.SetNrPaczki(9);
    LockA.UnLock();
    // With the old schema, patch number 7 and package number 9 are not stored, and both columns
    // read 0.
    EXPECT_EQ(Wersja(), QStringList{QStringLiteral("140|1|0|0")});
}

} // namespace
