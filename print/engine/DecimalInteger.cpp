/*
 * Gathers the digits in a 64-bit magnitude, applies the sign last, and writes value only when it
 * returns true.
 */
#include "print/engine/DecimalInteger.h"

#include <limits>

bool TryDecimalInteger(const QString& text, int32_t& value)
{
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    if (text.size() == start)
        return false;
    int64_t magnitude = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // One past the maximum passes here, so "-2147483648" is accepted; "2147483648" is turned
        // down after the loop.
        if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    const int64_t signedValue = start ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max())
        return false;
    value = int32_t(signedValue);
    return true;
}
