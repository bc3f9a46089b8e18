/*
 * Connects the device logic to its windows by assigning global hooks. Zainstaluj sets the dialog
 * hooks itself and leaves the browse filter and the preview to two helpers. Each hook is a plain
 * assignment, so a second call merely puts equivalent handlers in place again.
 */
#include "print/devices/ui/Instalacja.h"

#include "print/devices/canvas/CanvasFactory.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/printer/PodgladDrukarki.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/FiltrListyDruk.h"
#include "print/devices/ui/PreviewCanvas.h"
#include "print/devices/ui/fDrukarzUst.h"
#include "print/devices/ui/fUstawieniaPodpisPDF.h"

namespace printdevices_ui {

namespace {

void ZainstalujPodglad()
{
    TworzPodgladDrukarkiHook = [] { return std::make_unique<TEkranForm>(); };
    TworzKanwePodgladuHook = [](TPrintManager& aOwner, TPrintType aPrintType,
                                bool aEdycja) -> std::unique_ptr<IPrintCanvas> {
        // Edit mode is tested first and wins over the print type: an edit job of type ptGraphics
        // gets TEditCanvas, not TPreviewCanvas.
        if (aEdycja)
            return std::make_unique<TEditCanvas>(&aOwner);
        if (aPrintType == ptGraphics)
            return std::make_unique<TPreviewCanvas>(&aOwner);
        return std::make_unique<TPreviewTxtCanvas>(&aOwner);
    };
}

} // namespace

void Zainstaluj()
{
    OknoUstawienDrukarzaHook = [](TDrukarz& aDrukarz, bool aBezUstawien) {
        TfDrukarzUst okno(aDrukarz);
        if (aBezUstawien)
            okno.BezUstawien();
        // The window is a local destroyed as soon as ShowModal returns, so BezUstawien has to be
        // applied before this call.
        okno.ShowModal();
    };
    OknoPodpisuPDFHook = &TfUstawieniaPodpisPDF::Edytuj;
    InstallBrowseFilterPrint();
    ZainstalujPodglad();
}

} // namespace printdevices_ui
