/*
 * Reads a query's rows and reads them again after a change. The TvhQuery methods get the
 * transaction and parameters ready and pass the work to FvhDataSetTool, while the TvhQueryFetch
 * methods drive the query directly with Refresh, Close, Open and Locate. ReQuery chooses by key
 * how to reopen and which row to land on; ReQueryNullUpdate instead changes the open result set
 * and re-reads the touched row. Both work with FNullUpdatableRows, the ids of locally changed
 * rows, which closing or reopening empties. PrepareNullUpdatableQuery has to run first, or
 * ReQueryNullUpdate does nothing.
 */
#include "database/vhQueryFetch.h"

#include "database/DefFields.h"
#include "database/uFIBControler.h"
#include "database/vhDataSetTool.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Variants.h"

#include <QRegularExpression>

// The query's reading: opening, moving, ids and counts; and its re-reading after a window's change and
// in the null-updatable mode (TvhQueryFetch).

bool TvhQuery::vhOpen(const QString& param)
{
    TOperationTypeScope kind(toOpen);
    auto* transaction = qobject_cast<TvhTransaction*>(Transaction());
    // The cast gives null for no transaction or one of another class, and such a transaction is
    // left as it is.
    if (transaction && !transaction->Active())
        transaction->vhBeginTrans(QStringLiteral("-c"));
    // Set ahead of the prepare and the open, so the chunk size is in place when rows are first
    // fetched.
    if (vhDataSetTool::SmallChunks(param))
        SetBufferChunks(10);
    // Preparing is a separate step only when param asks for it; if it fails, the open is not
    // tried.
    if (vhDataSetTool::PrepareFirst(param) && !FvhDataSetTool->vhPrepare(param))
        return false;
    RefreshToolParams();
    return FvhDataSetTool->vhOpen(param);
}

bool TvhQuery::vhPrepare(const QString& param)
{
    auto* transaction = qobject_cast<TvhTransaction*>(Transaction());
    if (transaction && !transaction->Active())
        transaction->vhBeginTrans(QStringLiteral("-c"));
    return FvhDataSetTool->vhPrepare(param);
}

bool TvhQuery::vhUnPrepare(const QString& param) { return FvhDataSetTool->vhUnPrepare(param); }

bool TvhQuery::vhClose(const QString& param)
{
    // The recorded ids belong to the result set being closed, so they go whatever the close
    // returns.
    FFetch.ForgetChangedRows();
    return FvhDataSetTool->vhClose(param);
}

bool TvhQuery::vhFirst(const QString& param)
{
    // OpenCached comes before the move here, in vhLocate and in IsEmpty; vhNext, vhPrior, vhLast
    // and vhLocateNext go straight to the tool.
    OpenCached();
    return FvhDataSetTool->vhFirst(param);
}

bool TvhQuery::vhNext(const QString& param) { return FvhDataSetTool->vhNext(param); }

bool TvhQuery::vhPrior(const QString& param) { return FvhDataSetTool->vhPrior(param); }

bool TvhQuery::vhLast(const QString& param)
{
    Global::TKlepsydraScope klepsydra;
    return FvhDataSetTool->vhLast(param);
}

bool TvhQuery::vhLocate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options, const QString& param)
{
    OpenCached();
    return FvhDataSetTool->vhLocate(KeyFields, KeyValues, Options, param);
}

bool TvhQuery::vhLocateNext(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options,
                            const QString& param)
{
    return FvhDataSetTool->vhLocateNext(KeyFields, KeyValues, Options, param);
}

// Takes the F5 path with the current row's id, so the cursor can return to that row. The result
// does not tell whether the re-read worked, since ReQuery hands exceptions to the tool.
bool TvhQuery::vhRefresh(const QString& param)
{
    Global::TKlepsydraScope klepsydra;
    ReQuery(Global::F5, IdValue(), param);
    return true;
}

void TvhQuery::ReQuery(Global::Tklawisz kl, const QVariant& IdValue, const QString& param)
{
    TControlsDisabledScope disabled(*this);
    try {
        FFetch.ReQuery(kl, IdValue, param);
    } catch (const std::exception& e) {
        // FFetch.ReQuery works on the query without calling the tool, so the tool's parameters are
        // renewed before it handles the error.
        RefreshToolParams();
        FvhDataSetTool->HandleException(e, param);
    }
}

// Ids and counts.

QVariant TvhQuery::IdValue() const
{
    // One id column gives a plain value, several give a list in column order. For "A;B" on a row
    // holding 7 and 3 the result is the list (7, 3); on an empty result set it is (-1, -1).
    const QStringList columns = FIdColumns.split(u';');
    // The base version is named because this class's own IsEmpty calls OpenCached and is not
    // const.
    const bool empty = TDataSet::IsEmpty();
    if (columns.size() == 1) {
        if (empty)
            return QVariant(-1);
        const QVariant value = FieldByName(columns.first())->Value();
        // A single id that is null or empty text reads as -1; inside a list such values are passed
        // on unchanged.
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return QVariant(-1);
        return value;
    }
    QVariantList values;
    for (const QString& column : columns)
        values << (empty ? QVariant(-1) : FieldByName(column)->Value());
    return values;
}

namespace {

// The id column as the count names it. A join needs it qualified: with the qualification the query's own
// select list gives it, else with its field's alias where the FROM declares that alias ("TABLE [AS] ALIAS");
// a field's alias the FROM does not declare would make the count fail, so the column then stands alone.
QString KolumnaDoLiczenia(const TvhSqlParts& ASql, const QString& AColumn, const QString& AAlias)
{
    const auto opcje = QRegularExpression::CaseInsensitiveOption;
    // The lookahead passes over a renamed column: for ID, "K.ID, K.NAME" gives "K.ID", while "K.ID
    // AS NR" gives no match.
    const QRegularExpression wybrana(QStringLiteral("\\b(\\w+)\\.%1\\b(?!\\s+AS\\b)").arg(QRegularExpression::escape(AColumn)),
                                     opcje);
    if (const QRegularExpressionMatch m = wybrana.match(ASql.Select); m.hasMatch())
        return m.captured(1) + u'.' + AColumn;
    if (AAlias.isEmpty())
        return AColumn;
    // The excluded keywords keep "JOIN K" from passing as a table with alias K, and the last
    // lookahead rejects a use such as "K.ID". "ITEMS K" and "ITEMS AS K" both match.
    const QRegularExpression zadeklarowany(
        QStringLiteral("\\b(?!(?:JOIN|ON|AND|OR|AS)\\b)\\w+\\s+(?:AS\\s+)?%1\\b(?!\\s*\\.)")
            .arg(QRegularExpression::escape(AAlias)),
        opcje);
    return ASql.From.contains(zadeklarowany) ? AAlias + u'.' + AColumn : AColumn;
}

} // namespace

// Counts with a second query built from the same SQL parts, so rows not fetched yet are included.
// Without a select list or id columns there is nothing to build from, and the data set's own
// RecordCount is returned.
int32_t TvhQuery::vhRecordCount(const QString&)
{
    Global::TKlepsydraScope klepsydra;
    if (FSql.Select.isEmpty() || FIdColumns.isEmpty())
        return RecordCount();
    const QString id = FIdColumns.split(u';').first();
    const QString column = KolumnaDoLiczenia(FSql, id, GetFieldAliasTab(FindField(id)));
    TvhQuery count;
    count.SetTransaction(Transaction());
    count.SetDatabase(Database());
    TvhSqlParts parts = FSql;
    parts.Distinct = false;
    // DISTINCT moves from the select into the count: column K.ID becomes "COUNT(DISTINCT K.ID)",
    // or "COUNT(K.ID)" without it. The order and the plan were written for the full select list
    // and need not fit an aggregate, so they are dropped.
    parts.Select = (FSql.Distinct ? QStringLiteral("COUNT(DISTINCT ") : QStringLiteral("COUNT(")) + column + u')';
    parts.OrderBy.clear();
    parts.OrderType.clear();
    parts.Plan.clear();
    count.FSql = parts;
    count.BuildSql();
    // Copied by name after BuildSql has set the text. A parameter that stood only in a dropped
    // part is not found and is skipped.
    for (const auto& param : Params()) {
        if (TParam* target = count.FindParam(param->Name()); target && param->Bound())
            target->SetValue(param->Value());
    }
    count.vhOpen(QString());
    const int32_t result = count.Fields()[0]->AsInteger();
    count.vhClose(QString());
    return result;
}

bool TvhQuery::IsEmpty()
{
    OpenCached();
    return TDataSet::IsEmpty();
}

// A successful step forward proves a second row and is undone. On the last of several rows that
// step fails, so RecordCount has to decide.
bool TvhQuery::IsOneRecord()
{
    if (vhNext(QString())) {
        vhPrior(QString());
        return false;
    }
    return RecordCount() == 1;
}

// Looks for a neighbour on either side and steps back, with controls disabled so the moves do not
// show. RecordCount is asked only when neither move succeeds.
bool TvhQuery::vhIsEmpty()
{
    TControlsDisabledScope disabled(*this);
    if (vhNext(QString())) {
        vhPrior(QString());
        return false;
    }
    if (vhPrior(QString())) {
        vhNext(QString());
        return false;
    }
    return RecordCount() == 0;
}

// Takes the pointer by reference and clears it, so a second call on the same variable does
// nothing. The query must come from new and have no other owner.
void TvhQuery::CloseFree(TvhQuery*& AQuery)
{
    if (!AQuery)
        return;
    if (AQuery->Active())
        AQuery->vhClose(QString());
    delete AQuery;
    AQuery = nullptr;
}

// Re-reading and the null-updatable mode.

void TvhQueryFetch::Reopen(const QString& param)
{
    ForgetChangedRows();
    if (vhDataSetTool::ReQueryRefresh(param) || vhQuery::RefreshOnReQuery) {
        FQuery.Refresh();
    } else {
        FQuery.Close();
        FQuery.Open();
    }
    // This move comes before any Locate in ReQuery, which can still take the cursor elsewhere.
    if (vhDataSetTool::ReQueryLast(param))
        FQuery.Last();
}

void TvhQueryFetch::ReQuery(Global::Tklawisz kl, const QVariant& IdValue, const QString& param)
{
    // A list of ids locates on as many id columns as it has values; a single id on the first column.
    QStringList keyColumns = FQuery.IdColumns().split(u';');
    const qsizetype valueCount = IdValue.typeId() == QMetaType::QVariantList ? IdValue.toList().size() : 1;
    // With columns "A;B;C" and a list of two values the keys become "A;B"; a plain id leaves "A".
    while (keyColumns.size() > valueCount)
        keyColumns.removeLast();
    const QString keys = keyColumns.join(u';');
    switch (kl) {
    case Global::F2:
        break;
    case Global::F3:
    case Global::CtrlF3:
        Reopen(param);
        FQuery.Locate(keys, IdValue);
        break;
    case Global::F5: {
        // The caller's id counts only as a single number from 10000 up: 12345 is used, while 500
        // or 0 falls back to the row under the cursor.
        const bool givenId = IdValue.typeId() != QMetaType::QVariantList && !IdValue.isNull()
                             && VarIsNumeric(IdValue) && VarToInt64(IdValue) >= 10000;
        // Read before Reopen, after which the cursor no longer stands on the old row.
        const QVariant target = givenId ? IdValue : FQuery.IdValue();
        Reopen(param);
        FQuery.Locate(keys, target);
        break;
    }
    // The old rows are still loaded, so a neighbour can be picked before reopening. With rows 5,
    // 7, 9 and the cursor on 7 the target is 9; on the last row, 9, it is 7.
    case Global::F8: {
        FQuery.Next();
        if (FQuery.Eof())
            FQuery.Prior();
        const QVariant target = FQuery.IdValue();
        Reopen(param);
        FQuery.Locate(keys, target);
        break;
    }
    default:
        Reopen(param);
        break;
    }
}

void TvhQueryFetch::PrepareNullUpdatableQuery(const QString& IdColumnName, const QString& IdColumnsPrefix)
{
    QString name = IdColumnName;
    // An empty name can stand for the id column only when there is one; with "A;B" the caller has
    // to name the field.
    if (name.isEmpty() && !FQuery.IdColumns().contains(u';'))
        name = FQuery.IdColumns();
    // Kept as a plain pointer that is not looked up again, so the query must keep the same field
    // object while this mode is in use.
    FNullUpdatableField = FQuery.FieldByName(name);
    FIdColumnsPrefix = IdColumnsPrefix;
    // Bare words, not runnable statements: changes are meant to stay in the local cache switched
    // on below, and must not be applied to the database through them.
    FQuery.SetInsertSQL(QStringLiteral("INSERT"));
    FQuery.SetUpdateSQL(QStringLiteral("UPDATE"));
    FQuery.SetDeleteSQL(QStringLiteral("DELETE"));
    FNullUpdatableRows.clear();
    FNullUpdatableQuery = true;
    FQuery.SetCachedUpdates(true);
}

namespace {

// Reads the current row again by its own id: a 64-bit id is written into the statement, any other is bound
// from the row. A caller's id may not be the row's (a timer gives 0): reading by it would drop the row or
// fill it with another row's values.
void RefreshCurrentRow(TvhQuery& query, const TField* idField, const QString& prefixes)
{
    // A null id or one of another type is passed as 0 with literal64 false, so that 0 is not an
    // id. The statement is rebuilt on each call because it may contain the row's own id.
    const bool literal64 = idField && idField->DataType() == ftLargeint && !idField->IsNull();
    query.SetRefreshSQL(vhQuery::NullUpdateRefreshLines(query.SqlParts(), query.IdColumns(), prefixes, literal64,
                                                        literal64 ? idField->AsLargeInt() : 0));
    query.RefreshRecord();
}

} // namespace

void TvhQueryFetch::ReQueryNullUpdate(Global::Tklawisz kl, const QVariant& NewIdValue, const QString& param)
{
    if (!FNullUpdatableQuery)
        return;
    const bool mark = !vhDataSetTool::NoUpdateMark(param);
    switch (kl) {
    case Global::F3:
    case Global::CtrlF3:
        FQuery.Append();
        // Only the id is filled in before Post, which would otherwise reject the row for its empty
        // required fields.
        for (const auto& field : FQuery.Fields())
            field->SetRequired(false);
        FNullUpdatableField->SetValue(NewIdValue);
        FQuery.Post();
        if (mark)
            FNullUpdatableRows.insert(FNullUpdatableField->AsLargeInt());
        // Has to follow the assignment of the id, because the row is read by the id it holds.
        RefreshCurrentRow(FQuery, FNullUpdatableField, FIdColumnsPrefix);
        break;
    // NewIdValue plays no part here; the row under the cursor supplies the id.
    case Global::F5:
        if (mark)
            FNullUpdatableRows.insert(FNullUpdatableField->AsLargeInt());
        RefreshCurrentRow(FQuery, FNullUpdatableField, FIdColumnsPrefix);
        break;
    case Global::F8:
        FQuery.Delete();
        break;
    default:
        break;
    }
}

bool TvhQueryFetch::RowIsNullUpdatable() const
{
    // The tests run left to right, so the field is not touched before the mode is prepared, and a
    // null id is not looked up as a number.
    return FNullUpdatableQuery && FNullUpdatableField && !FNullUpdatableField->IsNull()
           && FNullUpdatableRows.contains(FNullUpdatableField->AsLargeInt());
}
