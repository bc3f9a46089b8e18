/*
 * Points descriptor 0 at /dev/null while active objects exist, counting them under a mutex so that
 * the first saves the real standard input and the last puts it back.
 */
#include "platform/firebird/NoConsoleInput.h"

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex ConsoleMutex;
int ConsoleUsers = 0;
int SavedInput = -1;

} // namespace

TNoConsoleInput::TNoConsoleInput(bool active) : FActive(active)
{
    if (!FActive)
        return;
    const std::lock_guard lock(ConsoleMutex);
    if (ConsoleUsers++ > 0)
        return;
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null < 0)
        return;
    // The copy is placed at descriptor 3 or above, clear of the standard streams.
    SavedInput = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    if (SavedInput >= 0)
        ::dup2(null, 0);
    ::close(null);
}

TNoConsoleInput::~TNoConsoleInput()
{
    if (!FActive)
        return;
    const std::lock_guard lock(ConsoleMutex);
    if (--ConsoleUsers > 0 || SavedInput < 0)
        return;
    ::dup2(SavedInput, 0);
    ::close(SavedInput);
    SavedInput = -1;
}
