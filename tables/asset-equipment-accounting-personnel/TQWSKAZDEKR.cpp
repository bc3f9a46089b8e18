#include "tables/generated/asset-equipment-accounting-personnel.h"

#include "tables/cache/YearCaches.h"

// Every fiscal year's cached query reads the changed table again on next use.
void TQWSKAZDEKR::NotifyDataChanged()
{
    TvhQuery::NotifyDataChanged();
    GetCacheWskazDekr()->vhClose();
}
