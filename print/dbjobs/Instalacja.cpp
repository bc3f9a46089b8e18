/*
 * Runs both installers, for plain lists and for join trees.
 */
#include "print/dbjobs/Instalacja.h"

#include "print/dbjobs/PMIBTableDef.h"

namespace printdbjobs {

void Zainstaluj()
{
    InstallBrowseDefinedPrint();
    InstallJoinMakerDefinedPrint();
}

} // namespace printdbjobs
