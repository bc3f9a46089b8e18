/*
 * Exercises a table in memory, without laying it out: columns are added first, rows are then
 * filled cell by cell, and the result is read back from cells, columns and the list of printed
 * columns. Most tests share a small fixture with an ordinal, a text and an amount column. They pin
 * down numbering, choice and order of columns, spanning cells, column totals and the stored
 * records of column properties. Columns have to be there before a row is started, since a row
 * offers only as many positions as there are columns.
 */
#include "print/tables/PrintTable.h"
#include "print/tables/tests/TableTestSupport.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

using tabletest::TMessageLog;

QString TextAt(TPrintTable& table, int row, int col)
{
    auto* text = dynamic_cast<TPrintTextObject*>(table.GetCell(row, col));
    return text ? text->GetText() : QStringLiteral("<none>");
}

QStringList Printed(TPrintTable& table)
{
    QStringList names;
    for (TPrintColumn* column : table.ListaKolumn()->PrintedList())
        names << column->ConstColumnName();
    return names;
}

// Lp, NAZWA (text), KWOTA (amount).
struct TThreeColumns {
    TThreeColumns() : Table(8)
    {
        Table.AddLpColumn();
        Table.AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
        Table.AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    }
    // Only two cells are added for three columns, because NewRow fills the ordinal cell itself.
    // The first argument of NewRow keeps the row's amounts in the column totals; the second leaves
    // the ordinal number out.
    void Row(const QString& name, Currency amount, bool noLp = false)
    {
        Table.NewRow(true, noLp);
        Table.AddText(name);
        Table.AddCurr(amount);
    }
    TPrintTable Table;
};

TEST(PrintTable, OrdinalNumbersSkipRowsWithoutThem)
{
    TThreeColumns t;
    t.Row(QStringLiteral("a"), Currency(1));
    t.Row(QStringLiteral("b"), Currency(2));
    t.Row(QStringLiteral("c"), Currency(3), true);
    // The row without a number does not use one up: it shows an empty text and the next row goes
    // on with 3, not 4.
    t.Row(QStringLiteral("d"), Currency(4));
    EXPECT_EQ(TextAt(t.Table, 0, 0), u"1");
    EXPECT_EQ(TextAt(t.Table, 1, 0), u"2");
    EXPECT_EQ(TextAt(t.Table, 2, 0), u"");
    EXPECT_EQ(TextAt(t.Table, 3, 0), u"3");
    EXPECT_EQ(static_cast<TPrintTextObject*>(t.Table.GetCell(0, 0))->GetAlign(), paRight);
    EXPECT_EQ(TextAt(t.Table, 3, 1), u"d");
    TTableRow* last = t.Table.LastTableRow();
    ASSERT_NE(last->LastCurr(), nullptr);
    EXPECT_EQ(last->LastCurr()->Value(), Currency(4));
    // The amount cell is last in the row and counts as a text object too, so both calls give the
    // same cell.
    EXPECT_EQ(last->LastText(), last->LastObject());
    // Clearing the data keeps the columns but starts the numbering again at 1.
    t.Table.ClearData();
    t.Row(QStringLiteral("e"), Currency(5));
    EXPECT_EQ(TextAt(t.Table, 0, 0), u"1");
}

TEST(PrintTable, OrderChoosesAndSortsThePrintedColumns)
{
    TThreeColumns t;
    t.Row(QStringLiteral("a"), Currency(1));
    // LP moves to the front wherever it is named, and an empty order prints all three columns.
    // Names match without regard to case, empty entries and the unknown BRAK are skipped, and a
    // column named twice is printed twice. All cases use one table, so each order has to replace
    // the one before it completely.
    struct TCase {
        const char* order;
        QStringList printed;
    } cases[] = {
        {"KWOTA;LP;NAZWA", {"LP", "KWOTA", "NAZWA"}},
        {"LP", {"LP"}},
        {"", {"LP", "NAZWA", "KWOTA"}},
        {"nazwa;;kwota;NAZWA", {"NAZWA", "KWOTA", "NAZWA"}},
        {"BRAK;KWOTA", {"KWOTA"}},
    };
    for (const TCase& c : cases) {
        const QString order = QString::fromUtf8(c.order);
        t.Table.SetColumnOrder(order);
        t.Table.SetPrintedColumn(t.Table.GetColumnOrder());
        EXPECT_EQ(Printed(t.Table), c.printed) << c.order;
    }
}

TEST(PrintTable, ASpanningCellStopsReorderingAndUnderlinesItsRowAndThePreviousOne)
{
    TPrintTable table(8);
    table.AddTextColumn(QStringLiteral("A"), QStringLiteral("A"), paLeft);
    table.AddTextColumn(QStringLiteral("B"), QStringLiteral("B"), paLeft);
    table.AddTextColumn(QStringLiteral("C"), QStringLiteral("C"), paLeft);
    table.NewRow();
    table.AddText(QStringLiteral("1"));
    table.AddText(QStringLiteral("2"));
    table.AddText(QStringLiteral("3"));
    table.NewRow();
    // One cell covers all three positions: position 0 reports span 3, position 1 reports span 0
    // and holds no cell. Adding it also underlines row 0 above it, while row 2, started later,
    // stays plain.
    table.AddText(QStringLiteral("across"), 3);
    table.NewRow();
    table.AddText(QStringLiteral("x"));
    EXPECT_TRUE(table.AdvancedRow());
    EXPECT_TRUE(table.Row(0)->Underline());
    EXPECT_TRUE(table.Row(1)->Underline());
    EXPECT_FALSE(table.Row(2)->Underline());
    EXPECT_EQ(table.Row(1)->Span(0), 3);
    EXPECT_EQ(table.Row(1)->Span(1), 0);
    EXPECT_EQ(table.Row(1)->Cell(1), nullptr);
    // With a spanning row in the table the text still chooses the columns but no longer their
    // order: "C;A" prints A before C.
    table.SetPrintedColumn(QStringLiteral("C;A"));
    EXPECT_EQ(Printed(table), (QStringList{"A", "C"}));
}

TEST(PrintTable, TheOrdinalNumberTakesOnePositionBeforeASpanningCell)
{
    TThreeColumns t;
    t.Table.NewRow();
    // Position 0 is already taken by the ordinal cell with span 1, so a span of 2 fills positions
    // 1 and 2 exactly.
    t.Table.AddText(QStringLiteral("both"), 2);
    TTableRow* row = t.Table.Row(0);
    EXPECT_EQ(row->Span(0), 1);
    EXPECT_EQ(row->Span(1), 2);
    EXPECT_EQ(TextAt(t.Table, 0, 1), u"both");
}

TEST(PrintTable, ACellPastTheRowsEndIsAClearError)
{
    TThreeColumns t;
    t.Row(QStringLiteral("a"), Currency(1));
    // The row is full with its ordinal, text and amount cells, so a fourth cell is refused. In the
    // next row two positions are free after the ordinal, which makes a span of 3 too wide.
    EXPECT_THROW(t.Table.AddText(QStringLiteral("extra")), ERangeError);
    t.Table.NewRow();
    EXPECT_THROW(t.Table.AddText(QStringLiteral("wide"), 3), ERangeError);
    // A refused cell of many lines is not the last one added.
    EXPECT_THROW(t.Table.AddManyLines(3), ERangeError);
    EXPECT_EQ(t.Table.LastPrintManyLines(), nullptr);
}

TEST(PrintTable, CellsTakeTheirColumnsAlignmentPrecisionAndDateFormat)
{
    TPrintTable table(8);
    table.AddCurrColumn(QStringLiteral("K"), QStringLiteral("Kwota"))->SetPrecision(0);
    table.AddDateColumn(QStringLiteral("D"), QStringLiteral("Data"), dfDate);
    table.AddCurrColumn(QStringLiteral("T"), QStringLiteral("Tekst"));
    table.NewRow();
    table.AddCurr(Currency(12));
    table.AddDate(TDateTime::EncodeDate(2024, 5, 17));
    // A text placed in an amount column takes that column's right alignment, yet as a value it
    // counts as zero.
    table.AddText(QStringLiteral("opis"));
    EXPECT_EQ(static_cast<TPrintCurrObject*>(table.GetCell(0, 0))->Precision(), 0);
    EXPECT_EQ(static_cast<TPrintDateObject*>(table.GetCell(0, 1))->Format(), dfDate);
    EXPECT_EQ(static_cast<TPrintTextObject*>(table.GetCell(0, 2))->GetAlign(), paRight);
    EXPECT_EQ(table.GetCellValue(0, 0), Currency(12));
    EXPECT_EQ(table.GetCellValue(0, 2), Currency());
}

TEST(PrintTable, SizeChangesOnlyWhatStillHasTheTableSize)
{
    TThreeColumns t;
    t.Row(QStringLiteral("a"), Currency(1));
    // This cell no longer has the table's size of 8, so SetSize(10) leaves it at 12 while its
    // neighbours and the columns change.
    static_cast<TPrintTextObject*>(t.Table.GetCell(0, 1))->SetSize(12);
    t.Table.SetSize(10);
    EXPECT_EQ(static_cast<TPrintTextObject*>(t.Table.GetCell(0, 0))->GetSize(), 10);
    EXPECT_EQ(static_cast<TPrintTextObject*>(t.Table.GetCell(0, 1))->GetSize(), 12);
    EXPECT_EQ(static_cast<TPrintTextObject*>(t.Table.GetCell(0, 2))->GetSize(), 10);
    EXPECT_EQ(t.Table.ListaKolumn()->Items(1)->GetSize(), 10);
}

TEST(PrintTable, AverageLineCountGivesTheSmallestRatio)
{
    TPrintTable table(8);
    // Zero falls back to 5 lines, and the ratio is one divided by the count: 1/5 gives raw 2000,
    // 1/3 gives raw 3333 with four decimals.
    table.SetAvgAvailableLineCountInRow(0);
    EXPECT_EQ(table.AvgAvailableLineCountInRow(), 5);
    EXPECT_EQ(table.MinWsp(), Currency::FromRaw(2000));
    table.SetAvgAvailableLineCountInRow(3);
    EXPECT_EQ(table.MinWsp(), Currency::FromRaw(3333));
}

TEST(PrintTable, ZeroColumnsAreLeftOutUnlessAnAmountIsCarriedIn)
{
    TThreeColumns t;
    t.Row(QStringLiteral("a"), Currency());
    t.Table.SetDontPrintColumnIfZero(true);
    t.Table.SetPrintedColumn(t.Table.GetColumnOrder());
    EXPECT_EQ(Printed(t.Table), (QStringList{"LP", "NAZWA"}));
    // The column's own amounts are still zero, but an amount carried from the previous page keeps
    // it printed. SetPrintedColumn has to be called again, since the list of printed columns is
    // settled there.
    t.Table.ListaKolumn()->GetCurrColumn(QStringLiteral("KWOTA"))->SetValueOnPrevPage(Currency(100));
    t.Table.SetPrintedColumn(t.Table.GetColumnOrder());
    EXPECT_EQ(Printed(t.Table), (QStringList{"LP", "NAZWA", "KWOTA"}));
}

TEST(PrintTable, AmountColumnsKeepTheirTotalAndNonSumableRowsAddNothing)
{
    TThreeColumns t;
    auto* amount = t.Table.ListaKolumn()->GetCurrColumn(QStringLiteral("kwota"));
    amount->SetValueOnPrevPage(Currency(100));
    t.Row(QStringLiteral("a"), Currency(10));
    // The amount of 1000 in this row stays out of the total: 100 carried in plus 10 and 5 gives
    // 115. Setting the carried amount to 0 afterwards gives 15, so it is kept apart from the sum
    // of the rows.
    t.Table.NewRow(false);
    t.Table.AddText(QStringLiteral("b"));
    t.Table.AddCurr(Currency(1000));
    t.Row(QStringLiteral("c"), Currency(5));
    EXPECT_EQ(amount->ColumnSum(), Currency(115));
    amount->SetValueOnPrevPage(Currency(0));
    EXPECT_EQ(amount->ColumnSum(), Currency(15));
}

TEST(PrintTable, RepeatedNamesAreReported)
{
    TMessageLog log;
    TThreeColumns t;
    EXPECT_TRUE(t.Table.ListaKolumn()->AreUniqueColumns(QStringLiteral("LP;NAZWA")));
    // Repeats are looked for without regard to case, so "nazwa" clashes with "NAZWA". An empty
    // list, as used below, checks the table's own columns instead.
    EXPECT_FALSE(t.Table.ListaKolumn()->AreUniqueColumns(QStringLiteral("NAZWA;KWOTA;nazwa")));
    EXPECT_TRUE(log.Contains(QStringLiteral("Dodano dwie kolumny o identyfikatorze NAZWA")));
    t.Table.AddTextColumn(QStringLiteral("Kwota"), QStringLiteral("Druga"), paLeft);
    EXPECT_FALSE(t.Table.ListaKolumn()->AreUniqueColumns(QString()));
    EXPECT_TRUE(log.Contains(QStringLiteral("Dodano dwie kolumny o identyfikatorze KWOTA")));
}

TEST(PrintTable, ColumnRecordsAndKindCodes)
{
    TPrintTable table(8);
    TPrintObjectList* line = table.AddTitleLine();
    line->Add(new TPrintGroupColumn(QStringLiteral("Okres"), 8, false, paCenter));
    table.AddTextColumn(QStringLiteral("OD"), QStringLiteral("od"), paLeft);
    table.AddDateColumn(QStringLiteral("DO"), QStringLiteral("do"), dfDate);
    TPrintColumn* od = table.ListaKolumn()->Items(0);
    EXPECT_EQ(od->GetFullTitle(), u"Okres od");
    const QChar f(0x0F);
    EXPECT_EQ(od->ColumnProperties(), QStringList({"OD", "Okres od", "od", "od", "10.0000", "0.0000"}).join(f));
    EXPECT_EQ(table.ColumnType(), QStringLiteral("2\u000E3"));
    // The record for "do" finds the column DO. Its empty titles erase nothing, "12,5" becomes raw
    // 125000, and the record of the unknown BRAK is passed over. The full title stays "Okres do"
    // even though the column now shows "Koniec".
    table.SetColumnProperties(QStringList({"do", "", "", "Koniec", "12,5", ""}).join(f) + QChar(0x0E) +
                              QStringList({"BRAK", "", "", "x", "1", "2"}).join(f));
    TPrintColumn* to = table.ListaKolumn()->Items(1);
    EXPECT_EQ(to->GetText(), u"Koniec");
    EXPECT_EQ(to->MinWidth(), Currency::FromRaw(125000));
    EXPECT_EQ(to->GetFullTitle(), u"Okres do");
}

TEST(PrintTable, ValueListsGiveStoredValues)
{
    TPrintTable table(8);
    TPrintTextColumn* column = table.AddTextColumn(QStringLiteral("S"), QStringLiteral("Stan"), paLeft);
    column->SetDataSet({QVariant(7), QVariant(QStringLiteral("X"))},
                       {QVariant(QStringLiteral("Otwarty")), QVariant(QStringLiteral("Zamknięty"))});
    // The shown text is turned back into the value at the same place in the first list. The number
    // 7 comes out padded to six digits, a text value unchanged, and a text not on the list is
    // returned as it is.
    EXPECT_EQ(column->GetValueFromDataSet(QStringLiteral("Otwarty")), u"000007");
    EXPECT_EQ(column->GetValueFromDataSet(QStringLiteral("Zamknięty")), u"X");
    EXPECT_EQ(column->GetValueFromDataSet(QStringLiteral("Inny")), u"Inny");
}

TEST(PrintTable, ManyLineCellsFeedTheColumnTotalLineByLine)
{
    TPrintTable table(8);
    TPrintCurrColumn* column = table.AddCurrColumn(QStringLiteral("K"), QStringLiteral("Kwota"));
    for (int r = 0; r < 2; ++r) {
        table.NewRow();
        TPrintManyLines* cell = table.AddManyLines();
        cell->AddCurr(Currency(1));
        cell->AddEmpty();
        cell->AddCurr(Currency(10));
    }
    // A cell filled before it joins its column passes its amounts on afterwards.
    table.NewRow();
    TPrintManyLines* late = table.GetManyLines();
    late->AddCurr(Currency(5));
    table.AddCell(late);
    late->AddTotalSum();
    TPrintManyLines* total = column->ColumnSumManyLines();
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(total->LineCount(), 3);
    Currency value;
    ASSERT_TRUE(total->LineValue(0, value));
    EXPECT_EQ(value, Currency(7));
    // A line that is empty in every cell has no value at all, which LineValue reports by returning
    // false instead of giving zero.
    EXPECT_FALSE(total->LineValue(1, value));
    ASSERT_TRUE(total->LineValue(2, value));
    EXPECT_EQ(value, Currency(20));
}

} // namespace
