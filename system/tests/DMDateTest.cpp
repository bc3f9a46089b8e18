/*
 * Checks what TDMDate answers about months and fiscal years against a small Firebird database. The
 * fixture fills the tables, connects, publishes the connection through the global company pointers
 * and makes December 2023 of fiscal year 10 the current month. The expected values follow from the
 * rows in Ddl, some with rows a test adds itself. Tests that change data write through the file
 * helper or through TDMDate, each on a database of its own.
 */
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "system/session/DM_Date.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/cache/SharedDictionaries.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Fiscal year 10: October 2023 to September 2024; year 11 from October 2024 (only its first month kept).
QString Ddl()
{
    // In MIESOBR, MIESKAL is the calendar month and NRKOLWROKUOBR the position in the fiscal year:
    // January 2024 has month 1 and position 4 in year 10. The status columns hold 0 for not
    // opened, 1 for open and 2 for closed. DEFDOK and DOKUMENT are written by hand with just the
    // columns these tests need.
    return systest::GeneratedTables({QStringLiteral("ROKKAL"), QStringLiteral("ROKOBR"), QStringLiteral("MIESOBR")})
        + QStringLiteral(R"(
CREATE TABLE DEFDOK (ID_DEFDOK INTEGER NOT NULL PRIMARY KEY, ID_RODZAJDOK INTEGER);
CREATE TABLE DOKUMENT (ID_DOKUMENT INTEGER NOT NULL PRIMARY KEY, ID_DEFDOK INTEGER, DATADOK DATE);
INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL) VALUES (1, 2023);
INSERT INTO ROKKAL (ID_ROKKAL, ROKKAL) VALUES (2, 2024);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (10, 2023, 0, 10, 12);
INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (11, 2024, 0, 10, 12);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSKPIR, STATUSGM,
  STATUSST, STATUSRR) VALUES (110, 1, 10, 10, 1, 2, 1, 0, 0, 2);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSKPIR, STATUSGM,
  STATUSST, STATUSRR) VALUES (111, 1, 10, 11, 2, 2, 2, 0, 1, 2);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSKPIR, STATUSGM,
  STATUSST, STATUSRR) VALUES (112, 1, 10, 12, 3, 1, 0, 1, 1, 0);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSKPIR, STATUSGM,
  STATUSST, STATUSRR) VALUES (201, 2, 10, 1, 4, 1, 0, 1, 0, 0);
INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSKPIR, STATUSGM,
  STATUSST, STATUSRR) VALUES (210, 2, 11, 10, 1, 0, 0, 0, 0, 0);
INSERT INTO DEFDOK VALUES (1, 1400);
INSERT INTO DEFDOK VALUES (2, 1);
INSERT INTO DOKUMENT VALUES (1, 2, '2023-10-02');
GRANT ALL ON DEFDOK TO PUBLIC;
GRANT ALL ON DOKUMENT TO PUBLIC;
)");
}

// Gives each test a fresh database file and a TDMDate set to month 112. The member order matters:
// destruction runs backwards, so the attachment and the transaction are gone before the file they
// use.
class DMDateTest : public ::testing::Test {
protected:
    DMDateTest()
    {
        tables::AssignTableDefinitionIds();
        vhdbtest::ConnectEmbedded(Firma, File);
        Tr.SetDefaultDatabase(&Firma);
        // TDMDate is handed no connection here; these globals point at members of the fixture and
        // must be cleared before the members go.
        GlobalFirmaDatabase = &Firma;
        GlobalFirmaTransaction = &Tr;
        Data.UstawProperty(112, 10, 10, 1, true, true, QStringLiteral("2023/2024"), 2023, 2023, 2023, 12, 12, 2023);
    }
    ~DMDateTest() override
    {
        // The shared objects go first, while the database and transaction are still alive; the
        // members are destroyed only after this body.
        ZwolnijObiektyWspolne();
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // A failing statement raises instead of waiting for an answer in the error window.
    TDbErrorHandlingTypeScope Errors{htBezOkna};
    vhtest::TempFirebirdDatabase File{Ddl()};
    TvhDatabase Firma;
    TvhTransaction Tr;
    TDMDate Data;
};

TEST_F(DMDateTest, MonthsOfTheCurrentFiscalYear)
{
    int rok = 0;
    int mies = 0;
    // Position 4 counted from October 2023 is 10 + 4 - 1 = 13, so January of the next year.
    Data.GetMIEROK(4, rok, mies);
    EXPECT_EQ(QPair(rok, mies), QPair(2024, 1));
    // Year 10 has month rows only up to January 2024, yet its end follows from start and length:
    // 10 + 12 - 1 = 21, which is September 2024.
    EXPECT_EQ(Data.GetMaxDateInYear(), QDate(2024, 9, 30));
    EXPECT_EQ(Data.GetMinDateInYear(), QDate(2023, 10, 1));
    EXPECT_EQ(Data.GetNazMIEROK(4), QStringLiteral("STY.24"));
    EXPECT_EQ(Data.GetNazMIESIACROK(4), QStringLiteral("Styczeń 2024"));
    EXPECT_EQ(Data.DataOdMiesFk(), QDate(2023, 12, 1));
    EXPECT_EQ(Data.DataDoMiesFk(), QDate(2023, 12, 31));
    EXPECT_EQ(Data.Rok(), 2023);
    EXPECT_EQ(Data.RokCaption(), QStringLiteral("2023/2024"));
}

// GetNrMies needs no database, so this runs without the fixture. January 2024 in a year from
// October 2023 gives 12 + 1 - 10 + 1 = 4. The result is unsigned, so an earlier date must be cut
// to 0: January 2020 would come to -44 and wrap to a large number.
TEST(DMDateNrMiesTest, PositionsOfDatesInAFiscalYear)
{
    const struct {
        QDate data;
        uint16_t nr;
    } cases[] = {
        {QDate(2023, 10, 15), 1}, {QDate(2024, 1, 31), 4}, {QDate(2024, 9, 1), 12},
        {QDate(), 0},
        // Before the starting month.
        {QDate(2023, 9, 30), 0}, {QDate(2020, 1, 1), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDMDate::GetNrMies(c.data, 2023, 10), c.nr) << c.data.toString(Qt::ISODate).toStdString();
}

TEST_F(DMDateTest, ForwardsToTheMonthDictionary)
{
    EXPECT_EQ(Data.GetCiagRokuObrNpId(10), QStringLiteral("2023/2024"));
    EXPECT_EQ(Data.GetCiagRokuObrNpDaty(QDate(2024, 1, 10)), QStringLiteral("2023/2024"));
    EXPECT_EQ(Data.GetDateKoniecRokObr(), QDate(2024, 9, 30));
    EXPECT_EQ(Data.GetDateStartRokObr(11), QDate(2024, 10, 1));
    EXPECT_EQ(Data.GetFirstIDMiesObr(), 110);
    EXPECT_EQ(Data.GetIDMiesObrData(QDate(2024, 1, 5)), 201);
    // The last month row of all is October 2024, the only one of year 11.
    EXPECT_EQ(Data.GetMaxDateInFirma(), QDate(2024, 10, 31));
    int32_t id = 0;
    int mies = 0;
    int nr = 0;
    // Month 110 has STATUSST 0 and is passed over; 111 is the first with 1.
    EXPECT_EQ(Data.GetFirstOpenMiesST(id, mies, 10), QStringLiteral("Listopad 2023"));
    // No month of year 10 has STATUSST 2, so the name is empty.
    EXPECT_EQ(Data.GetOstZamknietyMiesST(id, mies, nr, 10), QString());
    int32_t rokObr = 0;
    // Months 110 and 111 both have STATUSFK 2; the later one is expected, with its id, calendar
    // month, position and fiscal year.
    EXPECT_EQ(Data.GetOstMiesFK(id, mies, nr, rokObr, 2), QStringLiteral("Listopad 2023"));
    EXPECT_EQ(std::tuple(id, mies, nr, rokObr), std::tuple(111, 11, 2, 10));
    QDate od;
    QDate doDnia;
    // STATUSGM is 1 for December and January, so the range runs from the first day of the one to
    // the last day of the other.
    Data.GetDataOdDo_StatusGM(1, od, doDnia);
    EXPECT_EQ(QPair(od, doDnia), QPair(QDate(2023, 12, 1), QDate(2024, 1, 31)));
    EXPECT_EQ(Data.GetLastNrMiesKKH(), 4);
    EXPECT_EQ(Data.GetFirstMiesDlaRok(11), 10);
    EXPECT_EQ(Data.GetFirstRokDlaRok(11), 2024);
}

// Over fiscal years of different lengths the last month of a status is the latest of the calendar.
TEST_F(DMDateTest, TheLastMonthOfAStatusOverAllYearsIsTheLatestByTheCalendar)
{
    // Year 9 starts in January 2022 and lasts 18 months, so its position 18 is June 2023. Ordering
    // by position would put that month after November 2024, which is only position 2 of year 11.
    File.Execute(QStringLiteral(
        "INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES (9, 2022, 1, 1, 18);\n"
        "INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSKPIR, "
        "STATUSGM, STATUSST, STATUSRR) VALUES (918, 1, 9, 6, 18, 2, 1, 0, 0, 0);\n"
        "INSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, NRKOLWROKUOBR, STATUSFK, STATUSKPIR, "
        "STATUSGM, STATUSST, STATUSRR) VALUES (211, 2, 11, 11, 2, 2, 0, 0, 0, 0);"));
    using TWynik = std::tuple<QString, int32_t, int, int, int32_t>;
    const auto fk = [this](int status) {
        // The starting values cannot be real answers, so the comparison shows which outputs the
        // method wrote and which it left alone.
        TWynik w{QString(), -1, -1, -1, 77};
        std::get<0>(w) = Data.GetOstMiesFK(std::get<1>(w), std::get<2>(w), std::get<3>(w), std::get<4>(w), status);
        return w;
    };
    // The same for the revenue book, whose open status is held by June 2023 at position 18 and
    // October 2023 at position 1; the latter is expected.
    const auto kpir = [this](int status) {
        TWynik w{QString(), -1, -1, -1, 77};
        std::get<0>(w) = Data.GetOstMiesKpir(std::get<1>(w), std::get<2>(w), std::get<3>(w), std::get<4>(w), status);
        return w;
    };
    const struct {
        TWynik wynik;
        TWynik oczekiwany;
        const char* co;
    } cases[] = {
        // The eighteenth month of the long year is older than the second of the next year.
        {fk(2), {QStringLiteral("Listopad 2024"), 211, 11, 2, 11}, "closed accounting"},
        {fk(1), {QStringLiteral("Styczeń 2024"), 201, 1, 4, 10}, "open accounting"},
        {kpir(1), {QStringLiteral("Październik 2023"), 110, 10, 1, 10}, "open revenue book"},
        {kpir(2), {QStringLiteral("Listopad 2023"), 111, 11, 2, 10}, "closed revenue book"},
        // Nothing found: the month's outputs cleared, the fiscal year left as it was.
        {fk(3), {QString(), 0, 0, 0, 77}, "no such status"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.wynik, c.oczekiwany) << c.co << ": " << std::get<0>(c.wynik).toStdString();
}

// Names and end dates come from the same sum, start + length - 1. Start 7 with 12 months gives 18,
// June of the next year and "2024/2025"; start 10 with 24 gives 33, September two years on and
// "2024-2026"; start 3 with 10 gives 12 and stays within 2024.
TEST_F(DMDateTest, NamesAndEndsOfFiscalYears)
{
    const struct {
        int32_t id;
        int rok;
        int start;
        int ile;
        const char* nazwa;
        QDate koniec;
    } cases[] = {
        {20, 2024, 1, 12, "2024", QDate(2024, 12, 31)},
        {21, 2024, 7, 12, "2024/2025", QDate(2025, 6, 30)},
        {22, 2024, 10, 24, "2024-2026", QDate(2026, 9, 30)},
        {23, 2023, 2, 12, "2023/2024", QDate(2024, 1, 31)},
        {24, 2024, 3, 10, "2024", QDate(2024, 12, 31)},
    };
    // All years are in place before the first question, so the answers do not depend on when the
    // dictionary reads its rows. Each year also gets one month row, with the year's own id.
    for (const auto& c : cases)
        File.Execute(QStringLiteral("INSERT INTO ROKOBR (ID_ROKOBR, ROKOBR, ZAMKNIETY, MIESSTART, ILEMIES) VALUES "
                                    "(%1, %2, 0, %3, %4);\nINSERT INTO MIESOBR (ID_MIESOBR, ID_ROKKAL, ID_ROKOBR, MIESKAL, "
                                    "NRKOLWROKUOBR) VALUES (%1, 2, %1, %3, 1);")
                         .arg(c.id)
                         .arg(c.rok)
                         .arg(c.start)
                         .arg(c.ile));
    for (const auto& c : cases) {
        EXPECT_EQ(Data.GetCiagRokuObrNpId(c.id), QString::fromUtf8(c.nazwa)) << c.id;
        EXPECT_EQ(Data.GetDateKoniecRokObr(c.id), c.koniec) << c.id;
        EXPECT_EQ(Data.GetDateStartRokObr(c.id), QDate(c.rok, c.start, 1)) << c.id;
    }
    // An unknown id gives an empty name and a null date, not an exception.
    EXPECT_EQ(Data.GetCiagRokuObrNpId(99), QString());
    EXPECT_EQ(Data.GetDateKoniecRokObr(99), QDate());
}

TEST_F(DMDateTest, ModuleStatusesOfMonths)
{
    // The calls run while this table is built, before the first comparison. MiesiacKpir accepts
    // both open and closed months and turns down only status 0; the open checks accept status 1
    // alone. A month without a row counts as not open.
    const struct {
        bool value;
        bool expected;
        const char* what;
    } cases[] = {
        {Data.MiesiacKpir(110), true, "open revenue-book month"},
        {Data.MiesiacKpir(2023, 11), true, "closed revenue-book month"},
        {Data.MiesiacKpir(2023, 12), false, "revenue book not opened"},
        {Data.MiesiacOtwartyFK(2023, 12), true, "open accounting month"},
        {Data.OtwartyFK(110), false, "closed accounting month"},
        {Data.MiesiacZamkietyFK(QDate(2023, 10, 3)), true, "closed accounting month by date"},
        {Data.MiesiacZamknietyRR(QDate(2024, 1, 3)), false, "settlements not closed"},
        {Data.OtwartyMiesST(111), true, "open fixed-asset month"},
        {Data.MiesiacOtwartyGM(2030, 1), false, "missing month"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
}

TEST_F(DMDateTest, FirstMonthsNotClosed)
{
    // Inside an open month the date stays; inside a closed one it moves to the next month not closed.
    EXPECT_EQ(Data.MiesiacPierwszyOtwartyFK(QDate(2023, 12, 15)), QDate(2023, 12, 15));
    // October and November have STATUSFK 2, so the date moves to the first day of December, not to
    // the 15th.
    EXPECT_EQ(Data.MiesiacPierwszyOtwartyFK(QDate(2023, 10, 15)), QDate(2023, 12, 1));
    // December has STATUSRR 0: a month never opened also counts as not closed.
    EXPECT_EQ(Data.MiesiacPierwszyOtwartyRR(QDate(2023, 10, 15)), QDate(2023, 12, 1));
    // For a date without a month row nothing is searched out and the date comes back unchanged.
    EXPECT_EQ(Data.MiesiacPierwszyOtwartyFK(QDate(2030, 1, 15)), QDate(2030, 1, 15));
    int rok = -1;
    int mies = -1;
    Data.GetPierwszyOtwartyRokMiesKal(true, false, false, rok, mies);
    EXPECT_EQ(QPair(rok, mies), QPair(2023, 12));
    // Both outputs still hold 2023 and 12 from the call before, so the zeros show that they are
    // cleared when no month is found.
    Data.GetPierwszyOtwartyRokMiesKal(false, false, true, rok, mies);
    EXPECT_EQ(QPair(rok, mies), QPair(0, 0));
    // At least one of the three flags must be set.
    EXPECT_THROW(Data.GetPierwszyOtwartyRokMiesKal(false, false, false, rok, mies), Exception);
    EXPECT_EQ(Data.LastMonthInActYear(), 12);
}

// The cases build on one another, since the documents stay in the database. The document from Ddl
// is of kind 1 and does not count; the added ones use definition 1, of kind 1400. The third case
// therefore sees two such documents and expects the earlier date, 5 December.
TEST_F(DMDateTest, OpeningBalanceDate)
{
    // Without an opening-balance document: the first day of the open accounting months of the year.
    const struct {
        const char* dokument;
        QDate data;
    } cases[] = {
        {nullptr, QDate(2023, 12, 1)},
        {"INSERT INTO DOKUMENT VALUES (2, 1, '2024-01-20');", QDate(2024, 1, 20)},
        {"INSERT INTO DOKUMENT VALUES (3, 1, '2023-12-05');", QDate(2023, 12, 5)},
    };
    for (const auto& c : cases) {
        if (c.dokument)
            File.Execute(QString::fromUtf8(c.dokument));
        EXPECT_EQ(Data.SetDateBO_WP(), c.data) << (c.dokument ? c.dokument : "");
    }
}

TEST_F(DMDateTest, OpeningTheFirstMonthOfTheYear)
{
    const QString statusy = QStringLiteral("SELECT ID_MIESOBR, STATUSST, STATUSWP FROM MIESOBR WHERE ID_ROKOBR = 10 "
                                           "AND NRKOLWROKUOBR = 1");
    // The cases run in order on the same row and each starts from what the one before left. The
    // texts hold the id, STATUSST and STATUSWP: true moves the first status from 0 to 1, false the
    // second, and a repeated call changes nothing.
    const struct {
        bool st;
        const char* wiersz;
    } cases[] = {
        {true, "110|1|0"},
        // Once open the month stays as it is.
        {true, "110|1|0"},
        // Each module opens the month for itself, whatever the other one did.
        {false, "110|1|1"},
        {false, "110|1|1"},
    };
    // Ddl gives STATUSWP no value; setting it to 0 makes the starting state definite.
    File.Execute(QStringLiteral("UPDATE MIESOBR SET STATUSWP = 0;"));
    for (const auto& c : cases) {
        int mies = 0;
        // The id is returned even when the month was already open, and the calendar month comes
        // back through the argument.
        EXPECT_EQ(Data.SetFirstMiesSt_WP(c.st, mies), 110);
        EXPECT_EQ(mies, 10);
        // Rows reads through an attachment of its own, so it sees the change only if
        // SetFirstMiesSt_WP has committed it.
        EXPECT_EQ(systest::Rows(File, statusy), QStringList{QString::fromUtf8(c.wiersz)}) << c.st;
    }
}

} // namespace
