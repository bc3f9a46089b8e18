/*
 * Prints page number cells and two kinds of page footer straight onto the canvas, at positions
 * worked out from text widths. UstawFont sets the same font on the measuring and the printing
 * canvas, so each width must be taken while the font of that text is still selected. The page
 * number comes from fActPageNo and the total from fParamList at print time, so both must be set
 * before Print. Whether the page is odd or even decides which side the printer line goes to.
 */
#include "declarations/forms/PitFooterFields.h"

#include "foundation/mail/VersionInfo.h"
#include "print/engine/settings/PrintParamList.h"

namespace {

// Whole millimetres, cut towards zero.
TPrintLength CaleMm(TPrintLength aValue) { return Currency(aValue.Trunc()); }

// Takes the product name and file version from the program's own version information and lets
// PitDrukarz build the line.
QString Drukarz()
{
    return PitDrukarz(Global::GetFileVersionInfoParam(QStringLiteral("ProductName")),
                      Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")));
}

} // namespace

QString PitDrukarz(const QString& aProductName, const QString& aFileVersion)
{
    // The added space is part of the texts compared below, and in the result it separates the name
    // from "v. ".
    QString n = aProductName + u' ';
    // This long name is swapped for a short one, which then passes the next test and so gets the
    // version too.
    if (n == QStringLiteral("Verizedadoz izezod orevivudor a zuvazudev "))
        n = QStringLiteral("Ivra ");
    if (n == QStringLiteral("Ivra ") || n == QStringLiteral("Yvo ") || n == QStringLiteral("Oxu "))
        return QStringLiteral("Druk Varnholt LUMERAK ") + n + QStringLiteral("v. ") + aFileVersion;
    // Any other product name, an empty one included, gives the fixed text without name or version.
    return QStringLiteral("Druk Varnholt");
}

TPitNaglowekNrStr::TPitNaglowekNrStr(const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight,
                                     const QString& aNrStr)
    : TPitField(aWidth, aHeight), fSzerokoscKratka(MmD(45)), fWysokoscKratka(Currency(5)), fNrStrony(aNrStr),
      fCaption(aCaption)
{
}

void TPitNaglowekNrStr::Print(TPrintLength X, TPrintLength Y)
{
    TPitField::Print(X, Y);
    if (fTylkoDane)
        return;
    UstawFont(QStringLiteral("Arial"), 6, 0);
    const TPrintLength B = Y + fHeight + PrzesuniecieStronyY();
    const TPrintLength L = X + PrzesuniecieStronyX();
    // The cell stands on the bottom edge of the field. With Y 100, height 20 and no shift, it runs
    // from 115 to 120.
    const TPrintLength top = B - fWysokoscKratka;
    fPrintCanvas->TextOut(L + Currency(1), top + Currency(1), TPrintLength(), fCaption);
    const TPrintLength left = L + Currency(10);
    const TPrintLength right = left + fSzerokoscKratka;
    fPrintCanvas->Line(left, top, left, B);
    fPrintCanvas->Line(left, B, right, B);
    fPrintCanvas->Line(left, top, right, top);
    fPrintCanvas->Line(right, top, right, B);
    // The caption was printed at size 6; the number in the cell needs its own size, set before its
    // TextOut.
    UstawFont(QStringLiteral("Arial"), 10, 0);
    fPrintCanvas->TextOut(left + Currency(1), top + Currency(1), TPrintLength(), fNrStrony);
}

TPitFieldFooter::TPitFieldFooter(const QString& aCaption, int32_t aVer, TPrintLength aHeight, TPrintLength aVerShiftX,
                                 TPrintLength aWiderFooter, TPrintLength aPageWidth)
    : TPitField(Currency(38), aHeight), fFooterText(aCaption), fVer(QStringLiteral("(%1)").arg(aVer)),
      fVerShiftX(aVerShiftX), fWiderFooter(aWiderFooter), fPageWidth(aPageWidth)
{
}

void TPitFieldFooter::Print(TPrintLength X, TPrintLength Y)
{
    UstawFont(QStringLiteral("Arial"), 5, 0);
    const QString drukarz = Drukarz();
    if (fTylkoDane)
        return;
    const TPrintLength sx = PrzesuniecieStronyX();
    const TPrintLength T = Y + PrzesuniecieStronyY();
    const bool nieparzysta = fActPageNo % 2 == 1;
    // Odd pages have the boxes at the right and the printer line at the left; even pages swap
    // them. With a page width of 190, no widening and no shift, the boxes start at 153 on page 3
    // and at X on page 4.
    const TPrintLength L = nieparzysta ? sx + fPageWidth - Currency(37) - fWiderFooter : X + sx;
    const TPrintLength liniaX = nieparzysta ? X : fPageWidth - fBuforCanvas->TextWidth(drukarz);
    fPrintCanvas->TextOut(liniaX, T + fSpaceTextY - Currency(1), MmD(175), drukarz);
    const TPrintLength szerokosc = Currency(25) + fWiderFooter;
    fPrintCanvas->Rectangle(L, T, L + szerokosc, T + fHeight);
    // The version is measured while size 5 is selected, the size it is printed in; after the next
    // line the width would be that of size 14.
    const TPrintLength wV = fBuforCanvas->TextWidth(fVer);
    UstawFont(QStringLiteral("Arial"), 14, fsBold);
    const TPrintLength wS = fBuforCanvas->TextWidth(fFooterText);
    // Centres symbol and version as one group in the first box. For a 25 mm box, a 12 mm symbol
    // and a 4.4 mm version, half the rest is 4.3, cut to 4.
    const TPrintLength k = CaleMm((szerokosc - (wS + wV)) / Currency(2));
    fPrintCanvas->TextOut(L + k + fSpaceTextX, T + fSpaceTextY - Currency(1), Currency(25), fFooterText);
    UstawFont(QStringLiteral("Arial"), 5, 0);
    fPrintCanvas->TextOut(L + fVerShiftX + k + MmD(1) + fSpaceTextX + wS, T + fSpaceTextY + Currency(2), Currency(25),
                          fVer);
    // Widening goes to the first box only; the second stays 13 mm wide and moves right.
    fPrintCanvas->Rectangle(L + szerokosc, T, L + Currency(38) + fWiderFooter, T + fHeight);
    UstawFont(QStringLiteral("Arial"), 12, fsBold);
    const QString strona = QString::number(fActPageNo);
    // Measured in the bold font of the page number, so that the smaller total can follow directly
    // after it.
    const TPrintLength wP = fBuforCanvas->TextWidth(strona);
    fPrintCanvas->TextOut(L + Currency(30) + fWiderFooter, T + fSpaceTextY - MmD(5), Currency(12), strona);
    UstawFont(QStringLiteral("Arial"), 7, 0);
    fPrintCanvas->TextOut(L + Currency(30) + fWiderFooter + wP, T + fSpaceTextY + MmD(11), Currency(12),
                          QStringLiteral("/%1").arg(fParamList ? fParamList->PageCount() : 0));
}

TPitFieldFooterCEIDG::TPitFieldFooterCEIDG(const QString& aCaption, const QString& aVerGlowny, TPrintLength aHeight,
                                           TPrintLength aVerShiftX, TPrintLength aWiderFooter)
    : TPitField(Currency(38), aHeight), fFooterText(aCaption), fVerGlowny(aVerGlowny), fVerShiftX(aVerShiftX),
      fWiderFooter(aWiderFooter)
{
}

// The Y argument is not used: this footer has a fixed height on the page, wherever the layout has
// got to. No frame is drawn.
void TPitFieldFooterCEIDG::Print(TPrintLength X, TPrintLength)
{
    UstawFont(QStringLiteral("Arial"), 5, 0);
    const QString drukarz = Drukarz();
    if (fTylkoDane)
        return;
    const TPrintLength sy = PrzesuniecieStronyY();
    UstawFont(QStringLiteral("Arial"), 8, fsBold);
    const QString t = QStringLiteral("Strona %1 z %2").arg(fActPageNo).arg(fParamList ? fParamList->PageCount() : 0);
    const TPrintLength y0 = MmD(2808) + sy + fSpaceTextY - Currency(2);
    fPrintCanvas->TextOut(X, y0, Currency(12), fVerGlowny);
    // Taking half the text width from a fixed centre keeps the text in the middle as the page
    // numbers grow longer.
    const TPrintLength k1 = CaleMm(Currency::FromRaw(952500) - fBuforCanvas->TextWidth(t) / Currency(2));
    fPrintCanvas->TextOut(X + k1, y0, Currency(12), t);
    // Aligns the symbol to the right at 170.5 mm from X. A 20.3 mm text gives 150.2, cut to 150.
    const TPrintLength k2 = CaleMm(MmD(1705) - fBuforCanvas->TextWidth(fFooterText));
    fPrintCanvas->TextOut(X + k2, y0, Currency(12), fFooterText);
    UstawFont(QStringLiteral("Arial"), 5, 0);
    // The width must be taken after the return to size 5. On even pages the line ends at 190.5 mm,
    // so a 30.5 mm text starts at 160.
    const TPrintLength liniaX = fActPageNo % 2 == 1 ? X : MmD(1905) - fBuforCanvas->TextWidth(drukarz);
    fPrintCanvas->TextOut(liniaX, MmD(2808) + sy + fSpaceTextY + Currency(1), MmD(175), drukarz);
}
