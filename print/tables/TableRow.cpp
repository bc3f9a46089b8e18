/*
 * Keeps the cells of one table row by column position and measures and styles them together.
 * AddPrintObject fills the positions from left to right and ties each cell to its column through
 * SetObject, which GetPrintObject later searches by. Two parallel lists hold the cells and their
 * spans, and the row's bold, italic and size settings are applied to cells already present as well
 * as to those added later.
 */
#include "print/tables/TableRow.h"

#include "platform/rtl/Exception.h"
#include "print/engine/objects/PrintValueObjects.h"
#include "print/tables/PrintTable.h"

TTableRow::TTableRow(TPrintTable* aTable, bool aSumable, bool aNoLpRow)
    : fSumable(aSumable), fNoLpRow(aNoLpRow), fTable(aTable)
{
}

TTableRow::~TTableRow() = default;

TPrintObject* TTableRow::Cell(int32_t aPosition) const
{
    if (aPosition < 0 || aPosition >= PositionCount())
        return nullptr;
    return fDataList[size_t(aPosition)].get();
}

// After a cell spanning several positions the last entry is a nil placeholder, so this, LastText
// and LastCurr answer nil.
TPrintObject* TTableRow::LastObject() const
{
    return fDataList.empty() ? nullptr : fDataList.back().get();
}

TPrintTextObject* TTableRow::LastText() const
{
    return dynamic_cast<TPrintTextObject*>(LastObject());
}

TPrintCurrObject* TTableRow::LastCurr() const
{
    return dynamic_cast<TPrintCurrObject*>(LastObject());
}

void TTableRow::AddPrintObject(TPrintObject* aObject, int32_t aCellCount)
{
    // Ownership is taken before the range check, so a cell that does not fit is freed when the
    // exception leaves.
    std::unique_ptr<TPrintObject> owned(aObject);
    TPrintColumnList* columns = fTable->ListaKolumn();
    if (aCellCount < 1)
        aCellCount = 1;
    // With 5 columns and 3 positions filled, a span of 3 needs 6 and raises, naming position 4; a
    // span of 2 just fits.
    if (fAktIndeksKolumn + aCellCount > columns->Count())
        throw ERangeError(QStringLiteral("A cell spanning %1 column(s) from position %2 does not fit a table of %3 "
                                         "column(s).")
                              .arg(aCellCount)
                              .arg(fAktIndeksKolumn + 1)
                              .arg(columns->Count()));
    TPrintColumn* column = columns->Items(fAktIndeksKolumn);
    column->AddDate(aObject);
    if (aObject) {
        aObject->SetObject(column);
        aObject->SetTag(aCellCount);
        ApplyStyle(aObject);
    }
    fAktIndeksKolumn += aCellCount;
    fDataList.push_back(std::move(owned));
    fListCellCount.append(aCellCount);
    // Placeholders keep list index and column position equal: a span of 3 is recorded as 3, 0, 0.
    for (int32_t i = 1; i < aCellCount; ++i) {
        fDataList.push_back(nullptr);
        fListCellCount.append(0);
    }
}

TPrintObject* TTableRow::GetPrintObject(TPrintColumn* aColumn) const
{
    for (const auto& cell : fDataList)
        if (cell && cell->GetObject() == aColumn)
            return cell.get();
    return nullptr;
}

int32_t TTableRow::CellCount(TPrintColumn* aColumn) const
{
    return fListCellCount.value(aColumn->IndexPierwotny(), 0);
}

// Nil and non-text cells are skipped. tbNone and a size of 0 leave the cell's own setting alone,
// so setting them later does not undo a style already applied.
void TTableRow::ApplyStyle(TPrintObject* aCell) const
{
    auto* text = dynamic_cast<TPrintTextObject*>(aCell);
    if (!text)
        return;
    if (fBold != tbNone)
        text->SetBold(fBold == tbTRUE);
    if (fItalic != tbNone)
        text->SetItalic(fItalic == tbTRUE);
    if (fSize > 0)
        text->SetSize(fSize);
}

void TTableRow::SetBold(TBool value)
{
    fBold = value;
    for (const auto& cell : fDataList)
        ApplyStyle(cell.get());
}

void TTableRow::SetItalic(TBool value)
{
    fItalic = value;
    for (const auto& cell : fDataList)
        ApplyStyle(cell.get());
}

void TTableRow::SetSize(int32_t value)
{
    fSize = value;
    for (const auto& cell : fDataList)
        ApplyStyle(cell.get());
}

TPrintLength TTableRow::Height()
{
    TPrintColumnList* columns = fTable->ListaKolumn();
    TPrintLength height;
    // The row may have fewer positions than the table has columns, so only positions present in
    // both are measured.
    const int32_t n = std::min(PositionCount(), columns->Count());
    for (int32_t i = 0; i < n; ++i) {
        TPrintObject* cell = fDataList[size_t(i)].get();
        if (!cell || fListCellCount.at(i) == 0 || !columns->Items(i)->TakesPart())
            continue;
        // The width goes in before the height is asked for, so the height is measured for the
        // width the cell has in this row.
        cell->AvailableWidth(fTable->CellWidth(this, i));
        height = std::max(height, cell->Height());
    }
    return height;
}

void TTableRow::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    for (const auto& cell : fDataList)
        if (cell)
            cell->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TTableRow::ClearAfterAction()
{
    TPrintObject::ClearAfterAction();
    for (const auto& cell : fDataList)
        if (cell) {
            cell->ClearAfterAction();
            cell->AvailableHeight(TPrintLength());
        }
}

void TTableRow::SetMaxHeight(TPrintLength aHeight)
{
    // Only text cells are cut to the height; ClearAfterAction resets it on all cells.
    for (const auto& cell : fDataList)
        if (auto* text = dynamic_cast<TPrintTextObject*>(cell.get()))
            text->AvailableHeight(aHeight);
}
