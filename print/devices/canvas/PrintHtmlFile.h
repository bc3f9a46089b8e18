#pragma once

#include "platform/rtl/WholeFile.h"
#include "print/engine/PrintCanvas.h"

#include <memory>

// The printout as one HTML file: every page a block of the class "strona", every text and line an
// absolutely placed element in pixels at 96 dpi. The file is Windows-1250 with CR LF line ends.
class TPrintHtmlFile : public IPrintCanvas {
public:
    TPrintHtmlFile() = default;

    void ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle) override;
    void ZmienSize(int32_t aSize) override { fSize = aSize; }
    void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) override;
    void WYSWIGOn(bool) override {}
    void SetPenColor(int32_t) override {}
    void SetPenWidth(TPrintLength aWidth) override;
    void SetPenStyle(Qt::PenStyle) override {}
    void Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    void RectangleBackRound(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    TPrintLength PenWidth() override;
    void SetBrushColor(int32_t aColor) override { fBrushColor = aColor; }
    void SetBrushStyle(Qt::BrushStyle) override {}
    TPrintLength PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli) override;
    TPrintLength AscentHeight() override { return TPrintLength(); }
    void PoczatekBloku(TPrintLength) override {}
    void KoniecBloku() override {}
    void BeginDoc() override;
    void NewPage() override;
    void EndPage() override;
    void EndDoc() override;
    void SetParams(TPrintParamList* aParamList) override { fPrintParamList = aParamList; }
    void DrawBitmap(const QImage&, TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void RoundRect(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void VerticalSpace(TPrintLength) override {}
    void AddPrintEdit(IPrintEdit*) override {}
    void PrintTextAngle(TPrintLength, TPrintLength, const QString&, TPrintLength) override {}

    // A print length as whole pixels, halves to even.
    int32_t ToPkt(TPrintLength aWartosc) const;
    // The length as a whole percentage of the client page's width or height.
    int32_t ToPercentWidth(TPrintLength aWartosc) const;
    int32_t ToPercentHeight(TPrintLength aWartosc) const;
    // The pen width in millimetres with "." as the decimal separator, whatever the locale.
    QString PenWidthString() const { return fPenWidth.ToDecimalText(); }
    int32_t FileCount() const { return fFileCount; }
    // The text as HTML: &, <, > and " escaped, every space a non-breaking one.
    static QString Tekst(const QString& aText);

private:
    void ZapiszLinie(const QString& aLinia);
    QString Kolor() const;

    std::unique_ptr<TWholeFile> fTxtFile;
    double fDPI = 96;
    QString fFontName;
    int32_t fSize = 8;
    int32_t fColor = 0;
    int32_t fBrushColor = 0;
    TFontStyles fStyle = 0;
    TPrintLength fPenWidth = TPrintLength(1);
    TPrintParamList* fPrintParamList = nullptr;
    int32_t fFileCount = 0;
    int32_t fCurrentPage = 0;
    int32_t fKorektaPena = 1;
};
