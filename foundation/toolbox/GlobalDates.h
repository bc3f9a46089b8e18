#pragma once

#include "platform/rtl/DateTime.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

// Dates and periods: parts of a date, month and quarter arithmetic, ISO weeks, Polish public holidays, the
// fixed text forms of files, SQL and printouts, Polish month and weekday names and the parsers of fixed
// date forms. A date of 0 stands for no date where a routine says so.
namespace Global {

// Part letters (any case): D day, G or H hour, I millisecond, M month, N minute, R or Y year, S second.
// 0 for any other letter.
int GetDatePart(QChar letter, TDateTime value);
// Replaces the part named by the letter; O sets the last day of the month and ignores the value; other
// letters change nothing. A result that is no valid date-time gives the last day of the resulting month
// without the time; a month or year out of range raises EConvertError.
TDateTime SetDatePart(int partValue, QChar letter, TDateTime value);
int DaysInMonthOf(TDateTime date);
bool LeapYear(int year);
int WeekOfYearISO(TDateTime date);
void PrevYearMonth(int& year, int& month);
void NextYearMonth(int& year, int& month);
void DecMonths(int count, int& year, int& month);
void IncMonths(int count, int& year, int& month);
// Cuts the day to the last day of the month; a day of 0 becomes 1.
void ClampDayToMonth(int year, int month, int& day);
TDateTime QuarterStart(TDateTime date);
TDateTime QuarterEnd(TDateTime date);
// The month moved by three times the count (which may be negative), the day cut to the month.
TDateTime IncQuarters(TDateTime date, int count);
// Milliseconds carry into seconds, seconds into minutes and minutes into hours, each from the argument as
// given; EConvertError when a part is still out of range.
TDateTime EncodeTimeNormalized(int hour, int minute, int second, int msec);
// Polish public holidays; Sundays too when asked.
bool IsDayOff(TDateTime date, bool sundays);

// The decimal integer with a "0" in front of a one-character result.
QString TwoDigits(int64_t value);
// 'mm-dd-yyyy' in apostrophes; "null" for 0 when the options contain "-n".
QString DateToSQL(TDateTime date, const QString& options);
QString DateTimeToSQL(TDateTime value);
QString DateToStrMDY(TDateTime date);
// yyyy-MM-dd; empty for 0 or less.
QString DateToStrISO(TDateTime date);
// The following give an empty text for exactly 0.
QString DateToStrDMY(TDateTime date);
QString DateToStrYMD(TDateTime date);
QString DateTimeToStrDMY(TDateTime value);
QString DateTimeToStrYMD(const QString& separator, TDateTime value);
// The year cut to its last `yearDigits` digits unless 4, month and day, then hour and minute when either is
// not 0, then seconds when asked and not 0, all joined by the separator (none for a null character).
QString DateTimeToStrSep(QChar separator, int yearDigits, bool withSeconds, TDateTime value);
// A time span as total hours and minutes, optionally seconds and, with them, milliseconds.
QString IloscCzasToStr(TDateTime span, bool withSeconds, bool withMilliseconds);
// Options (any case): "u" upper-cases the name, "p" its first letter, "3" keeps three characters.
QString MonthNameText(int month, const QString& options);
QString Miesiac(int month);
QString GetRomanMonthName(int month);
// 1 is Sunday, 7 Saturday.
QString DzienTygodnia(int day);
QString DzienTygodniaSkrot(int day);
QString SlowoDni(int count, bool withNumber);

bool IsDateText(const QString& text);
// The parsers raise EConvertError for parts that are not numbers and for dates that do not exist.
// "dd?mm?yyyy" with separators, "ddmmyyyy" without; 0 for another length.
TDateTime StrToDateDMY(const QString& text, bool withSeparators);
// "dd?mm?yyyy hh?nn?ss" or "ddmmyyyy hh?nn?ss", trimmed; unreadable parts count as 0; empty gives 0.
TDateTime StrToDateTimeDMY(const QString& text, bool withSeparators);
// Year of `yearDigits` digits first, then month and day of two digits; 0 for another length.
TDateTime StrToDateYMD(const QString& text, bool withSeparators, int yearDigits);
// The same for an 8-bit text in the ANSI code page.
TDateTime AnsiStrToDateYMD(const QByteArray& text, bool withSeparators, int yearDigits);
// As StrToDateYMD, with hour and minute when the text goes on ("yyyy-mm-dd hh:nn", "yyyymmddhhnn").
TDateTime StrToDateTimeYMD(const QString& text, bool withSeparators, int yearDigits);

} // namespace Global
