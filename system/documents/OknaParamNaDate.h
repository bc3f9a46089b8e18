#pragma once

// Registers the dated parameters' windows (the definition picker and the browse of dated values) with
// the code that opens them.
void ZainstalujOknaParamNaDate();
