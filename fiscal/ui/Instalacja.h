#pragma once

namespace fiscal_ui {

// Fills the fiscal drivers' hooks with the printer status window and the report window. Once at start.
void Zainstaluj();

} // namespace fiscal_ui
