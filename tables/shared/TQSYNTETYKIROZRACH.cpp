/*
 * Looks for a row with RODZAJ 3, opening the query if needed.
 */
#include "tables/generated/shared.h"

bool TQSYNTETYKIROZRACH::SaSrodkiPieniezneWDrodze()
{
    if (!Active())
        vhOpen(QString());
    return vhLocate(QStringLiteral("RODZAJ"), 3, {}, QString());
}
