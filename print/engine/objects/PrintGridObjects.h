/*
 * Arranges print objects in columns: as a single row, as many rows shared over pages, or as frames
 * laid over columns and rows. Column definitions and cell contents are added by separate calls and
 * meet by position, so the first object added goes with the first column. The single-row grid
 * gives its row a plain pointer to its column list and takes its height, width and flags from that
 * row. Ownership differs between the types, so check who frees an object before adding it to one
 * of them.
 */
#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "print/engine/PrintRows.h"

#include <memory>

// How a column or row of a grid gets its size.
enum TPrintGridType : uint8_t {
    pgtWidthAbsolute,
    pgtPercent,
    pgtWidthMaxListAbsolute,
    pgtMM,
    pgtHeightAbsolute,
    pgtHeightMaxInRow,
    pgtMMLine,
};

// One column of a row grid.
class TPrintGridColumn : public TObject {
public:
    // Returns fFullWidth, not fWidth; a change to fWidth alone is not seen by callers of this
    // method.
    TPrintLength Width() const { return fFullWidth; }

    TPrintLength fFullWidth;
    TPrintGridType fPrintGridType = pgtMM;
    // Both pointers are plain ones and the class declares no destructor, so the column frees
    // neither the object nor the list. Whoever passes them in must keep them alive while the
    // column is in use.
    TPrintObject* fPrintObject = nullptr;
    TPrintObjectList* fPrintList = nullptr;
    int32_t fPercent = 0;
    TPrintLength fWidth;
    int32_t fLineCount = 0;
};

class TPrintGridColumnList : public Global::TlistObject {
public:
    // The cast is unchecked, so nothing but TPrintGridColumn may be put in this list.
    TPrintGridColumn* Column(int index) const { return static_cast<TPrintGridColumn*>(Items(index)); }
};

// One row of cells side by side; owns its cells, shares the grid's columns.
class TPrintGridRow : public TPrintObject {
public:
    explicit TPrintGridRow(TPrintGridColumnList* aColumnList);
    ~TPrintGridRow() override;

    // Position ties the cell to its column, so cells must be added in column order. The list takes
    // the cell over unless SetDontFreeObjects(true) was called.
    void Add(TPrintObject* aObject) { fDataList->Add(aObject); }
    TPrintObjectList* DataList() const { return fDataList.get(); }
    bool DontFreeObjects() const { return fDataList->DontFreeObjects(); }
    // With true, the cells stay the property of the caller, who must keep them alive as long as
    // the row can reach them. The report header uses this because it owns its text blocks itself.
    void SetDontFreeObjects(bool value) { fDataList->SetDontFreeObjects(value); }
    bool AlignRight() const { return fAlignRight; }
    void SetAlignRight(bool value) { fAlignRight = value; }
    bool CanDivide() const { return fCanDivide; }
    void SetCanDivide(bool value) { fCanDivide = value; }
    void SetSizes(TPrintLength aSpaceBetweenColumn, TPrintLength aWidthZnaku, TPrintLength aHeightZnaku);
    // Cell i gets column i's width; cells beyond the columns and nil cells are skipped.
    void SetCellWidths();

    TPrintLength Height() override;
    // Reports the width the row was given, not the sum of its cells, so a row with narrow cells
    // still counts as full width.
    TPrintLength Width() override { return fAvailableWidth; }
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;
    void SetPageNo(int32_t aPageNo, int32_t aColumnNo) override;
    void ClearAfterAction() override;
    // False until SetCanDivide(true) is called, so a new row asks to be kept whole on a page.
    bool CanDivideOnPage() override { return fCanDivide; }
    bool ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight) override;

private:
    TPrintGridType fPrintGridType = pgtWidthAbsolute;
    std::unique_ptr<TPrintObjectList> fDataList;
    // Not owned: the list belongs to the grid and must outlive the row.
    TPrintGridColumnList* fColumnList;
    TPrintLength fSpaceBetweenColumn;
    TPrintLength fWidthZnakuTabeli;
    TPrintLength fHeightZnakuTabeli;
    TPrintLength fHeight;
    bool fAlignRight = false;
    bool fCanDivide = false;
};

// A grid of one row.
class TPrintGridObject : public TPrintObject {
public:
    TPrintGridObject();
    ~TPrintGridObject() override;

    void AddColumnObjectAbsolute(TPrintObject* aObject);
    void AddColumnPercent(int32_t aPercent);
    void AddColumnMaxListAbsolute(TPrintObjectList* aList);
    // Goes with the column at the same position, so pair it with one AddColumn call and keep both
    // in the same order.
    void AddData(TPrintObject* aObject) { fPrintGrid->Add(aObject); }
    bool AlignRight() const { return fPrintGrid->AlignRight(); }
    void SetAlignRight(bool value) { fPrintGrid->SetAlignRight(value); }
    bool DontFreeObjects() const { return fPrintGrid->DontFreeObjects(); }
    void SetDontFreeObjects(bool value) { fPrintGrid->SetDontFreeObjects(value); }
    TPrintGridColumnList* ColumnList() const { return fColumnList.get(); }

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override { return fPrintGrid->Height(); }
    TPrintLength Width() override { return fPrintGrid->Width(); }
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;

private:
    // Declared before the row on purpose of destruction order: members are destroyed in reverse,
    // so the row that points to this list goes first.
    std::unique_ptr<TPrintGridColumnList> fColumnList;
    std::unique_ptr<TPrintGridRow> fPrintGrid;
    TPrintLength fSpaceBetweenColumn;
};

// A grid of many rows shared over pages.
class TPrintGridObjectRow : public TPrintRows {
public:
    TPrintGridObjectRow();
    ~TPrintGridObjectRow() override;

    void AddColumnObjectAbsolute(TPrintObject* aObject);
    void AddColumnPercent(int32_t aPercent);
    void AddColumnMaxListAbsolute(TPrintObjectList* aList);
    void AddColumnMM(TPrintLength aWidth);
    void AddColumnMMWithLine(int32_t aLineCount, TPrintLength aWidth);
    void AddRow(bool aMayBeDivided);
    void AddData(TPrintObject* aObject);
    // Hides the base method and casts its result unchecked, which holds as long as the rows put
    // into this grid are TPrintGridRow objects.
    TPrintGridRow* LastRow() const { return static_cast<TPrintGridRow*>(TPrintRows::LastRow()); }
    bool CanDivide() const { return fCanDivide; }
    void SetCanDivide(bool value) { fCanDivide = value; }
    int32_t FontSize() const { return fFontSize; }
    void SetFontSize(int32_t value) { fFontSize = value; }
    TPrintGridColumnList* ColumnList() const { return fColumnList.get(); }

    void AvailableWidth(TPrintLength aWidth) override;
    bool CanDivideOnPage() override { return fCanDivide; }
    void ClearAfterAction() override;
    void SetPageNo(int32_t aPageNo, int32_t aColumnNo) override;

private:
    // Starts as true, the opposite of the flag in a single row: the grid may be split between
    // pages while a row is kept whole unless told otherwise.
    bool fCanDivide = true;
    int32_t fFontSize = 8;
    // Destroyed with this class, before the TPrintRows base part, so code that runs while the base
    // is being destroyed must not use the columns.
    std::unique_ptr<TPrintGridColumnList> fColumnList;
    TPrintLength fSpaceBetweenColumn;
    TPrintLength fWidthZnakuTabeli;
    TPrintLength fHeightZnakuTabeli;
};

// One column or row of a frame grid.
class TGridCell : public TObject {
public:
    TPrintGridType fPrintGridType = pgtMM;
    TPrintObject* fPrintObject = nullptr;
    TPrintObjectList* fPrintList = nullptr;
    int32_t fPercent = 0;
    TPrintLength fSize;
};

// Declared ahead because ComputeSizes takes the whole grid by reference while the grid class
// itself needs TGridList.
class TPrintGridRectangle;

// The columns or the rows of a frame grid; owns its cells.
class TGridList : public Global::TlistObject {
public:
    TGridCell* Cell(int index) const { return static_cast<TGridCell*>(Items(index)); }
    void AddMM(TPrintLength aSize);
    void AddGridWidthAbsolute(TPrintObject* aObject);
    void AddGridHeightAbsolute(TPrintObject* aObject);
    void AddGridPercent(int32_t aPercent);
    void AddGridWidthMaxListAbsolute(TPrintObjectList* aList);
    void AddHeightMaxInRow();
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas);
    // Sizes every cell for an available size (columns: the width; rows: 0).
    void ComputeSizes(TPrintLength aAvailable, const TPrintGridRectangle& aGrid);
    // The position of cell n (from 1): the sizes before it, each with one frame gap.
    TPrintLength Position(int32_t n, TPrintLength aGap) const;

    // Plain pointers that are null until set; the list does not own the canvases.
    IPrintCanvas* fPrintCanvas = nullptr;
    IBuforCanvas* fBuforCanvas = nullptr;

private:
    TGridCell* AddCell(TPrintGridType aType);
};

// One frame of a frame grid: spans columns and rows and owns its content.
class TRamka : public TObject {
public:
    // The content passes to a unique_ptr, so the frame deletes it. An object that belongs to
    // someone else must not be passed directly.
    TRamka(int32_t aXStart, int32_t aYStart, int32_t aWidth, int32_t aHeight, TPrintObject* aPrintObject,
           TPrintAlignVert aAlignVert);
    ~TRamka() override;

    bool DontPrintFrame() const { return fDontPrintFrame; }
    void SetDontPrintFrame(bool value) { fDontPrintFrame = value; }

    // These count columns and rows, while xMM, yMM, RightMM and BottomMM are lengths. They have no
    // default values, so the constructor has to set them.
    int32_t xStart, yStart, width, height;
    std::unique_ptr<TPrintObject> fPrintObject;
    TPrintLength xMM, yMM, RightMM, BottomMM;
    TPrintAlignVert fPrintAlignVert;
    bool fRamkaWRamce = false;
    bool fDontPrintFrame = false;
};

// A form-like grid: frames over ranges of columns and rows, each holding one object (maybe a grid).
class TPrintGridRectangle : public TPrintObject {
public:
    explicit TPrintGridRectangle(int32_t aSize);
    ~TPrintGridRectangle() override;

    TRamka* AddRamka(int32_t aXStart, int32_t aYStart, int32_t aWidth, int32_t aHeight, TPrintObject* aPrintObject,
                     TPrintAlignVert aAlignVert);
    TRamka* LastRamka() const;
    // Columns and rows share one list type, so the compiler does not stop a height entry from
    // landing among the columns. The caller has to pick the fitting Add method.
    TGridList* ListaKolumn() const { return fListaKolumn.get(); }
    TGridList* ListaWierszy() const { return fListaWierszy.get(); }
    int RamkaCount() const { return fListaRamek->Count(); }
    // The index runs from 0 to RamkaCount() - 1, and the cast relies on the list holding nothing
    // but TRamka objects.
    TRamka* Ramka(int index) const { return static_cast<TRamka*>(fListaRamek->Items(index)); }
    bool RamkaWRamce() const { return fRamkaWRamce; }
    void SetRamkaWRamce(bool value) { fRamkaWRamce = value; }

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    TPrintLength Width() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;
    void SetParams(TPrintParamList* aParamList) override;

private:
    std::unique_ptr<Global::TlistObject> fListaRamek;
    std::unique_ptr<TGridList> fListaKolumn;
    std::unique_ptr<TGridList> fListaWierszy;
    TPrintLength fSzerokoscRamkiX;
    TPrintLength fSzerokoscRamkiY;
    TPrintLength fPrzesuniecieX;
    TPrintLength fPrzesuniecieY;
    int32_t fSize;
    bool fRamkaWRamce = false;
};
