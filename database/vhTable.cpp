/*
 * Gives a table's data set the same guarded operations as a query by passing nearly all calls to
 * one TvhDataSetTool, which works back on this object. Field writes take the same way: the
 * override hands the base class's write to the tool as a function to run. The key columns, the
 * table name and the state before a post are kept here, and the id methods depend on them, so they
 * have to be set before an id is asked for.
 */
#include "database/vhTable.h"

#include "database/vhDataSetTool.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"

#include <QStringList>

// GlobalFirmaDatabase is read once, here; a table created before that variable is set does not
// follow it later.
TvhTable::TvhTable(QObject* AOwner) : TFbDataSet(AOwner), FvhDataSetTool(std::make_unique<TvhDataSetTool>(this))
{
    SetDatabase(GlobalFirmaDatabase);
}

// Defined here because the header only declares TvhDataSetTool, and unique_ptr needs the whole
// type to delete it.
TvhTable::~TvhTable() = default;

void TvhTable::SetFieldData(TField* field, const void* buffer)
{
    // The qualified call reaches the base class; an unqualified one would come back to this
    // override and recurse without end.
    FvhDataSetTool->StoreField(*field, [&] { TFbDataSet::SetFieldData(field, buffer); });
}

bool TvhTable::EditInsertState() const { return FvhDataSetTool->GetEditInsertState(); }
QString TvhTable::DeleteStr() const { return FvhDataSetTool->deleteStr(); }
void TvhTable::SetDeleteStr(const QString& value) { FvhDataSetTool->SetdeleteStr(value); }

bool TvhTable::vhAppend(const QString& param) { return FvhDataSetTool->vhAppend(param); }
bool TvhTable::vhAppendNextRow(const QString& param) { return FvhDataSetTool->vhAppendNextRow(param); }
bool TvhTable::vhApplyUpdates(const QString& param) { return FvhDataSetTool->vhApplyUpdates(param); }
bool TvhTable::vhCancel(const QString& param) { return FvhDataSetTool->vhCancel(param); }
bool TvhTable::vhCancelIfNeed(const QString& param) { return FvhDataSetTool->vhCancelIfNeed(param); }
bool TvhTable::vhCancelUpdates(const QString& param) { return FvhDataSetTool->vhCancelUpdates(param); }
bool TvhTable::vhClose(const QString& param) { return FvhDataSetTool->vhClose(param); }
bool TvhTable::vhDelete(const QString& param) { return FvhDataSetTool->vhDelete(param); }
bool TvhTable::vhEdit(const QString& param) { return FvhDataSetTool->vhEdit(param); }
bool TvhTable::vhEditIfNeed(const QString& param) { return FvhDataSetTool->vhEditIfNeed(param); }
bool TvhTable::vhFirst(const QString& param) { return FvhDataSetTool->vhFirst(param); }
bool TvhTable::vhInsert(const QString& param) { return FvhDataSetTool->vhInsert(param); }
bool TvhTable::vhLast(const QString& param) { return FvhDataSetTool->vhLast(param); }
bool TvhTable::vhNext(const QString& param) { return FvhDataSetTool->vhNext(param); }
bool TvhTable::vhOpen(const QString& param) { return FvhDataSetTool->vhOpen(param); }
bool TvhTable::vhPostIfNeed(const QString& param) { return FvhDataSetTool->vhPostIfNeed(param); }
bool TvhTable::vhPrior(const QString& param) { return FvhDataSetTool->vhPrior(param); }

bool TvhTable::vhLocate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options, const QString& param)
{
    return FvhDataSetTool->vhLocate(KeyFields, KeyValues, Options, param);
}

bool TvhTable::vhLocateNext(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options,
                            const QString& param)
{
    return FvhDataSetTool->vhLocateNext(KeyFields, KeyValues, Options, param);
}

bool TvhTable::vhPost(const QString& param)
{
    // Taken first because posting changes the state; afterwards an inserted row could no longer be
    // told from an edited one.
    FBeforePostState = State();
    return FvhDataSetTool->vhPost(param);
}

bool TvhTable::vhLockRow(const QString& param) { return FvhDataSetTool->vhLockRow(param, true, QString()); }

void TvhTable::vhRefresh(const QString& param)
{
    try {
        Refresh();
    } catch (const std::exception& e) {
        // Nothing is returned, so a caller learns of a failed refresh only through the tool's
        // error handling.
        FvhDataSetTool->HandleException(e, param);
    }
}

// Filtering is switched off while the text changes, so the new condition takes effect in one step.
// With FIdColumns "ID" and the value 15 the filter is (ID = 15). FIdColumns goes in whole, so it
// must name a single column here. The filter stays on after the opening.
bool TvhTable::vhOpenIdValue(int32_t AidValue, const QString& param)
{
    SetFiltered(false);
    SetFilter(u'(' + FIdColumns + QStringLiteral(" = ") + QString::number(AidValue) + u')');
    SetFiltered(true);
    return FvhDataSetTool->vhOpen(param);
}

// FTableName picks the generator, so SetTableName has to come first.
int32_t TvhTable::GetNextIdValue(const QString& param) { return FvhDataSetTool->GetNextIdValue(FTableName, param); }

TField* TvhTable::AddField(TdefPola& fd) { return FvhDataSetTool->AddField(fd, QString()); }

TField* TvhTable::AddField(int32_t TableDefId, const QString& FieldName)
{
    return FvhDataSetTool->AddField(TableDefId, FieldName, QString());
}

void TvhTable::AddFields(int32_t TableDefId, const QString& FieldNames)
{
    FvhDataSetTool->AddFields(TableDefId, FieldNames, QString());
}

TField* TvhTable::LastField() const { return FieldCount() > 0 ? Fields()[FieldCount() - 1] : nullptr; }

// The shape of the result follows the number of key columns, not the rows. With "A;B" a row
// holding 7 and 3 gives the list 7, 3, and an empty table gives -1, -1; with "A" alone the result
// is a plain value. Code that changes FIdColumns from one column to several must therefore expect
// a list.
QVariant TvhTable::IdValue() const
{
    const QStringList columns = FIdColumns.split(u';');
    const bool empty = TDataSet::IsEmpty();
    if (columns.size() == 1)
        return empty ? QVariant(-1) : FieldByName(columns.first())->Value();
    QVariantList values;
    for (const QString& column : columns)
        values << (empty ? QVariant(-1) : FieldByName(column)->Value());
    return values;
}
