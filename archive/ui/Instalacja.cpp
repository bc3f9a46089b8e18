#include "archive/ui/Instalacja.h"

#include "archive/store/DodDokZewBaza.h"
#include "archive/ui/ArchiwizacjaPrzyWyjsciu.h"
#include "archive/ui/DysDataArchiwum.h"
#include "archive/ui/PakWindows.h"
#include "windows/edit/AttachmentHooks.h"

namespace archive_ui {

void Zainstaluj()
{
    ZainstalujArchiwizacjePrzyWyjsciu();
    ZainstalujOknaArchiwum();
    ZainstalujRozpakowanieDysData();
    // The edit windows' data take the attached documents' store into their commit and rollback.
    EditAttachments::Commit = [] {
        if (DodDokZewBaza)
            DodDokZewBaza->Commit();
    };
    EditAttachments::Rollback = [] {
        if (DodDokZewBaza)
            DodDokZewBaza->Rollback();
    };
}

} // namespace archive_ui
