#pragma once

// Installs the report viewer into the drivers' hook: the lines are shown in a viewer of their own, modally,
// and the viewer is freed afterwards.
void ZainstalujRaportDrukFisk();
