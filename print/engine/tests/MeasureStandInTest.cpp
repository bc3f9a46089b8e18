/*
 * Checks text measuring and line breaking against a real font. The measuring canvas asks Qt for
 * font metrics at 600 dpi, rounds them to whole pixels and converts them to lengths through
 * PrintLength. The second test first compares raw pixels with the converted width, then hands the
 * same canvas to a text object, with a recording canvas for output, and reads back where the lines
 * break. Metrics come from the current FFont, so ZmienFont has to precede a direct measurement.
 */
#include "print/engine/PrintCanvas.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/tests/FakeCanvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace printtest;

constexpr int Dpi = 600;

// A measuring canvas over a 600 dpi image: what a graphics measuring canvas does with real fonts.
class TImageBuforCanvas : public IBuforCanvas {
public:
    // One pixel is enough, because the image only lends its resolution to the metrics. Qt takes
    // whole dots per metre, so 600 / 0.0254 = 23622.05 is set as 23622.
    TImageBuforCanvas() : FImage(1, 1, QImage::Format_RGB32)
    {
        FImage.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
        FImage.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
    }
    double Pixels(const QString& text) const { return Metrics().horizontalAdvance(text); }

    void ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                     TPrintLength& aAscentHeight) override
    {
        aSzerokosc = TextWidth(aText);
        aWysokosc = TextHeight(aText);
        aAscentHeight = PrintLength::FromPixels(std::round(Metrics().ascent()), Dpi);
    }
    // Rounding comes before the conversion: a width is a whole number of pixels, while Pixels
    // returns the unrounded advance.
    TPrintLength TextWidth(const QString& aText) override { return PrintLength::FromPixels(std::round(Pixels(aText)), Dpi); }
    TPrintLength TextHeight(const QString&) override { return PrintLength::FromPixels(std::round(Metrics().height()), Dpi); }
    void ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle) override
    {
        FFont = QFont(aNazwa);
        FFont.setPointSize(aSize);
        FFont.setBold(aStyle & fsBold);
        FFont.setItalic(aStyle & fsItalic);
    }
    void ZmienSize(int32_t aSize) override { FFont.setPointSize(aSize); }
    TPrintLength PodajParametr(TCanvasParametr aParametr) override
    {
        return aParametr == cpSredniaSzerokoscZnaku ? TextWidth(QStringLiteral("x")) : TPrintLength();
    }
    TPrintLength ToZiarno(TPrintLength aValue) override { return aValue; }
    void PoczatekBloku() override {}
    void KoniecBloku() override {}
    void SetParams(TPrintParamList*) override {}

private:
    // Built anew on each call, so a changed font or size counts from the next measurement.
    QFontMetricsF Metrics() const { return QFontMetricsF(FFont, &FImage); }

    QImage FImage;
    QFont FFont;
};

// 236 * 25.4 / 600 = 9.99067 mm, kept to four decimals as 9.9907, raw 99907. Converting back must
// give 236 again.
TEST(MeasureStandInTest, PixelsAt600DpiBecomeMillimetres)
{
    EXPECT_EQ(PrintLength::FromPixels(236, Dpi), Currency::FromRaw(99907));
    EXPECT_EQ(PrintLength::ToPixels(Currency::FromRaw(99907), Dpi / 25.4), 236);
}

TEST(MeasureStandInTest, LiberationSerifMeasuresAsTimesNewRoman)
{
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Serif")))
        << "fonts-liberation is needed";
    TImageBuforCanvas canvas;
    canvas.ZmienFont(QStringLiteral("Liberation Serif"), 15, 0);
    EXPECT_EQ(std::lround(canvas.Pixels(QStringLiteral("treść"))), 236);
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("treść")).ToFixedText(4), QStringLiteral("9.9907"));

    TRecordingPrintCanvas out;
    TPrintTextObject text(QStringLiteral("Idę w las"), 12, false, paLeft, QStringLiteral("Liberation Serif"));
    text.SetCanvas(&out, &canvas);
    text.SetAvailableWidth(Currency(20));
    EXPECT_EQ(text.TextObject()->LineCount(), 1);
    // "Idę w " fits 13.5 mm, "las" does not: the one-letter word goes down with it.
    text.SetAvailableWidth(Currency::FromRaw(135000));
    EXPECT_EQ(text.TextObject()->BreakedText(), QStringLiteral("Idę\nw las"));
    text.SetAllowOneLetterAtEndLine(true);
    // Breaks the text again under the changed flag, at the same 13.5 mm.
    text.BreakTextToLine();
    EXPECT_EQ(text.TextObject()->BreakedText(), QStringLiteral("Idę w\nlas"));
}

} // namespace
