/*
 * Converts between device pixels and millimetres in floating point and cuts lengths to whole
 * numbers.
 */
#include "print/engine/PrintTypes.h"

#include <cmath>

namespace PrintLength {

// An inch is 25.4 mm, so 150 pixels at 300 dpi give 12.7.
TPrintLength FromPixels(double pixels, double dotsPerInch) { return Currency::FromDouble(pixels * 25.4 / dotsPerInch); }

int64_t ToPixels(TPrintLength length, double pixelsPerMillimetre)
{
    return int64_t(std::nearbyint(length.ToDouble() * pixelsPerMillimetre));
}

int64_t Whole(TPrintLength value) { return value.Trunc(); }

} // namespace PrintLength
