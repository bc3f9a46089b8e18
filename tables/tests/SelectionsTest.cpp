/*
 * Inserts a few rows with known ids, runs the selection methods of three table classes and
 * compares the ids that come back. The rows go through Exec, which commits them, so they stay in
 * the database shared by the suite. The error test uses a separate, unconnected database, and the
 * settlement test checks the WHERE text and the messages instead of rows.
 */
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhSQL.h"
#include "foundation/messages/uKomunikatyQOR.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

class SelectionsTest : public tablestest::TCompanyWritingTest {
protected:
    // Rewinds first, so the query's current position does not matter, and leaves it at Eof. A
    // query without rows gives an empty list.
    static QStringList Column(TvhQuery& query, const QString& name)
    {
        QStringList values;
        for (query.First(); !query.Eof(); query.Next())
            values << query.FieldByName(name)->AsString();
        return values;
    }
};

// Only the fields that may carry a formula, by field number; a second form replaces the first.
TEST_F(SelectionsTest, FormFieldsOfOneForm)
{
    // Form 1 owns rows 1, 2 and 3. Row 3 drops out because its MOZNAWZOR is 0, and row 2 comes
    // before row 1 because its NRPOLA is 1 against 3. Form 3 has only a row with 0, so its list is
    // empty.
    const char* rows[] = {"1, 1, 3, 1", "2, 1, 1, 1", "3, 1, 2, 0", "4, 2, 5, 1", "5, 3, 1, 0"};
    for (const char* row : rows)
        Exec(QStringLiteral("INSERT INTO FORMPOLE (ID_FORMPOLE, ID_FORMSPIS, NRPOLA, MOZNAWZOR) VALUES (%1)")
                 .arg(QLatin1String(row)));
    TQFORMPOLE pola;
    struct TCase {
        int Formularz;
        QStringList Ids;
    } const cases[] = {{1, {"2", "1"}}, {2, {"4"}}, {3, {}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Formularz);
        ASSERT_TRUE(pola.SelectFormularz(c.Formularz));
        EXPECT_EQ(Column(pola, QStringLiteral("ID_FORMPOLE")), c.Ids);
    }
}

// A form that cannot be read still gives the arrow back before the error reaches the caller.
TEST_F(SelectionsTest, FormFieldsRestoreTheCursorAfterAnError)
{
    // Never connected, so the select has to fail when it opens.
    TvhDatabase rozlaczona;
    TvhTransaction transakcja;
    transakcja.SetDefaultDatabase(&rozlaczona);
    TQFORMPOLE pola;
    pola.SetDatabase(&rozlaczona);
    pola.SetTransaction(&transakcja);
    EXPECT_FALSE(tablestest::FailureOf([&] { pola.SelectFormularz(1); }).isEmpty());
    // Qt returns null here only when no override cursor is left on its stack.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(pola.Active());
}

// Formula texts starting with the number, compared on as many characters as the number has; the number
// is a value, never part of the statement.
TEST_F(SelectionsTest, FormulaLinksStartingWithAnAccountNumber)
{
    // '2010+3' belongs to the result for 201 because only the first three characters are compared.
    // The doubled quote in row 6 is SQL escaping, so the stored text is x'y.
    const char* rows[] = {"1, '201'", "2, '2010+3'", "3, '201-1'", "4, '20'", "5, '301'", "6, 'x''y'"};
    for (const char* row : rows)
        Exec(QStringLiteral("INSERT INTO FORMPOLEWZOR (ID_FORMPOLEWZOR, WZOR_STR) VALUES (%1)").arg(QLatin1String(row)));
    TQFORMPOLEWZOR wzory;
    struct TCase {
        const char* Nr;
        QStringList Ids;
    } const cases[] = {
        {"201", {"1", "2", "3"}}, {"201-1", {"3"}}, {"2", {"1", "2", "3", "4"}}, {"x'y", {"6"}}, {"' OR ''='", {}},
        {"4", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Nr);
        ASSERT_TRUE(wzory.SelectdoEdycji(QString::fromUtf8(c.Nr)));
        QStringList ids = Column(wzory, QStringLiteral("ID_FORMPOLEWZOR"));
        // Sorted because the row order is not part of this check.
        ids.sort();
        EXPECT_EQ(ids, c.Ids);
    }
}

TEST_F(SelectionsTest, SettlementConditionsByDocumentKind)
{
    QStringList shown;
    TMessageRedirect redirect{true, [&shown](const QString& text) { shown << text; }};
    // The global points at a local object, so it must be reset before the test returns. The loop
    // uses EXPECT, which does not return early as ASSERT would.
    MessageRedirect = &redirect;
    TQROZLICZENIE rozliczenia;
    struct TCase {
        std::function<void()> Select;
        const char* Where;
        bool Message;
    } const cases[] = {
        {[&] { rozliczenia.SelectDoEdycji(jdNagl, 12); }, "ID_NAGL=12", false},
        {[&] { rozliczenia.SelectDoEdycji(jdDokFK, 3); }, "ID_NAGL=12", true},
        {[&] { rozliczenia.SelectDoEdycji(jdKBIDok, 7); }, "ID_KBIDOK=7", false},
        {[&] { rozliczenia.SelectDoEdycjiPOZPK(9); }, "ID_POZPK=9", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where);
        shown.clear();
        c.Select();
        EXPECT_EQ(rozliczenia.SqlParts().WhereProg, QLatin1String(c.Where));
        EXPECT_EQ(shown, c.Message ? QStringList{QStringLiteral("Nie znany rodzaj dokumentu w SelektDoEdycji dla Rozliczenie.")}
                                   : QStringList{});
    }
    MessageRedirect = nullptr;
    // With columns and table added, opening shows that the database accepts the statement.
    rozliczenia.SetSqlSelect(QStringLiteral("*"));
    rozliczenia.SetSqlFrom(QStringLiteral("ROZLICZENIE"));
    EXPECT_TRUE(rozliczenia.vhOpen(QString()));
}

} // namespace
