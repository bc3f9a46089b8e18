#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>

#include <cstdint>

// The runtime's text forms of field values that the data-set layer needs, with FormatSettings().
namespace FieldText {

// A number by a format of up to three ";"-separated sections (positive;negative;zero): "0" and "#" are
// digit places, "." the decimal separator, "," anywhere before it turns on thousand separators, text in
// quotes or apostrophes and any other character is copied. An empty negative or zero section falls back to
// the first (a negative value then gets a "-"). Rounds half away from zero.
QString FormatFloat(const QString& format, double value);
// As FormatFloat, for an exact decimal given as an integer scaled by 10^scale.
QString FormatScaled(const QString& format, int64_t value, int scale);

// Plain texts: Currency and scaled decimals with the decimal separator of the settings and no trailing zeros.
QString CurrToStr(Currency value);
QString ScaledToStr(int64_t value, int scale);
// Parses a decimal (digits, one decimal separator of the settings, optional sign) into an integer scaled by
// 10^scale, rounding half away from zero beyond `scale` decimals; false when malformed or out of range.
bool TryStrToScaled(const QString& text, int scale, int64_t& value);

// "h:n[:s[.z]]" with the time separator of the settings, optional "am"/"pm".
bool TryStrToTime(const QString& text, TDateTime& value);
// A date, optionally followed by a blank and a time; or a time alone.
bool TryStrToDateTime(const QString& text, TDateTime& value);

}
