#pragma once

#include "print/engine/PrintCanvasFactory.h"

// Binds every print type to its measuring and output canvases: the preview canvases for the preview,
// the edit canvas in the edit state, the text, PDF, RTF, HTML and GIF canvases otherwise.
class TCanvasFactory : public IPrintCanvasFactory {
public:
    std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager& aOwner, TPrintType aPrintType) override;
    std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager& aOwner, TPrintType aPrintType, bool aDevice) override;

    // Fills the print engine's factory hook with the one factory of the process.
    static void Zainstaluj();
};
