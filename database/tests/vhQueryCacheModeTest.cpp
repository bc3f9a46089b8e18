/*
 * Checks on an embedded Firebird database how the cache mode ties a cached query to a database
 * event, and how the next-id hooks number rows. The fixture connects the database, publishes it
 * and its transaction through the company globals, and puts the globals and the mode back
 * afterwards. The event is delivered by calling the alerter directly, so the test waits for no
 * server notification.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

// GEN_DUZA starts above 2147483647, so its ids cannot fit a 32-bit integer.
const QString KSchema = QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_KRAJ PRIMARY KEY (ID_KRAJ));
INSERT INTO KRAJ VALUES (1, 'Polska');
CREATE GENERATOR GEN_KRAJ;
CREATE GENERATOR GEN_DUZA;
SET GENERATOR GEN_DUZA TO 5000000000;
GRANT ALL ON KRAJ TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_KRAJ TO PUBLIC;
GRANT USAGE ON GENERATOR GEN_DUZA TO PUBLIC;
)");

class vhQueryCacheModeTest : public ::testing::Test {
protected:
    vhQueryCacheModeTest() : FFile(KSchema)
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
        // CompanyCacheMode outlives the fixture, so the destructor has to restore the value found
        // here.
        FSavedMode = vhQuery::CompanyCacheMode;
    }
    ~vhQueryCacheModeTest() override
    {
        vhQuery::CompanyCacheMode = FSavedMode;
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
    uint8_t FSavedMode = 0;
};

TEST_F(vhQueryCacheModeTest, InTheEventModeACachedQueryIsClosedByItsEvent)
{
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(QStringLiteral("KRAJ"));
    FDb.SetEventAlerterQuery(&alerter);
    for (uint8_t mode : {uint8_t(2), uint8_t(1)}) {
        vhQuery::CompanyCacheMode = mode;
        TvhQuery query;
        query.SqlSet(QStringLiteral("ID_KRAJ, NAZWA"), QStringLiteral("KRAJ"), QString());
        query.CreateCache(QStringLiteral("KRAJ"));
        // Mode 1 registers the query with the alerter; mode 2 does not, so there is no event to
        // try for it.
        EXPECT_EQ(alerter.Queries(QStringLiteral("KRAJ")).contains(&query), mode == 1);
        if (mode != 1)
            continue;
        ASSERT_TRUE(query.vhOpen(QString()));
        alerter.EventAlert(QStringLiteral("KRAJ"));
        EXPECT_FALSE(query.Active());
    }
}

TEST_F(vhQueryCacheModeTest, NextIdHooksUseTheGeneratorCacheOfTheDatabase)
{
    const int64_t first = vhQuery::NextIdHook64(&FDb, QStringLiteral("KRAJ"));
    EXPECT_GT(first, 0);
    // Both widths draw from one sequence, so this id directly follows the one the 64-bit hook
    // gave.
    EXPECT_EQ(vhQuery::NextIdHook(&FDb, QStringLiteral("KRAJ")), first + 1);
    // A component that is not a database gives -1 instead of an id, and so does null.
    EXPECT_EQ(vhQuery::NextIdHook(&FTr, QStringLiteral("KRAJ")), -1);
    EXPECT_EQ(vhQuery::NextIdHook64(nullptr, QStringLiteral("KRAJ")), -1);
    EXPECT_GT(vhQuery::NextIdHook64(&FDb, QStringLiteral("DUZA")), int64_t(5000000000));
    // An id beyond the 32-bit range throws instead of being cut to a wrong number.
    EXPECT_THROW(vhQuery::NextIdHook(&FDb, QStringLiteral("DUZA")), Exception);
}

} // namespace
