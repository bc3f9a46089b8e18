#pragma once

#include <QRect>
#include <QSize>

// The screen the window framework fits windows to: the primary screen's full size and its work area
// (the part not taken by panels of the desktop). Empty without a screen.
namespace ScreenMetrics {

QSize ScreenSize();
QRect WorkArea();

} // namespace ScreenMetrics
