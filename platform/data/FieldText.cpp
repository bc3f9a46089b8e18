/*
 * Converts field values to text and back by way of decimal digit strings, so scaled integers keep
 * their exact digits. With a pattern given, both formatters turn their number into a TDecimal;
 * Format then picks a section of the pattern, and ApplySection rounds the digits and sets them
 * among the literal text. In the other direction, TryStrToScaled collects digits, rounds them with
 * the same RoundTo and only then builds the integer. The number and time parsers read their
 * separators from FormatSettings() on each call.
 */
#include "platform/data/FieldText.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace {

// A decimal number as digit strings.
struct TDecimal {
    bool Negative = false;
    QString Int;    // without leading zeros; empty for zero
    QString Frac;   // as many digits as known

    // Looks at the digits only and ignores Negative, so -0.00 counts as zero.
    bool IsZero() const
    {
        for (QChar c : Int + Frac)
            if (c != u'0')
                return false;
        return true;
    }
};

TDecimal FromScaled(int64_t value, int scale)
{
    TDecimal d;
    d.Negative = value < 0;
    // Digits of the magnitude without overflowing on the most negative value.
    QString digits = QString::number(value).remove(u'-');
    if (scale > 0) {
        // Pads until one digit is left for the whole part: 5 with scale 2 becomes 005, so Int is
        // 0, stripped below, and Frac is 05.
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, u'0') + digits;
        d.Int = digits.left(digits.size() - scale);
        d.Frac = digits.right(scale);
    } else {
        d.Int = digits;
    }
    while (d.Int.startsWith(u'0'))
        d.Int.remove(0, 1);
    return d;
}

// Shifts the point of the exponent form: 1234.5 prints as 1.23450000000000e+03, so the first four
// of the fifteen digits become Int and the rest Frac.
TDecimal FromDouble(double value)
{
    TDecimal d;
    d.Negative = value < 0;
    // 15 significant digits, as the runtime formats doubles.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString mantissa = e.left(ePos).remove(u'.');
    const int exponent = e.mid(ePos + 1).toInt();
    if (exponent >= 0) {
        // Large values have more places than digits: 1e20 needs 21 and gets six zeros appended.
        if (mantissa.size() <= exponent + 1)
            mantissa += QString(exponent + 1 - mantissa.size(), u'0');
        d.Int = mantissa.left(exponent + 1);
        d.Frac = mantissa.mid(exponent + 1);
    } else {
        // 0.05 has exponent -2, so one zero goes before the digits and Frac starts with 05.
        d.Frac = QString(-exponent - 1, u'0') + mantissa;
    }
    while (d.Int.startsWith(u'0'))
        d.Int.remove(0, 1);
    return d;
}

// Looks only at the first dropped digit; as the sign is kept apart, halves round away from zero. A
// fraction that is already short enough is not padded, so callers add zeros themselves.
void RoundTo(TDecimal& d, int decimals)
{
    if (d.Frac.size() <= decimals)
        return;
    const bool up = d.Frac.at(decimals) >= u'5';
    d.Frac.truncate(decimals);
    if (!up)
        return;
    // The carry runs over both parts as one string: 9.995 to two decimals starts as 999, becomes
    // 000, gains a leading 1 and splits into 10 and 00.
    QString all = d.Int + d.Frac;
    qsizetype i = all.size() - 1;
    for (; i >= 0; --i) {
        if (all[i] == u'9') {
            all[i] = u'0';
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        all.prepend(u'1');
    d.Int = all.left(all.size() - decimals);
    d.Frac = all.right(decimals);
}

// A semicolon inside quotes does not split. The quotes stay in the section because ApplySection
// has to see them again. The result has at least one entry, even for an empty format.
QStringList SplitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

QString Group(const QString& digits)
{
    QString result;
    const QChar sep = FormatSettings().ThousandSeparator;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts from the right: in 1234567 separators come before the 2 and the 5, where six and
        // three digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += sep;
        result += digits[i];
    }
    return result;
}

// The first pass reads the digit places, then the number is built, and the second pass copies the
// literals around it. With #,##0.00, the value 1234.5 needs one whole digit and two decimals and
// gives 1,234.50.
QString ApplySection(const QString& section, TDecimal d, bool withSign)
{
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool thousands = false;
    bool point = false;
    bool anyDigit = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            anyDigit = true;
            if (point) {
                ++maxFrac;
                // The last 0 after the point fixes how many decimals must appear, so #.#0 demands
                // two.
                if (c == u'0')
                    minFrac = maxFrac;
            } else if (c == u'0') {
                ++minInt;
            }
        } else if (c == u'.' && !point) {
            point = true;
        } else if (c == u',' && !point) {
            thousands = true;
        }
    }

    QString number;
    if (anyDigit) {
        RoundTo(d, maxFrac);
        QString frac = d.Frac;
        while (frac.size() > minFrac && frac.endsWith(u'0'))
            frac.chop(1);
        while (frac.size() < minFrac)
            frac += u'0';
        QString whole = d.Int;
        while (whole.startsWith(u'0'))
            whole.remove(0, 1);
        // Padding comes before grouping, so 12 in 0,000 reads 0,012. Without a 0 place the whole
        // part may stay empty: 0.5 in #.## gives .5.
        if (whole.size() < minInt)
            whole = QString(minInt - whole.size(), u'0') + whole;
        if (thousands)
            whole = Group(whole);
        number = whole;
        if (!frac.isEmpty())
            number += FormatSettings().DecimalSeparator + frac;
        // Tested after rounding, so no minus stands before mere zeros.
        if (withSign && !d.IsZero())
            number.prepend(u'-');
    }

    // Literal text in place; the number where the first digit place stands.
    QString result;
    bool placed = false;
    quote = QChar();
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                result += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            // The complete number goes in at the first place character and the remaining ones are
            // swallowed. In a section without digit places, points and commas are plain text.
            if (!placed && anyDigit) {
                result += number;
                placed = true;
            } else if (!anyDigit) {
                result += c;
            }
        } else {
            result += c;
        }
    }
    // A section of pure text still has to show that the value is negative.
    if (!anyDigit && withSign)
        result.prepend(u'-');
    return result;
}

QString Format(const QString& format, const TDecimal& value)
{
    const QStringList sections = SplitSections(format);
    // Which section applies depends on the value rounded as the first section shows it.
    TDecimal rounded = value;
    int firstDecimals = 0;
    {
        const QString& first = sections.first();
        const qsizetype dot = first.indexOf(u'.');
        if (dot >= 0)
            for (qsizetype i = dot + 1; i < first.size(); ++i)
                if (first[i] == u'0' || first[i] == u'#')
                    ++firstDecimals;
        RoundTo(rounded, firstDecimals);
    }
    // The chosen section gets the unrounded value, because its number of decimals may differ from
    // that of the first.
    if (rounded.IsZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return ApplySection(sections[2], value, false);
    // -5.5 in 0.00;(0.00) gives (5.50), but -0.001 rounds to zero and takes the first section
    // without a sign.
    if (value.Negative && !rounded.IsZero()) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return ApplySection(sections[1], value, false);
        return ApplySection(sections[0], value, true);
    }
    return ApplySection(sections[0], value, false);
}

}

namespace FieldText {

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0);
    return Format(format, FromDouble(value));
}

QString FormatScaled(const QString& format, int64_t value, int scale)
{
    if (format.isEmpty())
        return ScaledToStr(value, scale);
    return Format(format, FromScaled(value, scale));
}

QString CurrToStr(Currency value)
{
    // Raw() is read as ten-thousandths: 125000 gives 12.5.
    return ScaledToStr(value.Raw(), 4);
}

QString ScaledToStr(int64_t value, int scale)
{
    TDecimal d = FromScaled(value, scale);
    while (d.Frac.endsWith(u'0'))
        d.Frac.chop(1);
    QString result = d.Int.isEmpty() ? QStringLiteral("0") : d.Int;
    if (!d.Frac.isEmpty())
        result += FormatSettings().DecimalSeparator + d.Frac;
    if (d.Negative && !d.IsZero())
        result.prepend(u'-');
    return result;
}

bool TryStrToScaled(const QString& text, int scale, int64_t& value)
{
    const QString t = Trim(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    QString whole;
    QString frac;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit alone would also let digits of other scripts through.
        if (c.isDigit() && c.unicode() < 128)
            (point ? frac : whole) += c;
        else if (c == FormatSettings().DecimalSeparator && !point)
            point = true;
        else
            return false;
    }
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    TDecimal d;
    d.Negative = negative;
    d.Int = whole;
    d.Frac = frac;
    // 12.345 with scale 2 rounds to 12 and 35, which join to 1235; a short fraction is filled up,
    // so 12.3 gives 1230.
    RoundTo(d, scale);
    while (d.Frac.size() < scale)
        d.Frac += u'0';
    QString digits = d.Int + d.Frac;
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // .4 with scale 0 rounds to no digits at all and counts as 0.
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok);
    // A negative number reaches one further than a positive one: -2^63.
    if (!ok || magnitude > qulonglong(INT64_MAX) + (negative ? 1 : 0))
        return false;
    // The unsigned subtraction reaches -2^63, whose magnitude does not fit a positive int64_t.
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

bool TryStrToTime(const QString& text, TDateTime& value)
{
    QString t = Trim(text);
    int addHours = 0;
    bool twelveHour = false;
    if (t.endsWith(QStringLiteral("am"), Qt::CaseInsensitive) || t.endsWith(QStringLiteral("pm"), Qt::CaseInsensitive)) {
        twelveHour = true;
        addHours = t.endsWith(QStringLiteral("pm"), Qt::CaseInsensitive) ? 12 : 0;
        t = Trim(t.left(t.size() - 2));
    }
    const QStringList parts = t.split(FormatSettings().TimeSeparator);
    if (parts.isEmpty() || parts.size() > 3)
        return false;
    // Parts left out stay zero, so a lone number is taken as the hour.
    int numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (i == 2 && part.contains(u'.')) {
            bool ok = false;
            numbers[3] = part.mid(part.indexOf(u'.') + 1).toInt(&ok);
            if (!ok)
                return false;
            part = part.left(part.indexOf(u'.'));
        }
        bool ok = false;
        numbers[i] = part.toInt(&ok);
        if (!ok || part.isEmpty())
            return false;
    }
    if (twelveHour) {
        if (numbers[0] < 1 || numbers[0] > 12)
            return false;
        // Twelve wraps to zero before the offset is added: 12 am becomes hour 0, 12 pm hour 12 and
        // 1 pm hour 13.
        numbers[0] = numbers[0] % 12 + addHours;
    }
    return TDateTime::TryEncodeTime(numbers[0], numbers[1], numbers[2], numbers[3], value);
}

bool TryStrToDateTime(const QString& text, TDateTime& value)
{
    const QString t = Trim(text);
    const qsizetype blank = t.indexOf(u' ');
    if (blank < 0) {
        if (TryStrToDate(t, value))
            return true;
        return TryStrToTime(t, value);
    }
    TDateTime date;
    TDateTime time;
    if (!TryStrToDate(t.left(blank), date) || !TryStrToTime(t.mid(blank + 1), time))
        return false;
    // The time part of a TDateTime counts away from zero: day -2 at 06:00 is -2.25, not -1.75.
    value = date.Value() < 0 ? TDateTime(date.Value() - time.Value()) : TDateTime(date.Value() + time.Value());
    return true;
}

}
