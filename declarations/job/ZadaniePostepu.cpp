#include "declarations/job/ZadaniePostepu.h"

#include "foundation/forms/oPostep.h"

void WZadaniuPostepu(const QString& aOpis, int32_t aSteps,
                     const std::function<void(const std::function<void()>& aKrok)>& aWork)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    postep->DodajOknoPostepu(aOpis, aSteps, false, false, nullptr);
    struct TZamknij {
        TZarzadcaPostep* p;
        ~TZamknij() { p->EndStepIt(); }
    } zamknij{postep};
    aWork([postep] { postep->StepIt(); });
}
