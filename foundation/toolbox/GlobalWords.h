#pragma once

#include "platform/rtl/Currency.h"

#include <QString>

// Amounts in words for invoices and payment orders. The unit names are the two own names when
// `ownUnits` is set (either may be empty), else with `unitWords` the currency words (złoty and grosz in
// their grammatical forms; "zloty" and "groszy" in English), else none. The whole part must fit a signed
// 32-bit integer (ERangeError otherwise); from one thousand million on it is spelled with "miliard" or
// "billion".
namespace Global {

QString Slownie(Currency amount, bool unitWords, bool ownUnits, const QString& ownWholeUnit,
                const QString& ownHundredthsUnit);
// Without `hundredthsInWords` the hundredths are written as digits over 100 ("and 56/100") without a name.
QString SlownieAng(Currency amount, bool unitWords, bool ownUnits, const QString& ownWholeUnit,
                   const QString& ownHundredthsUnit, bool hundredthsInWords);

} // namespace Global
