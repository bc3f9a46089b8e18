#pragma once

// Installs every library of the framework, each through its own installer, lowest layer first, and the
// program's own services: help and the mail server of printouts. Once at start, before the main window.
void ZainstalujBiblioteki();
