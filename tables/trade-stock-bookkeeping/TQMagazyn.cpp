/*
 * Builds the filter that keeps rows with AKTYWNY set to true.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"

std::unique_ptr<Global::TIntList> TQMagazyn::GetFiltrActive() { return GetFiltrBoolean(AKTYWNY, true); }
