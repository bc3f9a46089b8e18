/*
 * Rounds amounts and converts between text, floating-point values and currency. Floating-point
 * input is nudged by Corrected and then rounded through its decimal text, while currency input is
 * rounded by DivideHalfAway on its integer count of ten-thousandths. Both paths send ties away
 * from zero; only CurrencyOf sends them to even. The text routines depend on the shared format
 * settings, so their results change with the separators in force.
 */
#include "foundation/toolbox/GlobalNumbers.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Global {

namespace {

// Nearest ten-thousandth, ties to even (the default rounding mode), as the runtime stored an extended
// value into a currency variable.
Currency CurrencyOf(long double value)
{
    // Ties go to the even count: 0.03125 gives 312.5 and becomes 312, while 0.09375 gives 937.5
    // and becomes 938.
    const long double scaled = std::nearbyint(value * 10000.0L);
    // The test must precede the cast, since converting an out-of-range or non-finite value to an
    // integer is undefined. The upper bound is 2^63, one more than int64_t holds, hence >= there
    // and < for the lower bound.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0L || scaled < -9223372036854775808.0L)
        throw EOverflow(QStringLiteral("Currency value out of range: %1").arg(double(value)));
    return Currency::FromRaw(static_cast<int64_t>(scaled));
}

// A value computed in binary floating point sits a hair off the decimal it stands for (2.675 is
// 2.67499999999999982...), which would round the wrong way. Written to 15 significant digits it shows the
// intended decimal; when that ends in 0 or 5 one unit of the last kept digit is added away from zero, so
// that a tie rounds up in magnitude. The unit must lie below the decimals the caller keeps: from eleven
// whole digits on it would otherwise change the amount itself (10000000000 would become 10000000000.0001).
long double Corrected(long double value, int keptDecimals)
{
    const QChar separator = FormatSettings().DecimalSeparator;
    QString text = FloatToStrF(value, TFloatFormat::ffFixed, 15, 15);
    // Keeps 15 digits plus the separator, and one more place for a minus sign. 2.675 becomes
    // "2.67500000000000".
    text.truncate(text.startsWith(u'-') ? 17 : 16);
    const QChar last = text.back();
    if (last != u'0' && last != u'5')
        return value;
    QString correction;
    // Builds the unit in the same layout, with zeros for all digits but the last, which becomes 1.
    // For 2.675 that is "0.00000000000001", and the sum then rounds to 2.68. Copying the minus
    // sign makes the unit negative for negative values, so it always moves away from zero.
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        correction += (text[i] == separator || text[i] == u'-') ? text[i] : QChar(u'0');
    correction += u'1';
    const qsizetype separatorAt = correction.indexOf(separator);
    const qsizetype unitDecimals = separatorAt < 0 ? 0 : correction.size() - 1 - separatorAt;
    long double unit = 0;
    if (unitDecimals <= keptDecimals || !TryStrToFloat(correction, unit))
        return value;
    return value + unit;
}

// The ten-thousandths in one unit of the last kept decimal, for 0-4 decimals.
constexpr int64_t UnitOfDecimals[] = {10000, 1000, 100, 10, 1};

// numerator / denominator rounded half away from zero.
__int128 DivideHalfAway(__int128 numerator, __int128 denominator)
{
    // With a positive denominator the remainder carries the sign of the result, so the two tests
    // below cover both directions: 25 / 10 leaves 5 and gives 3, -25 / 10 leaves -5 and gives -3.
    // The denominator must not be zero.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 quotient = numerator / denominator;
    const __int128 rest = numerator % denominator;
    if (2 * rest >= denominator)
        ++quotient;
    else if (2 * rest <= -denominator)
        --quotient;
    return quotient;
}

} // namespace

QString CurrToStrRounded(Currency value, uint8_t decimals, const QString& options)
{
    const int shown = std::min(int(decimals), 18);
    // Currency holds four decimals, so rounding stops there and further places are filled with
    // zeros; it also keeps the table index in range.
    const int kept = std::min(shown, 4);
    const int64_t unit = UnitOfDecimals[kept];
    // For 1234.565 with 2 decimals the count 12345650 over 100 gives 123457, later split by
    // perWhole 100 into 1234 and 57.
    const __int128 units = DivideHalfAway(value.Raw(), unit);
    const unsigned __int128 magnitude = units < 0 ? -units : units;
    const int64_t perWhole = Currency::Scale / unit;
    const QString digits = QString::number(quint64(magnitude / perWhole));
    const QChar thousands = options.contains(QStringLiteral("-s")) ? QChar() : FormatSettings().ThousandSeparator;
    // The sign comes from the rounded count, so -0.004 with 2 decimals shows no minus.
    QString text = units < 0 ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && !thousands.isNull() && (digits.size() - i) % 3 == 0)
            text += thousands;
        text += digits[i];
    }
    // Padding on the left keeps leading zeros of the fraction: 5 hundredths appear as "05".
    if (shown > 0)
        text += FormatSettings().DecimalSeparator +
                QString::number(quint64(magnitude % perWhole)).rightJustified(kept, u'0') + QString(shown - kept, u'0');
    return text;
}

QString FloatToStrRounded(long double value, uint8_t decimals, const QString& options)
{
    const int shown = std::min(int(decimals), 18);
    const TFloatFormat format = options.contains(QStringLiteral("-s")) ? TFloatFormat::ffFixed : TFloatFormat::ffNumber;
    return FloatToStrF(Corrected(value, shown), format, 18, shown);
}

Currency ZAOK(long double value, uint8_t decimals)
{
    // Currency keeps at most four decimals, so the correction has to stay below the fourth even
    // when more are requested.
    const long double corrected = Corrected(value, std::min(int(decimals), 4));
    return StrToCurr(FloatToStrF(corrected, TFloatFormat::ffFixed, 18, decimals));
}

Currency ZaokCurr(Currency value, uint8_t decimals)
{
    // Also keeps the index below within the table.
    if (decimals >= 4)
        return value;
    const int64_t unit = UnitOfDecimals[decimals];
    const __int128 raw = DivideHalfAway(value.Raw(), unit) * unit;
    // Rounding up near the limit can pass the 64-bit range, which the 128-bit product still holds.
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        throw EOverflow(QStringLiteral("Currency value out of range: %1").arg(value.ToDecimalText()));
    return Currency::FromRaw(int64_t(raw));
}

Currency ZaokGora(long double value, uint8_t decimals)
{
    // An unsigned count of 251 to 255 reads as -5 to -1 once signed.
    const int8_t signedDecimals = static_cast<int8_t>(decimals);
    if (signedDecimals >= -5 && signedDecimals <= -1)
        return CurrencyOf(value);
    Currency rounded = ZAOK(value, decimals);
    const Currency fine = ZAOK(value, 4);
    const int sign = value >= 0 ? 1 : -1;
    // Adds a unit only when ordinary rounding moved toward zero. 2.341 with 2 decimals first gives
    // 2.34, which is below 2.3410, so it becomes 2.35; 2.346 is already 2.35. The comparison uses
    // four decimals, so 2.34001 counts as 2.34 and stays.
    if (decimals <= 4 && (rounded.Raw() - fine.Raw()) * sign < 0) {
        static constexpr int64_t units[] = {10000, 1000, 100, 10, 1};
        rounded += Currency::FromRaw(units[decimals] * sign);
    }
    return rounded;
}

Currency ZaokDol(long double value, uint8_t decimals)
{
    if (decimals > 4)
        return CurrencyOf(value);
    const long double scale = std::pow(10.0L, int(decimals));
    // -2.349 with 2 decimals becomes -234.9, then -234, then -2.34. The quotient may not be exact
    // in binary; CurrencyOf settles it on the nearest ten-thousandth.
    return CurrencyOf(std::trunc(value * scale) / scale);
}

Currency DivideRounded(long double dividend, long double divisor, uint8_t decimals)
{
    if (divisor == 0)
        return Currency();
    return ZAOK(dividend / divisor, decimals);
}

Currency MulDivRounded(Currency p1, Currency p2, Currency p3, uint8_t decimals)
{
    if (p3.Raw() == 0)
        return Currency();
    // In counts of ten-thousandths, p1 × p2 / p3 in units of the last kept decimal is
    // raw1 × raw2 / (raw3 × ten-thousandths a unit); product and divisor both fit 128 bits.
    const int64_t unit = UnitOfDecimals[std::min(int(decimals), 4)];
    // 1 × 1 / 8 with 2 decimals is 10^8 / (80000 × 100) = 12.5, rounded to 13 and scaled back to
    // 1300, which is 0.13.
    const __int128 raw = DivideHalfAway(__int128(p1.Raw()) * p2.Raw(), __int128(p3.Raw()) * unit) * unit;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        throw EOverflow(QStringLiteral("Currency value out of range: %1 * %2 / %3")
                            .arg(p1.ToDecimalText(), p2.ToDecimalText(), p3.ToDecimalText()));
    return Currency::FromRaw(int64_t(raw));
}

Currency MulDivRounded2(Currency p1, Currency p2, Currency p3, uint8_t decimals)
{
    // The second amount becomes the divisor, so it is the one whose zero gives 0.
    return MulDivRounded(p1, p3, p2, decimals);
}

Currency MulDivRounded4(Currency p1, Currency p2, Currency p3) { return MulDivRounded(p2, p3, p1, 4); }

Currency AbsCurr(Currency value) { return Abs(value); }

int32_t StrToInt0(const QString& text)
{
    if (Trim(text).isEmpty())
        return 0;
    return StrToIntDef(text, 0);
}

int32_t StrToIntNoThousands(const QString& text)
{
    QString plain = text;
    plain.remove(FormatSettings().ThousandSeparator);
    return StrToIntDef(plain, 0);
}

Currency StrToCurrNoThousands(const QString& text)
{
    QString plain = text;
    // Only the thousand separator is dropped; the decimal separator must still match the settings,
    // unlike in StrStToCurr.
    plain.remove(FormatSettings().ThousandSeparator);
    Currency value;
    return TryStrToCurr(plain, value) ? value : Currency();
}

Currency StrStToCurr(const QString& text)
{
    const QChar thousands = FormatSettings().ThousandSeparator;
    Currency value;
    // A "." or "," used for thousands could also be meant as a decimal separator, so grouping is
    // switched off and both are tried as the decimal one. "1.234" is then read as 1.234, not 1234.
    if (thousands == u'.' || thousands == u',') {
        // Must exist before the settings change, and its scope covers both attempts.
        const TFormatSettingsGuard guard;
        FormatSettings().ThousandSeparator = QChar();
        FormatSettings().DecimalSeparator = u'.';
        if (TryStrToCurr(text, value))
            return value;
        FormatSettings().DecimalSeparator = u',';
        return TryStrToCurr(text, value) ? value : Currency();
    }
    const QChar decimal = FormatSettings().DecimalSeparator;
    QString t = Trim(text);
    t.remove(thousands);
    if (decimal != u'.') {
        const qsizetype at = t.indexOf(u'.');
        if (at >= 0)
            t[at] = decimal;
    }
    if (decimal != u',') {
        const qsizetype at = t.indexOf(u',');
        if (at >= 0)
            t[at] = decimal;
    }
    // A minus counts only at the start. After it just digits and the first decimal separator
    // survive, so with "," as decimal and a space for thousands "1 234.50 zł" becomes "1234,50".
    QString kept = t.startsWith(u'-') ? QStringLiteral("-") : QString();
    bool separatorKept = false;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            kept += c;
        } else if (c == decimal && !separatorKept) {
            kept += c;
            separatorKept = true;
        }
    }
    return TryStrToCurr(kept, value) ? value : Currency();
}

Currency StrStToCurrNoSpaces(const QString& text)
{
    QString plain = text;
    // Matters when the thousand separator is "." or ",", because that branch of StrStToCurr does
    // not remove spaces between digits.
    plain.remove(u' ');
    return StrStToCurr(plain);
}

QString CurrToStrDot4(Currency value) { return value.ToFixedText(4); }

bool IsDigitsOnly(const QString& text)
{
    // Accepts only ASCII digits; signs, separators, blanks and digits of other scripts fail.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace Global
