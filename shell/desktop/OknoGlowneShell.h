#pragma once

class IPasekIkon;
class TfIkonyMgn;

// Fills the main window's hooks with the shell's start-up window, icon bar, tab manager of open windows,
// about box, company chooser and error dialog.
void ZainstalujPowlokeOknaGlownego();

// The shell's icon bar manager behind the main window's icon bar; null for a bar the shell did not make.
TfIkonyMgn* MenedzerPaskaIkon(IPasekIkon* APasek);
