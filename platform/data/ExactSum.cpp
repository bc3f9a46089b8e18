/*
 * Totals numbers in a 128-bit integer while they are whole or amounts, and in a double from the
 * first AddFloat on. The kind only moves forward, from None through Whole and Amount to Float, so
 * a caller tries AddExact first and hands a refused number to AddFloat.
 */
#include "platform/data/ExactSum.h"

#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <limits>

namespace {

QString BeyondMessage(bool amount)
{
    return amount ? QStringLiteral("Suma przekracza zakres kwot")
                  : QStringLiteral("Suma przekracza zakres liczb całkowitych");
}

} // namespace

bool VarIsWhole(const QVariant& v)
{
    if (!VarIsInteger(v))
        return false;
    // Only the 64-bit unsigned types can exceed the signed maximum; narrower integers pass without
    // the comparison.
    const auto id = v.typeId();
    return (id != QMetaType::ULong && id != QMetaType::ULongLong)
           || v.toULongLong() <= qulonglong(std::numeric_limits<qlonglong>::max());
}

bool TExactSum::AddExact(const QVariant& value)
{
    const bool amount = value.metaType() == QMetaType::fromType<Currency>();
    if (FKind == TKind::Float || (!amount && !VarIsWhole(value)))
        return false;
    const bool toAmount = amount || FKind == TKind::Amount;
    __int128 step = amount ? value.value<Currency>().Raw() : VarIntegerToInt64(value);
    // The running total changes unit once, before the new value is added: 5 becomes 50000, and
    // adding 2.50 (25000) gives 75000, that is 7.50.
    if (toAmount && FKind == TKind::Whole)
        FExact *= Currency::Scale;
    if (toAmount && !amount)
        step *= Currency::Scale;
    FKind = toAmount ? TKind::Amount : TKind::Whole;
    // 128 bits hold more than 2^50 values of the widest kind: a bound no data set reaches, still checked.
    if (__builtin_add_overflow(FExact, step, &FExact))
        throw EOverflow(BeyondMessage(toAmount));
    return true;
}

void TExactSum::AddFloat(double value)
{
    // The exact total seeds the double only on the first call; afterwards FFloat alone carries the
    // sum.
    FFloat = (FKind == TKind::Whole || FKind == TKind::Amount ? ExactAsDouble() : FFloat) + value;
    FKind = TKind::Float;
}

qint64 TExactSum::Exact() const
{
    // FromWide serves as the 64-bit range check for whole numbers too; no scaling happens here.
    const std::optional<Currency> exact = Currency::FromWide(FExact);
    if (!exact)
        throw EOverflow(BeyondMessage(FKind == TKind::Amount));
    return exact->Raw();
}

double TExactSum::ExactAsDouble() const
{
    return FKind == TKind::Amount ? double(FExact) / double(Currency::Scale) : double(FExact);
}

QVariant TExactSum::Value() const
{
    switch (FKind) {
    case TKind::Whole:
        return qlonglong(Exact());
    case TKind::Amount:
        return QVariant::fromValue(Currency::FromRaw(Exact()));
    case TKind::Float:
    case TKind::None:
        break;
    }
    return FFloat;
}

std::optional<Currency> TExactSum::Amount() const
{
    if (FKind == TKind::Amount)
        return Currency::FromRaw(Exact());
    return std::nullopt;
}

double TExactSum::AsDouble() const
{
    switch (FKind) {
    case TKind::Whole:
        return double(Exact());
    case TKind::Amount:
        return Currency::FromRaw(Exact()).ToDouble();
    case TKind::Float:
    case TKind::None:
        break;
    }
    return FFloat;
}

QVariant TExactSum::Mean(qlonglong count) const
{
    if (FKind != TKind::Amount)
        return (FKind == TKind::Whole ? ExactAsDouble() : FFloat) / double(count);
    // Half away from zero; the mean of amounts lies within their range whatever their total.
    const __int128 magnitude = FExact < 0 ? -FExact : FExact;
    // Adding half the count before dividing rounds the magnitude: a total of 10 over 4 gives (10 +
    // 2) / 4 = 3, and -10 gives -3. The count must be positive.
    const __int128 rounded = (magnitude + count / 2) / count;
    return QVariant::fromValue(Currency::FromRaw(qint64(FExact < 0 ? -rounded : rounded)));
}
