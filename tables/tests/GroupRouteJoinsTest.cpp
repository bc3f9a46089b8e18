/*
 * Checks how dictionaries of group kinds and routes are turned into extra joins under a contractor
 * or goods card query. A test selects the dictionary rows, lets AddJoinTable hang nodes on a root
 * TJoinTable, compares the node tree as text through JoinNodes, and then passes the root to Rows,
 * which builds and runs the real SQL. The tree has to be inspected first, because Rows takes the
 * root over. The suite setup commits the data once and the tests only read it, so they do not
 * depend on their order.
 */
#include "tables/generated/Registry.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/JoinNodes.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/joinMaker.h"
#include "database/vhFields.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using tablestest::FailureOf;
using tablestest::SelectFields;

// Contractors 1 Alfa and 2 Beta: both in group PN of kind 1, Beta also in HD of kind 2; Alfa on route 1.
// Goods cards K1 and K2: only K1 in a group (CZ of kind 1).
class GroupRouteJoinsTest : public tablestest::TCompanyWritingTest {
protected:
    // The data leaves gaps on purpose for the joins to show: Alfa has no group of kind 2, K2 has
    // no group at all, Beta is on no route and route 2 has no contractor. The name of route 1
    // contains a semicolon, the character that separates column names in the lists given to
    // TJoinTable.
    static void SetUpTestSuite()
    {
        TCompanyWritingTest::SetUpTestSuite();
        for (const char* sql : {
                 "INSERT INTO KONTRAH (ID_KONTRAH, NAZWASKR) VALUES (1, 'Alfa')",
                 "INSERT INTO KONTRAH (ID_KONTRAH, NAZWASKR) VALUES (2, 'Beta')",
                 "INSERT INTO RODZGRUPKTR (ID_RODZGRUPKTR, NAZWARODZAJU) VALUES (1, 'Region')",
                 "INSERT INTO RODZGRUPKTR (ID_RODZGRUPKTR, NAZWARODZAJU) VALUES (2, 'Branża')",
                 "INSERT INTO GRUPAKONTRAH (ID_GRUPAKONTRAH, ID_RODZGRUPKTR, KODZLOZONY, NAZWAZLOZONA) "
                 "VALUES (10, 1, 'PN', 'Północ')",
                 "INSERT INTO GRUPAKONTRAH (ID_GRUPAKONTRAH, ID_RODZGRUPKTR, KODZLOZONY, NAZWAZLOZONA) "
                 "VALUES (20, 2, 'HD', 'Handel')",
                 "INSERT INTO WYSTGRKTR (ID_GRUPAKONTRAH, ID_KONTRAH, ID_RODZGRUPKTR) VALUES (10, 1, 1)",
                 "INSERT INTO WYSTGRKTR (ID_GRUPAKONTRAH, ID_KONTRAH, ID_RODZGRUPKTR) VALUES (10, 2, 1)",
                 "INSERT INTO WYSTGRKTR (ID_GRUPAKONTRAH, ID_KONTRAH, ID_RODZGRUPKTR) VALUES (20, 2, 2)",
                 "INSERT INTO KARTOTEKA (ID_KARTOTEKA, INDEKS) VALUES (1, 'K1')",
                 "INSERT INTO KARTOTEKA (ID_KARTOTEKA, INDEKS) VALUES (2, 'K2')",
                 "INSERT INTO RODZGRUPKART (ID_RODZGRUPKART, NAZWARODZAJU) VALUES (1, 'Kolor')",
                 "INSERT INTO GRUPAKART (ID_GRUPAKART, ID_RODZGRUPKART, KODZLOZONY, NAZWAZLOZONA) "
                 "VALUES (5, 1, 'CZ', 'Czerwony')",
                 "INSERT INTO WYSTGRKART (ID_GRUPAKART, ID_KARTOTEKA, ID_RODZGRUPKART) VALUES (5, 1, 1)",
                 "INSERT INTO TRASY (ID_TRASY, NAZWA) VALUES (1, 'A;B')",
                 "INSERT INTO TRASY (ID_TRASY, NAZWA) VALUES (2, 'Miasto')",
                 "INSERT INTO WYSTKTRWTRASIE (ID_KONTRAH, ID_TRASY) VALUES (1, 1)",
             })
            Exec(QString::fromUtf8(sql));
    }

    // Builds a new root for one test, since AddJoinTable changes it and Rows consumes it. The
    // alias K is the one the order clauses of the tests refer to.
    static std::unique_ptr<TJoinTable> Kontrahent()
    {
        return std::make_unique<TJoinTable>(tables::DefId_T_KONTRAH, QStringLiteral("Kontrahent"),
                                            QStringLiteral("K"), QStringLiteral("ID_KONTRAH;NAZWASKR"), QString(),
                                            QString(), jtMaster);
    }

    // The rows of the joined query: the given columns of each row, "-" for null, ordered by the first.
    static QStringList Rows(std::unique_ptr<TJoinTable> root, const QStringList& columns, const QString& order)
    {
        TJoinMaker maker;
        // From here the maker owns the tree, so the caller's pointer is empty after the call.
        maker.SetMasterJoinTable(std::move(root));
        TvhQuery query;
        // The order is set before PrepareQuery writes the SQL; without it the expected row lists
        // would depend on the order the server happens to return.
        query.SetSqlOrderBy(order);
        maker.PrepareQuery(QStringLiteral("*"), query, false, false, QString());
        EXPECT_TRUE(query.vhOpen(QString())) << query.TextSQL().toStdString();
        QStringList rows;
        for (query.First(); !query.Eof(); query.Next()) {
            QStringList values;
            for (const QString& column : columns) {
                TField* field = query.FieldByName(column);
                values << (field->IsNull() ? QStringLiteral("-") : field->AsString());
            }
            rows << values.join(u' ');
        }
        return rows;
    }
};

// The kind's id ends up in the aliases, the column names and the condition, so kind 2 gives WGO2,
// GKO2, GKKO2 and "WGO2.Id_RodzGrupKtr=2". The addition "O" goes into the aliases and column
// names, while " odb." only ends the labels.
TEST_F(GroupRouteJoinsTest, ContractorGroupKindsBecomeMembershipAndGroupNodes)
{
    TQRodzGrupKtr rodzaje;
    SelectFields(rodzaje, QString());
    // Fixes the order in which the nodes are added, which the expected list relies on.
    rodzaje.SetSqlOrderBy(QStringLiteral("ID_RODZGRUPKTR"));
    auto root = Kontrahent();
    rodzaje.AddJoinTable(root.get(), QStringLiteral(" odb."), QStringLiteral("O"));
    EXPECT_EQ(tablestest::JoinNodes(*root),
              QStringList({
                  "WGO1 Grupa WYSTGRKTR Id_Kontrah=Id_Kontrah 2 [] (WGO1.Id_RodzGrupKtr=1)",
                  "GKO1 Grupa GRUPAKONTRAH Id_grupaKontrah=Id_grupaKontrah 2 "
                  "[KodZlozony>GKKO1>Region-Kod odb.;NazwaZlozona>GKNO1>Region-Nazwa odb.] ",
                  "WGO2 Grupa WYSTGRKTR Id_Kontrah=Id_Kontrah 2 [] (WGO2.Id_RodzGrupKtr=2)",
                  "GKO2 Grupa GRUPAKONTRAH Id_grupaKontrah=Id_grupaKontrah 2 "
                  "[KodZlozony>GKKO2>Branża-Kod odb.;NazwaZlozona>GKNO2>Branża-Nazwa odb.] ",
              }));
    // The test never opens the dictionary itself: AddJoinTable does, reads it to the end and
    // leaves it open there.
    EXPECT_TRUE(rodzaje.Active());
    EXPECT_TRUE(rodzaje.Eof());
    // Join kind 2 keeps a contractor without a matching group: Alfa has no group of kind 2, so
    // GKKO2 is null and printed as a dash, while Beta shows HD.
    EXPECT_EQ(Rows(std::move(root), {"NAZWASKR", "GKKO1", "GKNO1", "GKKO2"}, QStringLiteral("K.ID_KONTRAH")),
              QStringList({"Alfa PN Północ -", "Beta PN Północ HD"}));
}

// Goods cards use join kind 1 where contractors use 2. A card outside the group kind therefore
// drops out of the result: K1 is in group CZ and stays, K2 has no membership row and disappears.
TEST_F(GroupRouteJoinsTest, GoodsCardGroupKindsJoinInner)
{
    TQRodzGrupKart rodzaje;
    SelectFields(rodzaje, QString());
    auto root = std::make_unique<TJoinTable>(tables::DefId_T_KARTOTEKA, QStringLiteral("Kartoteka"),
                                             QStringLiteral("KA"), QStringLiteral("ID_KARTOTEKA;INDEKS"), QString(),
                                             QString(), jtMaster);
    rodzaje.AddJoinTable(root.get(), QString());
    EXPECT_EQ(tablestest::JoinNodes(*root), QStringList({
                                "WG1 Grupa WYSTGRKART Id_Kartoteka=Id_Kartoteka 1 [] (WG1.ID_RODZGRUPKART=1)",
                                "GK1 Grupa GRUPAKART Id_grupaKart=Id_grupaKart 1 "
                                "[KodZlozony>GKK1>Kolor-Kod;NazwaZlozona>GKN1>Kolor-Nazwa] ",
                            }));
    EXPECT_EQ(Rows(std::move(root), {"INDEKS", "GKK1", "GKN1"}, QStringLiteral("KA.ID_KARTOTEKA")),
              QStringList({"K1 CZ Czerwony"}));
}

// A route needs only one node, because the membership row itself is the answer: its JEST column is
// shown under the route's name. The label of route "A;B" loses the semicolon and becomes "AB".
TEST_F(GroupRouteJoinsTest, RoutesBecomeOneColumnEach)
{
    TQTrasy trasy;
    SelectFields(trasy, QString());
    trasy.SetSqlOrderBy(QStringLiteral("ID_TRASY"));
    auto root = Kontrahent();
    trasy.AddJoinTable(root.get());
    EXPECT_EQ(tablestest::JoinNodes(*root), QStringList({
                                "TR1 Trasy WYSTKTRWTRASIE Id_Kontrah=Id_Kontrah 2 [JEST>TR1>AB] (TR1.id_Trasy=1)",
                                "TR2 Trasy WYSTKTRWTRASIE Id_Kontrah=Id_Kontrah 2 [JEST>TR2>Miasto] (TR2.id_Trasy=2)",
                            }));
    // Alfa is on route 1 and reads 1 there. Nobody is on route 2, yet both contractors stay in the
    // result with a null in that column.
    EXPECT_EQ(Rows(std::move(root), {"NAZWASKR", "TR1", "TR2"}, QStringLiteral("K.ID_KONTRAH")),
              QStringList({"Alfa 1 -", "Beta - -"}));
}

TEST_F(GroupRouteJoinsTest, AnEmptyDictionaryAddsNothing)
{
    // The negative ids match no dictionary row. The calls are wrapped in lambdas because the three
    // AddJoinTable methods take different arguments.
    const std::function<void(TJoinTable&)> cases[] = {
        [](TJoinTable& root) {
            TQRodzGrupKtr rodzaje;
            SelectFields(rodzaje, QStringLiteral("ID_RODZGRUPKTR < 0"));
            rodzaje.AddJoinTable(&root, QString(), QString());
        },
        [](TJoinTable& root) {
            TQRodzGrupKart rodzaje;
            SelectFields(rodzaje, QStringLiteral("ID_RODZGRUPKART < 0"));
            rodzaje.AddJoinTable(&root, QString());
        },
        [](TJoinTable& root) {
            TQTrasy trasy;
            SelectFields(trasy, QStringLiteral("ID_TRASY < 0"));
            trasy.AddJoinTable(&root);
        },
    };
    for (const auto& add : cases) {
        auto root = Kontrahent();
        add(*root);
        // With no kinds or routes to add, the root must stay without children, so the query built
        // from it gains no join.
        EXPECT_EQ(root->JoinedTables().Count(), 0);
    }
}

// The addition becomes part of SQL aliases, so a dot, a space, a semicolon with a comment mark and
// a letter outside ASCII are all refused.
TEST_F(GroupRouteJoinsTest, AnAliasAdditionMustBeAPlainName)
{
    for (const char* bad : {"O.X", "O ", "O;--", "Ó"}) {
        SCOPED_TRACE(bad);
        auto root = Kontrahent();
        // No fields are selected for this dictionary; the exact message shows that the refusal
        // comes from the check of the addition and not from a failed query.
        TQRodzGrupKtr kontrahenci;
        EXPECT_EQ(FailureOf([&] { kontrahenci.AddJoinTable(root.get(), QString(), QString::fromUtf8(bad)); }),
                  QStringLiteral("Niedozwolony dodatek do aliasu tabeli: \"%1\".").arg(QString::fromUtf8(bad)));
        TQRodzGrupKart kartoteki;
        // Here the addition is the second argument, and only the fact that the call fails is
        // checked.
        EXPECT_FALSE(FailureOf([&] { kartoteki.AddJoinTable(root.get(), QString::fromUtf8(bad)); }).isEmpty());
        // Both refusals must come before a node is added, so a failed call leaves the tree as it
        // was.
        EXPECT_EQ(root->JoinedTables().Count(), 0);
    }
}

} // namespace
