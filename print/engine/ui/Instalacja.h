#pragma once

namespace printengine_ui {

// Fills the print engine's hooks with its windows: the print window and the parameters' editor panels.
// Once at start, before any printout is made.
void Zainstaluj();

} // namespace printengine_ui
