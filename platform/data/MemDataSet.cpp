/*
 * Keeps a table's rows purely in memory on top of TDataSet, so the hooks that would fetch, write
 * or delete rows elsewhere do nothing. Opening completes the field definitions, and the after-open
 * step then applies the requested order. ApplySort turns the names in FIndexFieldNames into the
 * field pointers of FSortFields, which SortLess reads both for sorting the whole table and for
 * placing a single posted row. CopyDataSet goes through the ordinary Append and Post, so copied
 * rows take their sorted places in the same way.
 */
#include "platform/data/MemDataSet.h"

#include "platform/data/DbError.h"
#include "platform/data/RecordAccess.h"
#include "platform/rtl/Finally.h"

#include <QStringList>

TMemDataSet::TMemDataSet(QObject* owner) : TDataSet(owner) {}

TMemDataSet::~TMemDataSet()
{
    // Closing here, while the object is still a TMemDataSet, lets virtual calls reach this class's
    // overrides; in the base destructor they no longer would.
    Close();
}

void TMemDataSet::CreateDataSet()
{
    CheckInactive();
    if (FieldDefs().Count() == 0 && FieldCount() == 0)
        DatabaseError(QStringLiteral("Cannot create a dataset without fields"), this);
    Open();
}

void TMemDataSet::EmptyDataSet()
{
    CheckActive();
    // A pending edit is dropped before the rows go, so no half-entered row outlives the table's
    // contents.
    Cancel();
    ClearRecords();
    DataEvent(deDataSetChange);
}

void TMemDataSet::InternalOpen()
{
    // Persistent data fields without a definition get one. Existing definitions win, which also
    // keeps a second opening from adding duplicates, and fields of other kinds are left out.
    for (const auto& field : Fields())
        if (field->FieldKind() == fkData && !FieldDefs().Find(field->FieldName()))
            FieldDefs().Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
}

bool TMemDataSet::InternalFetch(int)
{
    // False reports that there are no further rows to fetch.
    return false;
}

void TMemDataSet::InternalClose() {}
void TMemDataSet::InternalPost(TRecordBuffer, const std::byte*) {}
void TMemDataSet::InternalDelete(const std::byte*) {}

// The rows live here; there is nothing to read again.
void TMemDataSet::InternalRefresh() {}

void TMemDataSet::DoAfterOpen()
{
    // Sorting comes before the inherited step, so whatever that step triggers already sees the
    // rows in order.
    ApplySort();
    TDataSet::DoAfterOpen();
}

void TMemDataSet::DoAfterPost()
{
    // Only the posted row can be out of place, so it is moved by itself instead of sorting the
    // table again.
    if (!FSortFields.empty()) {
        RepositionCurrent([this](const std::byte* a, const std::byte* b) { return SortLess(a, b); });
        DataEvent(deDataSetChange);
    }
    TDataSet::DoAfterPost();
}

void TMemDataSet::SetIndexFieldNames(const QString& fieldNames)
{
    FIndexFieldNames = fieldNames;
    // On a closed table the names are just remembered; DoAfterOpen resolves them.
    if (Active())
        ApplySort();
}

void TMemDataSet::SetSortOptions(TSortOptions options)
{
    FSortOptions = options;
    if (Active())
        ApplySort();
}

// The first differing field decides. Descending swaps the test instead of negating the result, so
// equal rows are never less than each other, as a sort comparison requires.
bool TMemDataSet::SortLess(const std::byte* a, const std::byte* b) const
{
    const bool caseInsensitive = FSortOptions.testFlag(soCaseInsensitive);
    const bool descending = FSortOptions.testFlag(soDescending);
    for (TField* field : FSortFields) {
        const int c = field->CompareRecords(a, b, caseInsensitive);
        if (c != 0)
            return descending ? c > 0 : c < 0;
    }
    return false;
}

void TMemDataSet::ApplySort()
{
    // The pointers are looked up afresh on each call, because a structure copy removes the fields
    // they refer to. "A; B" yields two fields, and empty parts are skipped. With no fields left,
    // the rows return to their order of entry by sequence number.
    FSortFields.clear();
    for (const QString& name : FIndexFieldNames.split(u';', Qt::SkipEmptyParts))
        FSortFields.push_back(FieldByName(name.trimmed()));
    CheckBrowseMode();
    if (FSortFields.empty())
        SortRecords([this](const std::byte* a, const std::byte* b) { return RecordSequence(a) < RecordSequence(b); });
    else
        SortRecords([this](const std::byte* a, const std::byte* b) { return SortLess(a, b); });
}

void TMemDataSet::CopyDataSet(TDataSet& source, TCopyOptions options)
{
    if (options.testFlag(coStructure)) {
        Close();
        // Fields go before their definitions, so that InternalOpen finds no old field from which
        // to add a definition back.
        while (FieldCount() > 0)
            RemoveField(Fields()[0]);
        FieldDefs().Clear();
        for (const auto& field : source.Fields())
            if (field->FieldKind() == fkData)
                FieldDefs().Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
    }
    if (!Active())
        Open();
    // Without coAppend the work ends with an open table, and coRestart has no effect.
    if (!options.testFlag(coAppend))
        return;

    // Names are matched once, ahead of the row loop. Calculated fields of this table receive
    // nothing.
    std::vector<std::pair<TField*, TField*>> pairs;
    for (const auto& field : Fields())
        if (field->FieldKind() == fkData)
            if (TField* from = source.FindField(field->FieldName()))
                pairs.emplace_back(field.get(), from);

    const bool restart = options.testFlag(coRestart);
    const TBookmark position = source.GetBookmark();
    source.DisableControls();
    DisableControls();
    // Enabling notifies the controls and can fail as well; after a failed copy the copy's error is the one reported.
    const TFinally enable([this, &source] {
        EnableControls();
        source.EnableControls();
    });
    try {
        if (restart)
            source.First();
        // Without coRestart, copying starts at the source's current row: standing on row 3 of 5,
        // it appends rows 3, 4 and 5 and then returns to row 3.
        while (!source.Eof() && !source.IsEmpty()) {
            Append();
            TRecordBuffer target = ActiveBuffer();
            for (const auto& [to, from] : pairs) {
                const std::byte* record = source.ActiveBuffer();
                if (!record || from->IsNullIn(record)) {
                    StoreNull(target, *to);
                    continue;
                }
                switch (from->Storage()) {
                case TFieldStorage::Int16:
                case TFieldStorage::Int32:
                case TFieldStorage::Int64:
                    StoreInteger(target, *to, from->AsLargeInt());
                    break;
                case TFieldStorage::Double:
                    StoreFloat(target, *to, from->AsFloat());
                    break;
                case TFieldStorage::Currency:
                    StoreCurrency(target, *to, from->AsCurrency());
                    break;
                case TFieldStorage::Scaled:
                    // The raw integer travels with the source field's Size, so the value need not
                    // pass through floating point.
                    StoreScaled(target, *to, RecordAccess::Get<int64_t>(record, *from), from->Size());
                    break;
                case TFieldStorage::DateTime:
                    StoreDateTime(target, *to, from->AsDateTime());
                    break;
                case TFieldStorage::Boolean:
                    StoreBoolean(target, *to, from->AsBoolean());
                    break;
                case TFieldStorage::Text:
                    StoreText(target, *to, RecordAccess::Text(record, *from));
                    break;
                case TFieldStorage::Bytes:
                    StoreBytes(target, *to, RecordAccess::Bytes(record, *from));
                    break;
                case TFieldStorage::None:
                    break;
                }
            }
            Post();
            source.Next();
        }
        if (!restart && !position.IsNull() && source.BookmarkValid(position))
            source.GotoBookmark(position);
    } catch (...) {
        // Only the row being filled is discarded; rows posted before the failure stay in the
        // table.
        Cancel();
        throw;
    }
}
