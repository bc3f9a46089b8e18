#pragma once

#include "print/engine/objects/PrintObject.h"

#include <QHash>

#include <memory>

// A cell of several lines printed one under the other: amounts and empty lines. A linked total cell of the
// column grows with every amount added.
class TPrintManyLines : public TPrintObject {
public:
    explicit TPrintManyLines(int32_t aSize);

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    TPrintLength AbsoluteWidth() override;
    // A cell with copies of the lines, not linked to any total.
    TPrintObject* GetCopy() override;

    // An amount line; the linked total grows at the same line number.
    void AddCurr(Currency aValue);
    // A blank line; the total gets one too when it has fewer lines.
    void AddEmpty();
    // Adds every amount line to the linked total (all into its first line with SumujNieRozbijaj).
    void AddTotalSum();

    TPrintObjectList* ListObject() const { return fListObject.get(); }
    int32_t LineCount() const { return fListObject->Count(); }
    // The amount of line i, or nothing for a blank line.
    bool LineValue(int32_t i, Currency& aValue) const;
    int32_t Size() const { return fSize; }
    void SetSize(int32_t aSize);
    TPrintManyLines* TotalSum() const { return fTotalSum; }
    void SetTotalSum(TPrintManyLines* value) { fTotalSum = value; }
    bool IsAnyValue() const { return fIsAnyValue; }
    bool SumujNieRozbijaj() const { return fSumujNieRozbijaj; }
    void SetSumujNieRozbijaj(bool value) { fSumujNieRozbijaj = value; }
    // A total's lines are added wider than the range of amounts, so only what prints is judged: EOverflow
    // naming the column when a line is beyond the range.
    void SprawdzSumy(const QString& aKolumna) const;

private:
    // Line i grows by the amount, or a new amount line is appended when there is no line i.
    void AddToLine(int32_t i, Currency aValue);

    std::unique_ptr<TPrintObjectList> fListObject;
    int32_t fSize;
    TPrintManyLines* fTotalSum = nullptr;
    bool fIsAnyValue = false;
    bool fSumujNieRozbijaj = false;
    // The lines that grew, in ten-thousandths; such a line shows its sum while that is an amount.
    QHash<int32_t, __int128> fSumyLinii;
};
