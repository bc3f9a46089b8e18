/*
 * Opens a progress task, hands the work a step callback, and closes the task through a guard
 * created only after the opening succeeded.
 */
#include "declarations/job/ZadaniePostepu.h"

#include "foundation/forms/oPostep.h"
#include "platform/rtl/Finally.h"

void WZadaniuPostepu(const QString& aOpis, int32_t aSteps,
                     const std::function<void(const std::function<void()>& aKrok)>& aWork)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    postep->DodajOknoPostepu(aOpis, aSteps, false, false, nullptr);
    TFinally zamknij([postep] { postep->EndStepIt(); });
    aWork([postep] { postep->StepIt(); });
}
