#include "print/engine/Instalacja.h"

#include "print/engine/windows/PrintWindow.h"

namespace printengine {

void Zainstaluj()
{
    InstallPrintWindow();
}

} // namespace printengine
