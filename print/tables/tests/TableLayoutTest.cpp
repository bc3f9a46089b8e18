/*
 * Lays tables out on pages and compares the printed result with stored text files or with text
 * taken out of a PDF. A helper connects a table to a measuring canvas, an output canvas and a set
 * of print parameters, then prints the pages and keeps their number. The order matters: the
 * canvases and parameters have to be set before the table is measured, and measuring comes before
 * rows are shared over pages. The tests cover broken lines, title lines, grouped tables, wide
 * tables split into page columns, underlining and rows taller than a page.
 */
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/engine/GraphicsBuforCanvas.h"
#include "print/devices/text/PrintTekstPliki.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintTable.h"
#include "print/tables/tests/TablePages.h"
#include "print/tables/tests/TableTestSupport.h"

#include "platform/rtl/CodePage.h"
#include "testing/TempDir.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>

#include <gtest/gtest.h>

namespace {

using tabletest::RunTool;

// A table laid out and printed as the print job does it: measured once, shared over pages, then every page
// printed once per page column.
struct TRender {
    // Global is declared above Params, so it is constructed before the list that receives its
    // address and destroyed after it. Keep that order when adding members.
    TRender() : Params(&Global)
    {
        Params.SetDirectoryName(Dir.Path());
        Params.SetFileName(QStringLiteral("T"));
        Params.SetPrintType(ptTxtFile);
    }
    // The text file of the printout. The table keeps measuring with the canvases afterwards, so they stay
    // until the next render or the render's end.
    QString Text(TPrintTable& table)
    {
        // Assigning new canvases destroys those of the previous render. A table printed earlier
        // with this helper must therefore not be measured again once another table has been
        // rendered.
        Bufor = std::make_unique<TBuforTekstCanvas>();
        Canvas = std::make_unique<TPrintTxtFile>();
        Run(table, *Canvas, *Bufor);
        return tabletest::GeneratedText(Params.GeneratedFile());
    }
    void Run(TPrintTable& table, IPrintCanvas& canvas, IBuforCanvas& bufor)
    {
        bufor.SetParams(&Params);
        canvas.SetParams(&Params);
        table.SetCanvas(&canvas, &bufor);
        table.SetParams(&Params);
        // A zero Room means that none was set, and the full printable height is used. Tests set a
        // small room to force several pages with few rows.
        const TPrintLength room = Room == TPrintLength() ? Params.ClientPageHeight() : Room;
        Pages = tabletest::PrintPages(table, canvas, bufor, Params.ClientPageWidth(), room);
    }

    vhtest::TempDir Dir;
    TGlobalParams Global;
    TPrintParamList Params;
    int32_t Pages = 0;
    // The room the job gives the table on every page; the whole printable height when not set.
    TPrintLength Room;
    std::unique_ptr<TBuforTekstCanvas> Bufor;
    std::unique_ptr<TPrintTxtFile> Canvas;
};

// Builds the three-column table used by many tests; row r holds "Towar numer r" and the amount r *
// 1000, and NewRow adds the ordinal number. With 0 rows only the columns are made, for tests that
// add their own.
std::unique_ptr<TPrintTable> Sample(int rows)
{
    auto table = std::make_unique<TPrintTable>(10);
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa towaru"), paLeft);
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    for (int r = 1; r <= rows; ++r) {
        table->NewRow();
        table->AddText(QStringLiteral("Towar numer %1").arg(r));
        table->AddCurr(Currency(r * 1000));
    }
    return table;
}

QString Golden(const QString& name)
{
    QFile file(QStringLiteral(PRINT_TABLES_TESTS_DIR "/golden/") + name);
    // A file that cannot be opened fails here without stopping the test. The text read is then
    // empty, so the comparison that follows fails as well and shows the whole printout.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The failure shows both texts whole; nothing is written into the working directory.
void ExpectGolden(const QString& text, const QString& name)
{
    EXPECT_EQ(text.toStdString(), Golden(name).toStdString()) << name.toStdString();
}

TEST(TableLayout, NaturalWidthsWhenEverythingFits)
{
    TRender render;
    auto table = Sample(3);
    ExpectGolden(render.Text(*table), QStringLiteral("prosta.txt"));
    EXPECT_FALSE(table->TableLineWasBreaked());
    // ColumnCount counts page columns, the strips a too wide table is split into, and not the
    // table's own columns: three columns that fit on the page give 1.
    EXPECT_EQ(table->ColumnCount(), 1);
}

TEST(TableLayout, ALongTextBreaksAndEveryRowIsUnderlined)
{
    TRender render;
    auto table = Sample(0);
    table->NewRow();
    table->AddText(QStringLiteral("Bardzo długi opis towaru, który nie zmieści się w jednej linii tabeli na stronie "
                                  "A4 i musi zostać złamany na kilka linii tekstu"));
    table->AddCurr(Currency(5));
    table->NewRow();
    table->AddText(QStringLiteral("Krótki"));
    table->AddCurr(Currency(7));
    ExpectGolden(render.Text(*table), QStringLiteral("lamana.txt"));
    EXPECT_TRUE(table->TableLineWasBreaked());
}

TEST(TableLayout, TitleLinesAndNumberedUnderColumnLines)
{
    TRender render;
    TPrintTable table(10);
    TPrintObjectList* line = table.AddTitleLine();
    TPrintObjectList* under = table.AddTitleUnderColumnLine();
    // A group title covers the columns added after it until the next one comes, so the order of
    // the calls matters: "Dane" stands over the ordinal and Alfa, "Kwoty" over Beta and Gamma.
    // That is why the full title of column 3 is "Kwoty Gamma". The line under the titles gets one
    // entry before every column.
    line->Add(new TPrintGroupColumn(QStringLiteral("Dane"), 10, false, paCenter));
    under->Add(new TPrintGroupColumn(QString(), 10, false, paCenter));
    table.AddLpColumn();
    under->Add(new TPrintGroupColumn(QString(), 10, false, paCenter));
    table.AddTextColumn(QStringLiteral("A"), QStringLiteral("Alfa"), paLeft);
    line->Add(new TPrintGroupColumn(QStringLiteral("Kwoty"), 10, false, paCenter));
    under->Add(new TPrintGroupColumn(QString(), 10, false, paCenter));
    table.AddCurrColumn(QStringLiteral("B"), QStringLiteral("Beta"));
    under->Add(new TPrintGroupColumn(QString(), 10, false, paCenter));
    table.AddCurrColumn(QStringLiteral("C"), QStringLiteral("Gamma"));
    for (int r = 1; r <= 2; ++r) {
        table.NewRow();
        table.AddText(QStringLiteral("w%1").arg(r));
        table.AddCurr(Currency(r));
        table.AddCurr(Currency(r * 2));
    }
    ExpectGolden(render.Text(table), QStringLiteral("tytuly.txt"));
    EXPECT_EQ(table.ListaKolumn()->Items(3)->GetFullTitle(), u"Kwoty Gamma");
}

// Records every page column started by the layout with its running widths.
class TWatchedTable : public TPrintTable {
public:
    TWatchedTable() : TPrintTable(10) {}
    // At the start of each page column one table character, the left border, is already used up.
    // The free width is thus the available width less that character, and nothing has been added
    // to the sum of free widths yet. The arguments are references the layout goes on using, so
    // this override only reads them.
    void PoRozdzieleniuSzerokosci(TPageColumn*& aPageColumn, TPrintLength& aUsedWidth, TPrintLength& aSumFreeWidth,
                                  TPrintLength& aFreeWidth) override
    {
        Started << aPageColumn->ColumnNo();
        EXPECT_EQ(aUsedWidth, WidthZnakuTabeli());
        EXPECT_EQ(aSumFreeWidth, TPrintLength());
        EXPECT_EQ(aFreeWidth, GetAvailableWidth() - WidthZnakuTabeli());
    }
    QList<int32_t> Started;
};

TEST(TableLayout, AnObjectAboveTheTableAndAGroupCellShowingAnObject)
{
    TRender render;
    // The small room spreads eight rows over more than one page, which is needed to show that the
    // object above the table is printed once on every page.
    render.Room = Currency(40);
    auto table = std::make_unique<TPrintTable>(10);
    TPrintTextObject above(QStringLiteral("Zestawienie za maj"), 10, false, paLeft);
    table->SetObjectUpTheTable(&above);
    TPrintObjectList* line = table->AddTitleLine();
    line->Add(new TPrintGroupColumn(QStringLiteral("Towar"), 10, false, paCenter));
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
    line->Add(new TPrintGroupColumnExt(new TPrintTextObject(QStringLiteral("Okres 05"), 10, false, paCenter)));
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    table->AddTextColumn(QStringLiteral("JM"), QStringLiteral("Jm"), paLeft);
    for (int r = 1; r <= 8; ++r) {
        table->NewRow();
        table->AddText(QStringLiteral("Towar %1").arg(r));
        table->AddCurr(Currency(r));
        table->AddText(QStringLiteral("kg"));
    }
    const QString text = render.Text(*table);
    ExpectGolden(text, QStringLiteral("nad.txt"));
    EXPECT_EQ(text.count(QStringLiteral("Zestawienie za maj")), render.Pages);
    EXPECT_GT(render.Pages, 1);
    auto* cell = static_cast<TPrintGroupColumnExt*>(line->Items(1));
    // The copy belongs to the caller but shows the very same inner object as the original, not a
    // second one, and takes its height from it. Comparing the pointers guards that sharing.
    std::unique_ptr<TPrintObject> copy(cell->GetCopy());
    EXPECT_EQ(static_cast<TPrintGroupColumnExt*>(copy.get())->PrintObject(), cell->PrintObject());
    EXPECT_EQ(copy->Height(), cell->PrintObject()->Height());
}

TEST(TableLayout, AGroupTableRepeatsTheHeaderWithItsDescriptionAndTheParentsWidths)
{
    TRender render;
    TPrintTable table(10);
    table.SetDescriptionGroupPrintTextObject(QStringLiteral("Magazyn"));
    TPrintObjectList* line = table.AddTitleLine();
    TPrintObjectList* under = table.AddTitleUnderColumnLine();
    line->Add(new TPrintGroupColumn(QStringLiteral("Towar"), 10, false, paCenter));
    under->Add(new TPrintGroupColumn(QString(), 10, false, paCenter));
    table.AddLpColumn();
    table.AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft);
    // The group title starts with an empty text and is named as the place where a group's
    // description goes; in a group table's repeated header "Magazyn" with its group fills it.
    auto* description = new TPrintGroupColumn(QString(), 10, false, paCenter);
    line->Add(description);
    table.SetGroupPrintTextObject(description);
    table.AddTextColumn(QStringLiteral("MAG"), QStringLiteral("Mag"), paLeft);
    table.AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    const char* rows[][2] = {{"Śruba długa", "M2"}, {"Nit", "M1"}, {"Podkładka", "M2"}};
    for (const auto& row : rows) {
        table.NewRow();
        table.AddText(QString::fromUtf8(row[0]));
        table.AddText(QString::fromUtf8(row[1]));
        table.AddCurr(Currency(12));
    }
    // Two different values in MAG give two groups. BeforePrinting has to follow, because it
    // prepares the tables that are later taken from ListUnderObject.
    table.AddGroupColumn(table.ListaKolumn()->GetColumn(QStringLiteral("MAG")));
    table.BeforePrinting();
    // The parent is rendered first, for its widths are only known after that and the group table
    // is expected to use them. The loop at the end compares the widths column by column.
    render.Text(table);
    auto* second = static_cast<TPrintTable*>(table.ListUnderObject()->Items(1));
    ExpectGolden(render.Text(*second), QStringLiteral("grupa.txt"));
    for (int32_t c = 0; c < table.ListaKolumn()->Count(); ++c)
        EXPECT_EQ(second->ListaKolumn()->Items(c)->Width(), table.ListaKolumn()->Items(c)->Width()) << c;
}

TEST(TableLayout, TwentyColumnsGoToPageColumnsEachWithItsHeader)
{
    TRender render;
    TWatchedTable table;
    for (int c = 1; c <= 20; ++c)
        table.AddTextColumn(QStringLiteral("K%1").arg(c), QStringLiteral("Kolumna %1").arg(c), paLeft);
    for (int r = 1; r <= 2; ++r) {
        table.NewRow();
        for (int c = 1; c <= 20; ++c)
            table.AddText(QStringLiteral("wartosc %1.%2").arg(r).arg(c));
    }
    const QString text = render.Text(table);
    EXPECT_EQ(table.ColumnCount(), 2);
    ExpectGolden(text, QStringLiteral("kolumny.txt"));
    // The hook ran once for each page column, first for 1 and then for 2, so the layout was
    // measured a single time.
    EXPECT_EQ(table.Started, QList<int32_t>({1, 2}));
    // The arguments are the page and the page column. Column 2 of page 1 exists, while column 3
    // lies past the last one and leaves the current page column null instead of keeping the old
    // one.
    table.SetPageNo(1, 2);
    EXPECT_EQ(table.DaneAktStr(), table.GetDataOfPage(1));
    ASSERT_NE(table.DaneAktKolStr(), nullptr);
    EXPECT_EQ(table.DaneAktKolStr()->ColumnNo(), 2);
    table.SetPageNo(1, 3);
    EXPECT_EQ(table.DaneAktKolStr(), nullptr);
}

TEST(TableLayout, EveryThirdRowOfEachPageIsUnderlined)
{
    TRender render;
    // A room of 40 splits the 14 rows over three pages. Several pages are needed because the count
    // of three starts again at the top of each page.
    render.Room = Currency(40);
    auto table = Sample(14);
    table->SetUnderLineRow(utAlways);
    table->SetCountOfUnderlineRow(3);
    ExpectGolden(render.Text(*table), QStringLiteral("podkreslenia.txt"));
    EXPECT_EQ(render.Pages, 3);
}

TEST(TableLayout, ATitleWordWidensItsColumn)
{
    TRender render;
    TPrintTable table(10);
    table.AddTextColumn(QStringLiteral("A"), QStringLiteral("Nieprawdopodobnie długi"), paLeft);
    table.NewRow();
    table.AddText(QStringLiteral("a"));
    const QString text = render.Text(table);
    TPrintColumn* column = table.ListaKolumn()->Items(0);
    // A title may break between its words but not within one, so the longest word sets a lower
    // limit that here exceeds the minimum width. The text check expects the word to touch both
    // separators, with no spare room.
    EXPECT_GE(column->Width(), column->TheBigestWord());
    EXPECT_GT(column->Width(), column->MinWidth());
    EXPECT_TRUE(text.contains(QStringLiteral("|Nieprawdopodobnie|"))) << text.toStdString();
}

TEST(TableLayout, ARowTallerThanThePageStandsAloneAndIsCut)
{
    TRender render;
    auto table = Sample(0);
    QStringList lines;
    for (int i = 1; i <= 90; ++i)
        lines << QStringLiteral("linia %1").arg(i);
    table->NewRow();
    // The 90 lines form a single cell, with a carriage return as the line break, so the row cannot
    // be divided between pages by rows.
    table->AddText(lines.join(u'\r'));
    table->AddCurr(Currency(1));
    table->NewRow();
    table->AddText(QStringLiteral("po"));
    table->AddCurr(Currency(2));
    const QString text = render.Text(*table);
    EXPECT_EQ(render.Pages, 2);
    const TDataOfPage* first = table->GetDataOfPage(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FirstRow, 0);
    EXPECT_EQ(first->LastRow, 0);
    EXPECT_EQ(first->Height(), render.Params.ClientPageHeight());
    EXPECT_TRUE(text.contains(QStringLiteral("linia 50"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("linia 90"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("|po"))) << text.toStdString();
    // The cut belongs to that render: the next one measures the whole row again.
    const TPrintLength cut = table->Row(0)->Height();
    // ClearAfterAction drops the results of the render, and AvailableWidth measures again with the
    // canvases the helper still holds. The height must then be greater than the cut one.
    table->ClearAfterAction();
    table->AvailableWidth(render.Params.ClientPageWidth());
    EXPECT_GT(table->Row(0)->Height(), cut);
}

TEST(TableLayout, ASmallRoomThatCannotTakeTheNextRowMovesTheTableOn)
{
    TRender render;
    auto table = Sample(3);
    TBuforTekstCanvas bufor;
    TPrintTxtFile canvas;
    bufor.SetParams(&render.Params);
    table->SetCanvas(&canvas, &bufor);
    table->SetParams(&render.Params);
    table->AvailableWidth(render.Params.ClientPageWidth());
    // One unit of five is already used and the next row does not fit in the rest. The call returns
    // false, sets the used height back to zero for a new page and records nothing for page 1. Page
    // 2 with its full height then takes all three rows, the last having index 2.
    TPrintLength used = Currency(1);
    EXPECT_FALSE(table->ShareRowsOnPages(1, used, Currency(5)));
    EXPECT_EQ(used, TPrintLength());
    EXPECT_EQ(table->GetDataOfPage(1), nullptr);
    EXPECT_TRUE(table->ShareRowsOnPages(2, used, render.Params.ClientPageHeight()));
    ASSERT_NE(table->GetDataOfPage(2), nullptr);
    EXPECT_EQ(table->GetDataOfPage(2)->LastRow, 2);
}

TEST(TableLayout, SpanningRowsUnderNumberedColumnsDrawTheirOwnSeparators)
{
    TRender render;
    TPrintTable table(10);
    TPrintObjectList* under = table.AddTitleUnderColumnLine();
    for (const char* name : {"A", "B", "C"}) {
        under->Add(new TPrintGroupColumn(QString(), 10, false, paCenter));
        table.AddTextColumn(QString::fromLatin1(name), QStringLiteral("Kol %1").arg(QString::fromLatin1(name)), paLeft);
    }
    table.NewRow();
    table.AddText(QStringLiteral("a1"));
    table.AddText(QStringLiteral("b1"));
    table.AddText(QStringLiteral("c1"));
    table.NewRow();
    // This cell covers A and B, so the second row has one separator fewer than the first. The
    // stored file checks that each row draws separators by its own spans and not by the columns.
    table.AddText(QStringLiteral("razem przez dwie"), 2);
    table.AddText(QStringLiteral("c2"));
    table.SetUnderLineRow(utNever);
    ExpectGolden(render.Text(table), QStringLiteral("rozpiete.txt"));
}

TEST(TableLayout, ThePdfCanvasShowsTheSameTable)
{
    TRender render;
    render.Params.SetPrintType(ptPDFFile);
    // The geometry goes into the parameters before the run, because Run reads the printable width
    // and height from the same object.
    TGraphicsBuforCanvas::SetDefaultPageGeometry(&render.Params);
    auto table = Sample(90);
    TGraphicsBuforCanvas bufor(nullptr);
    TPrintPDFCanvas pdf(nullptr);
    render.Run(*table, pdf, bufor);
    const QString file = render.Params.GeneratedFile();
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).ExitCode, 0);
    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}).Out;
    // pdftotext ends each page with a form feed, so splitting there gives the pages; skipping
    // empty parts drops the piece after the last feed.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(render.Pages, 2);
    EXPECT_EQ(pages.size(), 2);
    static const QRegularExpression header(QStringLiteral("^\\s*Lp\\s+Nazwa towaru\\s+Kwota$"),
                                           QRegularExpression::MultilineOption);
    // MultilineOption lets ^ and $ match at every line of a page. The \s between the thousands
    // accepts a non-breaking space as well as a plain one.
    static const QRegularExpression first(QStringLiteral("^\\s*1\\s+Towar numer 1\\s+1\\s000,00$"),
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression last(QStringLiteral("^\\s*90\\s+Towar numer 90\\s+90\\s000,00$"),
                                         QRegularExpression::MultilineOption);
    for (const QString& page : pages)
        EXPECT_TRUE(header.match(page).hasMatch()) << page.toStdString();
    // value() returns an empty string when a page is absent, so a wrong page count shows up as a
    // failed match and not as an access past the end of the list.
    EXPECT_TRUE(first.match(pages.value(0)).hasMatch()) << text.toStdString();
    EXPECT_TRUE(last.match(pages.value(1)).hasMatch()) << text.toStdString();
    const TDataOfPage* one = table->GetDataOfPage(1);
    ASSERT_NE(one, nullptr);
    // LastRow counts from 0 and the names from 1, so the first row of the next page is LastRow +
    // 2: if the last index were 44, page 1 would end with number 45 and must not show 46. The
    // space after the number keeps a short number from matching the start of a longer one.
    EXPECT_FALSE(pages.value(0).contains(QStringLiteral("Towar numer %1 ").arg(one->LastRow + 2)));
}

} // namespace
