#include "controls/grids/vhCxGridSummary.h"

#include "foundation/toolbox/GlobalNumbers.h"

#include <cmath>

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

} // namespace

QVariant Calculate(TcxSummaryKind kind, const std::vector<QVariant>& values)
{
    if (kind == skCount)
        return qlonglong(values.size());
    double sum = 0.0;
    qlonglong counted = 0;
    QVariant best;
    for (const QVariant& value : values) {
        if (value.isNull() || !value.isValid())
            continue;
        ++counted;
        if (kind == skSum || kind == skAverage) {
            sum += AsNumber(value);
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
        return sum;
    case skAverage:
        return sum / double(counted);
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
    if (format.isEmpty()) {
        if (value.typeId() == QMetaType::Double)
            return Global::FloatToStrRounded(value.toDouble(), 2, QStringLiteral("-s"));
        return value.toString();
    }
    if (!IsNumeric(value) && !value.canConvert<double>())
        return value.toString();
    const double number = AsNumber(value);
    const QString digits = Global::FloatToStrRounded(std::fabs(number), 2, QString());
    return (number < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? u'-' : u' ') + digits;
}

} // namespace vhCxSummary
