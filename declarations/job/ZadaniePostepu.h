#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// Runs aWork as one task of aSteps steps of the progress window; aWork gets the step to call. The task
// closes also when the work fails. Kept apart because the progress window's headers and the form values
// each name their own notify event.
void WZadaniuPostepu(const QString& aOpis, int32_t aSteps,
                     const std::function<void(const std::function<void()>& aKrok)>& aWork);
