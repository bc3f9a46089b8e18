/*
 * Passes the start-up call on to RE_WydrukRB and keeps no state of its own.
 */
#include "print/tables/Instalacja.h"

#include "print/tables/RE_WydrukRB.h"

namespace printtables {

void Zainstaluj() { RE_WydrukRB::Zainstaluj(); }

} // namespace printtables
