/*
 * Measures texts with Qt font metrics taken for a one-pixel image and converts the pixels to
 * millimetres. SetDPI gives the image its resolution, and ZmienFont and ZmienSize change the font;
 * all three end in Metryka, which refreshes the cached baseline and character width. A font may be
 * set before the resolution, but measuring a text before SetDPI throws.
 */
#include "print/devices/canvas/DrukarzBuforCanvas.h"

#include "platform/rtl/Exception.h"
#include "print/engine/GraphicsBuforCanvas.h"
#include "print/engine/GraphicsFont.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr double MetryNaCal = 0.0254;

} // namespace

TBuforCanvas::TBuforCanvas() : PaintBox(1, 1, QImage::Format_RGB32) {}

void TBuforCanvas::SetDPI(int32_t aDPI)
{
    // Qt wants dots per metre as a whole number: 96 dpi / 0.0254 = 3779.5, which rounds to 3780.
    PaintBox.setDotsPerMeterX(int(aDPI / MetryNaCal + 0.5));
    PaintBox.setDotsPerMeterY(int(aDPI / MetryNaCal + 0.5));
    fPktNaMM = Currency::FromDouble(aDPI / 25.4);
    Metryka();
}

TPrintLength TBuforCanvas::ZPikseli(int aPiksele) const
{
    if (fPktNaMM == TPrintLength())
        throw Exception(QStringLiteral("Kanwa pomiarowa wydruku nie ma ustawionej rozdzielczości"));
    return Currency::FromDouble(aPiksele / fPktNaMM.ToDouble());
}

void TBuforCanvas::Metryka()
{
    // Without a resolution ZPikseli would throw, so the work is left to the Metryka call in
    // SetDPI.
    if (fPktNaMM == TPrintLength())
        return;
    const QFontMetrics metryka(fFont, &PaintBox);
    fLiniaBazowa = ZPikseli(metryka.ascent());
    // Holds twice the average width: 6 pixels at 96 dpi give about 3.18 mm, not 1.59.
    fSredniaSzerokoscZnaku = Currency::FromDouble(metryka.averageCharWidth() / fPktNaMM.ToDouble() * 2);
}

void TBuforCanvas::ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                               TPrintLength& aAscentHeight)
{
    aSzerokosc = TextWidth(aText);
    aWysokosc = TextHeight(aText);
    aAscentHeight = fLiniaBazowa;
}

TPrintLength TBuforCanvas::TextWidth(const QString& aText)
{
    return ZPikseli(QFontMetrics(fFont, &PaintBox).horizontalAdvance(aText));
}

TPrintLength TBuforCanvas::TextHeight(const QString&)
{
    return ZPikseli(QFontMetrics(fFont, &PaintBox).height());
}

void TBuforCanvas::ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle)
{
    fFont.setFamily(aNazwa);
    // Qt accepts only point sizes above zero.
    fFont.setPointSize(std::max(aSize, 1));
    GraphicsFont::SetStyle(fFont, aStyle);
    Metryka();
}

void TBuforCanvas::ZmienSize(int32_t aSize)
{
    fFont.setPointSize(std::max(aSize, 1));
    Metryka();
}

TPrintLength TBuforCanvas::PodajParametr(TCanvasParametr aParametr)
{
    return ParametrZnakow(aParametr, fSredniaSzerokoscZnaku);
}
