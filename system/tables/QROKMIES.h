#pragma once

#include "system/tables/TQROKMIES.h"
#include "tables/cache/SharedDictionaries.h"

// The shared month dictionary, positioned on the month id ID_MIESOBR when aID is not 0. It lives with its class
// so the shared dictionaries below stay free of the fiscal-date services.
inline TQROKMIES* GetQROKMIES(int32_t aID)
{
    return static_cast<TQROKMIES*>(slowniki::GetRokMies(aID, []() -> TvhQuery* { return new TQROKMIES(nullptr); }));
}
