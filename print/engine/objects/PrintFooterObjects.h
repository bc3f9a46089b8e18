#pragma once

#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/objects/PrintValueObjects.h"

#include <memory>

// The moving page footer: a left text and "Strona n z m" of the page's section at the right, with a
// rule (or the page frame on framed graphics output).
class TPrintMoveFooter : public TPrintObject {
public:
    explicit TPrintMoveFooter(const QString& aLeftText);
    ~TPrintMoveFooter() override;

    const QString& LeftText() const { return fLeftText; }
    void SetLeftText(const QString& aText);

    void AvailableWidth(TPrintLength aWidth) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;
    TPrintLength Width() override { return fAvailableWidth; }
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;

    // "Strona n z m" for the current page and column.
    QString PageText() const;

private:
    bool Framed() const;
    void SetFooterFont();

    QString fLeftText;
    std::unique_ptr<TPrintTextObject> fLeftObj;
    TPrintLength fLineHeight;
    TPrintLength fPrzesuniecieTab;
    int32_t fSize = 6;
};

// A row of dots as wide as the object.
class TPrintDotLine : public TPrintTextObject {
public:
    explicit TPrintDotLine(int32_t aSize);
    void AvailableWidth(TPrintLength aWidth) override;
};

// A text followed by dots up to the right edge of its last line.
class TPrintTextDot : public TPrintTextObject {
public:
    TPrintTextDot(const QString& aText, int32_t aSize, bool aBold);
    void Print(TPrintLength X, TPrintLength Y) override;
};

// A signature field: room for the signature, the upper text, a dotted line and the lower text, centred.
class TPrintTextDotText : public TPrintObject {
public:
    TPrintTextDotText(const QString& aUpperText, const QString& aLowerText, TPrintLength aWidth);
    ~TPrintTextDotText() override;

    TPrintTextObject* TextUp() const { return fTextUp.get(); }
    TPrintTextObject* TextDown() const { return fTextDown.get(); }
    bool SpaceBetweenDots() const { return fSpaceBetweenDots; }
    void SetSpaceBetweenDots(bool value);

    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;
    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Width() override { return fGivedWidth; }
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    std::unique_ptr<TPrintTextObject> fTextUp;
    std::unique_ptr<TPrintTextObject> fTextDown;
    TPrintLength fGivedWidth;
    TPrintLength fDotHeight;
    TPrintLength fSignatureHeight;
    bool fSpaceBetweenDots = true;
    QString fSpace = QStringLiteral(" ");
};

// A numbered point of an agreement: the number, then the text as a hanging indent.
class TPrintPointAgreement : public TPrintMultiTextObject {
public:
    TPrintPointAgreement(int32_t aNumber, const QString& aText, int32_t aSize, bool aBold);
    ~TPrintPointAgreement() override;

    TPrintTextObject* TextNo() const { return fTextNo.get(); }

    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;
    void AvailableWidth(TPrintLength aWidth) override;
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    std::unique_ptr<TPrintTextObject> fTextNo;
    TPrintLength fSpaceWidth;
};

// "ORYGINAŁ" on the first copy, "KOPIA" on the others; shown only when the printout marks copies.
class TPrintOryginalKopia : public TPrintTextObject {
public:
    TPrintOryginalKopia(int32_t aSize, bool aBold);
    bool GetVisible() override;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// The barcode symbologies the barcode object draws.
enum TBarcodeType : uint8_t { bcCode39, bcCode128, bcCode93, bcCode2of5Interleaved, bcCodabar, bcEAN8, bcEAN13, bcUPCA, bcEAN128, bcMSI, bcPostNet };

enum TBarcodeTextPosition : uint8_t { stpTopLeft, stpTopCenter, stpTopRight, stpBottomLeft, stpBottomCenter, stpBottomRight };

// A one-dimensional barcode drawn once into its picture at the first SetCanvas; as wide as its bars.
class TPrintObjectBarcode : public TPrintBmpObject {
public:
    explicit TPrintObjectBarcode(const QString& aText);

    const QString& Text() const { return fText; }
    void SetText(const QString& value) { fText = value; }
    TBarcodeType Typ() const { return FTyp; }
    void SetTyp(TBarcodeType value) { FTyp = value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double value) { FRatio = value; }
    int32_t Modul() const { return FModul; }
    void SetModul(int32_t value) { FModul = value; }
    bool ShowText() const { return FShowText; }
    void SetShowText(bool value) { FShowText = value; }
    TBarcodeTextPosition ShowTextPosition() const { return FShowTextPosition; }
    void SetShowTextPosition(TBarcodeTextPosition value) { FShowTextPosition = value; }

    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;

private:
    void DrawBarcode();

    QString fText;
    TBarcodeType FTyp = bcCode39;
    double FRatio = 3.0;
    int32_t FModul = 1;
    bool FShowText = true;
    TBarcodeTextPosition FShowTextPosition = stpBottomLeft;
    bool fNarysowano = false;
};
