/*
 * Builds a printable table: columns are described first, then rows are opened with NewRow and
 * filled cell by cell, each cell taking its column from the row's current position. The getters
 * and setters for order, records and kinds exchange column settings with the print parameters as
 * delimited text. SetPrintedColumn turns an order into the list of columns to print, in a way that
 * depends on whether any cell spans several columns. Canvas, parameters and size are passed down
 * to the parts. ClearAfterAction drops what one render left behind, while ClearData empties the
 * table for new data.
 */
#include "print/tables/PrintTable.h"
#include "print/tables/TableSeparators.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/TableToFile.h"

namespace {


QStringList OrderNames(const QString& aOrder)
{
    QStringList names;
    // The field functions count positions from 1. Order and duplicates are kept, because
    // AreUniqueColumns has to see the duplicates.
    const int32_t count = Global::GetIloscPol(aOrder);
    for (int32_t i = 1; i <= count; ++i)
        names << Global::GetNazwaPola(aOrder, i);
    return names;
}

} // namespace

TPrintColumn* TPrintColumnList::GetColumn(const QString& aConstName) const
{
    // The first match wins, so a second column with the same name can't be reached by name.
    for (const auto& column : fColumns)
        if (Global::SameTextAnsi(column->ConstColumnName(), aConstName))
            return column.get();
    return nullptr;
}

TPrintCurrColumn* TPrintColumnList::GetCurrColumn(const QString& aConstName) const
{
    // Null means either that no such column exists or that it isn't an amount column.
    return dynamic_cast<TPrintCurrColumn*>(GetColumn(aConstName));
}

// Fills the printed list in one of two ways. With columns created as A, B, LP and the order
// "B;LP;A", a table with spanning cells prints A, B, LP, while a plain one prints LP, B, A,
// provided all of them are visible and printable.
void TPrintColumnList::SetPrintedColumn(const QString& aColumnOrder, bool aAdvancedRow, TPrintColumn* aLpColumn)
{
    fPrintedList.clear();
    const QStringList names = OrderNames(aColumnOrder);
    auto named = [&](TPrintColumn* column) {
        // An empty order names every column.
        if (aColumnOrder.isEmpty())
            return true;
        for (const QString& name : names)
            if (Global::SameTextAnsi(name, column->ConstColumnName()))
                return true;
        return false;
    };
    // A spanning cell covers neighbouring columns as they were created, so reordering them would
    // break the span. Here the order only selects columns, and the flag is set just before it is
    // tested.
    if (aAdvancedRow) {
        for (const auto& column : fColumns) {
            column->SetIsOnOrderList(named(column.get()));
            if (column->Visible() && column->IsOnOrderList())
                fPrintedList.append(column.get());
        }
        return;
    }
    bool lpNamed = false;
    for (const QString& name : names)
        if (Global::SameTextAnsi(name, QStringLiteral("LP")))
            lpNamed = true;
    // The ordinal-number column goes first wherever the order mentions it, and the loop below
    // skips its name so that it isn't added twice.
    if (lpNamed && aLpColumn && aLpColumn->IsPrinted())
        fPrintedList.append(aLpColumn);
    for (const QString& name : names) {
        if (name.isEmpty() || Global::SameTextAnsi(name, QStringLiteral("LP")))
            continue;
        // The list follows the order text, so a name given twice adds its column twice; unknown
        // names are passed over. An empty order leaves the list empty in this branch.
        TPrintColumn* column = GetColumn(name);
        if (column && column->IsPrinted())
            fPrintedList.append(column);
    }
    for (const auto& column : fColumns)
        column->SetIsOnOrderList(named(column.get()));
}

bool TPrintColumnList::AreUniqueColumns(const QString& aColumnOrder) const
{
    QStringList names = OrderNames(aColumnOrder);
    // An empty order stands for every column, so the columns' own names are compared instead.
    if (aColumnOrder.isEmpty()) {
        names.clear();
        for (const auto& column : fColumns)
            names << column->ConstColumnName();
    }
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j)
            if (Global::SameTextAnsi(names.at(i), names.at(j))) {
                // Only the first pair found is reported to the user, then the check stops.
                Inf(QStringLiteral("Dodano dwie kolumny o identyfikatorze ") + names.at(i), 100);
                return false;
            }
    return true;
}

TPrintTable::TPrintTable(int32_t aSize)
    : fListaKolumn(std::make_unique<TPrintColumnList>()),
      fPrintTableSummation(std::make_unique<TPrintTableSummation>(this))
{
    // A changed size is passed on to the columns and the summation object, so both must exist
    // before this call.
    SetSize(aSize);
}

void TPrintTable::SetPrintTableSummation(TPrintTableSummationCust* value)
{
    // The table takes ownership and frees the previous object. The new one, which must not be
    // null, has missed earlier SetSize and SetSummation calls, so the current values are handed to
    // it here.
    fPrintTableSummation.reset(value);
    value->SetSize(fSize);
    value->SetSummation(fSummation);
    value->SetPrintTable(this);
}

void TPrintTable::GetObjectColumnSum(TPrintColumn*, QString& aText)
{
    aText.clear();
}

void TPrintTable::SetSummation(TSumType aSummation)
{
    fSummation = aSummation;
    // Kept in both places: the summation object works with its own copy, and the table's copy
    // serves a replacement object later.
    fPrintTableSummation->SetSummation(aSummation);
}

TPrintTable::~TPrintTable()
{
    // Members are destroyed only after this body, so the rows, which were created with a pointer
    // to this table, are cleared while its columns still exist.
    fRowList->Clear();
}

std::unique_ptr<TPrintTable> TPrintTable::CreateMainTable(int32_t aSize, TPrintParamList* aParamList)
{
    auto table = std::make_unique<TPrintTable>(aSize);
    table->DefaultPrintParam(1, QStringLiteral("Tabela"), aParamList);
    return table;
}

void TPrintTable::DefaultPrintParam(int32_t aParamNo, const QString& aCaption, TPrintParamList* aParamList)
{
    // Two parameters are registered: one for the columns and one for the appearance. The first
    // becomes the table's main parameter, the second is kept in fPrintParamSet. The list is used
    // without a null check.
    auto* param = new TPrintParamTable(aParamNo, aCaption);
    aParamList->AddParam(param);
    SetPrintParam(param);
    param->AddObject(this);
    auto* set = new TPrintParamTableSet(fNoPrintParamTableSet, aCaption);
    aParamList->AddParam(set);
    fPrintParamSet = set;
    set->AddObject(this);
    set->AddTable(this);
}

void TPrintTable::AddPrintParamSet(TPrintParamTableSet* aPrintParam)
{
    fPrintParamSet = aPrintParam;
    aPrintParam->AddObject(this);
    aPrintParam->AddTable(this);
    // Unlike DefaultPrintParam, this joins an existing parameter, so its current values are
    // applied to the table at once.
    aPrintParam->SetParamToPrintObject(this);
}

void TPrintTable::SetSize(int32_t aSize)
{
    if (aSize == fSize)
        return;
    // Only objects still at the table's old size follow the change. Going from 8 to 10 moves a
    // cell of size 8 and leaves one of size 12 alone. A cell set to 10 on its own can't be told
    // apart afterwards and will follow the next change.
    const int32_t old = fSize;
    for (int32_t r = 0; r < RowCount(); ++r) {
        TTableRow* row = Row(r);
        for (int32_t i = 0; i < row->PositionCount(); ++i) {
            TPrintObject* cell = row->Cell(i);
            if (auto* text = dynamic_cast<TPrintTextObject*>(cell)) {
                if (text->GetSize() == old)
                    text->SetSize(aSize);
            } else if (auto* lines = dynamic_cast<TPrintManyLines*>(cell)) {
                if (lines->Size() == old)
                    lines->SetSize(aSize);
            }
        }
    }
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i)
        if (fListaKolumn->Items(i)->GetSize() == old)
            fListaKolumn->Items(i)->SetSize(aSize);
    // Title lines get both sizes because, unlike the summation object, they need the old one for
    // comparison.
    for (const auto& line : fTitleLineList)
        line->SetSize(old, aSize);
    for (const auto& line : fTitleLineUnderColumnList)
        line->SetSize(old, aSize);
    fPrintTableSummation->SetSize(aSize);
    fSize = aSize;
}

void TPrintTable::SetSpaceIfZero(bool value)
{
    // Leaving early on an unchanged value also preserves any setting made on a single cell.
    if (value == fSpaceIfZero)
        return;
    fSpaceIfZero = value;
    // Reaches the amount cells already in the table; later ones get the setting in GetCurrObj.
    for (int32_t r = 0; r < RowCount(); ++r) {
        TTableRow* row = Row(r);
        for (int32_t i = 0; i < row->PositionCount(); ++i)
            if (auto* amount = dynamic_cast<TPrintCurrObject*>(row->Cell(i)))
                amount->SetSpaceIfZero(value);
    }
}

void TPrintTable::SetAvgAvailableLineCountInRow(int32_t value)
{
    // Zero would divide by zero below, so it becomes 5. fMinWsp is one divided by the count,
    // rounded to the currency's scale: in ten-thousandths, 5 gives 2000 (0.2) and 3 gives 3333
    // (0.3333).
    fAvgAvailableLineCountInRow = value == 0 ? 5 : value;
    fMinWsp = Currency::FromRaw(
        int64_t(std::llround(double(Currency::Scale) / double(fAvgAvailableLineCountInRow))));
}

void TPrintTable::AddColumn(TPrintColumn* aColumn)
{
    aColumn->SetTable(this);
    // The column list owns the column from here on.
    fListaKolumn->Append(aColumn);
    if (!fColumnsJoinTitleLines) {
        // The original index is the position at creation, taken after the append, so the first
        // column gets 0.
        aColumn->SetIndexPierwotny(fListaKolumn->Count() - 1);
        return;
    }
    // The new column joins the last cell of each title line if that is a group cell. A group title
    // must therefore be added before the columns that lie under it.
    for (const auto& line : fTitleLineList)
        if (auto* cell = dynamic_cast<TPrintGroupColumn*>(line->LastObject()))
            cell->ListColumn().append(aColumn);
    // When there are several title lines, the column's own group comes from the last one added, or
    // is null when its last cell is no group cell.
    aColumn->SetGroupColumn(fTitleLineList.empty()
                                ? nullptr
                                : dynamic_cast<TPrintGroupColumn*>(fTitleLineList.back()->LastObject()));
    for (const auto& line : fTitleLineUnderColumnList)
        if (auto* cell = dynamic_cast<TPrintGroupColumn*>(line->LastObject()))
            cell->ListColumn().append(aColumn);
    aColumn->SetIndexPierwotny(fListaKolumn->Count() - 1);
}

TPrintTextColumn* TPrintTable::AddTextColumn(const QString& aConstColumnName, const QString& aTitle,
                                             TPrintAlign aDataAlign)
{
    auto* column = new TPrintTextColumn(aConstColumnName, aTitle, fSize, false, paCenter);
    column->SetDataAlign(aDataAlign);
    AddColumn(column);
    return column;
}

TPrintCurrColumn* TPrintTable::AddCurrColumn(const QString& aConstColumnName, const QString& aTitle)
{
    auto* column = new TPrintCurrColumn(aConstColumnName, aTitle, fSize, false, paCenter);
    column->SetPrecision(2);
    column->SetDontBreakLine(true);
    column->SetDataAlign(paRight);
    column->SetSumable(true);
    AddColumn(column);
    return column;
}

TPrintDateColumn* TPrintTable::AddDateColumn(const QString& aConstColumnName, const QString& aTitle,
                                             TDateFormat aFormat)
{
    auto* column = new TPrintDateColumn(aConstColumnName, aTitle, fSize, false, paCenter, aFormat);
    column->SetDontBreakLine(true);
    column->SetDataAlign(paRight);
    AddColumn(column);
    return column;
}

TPrintTextColumn* TPrintTable::AddLpColumn()
{
    TPrintTextColumn* column = AddTextColumn(QStringLiteral("LP"), QStringLiteral("Lp"), paRight);
    column->SetMinWidth(Currency(5));
    // Remembering the column is what makes AddCell fill it by itself, so callers don't add a cell
    // for it.
    fLpColumn = column;
    return column;
}

void TPrintTable::AddGroupColumn(TPrintColumn* aColumn)
{
    // The list is made on first use, and its mere existence counts: VisibleProgramer and
    // ClearAfterAction test the pointer, not the number of columns.
    if (!fListGroupColumn)
        fListGroupColumn = std::make_unique<QList<TPrintColumn*>>();
    fListGroupColumn->append(aColumn);
}

TPrintObjectList* TPrintTable::AddTitleLine()
{
    fTitleLineList.push_back(std::make_unique<TPrintObjectList>());
    // The table keeps ownership. The returned pointer stays valid when more lines are added,
    // because each line is a separate object.
    return fTitleLineList.back().get();
}

TPrintObjectList* TPrintTable::AddTitleUnderColumnLine()
{
    fTitleLineUnderColumnList.push_back(std::make_unique<TPrintObjectList>());
    return fTitleLineUnderColumnList.back().get();
}

TPrintColumn* TPrintTable::LastColumn() const
{
    return fListaKolumn->Count() ? fListaKolumn->Items(fListaKolumn->Count() - 1) : nullptr;
}

TTableRow* TPrintTable::NewRow(bool aSumable, bool aNoLp)
{
    auto* row = new TTableRow(this, aSumable, aNoLp);
    AddRow(row);
    // fLp is the number of the latest numbered row and is read later by AddCell. For a numbered,
    // an unnumbered and another numbered row, the cells show 1, blank and 2.
    if (!aNoLp)
        ++fLp;
    return row;
}

TTableRow* TPrintTable::LastTableRow() const
{
    // The cast is unchecked, so every row of this table must be a TTableRow, as those made by
    // NewRow are.
    return static_cast<TTableRow*>(LastRow());
}

TTableRow* TPrintTable::Row(int32_t i) const
{
    return static_cast<TTableRow*>(fRowList->Items(i));
}

void TPrintTable::AddCell(TPrintObject* aPrintObject, int32_t aCellCount)
{
    // Holds the cell until a row takes it, so the exception below doesn't leak it.
    std::unique_ptr<TPrintObject> owned(aPrintObject);
    TTableRow* row = LastTableRow();
    if (!row)
        throw ERangeError(QStringLiteral("A cell was added to a table without rows."));
    // Past the last column this is null: the cell is still added but takes no format, precision or
    // alignment from a column.
    TPrintColumn* column =
        row->AktIndeksKolumn() < fListaKolumn->Count() ? fListaKolumn->Items(row->AktIndeksKolumn()) : nullptr;
    if (column && column == fLpColumn) {
        // The ordinal number always takes its own position, whatever the span of the cell after it.
        auto* lp = new TPrintTextObject(row->NoLpRow() ? QString() : QString::number(fLp), fSize, false, paLeft);
        row->AddPrintObject(lp, 1);
        lp->SetAlign(paRight);
        // The number has moved the row's position on, so the column is looked up again. With
        // columns LP and NAME, the first text added lands under NAME.
        column = row->AktIndeksKolumn() < fListaKolumn->Count() ? fListaKolumn->Items(row->AktIndeksKolumn())
                                                                : nullptr;
    }
    // Ownership passes to the row; aPrintObject is only borrowed in the lines below.
    row->AddPrintObject(owned.release(), aCellCount);
    if (column) {
        if (auto* date = dynamic_cast<TPrintDateObject*>(aPrintObject)) {
            auto* dateColumn = dynamic_cast<TPrintDateColumn*>(column);
            // A date with a format of its own keeps it; only one without takes the column's.
            if (date->Format() == dfNone && dateColumn)
                date->SetFormat(dateColumn->Format());
        }
        if (auto* amount = dynamic_cast<TPrintCurrObject*>(aPrintObject))
            if (auto* currColumn = dynamic_cast<TPrintCurrColumn*>(column))
                amount->SetPrecision(currColumn->Precision());
        if (auto* text = dynamic_cast<TPrintTextObject*>(aPrintObject); text && fTakeAlignFromColumn)
            text->SetAlign(column->DataAlign());
    }
    // The flag set by GetTextObj, GetDateObj or GetCurrObj serves one cell only. Add the object
    // before making another, otherwise a cell with its own alignment could take the column's
    // instead.
    fTakeAlignFromColumn = false;
    if (aCellCount > 1) {
        // One spanning cell switches the whole table to creation order in SetPrintedColumn, until
        // ClearData.
        fAdvancedRow = true;
        if (fAutoUnderlineBigCell) {
            // The row above is underlined too, so the spanning cell gets a line on both sides; the
            // first row has none above it.
            row->SetUnderline(true);
            if (RowCount() > 1)
                Row(RowCount() - 2)->SetUnderline(true);
        }
    }
}

TPrintTextObject* TPrintTable::GetTextObj(const QString& aText)
{
    // Tells the next AddCell to replace the alignment given here with the column's, so paLeft
    // lasts only where there is no column.
    fTakeAlignFromColumn = true;
    return new TPrintTextObject(aText, fSize, false, paLeft);
}

TPrintDateObject* TPrintTable::GetDateObj(TDateTime aDate)
{
    fTakeAlignFromColumn = true;
    return new TPrintDateObject(aDate, fSize, false, paRight, QString());
}

TPrintDateObject* TPrintTable::GetDateObj(TDateTime aDate, const QString& aFormatedDate)
{
    fTakeAlignFromColumn = true;
    return new TPrintDateObject(aDate, fSize, false, paRight, aFormatedDate);
}

TPrintCurrObject* TPrintTable::GetCurrObj(Currency aValue)
{
    fTakeAlignFromColumn = true;
    auto* amount = new TPrintCurrObject(aValue, fSize, false, paRight);
    amount->SetSpaceIfZero(fSpaceIfZero);
    return amount;
}

TPrintManyLines* TPrintTable::GetManyLines()
{
    return new TPrintManyLines(fSize);
}

void TPrintTable::AddText(const QString& aText, int32_t aCellCount)
{
    AddCell(GetTextObj(aText), aCellCount);
}

void TPrintTable::AddDate(TDateTime aDate, int32_t aCellCount)
{
    AddCell(GetDateObj(aDate), aCellCount);
}

void TPrintTable::AddDate(TDateTime aDate, const QString& aFormatedDate, int32_t aCellCount)
{
    AddCell(GetDateObj(aDate, aFormatedDate), aCellCount);
}

void TPrintTable::AddCurr(Currency aValue, int32_t aCellCount)
{
    AddCell(GetCurrObj(aValue), aCellCount);
}

TPrintManyLines* TPrintTable::AddManyLines(int32_t aCellCount)
{
    // Remembered once its row holds it: a refused cell is freed.
    TPrintManyLines* lines = GetManyLines();
    AddCell(lines, aCellCount);
    fLastPrintManyLines = lines;
    return lines;
}

TPrintObject* TPrintTable::GetCell(int32_t aRow, int32_t aCol) const
{
    return Row(aRow)->Cell(aCol);
}

Currency TPrintTable::GetCellValue(int32_t aRow, int32_t aCol) const
{
    // Any cell other than a single amount gives zero, including a cell of several lines, whatever
    // amounts it holds.
    auto* amount = dynamic_cast<TPrintCurrObject*>(GetCell(aRow, aCol));
    return amount ? amount->Value() : Currency();
}

QString TPrintTable::GetColumnOrder() const
{
    // Without a stored order the visible columns are listed as created, which gives the parameter
    // explicit names to show and save.
    if (!fColumnOrder.isEmpty())
        return fColumnOrder;
    QStringList names;
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i)
        if (fListaKolumn->Items(i)->Visible())
            names << fListaKolumn->Items(i)->ConstColumnName();
    return names.join(u';');
}

QString TPrintTable::GetConstantColumns() const
{
    QStringList names;
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i) {
        TPrintColumn* column = fListaKolumn->Items(i);
        if (column->Visible() && column->ConstantColumn())
            names << column->ConstColumnName();
    }
    return names.join(u';');
}

QString TPrintTable::ColumnProperties() const
{
    QStringList records;
    // Hidden columns are included as well, so their settings survive a round trip through the
    // parameter.
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i)
        records << fListaKolumn->Items(i)->ColumnProperties();
    return records.join(TableSeparators::Record);
}

void TPrintTable::SetColumnProperties(const QString& aValue)
{
    for (const QString& record : aValue.split(TableSeparators::Record)) {
        // Records are matched by their first field, not by position, so they may come in any
        // order. Unknown names are ignored, and columns without a record keep their settings.
        if (TPrintColumn* column = fListaKolumn->GetColumn(record.section(TableSeparators::Field, 0, 0)))
            column->SetColumnProperties(record);
    }
}

QString TPrintTable::ColumnType() const
{
    QStringList codes;
    // One code per column, in the same order as the records of ColumnProperties, so the two lists
    // can be paired by index.
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i)
        codes << QString::number(int(fListaKolumn->Items(i)->ColumnType()));
    return codes.join(TableSeparators::Record);
}

bool TPrintTable::IsCountableColumn() const
{
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i) {
        auto* column = dynamic_cast<TPrintCurrColumn*>(fListaKolumn->Items(i));
        // An empty order accepts every summable amount column; otherwise the column must also be
        // named in the order.
        if (column && column->Sumable() &&
            (fColumnOrder.isEmpty() || Global::JestPoleNaLiscie(column->ConstColumnName(), fColumnOrder)))
            return true;
    }
    return false;
}

// True when at least one row has its own underline, plain or strong. The appearance parameter uses
// this to decide whether the user may change underlining.
bool TPrintTable::SaWymuszonePodkreslenia() const
{
    for (int32_t r = 0; r < RowCount(); ++r)
        if (Row(r)->Underline() || Row(r)->StrongUnderline() != Global::nbNull)
            return true;
    return false;
}

void TPrintTable::WylaczPodkreslenia()
{
    for (int32_t r = 0; r < RowCount(); ++r)
        Row(r)->SetUnderline(false);
}

void TPrintTable::SetPrintedColumn(const QString& aColumnOrder)
{
    // Call it once the rows are filled, because fAdvancedRow is known only after the cells have
    // been added.
    fListaKolumn->SetPrintedColumn(aColumnOrder, fAdvancedRow, fLpColumn);
}

void TPrintTable::ClearData()
{
    TPrintRows::ClearData();
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i)
        fListaKolumn->Items(i)->ClearData();
    // Without rows there are no spanning cells, and numbering starts again at 1 with the next
    // numbered row. The columns themselves stay.
    fAdvancedRow = false;
    fLp = 0;
}

void TPrintTable::ClearAfterAction()
{
    TPrintRows::ClearAfterAction();
    fListaKolumn->ClearPrintedColumn();
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i)
        fListaKolumn->Items(i)->ClearAfterAction();
    // The page columns belong to one render, so they go together with the current-page pointers
    // and flag; rows and columns keep their data.
    fListaKolumnStr.clear();
    fDaneAktStr = nullptr;
    fDaneAktKolStr = nullptr;
    fIsActualPageColumn = false;
    fPrintTableSummation->ClearAfterAction();
    for (int32_t r = 0; r < RowCount(); ++r)
        Row(r)->ClearAfterAction();
    // Group tables and the sum-by table are made again before the next render.
    if (fListUnderObject && (fListGroupColumn || !fColumnSum.isEmpty()))
        fListUnderObject->Clear();
}

void TPrintTable::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    // A new member that holds printable objects has to be added here as well as in SetParams, or
    // it would miss the canvas or the parameters.
    TPrintRows::SetCanvas(aPrintCanvas, aBuforCanvas);
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i)
        fListaKolumn->Items(i)->SetCanvas(aPrintCanvas, aBuforCanvas);
    for (const auto& line : fTitleLineList)
        line->SetCanvas(aPrintCanvas, aBuforCanvas);
    for (const auto& line : fTitleLineUnderColumnList)
        line->SetCanvas(aPrintCanvas, aBuforCanvas);
    if (fObjectUpTheTable)
        fObjectUpTheTable->SetCanvas(aPrintCanvas, aBuforCanvas);
    // Page columns are present only after a render has split the table, so this loop often has
    // nothing to do.
    for (const auto& pageColumn : fListaKolumnStr)
        pageColumn->SetCanvasTitleLine(aPrintCanvas, aBuforCanvas);
    fPrintTableSummation->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintTable::SetParams(TPrintParamList* aParamList)
{
    TPrintRows::SetParams(aParamList);
    for (int32_t i = 0; i < fListaKolumn->Count(); ++i)
        fListaKolumn->Items(i)->SetParams(aParamList);
    for (const auto& line : fTitleLineList)
        line->SetParams(aParamList);
    for (const auto& line : fTitleLineUnderColumnList)
        line->SetParams(aParamList);
    fPrintTableSummation->SetParams(aParamList);
    if (fObjectUpTheTable)
        fObjectUpTheTable->SetParams(aParamList);
}

bool TPrintTable::VisibleProgramer()
{
    // With grouping or summation only, the table's own rows aren't shown. A group list that exists
    // but is empty still counts as grouping.
    return RowCount() > 0 && !fListGroupColumn && !fOnlySummation;
}

void TPrintTable::WriteToTable(TPrAction aPrintAction)
{
    std::unique_ptr<TTableToFile> writer = TTableToFile::Create(fParamList, this, aPrintAction);
    // No writer means nothing is written, and the caller isn't told.
    if (writer)
        writer->SaveToFile();
}
