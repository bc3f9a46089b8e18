/*
 * Passes the start-up call straight to ZainstalujDodDokZewBaze, adding nothing itself.
 */
#include "archive/Instalacja.h"

#include "archive/store/DodDokZewBaza.h"

namespace archive {

void Zainstaluj()
{
    ZainstalujDodDokZewBaze();
}

} // namespace archive
