#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QString>
#include <cstdint>

namespace Global {

// Whether a value satisfies a condition list such as "1..3,5,8..*" or "A*..C*". The kind is the
// caller's field kind: 1 text, 2 logical, 3 integer, 6, 7 and 8 decimal numbers, 11 date; other kinds
// match only the empty condition and "*..*". Items and bounds that do not convert for their kind
// raise EConvertError.
bool ValueMatchesPattern(const QString& value, const QString& condition, uint8_t kind);

// Whether the range low..high can hold a value of the kind (the kinds of ValueMatchesPattern), its bounds
// read as ValueMatchesPattern reads them; a bound that is empty or "*" is open. Bounds that do not convert
// for their kind raise EConvertError.
bool RangeCanBeMet(const QString& low, const QString& high, uint8_t kind);

// True when the text contains "..", with the 1-based position of the first ".." (else 0).
bool FindRangeDots(const QString& text, int& position);

// The number of characters from the 1-based start position up to, not including, the first
// character in the set; all remaining characters when none is in the set.
void CountCharsInSet(const QString& text, const zbZnakow& charSet, int start, int& count);

} // namespace Global
