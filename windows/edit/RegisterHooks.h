#pragma once

#include <cstdint>
#include <functional>

// The operation register window of the system's windows, reached by edit windows. Empty: the program
// keeps no register window, and asking for it does nothing.
namespace EditRegister {

// Shows the register entries of one row of a window, modally, for the company database.
extern std::function<void(int32_t AWindowId, int32_t ARowId)> PokazRejestrOper;

} // namespace EditRegister
