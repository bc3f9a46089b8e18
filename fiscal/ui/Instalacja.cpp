/*
 * Runs the two window installers; they set separate hooks, so either order works.
 */
#include "fiscal/ui/Instalacja.h"

#include "fiscal/ui/DrukFiskStatusWnd.h"
#include "fiscal/ui/RaportDrukFiskWnd.h"

namespace fiscal_ui {

void Zainstaluj()
{
    ZainstalujOknoStatusuDrukFisk();
    ZainstalujRaportDrukFisk();
}

} // namespace fiscal_ui
