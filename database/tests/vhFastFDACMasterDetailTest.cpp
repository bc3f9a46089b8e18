/*
 * Checks how TvhFastFDAC::SetMasterDetail ties a detail query to a master query. The first test
 * builds a Firebird server database, points the global company database at it, takes two pooled
 * queries, links them, then moves the master and reads the detail's rows after each step. The
 * second works on two unopened queries and looks at the schema adapters alone. Both depend on
 * global state, so the fixture clears it when a test ends.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhFastFDAC.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

QString Schema()
{
    return QStringLiteral(R"(
CREATE TABLE KLIENT (ID_KLIENT INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40));
CREATE TABLE ZAMOWIENIE (ID_ZAMOWIENIE INTEGER NOT NULL PRIMARY KEY, ID_KLIENT INTEGER, OPIS VARCHAR(40));
INSERT INTO KLIENT VALUES (1, 'Kowalski');
INSERT INTO KLIENT VALUES (2, 'Nowak');
INSERT INTO KLIENT VALUES (3, 'Żak');
INSERT INTO ZAMOWIENIE VALUES (10, 1, 'stół');
INSERT INTO ZAMOWIENIE VALUES (11, 1, 'krzesło');
INSERT INTO ZAMOWIENIE VALUES (12, 2, 'szafa');
GRANT ALL ON KLIENT TO PUBLIC;
GRANT ALL ON ZAMOWIENIE TO PUBLIC;
)");
}

// Leaves the cursor of data behind its last row, and gives an empty list when there are no rows.
QStringList Descriptions(TDataSet& data)
{
    QStringList rows;
    for (data.First(); !data.Eof(); data.Next())
        rows << data.FieldByName(QStringLiteral("OPIS"))->AsString();
    return rows;
}

class MasterDetailTest : public ::testing::Test {
protected:
    // Runs also after an ASSERT has left the test body early, so the next test does not start with
    // a pointer to this test's local TvhDatabase.
    ~MasterDetailTest() override
    {
        TvhFastFDAC::Reset();
        GlobalFirmaDatabase = nullptr;
    }
};

TEST_F(MasterDetailTest, TheDetailShowsTheRowsOfTheMastersCurrentRow)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema());
    TvhDatabase company;
    vhdbtest::Locate(company, *file, QStringLiteral("127.0.0.1/3050"));
    company.SetDatabaseFileExt(QString());
    GlobalFirmaDatabase = &company;
    TvhFastFDAC::Reset();
    {
        // Both queries live in this inner block, so they are destroyed before the closing Reset
        // runs.
        auto master = TvhFastFDAC::GetQuery(cDatabase, true);
        auto detail = TvhFastFDAC::GetQuery(cDatabase, true);
        master->SetSQL({QStringLiteral("SELECT ID_KLIENT, NAZWA FROM KLIENT ORDER BY ID_KLIENT")});
        // Has no WHERE and does not select ID_KLIENT; the linking condition is expected to be
        // appended by SetMasterDetail.
        detail->SetSQL({QStringLiteral("SELECT ID_ZAMOWIENIE, OPIS FROM ZAMOWIENIE")});
        TvhFDQueryOptions::Of(*master).IndexFieldNames = QStringLiteral("ID_KLIENT");
        TvhFDQueryOptions::Of(*detail).IndexFieldNames = QStringLiteral("ID_ZAMOWIENIE");
        // Set to true beforehand so that the later EXPECT_FALSE proves the linking switched it
        // off.
        TvhFDQueryOptions::Of(*master).FastUpdates = true;
        ASSERT_TRUE(master->vhOpen(QStringLiteral("-a-e")));

        // The detail has not been opened by the test; it is expected to be active after this call.
        TvhFastFDAC::SetMasterDetail(*master, *detail, true);

        TvhFDQueryOptions& m = TvhFDQueryOptions::Of(*master);
        TvhFDQueryOptions& d = TvhFDQueryOptions::Of(*detail);
        ASSERT_NE(m.SchemaAdapter, nullptr);
        EXPECT_EQ(m.SchemaAdapter, d.SchemaAdapter);
        EXPECT_EQ(m.SchemaAdapter->parent(), master.get());
        EXPECT_TRUE(m.SchemaAdapter->AutoCommitUpdates);
        EXPECT_TRUE(m.DetailCascade && d.DetailCascade);
        EXPECT_EQ(m.AutoIncFields, QStringLiteral("ID_KLIENT"));
        EXPECT_EQ(d.AutoIncFields, QStringLiteral("ID_ZAMOWIENIE"));
        // The detail's former index field ID_ZAMOWIENIE has moved to AutoIncFields, and the
        // master's key has taken its place.
        EXPECT_EQ(d.IndexFieldNames, QStringLiteral("ID_KLIENT"));
        EXPECT_EQ(d.MasterFields, QStringLiteral("ID_KLIENT"));
        EXPECT_TRUE(master->CachedUpdates() && detail->CachedUpdates());
        EXPECT_FALSE(m.FastUpdates);
        ASSERT_NE(d.MasterSource(), nullptr);
        EXPECT_EQ(d.MasterSource()->objectName(), QStringLiteral("DataSource"));
        EXPECT_EQ(d.MasterSource()->parent(), master.get());
        EXPECT_EQ(detail->SQL().last(), QStringLiteral("where ID_KLIENT = :ID_KLIENT"));

        ASSERT_TRUE(master->Active());
        ASSERT_TRUE(detail->Active());
        EXPECT_EQ(Descriptions(*detail), (QStringList{QStringLiteral("stół"), QStringLiteral("krzesło")}));
        master->Next();
        EXPECT_EQ(Descriptions(*detail), QStringList{QStringLiteral("szafa")});
        master->Next();
        // Client 3 has no orders, which must give an empty detail and not an error.
        EXPECT_TRUE(Descriptions(*detail).isEmpty());
        master->First();
        EXPECT_EQ(Descriptions(*detail).size(), 2);
        master->Close();
        EXPECT_FALSE(detail->Active());
    }
    TvhFastFDAC::Reset();
}

TEST_F(MasterDetailTest, QueriesOfDifferentSchemaAdaptersAreRefused)
{
    TvhQuery master;
    TvhQuery detail;
    TvhFDSchemaAdapter first(nullptr);
    TvhFDSchemaAdapter second(nullptr);
    TvhFDQueryOptions::Of(master).SchemaAdapter = &first;
    TvhFDQueryOptions::Of(detail).SchemaAdapter = &second;
    try {
        TvhFastFDAC::SetMasterDetail(master, detail, false);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Błąd! SetMasterDetail - dataset \"master\" i \"detail\" należą do różnych schematów!"));
    }
    // One adapter is shared with the query that has none.
    TvhQuery other;
    TvhFDQueryOptions::Of(other).IndexFieldNames = QStringLiteral("ID");
    detail.SetSQL({QStringLiteral("SELECT ID FROM T")});
    // The refused call above left the detail with its adapter, so the query without one must now
    // receive &second.
    TvhFastFDAC::SetMasterDetail(other, detail, false);
    EXPECT_EQ(TvhFDQueryOptions::Of(other).SchemaAdapter, &second);
}

} // namespace
