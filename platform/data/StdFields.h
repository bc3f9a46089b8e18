#pragma once

#include "platform/data/Field.h"

// The runtime's field classes, one per kind of value.

// Text of at most Size characters (longer text is cut, so that it fits its column).
class TStringField : public TField {
public:
    explicit TStringField(int size = 20);
    void SetAsString(const QString& value) override;
    void SetAsInteger(int32_t value) override;
    void SetAsLargeInt(int64_t value) override;
    void SetAsFloat(double value) override;
    void SetAsCurrency(Currency value) override;
    void SetAsDateTime(TDateTime value) override;
    void SetAsBoolean(bool value) override;
    bool AcceptsType(TFieldType type) const override;
    // Fixed-width text keeps the source's trailing blanks.
    bool FixedChar() const { return FFixedChar; }
    void SetFixedChar(bool fixed) { FFixedChar = fixed; }

protected:
    TStringField(TFieldType type, int size);
    QString GetAsString() const override;
    int32_t GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    TDateTime GetAsDateTime() const override;
    bool GetAsBoolean() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    int DefaultDisplayWidth() const override { return Size(); }

private:
    bool FFixedChar = false;
};

class TWideStringField : public TStringField {
public:
    explicit TWideStringField(int size = 20);
};

// Numbers: DisplayFormat and EditFormat are the runtime's number formats ("#,##0.00", "0;-0;zero").
class TNumericField : public TField {
public:
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format) { FDisplayFormat = format; }
    const QString& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const QString& format) { FEditFormat = format; }
    // Empty text clears the field.
    void SetAsString(const QString& value) override;
    // Digits and the signs.
    bool IsValidChar(QChar c) const override;

protected:
    TNumericField(TFieldType type, TFieldStorage storage, int size = 0);
    void GetText(QString& text, bool displayText) const override;
    // The text the value has without a format.
    virtual QString PlainText() const = 0;
    virtual QString FormatText(const QString& format) const;
    // Parses non-empty text and stores it; malformed text raises EConvertError.
    virtual void SetNumberText(const QString& text) = 0;
    [[noreturn]] void NumberError(const QString& text, const QString& kind) const;

private:
    QString FDisplayFormat;
    QString FEditFormat;
};

class TIntegerField : public TNumericField {
public:
    TIntegerField();
    void SetAsInteger(int32_t value) override;
    void SetAsLargeInt(int64_t value) override;
    void SetAsFloat(double value) override;
    void SetAsCurrency(Currency value) override;
    bool AcceptsType(TFieldType type) const override;
    int64_t MinValue() const { return FMinValue; }
    int64_t MaxValue() const { return FMaxValue; }
    void SetMinValue(int64_t value) { FMinValue = value; }
    void SetMaxValue(int64_t value) { FMaxValue = value; }

protected:
    TIntegerField(TFieldType type, TFieldStorage storage, int64_t minValue, int64_t maxValue);
    QString GetAsString() const override;
    int32_t GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    QString PlainText() const override;
    void SetNumberText(const QString& text) override;
    int64_t RawValue() const;
    // Range-checks (the field's MinValue/MaxValue when set, else its storage) and stores.
    void StoreInteger(int64_t value);

private:
    int64_t FMinValue;
    int64_t FMaxValue;
    int64_t FStorageMin;
    int64_t FStorageMax;
};

class TSmallintField : public TIntegerField {
public:
    TSmallintField();
    bool AcceptsType(TFieldType type) const override;
};

// Read-only on screen: the source numbers it.
class TAutoIncField : public TIntegerField {
public:
    TAutoIncField();
};

class TLargeintField : public TIntegerField {
public:
    TLargeintField();
    bool AcceptsType(TFieldType type) const override;

protected:
    int DefaultDisplayWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
public:
    TFloatField();
    // Also the decimal separator and the exponent letters.
    bool IsValidChar(QChar c) const override;
    void SetAsFloat(double value) override;
    void SetAsInteger(int32_t value) override;
    void SetAsLargeInt(int64_t value) override;
    void SetAsCurrency(Currency value) override;
    bool AcceptsType(TFieldType type) const override;
    // Significant digits of the plain text (15, as the runtime's FloatToStr).
    int Precision() const { return FPrecision; }
    void SetPrecision(int precision) { FPrecision = precision; }
    // Shown as money when no format is set.
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool currency) { FCurrency = currency; }

protected:
    QString GetAsString() const override;
    int32_t GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    QString PlainText() const override;
    void SetNumberText(const QString& text) override;

private:
    int FPrecision = 15;
    bool FCurrency = false;
};

// Exact decimal with at most four decimals (Size), held as Currency.
class TBCDField : public TNumericField {
public:
    TBCDField();
    // Also the decimal separator.
    bool IsValidChar(QChar c) const override;
    void SetAsCurrency(Currency value) override;
    void SetAsFloat(double value) override;
    void SetAsInteger(int32_t value) override;
    void SetAsLargeInt(int64_t value) override;
    bool AcceptsType(TFieldType type) const override;
    int Precision() const { return FPrecision; }
    void SetPrecision(int precision) { FPrecision = precision; }
    bool IsCurrency() const { return FCurrency; }
    void SetCurrency(bool currency) { FCurrency = currency; }

protected:
    TBCDField(TFieldType type);
    QString GetAsString() const override;
    int32_t GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    QString PlainText() const override;
    QString FormatText(const QString& format) const override;
    void SetNumberText(const QString& text) override;

private:
    int FPrecision = 18;
    bool FCurrency = false;
};

// Money: a BCD field shown as currency.
class TCurrencyField : public TBCDField {
public:
    TCurrencyField();
};

// Exact decimal with any count of decimals (Size, at most 18) held as a scaled 64-bit integer, as the
// database keeps NUMERIC(18, n).
class TFMTBCDField : public TNumericField {
public:
    TFMTBCDField();
    // Also the decimal separator.
    bool IsValidChar(QChar c) const override;
    void SetSize(int size) override;
    void SetAsFloat(double value) override;
    void SetAsCurrency(Currency value) override;
    void SetAsInteger(int32_t value) override;
    void SetAsLargeInt(int64_t value) override;
    bool AcceptsType(TFieldType type) const override;
    int Precision() const { return FPrecision; }
    void SetPrecision(int precision) { FPrecision = precision; }
    // The value as an integer scaled by 10^Size.
    int64_t AsScaled() const;
    void SetAsScaled(int64_t value);

protected:
    QString GetAsString() const override;
    int32_t GetAsInteger() const override;
    int64_t GetAsLargeInt() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    QString PlainText() const override;
    QString FormatText(const QString& format) const override;
    void SetNumberText(const QString& text) override;

private:
    int FPrecision = 18;
};

class TBooleanField : public TField {
public:
    TBooleanField();
    void SetAsBoolean(bool value) override;
    void SetAsString(const QString& value) override;
    void SetAsInteger(int32_t value) override;
    bool AcceptsType(TFieldType type) const override;
    // "True;False" unless set: the texts of both values.
    const QString& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const QString& values);

protected:
    QString GetAsString() const override;
    bool GetAsBoolean() const override;
    int32_t GetAsInteger() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    int DefaultDisplayWidth() const override { return 5; }

private:
    QString FDisplayValues;
    QString FTrueText;
    QString FFalseText;
};

// Date and time; DisplayFormat uses the date-time letters (d m yy yyyy h n s z). Without a format the text
// follows the settings: the short date, and the long time when the value has one.
class TDateTimeField : public TField {
public:
    TDateTimeField();
    void SetAsDateTime(TDateTime value) override;
    void SetAsFloat(double value) override;
    void SetAsString(const QString& value) override;
    bool AcceptsType(TFieldType type) const override;
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format) { FDisplayFormat = format; }

protected:
    explicit TDateTimeField(TFieldType type);
    QString GetAsString() const override;
    TDateTime GetAsDateTime() const override;
    double GetAsFloat() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    void GetText(QString& text, bool displayText) const override;
    int DefaultDisplayWidth() const override { return 18; }
    virtual QString DefaultText(TDateTime value) const;
    virtual TDateTime ParseText(const QString& text) const;
    // The part of the value the field keeps (whole days for dates, the fraction for times).
    virtual TDateTime Normalize(TDateTime value) const { return value; }

private:
    QString FDisplayFormat;
};

class TDateField : public TDateTimeField {
public:
    TDateField();

protected:
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    int DefaultDisplayWidth() const override { return 10; }
    QString DefaultText(TDateTime value) const override;
    TDateTime ParseText(const QString& text) const override;
    TDateTime Normalize(TDateTime value) const override;
};

class TTimeField : public TDateTimeField {
public:
    TTimeField();

protected:
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    int DefaultDisplayWidth() const override { return 8; }
    QString DefaultText(TDateTime value) const override;
    TDateTime ParseText(const QString& text) const override;
    TDateTime Normalize(TDateTime value) const override;
};

// Binary data of any length.
class TBlobField : public TField {
public:
    TBlobField();
    void SetAsBytes(const QByteArray& value) override;
    void SetAsString(const QString& value) override;
    bool AcceptsType(TFieldType type) const override;
    // Bytes (or, for memos, characters) of the value.
    qsizetype BlobSize() const;

protected:
    TBlobField(TFieldType type, TFieldStorage storage);
    QString GetAsString() const override;
    QByteArray GetAsBytes() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
    void GetText(QString& text, bool displayText) const override;
};

class TGraphicField : public TBlobField {
public:
    TGraphicField();
};

// Text of any length.
class TMemoField : public TBlobField {
public:
    TMemoField();
    void SetAsString(const QString& value) override;
    void SetAsBytes(const QByteArray& value) override;
    bool AcceptsType(TFieldType type) const override;

protected:
    explicit TMemoField(TFieldType type);
    QString GetAsString() const override;
    QByteArray GetAsBytes() const override;
    QVariant GetAsVariant() const override;
    QMetaType VariantType() const override;
};

class TWideMemoField : public TMemoField {
public:
    TWideMemoField();
};

// The field class the data set makes for a column of the given type when it has no persistent fields.
// Raises EDatabaseError for a type without a field class.
std::unique_ptr<TField> CreateDefaultField(TFieldType type, int size, const QString& fieldName);
