/*
 * Checks the geometry of form areas and fields by recording what they draw. Render lays an object
 * out at a given page and position, and Shapes turns the recorded pen, line, fill and rectangle
 * calls into strings that are compared with expected lists. A measuring canvas with fixed
 * character widths makes text sizes predictable, so caption widths can be worked out by hand. The
 * remaining tests cover area heights, the per-page shift of data-only mode and the conditions for
 * grey shading.
 */
#include "declarations/forms/PitField.h"
#include "declarations/forms/tests/FormSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace formtest;
using printtest::TFixedBuforCanvas;
using printtest::TRecordingPrintCanvas;

// Calls is the complete sequence in order, pen changes included, so an extra pen change fails the
// test even when the picture stays the same.
struct TShapeCase {
    TAreaShape Shape;
    QStringList Calls;
};

class AreaShapeTest : public ::testing::TestWithParam<TShapeCase> {};

// An area 100 × 10 mm (4 mm title band and a 6 mm row) at (10, 20).
TEST_P(AreaShapeTest, DrawsItsShapeWithItsPens)
{
    TFormSettings settings;
    // Shading is switched off so that the expected lists need no grey background.
    settings.Cieniowane->SetValue(false);
    TPitArea area(GetParam().Shape, Mm(4), Mm(100), -1);
    area.AddLine(Mm(6));
    TRecordingPrintCanvas canvas;
    TFixedBuforCanvas bufor;
    Render(area, settings, canvas, bufor, 1, 10, 20);
    EXPECT_EQ(Shapes(canvas), GetParam().Calls);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, AreaShapeTest,
    ::testing::Values(
        TShapeCase{asTopWithOutRect, {"pen 0.5", "line 10 20 110 20", "pen 0.2", "pen 0.2", "pen 0.5", "pen 0.2"}},
        TShapeCase{asBottomWithOutRect,
                   {"pen 0.5", "line 10 30 110 30", "pen 0.2", "pen 0.2", "pen 0.5", "line 10 30 110 30", "pen 0.2"}},
        TShapeCase{asTopAndBottom,
                   {"pen 0.5", "line 10 20 110 20", "pen 0.2", "rect 10 20 110 30", "pen 0.2", "pen 0.5",
                    "line 10 30 110 30", "pen 0.2"}},
        TShapeCase{asNone, {"pen 0.5", "pen 0.2", "rect 10 20 110 30", "pen 0.2", "pen 0.5", "pen 0.2"}},
        TShapeCase{asWithOutRectAndLine, {"pen 0.5", "pen 0.2", "pen 0.5", "pen 0.2"}},
        TShapeCase{asColor, {"pen 0.5", "pen 0.2", "pen 0.5", "pen 0.2"}},
        TShapeCase{asTopAndBottomAndFrame,
                   {"pen 0.5", "pen 0.7", "line 10 30 10 20", "rect 10 20 110 30", "pen 0.2", "pen 0.5", "pen 0.2"}}));

// The flags stand for left, top, bottom and right edge, in that order. NoFrame drops the closing
// rectangle and BoldLine changes the pen from 0.2 to 0.5.
struct TEdgeCase {
    bool Lewy, Gora, Dol, Prawy, NoFrame, BoldLine;
    QStringList Calls;
};

class FieldEdgeTest : public ::testing::TestWithParam<TEdgeCase> {};

// A white field 40 × 10 mm at (10, 20): the fill, its edges left, top, bottom, right, then the frame.
TEST_P(FieldEdgeTest, DrawsEachFlaggedEdgeAsALineBeforeTheFrame)
{
    const TEdgeCase& c = GetParam();
    TFormSettings settings;
    settings.Cieniowane->SetValue(false);
    TPitField field(Mm(40), Mm(10));
    field.SetTylkoLewy(c.Lewy);
    field.SetTylkoGora(c.Gora);
    field.SetTylkoDol(c.Dol);
    field.SetTylkoPrawy(c.Prawy);
    field.SetNoFrame(c.NoFrame);
    field.SetBoldLine(c.BoldLine);
    TRecordingPrintCanvas canvas;
    TFixedBuforCanvas bufor;
    Render(field, settings, canvas, bufor, 1, 10, 20);
    EXPECT_EQ(Shapes(canvas), c.Calls);
}

// In the third case top and right are set with NoFrame and BoldLine, so a 0.5 pen draws y = 20
// from x 10 to 50, then x = 50 from y 20 to 30, and no rectangle follows. The last case shows that
// edges and frame can be drawn together.
INSTANTIATE_TEST_SUITE_P(
    Edges, FieldEdgeTest,
    ::testing::Values(
        TEdgeCase{false, false, false, false, false, false, {"pen 0.2", "fill 10 20 50 30", "rect 10 20 50 30"}},
        TEdgeCase{true, true, true, true, true, false,
                  {"pen 0.2", "fill 10 20 50 30", "line 10 20 10 30", "line 10 20 50 20", "line 10 30 50 30",
                   "line 50 20 50 30"}},
        TEdgeCase{false, true, false, true, true, true,
                  {"pen 0.5", "fill 10 20 50 30", "line 10 20 50 20", "line 50 20 50 30"}},
        TEdgeCase{true, false, true, false, false, false,
                  {"pen 0.2", "fill 10 20 50 30", "line 10 20 10 30", "line 10 30 50 30", "rect 10 20 50 30"}}));

TEST(PitArea, HeightIsTheTitleBandPlusTheRowsAndAnEmptyAreaHasNoLastLine)
{
    TPitArea area(asNone, Mm(4), Mm(100), -1);
    EXPECT_EQ(area.LastLine(), nullptr);
    EXPECT_EQ(area.Height(), Mm(4));
    area.AddLine(Mm(6));
    area.AddLine(Mm(8.5));
    // 4 for the title band plus 6 and 8.5 for the rows gives 18.5.
    EXPECT_EQ(area.Height(), Mm(18.5));
    EXPECT_EQ(area.LastLine()->Height(), Mm(8.5));
}

TEST(PitArea, BottomShapesAreFollowedByTheOneMillimetreGap)
{
    TPitArea bottom(asBottom, Mm(4), Mm(100), -1);
    TPitArea top(asTop, Mm(4), Mm(100), -1);
    // The gap is a separate object kept under the area, not part of its rows. Both assertions are
    // fatal because the next line dereferences the list and its first item.
    ASSERT_NE(bottom.ListUnderObject(), nullptr);
    ASSERT_EQ(bottom.ListUnderObject()->Count(), 1);
    EXPECT_EQ(bottom.ListUnderObject()->Items(0)->Height(), Mm(1));
    // Having no list and having an empty one both count as no gap.
    EXPECT_TRUE(top.ListUnderObject() == nullptr || top.ListUnderObject()->Count() == 0);
}

TEST(PitArea, TheLetterNarrowsTheTitleOnlyWhenWiderThanFiveAndAHalfMillimetres)
{
    // The fixed measuring canvas gives 2 mm per character at size 10.
    TFormSettings settings;
    TRecordingPrintCanvas canvas;
    TFixedBuforCanvas bufor;
    TPitArea narrow(QStringLiteral("A."), Mm(5), Mm(100), QStringLiteral("Tytul"), asNone, -1, 10);
    Render(narrow, settings, canvas, bufor, 1, 0, 0);
    // "A." measures 2 × 2 = 4 mm, below the limit, so the title keeps 100 - 5.5 - 2 = 92.5 mm.
    EXPECT_EQ(narrow.AreaCaption()->Width(), Mm(92.5));
    TPitArea wide(QStringLiteral("AB."), Mm(5), Mm(100), QStringLiteral("Tytul"), asNone, -1, 10);
    Render(wide, settings, canvas, bufor, 1, 0, 0);
    // "AB." measures 3 × 2 = 6 mm, above the limit, so the title shrinks to 100 - 6 - 2 = 92 mm.
    EXPECT_EQ(wide.AreaCaption()->Width(), Mm(92));
    ASSERT_GE(canvas.Texts.size(), 2u);
    // Both areas were drawn on the same canvas, so the texts are counted from the end: the letter
    // of the second area comes next to last and its title last.
    EXPECT_EQ(canvas.Texts.at(canvas.Texts.size() - 2).Text, QStringLiteral("AB."));
    EXPECT_EQ(canvas.Texts.at(canvas.Texts.size() - 2).X, Mm(1));
    EXPECT_EQ(canvas.Texts.back().X, Mm(7));
}

// A field in a row of an area: rows get no shift of their own, each field adds the page's.
class ShiftTest : public ::testing::Test {
protected:
    ShiftTest() : Area(asNone, Mm(4), Mm(100), -1)
    {
        Area.AddLine(Mm(10));
        Area.LastLine()->Add(new TPitFieldData(QStringLiteral("1."), QStringLiteral("Pole"), Mm(40), Mm(10), 7));
        // Page n gets a shift of n mm across and n / 2 mm down. The entries all differ, so reading
        // the wrong one shows up in the result.
        for (int page = 0; page < 10; ++page)
            Settings.TylkoDane->Przesuniecie[size_t(page)] = {Mm(page + 1), Mm(0.5 * (page + 1))};
    }
    // The cast relies on the constructor having put one field in the row.
    TPitField* Field() { return static_cast<TPitField*>(Area.LastLine()->Items(0)); }

    TFormSettings Settings;
    TPitArea Area;
    TRecordingPrintCanvas Canvas;
    TFixedBuforCanvas Bufor;
};

TEST_F(ShiftTest, DataOnlyModeDrawsNothingButShiftsByThePageAndPagesBeyondTenHaveNoShift)
{
    Settings.TylkoDane->SetValue(true);
    Render(Area, Settings, Canvas, Bufor, 3, 10, 20);
    EXPECT_TRUE(Shapes(Canvas).isEmpty());
    EXPECT_TRUE(Canvas.Texts.empty());
    // Page 3 reads entry 2, which holds 3 mm and 1.5 mm.
    EXPECT_EQ(Field()->PrzesuniecieStronyX(), Mm(3));
    EXPECT_EQ(Field()->PrzesuniecieStronyY(), Mm(1.5));
    // The table has ten entries, so page 11 has none. Setting the page number is enough to change
    // the shift, without drawing again.
    Area.SetPageNo(11, 1);
    EXPECT_EQ(Field()->PrzesuniecieStronyX(), Mm(0));
    EXPECT_EQ(Field()->PrzesuniecieStronyY(), Mm(0));
}

TEST_F(ShiftTest, WithDataOnlyOffEveryShiftIsZeroAndTheFieldSitsIndentedInItsRow)
{
    Settings.Cieniowane->SetValue(false);
    // Page 3 has a nonzero entry in the table, so a zero shift shows that the table is ignored in
    // this mode.
    Render(Area, Settings, Canvas, Bufor, 3, 10, 20);
    EXPECT_EQ(Field()->PrzesuniecieStronyX(), Mm(0));
    // The row starts 7.5 mm in and 4 mm down: the field's white fill, then its frame.
    EXPECT_TRUE(Shapes(Canvas).contains(QStringLiteral("fill 17.5 24 57.5 34")));
    EXPECT_TRUE(Shapes(Canvas).contains(QStringLiteral("rect 17.5 24 57.5 34")));
    ASSERT_FALSE(Canvas.Texts.empty());
    EXPECT_EQ(Canvas.Texts.front().Text, QStringLiteral("1."));
    // The number sits 1.5 mm right of the field's left edge at 17.5 and 0.2 mm below its top at
    // 24.
    EXPECT_EQ(Canvas.Texts.front().X, Mm(19));
    EXPECT_EQ(Canvas.Texts.front().Y, Mm(24.2));
}

TEST(PitFieldData, CaptionWidthLeavesRoomForTheNumberButAtLeastFourMillimetres)
{
    TFormSettings settings;
    TRecordingPrintCanvas canvas;
    TFixedBuforCanvas bufor;
    // Size 7 measures 1.4 mm per character.
    TPitFieldData wide(QStringLiteral("123."), QStringLiteral("Opis"), Mm(40), Mm(10), 7);
    Render(wide, settings, canvas, bufor, 1, 0, 0);
    // Four characters take 4 × 1.4 = 5.6 mm, and a further 3 mm are kept free, which leaves 31.4
    // mm.
    EXPECT_EQ(wide.PrintCaption()->Width(), Mm(40 - 5.6 - 3));
    // At size 4 a one-character number is 0.8 mm wide.
    TPitFieldData narrow(QStringLiteral("."), QStringLiteral("Opis"), Mm(40), Mm(10), 4);
    Render(narrow, settings, canvas, bufor, 1, 0, 0);
    // Here 0.8 + 3 is 3.8 mm, less than the minimum of 4, so 40 - 4 = 36 mm remain.
    EXPECT_EQ(narrow.PrintCaption()->Width(), Mm(36));
}

TEST(PitField, AShadedFieldIsGreyOnlyWithParameterEightAndWithoutDataOnly)
{
    TFormSettings settings;
    TPitField field(Mm(20), Mm(10));
    field.SetCieniowane(true);
    field.SetParams(&settings.Params);
    EXPECT_TRUE(field.GreyBackGround());
    settings.Cieniowane->SetValue(false);
    // The parameters are handed over again after each change, before the field is asked for its
    // background.
    field.SetParams(&settings.Params);
    EXPECT_FALSE(field.GreyBackGround());
    settings.Cieniowane->SetValue(true);
    // Shading is on again here, so data-only mode alone accounts for the missing grey.
    settings.TylkoDane->SetValue(true);
    field.SetParams(&settings.Params);
    EXPECT_FALSE(field.GreyBackGround());
}

} // namespace
