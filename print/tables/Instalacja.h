#pragma once

namespace printtables {

// Makes the report server's text printouts and the count window's results print through the table and
// line-report print dialogs. Once at start.
void Zainstaluj();

} // namespace printtables
