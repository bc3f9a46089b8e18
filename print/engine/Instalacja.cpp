/*
 * Passes the start-up call on to the print window's installer.
 */
#include "print/engine/Instalacja.h"

#include "print/engine/ui/PrintWindow.h"

namespace printengine {

void Zainstaluj()
{
    InstallPrintWindow();
}

} // namespace printengine
