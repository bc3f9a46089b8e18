#pragma once

// Gives the data grids of the program their windows: the "Podaj" prompts of the finger search, the copy
// dialog and the identifier-values window. Idempotent; the program installs it with its other windows.
void ZainstalujDialogiSiatki();
