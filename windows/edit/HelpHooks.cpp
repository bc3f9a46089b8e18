/*
 * Holds the one program-wide help hook, which starts out empty.
 */
#include "windows/edit/HelpHooks.h"

namespace EditHelp {

std::function<void(int32_t AHelpContext, const QString& ATopic)> PokazPomoc;

} // namespace EditHelp
