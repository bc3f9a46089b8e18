/*
 * Checks month and fiscal year lookups of TQROKMIES against a small calendar kept in a temporary
 * Firebird database. The fixture creates the tables, connects the query, and the tests then ask it
 * for ids, statuses, names and date spans. The seeded rows have deliberate gaps, such as a month
 * without a fiscal year, so that the results for missing data are fixed as well as the ordinary
 * ones.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhTransaction.h"
#include "system/tables/TQROKMIES.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Year 10 starts in February 2023, year 11 in July 2024, and year 12 covers 36 months from January
// 2024. Month 200 has no fiscal year, month 207 has no sequence number, and months 300 and 301
// name no statuses. The tests count on these gaps, so a new row can change several expected
// results.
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
        // The constructor body runs after the members are built, so the file already has its
        // tables when the connection opens.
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
    // The flag exists for its initializer alone. Members are initialised in the order of
    // declaration, so it has to stay above Months.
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
    // The -1 values show that both outputs are really written: the unknown id 999 turns them into
    // 0 and 0.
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
    // Months with STATUSFK 1 and 0 count for JestFk, while 3 does not. For JestGm the statuses 2
    // and 1 count, while 0 does not. A month without a row, as in 2030, gives false for both.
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
    // Year 11 runs from July 2024 for 12 months, ends in June 2025 and gets a slash. Year 12 spans
    // three calendar years and gets a dash. An unknown id gives an empty name.
    const struct {
        int32_t id;
        const char* name;
    } names[] = {{13, "2024"}, {12, "2024-2026"}, {11, "2024/2025"}, {10, "2023/2024"}, {99, ""}};
    for (const auto& c : names)
        EXPECT_EQ(Months.GetStrRok(c.id), QString::fromLatin1(c.name)) << c.id;
    EXPECT_EQ(Months.GetDateStartRokObr(10), QDate(2023, 2, 1));
    // February 2023 plus 12 months, less a day, is 31 January 2024. No month row of year 10
    // reaches that far, so the end comes from the year's own start and length.
    EXPECT_EQ(Months.GetDateEndRokObr(10), QDate(2024, 1, 31));
    EXPECT_FALSE(Months.GetDateEndRokObr(99).isValid());
}

TEST_F(TQROKMIESTest, MonthsBySequenceNumberAndFilter)
{
    uint16_t rok = 1;
    uint16_t mies = 1;
    EXPECT_TRUE(Months.GetRokMiesKal(10, 2, rok, mies));
    EXPECT_EQ(QPair(rok, mies), QPair(uint16_t(2023), uint16_t(3)));
    // Year 10 has no fifth month on record. The call returns false and leaves both outputs as they
    // were, unlike GetRokMiesFromId_MiesObr, which sets them to 0.
    EXPECT_FALSE(Months.GetRokMiesKal(10, 5, rok, mies));
    EXPECT_EQ(QPair(rok, mies), QPair(uint16_t(2023), uint16_t(3)));
    EXPECT_EQ(Months.GetFirstID_MiesObrInYear(10), 100);
    // Month 207 is the only one of year 11 and has no sequence number, so no first month is found.
    EXPECT_EQ(Months.GetFirstID_MiesObrInYear(11), 0);
    EXPECT_EQ(Months.GetFiltrRokStatus(Months.ROKKAL, Months.STATUSGM, 2024, 1), (QList<int32_t>{200, 207}));
    EXPECT_TRUE(Months.GetFiltrRokStatus(Months.ROKKAL, Months.STATUSGM, 2025, 1).isEmpty());
}

TEST_F(TQROKMIESTest, FirstAndLastMonthsOfAStatus)
{
    int32_t id = -1;
    int mies = -1;
    int nr = -1;
    EXPECT_EQ(Months.GetFirstMies(rmKKH, 1, 10, id, mies), QStringLiteral("Luty 2023"));
    EXPECT_EQ(QPair(id, mies), QPair(100, 2));
    EXPECT_EQ(Months.GetFirstMies(rmKKH, 9, 10, id, mies), QString());
    EXPECT_EQ(QPair(id, mies), QPair(0, 0));
    EXPECT_EQ(Months.GetLastMies(rmVAT, 0, 10, id, mies, nr), QStringLiteral("Marzec 2023"));
    EXPECT_EQ(std::tuple(id, mies, nr), std::tuple(101, 3, 2));
    int32_t rokObr = -1;
    // Over all years the latest month of the calendar, whatever its position in its own year.
    EXPECT_EQ(Months.GetLastMiesBezRokObr(rmVAT, 0, id, mies, nr, rokObr), QStringLiteral("Lipiec 2024"));
    // July beats months 300 and 301 of the same calendar year. Its missing sequence number comes
    // back as 0.
    EXPECT_EQ(std::tuple(id, mies, nr, rokObr), std::tuple(207, 7, 0, 11));
    rokObr = -1;
    EXPECT_EQ(Months.GetLastMiesBezRokObr(rmVAT, 7, id, mies, nr, rokObr), QString());
    // When nothing matches, the id, month and number are set to 0, but rokObr keeps the -1 it came
    // with.
    EXPECT_EQ(std::tuple(id, mies, nr, rokObr), std::tuple(0, 0, 0, -1));
}

TEST_F(TQROKMIESTest, DateSpansOfStatusesAndFiscalYears)
{
    // A span goes from the first day of the earliest matching month to the last day of the latest.
    // GM status 1 is held by January and July 2024, and in year 11 by July alone. VAT status 5
    // occurs only in year 10, so asking for it in year 12 gives null dates.
    const struct {
        TRodzMod mod;
        int status;
        int32_t rokObr;
        QDate min;
        QDate max;
    } cases[] = {
        {rmGM, 1, 0, QDate(2024, 1, 1), QDate(2024, 7, 31)},
        {rmGM, 1, 11, QDate(2024, 7, 1), QDate(2024, 7, 31)},
        {rmKKH, 7, 0, QDate(), QDate()},
        {rmVAT, 5, 12, QDate(), QDate()},
    };
    for (const auto& c : cases) {
        // Both dates start out valid, so a null result proves that the call cleared them.
        QDate min(2000, 1, 1);
        QDate max(2000, 1, 1);
        if (c.rokObr == 0)
            Months.GetMinMaxDateStatus(c.mod, c.status, min, max);
        else
            Months.GetMinMaxDateStatusForYear(c.mod, c.status, c.rokObr, min, max);
        EXPECT_EQ(min, c.min) << c.mod << " " << c.status << " " << c.rokObr;
        EXPECT_EQ(max, c.max) << c.mod << " " << c.status << " " << c.rokObr;
    }
    // Month 200 belongs to no fiscal year.
    EXPECT_EQ(Months.GetMinDateInFirmaForRokObr(), QDate(2023, 2, 1));
    // The upper bound comes from the months on record: year 12 would by its length run to the end
    // of 2026.
    EXPECT_EQ(Months.GetMaxDateInFirmaForRokObr(), QDate(2024, 7, 31));
}

} // namespace
