#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QMetaType>
#include <QVariant>

// Null and Unassigned are kept apart:
// - Unassigned is an invalid QVariant (QVariant()).
// - Null is a valid QVariant whose isNull() is true: a typed null such as QVariant(QMetaType::fromType<int>())
//   (what a null field gives), or VarNull() when no type is known.
// A QVariant holding an empty QString is an empty text, not Null.
QVariant VarNull();
QVariant VarNullOf(QMetaType type);
inline QVariant VarUnassigned() { return QVariant(); }
inline bool VarIsEmpty(const QVariant& v) { return !v.isValid(); }
inline bool VarIsNull(const QVariant& v) { return v.isValid() && v.isNull(); }
inline bool VarIsNullOrEmpty(const QVariant& v) { return v.isNull(); }

// Conversions of a variant holding any of the value kinds fields give (numbers, text, Currency, TDateTime,
// QDate/QTime/QDateTime, bool). Failures raise EVariantError or EConvertError.
Currency VarToCurrency(const QVariant& v);
TDateTime VarToDateTime(const QVariant& v);
int64_t VarToInt64(const QVariant& v);
double VarToDouble(const QVariant& v);
bool VarToBoolean(const QVariant& v);
// Null and Unassigned give an empty text.
QString VarToStr(const QVariant& v);
bool VarIsNumeric(const QVariant& v);
bool VarIsDateTime(const QVariant& v);

Q_DECLARE_METATYPE(Currency)
Q_DECLARE_METATYPE(TDateTime)
