#pragma once

#include "print/engine/PrintCanvas.h"

#include <QString>

#include <memory>

class TPrintManager;

// Makes the canvases of one render for an output type. The output devices register a factory for the
// canvases they own (text, PDF, RTF, HTML, preview and edit canvases); the engine serves the graphics
// measuring canvas, the printer and the GIF files itself.
class IPrintCanvasFactory {
public:
    virtual ~IPrintCanvasFactory() = default;
    // Null when this factory does not serve the type.
    virtual std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager& aOwner, TPrintType aPrintType) = 0;
    // aDevice is true for every action but the preview; the edit state asks for the edit canvas.
    virtual std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager& aOwner, TPrintType aPrintType,
                                                            bool aDevice) = 0;
};

// Filled by the output devices at start-up; not owned. Nil: only the engine's own canvases.
extern IPrintCanvasFactory* PrintCanvasFactoryHook;

namespace PrintCanvasFactory {

// The table outputs write themselves and take no canvas.
bool IsTableType(TPrintType aPrintType);
QString PrintTypeName(TPrintType aPrintType);
// Null for a table type; raises Exception naming the type when no canvas is registered for it.
std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager& aOwner, TPrintType aPrintType);
std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager& aOwner, TPrintType aPrintType, bool aDevice);
// A file name with every ":" replaced by a space.
QString CorrectFileName(const QString& aName);

} // namespace PrintCanvasFactory
