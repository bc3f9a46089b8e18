/*
 * Assigns the two BrowseFilterHooks members that turn filter text into print output, one writing
 * rows into a TopisDruk, the other building a TPrintHTML.
 */
#include "print/devices/ui/FiltrListyDruk.h"

#include "print/devices/drukarz/OpisDruk.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "windows/browse/BrowseFilter.h"

void InstallBrowseFilterPrint()
{
    BrowseFilterHooks::DrukujLinie = [](TopisDruk* Gdzie, const QStringList& ALinie, bool) {
        for (const QString& linia : ALinie) {
            Gdzie->AddProc(QString(), 5, QString());
            Gdzie->AddTekst(linia, QString());
            Gdzie->NastepnaLinia();
        }
    };
    // The new object goes out as a raw pointer that nothing here keeps or deletes; AAlign is cast
    // unchecked, so it must already be a TPrintAlign value.
    BrowseFilterHooks::UtworzTekst = [](const QString& AText, int32_t ASize, int32_t AAlign) -> TPrintObject* {
        return new TPrintHTML(AText, ASize, static_cast<TPrintAlign>(AAlign));
    };
}
