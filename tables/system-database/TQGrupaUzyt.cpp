/*
 * Treats the group whose id is 1 as the administrators' group.
 */
#include "tables/generated/system-database.h"

#include "database/vhFields.h"

namespace systemdb {

bool TQGrupaUzyt::Admin() const { return ID_GRUPAUZYT->AsInteger() == 1; }

} // namespace systemdb
