/*
 * Checks the ids the cache hands out against the generator's value on an embedded Firebird server.
 * The fixture connects a new database for each test, and ServerValue reads a generator without
 * moving it, so a test can tell ids already fetched in a block from ids handed out. The last test
 * swaps in a naming hook and follows it from the cache to the query's own key settings.
 */
#include "vhDatabaseTestSupport.h"

#include "database/vhGetGenerator.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"

#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

class vhGetGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { ConnectEmbedded(Database, File); }
    // The hook is static and outlives the fixture, so a mapping left here would redirect the ids
    // of later tests in the same process.
    void TearDown() override { vhGetGenerator::ShortGeneratorName = nullptr; }

    int64_t ServerValue(const QString& generator)
    {
        TvhTransaction reader;
        reader.SetDefaultDatabase(&Database);
        // A step of 0 reads the generator without advancing it, and RDB$DATABASE holds exactly one
        // row, so exactly one value comes back.
        const int64_t value = reader.PodajzQuery(QStringLiteral("GEN_ID(%1, 0)").arg(generator), QStringLiteral("RDB$DATABASE"), QString()).AsInt64();
        reader.vhCommit(QString());
        return value;
    }

    // Declared before Database and so destroyed after it: the connection goes before the owner of
    // the file.
    vhtest::TempFirebirdDatabase File{Schema()};
    TvhDatabase Database;
};

TEST_F(vhGetGeneratorTest, BlockSizeOneTakesConsecutiveValuesSharedAcrossLetterCase)
{
    TvhGetGenerator& cache = *Database.GetGenerator();
    EXPECT_EQ(cache.GetIdValue64(QStringLiteral("PARENT")), 1);
    EXPECT_EQ(cache.GetIdValue64(QStringLiteral("parent")), 2);
    EXPECT_EQ(cache.GetIdValue(QStringLiteral("Parent")), 3);
    // All three spellings drew from one counter, while INNA below still starts at 1.
    EXPECT_EQ(ServerValue(QStringLiteral("GEN_PARENT")), 3);
    EXPECT_EQ(cache.GetIdValue64(QStringLiteral("INNA")), 1);
}

TEST_F(vhGetGeneratorTest, BlocksAreHandedOutInAscendingOrder)
{
    File.Execute(QStringLiteral("SET GENERATOR GEN_PARENT TO 100;"));
    {
        TvhGetGenerator cache(&Database, 3);
        EXPECT_EQ(cache.GetIdValue64(QStringLiteral("PARENT")), 101);
        // The first call moves the generator by the whole block, from 100 to 103, and 101 to 103
        // are then served from memory. The fourth call finds the block spent and fetches 104 to
        // 106.
        EXPECT_EQ(ServerValue(QStringLiteral("GEN_PARENT")), 103);
        EXPECT_EQ(cache.GetIdValue64(QStringLiteral("PARENT")), 102);
        EXPECT_EQ(cache.GetIdValue64(QStringLiteral("PARENT")), 103);
        EXPECT_EQ(ServerValue(QStringLiteral("GEN_PARENT")), 103);
        EXPECT_EQ(cache.GetIdValue64(QStringLiteral("PARENT")), 104);
        EXPECT_EQ(ServerValue(QStringLiteral("GEN_PARENT")), 106);
    }
    // Ids fetched but not handed out are lost with their cache.
    TvhGetGenerator next(&Database, 3);
    // The server stood at 106 with 105 and 106 unused, so the new block is 107 to 109.
    EXPECT_EQ(next.GetIdValue64(QStringLiteral("PARENT")), 107);
}

TEST_F(vhGetGeneratorTest, ReconnectStartsFromTheServer)
{
    EXPECT_EQ(Database.GetGenerator()->GetIdValue64(QStringLiteral("PARENT")), 1);
    Database.SetConnected(false);
    File.Execute(QStringLiteral("SET GENERATOR GEN_PARENT TO 50;"));
    Database.SetConnected(true);
    EXPECT_EQ(Database.GetGenerator()->GetIdValue64(QStringLiteral("PARENT")), 51);
}

TEST_F(vhGetGeneratorTest, NarrowIdIsTheLowHalf)
{
    // This is 2^32 + 4. The next id, 4294967301, has 5 in its low 32 bits.
    File.Execute(QStringLiteral("SET GENERATOR GEN_PARENT TO 4294967300;"));
    TvhGetGenerator cache(&Database, 1);
    EXPECT_EQ(cache.GetIdValue(QStringLiteral("PARENT")), 5);
    EXPECT_EQ(cache.GetIdValue64(QStringLiteral("PARENT")), 4294967302LL);
}

// A table whose "GEN_" name was too long takes its ids, and its post's key, from the shorter generator
// the table objects name; every other table keeps "GEN_" + its name.
TEST_F(vhGetGeneratorTest, ShortenedGeneratorNamesAreUsedForTheirTables)
{
    File.Execute(QStringLiteral("CREATE GENERATOR GEN_KROTKA START WITH 40; GRANT USAGE ON GENERATOR GEN_KROTKA TO PUBLIC;"));
    const QString longTable = QStringLiteral("TABELA_Z_BARDZO_DLUGA_NAZWA_XYZ");
    EXPECT_EQ(vhGetGenerator::GeneratorName(longTable), QStringLiteral("GEN_") + longTable);
    // An empty answer means no short name, and the "GEN_" prefix is used.
    vhGetGenerator::ShortGeneratorName = [longTable](const QString& table) {
        return table.compare(longTable, Qt::CaseInsensitive) == 0 ? QStringLiteral("GEN_KROTKA") : QString();
    };
    EXPECT_EQ(vhGetGenerator::GeneratorName(longTable.toLower()), QStringLiteral("GEN_KROTKA"));
    EXPECT_EQ(vhGetGenerator::GeneratorName(QStringLiteral("Parent")), QStringLiteral("GEN_Parent"));
    EXPECT_EQ(Database.GetGenerator()->GetIdValue64(longTable), 41);
    EXPECT_EQ(ServerValue(QStringLiteral("GEN_KROTKA")), 41);
    EXPECT_EQ(Database.GetGenerator()->GetIdValue64(QStringLiteral("PARENT")), 1);

    TvhQuery query;
    query.SetDatabase(&Database);
    query.SetPrimaryTableName(longTable);
    // The query draws from the same generator as the cache, which took 41.
    EXPECT_EQ(query.GetNextIdValue(QString()), 42);
    query.CreateUpdateSql(longTable, QStringLiteral("ID"), QStringLiteral("ID"));
    EXPECT_EQ(query.AutoUpdateOptions().GeneratorName, QStringLiteral("GEN_KROTKA"));
}

} // namespace
