#pragma once

// Gives the desktop's distributor data the archive reader: only the named member is extracted, without its
// stored folders and without progress window, answering yes and overwriting.
void ZainstalujRozpakowanieDysData();
