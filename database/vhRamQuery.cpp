/*
 * Holds rows of another data set in memory and adds marks, sort settings and old field values.
 * CreateFieldsFromDataSet rebuilds the fields from a source, then LoadFromDataset opens the table
 * and copies the rows by field name. Marks are integers read from fMarkField, so PrepareMark has
 * to find that field before MarkRow or UnMarkRow has an effect. SetFieldData notes a value before
 * it is overwritten, DoBeforePost moves the notes to the posted map, and GetStateFieldValue
 * answers from there.
 */
#include "database/vhRamQuery.h"

#include "database/DefFields.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "platform/data/DbError.h"
#include "platform/data/StdFields.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Finally.h"

#include <QStringList>

#include <utility>

namespace {

// A 64-bit ftLargeint field answers false, because the marks are kept as int32_t.
bool IsIntegerField(const TField* field)
{
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftShortint:
    case ftByte:
        return true;
    default:
        return false;
    }
}

} // namespace

TvhRamQuery::TvhRamQuery(QObject* AOwner) : TMemDataSet(AOwner) {}

TvhRamQuery::TvhRamQuery(QObject* aOwner, TvhQuery* avhQuery) : TvhRamQuery(aOwner)
{
    SetvhQuery(avhQuery);
}

TvhRamQuery::TvhRamQuery(QObject* aOwner, TvhRamQuery* avhRamQuery) : TvhRamQuery(aOwner)
{
    // Set directly, since SetvhQuery would also load the source query's rows before those of
    // avhRamQuery are appended.
    FvhQuery = avhRamQuery->vhQuery();
    if (FvhQuery)
        CreateFieldsFromVhQuery();
    LoadFromDataset(avhRamQuery);
}

TvhRamQuery::~TvhRamQuery()
{
    // Closing here still reaches this class's InternalClose; from the base destructor the override
    // would no longer be called.
    Close();
}

void TvhRamQuery::SetvhQuery(TvhQuery* value)
{
    // A null query only detaches the source: the fields and rows already loaded stay.
    FvhQuery = value;
    if (FvhQuery) {
        CreateFieldsFromVhQuery();
        LoadFromDataset(FvhQuery);
    }
}

void TvhRamQuery::RemoveAllFields()
{
    Close();
    fMarkField = nullptr;
    while (FieldCount() > 0)
        RemoveField(Fields()[0]);
    FieldDefs().Clear();
}

bool TvhRamQuery::CreateFieldsFromDataSet(TDataSet* aQuery)
{
    RemoveAllFields();
    if (aQuery->FieldCount() == 0)
        return false;
    for (const auto& source : aQuery->Fields()) {
        TdefPola* definition = GetFieldDefPola(source.get());
        if (!definition)
            continue;
        std::unique_ptr<TField> field = CreateFieldFromDefPola(this, *definition, QString());
        // The table's definition of the column follows the field's new name, so that opening binds them.
        TFieldDef* def = FieldDefs().Find(field->FieldName());
        field->SetFieldName(source->FieldName());
        field->SetDisplayLabel(source->DisplayLabel());
        // The column is renamed only while the new name is free, which keeps two columns from
        // sharing one name.
        if (def && !FieldDefs().Find(source->FieldName()))
            def->SetName(source->FieldName());
        AddField(std::move(field));
    }
    return true;
}

bool TvhRamQuery::CreateFieldsFromVhQuery()
{
    return CreateFieldsFromDataSet(FvhQuery);
}

void TvhRamQuery::LoadFromDataset(TDataSet* aDataSet)
{
    if (FieldCount() == 0) {
        fMarkField = nullptr;
        CopyDataSet(*aDataSet, coStructure);
    } else if (!Active()) {
        Open();
    }

    // Fields are paired by name once, before the row loop; calculated and lookup fields are left
    // out.
    std::vector<std::pair<TField*, TField*>> pairs;
    for (const auto& field : Fields())
        if (field->FieldKind() == fkData)
            if (TField* from = aDataSet->FindField(field->FieldName()))
                pairs.emplace_back(field.get(), from);

    TControlsDisabledScope sourceQuiet(*aDataSet);
    TControlsDisabledScope quiet(*this);
    aDataSet->First();
    while (!aDataSet->Eof() && !aDataSet->IsEmpty()) {
        // A row the table refuses (a value out of range, a missing required value) is left out.
        try {
            Append();
            for (const auto& [to, from] : pairs)
                to->SetAsVariant(from->AsVariant());
            Post();
        } catch (const EDatabaseError&) {
            Cancel();
        } catch (const ERangeError&) {
            Cancel();
        } catch (const EConvertError&) {
            Cancel();
        }
        aDataSet->Next();
    }
}

// The column definition and the field are made under one name and must agree in type and size. The
// extra arguments go on to CreateField, which is why a string field passes its length twice.
template <class TFieldClass, class... Args>
TFieldClass* TvhRamQuery::CreateTypedField(const QString& aName, const QString& aDisplayName, TFieldType type,
                                           int size, Args&&... args)
{
    FieldDefs().Add(aName, type, size);
    auto* field = CreateField<TFieldClass>(aName, std::forward<Args>(args)...);
    field->SetDisplayLabel(aDisplayName);
    return field;
}

TField* TvhRamQuery::CreateIntegerField(const QString& aName, const QString& aDisplayName, bool aVisible)
{
    TField* field = CreateTypedField<TIntegerField>(aName, aDisplayName, ftInteger, 0);
    field->SetVisible(aVisible);
    return field;
}

TField* TvhRamQuery::CreateInt64Field(const QString& aName, const QString& aDisplayName, bool aVisible)
{
    TField* field = CreateTypedField<TLargeintField>(aName, aDisplayName, ftLargeint, 0);
    field->SetVisible(aVisible);
    return field;
}

TField* TvhRamQuery::CreateStringField(const QString& aName, const QString& aDisplayName, int aSize)
{
    return CreateTypedField<TStringField>(aName, aDisplayName, ftString, aSize, aSize);
}

TField* TvhRamQuery::CreateDateTimeField(const QString& aName, const QString& aDisplayName)
{
    return CreateTypedField<TDateTimeField>(aName, aDisplayName, ftDateTime, 0);
}

TField* TvhRamQuery::CreateCurrencyField(const QString& aName, const QString& aDisplayName)
{
    // The size is the number of decimals here: 1234.5 is displayed as 1,234.5000 and edited as
    // 1234.5000.
    auto* field = CreateTypedField<TBCDField>(aName, aDisplayName, ftBCD, 4);
    field->SetSize(4);
    field->SetDisplayWidth(12);
    field->SetEditFormat(QStringLiteral("##0.0000"));
    field->SetDisplayFormat(QStringLiteral(",##0.0000"));
    return field;
}

void TvhRamQuery::CloseFree()
{
    Close();
    delete this;
}

bool TvhRamQuery::vhFirst()
{
    if (IsEmpty())
        return false;
    First();
    return true;
}

bool TvhRamQuery::vhNext()
{
    Next();
    return !Eof();
}

// Insert puts a row before the current one, so stepping forward first places the new row right
// after the old position. With rows A, B, C and A current, it lands before B; from C it is
// appended.
void TvhRamQuery::InsertNext()
{
    Next();
    if (Eof())
        Append();
    else
        Insert();
}

QVariant TvhRamQuery::IdValue() const
{
    const bool empty = IsEmpty();
    if (!fIdColumns.contains(u';')) {
        if (empty)
            return -1;
        const TField* field = FieldByName(fIdColumns);
        if (field->IsNull() || field->AsString().isEmpty())
            return -1;
        return field->AsVariant();
    }
    // With two columns an empty table gives the list -1, -1; a null in a row stays null here,
    // unlike in the single-column case.
    QVariantList values;
    for (const QString& column : fIdColumns.split(u';'))
        values << (empty ? QVariant(-1) : FieldByName(column)->AsVariant());
    return values;
}

// The caller's filter is replaced, not narrowed, so rows it hides are counted too. A field ID and
// the value 7 give the filter ID = 7. RecordCount is read before the old filter comes back.
int TvhRamQuery::GetValueCount(TField* aField, const QVariant& aVal)
{
    TControlsDisabledScope quiet(*this);
    const QString savedFilter = Filter();
    const bool savedFiltered = Filtered();
    // The caller's filter comes back also after a failed count; the count's error is then the one reported.
    const TFinally restore([this, &savedFilter, savedFiltered] {
        SetFilter(savedFilter);
        SetFiltered(savedFiltered);
    });
    SetFilter(aField->FieldName() + QStringLiteral(" = ") + aVal.toString());
    SetFiltered(true);
    return RecordCount();
}

// A missing or non-integer column turns marking off without an error. Marks already in the list
// are kept, so this can be called again after a reopen.
void TvhRamQuery::PrepareMark(const QString& AIdColumn)
{
    TField* field = FindField(AIdColumn.isEmpty() ? fIdColumns : AIdColumn);
    fMarkField = field && IsIntegerField(field) ? field : nullptr;
}

void TvhRamQuery::UnPrepareMark()
{
    fMarkList.clear();
    fMarkField = nullptr;
}

// Moves on to the next row, so repeated calls mark consecutive rows. The id is appended without
// looking for an earlier entry; MarkUnmarkRow checks RowMarked first.
void TvhRamQuery::MarkRow()
{
    if (!fMarkField)
        return;
    fMarkList.append(fMarkField->AsInteger());
    Next();
}

void TvhRamQuery::UnMarkRow()
{
    if (!fMarkField)
        return;
    fMarkList.removeOne(fMarkField->AsInteger());
    Next();
}

void TvhRamQuery::MarkUnmarkRow()
{
    if (RowMarked())
        UnMarkRow();
    else
        MarkRow();
}

void TvhRamQuery::UnMarkAllRows()
{
    fMarkList.clear();
}

bool TvhRamQuery::RowMarked() const
{
    return fMarkField && fMarkList.contains(fMarkField->AsInteger());
}

QString TvhRamQuery::MarkListStr() const
{
    QStringList ids;
    for (int32_t id : fMarkList)
        ids << QString::number(id);
    return ids.join(u';');
}

// stNone drops the sort fields, so SetSortedField must name them again afterwards; stAsc and
// stDesc change only the direction.
void TvhRamQuery::SetSortType(TSortType value)
{
    fSortType = value;
    switch (value) {
    case stNone:
        SetIndexFieldNames(QString());
        break;
    case stAsc:
        TMemDataSet::SetSortOptions(TMemDataSet::SortOptions() & ~TSortOptions(soDescending));
        break;
    case stDesc:
        TMemDataSet::SetSortOptions(TMemDataSet::SortOptions() | soDescending);
        break;
    }
}

void TvhRamQuery::SetSortCaseInsensitive(bool value)
{
    fSortCaseInsensitive = value;
    if (value)
        TMemDataSet::SetSortOptions(TMemDataSet::SortOptions() | soCaseInsensitive);
    else
        TMemDataSet::SetSortOptions(TMemDataSet::SortOptions() & ~TSortOptions(soCaseInsensitive));
}

TdxSortOptions TvhRamQuery::SortOptions() const
{
    TdxSortOptions options;
    if (TMemDataSet::SortOptions().testFlag(soDescending))
        options |= TdxSortOption::soDesc;
    if (TMemDataSet::SortOptions().testFlag(soCaseInsensitive))
        options |= TdxSortOption::soCaseInsensitive;
    return options;
}

void TvhRamQuery::SetSortOptions(TdxSortOptions value)
{
    TSortOptions options = TMemDataSet::SortOptions();
    if (value.testFlag(TdxSortOption::soCaseInsensitive))
        options |= soCaseInsensitive;
    if (value.testFlag(TdxSortOption::soDesc))
        options |= soDescending;
    TMemDataSet::SetSortOptions(options);
}

int64_t TvhRamQuery::OldValueKey(const TField* field) const
{
    // The record number fills the upper 32 bits and the field number the lower: record 3, field 2
    // gives 3 times 4294967296 plus 2, or 12884901890. The uint32_t casts keep a negative number's
    // sign bits out of the other half.
    return int64_t(uint64_t(uint32_t(RecNo())) << 32 | uint32_t(field->FieldNo()));
}

void TvhRamQuery::SetFieldData(TField* field, const void* buffer)
{
    // A write the data set will refuse (not editing) leaves nothing behind.
    if (!field->Calculated() && (State() == dsEdit || State() == dsInsert)) {
        // The value must be read before the base class overwrites it. Filling a null field leaves
        // no record, unless an old value was already posted for this key; the null then takes its
        // place.
        const int64_t key = OldValueKey(field);
        QVariant current = field->AsVariant();
        if (!VarIsNull(current) || FPostedModifiedFields.count(key) > 0)
            FModifiedFields[key] = TOldFieldRecord{RecNo(), field, std::move(current)};
    }
    TMemDataSet::SetFieldData(field, buffer);
}

QVariant TvhRamQuery::GetStateFieldValue(TDataSetState state, TField* field)
{
    // Only posted old values are answered from here; an edit not yet posted falls through to the
    // base class.
    if (state == dsOldValue) {
        const auto posted = FPostedModifiedFields.find(OldValueKey(field));
        if (posted != FPostedModifiedFields.end())
            return posted->second.OldValue;
    }
    return TMemDataSet::GetStateFieldValue(state, field);
}

void TvhRamQuery::DoBeforePost()
{
    for (auto& [key, record] : FModifiedFields)
        FPostedModifiedFields[key] = std::move(record);
    FModifiedFields.clear();
    TMemDataSet::DoBeforePost();
}

void TvhRamQuery::InternalOpen()
{
    FModifiedFields.clear();
    FPostedModifiedFields.clear();
    TMemDataSet::InternalOpen();
}

void TvhRamQuery::InternalClose()
{
    FModifiedFields.clear();
    FPostedModifiedFields.clear();
    // Fields made from the columns at open go with the close; the marks stay, the mark field cannot.
    if (DefaultFields())
        fMarkField = nullptr;
    TMemDataSet::InternalClose();
}
