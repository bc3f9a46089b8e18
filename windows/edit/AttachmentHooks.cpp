/*
 * Runs the installed commit or rollback step, and does nothing while none is set.
 */
#include "windows/edit/AttachmentHooks.h"

namespace EditAttachments {

std::function<void()> Commit;
std::function<void()> Rollback;

void CommitJesliJest()
{
    if (Commit)
        Commit();
}

void RollbackJesliJest()
{
    if (Rollback)
        Rollback();
}

} // namespace EditAttachments
