#pragma once

namespace printtables {

// Makes the report server's text printouts print through the print of line reports. Once at start.
void Zainstaluj();

} // namespace printtables
