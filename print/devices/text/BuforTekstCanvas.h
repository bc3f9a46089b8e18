#pragma once

#include "print/engine/PrintCanvas.h"

// The measuring canvas of text mode: every width is a whole number of character cells and every height
// a number of text lines. Within a block only the first font size counts.
class TBuforTekstCanvas : public IBuforCanvas {
public:
    TBuforTekstCanvas();

    void ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                     TPrintLength& aAscentHeight) override;
    TPrintLength TextWidth(const QString& aText) override;
    TPrintLength TextHeight(const QString& aTekst) override;
    void ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle) override;
    void ZmienSize(int32_t aSize) override;
    TPrintLength PodajParametr(TCanvasParametr aParametr) override;
    TPrintLength ToZiarno(TPrintLength aValue) override;
    void PoczatekBloku() override;
    void KoniecBloku() override;
    // Also writes the text page into the settings.
    void SetParams(TPrintParamList* aParamList) override;

    void SetLPI(int32_t aLPI);
    int32_t CPI() const { return fCPI; }

private:
    int32_t fLPI = 0;
    int32_t fCPI = 0;
    TPrintLength fSredniaSzerokoscZnaku;
    TPrintLength fWysokoscLinii;
    bool fWlaczonoBlokade = false;
    bool fPozwolZmienicSize = false;
    TPrintParamList* fPrintParamList = nullptr;
};
