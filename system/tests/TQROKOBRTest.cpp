/*
 * Checks how calendar and fiscal years are found, ranked and named. The naming function is tested
 * on plain numbers, while the TQROKKAL and TQROKOBR queries share one connection and one
 * transaction over a temporary Firebird database. Its fiscal years differ in start month and
 * length, so picking the right one takes more than comparing year numbers.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "system/tables/TQROKOBR.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Two fiscal years carry the number 2023 and two carry 2024, told apart by their start months.
// Year 5 is inserted before year 4, so insertion order does not give the answer.
QString Ddl()
{
    return systest::GeneratedTables({QStringLiteral("ROKKAL"), QStringLiteral("ROKOBR")}) + QStringLiteral(R"(
INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL, ZAMKNIETY) VALUES (1, 2024, 0);
INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL, ZAMKNIETY) VALUES (2, 2023, 1);
INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL, ZAMKNIETY) VALUES (3, 10000, 0);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (1, 2022, 1, 10, 12);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (2, 2023, 1, 1, 6);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (3, 2023, 1, 7, 6);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (5, 2024, 0, 7, 12);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (4, 2024, 0, 1, 36);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (6, 2025, 0, 1, 12);
)");
}

class TQROKOBRTest : public ::testing::Test {
protected:
    TQROKOBRTest()
    {
        vhdbtest::ConnectEmbedded(Db, File);
        Tr.SetDefaultDatabase(&Db);
        // The casts give both list elements one type, which the braced list in a range loop needs.
        for (TvhQuery* query : {static_cast<TvhQuery*>(&Kal), static_cast<TvhQuery*>(&Obr)}) {
            query->SetDatabase(&Db);
            query->SetTransaction(&Tr);
        }
    }

    static bool AssignIds()
    {
        tables::AssignTableDefinitionIds();
        return true;
    }
    // Has to stay above Kal and Obr, because members are initialised in the order of declaration
    // and the definitions must be ready before the tables are built.
    bool IdsAssigned = AssignIds();
    vhtest::TempFirebirdDatabase File{Ddl()};
    TvhDatabase Db;
    TvhTransaction Tr;
    TQROKKAL Kal;
    TQROKOBR Obr;
};

TEST(NazwaRokuObrTest, NamesAYearByTheCalendarYearsItSpans)
{
    // The last month decides the name. From January 2024, 13 months end in January 2025 and give
    // "2024/2025", while 36 months end in December 2026 and give "2024-2026". Six months from
    // February stay within 2024.
    const struct {
        int rok;
        int start;
        int ile;
        const char* name;
    } cases[] = {{2024, 1, 12, "2024"}, {2024, 7, 12, "2024/2025"}, {2024, 1, 36, "2024-2026"},
                 {2024, 1, 13, "2024/2025"}, {2024, 2, 6, "2024"}};
    for (const auto& c : cases)
        EXPECT_EQ(NazwaRokuObr(c.rok, c.start, c.ile), QString::fromLatin1(c.name)) << c.start << "+" << c.ile;
    // 65536 is one more than an unsigned 16-bit number can hold.
    EXPECT_THROW(NazwaRokuObr(65536, 1, 12), ERangeError);
    EXPECT_THROW(NazwaRokuObr(2024, 0, 0), ERangeError);
}

TEST_F(TQROKOBRTest, CalendarYears)
{
    EXPECT_EQ(Kal.getID_RokKal(2023), 2);
    EXPECT_EQ(Kal.getID_RokKal(1999), 0);
    EXPECT_EQ(Kal.GetMaxRokKal(), 10000);
    // The placeholder year of 10000 is not the smallest calendar year.
    EXPECT_EQ(Kal.GetMinRokKal(), 2023);
    Kal.vhClose(QString());
    // No year is below 0, so the condition leaves the query empty and both bounds become 0.
    Kal.SetSqlWhereProg(QStringLiteral("ROKKAL < 0"));
    EXPECT_EQ(Kal.GetMaxRokKal(), 0);
    EXPECT_EQ(Kal.GetMinRokKal(), 0);
}

TEST_F(TQROKOBRTest, FiscalYearsAndTheirNames)
{
    EXPECT_EQ(Obr.getID_RokObr(2025), 6);
    EXPECT_EQ(Obr.getID_RokObr(1999), 0);
    EXPECT_EQ(Obr.GetMaxRokObr(), 2025);
    EXPECT_EQ(Obr.GetMinRokObr(), 2022);
    // Two closed years of 2023 starting in months 1 and 7, after 2022 starting in month 10.
    EXPECT_EQ(Obr.GetId_RokObrMaxClose(), 3);
    // Years 4, 5 and 6 are open. Year 4 begins in January 2024, ahead of year 5 in July.
    EXPECT_EQ(Obr.GetId_RokObrMinOpen(), 4);
    ASSERT_TRUE(Obr.vhLocate(QStringLiteral("ID_ROKOBR"), QVariant(5), {}, QString()));
    EXPECT_EQ(Obr.GetStrRok(), QStringLiteral("2024/2025"));
    // The field displays the name of its year, not the stored number 2024.
    EXPECT_EQ(Obr.ROKOBR->DisplayText(), QStringLiteral("2024/2025"));
    ASSERT_TRUE(Obr.vhLocate(QStringLiteral("ID_ROKOBR"), QVariant(4), {}, QString()));
    EXPECT_EQ(Obr.ROKOBR->DisplayText(), QStringLiteral("2024-2026"));
}

} // namespace
