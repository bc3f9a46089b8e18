#pragma once

#include "print/engine/PrintRows.h"

#include <QList>

#include <array>
#include <memory>
#include <vector>

class TPrintTable;
class TPrintCurrColumn;

// The sums of one amount column on one page, line by line for multi-line cells: page sum, carried over,
// total, balance. They are added in ten-thousandths wider than the range of amounts, so that only a sum that
// is printed is judged.
class TColumnSum : public TObject {
public:
    enum TKind { ksPage, ksCarried, ksTotal, ksBalance };

    explicit TColumnSum(TPrintCurrColumn* aColumn) : Kolumna(aColumn), Kwoty(1) {}
    __int128& At(int32_t aLine, TKind aKind);
    __int128 Wide(int32_t aLine, TKind aKind) const;
    // The sum as an amount; EOverflow naming the column when it is beyond the range of amounts.
    Currency Value(int32_t aLine, TKind aKind) const;
    int32_t MaxLines() const { return int32_t(Kwoty.size()) - 1; }

    TPrintCurrColumn* Kolumna;
    QList<std::array<__int128, 4>> Kwoty;
};

// The sums of one page, one per summable amount column in column-list order; kept in the page record.
class TPageSum : public TObject {
public:
    TColumnSum* GetForColumn(TPrintCurrColumn* aColumn) const;
    std::vector<std::unique_ptr<TColumnSum>> fListaSum;
};

// What a table's summation object offers the table: the mode, the caption size and the room its lines take.
class TPrintTableSummationCust : public TPrintObject {
public:
    void AvailableWidth(TPrintLength aWidth) override;
    // Every summation object can be copied for the group tables of its table.
    TPrintObject* GetCopy() override = 0;

    virtual void LiczSumyStrony(TDataOfPage* aPage) = 0;
    virtual void SetSummation(TSumType aSummation) { fSummation = aSummation; }
    virtual void SetSize(int32_t aSize) { fSize = aSize; }
    // Room reserved in addition on the page of the table's last row.
    virtual TPrintLength WysokoscOstatniejStrony() { return TPrintLength(); }
    virtual QString GetSummationName() const = 0;
    virtual TPrintLength HeightLiniiSumowania();
    // Room reserved at the foot of every page.
    virtual TPrintLength HeightNormalPage() { return TPrintLength(); }
    virtual bool IsSummation() const { return fSummation != stNone && fSaKolumnyDoSumowania; }

    TSumType Summation() const { return fSummation; }
    bool SaKolumnyDoSumowania() const { return fSaKolumnyDoSumowania; }
    int32_t Size() const { return fSize; }
    TPrintTable* PrintTable() const { return fPrintTable; }
    void SetPrintTable(TPrintTable* value) { fPrintTable = value; }

protected:
    explicit TPrintTableSummationCust(TPrintTable* aPrintTable) : fPrintTable(aPrintTable) {}

    bool fSaKolumnyDoSumowania = false;
    int32_t fSize = 8;
    TPrintTable* fPrintTable;
    TPrintLength fWidthZnakuTabeli;
    TPrintLength fHeightZnakuTabeli;
    TSumType fSummation = stNone;
};

// The sum lines of a table in a framed box under its rows: "Razem" on the last page, or on every page the
// page sum, the amount carried over, the running total and, for balancing pairs, the balance.
class TPrintTableSummation : public TPrintTableSummationCust {
public:
    explicit TPrintTableSummation(TPrintTable* aPrintTable);

    void AvailableWidth(TPrintLength aWidth) override;
    void ClearAfterAction() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;
    // A new summation object without a table; the receiving table completes it.
    TPrintObject* GetCopy() override;
    void LiczSumyStrony(TDataOfPage* aPage) override;
    void SetSummation(TSumType aSummation) override;
    void SetSize(int32_t aSize) override;
    TPrintLength WysokoscOstatniejStrony() override;
    QString GetSummationName() const override;
    // At least the height of a caption, so that the lines keep their room without any column total.
    TPrintLength HeightLiniiSumowania() override;
    TPrintLength HeightNormalPage() override;

    TPrintObjectList* Captions() const { return fListaNapisowPodsumowan.get(); }

private:
    // The sums a page prints, and the totals of the last page, must be amounts: EOverflow naming the column,
    // before anything is printed.
    void SprawdzSumyStrony(const TPageSum& aPageSum) const;
    void SprawdzSumyKolumn() const;

    TPrintLength GapOffset() const;

    TPrintLength fFreeSpaceBeforeSummation;
    TPageSum* fSumaPoprzedniejStrony = nullptr;
    int32_t fKolumnaStrDlaPodsumowania = 0;
    int32_t fKolumnaDlaPodsumowania = 0;
    int32_t fKolumnaDlaNapisowPodsumowania = -1;
    std::unique_ptr<TPrintObjectList> fListaNapisowPodsumowan;
};
