#pragma once

#include "print/devices/pdf/PdfTextMeasure.h"
#include "print/engine/GraphicsBuforCanvas.h"

#include <memory>

class TExportToPdf;

// The PDF side of the canvas contract: it measures texts as the writer draws them, with the metrics of the
// face the writer's font gets, and turns every drawing call into a call of the PDF writer, millimetres into
// points. Pens and rotated text do not reach the PDF.
class TPrintCustomPDFCanvas : public TGraphicsBuforCanvas, public IPrintCanvas {
public:
    explicit TPrintCustomPDFCanvas(TPrintManager* aOwner);

    int32_t GetDpi() override { return 96; }

    // The printout's forced font name and size (this scaled by size / 10) go to the writer.
    void ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle) override;
    // Measures in the face of the font the writer gets for these.
    void ZmienFont(const QString& aNazwa, int32_t aSize, TFontStyles aStyle) override;
    void ZmienSize(int32_t aSize) override;
    TPrintLength TextWidth(const QString& aText) override;
    TPrintLength TextHeight(const QString& aTekst) override;
    void TextOut(TPrintLength X, TPrintLength Y, TPrintLength aSzerokosc, const QString& aText) override;
    void WYSWIGOn(bool aOn) override { fwyswigOn = aOn; }
    void SetPenColor(int32_t) override {}
    void SetPenWidth(TPrintLength) override {}
    void SetPenStyle(Qt::PenStyle) override {}
    void Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    void RectangleBackRound(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom) override;
    TPrintLength PenWidth() override { return TPrintLength(1); }
    void SetBrushColor(int32_t) override {}
    void SetBrushStyle(Qt::BrushStyle) override {}
    TPrintLength PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli) override;
    TPrintLength AscentHeight() override { return fLiniaBazowa; }
    void PoczatekBloku(TPrintLength) override {}
    using TGraphicsBuforCanvas::PoczatekBloku;
    void KoniecBloku() override {}
    void BeginDoc() override {}
    void NewPage() override {}
    void EndPage() override {}
    void EndDoc() override {}
    void SetParams(TPrintParamList* aParamList) override;
    void DrawBitmap(const QImage& ABitmap, TPrintLength ALeft, TPrintLength ATop, TPrintLength AWidth,
                    TPrintLength AHeight) override;
    void RoundRect(TPrintLength, TPrintLength, TPrintLength, TPrintLength) override {}
    void VerticalSpace(TPrintLength) override {}
    void AddPrintEdit(IPrintEdit*) override {}
    void PrintTextAngle(TPrintLength, TPrintLength, const QString&, TPrintLength) override {}

    // A length in whole points, halves to even.
    static double Punkty(TPrintLength aWartosc);

protected:
    bool fwyswigOn = false;
    TExportToPdf* fExportToPDF = nullptr;

private:
    // The name and size the writer gets for a font: the printout's forced ones where it has them.
    void FontPisarza(const QString& aNazwa, int32_t aSize, QString& aNazwaPisarza, int32_t& aRozmiarPisarza) const;
    // The base line, the PDF's descent correction and the average character of the measured font.
    void UstawMetryke();

    TPdfTextMeasure fMiara;
};

// Owns its writer: names and creates the numbered file when the document begins and completes it at
// the end.
class TPrintPDFCanvas : public TPrintCustomPDFCanvas {
public:
    explicit TPrintPDFCanvas(TPrintManager* aOwner);
    ~TPrintPDFCanvas() override;

    void BeginDoc() override;
    void NewPage() override;
    void EndPage() override;
    void EndDoc() override;

    int32_t FileCount() const { return fFileCount; }

private:
    int32_t fFileCount = 0;
    std::unique_ptr<TExportToPdf> fWriter;
};

// Draws into a writer its owner (the multi-output printer) starts, pages and ends.
class TPrintPDFCanvasOld : public TPrintCustomPDFCanvas {
public:
    using TPrintCustomPDFCanvas::TPrintCustomPDFCanvas;

    void SetExportPDF(TExportToPdf* aExportToPDF) { fExportToPDF = aExportToPDF; }
};
