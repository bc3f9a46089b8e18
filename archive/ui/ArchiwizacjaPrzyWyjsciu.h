#pragma once

// Fills the main window's hook of archiving at exit: the configuration's archiving settings of the
// current company and the system database's folder, then the archiving run with them.
void ZainstalujArchiwizacjePrzyWyjsciu();
