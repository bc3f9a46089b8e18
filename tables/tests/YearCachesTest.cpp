/*
 * Checks the shared caches that keep one query per year, or per year and chart for accounts, and
 * close them when a row is posted through a table object. Closing leaves the query objects in
 * place, so the tests hold plain pointers to them and ask afterwards whether they are still
 * active. Caches are freed after each test, but the four accounts written by the suite's set-up
 * are shared by its tests. A test that adds accounts or charts of its own therefore deletes them
 * at its end.
 */
#include "tables/cache/SharedDictionaries.h"
#include "tables/cache/TreeList.h"
#include "tables/cache/YearCaches.h"
#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/shared.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tablestest::SelectFields;

class YearCachesTest : public tablestest::TCompanyWritingTest {
protected:
    static void SetUpTestSuite()
    {
        TCompanyDatabaseTest::SetUpTestSuite();
        // Values are id, year, chart and number: year 1 has two accounts in chart 1 and one in
        // chart 2, year 2 has one in chart 1, and year 3 has none.
        for (const char* row : {"1, 1, 1, '201'", "2, 1, 1, '20101'", "3, 1, 2, '300'", "4, 2, 1, '400'"})
            Exec(QStringLiteral("INSERT INTO WZORPLANUKONT (ID_WZORPLANUKONT, ID_ROKOBR, ID_SPISWZOROWKONT, NR) "
                                "VALUES (%1)")
                     .arg(QLatin1String(row)));
    }

    void TearDown() override
    {
        // The cached queries go before the base class tears down what it set up, and the next test
        // starts with new caches.
        ZwolnijObiektyWspolne();
        TCompanyWritingTest::TearDown();
    }

    // Writes one row through the table's own editable query, because it is this path, and not
    // plain SQL, that the caches react to. A failed ASSERT here ends only this helper, and the
    // calling test goes on.
    template <class T>
    static void Post(int id, int rok)
    {
        std::unique_ptr<T> query(TvhQuery::NewEditable<T>(nullptr, Tr.get(), true, true, false));
        // The condition matches no row, so the query opens empty and is used only for appending.
        SelectFields(*query, QStringLiteral("1 = 0"));
        ASSERT_TRUE(query->vhOpen(QString()));
        ASSERT_TRUE(query->vhAppend(QString()));
        query->FieldByName(query->IdColumns())->SetAsInteger(id);
        query->FieldByName(QStringLiteral("ID_ROKOBR"))->SetAsInteger(rok);
        ASSERT_TRUE(query->vhPost(QString()));
        // Committed before the helper returns, so a cached query reopened by the test can read the
        // row.
        ASSERT_TRUE(Tr->vhCommit(QString()));
    }
};

// One query per year, kept; a change through the table object closes every year's query, and the next
// read sees the change.
TEST_F(YearCachesTest, ChangesCloseEveryYearsQuery)
{
    TCacheWskazDekr* cache = GetCacheWskazDekr();
    EXPECT_EQ(GetCacheWskazDekr(), cache);
    TQWSKAZDEKR* rok1 = cache->GetQuery(1);
    TQWSKAZDEKR* rok2 = cache->GetQuery(2);
    EXPECT_EQ(cache->GetQuery(1), rok1);
    EXPECT_NE(rok1, rok2);
    EXPECT_EQ(cache->Count(), 2);
    // Both have to be open first, or finding them inactive after the post would prove nothing.
    ASSERT_TRUE(rok1->vhOpen(QString()));
    ASSERT_TRUE(rok2->vhOpen(QString()));
    EXPECT_EQ(rok1->vhRecordCount(QString()), 0);

    // The row belongs to year 1, yet the query of year 2 is expected to close as well.
    Post<TQWSKAZDEKR>(1, 1);
    EXPECT_FALSE(rok1->Active());
    EXPECT_FALSE(rok2->Active());
    ASSERT_TRUE(rok1->vhOpen(QString()));
    EXPECT_EQ(rok1->vhRecordCount(QString()), 1);
    EXPECT_EQ(cache->Count(), 2);
}

TEST_F(YearCachesTest, PostingSchemeLinesCloseTheirCache)
{
    TQPOZDEKRETU* rok3 = GetCachePozDekretu()->GetQuery(3);
    ASSERT_TRUE(rok3->vhOpen(QString()));
    // The row goes to year 4, for which no query was asked; the one of year 3 closes all the same,
    // so closing isn't narrowed to the row's year.
    Post<TQPOZDEKRETU>(1, 4);
    EXPECT_FALSE(rok3->Active());
    EXPECT_EQ(GetCachePozDekretu()->GetQuery(3), rok3);
}

TEST_F(YearCachesTest, SettlementSynthesesCloseTheirCache)
{
    TQSYNTETYKIROZRACHKONTA* rok3 = GetCacheSyntetykiRozrachKonta()->GetQuery(3);
    // The year condition is in place as soon as the query is handed out, before it is opened.
    EXPECT_EQ(rok3->SqlWhereProg(), QStringLiteral("ID_ROKOBR = 3"));
    ASSERT_TRUE(rok3->vhOpen(QString()));
    Post<TQSYNTETYKIROZRACHKONTA>(1, 4);
    EXPECT_FALSE(rok3->Active());
    EXPECT_EQ(GetCacheSyntetykiRozrachKonta()->GetQuery(3), rok3);
}

// The account queries by year, then chart: one per pair, kept.
TEST_F(YearCachesTest, AccountQueriesByYearAndChart)
{
    TCacheWzorPlanuKont* cache = GetCacheWzorPlanuKont();
    EXPECT_EQ(GetCacheWzorPlanuKont(), cache);
    TQWZORPlanuKont* q72 = cache->GetQuery(7, 2);
    EXPECT_EQ(q72->SqlWhereProg(), QStringLiteral("ID_ROKOBR = 7 and ID_SPISWZOROWKONT = 2"));
    EXPECT_EQ(q72->SqlFrom(), QStringLiteral("WZORPLANUKONT"));
    // Asking for a query doesn't open it; that is left to the caller.
    EXPECT_FALSE(q72->Active());
    EXPECT_EQ(cache->GetQuery(7, 2), q72);
    TQWZORPlanuKont* q73 = cache->GetQuery(7, 3);
    // Shares its chart with q72 but not its year, so a cache keyed by chart alone would fail here.
    TQWZORPlanuKont* q12 = cache->GetQuery(1, 2);
    EXPECT_NE(q73, q72);
    EXPECT_NE(q12, q72);
    EXPECT_EQ(cache->GetQuery(7, 2), q72);
    // Counts years and not queries: three queries were made, two of them for year 7.
    EXPECT_EQ(cache->YearCount(), 2);
}

// A row is found in the queries already made, or its year and chart are read and their query made.
TEST_F(YearCachesTest, QueryThatHoldsAnAccountRow)
{
    TCacheWzorPlanuKont* cache = GetCacheWzorPlanuKont();
    // The order of the cases matters. Id 3 comes first, when no query exists yet, and again when
    // its query does; ids 1 and 2 then share the query of year 1 and chart 1. Id 99 has no row, so
    // its year and chart read as 0 and the answer is an empty query, not null.
    struct TCase {
        int Id;
        int Rok;
        int Spis;
        const char* Nr;
    } const cases[] = {
        {3, 1, 2, "300"}, {3, 1, 2, "300"}, {4, 2, 1, "400"}, {1, 1, 1, "201"}, {2, 1, 1, "20101"}, {99, 0, 0, ""},
    };
    for (const TCase& c : cases) {
        TQWZORPlanuKont* q = cache->GetQueryFromID(c.Id);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q, cache->GetQuery(c.Rok, c.Spis)) << c.Id;
        // Reading the number shows that the query was also moved to the row, not merely found.
        EXPECT_EQ(q->NR->AsString(), QLatin1String(c.Nr)) << c.Id;
    }
    // Years 1 and 2, and year 0 made for the id that doesn't exist.
    EXPECT_EQ(cache->YearCount(), 3);
    EXPECT_TRUE(cache->GetQuery(0, 0)->IsEmpty());

    // The query asked last, closed by a change, opens again on the row.
    ASSERT_EQ(cache->GetQueryFromID(2), cache->GetQuery(1, 1));
    cache->vhClose();
    TQWZORPlanuKont* q = cache->GetQueryFromID(2);
    EXPECT_EQ(q, cache->GetQuery(1, 1));
    EXPECT_EQ(q->NR->AsString(), QStringLiteral("20101"));
}

// The tree of a year and chart is the account query's own; the cache hands it out again for the same
// pair, and a closed cache rebuilds it from the reopened query.
TEST_F(YearCachesTest, TreeOfAYearAndChart)
{
    TCacheWzorPlanuKont* cache = GetCacheWzorPlanuKont();
    EXPECT_EQ(cache->GetTreeList(0, 0), nullptr);
    TmyTreeList* tree = cache->GetTreeList(1, 1);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree, cache->GetQuery(1, 1)->GetTreeList(1, 1));
    EXPECT_EQ(cache->GetTreeList(1, 1), tree);
    EXPECT_EQ(tree->Count(), 2);
    EXPECT_NE(cache->GetTreeList(2, 1), tree);

    // Plain SQL goes round the table object, so the test has to close the cache itself for the new
    // account to be seen.
    Exec(QStringLiteral("INSERT INTO WZORPLANUKONT (ID_WZORPLANUKONT, ID_ROKOBR, ID_SPISWZOROWKONT, NR) "
                        "VALUES (5, 1, 1, '202')"));
    cache->vhClose();
    EXPECT_FALSE(cache->GetQuery(1, 1)->Active());
    EXPECT_TRUE(tree->NeedRefresh());
    // The lookup comes before the count because it is what rebuilds the flagged tree.
    ASSERT_NE(tree->ZnajdzKonto(QStringLiteral("202")), nullptr);
    EXPECT_EQ(tree->Count(), 3);
    cache->RefreshTreeList();
    EXPECT_TRUE(tree->NeedRefresh());
    Exec(QStringLiteral("DELETE FROM WZORPLANUKONT WHERE ID_WZORPLANUKONT = 5"));
}

// Freeing the cache frees each tree once, with the query that owns it.
TEST_F(YearCachesTest, FreeingTheCacheLeavesTheTreeToItsQuery)
{
    // If both the cache and the query deleted the tree, the freeing below would delete it twice.
    ASSERT_NE(GetCacheWzorPlanuKont()->GetTreeList(1, 2), nullptr);
    ZwolnijCacheRokObr();
    // Asking again after the freeing makes a new cache, with a new query and tree.
    EXPECT_NE(GetCacheWzorPlanuKont()->GetTreeList(1, 2), nullptr);
}

TEST_F(YearCachesTest, YearIsEmptyWhenNoChartHasAnAccountInIt)
{
    // Year 1 has accounts but SPISWZOROWKONT lists no charts yet, and only listed charts are
    // looked at.
    EXPECT_TRUE(GetCacheWzorPlanuKont()->YearIsEmpty(1));
    // Drops what was read while the list of charts was empty, so that the charts added below are
    // seen.
    ZwolnijObiektyWspolne();
    Exec(QStringLiteral("INSERT INTO SPISWZOROWKONT (ID_SPISWZOROWKONT) VALUES (2)"));
    Exec(QStringLiteral("INSERT INTO SPISWZOROWKONT (ID_SPISWZOROWKONT) VALUES (3)"));
    struct TCase {
        int Rok;
        bool Pusty;
    } const cases[] = {{1, false}, {2, true}, {3, true}};
    for (const TCase& c : cases)
        EXPECT_EQ(GetCacheWzorPlanuKont()->YearIsEmpty(c.Rok), c.Pusty) << c.Rok;
    Exec(QStringLiteral("DELETE FROM SPISWZOROWKONT"));
}

// A change made through the template's table object closes every cached account query.
TEST_F(YearCachesTest, TemplateChangesCloseEveryAccountQuery)
{
    TCacheWzorPlanuKont* cache = GetCacheWzorPlanuKont();
    TQWZORPlanuKont* q11 = cache->GetQuery(1, 1);
    TQWZORPlanuKont* q21 = cache->GetQuery(2, 1);
    ASSERT_TRUE(q11->vhOpen(QString()));
    ASSERT_TRUE(q21->vhOpen(QString()));
    std::unique_ptr<TQWZORPlanuKont> q(TvhQuery::NewEditable<TQWZORPlanuKont>(nullptr, Tr.get(), true, true, false));
    // Sets year 2 and chart 1 for the query. The test never fills ID_ROKOBR itself, so the new row
    // must get its year from here to be counted under q21.
    q->UstawRokSpis(2, 1, QString());
    ASSERT_TRUE(q->vhOpen(QString()));
    ASSERT_TRUE(q->vhAppend(QString()));
    q->ID_WZORPLANUKONT->SetAsInteger(6);
    q->ID_SPISWZOROWKONT->SetAsInteger(1);
    q->NR->SetAsString(QStringLiteral("401"));
    ASSERT_TRUE(q->vhPost(QString()));
    ASSERT_TRUE(Tr->vhCommit(QString()));
    EXPECT_FALSE(q11->Active());
    EXPECT_FALSE(q21->Active());
    // The query was just seen closed, so the count comes from a new reading: 400 and the added
    // 401.
    EXPECT_EQ(q21->vhRecordCount(QString()), 2);
    Exec(QStringLiteral("DELETE FROM WZORPLANUKONT WHERE ID_WZORPLANUKONT = 6"));
}

} // namespace
