/*
 * Measures text without drawing it, from two lengths: a character step derived from the font size
 * and a line height derived from the lines per inch. SetParams supplies the settings that later
 * size changes consult, while PoczatekBloku and KoniecBloku bracket a stretch in which the step
 * can change only once.
 */
#include "print/devices/text/BuforTekstCanvas.h"

#include "print/devices/text/TekstGeometria.h"
#include "print/engine/settings/PrintParamList.h"

// Starts on the output canvas's grid, so both agree before the first font is set.
TBuforTekstCanvas::TBuforTekstCanvas()
    : fCPI(TekstGeometria::CpiZwykly), fSredniaSzerokoscZnaku(TekstGeometria::Krok(TekstGeometria::CpiZwykly))
{
    SetLPI(TekstGeometria::PoczatkoweLPI);
}

void TBuforTekstCanvas::ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                                    TPrintLength& aAscentHeight)
{
    aSzerokosc = TextWidth(aText);
    aWysokosc = fWysokoscLinii;
    aAscentHeight = TPrintLength();
}

TPrintLength TBuforTekstCanvas::TextWidth(const QString& aText)
{
    // Length in UTF-16 units times the step, so "Razem" measures five steps whatever the font name
    // or style.
    return TPrintLength(int32_t(aText.size())) * fSredniaSzerokoscZnaku;
}

TPrintLength TBuforTekstCanvas::TextHeight(const QString&) { return fWysokoscLinii; }

void TBuforTekstCanvas::ZmienFont(const QString&, int32_t aSize, TFontStyles) { ZmienSize(aSize); }

void TBuforTekstCanvas::ZmienSize(int32_t aSize)
{
    // Within a block the first call uses up the permission: sizes 10 and then 14 leave the step of
    // 10, even after KoniecBloku, until the next size change.
    if (fWlaczonoBlokade) {
        if (!fPozwolZmienicSize)
            return;
        fPozwolZmienicSize = false;
    }
    fCPI = TekstGeometria::CpiDlaRozmiaru(fPrintParamList, aSize);
    fSredniaSzerokoscZnaku = TekstGeometria::Krok(fCPI);
}

TPrintLength TBuforTekstCanvas::PodajParametr(TCanvasParametr aParametr)
{
    switch (aParametr) {
    case cpSredniaSzerokoscZnaku:
    case cpSzerokoscZnakuTab:
    case cpZiarnoZnak:
        return fSredniaSzerokoscZnaku;
    case cpWysokoscZnakuTab:
    case cpWysokoscZnakuTabPodkreslenie:
    case cpZiarnoLinia:
        return fWysokoscLinii;
    default:
        return TPrintLength();
    }
}

TPrintLength TBuforTekstCanvas::ToZiarno(TPrintLength aValue)
{
    return TPrintLength(TekstGeometria::Obciete(aValue, fSredniaSzerokoscZnaku)) * fSredniaSzerokoscZnaku;
}

void TBuforTekstCanvas::PoczatekBloku()
{
    fWlaczonoBlokade = true;
    fPozwolZmienicSize = true;
}

void TBuforTekstCanvas::KoniecBloku() { fWlaczonoBlokade = false; }

void TBuforTekstCanvas::SetParams(TPrintParamList* aParamList)
{
    fPrintParamList = aParamList;
    // Must come before UstawStrone, which is handed the line height computed here.
    SetLPI(aParamList->LPI());
    TekstGeometria::UstawStrone(aParamList, fWysokoscLinii);
}

void TBuforTekstCanvas::SetLPI(int32_t aLPI)
{
    fLPI = aLPI;
    fWysokoscLinii = TekstGeometria::Krok(aLPI);
}
