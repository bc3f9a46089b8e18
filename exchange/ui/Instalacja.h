#pragma once

namespace exchange_ui {

// Fills the translation manager's editor factory with the data translation window. Once at start; the
// manager of the connected company is handed to the edit windows by ZainstalujTlumaczenia.
void Zainstaluj();

} // namespace exchange_ui
