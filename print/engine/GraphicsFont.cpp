/*
 * Turns a point size and a set of style bits into the settings of a QFont.
 */
#include "print/engine/GraphicsFont.h"

#include <algorithm>
#include <cmath>

namespace GraphicsFont {

void SetSize(QFont& font, int32_t pointSize, int32_t dpi)
{
    // 10 points at 300 dpi give 41.67, so 42 pixels; Qt refuses a pixel size of zero.
    font.setPixelSize(std::max(1, int(std::lround(double(pointSize) * dpi / 72.0))));
    font.setHintingPreference(QFont::PreferNoHinting);
}

void SetStyle(QFont& font, TFontStyles style)
{
    font.setBold((style & fsBold) != 0);
    font.setItalic((style & fsItalic) != 0);
    font.setUnderline((style & fsUnderline) != 0);
    font.setStrikeOut((style & fsStrikeOut) != 0);
}

} // namespace GraphicsFont
