#include "controls/grids/vhCxGridSummary.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/FieldText.h"
#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <cmath>
#include <limits>

namespace vhCxSummary {

namespace {

bool IsNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

double AsNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

bool IsAmount(const QVariant& value) { return value.metaType() == QMetaType::fromType<Currency>(); }

// A whole number of any width that fits in 64 signed bits.
bool IsWhole(const QVariant& value)
{
    if (!VarIsInteger(value))
        return false;
    const auto id = value.typeId();
    return (id != QMetaType::ULong && id != QMetaType::ULongLong)
           || value.toULongLong() <= qulonglong(std::numeric_limits<qlonglong>::max());
}

// A running sum: amounts and whole numbers add exactly (a whole number joined by an amount becomes an
// amount), a total beyond their range being an error; once another number takes part, as a double.
class TSum {
public:
    void Add(const QVariant& value)
    {
        const bool amount = IsAmount(value);
        if (FKind == TKind::Float || (!amount && !IsWhole(value))) {
            FFloat = AsDouble() + AsNumber(value);
            FKind = TKind::Float;
            return;
        }
        const bool toAmount = amount || FKind == TKind::Amount;
        qint64 step = amount ? value.value<Currency>().Raw() : VarIntegerToInt64(value);
        bool overflow = toAmount && FKind == TKind::Whole && __builtin_mul_overflow(FExact, Currency::Scale, &FExact);
        overflow = overflow || (toAmount && !amount && __builtin_mul_overflow(step, Currency::Scale, &step));
        overflow = overflow || __builtin_add_overflow(FExact, step, &FExact);
        FKind = toAmount ? TKind::Amount : TKind::Whole;
        if (overflow)
            throw EOverflow(toAmount ? QStringLiteral("Suma przekracza zakres kwot")
                                     : QStringLiteral("Suma przekracza zakres liczb całkowitych"));
    }

    QVariant Value() const
    {
        switch (FKind) {
        case TKind::Whole:
            return qlonglong(FExact);
        case TKind::Amount:
            return QVariant::fromValue(Currency::FromRaw(FExact));
        default:
            return FFloat;
        }
    }

    // The amount's mean rounded half away from zero to its four decimals; other means as a double.
    QVariant Average(qlonglong count) const
    {
        if (FKind == TKind::Amount) {
            const Currency mean = Global::MulDivRounded(Currency::FromRaw(FExact), Currency(1), Currency(int64_t(count)), 4);
            return QVariant::fromValue(mean);
        }
        return AsDouble() / double(count);
    }

private:
    enum class TKind { None, Whole, Amount, Float };

    double AsDouble() const
    {
        switch (FKind) {
        case TKind::Whole:
            return double(FExact);
        case TKind::Amount:
            return Currency::FromRaw(FExact).ToDouble();
        default:
            return FFloat;
        }
    }

    TKind FKind = TKind::None;
    // Whole: the number; Amount: ten-thousandths.
    qint64 FExact = 0;
    double FFloat = 0;
};

} // namespace

QVariant Calculate(TcxSummaryKind kind, const std::vector<QVariant>& values)
{
    if (kind == skCount)
        return qlonglong(values.size());
    TSum sum;
    qlonglong counted = 0;
    QVariant best;
    for (const QVariant& value : values) {
        if (value.isNull() || !value.isValid())
            continue;
        ++counted;
        if (kind == skSum || kind == skAverage) {
            sum.Add(value);
            continue;
        }
        if (!best.isValid()) {
            best = value;
            continue;
        }
        const QPartialOrdering order = QVariant::compare(value, best);
        if ((kind == skMin && order == QPartialOrdering::Less) || (kind == skMax && order == QPartialOrdering::Greater))
            best = value;
    }
    if (counted == 0)
        return {};
    switch (kind) {
    case skSum:
        return sum.Value();
    case skAverage:
        return sum.Average(counted);
    case skMin:
    case skMax:
        return best;
    default:
        return {};
    }
}

QString Format(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Amounts and whole numbers from their own digits: a double holds neither past 15 of them.
    if (format.isEmpty()) {
        if (value.typeId() == QMetaType::Double)
            return Global::FloatToStrRounded(value.toDouble(), 2, QStringLiteral("-s"));
        if (IsAmount(value))
            return FieldText::CurrToStr(value.value<Currency>());
        return value.toString();
    }
    if (IsAmount(value))
        return FieldText::FormatScaled(format, value.value<Currency>().Raw(), 4);
    if (IsWhole(value))
        return FieldText::FormatScaled(format, VarIntegerToInt64(value), 0);
    if (!IsNumeric(value) && !value.canConvert<double>())
        return value.toString();
    const double number = AsNumber(value);
    const QString digits = Global::FloatToStrRounded(std::fabs(number), 2, QString());
    return (number < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? u'-' : u' ') + digits;
}

} // namespace vhCxSummary
