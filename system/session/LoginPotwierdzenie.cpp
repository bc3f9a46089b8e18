/*
 * Decides whether a login window may close: it checks the typed name, has the system data module
 * check the account, then sets the firm if one is needed. Potwierdz wraps the whole run and clears
 * the try counter only when all of it succeeds. Bad passwords are answered after a wait that grows
 * with the counter. In identify-only mode the run ends with the user's id, and the user is not
 * set.
 */
#include "system/session/LoginPotwierdzenie.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"

#include <thread>

namespace {

const QString ZleHaslo = QStringLiteral("Niepoprawna nazwa użytkownika lub niepoprawne hasło.");
const QString Nieaktywny = QStringLiteral("Użytkownik nie jest aktywny. \r\rLogowanie nie jest możliwe.");

} // namespace

void CzekajBlokujac(std::chrono::seconds ACzas) { std::this_thread::sleep_for(ACzas); }

std::chrono::seconds OpoznienieZlegoLogowania(uint16_t ALicznikProb)
{
    if (ALicznikProb <= 3)
        return std::chrono::seconds(0);
    // The fourth try also gives 0; the seventh gives 3 * 3 = 9 s. The 64-bit type is needed
    // because the counter can reach 65535, whose square here exceeds 32 bits.
    const int64_t ponad = int64_t(ALicznikProb) - 4;
    return std::chrono::seconds(ponad * ponad);
}

bool KontoWbudowane(int32_t AIdUzytkownika)
{
    return AIdUzytkownika == 11 || AIdUzytkownika == 12 || AIdUzytkownika == 21 || AIdUzytkownika == 22;
}

TPotwierdzenieLogowania::TPotwierdzenieLogowania(TDMsystem& ADM) : FDM(ADM) {}

void TPotwierdzenieLogowania::Pokaz(const QString& AText) const
{
    if (Komunikat)
        Komunikat(AText);
    else
        Inf(AText, 100);
}

void TPotwierdzenieLogowania::PolaczSystem()
{
    // Identify-only mode leaves the connection as the caller has it; the same condition guards the
    // disconnecting.
    if (OdlaczajSystem && !TylkoUstal)
        FDM.SystemConnect();
}

void TPotwierdzenieLogowania::OdlaczSystem()
{
    if (OdlaczajSystem && !TylkoUstal)
        FDM.SystemDisConnect();
}

TWynikLogowania TPotwierdzenieLogowania::Odmowa(const QString& AText, TPoleLogowania AFokus)
{
    // An empty text refuses without a message from here; the disconnect comes after the message is
    // dismissed or handled.
    if (!AText.isEmpty())
        Pokaz(AText);
    OdlaczSystem();
    return {false, AFokus, 0};
}

void TPotwierdzenieLogowania::NowyStart() { FCountBadLogin = 0; }

TWynikLogowania TPotwierdzenieLogowania::ZleLogowanie()
{
    // The counter already includes the current try, because Sprawdz raises it before any check.
    // The wait comes before the message, so the answer itself is delayed.
    const std::chrono::seconds czas = OpoznienieZlegoLogowania(FCountBadLogin);
    if (czas.count() > 0 && Czekanie)
        Czekanie(czas);
    return Odmowa(ZleHaslo, TPoleLogowania::Haslo);
}

TWynikLogowania TPotwierdzenieLogowania::Potwierdz(const QString& ALogin, const QString& AHaslo,
                                                   std::optional<int32_t> AIdFirmy)
{
    const TWynikLogowania wynik = Sprawdz(ALogin, AHaslo, AIdFirmy);
    // A correct password with no firm chosen is not a success yet, so the count goes on.
    if (wynik.Ok)
        FCountBadLogin = 0;
    return wynik;
}

TWynikLogowania TPotwierdzenieLogowania::Sprawdz(const QString& ALogin, const QString& AHaslo,
                                                 std::optional<int32_t> AIdFirmy)
{
    const Global::TKlepsydraScope klepsydra;
    if (!PasswdEntered)
        PolaczSystem();
    // Every try counts, whatever the name: typing another name between two guesses must not start the count anew.
    if (FCountBadLogin < UINT16_MAX)
        ++FCountBadLogin;
    // The user is already proven, so name and password are not looked at and only the firm
    // remains.
    if (PasswdEntered)
        return Firma(AIdFirmy);
    if (ALogin.isEmpty())
        return Odmowa(QStringLiteral("Podaj identyfikator użytkownika."), TPoleLogowania::Uzytkownik);
    // Refused before any lookup, and without the wait for a bad login.
    if (ALogin.contains(u'\''))
        return Odmowa(QStringLiteral("Znak ' jest zastrzeżony. Nie może zostać użyty w nazwie użytkownika."),
                      TPoleLogowania::Uzytkownik);
    if (TylkoUstal) {
        int32_t id = 0;
        if (SprawdzajAktywnoscPrzyUstalaniu) {
            switch (FDM.SetUserTylkoUstal(ALogin, AHaslo, false, id)) {
            case surOK:
                return {true, TPoleLogowania::Zadne, id};
            case surNieaktywny:
                return Odmowa(Nieaktywny, TPoleLogowania::Uzytkownik);
            default:
                return ZleLogowanie();
            }
        }
        // Here an inactive account is not told apart; an id of 0 means that nobody matched.
        id = FDM.ZnajdzUser(ALogin, AHaslo);
        if (id == 0)
            return ZleLogowanie();
        return {true, TPoleLogowania::Zadne, id};
    }
    switch (FDM.SetUser(ALogin, AHaslo, false, AcceptOnlyAdmin, true, false)) {
    case surBadLoginHaslo:
        return ZleLogowanie();
    case surBrakPraw:
        return Odmowa(QString(), TPoleLogowania::Haslo);
    case surNieaktywny:
        return Odmowa(Nieaktywny, TPoleLogowania::Uzytkownik);
    case surNieZmienioneHaslo:
        return Odmowa(QStringLiteral("Nie zmieniono hasła. \r\rLogowanie nie jest możliwe."), TPoleLogowania::Uzytkownik);
    case surOK:
        break;
    }
    // The id is taken from the configuration's current user, which is why this check follows
    // SetUser instead of preceding it.
    if (Konfig && KontoWbudowane(Konfig->AktUser()))
        return Odmowa(QStringLiteral("Logowanie na wbudowane konta jest zabronione."), TPoleLogowania::Haslo);
    return Firma(AIdFirmy);
}

TWynikLogowania TPotwierdzenieLogowania::Firma(std::optional<int32_t> AIdFirmy)
{
    // Identify-only mode gets here only with PasswdEntered set; the id is then 0, as no account
    // was looked up.
    if (TylkoUstal || !FDM.NeedConectToFirma)
        return {true, TPoleLogowania::Zadne, 0};
    if (!AIdFirmy) {
        Pokaz(QStringLiteral("Wybierz firmę."));
        // The login itself stands, so the system database is not disconnected here, unlike in
        // Odmowa.
        return {false, TPoleLogowania::Firma, 0};
    }
    if (!FDM.SetFirma(*AIdFirmy, true, true))
        return {false, TPoleLogowania::Firma, 0};
    return {true, TPoleLogowania::Zadne, 0};
}
