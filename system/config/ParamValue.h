#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <cstdint>

// One configuration value: the text kept in a configuration table, with typed views over it.
class TParamValue {
public:
    explicit TParamValue(int32_t aId_Param) : FId_Param(aId_Param) {}

    int32_t Id_Param() const { return FId_Param; }
    // No row was found in the store.
    bool IsNull() const { return FIsNull; }
    // The stored text; writing it leaves IsNull alone.
    const QString& Value() const { return FValue; }
    void SetValue(const QString& value) { FValue = value; }
    void Clear();

    QString AsString() const { return FValue; }
    void SetAsString(const QString& value);
    bool AsBoolean() const { return FValue == QStringLiteral("1"); }
    void SetAsBoolean(bool value);
    int32_t AsInteger() const;
    void SetAsInteger(int32_t value);
    // Under the program's decimal separator; 0 when the text does not convert.
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value);
    // "yyyy-MM-dd"; an impossible date raises EConvertError.
    TDateTime AsDate() const;
    // The same reading without the error: false, with out left alone, for an impossible date.
    bool TryAsDate(TDateTime& out) const;
    void SetAsDate(TDateTime value);

    QString OldValue;
    // The value is to be read from its store again before its next use.
    bool OdczytajWartoscZZrodla = false;

private:
    int32_t FId_Param;
    bool FIsNull = false;
    QString FValue;
};

// Amount texts with a given decimal separator and no thousand separators, without touching the
// program's format settings.
bool TryParseAmount(const QString& text, QChar decimalSeparator, Currency& out);
QString FormatAmount(Currency value, QChar decimalSeparator);
