#pragma once

#include "print/engine/objects/PrintObject.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/PrintParamPredef.h"

#include <QString>

#include <cstdint>
#include <memory>

// A length in tenths of a millimetre (7.5 mm is MmD(75)).
constexpr TPrintLength MmD(int64_t aTenths) { return Currency::FromRaw(aTenths * 1000); }

// The form printout's parameters the form objects read.
namespace PitParam {
constexpr int32_t DrukujCieniowane = 8;
constexpr int32_t NieDrukujZer = 10;
constexpr int32_t TylkoDane = 11;
// The yes/no value of parameter aNumber; false when the list or the parameter is missing.
bool Bool(TPrintParamList* aParamList, int32_t aNumber);
} // namespace PitParam

enum TAreaShape : uint8_t {
    asTopWithOutRect,
    asBottomWithOutRect,
    asTop,
    asTopAndBottom,
    asNone,
    asBottom,
    asWithOutRectAndLine,
    asColor,
    asColorWithFrame,
    asTopAndBottomAndFrame,
};

// The base of every declaration-form object: the data-only mode and the page shifts of parameter 11, and
// the shading of parameter 8.
class TPrintPitObject : public TPrintObject {
public:
    TPrintPitObject();

    void SetParams(TPrintParamList* aParamList) override;

    // The shift of the page being rendered; pages outside 1 to 10 have none.
    TPrintLength PrzesuniecieStronyX() const;
    TPrintLength PrzesuniecieStronyY() const;
    void UstawPrzesuniecie(const TPrzesuniecie& aPrzesuniecie) { fPrzesuniecie = aPrzesuniecie; }
    void WyczyscPrzesuniecie() { fPrzesuniecie = TPrzesuniecie{}; }

    bool TylkoDane() const { return fTylkoDane; }
    bool Cieniowane() const { return fCieniowane; }
    void SetCieniowane(bool value) { fCieniowane = value; }
    TPrintLength SpaceTextX() const { return fSpaceTextX; }
    void SetSpaceTextX(TPrintLength value) { fSpaceTextX = value; }
    TPrintLength SpaceTextY() const { return fSpaceTextY; }
    void SetSpaceTextY(TPrintLength value) { fSpaceTextY = value; }

protected:
    // The printout is in the preview's on-screen edit state.
    bool EditState() const;
    // Selects a font on both canvases, in black.
    void UstawFont(const QString& aName, int32_t aSize, TFontStyles aStyle);

    bool fTylkoDane = false;
    TPrzesuniecie fPrzesuniecie{};
    bool fCieniowane = false;
    TPrintLength fSpaceTextX;
    TPrintLength fSpaceTextY;

private:
    TPrintLength Przesuniecie(int aKolumna) const;
};

// One row of fields, owning them; printed edge to edge from its indent.
class TPitLine : public TPrintObjectList {
public:
    explicit TPitLine(TPrintLength aHeight);

    TPrintLength Height() const { return fHeight; }
    void SetHeight(TPrintLength value) { fHeight = value; }
    TPrintLength Przesuniecie() const { return fPrzesuniecie; }
    void SetPrzesuniecie(TPrintLength value) { fPrzesuniecie = value; }
    void Print(TPrintLength X, TPrintLength Y);

private:
    TPrintLength fHeight;
    TPrintLength fPrzesuniecie;
};

// The one-millimetre gap after an area with a bottom rule.
class TPitAreaSpace : public TPrintObject {
public:
    TPrintLength Height() override { return Currency(1); }
};

// A framed area of a form with an optional letter and title, holding rows of fields.
class TPitArea : public TPrintPitObject {
public:
    TPitArea(TAreaShape aAreaShape, TPrintLength aHeight, TPrintLength aWidth, int32_t aBrushColor);
    TPitArea(const QString& aLetter, TPrintLength aHeight, TPrintLength aWidth, const QString& aAreaCaption,
             TAreaShape aAreaShape, int32_t aBrushColor, int32_t aFontSize);
    ~TPitArea() override;

    void AddLine(TPrintLength aHeight);
    TPitLine* LastLine() const;
    int LineCount() const { return int(fLineList.size()); }
    TPitLine* Line(int aIndex) const { return fLineList.at(size_t(aIndex)).get(); }
    TPrintTextObject* AreaCaption() const { return fAreaCaption.get(); }
    TAreaShape AreaShape() const { return fAreaShape; }
    void SetAreaShape(TAreaShape value) { fAreaShape = value; }

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetPageNo(int32_t aPageNo, int32_t aColumnNo) override;
    void SetParams(TPrintParamList* aParamList) override;

private:
    void RysujKsztalt(TPrintLength L, TPrintLength T, TPrintLength R, TPrintLength B);
    bool MaLinieDolna() const;

    std::vector<std::unique_ptr<TPitLine>> fLineList;
    TPrintLength fHeight;
    TPrintLength fWidth;
    std::unique_ptr<TPrintTextObject> fAreaCaption;
    QString fLetter;
    TPrintLength fLetterWidth;
    TAreaShape fAreaShape;
    int32_t fBrushColor;
};
