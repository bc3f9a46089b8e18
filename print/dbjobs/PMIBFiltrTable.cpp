/*
 * Prints the rows of a window's query through a second query with the same conditions, order,
 * parameters and marks. The constructor copies the fixed parts, and FillPrintTable reopens the
 * print query when a subclass's own SQL has changed. FillRows then walks it and adds the chosen
 * rows to the print table. The user may choose marked rows or all of them, and a change of that
 * choice also calls for a new fill.
 */
#include "print/dbjobs/PMIBFiltrTable.h"

#include "database/vhQuery.h"
#include "foundation/forms/oPostep.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/PrintParamPredef.h"
#include "print/tables/PrintTable.h"

#include <QStringList>

namespace {

// A flag column is a Boolean or, as the schema keeps most flags, a number that is true when not 0.
bool IsTrue(const TField* aField)
{
    // A null number counts as false and is not read as an integer.
    return aField->DataType() == ftBoolean ? aField->AsBoolean() : !aField->IsNull() && aField->AsInteger() != 0;
}

} // namespace

// The window's query is read again in later calls, so it must outlive this object. The filter
// object is owned here until CreatePrintTable hands it over.
TPMIBFiltrTable::TPMIBFiltrTable(QObject* aOwner, int32_t aPrintId, const QString& aTitle, TvhQuery* aQueryMain,
                                 TPrintObject* aFiltrObject, const QString& aFileName)
    : TPMIBTable(aOwner, aPrintId, aTitle, aFileName),
      MemoryHigh(Global::IsProcessMemoryHigh),
      fQueryMain(aQueryMain),
      fFiltrObject(aFiltrObject),
      fFiltrObjectNotAdded(aFiltrObject)
{
    fPrintQuery->SetDatabase(aQueryMain->Database());
    fPrintQuery->SetTransaction(aQueryMain->Transaction());
    fPrintQuery->SetAllWhereSQL(*aQueryMain);
    fSQLWhereProg = aQueryMain->SqlWhereProg();
    fSQLOrderBy = aQueryMain->SqlOrderBy();
    fSQLOrderType = aQueryMain->SqlOrderType();
}

TPMIBFiltrTable::~TPMIBFiltrTable() = default;

// Empty by default, which adds nothing to what the window's query brings.
QString TPMIBFiltrTable::GetWhereSQL() { return QString(); }
QString TPMIBFiltrTable::GetOrderBySQL() { return QString(); }
QString TPMIBFiltrTable::GetAdditionalSQL() { return QString(); }

// Compares only the parts added here with those of the last opening; the window's own parts are
// fixed in the constructor.
bool TPMIBFiltrTable::SqlChanged() { return GetOrderBySQL() != fOrderSQL || GetWhereSQL() != fWhereSQL; }

bool TPMIBFiltrTable::MarkKindChanged() const { return fMarkParam && fMarkParam->Value() != fOldMarkKind; }

// An empty table counts as unfilled, so a printout without rows is tried again at each call.
bool TPMIBFiltrTable::NeedsRefill()
{
    return !fPrintQuery->Active() || SqlChanged() || MarkKindChanged() || !fPrintTable || fPrintTable->RowCount() == 0;
}

void TPMIBFiltrTable::ClearPrintTable()
{
    if (fPrintTable)
        fPrintTable->ClearData();
}

void TPMIBFiltrTable::AddMarkParam()
{
    if (fQueryMain->MarkCount() <= 0)
        return;
    fMarkParam = new TPrintParamRadio(2, QStringLiteral("Drukuj wiersze"), MarkedRows);
    fMarkParam->Add(QStringLiteral("Zaznaczone"));
    fMarkParam->Add(QStringLiteral("Wszystkie"));
    fMarkParam->SetColumns(2);
    Params()->AddParam(fMarkParam);
}

void TPMIBFiltrTable::DefinePrint() { AddMarkParam(); }

void TPMIBFiltrTable::AfterDefine()
{
    // The base class goes first, so that the value set below has the last word.
    TPMIBTable::AfterDefine();
    // Stored settings cannot preselect every row while some are marked.
    if (fMarkParam && fQueryMain->AnyRowMarked())
        fMarkParam->SetValue(MarkedRows);
}

void TPMIBFiltrTable::CreatePrintTable(int32_t aSize)
{
    // The headings are added only before the first table is made; release() hands the filter
    // object over, and a later call cannot add it twice.
    if (!fPrintTable) {
        if (fFiltrObjectNotAdded)
            AddObjectTop(fFiltrObjectNotAdded.release(), false);
        if (fQueryMain->AnyRowMarked()) {
            fMarkObject =
                new TPrintTextObject(QStringLiteral("Wykonano dla zaznaczonych pozycji"), aSize, false, paCenter);
            AddObjectTop(fMarkObject, false);
        }
    }
    TPMIBTable::CreatePrintTable(aSize);
}

// Own order "NAZWA", window order "DATA,KWOTA" and direction "DESC" give "NAZWA,DATA DESC,KWOTA
// DESC". Without a window order the split yields one empty column, so the direction follows the
// own order.
QString TPMIBFiltrTable::OrderBySQL()
{
    QString o = GetOrderBySQL();
    if (!(o + fSQLOrderBy).trimmed().isEmpty()) {
        if (!o.isEmpty() && !fSQLOrderBy.isEmpty())
            o += u',';
        // The window's query turns its direction on each of its order columns; the printout does the same.
        QStringList columns = fSQLOrderBy.split(u',');
        for (QString& column : columns)
            column += u' ' + fSQLOrderType;
        o += columns.join(u',');
        if (o == QStringLiteral(" "))
            o.clear();
    }
    return o;
}

QString TPMIBFiltrTable::WhereSQL()
{
    const QString w = GetWhereSQL();
    // Each condition stays whole: an "or" in one must not take in the other.
    if (!w.isEmpty() && !fSQLWhereProg.isEmpty())
        return u'(' + w + QStringLiteral(") and (") + fSQLWhereProg + u')';
    // At most one of the two is filled here, so joining them gives that one or nothing.
    return w + fSQLWhereProg;
}

bool TPMIBFiltrTable::RowSelected() const
{
    // Without the parameter there was no choice to make, and every row is printed.
    return !fMarkParam || fMarkParam->Value() == AllRows || fPrintQuery->RowMarked();
}

void TPMIBFiltrTable::CopyFieldTextEvents()
{
    for (int i = 0; i < fQueryMain->Fields().Count(); ++i) {
        TField* field = fQueryMain->Fields()[i];
        if (!field->OnGetText)
            continue;
        // Columns the print query lacks are passed over; the others print the same text the window
        // shows.
        if (TField* printed = fPrintQuery->FindField(field->FieldName()))
            printed->OnGetText = field->OnGetText;
    }
}

bool TPMIBFiltrTable::Interrupted() const { return !NoProgress() && PodajZarzadcePostepu()->Przerwano(); }

void TPMIBFiltrTable::FillPrintTable()
{
    if (!NeedsRefill())
        return;
    if (fMarkObject)
        fMarkObject->SetVisible(fMarkParam && fMarkParam->Value() == MarkedRows);
    fPrintQuery->DisableControls();
    TBookmark position;
    // Runs on every way out, exceptions included, so the controls are always enabled again. The
    // bookmark is checked because a reopened query may no longer have that row.
    const TFinally restore([this, &position] {
        if (!position.IsNull() && fPrintQuery->BookmarkValid(position))
            fPrintQuery->GotoBookmark(position);
        fPrintQuery->EnableControls();
    });
    ClearPrintTable();
    if (fPrintQuery->Active())
        position = fPrintQuery->GetBookmark();
    if (!fPrintQuery->Active() || SqlChanged()) {
        fPrintQuery->Close();
        fPrintQuery->SetSqlOrderBy(OrderBySQL());
        // The direction already stands at each column in OrderBySQL, so it must not be given a
        // second time.
        fPrintQuery->SetSqlOrderType(QString());
        fPrintQuery->SetSqlWhereProg(WhereSQL());
        fOrderSQL = GetOrderBySQL();
        fWhereSQL = GetWhereSQL();
        // The values the window binds to its conditions, so that the rows printed are those it shows.
        fPrintQuery->Params().AssignValues(fQueryMain->Params());
        fPrintQuery->vhOpen(QString());
        // Marks are carried over once the query is open, and before FillRows asks for them.
        fPrintQuery->SetMarkedFromQuery(*fQueryMain);
        CopyFieldTextEvents();
    }
    FillRows();
}

void TPMIBFiltrTable::FillRows()
{
    // Going to the last row first lets RecordCount cover the whole result, which sets the length
    // of the progress bar.
    fPrintQuery->Last();
    if (!NoProgress())
        PodajZarzadcePostepu()->SetMax(fPrintQuery->RecordCount());
    fPrintQuery->First();
    TField* niepodsum = fEnableFieldNiepodsum ? fPrintQuery->FindField(QStringLiteral("NIEPODSUM")) : nullptr;
    int32_t count = 0;
    while (!fPrintQuery->Eof()) {
        if (!NoProgress())
            PodajZarzadcePostepu()->StepIt();
        // Memory is asked about only once in MemoryCheckRows rows, and rows that are not selected
        // count too.
        if (++count % MemoryCheckRows == 0 && MemoryHigh && MemoryHigh()) {
            Inf(QStringLiteral("Uwaga: Wielkość danych do wydruku przekracza dostępną pamięć operacyjną "
                               "dla aplikacji.\nProszę zmniejszyć zakres danych do wydruku! "),
                100);
            Abort();
        }
        if (Interrupted())
            return;
        // The argument is false only for a row whose NIEPODSUM flag is set; without that column it
        // is true.
        if (RowSelected())
            AddPrintRow(!(niepodsum && IsTrue(niepodsum)));
        fPrintQuery->Next();
    }
    // An interrupted fill returns before this point, so a changed choice still counts as changed.
    if (fMarkParam)
        fOldMarkKind = fMarkParam->Value();
}

bool TPMIBFiltrTable::PrepareData()
{
    // Refills only when the choice between marked and all rows differs from the last complete
    // fill.
    if (fMarkParam && fQueryMain->AnyRowMarked() && MarkKindChanged())
        FillPrintTable();
    return true;
}
