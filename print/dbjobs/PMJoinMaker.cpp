/*
 * Prints a list whose query comes from a join tree, selecting just the columns the print needs.
 * CreatePrintTable adds the tree's columns and records them in two parallel lists, printed names
 * and qualified source names. FillPrintTable turns the current column choice into a select list
 * through those lists, has the tree rebuild the print query when that list changed, and then lets
 * the base class fill the rows. The columns must therefore be added before the first fill.
 */
#include "print/dbjobs/PMJoinMaker.h"

#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "print/tables/PrintColumn.h"
#include "print/tables/PrintTable.h"

#include <QStringList>

namespace {

// Appends the items with one ';' between them and the list.
void Append(const QString& aItems, QString& aList)
{
    // Leaving early keeps an empty item from adding a stray separator.
    if (aItems.isEmpty())
        return;
    // Both "A" and "A;" followed by "B" give "A;B".
    if (!aList.isEmpty() && !aList.endsWith(u';'))
        aList += u';';
    aList += aItems;
}

} // namespace

TPMJoinMaker::TPMJoinMaker(QObject* aOwner, int32_t aPrintId, const QString& aTitle, TvhQuery* aQueryMain,
                           TJoinMaker* aJoinMaker, TPrintObject* aFiltrObject, const QString& aFileName)
    : TPMIBFiltrTable(aOwner, aPrintId, aTitle, aQueryMain, aFiltrObject, aFileName), fJoinMaker(aJoinMaker)
{
}

void TPMJoinMaker::CreatePrintTable(int32_t aSize)
{
    TPMIBFiltrTable::CreatePrintTable(aSize);
    AddJoinColumns();
}

void TPMJoinMaker::AddJoinColumns()
{
    // The lists are rebuilt from nothing, so positions always belong to the latest walk over the
    // tree.
    fJoinedColumns.clear();
    fJoinedOrginalColumns.clear();
    fPrintTable->AddLpColumn();
    if (TJoinTable* master = fJoinMaker->MasterJoinTable())
        master->EnumJoinTables([this](TJoinTable* table) { AddTableColumns(*table); });
}

void TPMJoinMaker::AddTableColumns(TJoinTable& aTable)
{
    const TJoinTableColumns& columns = aTable.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TjoinColumn& column = *columns.GetColumn(i);
        // A column is left out when it has no definition, is marked not visible, or is named in
        // the table's CoalesceColumnsUsed.
        if (column.defp == nullptr || !column.defp->visible
            || Global::JestPoleNaLiscie(column.OrgColumnName, aTable.CoalesceColumnsUsed))
            continue;
        QString name = column.ColumnName;
        if (name.compare(QStringLiteral("LP"), Qt::CaseInsensitive) == 0) {
            // The ordinal column holds the name "LP": the table's own one goes under its prefix.
            name = aTable.Qualified(QStringLiteral("LP"));
            AddColumnForDefPola(column.defp, name, column.DisplayLabel + QStringLiteral(" z tabeli"));
            fPrintTable->LastColumn()->SetText(QStringLiteral("Lp"));
        } else if (fJoinMaker->UzywajNazwytabeli && !column.DisplayLabel.contains(aTable.TableCaption)) {
            // The table caption is put in front only when the label lacks it: caption "Towar" and
            // label "Nazwa" give "Towar - Nazwa", while "Nazwa Towar" stays as it is. The test is
            // case-sensitive.
            AddColumnForDefPola(column.defp, name, aTable.TableCaption + QStringLiteral(" - ") + column.DisplayLabel);
        } else {
            AddColumnForDefPola(column.defp, name, column.DisplayLabel);
        }
        // Both lists must grow together. BuildSelectColumns finds a position in the first and
        // reads the source name at the same position in the second.
        fJoinedColumns += name + u';';
        fJoinedOrginalColumns += aTable.Qualified(column.OrgColumnName) + u';';
    }
}

QString TPMJoinMaker::BuildSelectColumns()
{
    QString select;
    const auto addJoined = [this, &select](const QString& aName) {
        const int32_t position = Global::GetNrPola(aName, fJoinedColumns);
        // Names that are not tree columns, such as the ordinal "LP", have no position and are
        // passed over.
        if (position > 0)
            select += Global::GetNazwaPola(fJoinedOrginalColumns, position) + u';';
    };
    for (const QString& name : fPrintTable->GetColumnOrder().split(u';', Qt::SkipEmptyParts))
        addJoined(name);
    if (const QList<TPrintColumn*>* groups = fPrintTable->ListGroupColumn())
        for (const TPrintColumn* column : *groups)
            addJoined(column->ConstColumnName());
    select += GetAdditionalSQL();
    // The sort items are split at commas and trimmed, and those already selected are not repeated.
    // With "T.KOD;" selected, the order "T.KOD, T.NAZWA" adds just T.NAZWA.
    for (const QString& item : fQueryMain->SqlOrderBy().split(u',', Qt::SkipEmptyParts))
        if (!Global::JestPoleNaLiscie(item.trimmed(), select))
            Append(item.trimmed(), select);
    Append(fQueryMain->ColumnToFiltr(), select);
    return select;
}

bool TPMJoinMaker::SqlChanged() { return TPMIBFiltrTable::SqlChanged() || fSQLSelectOld != fSQLSelect; }

void TPMJoinMaker::FillPrintTable()
{
    fSQLSelect = BuildSelectColumns();
    if (fSQLSelect != fSQLSelectOld) {
        // The query is closed before the tree gives it new SQL and fields. An unchanged select
        // list skips this and keeps the existing query.
        fPrintQuery->Close();
        fJoinMaker->PrepareQuery(fSQLSelect, *fPrintQuery, false, true, fJoinMaker->FilterColumns());
        // The fields the tree makes show the values as the list does: value lists, decimals, date kinds.
        fJoinMaker->CreateFields(*fPrintQuery, false);
    }
    TPMIBFiltrTable::FillPrintTable();
    // Recorded only after the fill, so SqlChanged reports a new column choice while the base fill
    // runs. If the fill throws, the next one rebuilds the query.
    fSQLSelectOld = fSQLSelect;
}

bool TPMJoinMaker::PrepareData()
{
    const bool prepared = TPMIBFiltrTable::PrepareData();
    FillPrintTable();
    return prepared;
}
