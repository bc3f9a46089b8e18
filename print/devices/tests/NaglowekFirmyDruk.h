#pragma once

#include <QString>

// The company header a fresh line-report printer describes, its lines joined. Compiled apart from the
// configuration's header, whose print enumerations clash with the printer's.
QString NaglowekFirmyDruk();
