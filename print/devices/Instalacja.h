#pragma once

namespace printdevices {

// Fills the print engine's canvas factory. Once at start.
void Zainstaluj();

} // namespace printdevices
