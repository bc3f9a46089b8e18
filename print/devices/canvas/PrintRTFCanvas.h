#pragma once

#include "print/engine/GraphicsBuforCanvas.h"

#include <memory>

class TRtfWriter;

// The RTF side of the canvas contract: it measures like the graphics measuring canvas and forwards
// texts, rectangles and bitmaps, in millimetres of the page, to an RTF document; lines do not reach it.
class TPrintRTFCustomCanvas : public TGraphicsBuforCanvas, public IPrintCanvas {
public:
    explicit TPrintRTFCustomCanvas(TPrintManager* aOwner) : TGraphicsBuforCanvas(aOwner) {}

    // The printout's forced font name and size (this scaled by size / 10) go to the document.
    void ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle) override;
    using TGraphicsBuforCanvas::ZmienFont;
    void ZmienSize(int32_t aSize) override;
    void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) override;
    void WYSWIGOn(bool aOn) override { fwyswigOn = aOn; }
    void SetPenColor(int32_t) override {}
    void SetPenWidth(TPrintLength) override {}
    void SetPenStyle(Qt::PenStyle) override {}
    void Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    void RectangleBackRound(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void Line(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    TPrintLength PenWidth() override { return TPrintLength(1); }
    void SetBrushColor(int32_t) override {}
    void SetBrushStyle(Qt::BrushStyle) override {}
    TPrintLength PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli) override;
    TPrintLength AscentHeight() override { return fLiniaBazowa; }
    void PoczatekBloku(TPrintLength) override {}
    using TGraphicsBuforCanvas::PoczatekBloku;
    void KoniecBloku() override {}
    void BeginDoc() override { fPages = 0; }
    // Every page after the first starts on a new page of the document.
    void NewPage() override;
    void EndPage() override { ++fPages; }
    void EndDoc() override {}
    void SetParams(TPrintParamList* aParamList) override { TGraphicsBuforCanvas::SetParams(aParamList); }
    void DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop, TPrintLength AWidth,
                    TPrintLength AHeight) override;
    void RoundRect(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void VerticalSpace(TPrintLength) override {}
    void AddPrintEdit(IPrintEdit*) override {}
    void PrintTextAngle(TPrintLength, TPrintLength, const QString&, TPrintLength) override {}

    int32_t Pages() const { return fPages; }

protected:
    bool fwyswigOn = false;
    int32_t fPages = 0;
    TRtfWriter* fExportToRTF = nullptr;
};

// Owns a document per printout: the numbered ".rtf" file is named when the document begins and written
// when it ends.
class TPrintRTFCanvas : public TPrintRTFCustomCanvas {
public:
    explicit TPrintRTFCanvas(TPrintManager* aOwner);
    ~TPrintRTFCanvas() override;

    void BeginDoc() override;
    void EndDoc() override;

    int32_t FileCount() const { return fFileCount; }

private:
    int32_t fFileCount = 0;
    QString fPlik;
    std::unique_ptr<TRtfWriter> fDokument;
};

// Draws into a document its owner (the line-report printer) supplies before each page.
class TPrintRTFCanvasOld : public TPrintRTFCustomCanvas {
public:
    using TPrintRTFCustomCanvas::TPrintRTFCustomCanvas;

    void SetExportRTF(TRtfWriter* aExportToRTF) { fExportToRTF = aExportToRTF; }
    // The owner starts its own pages.
    void NewPage() override {}
};
