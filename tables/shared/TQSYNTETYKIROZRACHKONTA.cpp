#include "tables/generated/shared.h"

#include "tables/cache/YearCaches.h"

// Every fiscal year's cached query reads the changed table again on next use.
void TQSYNTETYKIROZRACHKONTA::NotifyDataChanged()
{
    TvhQuery::NotifyDataChanged();
    GetCacheSyntetykiRozrachKonta()->vhClose();
}
