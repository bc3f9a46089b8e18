/*
 * Sets the drivers' report hook to a lambda that creates a new viewer per call, loads the lines,
 * then shows it.
 */
#include "fiscal/ui/RaportDrukFiskWnd.h"

#include "fiscal/drivers/RaportDrukFisk.h"
#include "windows/dialogs/fShowRaportRtf.h"

void ZainstalujRaportDrukFisk()
{
    PokazRaportDrukFisk = [](const QString& tytul, const QStringList& linie) {
        const auto raport = TfShowRaportRtf::CreateRaport(nullptr, tytul);
        raport->SetRichEditLines(linie);
        raport->ShowRaport(QString());
    };
}
