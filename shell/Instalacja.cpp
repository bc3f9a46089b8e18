/*
 * Connects the shell to the window framework by running its installers in turn and leaving one
 * callback for the series forms.
 */
#include "shell/Instalacja.h"

#include "shell/calculators/oKalk.h"
#include "shell/desktop/ListaOkienMDI.h"
#include "shell/desktop/OknoGlowneShell.h"
#include "shell/docking/uVhDockManager.h"
#include "shell/docking/vhDockFacade.h"
#include "shell/docking/vhDragObjects.h"
#include "windows/menus/MdiSeriesFormControl.h"

namespace shell {

void Zainstaluj()
{
    ZainstalujPowlokeOknaGlownego();
    ZainstalujListeOkienWOknach();
    ZainstalujDokowanieWOknach();
    ZainstalujKalkulatorWOknach();
    TvhDockManager::InstallApplicationHooks();
    TTransparentDragDockObject::InstallStartHook();
    // The main manager is looked up at each call, not captured here; while there is none the
    // answer is false.
    TMdiSeriesFormControl::DockLayoutLoading = [] {
        const TvhDockManager* glowny = TvhDockManager::GetMainInstance();
        return glowny != nullptr && glowny->Loading();
    };
}

} // namespace shell
