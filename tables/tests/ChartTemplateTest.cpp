/*
 * Checks how the account chart template picks its rows by year and chart, finds the template for
 * an account number, and takes segment widths and messages from the analytics. The suite inserts
 * its rows once and the tests share them, so the test that adds a row rolls it back. Widths and
 * names are read through the shared analytics dictionary, while the message test opens a query of
 * its own over the analytics numbered from 100.
 */
#include "tables/cache/SharedDictionaries.h"
#include "tables/cache/YearCaches.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"
#include "foundation/messages/uKomunikatyQOR.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ChartTemplateTest : public tablestest::TCompanyMessagesTest {
protected:
    // DlaTabeli and Sposob together choose the message; an empty Komunikat means that no message
    // may be shown.
    struct TNiepoprawny {
        int DlaTabeli;
        int Sposob;
        const char* Komunikat;
    };
    static constexpr TNiepoprawny kNiepoprawne[] = {
        {2, 0, "Nie ma magazynu o takim numerze."},
        {2, 1, "Nie ma magazynu o takim numerze."},
        {3, 0, "Nie ma kontrahenta o takim numerze."},
        {3, 1, "Nie ma kontrahenta o takim numerze NIP."},
        {3, 2, ""},
        {4, 1, "Nie ma stawki VAT o takim numerze."},
        {5, 0, "Nie ma jednostki organizacyjnej o takim numerze."},
        {6, 0, "Nie ma kasy o takim numerze."},
        {7, 0, "Nie ma banku o takim numerze."},
        {8, 0, "Nie ma innych rozrachunków o takim numerze."},
        {9, 0, "Nie ma zlecenia o takim numerze."},
        {10, 0, "Nie ma pracownika o takim numerze."},
        {10, 1, "Nie ma pracownika o takim numerze NIP."},
        {10, 3, ""},
        {0, 0, ""},
        {1, 0, ""},
        {11, 0, ""},
        {-1, 0, ""},
    };

    static void SetUpTestSuite()
    {
        TCompanyDatabaseTest::SetUpTestSuite();
        for (const char* row : {"1, 'Kontrahenci', 3, 0, 4, 2, 7, 1", "2, 'Waluty', 0, 0, 3, 0, 0, 0"})
            Exec(QStringLiteral("INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, ID_DLATABELI, SPOSTWANALITYKI, "
                                "NAILUZNAKACH, NAILUPONIP, ID_SLOWNIKRODZAJ, DOLACZ_ROZRACH_NAGLPK) VALUES (%1)")
                     .arg(QLatin1String(row)));
        int id = 100;
        // Ids follow the array order from 100, and the message test counts on that: entry 0 is id
        // 100, entry 3 is id 103.
        for (const TNiepoprawny& c : kNiepoprawne)
            Exec(QStringLiteral("INSERT INTO ANALITYKA (ID_ANALITYKA, ID_DLATABELI, SPOSTWANALITYKI) "
                                "VALUES (%1, %2, %3)")
                     .arg(id++)
                     .arg(c.DlaTabeli)
                     .arg(c.Sposob));
        // Account 201 has analytics 1 and 2 and no third one; 201-01 points to analytic 99, which
        // has no row.
        const char* rows[] = {
            "1, 1, 1, '201', 1, 2, NULL", "2, 1, 1, '201-01', 99, NULL, NULL", "3, 1, 1, '7', NULL, NULL, NULL",
            "4, 2, 1, '300', NULL, NULL, NULL", "5, 1, 2, '400', NULL, NULL, NULL",
        };
        for (const char* row : rows)
            Exec(QStringLiteral("INSERT INTO WZORPLANUKONT (ID_WZORPLANUKONT, ID_ROKOBR, ID_SPISWZOROWKONT, NR, "
                                "ID_ANALITYKA1, ID_ANALITYKA2, ID_ANALITYKA3) VALUES (%1)")
                     .arg(QLatin1String(row)));
    }

    static QStringList Numery(TvhQuery& q)
    {
        QStringList nr;
        for (bool more = q.vhFirst(QString()); more; more = q.vhNext(QString()))
            nr << q.FieldByName(QStringLiteral("NR"))->AsString();
        return nr;
    }
};

// The year (and chart) select the rows in account order; "-s" keeps the statement but not the year.
TEST_F(ChartTemplateTest, YearSelectsTheStatement)
{
    TQWZORPlanuKont q;
    q.UstawRok(1, QString());
    EXPECT_EQ(q.SqlFrom(), QStringLiteral("WZORPLANUKONT WPK"));
    EXPECT_EQ(q.SqlWhereProg(), QStringLiteral("WPK.ID_ROKOBR=1"));
    EXPECT_EQ(q.SqlOrderBy(), QStringLiteral("WPK.Nr"));
    ASSERT_TRUE(q.vhOpen(QString()));
    // Numbers sort as text, which puts 7 after 400. Account 300 belongs to year 2 and is left out.
    EXPECT_EQ(Numery(q), (QStringList{"201", "201-01", "400", "7"}));
    q.vhClose(QString());

    q.UstawRokSpis(1, 2, QStringLiteral("x"));
    EXPECT_EQ(q.SqlWhereProg(), QStringLiteral("WPK.ID_ROKOBR=1 and WPK.ID_SPiSWZOROWKONT=2"));
    ASSERT_TRUE(q.vhOpen(QString()));
    EXPECT_EQ(Numery(q), QStringList{"400"});
    q.vhClose(QString());

    // The "-s" also counts in the middle of the options, here after an "a", and leaves the
    // statement for year 1 and chart 2 as it was.
    q.UstawRokSpis(2, 1, QStringLiteral("a-s"));
    EXPECT_EQ(q.SqlWhereProg(), QStringLiteral("WPK.ID_ROKOBR=1 and WPK.ID_SPiSWZOROWKONT=2"));
}

TEST_F(ChartTemplateTest, NewRowsTakeTheYearEvenWhenTheStatementStays)
{
    std::unique_ptr<TQWZORPlanuKont> q(TvhQuery::NewEditable<TQWZORPlanuKont>(nullptr, Tr.get(), true, true, false));
    q->UstawRok(1, QString());
    // Year 5 goes to new rows, while the statement still selects year 1.
    q->UstawRok(5, QStringLiteral("-s"));
    EXPECT_EQ(q->SqlWhereProg(), QStringLiteral("WPK.ID_ROKOBR=1"));
    ASSERT_TRUE(q->vhOpen(QString()));
    ASSERT_TRUE(q->vhAppend(QString()));
    EXPECT_EQ(q->ID_ROKOBR->AsInteger(), 5);
    q->ID_WZORPLANUKONT->SetAsInteger(50);
    q->NR->SetAsString(QStringLiteral("500"));
    ASSERT_TRUE(q->vhPost(QString()));
    // Takes account 500 back out of the database that the other tests read.
    ASSERT_TRUE(Tr->vhRollback(QString()));
}

TEST_F(ChartTemplateTest, TemplateAccountIsTheLongestLeadingPart)
{
    TQWZORPlanuKont q;
    q.UstawRokSpis(1, 1, QString());
    ASSERT_TRUE(q.vhOpen(QString()));
    // The match is by leading characters and the longest one wins: 201-01-05 starts with both 201
    // and 201-01 and gets id 2. No separator is needed, so 2019 falls under 201. There is no
    // account that 20 starts with, and the id then keeps its former value, -7.
    struct TCase {
        const char* Konto;
        bool Found;
        int Id;
    } const cases[] = {
        {"201-01-05", true, 2}, {"201-01", true, 2}, {"201-9", true, 1}, {"2019", true, 1},
        {"7", true, 3},         {"999", false, -7},  {"", false, -7},     {"20", false, -7},
    };
    for (const TCase& c : cases) {
        int id = -7;
        EXPECT_EQ(q.ZnajdzWzorDoKonta(QString::fromUtf8(c.Konto), id), c.Found) << c.Konto;
        EXPECT_EQ(id, c.Id) << c.Konto;
    }
}

TEST_F(ChartTemplateTest, SegmentWidthsComeFromTheSharedAnalytics)
{
    TQWZORPlanuKont q;
    q.UstawRok(1, QString());
    ASSERT_TRUE(q.vhOpen(QString()));
    ASSERT_TRUE(q.vhLocate(QStringLiteral("NR"), QStringLiteral("201"), {}, QString()));
    // Must come before the other widths: a NULL analytic gives 0 without opening the shared
    // dictionary, which the next line can see while nothing else has opened it.
    EXPECT_EQ(q.DLAnal3(), 0);
    EXPECT_FALSE(GetQANALITYKA(0)->Active());
    // Analytic 1 supplies 4 from NAILUZNAKACH and 2 from NAILUPONIP.
    EXPECT_EQ(q.DLAnal1(), 4);
    EXPECT_EQ(q.DLANALPO1(), 2);
    EXPECT_EQ(q.DLAnal2(), 3);
    EXPECT_EQ(q.DLANALPO2(), 0);
    for (int width : {q.DLAnal4(), q.DLAnal5(), q.DLANALPO3(), q.DLANALPO4(), q.DLANALPO5()})
        EXPECT_EQ(width, 0);
    // An analytic id that no row has.
    ASSERT_TRUE(q.vhLocate(QStringLiteral("NR"), QStringLiteral("201-01"), {}, QString()));
    EXPECT_EQ(q.DLAnal1(), 0);
    EXPECT_EQ(q.DLANALPO1(), 0);
}

TEST_F(ChartTemplateTest, AnalyticLookupsByIdOnTheSharedDictionary)
{
    TQANALITYKA* analityki = GetQANALITYKA(0);
    EXPECT_EQ(analityki->GetNazwa(1), QStringLiteral("Kontrahenci"));
    EXPECT_EQ(analityki->GetID_DlaTabeli(1), 3);
    EXPECT_EQ(analityki->GetID_SlownikRodzaj(1), 7);
    EXPECT_EQ(analityki->GetNazwa(2), QStringLiteral("Waluty"));
    EXPECT_EQ(analityki->GetNazwa(98), QString());
    EXPECT_EQ(analityki->GetID_DlaTabeli(98), 0);
    EXPECT_EQ(analityki->GetID_SlownikRodzaj(98), 0);
    const auto dolaczone = analityki->GetFiltrDOLACZ_ROZRACH_NAGLPK(true);
    ASSERT_EQ(dolaczone->Count(), 1);
    EXPECT_EQ(dolaczone->GetValue(0), 1);
    // Counts analytic 2, which has 0, and the rows from 100 up, which were inserted without that
    // column.
    EXPECT_EQ(analityki->GetFiltrDOLACZ_ROZRACH_NAGLPK(false)->Count(), 1 + int(std::size(kNiepoprawne)));
}

TEST_F(ChartTemplateTest, MessageForAValueThatMatchesNoRow)
{
    TQANALITYKA analityki;
    tablestest::SelectFields(analityki, QStringLiteral("ID_ANALITYKA >= 100"));
    ASSERT_TRUE(analityki.vhOpen(QString()));
    int id = 100;
    for (const TNiepoprawny& c : kNiepoprawne) {
        ASSERT_TRUE(analityki.vhLocate(QStringLiteral("ID_ANALITYKA"), id++, {}, QString()));
        // Drops the message of the round before, so FShown holds what this row shows.
        FShown.clear();
        analityki.WyswietlNiepoprawny();
        const QString expected = QString::fromUtf8(c.Komunikat);
        EXPECT_EQ(FShown, expected.isEmpty() ? QStringList() : QStringList{expected})
            << c.DlaTabeli << " " << c.Sposob;
    }
}

} // namespace
