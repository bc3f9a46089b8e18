#pragma once

#include "print/engine/PrintCanvas.h"

#include <QFont>
#include <QImage>

// The measuring canvas a line report gives its print objects: texts are measured in millimetres on an
// off-screen surface at the output device's resolution, which SetDPI sets before the first measurement.
class TBuforCanvas : public IBuforCanvas {
public:
    TBuforCanvas();

    void ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                     TPrintLength& aAscentHeight) override;
    TPrintLength TextWidth(const QString& aText) override;
    TPrintLength TextHeight(const QString& aText) override;
    void ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle) override;
    void ZmienSize(int32_t aSize) override;
    TPrintLength PodajParametr(TCanvasParametr aParametr) override;
    // No grid: positions are never snapped.
    TPrintLength ToZiarno(TPrintLength aValue) override { return aValue; }
    void PoczatekBloku() override {}
    void KoniecBloku() override {}
    void SetParams(TPrintParamList*) override {}

    virtual void SetDPI(int32_t aDPI);

private:
    void Metryka();
    TPrintLength ZPikseli(int aPiksele) const;

    QImage PaintBox;
    QFont fFont;
    TPrintLength fPktNaMM;
    TPrintLength fLiniaBazowa;
    TPrintLength fSredniaSzerokoscZnaku;
};
