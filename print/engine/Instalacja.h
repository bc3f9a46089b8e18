#pragma once

namespace printengine {

// Fills the print job's hook with the print window. Once at start.
void Zainstaluj();

} // namespace printengine
