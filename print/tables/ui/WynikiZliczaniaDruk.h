#pragma once

struct TZliczWydruk;

// The count window's "Wydruk": the group lines as a framed table through the table print dialog, with the
// totals line below them.
void DrukujWynikiZliczania(const TZliczWydruk& AWydruk);
