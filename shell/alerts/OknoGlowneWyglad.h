#pragma once

// Fills the main window's hook of the appearance window.
void ZainstalujWygladOknaGlownego();
