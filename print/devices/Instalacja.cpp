/*
 * Passes the start-up call on to the canvas factory's registration.
 */
#include "print/devices/Instalacja.h"

#include "print/devices/canvas/CanvasFactory.h"

namespace printdevices {

void Zainstaluj()
{
    TCanvasFactory::Zainstaluj();
}

} // namespace printdevices
