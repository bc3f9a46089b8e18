/*
 * Checks the sums a table prints on text pages: the total, page sums with amounts carried over,
 * the balance of two amount columns, and the refusal of a sum beyond the range of amounts. A test
 * builds a table, and TSumRender lays it out in pages of a given room, prints it to a text file in
 * a temporary folder and reads that file back. The assertions then look at the finished text, in
 * some tests as a whole against a golden file. Several tests also read the sums that the table or
 * its pages keep, and do so after the printout.
 */
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintTekstPliki.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintTable.h"
#include "print/tables/tests/TablePages.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A table printed on text pages with the room the job gives it on every page.
struct TSumRender {
    // Params takes the address of Global, so Global has to be declared before it: members are
    // built in the order of their declaration and destroyed in reverse.
    TSumRender() : Params(&Global)
    {
        Params.SetDirectoryName(Dir.Path());
        Params.SetFileName(QStringLiteral("S"));
        Params.SetPrintType(ptTxtFile);
    }
    // Prints the table and gives the text of the file made. The room decides how many rows fit on
    // a page and so the page count, which is left in Pages as a side effect.
    QString Text(TPrintTable& table, TPrintLength aRoom)
    {
        TBuforTekstCanvas bufor;
        TPrintTxtFile canvas;
        bufor.SetParams(&Params);
        canvas.SetParams(&Params);
        table.SetCanvas(&canvas, &bufor);
        table.SetParams(&Params);
        // PrintPages ends the document before it returns, so the file is read on the next line
        // after the printout is over.
        Pages = tabletest::PrintPages(table, canvas, bufor, Params.ClientPageWidth(), aRoom);
        return tabletest::GeneratedText(Params.GeneratedFile());
    }

    vhtest::TempDir Dir;
    TGlobalParams Global;
    TPrintParamList Params;
    // Stays 0 until Text has run, and then holds the page count of the latest printout.
    int32_t Pages = 0;
};

// A table of Lp, NAZWA and KWOTA in which row r has the amount 10 * r, so eight rows add up to 10
// + 20 + ... + 80 = 360. With rows = 0 it has just its columns, for tests that add rows of their
// own.
std::unique_ptr<TPrintTable> Amounts(TSumType aSummation, int rows)
{
    auto table = std::make_unique<TPrintTable>(10);
    table->SetSummation(aSummation);
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    for (int r = 1; r <= rows; ++r) {
        // A row gets two cells for three columns: the Lp column takes none from here, so the first
        // text added lands under NAZWA.
        table->NewRow();
        table->AddText(QStringLiteral("Pozycja %1").arg(r));
        table->AddCurr(Currency(r * 10));
    }
    return table;
}

// The failure shows both texts whole; nothing is written into the working directory.
QString Golden(const QString& name)
{
    // The directory macro has to be a string literal, as it is joined to the folder name at
    // compile time. A file that does not open records a failure and the test goes on with an empty
    // text.
    QFile file(QStringLiteral(PRINT_TABLES_TESTS_DIR "/golden/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A room of 40 spreads the eight rows over two pages. "Razem" counted once in the whole text shows
// that the first page has no total line, and the column's own sum must agree with the 360 of the
// rows.
TEST(TableSums, TheTotalPrintsOnlyOnTheLastPage)
{
    TSumRender render;
    auto table = Amounts(stTotalSum, 8);
    const QString text = render.Text(*table, Currency(40));
    EXPECT_EQ(render.Pages, 2);
    EXPECT_EQ(text.count(QStringLiteral("Razem")), 1);
    EXPECT_EQ(text.toStdString(), Golden(QStringLiteral("suma.txt")).toStdString());
    EXPECT_EQ(table->ListaKolumn()->GetCurrColumn(QStringLiteral("KWOTA"))->ColumnSum(), Currency(360));
}

// Shows a text under its unit column in the sum box.
class TUnitTable : public TPrintTable {
public:
    TUnitTable() : TPrintTable(10) {}
    // Called per column with the text to show in the sum box. Columns other than JM get an empty
    // text, so the override cannot put anything beside the amounts by accident.
    void GetObjectColumnSum(TPrintColumn* aColumn, QString& aText) override
    {
        aText = aColumn->ConstColumnName() == u"JM" ? QStringLiteral("kg") : QString();
    }
};

TEST(TableSums, AColumnBesideTheAmountsShowsTheTableTextInTheSumBox)
{
    TSumRender render;
    TUnitTable table;
    table.SetSummation(stTotalSum);
    table.AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
    table.AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    table.AddTextColumn(QStringLiteral("JM"), QStringLiteral("Jm"), paLeft);
    for (int r = 1; r <= 2; ++r) {
        table.NewRow();
        table.AddText(QStringLiteral("Pozycja %1").arg(r));
        table.AddCurr(Currency(r * 10));
        // The rows say "t" while the override says "kg", so a "kg" in the sum line can come from
        // the override alone and not from a cell.
        table.AddText(QStringLiteral("t"));
    }
    const QStringList lines = render.Text(table, Currency(100)).split(u'\n');
    const auto sumLine = std::find_if(lines.begin(), lines.end(),
                                      [](const QString& line) { return line.contains(QStringLiteral("Razem")); });
    ASSERT_NE(sumLine, lines.end());
    // 10 + 20 gives 30,00. The pattern wants the column border straight after the amount and "kg"
    // alone in the next column, which ties the text to its place and not just to the line.
    EXPECT_TRUE(sumLine->contains(QRegularExpression(QStringLiteral("30,00\\|\\s*kg\\|")))) << sumLine->toStdString();
    QString text;
    TPrintTable plain(10);
    // Items counts from 0, so 2 is the JM column. The base class leaves the text empty even for
    // the column that the derived table fills.
    plain.GetObjectColumnSum(table.ListaKolumn()->Items(2), text);
    EXPECT_TRUE(text.isEmpty());
}

TEST(TableSums, EveryPageCarriesTheTotalsOver)
{
    TSumRender render;
    auto table = Amounts(stEveryPage, 8);
    // The carried amount starts at 100 before the first page, so it has to show up in the carried
    // sum and the total but not in a page's own sum.
    table->ListaKolumn()->GetCurrColumn(QStringLiteral("KWOTA"))->SetValueOnPrevPage(Currency(100));
    const QString text = render.Text(*table, Currency(45));
    EXPECT_EQ(text.toStdString(), Golden(QStringLiteral("strony.txt")).toStdString());
    // Pages are numbered from 1, and the page's sums hang on its data as a TagObject, which has to
    // be cast to TPageSum.
    const auto* second = dynamic_cast<TPageSum*>(table->GetDataOfPage(2)->TagObject.get());
    ASSERT_NE(second, nullptr);
    // KWOTA is the sole amount column of this table, so the first entry of the list is its sum.
    const TColumnSum* sum = second->fListaSum.front().get();
    // Page 2 holds rows 7 and 8: 70 + 80 = 150. Rows 1 to 6 give 210, which with the starting 100
    // makes 310 carried over, and 310 + 150 = 460 is the total.
    EXPECT_EQ(sum->Value(0, TColumnSum::ksPage), Currency(150));
    EXPECT_EQ(sum->Value(0, TColumnSum::ksCarried), Currency(310));
    EXPECT_EQ(sum->Value(0, TColumnSum::ksTotal), Currency(460));
}

// Page sums, amounts brought forward and the total print the exact amount in four decimals, up to the end of the
// range.
TEST(TableSums, SumsOfFourDecimalsPrintTheExactAmount)
{
    TSumRender render;
    TPrintTable table(10);
    table.SetSummation(stEveryPage);
    table.AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
    table.AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"))->SetPrecision(4);
    // The two amounts add up to 922337203685477.5807, which is the largest 64-bit integer divided
    // by 10000. A sum that went through a floating-point number on its way would lose its last
    // digits here.
    for (const char* kwota : {"922337203685477", "0.5807"}) {
        table.NewRow();
        table.AddText(QStringLiteral("Pozycja o długiej nazwie"));
        table.AddCurr(Currency::FromDecimalText(QString::fromLatin1(kwota)));
    }
    const QString text = render.Text(table, Currency(200));
    const QStringList lines = text.split(u'\n');
    for (const QString& title : {QStringLiteral("Na stronie"), QStringLiteral("Razem")}) {
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&title](const QString& l) { return l.contains(title); });
        ASSERT_NE(line, lines.end()) << title.toStdString() << text.toStdString();
        // The digit groups may be parted by no-break spaces, so these are turned into plain ones
        // in a copy of the line before the search.
        EXPECT_TRUE(QString(*line).replace(QChar(0xa0), u' ').contains(QStringLiteral("922 337 203 685 477,5807")))
            << line->toStdString();
    }
}

TEST(TableSums, TheBalanceStandsUnderTheLargerOfTwoPartners)
{
    TSumRender render;
    TPrintTable table(10);
    table.SetSummation(stBalance);
    table.AddTextColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"), paLeft);
    TPrintCurrColumn* debit = table.AddCurrColumn(QStringLiteral("WN"), QStringLiteral("Winien"));
    // The two amount columns become partners here, and BalanceSumPossible is asked after that.
    // Without the pairing there would be no second column to set the first one against.
    debit->AddBalanceColumn(table.AddCurrColumn(QStringLiteral("MA"), QStringLiteral("Ma")));
    EXPECT_TRUE(table.BalanceSumPossible());
    const int debits[] = {500, 0, 0};
    const int credits[] = {0, 300, 0};
    for (int r = 0; r < 3; ++r) {
        // The third row is added with false and stays out of the sums. The first two give 500
        // against 300, a balance of 200 on the WN side; with the 1000 of the third row it would be
        // 1200.
        table.NewRow(r < 2);
        table.AddText(QStringLiteral("%1").arg(QChar(u'a' + r)));
        table.AddCurr(Currency(debits[r] + (r == 2 ? 1000 : 0)));
        table.AddCurr(Currency(credits[r]));
    }
    const QString text = render.Text(table, Currency(80));
    EXPECT_EQ(text.toStdString(), Golden(QStringLiteral("saldo.txt")).toStdString());
}

// The single row is added with false, so there is nothing to sum. The three sum lines must still
// be printed and keep a height above zero, or the layout would reserve no room for them.
TEST(TableSums, SumLinesKeepTheirRoomWithoutAnySumableRow)
{
    TSumRender render;
    auto table = Amounts(stEveryPage, 0);
    table->NewRow(false);
    table->AddText(QStringLiteral("poza sumami"));
    table->AddCurr(Currency(5));
    const QString text = render.Text(*table, Currency(100));
    // The border before each caption makes sure that it stands at the start of a column and is not
    // part of a cell's text.
    for (const char* caption : {"|Na stronie", "|Z przen", "|Razem"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption << "\n" << text.toStdString();
    TPrintTableSummationCust* summation = table->PrintTableSummation();
    EXPECT_GT(summation->HeightLiniiSumowania(), TPrintLength());
}

TEST(TableSums, PageSumsKeepEveryLineOfMultiLineCells)
{
    TSumRender render;
    TPrintTable table(10);
    table.SetSummation(stEveryPage);
    table.AddCurrColumn(QStringLiteral("K"), QStringLiteral("Kwoty"));
    for (int r = 0; r < 2; ++r) {
        table.NewRow();
        TPrintManyLines* cell = table.AddManyLines();
        for (int l = 0; l < 13; ++l)
            cell->AddCurr(Currency(l + 1));
    }
    // The text is not looked at; the table is printed so that page 1 has its sums to read.
    render.Text(table, Currency(250));
    const auto* page = dynamic_cast<TPageSum*>(table.GetDataOfPage(1)->TagObject.get());
    ASSERT_NE(page, nullptr);
    const TColumnSum* sum = page->fListaSum.front().get();
    EXPECT_EQ(sum->MaxLines(), 12);
    EXPECT_EQ(sum->Value(12, TColumnSum::ksTotal), Currency(26));
}

// One case of the range test. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct TWielkieKwoty {
    const char* name;
    TSumType summation;
    std::vector<const char*> amounts;
    // Written without digit grouping, because the test strips the spaces from the page text before
    // it searches. Together with stNone, nullptr means that no total line may appear, not that the
    // printout fails.
    const char* printed; // the sum as printed, or nullptr when the printout is refused
};

class TableSumsBeyondTheRange : public ::testing::TestWithParam<TWielkieKwoty> {};

// The range ends a little above 922 * 10^12. Two amounts of 900 * 10^12 pass it with 1800 * 10^12,
// and a third of -900 * 10^12 brings the sum back to 900 * 10^12.
const TWielkieKwoty WielkieKwoty[] = {
    {"NoSumPrinted", stNone, {"900000000000000", "900000000000000"}, nullptr},
    {"TotalBackInRange", stTotalSum, {"900000000000000", "900000000000000", "-900000000000000"},
     "900000000000000,00"},
    {"PageSumBackInRange", stEveryPage, {"900000000000000", "900000000000000", "-900000000000000"},
     "900000000000000,00"},
    {"TotalBeyond", stTotalSum, {"900000000000000", "900000000000000"}, nullptr},
    {"PageSumBeyond", stEveryPage, {"900000000000000", "900000000000000"}, nullptr},
};

// Sums are added wider than the range of amounts and judged only when they print: a total that passes the
// range on the way prints, a printed total beyond it is refused in Polish naming the column, and a table that
// prints no sum never fails on one.
TEST_P(TableSumsBeyondTheRange, OnlyAPrintedSumIsJudged)
{
    const TWielkieKwoty& c = GetParam();
    TSumRender render;
    auto table = Amounts(c.summation, 0);
    for (const char* amount : c.amounts) {
        table->NewRow();
        table->AddText(QStringLiteral("Pozycja"));
        table->AddCurr(Currency::FromDecimalText(QString::fromLatin1(amount)));
    }
    TPrintCurrColumn* column = table->ListaKolumn()->GetCurrColumn(QStringLiteral("KWOTA"));
    // A refusal is expected where a sum is printed and the case gives no text for it. The stNone
    // case also has no text, yet it must print without an error.
    const bool refused = c.summation != stNone && !c.printed;
    if (!refused) {
        const QString text = render.Text(*table, Currency(250)).remove(u' ').remove(QChar(0x00A0));
        if (c.printed)
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.printed))) << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Razem"))) << text.toStdString();
        return;
    }
    try {
        render.Text(*table, Currency(250));
        // ADD_FAILURE neither throws nor leaves the test, so the check of the column after the try
        // block runs in either case.
        ADD_FAILURE() << "a sum beyond the range printed";
    } catch (const EOverflow& e) {
        // The message names the column by its title "Kwota" and not by its key KWOTA.
        EXPECT_EQ(e.Message(), QStringLiteral("Suma kolumny \"Kwota\" przekracza zakres kwot"));
    }
    // The column keeps the sum it could not print, so asking for it directly is refused as well.
    EXPECT_THROW(column->ColumnSum(), EOverflow);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableSumsBeyondTheRange, ::testing::ValuesIn(WielkieKwoty),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
