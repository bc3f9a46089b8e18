/*
 * Plugs the windowed number prompt into the numbering code's hook.
 */
#include "system/session/ui/NumeracjaWOknach.h"

#include "system/session/Numeracja.h"
#include "windows/dialogs/CzytajCos.h"

void ZainstalujNumeracjeWOknach() { HakiNumeracji.CzytajInteger = CzytajInteger; }
