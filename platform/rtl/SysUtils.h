#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <cstdint>

// The runtime's conversions between text and numbers or dates. They read and write the separators and
// formats of FormatSettings() and report malformed text with EConvertError, the one class a caller catches for it.

// Text without leading and trailing characters up to and including the blank (control characters too).
QString Trim(const QString& text);

// Integers: leading blanks, an optional sign, decimal digits or hexadecimal after "$" or "0x"; nothing
// may follow. Values outside the 32-bit range are malformed.
int32_t StrToInt(const QString& text);
bool TryStrToInt(const QString& text, int32_t& value);
int32_t StrToIntDef(const QString& text, int32_t defaultValue);

// Floating point and currency: leading and trailing blanks, an optional sign, digits with at most one
// decimal separator of the settings and an optional exponent ("E", sign, digits). No thousand separators.
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& value);
bool TryStrToFloat(const QString& text, long double& value);
// Currency is read exactly from the decimal digits; more than four decimals round half to even.
Currency StrToCurr(const QString& text);
bool TryStrToCurr(const QString& text, Currency& value);

enum class TFloatFormat { ffGeneral, ffFixed, ffNumber };

// The value rounded to `precision` significant digits (at most 18), a dropped first digit of 5 or more
// rounding away from zero. ffFixed and ffNumber show exactly `digits` decimals (at most 18) and fall back
// to ffGeneral when the whole part has more digits than the precision; ffNumber adds thousand separators;
// ffGeneral drops trailing zeros and switches to an exponent below 0.00001 or beyond the precision.
QString FloatToStrF(long double value, TFloatFormat format, int precision, int digits);

// Dates and times. Format letters (case-insensitive): d dd ddd dddd, m mm mmm mmmm (minutes after h),
// yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p, "/" and ":" for the separators of the settings, text in
// quotes or apostrophes copied as it stands; c, ddddd, dddddd, t and tt stand for the formats of the
// settings.
QString FormatDateTime(const QString& format, TDateTime value);
QString DateToStr(TDateTime value);
QString TimeToStr(TDateTime value);

// A date in the order of the short date format with the date separator of the settings: day, month and
// year of one to four digits; a missing year is the current one, a two-digit year falls in the century
// window of the settings.
TDateTime StrToDate(const QString& text);
bool TryStrToDate(const QString& text, TDateTime& value);

// A date and a time of day as one value; before the epoch the fraction counts forward from midnight.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
bool IsLeapYear(int year);
// 28 to 31; 0 for a month outside 1-12.
int DaysInAMonth(int year, int month);
// The date moved by whole months, the day cut to the last day of the target month, the time kept.
TDateTime IncMonth(TDateTime value, int months);

// The temporary folder, without a closing slash: Qt's, or /tmp where TMPDIR names no folder (Qt gives none then,
// and a name made in it would lie at the root of the disk) or a file that is no folder.
QString TempFolder();
