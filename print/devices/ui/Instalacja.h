#pragma once

namespace printdevices_ui {

// Fills the hooks the devices' logic opens its windows through: the line-report printer's settings dialog
// and its PDF signing settings window, the multi-output printer's preview window and the print engine's
// preview and edit canvases; and the list windows' filter print with the line-report printer's lines and
// print objects. A program with windows calls it once at start.
void Zainstaluj();

} // namespace printdevices_ui
