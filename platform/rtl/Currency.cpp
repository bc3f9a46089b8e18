/*
 * Does money arithmetic and text conversion on a 64-bit count of ten-thousandths. The operators
 * compute in 128 bits, multiplication and division return to scale through DivRoundEven, and
 * Checked raises EOverflow when the result does not fit 64 bits.
 */
#include "platform/rtl/Currency.h"

#include "platform/rtl/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void Overflow() { throw EOverflow(QStringLiteral("Currency value out of range")); }

int64_t Checked(__int128 v)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        Overflow();
    return int64_t(v);
}

// Quotient of n / d rounded to nearest, ties to even.
__int128 DivRoundEven(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    const __int128 twice = 2 * r;
    // The direction comes from n because q may be 0. With d = 100, 12350 is a tie on odd 123 and
    // gives 124, while 12250 stays at 122.
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (n < 0) ? -1 : 1;
    return q;
}

} // namespace

Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value))
        Overflow();
    const double scaled = value * double(Scale);
    // The upper literal becomes 2^63 as a double, one past the largest value, hence >=; the lower
    // bound is exact and allowed.
    if (scaled >= 9223372036854775807.0 || scaled < -9223372036854775808.0)
        Overflow();
    return FromRaw(int64_t(std::nearbyint(scaled)));
}

bool Currency::TryFromDecimalText(const QString& text, Currency& out)
{
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        whole = whole * 10 + (text[i].unicode() - '0');
        // Stopping here keeps a long run of digits from overflowing even the 128-bit accumulator.
        if (whole > __int128(std::numeric_limits<int64_t>::max()))
            return false;
        ++i;
        ++digits;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    bool stickyAfter = false;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            const int d = text[i].unicode() - '0';
            // Four decimals are kept, the fifth decides the rounding and later nonzero digits only
            // break a tie: "1.00005" gives 10000, "1.000051" gives 10001.
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                stickyAfter = true;
            }
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point suffice, so "5." and ".5" pass, while "-", "." and
    // trailing characters fail.
    if (digits == 0 || i != n)
        return false;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    __int128 raw = whole * Scale + frac;
    if (roundDigit > 5 || (roundDigit == 5 && (stickyAfter || raw % 2 != 0)))
        ++raw;
    if (negative)
        raw = -raw;
    // Checked after the sign is applied, since the negative range reaches one unit further.
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        return false;
    out = FromRaw(int64_t(raw));
    return true;
}

Currency Currency::FromDecimalText(const QString& text)
{
    Currency c;
    if (!TryFromDecimalText(text, c))
        throw EConvertError(QStringLiteral("'%1' is not a valid currency value").arg(text));
    return c;
}

QString Currency::ToFixedText(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    static constexpr int64_t pow10[] = {1, 10, 100, 1000, 10000};
    const int64_t unit = pow10[4 - decimals];
    const __int128 rounded = DivRoundEven(FRaw, unit);
    // The sign is taken after rounding, so -0.004 with two decimals gives "0.00" without a minus.
    const bool negative = rounded < 0;
    const unsigned __int128 mag = negative ? -rounded : rounded;
    const unsigned __int128 div = pow10[decimals];
    QString s = QString::number(quint64(mag / div));
    if (decimals > 0)
        s += u'.' + QString::number(quint64(mag % div)).rightJustified(decimals, u'0');
    return negative ? u'-' + s : s;
}

QString Currency::ToDecimalText() const
{
    // Four decimals guarantee a point, which stops the trimming before zeros of the whole part:
    // "100.0000" becomes "100".
    QString s = ToFixedText(4);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

Currency Currency::operator+(Currency o) const { return FromRaw(Checked(__int128(FRaw) + o.FRaw)); }

Currency Currency::operator-(Currency o) const { return FromRaw(Checked(__int128(FRaw) - o.FRaw)); }

Currency Currency::operator*(Currency o) const
{
    // The raw product carries the scale twice: 1.5 * 2.5 is 15000 * 25000 / 10000 = 37500, or
    // 3.75.
    return FromRaw(Checked(DivRoundEven(__int128(FRaw) * o.FRaw, Scale)));
}

Currency Currency::operator/(Currency o) const
{
    if (o.FRaw == 0)
        throw EZeroDivide(QStringLiteral("Division by zero"));
    // Scaling the dividend first keeps the decimals: 1 / 3 gives raw 3333.
    return FromRaw(Checked(DivRoundEven(__int128(FRaw) * Scale, o.FRaw)));
}

Currency Abs(Currency c) { return c.Raw() < 0 ? -c : c; }
