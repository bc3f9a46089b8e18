#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>
#include <cstdint>

class TvhDatabase;

namespace vhDbVersionInfo {

// The version numbers of a database from its table WERSJA (the maxima of its rows), cached in the
// database object. A table without rows reads as version 100, sub-version 0, repair level 0 and the
// last archiving today; repair level 0 also where the table has no column WERSJANAPR.
void PobierzWersjeBazy(TvhDatabase& database, int32_t& version, int32_t& subVersion, int32_t& repairLevel,
                       TDateTime& lastArchive);
int32_t NrWersjiBazy(TvhDatabase& database);
int32_t NrSubWersjiBazy(TvhDatabase& database);
// "155" for (155, -1), "155-3" for (155, 3).
QString WersjaBazyTekst(int32_t version, int32_t second);

} // namespace vhDbVersionInfo
