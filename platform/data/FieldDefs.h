#pragma once

#include "platform/data/DataTypes.h"

#include <QString>

class QObject;

#include <memory>
#include <vector>

class TFieldDefs;

// One column as the data set's source describes it.
class TFieldDef {
public:
    TFieldDef(TFieldDefs* owner, QString name, TFieldType dataType, int size, bool required, int fieldNo);

    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType type) { FDataType = type; }
    // Characters of text columns, decimals of BCD columns, bytes of fixed binary columns.
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }
    // Total digits of numeric columns.
    int Precision() const { return FPrecision; }
    void SetPrecision(int precision) { FPrecision = precision; }
    bool Required() const { return FRequired; }
    void SetRequired(bool required) { FRequired = required; }
    // 1-based position among the definitions.
    int FieldNo() const { return FFieldNo; }
    // Position (0-based) in its list.
    int Index() const;
    TFieldDefs* Collection() const { return FOwner; }

private:
    friend class TFieldDefs;
    TFieldDefs* FOwner;
    QString FName;
    TFieldType FDataType;
    int FSize;
    int FPrecision = 0;
    bool FRequired;
    int FFieldNo;
};

// The columns of a data set, in order; names compared without regard to case.
class TFieldDefs {
public:
    explicit TFieldDefs(const QObject* dataSet = nullptr) : FDataSet(dataSet) {}
    TFieldDefs(const TFieldDefs&) = delete;
    TFieldDefs& operator=(const TFieldDefs&) = delete;

    // Raises EDatabaseError "Duplicate field name 'X'" when the name is taken.
    TFieldDef& Add(const QString& name, TFieldType dataType, int size = 0, bool required = false);
    TFieldDef& AddFieldDef();
    void Clear();
    void Delete(int index);
    int Count() const { return int(FItems.size()); }
    TFieldDef& operator[](int index) const;
    TFieldDef& Items(int index) const { return (*this)[index]; }
    int IndexOf(const QString& name) const;
    TFieldDef* Find(const QString& name) const;   // nullptr when absent
    // Raises EDatabaseError "Field 'X' not found" when absent.
    TFieldDef& FieldDefByName(const QString& name) const;
    void Assign(const TFieldDefs& source);

private:
    friend class TFieldDef;
    const QObject* FDataSet;
    std::vector<std::unique_ptr<TFieldDef>> FItems;
};
