#pragma once

namespace printdbjobs {

// Gives list windows their defined printouts, also those built by a join tree. Once at start.
void Zainstaluj();

} // namespace printdbjobs
