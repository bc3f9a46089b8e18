/*
 * Lists the rows bound to one dictionary kind by filtering on ID_SLOWNIKRODZAJ.
 */
#include "tables/generated/shared.h"

#include "database/vhFields.h"

std::unique_ptr<Global::TIntList> TQSLOWNIKRODZAJ_SPRZ_ANAL::GetFiltrID_SLOWNIKRODZAJ(int aID_SlownikRodzaj)
{
    return GetFiltrInteger(ID_SLOWNIKRODZAJ, aID_SlownikRodzaj);
}
