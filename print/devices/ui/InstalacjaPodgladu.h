#pragma once

namespace printdevices_ui {

// Gives the multi-output printer its preview window.
void ZainstalujPodglad();

} // namespace printdevices_ui
