/*
 * Routes a request to show a record by the name of its id column: user accounts go to their
 * editor, other names to the base class.
 */
#include "shell/program/SkokiDoRekordow.h"

#include "system/session/ui/oUzytkownicyEd.h"

namespace {

// A user's account is a record of the system database with a window of its own.
bool PoleUzytkownika(const QString& AIdName)
{
    // The part after the last dot is compared without regard to case, so "U.id_uzytkownik" matches
    // too.
    return AIdName.section(u'.', -1).trimmed().toUpper() == QStringLiteral("ID_UZYTKOWNIK");
}

} // namespace

bool TShowFromIdProgramu::ShowFromIdF2Exists(const QString& aIdName)
{
    return PoleUzytkownika(aIdName) || TShowFromIdTabel::ShowFromIdF2Exists(aIdName);
}

void TShowFromIdProgramu::ShowFromIdF2(const QString& IdName, int64_t IdValue, int32_t AddIdValue,
                                       int32_t Id_RodzajDok)
{
    if (!PoleUzytkownika(IdName)) {
        TShowFromIdTabel::ShowFromIdF2(IdName, IdValue, AddIdValue, Id_RodzajDok);
        return;
    }
    TDMuzytkownikEd modul;
    int32_t id = int32_t(IdValue);
    modul.ObsKl(Global::F2, id);
}

void ZainstalujSkokiDoRekordow()
{
    // Both services are static because the global pointers outlive this call.
    static TGoToFromIdTabel skoki;
    static TShowFromIdProgramu pokaz;
    GoToService = &skoki;
    ShowFromIdService = &pokaz;
}
