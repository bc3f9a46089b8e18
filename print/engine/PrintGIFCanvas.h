#pragma once

#include "print/engine/GraphicsPrintCanvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

// Writes one GIF file per page at 96 dpi into the settings' folder, each recorded as a generated file.
class TPrintGIFCanvas : public TGraphicsPrintCanvas {
public:
    ~TPrintGIFCanvas() override;

    void BeginDoc() override;
    void NewPage() override;
    void EndPage() override;
    void EndDoc() override;

    // The number the next GIF document of the process gets.
    static int32_t NextDocumentNumber();
    const QImage* Bitmap() const { return FBitmap.get(); }

private:
    void ResetPageBitmap();
    // A free name in the folder; a silent abort after the message when there is none.
    QString PageFileName();

    int32_t fFileCount = 0;
    int32_t fPageCount = 0;
    std::unique_ptr<QImage> FBitmap;
    QPainter fPainter;
};
