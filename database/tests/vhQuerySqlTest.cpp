/*
 * Pins the exact SQL text that vhQuery and vhUpdateSQL build from statement parts and
 * semicolon-separated column lists. The functions get plain values and no database is opened.
 * Lines are compared literally, so a changed space, bracket or empty line fails here even when the
 * SQL would mean the same.
 */
#include "database/vhQuery.h"
#include "database/vhUpdateSQL.h"

#include <gtest/gtest.h>

TEST(vhQuerySqlTest, StatementFromParts)
{
    struct TCase {
        const char* Name;
        TvhSqlParts Parts;
        QStringList Lines;
    };
    // Starts from SELECT * FROM KRAJ and lets the callback add what a case needs; the last case
    // goes without it to leave both parts empty.
    auto parts = [](auto fill) {
        TvhSqlParts p;
        p.Select = QStringLiteral("*");
        p.From = QStringLiteral("KRAJ");
        fill(p);
        return p;
    };
    const TCase cases[] = {
        {"plain", parts([](TvhSqlParts&) {}), {"SELECT *", "FROM KRAJ"}},
        {"user only", parts([](TvhSqlParts& p) { p.WhereUser = "A = 1"; }), {"SELECT *", "FROM KRAJ", "WHERE", "(A = 1)"}},
        {"prog and filter", parts([](TvhSqlParts& p) { p.WhereProg = "A = 1"; p.WhereFilter = "B = 2"; }),
         {"SELECT *", "FROM KRAJ", "WHERE", "(A = 1)", " and (B = 2)"}},
        {"all eight in order", parts([](TvhSqlParts& p) {
             // Assigned in reverse, so the expected (1) to (8) can come only from the builder's
             // own order.
             p.WhereUser = "8"; p.WhereFilter = "7"; p.WhereProgColActive = "6"; p.WhereJoinMaker = "5";
             p.WhereMscWystDok = "4"; p.WhereProg3 = "3"; p.WhereProg2 = "2"; p.WhereProg = "1";
         }),
         {"SELECT *", "FROM KRAJ", "WHERE", "(1)", " and (2)", " and (3)", " and (4)", " and (5)", " and (6)", " and (7)",
          " and (8)"}},
        {"order with type", parts([](TvhSqlParts& p) { p.OrderBy = "NAZWA,KOD"; p.OrderType = "DESC"; }),
         {"SELECT *", "FROM KRAJ", "ORDER BY NAZWA DESC, KOD DESC"}},
        {"order without type", parts([](TvhSqlParts& p) { p.OrderBy = "A,B"; }), {"SELECT *", "FROM KRAJ", "ORDER BY A , B "}},
        {"distinct, group, plan", parts([](TvhSqlParts& p) {
             // The plan goes between GROUP BY and ORDER BY, and the empty order type still leaves
             // a space after KOD.
             p.Distinct = true; p.Select = "KOD"; p.GroupBy = "KOD"; p.Plan = "(KRAJ NATURAL)"; p.OrderBy = "KOD";
         }),
         {"SELECT DISTINCT KOD", "FROM KRAJ", "GROUP BY KOD", "PLAN (KRAJ NATURAL)", "ORDER BY KOD "}},
        {"empty select and from keep their keywords", TvhSqlParts(), {"SELECT ", "FROM "}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(vhQuery::BuildSqlLines(c.Parts), c.Lines) << c.Name;
}

TEST(vhQuerySqlTest, OneLineText)
{
    // CRLF and a lone CR each become one space, while a lone LF stays.
    EXPECT_EQ(vhQuery::OneLineText(QStringLiteral("SELECT *\r\nFROM T\rWHERE\n(A)")), QStringLiteral("SELECT * FROM T WHERE\n(A)"));
}

TEST(vhQuerySqlTest, InsertFromSelect)
{
    // The third argument replaces the source of a column by name: ID comes from the generator,
    // NAZWA is copied.
    EXPECT_EQ(vhQuery::SqlInsertFromSelect("T", "ID;NAZWA", "ID:GEN_ID(GEN_T,1)", QString()),
              QStringLiteral("INSERT INTO T (ID,NAZWA) SELECT GEN_ID(GEN_T,1),NAZWA FROM T"));
    // Column names match regardless of case, text after the second colon is dropped, and BRAK,
    // absent from the column list, is ignored.
    EXPECT_EQ(vhQuery::SqlInsertFromSelect("T", "ID;NAZWA", "nazwa:'x':ignored;BRAK:1", "ID = 5"),
              QStringLiteral("INSERT INTO T (ID,NAZWA) SELECT ID,'x' FROM T WHERE ID = 5"));
    EXPECT_EQ(vhQuery::SqlInsertFromSelect("T", "ID;NAZWA", "BRAK:1", QString()),
              QStringLiteral("INSERT INTO T (ID,NAZWA) SELECT ID,NAZWA FROM T"));
}

TEST(vhQuerySqlTest, NullUpdatableRefresh)
{
    TvhSqlParts parts;
    parts.Select = "K.*";
    parts.From = "KRAJ K";
    // With true the id 77 is written into the text; with false, as below, the key stays a
    // parameter. Parts without conditions leave the last line empty.
    EXPECT_EQ(vhQuery::NullUpdateRefreshLines(parts, "ID_KRAJ", "K", true, 77),
              (QStringList{"SELECT K.*", "FROM KRAJ K", "WHERE (K.ID_KRAJ = 77)", ""}));
    parts.WhereProg = "A = 1";
    parts.WhereUser = "B = 2";
    // Aliases pair with key columns by position, and the user's condition precedes the program's,
    // the reverse of BuildSqlLines.
    EXPECT_EQ(vhQuery::NullUpdateRefreshLines(parts, "ID_A;ID_B", "X;Y", false, 0),
              (QStringList{"SELECT K.*", "FROM KRAJ K", "WHERE (X.ID_A = :ID_A) and (Y.ID_B = :ID_B)", "AND (B = 2 AND A = 1)"}));
    // An empty alias drops the dot as well.
    EXPECT_EQ(vhQuery::NullUpdateRefreshLines(parts, "ID_KRAJ", "", false, 0)[2], QStringLiteral("WHERE (ID_KRAJ = :ID_KRAJ)"));
}

TEST(vhQuerySqlTest, ModificationStatements)
{
    EXPECT_EQ(vhUpdateSQL::InsertLines("KRAJ", "ID_KRAJ;NAZWA"),
              (QStringList{"INSERT INTO KRAJ", "(ID_KRAJ, NAZWA)", "VALUES (:ID_KRAJ, :NAZWA)"}));
    // The key itself is among the columns set, so the row is looked up by its OLD_ value.
    EXPECT_EQ(vhUpdateSQL::UpdateLines("KRAJ", "ID_KRAJ", "ID_KRAJ;NAZWA"),
              (QStringList{"UPDATE KRAJ", "SET ID_KRAJ = :ID_KRAJ, NAZWA = :NAZWA", "WHERE (ID_KRAJ = :OLD_ID_KRAJ)"}));
    EXPECT_EQ(vhUpdateSQL::DeleteLines("KRAJ", "ID_KRAJ"), (QStringList{"DELETE FROM KRAJ", "WHERE (ID_KRAJ = :OLD_ID_KRAJ)"}));
    // A refresh looks for the current key value, not the OLD_ one.
    EXPECT_EQ(vhUpdateSQL::RefreshLine("T", "A;B", "*"), QStringLiteral("SELECT * FROM T WHERE (A = :A) and (B = :B)"));
}
