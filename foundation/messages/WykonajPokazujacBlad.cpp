/*
 * Runs a callable and turns its exceptions into a bool, passing failures other than EAbort to
 * BladOk.
 */
#include "foundation/messages/WykonajPokazujacBlad.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"

#include <exception>

bool WykonajPokazujacBlad(const std::function<void()>& action, int size)
{
    try {
        action();
        return true;
    } catch (const EAbort&) {
        // The first matching handler runs, so this one must stay above the general one.
        return false;
    } catch (const std::exception& error) {
        BladOk(ExceptionMessage(error), size);
        return false;
    }
}
