/*
 * Prints single form fields at (10, 20) mm on a canvas that records its calls instead of drawing,
 * then compares the recorded shapes and texts with positions worked out by hand. A test makes a
 * value in Values, builds a field on it, calls Draw and looks in Canvas, so each expected
 * coordinate includes the offset of 10 across and 20 down. Canvas gathers calls over several Draw
 * calls and is replaced with a new one where a test needs to see the later drawing alone.
 */
#include "declarations/forms/PitCheckFields.h"
#include "declarations/forms/PitFooterFields.h"
#include "declarations/forms/PitSquareFields.h"
#include "declarations/forms/tests/FormSupport.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

using namespace formtest;
using printtest::TFixedBuforCanvas;
using printtest::TRecordingPrintCanvas;

class FieldTest : public ::testing::Test {
protected:
    // The page number matters to the page shifts and the footers; other fields can leave it at 1.
    void Draw(TPrintObject& aField, int32_t aPage = 1) { Render(aField, Settings, Canvas, Bufor, aPage, 10, 20); }
    // Finds the first text printed with exactly this wording, or returns null. The pointer leads
    // into Canvas.Texts, so it is good only until the next Draw or until Canvas is replaced.
    const TRecordingPrintCanvas::TText* Text(const QString& aText) const
    {
        for (const auto& text : Canvas.Texts)
            if (text.Text == aText)
                return &text;
        return nullptr;
    }

    TFormSettings Settings;
    TRecordingPrintCanvas Canvas;
    TFixedBuforCanvas Bufor;
    TPitList Values;
};

// The height alone decides: the same text at the same width stays on one line at 8.5 mm and wraps
// at 8.6 mm.
TEST_F(FieldTest, ATextFieldUpToEightAndAHalfMillimetresHighPrintsOneLine)
{
    TPitValueText* value = Values.AddText(1);
    value->SetText(QStringLiteral("bardzo dlugi tekst ktory sie nie miesci"));
    TPitFieldText low(value, QStringLiteral("1."), QStringLiteral("Nazwa"), Mm(30), Mm(8.5));
    TPitFieldText high(Values.AddText(2), QStringLiteral("2."), QStringLiteral("Nazwa"), Mm(30), Mm(8.6));
    high.SetText(value->Text());
    Draw(low);
    Draw(high);
    EXPECT_EQ(low.PrintText()->TextObject()->LineCount(), 1);
    EXPECT_GT(high.PrintText()->TextObject()->LineCount(), 1);
    // The value sits 1.5 mm in and 3.5 mm down.
    EXPECT_EQ(Text(QStringLiteral("1."))->X, Mm(11.5));
}

// The size is worked out anew at each drawing, from the length of the text and the room in the
// field, and it stops at 5 even when the text still does not fit.
TEST_F(FieldTest, APesFieldShrinksOnePointAtATimeButNeverBelowFive)
{
    TPitValueText* value = Values.AddText(1);
    TPitFieldTextPES field(value, QStringLiteral("1."), QString(), Mm(23), Mm(8));
    value->SetText(QStringLiteral("ABCDEFGHIJ"));
    Draw(field);
    // 20 mm of room at 0.2 mm per character and point: ten characters fit at size 10.
    EXPECT_EQ(field.PrintText()->GetSize(), 10);
    value->SetText(QStringLiteral("ABCDEFGHIJKLM"));
    Draw(field);
    // Thirteen characters need 13 × 8 × 0.2 = 20.8 mm at size 8, too much for 20 mm; at size 7
    // they need 18.2 mm and fit.
    EXPECT_EQ(field.PrintText()->GetSize(), 7);
    value->SetText(QString(60, u'A'));
    Draw(field);
    // Sixty characters would take 60 mm even at size 5, so this is the lower limit at work. The
    // editor's font follows the printed size.
    EXPECT_EQ(field.PrintText()->GetSize(), 5);
    EXPECT_EQ(field.QEditFontSize(), 5);
}

TEST_F(FieldTest, ACheckMarkSitsHalfAMillimetreIntoItsSquareWhateverTheDecimalSeparator)
{
    // Entries are separated by semicolons, which leaves both the comma and the point free as
    // decimal separators.
    for (const QString& positions : {QStringLiteral("2;12,5"), QStringLiteral("2;12.5")}) {
        TPitValueCheck* value = Values.AddCheck(1);
        TPitFieldCheck field(value, QStringLiteral("1."), QStringLiteral("Wybor"), positions, QStringLiteral("tak;nie"),
                             Mm(40), Mm(10), false);
        value->SetIndex(2);
        // Without a new canvas the second pass would find the rectangle and texts of the first.
        Canvas = TRecordingPrintCanvas();
        Draw(field);
        // The band starts 4.5 mm above the bottom (20 + 10 - 4.5).
        EXPECT_TRUE(Canvas.Calls.contains(QStringLiteral("rect 22.5 25.5 26 29"))) << positions.toStdString();
        ASSERT_NE(Text(QStringLiteral("X")), nullptr);
        // The square starts at 10 + 12.5 = 22.5 mm, so the mark is at 23; the label starts 2 mm
        // after the square's right edge at 26.
        EXPECT_EQ(Text(QStringLiteral("X"))->X, Mm(23));
        EXPECT_EQ(Text(QStringLiteral("X"))->Y, Mm(25.5));
        EXPECT_EQ(Text(QStringLiteral("nie"))->X, Mm(28));
    }
}

TEST_F(FieldTest, InDataOnlyModeACheckFieldPrintsOnlyTheMarkMovedByThePageShift)
{
    Settings.TylkoDane->SetValue(true);
    // Shifts are stored from 0 for page 1, so entry 1 belongs to page 2, the page drawn below.
    Settings.TylkoDane->Przesuniecie[1] = {Mm(2), Mm(3)};
    TPitValueCheck* value = Values.AddCheck(1);
    TPitFieldCheck field(value, QStringLiteral("1."), QStringLiteral("Wybor"), QStringLiteral("2;12"),
                         QStringLiteral("tak;nie"), Mm(40), Mm(10), true);
    value->SetIndex(1);
    Draw(field, 2);
    ASSERT_EQ(Canvas.Texts.size(), 1u);
    EXPECT_EQ(Canvas.Texts[0].Text, QStringLiteral("X"));
    // 10 for the field, 2 for the square, 0.5 for the mark and 2 for the shift make 14.5.
    EXPECT_EQ(Canvas.Texts[0].X, Mm(14.5));
    // 1.5 mm higher for a central band.
    EXPECT_EQ(Canvas.Texts[0].Y, Mm(27));
    EXPECT_TRUE(Shapes(Canvas).isEmpty());
}

// Eleven cells of 5 mm are 55 mm. One kind of field adds ten gaps of 1 mm and ends at 65, the
// other sets its cells edge to edge.
TEST_F(FieldTest, ElevenFiveMillimetreCellsSpanSixtyFiveOrFiftyFiveMillimetres)
{
    TPitValueText* value = Values.AddText(1);
    value->SetText(QStringLiteral("12345678901234"));
    TPitFieldTextSquare square(value, QStringLiteral("1."), Mm(70), Mm(12), 11, Mm(5), Mm(6));
    Draw(square);
    ASSERT_NE(Text(QStringLiteral("1.")), nullptr) << "the number prints above the cells";
    EXPECT_EQ(Text(QStringLiteral("1."))->X, Mm(11.5));
    // The right edge of the last cell: 10 + 65 = 75, over the 6 mm of the cell's height.
    EXPECT_TRUE(Canvas.Calls.contains(QStringLiteral("line 75 26 75 32")));
    // The eleventh of the fourteen characters is a 1. Its cell starts at 10 + 10 × 6 = 70 and the
    // character stands 1 mm inside.
    EXPECT_EQ(Canvas.Texts.back().Text, QStringLiteral("1"));
    EXPECT_EQ(Canvas.Texts.back().X, Mm(71));
    Canvas = TRecordingPrintCanvas();
    TZusFieldTextSquare zus(Values.AddText(2), QStringLiteral("2."), Mm(70), Mm(12), 11, Mm(5), Mm(6));
    zus.SetText(QStringLiteral("12345678901234"));
    Draw(zus);
    EXPECT_TRUE(Canvas.Calls.contains(QStringLiteral("line 65 26 65 32")));
    EXPECT_FALSE(Canvas.Calls.contains(QStringLiteral("line 75 26 75 32")));
    // Characters beyond the cells are not printed.
    EXPECT_EQ(Canvas.TextList().filter(QRegularExpression(QStringLiteral("^\\d$"))).size(), 11);
}

// The amount is written from the first cell on, so four digits in six cells leave the last two
// empty.
TEST_F(FieldTest, AnAmountOfFourDigitsFillsFourCellsOfACentredRow)
{
    TPitValueCurr* value = Values.AddCurr(1);
    TPitFieldCurrSquare field(value, QStringLiteral("1."), QStringLiteral("Kwota"), Mm(40), Mm(10), 6, Mm(0));
    value->SetValue(Currency(1234));
    Draw(field);
    // Six cells of 4.2 mm and five gaps take 30.2 mm: the row starts (40 - 30.2) / 2 = 4.9 mm in.
    QStringList digits;
    // Size 10 picks out the digits from the other texts of the field.
    for (const auto& text : Canvas.Texts)
        if (text.Size == 10)
            digits << text.Text + u'@' + text.X.ToDecimalText();
    // The first cell starts at 10 + 4.9 = 14.9 and its digit stands 1 mm inside; each further cell
    // is 4.2 + 1 = 5.2 mm on.
    EXPECT_EQ(digits, (QStringList{"1@15.9", "2@21.1", "3@26.3", "4@31.5"}));
    // With a line height of 10 mm the cells' bottom is 2 mm above the field's.
    EXPECT_TRUE(Canvas.Calls.contains(QStringLiteral("line 14.9 28 19.1 28")));
}

// With the setting on, a zero amount gives an empty text instead of a printed zero.
TEST_F(FieldTest, NieDrukujZerLeavesAZeroAmountBlank)
{
    TPitValueCurr* value = Values.AddCurr(1);
    TPitFieldCurr field(value, QStringLiteral("1."), QStringLiteral("Kwota"), Mm(40), Mm(10));
    Settings.NieDrukujZer->SetValue(true);
    Draw(field);
    EXPECT_TRUE(field.PrintValue()->GetText().isEmpty());
    // No new drawing is needed: the text follows the value as soon as it changes.
    value->SetValue(Currency(5));
    EXPECT_FALSE(field.PrintValue()->GetText().isEmpty());
}

TEST_F(FieldTest, MultiCheckNumbersPrintBoldWithAFullStopFiveMillimetresLeftOfTheirSquares)
{
    QList<TPitValueCheck*> checks{Values.AddCheck(1), Values.AddCheck(2)};
    TPitFieldMultiCheck field(checks, QStringLiteral("7;8"), QStringLiteral("Rodzaje"), QStringLiteral("10;30"),
                              QStringLiteral("a;b"), Mm(60), Mm(10));
    // Boxes are counted from 0, so this checks the second one, numbered 8. Its value then has
    // Index 1, the mark of a checked single box.
    field.SetChecked(1, true);
    Draw(field);
    // The second square starts at 10 + 30 = 40: the number goes to 35 and the mark to 40.5.
    EXPECT_EQ(Text(QStringLiteral("8."))->X, Mm(35));
    EXPECT_EQ(Text(QStringLiteral("X"))->X, Mm(40.5));
    EXPECT_TRUE(checks[1]->Index() == 1 && !field.Checked(0));
}

// A definition that does not add up must fail when the field is built, not when it is printed.
TEST_F(FieldTest, FaultyFormDefinitionsAreRefusedNamingTheField)
{
    QList<TPitValueCheck*> one{Values.AddCheck(1)};
    // Two positions are given for one check.
    EXPECT_THROW(TPitFieldMultiCheck(one, QStringLiteral("1"), QStringLiteral("Rodzaje"), QStringLiteral("10;30"),
                                     QStringLiteral("a;b"), Mm(60), Mm(10)),
                 Exception);
    // "10,5" is one entry with a fraction. This kind of field takes whole millimetres, unlike the
    // plain check field, which accepts 12,5.
    EXPECT_THROW(TPitFieldMultiCheck1No(one, QStringLiteral("5."), QStringLiteral("Rodzaje"), QStringLiteral("10,5"),
                                        QStringLiteral("a"), Mm(60), Mm(10)),
                 Exception);
    TPitFieldMultiCheck1No field(one, QStringLiteral("5."), QStringLiteral("Rodzaje"), QStringLiteral("10"),
                                 QStringLiteral("a"), Mm(60), Mm(10));
    // Its squares are 6 mm on paper, its editors 3.5 mm.
    EXPECT_EQ(field.CheckList(0)->SquareSize, Mm(3.5));
    try {
        // The field has one check, so index 0 is the last valid one, and the error must carry the
        // field's number so that the form's author can find it.
        field.Checked(1);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("5."))) << e.what();
    }
}

// A carriage return inside a label splits it into two lines, and each is recorded as a text of its
// own.
TEST_F(FieldTest, TwoLineLabelsPrintTheirSecondLineTwoAndAHalfMillimetresLower)
{
    QList<TPitValueCheck*> checks{Values.AddCheck(1)};
    TPitFieldMultiCheckMultiLine field(checks, QStringLiteral("3"), QStringLiteral("Rodzaje"), QStringLiteral("10"),
                                       QStringLiteral("2"), QStringLiteral("pierwsza\rdruga"), Mm(60), Mm(10));
    checks[0]->SetIndex(1);
    Draw(field);
    EXPECT_EQ(Text(QStringLiteral("pierwsza"))->Y, Mm(23.25));
    EXPECT_EQ(Text(QStringLiteral("druga"))->Y, Mm(25.75));
    // The square starts at 10 + 10 = 20, with the number 5 mm to its left. The separate vertical
    // entry "2" puts the mark at 20 + 2 = 22.
    EXPECT_EQ(Text(QStringLiteral("3."))->X, Mm(15));
    EXPECT_EQ(Text(QStringLiteral("X"))->X, Mm(20.5));
    EXPECT_EQ(Text(QStringLiteral("X"))->Y, Mm(22));
}

// The label is printed before the square and needs room: 10 + 2 for the position + 5 for the four
// characters puts the square at 17.
TEST_F(FieldTest, AFourCharacterLabelOnTheLeftPutsItsSquareFiveMillimetresFurther)
{
    TPitValueCheck* value = Values.AddCheck(1);
    TPitFieldChecBezNumerkNameAtLeft field(value, QStringLiteral("1."), QStringLiteral("Wybor"), QStringLiteral("2"),
                                           QStringLiteral("abcd"), Mm(40), Mm(10), false);
    value->SetIndex(1);
    Draw(field);
    EXPECT_TRUE(Canvas.Calls.contains(QStringLiteral("rect 17 25.5 20.5 29")));
    EXPECT_EQ(Text(QStringLiteral("X"))->X, Mm(17.5));
}

TEST_F(FieldTest, WholeMillimetreEntriesMustBeWholeNumbers)
{
    // The second entry of the vertical list, 1.5, has a fraction and is refused.
    EXPECT_THROW(TPitFieldCheckMultiLine(Values.AddCheck(1), QStringLiteral("1."), QStringLiteral("Wybor"),
                                         QStringLiteral("2;5"), QStringLiteral("1;1.5"), QStringLiteral("a;b"), Mm(40),
                                         Mm(10)),
                 Exception);
    // A field without a number is named by its caption.
    try {
        TPitFieldCheckMultiLineBezNumeruNameAtLeft(Values.AddCheck(3), QString(), QStringLiteral("Stan"),
                                                   QStringLiteral("2"), QStringLiteral("x"), QStringLiteral("a"),
                                                   Mm(40), Mm(10), Mm(10));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("\"Stan\""))) << e.what();
    }
    // A blank entry is accepted, so an entry can be left out while its semicolon keeps the place.
    EXPECT_NO_THROW(TPitFieldCheckMultiLine(Values.AddCheck(2), QStringLiteral("2."), QStringLiteral("Wybor"),
                                            QStringLiteral("2;5"), QStringLiteral("1; "), QStringLiteral("a;b"), Mm(40),
                                            Mm(10)));
}

// The third accepted name is printed under the short name of the first. An unknown name gives the
// bare line, with neither product nor version.
TEST(PitDrukarz, OnlyTheThreeProductsAreNamedInThePrinterLine)
{
    EXPECT_EQ(PitDrukarz(QStringLiteral("Ivra"), QStringLiteral("1.2")),
              QStringLiteral("Druk Varnholt LUMERAK Ivra v. 1.2"));
    EXPECT_EQ(PitDrukarz(QStringLiteral("Oxu"), QStringLiteral("3")), QStringLiteral("Druk Varnholt LUMERAK Oxu v. 3"));
    EXPECT_EQ(PitDrukarz(QStringLiteral("Verizedadoz izezod orevivudor a zuvazudev"), QStringLiteral("4")),
              QStringLiteral("Druk Varnholt LUMERAK Ivra v. 4"));
    EXPECT_EQ(PitDrukarz(QStringLiteral("Inny"), QStringLiteral("4")), QStringLiteral("Druk Varnholt"));
}

// On odd pages the boxes stand at the right edge, on even pages at the left, so that they swap
// sides as the pages turn.
TEST_F(FieldTest, TheClassicFooterIsMirroredOnEvenPages)
{
    Settings.Params.SetPageCount(3);
    TPitFieldFooter footer(QStringLiteral("PIT"), 2, Mm(8), Mm(0), Mm(0), Mm(190));
    Draw(footer, 1);
    // Odd page: the boxes end 1 mm beyond the page width.
    EXPECT_TRUE(Canvas.Calls.contains(QStringLiteral("rect 153 20 178 28")));
    EXPECT_TRUE(Canvas.Calls.contains(QStringLiteral("rect 178 20 191 28")));
    EXPECT_EQ(Text(QStringLiteral("/3"))->X, Mm(183 + 2.4));
    Canvas = TRecordingPrintCanvas();
    Draw(footer, 2);
    // The wide box keeps its 25 mm, 153 to 178 before and 10 to 35 here, now starting at the
    // field's own left edge.
    EXPECT_TRUE(Canvas.Calls.contains(QStringLiteral("rect 10 20 35 28")));
    // The printer line, 1 mm per character at size 5, ends at the page width.
    EXPECT_EQ(Canvas.Texts.front().X, Mm(190 - Canvas.Texts.front().Text.size()));
}

// The page number line stays at 279.8 mm although the field is drawn at 20 mm, so the Y given to
// the field does not move it.
TEST_F(FieldTest, TheCeidgFooterSitsAtItsFixedHeight)
{
    Settings.Params.SetPageCount(2);
    TPitFieldFooterCEIDG footer(QStringLiteral("CEIDG-1"), QStringLiteral("(1)"), Mm(8), Mm(0), Mm(0));
    Draw(footer, 2);
    ASSERT_NE(Text(QStringLiteral("Strona 2 z 2")), nullptr);
    EXPECT_EQ(Text(QStringLiteral("Strona 2 z 2"))->Y, Mm(279.8));
}

} // namespace
