#pragma once

#include "platform/data/DataTypes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

// A record buffer: one fixed-layout row (see RecordBuffer.h).
using TRecordBuffer = std::byte*;

// Where a field's value lives in a record buffer.
struct TFieldSlot {
    uint32_t Offset = 0;
    // The byte and the bit within it that flag a null value.
    uint32_t NullIndex = 0;
    std::byte NullBit{1};
};

// One column of a data set: typed access to its value in the data set's active record.
//
// Values written through a field reach the data set's SetFieldData as a pointer to the field's native
// value (see TFieldStorage): int16_t, int32_t, int64_t, double, Currency, int64_t scaled by 10^Size,
// TDateTime, bool, QStringView or QByteArrayView; nullptr writes Null.
class TField : public TObject {
public:
    using TFieldNotifyEvent = std::function<void(TField* sender)>;
    using TFieldGetTextEvent = std::function<void(TField* sender, QString& text, bool displayText)>;
    using TFieldSetTextEvent = std::function<void(TField* sender, const QString& text)>;

    ~TField() override;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& name);
    // The component name (empty unless given).
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    // The label, or the field name when no label is set.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const QString& label) { FDisplayLabel = label; }
    QString DisplayName() const { return DisplayLabel(); }
    // The column the value comes from ("TABLE.COLUMN"), when the source tells it.
    const QString& Origin() const { return FOrigin; }
    void SetOrigin(const QString& origin) { FOrigin = origin; }

    TFieldType DataType() const { return FDataType; }
    TFieldStorage Storage() const { return FStorage; }
    TFieldKind FieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind kind);
    bool Calculated() const { return FFieldKind == fkCalculated; }
    bool Lookup() const { return FFieldKind == fkLookup; }
    bool IsBlob() const;
    // 1-based position of the bound column among the field definitions; 0 for calculated fields
    // and before the data set is opened.
    int FieldNo() const { return FFieldNo; }
    // Position (0-based) in the data set's field list, -1 without a data set.
    int Index() const;
    TDataSet* DataSet() const { return FDataSet; }

    // Characters of text fields, decimals of BCD fields.
    int Size() const { return FSize; }
    virtual void SetSize(int size);
    bool Required() const { return FRequired; }
    void SetRequired(bool required) { FRequired = required; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }
    // Characters a grid gives the column; the field's natural width unless set.
    int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultDisplayWidth(); }
    void SetDisplayWidth(int width) { FDisplayWidth = width; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment) { FAlignment = alignment; }
    const QString& DefaultExpression() const { return FDefaultExpression; }
    void SetDefaultExpression(const QString& expression) { FDefaultExpression = expression; }

    // A lookup field shows LookupResultField of the LookupDataSet row whose LookupKeyFields equal
    // this data set's KeyFields (";"-separated lists).
    TDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* dataSet) { FLookupDataSet = dataSet; }
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& fields) { FLookupKeyFields = fields; }
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& field) { FLookupResultField = field; }
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& fields) { FKeyFields = fields; }

    // Values of the data set's active record. Reading a field without a record gives Null.
    bool IsNull() const;
    virtual void Clear();
    // The character can be part of the field's typed text (every character for fields without a
    // number syntax).
    virtual bool IsValidChar(QChar c) const;
    QString AsString() const { return GetAsString(); }
    virtual void SetAsString(const QString& value);
    int32_t AsInteger() const { return GetAsInteger(); }
    virtual void SetAsInteger(int32_t value);
    int64_t AsLargeInt() const { return GetAsLargeInt(); }
    virtual void SetAsLargeInt(int64_t value);
    double AsFloat() const { return GetAsFloat(); }
    virtual void SetAsFloat(double value);
    Currency AsCurrency() const { return GetAsCurrency(); }
    virtual void SetAsCurrency(Currency value);
    TDateTime AsDateTime() const { return GetAsDateTime(); }
    virtual void SetAsDateTime(TDateTime value);
    bool AsBoolean() const { return GetAsBoolean(); }
    virtual void SetAsBoolean(bool value);
    QByteArray AsBytes() const { return GetAsBytes(); }
    virtual void SetAsBytes(const QByteArray& value);
    // A typed null for a null field (see Variants.h); writing Null or Unassigned clears the field.
    QVariant AsVariant() const;
    virtual void SetAsVariant(const QVariant& value);
    QVariant Value() const { return AsVariant(); }
    void SetValue(const QVariant& value) { SetAsVariant(value); }
    // The value before the current edit (the data set decides; Null in a new row).
    QVariant OldValue() const;
    QVariant NewValue() const;
    // The text for editing and for display (OnGetText when assigned, else GetText).
    QString Text() const;
    QString DisplayText() const;
    // Takes typed text (OnSetText when assigned, else SetAsString).
    virtual void SetText(const QString& text);

    // Validates and stores a value in native form (see above) in the active record.
    void SetData(const void* buffer);
    // Reads the native value from a record buffer; false when it is null. Texts held as Latin-1 are
    // widened into the field's own buffer: that view lasts until the field's next GetData.
    bool GetData(const std::byte* record, void* buffer) const;

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // For record sources: the value's place in the data set's record buffers (valid while open).
    const TFieldSlot& Slot() const { return FSlot; }
    bool IsNullIn(const std::byte* record) const { return (record[FSlot.NullIndex] & FSlot.NullBit) != std::byte{0}; }
    // Orders two records by this field's values, nulls first.
    int CompareRecords(const std::byte* a, const std::byte* b, bool caseInsensitive) const;
    // Whether this field's value in the record equals a variant (Null matches null only).
    bool ValueEquals(const std::byte* record, const QVariant& value, bool caseInsensitive, bool partialKey) const;
    // Whether a column of the given type can be held by this field.
    virtual bool AcceptsType(TFieldType type) const;

protected:
    TField(TFieldType dataType, TFieldStorage storage, int size = 0);

    virtual QString GetAsString() const;
    virtual int32_t GetAsInteger() const;
    virtual int64_t GetAsLargeInt() const;
    virtual double GetAsFloat() const;
    virtual Currency GetAsCurrency() const;
    virtual TDateTime GetAsDateTime() const;
    virtual bool GetAsBoolean() const;
    virtual QByteArray GetAsBytes() const;
    // The value of a non-null field.
    virtual QVariant GetAsVariant() const;
    virtual QMetaType VariantType() const;
    virtual void GetText(QString& text, bool displayText) const;
    virtual int DefaultDisplayWidth() const { return 10; }

    // The value's bytes in the active record; nullptr when there is no record or the value is null.
    // Inline (defined in DataSet.h): every typed read of a row starts here.
    inline const std::byte* ValueBuffer() const;
    [[noreturn]] void AccessError(const QString& typeName) const;
    [[noreturn]] void ConvertError(const QString& text, const QString& typeText) const;

private:
    friend class TDataSet;
    friend class TFields;

    QString FFieldName;
    QString FName;
    QString FDisplayLabel;
    QString FOrigin;
    QString FDefaultExpression;
    TFieldType FDataType;
    TFieldStorage FStorage;
    TFieldKind FFieldKind = fkData;
    int FSize;
    int FFieldNo = 0;
    int FDisplayWidth = 0;
    bool FRequired = false;
    bool FReadOnly = false;
    bool FVisible = true;
    TAlignment FAlignment = taLeftJustify;
    TDataSet* FDataSet = nullptr;
    TFieldSlot FSlot;
    TDataSet* FLookupDataSet = nullptr;
    QString FLookupKeyFields;
    QString FLookupResultField;
    QString FKeyFields;
    mutable QString FWidened;
};

// The fields of a data set, in order; owned by it. Names compared without regard to case.
class TFields {
public:
    explicit TFields(TDataSet* dataSet) : FDataSet(dataSet) {}
    TFields(const TFields&) = delete;
    TFields& operator=(const TFields&) = delete;

    int Count() const { return int(FItems.size()); }
    // Raises EDatabaseError "List index out of bounds (n)" style text outside the list.
    TField* operator[](int index) const;
    TField* Fields(int index) const { return (*this)[index]; }
    TField* FindField(const QString& name) const;
    // Raises EDatabaseError "Field 'X' not found".
    TField* FieldByName(const QString& name) const;
    TField* FieldByNumber(int fieldNo) const;
    int IndexOf(const TField* field) const;

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    friend class TDataSet;
    TField* Add(std::unique_ptr<TField> field);
    std::unique_ptr<TField> Remove(TField* field);
    void Clear() { FItems.clear(); }

    TDataSet* FDataSet;
    std::vector<std::unique_ptr<TField>> FItems;
};
