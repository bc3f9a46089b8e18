/*
 * Checks how TCacheQuery hands out, keeps and drops its queries, working on a small table in a
 * temporary Firebird database. Requests are matched by statement text and transaction, cOpen keeps
 * an open result until a parameter changes, and queries go with their transaction or are closed by
 * a server event. Each test calls Connect first, which opens the fixture's database and points the
 * globals at it and at FTr, the transaction that a null argument stands for here.
 */
#include "database/CacheQuery.h"
#include "database/tests/EventProbe.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhGlobals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

const QString KSchema = QStringLiteral(R"(
CREATE TABLE JM (ID INTEGER NOT NULL, NAZWA VARCHAR(10), CONSTRAINT PK_JM PRIMARY KEY (ID));
INSERT INTO JM VALUES (1, 'szt');
INSERT INTO JM VALUES (2, 'kg');
INSERT INTO JM VALUES (3, 'm');
GRANT ALL ON JM TO PUBLIC;
)");

// Lets the server's callbacks reach the main thread until done or the time is up.
void Pump(int ms, const std::function<bool()>& done)
{
    // The condition is tested before each wait, so one already met returns at once. Running out of
    // time is not reported; the caller has to test the condition again.
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

class CacheQueryTest : public ::testing::Test {
protected:
    // The database outlives the connection to it.
    void Connect(std::unique_ptr<vhtest::TempFirebirdDatabase> file, const QString& server = QString())
    {
        FFile = std::move(file);
        vhdbtest::Locate(FDb, *FFile, server);
        FDb.SetConnected(true);
        FTr.SetDefaultDatabase(&FDb);
        FTr2.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~CacheQueryTest() override
    {
        // This body runs before the members are destroyed, so the globals are cleared while FDb
        // and FTr still exist.
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    std::unique_ptr<vhtest::TempFirebirdDatabase> FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
    TvhTransaction FTr2;
};

TEST_F(CacheQueryTest, TheSameStatementAndTransactionGiveTheSameQuery)
{
    Connect(std::make_unique<vhtest::TempFirebirdDatabase>(KSchema));
    TCacheQuery cache;
    TcQuery* first = cache.GetQuery(QStringLiteral("ID, NAZWA"), QStringLiteral("JM"), QString(), QString(),
                                    QStringLiteral("ID"), nullptr);
    EXPECT_EQ(cache.GetQuery(QStringLiteral("ID, NAZWA"), QStringLiteral("JM"), QString(), QString(),
                             QStringLiteral("ID"), &FTr),
              first);
    EXPECT_NE(cache.GetQuery(QStringLiteral("ID, NAZWA"), QStringLiteral("JM"), QString(), QString(),
                             QStringLiteral("ID"), &FTr2),
              first);
    // The text is compared with its case: id and ID name the same column to the server but make
    // separate entries.
    EXPECT_NE(cache.GetQuery(QStringLiteral("id, NAZWA"), QStringLiteral("JM"), QString(), QString(),
                             QStringLiteral("ID"), nullptr),
              first);
    // These are first, the one on FTr2 and the lower-case one; the repeated request added nothing.
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_EQ(first->Tag(), 1);

    ASSERT_TRUE(first->cOpen(QString()));
    // first is open by now. With EnabledActive off an open query is not handed out again, so the
    // same request makes a fourth entry.
    cache.EnabledActive = false;
    TcQuery* second = cache.GetQuery(QStringLiteral("ID, NAZWA"), QStringLiteral("JM"), QString(), QString(),
                                     QStringLiteral("ID"), nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache.Count(), 4);
}

TEST_F(CacheQueryTest, cOpenReopensOnlyWhenAParameterChanged)
{
    Connect(std::make_unique<vhtest::TempFirebirdDatabase>(KSchema));
    TCacheQuery cache;
    TcQuery* query = cache.GetQueryText(QStringLiteral("SELECT NAZWA FROM JM WHERE ID >= :ID ORDER BY ID"), nullptr);
    query->ParamByName(QStringLiteral("ID")).SetValue(2);
    ASSERT_TRUE(query->cOpen(QString()));
    EXPECT_EQ(query->Fields()[0]->AsString(), QStringLiteral("kg"));
    // Moves on to row 3, 'm'. Reading 'kg' after the next cOpen therefore shows two things: the
    // old result was kept, and the cursor went back to its first row.
    query->Next();
    // A row changed on the server is not seen while the parameters stay the same.
    FFile->Execute(QStringLiteral("UPDATE JM SET NAZWA = 'kilogram' WHERE ID = 2;"));
    ASSERT_TRUE(query->cOpen(QString()));
    EXPECT_EQ(query->Fields()[0]->AsString(), QStringLiteral("kg"));
    query->ParamByName(QStringLiteral("ID")).SetValue(1);
    ASSERT_TRUE(query->cOpen(QString()));
    EXPECT_EQ(query->Fields()[0]->AsString(), QStringLiteral("szt"));
    EXPECT_TRUE(query->cClose(QString()));
    // Closing a query that is already closed also counts as success.
    EXPECT_TRUE(query->cClose(QString()));
}

TEST_F(CacheQueryTest, AliasesUncachedQueriesAndOneValues)
{
    Connect(std::make_unique<vhtest::TempFirebirdDatabase>(KSchema));
    TCacheQuery cache;
    TcQuery* aliased = cache.AddQuery(QStringLiteral("NAZWA"), QStringLiteral("JM"), QStringLiteral("ID = 3"),
                                      QString(), QString(), nullptr, QStringLiteral("metr"));
    // An alias is found ignoring case: it was stored as metr.
    EXPECT_EQ(cache.GetQueryAlias(QStringLiteral("Metr")), aliased);
    cache.GetQuery(QStringLiteral("NAZWA"), QStringLiteral("JM"), QString(), QString(), QString(), nullptr);
    // The query just added has no alias, and an empty alias must not find it.
    EXPECT_EQ(cache.GetQueryAlias(QString()), nullptr);
    EXPECT_EQ(cache.PodajZQuery(QStringLiteral("NAZWA"), QStringLiteral("JM"), QStringLiteral("ID = 1"), &FTr).toString(),
              QStringLiteral("szt"));
    TcQuery* uncached = cache.GetQueryTextNoCache(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), &FTr);
    // Both uncached calls return one shared object, so a caller cannot count on holding two such
    // queries at once.
    EXPECT_EQ(cache.GetQueryNoCache(QStringLiteral("1"), QStringLiteral("RDB$DATABASE"), QString(), QString(),
                                    QString(), &FTr),
              uncached);
    // Counted are the aliased query and the plain NAZWA one; PodajZQuery and the uncached calls
    // left no entry.
    EXPECT_EQ(cache.Count(), 2);
}

TEST_F(CacheQueryTest, ATransactionThatGoesTakesItsQueries)
{
    Connect(std::make_unique<vhtest::TempFirebirdDatabase>(KSchema));
    TCacheQuery cache;
    auto transaction = std::make_unique<TvhTransaction>();
    transaction->SetDefaultDatabase(&FDb);
    cache.GetQuery(QStringLiteral("ID"), QStringLiteral("JM"), QString(), QString(), QString(), transaction.get())
        ->cOpen(QString());
    cache.GetQuery(QStringLiteral("ID"), QStringLiteral("JM"), QString(), QString(), QString(), &FTr);
    EXPECT_EQ(cache.Count(), 2);
    // The query on this transaction is still open, yet it leaves the cache with it; the one on FTr
    // stays.
    transaction.reset();
    EXPECT_EQ(cache.Count(), 1);

    cache.SetUseOptimizationCacheList(false);
    // With the optimization switched off, this call must leave the list as it is.
    cache.OptimizeCacheList(FTr);
    EXPECT_EQ(cache.Count(), 1);
}

TEST_F(CacheQueryTest, AnEventFromTheServerClosesTheCachedQueries)
{
    VH_FIREBIRD_SERVER_DATABASE(file, KSchema);
    Connect(std::move(file), QStringLiteral("127.0.0.1/3050"));
    TCacheQuery cache;
    TcQuery* query = cache.GetQuery(QStringLiteral("ID"), QStringLiteral("JM"), QString(), QString(), QString(), nullptr);
    TvhEventAlerterQuery alerter;
    // The name must match the event posted below. It is given before the alerter is attached to
    // the database, and registration is checked after that.
    cache.CloseOnEvent(alerter, QStringLiteral("JM"));
    vhdbtest::TEventProbe probe(alerter);
    FDb.SetEventAlerterQuery(&alerter);
    ASSERT_TRUE(alerter.Registered());
    ASSERT_TRUE(query->cOpen(QString()));

    ASSERT_TRUE(probe.Await(*FFile));
    // Firebird delivers an event once the posting transaction commits. The SET TERM lines let the
    // block contain its own semicolon.
    FFile->Execute(QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN POST_EVENT 'JM'; END^\nSET TERM ; ^\n"));
    Pump(5000, [query] { return !query->Active(); });
    EXPECT_FALSE(query->Active());
    // The event closed the query without removing it, so the pointer is still good. No parameter
    // changed, but a closed query is opened anew and gives all three rows.
    ASSERT_TRUE(query->cOpen(QString()));
    EXPECT_EQ(query->vhRecordCount(QString()), 3);

    // The registration stays: a second event closes the query again.
    FFile->Execute(QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN POST_EVENT 'JM'; END^\nSET TERM ; ^\n"));
    Pump(5000, [query] { return !query->Active(); });
    EXPECT_FALSE(query->Active());
}

} // namespace
