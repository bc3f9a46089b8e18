#pragma once

#include "platform/rtl/Currency.h"

#include <QString>
#include <cstdint>

// Rounding of amounts and tolerant conversions between text and numbers. Values computed in extended
// precision (long double) become currency through ZAOK; what starts from currency amounts is computed on
// their exact counts, since that path keeps only 18 of their up to 19 digits.
namespace Global {

// The value, corrected for its binary representation, with the given decimals and thousand separators;
// "-s" in the options leaves the separators out.
QString FloatToStrRounded(long double value, uint8_t decimals, const QString& options);
// The amount as FloatToStrRounded shows a value, from its exact count: rounded half away from zero to the
// decimals (beyond four only zeros follow).
QString CurrToStrRounded(Currency value, uint8_t decimals, const QString& options);
// The value corrected for its binary representation and rounded half away from zero.
Currency ZAOK(long double value, uint8_t decimals);
// The amount rounded half away from zero to 0-4 decimals on its exact count, as ZAOK rounds the value it stands
// for; more decimals keep it whole. EOverflow when the rounded amount leaves the range.
Currency ZaokCurr(Currency value, uint8_t decimals);
// Rounds away from zero to 0-4 decimals; 251-255 (-5 to -1) only convert to currency.
Currency ZaokGora(long double value, uint8_t decimals);
// Truncates toward zero to 0-4 decimals; any other count only converts to currency.
Currency ZaokDol(long double value, uint8_t decimals);
// 0 when the divisor is 0.
Currency DivideRounded(long double dividend, long double divisor, uint8_t decimals);
// p1 × p2 / p3, computed exactly and rounded half away from zero to 0-4 decimals (more keep four); 0 when
// the divisor is 0.
Currency MulDivRounded(Currency p1, Currency p2, Currency p3, uint8_t decimals);
// p1 × p3 / p2.
Currency MulDivRounded2(Currency p1, Currency p2, Currency p3, uint8_t decimals);
// p2 × p3 / p1 with 4 decimals.
Currency MulDivRounded4(Currency p1, Currency p2, Currency p3);
Currency AbsCurr(Currency value);

// 0 for a blank text or no integer; leading blanks are allowed, trailing ones are not.
int32_t StrToInt0(const QString& text);
// 0 on failure.
int32_t StrToIntNoThousands(const QString& text);
Currency StrToCurrNoThousands(const QString& text);
// A typed amount: tolerant of thousand separators and of either "." or "," as the decimal separator;
// 0 when nothing can be read.
Currency StrStToCurr(const QString& text);
Currency StrStToCurrNoSpaces(const QString& text);
// Four decimals after "." and no thousand separator, whatever the settings.
QString CurrToStrDot4(Currency value);
// True also for an empty text.
bool IsDigitsOnly(const QString& text);

} // namespace Global
