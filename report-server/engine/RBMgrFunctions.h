#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

#include <QString>

// The program's functions that report scripts call by name. The engine library receives the resolver
// once and asks it for a routine whenever a script names one.
namespace RBMgr {

// Adds a key after the existing ones; the first key equal to a name wins.
void RegisterScriptFunction(const QString& key, TvhScriptFunction routine);
// The routine of the first key equal to the name, ignoring the case of the letters A to Z only; null
// for a name that matches no key.
TvhScriptFunction FindScriptFunction(const QString& name);
// The resolver handed to the library: the routine's address, or 0 for an unknown name.
QVariant ScriptFunctionResolver(const char16_t* name);

} // namespace RBMgr
