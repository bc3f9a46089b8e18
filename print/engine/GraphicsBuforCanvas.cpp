/*
 * Turns the pixel measures of QFontMetrics into millimetres by dividing them by fPktNaMM. Each
 * change of font or size ends in ApplyFont, which sizes the font for fFontDpi and reads the cached
 * metrics again, so PodajParametr and the ascent in ParamTekstu come from fields. SetParams brings
 * the parameter list whose font settings can override the caller's, and fills that list with the
 * page geometry; before that call the caller's fonts apply unchanged.
 */
#include "print/engine/GraphicsBuforCanvas.h"

#include "print/engine/GraphicsFont.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/PrintManager.h"
#include "print/engine/PrinterPageGeometry.h"
#include "print/engine/settings/PrintParamList.h"

#include <QFontMetrics>

#include <cmath>

TGraphicsBuforCanvas::TGraphicsBuforCanvas(TPrintManager* aOwner) : fOwner(aOwner), fSurface(1, 1, QImage::Format_RGB32)
{
    fFont.setFamily(QStringLiteral("Times New Roman"));
    // Inside a constructor a virtual call stops at this class, so GetDpi gives 600 here even for a
    // descendant that overrides it.
    InitResolution();
}

int32_t TGraphicsBuforCanvas::GetDpi() { return 600; }

void TGraphicsBuforCanvas::InitResolution()
{
    fFontDpi = GetDpi();
    // Must be set before ApplyFont, which divides by it while reading the metrics. At 600 dpi it
    // is about 23.62 dots per millimetre.
    fPktNaMM = Currency::FromDouble(fFontDpi / GraphicsFont::MmPerInch);
    ApplyFont();
}

void TGraphicsBuforCanvas::ApplyFont()
{
    GraphicsFont::SetSize(fFont, fSize, fFontDpi);
    ReadFontMetrics();
}

void TGraphicsBuforCanvas::ReadFontMetrics()
{
    const QFontMetrics metrics(fFont, &fSurface);
    const double ppm = fPktNaMM.ToDouble();
    fLiniaBazowa = Currency::FromDouble(metrics.ascent() / ppm);
    fKorektaPDF = Currency::FromDouble(metrics.descent() / ppm);
    fSredniaSzerokoscZnaku = Currency::FromDouble(2 * metrics.averageCharWidth() / ppm);
}

void TGraphicsBuforCanvas::ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                                       TPrintLength& aAscentHeight)
{
    aSzerokosc = TextWidth(aText);
    aWysokosc = TextHeight(aText);
    aAscentHeight = fLiniaBazowa;
}

TPrintLength TGraphicsBuforCanvas::TextWidth(const QString& aText)
{
    return Currency::FromDouble(QFontMetrics(fFont, &fSurface).horizontalAdvance(aText) / fPktNaMM.ToDouble());
}

TPrintLength TGraphicsBuforCanvas::TextHeight(const QString&)
{
    return Currency::FromDouble(QFontMetrics(fFont, &fSurface).height() / fPktNaMM.ToDouble());
}

// An e-mailed print has an output type of its own, so the action decides which setting is asked.
// Without an owner or a parameter list the answer is false.
bool TGraphicsBuforCanvas::IsPdfOutput() const
{
    if (!fOwner || !fPrintParamList)
        return false;
    if (fOwner->getPrintAction() == paSendEmail)
        return fPrintParamList->PrintTypeToEmail() == ptPDFFile;
    return fPrintParamList->PrintType() == ptPDFFile;
}

void TGraphicsBuforCanvas::ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle)
{
    QString name = aNazwa;
    int32_t size = aSize;
    if (fPrintParamList) {
        if (fPrintParamList->UseFontName())
            name = fPrintParamList->FontName();
        if (fPrintParamList->UseFontSize())
            size = IsPdfOutput() ? int32_t(std::nearbyint(aSize * fPrintParamList->FontSize() / 10.0))
                                 : fPrintParamList->FontSize();
    }
    fFont.setFamily(name);
    GraphicsFont::SetStyle(fFont, aStyle);
    fSize = size;
    ApplyFont();
}

void TGraphicsBuforCanvas::ZmienSize(int32_t aSize)
{
    fSize = fPrintParamList && fPrintParamList->UseFontSize() ? fPrintParamList->FontSize() : aSize;
    ApplyFont();
}

TPrintLength ParametrZnakow(TCanvasParametr aParametr, TPrintLength aSredniaSzerokoscZnaku)
{
    const TPrintLength a = aSredniaSzerokoscZnaku;
    switch (aParametr) {
    case cpSredniaSzerokoscZnaku:
    case cpSzerokoscZnakuTab:
    case cpWysokoscZnakuTab:
        return a;
    case cpPrzesuniecieTabSzerokosc:
    case cpPrzesuniecieTabWysokosc:
    case cpWysokoscZnakuTabPodkreslenie:
        return a / Currency(2);
    case cpPrzesuniecienakuTabPodkreslenie:
        return a / Currency(4);
    case cpZiarnoZnak:
        // The smallest step that Currency can hold.
        return Currency::FromRaw(1);
    default:
        return TPrintLength();
    }
}

TPrintLength TGraphicsBuforCanvas::PodajParametr(TCanvasParametr aParametr)
{
    switch (aParametr) {
    case cpWysokoscRoundRect:
    case cpSzerokoscRamki:
    case cpWysokoscRamki:
        return Currency(5);
    case cpSzerokoscRoundRect:
        return Currency(6);
    default:
        return ParametrZnakow(aParametr, fSredniaSzerokoscZnaku);
    }
}

void TGraphicsBuforCanvas::SetParams(TPrintParamList* aParamList)
{
    // Has to be stored first, since ReadPrinterGeometry works on the field; aParamList must not be
    // null.
    fPrintParamList = aParamList;
    ReadPrinterGeometry();
    if (aParamList->FontScale() != 100) {
        // Only the font's resolution is scaled, while fPktNaMM stays: at a scale of 50 the font is
        // sized for 300 dpi but still measured at 600, so texts come out about half as large in
        // millimetres.
        fFontDpi = int32_t(std::nearbyint(GetDpi() * aParamList->FontScale() / 100.0));
        ApplyFont();
    }
}

void TGraphicsBuforCanvas::SetDefaultPageGeometry(TPrintParamList* aParamList)
{
    const bool portrait = aParamList->Orientation() == poPortrait;
    aParamList->SetPageWidth(Currency(portrait ? 210 : 297));
    aParamList->SetPageHeight(Currency(portrait ? 297 : 210));
    // The printable area is the page less the 5 mm margins on both sides: 210 - 5 - 5 = 200 and
    // 297 - 5 - 5 = 287.
    aParamList->SetClientPageWidthFiz(Currency(portrait ? 200 : 287));
    aParamList->SetClientPageHeightFiz(Currency(portrait ? 287 : 200));
    aParamList->SetMarginesLewyFiz(Currency(5));
    aParamList->SetMarginesGornyFiz(Currency(5));
    aParamList->SetMarginesPrawyFiz(Currency(5));
    aParamList->SetMarginesDolnyFiz(Currency(5));
}

void TGraphicsBuforCanvas::ReadPrinterGeometry()
{
    if (!ReadPrinterPageGeometry(*fPrintParamList))
        SetDefaultPageGeometry(fPrintParamList);
}
