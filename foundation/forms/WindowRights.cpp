/*
 * Maps edit keys to action numbers 1 to 7 and asks a process-wide hook whether a window's action
 * is allowed.
 */
#include "foundation/forms/WindowRights.h"

std::function<bool(int32_t aWindowId, int32_t aAction, bool aShowNoAccess)> JestPrawoDoAkcjiOknaHandler;

namespace WindowRights {

int32_t IdAkcjiZKlawisza(Global::Tklawisz key)
{
    switch (key) {
    case Global::F2:
        return 1;
    case Global::F3:
        return 2;
    case Global::F5:
        return 3;
    case Global::F8:
        return 4;
    case Global::F9:
        return 5;
    case Global::CtrlA:
        return 6;
    case Global::CtrlZ:
        return 7;
    default:
        return 0;
    }
}

bool JestPrawo(int32_t aWindowId, int32_t aAction, bool aShowNoAccess)
{
    // The unset test comes first because calling an empty std::function throws
    // std::bad_function_call.
    return !JestPrawoDoAkcjiOknaHandler || JestPrawoDoAkcjiOknaHandler(aWindowId, aAction, aShowNoAccess);
}

} // namespace WindowRights
