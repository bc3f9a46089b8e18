#pragma once

// Fills the main window's hooks with the shell's start-up window, icon bar, tab manager of open windows,
// about box, company chooser and error dialog.
void ZainstalujPowlokeOknaGlownego();
