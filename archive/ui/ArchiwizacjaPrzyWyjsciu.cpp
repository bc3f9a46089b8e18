/*
 * Collects the archiving settings into one parameter object and hooks the archiving run into the
 * closing of the main window. The hook works in two stages: calling it reads the settings, and the
 * function it returns does the archiving with them.
 */
#include "archive/ui/ArchiwizacjaPrzyWyjsciu.h"

#include "database/vhDatabase.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "windows/main/MainHooks.h"

TArchiwParams ParametryArchiwizacji()
{
    TArchiwParams params;
    // Without a configuration the caller gets default parameters.
    if (!Konfig)
        return params;
    params.Firma = Konfig->AktFirmaIdent();
    params.Archiwizowac = Konfig->Archiwizowac();
    params.Archiwizowac_A = Konfig->Archiwizowac_A();
    // The settings count folders from 1, the array from 0.
    params.ArchiwKat[0] = Konfig->ArchiwKat1();
    params.ArchiwKat[1] = Konfig->ArchiwKat2();
    params.ArchiwKat[2] = Konfig->ArchiwKat3();
    params.ArchiwKat[3] = Konfig->ArchiwKat4();
    params.ArchiwKat[4] = Konfig->ArchiwKat5();
    params.ArchiwCzestotliwosc = Konfig->ArchiwCzestotliwosc();
    params.ArchiwIloscKopii = Konfig->ArchiwIloscKopii();
    params.RodzajArchiwizacja = Global::TRodzajArchiwizacja(Konfig->RodzajArchiwizacja());
    params.InnyPakerExePath = Konfig->InnyPakerExePath();
    params.InnyPakerExt = Konfig->InnyPakerExt();
    params.InnyPakerParams = Konfig->InnyPakerParams();
    // The system database holds every user's record and password: only an administrator's copy takes it.
    params.ArchiwizujSystem = Konfig->AktUserAdmin();
    if (DMsystem && DMsystem->SystemDatabase())
        params.KatalogBazy = DMsystem->SystemDatabase()->DatabaseDir();
    return params;
}

void ZainstalujArchiwizacjePrzyWyjsciu()
{
    MainHooks.PrzygotujArchiwizacje = []() -> std::function<void()> {
        // An empty function means nothing to run; calling it would throw, so test it first.
        if (!Konfig)
            return {};
        const TArchiwParams params = ParametryArchiwizacji();
        // Captured by value, so the run does not read Konfig again for these settings.
        return [params] { Archiwizuj(params); };
    };
}
