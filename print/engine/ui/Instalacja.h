#pragma once

namespace printengine_ui {

// Fills the print engine's hooks with its windows: the print window, the parameters' editor panels and the
// question for the recipients of printouts mailed through the mail server.
// Once at start, before any printout is made.
void Zainstaluj();

} // namespace printengine_ui
