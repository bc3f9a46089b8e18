#pragma once

namespace printdevices {

// Fills the print engine's canvas factory and the list windows' filter print. Once at start.
void Zainstaluj();

} // namespace printdevices
