#pragma once

#include "platform/reportengine/RbLayout.h"

#include <QImage>

class QPainter;

// Draws the page model with QPainter on any device.
namespace RbRender {

// dotsPerMm: the device's resolution; fonts take their size from the device's own resolution.
void DrawPage(QPainter& painter, const RbLayout::TPage& page, double dotsPerMm);
// One page as an image of the given resolution on white.
QImage PageImage(const RbLayout::TDocument& document, int index, double dpi);
QImage PageImage(const Rb::TPageSetup& setup, const RbLayout::TPage& page, double dpi);

} // namespace RbRender
