/*
 * Holds a page image together with two resolutions, one for the page and one for fonts. Whichever
 * was set last is stamped on the image as dots per metre, while a new page starts with the page's
 * own.
 */
#include "print/devices/printer/StronaPodgladu.h"

#include <cmath>

namespace {

// An A4 page at the screen's resolution until the first job sizes it.
constexpr QSize StronaA4(794, 1123);

} // namespace

TStronaPodgladu::TStronaPodgladu() { NowaStrona(StronaA4); }

void TStronaPodgladu::UstawRozdzielczosc(int aDPI)
{
    const int naMetr = int(std::nearbyint(aDPI / 0.0254));
    FStrona.setDotsPerMeterX(naMetr);
    FStrona.setDotsPerMeterY(naMetr);
}

void TStronaPodgladu::SetPixelsPerInch(int value)
{
    FPixelsPerInch = value;
    UstawRozdzielczosc(value);
}

void TStronaPodgladu::UpdateFontResolution()
{
    FFontPixelsPerInch = FPixelsPerInch;
    UstawRozdzielczosc(FPixelsPerInch);
}

void TStronaPodgladu::SetFontPixelsPerInch(int value)
{
    FFontPixelsPerInch = value;
    UstawRozdzielczosc(value);
}

void TStronaPodgladu::NowaStrona(QSize aRozmiar)
{
    // A size of zero would give a null image that cannot be painted on, so each side is at least 1
    // pixel.
    FStrona = QImage(aRozmiar.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    FStrona.fill(Qt::white);
    UstawRozdzielczosc(FPixelsPerInch);
}
