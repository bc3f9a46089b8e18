/*
 * Chooses the canvas class for a print type, once for measuring (CreateBuforCanvas) and once for
 * output (CreatePrintCanvas). Preview and edit canvases are not built here but requested through
 * TworzKanwePodgladuHook, which therefore has to be filled before the first such request. Both
 * methods answer nullptr for the DBF, calc and XML types, so a caller has to expect an empty
 * pointer. Zainstaluj makes the factory reachable through PrintCanvasFactoryHook.
 */
#include "print/devices/canvas/CanvasFactory.h"

#include "platform/rtl/Exception.h"
#include "print/devices/canvas/PrintHtmlFile.h"
#include "print/devices/canvas/PrintPDFCanvas.h"
#include "print/devices/canvas/PrintRTFCanvas.h"
#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintTekstPliki.h"
#include "print/devices/text/PrintTekstUrzadzenia.h"
#include "print/engine/GraphicsBuforCanvas.h"
#include "print/engine/PrintGIFCanvas.h"
#include "print/engine/PrintManager.h"
#include "print/engine/PrinterCanvas.h"
#include "print/engine/settings/PrintParamList.h"

TTworzKanwePodgladu TworzKanwePodgladuHook;

namespace {

std::unique_ptr<IPrintCanvas> KanwaPodgladu(TPrintManager& aOwner, TPrintType aPrintType, bool aEdycja)
{
    // Calling an empty std::function would throw std::bad_function_call; the test gives a program
    // without a preview a readable message instead.
    if (!TworzKanwePodgladuHook)
        throw Exception(QStringLiteral("Podgląd wydruku nie jest dostępny w tym programie."));
    return TworzKanwePodgladuHook(aOwner, aPrintType, aEdycja);
}

} // namespace

std::unique_ptr<IBuforCanvas> TCanvasFactory::CreateBuforCanvas(TPrintManager& aOwner, TPrintType aPrintType)
{
    switch (aPrintType) {
    case ptGraphics:
    case ptHtmlFile:
    case ptGifFile: return std::make_unique<TGraphicsBuforCanvas>(&aOwner);
    case ptText:
    case ptTxtFile:
    case ptTxtCPIFile:
    case ptPort:
    case ptTxtPrnFile:
    case ptCopyToPort: return std::make_unique<TBuforTekstCanvas>();
    // The PDF and RTF classes serve for measuring and for output, but each request makes a
    // separate object.
    case ptPDFFile:
    case ptPDFBase: return std::make_unique<TPrintPDFCanvas>(&aOwner);
    case ptRTFFile: return std::make_unique<TPrintRTFCanvas>(&aOwner);
    case ptDBFFile:
    case ptCalcFile:
    case ptXMLFile: break;
    }
    return nullptr;
}

std::unique_ptr<IPrintCanvas> TCanvasFactory::CreatePrintCanvas(TPrintManager& aOwner, TPrintType aPrintType, bool aDevice)
{
    // Tested before the print type, so even ptPDFFile gets the edit canvas here and aDevice has no
    // effect.
    if (aOwner.Params()->EditState())
        return KanwaPodgladu(aOwner, aPrintType, true);
    switch (aPrintType) {
    case ptGraphics:
        // For graphics, text and port, aDevice decides between the real device and the preview;
        // the file types below ignore it.
        if (aDevice)
            return std::make_unique<TPrinterCanvas>();
        return KanwaPodgladu(aOwner, aPrintType, false);
    case ptText:
        if (aDevice)
            return std::make_unique<TPrintTxtDriver>();
        return KanwaPodgladu(aOwner, aPrintType, false);
    case ptPort:
        if (aDevice)
            return std::make_unique<TPrintLpt>();
        return KanwaPodgladu(aOwner, aPrintType, false);
    case ptPDFFile:
    case ptPDFBase: return std::make_unique<TPrintPDFCanvas>(&aOwner);
    case ptTxtFile: return std::make_unique<TPrintTxtFile>();
    case ptHtmlFile: return std::make_unique<TPrintHtmlFile>();
    case ptGifFile: return std::make_unique<TPrintGIFCanvas>();
    case ptRTFFile: return std::make_unique<TPrintRTFCanvas>(&aOwner);
    case ptTxtCPIFile: return std::make_unique<TPrintTxtCodeFile>();
    case ptTxtPrnFile: return std::make_unique<TPrintPrnFile>();
    case ptCopyToPort: return std::make_unique<TPrintPrnFileCopyLPT>();
    case ptDBFFile:
    case ptCalcFile:
    case ptXMLFile: break;
    }
    return nullptr;
}

void TCanvasFactory::Zainstaluj()
{
    // A function-local static lives until the program ends, so the raw pointer in the hook stays
    // valid, and a repeated call stores the same address.
    static TCanvasFactory fabryka;
    PrintCanvasFactoryHook = &fabryka;
}
