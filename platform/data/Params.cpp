/*
 * Holds the parameters of a statement and their values. A value is a QVariant that may be
 * unassigned, Null or set, with FBound recording separately whether something was written. The
 * typed setters pass through Store, which fixes the type of an untyped parameter, while numeric,
 * date and boolean getters convert on reading and give zero, an empty date or false for Null.
 * TParams owns its parameters through unique_ptr, so a reference to one survives growth of the
 * list but not its removal.
 */
#include "platform/data/Params.h"

#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Variants.h"

#include <QDateTime>

TParam::TParam(TParams* owner, QString name, TFieldType dataType, TParamType paramType)
    : FOwner(owner), FName(std::move(name)), FDataType(dataType), FParamType(paramType)
{
}

int TParam::Index() const
{
    return FOwner ? FOwner->IndexOf(*this) : -1;
}

// A type once set is kept: SetAsInteger(5) on an ftString parameter stores the integer 5 and
// leaves the type ftString.
void TParam::Store(TFieldType kind, QVariant value)
{
    if (FDataType == ftUnknown)
        FDataType = kind;
    FValue = std::move(value);
    FBound = true;
}

void TParam::Clear()
{
    FValue = VarNull();
    // Null counts as a written value, so the parameter is bound afterwards.
    FBound = true;
}

void TParam::SetValue(const QVariant& value)
{
    // An unassigned value takes the binding away, whereas Null below leaves the parameter bound.
    // Neither changes the type.
    if (VarIsEmpty(value)) {
        FValue = QVariant();
        FBound = false;
        return;
    }
    if (VarIsNull(value)) {
        Clear();
        return;
    }
    // Currency and TDateTime are compared by meta type because custom types get their ids at run
    // time and cannot be case labels. A value of an unlisted type is still stored and bound, but
    // an untyped parameter then stays ftUnknown.
    TFieldType kind = ftUnknown;
    if (value.metaType() == QMetaType::fromType<Currency>())
        kind = ftCurrency;
    else if (value.metaType() == QMetaType::fromType<TDateTime>())
        kind = ftDateTime;
    else {
        switch (value.typeId()) {
        case QMetaType::Bool: kind = ftBoolean; break;
        case QMetaType::Short:
        case QMetaType::UShort: kind = ftSmallint; break;
        case QMetaType::Int: kind = ftInteger; break;
        // Unsigned 32-bit values need the larger type: 3000000000 exceeds the signed 32-bit
        // maximum of 2147483647.
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: kind = ftLargeint; break;
        case QMetaType::Double:
        case QMetaType::Float: kind = ftFloat; break;
        case QMetaType::QDate: kind = ftDate; break;
        case QMetaType::QTime: kind = ftTime; break;
        case QMetaType::QDateTime: kind = ftDateTime; break;
        case QMetaType::QByteArray: kind = ftBlob; break;
        case QMetaType::QString: kind = ftString; break;
        default: break;
        }
    }
    Store(kind, value);
}

QString TParam::AsString() const { return VarToStr(FValue); }
void TParam::SetAsString(const QString& value) { Store(ftString, value); }
int32_t TParam::AsInteger() const { return IsNull() ? 0 : int32_t(VarToInt64(FValue)); }
void TParam::SetAsInteger(int32_t value) { Store(ftInteger, value); }
void TParam::SetAsSmallInt(int16_t value) { Store(ftSmallint, int(value)); }
int64_t TParam::AsLargeInt() const { return IsNull() ? 0 : VarToInt64(FValue); }
// On 64-bit Linux int64_t is long, for which QVariant has no constructor of its own; the cast
// picks the qlonglong one.
void TParam::SetAsLargeInt(int64_t value) { Store(ftLargeint, qlonglong(value)); }
double TParam::AsFloat() const { return IsNull() ? 0.0 : VarToDouble(FValue); }
void TParam::SetAsFloat(double value) { Store(ftFloat, value); }
Currency TParam::AsCurrency() const { return IsNull() ? Currency() : VarToCurrency(FValue); }
void TParam::SetAsCurrency(Currency value) { Store(ftCurrency, QVariant::fromValue(value)); }
void TParam::SetAsBCD(Currency value) { Store(ftBCD, QVariant::fromValue(value)); }
TDateTime TParam::AsDateTime() const { return IsNull() ? TDateTime() : VarToDateTime(FValue); }
void TParam::SetAsDateTime(TDateTime value) { Store(ftDateTime, QVariant::fromValue(value)); }
// The time is cut off even when the parameter is already typed ftDateTime, since only the type is
// kept, not the precision.
void TParam::SetAsDate(TDateTime value) { Store(ftDate, QVariant::fromValue(value.DatePart())); }
void TParam::SetAsTime(TDateTime value) { Store(ftTime, QVariant::fromValue(value.TimePart())); }
bool TParam::AsBoolean() const { return !IsNull() && VarToBoolean(FValue); }
void TParam::SetAsBoolean(bool value) { Store(ftBoolean, value); }
// A byte array is returned unchanged; other values are converted to text and encoded as UTF-8.
QByteArray TParam::AsBlob() const { return FValue.typeId() == QMetaType::QByteArray ? FValue.toByteArray() : AsString().toUtf8(); }
void TParam::SetAsBlob(const QByteArray& value) { Store(ftBlob, value); }
void TParam::SetAsMemo(const QString& value) { Store(ftMemo, value); }

void TParam::AssignField(const TField& field)
{
    // The type is overwritten first, so the field's type replaces an earlier one, unlike in
    // AssignFieldValue, which keeps it.
    FDataType = field.DataType();
    FSize = field.Size();
    AssignFieldValue(field, field.AsVariant());
}

void TParam::AssignFieldValue(const TField& field, const QVariant& value)
{
    if (FDataType == ftUnknown)
        FDataType = field.DataType();
    // An unassigned value becomes a bound Null here, while SetValue would unbind the parameter.
    if (VarIsNullOrEmpty(value))
        Clear();
    else
        Store(field.DataType(), value);
}

void TParam::Assign(const TParam& source)
{
    if (&source == this)
        return;
    // FOwner is not copied: the parameter stays in its own list, and Index keeps searching there.
    FName = source.FName;
    FDataType = source.FDataType;
    FParamType = source.FParamType;
    FSqlType = source.FSqlType;
    FSize = source.FSize;
    FBound = source.FBound;
    FValue = source.FValue;
}

TParam& TParams::CreateParam(TFieldType dataType, const QString& name, TParamType paramType)
{
    // The lookup ignores case, so "ID" is refused when "id" exists.
    if (FindParam(name))
        DatabaseError(QStringLiteral("Duplicate parameter name '%1'").arg(name));
    FItems.push_back(std::make_unique<TParam>(this, name, dataType, paramType));
    return *FItems.back();
}

TParam& TParams::operator[](int index) const
{
    if (index < 0 || index >= Count())
        DatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *FItems[std::size_t(index)];
}

TParam* TParams::FindParam(const QString& name) const
{
    for (const auto& param : FItems)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const
{
    TParam* param = FindParam(name);
    if (!param)
        DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *param;
}

int TParams::IndexOf(const TParam& param) const
{
    // Compares addresses, not names; an equal parameter of another list gives -1.
    for (int i = 0; i < Count(); ++i)
        if (FItems[std::size_t(i)].get() == &param)
            return i;
    return -1;
}

// The indexing is done only for its range check, which raises before erase could get an invalid
// position. Later parameters move down by one.
void TParams::Delete(int index)
{
    (void)(*this)[index];
    FItems.erase(FItems.begin() + index);
}

void TParams::Clear()
{
    FItems.clear();
}

void TParams::Assign(const TParams& source)
{
    // Clearing would destroy the source if both were the same list.
    if (&source == this)
        return;
    Clear();
    for (const auto& param : source.FItems) {
        FItems.push_back(std::make_unique<TParam>(this, param->Name()));
        FItems.back()->Assign(*param);
    }
}

// Values go through SetValue, so typed targets keep their type and an unassigned source value
// unbinds its target. Names without a counterpart are skipped.
void TParams::AssignValues(const TParams& source)
{
    for (const auto& param : source.FItems)
        if (TParam* target = FindParam(param->Name()))
            target->SetValue(param->Value());
}

// Order matters, and names must match in case here, unlike in FindParam. Size, SqlType and Bound
// are not compared.
bool TParams::IsEqual(const TParams& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TParam& a = (*this)[i];
        const TParam& b = other[i];
        if (a.Name() != b.Name() || a.DataType() != b.DataType() || a.ParamType() != b.ParamType() || a.Value() != b.Value())
            return false;
    }
    return true;
}
