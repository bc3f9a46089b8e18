/*
 * Recognises QVariants that hold an integer of any width and reads them out as int64_t without
 * passing through a double.
 */
#include "platform/data/VariantIntegers.h"

#include "platform/rtl/Exception.h"

#include <limits>

bool VarIsInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

int64_t VarIntegerToInt64(const QVariant& v)
{
    // Only these two types can exceed int64_t. Cast directly, 2^63 would come out negative, so it
    // raises; 2^63 - 1 still passes.
    if (v.typeId() != QMetaType::ULong && v.typeId() != QMetaType::ULongLong)
        return v.toLongLong();
    const qulonglong value = v.toULongLong();
    if (value > qulonglong(std::numeric_limits<int64_t>::max()))
        throw EVariantError(QStringLiteral("Overflow while converting variant of type (%1) into type (Int64)")
                                .arg(QLatin1String(v.typeName())));
    return int64_t(value);
}
