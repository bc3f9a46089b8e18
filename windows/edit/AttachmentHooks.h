#pragma once

#include <functional>

// The attached-documents store, which takes part in the commit and rollback of edit data modules that
// use it. Empty: the program has no store, and nothing happens.
namespace EditAttachments {

extern std::function<void()> Commit;
extern std::function<void()> Rollback;

// Run the store's step when one is installed.
void CommitJesliJest();
void RollbackJesliJest();

} // namespace EditAttachments
