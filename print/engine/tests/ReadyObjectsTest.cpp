/*
 * Checks the layout and printing of ready-made print objects: footers, small text objects,
 * barcodes, grids and text divided over pages. A measuring canvas with fixed character sizes makes
 * the expected millimetres computable by hand, and a recording canvas keeps the texts, lines and
 * rectangles drawn. Most tests prepare an object on a stage, lay it out and print it, then compare
 * the record; the first runs a whole print job instead. Divided text must be shared out page by
 * page, in order, before a page of it is selected and printed.
 */
#include "print/engine/objects/PrintFooterObjects.h"
#include "print/engine/objects/PrintGridObjects.h"
#include "print/engine/objects/PrintTextObjectDivided.h"
#include "print/engine/tests/PrintJobSupport.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// The fixed canvas with the table measures of a graphics canvas: 2 mm character cells, 4 mm lines,
// rules in the middle of them.
class TTableCanvas : public TFixedBuforCanvas {
public:
    // Only the four table measures are replaced; other requests go to the fixed canvas, so text
    // measures stay as they are there.
    TPrintLength PodajParametr(TCanvasParametr aParametr) override
    {
        switch (aParametr) {
        case cpSzerokoscZnakuTab: return Mm(2);
        case cpWysokoscZnakuTab: return Mm(4);
        case cpPrzesuniecieTabSzerokosc: return Mm(1);
        case cpPrzesuniecieTabWysokosc: return Mm(2);
        default: return TFixedBuforCanvas::PodajParametr(aParametr);
        }
    }
};

// Canvases and settings for objects outside a job.
struct TStage {
    TStage() { Params.SetPageHeight(Mm(297)); }
    void Prepare(TPrintObject& object, double width)
    {
        object.SetCanvas(&Print, &Bufor);
        object.SetParams(&Params);
        object.SetAvailableWidth(Mm(width));
    }
    TGlobalParams Global;
    TPrintParamList Params{&Global};
    TTableCanvas Bufor;
    TRecordingPrintCanvas Print;
};

} // namespace

TEST(MoveFooter, NumbersThePagesOfEachDocumentOfTheJob)
{
    TFakeCanvases canvases;
    QStringList texts;
    TTestJob job([](TTestJob& j) {
        j.AddObjectTop(new TBlock(QStringLiteral("A"), 200), false);
        j.AddObjectTop(new TPrintEndOfPageNewPage, false);
        j.AddObjectTop(new TBlock(QStringLiteral("B"), 200), false);
        auto* wide = new TBlock(QStringLiteral("C"), 200);
        // One object that is two columns wide gives the whole job a second column, also on the
        // pages of A and B.
        wide->Columns = 2;
        j.AddObjectTop(wide, false);
    });
    job.ExecutePrint();
    for (const TRecordingPrintCanvas::TText& text : canvases.Factory.LastCanvas->Texts)
        if (text.Text.startsWith(QStringLiteral("Strona")))
            texts << text.Text;
    // The page break starts a new document, so numbering restarts after A: one page for A, then
    // two for B and C. All three pages of column 1 come before those of column 2, which makes 3 ×
    // 2 = 6 footers.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Strona 1 z 1, Kolumna 1 z 2"), QStringLiteral("Strona 1 z 2, Kolumna 1 z 2"),
                                  QStringLiteral("Strona 2 z 2, Kolumna 1 z 2"), QStringLiteral("Strona 1 z 1, Kolumna 2 z 2"),
                                  QStringLiteral("Strona 1 z 2, Kolumna 2 z 2"), QStringLiteral("Strona 2 z 2, Kolumna 2 z 2")}));
}

TEST(MoveFooter, AFramedFooterHasNoRuleIsOneLineHighAndDrawsThePageFrame)
{
    TStage stage;
    stage.Params.AddParamRectangle(true);
    TPrintMoveFooter footer(QStringLiteral("Program"));
    stage.Prepare(footer, 200);
    EXPECT_EQ(footer.Height(), Mm(3)) << "a size-6 line of the fixed canvas";
    footer.SetPageNo(1, 1);
    footer.Print(Mm(0), Mm(0));
    // With the frame on, the footer draws the page rectangle in place of its own rule.
    EXPECT_TRUE(stage.Print.Calls.filter(QStringLiteral("line")).isEmpty());
    EXPECT_EQ(stage.Print.Calls.filter(QStringLiteral("rect")).size(), 1);
    stage.Params.SetRectangleType(false);
    // 3 mm of text plus the 4 mm table line make 7. The height follows the switch without a new
    // Prepare, so it must not be kept from the framed state.
    EXPECT_EQ(footer.Height(), Mm(7)) << "the line and the rule under the table measure";
}

TEST(ReadyObjects, DotLineFillsItsWidthAndIsEmptyWhenNarrowerThanADot)
{
    TStage stage;
    TPrintDotLine narrow(10);
    // A space and a dot take 2 × 2 = 4 mm at this size, just more than the 3.9 available, so the
    // text is empty.
    stage.Prepare(narrow, 3.9);
    EXPECT_EQ(narrow.GetText(), QString());
    TPrintDotLine line(10);
    stage.Prepare(line, 20);
    // Four pairs take 16 mm. A fifth would make exactly 20, and the text has to stay below the
    // full width.
    EXPECT_EQ(line.GetText(), QStringLiteral(" . . . .")) << "a fifth dot and its closing pair would reach 20 mm";
}

TEST(ReadyObjects, CopyMarkShowsOnlyWhenBothSwitchesAreOnAndReadsKopiaAfterTheFirstCopy)
{
    TStage stage;
    TPrintOryginalKopia mark(10, true);
    stage.Prepare(mark, 100);
    // Visibility is worked out at each call from two switches, the wish to mark copies and the
    // permission to do so; either alone leaves the mark hidden.
    EXPECT_FALSE(mark.GetVisible());
    stage.Params.SetPrintOriginalCopy(true);
    EXPECT_FALSE(mark.GetVisible());
    stage.Params.SetOrginalCopyPossible(true);
    EXPECT_TRUE(mark.GetVisible());
    // The wording is chosen at print time from the copy number, so one object serves all copies of
    // a job.
    stage.Params.SetCopyNo(1);
    mark.Print(Mm(0), Mm(0));
    stage.Params.SetCopyNo(2);
    mark.Print(Mm(0), Mm(0));
    ASSERT_EQ(stage.Print.Texts.size(), 2u);
    EXPECT_EQ(stage.Print.Texts[0].Text, QStringLiteral("ORYGINAŁ"));
    EXPECT_EQ(stage.Print.Texts[1].Text, QStringLiteral("KOPIA"));
    EXPECT_EQ(stage.Print.Texts[1].X, Mm(45)) << "centred: (100 − 5 × 2) ÷ 2";
}

TEST(ReadyObjects, SignatureFieldIsCentredWithDotsBetweenItsTexts)
{
    TStage stage;
    TPrintTextDotText field(QStringLiteral("Wystawił"), QStringLiteral("podpis"), Mm(40));
    stage.Prepare(field, 100);
    // Signature room 6 mm (size 12), upper text 4.5, dots 4, lower text 3.
    EXPECT_EQ(field.Height(), Mm(17.5));
    field.Print(Mm(0), Mm(0));
    ASSERT_EQ(stage.Print.Texts.size(), 3u);
    // The field is 40 mm wide in 100 mm, so it starts at (100 − 40) ÷ 2 = 30. The dots lie below
    // the signature room and the upper text: 6 + 4.5 = 10.5.
    EXPECT_EQ(stage.Print.Texts[1].X, Mm(30));
    EXPECT_EQ(stage.Print.Texts[1].Y, Mm(10.5));
    EXPECT_TRUE(stage.Print.Texts[1].Text.startsWith(QStringLiteral(". . .")));
}

TEST(ReadyObjects, NumberedPointHangsItsTextAfterTheNumber)
{
    TStage stage;
    TPrintPointAgreement point(12, QStringLiteral("Strony ustalają"), 10, false);
    stage.Prepare(point, 100);
    point.Print(Mm(0), Mm(0));
    ASSERT_GE(stage.Print.Texts.size(), 2u);
    // The number is drawn after the text, so it is the last record. The text may take several
    // records, which is why only a minimum count is asserted.
    EXPECT_EQ(stage.Print.Texts.back().Text, QStringLiteral("12. "));
    EXPECT_EQ(stage.Print.Texts.front().X, Mm(8)) << "four characters of 2 mm";
}

TEST(ReadyObjects, BarcodeIsDrawnOnceAndIsAsWideAsItsBars)
{
    TStage stage;
    TPrintObjectBarcode barcode(QStringLiteral("12345"));
    stage.Prepare(barcode, 100);
    const QImage first = barcode.Bitmap();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.height(), 60) << "16 mm at 3.7795 pixels per millimetre";
    // The width is worked back from the pixels of the finished image with the same scale, so it
    // does not depend on the available width.
    EXPECT_EQ(barcode.Width(), Currency::FromDouble(first.width() / 3.7795));
    // The image is made once and kept. A longer text and a new Prepare do not replace it, so the
    // text must be set before the first Bitmap call.
    barcode.SetText(QStringLiteral("99999999999"));
    stage.Prepare(barcode, 100);
    EXPECT_EQ(barcode.Bitmap(), first);
}

TEST(GridObjects, PercentColumnsShareWhatTheNaturalWidthsLeave)
{
    // Three columns have two gaps of 2 mm, which leaves 96 of the 100 mm. Beside a column given in
    // millimetres each half is 96 ÷ 2 = 48; beside a natural width of 30 it is (96 − 30) ÷ 2 = 33.
    // Only the natural width is taken off before the percentages are applied.
    struct TCase {
        bool natural;
        double percentWidth;
    };
    for (const TCase c : {TCase{false, 48}, TCase{true, 33}}) {
        TStage stage;
        TPrintTextObject fixed(QStringLiteral("123456789012345"), 10, false, paLeft);
        // The text only lends its width to the column, so it gets its canvases here, apart from
        // the grid. It needs them to measure its 15 characters × 2 mm = 30 mm.
        fixed.SetCanvas(&stage.Print, &stage.Bufor);
        TPrintGridObjectRow grid;
        if (c.natural)
            grid.AddColumnObjectAbsolute(&fixed);
        else
            grid.AddColumnMM(Mm(30));
        grid.AddColumnPercent(50);
        grid.AddColumnPercent(50);
        grid.AddRow(false);
        stage.Prepare(grid, 100);
        EXPECT_EQ(grid.ColumnList()->Column(0)->Width(), Mm(30));
        EXPECT_EQ(grid.ColumnList()->Column(1)->Width(), Mm(c.percentWidth)) << c.natural;
        EXPECT_EQ(grid.ColumnList()->Column(2)->Width(), Mm(c.percentWidth));
    }
}

TEST(GridObjects, ARightAlignedRowEndsFlushWithItsRightEdge)
{
    TStage stage;
    TPrintGridObject grid;
    grid.AddColumnPercent(30);
    grid.AddColumnPercent(30);
    grid.AddData(new TPrintTextObject(QStringLiteral("a"), 10, false, paLeft));
    grid.AddData(new TPrintTextObject(QStringLiteral("b"), 10, false, paRight));
    grid.SetAlignRight(true);
    // One gap of 2 mm leaves 100 of the 102, so 30 percent is exactly 30 mm for each column.
    stage.Prepare(grid, 102);
    grid.Print(Mm(0), Mm(0));
    ASSERT_EQ(stage.Print.Texts.size(), 2u);
    // The cells are placed from the right edge inwards, so the second one is recorded first and
    // the first one ends up at 40 mm.
    EXPECT_EQ(stage.Print.Texts[0].Text, QStringLiteral("b"));
    EXPECT_EQ(stage.Print.Texts[0].X + stage.Print.Texts[0].Width, Mm(102));
    EXPECT_EQ(stage.Print.Texts[1].X, Mm(102 - 30 - 2 - 30));
}

TEST(GridObjects, ARowOfUndividedCellsUsesNothingAndIsDone)
{
    TStage stage;
    TPrintGridColumnList columns;
    TPrintGridRow row(&columns);
    row.Add(new TPrintTextObject(QStringLiteral("a"), 10, false, paLeft));
    // The start value is deliberately not zero: the call has to overwrite it, not add to it or
    // leave it alone. With no cell that can be divided there is nothing to share out, so the row
    // is finished on its first page.
    TPrintLength used = Mm(5);
    EXPECT_TRUE(row.ShareRowsOnPages(1, used, Mm(100)));
    EXPECT_EQ(used, TPrintLength());
}

TEST(GridObjects, FrameGridRowsGrowWithTheirFramesAndNestedGridsDrawNoOuterFrame)
{
    TStage stage;
    auto* inner = new TPrintGridRectangle(8);
    inner->ListaKolumn()->AddGridPercent(100);
    inner->ListaWierszy()->AddMM(Mm(5));
    TPrintGridRectangle grid(8);
    grid.ListaKolumn()->AddMM(Mm(40));
    grid.ListaKolumn()->AddMM(Mm(40));
    grid.ListaWierszy()->AddHeightMaxInRow();
    grid.ListaWierszy()->AddHeightMaxInRow();
    // The tall frame covers both rows of column 1, so its 20 mm are split into 10 and 10. The
    // nested grid in column 2 needs only 5 mm and does not raise the first row.
    grid.AddRamka(1, 1, 1, 2, new TBlock(QStringLiteral("tall"), 20), pavUp);
    grid.AddRamka(2, 1, 1, 1, inner, pavUp);
    // Placing a grid in a frame marks it as nested, and this mark is what changes its height and
    // drawing below.
    EXPECT_TRUE(inner->RamkaWRamce());
    stage.Prepare(grid, 100);
    EXPECT_EQ(grid.ListaWierszy()->Cell(0)->fSize, Mm(10));
    EXPECT_EQ(grid.ListaWierszy()->Cell(1)->fSize, Mm(10));
    // Three rules of 4 mm enclose and separate the two rows, 32 mm in all.
    EXPECT_EQ(grid.Height(), Mm(4 + 10 + 4 + 10 + 4));
    // A nested grid gives up its upper and lower outer rules: 13 − 8 leaves just the 5 mm row.
    EXPECT_EQ(inner->Height(), Mm(4 + 5 + 4 - 8));
    // The record is emptied so that the check sees only what the nested grid draws.
    stage.Print.Calls.clear();
    inner->Print(Mm(0), Mm(0));
    EXPECT_TRUE(stage.Print.Calls.filter(QStringLiteral("rect")).isEmpty()) << "one frame only, and it has none";
}

namespace {

QString TenLines()
{
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("w%1").arg(i);
    // The carriage return is what separates lines in a divided text, so this gives ten lines, w1
    // to w10.
    return lines.join(u'\r');
}

} // namespace

TEST(DividedText, TakesTheLinesThatFitAndContinuesOnTheNextPage)
{
    TStage stage;
    TPrintTextObjectDivided text(TenLines(), 10, false, paLeft);
    text.SetForceWidth(Mm(100));
    stage.Prepare(text, 100);
    text.SetPageNo(1, 1);
    // The height comes from the pages shared out so far, so it is zero until ShareRowsOnPages has
    // run for the page.
    EXPECT_EQ(text.Height(), TPrintLength()) << "not laid out yet";
    TPrintLength used;
    // Lines are 5 mm high. Six fit into 32 mm and one of them is held back, so five are printed.
    // False means that text remains for another page.
    EXPECT_FALSE(text.ShareRowsOnPages(1, used, Mm(32)));
    // The reported 35 mm are seven lines for the five printed, so this value is not the height of
    // the printed text.
    EXPECT_EQ(used, Mm(35));
    EXPECT_EQ(text.PagesInfo().at(1).StartTextLine, 1);
    EXPECT_EQ(text.PagesInfo().at(1).StopTextLine, 5);
    // Page 2 starts where page 1 stopped, so the pages must be shared in ascending order.
    EXPECT_TRUE(text.ShareRowsOnPages(2, used, Mm(100)));
    EXPECT_EQ(text.PagesInfo().at(2).StartTextLine, 6);
    EXPECT_EQ(text.PagesInfo().at(2).StopTextLine, 10);
    EXPECT_EQ(used, Mm(30)) << "one line more than the five it prints";
    // HeightSum is a running total over the pages: 35 + 30.
    EXPECT_EQ(text.PagesInfo().at(2).HeightSum, Mm(65));
    text.ClearAfterAction();
    EXPECT_TRUE(text.PagesInfo().empty());
}

TEST(DividedText, APageWithoutRoomForALineLeavesTheNextPageTheFirstUnprintedLine)
{
    TStage stage;
    TPrintTextObjectDivided text(TenLines(), 10, false, paLeft);
    text.SetForceWidth(Mm(100));
    stage.Prepare(text, 100);
    TPrintLength used;
    // Two lines fit into 12 mm and one is held back, so only the first is printed.
    EXPECT_FALSE(text.ShareRowsOnPages(1, used, Mm(12)));
    EXPECT_EQ(text.PagesInfo().at(1).StopTextLine, 1);
    EXPECT_FALSE(text.ShareRowsOnPages(2, used, Mm(3)));
    EXPECT_EQ(used, TPrintLength());
    EXPECT_FALSE(text.ShareRowsOnPages(3, used, Mm(20)));
    EXPECT_EQ(text.PagesInfo().at(3).StartTextLine, 2);
}

TEST(DividedText, FirstAndLastPageFramesAddUpOnASinglePage)
{
    TStage stage;
    TPrintTextObjectDivided text(QStringLiteral("jedna linia"), 10, false, paLeft);
    text.SetForceWidth(Mm(100));
    stage.Prepare(text, 150);
    text.AddFrameToFirstPage(true, false, false, false);
    text.AddFrameToLastPage(false, false, false, true);
    TPrintLength used;
    // The text begins on page 4 of the printout. First and last page therefore mean the pages of
    // this text, not page 1, and here both are the same page.
    EXPECT_TRUE(text.ShareRowsOnPages(4, used, Mm(100)));
    text.SetPageNo(4, 1);
    text.Print(Mm(10), Mm(20));
    // Builds the text the canvas records for a line: left, top, right, bottom. The right end is 10
    // + 100, from the forced width and not from the 150 mm available.
    const auto line = [](int l, int t, int r, int b) {
        return QStringLiteral("line %1 %2 %3 %4")
            .arg(Mm(l).ToDecimalText(), Mm(t).ToDecimalText(), Mm(r).ToDecimalText(), Mm(b).ToDecimalText());
    };
    // The page reports two lines for its one: the frame closes under the second.
    EXPECT_EQ(stage.Print.Calls.filter(QStringLiteral("line")), (QStringList{line(10, 20, 110, 20), line(10, 30, 110, 30)}));
}

TEST(DividedText, TheFirstPageFrameGoesWhereTheTextStartsAfterAPageWithoutRoom)
{
    TStage stage;
    TPrintTextObjectDivided text(QStringLiteral("jedna linia"), 10, false, paLeft);
    text.SetForceWidth(Mm(100));
    stage.Prepare(text, 150);
    text.AddFrameToFirstPage(true, false, false, false);
    TPrintLength used;
    // Nothing fits into 3 mm, so page 1 holds no line and must not count as the first page of the
    // text.
    EXPECT_FALSE(text.ShareRowsOnPages(1, used, Mm(3)));
    EXPECT_TRUE(text.ShareRowsOnPages(2, used, Mm(100)));
    text.SetPageNo(1, 1);
    text.Print(Mm(10), Mm(20));
    EXPECT_TRUE(stage.Print.Calls.filter(QStringLiteral("line")).isEmpty()) << "no line of the text is on page 1";
    text.SetPageNo(2, 1);
    text.Print(Mm(10), Mm(20));
    // Only the upper edge was asked for. The line is level, so the same value fills both its top
    // and its bottom place.
    EXPECT_EQ(stage.Print.Calls.filter(QStringLiteral("line")),
              QStringList{QStringLiteral("line %1 %2 %3 %2")
                              .arg(Mm(10).ToDecimalText(), Mm(20).ToDecimalText(), Mm(110).ToDecimalText())});
}

TEST(DividedText, PrintsItsLinesInsideThePaddingsAndShrinksALineTooWide)
{
    TStage stage;
    TPrintTextObjectDivided text(QStringLiteral("ab\rabcdefghijklmn"), 10, false, paLeft);
    text.SetForceWidth(Mm(30));
    stage.Prepare(text, 150);
    // The order is top, left, right, bottom: the first line starts at 10 + 3 across and 20 + 1
    // down. The paddings are set before the lines are shared out, because the layout uses them.
    text.SetTextPadding(Mm(1), Mm(3), Mm(6), TPrintLength());
    TPrintLength used;
    EXPECT_TRUE(text.ShareRowsOnPages(1, used, Mm(100)));
    text.SetPageNo(1, 1);
    text.Print(Mm(10), Mm(20));
    ASSERT_EQ(stage.Print.Texts.size(), 2u);
    const TRecordingPrintCanvas::TText& first = stage.Print.Texts[0];
    EXPECT_EQ(first.Text, QStringLiteral("ab"));
    EXPECT_EQ(first.X, Mm(13));
    EXPECT_EQ(first.Y, Mm(21));
    EXPECT_EQ(first.Size, 10);
    // 28 mm of text in the 24 mm the right padding leaves: size 10 × 24 / 28 = 8, and the top padding again.
    const TRecordingPrintCanvas::TText& second = stage.Print.Texts[1];
    EXPECT_EQ(second.X, Mm(13));
    // 21 for the first line, 5 for its height and 1 for the repeated top padding.
    EXPECT_EQ(second.Y, Mm(27));
    // The quotient is 8.57 and is cut to a whole size, since rounding up would not fit. Fourteen
    // characters of 1.6 mm then take 22.4 mm.
    EXPECT_EQ(second.Size, 8);
    EXPECT_EQ(second.Width, Mm(22.4));
    EXPECT_EQ(stage.Print.Size, 10) << "the size is restored after the shrunk line";
    // The measuring canvas must get its size back as well, or what is measured next would come out
    // too small.
    EXPECT_EQ(stage.Bufor.Size, 10);
}
