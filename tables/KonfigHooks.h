#pragma once

#include <cstdint>
#include <functional>

// What the table objects read from the configuration and session modules above them. Those modules fill
// the hooks when they start and at login; a hook left empty answers as a company without settings and a
// session without a user would: user and group 0 (no administrator), every switch off, and the extended
// columns present (every company database this system serves carries them).
namespace tables {

struct TKonfigHooks {
    std::function<int32_t()> AktUser;                   // the logged-in user's id (TKonfig.AktUser)
    std::function<int32_t()> AktGrupa;                  // the user's group; 1 is the administrators
    std::function<bool()> GetRzutujCechy;               // company parameter 2252: typed feature columns
    std::function<bool()> GetDomyslnieJakoAnalitykaFK;  // company parameter 922
    std::function<bool()> SaKolumnyRozszerzone;         // whether a few classes add their later columns
};

extern TKonfigHooks KonfigHooks;

int32_t AktUser();
int32_t AktGrupa();
bool GetRzutujCechy();
bool GetDomyslnieJakoAnalitykaFK();
bool SaKolumnyRozszerzone();

} // namespace tables
