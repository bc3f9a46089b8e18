#pragma once

#include "print/engine/PrintCanvas.h"

#include <QFont>
#include <QImage>

class TPrintManager;

// The measures every measuring canvas derives from its average character width; any other measure gives 0.
TPrintLength ParametrZnakow(TCanvasParametr aParametr, TPrintLength aSredniaSzerokoscZnaku);

// The measuring canvas of every graphics output: texts are measured at a fixed virtual resolution on an
// off-screen surface, and the page geometry comes from the chosen printer (A4 when there is none).
class TGraphicsBuforCanvas : public IBuforCanvas {
public:
    // aOwner (may be nil) tells the action, which decides the PDF size scaling.
    explicit TGraphicsBuforCanvas(TPrintManager* aOwner);

    virtual int32_t GetDpi();

    void ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                     TPrintLength& aAscentHeight) override;
    TPrintLength TextWidth(const QString& aText) override;
    TPrintLength TextHeight(const QString& aTekst) override;
    void ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle) override;
    void ZmienSize(int32_t aSize) override;
    TPrintLength PodajParametr(TCanvasParametr aParametr) override;
    TPrintLength ToZiarno(TPrintLength aValue) override { return aValue; }
    void PoczatekBloku() override {}
    void KoniecBloku() override {}
    void SetParams(TPrintParamList* aParamList) override;

    TPrintLength PktNaMM() const { return fPktNaMM; }
    static void SetDefaultPageGeometry(TPrintParamList* aParamList);

protected:
    // Takes the resolution from GetDpi; a descendant with another resolution calls it from its constructor.
    void InitResolution();
    void ReadPrinterGeometry();
    void ReadFontMetrics();

    TPrintLength fSredniaSzerokoscZnaku;
    TPrintLength fPktNaMM;
    TPrintLength fKorektaPDF;
    TPrintLength fLiniaBazowa;
    TPrintParamList* fPrintParamList = nullptr;

private:
    bool IsPdfOutput() const;
    void ApplyFont();

    TPrintManager* fOwner;
    QImage fSurface;
    QFont fFont;
    int32_t fFontDpi = 600;
    int32_t fSize = 8;
};
