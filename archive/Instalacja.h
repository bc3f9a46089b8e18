#pragma once

namespace archive {

// Keeps the attached documents' store connected with the company. Once at start.
void Zainstaluj();

} // namespace archive
