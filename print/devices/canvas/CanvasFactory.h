#pragma once

#include "print/engine/PrintCanvasFactory.h"

#include <functional>

// Makes the canvas that shows the preview window: the on-page edit canvas when aEdycja is set, otherwise the
// preview of aPrintType (graphics, or text for the text and port kinds). The devices' windows fill it.
using TTworzKanwePodgladu =
    std::function<std::unique_ptr<IPrintCanvas>(TPrintManager& aOwner, TPrintType aPrintType, bool aEdycja)>;
extern TTworzKanwePodgladu TworzKanwePodgladuHook;

// Binds every print type to its measuring and output canvases: the preview canvases for the preview,
// the edit canvas in the edit state, the text, PDF, RTF, HTML and GIF canvases otherwise.
class TCanvasFactory : public IPrintCanvasFactory {
public:
    std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager& aOwner, TPrintType aPrintType) override;
    std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager& aOwner, TPrintType aPrintType, bool aDevice) override;

    // Fills the print engine's factory hook with the one factory of the process.
    static void Zainstaluj();
};
