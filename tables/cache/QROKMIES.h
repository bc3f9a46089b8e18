#pragma once

#include "system/tables/TQROKMIES.h"
#include "tables/cache/SharedDictionaries.h"

// The shared month dictionary, positioned on the month id ID_MIESOBR when aID is not 0. Its class belongs
// to the fiscal-date services, so its accessor is here for the code above them.
inline TQROKMIES* GetQROKMIES(int32_t aID)
{
    return static_cast<TQROKMIES*>(slowniki::GetRokMies(aID, []() -> TvhQuery* { return new TQROKMIES(nullptr); }));
}
