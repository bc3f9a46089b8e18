#pragma once

#include "archive/copy/Archiw.h"

// The configuration's archiving settings of the current company and the system database's folder: what the
// copy at closing and the archiving window run with.
TArchiwParams ParametryArchiwizacji();

// Fills the main window's hook of archiving at exit: the settings above, then the archiving run with them.
void ZainstalujArchiwizacjePrzyWyjsciu();
