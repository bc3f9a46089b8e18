/*
 * Gives fields and parameters typed reads and writes on top of the platform's own classes. The
 * free functions work on a single field or map a server description to a data type, while
 * TFIBToFDParam wraps one parameter together with the component that owns its list. Its currency
 * and integer setters first offer the value to TypedWrite, which converts it to the parameter's
 * type or declines, and they store it themselves when it declines. Remembered values live outside
 * the wrapper, as named child objects of the list's owner, so another wrapper for the same
 * parameter finds them again.
 */
#include "database/FibToFDExtender.h"

#include "database/vhStoredProc.h"

#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "platform/data/Variants.h"
#include "platform/firebird/FbCharSetIds.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/rtl/Exception.h"

#include <QRegularExpression>
#include <ibase.h>

#include <limits>

namespace {

// ftBoolean is not listed, so a Boolean field keeps its own reading and writing.
bool IsNumericField(const TField& field)
{
    switch (field.DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftAutoInc:
    case ftLargeint: case ftFMTBcd: case ftLongWord: case ftShortint: case ftByte: case ftExtended: case ftSingle:
        return true;
    default:
        return false;
    }
}

// Values of these three types count as interchangeable in TypedWrite, so no conversion takes place
// between them.
bool IsDecimalType(TFieldType type) { return type == ftCurrency || type == ftBCD || type == ftFMTBcd; }

const QString OldValuePrefix = QStringLiteral("VH_OV_");

// A whole number that the parameter's type cannot hold is refused: cut to the type it would bind
// another value than the one given.
template <class T>
QVariant InRange(const TParam& param, const QVariant& value)
{
    // The comparison is made in 64 bits, before narrowing, so T must fit into int64_t. For int16_t
    // 32767 passes, while 70000 raises the error instead of being cut.
    const int64_t number = VarToInt64(value);
    if (number < int64_t(std::numeric_limits<T>::min()) || number > int64_t(std::numeric_limits<T>::max()))
        throw EConvertError(QStringLiteral("Wartość %1 jest poza zakresem parametru %2").arg(number).arg(param.Name()));
    return QVariant::fromValue(T(number));
}

} // namespace

namespace FibToFDExtender {

bool AsBoolean(const TField& field)
{
    if (!IsNumericField(field))
        return field.AsBoolean();
    // Null is tested before the number is read and counts as False; 0.5 gives True and -1 gives
    // False.
    return !field.IsNull() && field.AsFloat() > 0;
}

void SetAsBoolean(TField& field, bool value)
{
    if (IsNumericField(field))
        field.SetAsInteger(value ? 1 : 0);
    else
        field.SetAsBoolean(value);
}

int64_t AsInt64(const TField& field)
{
    if (field.IsNull())
        return 0;
    if (field.DataType() == ftLargeint)
        return field.AsLargeInt();
    return VarToInt64(field.AsVariant());
}

void SetAsInt64(TField& field, int64_t value) { field.SetAsLargeInt(value); }
QString AsString(const TField& field) { return field.AsString(); }
void SetAsString(TField& field, const QString& value) { field.SetAsString(value); }
QVariant vhOldValue(const TField& field) { return field.OldValue(); }
TParam& GetByName(const TParams& params, const QString& name) { return params.ParamByName(name); }

TFieldType ServerParamType(const TFbSQLVar& var)
{
    const unsigned type = var.SQLType();
    // Firebird sends exact decimals as scaled integers, so this test must precede the switch,
    // which would take them for whole numbers. Scale -2 gives ftBCD, scale -6 gives ftFMTBcd.
    if ((type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) && var.SQLScale() < 0)
        return -var.SQLScale() <= 4 ? ftBCD : ftFMTBcd;
    switch (type) {
    case SQL_SHORT: return ftSmallint;
    case SQL_LONG: return ftInteger;
    case SQL_INT64: return ftLargeint;
    case SQL_FLOAT: case SQL_DOUBLE: case SQL_D_FLOAT: return ftFloat;
    case SQL_TYPE_DATE: return ftDate;
    case SQL_TYPE_TIME: return ftTime;
    case SQL_TIMESTAMP: return ftDateTime;
    case SQL_BOOLEAN: return ftBoolean;
    case SQL_BLOB: return var.SQLSubtype() == isc_blob_text ? ftMemo : ftBlob;
    case SQL_TEXT:
    case SQL_VARYING:
        // The low byte holds the character set and the bits above it the collation, so they are
        // masked off. OCTETS text is binary data and must not be treated as characters.
        if ((var.CharSetId() & 0xFFu) == FbText::CsOctets)
            return type == SQL_TEXT ? ftBytes : ftVarBytes;
        return ftString;
    default: return ftUnknown;
    }
}

} // namespace FibToFDExtender

QString TFIBToFDParam::AsString() const { return FParam.AsString(); }
void TFIBToFDParam::SetAsString(const QString& value) { FParam.SetValue(value); }
QVariant TFIBToFDParam::AsVariant() const { return FParam.Value(); }

void TFIBToFDParam::SetAsVariant(const QVariant& value)
{
    // The other setters do not touch the remembered value, so after one of them vhOldValue still
    // gives what was remembered here.
    SetvhOldValue(value);
    FParam.SetValue(value);
}

Currency TFIBToFDParam::AsCurrency() const { return FParam.AsCurrency(); }

void TFIBToFDParam::SetAsCurrency(Currency value)
{
    // False means that nothing has been written yet, so the value must be stored here.
    if (!TypedWrite(QVariant::fromValue(value), ftCurrency))
        FParam.SetAsCurrency(value);
}

TDateTime TFIBToFDParam::AsDate() const { return FParam.AsDateTime(); }
TDateTime TFIBToFDParam::AsDateTime() const { return FParam.AsDateTime(); }

void TFIBToFDParam::SetAsDate(TDateTime value)
{
    // Only an unknown type is set; a type that the parameter already has is kept.
    if (FParam.DataType() == ftUnknown)
        FParam.SetDataType(ftDate);
    FParam.SetValue(value.Value());
}

void TFIBToFDParam::SetAsDateTime(TDateTime value)
{
    if (FParam.DataType() == ftUnknown)
        FParam.SetDataType(ftDateTime);
    FParam.SetValue(QVariant::fromValue(value));
}

int32_t TFIBToFDParam::AsInteger() const { return FParam.AsInteger(); }

void TFIBToFDParam::SetAsInteger(int32_t value)
{
    if (!TypedWrite(value, ftInteger))
        FParam.SetAsInteger(value);
}

int32_t TFIBToFDParam::AsShort() const { return FParam.AsInteger(); }
void TFIBToFDParam::SetAsShort(uint8_t value) { FParam.SetValue(QVariant::fromValue(uchar(value))); }
int64_t TFIBToFDParam::AsInt64() const { return FParam.IsNull() ? 0 : VarToInt64(FParam.Value()); }
void TFIBToFDParam::SetAsInt64(int64_t value) { FParam.SetValue(qlonglong(value)); }

void TFIBToFDParam::SetAsStringIdList(const QString& value)
{
    // An empty or blank text passes as an empty list. "1, 2;-3" is accepted; "1,,2" and "1," are
    // refused.
    static const QRegularExpression idList(QStringLiteral("^\\s*(-?\\d+(\\s*[,;]\\s*-?\\d+)*)?\\s*$"));
    if (!idList.match(value).hasMatch())
        throw Exception(QStringLiteral("Parametr %1: \"%2\" nie jest listą identyfikatorów").arg(FParam.Name(), value));
    QString name = FParam.Name();
    // Leading marks are removed first, so that repeated calls leave exactly one: "!ids" becomes
    // "ids" and then "!ids" again.
    while (name.startsWith(u'!'))
        name.remove(0, 1);
    FParam.SetName(u'!' + name);
    TypedWrite(value, ftString);
    FParam.SetParamType(ptUnknown);
    // Written last so that the list text itself is stored, whatever TypedWrite made of it.
    SetAsString(value);
}

TFIB2FDParamsOldValue* TFIBToFDParam::OldValueHolder() const
{
    if (!FListOwner)
        return nullptr;
    // The class has no Q_OBJECT macro, so findChild cannot search for it by type; the child is
    // found by name as a plain QObject and then cast.
    QObject* child = FListOwner->findChild<QObject*>(OldValuePrefix + FParam.Name(), Qt::FindDirectChildrenOnly);
    return dynamic_cast<TFIB2FDParamsOldValue*>(child);
}

QVariant TFIBToFDParam::vhOldValue() const
{
    const TFIB2FDParamsOldValue* holder = OldValueHolder();
    return holder ? holder->value() : FParam.Value();
}

void TFIBToFDParam::SetvhOldValue(const QVariant& value)
{
    // Without an owner there is nowhere to keep the value, and a name marked with "!" belongs to
    // an id list that is not bound.
    if (!FListOwner || FParam.Name().startsWith(u'!'))
        return;
    TFIB2FDParamsOldValue* holder = OldValueHolder();
    if (!holder) {
        // The owner becomes the QObject parent and deletes the holder with itself; later calls
        // reuse this holder.
        holder = new TFIB2FDParamsOldValue(FListOwner);
        holder->setObjectName(OldValuePrefix + FParam.Name());
    }
    holder->setValue(value);
}

bool TFIBToFDParam::IsParam() const
{
    return FParam.Index() >= 0 && (FParam.ParamType() == ptInput || FParam.ParamType() == ptInputOutput);
}

TFibToFDDataRecord TFIBToFDParam::Data() const
{
    // ftDate and ftDateTime share a code, so the two cannot be told apart from the result. Types
    // that are not listed, such as ftLargeint, give 0.
    switch (FParam.DataType()) {
    case ftString: return {452};
    case ftSmallint: case ftShortint: case ftByte: return {500};
    case ftInteger: case ftWord: case ftLongWord: return {496};
    case ftBoolean: return {590};
    case ftFloat: return {482};
    case ftCurrency: case ftBCD: case ftExtended: case ftSingle: return {480};
    case ftDate: case ftDateTime: case ftTimeStampOffset: return {510};
    case ftTime: return {560};
    default: return {0};
    }
}

bool TFIBToFDParam::TypedWrite(const QVariant& value, TFieldType kind)
{
    // A stored procedure's parameters learn their types when it is prepared.
    if (auto* procedure = qobject_cast<TvhStoredProc*>(FListOwner);
        procedure && !procedure->Prepared() && FParam.DataType() == ftUnknown)
        procedure->PrepareProc();
    // Read only after the possible PrepareProc call, which may have replaced the unknown type.
    const TFieldType type = FParam.DataType();
    // The caller's own setter handles these cases. An integer for an ftInteger parameter returns
    // false here, while one for ftSmallint goes on to the range check below.
    if ((IsDecimalType(type) && IsDecimalType(kind)) || kind == type || type == ftUnknown)
        return false;
    switch (type) {
    case ftString: FParam.SetValue(VarToStr(value)); break;
    case ftSmallint: FParam.SetValue(InRange<int16_t>(FParam, value)); break;
    case ftInteger: FParam.SetValue(InRange<int32_t>(FParam, value)); break;
    case ftWord: FParam.SetValue(InRange<uint16_t>(FParam, value)); break;
    case ftBoolean: FParam.SetValue(VarToBoolean(value)); break;
    case ftFloat: case ftExtended: case ftSingle: FParam.SetValue(VarToDouble(value)); break;
    // The nearest conversion for an exact decimal parameter is money's.
    case ftCurrency: case ftBCD: case ftFMTBcd: FParam.SetValue(QVariant::fromValue(VarToCurrency(value))); break;
    case ftDate: case ftTime: case ftDateTime: FParam.SetValue(QVariant::fromValue(VarToDateTime(value))); break;
    case ftWideString: FParam.SetValue(VarToStr(value)); break;
    case ftLargeint: FParam.SetValue(qlonglong(VarToInt64(value))); break;
    case ftLongWord: FParam.SetValue(InRange<uint32_t>(FParam, value)); break;
    case ftShortint: FParam.SetValue(InRange<int8_t>(FParam, value)); break;
    case ftByte: FParam.SetValue(InRange<uint8_t>(FParam, value)); break;
    default: FParam.SetValue(value); break;
    }
    return true;
}
