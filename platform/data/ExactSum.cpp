#include "platform/data/ExactSum.h"

#include "platform/data/VariantIntegers.h"
#include "platform/rtl/Exception.h"

#include <limits>

bool VarIsWhole(const QVariant& v)
{
    if (!VarIsInteger(v))
        return false;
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
    qint64 step = amount ? value.value<Currency>().Raw() : VarIntegerToInt64(value);
    bool overflow = toAmount && FKind == TKind::Whole && __builtin_mul_overflow(FExact, Currency::Scale, &FExact);
    overflow = overflow || (toAmount && !amount && __builtin_mul_overflow(step, Currency::Scale, &step));
    overflow = overflow || __builtin_add_overflow(FExact, step, &FExact);
    FKind = toAmount ? TKind::Amount : TKind::Whole;
    if (overflow)
        throw EOverflow(toAmount ? QStringLiteral("Suma przekracza zakres kwot")
                                 : QStringLiteral("Suma przekracza zakres liczb całkowitych"));
    return true;
}

void TExactSum::AddFloat(double value)
{
    FFloat = AsDouble() + value;
    FKind = TKind::Float;
}

QVariant TExactSum::Value() const
{
    switch (FKind) {
    case TKind::Whole:
        return qlonglong(FExact);
    case TKind::Amount:
        return QVariant::fromValue(Currency::FromRaw(FExact));
    case TKind::Float:
    case TKind::None:
        break;
    }
    return FFloat;
}

std::optional<Currency> TExactSum::Amount() const
{
    if (FKind == TKind::Amount)
        return Currency::FromRaw(FExact);
    return std::nullopt;
}

double TExactSum::AsDouble() const
{
    switch (FKind) {
    case TKind::Whole:
        return double(FExact);
    case TKind::Amount:
        return Currency::FromRaw(FExact).ToDouble();
    case TKind::Float:
    case TKind::None:
        break;
    }
    return FFloat;
}
