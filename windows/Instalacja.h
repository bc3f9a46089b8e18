#pragma once

namespace windows {

// Fills the hooks the lower layers reach the window framework's dialogs through: the grid's number and date
// questions and clipboard copy, the password question, the defined procedures' input values and search
// expressions, the report scripts' text question, the menu reorder of list windows and the merge of a list
// window's "Okno" menu into the main window's menu bar. A program with windows calls it once at start.
void Zainstaluj();

} // namespace windows
