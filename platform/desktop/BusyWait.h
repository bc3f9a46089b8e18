#pragma once

#include <functional>

class QEvent;
class QProcess;

// Waits on the application's thread without freezing its windows: they keep drawing themselves and its
// timers run, while the user's clicks and keys are dropped under a busy cursor, so that nothing the user
// started runs a second time before it has ended. Off the application's thread, or without an application,
// these are plain blocking waits.
namespace BusyWait {

// True for the user's input (mouse, keys, touch) and a window manager's request to close a window: what a
// wait drops.
bool DropsEvent(const QEvent& event);

// Runs the work in a thread of its own and waits for it; the work's exception is raised here.
void Run(const std::function<void()>& work);

// Waits until the started process has ended or failed to start, at most timeoutMs; false when it still runs.
bool ForProcess(QProcess& process, int timeoutMs);

} // namespace BusyWait
