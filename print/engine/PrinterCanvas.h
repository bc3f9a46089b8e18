#pragma once

#include "print/engine/GraphicsPrintCanvas.h"

#include <QPainter>

#include <memory>

class QPrinter;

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
