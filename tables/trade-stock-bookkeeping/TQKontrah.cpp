/*
 * Chooses a contractor's payment method and payment days by document group, from either the
 * purchase columns or the ordinary ones.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"

namespace {

// Purchase documents (groups 20 and 70) take the contractor's purchase terms.
bool IsPurchaseGroup(int32_t aGrupaDokProg)
{
    return aGrupaDokProg == 20 || aGrupaDokProg == 70;
}

} // namespace

int32_t TQKontrah::GetSposPlatnosci(int32_t aGrupaDokProg) const
{
    // Group 20 reads ID_SPOSPLATNOSCIZAKUP, while a group such as 30 reads ID_SPOSPLATNOSCI.
    return (IsPurchaseGroup(aGrupaDokProg) ? ID_SPOSPLATNOSCIZAKUP : ID_SPOSPLATNOSCI)->AsInteger();
}

int32_t TQKontrah::GetTerminDni(int32_t aGrupaDokProg) const
{
    return (IsPurchaseGroup(aGrupaDokProg) ? TERMINDNIZAKUP : TERMINDNI)->AsInteger();
}
