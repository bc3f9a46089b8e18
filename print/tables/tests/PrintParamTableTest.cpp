/*
 * Checks how a table's print settings travel between three forms: stored text made of "Name:value"
 * pairs joined by "^", the fields of a parameter object, and a table. Text goes in through
 * SetString and comes back through GetString, while SetParamToPrintObject and
 * GetParamFromPrintObject carry the same values to and from a table. Further tests cover refusing
 * a column order, cleaning column lists against a real table, and the control-character records
 * that describe one column. Each test builds its own objects, so none depends on another having
 * run.
 */
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/PrintTable.h"
#include "print/tables/tests/TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tabletest::TMessageLog;

struct TSetCase {
    const char* text;
    int tableSize;  // 0: no table
    TUnderlineType underline;
    int count;
    int size;
    bool grey;
    bool spaceIfZero;
    bool zeroColumns;
};

TEST(PrintParamTableSet, StoredTextsReadByPosition)
{
    // The last row has meaningless names, yet its values land in the same fields, so position
    // decides and not the name. Bad values fall back: in the first row count 0 becomes 1, size 3
    // becomes 7 and an empty grey flag becomes true. With an empty text the size comes from the
    // table, but not below 7: 10 stays 10, 3 becomes 7.
    const TSetCase cases[] = {
        {"Underline:2^CountUderLine:0^Size:3^GreyTitle:^SpaceIfZero:1^DontPrintColumnIfZero:x", 8, utAlways, 1, 7,
         true, true, false},
        {"", 10, utAuto, 1, 10, true, false, false},
        {"", 3, utAuto, 1, 7, true, false, false},
        {"", 0, utAuto, 1, 8, true, false, false},
        {"Underline:1^CountUderLine:3^Size:9^GreyTitle:0^SpaceIfZero:0^DontPrintColumnIfZero:1", 8, utNever, 3, 9,
         false, false, true},
        {"X:x^Y:2^Z:12^W:7^V:1^U:1", 8, utAuto, 2, 12, true, true, true},
    };
    for (const TSetCase& c : cases) {
        TPrintParamTableSet param(6, QStringLiteral("Tabela"));
        // A table is built even for size 0 but is not attached then, so the 8 expected in that
        // case has to come from the parameter alone.
        TPrintTable table(c.tableSize ? c.tableSize : 8);
        if (c.tableSize)
            param.AddTable(&table);
        param.SetString(QString::fromUtf8(c.text));
        EXPECT_EQ(param.UnderLineRow, c.underline) << c.text;
        EXPECT_EQ(param.CountOfUnderlineRow, c.count) << c.text;
        EXPECT_EQ(param.Size, c.size) << c.text;
        EXPECT_EQ(param.GreyTitle, c.grey) << c.text;
        EXPECT_EQ(param.SpaceIfZero, c.spaceIfZero) << c.text;
        EXPECT_EQ(param.DontPrintColumnIfZero, c.zeroColumns) << c.text;
    }
}

TEST(PrintParamTableSet, WritesSixPairsAndMovesThemBetweenTableAndParameter)
{
    TPrintParamTableSet param(6, QStringLiteral("Tabela"));
    param.SetString(QStringLiteral("Underline:2^CountUderLine:3^Size:10^GreyTitle:0^SpaceIfZero:1^DontPrintColumnIfZero:1"));
    EXPECT_EQ(param.GetString(),
              u"Underline:2^CountUderLine:3^Size:10^GreyTitle:0^SpaceIfZero:1^DontPrintColumnIfZero:1");
    EXPECT_EQ(param.PrintParamOnWindow(), ppwOptions);
    EXPECT_FALSE(param.CanChangeVisible());
    TPrintTable table(8);
    table.AddCurrColumn(QStringLiteral("K"), QStringLiteral("Kwota"));
    table.NewRow();
    // The cell has to exist before the parameter is applied, because SpaceIfZero is read back from
    // the cell itself and not from the table.
    table.AddCurr(Currency());
    param.SetParamToPrintObject(&table);
    EXPECT_EQ(table.UnderLineRow(), utAlways);
    EXPECT_EQ(table.CountOfUnderlineRow(), 3);
    EXPECT_EQ(table.Size(), 10);
    EXPECT_FALSE(table.GreyTitle());
    EXPECT_TRUE(static_cast<TPrintCurrObject*>(table.GetCell(0, 0))->SpaceIfZero());
    EXPECT_TRUE(table.DontPrintColumnIfZero());
    TPrintParamTableSet back(6, QStringLiteral("Tabela"));
    // A row underlined on its own must leave CanChanceUnderline false after the values are read
    // back, while the six pairs still equal those that were applied.
    table.Row(0)->SetUnderline(true);
    back.GetParamFromPrintObject(&table);
    EXPECT_EQ(back.GetString(), param.GetString());
    EXPECT_FALSE(back.CanChanceUnderline);
}

TEST(PrintParamTable, WritesNinePairsWithTheOldFlagAlwaysZero)
{
    TPrintParamTable param(1, QStringLiteral("Tabela"));
    param.ColumnOrder = QStringLiteral("LP;NAZWA");
    param.Summation = stEveryPage;
    param.ColumnGroup = QStringLiteral("NAZWA");
    param.ColumnProperties = QStringLiteral("rec");
    param.PrintVerticalLine = false;
    param.ColumnSum = QStringLiteral("NAZWA");
    param.OnlySummation = true;
    const QString text = param.GetString();
    EXPECT_EQ(text, u"VISIBLE:1^ColOrder:LP;NAZWA^Summation:2^ColumnGroup:NAZWA^ColumnProperties:rec^"
                    u"PrintVerticalLine:0^ColumnSum:NAZWA^OnlySummationOld:0^OnlySummation:1");
    TPrintParamTable back(1, QStringLiteral("Tabela"));
    // Turning the old flag to 1 in the input must change nothing: it is written as 0 again, and
    // the 1 of OnlySummation comes from its own pair.
    QString withOld = text;
    withOld.replace(QStringLiteral("OnlySummationOld:0"), QStringLiteral("OnlySummationOld:1"));
    back.SetString(withOld);
    EXPECT_EQ(back.GetString(), text);
}

TEST(PrintParamTable, EmptyAndPartialTexts)
{
    TPrintParamTable param(1, QStringLiteral("Tabela"));
    param.SetVisible(false);
    // Neither this text nor the next may make the parameter visible: the first has no VISIBLE
    // pair, the second has one but lacks ColOrder. The third, with VISIBLE, ColOrder and Summation
    // in that order, is taken.
    param.SetString(QStringLiteral("ColOrder:A^Summation:3"));
    EXPECT_FALSE(param.Visible());
    param.SetString(QStringLiteral("VISIBLE:1^Summation:2"));
    EXPECT_FALSE(param.Visible());
    param.SetString(QStringLiteral("VISIBLE:1^ColOrder:A^Summation:2"));
    EXPECT_TRUE(param.Visible());
    EXPECT_EQ(param.ColumnOrder, u"A");
    EXPECT_EQ(param.Summation, stEveryPage);
    // The fields are moved away from their defaults first, so that the reset done by an empty text
    // can be seen. PrintVerticalLine goes back to true, the others to empty, stNone and false.
    param.ColumnOrder = QStringLiteral("X");
    param.Summation = stBalance;
    param.PrintVerticalLine = false;
    param.OnlySummation = true;
    param.SetString(QString());
    EXPECT_EQ(param.ColumnOrder, u"");
    EXPECT_EQ(param.Summation, stNone);
    EXPECT_TRUE(param.PrintVerticalLine);
    EXPECT_FALSE(param.OnlySummation);
}

TEST(PrintParamTable, AnOrderWithoutDataColumnsIsRefused)
{
    struct TCase {
        const char* order;
        bool accepted;
    } cases[] = {{"", false}, {"LP", false}, {"LP;NAZWA", true}, {"NAZWA", true}};
    for (const TCase& c : cases) {
        // A fresh log for each case keeps the message of an earlier refusal from satisfying a
        // later check. The message must appear exactly when the order is refused; LP alone is
        // refused because it names only the ordinal column.
        TMessageLog log;
        TPrintParamTable param(1, QStringLiteral("Tabela"));
        param.ColumnOrder = QString::fromUtf8(c.order);
        EXPECT_EQ(param.PoprawneDane(), c.accepted) << c.order;
        EXPECT_EQ(log.Contains(QStringLiteral("Wybierz kolumny do wydruku")), !c.accepted) << c.order;
    }
}

TEST(PrintParamTable, AppliedToATableKeepsOnlySumByColumnsThatAreNoAmounts)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    std::unique_ptr<TPrintTable> table = TPrintTable::CreateMainTable(8, &params);
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    auto* param = static_cast<TPrintParamTable*>(table->PrintParam());
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->ParamNo(), 1);
    EXPECT_EQ(param->Caption(), u"Tabela");
    ASSERT_NE(table->PrintParamSet(), nullptr);
    EXPECT_EQ(table->PrintParamSet()->ParamNo(), 6);
    param->GetParamFromPrintObject(table.get());
    EXPECT_EQ(param->ColumnOrder, u"LP;NAZWA;KWOTA");
    // One kind code per column, separated by U+000E: the ordinal and the text column give 2, the
    // amount column gives 1.
    EXPECT_EQ(param->ColumnType, QStringLiteral("2\u000E2\u000E1"));
    // Applying the parameter drops the amount column and the unknown BRAK, matches names without
    // regard to case and keeps the spelling given, so only "nazwa" is left. The cleaned list is
    // written back into the parameter as well as into the table.
    param->ColumnSum = QStringLiteral("kwota;BRAK;nazwa");
    param->ColumnGroup = QStringLiteral("NAZWA;BRAK");
    param->Summation = stTotalSum;
    param->SetParamToPrintObject(table.get());
    EXPECT_EQ(param->ColumnSum, u"nazwa");
    EXPECT_EQ(table->ColumnSum(), u"nazwa");
    EXPECT_EQ(table->Summation(), stTotalSum);
    ASSERT_NE(table->ListGroupColumn(), nullptr);
    ASSERT_EQ(table->ListGroupColumn()->size(), 1);
    EXPECT_EQ(table->ListGroupColumn()->first()->ConstColumnName(), u"NAZWA");
}

TEST(ParamColumn, RecordsRoundTripAndTakeProgramTitles)
{
    const QChar f(0x0F);
    // Fields of a column record are separated by U+000F. A comma is accepted as the decimal sign,
    // so "1,5" is held as raw 15000 with four decimals and written as "1.5000"; the unreadable "x"
    // becomes zero.
    TParamColumn column(QStringList({"A", "Full", "First", "User", "1,5", "x"}).join(f), QStringLiteral("1"));
    EXPECT_EQ(column.MinWidth, Currency::FromRaw(15000));
    EXPECT_EQ(column.MaxWidth, Currency());
    EXPECT_EQ(column.Param(), QStringList({"A", "Full", "First", "User", "1.5000", "0.0000"}).join(f));
    // Only the full and the first title are taken over. The name, the user's title and both widths
    // keep their stored values, although the incoming record carries others.
    column.SetFromProgram(QStringList({"Z", "Nowy pełny", "Nowy", "U", "9", "9"}).join(f));
    EXPECT_EQ(column.Param(), QStringList({"A", "Nowy pełny", "Nowy", "User", "1.5000", "0.0000"}).join(f));
    TParamColumn partial(QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_EQ(partial.Param(), QStringList({"B", "", "", "", "0.0000", "0.0000"}).join(f));
}

} // namespace
