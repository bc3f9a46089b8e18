/*
 * Checks a database grid from its stored settings string through to what a user sees and clicks.
 * Plain tests cover the parts that need no query: the settings line, the summary arithmetic and
 * the look settings. The fixture tests open a small sales table with a settings line and a column
 * layout, then act on the grid by calls, simulated mouse input or menu items, and read the outcome
 * back from the columns, the model's texts, the query's current row or the settings stored again.
 * Expected values depend on the rows the fixture puts in the table, so a changed row breaks
 * several tests at once.
 */
#include "controls/grids/vhCxGridBuiltInMenus.h"
#include "controls/grids/vhCxGridButtonImages.h"
#include "controls/grids/vhCxGridGroupByBox.h"
#include "controls/grids/vhCxGridMenus.h"
#include "controls/grids/vhCxGridPropSaverParams.h"
#include "controls/grids/vhCxGridSummary.h"
#include "controls/images/vhPngImageList.h"
#include "controls/tests/vhCxGridTestSupport.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Field.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>

using namespace cxgridtest;

// ---- the settings line

TEST(vhCxGridPropSaverParams, FreshObjectWritesTheDefaultLine)
{
    // Nine fields separated by #: grouping, sorting, auto width, group-by box, layout, footer,
    // group footers, footer kinds and group footer kinds. True is written as -1 and false as 0. A
    // fresh object therefore has its three switches on, both numbers at 0 and the four lists
    // empty.
    EXPECT_EQ(TvhCxGridPropSaverParams().AsString(), QStringLiteral("##-1#-1#0#-1#0##"));
}

// Runs short, odd and malformed lines through SetAsString. A switch is off for 0 or FALSE and on
// for True, yes, 1 or -1, and a field that is absent falls back to its default rather than to
// false.
TEST(vhCxGridPropSaverParams, LinesReadAsTheRulesSay)
{
    struct Case {
        const char* line;
        bool autoWidth, groupByBox, footer;
        int layout, groupFooters;
        const char* grouping;
    };
    // The second line stops after auto width, so the box and the footer stay on. In the last line
    // the layout x is no number and becomes 0, while the group footers value 9 is kept as read:
    // the reader does not limit it to the values the menus offer.
    const Case cases[] = {
        {"", true, true, true, 0, 0, ""},
        {"REGION:0#KWOTA:1:0#0", false, true, true, 0, 0, "REGION:0"},
        {"##True#yes#3#0#2##", true, true, false, 3, 2, ""},
        {"##FALSE#-1#x#1#9##", false, true, true, 0, 9, ""},
    };
    for (const Case& c : cases) {
        TvhCxGridPropSaverParams params;
        // A value no line here contains. Each case then expects 0 or 3, which shows that reading a
        // line replaces the old layout even when the line has no layout field, as with the empty
        // line.
        params.Layout = 7;
        params.SetAsString(QString::fromUtf8(c.line));
        EXPECT_EQ(params.AutoWidthColumns, c.autoWidth) << c.line;
        EXPECT_EQ(params.GroupByBox, c.groupByBox) << c.line;
        EXPECT_EQ(params.Footer, c.footer) << c.line;
        EXPECT_EQ(params.Layout, c.layout) << c.line;
        EXPECT_EQ(params.GroupFooters, c.groupFooters) << c.line;
        EXPECT_EQ(params.ColumnGrupBy, QString::fromUtf8(c.grouping)) << c.line;
        // None of the lines names a footer kind, so reading them must leave that list empty.
        EXPECT_TRUE(params.FooterKind.isEmpty()) << c.line;
    }
}

TEST(vhCxGridPropSaverParams, ALineWrittenByTheObjectReadsBackTheSame)
{
    // Fills all nine fields with values that differ from the defaults where possible, so a field
    // dropped or swapped on the way in or out changes the text. A sort entry is name, order,
    // position: KWOTA:1:0 sorts ascending in first place, and ILOSC:0:-1 is not sorted and has no
    // place.
    const QString line = QStringLiteral("REGION:0#KWOTA:1:0;ILOSC:0:-1#0#-1#2#0#1#KWOTA:1;ILOSC:4#KWOTA:1");
    TvhCxGridPropSaverParams params;
    params.SetAsString(line);
    EXPECT_EQ(params.AsString(), line);
}

TEST(vhCxGridSummary, FooterFormatShowsTwoDecimalsWithSignPlace)
{
    // The separators are global state, and the guard puts the former ones back at the end of the
    // test. It has to be created before the two assignments below, or it would save the changed
    // values.
    TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u' ';
    // The format reserves one place for the sign, so a positive number starts with a blank where a
    // negative one has its minus. With an empty format there is neither that blank nor the two
    // decimals: 3 stays "3".
    EXPECT_EQ(vhCxSummary::Format(1234.5, cxSummaryFormat), QStringLiteral(" 1 234,50"));
    EXPECT_EQ(vhCxSummary::Format(-7.0, cxSummaryFormat), QStringLiteral("-7,00"));
    EXPECT_EQ(vhCxSummary::Format(qlonglong(3), cxSummaryFormat), QStringLiteral(" 3,00"));
    EXPECT_EQ(vhCxSummary::Format(qlonglong(3), QString()), QStringLiteral("3"));
    // Null values are treated differently by kind. The count includes them, so null, 1 and 2 give
    // 3. The maximum and the average skip them: null, 1.0 and 2.0 average to 3.0 / 2 = 1.5, not
    // 3.0 / 3 = 1.
    EXPECT_EQ(vhCxSummary::Calculate(skCount, {QVariant(), 1, 2}).toInt(), 3);
    EXPECT_EQ(vhCxSummary::Calculate(skMax, {QVariant(), 1, 5, 2}).toInt(), 5);
    EXPECT_DOUBLE_EQ(vhCxSummary::Calculate(skAverage, {QVariant(), 1.0, 2.0}).toDouble(), 1.5);
}

// Amounts and whole numbers are summed and shown from their exact digits; a total beyond their range is
// an error, not a number.
TEST(vhCxGridSummary, AmountsAndWholeNumbersAreSummedAndShownExactly)
{
    TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u' ';
    // Builds an amount from decimal text. A floating-point literal with this many digits would
    // already be rounded before the code under test saw it.
    const auto amount = [](const char* text) {
        return QVariant::fromValue(Currency::FromDecimalText(QString::fromLatin1(text)));
    };
    // The values sit where a double loses digits: 9007199254740993 is 2^53 + 1, which a double
    // cannot hold. Halves round away from zero, so -0.005 shows as -0,01. An amount may be summed
    // with whole numbers and stays exact: 123456789012345.67 + 0.01 + 2 gives 123456789012347.68.
    // An average is judged by its result too: two amounts of 922337203685477.58 add up beyond the
    // range, yet their mean fits.
    const std::pair<QVariant, const char*> shown[] = {
        {amount("922337203685477.58"), " 922 337 203 685 477,58"},
        {amount("-0.005"), "-0,01"},
        {qlonglong(9007199254740993), " 9 007 199 254 740 993,00"},
        {vhCxSummary::Calculate(skSum, {amount("123456789012345.67"), amount("0.01"), QVariant(), qlonglong(2)}),
         " 123 456 789 012 347,68"},
        {vhCxSummary::Calculate(skSum, {qlonglong(9007199254740992), 1}), " 9 007 199 254 740 993,00"},
        {vhCxSummary::Calculate(skAverage, {amount("922337203685477.58"), amount("0")}), " 461 168 601 842 738,79"},
        // Only the total is judged: the running totals on the way pass beyond the range.
        {vhCxSummary::Calculate(skSum, {amount("700000000000000.5"), amount("0"), amount("700000000000000.5"),
                                        amount("0"), amount("-700000000000000.5")}),
         " 700 000 000 000 000,50"},
        {vhCxSummary::Calculate(skAverage, {amount("922337203685477.58"), amount("922337203685477.58")}),
         " 922 337 203 685 477,58"},
        {vhCxSummary::Calculate(skSum, {qlonglong(9223372036854775807), 1, -2}), " 9 223 372 036 854 775 806,00"},
    };
    for (const auto& [value, expected] : shown)
        EXPECT_EQ(vhCxSummary::Format(value, cxSummaryFormat), QString::fromUtf8(expected)) << expected;
    // Without a format an amount shows just the decimals it has, with the decimal separator in
    // force and no thousands separator.
    EXPECT_EQ(vhCxSummary::Format(amount("1234.5"), QString()), QStringLiteral("1234,5"));
    // A single floating-point value among the amounts turns the whole sum into a double, so
    // exactness holds only when amounts and whole numbers are the sole types present.
    EXPECT_EQ(vhCxSummary::Calculate(skSum, {amount("0.1"), 0.2}).typeId(), int(QMetaType::Double));

    // Each sum is just past its limit. Amounts are 64-bit integers with four decimals, ending at
    // 922337203685477.5807, so 922337203685477 + 1 is too much. The whole numbers start from the
    // largest 64-bit value and add 1. The message tells the user which of the two ranges was
    // passed.
    const std::pair<std::vector<QVariant>, const char*> beyond[] = {
        {{amount("922337203685477"), amount("1")}, "Suma przekracza zakres kwot"},
        {{qlonglong(9223372036854775807), 1}, "Suma przekracza zakres liczb całkowitych"},
    };
    for (const auto& [values, message] : beyond) {
        try {
            vhCxSummary::Calculate(skSum, values);
            // Reached only if Calculate returned normally. Without it a sum that wrapped round
            // silently would pass the test, since the message is compared only in the catch block.
            ADD_FAILURE() << "no error for " << message;
        } catch (const EOverflow& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(message));
        }
    }
}

// Amounts of 18 digits and a 64-bit quantity past 2^53 from the database: the footers show every digit;
// a group whose quantities add up beyond 64 bits says so in its footer, as does the grand footer.
class CxGridAmountsFixture : public CxGridFixture {
protected:
    // Rows 5 to 204 add 200 times 0.10, a value without an exact binary form, so a sum kept in
    // doubles would drift. They bring Południe to 0.01 + 20.00 = 20.01. Each Zachód quantity fits
    // in 64 bits, but 9000000000000000000 twice does not. SET TERM changes the statement
    // terminator while the block is read, because the block has semicolons of its own.
    CxGridAmountsFixture() : CxGridFixture(QStringLiteral(R"(
CREATE TABLE SPRZEDAZ (ID_SPRZEDAZ INTEGER NOT NULL, REGION VARCHAR(20), KLIENT VARCHAR(40), KWOTA NUMERIC(18,4),
  ILOSC BIGINT, DATA DATE, CONSTRAINT PK_SPRZEDAZ PRIMARY KEY (ID_SPRZEDAZ));
INSERT INTO SPRZEDAZ VALUES (1, 'Północ', 'Abc', 123456789012345.67, 9007199254740993, '2026-01-05');
INSERT INTO SPRZEDAZ VALUES (2, 'Południe', 'Bolek', 0.01, 0, '2026-02-10');
INSERT INTO SPRZEDAZ VALUES (3, 'Zachód', 'Celina', 0, 9000000000000000000, '2026-03-15');
INSERT INTO SPRZEDAZ VALUES (4, 'Zachód', 'Dąb', 0, 9000000000000000000, '2026-04-20');
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 5;
BEGIN
  WHILE (I < 205) DO
  BEGIN
    INSERT INTO SPRZEDAZ VALUES (:I, 'Południe', 'Ela', 0.10, 0, '2026-05-25');
    I = I + 1;
  END
END^
SET TERM ; ^
GRANT ALL ON SPRZEDAZ TO PUBLIC;
)"))
    {
    }
};

TEST_F(CxGridAmountsFixture, FootersSumAmountsAndQuantitiesExactly)
{
    // Groups by REGION, shows the footer and group footers, and sums KWOTA and ILOSC (kind 1) in
    // both places.
    OpenWith(QStringLiteral("REGION:0##-1#-1#0#-1#1#KWOTA:1;ILOSC:1#KWOTA:1;ILOSC:1"), SalesColumns);
    TvhCxGridModel& model = FGrid->DBTableView->DataController();
    const int kwota = FGrid->FindColumn(QStringLiteral("KWOTA"));
    const int ilosc = FGrid->FindColumn(QStringLiteral("ILOSC"));
    // 123456789012345.67 + 20.01 = 123456789012365.68, with no-break spaces between the thousands.
    // The quantity column overflows in the same footer without disturbing this one: each column's
    // total is worked out and reported by itself.
    EXPECT_EQ(model.FooterText(kwota), QStringLiteral(" 123\u00A0456\u00A0789\u00A0012\u00A0365,68"));
    EXPECT_EQ(model.FooterText(ilosc), QStringLiteral("Suma przekracza zakres liczb całkowitych"));
    // At the top level the model's rows are the groups, not the 204 data rows.
    ASSERT_EQ(model.rowCount(), 3);
    const std::pair<const char*, const char*> groups[] = {
        {"REGION : Południe", " 0,00"},
        {"REGION : Północ", " 9\u00A0007\u00A0199\u00A0254\u00A0740\u00A0993,00"},
        {"REGION : Zachód", "Suma przekracza zakres liczb całkowitych"},
    };
    // The groups come in the order of their text, with Południe ahead of Północ. Only Zachód
    // overflows by itself; the neighbouring groups still show their own totals, so one bad group
    // does not spoil the others.
    for (int g = 0; g < 3; ++g) {
        const QModelIndex group = model.index(g, 0);
        EXPECT_EQ(model.GroupText(group), QString::fromUtf8(groups[g].first));
        EXPECT_EQ(model.GroupFooterText(group, ilosc), QString::fromUtf8(groups[g].second)) << groups[g].first;
    }
    EXPECT_EQ(model.GroupFooterText(model.index(0, 0), kwota), QStringLiteral(" 20,01"));
}

// A grid whose footers hold a total beyond the range exports as it shows: the footer cells carry the message as
// text. An amount or a quantity a double would change goes into a workbook as the digits the grid shows, every
// other one as a number.
TEST_F(CxGridAmountsFixture, ATotalBeyondTheRangeExportsAsItsMessage)
{
    // The same grouping and sums as in the footer test above, so that the exported footers include
    // the overflowing quantity.
    OpenWith(QStringLiteral("REGION:0##-1#-1#0#-1#1#KWOTA:1;ILOSC:1#KWOTA:1;ILOSC:1"), SalesColumns);
    const vhtest::TempDir dir;
    const QString text = dir.File(QStringLiteral("s.txt"));
    ASSERT_NO_THROW(FGrid->ExportTo(TcxExportKind::Text, text));
    const QString message = QStringLiteral("Suma przekracza zakres liczb całkowitych");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text export separates cells by tabs and ends lines with CR LF. Empty parts are skipped
    // so that the line end after the final row does not make an empty last line; the last entry is
    // then the grand footer.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The cell's position is taken from the title line, since the export may put something before
    // the first column. If the title is not found the index is -1, value() returns an empty
    // string, and the comparison below fails instead of reading outside the list.
    const qsizetype ilosc = lines.constFirst().split(u'\t').indexOf(QStringLiteral("ILOSC"));
    EXPECT_EQ(lines.constLast().split(u'\t').value(ilosc), message) << lines.constLast().toStdString();
    // Each cell as N: and the number a reader gets, or T: and its text without blanks.
    const std::pair<TcxExportKind, const char*> books[] = {
        {TcxExportKind::XLS, "import sys, xlrd\nsheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                             "rows = [[c.value if c.ctype == 2 else str(c.value) for c in sheet.row(r)] "
                             "for r in range(sheet.nrows)]\n"},
        {TcxExportKind::XLSX, "import sys, openpyxl\nsheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                              "rows = [['' if v is None else v for v in row] for row in sheet.iter_rows(values_only=True)]\n"},
    };
    for (const auto& [kind, reader] : books) {
        const QString book = dir.File(kind == TcxExportKind::XLS ? QStringLiteral("s.xls") : QStringLiteral("s.xlsx"));
        ASSERT_NO_THROW(FGrid->ExportTo(kind, book));
        // The workbook is opened by an independent reader, so the test sees the cell types another
        // program would get. Python's split() also splits at no-break spaces, so joining the parts
        // removes the grid's thousands separators, and a text cell can be compared as plain digits
        // with a decimal comma.
        const vhtest::TToolResult cells = vhtest::RunTool(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QString::fromUtf8(reader) +
                 QStringLiteral("for row in rows:\n"
                                "    print('|'.join('N:' + repr(v) if isinstance(v, (int, float)) else "
                                "'T:' + ''.join(str(v).split()) for v in row))\n"),
             book});
        ASSERT_EQ(cells.ExitCode, 0) << cells.Err.toStdString();
        const QString out = cells.Out;
        // Adds the whole printed sheet to the report of a failing check below, as the checks
        // themselves only say that some text was not found.
        SCOPED_TRACE(out.toStdString());
        // The row of 123456789012345,67 and 9007199254740993, and the amounts' total of 123456789012365,68.
        EXPECT_TRUE(out.contains(QStringLiteral("|T:123456789012345,67|T:9007199254740993|")));
        // The script took the blanks out of text cells, so the message has to lose its blanks as
        // well before the two can match.
        EXPECT_TRUE(out.contains(QStringLiteral("|T:123456789012365,68|T:") + QString(message).remove(u' ')));
        // A cent and a dime stay numbers.
        EXPECT_TRUE(out.contains(QStringLiteral("|N:0.01|")));
        EXPECT_TRUE(out.contains(QStringLiteral("|N:0.1|")));
    }
}

// ---- columns and settings

TEST_F(CxGridFixture, LayoutWithFieldsMissingGivesHiddenColumnsAndTheyAreListedAfterwards)
{
    // The layout names only two of the table's six fields. The named ones come first with their
    // widths, and the other four still get columns, hidden ones, so a user can bring them back
    // later.
    OpenWith(QString(), QStringLiteral("KLIENT:150;KWOTA:80"));
    ASSERT_EQ(FGrid->ColumnCount(), 6);
    EXPECT_EQ(FGrid->Columns()[0].FieldName, QStringLiteral("KLIENT"));
    EXPECT_EQ(FGrid->Columns()[0].Width, 150);
    EXPECT_TRUE(FGrid->Columns()[1].Visible);
    for (int i = 2; i < 6; ++i)
        EXPECT_FALSE(FGrid->Columns()[i].Visible) << FGrid->Columns()[i].FieldName.toStdString();
    // The text read back is longer than the text put in: six entries with five semicolons, the
    // hidden columns after the named ones. Storing it therefore keeps a place for each field.
    EXPECT_TRUE(FGrid->ColumnsStr().startsWith(QStringLiteral("KLIENT:150;KWOTA:80;ID_SPRZEDAZ:")));
    EXPECT_EQ(FGrid->ColumnsStr().count(u';'), 5);
}

// Applying a layout whose fields come in the order the grid already has is a no-op. Names are
// compared without regard to case, and the widths in the text are not looked at.
TEST_F(CxGridFixture, SameFieldSequenceChangesNothingAndLocatesNothing)
{
    OpenWith(QString(), SalesColumns);
    FQuery->First();
    FGrid->SetColumnWidth(2, 200);
    // Had this been taken as a new layout, the widths of 1 would replace the 200 set above and the
    // key 3 passed next would move the query. The width stays 200 and the query stays on ID 1.
    FGrid->SetColumnsStr(QStringLiteral("id_sprzedaz:1;region:1;klient:1;kwota:1;ilosc:1;data:1"));
    FGrid->ActualizeColumns(3);
    EXPECT_EQ(FGrid->Columns()[2].Width, 200);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_SPRZEDAZ"))->AsInteger(), 1);
}

TEST_F(CxGridFixture, UserWidthWinsAndANewFieldGetsThirty)
{
    // ILOSC comes without a width and receives 30.
    OpenWith(QString(), QStringLiteral("REGION:90;ILOSC"));
    EXPECT_EQ(FGrid->Columns()[FGrid->FindColumn(QStringLiteral("ILOSC"))].Width, 30);
    FGrid->SetColumnWidth(FGrid->FindColumn(QStringLiteral("REGION")), 222);
    // This layout has a different field sequence, so it does take effect: ILOSC is no longer named
    // and gets hidden, and the query moves to key 4. REGION keeps the 222 set by hand although the
    // text says 50.
    FGrid->SetColumnsStr(QStringLiteral("REGION:50;KWOTA:70"));
    FGrid->ActualizeColumns(4);
    EXPECT_EQ(FGrid->Columns()[FGrid->FindColumn(QStringLiteral("REGION"))].Width, 222);
    EXPECT_FALSE(FGrid->Columns()[FGrid->FindColumn(QStringLiteral("ILOSC"))].Visible);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_SPRZEDAZ"))->AsInteger(), 4);
}

TEST_F(CxGridFixture, SummariesSortsAndGroupsApplyAsStored)
{
    // Footer kinds ignore case, sort orders and groups need the exact name; a group index that is no
    // number is left out.
    OpenWith(QStringLiteral("region:0;KLIENT:x#kwota:2:0;ILOSC:2:1#-1#-1#0#-1#1#kwota:4;ILOSC:1#KWOTA:4;ILOSC:1"),
             SalesColumns);
    // Returns a copy of the column as it is at the time of the call, looked up by name because the
    // position depends on the layout.
    const auto column = [this](const char* name) { return FGrid->Columns()[FGrid->FindColumn(QLatin1String(name))]; };
    // Kind 4 is a count and kind 1 a sum. The grand footer uses the two-decimal format for a count
    // as well, so five rows show as " 5,00" below. In a group footer a count gets no format, while
    // a sum keeps it.
    EXPECT_EQ(column("KWOTA").FooterKind, skCount);
    EXPECT_EQ(column("KWOTA").FooterFormat, cxSummaryFormat);
    EXPECT_EQ(column("KWOTA").GroupFooterKind, skCount);
    EXPECT_TRUE(column("KWOTA").GroupFooterFormat.isEmpty());
    EXPECT_EQ(column("ILOSC").GroupFooterFormat, cxSummaryFormat);
    // The line has kwota in small letters, which does not match for sorting, so the column stays
    // unsorted. ILOSC:2:1 matches, and order 2 is descending.
    EXPECT_EQ(column("KWOTA").SortOrder, TcxSortOrder::soNone);
    EXPECT_EQ(column("ILOSC").SortOrder, TcxSortOrder::soDescending);
    // REGION is missed because of its small letters, KLIENT because x is no index. Both stay at
    // -1, which means not grouped.
    EXPECT_EQ(column("REGION").GroupIndex, -1);
    EXPECT_EQ(column("KLIENT").GroupIndex, -1);
    // The query's ORDER BY shows on its column.
    EXPECT_EQ(column("ID_SPRZEDAZ").SortOrder, TcxSortOrder::soAscending);
    // The settings now have KWOTA as the column spells it, although the line said kwota.
    EXPECT_EQ(FGrid->PropSaverParams.FooterKind, QStringLiteral("KWOTA:4;ILOSC:1"));
    EXPECT_EQ(FGrid->DBTableView->DataController().FooterText(FGrid->FindColumn(QStringLiteral("KWOTA"))),
              QStringLiteral(" 5,00"));
}

TEST_F(CxGridFixture, GroupingGathersRowsWithGroupSumsAndStoresBack)
{
    OpenWith(QStringLiteral("REGION:0#KLIENT:1:0#-1#-1#0#-1#1#KWOTA:1#KWOTA:1"), SalesColumns);
    TvhCxGridModel& model = FGrid->DBTableView->DataController();
    ASSERT_EQ(model.rowCount(), 3);
    // Holds the first group, and that is Południe: the groups are ordered by text, not by the
    // order of the rows.
    const QModelIndex north = model.index(0, 0);
    EXPECT_EQ(model.GroupText(north), QStringLiteral("REGION : Południe"));
    // Południe has two sales, so with group footers set to 1 the group's children are the data
    // rows alone. With the setting at 2 a footer row stands among the children, as the test of the
    // footer menus shows.
    EXPECT_EQ(model.rowCount(north), 2);
    EXPECT_EQ(model.GroupFooterText(north, FGrid->FindColumn(QStringLiteral("KWOTA"))),
              QStringLiteral(" 2\u00A0010,00"));
    EXPECT_EQ(model.FooterText(FGrid->FindColumn(QStringLiteral("KWOTA"))), QStringLiteral(" 3\u00A0260,75"));
    // Grouping and sorting changed in the grid reach PropSaverParams only through this call, so it
    // has to come before the two checks that read them.
    FGrid->StoreDataToSave();
    EXPECT_EQ(FGrid->PropSaverParams.ColumnGrupBy, QStringLiteral("REGION:0"));
    EXPECT_TRUE(FGrid->PropSaverParams.SortOrder.contains(QStringLiteral("KLIENT:1:0")));
    FForm.resize(760, 360);
    Picture(FForm, QStringLiteral("cxgrid-grouped.png"));
}

TEST_F(CxGridFixture, ChartTakesSummarisedColumnsAndGroupsInTextOrder)
{
    // The group indexes are 10 and 2, yet REGION is expected before KLIENT: the chart does not
    // order its groups by the numeric value of the index. Of the three summarised columns only
    // KWOTA with its sum and ILOSC with its average give a series; ID_SPRZEDAZ with its count
    // gives none.
    OpenWith(QStringLiteral("REGION:10;KLIENT:2#######KWOTA:1;ID_SPRZEDAZ:4;ILOSC:5#"), SalesColumns);
    FGrid->SetActiveLevel(1);
    EXPECT_EQ(FGrid->ChartSeriesFields, QStringList({QStringLiteral("KWOTA"), QStringLiteral("ILOSC")}));
    EXPECT_EQ(FGrid->ChartDataGroupFields, QStringList({QStringLiteral("REGION"), QStringLiteral("KLIENT")}));
    // The cast yields null for a chart of another type and also when there is no series at all,
    // because value(0) of an empty list is null. The check that follows stops the test before bars
    // is used.
    auto* bars = qobject_cast<QBarSeries*>(FGrid->Chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);
    // The regions in order: Południe, Północ, Zachód.
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(0), 2010.0);
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(2), -50.0);
    // Runs the event loop for a moment so that the chart can be laid out and painted before its
    // picture is taken.
    QTest::qWait(100);
    Picture(FForm, QStringLiteral("cxgrid-chart.png"));
}

TEST_F(CxGridFixture, ChartWithoutSummaryReturnsToTheTable)
{
    OpenWith(QString(), SalesColumns);
    // Has to exist before the switch, since the message appears while the tab index is being
    // changed.
    TMessageCatcher messages;
    // Goes through the tab bar, as a user's click would. Without a summarised column there is
    // nothing to draw, so the grid says so and falls back to level 0, the table.
    FGrid->Levels()->setCurrentIndex(1);
    EXPECT_EQ(FGrid->ActiveLevel(), 0);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Brak podsumowania jakiejkolwiek kolumny")});
}

TEST_F(CxGridFixture, TitleClickSortsAndKeepsTheRow)
{
    OpenWith(QString(), SalesColumns);
    ASSERT_TRUE(FGrid->LocateKey(4));
    const int kwota = FGrid->FindColumn(QStringLiteral("KWOTA"));
    QHeaderView* header = FGrid->DBTableView->header();
    // Clicks five pixels inside the left edge. The right end of a title belongs to the filter box,
    // so a click placed there would open the box instead of sorting.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(kwota) + 5, header->height() / 2));
    EXPECT_EQ(FGrid->Columns()[kwota].SortOrder, TcxSortOrder::soAscending);
    TvhCxGridModel& model = FGrid->DBTableView->DataController();
    // Ascending order puts -50, the smallest amount, in the first row. The first model row is
    // translated to a data row before its text is read, because sorting reorders what is shown.
    EXPECT_EQ(model.Text(model.DataRow(model.index(0, 0)), kwota), QStringLiteral("-50"));
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_SPRZEDAZ"))->AsInteger(), 4);
    // RecNo counts from 1 and the model's data rows from 0. The view's current row must still be
    // the query's record after the sort; otherwise the user would go on working on a different
    // sale than the one highlighted.
    EXPECT_EQ(FGrid->DBTableView->currentIndex(), model.IndexOfDataRow(FQuery->RecNo() - 1));
    // Sorting by a title also makes that column the one searched as the user types.
    EXPECT_EQ(FGrid->DBTableView->IncSearchColumn, kwota);
}

TEST_F(CxGridFixture, FilterBoxKeepsTheChosenRows)
{
    OpenWith(QString(), SalesColumns);
    const int region = FGrid->FindColumn(QStringLiteral("REGION"));
    // Four fixed entries come first, then each distinct value once in text order: five rows hold
    // three regions.
    EXPECT_EQ(FGrid->FilterBoxItems(region),
              QStringList({QStringLiteral("(Wszystkie)"), QStringLiteral("(Puste)"), QStringLiteral("(Niepuste)"),
                           QStringLiteral("(Użytkownika...)"), QStringLiteral("Południe"), QStringLiteral("Północ"),
                           QStringLiteral("Zachód")}));
    TvhCxGridModel& model = FGrid->DBTableView->DataController();
    // Stands in for the dialog that asks for a mask. The mask p*c is in small letters and still
    // finds the two Północ rows, so case does not matter; Południe starts alike but does not end
    // in c.
    FGrid->AskFilterMask = [](QWidget*, const QString& caption) {
        EXPECT_EQ(caption, QStringLiteral("REGION"));
        return QStringLiteral("p*c");
    };
    struct Case {
        const char* item;
        int rows;
        bool active;
    };
    // The cases run one after another on the same column without a reset, so each choice must
    // replace the one before it: five rows after (Niepuste) follow zero after (Puste). (Wszystkie)
    // is last because it removes the filter and leaves the view unfiltered for the cancelled
    // question below.
    const Case cases[] = {
        {"Południe", 2, true}, {"(Puste)", 0, true},         {"(Niepuste)", 5, true},
        {"Zachód", 1, true},   {"(Użytkownika...)", 2, true}, {"(Wszystkie)", 5, false},
    };
    for (const Case& c : cases) {
        FGrid->ChooseFilterItem(region, QString::fromUtf8(c.item));
        EXPECT_EQ(model.DataRowCount(), c.rows) << c.item;
        EXPECT_EQ(FGrid->DBTableView->FilterActive(), c.active) << c.item;
        // While rows remain, the current index has to stand on a data row, also when the row that
        // was current has just been filtered out. With no rows there is nothing to stand on.
        if (c.rows > 0) {
            EXPECT_GE(model.DataRow(FGrid->DBTableView->currentIndex()), 0) << c.item;
        }
    }
    // A cancelled mask question leaves the filter as it was.
    FGrid->AskFilterMask = [](QWidget*, const QString&) { return QString(); };
    FGrid->ChooseFilterItem(region, QStringLiteral("(Użytkownika...)"));
    EXPECT_FALSE(FGrid->DBTableView->FilterActive());
    FGrid->AskFilterMask = nullptr;
}

TEST_F(CxGridFixture, FilterOfOneColumnNarrowsTheOthersSummaries)
{
    // Only the eighth field is filled, the footer kinds. The filter sits on REGION but the total
    // of KWOTA follows it: 2 010,00 for the two Południe rows, where all five rows give 3 260,75.
    OpenWith(QStringLiteral("#######KWOTA:1#"), SalesColumns);
    const int kwota = FGrid->FindColumn(QStringLiteral("KWOTA"));
    FGrid->ChooseFilterItem(FGrid->FindColumn(QStringLiteral("REGION")), QStringLiteral("Południe"));
    EXPECT_EQ(FGrid->DBTableView->DataController().FooterText(kwota), QStringLiteral(" 2\u00A0010,00"));
}

TEST_F(CxGridFixture, RightEndOfATitleOpensTheFilterBoxWithoutSorting)
{
    OpenWith(QString(), SalesColumns);
    const int region = FGrid->FindColumn(QStringLiteral("REGION"));
    QHeaderView* header = FGrid->DBTableView->header();
    // Four pixels from the right edge lies the button of the filter box, so this click must leave
    // the sort order alone.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(region) + header->sectionSize(region) - 4,
                             header->height() / 2));
    EXPECT_EQ(FGrid->Columns()[region].SortOrder, TcxSortOrder::soNone);
    // The box is a direct child of the grid without a name of its own, so it is found by type. The
    // search is limited to direct children so that menus deeper in the grid are not taken for it.
    QMenu* box = FGrid->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    // The first entry is checked as long as the column has no filter, so the box shows the present
    // state when it opens.
    EXPECT_EQ(box->actions().value(0)->text(), QStringLiteral("(Wszystkie)"));
    EXPECT_TRUE(box->actions().value(0)->isChecked());
    for (QAction* action : box->actions())
        if (action->text() == QStringLiteral("Północ"))
            action->trigger();
    EXPECT_EQ(FGrid->DBTableView->DataController().DataRowCount(), 2);
    box->close();
}

TEST(vhCxGridLook, StylesAndRowHeightsComeFromTheLookSettings)
{
    // Each colour gets a value of its own, so a colour applied to the wrong part shows up as a
    // failed comparison. The footer's colour is checked twice because the grid lines take it too.
    std::unique_ptr<TInterfaceProperties> look = TInterfaceProperties::CreateDefault();
    look->vhCxGrid_DataColor1 = 0x00F0E0D0;
    look->vhCxGrid_DataColor2 = 0x00C0B0A0;
    look->vhCxGrid_SelectionColor = 0x00102030;
    look->vhCxGrid_HeaderColor = 0x00405060;
    look->vhCxGrid_FooterColor = 0x00708090;
    look->vhCxGrid_GroupByBoxColor = 0x00A0A0A0;
    look->vhCxChart_BackgroundColor = 0x00E0E0E0;
    look->vhCxGrid_DataFont = QFont(QStringLiteral("DejaVu Sans"), 10);
    look->vhCxGrid_HeaderFont = QFont(QStringLiteral("DejaVu Sans"), 12);
    look->vhCxGridShowRecordHorizontalLines = false;
    // The settings must be in place before the grid is constructed, since the test makes no later
    // call to apply them. After the swap, look holds the former settings until they go back.
    std::swap(look, zg_InterfaceProp);
    // Restores the global settings however the test ends. The grid is declared after it and is
    // therefore destroyed first, while the settings it was built with are still in force.
    const TFinally restore([&look] { std::swap(look, zg_InterfaceProp); });
    TvhCxGrid grid;
    const QPalette rows = grid.DBTableView->palette();
    EXPECT_EQ(rows.color(QPalette::Base), Global::ColorToQColor(0x00F0E0D0));
    EXPECT_EQ(rows.color(QPalette::AlternateBase), Global::ColorToQColor(0x00C0B0A0));
    EXPECT_EQ(rows.color(QPalette::Highlight), Global::ColorToQColor(0x00102030));
    EXPECT_TRUE(grid.DBTableView->alternatingRowColors());
    EXPECT_EQ(grid.DBTableView->font().pointSize(), 10);
    EXPECT_EQ(grid.DBTableView->RowHeight, TvhCxGrid::RowHeightForFont(10, false));
    EXPECT_EQ(grid.DBTableView->header()->height(), TvhCxGrid::RowHeightForFont(12, true));
    EXPECT_EQ(grid.DBTableView->header()->palette().color(QPalette::Button), Global::ColorToQColor(0x00405060));
    EXPECT_EQ(grid.FooterPanel()->palette().color(QPalette::Window), Global::ColorToQColor(0x00708090));
    EXPECT_EQ(grid.DBTableView->GridLineColor, Global::ColorToQColor(0x00708090));
    EXPECT_FALSE(grid.DBTableView->HorizontalGridLines);
    EXPECT_EQ(grid.GroupByBoxPanel()->palette().color(QPalette::Window), Global::ColorToQColor(0x00A0A0A0));
    EXPECT_EQ(grid.Chart()->backgroundBrush().color(), Global::ColorToQColor(0x00E0E0E0));
}

TEST(vhCxGridLook, RowHeightFollowsTheScreenDensity)
{
    // The offscreen screen has 96 pixels per inch: twice the size, plus one for a row and three for a title.
    EXPECT_EQ(TvhCxGrid::RowHeightForFont(8, false), 17);
    EXPECT_EQ(TvhCxGrid::RowHeightForFont(8, true), 19);
}

TEST_F(CxGridFixture, MarksOfTheQueryShowAndCrossOver)
{
    OpenWith(QString(), SalesColumns);
    // Sets up the marks and has to come before MarkRow. Marks live both in the query and in the
    // grid; the two Write calls carry them across, one in each direction.
    FQuery->PrepareMark();
    ASSERT_TRUE(FQuery->vhLocate(QStringLiteral("ID_SPRZEDAZ"), 2, {}, QString()));
    FQuery->MarkRow();
    FGrid->WriteMarketRowsFromQuery(FQuery.get());
    EXPECT_EQ(FGrid->MarkList(), QList<int32_t>{2});
    // Rows count from 0 here, so row 1 is the sale with ID 2.
    EXPECT_TRUE(FGrid->RowShowsMark(1));
    EXPECT_FALSE(FGrid->RowShowsMark(0));
    // Empties the query's own marks first. If they stayed, the check at the end would pass even if
    // nothing came back from the grid.
    FQuery->UnMarkAllRows(false);
    FGrid->WriteMarketRowsToQuery(FQuery.get());
    // RowMarked answers for the current record, so the query is put on ID 2 again rather than
    // trusted to be still there.
    ASSERT_TRUE(FQuery->vhLocate(QStringLiteral("ID_SPRZEDAZ"), 2, {}, QString()));
    EXPECT_TRUE(FQuery->RowMarked());
}

TEST_F(CxGridFixture, TextKeyMarksAreTestedOnTheDrawnRow)
{
    // Opens the query without the columns, because the marks are prepared before the layout is
    // applied. A key of two fields cannot be a single integer, so the marks are kept as text and
    // MarkedRowsStr is not null.
    Open();
    FQuery->PrepareMark(QStringLiteral("ID_SPRZEDAZ;REGION"));
    ASSERT_NE(FQuery->MarkedRowsStr(), nullptr);
    FGrid->SetColumnsStr(SalesColumns);
    FGrid->ActualizeColumns(0);
    FQuery->vhLocate(QStringLiteral("ID_SPRZEDAZ"), 3, {}, QString());
    FQuery->MarkRow();
    // Moves the query away from the marked row. Row 2 (ID 3) must show its mark and row 0, the
    // current one, must not: the test of a mark goes by the row being drawn, not by the record the
    // query stands on.
    FQuery->First();
    EXPECT_TRUE(FGrid->RowShowsMark(2));
    EXPECT_FALSE(FGrid->RowShowsMark(0));
}

TEST_F(CxGridFixture, PictureRulesInCells)
{
    // A rule ties a field and a value to a picture index, and -1 means no picture. The rule for
    // DOKFISK with value 2 is there without being added here. Its name is found regardless of
    // case, while values must match exactly: Północ has a picture and północ has none.
    TFielsdToPaintImageInCell& rules = FGrid->FielsdToPaintImageInCell;
    EXPECT_EQ(rules.GetImageIndexOf(QStringLiteral("dokfisk"), QStringLiteral("2")), 5);
    EXPECT_EQ(rules.GetImageIndexOf(QStringLiteral("DOKFISK"), QStringLiteral("1")), -1);
    rules.AddField(QStringLiteral("REGION"), QStringLiteral("Zachód"), 0);
    rules.AddField(QStringLiteral("REGION"), QStringLiteral("Północ"), 0);
    // A rule may itself hold -1. It is listed with the others, but a lookup cannot tell it from a
    // value without a rule.
    rules.AddField(QStringLiteral("KLIENT"), QStringLiteral("Abc"), -1);
    EXPECT_EQ(rules.FielsdToPaintImage(), QStringLiteral("REGION:Zachód:0;REGION:Północ:0;KLIENT:Abc:-1"));
    EXPECT_EQ(rules.GetImageIndexOf(QStringLiteral("REGION"), QStringLiteral("Północ")), 0);
    EXPECT_EQ(rules.GetImageIndexOf(QStringLiteral("REGION"), QStringLiteral("północ")), -1);
    EXPECT_EQ(rules.GetImageIndexOf(QStringLiteral("KLIENT"), QStringLiteral("Abc")), -1);
    // Switches off the built-in rules, so the same DOKFISK value that gave 5 above now gives no
    // picture.
    rules.SetAddStandard(false);
    EXPECT_EQ(rules.GetImageIndexOf(QStringLiteral("DOKFISK"), QStringLiteral("2")), -1);
}

TEST_F(CxGridFixture, PictureRulesMatchTheFieldsValueNotItsShownText)
{
    OpenWith(QString(), SalesColumns);
    // A coded column: the cell shows a word, the rule names the stored number.
    FQuery->FieldByName(QStringLiteral("ILOSC"))->OnGetText = [](TField* sender, QString& text, bool) {
        text = QStringLiteral("sztuk: ") + QString::number(sender->AsInteger());
    };
    // The rule names 5 while the cell reads "sztuk: 5". A rule compared with the shown text would
    // never match here.
    FGrid->FielsdToPaintImageInCell.AddField(QStringLiteral("ILOSC"), QStringLiteral("5"), 0);
    TvhCxGridModel& model = FGrid->DBTableView->DataController();
    const int ilosc = FGrid->FindColumn(QStringLiteral("ILOSC"));
    EXPECT_EQ(model.Text(1, ilosc), QStringLiteral("sztuk: 5"));
    FGrid->DBTableView->viewport()->update();
    const QImage obraz = FGrid->DBTableView->viewport()->grab().toImage();
    // The picture of rule 0 is a green disc centred in the cell; row 2 (ID 2) holds 5, row 1 holds 2.
    const auto srodek = [&](int row) {
        const QRect cell = FGrid->DBTableView->visualRect(model.index(row, ilosc));
        return obraz.pixelColor(cell.left() + cell.width() / 2 + 1, cell.top() + cell.height() / 2 + 1);
    };
    EXPECT_EQ(srodek(1), QColor(Qt::darkGreen));
    EXPECT_NE(srodek(0), QColor(Qt::darkGreen));
}

// ---- menus

TEST_F(CxGridFixture, ActionItemsStandInThreeMenusWithChecksInStep)
{
    QMenu popup, mainItem, button;
    // An entry of the owner's own menu. The grid must add its items after it and leave it in
    // place, so the grid's entry is expected at index 1.
    popup.addAction(QStringLiteral("Widok"));
    FGrid->ApplyPopupMenu(&popup);
    FGrid->ApplyMainMenu(&mainItem);
    FGrid->ApplyButtoMenu(&button);
    ASSERT_EQ(popup.actions().size(), 2);
    EXPECT_EQ(popup.actions()[1]->text(), QStringLiteral("Akcje dla zaawansowanej tabeli"));
    EXPECT_EQ(mainItem.actions().size(), 1);
    // The popup and the main menu get a single entry that holds the actions as a submenu; the
    // button's menu gets the eight top entries directly. Each set has its own actions, 22 in the
    // popup's list, which is why their checks have to be kept in step.
    QStringList flat;
    for (QAction* item : button.actions())
        flat << item->text();
    EXPECT_EQ(flat, QStringList({QStringLiteral("Zwiń"), QStringLiteral("Rozwiń"), QStringLiteral("Pole grupownia"),
                                 QStringLiteral("Paski podsumowań"), QStringLiteral("Auto szerokość kolumn"),
                                 QStringLiteral("Wygląd"), QStringLiteral("Export"),
                                 QStringLiteral("Pomoc - jak używać tabeli")}));
    EXPECT_EQ(FGrid->PopupMenuItems()->Items().size(), 22u);

    // Starts from 2 so that choosing "always" has to clear another check. The value becomes 1, and
    // all three sets show it although only the main menu was used.
    FGrid->SetGroupFooters(2);
    FGrid->MainMenuItems()->GroupFootersAlways->trigger();
    EXPECT_EQ(FGrid->GroupFooters(), 1);
    for (TvhCxGridPopupMenus* menus : {FGrid->PopupMenuItems(), FGrid->MainMenuItems(), FGrid->ButtonMenuItems()}) {
        EXPECT_TRUE(menus->GroupFootersAlways->isChecked());
        EXPECT_FALSE(menus->GroupFootersAfterExpand->isChecked());
    }
    // Triggering the item that is already checked switches group footers off, from 1 to 0, so
    // these items work as switches and not as plain radio choices.
    FGrid->ButtonMenuItems()->GroupFootersAlways->trigger();
    EXPECT_EQ(FGrid->GroupFooters(), 0);
    // Layout 3 also turns the native style off, and the check moves from the standard layout to
    // this one in the menus that were not clicked.
    FGrid->PopupMenuItems()->LayoutOffice11->trigger();
    EXPECT_EQ(FGrid->Layout(), 3);
    EXPECT_FALSE(FGrid->NativeStyle());
    EXPECT_TRUE(FGrid->ButtonMenuItems()->LayoutOffice11->isChecked());
    EXPECT_FALSE(FGrid->ButtonMenuItems()->LayoutStandard->isChecked());
    FGrid->ButtonMenuItems()->GroupByBoxVisible->trigger();
    EXPECT_FALSE(FGrid->GroupByBox());
    EXPECT_FALSE(FGrid->MainMenuItems()->GroupByBoxVisible->isChecked());

    // Hides the items of all three sets, those inside submenus included, and not just the entry
    // that leads to them.
    FGrid->SetVisibleAllPopupMenus(false);
    for (TvhCxGridPopupMenus* menus : {FGrid->PopupMenuItems(), FGrid->MainMenuItems(), FGrid->ButtonMenuItems()})
        for (QAction* item : menus->Items())
            EXPECT_FALSE(item->isVisible()) << item->text().toStdString();
}

// ---- the grid's own menus and the group-by box

namespace {

// The menu that a right click opened.
QMenu* OpenedMenu()
{
    // Lets the pending events run so that the menu is really up before it is asked for. The result
    // is null if no popup is open or if the popup is not a menu. The helper relies on the menu
    // being opened without a nested event loop; otherwise the right click would not return until
    // the menu closed.
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Leaves out the separators, so the expected lists hold captions only and do not depend on how the
// items are divided into sections.
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions())
        if (!item->isSeparator())
            texts << item->text();
    return texts;
}

// Clicks the item of that caption, as a person does; the menu closes.
void Choose(QMenu* menu, const QString& caption)
{
    // Clicks where the item is drawn instead of triggering its action, so a menu that is not shown
    // properly is noticed as well. The menu must not be null. The loop ends at the first match,
    // and a caption that is not there fails the test.
    for (QAction* item : menu->actions())
        if (item->text() == caption) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            QApplication::processEvents();
            return;
        }
    ADD_FAILURE() << "no item " << caption.toStdString();
}

void RightClick(QWidget* widget, const QPoint& pos)
{
    // Sends the context-menu event itself, with the position both in the widget's and in screen
    // coordinates, as the handler may need either. sendEvent delivers before it returns, so the
    // event can live on the stack.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST_F(CxGridFixture, TitleMenuSortsGroupsAndSwitchesTheBoxAndFooter)
{
    OpenWith(QString(), SalesColumns);
    // Puts the query on ID 4, so that the checks after sorting and after grouping can tell a row
    // that was kept from a jump to the first one.
    ASSERT_TRUE(FGrid->LocateKey(4));
    QHeaderView* header = FGrid->DBTableView->header();
    const int region = FGrid->FindColumn(QStringLiteral("REGION"));
    const int kwota = FGrid->FindColumn(QStringLiteral("KWOTA"));
    RightClick(header->viewport(), QPoint(header->sectionViewportPosition(kwota) + 5, header->height() / 2));
    QMenu* menu = OpenedMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(menu), QStringList({QStringLiteral("Sortuj rosnąco"), QStringLiteral("Sortuj malejąco"),
                                            QStringLiteral("Usuń sortowanie"),
                                            QStringLiteral("Grupuj według tej kolumny"),
                                            QStringLiteral("Pole grupowania"), QStringLiteral("Podsumowanie ogólne"),
                                            QStringLiteral("Dopasuj szerokość")}));
    Choose(menu, QStringLiteral("Sortuj malejąco"));
    TvhCxGridModel& model = FGrid->DBTableView->DataController();
    EXPECT_EQ(FGrid->Columns()[kwota].SortOrder, TcxSortOrder::soDescending);
    // Descending order brings the largest amount, 2000, to the top, while the query still stands
    // on ID 4.
    EXPECT_EQ(model.Text(model.DataRow(model.index(0, 0)), kwota), QStringLiteral("2000"));
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_SPRZEDAZ"))->AsInteger(), 4);

    RightClick(header->viewport(), QPoint(header->sectionViewportPosition(region) + 5, header->height() / 2));
    Choose(OpenedMenu(), QStringLiteral("Grupuj według tej kolumny"));
    EXPECT_EQ(FGrid->GroupedColumnCount(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(FQuery->FieldByName(QStringLiteral("ID_SPRZEDAZ"))->AsInteger(), 4);
    FGrid->StoreDataToSave();
    EXPECT_EQ(FGrid->PropSaverParams.ColumnGrupBy, QStringLiteral("REGION:0"));

    // The state is read first and its opposite expected, so the test does not depend on whether
    // the footer starts out shown. The check in the action menu must follow a change made through
    // the title's menu.
    const bool footer = FGrid->Footer();
    const int klient = FGrid->FindColumn(QStringLiteral("KLIENT"));
    RightClick(header->viewport(), QPoint(header->sectionViewportPosition(klient) + 5, header->height() / 2));
    Choose(OpenedMenu(), QStringLiteral("Podsumowanie ogólne"));
    EXPECT_EQ(FGrid->Footer(), !footer);
    EXPECT_EQ(FGrid->PopupMenuItems()->MainFooter->isChecked(), !footer);
}

TEST_F(CxGridFixture, FooterAndGroupFooterMenusChooseTheSummaryKind)
{
    // Groups by REGION with the footer shown and group footers at 2, the setting that puts a
    // footer row among a group's children. No summary kinds are stored, so Brak is the checked
    // entry at first.
    OpenWith(QStringLiteral("REGION:0####0#-1#2##"), SalesColumns);
    const int kwota = FGrid->FindColumn(QStringLiteral("KWOTA"));
    TvhCxGridFooter* footer = FGrid->FooterPanel();
    const QHeaderView* header = FGrid->DBTableView->header();
    // A section's position is relative to the view's viewport, while the footer panel is measured
    // from its own left edge, so the viewport's offset is added. ColumnAt confirms the point
    // before it is clicked.
    const QPoint cell(FGrid->DBTableView->viewport()->x() + header->sectionViewportPosition(kwota) + 5,
                      footer->height() / 2);
    EXPECT_EQ(footer->ColumnAt(cell), kwota);
    RightClick(footer, cell);
    QMenu* menu = OpenedMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(menu), QStringList({QStringLiteral("Brak"), QStringLiteral("Suma"), QStringLiteral("Minimum"),
                                            QStringLiteral("Maksimum"), QStringLiteral("Ilość"),
                                            QStringLiteral("Średnia")}));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    Choose(menu, QStringLiteral("Maksimum"));
    TvhCxGridModel& model = FGrid->DBTableView->DataController();
    EXPECT_EQ(FGrid->Columns()[kwota].FooterKind, skMax);
    EXPECT_EQ(model.FooterText(kwota), QStringLiteral(" 2\u00A0000,00"));

    // A group footer row offers its column's group summary.
    QModelIndex groupFooter;
    // Looks through the first group's children for the footer row, since its place after the data
    // rows is not assumed. The loop ends as soon as one is found, and the index stays invalid if
    // there is none.
    for (int row = 0; row < model.rowCount(model.index(0, 0)) && !groupFooter.isValid(); ++row)
        if (model.Kind(model.index(row, kwota, model.index(0, 0))) == TvhCxGridModel::nkGroupFooter)
            groupFooter = model.index(row, kwota, model.index(0, 0));
    ASSERT_TRUE(groupFooter.isValid());
    // The row may lie below the visible part, and a click at its centre would then miss the
    // viewport.
    FGrid->DBTableView->scrollTo(groupFooter);
    RightClick(FGrid->DBTableView->viewport(), FGrid->DBTableView->visualRect(groupFooter).center());
    Choose(OpenedMenu(), QStringLiteral("Suma"));
    EXPECT_EQ(FGrid->Columns()[kwota].GroupFooterKind, skSum);
    EXPECT_EQ(model.GroupFooterText(model.index(0, 0), kwota), QStringLiteral(" 2\u00A0010,00"));
    FGrid->StoreDataToSave();
    // The stored numbers are the places in the menu counted from 0: Brak is 0, Suma 1 and Maksimum
    // 3. The two menus write to separate lists, so the maximum in the footer and the sum in the
    // group footer stand side by side.
    EXPECT_EQ(FGrid->PropSaverParams.FooterKind, QStringLiteral("KWOTA:3"));
    EXPECT_EQ(FGrid->PropSaverParams.GroupFootersKind, QStringLiteral("KWOTA:1"));
}

TEST_F(CxGridFixture, TitlesDraggedOntoTheBoxGroupAndButtonsDraggedOutUngroup)
{
    OpenWith(QStringLiteral("##-1#-1#0#-1#0##"), SalesColumns);
    TvhCxGridGroupByBox* box = FGrid->GroupByBoxPanel();
    ASSERT_TRUE(box->isVisible());
    QHeaderView* header = FGrid->DBTableView->header();
    QWidget* titles = header->viewport();
    // Acts out a drag from a title to a point in the box. All events go to the title area, because
    // a widget keeps receiving the mouse while its button is held, so the drop point is converted
    // to that area's coordinates. The short first move starts the drag before the long one crosses
    // into the box.
    const auto dragTitle = [&](const QString& field, const QPoint& inBox) {
        const int column = FGrid->FindColumn(field);
        const QPoint press(header->sectionViewportPosition(column) + 5, header->height() / 2);
        const QPoint drop = titles->mapFromGlobal(box->mapToGlobal(inBox));
        QTest::mousePress(titles, Qt::LeftButton, {}, press);
        QTest::mouseMove(titles, press + QPoint(0, -4));
        QTest::mouseMove(titles, drop);
        QTest::mouseRelease(titles, Qt::LeftButton, {}, drop);
    };
    dragTitle(QStringLiteral("REGION"), QPoint(box->width() / 2, box->height() / 2));
    const int region = FGrid->FindColumn(QStringLiteral("REGION"));
    EXPECT_EQ(FGrid->Columns()[region].GroupIndex, 0);
    // The drop is no click on the title: nothing sorted.
    EXPECT_EQ(FGrid->Columns()[region].SortOrder, TcxSortOrder::soNone);
    EXPECT_EQ(FGrid->DBTableView->DataController().rowCount(), 3);
    ASSERT_EQ(box->Buttons().size(), 1u);

    // Left of the region's button: the customer groups first.
    dragTitle(QStringLiteral("KLIENT"), QPoint(box->Buttons()[0].Rect.left() + 1, box->height() / 2));
    FGrid->StoreDataToSave();
    EXPECT_EQ(FGrid->PropSaverParams.ColumnGrupBy, QStringLiteral("REGION:1;KLIENT:0"));
    Picture(FForm, QStringLiteral("cxgrid-groupbybox.png"));

    // The region's button dragged out onto the rows ungroups it.
    const std::vector<TvhCxGridGroupByBox::TButton> buttons = box->Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const QPoint onRows = box->mapFromGlobal(FGrid->DBTableView->viewport()->mapToGlobal(QPoint(40, 40)));
    QTest::mousePress(box, Qt::LeftButton, {}, buttons[1].Rect.center());
    // Released over the data rows, outside the box, which removes the group. KLIENT was at index 0
    // and keeps it.
    QTest::mouseRelease(box, Qt::LeftButton, {}, onRows);
    FGrid->StoreDataToSave();
    EXPECT_EQ(FGrid->PropSaverParams.ColumnGrupBy, QStringLiteral("KLIENT:0"));

    RightClick(box, QPoint(5, 5));
    QMenu* menu = OpenedMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(menu), QStringList({QStringLiteral("Rozwiń wszystko"), QStringLiteral("Zwiń wszystko"),
                                            QStringLiteral("Usuń grupowanie"),
                                            QStringLiteral("Ukryj pole grupowania")}));
    Choose(menu, QStringLiteral("Usuń grupowanie"));
    EXPECT_EQ(FGrid->GroupedColumnCount(), 0);
    // Without groups the model's top level holds the five sales themselves again.
    EXPECT_EQ(FGrid->DBTableView->DataController().rowCount(), 5);
}

TEST_F(CxGridFixture, MarksAreClearedEvenForAClosedQuery)
{
    OpenWith(QString(), SalesColumns);
    FQuery->PrepareMark();
    ASSERT_TRUE(FQuery->vhLocate(QStringLiteral("ID_SPRZEDAZ"), 2, {}, QString()));
    FQuery->MarkRow();
    FGrid->WriteMarketRowsFromQuery(FQuery.get());
    // Closing the query keeps its marks, so the count is still 1 here. Writing the grid's marks to
    // a closed query then clears the old ones and sets none, though the grid had taken over the
    // mark on ID 2.
    FQuery->vhClose(QString());
    ASSERT_EQ(FQuery->MarkCount(), 1);
    FGrid->WriteMarketRowsToQuery(FQuery.get());
    EXPECT_EQ(FQuery->MarkCount(), 0);
}

TEST_F(CxGridFixture, InsertKeyIsLeftToTheOwnerAndAnEmptyViewSaysSo)
{
    OpenWith(QString(), SalesColumns);
    // The handler only counts. Pressing Insert in the table must not call it, so the key remains
    // free for the form that owns the grid.
    int inserts = 0;
    FGrid->OnInsertClick = [&inserts](QObject*) { ++inserts; };
    FGrid->DBTableView->setFocus();
    QTest::keyClick(FGrid->DBTableView, Qt::Key_Insert);
    EXPECT_EQ(inserts, 0);

    EXPECT_FALSE(FGrid->DBTableView->ShowsEmptyText());
    // No customer matches the mask, so the filter hides all five rows. The text for an empty view
    // depends on the rows shown, not on whether the query has records.
    FGrid->SetColumnFilter(FGrid->FindColumn(QStringLiteral("KLIENT")), TvhCxGridColumnFilter::OfMask(QStringLiteral("Nikt*")));
    EXPECT_TRUE(FGrid->DBTableView->ShowsEmptyText());
    EXPECT_EQ(TvhCxGridTableView::EmptyViewText, QStringLiteral("Brak danych do wyświetlenia"));
    Picture(FForm, QStringLiteral("cxgrid-empty.png"));
}

TEST_F(CxGridFixture, ButtonPicturesAndAutoWidthOverAllColumns)
{
    ASSERT_NE(FGrid->PngIL_Buttons, nullptr);
    ASSERT_EQ(FGrid->PngIL_Buttons->Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FGrid->PngIL_Buttons->Image(i).size(), QSize(24, 24)) << i;
    // The names come in the same order as the pictures, so a name's position is its index in the
    // image list.
    EXPECT_EQ(vhCxGridButtonImages::Names(),
              QStringList({QStringLiteral("table4_24"), QStringLiteral("table2_collapse2_24"),
                           QStringLiteral("table2_elapse2_24"), QStringLiteral("table3_export_24")}));

    // Auto width is off in this line, so REGION has the 90 pixels of its layout at first, which
    // gives a known width to compare with.
    OpenWith(QStringLiteral("##0#0#0#-1#0##"), SalesColumns);
    ASSERT_FALSE(FGrid->AutoWidthColumns());
    QHeaderView* header = FGrid->DBTableView->header();
    const int region = FGrid->FindColumn(QStringLiteral("REGION"));
    EXPECT_EQ(header->sectionSize(region), 90);
    FGrid->SetAutoWidthColumns(true);
    // Sizes are settled while events are processed, so the sections are measured only afterwards.
    QApplication::processEvents();
    int total = 0;
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
        if (!header->isSectionHidden(i))
            total += header->sectionSize(i);
    // Sharing a width among columns rounds each to whole pixels, so the sum may miss the viewport
    // by up to one pixel per column.
    EXPECT_NEAR(total, FGrid->DBTableView->viewport()->width(), FGrid->ColumnCount());
    // Every column shares the width, not only the last one.
    EXPECT_NE(header->sectionSize(region), 90);
    // The user still resizes a column; the others give up the difference and the width stays shared.
    int told = -1;
    FGrid->OnColumnSizeChanged = [&told](int column) { told = column; };
    // Resizing in auto-width mode has to do three things: keep the 60 asked for, record it as the
    // column's width and report the column through OnColumnSizeChanged. The others then make up
    // the 30 pixels or more, so the total still fills the view.
    header->resizeSection(region, 60);
    EXPECT_EQ(header->sectionSize(region), 60);
    EXPECT_EQ(FGrid->Columns()[region].Width, 60);
    EXPECT_EQ(told, region);
    total = 0;
    for (int i = 0; i < FGrid->ColumnCount(); ++i)
        if (!header->isSectionHidden(i))
            total += header->sectionSize(i);
    EXPECT_NEAR(total, FGrid->DBTableView->viewport()->width(), FGrid->ColumnCount());
    EXPECT_EQ(header->sectionResizeMode(region), QHeaderView::Interactive);
    // Gives REGION its 90 back while the width is still shared, then turns sharing off. The width
    // set last has to survive the switch.
    header->resizeSection(region, 90);
    FGrid->SetAutoWidthColumns(false);
    EXPECT_EQ(header->sectionSize(region), 90);
}

TEST_F(CxGridFixture, A64BitIntegerKeyIsNoBcdKey)
{
    // The cast makes the key a 64-bit integer field, which the check of ftLargeint confirms before
    // the grid is asked. IsKey64 must stay false for it, and the key must be readable as a plain
    // number: 1 for the first row.
    FQuery->SqlSet(QStringLiteral("CAST(S.ID_SPRZEDAZ AS BIGINT) AS ID_SPRZEDAZ, S.REGION"), QStringLiteral("SPRZEDAZ S"),
                   QString(), QString(), QString(), QStringLiteral("S.ID_SPRZEDAZ"), QStringLiteral("ASC"));
    ASSERT_TRUE(FQuery->vhOpen(QString()));
    FGrid->SetDataSource(&FSource);
    FGrid->SetColumnsStr(QStringLiteral("ID_SPRZEDAZ:40;REGION:90"));
    FGrid->ActualizeColumns(0);
    ASSERT_EQ(FQuery->FieldByName(QStringLiteral("ID_SPRZEDAZ"))->DataType(), ftLargeint);
    EXPECT_FALSE(FGrid->IsKey64());
    EXPECT_EQ(FGrid->GetKeyValue(), 1);
}
