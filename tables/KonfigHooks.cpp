/*
 * Answers questions about the session and company settings by calling the matching hook at each
 * request, so a hook replaced later takes effect at once.
 */
#include "tables/KonfigHooks.h"

namespace tables {

TKonfigHooks KonfigHooks;

namespace {

template <class T>
T Zapytaj(const std::function<T()>& hook)
{
    return hook ? hook() : T{};
}

} // namespace

int32_t AktUser() { return Zapytaj(KonfigHooks.AktUser); }
int32_t AktGrupa() { return Zapytaj(KonfigHooks.AktGrupa); }
bool GetRzutujCechy() { return Zapytaj(KonfigHooks.GetRzutujCechy); }
bool GetDomyslnieJakoAnalitykaFK() { return Zapytaj(KonfigHooks.GetDomyslnieJakoAnalitykaFK); }
// Zapytaj would turn an empty hook into false, but here empty has to mean true.
bool SaKolumnyRozszerzone() { return !KonfigHooks.SaKolumnyRozszerzone || KonfigHooks.SaKolumnyRozszerzone(); }

} // namespace tables
