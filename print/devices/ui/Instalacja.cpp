#include "print/devices/ui/Instalacja.h"

#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/ui/FiltrListyDruk.h"
#include "print/devices/ui/InstalacjaPodgladu.h"
#include "print/devices/ui/fDrukarzUst.h"
#include "print/devices/ui/fUstawieniaPodpisPDF.h"

namespace printdevices_ui {

void Zainstaluj()
{
    OknoUstawienDrukarzaHook = [](TDrukarz& aDrukarz, bool aBezUstawien) {
        TfDrukarzUst okno(aDrukarz);
        if (aBezUstawien)
            okno.BezUstawien();
        okno.ShowModal();
    };
    OknoPodpisuPDFHook = &TfUstawieniaPodpisPDF::Edytuj;
    InstallBrowseFilterPrint();
    ZainstalujPodglad();
}

} // namespace printdevices_ui
