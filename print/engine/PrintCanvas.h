#pragma once

#include "print/engine/PrintTypes.h"

#include <QString>
#include <Qt>

#include <cstdint>

class IPrintEdit;
class QImage;
class TPrintParamList;

// The output canvas a print object draws on. Canvases belong to the print job that made them: a pointer
// to one neither keeps it alive nor frees it. Lengths are millimetres, X to the right and Y down from the
// top left corner of the printable area. The order of the operations is part of the contract.
class IPrintCanvas {
public:
    virtual ~IPrintCanvas() = default;

    // The settings' forced font name and size win over the arguments.
    virtual void ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle) = 0;
    virtual void ZmienSize(int32_t aSize) = 0;
    // aSzerokosc is the measured width a canvas in WYSIWYG mode fits the text to.
    virtual void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) = 0;
    virtual void WYSWIGOn(bool aOn) = 0;
    virtual void SetPenColor(int32_t aColor) = 0;
    virtual void SetPenWidth(TPrintLength aWidth) = 0;
    virtual void SetPenStyle(Qt::PenStyle aStyle) = 0;
    virtual void Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) = 0;
    virtual void RectangleBackRound(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight,
                                    TPrintLength aBottom) = 0;
    virtual void Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) = 0;
    virtual TPrintLength PenWidth() = 0;
    virtual void SetBrushColor(int32_t aColor) = 0;
    virtual void SetBrushStyle(Qt::BrushStyle aStyle) = 0;
    virtual TPrintLength PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli) = 0;
    virtual TPrintLength AscentHeight() = 0;
    virtual void PoczatekBloku(TPrintLength aStartY) = 0;
    virtual void KoniecBloku() = 0;
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDoc() = 0;
    virtual void SetParams(TPrintParamList* aParamList) = 0;
    virtual void DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop, TPrintLength AWidth,
                            TPrintLength AHeight) = 0;
    // A frame with rounded corners: aRight is its width and aBottom its height.
    virtual void RoundRect(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) = 0;
    virtual void VerticalSpace(TPrintLength aHeight) = 0;
    virtual void AddPrintEdit(IPrintEdit* aEdit) = 0;
    virtual void PrintTextAngle(TPrintLength X, TPrintLength Y, const QString& aText, TPrintLength aAngle) = 0;
};

// The measuring canvas print objects are laid out with; owned by its print job like the output canvas.
class IBuforCanvas {
public:
    virtual ~IBuforCanvas() = default;

    virtual void ParamTekstu(const QString& aText, TPrintLength& aSzerokosc, TPrintLength& aWysokosc,
                             TPrintLength& aAscentHeight) = 0;
    virtual TPrintLength TextWidth(const QString& aText) = 0;
    virtual TPrintLength TextHeight(const QString& aTekst) = 0;
    virtual void ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle) = 0;
    virtual void ZmienSize(int32_t aSize) = 0;
    // Any measure the canvas does not know gives 0.
    virtual TPrintLength PodajParametr(TCanvasParametr aParametr) = 0;
    // Text mode snaps down to whole characters; graphics leaves the value alone.
    virtual TPrintLength ToZiarno(TPrintLength aValue) = 0;
    virtual void PoczatekBloku() = 0;
    virtual void KoniecBloku() = 0;
    // Graphics canvases read the chosen printer's page geometry into the settings here.
    virtual void SetParams(TPrintParamList* aParamList) = 0;
};
