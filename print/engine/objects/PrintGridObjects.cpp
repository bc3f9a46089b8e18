/*
 * Lays out and prints tabular content in three forms: a single row of cells, a list of rows
 * sharing one set of columns, and a grid of bordered frames that can span several columns and rows
 * and can nest. Callers describe columns, rows and cells first. AvailableWidth then measures the
 * font on the buffer canvas, turns the descriptions into sizes and passes widths down to the
 * contents, so it needs the canvases from SetCanvas. Print places the contents from those stored
 * sizes and so must come last. Rows keep a plain pointer to their owner's column list, which lets
 * one computation serve them all.
 */
#include "print/engine/objects/PrintGridObjects.h"

#include <algorithm>

namespace {

// Shared by the measuring and the drawing code: frame positions come from this font's metrics, so
// measuring with one font and drawing with another would shift the borders.
const QString GridFont = QStringLiteral("Times New Roman");

// The column is already in the list when it is returned; the caller then fills in the one or two
// fields that its type reads in ComputeColumnWidths.
TPrintGridColumn* NewColumn(TPrintGridColumnList* list, TPrintGridType type)
{
    auto* column = new TPrintGridColumn;
    column->fPrintGridType = type;
    list->Add(column);
    return column;
}

// Steps 2 to 4 of the column widths: fixed and natural widths first, percentages of what is left.
void ComputeColumnWidths(TPrintGridColumnList* columns, TPrintLength width, TPrintLength separator,
                         TPrintLength charWidth, bool listWithSeparator)
{
    // Gaps lie between columns, so n columns have n - 1 of them. The max keeps an empty list from
    // producing -1 gaps, which would add width.
    TPrintLength rest = width - Currency(std::max(0, columns->Count() - 1)) * separator;
    for (int i = 0; i < columns->Count(); ++i) {
        TPrintGridColumn* c = columns->Column(i);
        switch (c->fPrintGridType) {
        case pgtWidthAbsolute:
            c->fFullWidth = c->fPrintObject->AbsoluteWidth();
            rest -= c->fFullWidth;
            break;
        case pgtWidthMaxListAbsolute: {
            const TPrintLength natural = c->fPrintList->AbsoluteWidth();
            c->fFullWidth = listWithSeparator ? natural + separator : natural;
            rest -= natural;
            break;
        }
        case pgtMM:
            c->fFullWidth = c->fWidth;
            break;
        // Room for a number of characters plus a fixed part: 3 characters of width 20 and fWidth
        // 15 give 75.
        case pgtMMLine:
            c->fFullWidth = Currency(c->fLineCount) * charWidth + c->fWidth;
            break;
        default:
            break;
        }
    }
    // Percentages need a second pass because a column that reduces rest may stand after a
    // percentage column. With width 1000, three columns, separator 10 and one absolute column of
    // 180, rest is 1000 - 20 - 180 = 800, so 25 and 75 percent become 200 and 600.
    for (int i = 0; i < columns->Count(); ++i) {
        TPrintGridColumn* c = columns->Column(i);
        if (c->fPrintGridType == pgtPercent)
            c->fFullWidth = Currency(c->fPercent) * rest / Currency(100);
    }
}

} // namespace

// The row borrows aColumnList, which belongs to the grid object that creates the row and has to
// outlive it.
TPrintGridRow::TPrintGridRow(TPrintGridColumnList* aColumnList)
    : fDataList(std::make_unique<TPrintObjectList>()), fColumnList(aColumnList)
{
}

TPrintGridRow::~TPrintGridRow() = default;

void TPrintGridRow::SetSizes(TPrintLength aSpaceBetweenColumn, TPrintLength aWidthZnaku, TPrintLength aHeightZnaku)
{
    fSpaceBetweenColumn = aSpaceBetweenColumn;
    fWidthZnakuTabeli = aWidthZnaku;
    fHeightZnakuTabeli = aHeightZnaku;
}

// Reads the widths held by the shared columns, so ComputeColumnWidths must have run on that list
// first.
void TPrintGridRow::SetCellWidths()
{
    // Cells and columns are paired by index. Surplus cells get no width here and are skipped by
    // Print as well.
    const int cells = std::min(fDataList->Count(), fColumnList->Count());
    for (int i = 0; i < cells; ++i)
        if (TPrintObject* cell = fDataList->Items(i))
            cell->SetAvailableWidth(fColumnList->Column(i)->Width());
}

TPrintLength TPrintGridRow::Height()
{
    if (fPrintGridType == pgtMM)
        return fHeight;
    if (fPrintGridType == pgtHeightMaxInRow)
        return TPrintLength();
    return fDataList->Height();
}

void TPrintGridRow::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    if (fColumnList->Count() == 0)
        return;
    const int cells = std::min(fDataList->Count(), fColumnList->Count());
    if (!fAlignRight) {
        TPrintLength x = X;
        for (int i = 0; i < cells; ++i) {
            TPrintObject* cell = fDataList->Items(i);
            if (cell && cell->GetVisible())
                cell->Print(x, Y);
            // Advances for null and hidden cells too, so the cells after them stay under their own
            // columns.
            x += fColumnList->Column(i)->Width() + fSpaceBetweenColumn;
        }
        return;
    }
    // Right alignment walks backwards from the right edge. With the edge at 500, a gap of 10 and
    // widths 100 and 50, the last cell prints at 450, x drops to 440 and the first cell prints at
    // 340.
    TPrintLength x = X + Width();
    for (int i = cells - 1; i >= 0; --i) {
        const TPrintLength w = fColumnList->Column(i)->Width();
        TPrintObject* cell = fDataList->Items(i);
        if (cell && cell->GetVisible())
            cell->Print(x - w, Y);
        x -= w + fSpaceBetweenColumn;
    }
}

void TPrintGridRow::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fDataList->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintGridRow::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    fDataList->SetParams(aParamList);
}

void TPrintGridRow::SetPageNo(int32_t aPageNo, int32_t aColumnNo)
{
    TPrintObject::SetPageNo(aPageNo, aColumnNo);
    fDataList->SetPageNo(aPageNo, aColumnNo);
}

void TPrintGridRow::ClearAfterAction()
{
    TPrintObject::ClearAfterAction();
    fDataList->ClearAfterAction();
}

// Lets the divisible cells split themselves at the same available height. The row uses as much
// height as the tallest of them, and the result is true only if none of them returned false; with
// no divisible cell it is true and the used height is zero.
bool TPrintGridRow::ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight)
{
    aUsedHeight = TPrintLength();
    bool result = true;
    for (int i = 0; i < fDataList->Count(); ++i) {
        TPrintObject* cell = fDataList->Items(i);
        if (!cell || !cell->CanDivideOnPage())
            continue;
        TPrintLength used;
        // The loop goes on after a false result, because the remaining cells still have to work
        // out their own part for this page.
        if (!cell->ShareRowsOnPages(aPageNo, used, aAvailableHeight))
            result = false;
        aUsedHeight = std::max(aUsedHeight, used);
    }
    return result;
}

// fPrintGrid receives the raw pointer from fColumnList. Members are initialised in declaration
// order, so the class must keep fColumnList declared before fPrintGrid; destruction then also
// removes the row first.
TPrintGridObject::TPrintGridObject()
    : fColumnList(std::make_unique<TPrintGridColumnList>()),
      fPrintGrid(std::make_unique<TPrintGridRow>(fColumnList.get()))
{
}

TPrintGridObject::~TPrintGridObject() = default;

// aObject must not be null and must still exist at layout time, since its AbsoluteWidth is read
// there without a check.
void TPrintGridObject::AddColumnObjectAbsolute(TPrintObject* aObject)
{
    NewColumn(fColumnList.get(), pgtWidthAbsolute)->fPrintObject = aObject;
}

void TPrintGridObject::AddColumnPercent(int32_t aPercent)
{
    NewColumn(fColumnList.get(), pgtPercent)->fPercent = aPercent;
}

void TPrintGridObject::AddColumnMaxListAbsolute(TPrintObjectList* aList)
{
    NewColumn(fColumnList.get(), pgtWidthMaxListAbsolute)->fPrintList = aList;
}

// Measures with whatever font the buffer canvas has selected, unlike TPrintGridObjectRow, which
// selects its own. The one measured value serves as the column gap and as the character width.
void TPrintGridObject::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    fPrintGrid->AvailableWidth(aWidth);
    fSpaceBetweenColumn = fBuforCanvas->PodajParametr(cpSzerokoscZnakuTab);
    ComputeColumnWidths(fColumnList.get(), aWidth, fSpaceBetweenColumn, fSpaceBetweenColumn, true);
    fPrintGrid->SetSizes(fSpaceBetweenColumn, fSpaceBetweenColumn, TPrintLength());
    // Has to follow ComputeColumnWidths, otherwise the cells would receive widths from before this
    // layout.
    fPrintGrid->SetCellWidths();
}

void TPrintGridObject::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    fPrintGrid->Print(X, Y);
}

void TPrintGridObject::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintGrid->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintGridObject::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    fPrintGrid->SetParams(aParamList);
}

TPrintGridObjectRow::TPrintGridObjectRow() : fColumnList(std::make_unique<TPrintGridColumnList>()) {}

TPrintGridObjectRow::~TPrintGridObjectRow()
{
    // The rows share the column list: they go first.
    fRowList->Clear();
}

void TPrintGridObjectRow::AddColumnObjectAbsolute(TPrintObject* aObject)
{
    NewColumn(fColumnList.get(), pgtWidthAbsolute)->fPrintObject = aObject;
}

void TPrintGridObjectRow::AddColumnPercent(int32_t aPercent)
{
    NewColumn(fColumnList.get(), pgtPercent)->fPercent = aPercent;
}

// The column becomes as wide as aList reports through AbsoluteWidth, here without the extra
// separator that TPrintGridObject adds.
void TPrintGridObjectRow::AddColumnMaxListAbsolute(TPrintObjectList* aList)
{
    NewColumn(fColumnList.get(), pgtWidthMaxListAbsolute)->fPrintList = aList;
}

void TPrintGridObjectRow::AddColumnMM(TPrintLength aWidth) { NewColumn(fColumnList.get(), pgtMM)->fWidth = aWidth; }

void TPrintGridObjectRow::AddColumnMMWithLine(int32_t aLineCount, TPrintLength aWidth)
{
    TPrintGridColumn* column = NewColumn(fColumnList.get(), pgtMMLine);
    column->fLineCount = aLineCount;
    column->fWidth = aWidth;
}

// Rows must be created here: AvailableWidth casts the entries of fRowList to TPrintGridRow without
// checking.
void TPrintGridObjectRow::AddRow(bool aMayBeDivided)
{
    auto* row = new TPrintGridRow(fColumnList.get());
    row->SetCanDivide(aMayBeDivided);
    TPrintRows::AddRow(row);
}

// Fills the most recent row from left to right, so AddRow has to come before the first call.
void TPrintGridObjectRow::AddData(TPrintObject* aObject) { LastRow()->Add(aObject); }

void TPrintGridObjectRow::AvailableWidth(TPrintLength aWidth)
{
    TPrintRows::AvailableWidth(aWidth);
    // The font must be selected before the two PodajParametr calls, whose results depend on it.
    fBuforCanvas->ZmienFont(GridFont, fFontSize, 0);
    fWidthZnakuTabeli = fBuforCanvas->PodajParametr(cpSzerokoscZnakuTab);
    fSpaceBetweenColumn = fWidthZnakuTabeli;
    fHeightZnakuTabeli = fBuforCanvas->PodajParametr(cpWysokoscZnakuTab);
    ComputeColumnWidths(fColumnList.get(), aWidth, fSpaceBetweenColumn, fWidthZnakuTabeli, false);
    // The widths are computed once above; each row then copies the metrics and passes the column
    // widths to its own cells.
    for (int i = 0; i < fRowList->Count(); ++i) {
        auto* row = static_cast<TPrintGridRow*>(fRowList->Items(i));
        row->SetSizes(fSpaceBetweenColumn, fWidthZnakuTabeli, fHeightZnakuTabeli);
        row->SetCellWidths();
    }
}

void TPrintGridObjectRow::ClearAfterAction()
{
    TPrintRows::ClearAfterAction();
    fRowList->ClearAfterAction();
}

void TPrintGridObjectRow::SetPageNo(int32_t aPageNo, int32_t aColumnNo)
{
    TPrintRows::SetPageNo(aPageNo, aColumnNo);
    fRowList->SetPageNo(aPageNo, aColumnNo);
}

TGridCell* TGridList::AddCell(TPrintGridType aType)
{
    auto* cell = new TGridCell;
    cell->fPrintGridType = aType;
    Add(cell);
    return cell;
}

void TGridList::AddMM(TPrintLength aSize) { AddCell(pgtMM)->fSize = aSize; }
void TGridList::AddGridWidthAbsolute(TPrintObject* aObject) { AddCell(pgtWidthAbsolute)->fPrintObject = aObject; }
void TGridList::AddGridHeightAbsolute(TPrintObject* aObject) { AddCell(pgtHeightAbsolute)->fPrintObject = aObject; }
void TGridList::AddGridPercent(int32_t aPercent) { AddCell(pgtPercent)->fPercent = aPercent; }
void TGridList::AddGridWidthMaxListAbsolute(TPrintObjectList* aList) { AddCell(pgtWidthMaxListAbsolute)->fPrintList = aList; }
void TGridList::AddHeightMaxInRow() { AddCell(pgtHeightMaxInRow); }

void TGridList::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    fPrintCanvas = aPrintCanvas;
    fBuforCanvas = aBuforCanvas;
}

// Serves both axes of a TPrintGridRectangle: columns are sized against the available width, rows
// against zero. aGrid is needed for rows that take their height from the frames crossing them.
void TGridList::ComputeSizes(TPrintLength aAvailable, const TPrintGridRectangle& aGrid)
{
    TPrintLength fixed;
    for (int i = 0; i < Count(); ++i) {
        TGridCell* c = Cell(i);
        switch (c->fPrintGridType) {
        case pgtWidthAbsolute:
            c->fSize = c->fPrintObject->AbsoluteWidth();
            fixed += c->fSize;
            break;
        case pgtWidthMaxListAbsolute:
            c->fSize = c->fPrintList->AbsoluteWidth();
            fixed += c->fSize;
            break;
        case pgtMM:
            c->fSize = fBuforCanvas->ToZiarno(c->fSize);
            fixed += c->fSize;
            break;
        // The object's height may depend on its width, so the caller sizes columns and assigns
        // content widths before it sizes rows.
        case pgtHeightAbsolute:
            c->fSize = c->fPrintObject->Height();
            break;
        // A frame spreads its content height evenly over the rows it spans, and the row takes the
        // largest share. A frame with yStart 2, height 2 and content 60 high asks for 30 in rows 2
        // and 3 and nothing in row 4.
        case pgtHeightMaxInRow: {
            TPrintLength tallest;
            // Frames count rows from 1, the list from 0.
            const int32_t row = i + 1;
            for (int f = 0; f < aGrid.RamkaCount(); ++f) {
                TRamka* ramka = aGrid.Ramka(f);
                // A frame of height 0 matches no row, so the division below never gets a zero
                // divisor.
                if (ramka->fPrintObject && row >= ramka->yStart && row < ramka->yStart + ramka->height)
                    tallest = std::max(tallest, ramka->fPrintObject->Height() / Currency(ramka->height));
            }
            c->fSize = tallest;
            break;
        }
        default:
            break;
        }
    }
    const TPrintLength rest = aAvailable - Currency(std::max(0, Count() - 1)) * fBuforCanvas->PodajParametr(cpSzerokoscZnakuTab)
                              - fixed;
    for (int i = 0; i < Count(); ++i)
        if (Cell(i)->fPrintGridType == pgtPercent)
            Cell(i)->fSize = Currency(Cell(i)->fPercent) * rest / Currency(100);
}

// Offset of the 1-based cell n: the sizes of the cells before it, with one gap after each. Sizes
// 100 and 50 with gap 10 give 0 for n = 1, 110 for n = 2 and 170 for n = 3. The last value, one
// past the end, is what frames use for their far edge; a larger n gives the same result.
TPrintLength TGridList::Position(int32_t n, TPrintLength aGap) const
{
    TPrintLength position;
    for (int i = 0; i < n - 1 && i < Count(); ++i)
        position += Cell(i)->fSize + aGap;
    return position;
}

TRamka::TRamka(int32_t aXStart, int32_t aYStart, int32_t aWidth, int32_t aHeight, TPrintObject* aPrintObject,
               TPrintAlignVert aAlignVert)
    : xStart(aXStart), yStart(aYStart), width(aWidth), height(aHeight), fPrintObject(aPrintObject),
      fPrintAlignVert(aAlignVert)
{
    // A grid inside a frame is marked on both sides: the frame changes its insets, and the inner
    // grid leaves out its outer border and reports a smaller height. A null object fails the cast
    // and counts as ordinary content.
    if (auto* inner = dynamic_cast<TPrintGridRectangle*>(aPrintObject)) {
        fRamkaWRamce = true;
        inner->SetRamkaWRamce(true);
    }
}

TRamka::~TRamka() = default;

TPrintGridRectangle::TPrintGridRectangle(int32_t aSize)
    : fListaRamek(std::make_unique<Global::TlistObject>()),
      fListaKolumn(std::make_unique<TGridList>()),
      fListaWierszy(std::make_unique<TGridList>()),
      fSize(aSize)
{
}

TPrintGridRectangle::~TPrintGridRectangle() = default;

// aXStart and aYStart count from 1; aWidth and aHeight are numbers of columns and rows, not
// lengths. The returned frame can be adjusted further, for instance with fDontPrintFrame.
TRamka* TPrintGridRectangle::AddRamka(int32_t aXStart, int32_t aYStart, int32_t aWidth, int32_t aHeight,
                                      TPrintObject* aPrintObject, TPrintAlignVert aAlignVert)
{
    auto* ramka = new TRamka(aXStart, aYStart, aWidth, aHeight, aPrintObject, aAlignVert);
    fListaRamek->Add(ramka);
    return ramka;
}

TRamka* TPrintGridRectangle::LastRamka() const
{
    return RamkaCount() == 0 ? nullptr : Ramka(RamkaCount() - 1);
}

void TPrintGridRectangle::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    for (int i = 0; i < RamkaCount(); ++i)
        if (Ramka(i)->fPrintObject)
            Ramka(i)->fPrintObject->SetCanvas(aPrintCanvas, aBuforCanvas);
    // ComputeSizes measures through the lists' own canvas pointers, so they need the canvases as
    // well as the contents do.
    fListaKolumn->SetCanvas(aPrintCanvas, aBuforCanvas);
    fListaWierszy->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintGridRectangle::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    for (int i = 0; i < RamkaCount(); ++i)
        if (Ramka(i)->fPrintObject)
            Ramka(i)->fPrintObject->SetParams(aParamList);
}

// The order is fixed: column sizes, horizontal edges and content widths, then row sizes and
// vertical edges. Row heights ask the contents for their height, which is meaningful only once the
// contents know their width.
void TPrintGridRectangle::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    fBuforCanvas->ZmienFont(GridFont, fSize, 0);
    fSzerokoscRamkiX = fBuforCanvas->PodajParametr(cpSzerokoscZnakuTab);
    fSzerokoscRamkiY = fBuforCanvas->PodajParametr(cpWysokoscZnakuTab);
    fPrzesuniecieX = fBuforCanvas->PodajParametr(cpPrzesuniecieTabSzerokosc);
    fPrzesuniecieY = fBuforCanvas->PodajParametr(cpPrzesuniecieTabWysokosc);
    fListaKolumn->ComputeSizes(aWidth, *this);
    for (int i = 0; i < RamkaCount(); ++i) {
        TRamka* r = Ramka(i);
        // A frame holding a nested grid is stored without the inset, because the inner grid adds
        // its own when it prints; Print puts the shift back for the border.
        const TPrintLength inset = r->fRamkaWRamce ? TPrintLength() : fPrzesuniecieX;
        r->xMM = fListaKolumn->Position(r->xStart, fSzerokoscRamkiX) + inset;
        // With columns 100 and 50, character width 10 and fPrzesuniecieX 4, a frame over column 1
        // runs from 4 to 110 + 4 + 10 - 8 = 116.
        r->RightMM = fListaKolumn->Position(r->xStart + r->width, fSzerokoscRamkiX) + inset + fSzerokoscRamkiX
                     - fPrzesuniecieX * Currency(2);
        // Takes the border room off again, leaving exactly the spanned columns and the gaps
        // between them. The frame from 4 to 116 gives 116 - 4 - 20 + 8 = 100; one over both
        // columns gives 160.
        if (r->fPrintObject)
            r->fPrintObject->SetAvailableWidth(r->RightMM - r->xMM - fSzerokoscRamkiX * Currency(2)
                                               + fPrzesuniecieX * Currency(2));
    }
    fListaWierszy->ComputeSizes(TPrintLength(), *this);
    for (int i = 0; i < RamkaCount(); ++i) {
        TRamka* r = Ramka(i);
        const TPrintLength inset = r->fRamkaWRamce ? TPrintLength() : fPrzesuniecieY;
        r->yMM = fListaWierszy->Position(r->yStart, fSzerokoscRamkiY) + inset;
        r->BottomMM = fListaWierszy->Position(r->yStart + r->height, fSzerokoscRamkiY) + inset + fSzerokoscRamkiY
                      - fPrzesuniecieY * Currency(2);
    }
}

TPrintLength TPrintGridRectangle::Width()
{
    TPrintLength width = fSzerokoscRamkiX;
    for (int i = 0; i < fListaKolumn->Count(); ++i)
        width += fListaKolumn->Cell(i)->fSize + fSzerokoscRamkiX;
    return width;
}

// n rows have n + 1 border lines of character height. A nested grid leaves out two, since the
// surrounding grid already has room for the top and bottom ones: rows 60 and 40 with character
// height 20 give 160, or 120 when nested.
TPrintLength TPrintGridRectangle::Height()
{
    TPrintLength height = fSzerokoscRamkiY;
    for (int i = 0; i < fListaWierszy->Count(); ++i)
        height += fListaWierszy->Cell(i)->fSize + fSzerokoscRamkiY;
    return fRamkaWRamce ? height - fSzerokoscRamkiY * Currency(2) : height;
}

void TPrintGridRectangle::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    // Same font and size as in AvailableWidth, to match the stored positions.
    fPrintCanvas->ZmienFont(GridFont, fSize, 0, 0);
    if (!fRamkaWRamce)
        fPrintCanvas->Rectangle(X + fPrzesuniecieX, Y + fPrzesuniecieY, X + Width() - fPrzesuniecieX,
                                Y + Height() - fPrzesuniecieY);
    for (int i = 0; i < RamkaCount(); ++i) {
        TRamka* r = Ramka(i);
        if (!r->fDontPrintFrame) {
            // Makes up for the inset left out in AvailableWidth, so borders around nested grids
            // line up with those of ordinary frames.
            const TPrintLength sx = r->fRamkaWRamce ? fPrzesuniecieX : TPrintLength();
            const TPrintLength sy = r->fRamkaWRamce ? fPrzesuniecieY : TPrintLength();
            fPrintCanvas->Rectangle(X + r->xMM + sx, Y + r->yMM + sy, X + r->RightMM + sx, Y + r->BottomMM + sy);
        }
        TPrintObject* content = r->fPrintObject.get();
        if (!content)
            continue;
        // A nested grid starts at the frame's own origin, as its cells already keep one border
        // width of distance. Vertical alignment is not applied to it.
        if (r->fRamkaWRamce) {
            content->Print(X + r->xMM, Y + r->yMM);
            continue;
        }
        // Ordinary content starts one full character cell from the grid line position; subtracting
        // the inset cancels the one contained in xMM.
        const TPrintLength x = X + r->xMM + fSzerokoscRamkiX - fPrzesuniecieX;
        const TPrintLength top = Y + r->yMM + fSzerokoscRamkiY - fPrzesuniecieY;
        // Height of the spanned rows with the gaps between them. If it is 60 and the content is 40
        // high, centring moves the content down by 10 and bottom alignment by 20. Content taller
        // than this gets a negative shift and starts above top.
        const TPrintLength inner = r->BottomMM - r->yMM - fSzerokoscRamkiY * Currency(2) + fPrzesuniecieY * Currency(2);
        TPrintLength y = top;
        if (r->fPrintAlignVert == pavCenter)
            y = top + (inner - content->Height()) / Currency(2);
        else if (r->fPrintAlignVert == pavDown)
            y = top + inner - content->Height();
        content->Print(x, y);
    }
}
