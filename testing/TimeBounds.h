#pragma once

#include <QtGlobal>

namespace vhtest {

// The wall-clock bounds of the tests. A sound program stays far below each of them on a slow machine, under the
// sanitizers and beside a full load; what they catch is an operation that hangs, or one that waits out a time-out it
// should not.

// A step that takes a moment when sound (a stop honoured, a connection refused, an input refused whole) and must
// not wait out a time-out: where the program has one there, the test makes it 15 s or more.
constexpr qint64 AtOnceMs = 10000;

// An operation that its own time-outs end, their sum given: it ends rather than hangs, with the work around them.
constexpr qint64 EndsAfterTimeOutsMs(qint64 timeOutsMs)
{
    return 5 * timeOutsMs + 10000;
}

// What a peer is kept waiting by one time-out, in seconds: less than two of them, far enough below that a second one
// shows whatever the moments the test measures from.
constexpr double LessThanTwoTimeOutsS(qint64 timeOutMs)
{
    return 1.75 * static_cast<double>(timeOutMs) / 1000.0;
}

// The most a test waits for what a sound program brings about in a moment (a window shown, a port opened, a
// one-page printout made): it is waited for whole only when it never comes.
constexpr int EventWaitMs = 30000;

} // namespace vhtest
