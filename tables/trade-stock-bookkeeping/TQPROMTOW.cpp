#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"

// Price definitions apply only to a promotion on the whole document value that is not of type 3.
bool TQPROMTOW::MoznaDefCeny() const { return NACOPROMOCJA->AsInteger() == 0 && TYPPROM->AsInteger() != 3; }
