/*
 * Checks the static hook through which TvhSQL reports what it does: the filter Chce decides by
 * kind, and Zdarzenie receives the finished text. The fixture gives each test a connected
 * database, a started transaction and a query for one row, and the hook is emptied after each
 * test.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhSQL.h"
#include "database/vhSqlMonitor.h"
#include "database/vhTransaction.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vhdbtest;

namespace {

class vhSqlMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConnectEmbedded(Database, File);
        Transaction.SetDefaultDatabase(&Database);
        ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
        Statement.SetDatabase(&Database);
        Statement.SetTransaction(&Transaction);
        Statement.SetSQL(QStringLiteral("SELECT NAZWA FROM PARENT WHERE ID = 1"));
    }
    // The hook outlives the fixture, and the first test's lambda holds a reference to a local
    // list. Left installed, it would let a later statement write to a list that is gone.
    void TearDown() override { vhSqlMonitor::Hook() = vhSqlMonitor::THook(); }

    vhtest::TempFirebirdDatabase File{Schema()};
    TvhDatabase Database;
    TvhTransaction Transaction;
    TvhSQL Statement;
};

TEST_F(vhSqlMonitorTest, OnlyTheWantedKindsAreReported)
{
    QStringList events;
    vhSqlMonitor::Hook().Chce = [](vhSqlMonitor::TRodzaj kind) { return kind == vhSqlMonitor::rExecute; };
    vhSqlMonitor::Hook().Zdarzenie = [&events](vhSqlMonitor::TRodzaj, const QString& text) { events << text; };
    ASSERT_TRUE(Statement.vhPrepare(QString()));
    ASSERT_TRUE(Statement.vhExecQuery(QString()));
    // Prepare and execute together give one event, because the filter accepts rExecute alone.
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("\r\n[A"))) << events[0].toStdString();
    EXPECT_TRUE(events[0].endsWith(QStringLiteral("]\r\nTvhSQL: [Execute] SELECT NAZWA FROM PARENT WHERE ID = 1")))
        << events[0].toStdString();
}

TEST_F(vhSqlMonitorTest, AFailingMonitorDoesNotStopTheStatement)
{
    vhSqlMonitor::Hook().Chce = [](vhSqlMonitor::TRodzaj) { return true; };
    vhSqlMonitor::Hook().Zdarzenie = [](vhSqlMonitor::TRodzaj, const QString&) {
        throw std::runtime_error("monitor gone");
    };
    ASSERT_TRUE(Statement.vhExecQuery(QString()));
    EXPECT_FALSE(Statement.Eof());
}

} // namespace
