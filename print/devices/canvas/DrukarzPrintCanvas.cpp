/*
 * Draws lines, images and texts given in millimetres on a QPainter, converting each coordinate to
 * whole pixels with Px. Font, pen and brush are kept in members and handed to the painter on every
 * change, so SetCanvas can move the same state to another painter. SetCanvas has to come before
 * the other drawing and setting calls, because they use the painter without a test. TextOut does
 * the fitting of a text to its given width, and Rysuj draws the pieces.
 */
#include "print/devices/canvas/DrukarzPrintCanvas.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "print/engine/GraphicsFont.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

void TPrintCanvas::SetCanvas(QPainter* aCanvas)
{
    fCanvas = aCanvas;
    fPktNaMM = Currency::FromDouble(fCanvas->device()->logicalDpiY() / 25.4);
    // A new painter starts with its own defaults, so the font, pen and brush set earlier are
    // applied again.
    fCanvas->setFont(fFont);
    fCanvas->setPen(fPen);
    fCanvas->setBrush(fBrush);
}

int TPrintCanvas::Px(TPrintLength aWartosc) const
{
    // Rounds to the nearest pixel: 10 mm at 300 dpi is 118.11, so 118.
    return int(std::nearbyint(aWartosc.ToDouble() * fCanvas->device()->logicalDpiY() / 25.4));
}

void TPrintCanvas::ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle)
{
    fFont.setFamily(aNazwa);
    fFont.setPointSize(std::max(aSize, 1));
    GraphicsFont::SetStyle(fFont, aStyle);
    fKolorCzcionki = Global::ColorToQColor(aColor);
    fCanvas->setFont(fFont);
    const QFontMetrics metryka(fFont, fCanvas->device());
    // Depends on fPktNaMM, which is zero until SetCanvas has run.
    fAscentHeight = Currency::FromDouble(metryka.ascent() / fPktNaMM.ToDouble());
}

void TPrintCanvas::ZmienSize(int32_t aSize)
{
    fFont.setPointSize(std::max(aSize, 1));
    fCanvas->setFont(fFont);
}

void TPrintCanvas::SetPenColor(int32_t aColor)
{
    fPen.setColor(Global::ColorToQColor(aColor));
    fCanvas->setPen(fPen);
}

void TPrintCanvas::SetPenWidth(TPrintLength aWidth)
{
    fPenWidth = aWidth;
    UstawPioro(Px(aWidth));
}

void TPrintCanvas::SetPenStyle(Qt::PenStyle aStyle)
{
    fPen.setStyle(aStyle);
    fCanvas->setPen(fPen);
}

void TPrintCanvas::UstawPioro(int aSzerokosc)
{
    fPen.setWidth(aSzerokosc);
    fCanvas->setPen(fPen);
}

void TPrintCanvas::Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    // A thin line can round to 0 pixels, so the width is held at 1 or more. The pen goes back to 1
    // pixel afterwards, while fPenWidth keeps the width in millimetres for the next line.
    UstawPioro(std::max(Px(fPenWidth), 1));
    fCanvas->drawLine(Px(aLeft), Px(aTop), Px(aRight), Px(aBottom));
    UstawPioro(1);
}

void TPrintCanvas::Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    // Only the four edges are drawn; the brush does not fill the inside.
    Line(aLeft, aTop, aRight, aTop);
    Line(aLeft, aBottom, aRight, aBottom);
    Line(aLeft, aTop, aLeft, aBottom);
    Line(aRight, aTop, aRight, aBottom);
    UstawPioro(1);
}

void TPrintCanvas::SetBrushColor(int32_t aColor)
{
    fBrush.setColor(Global::ColorToQColor(aColor));
    fCanvas->setBrush(fBrush);
}

void TPrintCanvas::SetBrushStyle(Qt::BrushStyle aStyle)
{
    fBrush.setStyle(aStyle);
    fCanvas->setBrush(fBrush);
}

TPrintLength TPrintCanvas::PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli)
{
    return aSzerokoscZnakuTabeli / TPrintLength(2);
}

void TPrintCanvas::DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop, TPrintLength AWidth,
                              TPrintLength AHeight)
{
    fCanvas->drawImage(QRect(Px(ALeft), Px(ATop), Px(AWidth), Px(AHeight)), ABitmap);
}

int TPrintCanvas::Rysuj(const QString& aTekst, int x, int y)
{
    const QFontMetrics metryka(fFont, fCanvas->device());
    if (!aTekst.isEmpty()) {
        // The text colour differs from the line colour, so the pen is changed between save and
        // restore and later lines keep theirs.
        fCanvas->save();
        fCanvas->setPen(fKolorCzcionki);
        // drawText takes the baseline, so the ascent is added to the top position y.
        fCanvas->drawText(x, y + metryka.ascent(), aTekst);
        fCanvas->restore();
    }
    return metryka.horizontalAdvance(aTekst);
}

void TPrintCanvas::TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText)
{
    if (aText.isEmpty())
        return;
    const QFontMetrics metryka(fFont, fCanvas->device());
    const int b = Px(aSzerokosc);
    const int t = metryka.horizontalAdvance(aText);
    const int s = metryka.horizontalAdvance(u' ');
    int x = Px(X);
    const int y = Px(Y);
    QString tekst = aText;
    const int spacje = int(tekst.count(u' '));
    // The text up to and including its next space; nothing when there is none.
    const auto doSpacji = [&tekst] {
        const qsizetype spacja = tekst.indexOf(u' ');
        return spacja < 0 ? QString() : tekst.left(spacja + 1);
    };
    // Too wide: the excess is taken off one pixel at a time. Spaces give a pixel first, if a space
    // is at least 2 pixels wide, and leading letters give the rest. For "ab cd" with an excess of
    // 3, h is 1 and e is 2, so "a", "b" and the space each lose one pixel and "cd" is drawn whole.
    if (t > b) {
        int e = t - b;
        int h = spacje >= 1 && s >= 2 ? std::min(spacje, e) : 0;
        e -= h;
        // If the letters run out before e reaches zero, the text stays wider than asked.
        while (!tekst.isEmpty() && e >= 1) {
            const QString znak = tekst.left(1);
            x += Rysuj(znak, x, y) - 1;
            // A space met here has given its pixel, so it is taken from h and not from e.
            if (znak == u" ")
                --h;
            else
                --e;
            tekst.remove(0, 1);
        }
        while (!tekst.isEmpty()) {
            if (h < 1) {
                Rysuj(tekst, x, y);
                return;
            }
            // A space is certain to be found: h never exceeds the spaces left, since each one
            // passed in the loop above lowered it.
            const QString kawalek = doSpacji();
            x += Rysuj(kawalek, x, y) - 1;
            tekst.remove(0, kawalek.size());
            --h;
        }
        return;
    }
    int e = b - t;
    if (e == 0) {
        Rysuj(tekst, x, y);
        return;
    }
    // With no spaces to widen, the leading letters get one extra pixel each: "abc" with 2 to spare
    // gains a pixel after "a" and after "b". Spare pixels beyond the number of letters stay empty
    // on the right.
    if (spacje == 0) {
        while (!tekst.isEmpty()) {
            if (e < 1) {
                Rysuj(tekst, x, y);
                return;
            }
            x += Rysuj(tekst.left(1), x, y) + 1;
            tekst.remove(0, 1);
            --e;
        }
        return;
    }
    // Shares the spare pixels among the spaces, the remainder going to the first ones: 7 pixels
    // over 3 spaces give 3, 2 and 2.
    const int q = e / spacje;
    const int m = e % spacje;
    for (int k = 0; k < spacje; ++k) {
        const QString kawalek = doSpacji();
        x += Rysuj(kawalek, x, y) + q + (k < m ? 1 : 0);
        tekst.remove(0, kawalek.size());
    }
    Rysuj(tekst, x, y);
}
