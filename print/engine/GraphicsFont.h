#pragma once

#include "print/engine/PrintTypes.h"

#include <QFont>

// Fonts of the canvases that draw through Qt: the styles become the font's flags; on the graphics canvases a
// point size becomes pixels at the canvas's font resolution, as a device with that many dots per inch would draw it.
namespace GraphicsFont {

constexpr double MmPerInch = 25.4;

void SetSize(QFont& font, int32_t pointSize, int32_t dpi);
void SetStyle(QFont& font, TFontStyles style);

} // namespace GraphicsFont
