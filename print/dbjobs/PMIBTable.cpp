/*
 * Prints a query as a table, with each record walked into one row of cells. CreatePrintTable makes
 * the table and passes it to the job's object list, keeping a plain pointer for the later steps.
 * Columns are then added by data type, and FillPrintTable runs through the query and calls
 * AddPrintRow per record. AddPrintRow matches each column to a field by name, with virtual hooks
 * around the row and the cells, so the table and its columns must exist before the fill.
 */
#include "print/dbjobs/PMIBTable.h"

#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "foundation/forms/oPostep.h"
#include "platform/rtl/Finally.h"
#include "print/tables/PrintColumn.h"
#include "print/tables/PrintManyLines.h"
#include "print/tables/PrintTable.h"

#include <algorithm>

namespace {

bool IsAmountType(TFieldType aType) { return aType == ftCurrency || aType == ftBCD || aType == ftFMTBcd; }

bool IsDateType(TFieldType aType)
{
    return aType == ftDate || aType == ftTime || aType == ftDateTime || aType == ftTimeStamp;
}

} // namespace

TPMIBTable::TPMIBTable(QObject* aOwner, int32_t aPrintId, const QString& aTitle, const QString& aFileName)
    : TPrintManagerIB(aOwner, aPrintId, aTitle, aFileName), fPrintQuery(new TvhQuery(this))
{
}

TPMIBTable::~TPMIBTable() = default;

// The flag keeps a second call from deleting a query that a caller passed in earlier. After the
// first call the job's own query is gone, so pointers to it must not be kept.
void TPMIBTable::SetPrintQuery(TvhQuery* aQuery)
{
    if (!fOutSidePrintQuery && fPrintQuery) {
        fPrintQuery->Close();
        delete fPrintQuery;
    }
    fPrintQuery = aQuery;
    fOutSidePrintQuery = true;
}

void TPMIBTable::BeforeCreatePrintTable(int32_t) {}
bool TPMIBTable::CanAddPrintRow() { return true; }
void TPMIBTable::BeforeAddPrintRow() {}
void TPMIBTable::AfterNewRow() {}

void TPMIBTable::GetCellObject(TPrintColumn*, TPrintObject*& aObject, int32_t& aCellCount)
{
    aObject = nullptr;
    aCellCount = 1;
}

void TPMIBTable::CreatePrintTable(int32_t aSize)
{
    // The hook runs first because a descendant may set fPrintTable there; a table that already
    // exists is kept and no second one is made.
    BeforeCreatePrintTable(aSize);
    if (fPrintTable)
        return;
    std::unique_ptr<TPrintTable> table = TPrintTable::CreateMainTable(aSize, Params());
    fPrintTable = table.get();
    // The object list takes the table over through release, while fPrintTable stays behind as a
    // non-owning pointer.
    AddObjectTop(table.release(), false);
}

int32_t TPMIBTable::FieldPrecision(const TField* aField)
{
    return dynamic_cast<const TmyBCDF*>(aField) ? GetFieldDecimals(aField) : 2;
}

TDateFormat TPMIBTable::DateFormatForRodzajWysw(TrodzajWysw aRodzajWysw)
{
    switch (aRodzajWysw) {
    case rwCzasGodzMin:
        return dfTimeHHMM;
    case rwDataCzasGodzMin:
        return dfDateTime;
    case rwIloscCzas:
        return dfloscCzas;
    case rwData:
        return dfDate;
    default:
        return dfNone;
    }
}

QString TPMIBTable::FieldNameOfColumn(const QString& aConstColumnName)
{
    // Without a dot indexOf gives -1, so mid starts at 0 and the whole name is kept. "T.NAZWA"
    // gives "NAZWA", and "A.B.C" gives "B.C".
    return aConstColumnName.mid(aConstColumnName.indexOf(u'.') + 1);
}

// The precision matters only for amounts and the display kind only for dates; other types become
// left-aligned text columns and ignore both.
void TPMIBTable::AddColumnOfType(TFieldType aType, const QString& aConstColumnName, const QString& aTitle,
                                 int32_t aPrecision, TrodzajWysw aRodzajWysw)
{
    if (IsAmountType(aType))
        fPrintTable->AddCurrColumn(aConstColumnName, aTitle)->SetPrecision(aPrecision);
    else if (IsDateType(aType))
        fPrintTable->AddDateColumn(aConstColumnName, aTitle, DateFormatForRodzajWysw(aRodzajWysw));
    else
        fPrintTable->AddTextColumn(aConstColumnName, aTitle, paLeft);
}

void TPMIBTable::AddColumnForField(TField* aField, const QString& aConstColumnName, const QString& aTitle)
{
    AddColumnOfType(aField->DataType(), aConstColumnName, aTitle, FieldPrecision(aField), GetFieldRodzajWysw(aField));
}

void TPMIBTable::AddColumnForDefPola(TdefPola* aDefPola, const QString& aConstColumnName, const QString& aTitle)
{
    AddColumnOfType(aDefPola->FieldType, aConstColumnName, aTitle, GetDecimalsForRodzajWysw(aDefPola->rodzajWysw),
                    aDefPola->rodzajWysw);
    // LastColumn is the column added just above, so this must follow AddColumnOfType directly.
    // Value lists go only to text columns: wartosci holds the values, opisy their descriptions.
    if (!IsAmountType(aDefPola->FieldType) && !IsDateType(aDefPola->FieldType) && aDefPola->rodzajPola == rpDataSet)
        fPrintTable->LastColumn()->SetDataSet(aDefPola->wartosci.toList(), aDefPola->opisy.toList());
}

void TPMIBTable::FillPrintTable()
{
    // A query that was already open is left open at the end; one opened here is closed again, also
    // when a row throws.
    const bool opened = !fPrintQuery->Active();
    if (opened)
        fPrintQuery->vhOpen(QString());
    const TFinally close([this, opened] {
        if (opened)
            fPrintQuery->Close();
    });
    // The cursor goes to the end before RecordCount is read for the progress maximum, then back to
    // the first record for the loop.
    fPrintQuery->Last();
    if (!NoProgress())
        PodajZarzadcePostepu()->SetMax(fPrintQuery->RecordCount());
    fPrintQuery->First();
    while (!fPrintQuery->Eof()) {
        if (!NoProgress())
            PodajZarzadcePostepu()->StepIt();
        AddPrintRow(true);
        fPrintQuery->Next();
    }
}

QString TPMIBTable::TekstKolumny(const TField& aField) const
{
    // The keys of TekstyKolumn must be upper case, or this lookup misses them and the plain
    // display text is printed.
    const auto tekst = TekstyKolumn.constFind(aField.FieldName().toUpper());
    return tekst != TekstyKolumn.cend() ? tekst.value()(aField.DisplayText()) : aField.DisplayText();
}

void TPMIBTable::AddPrintRow(bool aSumable)
{
    // A refused record is dropped before NewRow, so it leaves no empty row behind.
    if (!CanAddPrintRow())
        return;
    BeforeAddPrintRow();
    fPrintTable->NewRow(aSumable, false);
    AfterNewRow();
    TPrintColumnList* columns = fPrintTable->ListaKolumn();
    for (int32_t i = 0; i < columns->Count();) {
        TPrintColumn* column = columns->Items(i);
        if (fPrintTable->IsLpColumn(column)) {
            ++i;
            continue;
        }
        TPrintObject* object = nullptr;
        int32_t span = 1;
        GetCellObject(column, object, span);
        // A span of 0 or less from the hook would stop the index from advancing. It counts as 1,
        // so the loop ends.
        span = std::max(span, 1);
        if (object) {
            fPrintTable->AddCell(object, span);
            if (auto* manyLines = dynamic_cast<TPrintManyLines*>(object))
                manyLines->AddTotalSum();
        } else if (TField* field = fPrintQuery->FindField(FieldNameOfColumn(column->ConstColumnName()))) {
            // The cell type follows the field here, not the column; the column's type decides only
            // when the query has no such field, and the cell then holds an empty value of that
            // type.
            if (IsAmountType(field->DataType()))
                fPrintTable->AddCurr(field->AsCurrency(), span);
            else if (IsDateType(field->DataType()))
                fPrintTable->AddDate(field->AsDateTime(), field->Text(), span);
            else
                fPrintTable->AddText(TekstKolumny(*field), span);
        } else if (dynamic_cast<TPrintCurrColumn*>(column)) {
            fPrintTable->AddCurr(Currency(), span);
        } else if (dynamic_cast<TPrintDateColumn*>(column)) {
            fPrintTable->AddDate(TDateTime(), span);
        } else {
            fPrintTable->AddText(QString(), span);
        }
        // Columns covered by a wide cell are skipped: a span of 2 at index 3 continues at index 5.
        i += span;
    }
}
