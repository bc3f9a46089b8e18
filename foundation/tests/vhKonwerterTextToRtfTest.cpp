/*
 * Checks two readers of tagged message text, one that returns it without tags and one that renders
 * it into a QTextEdit, along with the colour and font size helpers. The plain functions run
 * through tables of inputs and expected results. The rendering tests share a fixture that renders
 * a text and then inspects the paragraphs, character formats and default font of the document.
 */
#include "foundation/messages/vhKonwerterTextToRtf.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

struct TPlainCase {
    const char* Tagged;
    const char* Plain;
};

TEST(KomunikatBezZnacznikowTest, DropsKnownTagsAndKeepsTheRest)
{
    // Known tags vanish but the blanks around them stay, hence the two blanks after x in the font
    // case. An alignment tag becomes a line break even at the very start. S is a strike-out tag
    // when bare and a size tag when it has a value.
    const TPlainCase cases[] = {
        {"Ala^ma", "Ala\r\nma"},
        {"Ala\r\nma", "Ala\r\nma"},
        {"<B>Ala</B> ma <X>", "Ala ma <X>"},
        {"<I>a</I><U>b</U><S>c</S>", "abc"},
        {"< b >x</B >", "x"},
        {"<COLOR:clRed>x<C:$FF>y", "xy"},
        {"<ALIGN:RIGHT>x<A:center>y", "\r\nx\r\ny"},
        {"<FONT:Arial><SIZE:12>x <S:10> <F:Courier>", "x  "},
        {"x <Y:1> z", "x <Y:1> z"},
        {"1 > 0 <B>x", "1 > 0 x"},
        {"a < b <B>c", "a < b c"},
        {"a <b", "a <b"},
        {"", ""},
    };
    // The tagged text is streamed into the message so that a failure names its row.
    for (const TPlainCase& c : cases)
        EXPECT_EQ(KomunikatBezZnacznikow(QString::fromUtf8(c.Tagged)), QString::fromUtf8(c.Plain)) << c.Tagged;
}

TEST(KomStringToColorTest, ReadsNumbersAndNames)
{
    // The lowest byte is red, so clRed is 0x0000FF and $FF0000 is pure blue. Names match in any
    // case, system colours carry 0xFF in the top byte, and an unknown or empty name gives
    // clDefault.
    const struct {
        const char* Text;
        Global::TColor Color;
    } cases[] = {
        {"clRed", 0x0000FF},
        {"CLRED", 0x0000FF},
        {"clSkyBlue", 0xF0CAA6},
        {"$FF0000", 0xFF0000},
        {"255", 255},
        {"clBtnFace", static_cast<Global::TColor>(0xFF00000F)},
        {"clGradientInactiveCaption", static_cast<Global::TColor>(0xFF00001C)},
        {"clNieznany", clDefault},
        {"", clDefault},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KomStringToColor(QString::fromUtf8(c.Text)), c.Color) << c.Text;
}

TEST(KomRozmiarCzcionkiTest, ScalesEightPointsToEvenSizes)
{
    // The percentage applies to 8 points: 160 gives 12.8 and ends at 12, 170 gives 13.6 and ends
    // at 14. From 370 (29.6) the size jumps to 36, and 50 still gives 8.
    const std::pair<int, int> cases[] = {{50, 8},   {100, 8},  {150, 12}, {160, 12}, {170, 14},
                                         {200, 16}, {300, 24}, {350, 28}, {360, 28}, {370, 36}, {400, 36}};
    for (const auto& [percent, size] : cases)
        EXPECT_EQ(KomRozmiarCzcionki(percent), size) << percent;
}

class TvhKonwerterTextToRtfTest : public ::testing::Test {
protected:
    // A temporary converter writes into the shared edit, and a second call within a test replaces
    // the earlier text and font.
    void Render(const QString& text, int size = 100)
    {
        TvhKonwerterTextToRtf(nullptr, size, &RichEdit).WyswietlZformatowanyTekst(text);
    }

    QStringList Paragraphs() const { return RichEdit.toPlainText().split(u'\n'); }

    QTextCharFormat FormatAt(int position) const
    {
        QTextCursor cursor(RichEdit.document());
        // QTextCursor::charFormat describes the character before the cursor, so the cursor goes
        // one past the character asked about.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    Qt::Alignment AlignmentOf(int paragraph) const
    {
        // The mask drops vertical flags, so the result can be compared with a single horizontal
        // one. Paragraphs count from 0.
        return RichEdit.document()->findBlockByNumber(paragraph).blockFormat().alignment()
            & Qt::AlignHorizontal_Mask;
    }

    QTextEdit RichEdit;
};

TEST_F(TvhKonwerterTextToRtfTest, CaretStartsLeftAlignedParagraph)
{
    Render(QStringLiteral("Ala^ma"));
    EXPECT_EQ(RichEdit.document()->blockCount(), 2);
    EXPECT_EQ(RichEdit.document()->begin().text(), QStringLiteral("Ala"));
    EXPECT_EQ(RichEdit.document()->lastBlock().text(), QStringLiteral("ma"));
    EXPECT_EQ(AlignmentOf(1), Qt::AlignLeft);
}

TEST_F(TvhKonwerterTextToRtfTest, StylesApplyUntilSwitchedOffAndUnknownTagsStayLiteral)
{
    Render(QStringLiteral("<B>Ala</B> ma <X>"));
    EXPECT_EQ(RichEdit.toPlainText(), QStringLiteral("Ala ma <X>"));
    EXPECT_EQ(FormatAt(0).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(4).fontWeight(), QFont::Bold);

    Render(QStringLiteral("<I>a</I><U>b</U><S>c</S>d"));
    EXPECT_EQ(RichEdit.toPlainText(), QStringLiteral("abcd"));
    EXPECT_TRUE(FormatAt(0).fontItalic());
    EXPECT_TRUE(FormatAt(1).fontUnderline());
    EXPECT_TRUE(FormatAt(2).fontStrikeOut());
    EXPECT_FALSE(FormatAt(3).fontItalic() || FormatAt(3).fontUnderline() || FormatAt(3).fontStrikeOut());
}

TEST_F(TvhKonwerterTextToRtfTest, UnmatchedBracketsRenderLiterally)
{
    Render(QStringLiteral("a <b"));
    EXPECT_EQ(RichEdit.toPlainText(), QStringLiteral("a <b"));

    // The first bracket meets another "<" before any ">", so it stays as text while the <B> after
    // it still works; c is then character 5.
    Render(QStringLiteral("a <b <B>c"));
    EXPECT_EQ(RichEdit.toPlainText(), QStringLiteral("a <b c"));
    EXPECT_EQ(FormatAt(5).fontWeight(), QFont::Bold);
}

TEST_F(TvhKonwerterTextToRtfTest, LeadingFontTagsSetTheWholeTextsFont)
{
    Render(QStringLiteral("<FONT:Arial><SIZE:12>tekst"));
    EXPECT_EQ(RichEdit.toPlainText(), QStringLiteral("tekst"));
    EXPECT_EQ(RichEdit.document()->defaultFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(RichEdit.document()->defaultFont().pointSize(), 12);

    // Here the size tag follows text, so it is not a leading tag and stays visible. The font is
    // back at its default instead of keeping Arial 12 from the render before.
    Render(QStringLiteral("tekst <SIZE:12>"));
    EXPECT_EQ(RichEdit.toPlainText(), QStringLiteral("tekst <SIZE:12>"));
    EXPECT_EQ(RichEdit.document()->defaultFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(RichEdit.document()->defaultFont().pointSize(), 8);

    // A size that is not a number leaves the size as it was; a third tag is no longer read.
    Render(QStringLiteral("<S:duzy><F:Courier><SIZE:10>x"));
    EXPECT_EQ(RichEdit.toPlainText(), QStringLiteral("<SIZE:10>x"));
    EXPECT_EQ(RichEdit.document()->defaultFont().family(), QStringLiteral("Courier"));
    EXPECT_EQ(RichEdit.document()->defaultFont().pointSize(), 8);
}

TEST_F(TvhKonwerterTextToRtfTest, SizePercentagePicksArialAndScaledSize)
{
    const std::pair<int, int> cases[] = {{150, 12}, {200, 16}, {300, 24}, {400, 36}, {50, 8}};
    for (const auto& [percent, size] : cases) {
        // With a percentage other than 100 the font tags are still removed from the text, but
        // their family and size give way to Arial and the scaled size.
        Render(QStringLiteral("<FONT:Courier><SIZE:20>x"), percent);
        EXPECT_EQ(RichEdit.document()->defaultFont().family(), QStringLiteral("Arial")) << percent;
        EXPECT_EQ(RichEdit.document()->defaultFont().pointSize(), size) << percent;
    }
}

TEST_F(TvhKonwerterTextToRtfTest, ColourTagsColourTheFollowingText)
{
    // The unknown colour name in the last tag falls back to the text colour of the palette instead
    // of keeping blue.
    Render(QStringLiteral("<COLOR:clRed>a<C:$FF0000>b<C:clNieznany>c"));
    EXPECT_EQ(FormatAt(0).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt(1).foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(FormatAt(2).foreground().color(), RichEdit.palette().color(QPalette::Text));
}

TEST_F(TvhKonwerterTextToRtfTest, NewParagraphKeepsStyleAndColourAndTakesItsAlignment)
{
    // Each alignment tag opens a new paragraph, and a value it does not know means left.
    Render(QStringLiteral("<B><C:clRed>a<ALIGN:RIGHT>b<A:center>c<A:cokolwiek>d"));
    EXPECT_EQ(Paragraphs(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(AlignmentOf(1), Qt::AlignRight);
    EXPECT_EQ(AlignmentOf(2), Qt::AlignHCenter);
    EXPECT_EQ(AlignmentOf(3), Qt::AlignLeft);
    // The paragraph break takes position 1, so position 2 is b, which must still be bold and red
    // from the first paragraph.
    const QTextCharFormat format = FormatAt(2);
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_EQ(format.foreground().color(), QColor(255, 0, 0));
}

} // namespace
