#include "database/vhQuery.h"

#include "database/uFIBControler.h"
#include "database/vhDataSetTool.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/Variants.h"

// The query's reading: opening, moving, re-reading after a window's change, the null-updatable mode,
// ids and counts.

bool TvhQuery::vhOpen(const QString& param)
{
    TOperationTypeScope kind(toOpen);
    auto* transaction = qobject_cast<TvhTransaction*>(Transaction());
    if (transaction && !transaction->Active())
        transaction->vhBeginTrans(QStringLiteral("-c"));
    if (vhDataSetTool::SmallChunks(param))
        SetBufferChunks(10);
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
    if (FNullUpdatableQuery)
        FNullUpdatableRows.clear();
    return FvhDataSetTool->vhClose(param);
}

bool TvhQuery::vhFirst(const QString& param)
{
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

bool TvhQuery::vhRefresh(const QString& param)
{
    Global::TKlepsydraScope klepsydra;
    ReQuery(Global::F5, IdValue(), param);
    return true;
}

void TvhQuery::Reopen(const QString& param)
{
    if (FNullUpdatableQuery)
        FNullUpdatableRows.clear();
    if (vhDataSetTool::ReQueryRefresh(param) || vhQuery::RefreshOnReQuery) {
        Refresh();
    } else {
        Close();
        Open();
    }
    if (vhDataSetTool::ReQueryLast(param))
        Last();
}

void TvhQuery::ReQuery(Global::Tklawisz kl, const QVariant& IdValue, const QString& param)
{
    TControlsDisabledScope disabled(*this);
    try {
        // A list of ids locates on as many id columns as it has values; a single id on the first column.
        QStringList keyColumns = FIdColumns.split(u';');
        const qsizetype valueCount = IdValue.typeId() == QMetaType::QVariantList ? IdValue.toList().size() : 1;
        while (keyColumns.size() > valueCount)
            keyColumns.removeLast();
        const QString keys = keyColumns.join(u';');
        switch (kl) {
        case Global::F2:
            break;
        case Global::F3:
        case Global::CtrlF3:
            Reopen(param);
            Locate(keys, IdValue);
            break;
        case Global::F5: {
            const bool givenId = IdValue.typeId() != QMetaType::QVariantList && !IdValue.isNull()
                                 && VarIsNumeric(IdValue) && VarToInt64(IdValue) >= 10000;
            const QVariant target = givenId ? IdValue : this->IdValue();
            Reopen(param);
            Locate(keys, target);
            break;
        }
        case Global::F8: {
            Next();
            if (Eof())
                Prior();
            const QVariant target = this->IdValue();
            Reopen(param);
            Locate(keys, target);
            break;
        }
        default:
            Reopen(param);
            break;
        }
    } catch (const std::exception& e) {
        RefreshToolParams();
        FvhDataSetTool->HandleException(e, param);
    }
}

// Null-updatable mode.

void TvhQuery::PrepareNullUpdatableQuery(const QString& IdColumnName, const QString& IdColumnsPrefix)
{
    QString name = IdColumnName;
    if (name.isEmpty() && !FIdColumns.contains(u';'))
        name = FIdColumns;
    FNullUpdatableField = FieldByName(name);
    FIdColumnsPrefix = IdColumnsPrefix;
    SetInsertSQL(QStringLiteral("INSERT"));
    SetUpdateSQL(QStringLiteral("UPDATE"));
    SetDeleteSQL(QStringLiteral("DELETE"));
    FNullUpdatableRows.clear();
    FNullUpdatableQuery = true;
    SetCachedUpdates(true);
}

void TvhQuery::ReQueryNullUpdate(Global::Tklawisz kl, const QVariant& NewIdValue, const QString& param)
{
    if (!FNullUpdatableQuery)
        return;
    const bool literal64 = FNullUpdatableField && FNullUpdatableField->DataType() == ftLargeint;
    SetRefreshSQL(vhQuery::NullUpdateRefreshLines(FSql, FIdColumns, FIdColumnsPrefix, literal64,
                                                  literal64 ? VarToInt64(NewIdValue) : 0));
    const bool mark = !vhDataSetTool::NoUpdateMark(param);
    switch (kl) {
    case Global::F3:
    case Global::CtrlF3:
        Append();
        for (const auto& field : Fields())
            field->SetRequired(false);
        FNullUpdatableField->SetValue(NewIdValue);
        Post();
        if (mark)
            FNullUpdatableRows.insert(FNullUpdatableField->AsLargeInt());
        RefreshRecord();
        break;
    case Global::F5:
        if (mark)
            FNullUpdatableRows.insert(FNullUpdatableField->AsLargeInt());
        RefreshRecord();
        break;
    case Global::F8:
        Delete();
        break;
    default:
        break;
    }
}

bool TvhQuery::RowIsNullUpdatable() const
{
    return FNullUpdatableQuery && FNullUpdatableField && !FNullUpdatableField->IsNull()
           && FNullUpdatableRows.contains(FNullUpdatableField->AsLargeInt());
}

// Ids and counts.

QVariant TvhQuery::IdValue() const
{
    const QStringList columns = FIdColumns.split(u';');
    const bool empty = TDataSet::IsEmpty();
    if (columns.size() == 1) {
        if (empty)
            return QVariant(-1);
        const QVariant value = FieldByName(columns.first())->Value();
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return QVariant(-1);
        return value;
    }
    QVariantList values;
    for (const QString& column : columns)
        values << (empty ? QVariant(-1) : FieldByName(column)->Value());
    return values;
}

int32_t TvhQuery::vhRecordCount(const QString&)
{
    Global::TKlepsydraScope klepsydra;
    if (FSql.Select.isEmpty() || FIdColumns.isEmpty())
        return RecordCount();
    const QString column = FIdColumns.split(u';').first();
    TvhQuery count;
    count.SetTransaction(Transaction());
    count.SetDatabase(Database());
    TvhSqlParts parts = FSql;
    parts.Distinct = false;
    parts.Select = (FSql.Distinct ? QStringLiteral("COUNT(DISTINCT ") : QStringLiteral("COUNT(")) + column + u')';
    parts.OrderBy.clear();
    parts.OrderType.clear();
    parts.Plan.clear();
    count.FSql = parts;
    count.BuildSql();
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

bool TvhQuery::IsOneRecord()
{
    if (vhNext(QString())) {
        vhPrior(QString());
        return false;
    }
    return RecordCount() == 1;
}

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

void TvhQuery::CloseFree(TvhQuery*& AQuery)
{
    if (!AQuery)
        return;
    if (AQuery->Active())
        AQuery->vhClose(QString());
    delete AQuery;
    AQuery = nullptr;
}
