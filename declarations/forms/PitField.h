#pragma once

#include "declarations/forms/PitObject.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/objects/PrintMultiTextObject.h"

#include <memory>

// When above 0, the caption size of every field made afterwards.
extern int32_t WymuszonyRozmiarOpisu;

// The framed box of one form field.
class TPitField : public TPrintPitObject {
public:
    TPitField(TPrintLength aWidth, TPrintLength aHeight);

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override { return fHeight; }
    void Print(TPrintLength X, TPrintLength Y) override;

    bool BoldLine() const { return fBoldLine; }
    void SetBoldLine(bool value) { fBoldLine = value; }
    bool NoFrame() const { return fNoFrame; }
    void SetNoFrame(bool value) { fNoFrame = value; }
    bool TylkoLewy() const { return fTylkoLewy; }
    void SetTylkoLewy(bool value) { fTylkoLewy = value; }
    bool TylkoGora() const { return fTylkoGora; }
    void SetTylkoGora(bool value) { fTylkoGora = value; }
    bool TylkoPrawy() const { return fTylkoPrawy; }
    void SetTylkoPrawy(bool value) { fTylkoPrawy = value; }
    bool TylkoDol() const { return fTylkoDol; }
    void SetTylkoDol(bool value) { fTylkoDol = value; }

protected:
    TPrintLength fHeight;
    TPrintLength fWidth;
    bool fBoldLine = false;
    bool fNoFrame = false;
    bool fTylkoLewy = false;
    bool fTylkoGora = false;
    bool fTylkoPrawy = false;
    bool fTylkoDol = false;
};

// A field with its number and caption in the top left corner.
class TPitFieldData : public TPitField {
public:
    // The caption size of the field kinds.
    static constexpr int32_t RozmiarOpisu = 7;

    TPitFieldData(const QString& aNr, const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight,
                  int32_t aSize);
    TPitFieldData(const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight, int32_t aSize);
    ~TPitFieldData() override;

    const QString& Nr() const { return fNr; }
    TPrintHTML* PrintCaption() const { return fCaption.get(); }

    void AvailableWidth(TPrintLength aWidth) override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    // The frame only.
    void Print2(TPrintLength X, TPrintLength Y) { TPitField::Print(X, Y); }

protected:
    // Prints a text object of the value at the shifted point.
    void DrukujWartosc(TPrintObject* aValue, TPrintLength X, TPrintLength Y);
    // Lays a text object of the value out in aWidth, measured in its own font.
    void MeasureValue(TPrintTextObject* aValue, TPrintLength aWidth);
    // The height of "A" in the caption's font.
    TPrintLength WysokoscA();
    // The field in error messages: its number, or its caption in quotes.
    QString Nazwa() const;
    // Places an editor on the page being rendered and hands it to the output canvas.
    void PolozEdytor(IPrintEdit* aEdit, TPrintLength aLeft, TPrintLength aTop, TPrintLength aWidth,
                     TPrintLength aHeight);

    QString fNr;
    std::unique_ptr<TPrintHTML> fCaption;
    TPrintLength fNrWidth;
};

// A box holding only a centred text.
class TPitFieldOnlyText : public TPitField {
public:
    TPitFieldOnlyText(const QString& aCaption, TPrintLength aWidth, TPrintLength aHeight);
    ~TPitFieldOnlyText() override;

    TPrintHTML* PrintText() const { return fPrintOnlyText.get(); }
    void AvailableWidth(TPrintLength aWidth) override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;

private:
    std::unique_ptr<TPrintHTML> fPrintOnlyText;
};
