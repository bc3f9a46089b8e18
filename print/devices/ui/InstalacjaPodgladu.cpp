#include "print/devices/ui/InstalacjaPodgladu.h"

#include "print/devices/printer/PodgladDrukarki.h"
#include "print/devices/ui/EkranForm.h"

namespace printdevices_ui {

void ZainstalujPodglad()
{
    TworzPodgladDrukarkiHook = [] { return std::make_unique<TEkranForm>(); };
}

} // namespace printdevices_ui
