/*
 * Builds the filter of rows whose AKTYWNY is true.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"

std::unique_ptr<Global::TIntList> TQDefCeny::GetFiltrActive() { return GetFiltrBoolean(AKTYWNY, true); }
