#include "tables/CatalogueIndex.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhGetGenerator.h"
#include "database/vhQuery.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

using tablestest::ClassInfo;

class GeneratorsTest : public tablestest::TCompanyWritingTest {
protected:
    static int64_t GeneratorValue(const QString& generator)
    {
        const int64_t value =
            Tr->PodajzQuery(QStringLiteral("GEN_ID(%1, 0)").arg(generator), QStringLiteral("RDB$DATABASE"), QString())
                .AsInt64();
        Tr->vhCommit(QString());
        return value;
    }
};

// A table object's next id and the key its post takes both come from the table's generator, also where
// that generator's name had to be shortened to fit the identifier limit; new rows never get the ids of
// predefined rows.
TEST_F(GeneratorsTest, NewIdsComeFromTheTablesGeneratorAbovePredefinedRows)
{
    struct TCase {
        const char* ClassName;
        const char* Generator;
    };
    const TCase cases[] = {
        {"TQZLSER_PRZEDMIOT_PUNKT_POZSCH", "GEN_ZLSER_PRZEDM_PUNKT_POZSCH"},
        {"TQDOSTAWA", "GEN_DOSTAWA"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        const tables::TCatalogueClass& info = ClassInfo(c.ClassName);
        const QString table = QString::fromLatin1(info.Table);
        const QString key = QString::fromLatin1(info.Key);
        std::unique_ptr<TvhQuery> rows(info.Create(nullptr));
        const int32_t id = rows->GetNextIdValue(QString());
        EXPECT_GT(id, 10000);
        EXPECT_EQ(GeneratorValue(QString::fromLatin1(c.Generator)), id);

        rows->SqlSet(QStringLiteral("*"), table, QStringLiteral("1 = 0"));
        rows->CreateEditable(Tr.get(), true, false, false);
        ASSERT_TRUE(rows->vhOpen(QString()));
        ASSERT_TRUE(rows->vhAppend(QString()));
        ASSERT_TRUE(rows->vhPost(QString()));
        ASSERT_TRUE(Tr->vhCommit(QString()));
        EXPECT_EQ(Tr->PodajzQuery(QStringLiteral("MAX(") + key + u')', table, QString()).AsInteger(), id + 1);
        Tr->vhCommit(QString());
    }
}

// Every table of the generated schema has its generator under the name the table objects use, and no
// generator starts among the ids of predefined rows.
TEST_F(GeneratorsTest, EveryTableHasItsGeneratorAbovePredefinedRows)
{
    QStringList tables;
    {
        TvhQuery query;
        query.SqlSet(QStringLiteral("TRIM(RDB$RELATION_NAME)"), QStringLiteral("RDB$RELATIONS"),
                     QStringLiteral("COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
        ASSERT_TRUE(query.vhOpen(QString()));
        for (bool more = query.vhFirst(QString()); more; more = query.vhNext(QString()))
            tables << query.Fields()[0]->AsString();
    }
    EXPECT_TRUE(tables.contains(QStringLiteral("ZLSER_PRZEDMIOT_PUNKT_POZSCH")));
    for (const QString& table : tables)
        EXPECT_GE(GeneratorValue(vhGetGenerator::GeneratorName(table)), 10000) << table.toStdString();
}

} // namespace
