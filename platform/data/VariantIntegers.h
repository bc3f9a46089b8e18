#pragma once

#include <QVariant>

#include <cstdint>

// Integer variants of every width count alike. On Linux int64_t is `long` and uint64_t `unsigned long`, so
// QVariant::fromValue of an id holds a QMetaType::Long or ULong, not a LongLong: those are as exact as any other.
bool VarIsInteger(const QVariant& v);
// The value of an integer variant (VarIsInteger), exactly; an unsigned value beyond the signed 64-bit range
// raises EVariantError.
int64_t VarIntegerToInt64(const QVariant& v);
