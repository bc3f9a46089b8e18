/*
 * Checks how the text object breaks, measures, aligns and prints text, on canvases with fixed
 * character sizes so that expected positions can be worked out by hand. A test usually calls Make,
 * which gives the object its canvases and then its width, and then reads the broken lines and the
 * height, or prints and looks at what the recording canvas kept in out.Texts. Where a test changes
 * a layout option after the width is set, it calls BreakTextToLine again before reading the
 * result. The hyphenation rules are also checked directly, without an object.
 */
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/tests/FakeCanvas.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

// A text object of size 10 (2 mm a character, 5 mm a line) measured on the fixed canvas.
class TextObjectTest : public ::testing::Test {
protected:
    // Replaces the fixture's object, so a reference returned by an earlier call dangles after the
    // next one. The canvases are set before the width because the layout has to measure
    // characters.
    TPrintTextObject& Make(const QString& text, double width, TPrintAlign align = paLeft)
    {
        object = std::make_unique<TPrintTextObject>(text, 10, false, align);
        object->SetCanvas(&out, &buf);
        object->SetAvailableWidth(Mm(width));
        return *object;
    }
    // Splits the broken text into lines without their \r and \n. The list is cut to LineCount
    // because a line end that closes the text leaves an empty piece after it, and an empty text
    // still splits into one empty piece.
    QStringList Lines() const
    {
        QStringList lines = object->TextObject()->BreakedText().split(u'\n');
        for (QString& line : lines)
            line.remove(u'\r');
        return lines.mid(0, object->TextObject()->LineCount());
    }

    TFixedBuforCanvas buf;
    TRecordingPrintCanvas out;
    // Declared after both canvases, so it is destroyed before them; it was given their addresses.
    std::unique_ptr<TPrintTextObject> object;
};

// Breaking must not depend on the decimal and thousand separators of the process.
class TextObjectLocaleTest : public TextObjectTest, public ::testing::WithParamInterface<TLocaleCase> {
protected:
    void SetUp() override { PinLocale(GetParam()); }
    // Being a member, it is constructed before SetUp pins the locale and destroyed after the test
    // body has finished.
    TFormatSettingsGuard guard;
};

struct TBreakCase {
    const char* text;
    double width;
    bool allowOneLetter;
    QStringList lines;
};

TEST_P(TextObjectLocaleTest, BreaksLinesAsPolishTypesettingAsks)
{
    // At 13 mm "Idę w" (10 mm) would fit, but a lone letter may not end a line unless allowed, so
    // "w" moves down. In 12 mm "przy-" takes 10 mm with its hyphen and "szłość" exactly 12 mm.
    const TBreakCase cases[] = {
        {"Idę w las", 13, false, {u"Idę"_qs, u"w las"_qs}},
        {"Idę w las", 13, true, {u"Idę w"_qs, u"las"_qs}},
        {"przyszłość", 12, false, {u"przy-"_qs, u"szłość"_qs}},
        // No allowed break point: cut character by character.
        {"xxxxxxxxxx", 7, false, {u"xxx"_qs, u"xxx"_qs, u"xxx"_qs, u"x"_qs}},
        // 0.005 mm too wide still fits; 0.015 mm does not.
        {"abcde fg", 9.995, false, {u"abcde"_qs, u"fg"_qs}},
        {"abcde fg", 9.985, false, {u"abcd"_qs, u"e fg"_qs}},
        {"aa bb cc dd", 5, false, {u"aa"_qs, u"bb"_qs, u"cc"_qs, u"dd"_qs}},
        {"ab\rcd", 100, false, {u"ab"_qs, u"cd"_qs}},
    };
    for (const TBreakCase& c : cases) {
        TPrintTextObject& text = Make(QString::fromUtf8(c.text), c.width);
        // Make has already set the width under the default option, so the text must be broken
        // again after the change.
        text.SetAllowOneLetterAtEndLine(c.allowOneLetter);
        text.BreakTextToLine();
        EXPECT_EQ(Lines(), c.lines) << c.text << " in " << c.width << " mm";
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, TextObjectLocaleTest, ::testing::Values(PolishLocale, DotLocale),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HyphenationTest, BreakPoints)
{
    struct {
        const char* left;
        const char* right;
        bool allowed;
    } const cases[] = {
        {"przy", "szłość", true}, {"prz", "yszłość", false}, {"przys", "złość", false}, {"na", "uk", false},
        {"pi", "sać", false},     {"ka", "ra", true},        {"przyszło", "ść", false}, {"Ko", "TY", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hyphenation::BreakAllowed(QString::fromUtf8(c.left), QString::fromUtf8(c.right)), c.allowed)
            << c.left << "|" << c.right;
    for (const char* digraph : {"ch", "CZ", "rz", "Sz", "dź", "DŻ"})
        EXPECT_TRUE(Hyphenation::IsDigraph(QString::fromUtf8(digraph))) << digraph;
    // Plain "dz" does not count as a digraph, although "dź" and "dż" do.
    EXPECT_FALSE(Hyphenation::IsDigraph(QStringLiteral("dz")));
}

TEST_F(TextObjectTest, ACharacterWiderThanTheLineDropsTheRest)
{
    // One character needs 2 mm and the line has 1 mm, so not even the first fits; breaking has to
    // end with an empty text instead of looping on it.
    Make(QStringLiteral("ab"), 1).BreakTextToLine();
    EXPECT_EQ(object->TextObject()->BreakedText(), QString());
}

TEST_F(TextObjectTest, HardEndAtTheEndAndLineFeedsDropped)
{
    TPrintTextObject& text = Make(QStringLiteral("a\r\n"), 100);
    EXPECT_EQ(text.GetText(), QStringLiteral("a\r"));
    // The closing line end does not open a second, empty line: one line, 5 mm high. It is reported
    // through EnterOnEndIsSetting instead.
    EXPECT_EQ(text.TextObject()->LineCount(), 1);
    EXPECT_TRUE(text.TextObject()->EnterOnEndIsSetting());
    EXPECT_EQ(text.Height(), Mm(5));
}

TEST_F(TextObjectTest, EveryTypedLineEndIsAHardLineEnd)
{
    // The three forms become a single \r both in the constructor and in SetText. Failure messages
    // show the line end in hex, such as 0d0a, since the characters themselves are invisible.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        TPrintTextObject& text = Make(QStringLiteral("ab") + QString::fromLatin1(end) + QStringLiteral("cd"), 100);
        EXPECT_EQ(text.GetText(), QStringLiteral("ab\rcd")) << QByteArray(end).toHex().toStdString();
        EXPECT_EQ(Lines(), (QStringList{u"ab"_qs, u"cd"_qs})) << QByteArray(end).toHex().toStdString();
        text.SetText(QStringLiteral("x") + QString::fromLatin1(end) + QStringLiteral("y"));
        EXPECT_EQ(text.GetText(), QStringLiteral("x\ry")) << QByteArray(end).toHex().toStdString();
    }
}

TEST_F(TextObjectTest, TabIsAnIndentOfAverageCharacters)
{
    TPrintTextObject& text = Make(QStringLiteral("\tab"), 100);
    // Without a setting the tab becomes five spaces; the count set below makes it two after the
    // next break.
    EXPECT_EQ(text.TextObject()->BreakedText(), QStringLiteral("     ab"));
    text.SetCountSpaceForParagraph(2);
    text.BreakTextToLine();
    EXPECT_EQ(text.TextObject()->BreakedText(), QStringLiteral("  ab"));
}

TEST_F(TextObjectTest, EmptyTextHasNoLines)
{
    TPrintTextObject& text = Make(QString(), 100);
    EXPECT_EQ(text.TextObject()->LineCount(), 0);
    EXPECT_EQ(text.Height(), TPrintLength());
    text.Print(Mm(0), Mm(0));
    EXPECT_TRUE(out.Texts.empty());
}

TEST_F(TextObjectTest, AvailableHeightCountsWholeLines)
{
    // Built by hand and not with Make, because the height limit has to be in place before the
    // width is set.
    object = std::make_unique<TPrintTextObject>(QStringLiteral("aa bb cc dd"), 10, false, paLeft);
    object->SetCanvas(&out, &buf);
    // At 5 mm a line, 12.5 mm holds two whole lines, so the height is 10 mm and "cc" and "dd" are
    // not printed. A zero height further down lifts the limit and all four lines give 20 mm.
    object->AvailableHeight(Mm(12.5));
    object->SetAvailableWidth(Mm(5));
    EXPECT_EQ(object->Height(), Mm(10));
    object->Print(Mm(0), Mm(0));
    EXPECT_EQ(out.TextList(), (QStringList{u"aa"_qs, u"bb"_qs}));
    object->AvailableHeight(TPrintLength());
    object->BreakTextToLine();
    EXPECT_EQ(object->Height(), Mm(20));
}

TEST_F(TextObjectTest, AlignsLines)
{
    struct {
        TPrintAlign align;
        double x;
        double width;
    } const cases[] = {{paLeft, 100, 4}, {paCenter, 103, 4}, {paRight, 106, 4}, {paJustify, 100, 4}};
    for (const auto& c : cases) {
        // The recording canvas gathers texts across prints, so it is emptied before each case.
        out.Texts.clear();
        Make(QStringLiteral("ab"), 10, c.align).Print(Mm(100), Mm(20));
        ASSERT_EQ(out.Texts.size(), 1u);
        EXPECT_EQ(out.Texts[0].X, Mm(c.x)) << int(c.align);
        EXPECT_EQ(out.Texts[0].Y, Mm(20));
        EXPECT_EQ(out.Texts[0].Width, Mm(c.width));
    }
    // A centred line is placed by its full width and drawn without its outer spaces.
    out.Texts.clear();
    Make(QStringLiteral("  ab"), 10, paCenter).Print(Mm(100), Mm(20));
    ASSERT_EQ(out.Texts.size(), 1u);
    EXPECT_EQ(out.Texts[0].Text, QStringLiteral("ab"));
    // The four characters take 8 mm of 10, which leaves 1 mm on each side. The recorded width
    // stays 8 mm although the text has lost its two spaces.
    EXPECT_EQ(out.Texts[0].X, Mm(101));
    EXPECT_EQ(out.Texts[0].Width, Mm(8));
}

TEST_F(TextObjectTest, JustifiedLinesStretchButNotTheLast)
{
    // Two words with a space need 10 mm, so each word gets its own line. The first two are
    // stretched from 4 to 7 mm, and the third starts two lines down, at 10 mm.
    Make(QStringLiteral("aa bb cc"), 7, paJustify).Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 3u);
    EXPECT_EQ(out.Texts[0].Width, Mm(7));
    EXPECT_EQ(out.Texts[1].Width, Mm(7));
    EXPECT_EQ(out.Texts[2].Width, Mm(4));
    EXPECT_EQ(out.Texts[2].Y, Mm(10));
}

TEST_F(TextObjectTest, ATooWideLinePrintsInASmallerFontOnlyOnItsLine)
{
    Make(QStringLiteral("abcde fg"), 9.995).Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 2u);
    // "abcde" is 10 mm wide and was accepted within the tolerance of breaking. Size 9 gives 1.8 mm
    // a character, so 9 mm, which is inside the room; the next line returns to size 10.
    EXPECT_EQ(out.Texts[0].Size, 9);
    EXPECT_EQ(out.Texts[0].Width, Mm(9));
    EXPECT_EQ(out.Texts[1].Size, 10);
}

TEST_F(TextObjectTest, AShrunkLineKeepsAtLeastOnePoint)
{
    TPrintTextObject& text = Make(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 5);
    text.SetOnlyOneLine(true);
    text.SetAllwaysAllText(true);
    text.BreakTextToLine();
    text.Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 1u);
    EXPECT_EQ(out.Texts[0].Text, text.GetText());
    // At size 1 the 26 characters still need 5.2 mm of the 5 mm available, so the shrinking has to
    // stop at 1 and not reach 0.
    EXPECT_EQ(out.Texts[0].Size, 1);
}

TEST_F(TextObjectTest, OnlyOneLineCutsToTheWidth)
{
    object = std::make_unique<TPrintTextObject>(QStringLiteral("abcdefgh\rxy"), 10, false, paLeft);
    object->SetOnlyOneLine(true);
    object->SetCanvas(&out, &buf);
    object->SetAvailableWidth(Mm(9));
    // Four characters take 8 of the 9 mm, and nothing is carried to another line.
    EXPECT_EQ(object->TextObject()->BreakedText(), QStringLiteral("abcd"));
    EXPECT_EQ(object->Height(), Mm(5));
    object->SetAllwaysAllText(true);
    object->BreakTextToLine();
    // Keeping all text applies to the first hard line, with its \r; "xy" behind the line end stays
    // out.
    EXPECT_EQ(object->TextObject()->BreakedText(), QStringLiteral("abcdefgh\r"));
}

TEST_F(TextObjectTest, DotsFillTheFreePart)
{
    auto dots = std::make_unique<TPrintDotsTextObject>(QStringLiteral("ab"), 10, false, paLeft);
    dots->SetCanvas(&out, &buf);
    dots->SetAvailableWidth(Mm(12));
    dots->Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 2u);
    // The free 8 mm divided by the 4 mm of a space and a dot is 2, and the text has one pair more,
    // 3. The same rule gives -1 + 1 = 0 pairs in the overfull case below.
    EXPECT_EQ(out.Texts[1].Text, QStringLiteral(" . . ."));
    EXPECT_EQ(out.Texts[1].X, Mm(4));
    EXPECT_EQ(out.Texts[1].Width, Mm(8));
    // A line 6 mm wider than its room: the whole part of -6 / 4 is -1, so no dots at all.
    out.Texts.clear();
    dots = std::make_unique<TPrintDotsTextObject>(QStringLiteral("abcdefgh"), 10, false, paLeft);
    dots->SetOnlyOneLine(true);
    dots->SetAllwaysAllText(true);
    dots->SetCanvas(&out, &buf);
    dots->SetAvailableWidth(Mm(10));
    dots->Print(Mm(0), Mm(0));
    ASSERT_EQ(out.Texts.size(), 2u);
    EXPECT_EQ(out.Texts[1].Text, QString());
}

TEST_F(TextObjectTest, CopyKeepsFormattingAndText)
{
    TPrintTextObject& text = Make(QStringLiteral("abc"), 10, paRight);
    text.SetItalic(true);
    text.SetFontName(QStringLiteral("Arial"));
    // The caller owns the copy, hence the smart pointer.
    std::unique_ptr<TPrintObject> copy(text.GetCopy());
    auto* copied = dynamic_cast<TPrintTextObject*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetText(), QStringLiteral("abc"));
    EXPECT_EQ(copied->GetAlign(), paRight);
    EXPECT_TRUE(copied->GetItalic());
    EXPECT_EQ(copied->GetFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(copied->ToString(), QStringLiteral("TPrintTextObject, text: abc"));
}

} // namespace
