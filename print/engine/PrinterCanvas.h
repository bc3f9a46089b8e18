#pragma once

#include "print/engine/GraphicsPrintCanvas.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPrinter;

// Why a printout has no printer when the user chose none and CUPS names no default: none is installed, or
// none is chosen. Every print path says it in these words.
QString BrakDrukarki(bool AZainstalowane);

// Draws on the chosen printer: one spooler document from BeginDoc to EndDoc, titled after the printout.
class TPrinterCanvas : public TGraphicsPrintCanvas {
public:
    TPrinterCanvas();
    ~TPrinterCanvas() override;

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;

private:
    bool fJestBeginDoc = false;
    int32_t fDPI = 0;
    std::unique_ptr<QPrinter> fPrinter;
    QPainter fPainter;
};
