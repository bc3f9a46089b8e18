/*
 * Implements the behaviour that fields share and the list that owns them. Writes go from the SetAs
 * methods through SetData to the data set, which stores the value; reads take the value straight
 * from a record buffer at the field's slot. The storage kind, not the field type, decides how
 * those bytes are read, compared and matched. The conversions raise an error here, and concrete
 * field classes override the ones they support. A field belongs to a data set from TFields::Add
 * until Remove, and without one it reads as null and refuses writes.
 */
#include "platform/data/Field.h"

#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/RecordAccess.h"
#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <QByteArrayView>
#include <QDateTime>

#include <cmath>

using namespace RecordAccess;

namespace RecordAccess {

// Shows the address in hexadecimal. DatabaseError throws, so this never returns to the code that
// was storing the value.
void AddressOutOfRange(const void* value)
{
    DatabaseError(QStringLiteral("A value stored at address %1 lies beyond the %2 bits a record keeps for it")
                      .arg(quintptr(value), 0, 16)
                      .arg(8 * StoredSize));
}

// The exponent must be at most 18, since 10^19 no longer fits in 64 signed bits. Zero or a
// negative exponent gives 1.
int64_t Pow10(int exponent)
{
    int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Converts between decimal scales. Gaining decimals multiplies and raises EOverflow if the result
// leaves 64 bits; losing decimals rounds half away from zero.
int64_t Rescale(int64_t value, int from, int to)
{
    if (from == to)
        return value;
    if (to > from) {
        const int64_t factor = Pow10(to - from);
        int64_t result = 0;
        if (__builtin_mul_overflow(value, factor, &result))
            throw EOverflow(QStringLiteral("Arithmetic overflow"));
        return result;
    }
    const int64_t divisor = Pow10(from - to);
    const int64_t quotient = value / divisor;
    const int64_t remainder = value % divisor;
    // Division truncates toward zero, so the remainder decides the rounding. From 4 to 2 decimals,
    // 12350 gives 123 remainder 50, and 2 * 50 >= 100 makes it 124; -12350 gives -124.
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
        return quotient + (value < 0 ? -1 : 1);
    return quotient;
}

}

TField::TField(TFieldType dataType, TFieldStorage storage, int size) : FDataType(dataType), FStorage(storage), FSize(size)
{
}

TField::~TField() = default;

void TField::SetFieldName(const QString& name)
{
    // A field without a data set may take any name; Add checks for duplicates when it joins one.
    if (FDataSet) {
        FDataSet->CheckInactive();
        TField* other = FDataSet->FindField(name);
        // The lookup ignores case, so it can find this very field; excluding it allows a rename
        // that changes only the case.
        if (other && other != this)
            DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(name), FDataSet);
    }
    FFieldName = name;
}

void TField::SetFieldKind(TFieldKind kind)
{
    if (FDataSet)
        FDataSet->CheckInactive();
    FFieldKind = kind;
}

void TField::SetSize(int size)
{
    // The check runs before the assignment, so when it raises, the old size stays.
    if (FDataSet)
        FDataSet->CheckInactive();
    FSize = size;
}

bool TField::IsBlob() const
{
    switch (FDataType) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftWideMemo:
        return true;
    default:
        return false;
    }
}

int TField::Index() const
{
    return FDataSet ? FDataSet->Fields().IndexOf(this) : -1;
}

// A missing data set or a missing active record also counts as null, so callers need no separate
// test.
bool TField::IsNull() const
{
    const std::byte* record = FDataSet ? FDataSet->ActiveBuffer() : nullptr;
    return !record || IsNullIn(record);
}

void TField::Clear()
{
    SetData(nullptr);
}

bool TField::IsValidChar(QChar) const
{
    return true;
}

// The pointer must refer to the native type of this field's storage, as nothing here can verify
// it; nullptr writes Null.
void TField::SetData(const void* buffer)
{
    if (!FDataSet)
        DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(DisplayName()));
    FDataSet->SetFieldData(this, buffer);
}

// The buffer's type depends on the storage: a QStringView for text, a QByteArrayView for bytes,
// otherwise room for StorageSize bytes. When the result is false the buffer is left untouched.
bool TField::GetData(const std::byte* record, void* buffer) const
{
    if (!record || IsNullIn(record))
        return false;
    switch (FStorage) {
    case TFieldStorage::Text: {
        const TTextValue text = RecordAccess::Text(record, *this);
        // Latin-1 text has no UTF-16 form to point at, so it is widened into FWidened first and
        // the view refers to that. Wide text is viewed in place, without a copy.
        if (!text.Wide())
            FWidened = text.ToString();
        *static_cast<QStringView*>(buffer) = text.Wide() ? text.WideView() : QStringView(FWidened);
        break;
    }
    case TFieldStorage::Bytes:
        *static_cast<QByteArrayView*>(buffer) = RecordAccess::Bytes(record, *this);
        break;
    case TFieldStorage::None:
        break;
    default:
        std::memcpy(buffer, record + FSlot.Offset, StorageSize(FStorage));
        break;
    }
    return true;
}

void TField::AccessError(const QString& typeName) const
{
    DatabaseError(QStringLiteral("Cannot access field '%1' as type %2").arg(DisplayName(), typeName));
}

void TField::ConvertError(const QString& text, const QString& typeText) const
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, typeText));
}

// Each default raises, so a conversion that a field class does not override fails with the field's
// name and the requested type. No return is needed because AccessError never returns.
QString TField::GetAsString() const { AccessError(QStringLiteral("String")); }
int32_t TField::GetAsInteger() const { AccessError(QStringLiteral("Integer")); }
int64_t TField::GetAsLargeInt() const { AccessError(QStringLiteral("LargeInt")); }
double TField::GetAsFloat() const { AccessError(QStringLiteral("Float")); }
Currency TField::GetAsCurrency() const { AccessError(QStringLiteral("Currency")); }
TDateTime TField::GetAsDateTime() const { AccessError(QStringLiteral("DateTime")); }
bool TField::GetAsBoolean() const { AccessError(QStringLiteral("Boolean")); }
QByteArray TField::GetAsBytes() const { AccessError(QStringLiteral("Bytes")); }
QVariant TField::GetAsVariant() const { AccessError(QStringLiteral("Variant")); }
// An invalid type by default, so AsVariant of a null field has no particular type unless a class
// overrides this.
QMetaType TField::VariantType() const { return QMetaType(); }

void TField::SetAsString(const QString&) { AccessError(QStringLiteral("String")); }
void TField::SetAsInteger(int32_t) { AccessError(QStringLiteral("Integer")); }
void TField::SetAsLargeInt(int64_t) { AccessError(QStringLiteral("LargeInt")); }
void TField::SetAsFloat(double) { AccessError(QStringLiteral("Float")); }
void TField::SetAsCurrency(Currency) { AccessError(QStringLiteral("Currency")); }
void TField::SetAsDateTime(TDateTime) { AccessError(QStringLiteral("DateTime")); }
void TField::SetAsBoolean(bool) { AccessError(QStringLiteral("Boolean")); }
void TField::SetAsBytes(const QByteArray&) { AccessError(QStringLiteral("Bytes")); }

// Nulls are handled here, which lets GetAsVariant overrides assume that a value is present.
QVariant TField::AsVariant() const
{
    if (IsNull())
        return VarNullOf(VariantType());
    return GetAsVariant();
}

// Picks the typed setter from the variant's own type, so the conversion and any refusal belong to
// the concrete field class.
void TField::SetAsVariant(const QVariant& value)
{
    if (VarIsNullOrEmpty(value)) {
        Clear();
        return;
    }
    // Currency and TDateTime are registered types without a constant type id, so they cannot be
    // case labels and are tested before the switch.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        SetAsCurrency(value.value<Currency>());
        return;
    }
    if (value.metaType() == QMetaType::fromType<TDateTime>()) {
        SetAsDateTime(value.value<TDateTime>());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        SetAsBoolean(value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        SetAsInteger(value.toInt());
        break;
    // Unsigned 32-bit values take the 64-bit route because 3000000000, for example, does not fit
    // in int32_t.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        SetAsLargeInt(VarIntegerToInt64(value));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        SetAsFloat(value.toDouble());
        break;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        SetAsDateTime(VarToDateTime(value));
        break;
    case QMetaType::QByteArray:
        SetAsBytes(value.toByteArray());
        break;
    // Strings land here, and so does any type not listed above, in whatever form
    // QVariant::toString gives it.
    default:
        SetAsString(value.toString());
        break;
    }
}

// The data set works out the value for the requested state. The cast is needed because its method
// takes a non-const field.
QVariant TField::OldValue() const
{
    if (!FDataSet)
        return VarNullOf(VariantType());
    return FDataSet->GetStateFieldValue(dsOldValue, const_cast<TField*>(this));
}

QVariant TField::NewValue() const
{
    if (!FDataSet)
        return VarNullOf(VariantType());
    return FDataSet->GetStateFieldValue(dsNewValue, const_cast<TField*>(this));
}

// The display flag is ignored here, so both texts are the same unless a subclass overrides this or
// OnGetText is assigned.
void TField::GetText(QString& text, bool) const
{
    text = GetAsString();
}

// The handler replaces GetText entirely and starts with an empty string; the false flag tells it
// that the text is for editing.
QString TField::Text() const
{
    QString text;
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, false);
    else
        GetText(text, false);
    return text;
}

QString TField::DisplayText() const
{
    QString text;
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, true);
    else
        GetText(text, true);
    return text;
}

// With a handler assigned nothing is stored here, so the handler itself must write the value.
void TField::SetText(const QString& text)
{
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

bool TField::AcceptsType(TFieldType type) const
{
    return type == FDataType;
}

namespace {

// Uses only operator<, so two values of which neither is less, such as a NaN and a number, count
// as equal.
template <class T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}

// Both buffers must be valid records of this field's data set, since they are read at its slot.
// The result is exactly -1, 0 or 1.
int TField::CompareRecords(const std::byte* a, const std::byte* b, bool caseInsensitive) const
{
    const bool nullA = IsNullIn(a);
    const bool nullB = IsNullIn(b);
    // Nulls are settled first, so the reads below meet real values only: two nulls are equal, and
    // a single null sorts first.
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    switch (FStorage) {
    case TFieldStorage::Int16: return Compare(Get<int16_t>(a, *this), Get<int16_t>(b, *this));
    case TFieldStorage::Int32: return Compare(Get<int32_t>(a, *this), Get<int32_t>(b, *this));
    case TFieldStorage::Int64:
    case TFieldStorage::Currency:
    // Both sides share the field's scale, so comparing the raw integers gives the numeric order
    // without rescaling.
    case TFieldStorage::Scaled: return Compare(Get<int64_t>(a, *this), Get<int64_t>(b, *this));
    case TFieldStorage::Double: return Compare(Get<double>(a, *this), Get<double>(b, *this));
    case TFieldStorage::DateTime: return TDateTime::Compare(Get<double>(a, *this), Get<double>(b, *this));
    case TFieldStorage::Boolean: return Compare(Get<bool>(a, *this), Get<bool>(b, *this));
    case TFieldStorage::Text: {
        QString scratchA;
        QString scratchB;
        // Each side needs its own scratch string because both views are in use during the same
        // comparison.
        const int c = QAnyStringView::compare(RecordAccess::Text(a, *this).View(scratchA), RecordAccess::Text(b, *this).View(scratchB),
                                              caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Comparing the result with 0 reduces it to its sign.
    case TFieldStorage::Bytes: return Compare(RecordAccess::Bytes(a, *this).compare(Bytes(b, *this)), 0);
    case TFieldStorage::None: return 0;
    }
    return 0;
}

// The value is converted to the storage's type before matching. The case and partial-key options
// affect text only.
bool TField::ValueEquals(const std::byte* record, const QVariant& value, bool caseInsensitive, bool partialKey) const
{
    if (IsNullIn(record) || VarIsNullOrEmpty(value))
        return IsNullIn(record) && VarIsNullOrEmpty(value);
    switch (FStorage) {
    case TFieldStorage::Int16: return Get<int16_t>(record, *this) == VarToInt64(value);
    case TFieldStorage::Int32: return Get<int32_t>(record, *this) == VarToInt64(value);
    case TFieldStorage::Int64: return Get<int64_t>(record, *this) == VarToInt64(value);
    case TFieldStorage::Double: return Get<double>(record, *this) == VarToDouble(value);
    case TFieldStorage::Currency: return Get<int64_t>(record, *this) == VarToCurrency(value).Raw();
    case TFieldStorage::Scaled:
        // The key arrives with four decimals and is brought to the field's own: 1.5 is 15000 raw,
        // and with a Size of 2 it becomes 150. A Size above 4 can raise EOverflow for a large key.
        return Get<int64_t>(record, *this) == Rescale(VarToCurrency(value).Raw(), 4, FSize);
    case TFieldStorage::DateTime: return Get<double>(record, *this) == VarToDateTime(value).Value();
    case TFieldStorage::Boolean: return Get<bool>(record, *this) == VarToBoolean(value);
    case TFieldStorage::Text: {
        const QString key = VarToStr(value);
        const TTextValue text = RecordAccess::Text(record, *this);
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        QString scratch;
        // A partial key matches the start of the text, so "Inv" finds "Invoice"; the length test
        // rejects texts shorter than the key before the prefix is taken.
        if (partialKey)
            return text.Length() >= key.size() && QAnyStringView::compare(text.Left(key.size()).View(scratch), key, cs) == 0;
        return QAnyStringView::compare(text.View(scratch), key, cs) == 0;
    }
    case TFieldStorage::Bytes: return RecordAccess::Bytes(record, *this) == value.toByteArray();
    case TFieldStorage::None: return false;
    }
    return false;
}

TField* TFields::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[std::size_t(index)].get();
}

// Searches in list order and gives nullptr when nothing matches, while FieldByName raises an
// error. The cost grows with the number of fields.
TField* TFields::FindField(const QString& name) const
{
    for (const auto& field : FItems)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField* TFields::FieldByName(const QString& name) const
{
    TField* field = FindField(name);
    if (!field)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name), FDataSet);
    return field;
}

// Several fields may share number 0, the value of unbound fields, so asking for 0 gives the first
// of them.
TField* TFields::FieldByNumber(int fieldNo) const
{
    for (const auto& field : FItems)
        if (field->FieldNo() == fieldNo)
            return field.get();
    return nullptr;
}

// Compares addresses, not names, so a field of another data set gives -1 even if its name matches.
int TFields::IndexOf(const TField* field) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)].get() == field)
            return i;
    return -1;
}

TField* TFields::Add(std::unique_ptr<TField> field)
{
    // Checked before the list changes: on a duplicate the list stays as it was, and the field
    // passed in is destroyed with the parameter.
    if (FindField(field->FieldName()))
        DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(field->FieldName()), FDataSet);
    field->FDataSet = FDataSet;
    FItems.push_back(std::move(field));
    return FItems.back().get();
}

// Hands ownership to the caller, or gives nullptr when the field is not in this list. Later fields
// move down one index.
std::unique_ptr<TField> TFields::Remove(TField* field)
{
    const int i = IndexOf(field);
    if (i < 0)
        return nullptr;
    // The pointer is moved out before the erase, which would otherwise destroy the field.
    std::unique_ptr<TField> result = std::move(FItems[std::size_t(i)]);
    FItems.erase(FItems.begin() + i);
    result->FDataSet = nullptr;
    return result;
}
