#pragma once

#include <functional>

// Runs an action from a handler that no exception may leave (a focus change, a button): its failure is shown here
// as an error of the given size, an EAbort (which has said why itself) silently. False when the action failed.
bool WykonajPokazujacBlad(const std::function<void()>& action, int size = 100);
