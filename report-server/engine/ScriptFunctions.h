#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

#include <span>

// The program's functions offered to report scripts: one entry per key, in the fixed order in which the
// resolver compares them.
namespace ScriptFunctions {

struct TScriptFunctionKey {
    const char16_t* Key;
    TvhScriptFunction Routine;
};

std::span<const TScriptFunctionKey> ProgramFunctions();

} // namespace ScriptFunctions
