#include "print/devices/Instalacja.h"

#include "print/devices/drukarz/FiltrListyDruk.h"
#include "print/devices/canvas/CanvasFactory.h"

namespace printdevices {

void Zainstaluj()
{
    TCanvasFactory::Zainstaluj();
    InstallBrowseFilterPrint();
}

} // namespace printdevices
