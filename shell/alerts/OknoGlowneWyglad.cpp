/*
 * Routes the main window's appearance hook to ShowKonfigWygl and returns its result.
 */
#include "shell/alerts/OknoGlowneWyglad.h"

#include "shell/alerts/oKonfWygl.h"
#include "windows/main/MainHooks.h"

void ZainstalujWygladOknaGlownego()
{
    MainHooks.PokazKonfiguracjeWygladu = [] { return ShowKonfigWygl(false); };
}
