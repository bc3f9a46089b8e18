#pragma once

#include "print/engine/PrintCanvas.h"

#include <QBrush>
#include <QFont>
#include <QPen>

class QPainter;

// The output canvas that draws millimetres on any painter, fitting every text to the width the
// measuring canvas gave it. Pen, brush and font live here and are applied before each drawing, so the
// painter may be (re)started between pages.
class TGraphicsPrintCanvas : public IPrintCanvas {
public:
    TGraphicsPrintCanvas();

    // The surface and its resolution; the settings' print and font scales apply outside the edit state.
    void SetCanvas(QPainter* aCanvas, int32_t aDpi);

    void ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle) override;
    void ZmienSize(int32_t aSize) override;
    void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) override;
    void WYSWIGOn(bool aOn) override { fWysfigOn = aOn; }
    void SetPenColor(int32_t aColor) override;
    void SetPenWidth(TPrintLength aWidth) override;
    void SetPenStyle(Qt::PenStyle aStyle) override { fPen.setStyle(aStyle); }
    void Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    void RectangleBackRound(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight,
                            TPrintLength aBottom) override;
    void Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    TPrintLength PenWidth() override { return fPenWidth; }
    void SetBrushColor(int32_t aColor) override;
    void SetBrushStyle(Qt::BrushStyle aStyle) override { fBrush.setStyle(aStyle); }
    TPrintLength PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli) override
    {
        return aSzerokoscZnakuTabeli / Currency(2);
    }
    TPrintLength AscentHeight() override { return fAscentHeight; }
    void PoczatekBloku(TPrintLength) override {}
    void KoniecBloku() override {}
    void BeginDoc() override { fPixelsPerInch = 0; }
    void NewPage() override {}
    void EndPage() override {}
    void EndDoc() override {}
    void SetParams(TPrintParamList* aParamList) override { fPrintParamList = aParamList; }
    void DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop, TPrintLength AWidth,
                    TPrintLength AHeight) override;
    void RoundRect(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    void VerticalSpace(TPrintLength) override {}
    void AddPrintEdit(IPrintEdit*) override {}
    void PrintTextAngle(TPrintLength, TPrintLength, const QString&, TPrintLength) override {}

    TPrintLength PktNaMM() const { return fPktNaMM; }
    int32_t FontDpi() const { return fFontDpi; }

protected:
    int ToPixels(TPrintLength aLength) const;
    QPainter* Surface() const { return fCanvas; }

    QPainter* fCanvas = nullptr;
    TPrintLength fPenWidth = Currency::FromRaw(1200);
    int32_t fKorektaPena = 0;
    TPrintLength fAscentHeight;
    TPrintLength fKorektaPDF;
    TPrintLength fPktNaMM;
    int32_t fPixelsPerInch = 0;
    bool fWysfigOn = true;
    TPrintParamList* fPrintParamList = nullptr;

private:
    void ApplyPenWidth();
    // After a line or rectangle the surface draws with a one-pixel pen again.
    void ResetSurfacePen();
    void ApplyFont();
    void ReadFontMetrics();
    void DrawText(int x, int y, const QString& text);
    int Advance(const QString& text) const;

    QPen fPen;
    QBrush fBrush;
    QFont fFont;
    QColor fFontColor;
    int32_t fFontDpi = 96;
    int32_t fSize = 8;
};
