/*
 * Runs both hook installers, so one call sets up the whole module.
 */
#include "shell/alerts/Instalacja.h"

#include "shell/alerts/OknoGlowneWyglad.h"
#include "shell/alerts/uAlerts.h"

namespace shell_alerts {

void Zainstaluj()
{
    InstallAlertHooks();
    ZainstalujWygladOknaGlownego();
}

} // namespace shell_alerts
