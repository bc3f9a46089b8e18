/*
 * Checks three small operations of table classes against rows in a real database: collecting the
 * ids of active price definitions, deciding whether a promotion allows price definitions, and
 * appending a group with its next id. The first two read rows committed through Exec. The last
 * writes through an editable query and reads the result back with a separate one.
 */
#include "tables/generated/trade-stock-bookkeeping.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalContainers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tablestest::SelectFields;

class SmallOperationsTest : public tablestest::TCompanyWritingTest {};

TEST_F(SmallOperationsTest, ActivePriceDefinitions)
{
    // Expected are ids 1 and 3: the 0 of row 2 and the NULL of row 4 both count as not active.
    for (const char* row : {"1, 1", "2, 0", "3, 1", "4, NULL"})
        Exec(QStringLiteral("INSERT INTO DEFCENY (ID_DEFCENY, AKTYWNY) VALUES (%1)").arg(QLatin1String(row)));
    TQDefCeny defCeny;
    SelectFields(defCeny, QString());
    // The list follows row order, so the positions checked below need a fixed sort.
    defCeny.SetSqlOrderBy(QStringLiteral("ID_DEFCENY"));
    ASSERT_TRUE(defCeny.vhOpen(QString()));
    const std::unique_ptr<Global::TIntList> aktywne = defCeny.GetFiltrActive();
    ASSERT_EQ(aktywne->Count(), 2);
    EXPECT_EQ(aktywne->GetValue(0), 1);
    EXPECT_EQ(aktywne->GetValue(1), 3);
}

TEST_F(SmallOperationsTest, PromotionAllowsPriceDefinitions)
{
    // Among these cases only NACOPROMOCJA 0 with TYPPROM 0 or 2 is allowed. TYPPROM 0 alone is not
    // enough, as row 4 shows with NACOPROMOCJA 1.
    struct TCase {
        int Id;
        int NaCoPromocja;
        int TypProm;
        bool Mozna;
    } const cases[] = {
        {1, 0, 0, true}, {2, 0, 2, true}, {3, 0, 3, false}, {4, 1, 0, false}, {5, 1, 3, false}, {6, 2, 1, false},
    };
    for (const TCase& c : cases)
        Exec(QStringLiteral("INSERT INTO PROMTOW (ID_PROMTOW, NACOPROMOCJA, TYPPROM) VALUES (%1, %2, %3)")
                 .arg(c.Id)
                 .arg(c.NaCoPromocja)
                 .arg(c.TypProm));
    TQPROMTOW promocje;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id);
        SelectFields(promocje, QStringLiteral("ID_PROMTOW = ") + QString::number(c.Id));
        ASSERT_TRUE(promocje.vhOpen(QString()));
        EXPECT_EQ(promocje.MoznaDefCeny(), c.Mozna);
        promocje.vhClose(QString());
    }
}

// The next-id append leaves the document format an empty text, which is saved as such; a plain append
// leaves it null.
TEST_F(SmallOperationsTest, AppendedGroupHasAnEmptyDocumentFormat)
{
    std::unique_ptr<TQGRUPAKS> grupy(TvhQuery::NewEditable<TQGRUPAKS>(nullptr, Tr.get(), true, true, false));
    // No row matches, so the query opens empty and serves only for appending.
    SelectFields(*grupy, QStringLiteral("1 = 0"));
    ASSERT_TRUE(grupy->vhOpen(QString()));
    ASSERT_TRUE(grupy->vhAppendNextRow(QString()));
    const int id = grupy->ID_GRUPAKS->AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_FALSE(grupy->FormatDok->IsNull());
    // An empty and a null QString compare equal in Qt, so the IsNull check above is what tells the
    // two states apart.
    EXPECT_EQ(grupy->FormatDok->AsString(), QString());
    ASSERT_TRUE(grupy->vhPost(QString()));
    ASSERT_TRUE(grupy->vhAppend(QString()));
    EXPECT_TRUE(grupy->FormatDok->IsNull());
    // Drops the second, unposted row, so the commit saves only the first.
    grupy->vhCancel(QString());
    ASSERT_TRUE(Tr->vhCommit(QString()));

    TvhQuery zapisane;
    // The condition itself asks for a non-null FORMATDOK, so finding a row proves that the empty
    // text reached the database as text and not as NULL.
    zapisane.SqlSet(QStringLiteral("FORMATDOK"), QStringLiteral("GRUPAKS"),
                    QStringLiteral("FORMATDOK IS NOT NULL AND ID_GRUPAKS = ") + QString::number(id));
    ASSERT_TRUE(zapisane.vhOpen(QString()));
    EXPECT_FALSE(zapisane.Eof());
}

} // namespace
