#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/tests/FakeCanvas.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

class MultiTextObjectTest : public ::testing::Test {
protected:
    // Replaces the previous object, so references from an earlier call, including those to its
    // pieces, dangle afterwards.
    TPrintMultiTextObject& Make(const QString& html, double width = 100, int size = 10)
    {
        object.reset(TPrintMultiTextObject::CreateHtml(html, size, paLeft));
        object->SetCanvas(&out, &buf);
        object->SetAvailableWidth(Mm(width));
        return *object;
    }
    QStringList Pieces() const
    {
        QStringList pieces;
        for (int i = 0; i < object->Lista()->Count(); ++i)
            pieces << object->Lista()->Piece(i)->Text();
        return pieces;
    }

    TFixedBuforCanvas buf;
    TRecordingPrintCanvas out;
    // Declared after the canvases, so it is destroyed before them; it is given their addresses in
    // SetCanvas.
    std::unique_ptr<TPrintMultiTextObject> object;
};

// Reading and writing the markup must not depend on the decimal and thousand separators of the process.
class MultiTextLocaleTest : public MultiTextObjectTest, public ::testing::WithParamInterface<TLocaleCase> {
protected:
    // Runs after the members are constructed, so the guard exists before the locale is pinned.
    void SetUp() override { PinLocale(GetParam()); }
    TFormatSettingsGuard guard;
};

// A tag that cannot be read is not an error. "<S" without a digit straight after it is dropped and
// the rest stays as text: "<S 10>x" gives an empty piece and " 10>x". An unclosed "<S12" stays
// whole as text, and a lone "<" becomes a piece of its own.
TEST_P(MultiTextLocaleTest, ReadsTheMarkup)
{
    struct {
        const char* html;
        QStringList pieces;
    } const cases[] = {
        {"Razem: <B>100,00</B> zł", {u"Razem: "_qs, u"100,00"_qs, u" zł"_qs}},
        {"a<b", {u"a"_qs, u"<"_qs, u"b"_qs}},
        {"<s10>x", {u"x"_qs}},
        {"<S>x", {u""_qs, u">x"_qs}},
        {"<S12", {u"<S12"_qs}},
        {"<S 10>x", {u""_qs, u" 10>x"_qs}},
        {"<S10 >x", {u""_qs, u"10 >x"_qs}},
        {"<S+10>x", {u""_qs, u"+10>x"_qs}},
        {"<Z1>a<z5>b<JUSTIFY>c", {u"a"_qs, u"b"_qs, u"c"_qs}},
    };
    for (const auto& c : cases) {
        Make(QString::fromUtf8(c.html));
        EXPECT_EQ(Pieces(), c.pieces) << c.html;
    }
    // From base size 10, Z1 gives 12 and z5 gives 6. The italics end before the third piece, which
    // combines centring and strike-out.
    Make(QStringLiteral("<Z1>a<z5><I>b</I><CENTER><OUTSTRIKE>c"));
    TTextObjectList& pieces = *object->Lista();
    EXPECT_EQ(pieces.Piece(0)->Size(), 12);
    EXPECT_EQ(pieces.Piece(1)->Size(), 6);
    EXPECT_TRUE(pieces.Piece(1)->Italic());
    EXPECT_FALSE(pieces.Piece(2)->Italic());
    EXPECT_EQ(pieces.Piece(2)->Align(), paCenter);
    EXPECT_TRUE(pieces.Piece(2)->StrikeOut());
    // The base is 12 here to show that s10 sets an absolute size; with Make's default of 10 the
    // result would look the same if the tag were ignored. The pieces reference above is no longer
    // valid after this call.
    Make(QStringLiteral("<s10>x"), 100, 12);
    EXPECT_EQ(object->Lista()->Piece(0)->Size(), 10);
}

// The output is normalised rather than copied: strike-out is lost, italics are written before
// alignment, and a bare "\r" comes back as "\r\n". An open <B> is not closed at the end.
TEST_P(MultiTextLocaleTest, WritesTheMarkupBack)
{
    struct {
        const char* html;
        const char* written;
    } const cases[] = {
        {"x<B>y", "x<B>y"},
        {"x<OUTSTRIKE>y", "xy"},
        {"<S14>a<RIGHT><I>b", "<S14>a<I><RIGHT>b"},
        {"a\rb", "a\r\nb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Make(QString::fromUtf8(c.html)).GetHtmlText(), QString::fromUtf8(c.written)) << c.html;
}

INSTANTIATE_TEST_SUITE_P(Locales, MultiTextLocaleTest, ::testing::Values(PolishLocale, DotLocale),
                         [](const auto& info) { return std::string(info.param.name); });

// The list flag works in one direction: clearing it leaves the pieces' flags set, but setting it
// also sets a piece that had been cleared.
TEST_F(MultiTextObjectTest, ClearingTheListFlagLeavesThePiecesAlone)
{
    Make(QStringLiteral("a<B>b"));
    TTextObjectList& pieces = *object->Lista();
    ASSERT_TRUE(pieces.SizeOk());
    pieces.SetSizeOk(false);
    EXPECT_FALSE(pieces.SizeOk());
    EXPECT_TRUE(pieces.Piece(0)->SizeOk());
    EXPECT_TRUE(pieces.Piece(1)->SizeOk());
    pieces.Piece(1)->SetSizeOk(false);
    pieces.SetSizeOk(true);
    EXPECT_TRUE(pieces.Piece(1)->SizeOk());
    EXPECT_TRUE(pieces.SizeOk());
}

TEST_F(MultiTextObjectTest, PiecesShareOneLine)
{
    // "Razem: " has 7 characters, so the bold piece starts at 14 mm; its 6 characters put the last
    // one at 26.
    Make(QStringLiteral("Razem: <B>100,00</B> zł")).Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 3u);
    EXPECT_EQ(out.Texts[0].X, Mm(0));
    EXPECT_EQ(out.Texts[1].X, Mm(14));
    EXPECT_EQ(out.Texts[2].X, Mm(26));
    EXPECT_EQ(out.Texts[0].Y, out.Texts[2].Y);
    EXPECT_TRUE(object->Lista()->Piece(1)->Bold());
    EXPECT_EQ(object->Height(), Mm(5));
}

TEST_F(MultiTextObjectTest, PiecesOfOneLineShareTheBaseline)
{
    Make(QStringLiteral("a<S20>b")).Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 2u);
    // Ascents 4 and 8 mm: the small letter goes 4 mm down.
    EXPECT_EQ(out.Texts[0].Y, Mm(4));
    EXPECT_EQ(out.Texts[1].Y, Mm(0));
    EXPECT_EQ(object->Height(), Mm(10));
}

TEST_F(MultiTextObjectTest, HardLineEndsStackLinesOfTheirOwnHeight)
{
    Make(QStringLiteral("<S14>Tytuł\r<Z3>treść"));
    // Size 14 gives a 7 mm line and Z3 one of 4.5 mm; the second line therefore starts at 7.
    EXPECT_EQ(object->Height(), Mm(11.5));
    object->Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 2u);
    EXPECT_EQ(out.Texts[1].Y, Mm(7));
    EXPECT_EQ(out.Texts[1].X, Mm(0));
}

TEST_F(MultiTextObjectTest, AnEmptyPieceContinuesWhereTheLastTextEnded)
{
    Make(QStringLiteral("ab<S>cd")).Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 2u);
    EXPECT_EQ(out.Texts[1].Text, QStringLiteral(">cd"));
    EXPECT_EQ(out.Texts[1].X, Mm(4));
    EXPECT_EQ(object->Height(), Mm(5));
}

TEST_F(MultiTextObjectTest, APieceWrapsOntoTheNextLine)
{
    // 10 mm holds five characters. "aaa " takes 8, and the 2 left are too few for "bb", while "bb
    // cc" fills the next line exactly.
    Make(QStringLiteral("aaa <B>bb cc"), 10).Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 3u);
    // The bold piece has nothing that fits after "aaa ": its first line there is empty.
    EXPECT_EQ(out.TextList(), (QStringList{u"aaa "_qs, u""_qs, u"bb cc"_qs}));
    EXPECT_EQ(out.Texts[1].X, Mm(8));
    EXPECT_EQ(out.Texts[2].X, Mm(0));
    EXPECT_EQ(out.Texts[2].Y, Mm(5));
    EXPECT_EQ(object->Height(), Mm(10));
}

TEST_F(MultiTextObjectTest, JustifiedPiecesStretchAsOneLine)
{
    // Built without Make, which fixes the alignment to paLeft.
    object.reset(TPrintMultiTextObject::CreateHtml(QStringLiteral("a <B>b</B> c dd"), 10, paJustify));
    object->SetCanvas(&out, &buf);
    object->SetAvailableWidth(Mm(10));
    object->Print(Mm(0), Mm(0));
    ASSERT_EQ(out.TextList(), (QStringList{u"a "_qs, u"b"_qs, u" c"_qs, u"dd"_qs}));
    // "a b c" is 10 mm of 10: fits exactly; the last line is not stretched.
    EXPECT_EQ(out.Texts[3].Width, Mm(4));
}

TEST_F(MultiTextObjectTest, AFollowingPieceEndingHardEndsTheSharedLine)
{
    // The bold piece has two lines and a hard end: the line it shares with "a " is not stretched.
    object.reset(TPrintMultiTextObject::CreateHtml(QStringLiteral("a <B>b\rcc\r"), 10, paJustify));
    object->SetCanvas(&out, &buf);
    object->SetAvailableWidth(Mm(10));
    object->Print(Mm(0), Mm(0));
    ASSERT_EQ(out.TextList(), (QStringList{u"a "_qs, u"b"_qs, u"cc"_qs}));
    EXPECT_EQ(out.Texts[0].X, Mm(0));
    // Two characters of 2 mm: the natural width, although "a b" leaves 4 of the 10 mm free.
    EXPECT_EQ(out.Texts[0].Width, Mm(4));
}

TEST(PrintHtmlTest, CreateFontStartsInBold)
{
    std::unique_ptr<TPrintHTML> html(TPrintHTML::CreateFont(QStringLiteral("a</B>b"), QStringLiteral("Arial"), 9,
                                                            false, paLeft));
    EXPECT_TRUE(html->Lista()->Piece(0)->Bold());
    EXPECT_FALSE(html->Lista()->Piece(1)->Bold());
    EXPECT_EQ(html->Lista()->Piece(0)->FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(html->Lista()->Piece(0)->Size(), 9);
    // Markup is written relative to the starting state, so the initial bold produces no opening
    // <B>.
    EXPECT_EQ(html->GetHtmlText(), QStringLiteral("a</B>b"));
}

} // namespace
