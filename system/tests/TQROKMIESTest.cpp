#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhTransaction.h"
#include "system/tables/TQROKMIES.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace {

QString Ddl()
{
    return systest::GeneratedTables({QStringLiteral("ROKKAL"), QStringLiteral("ROKOBR"), QStringLiteral("MIESOBR")})
        + QStringLiteral(R"(
INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL, ZAMKNIETY) VALUES (1, 2023, 1);
INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL, ZAMKNIETY) VALUES (2, 2024, 0);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (10, 2023, 1, 2, 12);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (11, 2024, 0, 7, 12);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (12, 2024, 0, 1, 36);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (13, 2024, 0, 1, 12);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSGM, STATUSVAT)
  VALUES (100, 1, 10, 2, 1, 1, 2, 5);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSGM, STATUSVAT)
  VALUES (101, 1, 10, 3, 2, 3, 0, 0);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, STATUSFK, STATUSGM) VALUES (200, 2, NULL, 1, 0, 1);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, STATUSFK, STATUSGM) VALUES (207, 2, 11, 7, 0, 1);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL) VALUES (300, 2, 12, 2);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL) VALUES (301, 2, 13, 3);
)");
}

class TQROKMIESTest : public ::testing::Test {
protected:
    TQROKMIESTest()
    {
        vhdbtest::ConnectEmbedded(Db, File);
        Tr.SetDefaultDatabase(&Db);
        Months.SetDatabase(&Db);
        Months.SetTransaction(&Tr);
    }

    // The definitions must be assigned before the table object below binds its fields.
    static bool AssignIds()
    {
        tables::AssignTableDefinitionIds();
        return true;
    }
    bool IdsAssigned = AssignIds();
    vhtest::TempFirebirdDatabase File{Ddl()};
    TvhDatabase Db;
    TvhTransaction Tr;
    TQROKMIES Months;
};

TEST_F(TQROKMIESTest, FindsMonthsByCalendarMonthIdAndDate)
{
    EXPECT_EQ(Months.GetID_MiesObr(2023, 3), 101);
    EXPECT_EQ(Months.GetID_MiesObr(QDate(2024, 7, 15)), 207);
    EXPECT_EQ(Months.GetID_MiesObr(2022, 1), 0);
    EXPECT_EQ(Months.GetId_RokObrFromDate(QDate(2023, 2, 1)), 10);
    // A month outside every fiscal year.
    EXPECT_EQ(Months.GetId_RokObr(200), 0);
    EXPECT_EQ(Months.GetId_RokKal(207), 2);
    EXPECT_EQ(Months.ROKKALZAMKNIETY->FieldName(), QStringLiteral("ROKKALZAMKNIETY"));
    int rok = -1;
    int mies = -1;
    Months.GetRokMiesFromId_MiesObr(101, rok, mies);
    EXPECT_EQ(QPair(rok, mies), QPair(2023, 3));
    Months.GetRokMiesFromId_MiesObr(999, rok, mies);
    EXPECT_EQ(QPair(rok, mies), QPair(0, 0));
}

TEST_F(TQROKMIESTest, ModuleStatusesOfMonths)
{
    EXPECT_EQ(Months.GetStatus(rmVAT, 100), 5);
    EXPECT_EQ(Months.GetStatus(rmGM, 2023, 2), 2);
    EXPECT_EQ(Months.GetStatus(rmKKH, 2022, 2), 0);
    const struct {
        int rok;
        int mies;
        bool fk;
        bool gm;
    } cases[] = {{2023, 2, true, true}, {2023, 3, false, false}, {2024, 1, true, true}, {2030, 1, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Months.JestFk(c.rok, c.mies), c.fk) << c.rok << "-" << c.mies;
        EXPECT_EQ(Months.JestGm(c.rok, c.mies), c.gm) << c.rok << "-" << c.mies;
    }
}

TEST_F(TQROKMIESTest, FiscalYearNamesAndBounds)
{
    const struct {
        int32_t id;
        const char* name;
    } names[] = {{13, "2024"}, {12, "2024-2026"}, {11, "2024/2025"}, {10, "2023/2024"}, {99, ""}};
    for (const auto& c : names)
        EXPECT_EQ(Months.GetStrRok(c.id), QString::fromLatin1(c.name)) << c.id;
    EXPECT_EQ(Months.GetDateStartRokObr(10), QDate(2023, 2, 1));
    EXPECT_EQ(Months.GetDateEndRokObr(10), QDate(2024, 1, 31));
    EXPECT_FALSE(Months.GetDateEndRokObr(99).isValid());
}

} // namespace
