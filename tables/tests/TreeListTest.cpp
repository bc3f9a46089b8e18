/*
 * Builds account trees from WZORPLANUKONT rows and checks their dashed numbers, hierarchy,
 * lookups, Polish ordering and rebuilding. The suite's set-up writes all the rows once, spread
 * over fiscal years 1, 2 and 4, and a test chooses its year through the where clause of its query;
 * year 3 has no rows. A tree works on a query given by pointer, so the tests declare the query
 * before the tree and it goes away after it. The synthetic length hook and the default locale are
 * process-wide, and the tests that set them put them back at their end.
 */
#include "tables/cache/TreeList.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhSQL.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <functional>
#include <memory>

namespace {

using tablestest::SelectFields;

class TreeListTest : public tablestest::TCompanyWritingTest {
protected:
    static void SetUpTestSuite()
    {
        TCompanyDatabaseTest::SetUpTestSuite();
        // The two numbers come back in the tree as DlAnal and DlAnalPo of the slot that uses the
        // analytic: 2 and 1 here. The 0 of Waluty is expected back as a length of 25.
        Exec(QStringLiteral("INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, NAILUZNAKACH, NAILUPONIP) VALUES (1, 'Kontrahenci', 2, 1)"));
        Exec(QStringLiteral("INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, NAILUZNAKACH, NAILUPONIP) VALUES (2, 'Waluty', 0, 0)"));
        Exec(QStringLiteral("INSERT INTO ANALITYKA (ID_ANALITYKA, NAZWA, NAILUZNAKACH, NAILUPONIP) VALUES (3, 'Działy', 3, 0)"));
        // Each text is a whole VALUES list: id, number, three analytic slots, name, year. Ids 2
        // and 5 repeat number 20101 in year 1, and the accounts of year 4 are deliberately out of
        // order so that the sorting has work to do.
        const char* rows[] = {
            "1, '201', 1, NULL, NULL, 'Rozrachunki z odbiorcami', 1",
            "2, '20101', 1, 2, NULL, '', 1",
            "3, '201012', NULL, NULL, NULL, NULL, 1",
            "4, '202', 2, NULL, 3, 'Dostawcy', 1",
            "5, '20101', 1, 2, NULL, NULL, 1",
            "6, '7', NULL, NULL, NULL, NULL, 1",
            "7, '999', NULL, NULL, NULL, NULL, 2",
            "8, '2Ą', NULL, NULL, NULL, NULL, 4",
            "9, '2A1', NULL, NULL, NULL, NULL, 4",
            "10, '2B', NULL, NULL, NULL, NULL, 4",
            "11, '2A', NULL, NULL, NULL, NULL, 4",
            "12, '2Ą1', NULL, NULL, NULL, NULL, 4",
        };
        for (const char* row : rows)
            Exec(QStringLiteral("INSERT INTO WZORPLANUKONT (ID_WZORPLANUKONT, NR, ID_ANALITYKA1, ID_ANALITYKA2, "
                                "ID_ANALITYKA3, NAZWAKONTA, ID_ROKOBR) VALUES (%1)")
                     .arg(QString::fromUtf8(row)));
    }

    // Hands the caller an open query over the chosen rows. The check on opening is an EXPECT
    // because an ASSERT can't be used in a function that returns a value.
    std::unique_ptr<TQWZORPlanuKont> Konta(const QString& where = QStringLiteral("ID_ROKOBR = 1"))
    {
        auto q = std::make_unique<TQWZORPlanuKont>();
        SelectFields(*q, where);
        EXPECT_TRUE(q->vhOpen(QString()));
        return q;
    }
};

TEST_F(TreeListTest, DashedNumberPutsOneDashAfterTheSyntheticPart)
{
    // Dashes inside the first K characters are dropped and later ones stay: with K = 3, 2-0-101
    // becomes 201-01, while 201-01-2 is unchanged. A number that ends with its synthetic part gets
    // no trailing dash.
    struct TCase {
        const char* Nr;
        int K;
        const char* Expected;
    } const cases[] = {
        {"20101", 3, "201-01"}, {"201-01-2", 3, "201-01-2"}, {"2-0101", 3, "201-01"}, {"201", 3, "201"},
        {"20101", 2, "20-101"}, {"", 3, ""},           {"2-0-101", 3, "201-01"}, {"--201", 3, "201"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(UstawKreskePoSyntetyce(QString::fromUtf8(c.Nr), c.K), QString::fromUtf8(c.Expected)) << c.Nr;
}

// The company's synthetic length reaches the tree through its hook; anything but 2 or 3 reads as 3.
TEST_F(TreeListTest, SyntheticLengthComesFromTheCompanyHook)
{
    auto q = Konta();
    // With length 2 the account 201 is itself split into 20-1, and its sub-account 20101 adds 01,
    // giving 20-1-01. With length 3 the parent 201 is all synthetic, which gives 201-01.
    struct TCase {
        std::function<int()> Hook;
        const char* NrKreski;
    } const cases[] = {{nullptr, "201-01"}, {[] { return 2; }, "20-1-01"}, {[] { return 3; }, "201-01"},
                       {[] { return 0; }, "201-01"}, {[] { return 5; }, "201-01"}};
    for (const TCase& c : cases) {
        DlugoscSyntetykiHook = c.Hook;
        // A new tree for each case, so that its dashed numbers are made under the hook just set.
        TmyTreeList tree(q.get());
        const TmyKonto* konto = tree.ZnajdzKonto(QStringLiteral("20101"));
        ASSERT_NE(konto, nullptr);
        EXPECT_EQ(konto->NrKreski, QString::fromUtf8(c.NrKreski));
    }
    // A hook left behind would change the dashed numbers that later tests expect.
    DlugoscSyntetykiHook = nullptr;
}

// The tree of one fiscal year: numbers, hierarchy, analytic names and segment lengths come from the rows.
TEST_F(TreeListTest, BuildsTheItemsOfTheRows)
{
    auto q = Konta();
    TmyTreeList tree(q.get());
    ASSERT_EQ(tree.Count(), 5);  // the second 20101 adds nothing
    // NrNazwaKonta is the dashed number, then the analytic names joined by a dash, then six spaces
    // and the account's name; an account with neither shows its number alone. For 202 the second
    // slot is empty: only Waluty is named, yet the third slot still gives its length of 3.
    struct TCase {
        const char* Nr;
        const char* NrKreski;
        const char* NrNazwaKonta;
        std::array<int, 5> DlAnal;
        std::array<int, 5> DlAnalPo;
    } const cases[] = {
        {"201", "201", "201- Kontrahenci      Rozrachunki z odbiorcami", {2, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"20101", "201-01", "201-01- Kontrahenci - Waluty", {2, 25, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"201012", "201-01-2", "201-01-2", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"202", "202", "202- Waluty      Dostawcy", {25, 0, 3, 0, 0}, {0, 0, 0, 0, 0}},
        {"7", "7", "7", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Nr);
        const TmyKonto* konto = tree.ZnajdzKonto(QString::fromUtf8(c.Nr));
        ASSERT_NE(konto, nullptr);
        EXPECT_EQ(konto->NrKreski, QString::fromUtf8(c.NrKreski));
        EXPECT_EQ(konto->NrNazwaKonta, QString::fromUtf8(c.NrNazwaKonta));
        EXPECT_EQ(konto->DlAnal, c.DlAnal);
        EXPECT_EQ(konto->DlAnalPo, c.DlAnalPo);
        // Index must lead back to the very same item, not to an equal copy.
        EXPECT_EQ(tree.GetKonto(konto->Index), konto);
    }
}

TEST_F(TreeListTest, LookupsByNumber)
{
    auto q = Konta();
    TmyTreeList tree(q.get());
    // Dashes in the searched text don't count, so 201-01 finds 20101. The nearest account is the
    // longest one whose number begins the text: 201019 has no item of its own and falls back to
    // 20101. An account is superior when a longer number continues it; 2 isn't, although 201
    // begins with it, because 2 is no account.
    struct TCase {
        const char* Co;
        const char* Exact;    // empty: no item
        const char* Nearest;  // empty: no item
        bool Nadrzedne;
    } const cases[] = {
        {"201-01", "20101", "20101", true}, {"201019", "", "20101", false}, {"201", "201", "201", true},
        {"202", "202", "202", false},       {"7", "7", "7", false},         {"", "", "", false},
        {"8", "", "", false},               {"2", "", "", false},          {"201-01-2", "201012", "201012", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Co);
        const QString co = QString::fromUtf8(c.Co);
        const TmyKonto* exact = tree.ZnajdzKonto(co);
        // A missing item becomes a null text, which QString treats as equal to the empty expected
        // one.
        EXPECT_EQ(exact ? exact->Nr : QString(), QString::fromUtf8(c.Exact));
        const TmyKonto* nearest = tree.ZnajdzKontoNajblizsze(co);
        EXPECT_EQ(nearest ? nearest->Nr : QString(), QString::fromUtf8(c.Nearest));
        EXPECT_EQ(tree.KontoJestNadrzedne(co), c.Nadrzedne);
    }
}

TEST_F(TreeListTest, NumberWithAnalyticSegments)
{
    // Filled by hand, since the segments depend on the number, its dashed form and the two length
    // arrays and need no tree.
    TmyKonto konto;
    konto.Nr = QStringLiteral("201");
    konto.NrKreski = QStringLiteral("201");
    // After the account's number, each slot cuts DlAnal characters and then DlAnalPo more. In
    // 20112345678912 the rest is cut into 12, 3, 456, 7, 8 and 9, and the final 12 is left out
    // once the five slots are used. With free slots the remainder forms a last segment, as the 5
    // of 201015 does, and a length of -1 is passed over.
    struct TCase {
        std::array<int, 5> DlAnal;
        std::array<int, 5> DlAnalPo;
        const char* Tekst;
        const char* Expected;
    } const cases[] = {
        {{2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, "201015", "201-01-5"},
        {{2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, "201", "201"},
        {{2, 3, 1, 1, 1}, {1, 0, 0, 0, 0}, "20112345678912", "201-12-3-456-7-8-9"},
        {{-1, 2, 0, 0, 0}, {0, 0, 0, 0, 0}, "2011234", "201-12-34"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tekst);
        konto.DlAnal = c.DlAnal;
        konto.DlAnalPo = c.DlAnalPo;
        EXPECT_EQ(konto.GetNrKreskiAnalityka(QString::fromUtf8(c.Tekst)), QString::fromUtf8(c.Expected));
    }
}

// Letters with a diacritic are letters of their own, after their base letter, whatever the machine's locale.
TEST_F(TreeListTest, PolishCollationKeepsSubAccountsNextToTheirAccount)
{
    // A default-constructed QLocale is a copy of the current default, kept here to be restored at
    // the end.
    const QLocale saved;
    const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Polish, QLocale::Poland), QLocale::c()};
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        // Set before the tree is built, so that both sorting and lookups run under this locale.
        QLocale::setDefault(locale);
        auto q = Konta(QStringLiteral("ID_ROKOBR = 4"));
        TmyTreeList tree(q.get(), 2);
        QStringList order;
        for (int i = 0; i < tree.Count(); ++i)
            order << tree.Strings(i);
        // An ordering that used the diacritic only to break ties would put 2Ą between 2A and 2A1
        // and part the account from its sub-account.
        EXPECT_EQ(order, QStringList({QStringLiteral("2A"), QStringLiteral("2A1"), QStringLiteral("2Ą"),
                                      QStringLiteral("2Ą1"), QStringLiteral("2B")}));
        EXPECT_TRUE(tree.KontoJestNadrzedne(QStringLiteral("2A")));
        EXPECT_TRUE(tree.KontoJestNadrzedne(QStringLiteral("2Ą")));
        EXPECT_FALSE(tree.KontoJestNadrzedne(QStringLiteral("2ą")));  // the next number begins with 2Ą, not 2ą
        EXPECT_FALSE(tree.KontoJestNadrzedne(QStringLiteral("2A1")));
        // Turns a missing item into an empty text, so a failed lookup shows as a failed comparison
        // and not as a null dereference.
        const auto dashed = [](const TmyKonto* konto) { return konto ? konto->NrKreski : QString(); };
        // Lookups ignore case, unlike the check for sub-accounts above: 2ą-17 is read as 2ą17, and
        // the longest account beginning it is 2Ą1.
        EXPECT_EQ(dashed(tree.ZnajdzKontoNajblizsze(QStringLiteral("2ą-17"))), QStringLiteral("2Ą-1"));
        EXPECT_EQ(dashed(tree.ZnajdzKonto(QStringLiteral("2A-1"))), QStringLiteral("2A-1"));
        EXPECT_EQ(dashed(tree.ZnajdzKonto(QStringLiteral("2ą1"))), QStringLiteral("2Ą-1"));
    }
    QLocale::setDefault(saved);
}

// A flagged tree rebuilds at the next lookup and reopens its closed query; an empty query leaves the flag.
TEST_F(TreeListTest, RebuildsWhenFlagged)
{
    // Year 2 holds only 999, which year 1 lacks, so the answers below show which year's rows the
    // tree was built from.
    auto q = Konta(QStringLiteral("ID_ROKOBR = 2"));
    TmyTreeList tree(q.get());
    EXPECT_NE(tree.ZnajdzKonto(QStringLiteral("999")), nullptr);
    q->vhClose(QString());
    // The tree still points to this same query object, which selects year 1 from here on.
    SelectFields(*q, QStringLiteral("ID_ROKOBR = 1"));
    tree.SetNeedRefresh(true);
    EXPECT_EQ(tree.ZnajdzKonto(QStringLiteral("999")), nullptr);
    EXPECT_NE(tree.ZnajdzKonto(QStringLiteral("201")), nullptr);
    EXPECT_FALSE(tree.NeedRefresh());

    auto empty = Konta(QStringLiteral("ID_ROKOBR = 3"));
    TmyTreeList emptyTree(empty.get());
    emptyTree.SetNeedRefresh(true);
    EXPECT_EQ(emptyTree.ZnajdzKonto(QStringLiteral("201")), nullptr);
    EXPECT_EQ(emptyTree.Count(), 0);
    EXPECT_TRUE(emptyTree.NeedRefresh());
}

// The account query owns one tree over its rows; closing the query marks it for rebuild.
TEST_F(TreeListTest, AccountQueryOwnsItsTree)
{
    TQWZORPlanuKont q;
    SelectFields(q, QStringLiteral("ID_ROKOBR = 2"));
    // The query keeps ownership, so the test doesn't delete the tree. Asking for the tree also
    // opens the query.
    TmyTreeList* tree = q.GetTreeList(2, 0);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(q.Active());
    // Other arguments don't make a second tree once there is one.
    EXPECT_EQ(q.GetTreeList(5, 5), tree);
    EXPECT_NE(tree->ZnajdzKonto(QStringLiteral("999")), nullptr);

    struct TCase {
        const char* Name;
        std::function<void()> Action;
    } const cases[] = {
        {"vhClose", [&] { q.vhClose(QString()); }},
        {"Close", [&] { q.Close(); }},
        {"RefreshTreeList", [&] { q.RefreshTreeList(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Action();
        // Must be checked before the lookup, which rebuilds the tree and clears the flag; that
        // also gives the next case an unflagged tree to start from.
        EXPECT_TRUE(tree->NeedRefresh());
        EXPECT_NE(tree->ZnajdzKonto(QStringLiteral("999")), nullptr);
        EXPECT_FALSE(tree->NeedRefresh());
    }
}

} // namespace
