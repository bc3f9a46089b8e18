/*
 * Reads the configuration and session objects anew on each call, and gives false, empty text or 0
 * when they are absent.
 */
#include "print/dbjobs/DbJobsKonfig.h"

#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/session/StanProgUzyt.h"

namespace DbJobsKonfig {

bool Present() { return Konfig != nullptr; }

QString AktFirmaIdent() { return Konfig ? Konfig->AktFirmaIdent() : QString(); }

QString AktUserName() { return Konfig ? Konfig->AktUserName() : QString(); }

bool BazaFkWgMiejsc() { return Konfig && Konfig->BazaFkWgMiejsc(); }

TDaneFirmy DaneFirmy()
{
    if (!Konfig)
        return {};
    TKonfig& k = *Konfig;
    // Filled by position, so the order must follow the fields of TDaneFirmy; they are all strings,
    // and a swapped pair would still compile.
    return {k.NazwaSkrocona(), k.NazwaFirmy(), k.AdresPoczta(), k.AdresUlica(), k.Ulica(), k.NrDomu(), k.NrLokalu(),
            k.Miejscowosc(), k.KodPocztowy(), k.Poczta(), k.Nip(), k.Regon(), k.Telefon(), k.Pieczec()};
}

int32_t Id_MscWyst()
{
    if (!DMsystem || !DMsystem->StanProgUzyt())
        return 0;
    return DMsystem->StanProgUzyt()->Id_MscWyst();
}

} // namespace DbJobsKonfig
