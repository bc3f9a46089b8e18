/*
 * Registers the data translation editor by forwarding to its own installer.
 */
#include "exchange/ui/Instalacja.h"

#include "exchange/ui/FTranslationMgrEd.h"

namespace exchange_ui {

void Zainstaluj()
{
    ZainstalujEdytorTlumaczen();
}

} // namespace exchange_ui
