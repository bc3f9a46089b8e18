/*
 * Turns stored parameter values into the texts shown to the user. Each getFormat writes its text
 * into the formatter's own FFormatParam and returns a reference to it. As the instances are
 * shared, the next call on the same formatter overwrites that result, so a caller that needs it
 * longer must copy it.
 */
#include "system/config/ParamFormatters.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "system/config/KonfigSekret.h"

namespace {

TParamValue& Formatted(TParamValue& target, const QString& text)
{
    target.SetAsString(text);
    return target;
}

// Currency keeps four decimals; further ones are always zeros.
QString FixedAmount(Currency value, uint8_t precision)
{
    constexpr int KeptDecimals = 4;
    QString text = value.ToFixedText(precision);
    // With precision 6 the amount 12.5 gets its four decimals from ToFixedText and two zeros here:
    // "12.500000".
    if (precision > KeptDecimals)
        text += QString(precision - KeptDecimals, u'0');
    text.replace(u'.', FormatSettings().DecimalSeparator);
    return text;
}

} // namespace

TParamValue& TPFNoChange::getFormat(const TParamValue& aValue) { return Formatted(FFormatParam, aValue.Value()); }

TParamValue& TPFBoolean::getFormat(const TParamValue& aValue)
{
    // Only the exact text "1" counts as true; an empty text or any other number shows
    // BooleanFalse.
    return Formatted(FFormatParam, aValue.Value() == QStringLiteral("1") ? BooleanTrue : BooleanFalse);
}

void TPFStringList::SetDictionaryList(std::weak_ptr<const TParamList> aList, int32_t aFormatType)
{
    FList = std::move(aList);
    FFormatType = aFormatType;
}

TParamValue& TPFStringList::getFormat(const TParamValue& aValue)
{
    // Locking keeps the list alive until the text is taken, even if its owner lets go of it
    // meanwhile.
    const std::shared_ptr<const TParamList> list = FList.lock();
    QString text;
    // Type 0 shows the raw value when there is no list, but an empty text when the list lacks the
    // id. Type 1 without a list shows an empty text.
    if (FFormatType == 0) {
        if (!list)
            text = aValue.Value();
        else if (const int index = list->IndexOfId(aValue.AsInteger()); index >= 0)
            text = list->Text(index);
    } else if (FFormatType == 1 && list) {
        // An index outside the list shows nothing, as -1 does.
        const int index = aValue.AsInteger();
        if (index >= 0 && index < list->Count())
            text = list->Text(index);
    }
    return Formatted(FFormatParam, text);
}

TParamValue& TPFCurrency::getFormat(const TParamValue& aValue)
{
    return Formatted(FFormatParam, FixedAmount(aValue.AsCurrency(), Precision));
}

TParamValue& TPFCurrencyOnOff::getFormat(const TParamValue& aValue)
{
    // Tested on the amount, not its text, so 0 and "0.00" match alike; an amount equal to
    // CurrencyOffValue is never shown as a number.
    if (aValue.AsCurrency() == CurrencyOffValue)
        return Formatted(FFormatParam, OffString);
    return TPFCurrency::getFormat(aValue);
}

TParamValue& TPFDate::getFormat(const TParamValue& aValue)
{
    TDateTime date;
    // The check comes first because date holds a usable day only after a successful conversion.
    if (!aValue.TryAsDate(date))
        return Formatted(FFormatParam, QStringLiteral("Niepoprawna data: ") + aValue.Value());
    return Formatted(FFormatParam, date.Value() != 0.0 ? aValue.Value() : NullString);
}

TParamValue& TPFIntegerOnOff::getFormat(const TParamValue& aValue)
{
    const int32_t value = aValue.AsInteger();
    // The off value is hidden behind OffString, even where it was entered as an ordinary number.
    return Formatted(FFormatParam, value == IntegerOffValue ? OffString : QString::number(value));
}

// A password this key cannot read still shows as set: one "*" per character of its stored text.
TParamValue& TPFStringPassword::getFormat(const TParamValue& aValue)
{
    QString stars;
    try {
        // fill also sets the length, so a decrypted password of four characters gives "****" and
        // an empty one gives no stars.
        stars.fill(u'*', KonfigSekret::OdszyfrujHaslo(aValue.Value()).size());
    } catch (const Exception&) {
        stars.fill(u'*', aValue.Value().size());
    }
    return Formatted(FFormatParam, stars);
}
