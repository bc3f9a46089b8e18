/*
 * Answers questions about dictionary kinds: single columns are looked up by the kind's id, and a
 * list of ids comes from filtering on a boolean column.
 */
#include "tables/generated/system-database.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalContainers.h"

namespace systemdb {

std::unique_ptr<Global::TIntList> TQSLOWNIKRODZAJ::GetFiltrID_PodlegaRozrach(bool aPodlega)
{
    return GetFiltrBoolean(PODLEGAROZRACH, aPodlega);
}

int32_t TQSLOWNIKRODZAJ::GetID_DlaTabeli(int32_t aID_SLownikRodzaj)
{
    return vhLookup(aID_SLownikRodzaj, ID_DLATABELI)->AsInteger();
}

QString TQSLOWNIKRODZAJ::GetNazwa(int32_t aID_SLownikRodzaj) { return vhLookup(aID_SLownikRodzaj, NAZWA)->AsString(); }

} // namespace systemdb
