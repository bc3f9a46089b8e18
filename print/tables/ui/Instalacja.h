#pragma once

namespace printtables_ui {

// Gives the tables' logic its windows: the print dialogs of line reports and text tables, the table
// parameters' panels in the print window, and the count window's results printed through the table dialog.
// Once at start, after the logic's installers.
void Zainstaluj();

} // namespace printtables_ui
