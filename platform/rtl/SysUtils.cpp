/*
 * Converts text to numbers, currency and dates and back, following the separators and formats held
 * in FormatSettings(). Reading a number takes two stages: ScanNumber splits the text into sign,
 * digits and exponent, then ScanFloat or TryStrToCurr builds the value from those parts. Writing
 * one expands the value into decimal digits, rounds those digits and lays them out, so no binary
 * arithmetic follows the expansion. Date formatting walks the format letter by letter and calls
 * itself for letters that stand for a whole format. The Try functions report malformed text by
 * returning false; the throwing ones wrap them and raise EConvertError.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Tabs, line ends and NUL count as blanks here, a no-break space (U+00A0) does not.
bool IsBlank(QChar c) { return c.unicode() <= 0x20; }

// Only the ASCII digits pass, because callers subtract '0' or narrow the character to char, which
// digits of other scripts would not survive.
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Gives -1 for a character that is no hexadecimal digit; TryStrToInt takes a negative result as
// malformed text.
int HexValue(QChar c)
{
    if (IsAsciiDigit(c))
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// A decimal number as written: sign, the digits of mantissa without its separator, how many of them stand
// before the separator, and the exponent.
struct TScannedNumber {
    // With "." as separator, "-12.50e3" is held as true, "1250", 2 and 3; the separator itself is
    // not stored, only its place through WholeDigits.
    bool Negative = false;
    std::string Digits;
    int WholeDigits = 0;
    int Exponent = 0;
};

// Takes the whole text or fails. Digits are appended and WholeDigits counted up, so out must be
// freshly constructed, and after a failure it may be partly filled.
bool ScanNumber(const QString& text, TScannedNumber& out)
{
    const QChar separator = FormatSettings().DecimalSeparator;
    const int n = int(text.size());
    int i = 0;
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        out.Negative = text[i] == u'-';
        ++i;
    }
    bool seenSeparator = false;
    for (; i < n; ++i) {
        if (IsAsciiDigit(text[i])) {
            out.Digits += char(text[i].unicode());
            if (!seenSeparator)
                ++out.WholeDigits;
        } else if (text[i] == separator && !seenSeparator) {
            seenSeparator = true;
        } else {
            break;
        }
    }
    // Either side of the separator may be empty, so "5" followed or preceded by a separator
    // passes, while a lone sign or separator does not.
    if (out.Digits.empty())
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'-' || text[i] == u'+')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        int exponentDigits = 0;
        int exponent = 0;
        // The cap keeps int from overflowing however many exponent digits follow: the largest
        // intermediate value is 100000 * 10 + 9.
        for (; i < n && IsAsciiDigit(text[i]); ++i, ++exponentDigits)
            exponent = std::min(exponent * 10 + (text[i].unicode() - '0'), 100000);
        // An "E" must be followed by a digit, so "1e" and "1e+" are malformed.
        if (exponentDigits == 0)
            return false;
        out.Exponent = negativeExponent ? -exponent : exponent;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    return i == n;
}

// Rewrites the number as a whole mantissa with an adjusted exponent, "12.50" becoming "1250e-2",
// so from_chars never meets the separator of the settings. T decides the precision of the
// conversion.
template <typename T> bool ScanFloat(const QString& text, T& value)
{
    TScannedNumber scanned;
    if (!ScanNumber(text, scanned))
        return false;
    std::string c = scanned.Negative ? "-" : "";
    c += scanned.Digits;
    c += 'e';
    c += std::to_string(scanned.Exponent - (int(scanned.Digits.size()) - scanned.WholeDigits));
    T result{};
    const auto [end, error] = std::from_chars(c.data(), c.data() + c.size(), result);
    // from_chars gives one error for both ends of the range, so whole digits plus exponent pick
    // the outcome: for a double, "1e-400" gives -399 and reads as zero, "1e400" gives 401 and is
    // refused.
    if (error == std::errc::result_out_of_range) {
        // Too small to be told from zero reads as zero; too large is no number.
        if (scanned.WholeDigits + scanned.Exponent > 0)
            return false;
        result = T{};
    } else if (error != std::errc() || end != c.data() + c.size()) {
        return false;
    }
    // Written only on success, so the caller's value survives a failed read.
    value = result;
    return true;
}

[[noreturn]] void InvalidFloat(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// The decimal digits of a value (no sign) with the count of digits before the decimal point: the value is
// 0.Digits times ten to the power of Point. Wide enough that the digits a format can show are exact.
struct TDecimalDigits {
    // 123.45 has digits starting "12345" and Point 3; 0.5 has Point 0; 0.05 has Point -1. Point
    // may therefore be negative or larger than the number of digits.
    QByteArray Digits;
    int Point = 0;

    // No digits at all also counts as zero, which is what rounding a small value away leaves
    // behind.
    bool IsZero() const { return !std::any_of(Digits.begin(), Digits.end(), [](char c) { return c != '0'; }); }
    // Positions outside the stored digits read as '0', which lets WholeText and FractionText pad
    // on both sides without checks of their own.
    char At(int index) const { return index >= 0 && index < Digits.size() ? Digits[index] : '0'; }

    // Keeps `count` digits, rounding away from zero when the first dropped digit is 5 or more.
    void Round(int count)
    {
        if (count >= Digits.size())
            return;
        // With count 0 the first digit alone decides: 0.75 rounded to no decimals drops the 7 and
        // carries into a new leading 1. A negative count means the first digit lies below the
        // place that could round up, so nothing remains.
        const bool up = count >= 0 && Digits[count] >= '5';
        Digits.truncate(std::max(count, 0));
        if (!up)
            return;
        int i = int(Digits.size()) - 1;
        // The carry runs left through the nines. 9.95 kept to two digits is "99" with Point 1;
        // both turn to '0', a '1' is put in front and Point becomes 2, giving "100", that is 10.
        while (i >= 0 && Digits[i] == '9')
            Digits[i--] = '0';
        if (i >= 0) {
            ++Digits[i];
        } else {
            Digits.prepend('1');
            ++Point;
        }
    }

    void DropTrailingZeros()
    {
        // Zero ends up with no digits, and GeneralText recognises it by that.
        while (!Digits.isEmpty() && Digits.endsWith('0'))
            Digits.chop(1);
    }
};

// The value must be finite: the text printed for an infinity or NaN has no 'e' to end the loop,
// which is why FloatToStrF deals with those first. The sign is dropped here and kept by the
// caller.
TDecimalDigits DecimalDigitsOf(long double value)
{
    char buffer[160];
    // One digit before the point and 119 after it make 120 digits; the buffer has room left for
    // the point, the exponent and the terminating NUL.
    std::snprintf(buffer, sizeof buffer, "%.*Le", 119, std::fabs(value));
    TDecimalDigits d;
    const char* p = buffer;
    // The C library writes the decimal point of the process locale; only the digits matter.
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.Digits += *p;
    }
    // The printed form has one digit before the point, whereas Point counts from 0.Digits, hence
    // the added 1: 123.45 prints as 1.2345…e+02 and gets Point 3.
    d.Point = std::atoi(p + 1) + 1;
    return d;
}

// A null thousandSeparator means no grouping. Values below 1 still show a single "0" before the
// decimals.
QString WholeText(const TDecimalDigits& d, QChar thousandSeparator)
{
    if (d.Point <= 0)
        return QStringLiteral("0");
    QString s;
    for (int i = 0; i < d.Point; ++i) {
        // d.Point - i is the number of whole digits still to come, so 1234567 gets a separator
        // before the 2 (6 left) and before the 5 (3 left).
        if (i > 0 && !thousandSeparator.isNull() && (d.Point - i) % 3 == 0)
            s += thousandSeparator;
        s += QLatin1Char(d.At(i));
    }
    return s;
}

// Decimal j sits at Point + j. For 0.05 with Point -1 the first index is -1 and reads as '0', the
// next is 0 and reads as '5', giving "05".
QString FractionText(const TDecimalDigits& d, int decimals)
{
    QString s;
    for (int j = 0; j < decimals; ++j)
        s += QLatin1Char(d.At(d.Point + j));
    return s;
}

// Takes its own copy of the digits because it rounds and trims them.
QString GeneralText(TDecimalDigits d, bool negative, int precision)
{
    const QChar separator = FormatSettings().DecimalSeparator;
    d.Round(precision);
    d.DropTrailingZeros();
    if (d.Digits.isEmpty())
        return QStringLiteral("0");
    QString s = negative ? QStringLiteral("-") : QString();
    // Tested after rounding, since a carry can raise Point. 0.00001 has Point -4 and is written
    // out, 0.000001 has Point -5 and becomes "1E-6"; 1234567 at precision 6 has Point 7 and
    // becomes 1.23457E6.
    if (d.Point > precision || d.Point < -4) {
        s += QLatin1Char(d.Digits[0]);
        if (d.Digits.size() > 1)
            s += separator + QString::fromLatin1(d.Digits.mid(1));
        return s + u'E' + QString::number(d.Point - 1);
    }
    // Trimmed zeros can leave fewer digits than Point: 1200 is "12" with Point 4, so there are no
    // decimals and WholeText restores the two zeros.
    const int decimals = std::max(int(d.Digits.size()) - d.Point, 0);
    s += WholeText(d, QChar());
    if (decimals > 0)
        s += separator + FractionText(d, decimals);
    return s;
}

// Year, month and day of a text in the order of the short date format.
enum class TDateOrder { DMY, MDY, YMD };

// The first d, m or y in the short date format settles the order: "dd.mm.yyyy" gives DMY. A format
// with none of them counts as YMD.
TDateOrder DateOrder()
{
    for (const QChar c : FormatSettings().ShortDateFormat) {
        const QChar u = c.toUpper();
        if (u == u'D')
            return TDateOrder::DMY;
        if (u == u'M')
            return TDateOrder::MDY;
        if (u == u'Y')
            return TDateOrder::YMD;
    }
    return TDateOrder::YMD;
}

// Stops after four digits, so value cannot overflow and a longer run leaves its fifth digit to
// fail as a separator. i moves forward even when no digit is found.
bool ScanDateNumber(const QString& text, int& i, int& value, int& digits)
{
    const int n = int(text.size());
    while (i < n && IsBlank(text[i]))
        ++i;
    value = 0;
    digits = 0;
    while (i < n && IsAsciiDigit(text[i]) && digits < 4) {
        value = value * 10 + (text[i].unicode() - '0');
        ++digits;
        ++i;
    }
    return digits > 0;
}

// Blanks are skipped even when no separator follows, so i may have moved on a false result.
bool ScanDateSeparator(const QString& text, int& i)
{
    const int n = int(text.size());
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i < n && text[i] == FormatSettings().DateSeparator) {
        ++i;
        return true;
    }
    return false;
}

// width is a minimum: a longer number is written in full.
QString Padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// letter must be upper case, because only the character of the format is converted.
int CountRun(const QString& format, int i, QChar letter)
{
    int count = 0;
    while (i + count < format.size() && format[i + count].toUpper() == letter)
        ++count;
    return count;
}

// A marker anywhere later in the format puts an hour on the 12-hour clock; one that stands before
// the hour does not.
bool HasAmPm(const QString& format, int from)
{
    const QString rest = format.mid(from);
    return rest.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
           rest.contains(QStringLiteral("a/p"), Qt::CaseInsensitive);
}

// Goes through format once, each branch appending its text and moving i past the letters it used.
// depth starts at 0 in FormatDateTime and grows by one for each format named inside another.
void AppendFormatted(QString& out, const QString& format, TDateTime value, int depth)
{
    // Formats of the settings may name each other; the runtime stopped such a loop the same way.
    if (depth > 2)
        return;
    const TFormatSettings& fs = FormatSettings();
    int year, month, day, hour, minute, second, msec;
    value.DecodeDate(year, month, day);
    value.DecodeTime(hour, minute, second, msec);
    const int weekDay = value.DayOfWeek() - 1;
    // Decides whether "m" or "mm" means minutes. An hour sets it and the next date or time letter
    // clears it, while separators, quoted text and am/pm leave it alone, so "hh:mm" shows minutes
    // but "hh:ss mm" ends with the month.
    bool afterHour = false;
    const int n = int(format.size());
    int i = 0;
    while (i < n) {
        const QChar c = format[i];
        const QChar u = c.toUpper();
        if (c == u'"' || c == u'\'') {
            // A quote that is never closed takes the rest of the format as literal text; i then
            // passes n and the loop ends.
            const int close = format.indexOf(c, i + 1);
            const int end = close < 0 ? n : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (u == u'A') {
            if (format.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
                // The word is cut out of the format itself, so its case is kept: at 14:00 "AM/PM"
                // gives "PM" and "am/pm" gives "pm".
                const QString word = hour < 12 ? format.mid(i, 2) : format.mid(i + 3, 2);
                out += word;
                i += 5;
            } else if (format.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
                out += hour < 12 ? format[i] : format[i + 2];
                i += 3;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        const int run = CountRun(format, i, u);
        if (u == u'D') {
            afterHour = false;
            if (run == 1 || run == 2)
                out += run == 1 ? QString::number(day) : Padded(day, 2);
            else if (run == 3)
                out += fs.ShortDayNames[size_t(weekDay)];
            else if (run == 4)
                out += fs.LongDayNames[size_t(weekDay)];
            else if (run == 5)
                AppendFormatted(out, fs.ShortDateFormat, value, depth + 1);
            else
                AppendFormatted(out, fs.LongDateFormat, value, depth + 1);
            // At most six letters are used at once; a seventh "d" starts a new field and prints
            // the day number.
            i += std::min(run, 6);
        } else if (u == u'M') {
            // Three or four letters are a month name even after an hour; a fifth starts a new
            // field.
            const int taken = std::min(run, 4);
            if (afterHour && taken <= 2)
                out += taken == 1 ? QString::number(minute) : Padded(minute, 2);
            else if (taken <= 2)
                out += taken == 1 ? QString::number(month) : Padded(month, 2);
            else if (taken == 3)
                out += fs.ShortMonthNames[size_t(month - 1)];
            else
                out += fs.LongMonthNames[size_t(month - 1)];
            afterHour = false;
            i += taken;
        } else if (u == u'Y') {
            afterHour = false;
            // One or two letters show the year within its century, 2005 as "05"; three or more
            // show four digits, and the whole run is used.
            out += run <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
            i += run;
        } else if (u == u'H') {
            const int taken = std::min(run, 2);
            int shown = hour;
            if (HasAmPm(format, i + taken)) {
                // Midnight and noon both show as 12, and 13 shows as 1.
                shown = hour % 12;
                if (shown == 0)
                    shown = 12;
            }
            out += taken == 1 ? QString::number(shown) : Padded(shown, 2);
            afterHour = true;
            i += taken;
        } else if (u == u'N') {
            const int taken = std::min(run, 2);
            out += taken == 1 ? QString::number(minute) : Padded(minute, 2);
            afterHour = false;
            i += taken;
        } else if (u == u'S') {
            const int taken = std::min(run, 2);
            out += taken == 1 ? QString::number(second) : Padded(second, 2);
            afterHour = false;
            i += taken;
        } else if (u == u'Z') {
            // Only a run of three pads: 7 milliseconds are "007" for "zzz" and "7" for "z". A run
            // of two counts as two single letters and prints "77".
            const int taken = run >= 3 ? 3 : 1;
            out += taken == 1 ? QString::number(msec) : Padded(msec, 3);
            afterHour = false;
            i += taken;
        } else if (u == u'T') {
            const int taken = std::min(run, 2);
            AppendFormatted(out, taken == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, value, depth + 1);
            afterHour = false;
            i += taken;
        } else if (u == u'C') {
            AppendFormatted(out, fs.ShortDateFormat, value, depth + 1);
            // At exactly midnight the time is left out and only the date appears.
            if (value.TimePart().Value() != 0.0) {
                out += u' ';
                AppendFormatted(out, fs.LongTimeFormat, value, depth + 1);
            }
            afterHour = false;
            ++i;
        } else if (c == u'/') {
            out += fs.DateSeparator;
            ++i;
        } else if (c == u':') {
            out += fs.TimeSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
}

} // namespace

QString Trim(const QString& text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    // Stopping at begin makes a text of blanks come out empty.
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Only spaces are skipped in front, not the control characters IsBlank accepts, and a blank at the
// end is malformed. value is left alone on failure.
bool TryStrToInt(const QString& text, int32_t& value)
{
    const int n = int(text.size());
    int i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Rejects empty text as well as a bare sign or prefix such as "-", "$" or "0x".
    if (i == n)
        return false;
    // Hexadecimal covers the 32 bits unsigned and wraps, as the runtime read "$FFFFFFFF" as -1.
    const int64_t limit = base == 16 ? int64_t(0xFFFFFFFF) : (negative ? int64_t(2147483648) : int64_t(2147483647));
    int64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = base == 16 ? HexValue(text[i]) : (IsAsciiDigit(text[i]) ? text[i].unicode() - '0' : -1);
        if (digit < 0)
            return false;
        // Checking the limit after every digit keeps magnitude far inside 64 bits, however long
        // the text is.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
    }
    // The sign is applied in 64 bits, so -2147483648 needs no special case. Hexadecimal then
    // wraps: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    const int64_t signedValue = negative ? -magnitude : magnitude;
    value = int32_t(uint32_t(uint64_t(signedValue) & 0xFFFFFFFFu));
    return true;
}

int32_t StrToInt(const QString& text)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// The default stands in for malformed text and for numbers out of range alike.
int32_t StrToIntDef(const QString& text, int32_t defaultValue)
{
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToFloat(const QString& text, double& value) { return ScanFloat(text, value); }

bool TryStrToFloat(const QString& text, long double& value) { return ScanFloat(text, value); }

double StrToFloat(const QString& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        InvalidFloat(text);
    return value;
}

// Stays with decimal digits up to Currency::TryFromDecimalText, so no binary fraction can disturb
// the amount.
bool TryStrToCurr(const QString& text, Currency& value)
{
    TScannedNumber scanned;
    if (!ScanNumber(text, scanned))
        return false;
    // Zero is settled first, whatever its exponent or sign, so the search for the first other
    // digit below always finds one.
    if (scanned.Digits.find_first_not_of('0') == std::string::npos) {
        value = Currency();
        return true;
    }
    // Leading zeros are no digits of the value: "000…01" is 1 however many of them there are.
    const size_t zeros = scanned.Digits.find_first_not_of('0');
    scanned.Digits.erase(0, zeros);
    // Where the decimal point falls once the exponent is applied; far beyond the range of currency either
    // way the answer is known without writing the digits out.
    const int64_t point = int64_t(scanned.WholeDigits) - int64_t(zeros) + scanned.Exponent;
    // "0012.5e1" has 4 whole digits, 2 leading zeros and exponent 1, so point is 3 and the digits
    // "125" mean 125. The two limits also bound the zeros that are padded in below.
    if (point > 40)
        return false;
    if (point < -10) {
        value = Currency();
        return true;
    }
    const int p = int(point);
    std::string decimal = scanned.Negative ? "-" : "";
    // The three cases place the point before, after or inside the digits: "5" with p = -2 gives
    // 0.005, "12" with p = 3 gives 120, "12" with p = 1 gives 1.2.
    if (p <= 0) {
        decimal += "0." + std::string(size_t(-p), '0') + scanned.Digits;
    } else if (p >= int(scanned.Digits.size())) {
        decimal += scanned.Digits + std::string(size_t(p - int(scanned.Digits.size())), '0');
    } else {
        decimal += scanned.Digits.substr(0, size_t(p)) + "." + scanned.Digits.substr(size_t(p));
    }
    return Currency::TryFromDecimalText(QString::fromLatin1(decimal), value);
}

Currency StrToCurr(const QString& text)
{
    Currency value;
    if (!TryStrToCurr(text, value))
        InvalidFloat(text);
    return value;
}

QString FloatToStrF(long double value, TFloatFormat format, int precision, int digits)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    // signbit is also true for negative zero, so the sign is shown only together with a check that
    // digits other than zero remain.
    const bool negative = std::signbit(value);
    TDecimalDigits d = DecimalDigitsOf(value);
    if (format == TFloatFormat::ffGeneral)
        return GeneralText(d, negative && !d.IsZero(), precision);
    const TDecimalDigits exact = d;
    // Rounds once, at whichever limit comes first. 123.456 with two decimals keeps 3 + 2 = 5
    // digits, "12346"; 0.004 with two decimals keeps -2 + 2 = 0 and shows as zero.
    d.Round(std::min(precision, d.Point + digits));
    // Rounding can add a whole digit: 999.9 at precision 3 without decimals becomes 1000, four
    // digits, and goes to the general form as "1E3". That form starts from the unrounded digits so
    // the value is not rounded twice.
    if (d.Point > precision)
        return GeneralText(exact, negative, precision);
    const QChar thousands = format == TFloatFormat::ffNumber ? FormatSettings().ThousandSeparator : QChar();
    // Asked after rounding, so -0.004 with two decimals shows no minus sign.
    QString s = negative && !d.IsZero() ? QStringLiteral("-") : QString();
    s += WholeText(d, thousands);
    if (digits > 0)
        s += FormatSettings().DecimalSeparator + FractionText(d, digits);
    return s;
}

QString FormatDateTime(const QString& format, TDateTime value)
{
    QString out;
    AppendFormatted(out, format, value, 0);
    return out;
}

QString DateToStr(TDateTime value) { return FormatDateTime(FormatSettings().ShortDateFormat, value); }

QString TimeToStr(TDateTime value) { return FormatDateTime(FormatSettings().LongTimeFormat, value); }

bool TryStrToDate(const QString& text, TDateTime& value)
{
    int i = 0;
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    if (!ScanDateNumber(text, i, n1, l1) || !ScanDateSeparator(text, i) || !ScanDateNumber(text, i, n2, l2))
        return false;
    // A separator after the second number calls for a third, so a date that ends in a separator is
    // malformed.
    const bool hasThird = ScanDateSeparator(text, i);
    if (hasThird && !ScanDateNumber(text, i, n3, l3))
        return false;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i != text.size())
        return false;
    int year, month, day, yearDigits;
    const TDateOrder order = DateOrder();
    // Without a year only day and month need an order, and both MDY and YMD put the month first.
    // yearDigits of 4 keeps the current year out of the century window.
    if (!hasThird) {
        year = QDate::currentDate().year();
        yearDigits = 4;
        month = order == TDateOrder::DMY ? n2 : n1;
        day = order == TDateOrder::DMY ? n1 : n2;
    } else if (order == TDateOrder::DMY) {
        day = n1;
        month = n2;
        year = n3;
        yearDigits = l3;
    } else if (order == TDateOrder::MDY) {
        month = n1;
        day = n2;
        year = n3;
        yearDigits = l3;
    } else {
        year = n1;
        yearDigits = l1;
        month = n2;
        day = n3;
    }
    // The digits typed count too: "0099" stays the year 99.
    if (year <= 99 && yearDigits <= 2) {
        const int window = FormatSettings().TwoDigitYearCenturyWindow;
        const int centuryBase = QDate::currentDate().year() - window;
        // If the current year less the window is 1974, the base century is 1900: 74 becomes 1974,
        // while 73 becomes 1973, lies before the base and moves to 2073. With a window of 0 the
        // current century is used unchanged.
        year += centuryBase / 100 * 100;
        if (window > 0 && year < centuryBase)
            year += 100;
    }
    // Month and day have not been checked against the calendar up to here; the result of
    // TryEncodeDate decides.
    return TDateTime::TryEncodeDate(year, month, day, value);
}

TDateTime StrToDate(const QString& text)
{
    TDateTime value;
    if (!TryStrToDate(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

// Before the epoch the time is subtracted because the fraction counts by its size: day -2 at 06:00
// is -2.25, not -1.75.
TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    return date.Value() >= 0 ? TDateTime(date.Value() + time.Value()) : TDateTime(date.Value() - time.Value());
}

// 2000 is a leap year, 1900 is not.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also keeps the index below within the table.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

TDateTime IncMonth(TDateTime value, int months)
{
    int year, month, day;
    value.DecodeDate(year, month, day);
    // Counting months from year 0 lets division carry the year: November 2023 plus 3 gives 24289,
    // which is year 2024 with remainder 1, February. Negative months work too as long as total
    // does not fall below zero, where division would round the wrong way.
    const int total = year * 12 + (month - 1) + months;
    year = total / 12;
    month = total % 12 + 1;
    day = std::min(day, DaysInAMonth(year, month));
    // The time is split off and joined again by ComposeDateTime, since adding it directly would be
    // wrong for dates before the epoch.
    return ComposeDateTime(TDateTime::EncodeDate(year, month, day), value.TimePart());
}

QString TempFolder()
{
    const QString temp = QDir::tempPath();
    // isDir is false for a missing path as well as for a plain file, so one test covers both.
    return temp.isEmpty() || !QFileInfo(temp).isDir() ? QStringLiteral("/tmp") : temp;
}
