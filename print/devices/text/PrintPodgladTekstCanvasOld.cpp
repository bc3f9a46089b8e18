/*
 * Draws text-mode output on a painter, one character per cell, while the base class stores the
 * same text in its grid. SetCanvas has to come before any drawing, because the font is measured
 * against the painter's device. TextOut finds the column the same way as the base does, so what is
 * drawn matches the stored cells.
 */
#include "print/devices/text/PrintPodgladTekstCanvasOld.h"

#include "print/devices/text/TekstGeometria.h"
#include "print/engine/GraphicsFont.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

// The screen font size of a printout's font size.
int RozmiarEkranowy(int32_t aSize)
{
    if (aSize <= 6)
        return 6;
    if (aSize <= 8)
        return 7;
    if (aSize <= 9)
        return 8;
    if (aSize <= 11)
        return 9;
    return 10;
}

} // namespace

TPrintPodgladTekstCanvasOld::TPrintPodgladTekstCanvasOld() : fFont(QStringLiteral("Courier New"), 9) {}

void TPrintPodgladTekstCanvasOld::SetCanvas(QPainter* aCanvas)
{
    fCanvas = aCanvas;
    Metryka();
}

int TPrintPodgladTekstCanvasOld::Px(TPrintLength aWartosc) const
{
    // Rounds to the nearest pixel; the vertical resolution serves both axes, and fCanvas must be
    // set.
    return int(std::nearbyint(aWartosc.ToDouble() * fCanvas->device()->logicalDpiY() / 25.4));
}

void TPrintPodgladTekstCanvasOld::Metryka()
{
    if (!fCanvas)
        return;
    const QFontMetrics metryka(fFont, fCanvas->device());
    // Pixels per millimetre: at 96 dpi about 3.78, so a box 15 pixels high measures about 3.97 mm.
    const TPrintLength naMM = Currency::FromDouble(fCanvas->device()->logicalDpiY() / 25.4);
    fWysokoscFontu = Currency::FromDouble(metryka.boundingRect(QStringLiteral("Ag")).height() / naMM.ToDouble());
    fLiniaBazowa = Currency::FromDouble(metryka.ascent() / naMM.ToDouble());
}

void TPrintPodgladTekstCanvasOld::ZmienSize(int32_t aSize)
{
    fFont.setFamily(QStringLiteral("Courier New"));
    // Read before the base call, which uses up the block's single permitted size change;
    // afterwards the permission would already look refused.
    const bool zmiana = !fWlaczonoBlokade || fPozwolZmienicSize;
    TPrintTekst::ZmienSize(aSize);
    if (zmiana)
        fFont.setPointSize(RozmiarEkranowy(aSize));
    Metryka();
}

void TPrintPodgladTekstCanvasOld::ZmienStyle(TFontStyles aStyle)
{
    TPrintTekst::ZmienStyle(aStyle);
    GraphicsFont::SetStyle(fFont, aStyle);
}

void TPrintPodgladTekstCanvasOld::TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText)
{
    TPrintTekst::TextOut(X, Y, aSzerokosc, aText);
    if (!fCanvas)
        return;
    const int32_t kolumna = TekstGeometria::Obciete(X, fSredniaSzerokoscZnaku);
    // Centres the font in the line; a font taller than the line starts above Y.
    const TPrintLength gora = Y + (fWysokoscLinii - fWysokoscFontu) / TPrintLength(2);
    fCanvas->setFont(fFont);
    const int baza = Px(gora) + QFontMetrics(fFont, fCanvas->device()).ascent();
    // Each position is computed from the column number, so the font's own advance widths and
    // rounding errors do not add up along the text.
    for (qsizetype i = 0; i < aText.size(); ++i)
        fCanvas->drawText(Px(TPrintLength(kolumna + int32_t(i)) * fSredniaSzerokoscZnaku), baza, QString(aText[i]));
}
