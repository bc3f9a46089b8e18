#include "print/tables/Instalacja.h"

#include "print/tables/RE_WydrukRB.h"
#include "print/tables/WynikiZliczaniaDruk.h"
#include "windows/browse/fRE_Zlicz.h"

namespace printtables {

void Zainstaluj()
{
    RE_WydrukRB::Zainstaluj();
    ZliczHooks::DrukujWyniki = &DrukujWynikiZliczania;
}

} // namespace printtables
