/*
 * Checks connections that close themselves when idle, the system connect through the location
 * file, and the UTF-8 connection manager. Attach() only fills in the connection data, and the
 * tests then open the connection with CheckConnected(). Closing on idle depends on a timer served
 * by the Qt event loop, so WaitFor() keeps that loop running until the state changes or the time
 * is up. The last tests cover failed connects and the state they leave behind.
 */
#include "database/uDatabaseConnect.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "testing/FirebirdFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

void Attach(TvhDatabase& database, const vhtest::TempFirebirdDatabase& file)
{
    database.SetDatabaseName(file.ConnectionString());
    database.Params() = QStringList{QStringLiteral("user_name=SYSVHR"), QStringLiteral("lc_ctype=UTF8")};
}

// Lets the event loop run until the condition holds or the time is up.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds)
{
    // A plain sleep would not do, as timer events are delivered only while the loop runs. The
    // condition is tested once more at the end, so a change in the last pass still counts.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

} // namespace

TEST(TvhTimeDisconectDatabaseTest, StartsWithOneMinuteAndRunsTheIdleTimerOnlyWhileConnected)
{
    const vhtest::TempFirebirdDatabase file;
    TvhTimeDisconnectDatabaseUTF8 database;
    EXPECT_EQ(database.TimeToAutoDsiconnect(), 60);
    EXPECT_FALSE(database.CanForceDisconnect());
    Attach(database, file);
    EXPECT_FALSE(database.IdleTimerActive());
    ASSERT_TRUE(database.CheckConnected());
    EXPECT_TRUE(database.IdleTimerActive());
    database.SetConnected(false);
    EXPECT_FALSE(database.IdleTimerActive());
    // Setting the time stops the timer and does not start it again.
    ASSERT_TRUE(database.CheckConnected());
    database.SetTimeToAutoDsiconnect(30);
    EXPECT_FALSE(database.IdleTimerActive());
}

TEST(TvhTimeDisconectDatabaseTest, ClosesAnIdleConnectionButNotOneWithAnOpenTransactionUnlessForced)
{
    const vhtest::TempFirebirdDatabase file;
    TvhTimeDisconnectDatabaseUTF8 database;
    Attach(database, file);
    // The one second is set before connecting, because setting the time stops a running timer and
    // connecting starts it.
    database.SetTimeToAutoDsiconnect(1);
    ASSERT_TRUE(database.CheckConnected());
    EXPECT_TRUE(WaitFor([&] { return !database.Connected(); }, 5000));

    // CheckConnected reconnects after the idle close.
    ASSERT_TRUE(database.CheckConnected());
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    ASSERT_TRUE(transaction.vhBeginTrans(QString()));
    // This wait runs its full 2.5 seconds, more than two idle periods, and the open transaction
    // must keep the connection up throughout.
    EXPECT_FALSE(WaitFor([&] { return !database.Connected(); }, 2500));
    database.SetCanForceDisconnect(true);
    EXPECT_TRUE(WaitFor([&] { return !database.Connected(); }, 5000));
    // The permission holds for one forced close: afterwards the flag is false again.
    EXPECT_FALSE(database.CanForceDisconnect());
}

TEST(TvhTimeDisconectDatabaseTest, TheUtf8ConnectionTalksUtf8)
{
    TvhTimeDisconnectDatabaseUTF8 database;
    database.SetDatabaseFileName(QStringLiteral("FIRMA01.gdb"));
    database.PrepareParams();
    EXPECT_TRUE(database.Params().contains(QStringLiteral("lc_ctype=UTF8")));
}

TEST(TDatabaseConnectTest, SystemConnectUsesTheLocationFileAndTheSmallPageCache)
{
    // Loaded here to learn the file extension that the expected database name must end with.
    TLokalizacjaBazyFile location;
    location.Load();
    TvhDatabase database;
    TDatabaseConnect connect;
    // The test program's location file names no reachable system database.
    EXPECT_FALSE(connect.SystemConnect(&database, false));
    EXPECT_FALSE(connect.ConnectErrorStr().isEmpty());
    EXPECT_EQ(database.DatabaseFileName(), QStringLiteral("systemvh"));
    EXPECT_TRUE(database.DatabaseName().endsWith(QStringLiteral("systemvh") + location.DatabaseFileExt()));
    EXPECT_EQ(database.Params().last(), QStringLiteral("num_buffers=250"));
    EXPECT_FALSE(connect.SystemTestConnect());
}

TEST(TvhUTF8ConnectionManagerTest, AnUnreachableCompanyLeavesTheManagerUninitialised)
{
    TvhUTF8ConnectionManager manager;
    manager.InitConnection(QStringLiteral("NIEMA_TAKIEJ_BAZY.gdb"));
    EXPECT_FALSE(manager.ConnectionInitialized());
    EXPECT_FALSE(manager.Connect());
    EXPECT_EQ(manager.Database(), nullptr);
    // With no database held, setting the flag has no effect and it still reads false.
    manager.SetCanForceDisconnect(true);
    EXPECT_FALSE(manager.CanForceDisconnect());
}
