#pragma once

#include "print/engine/objects/PrintObject.h"

#include <memory>
#include <vector>

// What a row container placed on one page.
class TDataOfPage : public TObject {
public:
    int32_t PageNo = 0;
    int32_t FirstRow = 0;
    int32_t LastRow = -1;
    bool FirstPage = false;
    bool LastPage = false;
    TPrintLength FooterHeight;
    TPrintLength TitleHeight;
    TPrintLength AdditionalHeight;
    TPrintLength RowHeight;
    std::unique_ptr<TObject> TagObject;

    TPrintLength Height() const { return FooterHeight + TitleHeight + AdditionalHeight + RowHeight; }
};

// A print object made of rows that it shares over pages itself, keeping one record per page. Tables
// and grids derive from it.
class TPrintRows : public TPrintObject {
public:
    TPrintRows();
    ~TPrintRows() override;

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    TPrintLength Width() override { return fAvailableWidth; }
    TPrintLength AbsoluteHeight() override;
    void ClearAfterAction() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    bool CanDivideOnPage() override { return true; }
    bool ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight) override;
    void SetParams(TPrintParamList* aParamList) override;
    void SetMaxHeight(TPrintLength) override {}

    virtual TPrintLength GetRowSpacing(int32_t aRowOnPage, TPrintObject* aRow);
    virtual TPrintLength GetFooterHeight();
    virtual TPrintLength GetLastFooterHeight();
    virtual TPrintLength GetFirstTitleHeight();
    virtual TPrintLength GetTitleHeight();
    virtual TPrintLength GetAdditionalHeight();
    virtual void ClearData();

    // The container owns its rows.
    void AddRow(TPrintObject* aWiersz) { fRowList->Add(aWiersz); }
    int32_t RowCount() const { return fRowList->Count(); }
    TPrintObject* LastRow() const { return fRowList->LastObject(); }
    TPrintObjectList* RowList() const { return fRowList.get(); }
    int32_t PageCount() const { return int32_t(fPageList.size()); }
    // The first record of the page; nil when there is none.
    TDataOfPage* GetDataOfPage(int32_t aPageNo) const;
    bool LastRowOnPage() const;

protected:
    std::vector<std::unique_ptr<TDataOfPage>> fPageList;
    int32_t fSharedRowsIndex = 0;
    std::unique_ptr<TPrintObjectList> fRowList;
};
