/*
 * Converts millimetre positions to whole pixels and draws text, lines, frames and images on a
 * QPainter it is handed. SetCanvas sets the scale the conversions use, so it comes before any
 * measuring or drawing; without a painter the drawing calls return at once. The setters only
 * change the stored pen, brush and font, and each text or shape call puts what it needs on the
 * painter first. TextOut is the intricate part: it spreads the difference between the font's own
 * width and the requested width over the text in single pixels.
 */
#include "print/engine/GraphicsPrintCanvas.h"

#include "print/engine/GraphicsFont.h"
#include "print/engine/settings/PrintParamList.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The system's colours are 0x00BBGGRR.
QColor ColorOf(int32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int SpaceCount(const QString& text) { return int(text.count(u' ')); }

// Frames are given with their right and bottom edges outside, as the printer's drawing calls take them:
// a one-pixel frame covers left to right - 1, and a fill without a pen stops one pixel short of that.
// Qt strokes a rectangle one pixel past its size and fills exactly its size, so it is one pixel smaller.
QRect FrameRect(int left, int top, int right, int bottom) { return QRect(left, top, right - left - 1, bottom - top - 1); }

} // namespace

TGraphicsPrintCanvas::TGraphicsPrintCanvas() : fPen(Qt::black), fBrush(Qt::white, Qt::NoBrush), fFontColor(Qt::black)
{
    fFont.setFamily(QStringLiteral("Times New Roman"));
}

void TGraphicsPrintCanvas::SetCanvas(QPainter* aCanvas, int32_t aDpi)
{
    fCanvas = aCanvas;
    fFontDpi = aDpi;
    // Pixels per millimetre: 300 dpi gives about 11.81.
    fPktNaMM = Currency::FromDouble(aDpi / GraphicsFont::MmPerInch);
    if (fPrintParamList && !fPrintParamList->EditState()) {
        const int32_t printScale = fPrintParamList->PrintScale();
        if (printScale != 100) {
            // The print scale shrinks or enlarges everything: 600 dpi at 50% gives 300 for the
            // font and for the millimetre scale alike.
            fFontDpi = int32_t(std::nearbyint(aDpi * printScale / 100.0));
            fPktNaMM = Currency::FromDouble(fFontDpi / GraphicsFont::MmPerInch);
        }
        // The font scale touches the letters alone, so positions keep the scale set above: 120% of
        // 600 dpi at a print scale of 50% gives 360.
        if (fPrintParamList->FontScale() != 100)
            fFontDpi = int32_t(std::nearbyint(fPrintParamList->FontScale() * double(aDpi) * printScale / 10000.0));
    }
    // The font's pixel size depends on the resolution, so a font chosen earlier is sized again
    // here.
    GraphicsFont::SetSize(fFont, fSize, fFontDpi);
    ReadFontMetrics();
}

int TGraphicsPrintCanvas::ToPixels(TPrintLength aLength) const
{
    return int(PrintLength::ToPixels(aLength, fPktNaMM.ToDouble()));
}

void TGraphicsPrintCanvas::ReadFontMetrics()
{
    // Until SetCanvas gives a scale there is nothing to divide by, and the heights in millimetres
    // keep their values.
    if (fPktNaMM == TPrintLength())
        return;
    const QFontMetrics metrics(fFont);
    fAscentHeight = Currency::FromDouble(metrics.ascent() / fPktNaMM.ToDouble());
    fKorektaPDF = Currency::FromDouble(metrics.descent() / fPktNaMM.ToDouble());
}

void TGraphicsPrintCanvas::ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle)
{
    // A font name or size forced by the settings wins over the caller's; colour and style are
    // taken from the caller regardless.
    fFont.setFamily(fPrintParamList && fPrintParamList->UseFontName() ? fPrintParamList->FontName() : aNazwa);
    fSize = fPrintParamList && fPrintParamList->UseFontSize() ? fPrintParamList->FontSize() : aSize;
    GraphicsFont::SetStyle(fFont, aStyle);
    GraphicsFont::SetSize(fFont, fSize, fFontDpi);
    fFontColor = ColorOf(aColor);
    ReadFontMetrics();
}

void TGraphicsPrintCanvas::ZmienSize(int32_t aSize)
{
    fSize = fPrintParamList && fPrintParamList->UseFontSize() ? fPrintParamList->FontSize() : aSize;
    GraphicsFont::SetSize(fFont, fSize, fFontDpi);
}

void TGraphicsPrintCanvas::ApplyFont()
{
    fCanvas->setFont(fFont);
    fCanvas->setPen(QPen(fFontColor));
}

int TGraphicsPrintCanvas::Advance(const QString& text) const { return QFontMetrics(fFont).horizontalAdvance(text); }

void TGraphicsPrintCanvas::DrawText(int x, int y, const QString& text)
{
    // Callers give the top of the text, while Qt's drawText expects the baseline, hence the
    // ascent.
    fCanvas->drawText(x, y + QFontMetrics(fFont).ascent(), text);
}

void TGraphicsPrintCanvas::TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText)
{
    if (aText.isEmpty() || !fCanvas)
        return;
    ApplyFont();
    const int t = Advance(aText);
    // With fitting off the target equals the natural width, so the text goes out in one piece.
    const int w = fWysfigOn ? ToPixels(aSzerokosc) : t;
    const int s = Advance(QStringLiteral(" "));
    int x = ToPixels(X);
    const int y = ToPixels(Y);
    QString rest = aText;
    // Too wide: each excess pixel is taken by moving what follows one pixel left. Spaces give
    // theirs first, one each, and letters cover the remainder. With 5 pixels over and 3 spaces, g
    // is 3 and n is 2: the first two letters lose a pixel each, then each space loses one.
    if (t > w) {
        int n = t - w;
        int g = SpaceCount(aText);
        // A space narrower than two pixels would vanish if it lost one, so then only letters are
        // tightened.
        if (g == 0 || s < 2)
            g = 0;
        else {
            g = std::min(g, n);
            n -= g;
        }
        while (!rest.isEmpty()) {
            if (n >= 1) {
                const QString c = rest.left(1);
                DrawText(x, y, c);
                x += Advance(c) - 1;
                // A space met while letters are still being tightened uses up its own share, not a
                // letter's.
                if (c == u" ")
                    --g;
                else
                    --n;
                rest.remove(0, 1);
            } else if (g >= 1) {
                // Only spaces have pixels left to give, so whole pieces ending in a space are
                // drawn at once.
                const qsizetype space = rest.indexOf(u' ');
                const QString part = space < 0 ? rest : rest.left(space + 1);
                DrawText(x, y, part);
                x += Advance(part) - 1;
                --g;
                rest.remove(0, part.size());
            } else {
                DrawText(x, y, rest);
                rest.clear();
            }
        }
        return;
    }
    const int i = w - t;
    if (i < 1) {
        DrawText(x, y, aText);
        return;
    }
    const int g = SpaceCount(aText);
    // With no space to widen, one pixel is added after each of the first i characters; the loop
    // also ends if the text runs out first.
    if (g == 0) {
        for (int k = 0; k < i && !rest.isEmpty(); ++k) {
            const QString c = rest.left(1);
            DrawText(x, y, c);
            x += Advance(c) + 1;
            rest.remove(0, 1);
        }
        if (!rest.isEmpty())
            DrawText(x, y, rest);
        return;
    }
    // The missing pixels are shared among the spaces, the first r taking one more: 7 pixels over 3
    // spaces widen them by 3, 2 and 2.
    const int h = i / g;
    const int r = i % g;
    for (int part = 0; part < g; ++part) {
        const qsizetype space = rest.indexOf(u' ');
        const QString piece = rest.left(space + 1);
        DrawText(x, y, piece);
        x += Advance(piece) + h + (part < r ? 1 : 0);
        rest.remove(0, piece.size());
    }
    if (!rest.isEmpty())
        DrawText(x, y, rest);
}

void TGraphicsPrintCanvas::SetPenColor(int32_t aColor) { fPen.setColor(ColorOf(aColor)); }

void TGraphicsPrintCanvas::SetPenWidth(TPrintLength aWidth)
{
    fPenWidth = aWidth;
    fPen.setWidth(std::max(1, ToPixels(aWidth)));
}

void TGraphicsPrintCanvas::SetBrushColor(int32_t aColor) { fBrush.setColor(ColorOf(aColor)); }

void TGraphicsPrintCanvas::ApplyPenWidth()
{
    // Worked out again at each drawing, because the scale may have changed since SetPenWidth; a
    // thin pen still gets one pixel.
    fPen.setWidth(std::max(1, ToPixels(fPenWidth)));
    fCanvas->setPen(fPen);
    fCanvas->setBrush(fBrush);
}

void TGraphicsPrintCanvas::Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    if (!fCanvas)
        return;
    ApplyPenWidth();
    fCanvas->drawLine(ToPixels(aLeft), ToPixels(aTop), ToPixels(aRight) - fKorektaPena, ToPixels(aBottom) - fKorektaPena);
    ResetSurfacePen();
}

void TGraphicsPrintCanvas::ResetSurfacePen()
{
    // Only the painter's pen changes; fPen keeps its width for the next shape.
    QPen pen = fCanvas->pen();
    pen.setWidth(1);
    fCanvas->setPen(pen);
}

void TGraphicsPrintCanvas::Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    if (!fCanvas)
        return;
    ApplyPenWidth();
    const int l = ToPixels(aLeft), t = ToPixels(aTop), r = ToPixels(aRight), b = ToPixels(aBottom);
    // Four separate lines leave the inside unfilled whatever the brush, unlike RectangleBackRound.
    fCanvas->drawLine(l, t, r, t);
    fCanvas->drawLine(l, b, r, b);
    fCanvas->drawLine(l, t, l, b);
    fCanvas->drawLine(r, t, r, b);
    ResetSurfacePen();
}

void TGraphicsPrintCanvas::RectangleBackRound(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight,
                                              TPrintLength aBottom)
{
    if (!fCanvas)
        return;
    ApplyPenWidth();
    // Half the pen's width in pixels, less one, pulls in the right and bottom edges: a 4-pixel pen
    // gives 1. Under 2 pixels it gives -1, which cancels the pixel FrameRect takes off.
    const int m = int(std::trunc((fPenWidth / Currency(2)).ToDouble() * fPktNaMM.ToDouble())) - 1;
    fCanvas->drawRect(FrameRect(ToPixels(aLeft), ToPixels(aTop), ToPixels(aRight) - m, ToPixels(aBottom) - m));
}

void TGraphicsPrintCanvas::RoundRect(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    if (!fCanvas)
        return;
    ApplyPenWidth();
    // Qt takes corner radii, so the 5 mm corner is halved: at 300 dpi 59 pixels become 29.5.
    const double corner = ToPixels(Currency(5)) / 2.0;
    // Here aRight and aBottom are a width and a height, added to the left and top, not edges as in
    // Rectangle.
    fCanvas->drawRoundedRect(FrameRect(ToPixels(aLeft), ToPixels(aTop), ToPixels(aLeft + aRight), ToPixels(aTop + aBottom)),
                             corner, corner);
}

void TGraphicsPrintCanvas::DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop,
                                      TPrintLength AWidth, TPrintLength AHeight)
{
    if (!fCanvas)
        return;
    // The image is stretched to the given size, whatever its own proportions.
    fCanvas->drawImage(QRect(ToPixels(ALeft), ToPixels(ATop), ToPixels(AWidth), ToPixels(AHeight)), ABitmap);
}
