/*
 * Keeps a result set in memory as packed records and moves a cursor over it, with filtering,
 * editing, searching and notification of attached data sources. Virtual steps such as
 * InternalOpen, InternalFetch and InternalPost exchange rows with the record source, while the
 * Store functions convert incoming values to a field's storage. FCurrent is an index into FRows,
 * or -1 when no row is current. Fields are read and written through FActive, which TTempRecord
 * redirects for a while so that filters, calculations and lookups can use the ordinary field
 * accessors on other rows. Edits are collected in FEditBuffer and reach the row in Post, after
 * InternalPost has returned. Cursor moves settle FCurrent, FBof and FEof first, and then call
 * AfterMove and send events.
 */
#include "platform/data/DataSet.h"

#include "platform/data/DataSource.h"
#include "platform/data/DbError.h"
#include "platform/data/FieldText.h"
#include "platform/data/FilterExpression.h"
#include "platform/data/RecordAccess.h"
#include "platform/data/StdFields.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/SysUtils.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace RecordAccess;

// Redirects field access to another record for the lifetime of the object. FState is assigned
// directly instead of through SetState, so no event is sent and FModified keeps its value.
TDataSet::TTempRecord::TTempRecord(TDataSet& dataSet, TRecordBuffer record, TDataSetState state)
    : FDataSet(dataSet), FSavedRecord(dataSet.FActive), FSavedState(dataSet.FState)
{
    FDataSet.FActive = record;
    FDataSet.FState = state;
}

// Runs during exception unwinding as well, so a throwing filter or calculation handler leaves the
// previous record and state in place. Nested instances restore in reverse order.
TDataSet::TTempRecord::~TTempRecord()
{
    FDataSet.FActive = FSavedRecord;
    FDataSet.FState = FSavedState;
}

TDataSet::TDataSet(QObject* owner) : QObject(owner), FFields(this), FFieldDefs(this) {}

TDataSet::~TDataSet()
{
    for (TDataSource* source : FDataSources)
        source->DataSetDestroyed();
}

// ---- events

void TDataSet::DoBeforeOpen() { if (BeforeOpen) BeforeOpen(this); }

void TDataSet::DoAfterOpen()
{
    if (AfterOpen)
        AfterOpen(this);
    // IsEmpty is asked after the AfterOpen handler has run, so a cursor change made there counts.
    // With no current row, AfterScroll is not raised.
    if (!IsEmpty())
        DoAfterScroll();
}

void TDataSet::DoBeforeClose() { if (BeforeClose) BeforeClose(this); }
void TDataSet::DoAfterClose() { if (AfterClose) AfterClose(this); }
void TDataSet::DoBeforeInsert() { if (BeforeInsert) BeforeInsert(this); }
void TDataSet::DoAfterInsert() { if (AfterInsert) AfterInsert(this); }
void TDataSet::DoBeforeEdit() { if (BeforeEdit) BeforeEdit(this); }
void TDataSet::DoAfterEdit() { if (AfterEdit) AfterEdit(this); }
void TDataSet::DoBeforePost() { if (BeforePost) BeforePost(this); }
void TDataSet::DoAfterPost() { if (AfterPost) AfterPost(this); }
void TDataSet::DoBeforeCancel() { if (BeforeCancel) BeforeCancel(this); }
void TDataSet::DoAfterCancel() { if (AfterCancel) AfterCancel(this); }
void TDataSet::DoBeforeDelete() { if (BeforeDelete) BeforeDelete(this); }
void TDataSet::DoAfterDelete() { if (AfterDelete) AfterDelete(this); }
void TDataSet::DoBeforeScroll() { if (BeforeScroll) BeforeScroll(this); }
void TDataSet::DoAfterScroll() { if (AfterScroll) AfterScroll(this); }
void TDataSet::DoBeforeRefresh() { if (BeforeRefresh) BeforeRefresh(this); }
void TDataSet::DoAfterRefresh() { if (AfterRefresh) AfterRefresh(this); }
void TDataSet::DoOnNewRecord() { if (OnNewRecord) OnNewRecord(this); }
void TDataSet::DoOnCalcFields() { if (OnCalcFields) OnCalcFields(this); }

// ---- state

void TDataSet::InactiveError() const
{
    DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"), this);
}

void TDataSet::CheckInactive() const
{
    if (FState != dsInactive)
        DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"), this);
}

bool TDataSet::CanModify() const
{
    return InternalCanModify();
}

// Setting the state already held does nothing, not even resetting FModified. Otherwise the
// modified flag is cleared with each change, and UpdateActive comes before the event so that
// listeners read the record belonging to the new state.
void TDataSet::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    FModified = false;
    UpdateActive();
    DataEvent(deUpdateState);
}

// ---- fields

TField* TDataSet::AddField(std::unique_ptr<TField> field)
{
    // Field offsets and the record size are fixed by BuildLayout while opening, so the set of
    // fields may change only while the dataset is closed.
    CheckInactive();
    if (FDefaultFields)
        DatabaseError(QStringLiteral("Cannot add a field to a dataset with default fields"), this);
    return FFields.Add(std::move(field));
}

std::unique_ptr<TField> TDataSet::RemoveField(TField* field)
{
    CheckInactive();
    return FFields.Remove(field);
}

// Builds a field from its definition, for datasets that were given no fields of their own.
// Precision is passed on only when it is positive; otherwise the field keeps the value it was
// created with.
std::unique_ptr<TField> TDataSet::CreateDynamicField(const TFieldDef& def)
{
    std::unique_ptr<TField> field = CreateDefaultField(def.DataType(), def.Size(), def.Name());
    field->SetRequired(def.Required());
    if (auto* bcd = dynamic_cast<TBCDField*>(field.get()); bcd && def.Precision() > 0)
        bcd->SetPrecision(def.Precision());
    if (auto* fmt = dynamic_cast<TFMTBCDField*>(field.get()); fmt && def.Precision() > 0)
        fmt->SetPrecision(def.Precision());
    return field;
}

// Ties each data field to a definition by name and takes over its number. Fields of other kinds
// get number 0 and need no definition. FHasCalcFields becomes true for any such field, lookup
// fields included. A missing name or an unacceptable type stops the opening.
void TDataSet::BindFields()
{
    FHasCalcFields = false;
    for (const auto& field : FFields) {
        if (field->FieldKind() != fkData) {
            field->FFieldNo = 0;
            FHasCalcFields = true;
            continue;
        }
        const TFieldDef* def = FFieldDefs.Find(field->FieldName());
        if (!def)
            DatabaseError(QStringLiteral("Field '%1' not found").arg(field->FieldName()), this);
        if (!field->AcceptsType(def->DataType()))
            DatabaseError(QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                              .arg(field->DisplayName(), FieldTypeName(field->DataType()), FieldTypeName(def->DataType())),
                          this);
        field->FFieldNo = def->FieldNo();
    }
}

// Lays out a record as null bits followed by the values in field order. Field 9, for instance, has
// its null bit in byte 1 (9 / 8) under mask 0x02 (1 << 9 % 8). Because there is no padding, an
// 8-byte value after a 4-byte one may be unaligned and must not be read through a typed pointer.
void TDataSet::BuildLayout()
{
    const uint32_t count = uint32_t(FFields.Count());
    uint32_t offset = TRecordPool::NullBytes(count);
    // Values are packed without padding: records are read and written with memcpy only.
    for (uint32_t i = 0; i < count; ++i) {
        TField* field = FFields[int(i)];
        field->FSlot.NullIndex = i / 8;
        field->FSlot.NullBit = std::byte(1u << (i % 8));
        field->FSlot.Offset = offset;
        offset += StorageSize(field->Storage());
    }
    // The offset has now grown to the full record size. The pool must know it before the edit
    // buffer is allocated, since that buffer receives whole-record copies in Edit.
    FPool.Reset(offset, count);
    FEditBuffer = FPool.AllocateLoose();
}

// ---- open and close

void TDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

// Opens the source and prepares everything a fetch needs, but reads no rows itself. If
// InternalOpen throws, nothing is undone here; a failure in a later step closes the source again
// and removes generated fields.
void TDataSet::OpenCursor()
{
    InternalOpen();
    try {
        // The definitions are read after InternalOpen, so a subclass can fill them there.
        // FDefaultFields records that the fields were generated, which makes closing discard them
        // and the next opening build them afresh.
        if (FFields.Count() == 0) {
            for (int i = 0; i < FFieldDefs.Count(); ++i)
                FFields.Add(CreateDynamicField(FFieldDefs[i]));
            FDefaultFields = true;
        }
        BindFields();
        BuildLayout();
        FRows.Clear();
        FHeap.Clear();
        FFetchedAll = false;
        FCurrent = -1;
        // The expression is built last because it is given this dataset, whose fields must be
        // bound and laid out by then.
        FFilterExpression.reset();
        if (!FFilter.isEmpty())
            FFilterExpression = std::make_unique<TFilterExpression>(*this, FFilter, FFilterOptions);
    } catch (...) {
        InternalClose();
        if (FDefaultFields) {
            FFields.Clear();
            FDefaultFields = false;
        }
        throw;
    }
}

void TDataSet::Open()
{
    if (Active())
        return;
    DoBeforeOpen();
    OpenCursor();
    // The state is set directly, so that data sources hear of the opening only after the first row
    // has been found and made active.
    FState = dsBrowse;
    FModified = false;
    try {
        FCurrent = FirstVisibleFrom(0);
    } catch (...) {
        // A failed first fetch or filter test puts the dataset back to closed before the error
        // goes on; AfterOpen is not raised.
        FState = dsInactive;
        CloseCursor();
        throw;
    }
    // FBof is true on a freshly opened dataset even when it stands on a row. Both flags are true
    // together when there is no visible row.
    FBof = true;
    FEof = FCurrent < 0;
    UpdateActive();
    if (FCurrent >= 0)
        CalculateFields(FActive);
    DataEvent(deUpdateState);
    DoAfterOpen();
}

void TDataSet::CloseCursor()
{
    // The expression was built on this dataset and its fields, so it goes before generated fields
    // are destroyed.
    FFilterExpression.reset();
    {
        // Cleared also after a failed close; the close's error is then the one reported.
        const TFinally clear([this] { ClearRecords(); });
        InternalClose();
    }
    // The inner scope has ended by now, so the rows are gone before the fields that describe their
    // layout are.
    if (FDefaultFields) {
        FFields.Clear();
        FDefaultFields = false;
    }
}

void TDataSet::Close()
{
    if (!Active())
        return;
    DoBeforeClose();
    // Listeners see the inactive state before the rows are released, so they can stop reading
    // them. An edit in progress is not posted here; its buffer is simply abandoned.
    SetState(dsInactive);
    CloseCursor();
    DoAfterClose();
}

// Drops rows, record memory and heap values together, since the rows point into the pool and their
// text and byte values live in the heap. UpdateActive then keeps FActive from staying on a
// released record.
void TDataSet::ClearRecords()
{
    FRows.Clear();
    FPool.Clear();
    FHeap.Clear();
    FCurrent = -1;
    FBof = FEof = true;
    UpdateActive();
}

// ---- fetching and visibility

bool TDataSet::FetchMore()
{
    if (FFetchedAll)
        return false;
    const std::size_t before = FRows.Size();
    // Either a false result or a call that adds nothing ends fetching, so callers looping on this
    // method cannot spin forever. The return value compares sizes instead of passing on the
    // result: if the last call adds 30 rows and returns false, this returns true so the 30 rows
    // are looked at, and the next call returns false.
    if (!InternalFetch(FBufferChunks) || FRows.Size() == before)
        FFetchedAll = true;
    return FRows.Size() > before;
}

void TDataSet::FetchAll()
{
    CheckActive();
    while (FetchMore()) {
    }
    // The cursor is left alone if it already has a row. Without one, the first visible row among
    // all those fetched is taken.
    if (FCurrent < 0 && FState == dsBrowse) {
        FCurrent = FirstVisibleFrom(0);
        FBof = true;
        FEof = FCurrent < 0;
        UpdateActive();
    }
}

// Decides whether a record passes the filter; both the expression and OnFilterRecord must accept
// it. The handler is asked only about records the expression let through, and finds accept preset
// to true. Without an active filter every record is visible.
bool TDataSet::RecordVisible(TRecordBuffer record)
{
    if (!FFiltered || (!FFilterExpression && !OnFilterRecord))
        return true;
    // The filter may refer to calculated fields, so they must be filled in before the test.
    if (FHasCalcFields)
        CalculateFields(record);
    TTempRecord temp(*this, record, dsFilter);
    bool accept = !FFilterExpression || FFilterExpression->Evaluate();
    if (accept && OnFilterRecord)
        OnFilterRecord(this, accept);
    return accept;
}

// Finds the first visible row at or after the index and fetches more rows as the scan reaches the
// end of those in memory. It returns -1 only once the source is exhausted, so a filter that
// matches nothing reads the whole result. A negative start counts as 0.
int TDataSet::FirstVisibleFrom(int from)
{
    for (int i = from < 0 ? 0 : from;; ++i) {
        if (i >= int(FRows.Size()) && !FetchMore())
            return -1;
        if (RecordVisible(FRows[std::size_t(i)]))
            return i;
    }
}

int TDataSet::NextVisible(int from)
{
    // Passing -1 starts at row 0, which SetRecNo relies on for its first step.
    return FirstVisibleFrom(from + 1);
}

int TDataSet::PriorVisible(int from)
{
    // The start index is excluded, and clamping lets callers pass the row count or an index just
    // past the end. After erasing the last of five rows, from is 4 and the size is 4, so the scan
    // starts at row 3.
    for (int i = std::min(from, int(FRows.Size())) - 1; i >= 0; --i)
        if (RecordVisible(FRows[std::size_t(i)]))
            return i;
    return -1;
}

void TDataSet::CalculateRecord(TRecordBuffer record)
{
    // The dsCalcFields state is what makes SetFieldData accept calculated fields and refuse data
    // fields during the calculation.
    TTempRecord temp(*this, record, dsCalcFields);
    // Results of an earlier calculation are cleared first, so a lookup without a match or a
    // handler that assigns nothing leaves null instead of a stale value.
    for (const auto& field : FFields)
        if (field->FieldKind() == fkCalculated || field->FieldKind() == fkLookup)
            PutNull(record, *field);
    for (const auto& field : FFields) {
        if (field->FieldKind() != fkLookup || !field->LookupDataSet() || !field->LookupDataSet()->Active())
            continue;
        // Key values are read from the record being calculated, since FActive is redirected to it.
        // A single key is passed bare and several as a list, the two forms KeyValues takes apart
        // again.
        QVariantList keys;
        for (TField* key : FieldList(field->KeyFields()))
            keys << key->AsVariant();
        const QVariant value = field->LookupDataSet()->Lookup(
            field->LookupKeyFields(), keys.size() == 1 ? keys.first() : QVariant(keys), field->LookupResultField());
        if (!VarIsNullOrEmpty(value))
            field->SetAsVariant(value);
    }
    // The handler runs after the lookups, so it can build on their results.
    DoOnCalcFields();
}

// ---- navigation

void TDataSet::First()
{
    CheckBrowseMode();
    DoBeforeScroll();
    FCurrent = FirstVisibleFrom(0);
    FBof = true;
    FEof = FCurrent < 0;
    AfterMove();
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    // The last row is known only after the source is exhausted, so this reads the entire remaining
    // result.
    while (FetchMore()) {
    }
    FCurrent = PriorVisible(int(FRows.Size()));
    FEof = true;
    FBof = FCurrent < 0;
    AfterMove();
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

// Moves by visible rows and returns the signed number of rows actually passed. From index 7 of 10
// unfiltered rows, MoveBy(5) reaches index 9, sets FEof and returns 2. The cursor stays on the
// last row, so FEof means that a step beyond it was tried. When that end was already reached, only
// BeforeScroll is raised and 0 returned.
int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    int moved = 0;
    DoBeforeScroll();
    if ((distance > 0 && !FEof) || (distance < 0 && !FBof)) {
        FBof = false;
        FEof = false;
        while (distance > 0) {
            // Walking an unfiltered result over rows already fetched needs no visibility test.
            const int next = !FFiltered && FCurrent + 1 < int(FRows.Size()) ? FCurrent + 1 : NextVisible(FCurrent);
            if (next < 0) {
                FEof = true;
                break;
            }
            FCurrent = next;
            --distance;
            ++moved;
        }
        while (distance < 0) {
            const int prior = PriorVisible(FCurrent);
            if (prior < 0) {
                FBof = true;
                break;
            }
            FCurrent = prior;
            ++distance;
            --moved;
        }
        AfterMove();
        // Set before the event, so that a listener can shift its view by this many rows.
        FScrollDistance = moved;
        DataEvent(deDataSetScroll);
        DoAfterScroll();
    }
    return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

// Depends on the cursor, not on the number of rows in memory: a filter that rejects everything
// makes the dataset empty. It also stays true while the first row is being inserted, because
// FCurrent changes only in Post.
bool TDataSet::IsEmpty() const
{
    return FState == dsInactive || FCurrent < 0;
}

// Gives the 1-based number of the current record, or 0 without one. During an insert it is the
// place the new row will take. Under a filter only visible rows count: with rows 0, 2 and 5
// visible and the cursor on 5, the result is 3, at the cost of testing each row up to the cursor.
int TDataSet::RecNo() const
{
    int current = FCurrent;
    if (FState == dsCalcFields) {
        // A row read for display is calculated without the cursor moving there.
        const int found = FRows.IndexOf(FActive, -1);
        if (found >= 0)
            current = found;
    }
    if (current < 0 || FState == dsInsert)
        return FState == dsInsert ? FInsertAt + 1 : 0;
    if (!FFiltered)
        return current + 1;
    auto* self = const_cast<TDataSet*>(this);
    int recNo = 0;
    for (int i = 0; i <= current; ++i)
        if (self->RecordVisible(FRows[std::size_t(i)]))
            ++recNo;
    return recNo;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    int index = -1;
    // Steps over visible rows, fetching as needed. A number beyond the end, or one below 1, leaves
    // the cursor where it is and raises no events.
    for (int n = 0; n < recNo;) {
        index = NextVisible(index);
        if (index < 0)
            return;
        ++n;
    }
    if (index < 0)
        return;
    Reposition(index);
}

// Makes a known row current with the full set of scroll events. The index must be a valid one in
// FRows, as it is not checked here. BeforeScroll still sees the old row.
void TDataSet::Reposition(int index)
{
    DoBeforeScroll();
    FCurrent = index;
    FBof = FEof = false;
    AfterMove();
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

// Fetches the record for a display row without moving the cursor. It looks only at rows already in
// memory and returns null beyond them.
TRecordBuffer TDataSet::VisibleRecord(int recNo)
{
    if (FState == dsInactive || recNo < 1)
        return nullptr;
    // The row being edited is shown from the active buffer, so values not yet posted are visible.
    if ((FState == dsEdit || FState == dsInsert) && recNo == RecNo())
        return FActive;
    int index = -1;
    if (!FFiltered) {
        index = recNo <= int(FRows.Size()) ? recNo - 1 : -1;
    } else {
        index = FindVisible(recNo);
    }
    if (index < 0)
        return nullptr;
    TRecordBuffer record = FRows[std::size_t(index)];
    if (record != FActive)
        CalculateFields(record);
    return record;
}

// Translates a visible record number into a row index, remembering the last answer because
// neighbouring rows tend to be asked for in turn. The hint is good only while the order and
// visibility of the rows stay the same.
int TDataSet::FindVisible(int recNo)
{
    const TVisibleHint hint = FVisibleHint;
    const bool hinted = hint.RecNo > 0 && hint.Index < int(FRows.Size());
    int index = -1;
    // Walks back only when that is shorter than counting from the start. With record 100 at index
    // 250, asking for 98 tests rows from index 249 down and stops at the second visible one.
    // Asking for 30 would mean 70 steps back, so it counts from row 0.
    if (hinted && recNo < hint.RecNo && hint.RecNo - recNo < recNo) {
        for (int i = hint.Index - 1, n = hint.RecNo; i >= 0 && index < 0; --i)
            if (RecordVisible(FRows[std::size_t(i)]) && --n == recNo)
                index = i;
    } else {
        const bool fromHint = hinted && recNo >= hint.RecNo;
        // The count starts one below the hint because the hinted row is tested again. For record
        // 103 it begins with n = 99 at index 250, which then counts as 100.
        int n = fromHint ? hint.RecNo - 1 : 0;
        for (int i = fromHint ? hint.Index : 0; i < int(FRows.Size()) && index < 0; ++i)
            if (RecordVisible(FRows[std::size_t(i)]) && ++n == recNo)
                index = i;
    }
    if (index >= 0)
        FVisibleHint = {recNo, index};
    return index;
}

// Counts the rows fetched so far, which can be fewer than the source holds until FetchAll has run.
// With a filter on, each call tests every one of them.
int TDataSet::RecordCount() const
{
    CheckActive();
    if (!FFiltered)
        return int(FRows.Size());
    auto* self = const_cast<TDataSet*>(this);
    int count = 0;
    for (std::size_t i = 0; i < FRows.Size(); ++i)
        if (self->RecordVisible(FRows[i]))
            ++count;
    return count;
}

// ---- editing

void TDataSet::FinishEdit()
{
    // Listeners are asked to hand over pending input first, as this may set FModified. Deciding
    // before that could cancel a change still held in a control.
    UpdateRecord();
    if (FModified)
        Post();
    else
        Cancel();
}

void TDataSet::UpdateRecord()
{
    if (FState != dsEdit && FState != dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
    DataEvent(deUpdateRecord);
}

// Runs an operation until it succeeds or the error handler gives up. The action starts as daFail,
// so a handler that leaves it untouched lets the original error through; daAbort raises a silent
// abort instead, and any other action runs the operation again.
void TDataSet::CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& onError)
{
    for (;;) {
        try {
            operation();
            return;
        } catch (EAbort&) {
            throw;
        } catch (Exception& error) {
            if (!onError)
                throw;
            TDataAction action = daFail;
            onError(this, error, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::Edit()
{
    if (FState == dsEdit || FState == dsInsert)
        return;
    CheckActive();
    // There is no row to edit, so a new one is started instead.
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
    DoBeforeEdit();
    CheckOperation([] {}, OnEditError);
    // Work goes on in a copy, so Cancel has nothing to restore and the stored row can still supply
    // old values. The copy must be complete before the state change makes the buffer visible to
    // listeners.
    std::memcpy(FEditBuffer.get(), FRows[std::size_t(FCurrent)], FPool.RecordSize());
    SetState(dsEdit);
    DataEvent(deRecordChange);
    DoAfterEdit();
}

// Starts a new row in the edit buffer; FRows is untouched until Post. FCurrent keeps pointing at
// the former row, which is how Cancel finds its way back.
void TDataSet::StartInsert(bool append)
{
    CheckBrowseMode();
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
    DoBeforeInsert();
    DoBeforeScroll();
    if (append) {
        // All rows must be in memory first, or rows fetched later would end up behind the appended
        // one.
        while (FetchMore()) {
        }
        FInsertAt = int(FRows.Size());
    } else {
        // The new row goes before the current one, or after the fetched rows when there is no
        // current row.
        FInsertAt = FCurrent < 0 ? int(FRows.Size()) : FCurrent;
    }
    FPool.Initialize(FEditBuffer.get());
    SetState(dsInsert);
    FBof = FEof = false;
    try {
        DoOnNewRecord();
    } catch (...) {
        SetState(dsBrowse);
        throw;
    }
    // Defaults assigned in OnNewRecord do not count as changes. FinishEdit therefore cancels an
    // insert that nobody touched instead of posting it.
    FModified = false;
    CalculateFields(FActive);
    DataEvent(deDataSetChange);
    DoAfterInsert();
    DoAfterScroll();
}

void TDataSet::Insert() { StartInsert(false); }
void TDataSet::Append() { StartInsert(true); }

void TDataSet::CheckRequiredFields()
{
    // Only writable data fields are checked, since the others cannot be filled in by editing.
    // IsNull looks at the active record, which is the edit buffer during Post. The first empty
    // field raises the error.
    for (const auto& field : FFields)
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData && field->IsNull())
            DatabaseError(QStringLiteral("Field '%1' must have a value").arg(field->DisplayName()));
}

void TDataSet::Post()
{
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    DoBeforePost();
    const bool inserting = FState == dsInsert;
    // The check and the source update are retried together. Neither the stored rows nor the state
    // has changed at this point, so an error leaves the edit open with its values.
    CheckOperation(
        [&] {
            CheckRequiredFields();
            InternalPost(FEditBuffer.get(), inserting ? nullptr : FRows[std::size_t(FCurrent)]);
        },
        OnPostError);
    const uint32_t size = FPool.RecordSize();
    if (inserting) {
        TRecordBuffer record = FPool.Allocate();
        std::memcpy(record, FEditBuffer.get(), size);
        FRows.Insert(std::size_t(FInsertAt), record);
        FCurrent = FInsertAt;
    } else {
        std::memcpy(FRows[std::size_t(FCurrent)], FEditBuffer.get(), size);
    }
    SetState(dsBrowse);
    // The posted values may no longer pass the filter. The cursor then goes to the next visible
    // row, failing that to the previous one, and to -1 if neither exists.
    if (!RecordVisible(FRows[std::size_t(FCurrent)])) {
        const int next = NextVisible(FCurrent);
        FCurrent = next >= 0 ? next : PriorVisible(FCurrent);
    }
    FBof = FEof = FCurrent < 0;
    AfterMove();
    DataEvent(deDataSetChange);
    DoAfterPost();
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    DoBeforeCancel();
    // The edit buffer is dropped without copying anything back. After a cancelled insert the row
    // that was current before is current again.
    SetState(dsBrowse);
    FBof = FEof = FCurrent < 0;
    AfterMove();
    DataEvent(deDataSetChange);
    DoAfterCancel();
}

void TDataSet::Delete()
{
    CheckActive();
    // A row not yet posted exists only in the edit buffer, so deleting it is the same as
    // cancelling.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FCurrent < 0)
        DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"), this);
    if (!CanModify())
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);
    DataEvent(deCheckBrowseMode);
    DoBeforeDelete();
    DoBeforeScroll();
    // The source deletes first; if it refuses, the row stays in memory.
    CheckOperation([&] { InternalDelete(FRows[std::size_t(FCurrent)]); }, OnDeleteError);
    FRows.Erase(std::size_t(FCurrent));
    if (FState == dsEdit)
        SetState(dsBrowse);
    // Erasing moves the following rows down by one, so the search includes FCurrent itself. After
    // deleting row 3, the former row 4 is now at 3, and NextVisible would skip it.
    const int next = FirstVisibleFrom(FCurrent);
    FCurrent = next >= 0 ? next : PriorVisible(FCurrent);
    FBof = FEof = FCurrent < 0;
    AfterMove();
    DataEvent(deDataSetChange);
    DoAfterDelete();
    DoAfterScroll();
}

// Empties the data fields directly in the buffer, past the read-only check, OnValidate and
// OnChange. That is why FModified is set by hand and a single record event replaces one event per
// field.
void TDataSet::ClearFields()
{
    if (FState != dsEdit && FState != dsInsert)
        DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
    for (const auto& field : FFields)
        if (field->FieldKind() == fkData)
            PutNull(FEditBuffer.get(), *field);
    FModified = true;
    CalculateFields(FActive);
    DataEvent(deRecordChange);
}

// The default reports that the record still exists. A subclass that returns false makes
// RefreshRecord remove the row.
bool TDataSet::InternalRefreshRecord(TRecordBuffer)
{
    return true;
}

// Reopens the source while keeping fields and record layout, so the reopened result must fit them.
// Resetting FFetchedAll lets fetching start again; the rows themselves are read by the caller.
void TDataSet::InternalRefresh()
{
    InternalClose();
    ClearRecords();
    InternalOpen();
    FFetchedAll = false;
}

// Restores the cursor by position, not by identity, so another record may be current afterwards.
// With the cursor on row 7 and only 5 rows left, at becomes 4 and the search starts there, going
// backwards if nothing visible follows. An empty result gives -1.
void TDataSet::Refresh()
{
    DoBeforeRefresh();
    CheckBrowseMode();
    const int position = FCurrent;
    InternalRefresh();
    while (int(FRows.Size()) <= position && FetchMore()) {
    }
    const int at = std::min(position, int(FRows.Size()) - 1);
    const int next = FirstVisibleFrom(at < 0 ? 0 : at);
    FCurrent = next >= 0 ? next : PriorVisible(at);
    FBof = FEof = FCurrent < 0;
    AfterMove();
    DataEvent(deDataSetChange);
    DoAfterRefresh();
}

void TDataSet::RefreshRecord()
{
    CheckBrowseMode();
    if (FCurrent < 0)
        return;
    if (!InternalRefreshRecord(FRows[std::size_t(FCurrent)])) {
        // The source no longer has this record. As in Delete, the following row slides into the
        // erased place, so the search starts at the same index.
        FRows.Erase(std::size_t(FCurrent));
        const int next = FirstVisibleFrom(FCurrent);
        FCurrent = next >= 0 ? next : PriorVisible(FCurrent);
        FBof = FEof = FCurrent < 0;
    }
    AfterMove();
    DataEvent(deDataSetChange);
}

// ---- field data

void TDataSet::SetFieldData(TField* field, const void* buffer)
{
    const bool calculating = FState == dsCalcFields;
    // While calculating, the read-only check is skipped, so a calculated field marked read-only
    // can still receive its result. Data fields are refused.
    if (calculating) {
        if (field->FieldKind() == fkData)
            DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
    } else {
        if (FState != dsEdit && FState != dsInsert)
            DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), this);
        if (field->ReadOnly())
            DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    }
    TRecordBuffer record = FActive;
    const TFieldSlot& slot = field->Slot();
    const uint32_t size = StorageSize(field->Storage());
    std::byte saved[MaxStorageSize];
    // Up to eight fields share this byte, so only the field's own bit is kept for a possible
    // rollback.
    const std::byte savedNull = record[slot.NullIndex] & slot.NullBit;
    std::memcpy(saved, record + slot.Offset, size);

    if (!buffer) {
        PutNull(record, *field);
    } else {
        switch (field->Storage()) {
        case TFieldStorage::Text: {
            const QStringView text = *static_cast<const QStringView*>(buffer);
            Put(record, *field, FHeap.StoreText(text));
            break;
        }
        case TFieldStorage::Bytes: {
            const QByteArrayView bytes = *static_cast<const QByteArrayView*>(buffer);
            Put(record, *field, FHeap.StoreBytes(bytes));
            break;
        }
        case TFieldStorage::None:
            break;
        default:
            std::memcpy(record + slot.Offset, buffer, size);
            record[slot.NullIndex] &= ~slot.NullBit;
            break;
        }
    }
    // Calculated values skip validation and the change event. The event could otherwise trigger a
    // new calculation from within the running one.
    if (calculating)
        return;
    // Validation runs after the value is stored, so the handler reads the new value through the
    // field. If it throws, the old value and null bit are put back and no change event is sent.
    if (field->OnValidate) {
        try {
            field->OnValidate(field);
        } catch (...) {
            std::memcpy(record + slot.Offset, saved, size);
            // Clears the field's bit and then sets it as it was, leaving the bits of the
            // neighbouring fields alone.
            record[slot.NullIndex] = (record[slot.NullIndex] & ~slot.NullBit) | savedNull;
            throw;
        }
    }
    DataEvent(deFieldChange, field);
}

QVariant TDataSet::GetStateFieldValue(TDataSetState state, TField* field)
{
    if (state == dsNewValue || FState == dsInactive)
        return field->AsVariant();
    if (state != dsOldValue)
        return VarUnassigned();
    TRecordBuffer record = nullptr;
    // During an edit the old values are in the stored row, because changes go to the edit buffer.
    // An insert has no earlier version, so the record stays null; in other states the active
    // record is itself the old one.
    if (FState == dsEdit)
        record = FRows[std::size_t(FCurrent)];
    else if (FState != dsInsert)
        record = FActive;
    TTempRecord temp(*this, record, dsOldValue);
    return field->AsVariant();
}

// ---- values written by record sources

namespace {

void StoreFromVariant(TRecordBuffer record, const TField& field, const QVariant& value, TValueHeap& heap);

}

void TDataSet::StoreNull(TRecordBuffer record, const TField& field)
{
    PutNull(record, field);
}

// Stores a whole number in whatever form the field uses. Narrow integers are range checked before
// the cast, so 40000 for an Int16 field raises an error instead of wrapping. Currency is kept with
// four decimals, so 5 is stored as 50000.
void TDataSet::StoreInteger(TRecordBuffer record, const TField& field, int64_t value)
{
    switch (field.Storage()) {
    case TFieldStorage::Int32:
        if (value < INT32_MIN || value > INT32_MAX)
            throw ERangeError(QStringLiteral("Range check error"));
        Put(record, field, int32_t(value));
        break;
    case TFieldStorage::Int64:
        Put(record, field, value);
        break;
    case TFieldStorage::Int16:
        if (value < INT16_MIN || value > INT16_MAX)
            throw ERangeError(QStringLiteral("Range check error"));
        Put(record, field, int16_t(value));
        break;
    case TFieldStorage::Currency:
        Put(record, field, Rescale(value, 0, 4));
        break;
    case TFieldStorage::Scaled:
        Put(record, field, Rescale(value, 0, field.Size()));
        break;
    default:
        StoreFromVariant(record, field, QVariant(qlonglong(value)), FHeap);
        break;
    }
}

void TDataSet::StoreFloat(TRecordBuffer record, const TField& field, double value)
{
    if (field.Storage() == TFieldStorage::Double || field.Storage() == TFieldStorage::DateTime)
        Put(record, field, value);
    else
        StoreFromVariant(record, field, QVariant(value), FHeap);
}

void TDataSet::StoreCurrency(TRecordBuffer record, const TField& field, Currency value)
{
    if (field.Storage() == TFieldStorage::Currency)
        Put(record, field, value.Raw());
    else
        StoreScaled(record, field, value.Raw(), 4);
}

// Stores value / 10^scale. With 12345 and scale 2, meaning 123.45, a Scaled field of size 3
// receives 123450, a Currency field 1234500 and a Double field 123.45. Remaining storages are
// brought to scale 0, which gives up the fraction, and then follow StoreInteger with its range
// checks.
void TDataSet::StoreScaled(TRecordBuffer record, const TField& field, int64_t value, int scale)
{
    switch (field.Storage()) {
    case TFieldStorage::Scaled:
        Put(record, field, Rescale(value, scale, field.Size()));
        break;
    case TFieldStorage::Currency:
        Put(record, field, Rescale(value, scale, 4));
        break;
    case TFieldStorage::Double:
        Put(record, field, double(value) / double(Pow10(scale)));
        break;
    case TFieldStorage::Text:
        StoreText(record, field, FieldText::ScaledToStr(value, scale));
        break;
    default:
        StoreInteger(record, field, Rescale(value, scale, 0));
        break;
    }
}

// Date fields and Double fields share the same numeric representation here, so the plain value
// fits both.
void TDataSet::StoreDateTime(TRecordBuffer record, const TField& field, TDateTime value)
{
    if (field.Storage() == TFieldStorage::DateTime || field.Storage() == TFieldStorage::Double)
        Put(record, field, value.Value());
    else
        StoreFromVariant(record, field, QVariant::fromValue(value), FHeap);
}

void TDataSet::StoreBoolean(TRecordBuffer record, const TField& field, bool value)
{
    if (field.Storage() == TFieldStorage::Boolean)
        Put(record, field, value);
    else
        StoreInteger(record, field, value ? 1 : 0);
}

void TDataSet::StoreText(TRecordBuffer record, const TField& field, QStringView value)
{
    if (field.Storage() == TFieldStorage::Text)
        Put(record, field, FHeap.StoreText(value));
    else
        StoreFromVariant(record, field, QVariant(value.toString()), FHeap);
}

void TDataSet::StoreText(TRecordBuffer record, const TField& field, const TTextValue& value)
{
    if (field.Storage() == TFieldStorage::Text)
        Put(record, field, FHeap.StoreText(value));
    else
        StoreFromVariant(record, field, QVariant(value.ToString()), FHeap);
}

// Takes the variant route for every storage, so a text field is also filled through VarToStr and
// the heap.
void TDataSet::StoreLatin1Converted(TRecordBuffer record, const TField& field, QLatin1StringView value)
{
    StoreFromVariant(record, field, QVariant(QString(value)), FHeap);
}

void TDataSet::StoreBytes(TRecordBuffer record, const TField& field, QByteArrayView value)
{
    if (field.Storage() == TFieldStorage::Bytes)
        Put(record, field, FHeap.StoreBytes(value));
    else
        StoreFromVariant(record, field, QVariant(value.toByteArray()), FHeap);
}

namespace {

// The general conversion behind the Store functions, used when value and storage do not match. It
// calls none of them back, so the fallbacks cannot loop. Conversion errors and range errors go to
// the caller before the record is changed.
void StoreFromVariant(TRecordBuffer record, const TField& field, const QVariant& value, TValueHeap& heap)
{
    switch (field.Storage()) {
    case TFieldStorage::Int16:
    case TFieldStorage::Int32:
    case TFieldStorage::Int64: {
        const int64_t v = VarToInt64(value);
        if (field.Storage() == TFieldStorage::Int16) {
            if (v < INT16_MIN || v > INT16_MAX)
                throw ERangeError(QStringLiteral("Range check error"));
            Put(record, field, int16_t(v));
        } else if (field.Storage() == TFieldStorage::Int32) {
            if (v < INT32_MIN || v > INT32_MAX)
                throw ERangeError(QStringLiteral("Range check error"));
            Put(record, field, int32_t(v));
        } else {
            Put(record, field, v);
        }
        break;
    }
    case TFieldStorage::Double:
        Put(record, field, VarToDouble(value));
        break;
    case TFieldStorage::Currency:
        Put(record, field, VarToCurrency(value).Raw());
        break;
    case TFieldStorage::Scaled:
        // The value passes through Currency, so at most four decimals survive even if the field
        // has room for more.
        Put(record, field, Rescale(VarToCurrency(value).Raw(), 4, field.Size()));
        break;
    case TFieldStorage::DateTime:
        Put(record, field, VarToDateTime(value).Value());
        break;
    case TFieldStorage::Boolean:
        Put(record, field, VarToBoolean(value));
        break;
    case TFieldStorage::Text: {
        const QString text = VarToStr(value);
        Put(record, field, heap.StoreText(text));
        break;
    }
    case TFieldStorage::Bytes: {
        // Byte arrays are stored unchanged; anything else becomes the UTF-8 form of its text.
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : VarToStr(value).toUtf8();
        Put(record, field, heap.StoreBytes(bytes));
        break;
    }
    case TFieldStorage::None:
        break;
    }
}

}

// ---- search

std::vector<TField*> TDataSet::FieldList(const QString& names) const
{
    std::vector<TField*> result;
    // Names are separated by semicolons and may have spaces around them; empty parts, such as
    // after a trailing semicolon, are ignored.
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts))
        result.push_back(FieldByName(name.trimmed()));
    return result;
}

// Scans visible rows from the top, fetching as needed, and returns the index of the first match or
// -1. Values are compared directly in each record, so neither the cursor nor the active record
// moves. A failed search reads the whole result.
int TDataSet::FindRecord(const std::vector<TField*>& fields, const QVariantList& values, TLocateOptions options)
{
    if (fields.empty() || values.size() != qsizetype(fields.size()))
        DatabaseError(QStringLiteral("Locate requires one value for each key field"), this);
    const bool caseInsensitive = options.testFlag(loCaseInsensitive);
    const bool partial = options.testFlag(loPartialKey);
    bool calcKeys = false;
    for (TField* field : fields)
        calcKeys = calcKeys || field->FieldKind() != fkData;
    for (int i = 0;; ++i) {
        if (i >= int(FRows.Size()) && !FetchMore())
            return -1;
        TRecordBuffer record = FRows[std::size_t(i)];
        if (!RecordVisible(record))
            continue;
        // Rows away from the cursor may not have been calculated yet, so this is needed whenever a
        // key is not a plain data field.
        if (calcKeys)
            CalculateFields(record);
        bool match = true;
        for (std::size_t k = 0; k < fields.size() && match; ++k)
            match = fields[k]->ValueEquals(record, values[qsizetype(k)], caseInsensitive, partial);
        if (match)
            return i;
    }
}

namespace {

// Brings both accepted forms to one list. With one key field, a bare 5 becomes a list holding 5,
// while a list is taken as it is. FindRecord then checks that the number of values fits.
QVariantList KeyValues(const QVariant& keyValues, std::size_t fieldCount)
{
    if (fieldCount > 1 || keyValues.typeId() == QMetaType::QVariantList)
        return keyValues.toList();
    return QVariantList{keyValues};
}

}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    const std::vector<TField*> fields = FieldList(keyFields);
    const int index = FindRecord(fields, KeyValues(keyValues, fields.size()), options);
    // Without a match the cursor stays put and no scroll events are raised.
    if (index < 0)
        return false;
    Reposition(index);
    return true;
}

// Reads values from a matching row without moving the cursor or raising scroll events. The match
// is exact and case sensitive. One result field gives its bare value, several give a list in the
// order named, and no match gives null.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    CheckBrowseMode();
    const std::vector<TField*> fields = FieldList(keyFields);
    const int index = FindRecord(fields, KeyValues(keyValues, fields.size()), {});
    if (index < 0)
        return VarNull();
    const std::vector<TField*> results = FieldList(resultFields);
    TTempRecord temp(*this, FRows[std::size_t(index)], dsBrowse);
    if (results.size() == 1)
        return results.front()->AsVariant();
    QVariantList values;
    for (TField* field : results)
        values << field->AsVariant();
    return values;
}

// ---- bookmarks

int TDataSet::IndexOfRecord(const std::byte* record, int hint) const
{
    return FRows.IndexOf(record, hint);
}

// A bookmark holds a record's address, which means something only within the same filling of the
// pool. After a refill the address could belong to another row, so a different filling counts as
// not found.
int TDataSet::IndexOfBookmark(const TBookmark& bookmark) const
{
    return bookmark.FFilling == FPool.Filling() ? IndexOfRecord(bookmark.FRecord, bookmark.FHint) : -1;
}

// The record address stays the same when rows are inserted or sorted; the stored index is just a
// hint for finding it faster.
TBookmark TDataSet::GetBookmark() const
{
    if (FCurrent < 0 || FState == dsInactive)
        return TBookmark();
    return TBookmark(FRows[std::size_t(FCurrent)], FPool.Filling(), FCurrent);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckBrowseMode();
    const int index = IndexOfBookmark(bookmark);
    if (index < 0)
        DatabaseError(QStringLiteral("Record not found"), this);
    Reposition(index);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    return Active() && IndexOfBookmark(bookmark) >= 0;
}

// Orders bookmarks by the present position of their rows. Null bookmarks are equal to each other
// and come before others. A bookmark whose row is gone has index -1 and so sorts before those
// still found.
int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    const int ia = IndexOfBookmark(a);
    const int ib = IndexOfBookmark(b);
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}

// ---- filters

void TDataSet::SetFilter(const QString& filter)
{
    // The new expression is built before anything is assigned, so a filter that cannot be parsed
    // leaves the old expression and text in force. On a closed dataset the text is only
    // remembered, and OpenCursor builds the expression.
    if (Active())
        FFilterExpression = filter.isEmpty() ? nullptr : std::make_unique<TFilterExpression>(*this, filter, FFilterOptions);
    FFilter = filter;
    if (Active() && FFiltered)
        First();
}

void TDataSet::SetFilterOptions(TFilterOptions options)
{
    FFilterOptions = options;
    // Setting the same text again rebuilds the expression with the new options.
    SetFilter(FFilter);
}

void TDataSet::SetFiltered(bool filtered)
{
    if (FFiltered == filtered)
        return;
    if (Active())
        CheckBrowseMode();
    FFiltered = filtered;
    if (Active())
        First();
}

// Checks the current row against the filter again and moves to the nearest visible one if it has
// dropped out. Listeners get a data change, but the scroll events are not raised.
void TDataSet::Resync()
{
    CheckBrowseMode();
    if (FCurrent >= 0 && !RecordVisible(FRows[std::size_t(FCurrent)])) {
        const int next = NextVisible(FCurrent);
        FCurrent = next >= 0 ? next : PriorVisible(FCurrent);
    } else if (FCurrent < 0) {
        FCurrent = FirstVisibleFrom(0);
    }
    FBof = FEof = FCurrent < 0;
    AfterMove();
    DataEvent(deDataSetChange);
}

// ---- order of rows

void TDataSet::SortRecords(const std::function<bool(const std::byte*, const std::byte*)>& less)
{
    // Sorting changes indexes but not record addresses, so the current row is followed by its
    // address and its index looked up afterwards.
    const std::byte* current = FCurrent >= 0 ? FRows[std::size_t(FCurrent)] : nullptr;
    FRows.Sort(less);
    if (current)
        FCurrent = IndexOfRecord(current, -1);
    UpdateActive();
    DataEvent(deDataSetChange);
}

void TDataSet::RepositionCurrent(const std::function<bool(const std::byte*, const std::byte*)>& less)
{
    if (FCurrent < 0)
        return;
    // The remembered pair of record number and index may be wrong once a row moves. Only the
    // current row is relocated here, and no event is sent.
    FVisibleHint = {};
    FCurrent = FRows.Reposition(std::size_t(FCurrent), less);
    UpdateActive();
}

// ---- controls

void TDataSet::DisableControls()
{
    // Calls can be nested; just the outermost one notes the state to compare with later.
    if (FDisableCount == 0) {
        FDisableState = FState;
        FPendingChange = false;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    if (FDisableCount == 0)
        return;
    if (--FDisableCount > 0)
        return;
    // Held-back events are summed up as at most one state event and one data event, the state
    // first. The data event is sent only if the dataset was open at both ends, since opening and
    // closing are covered by the state event. Surplus calls were ignored above.
    if (FDisableState != FState)
        NotifyDataSources(deUpdateState, nullptr);
    if (FPendingChange && FDisableState != dsInactive && FState != dsInactive)
        NotifyDataSources(deDataSetChange, nullptr);
    FPendingChange = false;
}

void TDataSet::DispatchDataEvent(TDataEvent event, TField* field)
{
    // This part runs even with no data sources or with controls disabled, because the modified
    // flag and calculations must stay correct regardless. Recalculation precedes OnChange, so the
    // handler sees up-to-date calculated fields.
    if (event == deFieldChange) {
        if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc)
            FModified = true;
        if (FAutoCalcFields && FHasCalcFields && field->FieldKind() == fkData)
            CalculateFields(FActive);
        if (field->OnChange)
            field->OnChange(field);
    }
    if (FDataSources.empty())
        return;
    if (FDisableCount > 0) {
        // These two events ask controls to act and report no change, so dropping them leaves
        // nothing to repeat in EnableControls.
        if (event != deCheckBrowseMode && event != deUpdateRecord)
            FPendingChange = true;
        return;
    }
    NotifyDataSources(event, field);
}

void TDataSet::NotifyDataSources(TDataEvent event, TField* field)
{
    // A handler may detach a source, so walk a copy.
    const std::vector<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        source->DataEvent(event, field);
}

// The list does not own its sources; the destructor just tells those still attached that the
// dataset is going away.
void TDataSet::AddDataSource(TDataSource* source)
{
    FDataSources.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source)
{
    std::erase(FDataSources, source);
}
