/*
 * Assigns the two preview hooks, one creating the TEkranForm window, the other picking a canvas
 * from the edit flag and the print type.
 */
#include "print/devices/ui/InstalacjaPodgladu.h"

#include "print/devices/canvas/CanvasFactory.h"
#include "print/devices/printer/PodgladDrukarki.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/PreviewCanvas.h"

namespace printdevices_ui {

void ZainstalujPodglad()
{
    TworzPodgladDrukarkiHook = [] { return std::make_unique<TEkranForm>(); };
    TworzKanwePodgladuHook = [](TPrintManager& aOwner, TPrintType aPrintType,
                                bool aEdycja) -> std::unique_ptr<IPrintCanvas> {
        if (aEdycja)
            return std::make_unique<TEditCanvas>(&aOwner);
        if (aPrintType == ptGraphics)
            return std::make_unique<TPreviewCanvas>(&aOwner);
        // Outside edit mode every type other than ptGraphics ends here, so a new print type gets
        // the text preview unless a branch is added above.
        return std::make_unique<TPreviewTxtCanvas>(&aOwner);
    };
}

} // namespace printdevices_ui
