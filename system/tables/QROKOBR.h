#pragma once

#include "system/tables/TQROKOBR.h"
#include "tables/cache/SharedDictionaries.h"

// The shared fiscal-year dictionary with the year look-ups of its class; it lives with that class so the
// shared dictionaries stay free of the fiscal-date services.
inline TQROKOBR* GetQROKOBR()
{
    return static_cast<TQROKOBR*>(slowniki::GetRokObr([]() -> TvhQuery* { return new TQROKOBR(nullptr); }));
}
