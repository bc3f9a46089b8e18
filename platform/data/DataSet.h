#pragma once

#include "platform/data/DataTypes.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDefs.h"
#include "platform/data/RecordAccess.h"
#include "platform/data/RecordBuffer.h"
#include "platform/data/RowList.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class Exception;
class TDataSource;
class TFilterExpression;

// A position in a data set that survives other rows being added, removed or reordered.
class TBookmark {
public:
    TBookmark() = default;
    bool IsNull() const { return FRecord == nullptr; }
    bool operator==(const TBookmark& other) const { return FRecord == other.FRecord && FFilling == other.FFilling; }

private:
    friend class TDataSet;
    TBookmark(const std::byte* record, uint32_t filling, int hint) : FRecord(record), FFilling(filling), FHint(hint) {}
    // The record's buffer, never read through: it names the record while its filling of the rows lasts.
    const std::byte* FRecord = nullptr;
    uint32_t FFilling = 0;
    int FHint = -1;
};

// The data set: fields over rows held in fixed-layout record buffers, a cursor, states and events.
// A descendant is the record source: it opens a cursor and describes its columns (InternalOpen), appends
// fetched rows in chunks (InternalFetch), and posts, deletes and refreshes rows. The base holds every
// fetched row, so navigation back and forth, bookmarks and Locate work on any source.
//
// Events fire in the runtime's order, e.g. Insert: BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert,
// AfterScroll; Post: BeforePost, (post), AfterPost. DisableControls silences data sources only; the
// data set's own events still fire.
class TDataSet : public QObject {
    Q_OBJECT

public:
    using TDataSetNotifyEvent = std::function<void(TDataSet* dataSet)>;
    using TDataSetErrorEvent = std::function<void(TDataSet* dataSet, Exception& error, TDataAction& action)>;
    using TFilterRecordEvent = std::function<void(TDataSet* dataSet, bool& accept)>;

    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    TDataSetState State() const { return FState; }
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool active);
    void Open();
    void Close();
    // True once a data field of the edited or new row was written.
    bool Modified() const { return FModified; }
    bool CanModify() const;

    // Fields: persistent ones are added before Open and bound to the columns by name; without them the
    // data set makes one field per column at Open and drops them at Close.
    TFields& Fields() { return FFields; }
    const TFields& Fields() const { return FFields; }
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    int FieldCount() const { return FFields.Count(); }
    TField* FindField(const QString& name) const { return FFields.FindField(name); }
    TField* FieldByName(const QString& name) const { return FFields.FieldByName(name); }
    // Takes a persistent field; raises EDatabaseError "Duplicate field name 'X'" or when open.
    TField* AddField(std::unique_ptr<TField> field);
    template <class TFieldClass, class... Args>
    TFieldClass* CreateField(const QString& fieldName, Args&&... args)
    {
        auto field = std::make_unique<TFieldClass>(std::forward<Args>(args)...);
        field->SetFieldName(fieldName);
        auto* result = field.get();
        AddField(std::move(field));
        return result;
    }
    std::unique_ptr<TField> RemoveField(TField* field);
    // True while the fields were made from the columns at Open.
    bool DefaultFields() const { return FDefaultFields; }

    void First();
    void Last();
    void Next();
    void Prior();
    // Moves up to `distance` visible rows (back when negative); the count actually moved.
    int MoveBy(int distance);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    bool IsEmpty() const;
    // 1-based position of the current row among the visible fetched rows; 0 when there is none. While
    // OnCalcFields runs, the position of the row being calculated.
    int RecNo() const;
    void SetRecNo(int recNo);
    // Rows fetched so far that pass the filter.
    int RecordCount() const;
    // Rows a source fetches at a time.
    int BufferChunks() const { return FBufferChunks; }
    void SetBufferChunks(int rows) { FBufferChunks = rows > 0 ? rows : 1; }
    void FetchAll();
    // Fetches the next chunk of rows; false when the cursor gave no more.
    bool FetchMore();
    // True once the cursor gave its last row.
    bool AllFetched() const { return FFetchedAll; }

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Reads the rows anew from the source, keeping the position where possible.
    void Refresh();
    // Reads the current row anew from the source.
    void RefreshRecord();
    // Posts a modified row, cancels an unmodified one. Inline: every move runs it.
    void CheckBrowseMode()
    {
        CheckActive();
        DataEvent(deCheckBrowseMode);
        if (FState == dsEdit || FState == dsInsert)
            FinishEdit();
    }
    // Lets data links write pending edits into the fields.
    void UpdateRecord();
    // Clears every field of the edited or new row.
    void ClearFields();

    // Searches the visible rows from the first for the ";"-separated fields having the values (a QVariantList
    // for several fields); moves there and answers true, or stays and answers false.
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = {});
    // The value(s) of resultFields in the first row matching as Locate does, without moving;
    // Null when there is none. Several result fields give a QVariantList.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    TBookmark GetBookmark() const;
    // Raises EDatabaseError "Record not found" for a bookmark whose row is gone.
    void GotoBookmark(const TBookmark& bookmark);
    bool BookmarkValid(const TBookmark& bookmark) const;
    // -1, 0 or 1 by the rows' order; a null bookmark comes first.
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;

    // A filter expression: comparisons (= <> < > <= >=) of fields with texts in apostrophes, numbers,
    // NULL, TRUE and FALSE, IS [NOT] NULL, AND, OR, NOT and parentheses; a text ending in "*" compares
    // as a prefix unless foNoPartialCompare. Parsing errors raise EDatabaseError.
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& filter);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool filtered);
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions options);
    // Call after changing what OnFilterRecord accepts.
    void Resync();

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }
    class TControlsDisabledScope;

    // Whether OnCalcFields runs after every change of a field of the edited row.
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool value) { FAutoCalcFields = value; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    TFilterRecordEvent OnFilterRecord;

    // Makes the fields read from another record buffer in a temporary state, restoring both at scope end.
    class TTempRecord {
    public:
        TTempRecord(TDataSet& dataSet, TRecordBuffer record, TDataSetState state);
        ~TTempRecord();
        TTempRecord(const TTempRecord&) = delete;
        TTempRecord& operator=(const TTempRecord&) = delete;

    private:
        TDataSet& FDataSet;
        TRecordBuffer FSavedRecord;
        TDataSetState FSavedState;
    };

    // The record the fields read and write now (nullptr when there is none).
    TRecordBuffer ActiveBuffer() const { return FActive; }
    // The record of the recNo-th visible fetched row (1-based), its calculated fields worked out, for
    // reading through TTempRecord without moving the cursor; the row being edited gives its edited
    // values. nullptr when there is no such row.
    TRecordBuffer VisibleRecord(int recNo);

protected:
    // Event hooks; each calls its event.
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoBeforeRefresh();
    virtual void DoAfterRefresh();
    virtual void DoOnNewRecord();
    virtual void DoOnCalcFields();

    // Writes a value given in native form (see TField) into the active record: checks the state and the
    // field's ReadOnly flag, stores, runs OnValidate (restoring the old value when it raises), then
    // notifies the change.
    virtual void SetFieldData(TField* field, const void* buffer);
    // A field's value in dsOldValue (the row as it was before the edit; Null in a new row) or dsNewValue
    // (the value being edited).
    virtual QVariant GetStateFieldValue(TDataSetState state, TField* field);
    // The field for a column when the data set has no persistent fields.
    virtual std::unique_ptr<TField> CreateDynamicField(const TFieldDef& def);

    // The record source.
    // Opens the cursor and describes its columns in FieldDefs; runs before the fields are made or bound.
    virtual void InternalOpen() = 0;
    // Appends up to `count` rows with AppendFetchedRecord; false once the cursor has no more rows.
    // Runs only while open, after the fields are bound.
    virtual bool InternalFetch(int count) = 0;
    virtual void InternalClose() = 0;
    // Writes a new row (oldRecord nullptr) or changes a row; may update `record` (generated values).
    virtual void InternalPost(TRecordBuffer record, const std::byte* oldRecord) = 0;
    virtual void InternalDelete(const std::byte* record) = 0;
    // Reads one row anew into `record`; false when the row no longer exists.
    virtual bool InternalRefreshRecord(TRecordBuffer record);
    // Makes the source deliver all rows anew (the base has already dropped them). The default closes and
    // reopens the cursor.
    virtual void InternalRefresh();
    virtual bool InternalCanModify() const { return true; }

    // For record sources: a new all-null record at the end of the fetched rows.
    TRecordBuffer AppendFetchedRecord()
    {
        TRecordBuffer record = FPool.Allocate();
        FRows.Append(record);
        return record;
    }
    void StoreNull(TRecordBuffer record, const TField& field);
    // Store a value, converting it to the field's storage (range errors raise ERangeError).
    void StoreInteger(TRecordBuffer record, const TField& field, int64_t value);
    void StoreFloat(TRecordBuffer record, const TField& field, double value);
    void StoreCurrency(TRecordBuffer record, const TField& field, Currency value);
    // A decimal given as an integer scaled by 10^scale.
    void StoreScaled(TRecordBuffer record, const TField& field, int64_t value, int scale);
    void StoreDateTime(TRecordBuffer record, const TField& field, TDateTime value);
    void StoreBoolean(TRecordBuffer record, const TField& field, bool value);
    void StoreText(TRecordBuffer record, const TField& field, QStringView value);
    void StoreText(TRecordBuffer record, const TField& field, const TTextValue& value);
    // Text whose characters are all Latin-1 (8-bit text of ASCII bytes, say), stored without widening.
    // Inline: it runs for every text of every fetched row.
    void StoreLatin1(TRecordBuffer record, const TField& field, QLatin1StringView value)
    {
        if (field.Storage() == TFieldStorage::Text)
            RecordAccess::Put(record, field, FHeap.StoreLatin1(value));
        else
            StoreLatin1Converted(record, field, value);
    }
    // 8-bit text in a code page (see TTextForm), kept as its bytes (as Latin-1 when they are all ASCII).
    // Inline like StoreLatin1.
    void StoreCoded(TRecordBuffer record, const TField& field, QByteArrayView value, TTextForm form)
    {
        if (field.Storage() == TFieldStorage::Text)
            RecordAccess::Put(record, field, FHeap.StoreCodePage(value, form));
        else
            StoreText(record, field, TTextValue(value.data(), value.size(), form));
    }
    void StoreBytes(TRecordBuffer record, const TField& field, QByteArrayView value);

    // Inline: with no data source attached, which is how reading code walks rows, a move has nothing to tell.
    void DataEvent(TDataEvent event, TField* field = nullptr)
    {
        if (event != deDataSetScroll)
            FVisibleHint = {};
        if (event != deFieldChange && FDataSources.empty())
            return;
        DispatchDataEvent(event, field);
    }
    void CheckActive() const
    {
        if (FState == dsInactive) [[unlikely]]
            InactiveError();
    }
    void CheckInactive() const;
    // Drops every row (keeping the fields), e.g. to empty an in-memory table.
    void ClearRecords();
    // Reorders the rows; the cursor stays on its row.
    void SortRecords(const std::function<bool(const std::byte*, const std::byte*)>& less);
    // Moves the current row to its place in rows already ordered by `less`.
    void RepositionCurrent(const std::function<bool(const std::byte*, const std::byte*)>& less);
    int StoredRecordCount() const { return int(FRows.Size()); }
    const std::byte* StoredRecord(int index) const { return FRows[std::size_t(index)]; }
    // Orders records as they were made.
    std::ptrdiff_t RecordSequence(const std::byte* record) const { return FPool.Sequence(record); }

private:
    friend class TField;
    friend class TDataSource;

    [[noreturn]] void InactiveError() const;
    void FinishEdit();
    void SetState(TDataSetState state);
    // Inline, like AfterMove and CalculateFields: every move of the cursor runs them.
    void UpdateActive()
    {
        switch (FState) {
        case dsEdit:
        case dsInsert:
            FActive = FEditBuffer.get();
            break;
        case dsInactive:
            FActive = nullptr;
            break;
        default:
            FActive = FCurrent >= 0 ? FRows[std::size_t(FCurrent)] : nullptr;
            break;
        }
    }
    void OpenCursor();
    void CloseCursor();
    void BindFields();
    void BuildLayout();
    bool RecordVisible(TRecordBuffer record);
    int NextVisible(int from);
    int PriorVisible(int from);
    int FirstVisibleFrom(int from);
    // Index of the recNo-th visible fetched row of a filtered set; -1 when there is none.
    int FindVisible(int recNo);
    void CalculateFields(TRecordBuffer record)
    {
        if (FHasCalcFields && record)
            CalculateRecord(record);
    }
    void CalculateRecord(TRecordBuffer record);
    void CheckRequiredFields();
    void CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& onError);
    void StartInsert(bool append);
    void Reposition(int index);
    void AfterMove()
    {
        UpdateActive();
        CalculateFields(FActive);
    }
    int FindRecord(const std::vector<TField*>& fields, const QVariantList& values, TLocateOptions options);
    std::vector<TField*> FieldList(const QString& names) const;
    int IndexOfRecord(const std::byte* record, int hint) const;
    int IndexOfBookmark(const TBookmark& bookmark) const;
    void NotifyDataSources(TDataEvent event, TField* field);
    void DispatchDataEvent(TDataEvent event, TField* field);
    void StoreLatin1Converted(TRecordBuffer record, const TField& field, QLatin1StringView value);
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);

    TDataSetState FState = dsInactive;
    TFields FFields;
    TFieldDefs FFieldDefs;
    bool FDefaultFields = false;
    bool FModified = false;
    bool FBof = true;
    bool FEof = true;
    bool FFetchedAll = true;
    bool FAutoCalcFields = true;
    bool FHasCalcFields = false;
    int FBufferChunks = 1000;
    int FCurrent = -1;
    // The last filtered row VisibleRecord found: painting asks for neighbouring rows, so it walks on from
    // there. Any change of rows, values or filter forgets it.
    struct TVisibleHint {
        int RecNo = 0;
        int Index = -1;
    } FVisibleHint;
    TRecordBuffer FActive = nullptr;
    TRecordPool FPool;
    TRowList FRows{FPool};
    TValueHeap FHeap;
    std::unique_ptr<std::byte[]> FEditBuffer;
    int FInsertAt = -1;
    QString FFilter;
    bool FFiltered = false;
    TFilterOptions FFilterOptions;
    std::unique_ptr<TFilterExpression> FFilterExpression;
    int FDisableCount = 0;
    TDataSetState FDisableState = dsInactive;
    bool FPendingChange = false;
    std::vector<TDataSource*> FDataSources;
    int FScrollDistance = 0;
};

const std::byte* TField::ValueBuffer() const
{
    const std::byte* record = FDataSet ? FDataSet->ActiveBuffer() : nullptr;
    return record && !IsNullIn(record) ? record : nullptr;
}

// Data-aware controls hear nothing of the data set while the object lives, however the scope ends.
class TDataSet::TControlsDisabledScope {
public:
    explicit TControlsDisabledScope(TDataSet& dataSet) : FDataSet(dataSet) { FDataSet.DisableControls(); }
    ~TControlsDisabledScope() { FDataSet.EnableControls(); }
    TControlsDisabledScope(const TControlsDisabledScope&) = delete;
    TControlsDisabledScope& operator=(const TControlsDisabledScope&) = delete;

private:
    TDataSet& FDataSet;
};
