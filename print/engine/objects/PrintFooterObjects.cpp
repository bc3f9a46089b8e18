/*
 * Draws the smaller fixed pieces of a printout: the page footer, dotted lines, signature fields,
 * numbered points, the original or copy mark and barcodes. The composite ones hold inner text
 * objects and pass the canvases, parameters and widths on to them. Texts are measured on
 * fBuforCanvas and drawn on fPrintCanvas, so SetCanvas has to come before anything that asks for a
 * width or height. Fonts are state of the canvases, which is why several methods choose the font
 * again just before they measure.
 */
#include "print/engine/objects/PrintFooterObjects.h"

#include "print/engine/PageContainer.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/Exception.h"

#include <QPainter>

#include <zint.h>

#include <cmath>
#include <memory>

namespace {

const QString DotPair = QStringLiteral(". ");
const QString DotAfterSpace = QStringLiteral(" .");
constexpr int32_t DefaultFooterSize = 6;

} // namespace

TPrintMoveFooter::TPrintMoveFooter(const QString& aLeftText)
    : fLeftText(aLeftText.isEmpty() ? aLeftText : aLeftText + u' '),
      fLeftObj(std::make_unique<TPrintTextObject>(fLeftText, DefaultFooterSize, false, paLeft))
{
    fLeftObj->SetItalic(true);
}

TPrintMoveFooter::~TPrintMoveFooter() = default;

void TPrintMoveFooter::SetLeftText(const QString& aText)
{
    fLeftText = aText.isEmpty() ? QStringLiteral(" ") : aText;
    fLeftObj->SetText(aText);
}

void TPrintMoveFooter::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    fLeftObj->AvailableWidth(aWidth);
}

// Has to precede the footer's measurements, because other objects sharing the canvas may have left
// another font on it.
void TPrintMoveFooter::SetFooterFont() { fBuforCanvas->ZmienFont(fLeftObj->GetFontName(), fSize, 0); }

void TPrintMoveFooter::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    SetFooterFont();
    fLineHeight = aBuforCanvas->PodajParametr(cpWysokoscZnakuTab);
    fPrzesuniecieTab = aBuforCanvas->PodajParametr(cpPrzesuniecieTabWysokosc);
    fLeftObj->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintMoveFooter::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    fLeftObj->SetParams(aParamList);
}

// A frame is possible in graphics printing alone; without parameters the footer falls back to the
// plain rule.
bool TPrintMoveFooter::Framed() const
{
    return fParamList && fParamList->RectangleType() && fParamList->IsGraphicsPrintType();
}

// The unframed footer needs extra room for its rule, while in the framed one the edge of the frame
// takes that part: a text of 2.5 and a line of 0.5 give 3 or 2.5.
TPrintLength TPrintMoveFooter::Height()
{
    SetFooterFont();
    const TPrintLength text = fBuforCanvas->TextHeight(QStringLiteral(" "));
    return Framed() ? text : text + fLineHeight;
}

// Prefers the real numbers from the page container and falls back on the current page and the page
// count when the page is not found there. The column is added when a page has several: "Strona 2 z
// 5, Kolumna 1 z 2".
QString TPrintMoveFooter::PageText() const
{
    QString text;
    const auto* pages = fParamList ? static_cast<const TPageContainerList*>(fParamList->PageContenerList()) : nullptr;
    if (const TPageContainer* page = pages ? pages->FindPage(fActPageNo) : nullptr)
        text = QStringLiteral("Strona %1 z %2").arg(page->RealPageNo).arg(page->RealPageMax);
    else
        text = QStringLiteral("Strona %1 z %2").arg(fActPageNo).arg(fParamList ? fParamList->PageCount() : 0);
    if (fParamList && fParamList->PageColumnCount() > 1)
        text += QStringLiteral(", Kolumna %1 z %2").arg(fActColumnNo).arg(fParamList->PageColumnCount());
    return text;
}

// Needs the parameters set. In a frame, Y is the top of the whole client area, and the frame is
// drawn around what the footer leaves free; without one, Y is the top of the footer itself.
void TPrintMoveFooter::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    SetFooterFont();
    const QString text = PageText();
    const TPrintLength tw = fBuforCanvas->TextWidth(text);
    const TPrintLength th = fBuforCanvas->TextHeight(text);
    const bool framed = Framed();
    const TPrintLength pen = framed ? fPrintCanvas->PenWidth() : TPrintLength();
    // Raw units are ten-thousandths, so this is 0.2 mm, which keeps the page text off the right
    // side of the frame.
    const TPrintLength gap = framed ? Currency::FromRaw(2000) : TPrintLength();
    const TPrintLength width = fAvailableWidth;
    fLeftObj->SetPageNo(fActPageNo, fActColumnNo);
    if (fParamList->FooterOnTop()) {
        fLeftObj->Print(X, Y);
        // Right-aligned by hand: with a width of 180, a text of 20 and a gap of 0.2 it starts at X
        // + 159.8.
        fPrintCanvas->TextOut(X + width - tw - gap, Y, tw, text);
        if (!framed) {
            fPrintCanvas->ZmienFont(fLeftObj->GetFontName(), fSize, 0, 0);
            const TPrintLength ruleY = Y + th + fPrzesuniecieTab;
            fPrintCanvas->Line(X, ruleY, X + width, ruleY);
        }
    } else {
        TPrintLength line;
        if (framed) {
            // Puts the text at the bottom of the client area: with 270 of height and a footer of 3
            // it is at Y + 267.
            line = Y + fParamList->ClientPageHeight() - Height();
        } else {
            fPrintCanvas->ZmienFont(fLeftObj->GetFontName(), fSize, 0, 0);
            fPrintCanvas->Line(X, Y + fPrzesuniecieTab, X + width, Y + fPrzesuniecieTab);
            line = Y + fLineHeight;
        }
        fLeftObj->Print(X, line);
        fPrintCanvas->TextOut(X + width - tw - gap, line, tw, text);
    }
    if (framed) {
        // The pen width is taken off so that the stroke on the right and bottom stays inside the
        // client area.
        const TPrintLength right = X + fParamList->ClientPageWidth() - pen;
        if (fParamList->FooterOnTop())
            fPrintCanvas->Rectangle(X, Y + Height(), right, Y + fParamList->ClientPageHeight() - pen);
        else
            fPrintCanvas->Rectangle(X, Y, right, Y + fParamList->ClientPageHeight() - Height() - pen);
    }
}

TPrintDotLine::TPrintDotLine(int32_t aSize) : TPrintTextObject(QString(), aSize, false, paLeft) {}

// The text depends on the width, so it is built before the base class gets that width. It grows
// while one more pair still fits: at 1 mm a character and a width of 10 it stops at 8 characters,
// since 8 + 2 is not below 10.
void TPrintDotLine::AvailableWidth(TPrintLength aWidth)
{
    fBuforCanvas->ZmienFont(GetFontName(), GetSize(), 0);
    QString text;
    while (fBuforCanvas->TextWidth(text + DotPair) < aWidth)
        text = DotAfterSpace + text;
    SetText(text);
    TPrintTextObject::AvailableWidth(aWidth);
}

TPrintTextDot::TPrintTextDot(const QString& aText, int32_t aSize, bool aBold)
    : TPrintTextObject(aText, aSize, aBold, paLeft)
{
}

// Fills the rest of the text's last line with dots set against the right edge. With a width of
// 100, a last line of 60 and characters of 1 mm, the room is 40 and the dots take 38, starting at
// X + 62. At least one dot is drawn, however little room there is.
void TPrintTextDot::Print(TPrintLength X, TPrintLength Y)
{
    TPrintTextObject::Print(X, Y);
    QString dots = DotAfterSpace;
    const TPrintLength room = Width() - fTextObject->LastLineWidth();
    while (fBuforCanvas->TextWidth(dots + DotPair) < room)
        dots = DotAfterSpace + dots;
    const TPrintLength w = fBuforCanvas->TextWidth(dots);
    fPrintCanvas->TextOut(X + Width() - w, Y + Height() - fTextObject->HeightLine(), w, dots);
}

TPrintTextDotText::TPrintTextDotText(const QString& aUpperText, const QString& aLowerText, TPrintLength aWidth)
    : fTextUp(std::make_unique<TPrintTextObject>(aUpperText.isEmpty() ? QStringLiteral(" ") : aUpperText, 9, false,
                                                 paCenter)),
      fTextDown(std::make_unique<TPrintTextObject>(aLowerText, 6, false, paCenter)),
      fGivedWidth(aWidth)
{
}

TPrintTextDotText::~TPrintTextDotText() = default;

void TPrintTextDotText::SetSpaceBetweenDots(bool value)
{
    fSpaceBetweenDots = value;
    fSpace = value ? QStringLiteral(" ") : QString();
}

void TPrintTextDotText::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fTextUp->SetCanvas(aPrintCanvas, aBuforCanvas);
    fTextDown->SetCanvas(aPrintCanvas, aBuforCanvas);
    // Chosen after the inner texts got the canvas, so a font they set cannot change the two
    // heights measured here. The dots are measured at size 8, the size Print draws them in.
    aBuforCanvas->ZmienFont(QStringLiteral("Times New Roman"), 8, 0);
    fDotHeight = aBuforCanvas->TextHeight(QStringLiteral(".."));
    aBuforCanvas->ZmienSize(12);
    fSignatureHeight = aBuforCanvas->TextHeight(QStringLiteral("Podpis"));
}

void TPrintTextDotText::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    fTextUp->SetParams(aParamList);
    fTextDown->SetParams(aParamList);
}

void TPrintTextDotText::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    // The texts are laid out in the width given to the constructor; the available width serves
    // just to centre the block.
    fTextUp->SetAvailableWidth(fGivedWidth);
    fTextDown->SetAvailableWidth(fGivedWidth);
}

// Must add up the same parts that Print stacks: room for the signature, upper text, dots, lower
// text. With 5, 4, 3 and 2.5 the height is 14.5 and the lower text starts at Y + 12.
TPrintLength TPrintTextDotText::Height()
{
    return fTextUp->Height() + fDotHeight + fTextDown->Height() + fSignatureHeight;
}

void TPrintTextDotText::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    // Centres the block: 180 available and 60 given put it at X + 60.
    const TPrintLength x = X + (fAvailableWidth - fGivedWidth) / Currency(2);
    const TPrintLength y1 = Y + fSignatureHeight;
    fTextUp->Print(x, y1);
    const TPrintLength y2 = y1 + fTextUp->Height();
    // Both canvases change size together, or the row of dots would be measured in one size and
    // drawn in another.
    fPrintCanvas->ZmienSize(8);
    fBuforCanvas->ZmienSize(8);
    QString dots = QStringLiteral(".");
    while (fBuforCanvas->TextWidth(dots + u'.' + fSpace) < fGivedWidth)
        dots = u'.' + fSpace + dots;
    fPrintCanvas->TextOut(x, y2, fGivedWidth, dots);
    fTextDown->Print(x, y2 + fDotHeight);
}

// The number is a text object of its own, so the lines of the point can wrap beside it instead of
// under it.
TPrintPointAgreement::TPrintPointAgreement(int32_t aNumber, const QString& aText, int32_t aSize, bool aBold)
    : TPrintMultiTextObject(paLeft, 12),
      fTextNo(std::make_unique<TPrintTextObject>(QString::number(aNumber) + DotPair, aSize, aBold, paLeft))
{
    AddText(aText, aSize, aBold);
}

TPrintPointAgreement::~TPrintPointAgreement() = default;

void TPrintPointAgreement::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintMultiTextObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fTextNo->SetCanvas(aPrintCanvas, aBuforCanvas);
    // The number can be measured once it has a canvas. AvailableWidth relies on this value, so it
    // has to be called after SetCanvas.
    fSpaceWidth = fTextNo->AbsoluteWidth();
}

void TPrintPointAgreement::SetParams(TPrintParamList* aParamList)
{
    TPrintMultiTextObject::SetParams(aParamList);
    fTextNo->SetParams(aParamList);
}

void TPrintPointAgreement::AvailableWidth(TPrintLength aWidth)
{
    // With 180 available and a number 5 wide the text wraps at 175, and Print moves it right by
    // the same 5.
    TPrintMultiTextObject::AvailableWidth(aWidth - fSpaceWidth);
    fTextNo->SetAvailableWidth(fSpaceWidth);
}

void TPrintPointAgreement::Print(TPrintLength X, TPrintLength Y)
{
    TPrintMultiTextObject::Print(X + fSpaceWidth, Y);
    fTextNo->Print(X, Y);
}

TPrintOryginalKopia::TPrintOryginalKopia(int32_t aSize, bool aBold)
    : TPrintTextObject(QStringLiteral("ORYGINAŁ"), aSize, aBold, paCenter)
{
}

bool TPrintOryginalKopia::GetVisible()
{
    return fVisible && fParamList && fParamList->PrintOriginalCopy() && fParamList->OrginalCopyPossible();
}

// The first copy prints the text from the constructor. Later ones draw the other word directly and
// leave the object's text alone, so the layout does not change from copy to copy.
void TPrintOryginalKopia::Print(TPrintLength X, TPrintLength Y)
{
    if (fParamList && fParamList->CopyNo() == 1) {
        TPrintTextObject::Print(X, Y);
        return;
    }
    const QString kopia = QStringLiteral("KOPIA");
    fPrintCanvas->ZmienFont(GetFontName(), GetSize(), GetColor(), GetFontStyle());
    fBuforCanvas->ZmienFont(GetFontName(), GetSize(), GetFontStyle());
    const TPrintLength w = fBuforCanvas->TextWidth(kopia);
    // The object is aligned by hand because the word is not its own text: 180 available and a word
    // of 20 give X + 80 when centred. Justified counts as centred, and left keeps X.
    TPrintLength x = X;
    if (GetAlign() == paRight)
        x = X + fAvailableWidth - w;
    else if (GetAlign() == paCenter || GetAlign() == paJustify)
        x = X + (fAvailableWidth - w) / Currency(2);
    fPrintCanvas->TextOut(x, Y, w, kopia);
}

namespace {

constexpr double BarcodePixelsPerMm = 3.7795;
constexpr int BarcodeMargin = 2;
constexpr int BarcodeTextPixels = 12;

int ZintSymbology(TBarcodeType type)
{
    switch (type) {
    case bcCode39: return BARCODE_CODE39;
    case bcCode128: return BARCODE_CODE128;
    case bcCode93: return BARCODE_CODE93;
    case bcCode2of5Interleaved: return BARCODE_C25INTER;
    case bcCodabar: return BARCODE_CODABAR;
    // Zint has one symbology for both EAN lengths and tells them apart by the number of digits.
    case bcEAN8:
    case bcEAN13: return BARCODE_EANX;
    case bcUPCA: return BARCODE_UPCA;
    case bcEAN128: return BARCODE_GS1_128;
    case bcMSI: return BARCODE_MSI_PLESSEY;
    case bcPostNet: return BARCODE_POSTNET;
    }
    return BARCODE_CODE39;
}

// Lets a unique_ptr free the symbol also when encoding ends in an exception.
struct TZintDelete {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

TPrintObjectBarcode::TPrintObjectBarcode(const QString& aText) : fText(aText)
{
    SetSize(Currency(50), Currency(16));
}

// The picture is made at the first canvas and kept, so a text or type changed afterwards does not
// show. The flag is set after drawing, so a failed attempt is repeated at the next call.
void TPrintObjectBarcode::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintBmpObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    if (fNarysowano)
        return;
    DrawBarcode();
    fNarysowano = true;
}

void TPrintObjectBarcode::DrawBarcode()
{
    const int height = int(ToPixels(TPrintBmpObject::Height()));
    const int textRoom = FShowText ? BarcodeTextPixels : 0;
    // A height of 60 with the text shown leaves 60 - 4 - 12 = 44 pixels for the bars.
    const int barsHeight = std::max(1, height - 2 * BarcodeMargin - textRoom);
    std::unique_ptr<zint_symbol, TZintDelete> symbol(ZBarcode_Create());
    symbol->symbology = ZintSymbology(FTyp);
    // Zint draws a module 2 pixels wide at scale 1, so half of FModul makes it FModul pixels wide.
    // The height is given in modules: 44 pixels at a module of 2 are 22. The lower bound of 1
    // prevents a division by zero.
    symbol->scale = float(std::max(1, FModul)) / 2.0f;
    symbol->height = float(barsHeight) / float(std::max(1, FModul));
    // Zint's own caption is off, because the text is painted below in the chosen position.
    symbol->show_hrt = 0;
    const QByteArray text = fText.toLatin1();
    // Codes under ZINT_ERROR are warnings and the bitmap is still used.
    if (ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(text.constData()),
                                   int(text.size()), 0) >= ZINT_ERROR)
        throw Exception(QStringLiteral("Nie można narysować kodu kreskowego %1: %2")
                            .arg(fText, QString::fromLatin1(symbol->errtxt)));
    const int barsWidth = symbol->bitmap_width;
    QImage picture(barsWidth + 2 * BarcodeMargin, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Relies on the order of the enumeration, with the top positions first.
    const bool textOnTop = FShowTextPosition <= stpTopRight;
    const int barsTop = BarcodeMargin + (textOnTop ? textRoom : 0);
    const unsigned char* rgb = symbol->bitmap;
    // Rows of bars that would fall below the picture are left out.
    for (int y = 0; y < symbol->bitmap_height && barsTop + y < height; ++y)
        for (int x = 0; x < barsWidth; ++x) {
            // The bitmap has three bytes a pixel and no padding between rows: x = 2, y = 1 at a
            // width of 100 is at 3 × 102 = 306.
            const unsigned char* p = rgb + 3 * (size_t(y) * size_t(barsWidth) + size_t(x));
            picture.setPixel(BarcodeMargin + x, barsTop + y, qRgb(p[0], p[1], p[2]));
        }
    if (FShowText) {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(BarcodeTextPixels - 2);
        painter.setFont(font);
        const int textTop = textOnTop ? 0 : barsTop + symbol->bitmap_height;
        const QRect room(BarcodeMargin, textTop, barsWidth, BarcodeTextPixels);
        const int align = FShowTextPosition == stpTopLeft || FShowTextPosition == stpBottomLeft     ? Qt::AlignLeft
                          : FShowTextPosition == stpTopRight || FShowTextPosition == stpBottomRight ? Qt::AlignRight
                                                                                                    : Qt::AlignHCenter;
        painter.drawText(room, align | Qt::AlignVCenter, fText);
    }
    SetBitmap(picture);
    // The width follows the encoded bars instead of the initial 50: 189 pixels make about 50 mm
    // and 378 about 100. The height stays as set.
    SetSize(Currency::FromDouble(picture.width() / BarcodePixelsPerMm), TPrintBmpObject::Height());
}
