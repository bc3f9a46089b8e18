/*
 * Checks how print objects behave when they are shown or hidden, nested, listed, measured and
 * drawn. Visibility travels as text through a parameter to its listening objects and back, while
 * measuring and drawing need canvases, a width and sometimes parameters set beforehand. Drawing is
 * judged by the calls recorded on a fake canvas, and ownership by a counter that blocks raise when
 * destroyed.
 */
#include "print/engine/objects/PrintObject.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/tests/FakeCanvas.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// An object of a fixed height that counts its own destruction.
class TBlock : public TPrintObject {
public:
    // The counter is borrowed and must outlive the block; with null, the destruction goes
    // uncounted.
    TBlock(double height, int* freed = nullptr) : FHeight(Mm(height)), FFreed(freed) {}
    ~TBlock() override
    {
        if (FFreed)
            ++*FFreed;
    }
    TPrintLength Height() override { return FHeight; }
    // Twice the height, so a test that mixes up the two measures fails: a block of 6 mm is 12 mm
    // wide.
    TPrintLength AbsoluteWidth() override { return FHeight * Currency(2); }
    int32_t ColumnCount() override { return 3; }

private:
    TPrintLength FHeight;
    int* FFreed;
};

TEST(PrintObjectParamTest, ValueText)
{
    // An empty value or empty text keeps the earlier state, 1 shows, and the unknown x hides. The
    // 1, 0 and x cases start from the opposite state, so a call that did nothing would be noticed.
    struct {
        const char* text;
        bool before;
        bool after;
    } const cases[] = {{"VISIBLE:", true, true},   {"VISIBLE:", false, false}, {"VISIBLE:1", false, true},
                       {"VISIBLE:0", true, false}, {"VISIBLE:x", true, false}, {"", true, true}};
    for (const auto& c : cases) {
        TPrintObjectParam param(5, QStringLiteral("Stopka"));
        param.SetVisible(c.before);
        param.SetString(QString::fromUtf8(c.text));
        EXPECT_EQ(param.Visible(), c.after) << c.text;
        EXPECT_EQ(param.GetString(), c.after ? QStringLiteral("VISIBLE:1") : QStringLiteral("VISIBLE:0"));
    }
    TPrintObjectParam param(5, QStringLiteral("Stopka"));
    EXPECT_EQ(param.PrintParamOnWindow(), ppwKit);
    EXPECT_TRUE(param.CanChangeVisible());
    EXPECT_TRUE(param.DrawtCaptionOnTop());
}

TEST(PrintObjectParamTest, DrivesItsObjects)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    // Declared after the parameter list, so the blocks are destroyed before the list whose
    // parameter they are attached to.
    TBlock a(1), b(1);
    a.DefaultPrintParam(30, QStringLiteral("Nagłówek"), &params);
    ASSERT_EQ(a.PrintParam(), params.GetParam(30));
    EXPECT_TRUE(a.Visible());
    // Makes b a second listener of the same parameter, so one SetParamToObject below hides both
    // blocks.
    b.AddPrintParam(a.PrintParam());
    a.PrintParam()->SetString(QStringLiteral("VISIBLE:0"));
    params.SetParamToObject();
    EXPECT_FALSE(a.Visible());
    EXPECT_FALSE(b.Visible());
    a.SetVisible(true);
    // The opposite direction: the object's state is read into the parameter. The text was
    // VISIBLE:0 until here, so VISIBLE:1 can only come from a block shown again.
    a.PrintParam()->GetParamFromObject();
    EXPECT_EQ(a.PrintParam()->GetString(), QStringLiteral("VISIBLE:1"));
    params.ClearObjectsFromParam();
    EXPECT_TRUE(a.PrintParam()->ListenerList().isEmpty());
}

TEST(PrintObjectTest, UnderObjectsDepthFirstAndOwned)
{
    int freed = 0;
    {
        TBlock root(1);
        auto* a = new TBlock(1, &freed);
        auto* a1 = new TBlock(1, &freed);
        auto* b = new TBlock(1, &freed);
        a->AddUnderObject(a1);
        root.AddUnderObject(a);
        root.AddUnderObject(b);
        // A parent comes before its children and its next sibling. Null ends a pass, and the
        // following call starts again from the first object.
        const std::vector<TPrintObject*> expected = {a, a1, b, nullptr, a, a1, b, nullptr};
        for (TPrintObject* object : expected)
            EXPECT_EQ(root.GetActUnderObject(), object);
        // The width set on the root must pass through a to reach a1, two levels down.
        root.SetAvailableWidth(Mm(77));
        EXPECT_EQ(a1->Width(), Mm(77));
    }
    // The root is on the stack and has no counter, so the 3 are a, a1 and b, each freed once.
    EXPECT_EQ(freed, 3);
}

TEST(PrintObjectTest, ListMeasuresCountVisibleObjectsOnly)
{
    TPrintObjectList list;
    list.Add(new TBlock(4));
    // A null entry is allowed: it keeps its index, so the second block is item 2, and adds nothing
    // to the measures.
    list.Add(nullptr);
    list.Add(new TBlock(6));
    // The total is the sum 4 + 6 = 10, whereas the height and width are the largest single values:
    // 6, and 12 out of 8 and 12.
    EXPECT_EQ(list.TotalHeight(), Mm(10));
    EXPECT_EQ(list.Height(), Mm(6));
    EXPECT_EQ(list.AbsoluteWidth(), Mm(12));
    list.Items(0)->SetVisible(false);
    list.Items(2)->SetVisible(false);
    EXPECT_EQ(list.TotalHeight(), TPrintLength());
    EXPECT_EQ(list.Height(), TPrintLength());
    EXPECT_EQ(list.AbsoluteWidth(), TPrintLength());
    // Hidden blocks still count for columns, unlike the measures above; an empty list gives 1, not
    // 0.
    EXPECT_EQ(list.GetMaxColumnCount(), 3);
    TPrintObjectList empty;
    EXPECT_EQ(empty.GetMaxColumnCount(), 1);
    EXPECT_EQ(empty.LastObject(), nullptr);
}

TEST(PrintObjectTest, ListFreesUnlessToldNot)
{
    int freed = 0;
    TBlock* kept = new TBlock(1, &freed);
    {
        TPrintObjectList list;
        list.Add(new TBlock(1, &freed));
        list.Add(kept);
        // Extract hands the block back without freeing it, so Delete(0) then destroys the one
        // remaining block and the counter reads 1.
        EXPECT_EQ(list.Extract(kept), kept);
        list.Delete(0);
        EXPECT_EQ(freed, 1);
    }
    {
        TPrintObjectList list;
        list.SetDontFreeObjects(true);
        list.Add(kept);
    }
    EXPECT_EQ(freed, 1);
    // The second list left the block alive, so the test must free it itself.
    delete kept;
}

TEST(PrintObjectTest, SetSizeChangesTextObjectsOfTheOldSize)
{
    TPrintObjectList list;
    list.Add(new TPrintTextObject(QStringLiteral("a"), 10, false, paLeft));
    list.Add(new TPrintTextObject(QStringLiteral("b"), 12, false, paLeft));
    // The first argument selects the size to replace: 10 becomes 8, while the text of size 12 is
    // untouched.
    list.SetSize(10, 8);
    EXPECT_EQ(static_cast<TPrintTextObject*>(list.Items(0))->GetSize(), 8);
    EXPECT_EQ(static_cast<TPrintTextObject*>(list.Items(1))->GetSize(), 12);
}

TEST(PrintObjectTest, StructuralObjects)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    params.SetPageWidth(Mm(210));
    params.SetPageHeight(Mm(297));
    TFixedBuforCanvas buf;
    TRecordingPrintCanvas out;

    TPrintEndOfPage end;
    TPrintLength used;
    // The page end takes whatever height is left, here the full 37.5 mm, which pushes later
    // content to the next page.
    EXPECT_TRUE(end.ShareRowsOnPages(1, used, Mm(37.5)));
    EXPECT_EQ(used, Mm(37.5));
    EXPECT_TRUE(end.CanDivideOnPage());

    TPrintObjectLine line;
    line.SetCanvas(&out, &buf);
    line.SetAvailableWidth(Mm(100));
    EXPECT_EQ(line.Height(), Mm(5));
    line.Print(Mm(10), Mm(20));
    // The line runs through the middle of its 5 mm height: y = 20 + 2.5, and x goes from 10 to 10
    // + 100.
    EXPECT_EQ(out.Calls.last(), QStringLiteral("line 10 22.5 110 22.5"));

    TPrintObjectSepare separe(3, 12);
    separe.SetCanvas(&out, &buf);
    EXPECT_EQ(separe.Height(), Mm(18));
    EXPECT_EQ(buf.FontName, QStringLiteral("Times New Roman"));

    TPrintRectanglePageMargin margin;
    margin.SetCanvas(&out, &buf);
    margin.SetParams(&params);
    margin.Print(Mm(0), Mm(0));
    // The right and bottom edges are 11 and 14 mm inside the 210 by 297 page.
    EXPECT_EQ(out.Calls.last(), QStringLiteral("rect 6 6 199 283"));
    // Emptied so that the text print type can be shown to draw no frame at all.
    out.Calls.clear();
    params.SetPrintType(ptText);
    margin.Print(Mm(0), Mm(0));
    EXPECT_TRUE(out.Calls.isEmpty());

    TPrintListRow row;
    row.Add(new TPrintTextObject(QStringLiteral("ab"), 10, false, paLeft));
    row.Add(new TPrintTextObject(QStringLiteral("cd ef"), 10, false, paLeft));
    row.SetCanvas(&out, &buf);
    row.SetAvailableWidth(Mm(6));
    // At 6 mm "cd ef" breaks into two lines of 5 mm, and the row is as tall as its tallest cell.
    // That also gives three texts, the second starting at x = 6, beside the first cell.
    EXPECT_EQ(row.Height(), Mm(10));
    out.Texts.clear();
    row.Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 3u);
    EXPECT_EQ(out.Texts[1].X, Mm(6));
}

TEST(PrintObjectTest, GreyBackgroundIsShadedFirst)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    TFixedBuforCanvas buf;
    TRecordingPrintCanvas out;
    TBlock block(4);
    block.SetCanvas(&out, &buf);
    block.SetParams(&params);
    block.SetAvailableWidth(Mm(50));
    block.SetGreyBackGround(true);
    block.Print(Mm(1), Mm(2));
    // TBlock draws nothing itself, so the whole record belongs to the background. The fill spans 1
    // + 50 = 51 across and 2 + 4 = 6 down, and the pen and brush are set again afterwards for
    // whatever is drawn next.
    EXPECT_EQ(out.Calls, (QStringList{u"brush ebebeb"_qs, u"penstyle 0"_qs, u"fill 1 2 51 6"_qs, u"penstyle 1"_qs,
                                      u"brush ffffff"_qs, u"brushstyle 0"_qs}));
    EXPECT_EQ(TPrintObject::CurrToPrint(Currency(0)), QStringLiteral("0,00"));
}

// A half of the last decimal rounds away from zero from the amount's own digits, up to the end of the range.
TEST(PrintObjectTest, AmountsPrintFromTheirOwnDigits)
{
    // At this size neighbouring doubles are 0.125 apart, so a conversion through double would lose
    // the .0350 and print ,00 instead of ,04. Thousand separators are removed before comparing, so
    // only the digits, sign and decimal comma matter.
    for (const auto& [amount, text] : {std::pair{"922337203685477.0350", "922337203685477,04"},
                                       std::pair{"-922337203685477.0350", "-922337203685477,04"}})
        EXPECT_EQ(TPrintObject::CurrToPrint(Currency::FromDecimalText(QString::fromLatin1(amount)))
                      .remove(FormatSettings().ThousandSeparator)
                      .toStdString(),
                  text);
}

} // namespace
