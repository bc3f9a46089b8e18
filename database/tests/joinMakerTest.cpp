/*
 * Pins down the SQL that a tree of TJoinTable nodes yields through TJoinMaker, mostly by comparing
 * whole strings, so spaces count too. TTree builds a small tree on table definitions registered
 * once per process, and SelectFrom() sets a selection before reading the SELECT and FROM texts.
 * Other tests look at captions, lookups and the detail variant on the tree alone. The last fixture
 * runs prepared queries on a real Firebird database.
 */
#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/tests/TabeleTestowe.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

struct TDefIds {
    int32_t Kraj;
    int32_t Miasto;
    int32_t Ulica;
};

// The definitions are registered once: the registry lives as long as the process.
const TDefIds& DefIds()
{
    static const TDefIds ids{
        vhdbtest::ZarejestrujTabele("KRAJ", {{"ID_KRAJ", ftInteger, 0, true, false, "Id"},
                                             {"KOD", ftString, 10, false, true, "Kod"},
                                             {"NAZWA", ftString, 40, false, true, "Nazwa kraju"}}),
        vhdbtest::ZarejestrujTabele("MIASTO", {{"ID_MIASTO", ftInteger, 0, true, false, ""},
                                               {"ID_KRAJ", ftInteger, 0, false, false, ""},
                                               {"NAZWA", ftString, 40, false, true, "Nazwa miasta"},
                                               {"CENA", ftCurrency, 0, false, true, "Cena", rwCena},
                                               {"LUDNOSC", ftInteger, 0, false, true, ""}}),
        vhdbtest::ZarejestrujTabele("ULICA", {{"ID_MIASTO", ftInteger, 0, false, false, ""},
                                              {"NAZWA", ftString, 40, false, true, "Ulica"}})};
    return ids;
}

// KRAJ k with MIASTO m joined on ID_KRAJ, and ULICA u below the city.
struct TTree {
    // Maker owns the nodes and the three pointers only refer to them. Ulica stays null unless the
    // tree is built with withUlica set.
    TJoinMaker Maker;
    TJoinTable* Kraj;
    TJoinTable* Miasto;
    TJoinTable* Ulica = nullptr;

    explicit TTree(TJoinType miastoJoin = jtLeftOuter, bool withUlica = false)
    {
        auto root = std::make_unique<TJoinTable>(DefIds().Kraj, "Kraj", "k", "ID_KRAJ;KOD;NAZWA", "", "", jtMaster);
        Kraj = root.get();
        // A column text reads column>alias>label>decimals, and parts may be empty. CENA>CENA_M>>2
        // gives the alias CENA_M, the label from the definition and two decimals.
        Miasto = Kraj->JoinedTables().AddTable(std::make_unique<TJoinTable>(
            DefIds().Miasto, "Miasto", "m", "NAZWA>MIASTO_NAZWA;CENA>CENA_M>>2;LUDNOSC>>>2", "ID_KRAJ", "ID_KRAJ",
            miastoJoin));
        if (withUlica)
            Ulica = Miasto->JoinedTables().AddTable(
                std::make_unique<TJoinTable>(DefIds().Ulica, "Ulica", "u", "NAZWA>ULICA", "ID_MIASTO", "ID_MIASTO",
                                             jtInner));
        // Moving the unique_ptr hands over ownership but leaves the node in place, so the raw
        // pointers stay valid.
        Maker.SetMasterJoinTable(std::move(root));
    }

    // Building the texts also updates state such as JoinWhere() and CoalesceUsed, so tests read
    // those after this call.
    std::pair<QString, QString> SelectFrom(const QString& selection)
    {
        Maker.SetSelectedColumns(selection);
        const QString select = Maker.GetSelectSql();
        return {select, Maker.GetFromSql()};
    }
};

} // namespace

TEST(joinMakerTest, ColumnTexts)
{
    TTree tree;
    // Lookup goes by prefix and original column name, not by alias: m.CENA finds the column whose
    // ColumnName is CENA_M.
    const TjoinColumn* cena = tree.Maker.GetColumn("m.CENA");
    ASSERT_NE(cena, nullptr);
    EXPECT_EQ(cena->ColumnName, "CENA_M");
    EXPECT_EQ(cena->DisplayLabel, "Cena");
    EXPECT_EQ(cena->DisplayFormat, ",##0.00");
    const TjoinColumn* ludnosc = tree.Maker.GetColumn("m.LUDNOSC");
    EXPECT_EQ(ludnosc->DisplayFormat, "") << "decimals only format number fields";
    EXPECT_EQ(ludnosc->DisplayLabel, "LUDNOSC") << "no label in the definition: the column name";
    EXPECT_EQ(tree.Maker.GetColumn("m.NAZWA")->DisplayLabel, "Nazwa miasta");
    EXPECT_EQ(tree.Maker.GetColumn("m.nazwa"), nullptr) << "column names match exactly";

    // For an expression AddColumnStr() returns false, yet the column is added and can be found by
    // its text. An unknown plain name such as BRAK throws, with or without an alias and label.
    EXPECT_FALSE(tree.Miasto->AddColumnStr("1+1>DWA>Dwa"));
    EXPECT_EQ(tree.Miasto->Columns().ColumnByOrgColumnName("1+1")->DisplayLabel, "Dwa");
    EXPECT_THROW(tree.Miasto->AddColumnStr("BRAK"), Exception);
    EXPECT_THROW(tree.Miasto->AddColumnStr("BRAK>B>Brak>2"), Exception);

    tree.Maker.UzywajNazwytabeli = true;
    EXPECT_EQ(tree.Maker.GetColumn("m.CENA")->DisplayLabel, "Miasto - Cena");
    EXPECT_EQ(tree.Maker.GetColumn("m.CENA")->DisplayLabel, "Miasto - Cena") << "the caption goes in once";
}

TEST(joinMakerTest, SelectAndFromFollowTheSelection)
{
    struct TCase {
        const char* Selection;
        const char* Select;
        const char* From;
    };
    // The sign & takes the root's columns, even the invisible ID_KRAJ, and * takes those of the
    // whole tree. The root stays in FROM when only m.CENA is selected, since the join hangs on it.
    // Prefixes match in any case, so K.KOD gives k.KOD, while the unknown x.NAZWA is dropped.
    const TCase cases[] = {
        {"&", "k.ID_KRAJ, k.KOD, k.NAZWA", "KRAJ k"},
        {"k.KOD;m.NAZWA", "k.KOD, m.NAZWA as MIASTO_NAZWA", "KRAJ k LEFT OUTER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) "},
        {"m.CENA", "m.CENA as CENA_M", "KRAJ k LEFT OUTER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) "},
        {"*", "k.ID_KRAJ, k.KOD, k.NAZWA, m.NAZWA as MIASTO_NAZWA, m.CENA as CENA_M, m.LUDNOSC",
         "KRAJ k LEFT OUTER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) "},
        {"K.KOD;x.NAZWA", "k.KOD", "KRAJ k"},
    };
    for (const TCase& c : cases) {
        TTree tree;
        EXPECT_EQ(tree.SelectFrom(c.Selection), std::make_pair(QString(c.Select), QString(c.From))) << c.Selection;
    }
}

TEST(joinMakerTest, NodesThatKeepTheirJoin)
{
    // The selection & needs nothing from MIASTO, so each setup alone must keep the join: a
    // required column, a required table, a filter column, or the forced flag, which outweighs
    // Enabled = false.
    const std::function<void(TTree&)> setups[] = {
        [](TTree& t) { t.Miasto->ReqiredColumns = "ID_MIASTO"; },
        [](TTree& t) { t.Miasto->TableRequired = true; },
        [](TTree& t) { t.Maker.SetFilterColumns("m.LUDNOSC"); },
        [](TTree& t) { t.Miasto->Enabled = false; t.Miasto->ForcedJoinTableToQuery = true; },
    };
    for (const auto& setup : setups) {
        TTree tree;
        setup(tree);
        EXPECT_EQ(tree.SelectFrom("&").second, "KRAJ k LEFT OUTER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) ");
    }
    TTree disabled;
    disabled.Miasto->Enabled = false;
    EXPECT_EQ(disabled.SelectFrom("*"), std::make_pair(QString("k.ID_KRAJ, k.KOD, k.NAZWA"), QString("KRAJ k")));
}

TEST(joinMakerTest, RootConditionPlacement)
{
    // With an inner join the root's condition filters the same rows in ON as in WHERE, so it goes
    // into ON and JoinWhere() stays empty.
    TTree inner(jtInner);
    inner.Kraj->TableWhere = "k.ID_KRAJ > 1";
    EXPECT_EQ(inner.SelectFrom("m.NAZWA").second,
              "KRAJ k INNER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) and k.ID_KRAJ > 1 ");
    EXPECT_EQ(inner.Maker.JoinWhere(), "");

    // Without a join there is no ON clause to carry the condition, so it comes out through
    // JoinWhere().
    TTree alone;
    alone.Kraj->TableWhere = "k.ID_KRAJ > 1";
    EXPECT_EQ(alone.SelectFrom("&").second, "KRAJ k");
    EXPECT_EQ(alone.Maker.JoinWhere(), "k.ID_KRAJ > 1");
    alone.Kraj->TableWhere.clear();
    alone.SelectFrom("&");
    EXPECT_EQ(alone.Maker.JoinWhere(), "") << "a condition once cleared does not linger";

    // In an outer join's ON clause the condition would not filter the countries.
    TTree outer;
    outer.Kraj->TableWhere = "k.ID_KRAJ > 1";
    EXPECT_EQ(outer.SelectFrom("m.NAZWA").second, "KRAJ k LEFT OUTER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) ");
    EXPECT_EQ(outer.Maker.JoinWhere(), "k.ID_KRAJ > 1");
}

TEST(joinMakerTest, JoinConditionsAndOrder)
{
    TTree tree(jtLeftOuter, true);
    tree.Miasto->TableWhere = "m.LUDNOSC > 0";
    // Setting this condition turns the left join into an inner one, and setting it empty below
    // restores the left join. In ON it follows TableWhere.
    tree.Miasto->SetTableWhereDefAnal("m.CENA > 0");
    EXPECT_EQ(tree.Miasto->JoinType, jtInner);
    // This text replaces the condition built from the column pair and gets no added parentheses.
    // Selecting only u.NAZWA still brings in MIASTO, because ULICA hangs below it.
    tree.Ulica->ExtJoinCondition = "u.ID_MIASTO = m.ID_MIASTO";
    EXPECT_EQ(tree.SelectFrom("u.NAZWA").second,
              "KRAJ k INNER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) and m.LUDNOSC > 0 and m.CENA > 0  "
              "INNER JOIN ULICA u ON u.ID_MIASTO = m.ID_MIASTO ");
    tree.Miasto->SetTableWhereDefAnal("");
    EXPECT_EQ(tree.Miasto->JoinType, jtLeftOuter);

    // The nested form joins ULICA to MIASTO before the outer join to KRAJ, so a country without a
    // city keeps its row; in a flat chain the later inner join would drop it. Here ON comes from
    // the column pair although ExtJoinCondition is still set, and an owner column that already has
    // its prefix is used as it is.
    tree.Maker.FlatFrom = false;
    tree.Miasto->TableWhere.clear();
    tree.Ulica->OwnerJoinColumn = "m.ID_MIASTO";
    EXPECT_EQ(tree.SelectFrom("u.NAZWA").second,
              "(KRAJ k LEFT OUTER JOIN (MIASTO m INNER JOIN ULICA u ON (m.ID_MIASTO = u.ID_MIASTO) ) "
              "ON (k.ID_KRAJ = m.ID_KRAJ) )");
}

TEST(joinMakerTest, InnerJoinsGoBeforeOuterOnes)
{
    TTree tree(jtLeftOuter);
    TJoinTable* inner = tree.Kraj->JoinedTables().AddTable(
        std::make_unique<TJoinTable>(DefIds().Miasto, "Stolica", "s", "NAZWA>STOLICA", "ID_KRAJ", "ID_KRAJ", jtInner));
    // No column of s is selected, so this flag keeps the join. The node was added after m yet
    // comes first, and its ON clause takes the root's condition.
    inner->TableRequired = true;
    tree.Kraj->TableWhere = "k.KOD <> ''";
    EXPECT_EQ(tree.SelectFrom("m.NAZWA").second,
              "KRAJ k INNER JOIN MIASTO s ON (k.ID_KRAJ = s.ID_KRAJ) and k.KOD <> '' "
              " LEFT OUTER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) ");
}

TEST(joinMakerTest, CustomNodeBringsItsOwnFrom)
{
    TTree tree;
    // The join text of a custom node goes into FROM word for word, with no ON clause built from
    // join columns.
    TJoinTable* custom = tree.Kraj->JoinedTables().AddTable(TJoinTable::CreateCustom(
        DefIds().Ulica, "Ulica", "u", "NAZWA>ULICA", "LEFT JOIN ULICA u ON u.ID_MIASTO = k.ID_KRAJ"));
    EXPECT_EQ(custom->JoinType, jtCustom);
    EXPECT_EQ(tree.SelectFrom("u.NAZWA"), std::make_pair(QString("u.NAZWA as ULICA"),
                                                         QString("KRAJ k LEFT JOIN ULICA u ON u.ID_MIASTO = k.ID_KRAJ")));
}

TEST(joinMakerTest, CoalesceColumns)
{
    TTree tree;
    // The same pair goes in twice: COALESCE then lists m.NAZWA twice, while the name lists on both
    // nodes hold NAZWA once.
    tree.Kraj->CoalesceColumns.AddCoalColumn("NAZWA", tree.Miasto, "NAZWA");
    tree.Kraj->CoalesceColumns.AddCoalColumn("NAZWA", tree.Miasto, "NAZWA");
    EXPECT_EQ(tree.Kraj->CoalesceFirstColumns, "NAZWA");
    EXPECT_EQ(tree.Miasto->CoalesceColumnsUsed, "NAZWA");
    EXPECT_FALSE(tree.Miasto->CoalesceUsed);
    // No city column is selected under &, but the merged NAZWA reads m.NAZWA and so brings the
    // join in. Building the SQL is also what sets CoalesceUsed.
    EXPECT_EQ(tree.SelectFrom("&"),
              std::make_pair(QString("k.ID_KRAJ, k.KOD, COALESCE (k.NAZWA, m.NAZWA, m.NAZWA) as NAZWA"),
                             QString("KRAJ k LEFT OUTER JOIN MIASTO m ON (k.ID_KRAJ = m.ID_KRAJ) ")));
    EXPECT_TRUE(tree.Miasto->CoalesceUsed);
    EXPECT_EQ(tree.SelectFrom("*").first,
              "k.ID_KRAJ, k.KOD, COALESCE (k.NAZWA, m.NAZWA, m.NAZWA) as NAZWA, m.CENA as CENA_M, m.LUDNOSC")
        << "a merged column is not selected on its own";
    EXPECT_EQ(tree.Miasto->GetVisibleColumns(false), "m.CENA>Cena;m.LUDNOSC>LUDNOSC");
}

TEST(joinMakerTest, DetailVariant)
{
    TTree tree;
    // The extra column is kept apart: the count stays at 3 until the detail variant is on, and is
    // then 3 + 1 = 4.
    tree.Miasto->SetAdditionalColumnsForDetails("ID_MIASTO>>Id miasta");
    EXPECT_EQ(tree.Miasto->Columns().Count(), 3);
    tree.Maker.IsDetails = true;
    EXPECT_TRUE(tree.Maker.MasterJoinTable()->UseAdditionalColumnsForDetails());
    EXPECT_TRUE(tree.Miasto->UseAdditionalColumnsForDetails());
    EXPECT_EQ(tree.Miasto->Columns().Count(), 4);
    // One new column plus the extra one makes 2, with the extra one at index 1.
    tree.Miasto->ReCreateJoinTableColumns("NAZWA");
    EXPECT_EQ(tree.Miasto->Columns().Count(), 2);
    EXPECT_EQ(tree.Miasto->Columns().GetColumn(1)->DisplayLabel, "Id miasta");
    tree.Maker.IsDetails = false;
    tree.Maker.MasterJoinTable();
    EXPECT_EQ(tree.Miasto->Columns().Count(), 0) << "in the detail variant new columns go to the detail list only";
}

TEST(joinMakerTest, NamesAndLookups)
{
    TTree tree(jtLeftOuter, true);
    tree.Kraj->ReqiredColumns = "KOD";
    tree.Ulica->ReqiredColumns = "NAZWA";
    EXPECT_EQ(tree.Maker.GetTableNames(), "KRAJ:Kraj:k;MIASTO:Miasto:m;ULICA:Ulica:u");
    EXPECT_EQ(tree.Kraj->FindJoinTable("U"), tree.Ulica);
    EXPECT_EQ(tree.Kraj->FindJoinTable("x"), nullptr);
    EXPECT_EQ(tree.Miasto->GetAsFieldName("NAZWA"), "MIASTO_NAZWA");
    EXPECT_EQ(tree.Miasto->GetAsFieldName("BRAK"), "");
    EXPECT_EQ(tree.Maker.GetReqiredColumns(), "k.KOD;u.NAZWA");
    // Disabling the node takes its column out of the required list, but SelectedToFields() and
    // AllColumns() below still include it.
    tree.Ulica->Enabled = false;
    EXPECT_EQ(tree.Maker.GetReqiredColumns(), "k.KOD");
    EXPECT_TRUE(tree.Maker.AlwaysDisplay("k.KOD"));
    EXPECT_FALSE(tree.Maker.AlwaysDisplay("k.NAZWA"));
    EXPECT_TRUE(tree.Maker.ColumnInMasterTable("K.NAZWA"));
    EXPECT_FALSE(tree.Maker.ColumnInMasterTable("k.ID_KRAJ")) << "not visible";
    EXPECT_FALSE(tree.Maker.ColumnInMasterTable("m.NAZWA"));
    EXPECT_EQ(tree.Maker.SelectedToFields("k.KOD;m.NAZWA;m.BRAK;u.NAZWA"), "KOD;MIASTO_NAZWA;ULICA");
    EXPECT_TRUE(tree.Miasto->GetJestOuter());
    EXPECT_FALSE(tree.Ulica->GetJestOuter());

    tree.Maker.UzywajNazwytabeli = true;
    // The invisible ID_KRAJ is left out. The last caption stays plain Ulica, as the label already
    // equals the table's caption.
    EXPECT_EQ(tree.Maker.AllColumns(), "k.KOD>Kraj - Kod;k.NAZWA>Kraj - Nazwa kraju;m.NAZWA>Miasto - Nazwa miasta;"
                                       "m.CENA>Miasto - Cena;m.LUDNOSC>Miasto - LUDNOSC;u.NAZWA>Ulica");

    std::vector<QString> visited;
    tree.Kraj->EnumJoinTables([&](TJoinTable* t) { visited.push_back(t->TablePrefix); });
    EXPECT_EQ(visited, (std::vector<QString>{"k", "m", "u"}));
}

TEST(joinMakerTest, CorrectSelectedColumns)
{
    TTree tree;
    auto list = [](int n) {
        QStringList items;
        for (int i = 0; i < n; ++i)
            items << QStringLiteral("k.C%1").arg(i);
        return items.join(u';');
    };
    EXPECT_EQ(tree.Maker.GetCorrectSelectedColumns(list(100)), list(100));
    // One hundred entries pass and 101 fall back to &. Names such as k.C0 are in no definition, so
    // only the number of entries decides here.
    EXPECT_EQ(tree.Maker.GetCorrectSelectedColumns(list(101)), "&");
    EXPECT_EQ(tree.Maker.GetCorrectSelectedColumns("&"), "&");
    EXPECT_EQ(tree.Maker.GetCorrectSelectedColumns("*"), "*");
    // Now * stands for 3 + 100 columns of KRAJ and 3 of MIASTO, 106 in all, which is over the
    // limit.
    for (int i = 0; i < 100; ++i)
        tree.Kraj->AddColumnStr("KOD>K" + QString::number(i));
    EXPECT_EQ(tree.Maker.GetCorrectSelectedColumns("*"), "&");
}

TEST(joinMakerTest, OrderThatCannotBeServedIsCleared)
{
    struct TCase {
        const char* Selection;
        const char* OrderBy;
        bool Kept;
    };
    // One column that cannot be served clears the whole order, as m.NAZWA does under &. There
    // m.ID_MIASTO is kept because the loop makes it a required column. Prefix case and a space
    // after the comma do not matter, and a kept order stays exactly as written.
    const TCase cases[] = {
        {"*", "m.NAZWA", true},
        {"", "m.NAZWA", true},
        {"&", "k.NAZWA, K.KOD", true},
        {"&", "k.NAZWA,m.NAZWA", false},
        {"&", "k.NAZWA,m.ID_MIASTO", true},
        {"k.KOD;m.NAZWA", "M.NAZWA,k.KOD", true},
        {"k.KOD;m.NAZWA", "k.NAZWA", false},
    };
    for (const TCase& c : cases) {
        TTree tree;
        tree.Miasto->ReqiredColumns = "ID_MIASTO";
        TvhQuery query;
        query.SetSqlOrderBy(c.OrderBy);
        tree.Maker.PrepareQuery(c.Selection, query, false, false, QString());
        EXPECT_EQ(query.SqlOrderBy(), c.Kept ? QString(c.OrderBy) : QString()) << c.Selection << " " << c.OrderBy;
    }
}

class joinMakerDbTest : public ::testing::Test {
protected:
    // Country 2 has no name and can only get one from its city, and country 3 has no city.
    joinMakerDbTest()
        : FFile(QStringLiteral(R"(
CREATE TABLE KRAJ (ID_KRAJ INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(10), NAZWA VARCHAR(40));
CREATE TABLE MIASTO (ID_MIASTO INTEGER NOT NULL PRIMARY KEY, ID_KRAJ INTEGER, NAZWA VARCHAR(40),
  CENA NUMERIC(18,4), LUDNOSC INTEGER);
INSERT INTO KRAJ VALUES (1, 'PL', 'Polska');
INSERT INTO KRAJ VALUES (2, 'DE', NULL);
INSERT INTO KRAJ VALUES (3, 'CZ', 'Czechy');
INSERT INTO MIASTO VALUES (10, 1, 'Łódź', 12.5, 600);
INSERT INTO MIASTO VALUES (20, 2, 'Berlin', 3, 3500);
GRANT ALL ON KRAJ TO PUBLIC;
GRANT ALL ON MIASTO TO PUBLIC;
)"))
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        GlobalFirmaDatabase = &FDb;
        GlobalFirmaTransaction = &FTr;
    }
    ~joinMakerDbTest() override
    {
        GlobalFirmaDatabase = nullptr;
        GlobalFirmaTransaction = nullptr;
    }

    // The file is declared first, so it is there before the connection opens and is destroyed
    // after the transaction and the connection.
    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
};

TEST_F(joinMakerDbTest, PreparedQueryRunsOnTheServer)
{
    TTree tree;
    tree.Kraj->CoalesceColumns.AddCoalColumn("NAZWA", tree.Miasto, "NAZWA");
    // The condition leaves out country 3. PL has its own name, DE has NULL and takes Berlin from
    // its city, and the order on the key puts PL first.
    tree.Kraj->TableWhere = "k.ID_KRAJ < 3";
    tree.Maker.DistinctQuery = true;
    TvhQuery query;
    query.SetSqlOrderBy("k.ID_KRAJ");
    tree.Maker.PrepareQuery("&", query, false, false, QString());
    ASSERT_TRUE(query.vhOpen(QString()));
    EXPECT_EQ(query.SqlOrderBy(), "k.ID_KRAJ");
    std::vector<std::pair<QString, QString>> rows;
    for (query.First(); !query.Eof(); query.Next())
        rows.emplace_back(query.FieldByName("KOD")->AsString(), query.FieldByName("NAZWA")->AsString());
    EXPECT_EQ(rows, (std::vector<std::pair<QString, QString>>{{"PL", "Polska"}, {"DE", "Berlin"}}));

    tree.Maker.PrepareQuery("k.KOD;m.CENA", query, false, false, QString());
    ASSERT_TRUE(query.vhOpen(QString()));
    EXPECT_EQ(query.SqlOrderBy(), "") << "the root's key is not selected";
    QStringList ceny;
    for (query.First(); !query.Eof(); query.Next())
        ceny << query.FieldByName("KOD")->AsString() + '=' + query.FieldByName("CENA_M")->AsString();
    // With the order cleared the server may return the rows in any sequence, so they are sorted
    // before comparing.
    ceny.sort();
    // The NUMERIC(18,4) values come out without trailing zeros and with a decimal comma: 12.5
    // reads 12,5.
    EXPECT_EQ(ceny, (QStringList{"DE=3", "PL=12,5"}));
}
