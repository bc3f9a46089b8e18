/*
 * Picks the measuring and the output canvas for a print type. The registered hook is asked first
 * and so can replace the engine's own canvases; only when it declines do the graphics, printer and
 * GIF ones here serve. Table types get null before that, and a type nobody serves ends in an
 * exception.
 */
#include "print/engine/PrintCanvasFactory.h"

#include "print/engine/GraphicsBuforCanvas.h"
#include "print/engine/PrintGIFCanvas.h"
#include "print/engine/PrintManager.h"
#include "print/engine/PrinterCanvas.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/Exception.h"

IPrintCanvasFactory* PrintCanvasFactoryHook = nullptr;

namespace PrintCanvasFactory {

namespace {

[[noreturn]] void NoCanvas(const char* kind, TPrintType aPrintType)
{
    throw Exception(QStringLiteral("Nie zarejestrowano kanwy %1 dla rodzaju wydruku %2.")
                        .arg(QLatin1String(kind), PrintTypeName(aPrintType)));
}

} // namespace

bool IsTableType(TPrintType aPrintType)
{
    return aPrintType == ptDBFFile || aPrintType == ptCalcFile || aPrintType == ptXMLFile;
}

QString PrintTypeName(TPrintType aPrintType)
{
    // Indexed by the enum's value, so the names have to stay in the order of TPrintType; a value
    // past the end is given as its number.
    static const char* const names[] = {"ptGraphics", "ptText",      "ptPDFFile",   "ptTxtFile", "ptHtmlFile",
                                        "ptGifFile",  "ptRTFFile",   "ptDBFFile",   "ptCalcFile", "ptTxtCPIFile",
                                        "ptPort",     "ptTxtPrnFile", "ptCopyToPort", "ptXMLFile", "ptPDFBase"};
    return size_t(aPrintType) < std::size(names) ? QLatin1String(names[aPrintType]) : QString::number(int(aPrintType));
}

std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager& aOwner, TPrintType aPrintType)
{
    if (IsTableType(aPrintType))
        return nullptr;
    if (PrintCanvasFactoryHook)
        if (auto canvas = PrintCanvasFactoryHook->CreateBuforCanvas(aOwner, aPrintType))
            return canvas;
    if (aPrintType == ptGraphics || aPrintType == ptHtmlFile || aPrintType == ptGifFile)
        return std::make_unique<TGraphicsBuforCanvas>(&aOwner);
    NoCanvas("pomiarowej", aPrintType);
}

std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager& aOwner, TPrintType aPrintType, bool aDevice)
{
    if (IsTableType(aPrintType))
        return nullptr;
    if (PrintCanvasFactoryHook)
        if (auto canvas = PrintCanvasFactoryHook->CreatePrintCanvas(aOwner, aPrintType, aDevice))
            return canvas;
    // In the edit state neither engine canvas is handed out, so without one from the hook the call
    // ends in NoCanvas.
    if (!aOwner.Params()->EditState()) {
        if (aPrintType == ptGraphics && aDevice)
            return std::make_unique<TPrinterCanvas>();
        if (aPrintType == ptGifFile)
            return std::make_unique<TPrintGIFCanvas>();
    }
    NoCanvas("wydruku", aPrintType);
}

// Meant for bare names, as the colon of a drive letter would go too: "A:B.gif" becomes "A B.gif".
QString CorrectFileName(const QString& aName) { return QString(aName).replace(u':', u' '); }

} // namespace PrintCanvasFactory
