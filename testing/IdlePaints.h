#pragma once

class QWidget;

namespace vhtest {

// The paint events a shown window and its controls receive while nothing happens: the window is left to make
// its first picture and to end what that set going (the work on its timers that run once, however long a busy
// machine keeps it), then its paints are counted for aMs. An idle window paints next to nothing: at most a caret's
// blink. -1 when the window makes no picture or its work does not end.
int PaintsWhileIdle(QWidget* aWindow, int aMs = 300);

} // namespace vhtest
