/*
 * Converts between the stored text of a configuration value and its typed readings. The typed
 * setters format their value and go through SetAsString, which also ends the null state; the
 * getters parse the text anew on each call. Integers and amounts that do not parse read as zero.
 * Amounts are written and read with the decimal separator in force at that moment, so a text
 * written under one separator may not parse under another.
 */
#include "system/config/ParamValue.h"

#include "platform/rtl/FormatSettings.h"

void TParamValue::Clear()
{
    FValue.clear();
    FIsNull = true;
}

void TParamValue::SetAsString(const QString& value)
{
    FValue = value;
    FIsNull = false;
}

void TParamValue::SetAsBoolean(bool value) { SetAsString(value ? QStringLiteral("1") : QStringLiteral("0")); }

int32_t TParamValue::AsInteger() const
{
    // A number beyond the 32-bit range fails the conversion as well and reads as 0.
    bool ok = false;
    const int32_t v = FValue.trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TParamValue::SetAsInteger(int32_t value) { SetAsString(QString::number(value)); }

Currency TParamValue::AsCurrency() const
{
    Currency v;
    return TryParseAmount(FValue, FormatSettings().DecimalSeparator, v) ? v : Currency();
}

void TParamValue::SetAsCurrency(Currency value) { SetAsString(FormatAmount(value, FormatSettings().DecimalSeparator)); }

bool TParamValue::TryAsDate(TDateTime& out) const
{
    if (FValue.isEmpty()) {
        out = TDateTime(0.0);
        return true;
    }
    // Reads by position and ignores what stands between the parts: "2024-03-05" gives 2024, 3 and
    // 5.
    const auto part = [this](int from, int length, int& value) {
        bool ok = false;
        value = FValue.mid(from, length).toInt(&ok);
        return ok && value >= 0 && value <= 65535;
    };
    int year = 0, month = 0, day = 0;
    // Parts that are not numbers count as date zero and succeed. Numeric parts that form no
    // calendar date, such as "2024-02-30", reach TryEncodeDate and give false.
    if (!part(0, 4, year) || !part(5, 2, month) || !part(8, 2, day)) {
        out = TDateTime(0.0);
        return true;
    }
    return TDateTime::TryEncodeDate(year, month, day, out);
}

TDateTime TParamValue::AsDate() const
{
    TDateTime date;
    if (TryAsDate(date))
        return date;
    // The runtime's own error for the impossible date.
    return TDateTime::EncodeDate(FValue.mid(0, 4).toInt(), FValue.mid(5, 2).toInt(), FValue.mid(8, 2).toInt());
}

void TParamValue::SetAsDate(TDateTime value) { SetAsString(value.ToQDate().toString(QStringLiteral("yyyy-MM-dd"))); }

bool TryParseAmount(const QString& text, QChar decimalSeparator, Currency& out)
{
    const QString trimmed = text.trimmed();
    // The other separator is not accepted: "12.50" is no amount where the separator is ",".
    if (trimmed.isEmpty() || (decimalSeparator != u'.' && trimmed.contains(u'.')))
        return false;
    // The decimal parser gets a point whatever the separator: "12,50" becomes "12.50".
    QString normalised = trimmed;
    normalised.replace(decimalSeparator, u'.');
    return Currency::TryFromDecimalText(normalised, out);
}

QString FormatAmount(Currency value, QChar decimalSeparator)
{
    QString text = value.ToDecimalText();
    text.replace(u'.', decimalSeparator);
    return text;
}
