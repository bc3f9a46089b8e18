#pragma once

namespace printdevices_ui {

// Gives the multi-output printer its preview window and the print engine's canvas factory its preview and
// edit canvases.
void ZainstalujPodglad();

} // namespace printdevices_ui
