/*
 * Keeps one process-wide flag, false until set, behind static accessors.
 */
#include "report-server/procedures/uKonfOxu.h"

namespace {

bool NieWykonujProcDef = false;

} // namespace

bool TkonfOxu::GetNieWykonujProcDef() { return NieWykonujProcDef; }

void TkonfOxu::SetNieWykonujProcDef(bool value) { NieWykonujProcDef = value; }
