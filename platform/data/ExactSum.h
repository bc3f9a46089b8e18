#pragma once

#include "platform/rtl/Currency.h"

#include <QVariant>

#include <optional>

// A whole number of any width that fits in 64 signed bits.
bool VarIsWhole(const QVariant& v);

// A running sum: amounts and whole numbers add exactly (a whole number joined by an amount becomes an amount),
// a total beyond their range raising EOverflow; once another number takes part, the sum goes on as a double.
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

private:
    enum class TKind { None, Whole, Amount, Float };
    TKind FKind = TKind::None;
    // Whole: the number; Amount: ten-thousandths.
    qint64 FExact = 0;
    double FFloat = 0;
};
