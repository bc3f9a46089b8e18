#include "print/devices/Instalacja.h"

#include "print/devices/preview/CanvasFactory.h"

namespace printdevices {

void Zainstaluj()
{
    TCanvasFactory::Zainstaluj();
}

} // namespace printdevices
