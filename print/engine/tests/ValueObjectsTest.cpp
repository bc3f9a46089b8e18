/*
 * Checks the objects that print values rather than plain text: dates, amounts, pictures, frames
 * and texts spread over cells. Dates and amounts turn their value and format into text, which is
 * then laid out like that of a text object, while frames and cell boxes wrap another object and
 * place it. The tests compare the formatted text directly, or set the canvases, then the width,
 * then print, and compare the recorded calls. Several tests pin the separators first, because the
 * expected texts depend on them.
 */
#include "print/engine/objects/PrintValueObjects.h"
#include "platform/rtl/Exception.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/tests/FakeCanvas.h"

#include <gtest/gtest.h>

namespace {

using namespace printtest;

TEST(DateObjectTest, FormatsItsDate)
{
    TFormatSettingsGuard guard;
    const TDateTime day = TDateTime::EncodeDate(2024, 3, 7) + TDateTime::EncodeTime(9, 5, 0, 0);
    // One day and 12:05, which a duration format has to show as 36:05, with the day counted into
    // the hours.
    const TDateTime span = 1 + TDateTime::EncodeTime(12, 5, 0, 0);
    struct {
        TDateTime date;
        TDateFormat format;
        const char* text;
    } const cases[] = {
        {0, dfNone, ""},          {0, dfDate, ""},           {0, dfDateTime, ""},
        {0, dfTimeHHMM, ""},      {0, dfDDMMYYYY, ""},       {0, dfloscCzas, "0:00"},
        {186471, dfDate, ""},     {day, dfNone, "brak"},     {day, dfDate, "2024-03-07"},
        {day, dfDateTime, "2024-03-07 09:05"}, {day, dfTimeHHMM, "09:05"}, {day, dfDDMMYYYY, "07-03-2024"},
        {span, dfloscCzas, "36:05"}, {-span, dfloscCzas, "-36:05"},
        {-TDateTime::EncodeTime(0, 36, 0, 0), dfloscCzas, "-0:36"},
    };
    for (const auto& c : cases) {
        TPrintDateObject date(c.date, 10, false, paLeft, QStringLiteral("brak"));
        date.SetFormat(c.format);
        EXPECT_EQ(date.GetText(), QString::fromUtf8(c.text)) << c.date.Value() << " " << int(c.format);
    }
}

TEST(DateObjectTest, StartsInTheNoneFormat)
{
    TPrintDateObject date(TDateTime::EncodeDate(2024, 3, 7), 10, true, paRight, QStringLiteral("-"));
    EXPECT_EQ(date.Format(), dfNone);
    EXPECT_EQ(date.GetText(), QStringLiteral("-"));
    // A new replacement text does not touch the text already made. Setting the date again, even to
    // the same value, formats it anew.
    date.SetForNone(QStringLiteral("?"));
    EXPECT_EQ(date.GetText(), QStringLiteral("-"));
    date.SetDate(date.Date());
    EXPECT_EQ(date.GetText(), QStringLiteral("?"));
}

class CurrObjectTest : public ::testing::TestWithParam<TLocaleCase> {
protected:
    void SetUp() override { PinLocale(GetParam()); }
    TFormatSettingsGuard guard;
};

TEST_P(CurrObjectTest, FormatsItsAmount)
{
    // The expected texts are built from the separators of the current locale, so the same cases
    // serve both parameters.
    const QChar d = GetParam().decimal;
    const QChar t = GetParam().thousands;
    struct {
        double value;
        TCurrFormat format;
        int precision;
        QString text;
    } const cases[] = {
        {1234.56, cfZlGr, 2, u"1"_qs + t + u"234 zł"_qs + d + u"56 gr"_qs},
        {1234.5, cfValueNoThousSep, 2, u"1234"_qs + d + u"50"_qs},
        {1234.5, cfValue, 2, u"1"_qs + t + u"234"_qs + d + u"50"_qs},
        {12.5, cfPercent, 1, u"12"_qs + d + u"5 %"_qs},
        {-3, cfNone, 0, u"-3"_qs},
    };
    for (const auto& c : cases) {
        TPrintCurrObject amount(Currency::FromDouble(c.value), 10, false, paRight);
        amount.SetFormat(c.format);
        amount.SetPrecision(c.precision);
        EXPECT_EQ(amount.GetText(), c.text) << c.value;
        // The inner text object must hold the same text, since that is what gets measured and
        // printed.
        EXPECT_EQ(amount.TextObject()->Text(), c.text);
    }
}

// Every digit of an amount at the ends of its range, rounded half away from zero to the precision.
TEST_P(CurrObjectTest, PrintsAmountsAtTheEndsOfTheRangeExactly)
{
    const QChar d = GetParam().decimal;
    const QChar t = GetParam().thousands;
    // The whole part shared by the highest and the lowest amount; they differ in the last decimal
    // digit, 7 against 8.
    const QString thousands = u"922"_qs + t + u"337"_qs + t + u"203"_qs + t + u"685"_qs + t + u"477"_qs;
    const struct {
        const char* value;
        int precision;
        QString text;
    } cases[] = {
        {"922337203685477.5807", 4, thousands + d + u"5807"_qs},
        {"-922337203685477.5808", 4, u"-"_qs + thousands + d + u"5808"_qs},
        {"922337203685477.5807", 2, thousands + d + u"58"_qs},
        {"-922337203685477.5808", 6, u"-"_qs + thousands + d + u"580800"_qs},
        {"123456789012345.6789", 3, u"123"_qs + t + u"456"_qs + t + u"789"_qs + t + u"012"_qs + t + u"345"_qs + d + u"679"_qs},
        {"-0.004", 2, u"0"_qs + d + u"00"_qs},
        {"-0.005", 2, u"-0"_qs + d + u"01"_qs},
    };
    for (const auto& c : cases) {
        // Read from text because these values have 19 significant digits, more than a double can
        // hold.
        TPrintCurrObject amount(Currency::FromDecimalText(QString::fromLatin1(c.value)), 10, false, paRight);
        amount.SetFormat(cfValue);
        amount.SetPrecision(c.precision);
        EXPECT_EQ(amount.GetText(), c.text) << c.value << " " << c.precision;
    }
}

TEST_P(CurrObjectTest, ZeroPrintsNothingWhenAsked)
{
    TPrintCurrObject amount(Currency(), 10, false, paRight);
    amount.SetTextAfterValue(QStringLiteral(" zł"));
    amount.SetSpaceIfZero(true);
    // The suffix disappears together with the zero; otherwise a lone "zł" would be printed.
    EXPECT_EQ(amount.GetText(), QString());
}

INSTANTIATE_TEST_SUITE_P(Locales, CurrObjectTest, ::testing::Values(PolishLocale, DotLocale),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CurrObjectSetterTest, AnUnchangedSetterLeavesTheTextAlone)
{
    TFixedBuforCanvas buf;
    TRecordingPrintCanvas out;
    TPrintCurrObject amount(Currency(5), 10, false, paRight);
    amount.SetCanvas(&out, &buf);
    amount.SetAvailableWidth(Mm(50));
    ASSERT_TRUE(amount.TextObject()->SizeOk());
    // Precision 2 and cfNone are the values the object starts with, so these calls must not
    // discard the layout. Precision 3 is a real change and clears SizeOk.
    amount.SetPrecision(2);
    amount.SetFormat(cfNone);
    EXPECT_TRUE(amount.TextObject()->SizeOk());
    amount.SetPrecision(3);
    EXPECT_FALSE(amount.TextObject()->SizeOk());
    std::unique_ptr<TPrintObject> copy(amount.GetCopy());
    EXPECT_EQ(dynamic_cast<TPrintCurrObject&>(*copy).GetText(), amount.GetText());
}

TEST(BmpObjectTest, PrintsOnlyOnGraphicOutputs)
{
    TGlobalParams global;
    TPrintParamList params(&global);
    TRecordingPrintCanvas out;
    TFixedBuforCanvas buf;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Declared after the parameters and canvases it receives by address, so those outlive it.
    TPrintBmpObject picture(image, Mm(30), Mm(20));
    picture.SetCanvas(&out, &buf);
    picture.SetParams(&params);
    picture.Print(Mm(1), Mm(2));
    EXPECT_EQ(out.Calls, QStringList{u"bitmap 1 2 30 20"_qs});
    // 50 mm at 96 pixels an inch: 50 / 25.4 * 96 = 188.98, rounded to 189.
    EXPECT_EQ(picture.ToPixels(Mm(50)), 189);
    params.SetPrintType(ptTxtFile);
    out.Calls.clear();
    picture.Print(Mm(1), Mm(2));
    EXPECT_TRUE(out.Calls.isEmpty());
    // On a text file the picture takes no room at all, so it leaves no gap in the layout.
    EXPECT_EQ(picture.Width(), TPrintLength());
    EXPECT_EQ(picture.Height(), TPrintLength());
}

TEST(RoundRectTest, FramesItsObjectWithTriplePen)
{
    TRecordingPrintCanvas out;
    TFixedBuforCanvas buf;
    TPrintRoundRect frame(new TPrintTextObject(QStringLiteral("ab"), 10, false, paLeft));
    frame.SetCanvas(&out, &buf);
    frame.SetAvailableWidth(Mm(40));
    // The 5 mm text line plus 5 mm above and 5 mm below.
    EXPECT_EQ(frame.Height(), Mm(15));
    frame.Print(Mm(10), Mm(20));
    // The numbers are left, top, width and height: the frame starts 3 mm right of and 2.5 mm below
    // the print position and ends at 13 + 37 = 50, the right edge of the 40 mm room. The pen goes
    // back to 1 afterwards.
    EXPECT_EQ(out.Calls, (QStringList{u"pen 3"_qs, u"roundrect 13 22.5 37 10"_qs, u"pen 1"_qs}));
    ASSERT_EQ(out.Texts.size(), 1u);
    EXPECT_EQ(out.Texts[0].X, Mm(16));
    EXPECT_EQ(out.Texts[0].Y, Mm(25));
}

TEST(CellTextTest, OneCharacterPerCell)
{
    TRecordingPrintCanvas out;
    TFixedBuforCanvas buf;
    TPrintRectText boxes(new TPrintTextObject(QStringLiteral("12345"), 10, false, paLeft), Mm(5), Mm(6), 11);
    boxes.SetCanvas(&out, &buf);
    boxes.SetAvailableWidth(Mm(60));
    boxes.Print(Mm(0), Mm(0));
    // All 11 cells are drawn, although the text fills five.
    EXPECT_EQ(out.Calls.filter(QStringLiteral("rect")).size(), 11);
    EXPECT_EQ(out.Calls.filter(QStringLiteral("pen 1.5")).size(), 11);
    EXPECT_EQ(out.Pen, Mm(1));
    EXPECT_EQ(out.TextList(), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
    // The second cell begins at 5 mm and a 2 mm character is centred in its 5 mm: 5 + 1.5 = 6.5.
    // Vertically a 5 mm line in a 6 mm cell leaves 0.5 mm above.
    EXPECT_EQ(out.Texts[1].X, Mm(6.5));
    EXPECT_EQ(out.Texts[1].Y, Mm(0.5));

    TRecordingPrintCanvas combOut;
    TPrintCombText comb(new TPrintTextObject(QStringLiteral("7"), 10, false, paLeft), Mm(5), Mm(6), 1);
    comb.SetCanvas(&combOut, &buf);
    comb.SetAvailableWidth(Mm(60));
    EXPECT_EQ(comb.Height(), Mm(11));
    // A comb cell has a left, a bottom and a right line and stays open at the top.
    comb.Print(Mm(0), Mm(0));
    EXPECT_EQ(combOut.Calls.filter(QStringLiteral("line")),
              (QStringList{u"line 0 0 0 6"_qs, u"line 0 6 5 6"_qs, u"line 5 0 5 6"_qs}));
}

// An amount or a date printed on one line narrower than itself keeps every character and prints in a smaller
// size inside its room: a cut figure would be another figure.
TEST(ValueObjectsTest, AFigureOnOneLineIsNeverCut)
{
    TFormatSettingsGuard guard;
    PinLocale(PolishLocale);
    TPrintCurrObject amount(Currency::FromDecimalText(QStringLiteral("123456789.12")), 10, false, paRight);
    TPrintDateObject date(TDateTime::EncodeDate(2024, 3, 7), 10, false, paCenter, QString());
    date.SetFormat(dfDate);
    // The casts give both pointers one type, as the braced list requires.
    for (TPrintTextObject* figure : {static_cast<TPrintTextObject*>(&amount), static_cast<TPrintTextObject*>(&date)}) {
        TRecordingPrintCanvas out;
        TFixedBuforCanvas buf;
        figure->SetOnlyOneLine(true);
        figure->SetCanvas(&out, &buf);
        figure->SetAvailableWidth(Mm(15));
        // Unlike a plain text object, these keep the whole text on one line without
        // SetAllwaysAllText. The date, for one, needs 20 mm at size 10 and has 15.
        EXPECT_EQ(figure->TextObject()->BreakedText(), figure->GetText());
        figure->Print(Mm(10), Mm(0));
        ASSERT_EQ(out.Texts.size(), 1u) << figure->GetText().toStdString();
        EXPECT_EQ(out.Texts[0].Text, figure->GetText());
        EXPECT_LT(out.Texts[0].Size, 10);
        EXPECT_GE(out.Texts[0].X, Mm(10));
        // 25 mm is the print position plus the width, 10 + 15, so the shrunk text may not stick
        // out on either side.
        EXPECT_LE(out.Texts[0].X + out.Texts[0].Width, Mm(25));
    }
}

TEST(CellTextTest, AFigureLongerThanItsCellsIsRefusedATextIsCut)
{
    TRecordingPrintCanvas out;
    TFixedBuforCanvas buf;
    TPrintRectText text(new TPrintTextObject(QStringLiteral("1234567"), 10, false, paLeft), Mm(5), Mm(6), 6);
    text.SetCanvas(&out, &buf);
    text.SetAvailableWidth(Mm(60));
    text.Print(Mm(0), Mm(0));
    // Seven characters in six cells: plain text silently loses the last one.
    EXPECT_EQ(out.TextList().join(QString()), QStringLiteral("123456"));

    TPrintRectText amount(new TPrintCurrObject(Currency(1234567), 10, false, paLeft), Mm(5), Mm(6), 6);
    amount.SetCanvas(&out, &buf);
    EXPECT_THROW(amount.SetAvailableWidth(Mm(60)), ERangeError) << "refused at layout, before any page";
    // Printing after the refused layout must throw as well, so a caller that ignored the first
    // exception gets no shortened amount.
    EXPECT_THROW(amount.Print(Mm(0), Mm(0)), ERangeError);
    TFormatSettingsGuard guard;
    auto* day = new TPrintDateObject(TDateTime::EncodeDate(2024, 3, 7), 10, false, paLeft, QString());
    // Set before the comb receives the object: in the starting dfNone format the text would be the
    // empty replacement, not the ten characters of 2024-03-07 that overflow eight cells.
    day->SetFormat(dfDate);
    TPrintCombText date(day, Mm(5), Mm(6), 8);
    date.SetCanvas(&out, &buf);
    EXPECT_THROW(date.SetAvailableWidth(Mm(60)), ERangeError);
}

} // namespace
