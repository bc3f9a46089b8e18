#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <cstdint>
#include <functional>

// Filled by the rights module when it is installed: whether the user may run the action of the window,
// showing the no-access window when told. Unset means rights are switched off and everything is allowed.
extern std::function<bool(int32_t aWindowId, int32_t aAction, bool aShowNoAccess)> JestPrawoDoAkcjiOknaHandler;

namespace WindowRights {

// The action a right is checked for when an edit key is pressed; 0 for keys without one.
int32_t IdAkcjiZKlawisza(Global::Tklawisz key);

// True when the hook is unset or grants the action.
bool JestPrawo(int32_t aWindowId, int32_t aAction, bool aShowNoAccess);

} // namespace WindowRights
