#pragma once

#include "platform/data/DataTypes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Object.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TField;
class TParams;

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// One statement parameter. The typed writers give an untyped parameter their type; a typed parameter keeps
// its type and holds the value as given (the database layer converts when it binds). SqlType is a slot for
// the database layer's own type code of the parameter (0 until it fills it).
class TParam : public TObject {
public:
    TParam(TParams* owner, QString name, TFieldType dataType = ftUnknown, TParamType paramType = ptInput);

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType type) { FDataType = type; }
    TParamType ParamType() const { return FParamType; }
    void SetParamType(TParamType type) { FParamType = type; }
    int SqlType() const { return FSqlType; }
    void SetSqlType(int sqlType) { FSqlType = sqlType; }
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }
    // Whether a value (Null included) was written since the last Clear of the binding.
    bool Bound() const { return FBound; }
    void SetBound(bool bound) { FBound = bound; }
    int Index() const;

    bool IsNull() const { return FValue.isNull(); }
    // Null, keeping the type.
    void Clear();
    QString AsString() const;
    void SetAsString(const QString& value);
    int32_t AsInteger() const;
    void SetAsInteger(int32_t value);
    int32_t AsSmallInt() const { return AsInteger(); }
    void SetAsSmallInt(int16_t value);
    int64_t AsLargeInt() const;
    void SetAsLargeInt(int64_t value);
    double AsFloat() const;
    void SetAsFloat(double value);
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value);
    void SetAsBCD(Currency value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    void SetAsDate(TDateTime value);
    void SetAsTime(TDateTime value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    QByteArray AsBlob() const;
    void SetAsBlob(const QByteArray& value);
    void SetAsMemo(const QString& value);
    // Unassigned until written; Null after Clear (see Variants.h).
    const QVariant& Value() const { return FValue; }
    void SetValue(const QVariant& value);
    QVariant AsVariant() const { return FValue; }
    void SetAsVariant(const QVariant& value) { SetValue(value); }

    // Takes the type and value of a field (null stays null).
    void AssignField(const TField& field);
    void AssignFieldValue(const TField& field, const QVariant& value);
    void Assign(const TParam& source);

private:
    void Store(TFieldType kind, QVariant value);

    TParams* FOwner;
    QString FName;
    TFieldType FDataType;
    TParamType FParamType;
    int FSqlType = 0;
    int FSize = 0;
    bool FBound = false;
    QVariant FValue;
};

// The parameters of a statement, in order; names compared without regard to case. One name may occur
// once only; the database layer maps repeated placeholders onto one parameter.
class TParams {
public:
    TParams() = default;
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;

    TParam& CreateParam(TFieldType dataType, const QString& name, TParamType paramType = ptInput);
    TParam& AddParam(const QString& name) { return CreateParam(ftUnknown, name); }
    int Count() const { return int(FItems.size()); }
    // Raises EDatabaseError outside the list.
    TParam& operator[](int index) const;
    TParam& Items(int index) const { return (*this)[index]; }
    TParam* FindParam(const QString& name) const;
    // Raises EDatabaseError "Parameter 'X' not found".
    TParam& ParamByName(const QString& name) const;
    int IndexOf(const TParam& param) const;
    void Delete(int index);
    void Clear();
    // Copies names, types and values.
    void Assign(const TParams& source);
    // Copies the values of the parameters with the same names.
    void AssignValues(const TParams& source);
    bool IsEqual(const TParams& other) const;

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};
