#pragma once

namespace shell {

// Fills the hooks the window framework reaches the desktop shell through: the main window's start-up window,
// icon bar, tab manager, about box, company chooser and error dialog, the list of open windows, docking with
// its application hooks and the series' layout question, and the calculator. Once at start.
void Zainstaluj();

} // namespace shell
