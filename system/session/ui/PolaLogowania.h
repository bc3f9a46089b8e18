#pragma once

#include "system/session/LoginPotwierdzenie.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class TDMsystem;
class TfRE_MNU;
struct TParametryLogowania;

// The fields every login window has: the firm list, the account and the password. Filling and reading
// them is one logic; each window lays them out and shows its messages its own way.
class TPolaLogowania {
public:
    using TPokaz = std::function<void(const QString& text)>;

    TPolaLogowania(TDMsystem& ADM, QComboBox* AFirma, QLineEdit* AUzytkownik, QLineEdit* AHaslo, TPokaz APokaz);

    // Lists the firms when the program connects to one; with none made, the login cannot go on.
    void WypelnijFirmy();
    // The account last logged in ("Admin" when none; kept when only administrators log in) and no password.
    void UstawDomyslne();
    // What the command line asks for; false when it names a firm that is not listed.
    bool Zastosuj(const TParametryLogowania& AParametry);
    // The chosen firm's id; none when no firm is listed.
    std::optional<int32_t> Firma() const;
    void Fokus(TPoleLogowania APole);
    // Shows a login window to identify a user only: the current account is confirmed with its password alone
    // (AOnlyConfirmAktUser), or an account is typed anew. AZamknijProgram, the window's rule for a cancel, is
    // ACloseAppIfCancel for this showing only. APokaz shows the window and tells whether it was confirmed.
    bool UstalUzytkownika(bool AOnlyConfirmAktUser, bool& AZamknijProgram, bool ACloseAppIfCancel,
                          const std::function<bool()>& APokaz);

private:
    TDMsystem& FDM;
    QComboBox* FFirma;
    QLineEdit* FUzytkownik;
    QLineEdit* FHaslo;
    TPokaz FPokaz;
};

// The program's main window, when it has one: closing it after a cancelled login ends the program.
TfRE_MNU* GlowneOknoProgramu();
