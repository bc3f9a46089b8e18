#pragma once

// Installs every library of the framework, each through its own installer, lowest layer first, and the
// program's own services: help, the mail server of printouts and the right to mail them, and the record jumps
// of the alerts. Once at start, before the main window.
void ZainstalujBiblioteki();
