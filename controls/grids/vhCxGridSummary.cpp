/*
 * Calculates the totals of the grid's footers from a list of column values and turns them into
 * text. Calculate drops nulls and gives a null result when nothing is left, which Format shows as
 * an empty text.
 */
#include "controls/grids/vhCxGridSummary.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/ExactSum.h"
#include "platform/data/FieldText.h"
#include "platform/data/VariantIntegers.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

#include <cmath>

namespace vhCxSummary {

namespace {

double AsNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that does not read as a number counts as 0 in a sum, yet it still raises the count
    // an average divides by.
    return ok ? number : 0.0;
}

bool IsAmount(const QVariant& value) { return value.metaType() == QMetaType::fromType<Currency>(); }

} // namespace

QVariant Calculate(TcxSummaryKind kind, const std::vector<QVariant>& values)
{
    // The count is taken before nulls are dropped, and an empty list gives 0 instead of null.
    if (kind == skCount)
        return qlonglong(values.size());
    TExactSum sum;
    qlonglong counted = 0;
    QVariant best;
    for (const QVariant& value : values) {
        if (value.isNull() || !value.isValid())
            continue;
        ++counted;
        if (kind == skSum || kind == skAverage) {
            // Values the exact sum does not accept are added as floating-point numbers.
            if (!sum.AddExact(value))
                sum.AddFloat(AsNumber(value));
            continue;
        }
        if (!best.isValid()) {
            best = value;
            continue;
        }
        // Equal or incomparable values leave the earlier one in place.
        const QPartialOrdering order = QVariant::compare(value, best);
        if ((kind == skMin && order == QPartialOrdering::Less) || (kind == skMax && order == QPartialOrdering::Greater))
            best = value;
    }
    // Returning here also keeps the average from dividing by zero.
    if (counted == 0)
        return {};
    switch (kind) {
    case skSum:
        return sum.Value();
    case skAverage:
        return sum.Mean(counted);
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
    // The amount goes in as a whole number with four implied decimals: 123400 stands for 12.34.
    if (IsAmount(value))
        return FieldText::FormatScaled(format, value.value<Currency>().Raw(), 4);
    if (VarIsWhole(value))
        return FieldText::FormatScaled(format, VarIntegerToInt64(value), 0);
    if (!VarIsNumeric(value) && !value.canConvert<double>())
        return value.toString();
    const double number = AsNumber(value);
    const QString digits = Global::FloatToStrRounded(std::fabs(number), 2, QString());
    // The minus appears only if a nonzero digit is left after rounding, so -0.004 gets a blank in
    // front like a positive number.
    return (number < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? u'-' : u' ') + digits;
}

} // namespace vhCxSummary
