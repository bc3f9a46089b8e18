#pragma once

#include "platform/rtl/Currency.h"

#include <QVariant>

#include <optional>

// A whole number of any width that fits in 64 signed bits.
bool VarIsWhole(const QVariant& v);

// A running sum: amounts and whole numbers add exactly (a whole number joined by an amount becomes an amount),
// wider than their range, so that only the total is judged: reading a total beyond their range raises
// EOverflow whatever the order of the values. Once another number takes part, the sum goes on as a double.
class TExactSum {
public:
    // Adds an amount or a whole number; false, and nothing added, for any other value.
    bool AddExact(const QVariant& value);
    void AddFloat(double value);
    // Whole numbers as qlonglong, amounts as Currency, any other sum (and none) as double.
    QVariant Value() const;
    // The total while it is an amount.
    std::optional<Currency> Amount() const;
    double AsDouble() const;
    // The mean over the count: of amounts rounded half away from zero to their four decimals, else a double.
    QVariant Mean(qlonglong count) const;

private:
    enum class TKind { None, Whole, Amount, Float };
    // The exact total as 64 bits; EOverflow beyond them.
    qint64 Exact() const;
    double ExactAsDouble() const;

    TKind FKind = TKind::None;
    // Whole: the number; Amount: ten-thousandths.
    __int128 FExact = 0;
    double FFloat = 0;
};
