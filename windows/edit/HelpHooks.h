#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The program's help viewer, reached by the help buttons of edit windows. Empty: the program has no help,
// and the buttons do nothing.
namespace EditHelp {

// A window's help context, or 0 with the topic to show instead.
extern std::function<void(int32_t AHelpContext, const QString& ATopic)> PokazPomoc;

} // namespace EditHelp
