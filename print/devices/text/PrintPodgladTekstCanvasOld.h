#pragma once

#include "print/devices/text/PrintTekst.h"

#include <QFont>

class QPainter;

// The text canvas of the screen preview: it keeps the grid like its base and also draws every character
// in its cell on the preview's painter, in Courier New.
class TPrintPodgladTekstCanvasOld : public TPrintTekst {
public:
    TPrintPodgladTekstCanvasOld();

    void ZmienSize(int32_t aSize) override;
    void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) override;
    void ZmienStyle(TFontStyles aStyle) override;

    // The painter of the preview page (not owned).
    void SetCanvas(QPainter* aCanvas);

private:
    void Metryka();
    int Px(TPrintLength aWartosc) const;

    QPainter* fCanvas = nullptr;
    QFont fFont;
    TPrintLength fWysokoscFontu;
    TPrintLength fLiniaBazowa;
};
