#include "tables/cache/YearCaches.h"
#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tablestest::SelectFields;

class YearCachesTest : public tablestest::TCompanyDatabaseTest {
protected:
    TDbErrorHandlingTypeScope FMode{htBezOkna};

    void TearDown() override
    {
        ZwolnijCacheRokObr();
        TCompanyDatabaseTest::TearDown();
    }

    template <class T>
    static void Post(int id, int rok)
    {
        std::unique_ptr<T> query(TvhQuery::NewEditable<T>(nullptr, Tr.get(), true, true, false));
        SelectFields(*query, QStringLiteral("1 = 0"));
        ASSERT_TRUE(query->vhOpen(QString()));
        ASSERT_TRUE(query->vhAppend(QString()));
        query->FieldByName(query->IdColumns())->SetAsInteger(id);
        query->FieldByName(QStringLiteral("ID_ROKOBR"))->SetAsInteger(rok);
        ASSERT_TRUE(query->vhPost(QString()));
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
    ASSERT_TRUE(rok1->vhOpen(QString()));
    ASSERT_TRUE(rok2->vhOpen(QString()));
    EXPECT_EQ(rok1->vhRecordCount(QString()), 0);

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
    Post<TQPOZDEKRETU>(1, 4);
    EXPECT_FALSE(rok3->Active());
    EXPECT_EQ(GetCachePozDekretu()->GetQuery(3), rok3);
}

} // namespace
