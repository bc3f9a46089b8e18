/*
 * Connects the hooks of lower layers to functions of the window layer, so those layers need not
 * depend on it. The steps only register handlers; the dialogs and menus come later, when a hook is
 * called.
 */
#include "windows/Instalacja.h"

#include "report-server/engine/ScriptDialogHooks.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/dialogs/KrDBGridDialogs.h"
#include "windows/dialogs/oInputParamsEd.h"
#include "windows/dialogs/oPytajTekstAsk.h"
#include "windows/dialogs/oSearchExpression.h"
#include "windows/forms/OknaHooks.h"
#include "windows/main/fRE_MNU.h"
#include "windows/menus/vhPopupMenuReorder.h"

#include <QMdiArea>

namespace windows {

void Zainstaluj()
{
    ZainstalujPytanieOHaslo();
    ZainstalujDialogiSiatki();
    InputParamsDialogs::Zainstaluj();
    ScriptDialogHooks::PodajTekstAsk = &PodajTekstAsk;
    SearchExpressionDialog::Zainstaluj();
    InstallPopupMenuReorder();
    BrowseHooks.ScalMenuOkna = [](TfRE_formaBazyProsta*, QMenu* AMenuOkno) {
        // Without an MDI area, or when its top window is not a TfRE_MNU, the menu is left
        // unmerged.
        QMdiArea* obszar = Okna::ObszarMDI();
        if (auto* glowne = obszar ? qobject_cast<TfRE_MNU*>(obszar->window()) : nullptr)
            glowne->ScalMenuOkna(AMenuOkno);
    };
}

} // namespace windows
