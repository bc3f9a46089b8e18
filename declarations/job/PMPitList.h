#pragma once

#include "print/engine/PrintManager.h"

#include <QStringList>

class TPitList;
class TPrintParamBool;
class TPrintTable;

// Two columns of texts side by side: item names on the left, item amounts on the right.
class TTwoColPrintObject : public TPrintObject {
public:
    TTwoColPrintObject(const QString& AStr1, const QString& AStr2, int32_t aSize, TPrintAlign aAlign1,
                       TPrintAlign aAlign2);
    TTwoColPrintObject(const QStringList& AStrList1, const QStringList& AStrList2, int32_t aSize, TPrintAlign aAlign1,
                       TPrintAlign aAlign2);

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    TPrintLength Width() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    TPrintLength AbsoluteWidth() override;

    TPrintObjectList PrintObjectList1;
    TPrintObjectList PrintObjectList2;

private:
    int32_t fSize;
    TPrintAlign fAlign1;
    TPrintAlign fAlign2;
    TPrintLength fLeftWidth;
};

// The printout of a form's formulas: one table row per amount that may have a formula.
class TPMPitList : public TPrintManager {
    Q_OBJECT
public:
    static constexpr int32_t ParamDrukujBezWzorow = 10000;

    TPMPitList(QObject* aOwner, const QString& aFileName, TPitList* aPitList, const QString& aTitle, int32_t aPrintId);

    void DefinePrint() override;
    void DefineKits() override;
    bool PrepareData() override;

    TPrintTable* PrintTable() const { return fPrintTable; }

private:
    // Adds a kit with its column order, landscape and every row underlined.
    void DodajZestaw(int32_t aId, const QString& aName, const QString& aColumnOrder);

    TPrintTable* fPrintTable = nullptr;
    TPitList* fPitList;
    TPrintParamBool* fPrintEmptyFormula = nullptr;
};
