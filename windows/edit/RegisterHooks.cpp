#include "windows/edit/RegisterHooks.h"

namespace EditRegister {

std::function<void(int32_t AWindowId, int32_t ARowId)> PokazRejestrOper;

} // namespace EditRegister
