#pragma once

#include "platform/data/DataTypes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>

class TFbSQLVar;
class TField;
class TParam;
class TParams;

// Field and parameter access in the style the ERP's code was written in, for any field or parameter.
namespace FibToFDExtender {

// Numeric fields: True is a value above 0 and is written as 1, False as 0; other fields use their own
// Boolean value.
bool AsBoolean(const TField& field);
void SetAsBoolean(TField& field, bool value);
// 0 for Null; the 64-bit value of large-integer fields, else the value converted.
int64_t AsInt64(const TField& field);
void SetAsInt64(TField& field, int64_t value);
QString AsString(const TField& field);
void SetAsString(TField& field, const QString& value);
// The value before the current edit, as the data set keeps it.
QVariant vhOldValue(const TField& field);

// The list's parameter of that name; raises EDatabaseError for an unknown name.
TParam& GetByName(const TParams& params, const QString& name);

// The type a parameter takes from the server's description of it once its statement is prepared:
// exact decimals of up to four places are ftBCD, more ftFMTBcd; text blobs ftMemo.
TFieldType ServerParamType(const TFbSQLVar& var);

} // namespace FibToFDExtender

// The parameter list the ERP's code names; it adds nothing to the platform's.
using TFDP = TParams;

// The Firebird type code of a parameter's data type (452 text, 496 integer, 510 timestamp ...).
struct TFibToFDDataRecord {
    int32_t sqltype = 0;
};

// The remembered value of one parameter: a child of the component that owns the parameter list, named
// "VH_OV_" and the parameter's name.
class TFIB2FDParamsOldValue : public QObject {
public:
    explicit TFIB2FDParamsOldValue(QObject* owner) : QObject(owner) {}
    QVariant value() const { return Fvalue; }
    void setValue(const QVariant& value) { Fvalue = value; }

private:
    QVariant Fvalue;
};

// One parameter with the typed reads and writes of the ERP's code. ListOwner is the component owning
// the parameter's list (a query, a stored procedure); remembered values live there. A stored
// procedure's parameters are typed only once it is prepared: a typed write to one of unknown type
// prepares the procedure first.
class TFIBToFDParam {
public:
    explicit TFIBToFDParam(TParam& param, QObject* ListOwner = nullptr) : FParam(param), FListOwner(ListOwner) {}

    QString AsString() const;
    void SetAsString(const QString& value);
    QVariant AsVariant() const;
    // Remembers the value as the old value, then stores it.
    void SetAsVariant(const QVariant& value);
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value);
    // Both give the full date-time value.
    TDateTime AsDate() const;
    void SetAsDate(TDateTime value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    int32_t AsInteger() const;
    void SetAsInteger(int32_t value);
    int32_t AsShort() const;
    void SetAsShort(uint8_t value);
    int64_t AsInt64() const;
    void SetAsInt64(int64_t value);
    QString AsStringIdList() const { return AsString(); }
    // A list of integer ids to be written into the statement text instead of being bound: the name gets
    // one leading "!" and the parameter stops being one (IsParam false). Anything but integers
    // separated by "," or ";" (with blanks) is refused, so that the text cannot change the statement.
    void SetAsStringIdList(const QString& value);
    QVariant vhOldValue() const;
    void SetvhOldValue(const QVariant& value);
    // An input or input-output parameter of a list.
    bool IsParam() const;
    TFibToFDDataRecord Data() const;

    // Converts the value to the parameter's type and stores it; false (nothing written) when the types
    // agree, are both decimal, or the parameter's type is unknown (after a stored procedure has been
    // prepared for it).
    bool TypedWrite(const QVariant& value, TFieldType kind);

private:
    TFIB2FDParamsOldValue* OldValueHolder() const;

    TParam& FParam;
    QObject* FListOwner;
};
