/*
 * Builds the select list, the FROM clause and the fields of a query from a tree of joined tables.
 * Each TJoinTable holds its columns, its join terms and the lists of columns wanted from it, and
 * TJoinMaker walks the tree from the root. PrepareQuery drives the work: it spreads the selected
 * and filter columns over the tables by prefix, then makes the select list, the FROM clause and,
 * if asked, the fields. The select list must come before the FROM clause, because making it marks
 * the tables a COALESCE draws on, and that mark keeps them among the joins.
 */
#include "database/joinMaker.h"

#include "database/DefFields.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Exception.h"

#include <QStringList>

namespace {

// Empty parts are dropped, so "A;;B;" gives A and B.
QStringList Items(const QString& list, QChar separator = u';')
{
    return list.split(separator, Qt::SkipEmptyParts);
}

bool InList(const QString& name, const QString& list)
{
    return !list.isEmpty() && Global::JestPoleNaLiscie(name, list);
}

void AddOnce(const QString& name, QString& list)
{
    if (!InList(name, list))
        Global::DodajPole(name, list);
}

// Skipping empty items lets callers pass the result of a table that contributes nothing without
// leaving a stray separator.
void Append(QString& text, const QString& item, const QString& separator)
{
    if (item.isEmpty())
        return;
    if (!text.isEmpty())
        text += separator;
    text += item;
}

// Accepts plain 0 to 9 only, so a sign or a blank is refused. Empty text is false, which leaves a
// column without stated decimals with no format.
bool AllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool HasDecimals(TFieldType type)
{
    return type == ftFloat || type == ftCurrency || type == ftBCD || type == ftFMTBcd;
}

// The label with the table's caption before it, unless the caption is already in it.
QString WithCaption(const QString& label, const QString& caption)
{
    // An empty caption counts as contained and leaves the label alone. Applying this twice adds
    // the caption once.
    return label.contains(caption) ? label : caption + QStringLiteral(" - ") + label;
}

// A column without a field definition counts as not visible.
bool Visible(const TjoinColumn& column)
{
    return column.defp != nullptr && column.defp->visible;
}

} // namespace

// Takes ownership. The returned pointer stays valid while further columns are added, because the
// list holds pointers to the columns and not the columns themselves.
TjoinColumn* TJoinTableColumns::AddColumn(std::unique_ptr<TjoinColumn> column)
{
    FItems.push_back(std::move(column));
    return FItems.back().get();
}

TjoinColumn* TJoinTableColumns::GetColumn(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Nie ma kolumny o numerze %1.").arg(index));
    return FItems[size_t(index)].get();
}

// Compares exactly, case included, unlike the search for a table prefix. Returns null when there
// is no such column.
TjoinColumn* TJoinTableColumns::ColumnByOrgColumnName(const QString& AOrgColumnName) const
{
    for (const auto& column : FItems)
        if (column->OrgColumnName == AOrgColumnName)
            return column.get();
    return nullptr;
}

// Registers the pair on both sides: the joined table's column stops being selected on its own, and
// the owner's first column is selected as a COALESCE instead. AJoinTable must not be null.
void TCoalesceColumns::AddCoalColumn(const QString& AFirstCoalesceColumn, TJoinTable* AJoinTable,
                                     const QString& ACoalesceColumnFromJT)
{
    // The order of the values is that of the entry's fields, not of the parameters.
    FItems.push_back({AFirstCoalesceColumn, ACoalesceColumnFromJT, AJoinTable});
    AJoinTable->AddCoalesceColumnUsed(ACoalesceColumnFromJT);
    Owner->AddCoalesceFirstColumn(AFirstCoalesceColumn);
}

const TCoalesceColumn& TCoalesceColumns::GetCoalColumn(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Nie ma kolumny COALESCE o numerze %1.").arg(index));
    return FItems[size_t(index)];
}

TJoinTable* TJoinedTables::AddTable(std::unique_ptr<TJoinTable> table)
{
    // JoinCondition qualifies the owner's column through this pointer, so a joined table has to
    // enter the tree here.
    table->Owner = FOwner;
    FItems.push_back(std::move(table));
    return FItems.back().get();
}

TJoinTable* TJoinedTables::GetTable(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Nie ma tabeli złączenia o numerze %1.").arg(index));
    return FItems[size_t(index)].get();
}

// Master and custom tables get no keyword; the text of a custom table has to bring its own join
// words.
QString JoinKeyword(TJoinType joinType)
{
    switch (joinType) {
    case jtInner: return QStringLiteral("INNER JOIN ");
    case jtLeftOuter: return QStringLiteral("LEFT OUTER JOIN ");
    case jtRightOuter: return QStringLiteral("RIGHT OUTER JOIN ");
    case jtFullOuter: return QStringLiteral("FULL OUTER JOIN ");
    case jtMaster:
    case jtCustom: break;
    }
    return QString();
}

// TableName is read from TableDef, so TableDef must be declared before it in the class. The
// columns are added last because AddColumn uses both. FCreatedJoinType keeps the original join
// type for SetTableWhereDefAnal to restore.
TJoinTable::TJoinTable(int32_t ATableDefId, const QString& ATableCaption, const QString& ATablePrefix,
                       const QString& AColumns, const QString& AJoinColumn, const QString& AOwnerJoinColumn,
                       TJoinType AJoinType)
    : TableDefId(ATableDefId),
      TableDef(GetDefTabeli(ATableDefId)),
      TableName(TableDef->NazwaTabeli),
      TableCaption(ATableCaption),
      TablePrefix(ATablePrefix),
      JoinType(AJoinType),
      JoinColumn(AJoinColumn),
      OwnerJoinColumn(AOwnerJoinColumn),
      FCreatedJoinType(AJoinType)
{
    AddColumns(AColumns, false);
}

std::unique_ptr<TJoinTable> TJoinTable::CreateCustom(int32_t ATableDefId, const QString& ATableCaption,
                                                     const QString& ATablePrefix, const QString& AColumns,
                                                     const QString& AFromSQL)
{
    // The join columns stay empty, since no ON condition is built for a custom table.
    auto table = std::make_unique<TJoinTable>(ATableDefId, ATableCaption, ATablePrefix, AColumns, QString(),
                                              QString(), jtCustom);
    table->FromSQL = AFromSQL;
    return table;
}

// A condition turns the join into an inner one, so that it filters the result: under a left outer
// join the rows that fail it would still appear with nulls. An empty value brings back the join
// type given at creation.
void TJoinTable::SetTableWhereDefAnal(const QString& value)
{
    FTableWhereDefAnal = value;
    JoinType = value.isEmpty() ? FCreatedJoinType : jtInner;
}

// The columns go to the detail list only. The text is kept because ReCreateJoinTableColumns has to
// add them again.
void TJoinTable::SetAdditionalColumnsForDetails(const QString& value)
{
    FAdditionalColumnsForDetails = value;
    AddColumns(value, true);
}

// The whole subtree gets the flag, so the tables below agree with this one.
void TJoinTable::SetUseAdditionalColumnsForDetails(bool value)
{
    EnumJoinTables([value](TJoinTable* table) { table->FUseAdditionalColumnsForDetails = value; });
}

bool TJoinTable::AddColumnStr(const QString& AColumn)
{
    return AddColumn(AColumn, FUseAdditionalColumnsForDetails);
}

// Reads "column>name>label>decimals", where parts left out at the end come back empty.
// "KWOTA>SUMA>Razem>2" selects KWOTA as SUMA with the label Razem and, if the field's type has
// decimals, the format ",##0.00". Returns whether the column has a field definition.
bool TJoinTable::AddColumn(const QString& AColumn, bool detailOnly)
{
    const QStringList parts = AColumn.split(u'>');
    auto column = std::make_unique<TjoinColumn>();
    column->OrgColumnName = parts.value(0);
    column->ColumnName = parts.value(1);
    column->DisplayLabel = parts.value(2);
    const QString decimals = parts.value(3);
    column->defp = TableDef->defPol ? TableDef->defPol->PodajPole(column->OrgColumnName) : nullptr;
    // This also protects the label fallback below, which reads defp without testing it: a column
    // without a definition gets past here only with a label of its own.
    if (column->defp == nullptr && (column->DisplayLabel.isEmpty() || !decimals.isEmpty()))
        throw Exception(QStringLiteral("Tabela %1 nie ma pola %2: kolumna bez definicji pola musi mieć własny opis "
                                       "i nie może mieć miejsc dziesiętnych.")
                            .arg(TableName, column->OrgColumnName));
    if (column->defp != nullptr && AllDigits(decimals) && HasDecimals(column->defp->FieldType))
        column->DisplayFormat = QStringLiteral(",##0.") + QString(decimals.toInt(), u'0');
    // Has to come before the label is settled, since the label may fall back to this name.
    if (column->ColumnName.isEmpty())
        column->ColumnName = column->OrgColumnName;
    if (column->DisplayLabel.isEmpty())
        column->DisplayLabel = column->defp->DisplayLabel.isEmpty() ? column->ColumnName : column->defp->DisplayLabel;
    // Taken now because the column is moved away below.
    const bool defined = column->defp != nullptr;
    // The plain list gets a copy, so a label changed in one list does not change in the other.
    if (!detailOnly)
        FColumns.AddColumn(std::make_unique<TjoinColumn>(*column));
    FDetailColumns.AddColumn(std::move(column));
    return defined;
}

void TJoinTable::AddColumns(const QString& AColumns, bool detailOnly)
{
    for (const QString& item : Items(AColumns))
        AddColumn(item, detailOnly);
}

// Column pointers obtained earlier are no longer valid after this.
void TJoinTable::ReCreateJoinTableColumns(const QString& AColumns)
{
    FColumns.Clear();
    FDetailColumns.Clear();
    AddColumns(AColumns, FUseAdditionalColumnsForDetails);
    AddColumns(FAdditionalColumnsForDetails, true);
}

// Looks at this table first and then depth first below it, ignoring case. The first match wins, so
// prefixes should be unique in the tree.
TJoinTable* TJoinTable::FindJoinTable(const QString& ATablePrefix)
{
    if (TablePrefix.compare(ATablePrefix, Qt::CaseInsensitive) == 0)
        return this;
    for (int i = 0; i < FJoinedTables.Count(); ++i)
        if (TJoinTable* found = FJoinedTables.GetTable(i)->FindJoinTable(ATablePrefix))
            return found;
    return nullptr;
}

QString TJoinTable::GetAsFieldName(const QString& AField) const
{
    const TjoinColumn* column = Columns().ColumnByOrgColumnName(AField);
    return column ? column->ColumnName : QString();
}

// Each item is the qualified column, ">" and its label. A column drawn into a COALESCE is left
// out, because its value appears under the first column of that COALESCE.
QString TJoinTable::GetVisibleColumns(bool zTabela) const
{
    QString result;
    const TJoinTableColumns& columns = Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TjoinColumn& column = *columns.GetColumn(i);
        if (!Visible(column) || InList(column.OrgColumnName, CoalesceColumnsUsed))
            continue;
        const QString label = zTabela ? WithCaption(column.DisplayLabel, TableCaption) : column.DisplayLabel;
        Append(result, Qualified(column.OrgColumnName) + u'>' + label, QStringLiteral(";"));
    }
    return result;
}

// The arguments follow the first column in the order they were added. Besides making the text,
// this marks each table it draws on, so that Omitted keeps that table in the FROM clause.
QString TJoinTable::GetCoalesceCols(const QString& AColumnName)
{
    QString result = QStringLiteral("COALESCE (") + Qualified(AColumnName);
    for (int i = 0; i < CoalesceColumns.Count(); ++i) {
        const TCoalesceColumn& entry = CoalesceColumns.GetCoalColumn(i);
        if (entry.FirstCoalesceColumn.compare(AColumnName, Qt::CaseInsensitive) != 0)
            continue;
        result += QStringLiteral(", ") + entry.JoinTable->Qualified(entry.CoalesceColumnFromJT);
        entry.JoinTable->CoalesceUsed = true;
    }
    return result + u')';
}

// True if this table or one anywhere below it is joined by an outer join; FlatFromSql orders the
// joins by it.
bool TJoinTable::GetJestOuter() const
{
    if (JoinType == jtLeftOuter || JoinType == jtRightOuter || JoinType == jtFullOuter)
        return true;
    for (int i = 0; i < FJoinedTables.Count(); ++i)
        if (FJoinedTables.GetTable(i)->GetJestOuter())
            return true;
    return false;
}

void TJoinTable::AddCoalesceFirstColumn(const QString& AColumnName)
{
    AddOnce(AColumnName, CoalesceFirstColumns);
}

void TJoinTable::AddCoalesceColumnUsed(const QString& AColumnName)
{
    AddOnce(AColumnName, CoalesceColumnsUsed);
}

// Visits a table before those joined to it, and these in the order they were added. The lists
// built through this walk come out in that order.
void TJoinTable::EnumJoinTables(const TEnumJoinTablesProc& EnumJoinTablesProc)
{
    EnumJoinTablesProc(this);
    for (int i = 0; i < FJoinedTables.Count(); ++i)
        FJoinedTables.GetTable(i)->EnumJoinTables(EnumJoinTablesProc);
}

TJoinTable* TJoinMaker::MasterJoinTable()
{
    // The test spares a walk over the tree when IsDetails has not changed.
    if (FMasterJoinTable && FMasterJoinTable->UseAdditionalColumnsForDetails() != IsDetails)
        FMasterJoinTable->SetUseAdditionalColumnsForDetails(IsDetails);
    return FMasterJoinTable.get();
}

void TJoinMaker::SetMasterJoinTable(std::unique_ptr<TJoinTable> root)
{
    // The old tree is destroyed with its tables. Columns selected or filtered earlier are not
    // spread over the new one, so set those after the tree.
    FMasterJoinTable = std::move(root);
}

// The member pointer says which list of each table is filled. With "A.ID;A.NAZWA;B.KOD" table A
// gets ID and NAZWA and table B gets KOD. Clearing the whole tree first removes what an earlier
// query asked for.
void TJoinMaker::Distribute(QString TJoinTable::*list, const QString& value)
{
    if (!FMasterJoinTable)
        return;
    FMasterJoinTable->EnumJoinTables([list](TJoinTable* table) { (table->*list).clear(); });
    TJoinTable* table = nullptr;
    QString lastPrefix;
    for (const QString& item : Items(value)) {
        const qsizetype dot = item.indexOf(u'.');
        // Items without a prefix, among them "*" and "&", belong to no single table;
        // ColumnSelected looks for those two in the whole text.
        if (dot < 0)
            continue;
        const QString prefix = item.left(dot);
        // Neighbouring items mostly share a table, so the last one found is used again while the
        // prefix stays the same. Items with an unknown prefix are skipped.
        if (table == nullptr || prefix != lastPrefix)
            table = FMasterJoinTable->FindJoinTable(prefix);
        lastPrefix = prefix;
        if (table)
            Global::DodajPole(item.mid(dot + 1), table->*list);
    }
}

void TJoinMaker::SetSelectedColumns(const QString& value)
{
    Distribute(&TJoinTable::SelectedColumns, value);
    FSelectedColumns = value;
}

void TJoinMaker::SetFilterColumns(const QString& value)
{
    Distribute(&TJoinTable::FilterColumns, value);
    FFilterColumns = value;
}

QString TJoinMaker::AllColumns() const
{
    QString result;
    if (FMasterJoinTable)
        FMasterJoinTable->EnumJoinTables(
            [&](TJoinTable* table) { Append(result, table->GetVisibleColumns(UzywajNazwytabeli), QStringLiteral(";")); });
    return result;
}

// "*" takes the columns of all enabled tables, "&" those of the root. Otherwise, and for the other
// tables under "&", a column must be required or selected by name. A disabled table gives none.
bool TJoinMaker::ColumnSelected(const TJoinTable& table, const TjoinColumn& column) const
{
    if (!table.Enabled)
        return false;
    if (FSelectedColumns == u'*' || (FSelectedColumns == u'&' && &table == FMasterJoinTable.get()))
        return true;
    return InList(column.OrgColumnName, table.ReqiredColumns) || InList(column.OrgColumnName, table.SelectedColumns);
}

QString TJoinMaker::GetSelectSql()
{
    return FMasterJoinTable ? SelectSql(*FMasterJoinTable) : QString();
}

QString TJoinMaker::SelectSql(TJoinTable& table)
{
    QString result;
    const TJoinTableColumns& columns = table.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TjoinColumn& column = *columns.GetColumn(i);
        if (!ColumnSelected(table, column) || InList(column.OrgColumnName, table.CoalesceColumnsUsed))
            continue;
        QString item;
        // An expression has no name of its own, so it needs the alias. CreateTableFields names its
        // fields by ColumnName as well, and that is how the two meet.
        if (InList(column.OrgColumnName, table.CoalesceFirstColumns))
            item = table.GetCoalesceCols(column.OrgColumnName) + QStringLiteral(" as ") + column.ColumnName;
        else if (column.ColumnName != column.OrgColumnName)
            item = table.Qualified(column.OrgColumnName) + QStringLiteral(" as ") + column.ColumnName;
        else
            item = table.Qualified(column.OrgColumnName);
        Append(result, item, QStringLiteral(", "));
    }
    for (int i = 0; i < table.JoinedTables().Count(); ++i)
        Append(result, SelectSql(*table.JoinedTables().GetTable(i)), QStringLiteral(", "));
    return result;
}

// The root is always in the FROM clause; another node is left out with its subtree when it
// contributes nothing.
bool TJoinMaker::Omitted(const TJoinTable& table, const QString& joins) const
{
    // Forcing is tested before Enabled, so a forced table stays even when it is disabled.
    if (&table == FMasterJoinTable.get() || table.ForcedJoinTableToQuery)
        return false;
    if (!table.Enabled)
        return true;
    // A table whose own columns nobody wants still stays when there are joins below it, because
    // those tables reach the root through it.
    return table.SelectedColumns.isEmpty() && table.ReqiredColumns.isEmpty() && table.FilterColumns.isEmpty()
           && !table.TableRequired && joins.isEmpty() && !table.CoalesceUsed && FSelectedColumns != u'*';
}

QString TJoinMaker::JoinCondition(const TJoinTable& table) const
{
    // A dot means the column already names its table, which need not be the owner. The owner is
    // needed otherwise, so this is not called for the root.
    const QString ownerColumn = table.OwnerJoinColumn.contains(u'.') ? table.OwnerJoinColumn
                                                                      : table.Owner->Qualified(table.OwnerJoinColumn);
    return QStringLiteral(" ON (") + ownerColumn + QStringLiteral(" = ") + table.Qualified(table.JoinColumn) + u')';
}

QString TJoinMaker::GetFromSql()
{
    if (!FMasterJoinTable)
        return QString();
    TJoinTable& root = *FMasterJoinTable;
    FRootCondition = root.TableWhere;
    // An empty condition counts as placed, so nothing is looked for or handed over. FlatFromSql
    // may set this while it runs; NestedFromSql never does, so there the condition always goes to
    // the where part.
    FRootConditionPlaced = FRootCondition.isEmpty();
    FJoinWhere.clear();
    const QString result = FlatFrom ? FlatFromSql(root, false) : NestedFromSql(root);
    // A condition left over would, appended to the last join, only restrict an outer join: the
    // query's where part is the one place where it filters the master rows.
    if (!FRootConditionPlaced)
        FJoinWhere = FRootCondition;
    return result;
}

// Writes the table, its ON condition and then the joins below it in one line without parentheses.
// The joins are made first, since they help decide whether the table is needed at all.
// innerKeyword tells whether the table is attached with INNER JOIN and can therefore carry the
// root's condition.
QString TJoinMaker::FlatFromSql(TJoinTable& table, bool innerKeyword)
{
    QString text = table.JoinType == jtCustom && !table.FromSQL.isEmpty()
                       ? table.FromSQL
                       : table.TableName + u' ' + table.TablePrefix;
    QString joins;
    // Joins without an outer join below them go first, so that the root's condition rides on an inner one.
    for (const bool outerPass : {false, true}) {
        for (int i = 0; i < table.JoinedTables().Count(); ++i) {
            TJoinTable& child = *table.JoinedTables().GetTable(i);
            // The test covers the child's whole subtree, so an inner join with an outer one below
            // it waits for the second pass.
            if (child.GetJestOuter() != outerPass)
                continue;
            const QString childText = FlatFromSql(child, child.JoinType == jtInner);
            if (!childText.isEmpty())
                joins += u' ' + JoinKeyword(child.JoinType) + childText;
        }
    }
    // Leaving here, before the ON part, means the root's condition is not placed on a table that
    // is dropped.
    if (Omitted(table, joins))
        return QString();
    if (&table != FMasterJoinTable.get() && table.JoinType != jtCustom) {
        // ExtJoinCondition replaces the comparison of the two join columns altogether; the other
        // conditions are still added to it.
        text += table.ExtJoinCondition.isEmpty() ? JoinCondition(table) : QStringLiteral(" ON ") + table.ExtJoinCondition;
        if (!table.TableWhere.isEmpty())
            text += QStringLiteral(" and ") + table.TableWhere;
        if (!table.TableWhereDefAnal().isEmpty())
            text += QStringLiteral(" and ") + table.TableWhereDefAnal();
        // The condition is placed once, on the first inner join to get this far. Since children
        // are finished first, that can be a table deep in the tree.
        if (!FRootConditionPlaced && innerKeyword) {
            text += QStringLiteral(" and ") + FRootCondition;
            FRootConditionPlaced = true;
        }
        text += u' ';
    }
    return text + joins;
}

// Puts a table and the joins below it in parentheses, as in "(B b INNER JOIN C c ON (...)) ON
// (...)", so the lower joins are worked out before the table meets its owner. An outer join above
// then applies to the group as a whole.
QString TJoinMaker::NestedFromSql(TJoinTable& table)
{
    const QString base = table.JoinType == jtCustom && !table.FromSQL.isEmpty()
                             ? table.FromSQL
                             : table.TableName + u' ' + table.TablePrefix;
    QString joins;
    for (int i = 0; i < table.JoinedTables().Count(); ++i) {
        TJoinTable& child = *table.JoinedTables().GetTable(i);
        const QString childText = NestedFromSql(child);
        if (!childText.isEmpty())
            joins += u' ' + JoinKeyword(child.JoinType) + childText;
    }
    if (Omitted(table, joins))
        return QString();
    // Without joins below it the table needs no parentheses.
    QString text = joins.isEmpty() ? base : u'(' + base + joins + u')';
    if (&table != FMasterJoinTable.get() && table.JoinType != jtCustom) {
        text += JoinCondition(table);
        if (!table.TableWhere.isEmpty())
            text += QStringLiteral(" and ") + table.TableWhere;
        if (!table.TableWhereDefAnal().isEmpty())
            text += QStringLiteral(" and ") + table.TableWhereDefAnal();
        text += u' ';
    }
    return text;
}

QString TJoinMaker::GetTableNames() const
{
    QString result;
    if (FMasterJoinTable)
        FMasterJoinTable->EnumJoinTables([&](TJoinTable* table) {
            Append(result, table->TableName + u':' + table->TableCaption + u':' + table->TablePrefix,
                   QStringLiteral(";"));
        });
    return result;
}

// Splits at the first dot. The table is returned only together with a column, so callers need to
// test just the column before using both.
std::pair<TJoinTable*, TjoinColumn*> TJoinMaker::FindItem(const QString& item) const
{
    const qsizetype dot = item.indexOf(u'.');
    if (!FMasterJoinTable || dot < 0)
        return {nullptr, nullptr};
    TJoinTable* table = FMasterJoinTable->FindJoinTable(item.left(dot));
    if (table == nullptr)
        return {nullptr, nullptr};
    TjoinColumn* column = table->Columns().ColumnByOrgColumnName(item.mid(dot + 1));
    return {column ? table : nullptr, column};
}

TjoinColumn* TJoinMaker::GetColumn(const QString& OrgColumnName) const
{
    const auto [table, column] = FindItem(OrgColumnName);
    // Changes the label stored in the tree, not a copy. Repeated calls are harmless because
    // WithCaption does not add the caption again.
    if (column && UzywajNazwytabeli)
        column->DisplayLabel = WithCaption(column->DisplayLabel, table->TableCaption);
    return column;
}

bool TJoinMaker::AlwaysDisplay(const QString& ColumnName) const
{
    const auto [table, column] = FindItem(ColumnName);
    return column && Visible(*column) && InList(column->OrgColumnName, table->ReqiredColumns);
}

bool TJoinMaker::ColumnInMasterTable(const QString& ColumnName) const
{
    const auto [table, column] = FindItem(ColumnName);
    return column && table == FMasterJoinTable.get() && Visible(*column);
}

// Items that match no column are dropped, so the result can be shorter than the input.
QString TJoinMaker::SelectedToFields(const QString& SelColumns) const
{
    QString result;
    for (const QString& item : Items(SelColumns))
        if (const TjoinColumn* column = FindItem(item).second)
            Append(result, column->ColumnName, QStringLiteral(";"));
    return result;
}

QString TJoinMaker::GetReqiredColumns() const
{
    QString result;
    if (FMasterJoinTable)
        FMasterJoinTable->EnumJoinTables([&](TJoinTable* table) {
            // A forced table counts even when disabled, as it does in Omitted.
            if (!table->Enabled && !table->ForcedJoinTableToQuery)
                return;
            for (const QString& column : Items(table->ReqiredColumns))
                Append(result, table->Qualified(column), QStringLiteral(";"));
        });
    return result;
}

// A selection of 100 columns is kept and one of 101 becomes "&", the root's columns. For "*" the
// visible columns of the whole tree are counted.
QString TJoinMaker::GetCorrectSelectedColumns(const QString& ASelectedColumns) const
{
    constexpr int MaxColumns = 100;
    if (ASelectedColumns == u'&')
        return ASelectedColumns;
    if (ASelectedColumns == u'*')
        return Global::GetIloscPol(AllColumns()) > MaxColumns ? QStringLiteral("&") : ASelectedColumns;
    return Global::GetIloscPol(ASelectedColumns) > MaxColumns ? QStringLiteral("&") : ASelectedColumns;
}

// Tells whether every column of the sort order is among those selected. The "&" case reads the
// root, so PrepareQuery checks that there is one before calling.
bool TJoinMaker::OrderServed(const QString& orderBy) const
{
    if (FSelectedColumns.isEmpty() || FSelectedColumns == u'*')
        return true;
    const QString required = GetReqiredColumns();
    for (const QString& rawItem : orderBy.split(u',', Qt::SkipEmptyParts)) {
        const QString item = rawItem.trimmed();
        if (InList(item, required))
            continue;
        if (FSelectedColumns == u'&') {
            const qsizetype dot = item.indexOf(u'.');
            // An item without a dot gets an empty prefix and so fails, unless the root's prefix is
            // empty too.
            const QString prefix = dot < 0 ? QString() : item.left(dot).trimmed();
            if (prefix.compare(FMasterJoinTable->TablePrefix, Qt::CaseInsensitive) != 0)
                return false;
        } else if (!InList(item, FSelectedColumns)) {
            return false;
        }
    }
    return true;
}

void TJoinMaker::PrepareQuery(const QString& aSelectedColumns, TvhQuery& AQuery, bool WithFields, bool WithAllFields,
                              const QString& aFilterColums)
{
    // Both lists come first, because the select list and the choice of joins depend on them, and
    // so does the check of the sort order.
    SetSelectedColumns(aSelectedColumns);
    SetFilterColumns(aFilterColums);
    AQuery.SetSqlDistinct(DistinctQuery);
    AQuery.SetSqlSelect(GetSelectSql());
    AQuery.SetSqlFrom(GetFromSql());
    // FJoinWhere is set by GetFromSql, so it can be read only after that call.
    AQuery.SetSqlWhereJoinMaker(FJoinWhere);
    // A sort order left from an earlier selection is cleared as a whole when one of its columns is
    // no longer selected.
    if (FMasterJoinTable && !OrderServed(AQuery.SqlOrderBy()))
        AQuery.SetSqlOrderBy(QString());
    if (WithFields)
        CreateFields(AQuery, WithAllFields);
}

void TJoinMaker::CreateFields(TvhQuery& AQuery, bool AllFields)
{
    if (FMasterJoinTable)
        CreateTableFields(*FMasterJoinTable, AQuery, AllFields);
}

// Brings the query's fields in line with the selection. Unless AllFields is set, a column not
// selected loses a field made earlier; a field that exists and is still wanted stays untouched.
void TJoinMaker::CreateTableFields(TJoinTable& table, TvhQuery& AQuery, bool AllFields)
{
    for (int i = 0; i < table.Columns().Count(); ++i) {
        TjoinColumn& column = *table.Columns().GetColumn(i);
        TField* existing = AQuery.FindField(column.ColumnName);
        if (!AllFields && !ColumnSelected(table, column)) {
            if (existing)
                AQuery.RemoveField(existing);
            continue;
        }
        // A field is built from the column's definition, so a column without one gets none here.
        if (existing || !column.defp)
            continue;
        std::unique_ptr<TField> field = CreateFieldFromDefPola(&AQuery, *column.defp, table.TablePrefix);
        field->SetDisplayLabel(DoPolDodajNazwetabeli ? WithCaption(column.DisplayLabel, table.TableCaption)
                                                     : column.DisplayLabel);
        // The format is passed on to numeric fields only.
        if (auto* number = dynamic_cast<TNumericField*>(field.get()); number && !column.DisplayFormat.isEmpty())
            number->SetDisplayFormat(column.DisplayFormat);
        // The field takes the name used in the select list, and FindField looks it up by that name
        // on the next call.
        field->SetFieldName(column.ColumnName);
        // This column is not selected on its own, only inside a COALESCE, so its field is hidden
        // and kept out of filters.
        if (InList(column.OrgColumnName, table.CoalesceColumnsUsed)) {
            SetFieldIgnoreOnFilters(field.get(), true);
            field->SetVisible(false);
            column.UsedInCoalesce = true;
        }
        // The query takes the field over, so everything has to be set on it before this.
        AQuery.AddField(std::move(field));
    }
    for (int i = 0; i < table.JoinedTables().Count(); ++i)
        CreateTableFields(*table.JoinedTables().GetTable(i), AQuery, AllFields);
}
