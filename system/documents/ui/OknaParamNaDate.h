#pragma once

// Registers the dated parameters' windows (the definition picker, the browse of dated values and the
// window of a new value) with the code that opens them.
void ZainstalujOknaParamNaDate();
