/*
 * Checks the dictionary queries that the whole program shares, each handed out by its own accessor
 * function. An accessor makes its query on the first call, registers it under one of two database
 * events and, given an id, opens it and moves to that row. ZwolnijObiektyWspolne frees them all,
 * and the fixtures call it around the tests because the objects would otherwise outlive the
 * database they read. The last test runs the full path over a server: a commit elsewhere posts an
 * event, the event closes the query, and the next read by id opens it with fresh data.
 */
#include "system/tables/QROKMIES.h"
#include "system/tables/QROKOBR.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/cache/YearCaches.h"
#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/import-feature-asset-device.h"
#include "tables/generated/sales-goods-warehouse.h"
#include "tables/generated/shared.h"
#include "tables/generated/system-database.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/tests/EventProbe.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhFields.h"
#include "testing/FirebirdFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// These names must match the POST_EVENT texts in the triggers below, or the alerter would wait for
// events that nothing posts.
const QString kStale = QStringLiteral("STALE_SLOWNIKI");
const QString kZmienne = QStringLiteral("ZMIENNE_SLOWNIKI");

// The company's cache works event-driven while the object lives.
class TEventDrivenCache {
public:
    TEventDrivenCache() : FSaved(vhQuery::CompanyCacheMode) { vhQuery::CompanyCacheMode = 1; }
    ~TEventDrivenCache() { vhQuery::CompanyCacheMode = FSaved; }
    // A copy would restore the saved mode a second time, possibly over a value set in between.
    TEventDrivenCache(const TEventDrivenCache&) = delete;
    TEventDrivenCache& operator=(const TEventDrivenCache&) = delete;

private:
    uint8_t FSaved;
};

// Runs the event loop until done returns true or ms milliseconds have passed, sleeping 10 ms
// between rounds. It doesn't tell which of the two ended it, so callers check the condition again
// afterwards.
void Pump(int ms, const std::function<bool()>& done)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
}

class SharedDictionariesTest : public tablestest::TCompanyWritingTest {
protected:
    static void SetUpTestSuite()
    {
        TCompanyWritingTest::SetUpTestSuite();
        // Written once for the whole suite. Some rows are chosen for their order: ROKOBR gets id 2
        // before id 1, and WYSTCECHDEFDOK has two rows for ID_DEFDOK 9, of which the look-up must
        // stop at the one with ID_CECHADOKK 6.
        for (const char* sql : {
                 "INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA) VALUES (1, 'Klienci')",
                 "INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA) VALUES (2, 'Dostawcy')",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA) VALUES (0, 'Zero')",
                 "INSERT INTO SLOWNIKRODZAJ (ID_SLOWNIKRODZAJ, NAZWA) VALUES (5, 'Pięć')",
                 "INSERT INTO SLOWNIKRODZAJ_SPRZ_ANAL (ID_SLOWNIKRODZAJ_SPRZ_ANAL, ID_ANALITYKA) VALUES (3, 1)",
                 "INSERT INTO CECHA (ID_CECHA, NAZWA) VALUES (4, 'Kolor')",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA) VALUES (6, 'Termin')",
                 "INSERT INTO CECHADOKK (ID_CECHADOKK, NAZWA) VALUES (7, 'Kurier')",
                 "INSERT INTO MAGAZYN (ID_MAGAZYN, NAZWAMAG) VALUES (8, 'Główny')",
                 "INSERT INTO SPISWZOROWKONT (ID_SPISWZOROWKONT) VALUES (1)",
                 "INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL) VALUES (1, 2024)",
                 "INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR) VALUES (2, 2025)",
                 "INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR) VALUES (1, 2024)",
                 "INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL) VALUES (10, 1, 1, 1)",
                 "INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL) VALUES (11, 1, 1, 2)",
                 "INSERT INTO DEFCENY (ID_DEFCENY, AKTYWNY) VALUES (1, 1)",
                 "INSERT INTO DEFDOK (ID_DEFDOK, SKROTDEFDOK) VALUES (9, 'FV')",
                 "INSERT INTO WYSTCECHDEFDOK (ID_DEFDOK, ID_CECHADOKK) VALUES (1, 6)",
                 "INSERT INTO WYSTCECHDEFDOK (ID_DEFDOK, ID_CECHADOKK) VALUES (9, 6)",
                 "INSERT INTO WYSTCECHDEFDOK (ID_DEFDOK, ID_CECHADOKK) VALUES (9, 7)",
             })
            Exec(QString::fromUtf8(sql));
    }

    void SetUp() override
    {
        TCompanyWritingTest::SetUp();
        // Other tests of the program may have made dictionaries on their own databases.
        ZwolnijObiektyWspolne();
    }
    void TearDown() override
    {
        // The shared queries go before the base class cleans up, so that none of them is left over
        // for the next test.
        ZwolnijObiektyWspolne();
        TCompanyWritingTest::TearDown();
    }
};

// Each accessor: made unopened, registered under its event, positioned on the id by the first field
// (the month id for the months), the same object on every call.
TEST_F(SharedDictionariesTest, AccessorsMakeOneObjectAndPositionIt)
{
    TEventDrivenCache eventDriven;
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(kStale);
    alerter.AddEvent(kZmienne);
    // The alerter is in place before the first accessor call, because each query is expected in
    // its lists as soon as it is made.
    Db->SetEventAlerterQuery(&alerter);

    // Bez is 0 except for SLOWNIKRODZAJ, where 0 is a real row and -1 takes that part. An empty
    // From skips the checks of the SQL parts, as for ROKMIES.
    struct TCase {
        const char* Name;
        // The accessors return their own query classes; std::function takes them because those
        // pointers convert to TvhQuery*. Accessors without a parameter are wrapped in a lambda
        // that ignores the id.
        std::function<TvhQuery*(int32_t)> Get;
        int32_t Bez;  // the id that only hands out the object
        int32_t Id;   // 0: the accessor takes no id
        QString From;
        QString Event;
        const char* Field;
        QString Value;
    } const cases[] = {
        {"ANALITYKA", GetQANALITYKA, 0, 2, "ANALITYKA", kStale, "NAZWA", "Dostawcy"},
        {"SLOWNIKRODZAJ", GetQSLOWNIKRODZAJ, -1, 5, "SLOWNIKRODZAJ", kStale, "NAZWA", "Pięć"},
        {"SLOWNIKRODZAJ_SPRZ_ANAL", GetQSLOWNIKRODZAJ_SPRZ_ANAL, 0, 3, "SLOWNIKRODZAJ_SPRZ_ANAL", kStale,
         "ID_ANALITYKA", "1"},
        {"CECHA", GetQCecha, 0, 4, "CECHA", kStale, "NAZWA", "Kolor"},
        {"CECHADOKK", GetQCECHADOKK, 0, 7, "CECHADOKK", kStale, "NAZWA", "Kurier"},
        {"MAGAZYN", GetQMagazyn, 0, 8, "MAGAZYN", kStale, "NAZWAMAG", "Główny"},
        {"SPISWZOROWKONT", [](int32_t) -> TvhQuery* { return GetQSPISWZOROWKONT(); }, 0, 0, "SPISWZOROWKONT",
         kStale, nullptr, QString()},
        {"ROKMIES", GetQROKMIES, 0, 11, QString(), kStale, "MIESKAL", "2"},
        {"ROKOBR", [](int32_t) -> TvhQuery* { return GetQROKOBR(); }, 0, 0, "ROKOBR", kStale, nullptr, QString()},
        {"DEFCENY", [](int32_t) -> TvhQuery* { return GetQDefCeny(); }, 0, 0, "DEFCENY", kStale, nullptr, QString()},
        {"DEFDOK", GetQDEFDOK, 0, 9, "DEFDOK", kZmienne, "SKROTDEFDOK", "FV"},
        {"WYSTCECHDEFDOK", GetQWYSTCECHDEFDOK, 0, 9, "WYSTCECHDEFDOK", kZmienne, "ID_CECHADOKK", "6"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TvhQuery* query = c.Get(c.Bez);
        ASSERT_NE(query, nullptr);
        EXPECT_FALSE(query->Active());
        EXPECT_TRUE(alerter.Queries(c.Event).contains(query));
        // The query must be missing from the other event's list, or a change to unrelated tables
        // would close it as well.
        EXPECT_FALSE(alerter.Queries(c.Event == kStale ? kZmienne : kStale).contains(query));
        if (!c.From.isEmpty()) {
            EXPECT_EQ(query->SqlSelect(), QStringLiteral("*"));
            EXPECT_EQ(query->SqlFrom(), c.From);
            EXPECT_EQ(query->SqlOrderBy(), QString());
        }
        EXPECT_EQ(c.Get(c.Bez), query);
        // Without an id there is nothing to look up, so the query has to stay closed and the row
        // checks don't apply.
        if (c.Id == 0) {
            EXPECT_FALSE(query->Active());
            continue;
        }
        EXPECT_EQ(c.Get(c.Id), query);
        EXPECT_TRUE(query->Active());
        EXPECT_EQ(query->FieldByName(QLatin1String(c.Field))->AsString(), c.Value);
        // Asking again for the current id must not move the query to another row.
        const int recNo = query->RecNo();
        EXPECT_EQ(c.Get(c.Id), query);
        EXPECT_EQ(query->RecNo(), recNo);
    }
    // Ten and two add up to the twelve cases, so the repeated accessor calls registered no query
    // twice.
    EXPECT_EQ(alerter.Queries(kStale).size(), 10);
    EXPECT_EQ(alerter.Queries(kZmienne).size(), 2);
}

TEST_F(SharedDictionariesTest, KindOfDictionaryZeroIsLookedUp)
{
    systemdb::TQSLOWNIKRODZAJ* rodzaje = GetQSLOWNIKRODZAJ(-1);
    EXPECT_FALSE(rodzaje->Active());
    // For the other dictionaries 0 leaves the query closed; here it has to open it and find the
    // row with id 0.
    EXPECT_EQ(GetQSLOWNIKRODZAJ(0), rodzaje);
    ASSERT_TRUE(rodzaje->Active());
    EXPECT_EQ(rodzaje->NAZWA->AsString(), QStringLiteral("Zero"));
}

// An id no row has leaves the row alone; a reader takes the empty value from its own look-up.
TEST_F(SharedDictionariesTest, AnUnknownIdReadsEmpty)
{
    TQANALITYKA* analityki = GetQANALITYKA(1);
    EXPECT_EQ(analityki->NAZWA->AsString(), QStringLiteral("Klienci"));
    // The query still stands on row 1, yet the look-up of 77 must give a null field and not
    // "Klienci". Passing 0 to the accessor fetches the object without moving it.
    TField* nazwa = GetQANALITYKA(0)->vhLookup(77, analityki->NAZWA);
    EXPECT_TRUE(nazwa->IsNull());
}

TEST_F(SharedDictionariesTest, YearsComeInTheDatabasesOrder)
{
    TQROKOBR* lata = GetQROKOBR();
    ASSERT_TRUE(lata->vhOpen(QString()));
    QList<int> ids;
    // The query has no ORDER BY, so the rows are expected as they were inserted, id 2 first, and
    // not sorted by id or year.
    for (lata->vhFirst(QString()); !lata->Eof(); lata->vhNext(QString()))
        ids << lata->ID_ROKOBR->AsInteger();
    EXPECT_EQ(ids, QList<int>({2, 1}));
    // The shared object carries its class's year look-ups.
    EXPECT_EQ(lata->getID_RokObr(2024), 1);
}

// The end of the program closes and frees what was made, the per-year caches between the first ten
// dictionaries and the last two; a second run finds nothing to free.
TEST_F(SharedDictionariesTest, TheEndFreesInItsFixedOrder)
{
    QStringList freed;
    // The inner lambda keeps a reference to freed, so every watched object must be destroyed
    // before this test returns; leaving that to TearDown would write to a dead list.
    const auto watch = [&freed](QObject* object, const QString& name) {
        QObject::connect(object, &QObject::destroyed, [&freed, name] { freed << name; });
    };
    // The objects are made in a different order from the one they are freed in, so the expected
    // list can't simply echo their creation.
    watch(GetQDefCeny(), QStringLiteral("DEFCENY"));
    watch(GetQWYSTCECHDEFDOK(0), QStringLiteral("WYSTCECHDEFDOK"));
    watch(GetCacheWskazDekr()->GetQuery(1), QStringLiteral("WSKAZDEKR"));
    watch(GetQDEFDOK(9), QStringLiteral("DEFDOK"));
    watch(GetQANALITYKA(0), QStringLiteral("ANALITYKA"));
    // Followed by a QPointer and not by watch, so it is absent from the list and the count stays
    // at 5.
    const QPointer<TvhQuery> magazyny = GetQMagazyn(0);

    ZwolnijObiektyWspolne();
    EXPECT_EQ(freed, QStringList({"ANALITYKA", "DEFDOK", "WSKAZDEKR", "WYSTCECHDEFDOK", "DEFCENY"}));
    EXPECT_TRUE(magazyny.isNull());
    ZwolnijObiektyWspolne();
    EXPECT_EQ(freed.size(), 5);
    // After the end an accessor makes a new object, which starts closed like the first one;
    // TearDown frees it.
    EXPECT_FALSE(GetQANALITYKA(0)->Active());
}

// The loopback server: a change committed by another attachment posts the event from its trigger, the
// event closes the dictionaries registered under it, and their next read sees the change.
class SharedDictionariesEventTest : public ::testing::Test {
protected:
    // Takes only the CREATE TABLE and GRANT statements of two tables from the company's script,
    // then adds a row and an event trigger for each.
    static QString Schema()
    {
        QStringList wanted;
        for (const QString& statement : vhtest::SplitSqlScript(tablestest::CompanySchema())) {
            for (const char* table : {"ANALITYKA", "DEFDOK"}) {
                const QString name = QLatin1String(table);
                // The " (" after the name keeps out tables whose names merely begin with it, and
                // the " ON " before it does the same for grants on names that end with it.
                if (statement.startsWith(QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" ("))
                    || statement.endsWith(QStringLiteral(" ON ") + name + QStringLiteral(" TO PUBLIC")))
                    wanted << statement + u';';
            }
        }
        // SET TERM changes the terminator to ^ while the triggers are defined, because their
        // bodies contain semicolons that would otherwise end the statement too early.
        return wanted.join(u'\n') + QStringLiteral(R"(
INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA) VALUES (1, 'Klienci');
INSERT INTO DEFDOK (ID_DEFDOK, SKROTDEFDOK) VALUES (9, 'FV');
SET TERM ^ ;
CREATE TRIGGER ANALITYKA_STALE_SLOWNIKI FOR ANALITYKA AFTER INSERT OR UPDATE OR DELETE AS
BEGIN
  POST_EVENT 'STALE_SLOWNIKI';
END^
CREATE TRIGGER DEFDOK_ZMIENNE_SLOWNIKI FOR DEFDOK AFTER INSERT OR UPDATE OR DELETE AS
BEGIN
  POST_EVENT 'ZMIENNE_SLOWNIKI';
END^
SET TERM ; ^
)");
    }

    void TearDown() override
    {
        ZwolnijObiektyWspolne();
        // Both globals pointed at local objects of the test body, which are already destroyed
        // here, so they are cleared before another test can follow them.
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }
};

TEST_F(SharedDictionariesEventTest, AChangeInAnotherAttachmentReachesTheCache)
{
    VH_FIREBIRD_SERVER_DATABASE(file, Schema());
    TEventDrivenCache eventDriven;
    TvhDatabase db;
    const QFileInfo info(file->FilePath());
    db.SetRemoteSerwer(true);
    db.SetSerwerName(QStringLiteral("127.0.0.1/3050"));
    db.SetDatabaseDir(info.absolutePath());
    db.SetDatabaseFileName(info.fileName());
    db.SetDatabaseFileExt(QString());
    db.PrepareParams();
    db.SetConnected(true);
    TvhTransaction tr;
    tr.SetDefaultDatabase(&db);
    // The accessors take no database argument, so the test's own connection and transaction have
    // to be put into the globals before the first call.
    GlobalFirmaDatabase = &db;
    GlobalFirmaTransaction = &tr;
    tables::AssignTableDefinitionIds();
    TvhEventAlerterQuery alerter;
    alerter.AddEvent(kStale);
    alerter.AddEvent(kZmienne);
    vhdbtest::TEventProbe probe(alerter);
    db.SetEventAlerterQuery(&alerter);
    ASSERT_TRUE(alerter.Registered());

    EXPECT_EQ(GetQANALITYKA(1)->NAZWA->AsString(), QStringLiteral("Klienci"));
    EXPECT_EQ(GetQDEFDOK(9)->SKROTDEFDOK->AsString(), QStringLiteral("FV"));
    ASSERT_TRUE(probe.Await(*file));

    // Firebird delivers a posted event only when the posting transaction commits, so the listener
    // hears of a change that it can already read.
    file->Execute(QStringLiteral("UPDATE ANALITYKA SET NAZWA = 'Odbiorcy' WHERE ID_ANALITYKA = 1;"));
    // The condition asks with id 0, which hands out the query without opening it; asking with 1
    // would open it again and the closing would never be seen. The 10 seconds are only an upper
    // limit.
    Pump(10000, [] { return !GetQANALITYKA(0)->Active(); });
    EXPECT_FALSE(GetQANALITYKA(0)->Active());
    // DEFDOK is registered under the other event, so it must still be open.
    EXPECT_TRUE(GetQDEFDOK(0)->Active());
    EXPECT_EQ(GetQANALITYKA(1)->NAZWA->AsString(), QStringLiteral("Odbiorcy"));

    file->Execute(QStringLiteral("UPDATE DEFDOK SET SKROTDEFDOK = 'FVS' WHERE ID_DEFDOK = 9;"));
    Pump(10000, [] { return !GetQDEFDOK(0)->Active(); });
    EXPECT_FALSE(GetQDEFDOK(0)->Active());
    // The read of row 1 above opened ANALITYKA again, so finding it open shows that the second
    // event closed only the dictionary registered under it.
    EXPECT_TRUE(GetQANALITYKA(0)->Active());
    EXPECT_EQ(GetQDEFDOK(9)->SKROTDEFDOK->AsString(), QStringLiteral("FVS"));
}

} // namespace
