#pragma once

#include "print/engine/PrintCanvas.h"

#include <QColor>
#include <QFont>
#include <QPen>

class QPainter;

// The output canvas a line report gives its print objects on the graphic devices: it draws in
// millimetres on the painter the device currently draws on, and fits every text to its measured width
// by moving characters and words by whole pixels.
class TPrintCanvas : public IPrintCanvas {
public:
    TPrintCanvas() = default;

    void ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle) override;
    // Leaves the ascent at the value of the font ZmienFont set.
    void ZmienSize(int32_t aSize) override;
    void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) override;
    void WYSWIGOn(bool) override {}
    void SetPenColor(int32_t aColor) override;
    void SetPenWidth(TPrintLength aWidth) override;
    void SetPenStyle(Qt::PenStyle aStyle) override;
    void Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    void RectangleBackRound(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    TPrintLength PenWidth() override { return fPenWidth; }
    void SetBrushColor(int32_t aColor) override;
    void SetBrushStyle(Qt::BrushStyle aStyle) override;
    TPrintLength PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli) override;
    TPrintLength AscentHeight() override { return fAscentHeight; }
    void PoczatekBloku(TPrintLength) override {}
    void KoniecBloku() override {}
    void BeginDoc() override {}
    void NewPage() override {}
    void EndPage() override {}
    void EndDoc() override {}
    void SetParams(TPrintParamList*) override {}
    void DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop, TPrintLength AWidth,
                    TPrintLength AHeight) override;
    void RoundRect(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void VerticalSpace(TPrintLength) override {}
    void AddPrintEdit(IPrintEdit*) override {}
    void PrintTextAngle(TPrintLength, TPrintLength, const QString&, TPrintLength) override {}

    // The painter of the page being drawn (not owned); its device's resolution gives the pixels per mm.
    void SetCanvas(QPainter* aCanvas);

private:
    int Px(TPrintLength aWartosc) const;
    void UstawPioro(int aSzerokosc);
    // Draws a piece of text with its top at y and answers its width in pixels.
    int Rysuj(const QString& aTekst, int x, int y);

    QPainter* fCanvas = nullptr;
    TPrintLength fPenWidth = Currency::FromRaw(2500);
    TPrintLength fAscentHeight;
    TPrintLength fPktNaMM;
    QFont fFont;
    QColor fKolorCzcionki = Qt::black;
    QPen fPen = QPen(Qt::black, 1);
    QBrush fBrush = QBrush(Qt::white, Qt::NoBrush);
};
