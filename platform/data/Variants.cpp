/*
 * Converts QVariants between the kinds of value a field can hold, and builds and classifies Null,
 * numeric and date variants. The converters refuse Null and Unassigned before anything else,
 * except VarToStr, which gives an empty text. VarToDouble is the common fallback, so VarToCurrency
 * and VarToInt64 take out integers and Currency first, where a double could lose digits.
 * VarToDateTime and VarToDouble call each other; this ends because VarToDateTime itself handles
 * the three Qt date types that VarToDouble passes to it.
 */
#include "platform/data/Variants.h"

#include "platform/data/VariantIntegers.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

// Lets Qt's own conversions (views, toDouble, toString) read the runtime's value types.
const bool ConvertersRegistered = [] {
    // Runs once, during static initialisation; the bool only gives the registration something to
    // initialise.
    QMetaType::registerConverter<Currency, double>([](const Currency& c) { return c.ToDouble(); });
    QMetaType::registerConverter<Currency, QString>([](const Currency& c) { return c.ToDecimalText(); });
    QMetaType::registerConverter<TDateTime, double>([](const TDateTime& t) { return t.Value(); });
    QMetaType::registerConverter<TDateTime, QDateTime>([](const TDateTime& t) { return t.ToQDateTime(); });
    return true;
}();

// The amount's nearest whole number, halves to the even one, from its exact count: a double would lose the last
// digits of large amounts.
int64_t WholeOf(Currency amount)
{
    // With 2.5 the doubled rest equals Scale and 2 is even, so the result is 2; 3.5 gives 4. For
    // -3.5 the rest is negative and -3 % 2 is -1, still odd, so the result steps away from zero to
    // -4.
    const int64_t whole = amount.Trunc();
    const int64_t rest = amount.Raw() % Currency::Scale;
    const int64_t twiceRest = 2 * (rest < 0 ? -rest : rest);
    if (twiceRest > Currency::Scale || (twiceRest == Currency::Scale && whole % 2 != 0))
        return whole + (rest < 0 ? -1 : 1);
    return whole;
}

[[noreturn]] void InvalidCast(const QVariant& v, const char* target)
{
    // An invalid variant has no type name to show, hence "Empty". Both arguments go in with one
    // arg() call, so a percent sign in the first is not taken for a placeholder.
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QString::fromLatin1(v.isValid() ? v.typeName() : "Empty"), QString::fromLatin1(target)));
}

}

QVariant VarNull()
{
    // A variant holding nullptr is valid yet isNull(), which is exactly what VarIsNull tests;
    // QVariant() would be Unassigned.
    return QVariant::fromValue(nullptr);
}

QVariant VarNullOf(QMetaType type)
{
    // An invalid type would build an invalid variant, which is Unassigned, so it falls back to the
    // untyped Null.
    return type.isValid() ? QVariant(type) : VarNull();
}

bool VarIsNumeric(const QVariant& v)
{
    // Looks at the type only: a typed null int is numeric, while Bool, TDateTime and text such as
    // "12" are not, although VarToDouble converts them.
    const auto id = v.typeId();
    return VarIsInteger(v) || id == QMetaType::Double || id == QMetaType::Float
           || v.metaType() == QMetaType::fromType<Currency>();
}

bool VarIsDateTime(const QVariant& v)
{
    const int id = v.typeId();
    return id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime
        || v.metaType() == QMetaType::fromType<TDateTime>();
}

Currency VarToCurrency(const QVariant& v)
{
    if (VarIsNullOrEmpty(v))
        InvalidCast(v, "Currency");
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (VarIsInteger(v)) {
        // The largest whole amount whose raw count, the amount times Scale, still fits in int64_t.
        // Checking both signs before constructing the Currency keeps that multiplication from
        // overflowing.
        constexpr int64_t maxWhole = std::numeric_limits<int64_t>::max() / Currency::Scale;
        const int64_t whole = VarIntegerToInt64(v);
        if (whole > maxWhole || whole < -maxWhole)
            throw EOverflow(QStringLiteral("Currency value out of range"));
        return Currency(whole);
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is -1, as in VarToInt64 and VarToDouble, so the numeric conversions agree.
        return Currency(v.toBool() ? -1 : 0);
    case QMetaType::QString:
        return StrToCurr(v.toString());
    default:
        return Currency::FromDouble(VarToDouble(v));
    }
}

TDateTime VarToDateTime(const QVariant& v)
{
    if (VarIsNullOrEmpty(v))
        InvalidCast(v, "Date");
    if (v.metaType() == QMetaType::fromType<TDateTime>())
        return v.value<TDateTime>();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return TDateTime::FromQDate(v.toDate());
    case QMetaType::QTime:
        return TDateTime::FromQTime(v.toTime());
    case QMetaType::QDateTime:
        return TDateTime::FromQDateTime(v.toDateTime());
    case QMetaType::QString: {
        TDateTime result;
        if (TryStrToDate(v.toString(), result))
            return result;
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(v.toString()));
    }
    default:
        // Numbers are taken as the raw TDateTime value, the inverse of VarToDouble on a TDateTime.
        return TDateTime(VarToDouble(v));
    }
}

int64_t VarToInt64(const QVariant& v)
{
    if (VarIsNullOrEmpty(v))
        InvalidCast(v, "Int64");
    if (v.metaType() == QMetaType::fromType<Currency>())
        return WholeOf(v.value<Currency>());
    if (VarIsInteger(v))
        return VarIntegerToInt64(v);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        // Surrounding blanks are allowed, but an empty text or one with a fraction, such as "2.5",
        // fails and raises.
        const int64_t result = Trim(v.toString()).toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return result;
    }
    default: {
        const double d = VarToDouble(v);
        // The literal is 2^63 as a double. That is one past the largest int64_t, so the upper
        // bound is excluded, while -2^63 fits and is allowed. Casting NaN or a value outside this
        // range would be undefined.
        if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
            InvalidCast(v, "Int64");
        // Banker's rounding, as the runtime's variant conversion.
        return int64_t(std::nearbyint(d));
    }
    }
}

double VarToDouble(const QVariant& v)
{
    if (VarIsNullOrEmpty(v))
        InvalidCast(v, "Double");
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().ToDouble();
    if (v.metaType() == QMetaType::fromType<TDateTime>())
        return v.value<TDateTime>().Value();
    switch (v.typeId()) {
    case QMetaType::QString:
        return StrToFloat(v.toString());
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return VarToDateTime(v).Value();
    default: {
        bool ok = false;
        const double result = v.toDouble(&ok);
        if (!ok)
            InvalidCast(v, "Double");
        return result;
    }
    }
}

bool VarToBoolean(const QVariant& v)
{
    if (VarIsNullOrEmpty(v))
        InvalidCast(v, "Boolean");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        // The words are matched in any case after trimming; other text must be a number, so "0" is
        // false and "-1" is true.
        const QString text = Trim(v.toString());
        if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
        return StrToFloat(text) != 0.0;
    }
    return VarToDouble(v) != 0.0;
}

QString VarToStr(const QVariant& v)
{
    if (VarIsNullOrEmpty(v))
        return QString();
    // Currency and TDateTime have to be caught before the switch: they are no built-in Qt types,
    // and v.toString() would use the registered converter, which ignores the format settings.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().ToDecimalText().replace(u'.', FormatSettings().DecimalSeparator);
    if (v.metaType() == QMetaType::fromType<TDateTime>())
        return FormatDateTime(QStringLiteral("c"), v.value<TDateTime>());
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads 0.3 rather than
        // 0.30000000000000004.
        return FloatToStrF(v.toDouble(), TFloatFormat::ffGeneral, 15, 0);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return FormatDateTime(QStringLiteral("c"), VarToDateTime(v));
    default:
        return v.toString();
    }
}
