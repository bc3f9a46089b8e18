#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class TDMsystem;

// Waits the given time; the login windows block on it, tests hand in a clock of their own.
using TCzekanie = std::function<void(std::chrono::seconds)>;
// Blocks the thread for the time: the window must not take another attempt meanwhile.
void CzekajBlokujac(std::chrono::seconds ACzas);

// The wait before reporting the n-th bad login in one showing of the window: none up to the fourth, then the
// square of the attempts past the fourth (1 s at the fifth, 4 s at the sixth, ...).
std::chrono::seconds OpoznienieZlegoLogowania(uint16_t ALicznikProb);

// Where a refused confirmation leaves the focus.
enum class TPoleLogowania : uint8_t { Zadne, Uzytkownik, Haslo, Firma };

struct TWynikLogowania {
    bool Ok = false;
    TPoleLogowania Fokus = TPoleLogowania::Zadne;
    // The user identified in identify-only mode.
    int32_t IdUzytkownika = 0;
};

// The built-in accounts of the system's maker, never logged into with a password.
bool KontoWbudowane(int32_t AIdUzytkownika);

// The confirmation of a login window: the account and password checks, the slow-down of bad logins,
// the firm, and the system database kept disconnected between attempts where the program wants that.
class TPotwierdzenieLogowania {
public:
    explicit TPotwierdzenieLogowania(TDMsystem& ADM);

    // Messages: information messages unless set.
    std::function<void(const QString&)> Komunikat;
    TCzekanie Czekanie = CzekajBlokujac;

    bool TylkoUstal = false;
    bool AcceptOnlyAdmin = false;
    // An alternative login (the service login) already proved the user.
    bool PasswdEntered = false;
    // Identify-only mode refuses inactive accounts (the touch panel does not).
    bool SprawdzajAktywnoscPrzyUstalaniu = true;
    // The system database is disconnected while the window waits.
    bool OdlaczajSystem = false;

    uint16_t CountBadLogin() const { return FCountBadLogin; }
    // A new start of the window counts the attempts anew; so does a successful login. Attempts of every name count.
    void NowyStart();

    // AIdFirmy: the selected firm, nothing when none is.
    TWynikLogowania Potwierdz(const QString& ALogin, const QString& AHaslo, std::optional<int32_t> AIdFirmy);

    void PolaczSystem();
    void OdlaczSystem();

private:
    TWynikLogowania Sprawdz(const QString& ALogin, const QString& AHaslo, std::optional<int32_t> AIdFirmy);
    TWynikLogowania Odmowa(const QString& AText, TPoleLogowania AFokus);
    TWynikLogowania ZleLogowanie();
    TWynikLogowania Firma(std::optional<int32_t> AIdFirmy);
    void Pokaz(const QString& AText) const;

    TDMsystem& FDM;
    uint16_t FCountBadLogin = 0;
};
