/*
 * Checks how a print job distributes objects over pages. Each layout case fills a job through a
 * callback, prints it and compares one summary string describing the pages; the later tests look
 * at values the string does not show, such as the height given to a cut row, the space used by
 * shared rows and the final height of endless paper. Blocks have fixed heights, so the expected
 * breaks follow from sums against the 281 mm left above the footer.
 */
#include "print/engine/PrintRows.h"
#include "print/engine/tests/PrintJobSupport.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// Rows with a heading of a given height on the first page.
class TTitledRows : public TPrintRows {
public:
    // The rows are TBlock objects named r1, r2 and so on; a test below relies on that type when it
    // casts a row. The title height is only reported, no heading object is added.
    TTitledRows(double aTitle, int aRows, double aRowHeight) : fTitle(Mm(aTitle))
    {
        for (int i = 0; i < aRows; ++i)
            AddRow(new TBlock(QStringLiteral("r%1").arg(i + 1), aRowHeight));
    }
    TPrintLength GetFirstTitleHeight() override { return fTitle; }

private:
    TPrintLength fTitle;
};

// Rows that are themselves row containers, each placed whole or shared over pages by itself.
class TNestedRows : public TPrintRows {
public:
    TNestedRows(int aGroups, int aRows, double aRowHeight)
    {
        for (int i = 0; i < aGroups; ++i)
            AddRow(new TTitledRows(0, aRows, aRowHeight));
    }
};

struct TLayoutCase {
    const char* name;
    std::function<void(TTestJob&)> define;
    // Reads as sheet:page/pages with the objects at the top and bottom, sheets separated by "|".
    // "2:1/2" is the second sheet, carrying page 1 of a two-page document. F is the footer, P the
    // end-of-piece marker, N the new-document page end and R a rows container.
    const char* pages;
};

TBlock* Block(const char* name, double height) { return new TBlock(QString::fromLatin1(name), height); }

// The fixed measuring canvas makes the footer 6 mm high (a size-6 line and its rule), so 281 of the
// 287 mm are left for the flow.
const TLayoutCase LayoutCases[] = {
    {"flow fills pages in order",
     [](TTestJob& j) {
         // A and B take 200 mm; C would make it 300, over 281.
         j.AddObjectTop(Block("A", 100), false);
         j.AddObjectTop(Block("B", 100), false);
         j.AddObjectTop(Block("C", 100), false);
     },
     "1:1/2 T[A,B] B[F] | 2:2/2 T[C] B[F]"},
    {"an object taller than a page stays on the empty first page",
     [](TTestJob& j) { j.AddObjectTop(Block("A", 300), false); }, "1:1/1 T[A] B[F]"},
    {"every-page top objects are reserved and repeated",
     [](TTestJob& j) {
         // E takes 50 mm of both pages, leaving 231: A fits with 150, but A and B together need
         // 300.
         j.AddObjectTop(Block("E", 50), true);
         j.AddObjectTop(Block("A", 150), false);
         j.AddObjectTop(Block("B", 150), false);
     },
     "1:1/2 T[E,A] B[F] | 2:2/2 T[E,B] B[F]"},
    {"every-page objects that leave no room are neither reserved nor repeated",
     [](TTestJob& j) {
         // 290 mm exceeds the 281 available, so E is printed once and page 2 has its full room for
         // A.
         j.AddObjectTop(Block("E", 290), true);
         j.AddObjectTop(Block("A", 10), false);
     },
     "1:1/2 T[E] B[F] | 2:2/2 T[A] B[F]"},
    {"a piece exactly as high as the room starts a new page",
     [](TTestJob& j) {
         // A leaves 100 mm and the piece after the marker is 60 + 40 = 100. An exact fit counts as
         // too high here, unlike for plain objects, and the marker moves along with its piece.
         j.AddObjectTop(Block("A", 181), false);
         j.AddObjectTop(new TPrintEndOfPiece, false);
         j.AddObjectTop(Block("B", 60), false);
         j.AddObjectTop(Block("C", 40), false);
     },
     "1:1/2 T[A] B[F] | 2:2/2 T[P,B,C] B[F]"},
    {"a piece one millimetre lower stays",
     [](TTestJob& j) {
         // 60 + 39 = 99 mm is below the 100 left, so the piece stays.
         j.AddObjectTop(Block("A", 181), false);
         j.AddObjectTop(new TPrintEndOfPiece, false);
         j.AddObjectTop(Block("B", 60), false);
         j.AddObjectTop(Block("C", 39), false);
     },
     "1:1/1 T[A,P,B,C] B[F]"},
    {"a piece that starts among under-objects counts the under-objects after its marker",
     [](TTestJob& j) {
         // The same 181 + 100 mm as in the flow, but nested: C hangs under B, and its height has
         // to be counted for the break to happen.
         TBlock* a = Block("A", 181);
         TBlock* b = Block("B", 60);
         b->AddUnderObject(Block("C", 40));
         a->AddUnderObject(new TPrintEndOfPiece);
         a->AddUnderObject(b);
         j.AddObjectTop(a, false);
     },
     "1:1/2 T[A] B[F] | 2:2/2 T[P,B,C] B[F]"},
    {"a piece among under-objects one millimetre lower stays",
     [](TTestJob& j) {
         TBlock* a = Block("A", 181);
         a->AddUnderObject(new TPrintEndOfPiece);
         a->AddUnderObject(Block("B", 60));
         a->AddUnderObject(Block("C", 39));
         j.AddObjectTop(a, false);
     },
     "1:1/1 T[A,P,B,C] B[F]"},
    {"a piece of height 0 never breaks",
     [](TTestJob& j) {
         // A uses up the 281 mm, so the room left is 0 and equals the height of the piece. Without
         // an exception for height 0, the exact-fit rule would start a new page.
         j.AddObjectTop(Block("A", 281), false);
         j.AddObjectTop(new TPrintEndOfPiece, false);
         j.AddObjectTop(Block("Z", 0), false);
     },
     "1:1/1 T[A,P,Z] B[F]"},
    {"a new-document page end restarts the numbering",
     [](TTestJob& j) {
         // The page total restarts too: A's document has one page, and B and C, 300 mm together,
         // make a second one of two pages.
         j.AddObjectTop(Block("A", 100), false);
         j.AddObjectTop(new TPrintEndOfPageNewPage, false);
         j.AddObjectTop(Block("B", 100), false);
         j.AddObjectTop(Block("C", 200), false);
     },
     "1:1/1 T[A,N] B[F] | 2:1/2 T[B] B[F] | 3:2/2 T[C] B[F]"},
    {"the footer on top opens every page",
     [](TTestJob& j) {
         j.Params()->SetFooterOnTop(true);
         j.AddObjectTop(Block("A", 200), false);
         j.AddObjectTop(Block("B", 100), false);
     },
     "1:1/2 T[F,A] B[] | 2:2/2 T[F,B] B[]"},
    {"a page break in the closing part ends each page with the footer once",
     [](TTestJob& j) {
         // Z does not fit in the 81 mm under A. Page 1 still gets its footer, and on page 2 the
         // footer follows Z.
         j.AddObjectTop(Block("A", 200), false);
         j.AddObjectBottom(Block("Z", 100), false);
     },
     "1:1/2 T[A] B[F] | 2:2/2 T[] B[Z,F]"},
    {"every-page bottom objects close every page of the flow",
     [](TTestJob& j) {
         // G is added first yet closes both pages. Its 30 mm leave 251 for the flow, too little
         // for 200 + 100.
         j.AddObjectBottom(Block("G", 30), true);
         j.AddObjectTop(Block("A", 200), false);
         j.AddObjectTop(Block("B", 100), false);
     },
     "1:1/2 T[A] B[G,F] | 2:2/2 T[B] B[G,F]"},
    {"rows whose heading does not fit in the lower half start on the next page",
     [](TTestJob& j) {
         // 41 mm remain, less than the 50 mm heading, so no row is placed on page 1.
         j.AddObjectTop(Block("A", 240), false);
         j.AddObjectTop(new TTitledRows(50, 3, 10), false);
     },
     "1:1/2 T[A] B[F] | 2:2/2 T[R] B[F]"},
    {"rows share themselves over pages",
     [](TTestJob& j) {
         // 40 mm remain for 60 mm of rows, so the container appears on both pages.
         j.AddObjectTop(Block("A", 241), false);
         j.AddObjectTop(new TTitledRows(0, 6, 10), false);
     },
     "1:1/2 T[A,R] B[F] | 2:2/2 T[R] B[F]"},
    {"divisible rows placed whole leave room for the next ones on the same page",
     [](TTestJob& j) { j.AddObjectTop(new TNestedRows(3, 3, 10), false); }, "1:1/1 T[R] B[F]"},
    {"a divisible row that does not fit continues on the next page",
     [](TTestJob& j) {
         // 81 mm remain for three groups of 40 mm: two take 80, and the third does not fit in the
         // last millimetre.
         j.AddObjectTop(Block("A", 200), false);
         j.AddObjectTop(new TNestedRows(3, 4, 10), false);
     },
     "1:1/2 T[A,R] B[F] | 2:2/2 T[R] B[F]"},
    {"with half a page left a too tall first row is cut where it is",
     [](TTestJob& j) {
         // 181 of 281 mm remain, more than half, so the 250 mm row is cut instead of moved to a
         // new page.
         j.AddObjectTop(Block("A", 100), false);
         j.AddObjectTop(new TTitledRows(0, 1, 250), false);
     },
     "1:1/1 T[A,R] B[F]"},
};

class PageLayout : public ::testing::TestWithParam<TLayoutCase> {};

} // namespace

TEST_P(PageLayout, PlacesObjectsOnPages)
{
    // Declared before the job, so it is destroyed after it.
    TFakeCanvases canvases;
    TTestJob job(GetParam().define);
    job.ExecutePrint();
    ASSERT_EQ(job.Summaries.size(), 1);
    EXPECT_EQ(job.Summaries[0], QString::fromLatin1(GetParam().pages));
    EXPECT_EQ(job.PageList()->Count(), 0) << "the pages are cleared after the action";
}

INSTANTIATE_TEST_SUITE_P(Cases, PageLayout, ::testing::ValuesIn(LayoutCases),
                         [](const ::testing::TestParamInfo<TLayoutCase>& info) { return "case" + std::to_string(info.index); });

// 281 - 100 leaves 181 mm, and the row is given 179 as its maximum height.
TEST(PageLayoutRows, CutRowGetsTheRoomLessTwoMillimetres)
{
    TFakeCanvases canvases;
    auto* rows = new TTitledRows(0, 1, 250);
    TTestJob job([rows](TTestJob& j) {
        j.AddObjectTop(Block("A", 100), false);
        j.AddObjectTop(rows, false);
    });
    job.ExecutePrint();
    // The rows are read after printing, so clearing the pages must not destroy the objects added
    // to the job.
    EXPECT_EQ(static_cast<TBlock*>(rows->RowList()->Items(0))->MaxHeight, Mm(179));
}

// The result tells whether the last row was reached, and used returns the height taken on that
// page. Three rows with two gaps make 3 * 10 + 2 * 2 = 34 mm.
TEST(PageLayoutRows, SpacingUnderTheLastRowOfAPageIsNotCounted)
{
    class TSpacedRows : public TTitledRows {
    public:
        TSpacedRows() : TTitledRows(0, 3, 10) {}
        TPrintLength GetRowSpacing(int32_t, TPrintObject*) override { return Mm(2); }
    };
    TFakeCanvases canvases;
    TSpacedRows rows;
    TFixedBuforCanvas bufor;
    TRecordingPrintCanvas print;
    rows.SetCanvas(&print, &bufor);
    TPrintLength used;
    EXPECT_TRUE(rows.ShareRowsOnPages(1, used, Mm(100)));
    EXPECT_EQ(used, Mm(34));
    // Resets the sharing before the same rows are divided again for a different height.
    rows.ClearAfterAction();
    // Two rows and one gap take 22 of the 23 mm. Counting the gap under the second row would give
    // 24 and push that row off the page.
    EXPECT_FALSE(rows.ShareRowsOnPages(1, used, Mm(23)));
    EXPECT_EQ(used, Mm(22)) << "two rows, one spacing between them";
    // Page 2 continues with the remaining row, 10 mm without a gap.
    EXPECT_TRUE(rows.ShareRowsOnPages(2, used, Mm(100)));
    EXPECT_EQ(used, Mm(10));
}

TEST(PageLayoutEndless, EndlessPaperIsOnePageCutToWhatWasUsed)
{
    TFakeCanvases canvases;
    TTestJob job([](TTestJob& j) {
        j.Params()->SetPrintType(ptText);
        j.Params()->SetTxtPaperFullHeight(true);
        for (int i = 0; i < 20; ++i)
            j.AddObjectTop(Block("A", 100), false);
    });
    job.ExecutePrint();
    ASSERT_EQ(job.Summaries.size(), 1);
    // No separator in the summary means a single page, although the 20 blocks add up to 2000 mm.
    EXPECT_EQ(job.Summaries[0].count(u'|'), 0);
    // 10,000,000 mm less what remained, plus the 6 mm footer reservation: 2000 mm used and the reservation twice.
    EXPECT_EQ(job.Params()->PageHeight(), Mm(2012));
}
