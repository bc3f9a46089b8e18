/*
 * Checks the tables that BeforePrinting derives from a filled TPrintTable: one table for each
 * group key, or a sum table with one row for each value of the sum-by column. The helpers build
 * small source tables; the tests mark a column with AddGroupColumn or SetColumnSum, call
 * BeforePrinting and read the results from ListUnderObject. The column must be marked before that
 * call, and the derived tables are reached through the source's list, so the source has to stay
 * alive while they are examined. One check reads a column's multi-line total without deriving a
 * table.
 */
#include "print/tables/DerivedTables.h"
#include "print/tables/tests/TableTestSupport.h"

#include "platform/rtl/Exception.h"
#include "print/tables/PrintManyLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tabletest::TMessageLog;

// Answers the cell's text, or a marker text for a cell that is not a text object, so that a wrong
// cell type fails the comparison instead of crashing. Rows and columns count from 0, with Lp as
// column 0 in Grouped.
QString Text(TPrintTable* table, int row, int col)
{
    auto* text = dynamic_cast<TPrintTextObject*>(table->GetCell(row, col));
    return text ? text->GetText() : QStringLiteral("<none>");
}

// Lp, GRUPA (text), OPIS (text), KWOTA (amount).
std::unique_ptr<TPrintTable> Grouped(const QList<QPair<QString, int>>& rows)
{
    auto table = std::make_unique<TPrintTable>(8);
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("GRUPA"), QStringLiteral("Grupa"), paLeft);
    table->AddTextColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"), paLeft);
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    int n = 0;
    for (const auto& row : rows) {
        table->NewRow();
        table->AddText(row.first);
        // The descriptions w1, w2 and so on number the source rows, so a test can tell from a
        // derived cell which row it came from.
        table->AddText(QStringLiteral("w%1").arg(++n));
        table->AddCurr(Currency(row.second));
    }
    return table;
}

TEST(DerivedTables, GroupsComeInKeyOrderEachNumberedFromOne)
{
    // Rows w1 and w3 belong to B and w2 to A, so A comes first although B is met first, and B
    // keeps its rows in source order.
    auto table = Grouped({{"B", 1}, {"A", 2}, {"B", 3}});
    table->AddGroupColumn(table->ListaKolumn()->GetColumn(QStringLiteral("GRUPA")));
    table->BeforePrinting();
    // The source table is hidden, as its group tables stand in its place.
    EXPECT_FALSE(table->VisibleProgramer());
    TPrintObjectList* under = table->ListUnderObject();
    ASSERT_NE(under, nullptr);
    ASSERT_EQ(under->Count(), 2);
    auto* a = dynamic_cast<TPrintGroupTable*>(under->Items(0));
    auto* b = dynamic_cast<TPrintGroupTable*>(under->Items(1));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GroupString(), u"A");
    ASSERT_EQ(a->RowCount(), 1);
    EXPECT_EQ(Text(a, 0, 0), u"1");
    EXPECT_EQ(Text(a, 0, 2), u"w2");
    ASSERT_EQ(b->RowCount(), 2);
    EXPECT_EQ(Text(b, 0, 0), u"1");
    EXPECT_EQ(Text(b, 1, 0), u"2");
    EXPECT_EQ(Text(b, 0, 2), u"w1");
    EXPECT_EQ(Text(b, 1, 2), u"w3");
    EXPECT_EQ(static_cast<TPrintGroupColumn*>(b->TitleLineList().front()->Items(0))->GetText(), u"B");
    ASSERT_NE(b->ListUnderObject(), nullptr);
    EXPECT_NE(dynamic_cast<TPrintObjectSepare*>(b->ListUnderObject()->Items(0)), nullptr);
    // Clearing empties the list of derived tables, so a and b must not be used after it.
    table->ClearAfterAction();
    EXPECT_EQ(table->ListUnderObject()->Count(), 0);
}

// Each cell becomes its text and the number of columns it spans, as in "Dane/2". The cast is
// unchecked, so the line may hold TPrintGroupColumn items only.
QStringList LineTexts(TPrintObjectList* line)
{
    QStringList texts;
    for (int i = 0; i < line->Count(); ++i) {
        auto* cell = static_cast<TPrintGroupColumn*>(line->Items(i));
        texts << QStringLiteral("%1/%2").arg(cell->GetText()).arg(cell->ListColumn().size());
    }
    return texts;
}

// Lp and GRUPA under "Dane", OPIS and KWOTA under "Reszta", every column numbered in an under-column line.
std::unique_ptr<TPrintTable> GroupedWithHeader(bool aDescriptionInTitleLine)
{
    auto table = std::make_unique<TPrintTable>(8);
    table->SetSummation(stEveryPage);
    table->SetDescriptionGroupPrintTextObject(QStringLiteral("Grupa"));
    // The order of calls sets the spans: a column added later joins the group cell last added to
    // each line. Lp and GRUPA come under "Dane", OPIS and KWOTA under rest, while the single
    // under-column cell takes all four.
    TPrintObjectList* line = table->AddTitleLine();
    TPrintObjectList* under = table->AddTitleUnderColumnLine();
    line->Add(new TPrintGroupColumn(QStringLiteral("Dane"), 8, false, paCenter));
    under->Add(new TPrintGroupColumn(QString(), 8, false, paCenter));
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("GRUPA"), QStringLiteral("Grupa"), paLeft);
    auto* rest = new TPrintGroupColumn(QString(), 8, false, paCenter);
    line->Add(rest);
    table->AddTextColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"), paLeft);
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    if (aDescriptionInTitleLine)
        table->SetGroupPrintTextObject(rest);
    else
        table->SetGroupPrintTextObject(table->ListaKolumn()->GetColumn(QStringLiteral("OPIS")));
    for (const char* group : {"B", "A"}) {
        table->NewRow();
        table->AddText(QString::fromLatin1(group));
        table->AddText(QStringLiteral("opis"));
        table->AddCurr(Currency(1));
    }
    table->AddGroupColumn(table->ListaKolumn()->GetColumn(QStringLiteral("GRUPA")));
    return table;
}

TEST(DerivedTables, GroupTablesRepeatTheHeaderWithTheDescriptionInItsCell)
{
    // With the title-line cell chosen, group A shows "Grupa: A" there and OPIS keeps its title.
    // With the column chosen, the title-line cell stays empty and OPIS reads "Grupa: A".
    struct TCase {
        bool inTitleLine;
        QStringList titleLine;
        QString opisTitle;
        bool columnShowsDescription;
    } cases[] = {
        {true, {"Dane/2", "Grupa: A/2"}, "Opis", false},
        {false, {"Dane/2", "/2"}, "Grupa: A", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.inTitleLine);
        auto table = GroupedWithHeader(c.inTitleLine);
        table->BeforePrinting();
        ASSERT_EQ(table->ListUnderObject()->Count(), 2);
        auto* a = dynamic_cast<TPrintGroupTable*>(table->ListUnderObject()->Items(0));
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->TitleLineList().size(), 1u);
        EXPECT_EQ(LineTexts(a->TitleLineList().front().get()), c.titleLine);
        ASSERT_EQ(a->TitleLineUnderColumnList().size(), 1u);
        EXPECT_EQ(LineTexts(a->TitleLineUnderColumnList().front().get()), QStringList({"/4"}));
        TPrintColumn* opis = a->ListaKolumn()->GetColumn(QStringLiteral("OPIS"));
        EXPECT_EQ(opis->GetText(), c.opisTitle);
        // Compared with the copy's own column: the group table must point at its copy, not at the
        // source's column.
        EXPECT_EQ(a->GroupPrintTextObject() == opis, c.columnShowsDescription);
        EXPECT_EQ(opis->GroupColumn(), a->TitleLineList().front()->Items(1));
        EXPECT_TRUE(a->IsLpColumn(a->ListaKolumn()->Items(0)));
        // The summation is a separate object that belongs to the group table but takes over the
        // source's mode and size.
        EXPECT_NE(a->PrintTableSummation(), table->PrintTableSummation());
        EXPECT_EQ(a->PrintTableSummation()->PrintTable(), a);
        EXPECT_EQ(a->PrintTableSummation()->Summation(), stEveryPage);
        EXPECT_EQ(a->PrintTableSummation()->Size(), 8);
    }
}

TEST(DerivedTables, WithoutADescriptionCellTheGroupTableOpensWithADescriptionLine)
{
    auto table = GroupedWithHeader(true);
    // With no cell to hold it, the description gets a line of its own above the copied header,
    // spanning all 4 columns, and the title-line cell stays empty.
    table->SetGroupPrintTextObject(nullptr);
    table->BeforePrinting();
    auto* b = dynamic_cast<TPrintGroupTable*>(table->ListUnderObject()->Items(1));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->TitleLineList().size(), 2u);
    EXPECT_EQ(LineTexts(b->TitleLineList()[0].get()), QStringList({"Grupa: B/4"}));
    EXPECT_EQ(LineTexts(b->TitleLineList()[1].get()), QStringList({"Dane/2", "/2"}));
}

TEST(DerivedTables, GroupTablesKeepMultiLineCellsAndTheirTotals)
{
    TPrintTable table(8);
    table.AddTextColumn(QStringLiteral("GRUPA"), QStringLiteral("Grupa"), paLeft);
    table.AddCurrColumn(QStringLiteral("KWOTY"), QStringLiteral("Kwoty"));
    for (int r = 1; r <= 2; ++r) {
        table.NewRow();
        table.AddText(QStringLiteral("A"));
        TPrintManyLines* cell = table.AddManyLines();
        cell->AddCurr(Currency(r));
        cell->AddCurr(Currency(10 * r));
    }
    table.AddGroupColumn(table.ListaKolumn()->GetColumn(QStringLiteral("GRUPA")));
    table.BeforePrinting();
    auto* a = dynamic_cast<TPrintGroupTable*>(table.ListUnderObject()->Items(0));
    ASSERT_NE(a, nullptr);
    auto* copy = dynamic_cast<TPrintManyLines*>(a->GetCell(1, 1));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->LineCount(), 2);
    Currency value;
    ASSERT_TRUE(copy->LineValue(1, value));
    EXPECT_EQ(value, Currency(20));
    TPrintManyLines* total = a->ListaKolumn()->Items(1)->ColumnSumManyLines();
    ASSERT_NE(total, nullptr);
    ASSERT_TRUE(total->LineValue(0, value));
    EXPECT_EQ(value, Currency(3));
    ASSERT_TRUE(total->LineValue(1, value));
    EXPECT_EQ(value, Currency(30));
}

TEST(DerivedTables, SumByRowsFollowTheStoredValues)
{
    auto table = Grouped({{"Zamknięty", 10}, {"Otwarty", 1}, {"zamknięty", 5}, {"Anulowany", 7}});
    // Stored values come first, their texts second. Rows are ordered by the stored value padded to
    // six digits, so 2, 3 and 10 sort as 000002, 000003 and 000010; unpadded text would put 10
    // first.
    table->ListaKolumn()->GetColumn(QStringLiteral("GRUPA"))
        ->SetDataSet({QVariant(2), QVariant(10), QVariant(3)},
                     {QVariant(QStringLiteral("Zamknięty")), QVariant(QStringLiteral("Otwarty")),
                      QVariant(QStringLiteral("Anulowany"))});
    // NewRow(false) makes a row that the sums leave out: Otwarty stays 1 and not 1001.
    table->NewRow(false);
    table->AddText(QStringLiteral("Otwarty"));
    table->AddText(QStringLiteral("nie liczony"));
    table->AddCurr(Currency(1000));
    table->SetColumnSum(QStringLiteral("GRUPA"));
    table->BeforePrinting();
    ASSERT_NE(table->ListUnderObject(), nullptr);
    auto* sum = dynamic_cast<TPrintSumTable*>(table->ListUnderObject()->Items(0));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->TableName(), u"Suma");
    EXPECT_EQ(sum->ColumnOrder(), u"GRUPA;KWOTA");
    ASSERT_EQ(sum->RowCount(), 3);
    // The two spellings differ in case only and share one row, 10 + 5 = 15, named by the first one
    // met.
    EXPECT_EQ(Text(sum, 0, 0), u"Zamknięty");
    EXPECT_EQ(sum->Row(0)->GroupString(), u"000002");
    EXPECT_EQ(sum->GetCellValue(0, 1), Currency(15));
    EXPECT_EQ(Text(sum, 1, 0), u"Anulowany");
    EXPECT_EQ(Text(sum, 2, 0), u"Otwarty");
    EXPECT_EQ(sum->GetCellValue(2, 1), Currency(1));
    EXPECT_EQ(sum->ListaKolumn()->GetCurrColumn(QStringLiteral("KWOTA"))->ColumnSum(), Currency(23));
}

TEST(DerivedTables, OnlySummaryWithoutSumByColumnsIsExplained)
{
    // The log has to exist before BeforePrinting runs to catch its messages.
    TMessageLog log;
    auto table = Grouped({{"A", 1}});
    table->SetOnlySummation(true);
    table->BeforePrinting();
    EXPECT_TRUE(log.Contains(QStringLiteral("Drukuj tylko podsumowanie.")));
    EXPECT_TRUE(log.Contains(QStringLiteral("lub nie zaznaczono w ustawieniach zaawansowanych kolumn: Sumuj wg")));
    EXPECT_FALSE(table->VisibleProgramer());
    EXPECT_TRUE(table->ListUnderObject() == nullptr || table->ListUnderObject()->Count() == 0);
}

// The sum-by rows, their total and a column's multi-line total add wider than the range of amounts: a sum that
// passes the range on the way is exact, one beyond it is refused in Polish naming its column when it is used.
// A sum-by table totals its rows brought to two decimals from their exact amounts: halves of the last decimal
// round away from zero up to the end of the range.
TEST(DerivedTables, SumByTotalsRoundTheExactAmounts)
{
    // The amounts are text because 922337203685477.0350 has 19 significant digits, more than a
    // double can hold. The value ending in .5807 is the largest amount and rounds down, so its
    // total still fits; -0.0050 shows a half moving away from zero to -0.01.
    const struct {
        const char* Amount;
        const char* Total;
    } cases[] = {
        {"922337203685477.0350", "922337203685477.04"}, {"-922337203685477.0350", "-922337203685477.04"},
        {"922337203685477.0250", "922337203685477.03"}, {"922337203685477.5807", "922337203685477.58"},
        {"92233720368547.1150", "92233720368547.12"},   {"-0.0050", "-0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Amount);
        TPrintTable table(8);
        table.AddTextColumn(QStringLiteral("GRUPA"), QStringLiteral("Grupa"), paLeft);
        table.AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
        table.NewRow();
        table.AddText(QStringLiteral("A"));
        table.AddCurr(Currency::FromDecimalText(QString::fromLatin1(c.Amount)));
        table.SetColumnSum(QStringLiteral("GRUPA"));
        table.BeforePrinting();
        auto* sum = dynamic_cast<TPrintSumTable*>(table.ListUnderObject()->Items(0));
        ASSERT_NE(sum, nullptr);
        EXPECT_EQ(sum->ListaKolumn()->GetCurrColumn(QStringLiteral("KWOTA"))->ColumnSum().ToDecimalText().toStdString(),
                  c.Total);
    }
}

TEST(DerivedTables, SumsPassingTheRangeOnTheWayAreExact)
{
    // Two of these make 1800 trillion, past the limit of about 922 trillion, while one alone fits.
    const Currency big(int64_t(900'000'000'000'000));
    const auto sumBy = [&big](std::initializer_list<int> signs) {
        auto table = std::make_unique<TPrintTable>(8);
        table->AddTextColumn(QStringLiteral("GRUPA"), QStringLiteral("Grupa"), paLeft);
        table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
        for (int sign : signs) {
            table->NewRow();
            table->AddText(QStringLiteral("A"));
            table->AddCurr(sign > 0 ? big : -big);
        }
        table->SetColumnSum(QStringLiteral("GRUPA"));
        return table;
    };
    // The running sum goes 900, 1800, 900 trillion, so the middle step lies outside the range and
    // the end inside it.
    auto back = sumBy({1, 1, -1});
    back->BeforePrinting();
    auto* sum = dynamic_cast<TPrintSumTable*>(back->ListUnderObject()->Items(0));
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->GetCellValue(0, 1), big);
    EXPECT_EQ(sum->ListaKolumn()->GetCurrColumn(QStringLiteral("KWOTA"))->ColumnSum(), big);
    auto beyond = sumBy({1, 1});
    // The message is checked as well as the type, hence try and catch; it names the column by its
    // title Kwota, not by its name KWOTA.
    try {
        beyond->BeforePrinting();
        ADD_FAILURE() << "a sum-by row beyond the range was made";
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Suma kolumny \"Kwota\" przekracza zakres kwot"));
    }

    // Multi-line totals may pass the range while rows are added; the refusal comes from
    // SprawdzSume.
    for (bool comesBack : {true, false}) {
        TPrintTable table(8);
        TPrintCurrColumn* column = table.AddCurrColumn(QStringLiteral("KWOTY"), QStringLiteral("Kwoty"));
        // Both branches spell out the vector type because the conditional operator takes no bare
        // braced lists.
        for (int sign : comesBack ? std::vector<int>{1, 1, -1} : std::vector<int>{1, 1}) {
            table.NewRow();
            table.AddManyLines()->AddCurr(sign > 0 ? big : -big);
        }
        if (comesBack) {
            Currency value;
            ASSERT_TRUE(column->ColumnSumManyLines()->LineValue(0, value));
            EXPECT_EQ(value, big);
            EXPECT_NO_THROW(column->SprawdzSume());
        } else {
            EXPECT_THROW(column->SprawdzSume(), EOverflow);
        }
    }
}

} // namespace
