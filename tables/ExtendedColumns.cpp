#include "tables/ExtendedColumns.h"

// Every company database this system serves has been upgraded to the extended columns.
bool SaKolumnyRozszerzone() { return true; }
