#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// Money: a signed 64-bit count of ten-thousandths, with exact arithmetic.
// Conversions from floating point round to the nearest ten-thousandth, ties to even, and raise
// EOverflow outside the range.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int value) : FRaw(int64_t(value) * Scale) {}
    constexpr explicit Currency(int64_t value) : FRaw(value * Scale) {}

    static constexpr Currency FromRaw(int64_t raw)
    {
        Currency c;
        c.FRaw = raw;
        return c;
    }
    // Ten-thousandths of a total kept wider than the range (so that only the total is judged); none beyond it.
    static constexpr std::optional<Currency> FromWide(__int128 raw)
    {
        if (raw < INT64_MIN || raw > INT64_MAX)
            return std::nullopt;
        return FromRaw(int64_t(raw));
    }
    static Currency FromDouble(double value);
    // Exact decimal text with "." as the separator ("-12.3456"); raises EConvertError when malformed
    // and EOverflow when out of range. More than four decimals round half to even.
    static Currency FromDecimalText(const QString& text);
    static bool TryFromDecimalText(const QString& text, Currency& out);

    constexpr int64_t Raw() const { return FRaw; }
    double ToDouble() const { return double(FRaw) / double(Scale); }
    // Whole part, truncated toward zero.
    constexpr int64_t Trunc() const { return FRaw / Scale; }
    // Decimal text with "." and no trailing zeros beyond the needed decimals ("12.5", "-3", "0.0001").
    QString ToDecimalText() const;
    // Decimal text with exactly the given count of decimals (0-4), "." as separator.
    QString ToFixedText(int decimals) const;

    constexpr Currency operator-() const { return FromRaw(-FRaw); }
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator/=(Currency o) { return *this = *this / o; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

private:
    int64_t FRaw = 0;
};

Currency Abs(Currency c);
