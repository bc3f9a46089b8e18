#pragma once

class QWidget;

namespace vhtest {

// The paint events a shown window and its controls receive while nothing happens: the window is left to make
// its first picture and to end what that set going, then its paints are counted for aMs. An idle window paints
// next to nothing: at most a caret's blink. -1 when the window makes no picture.
int PaintsWhileIdle(QWidget* aWindow, int aMs = 300);

} // namespace vhtest
