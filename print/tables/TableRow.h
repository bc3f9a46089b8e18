#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "print/engine/objects/PrintObject.h"

#include <QList>

#include <memory>
#include <vector>

class TPrintColumn;
class TPrintCurrObject;
class TPrintTable;
class TPrintTextObject;

enum TBool : uint8_t { tbNone, tbFALSE, tbTRUE };

// One row of a printable table: one entry per column position, nil where a spanning cell covers it.
class TTableRow : public TPrintObject {
public:
    TTableRow(TPrintTable* aTable, bool aSumable, bool aNoLpRow);
    ~TTableRow() override;

    TPrintLength Height() override;
    TPrintLength Width() override { return fAvailableWidth; }
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    // Lifts a cut made for the pages of the last render.
    void ClearAfterAction() override;
    void SetMaxHeight(TPrintLength aHeight) override;

    // Puts a cell into the next free position, spanning aCellCount positions; raises ERangeError when the
    // row has no position left for it.
    void AddPrintObject(TPrintObject* aObject, int32_t aCellCount);
    // The first cell registered under the column; nil when none.
    TPrintObject* GetPrintObject(TPrintColumn* aColumn) const;
    // The span recorded at the column's position; 0 beyond the row's positions.
    int32_t CellCount(TPrintColumn* aColumn) const;
    int32_t PositionCount() const { return int32_t(fDataList.size()); }
    TPrintObject* Cell(int32_t aPosition) const;
    int32_t Span(int32_t aPosition) const { return fListCellCount.value(aPosition); }
    TPrintObject* LastObject() const;
    // The last entry viewed as a text or an amount cell; nil when it is none.
    TPrintTextObject* LastText() const;
    TPrintCurrObject* LastCurr() const;
    int32_t AktIndeksKolumn() const { return fAktIndeksKolumn; }

    bool Sumable() const { return fSumable; }
    void SetSumable(bool value) { fSumable = value; }
    bool Underline() const { return fUnderline; }
    void SetUnderline(bool value) { fUnderline = value; }
    const QString& GroupString() const { return fGroupString; }
    void SetGroupString(const QString& value) { fGroupString = value; }
    bool NoLpRow() const { return fNoLpRow; }
    TBool Bold() const { return fBold; }
    void SetBold(TBool value);
    TBool Italic() const { return fItalic; }
    void SetItalic(TBool value);
    int32_t Size() const { return fSize; }
    void SetSize(int32_t value);
    Global::TNullBoolean StrongUnderline() const { return fStrongUnderline; }
    void SetStrongUnderline(Global::TNullBoolean value) { fStrongUnderline = value; }

private:
    void ApplyStyle(TPrintObject* aCell) const;

    int32_t fAktIndeksKolumn = 0;
    std::vector<std::unique_ptr<TPrintObject>> fDataList;
    QList<int32_t> fListCellCount;
    bool fSumable;
    bool fUnderline = false;
    QString fGroupString;
    bool fNoLpRow;
    TPrintTable* fTable;
    TBool fBold = tbNone;
    TBool fItalic = tbNone;
    int32_t fSize = 0;
    Global::TNullBoolean fStrongUnderline = Global::nbNull;
};
