#pragma once

#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalEnums.h"

#include <QString>
#include <cstdint>
#include <memory>

class TRejestrOper;
class TvhDatabase;

namespace systemdb {
class TQUzytkownikFull;
}

// What the account editor hands to its save: the key it was opened with and its password fields.
struct TEdycjaUzytkownika {
    bool Dodawanie = false;
    bool EdycjaHasla = false;
    QString Haslo;
    QString HasloPowtorzone;
};

// What the password-change window hands to its save.
struct TZmianaHasla {
    QString AktualneHaslo;
    QString NoweHaslo;
    QString NoweHasloPowtorzone;
};

// The editor's "Edycja hasła" switch: checked, and whether the user may change it; the password
// fields are enabled exactly when it is checked.
struct TStanEdycjiHasla {
    bool Zaznaczona = false;
    bool Dostepna = true;
};

// Where a refused save leaves the focus; wzZapisano when the row was posted.
enum TWynikZapisuUzytkownika : uint8_t {
    wzZapisano,
    wzLogin,
    wzHaslo,
    wzHasloPowtorzone,
    wzAktualneHaslo,
    wzNoweHaslo,
    wzNoweHasloPowtorzone,
};

// The accounts of the system database: one user's row on an edit transaction, its password rule, and
// the checks of the account editor and of the password change.
class TDMuzytkownik {
public:
    TDMuzytkownik();
    ~TDMuzytkownik();
    TDMuzytkownik(const TDMuzytkownik&) = delete;
    TDMuzytkownik& operator=(const TDMuzytkownik&) = delete;

    systemdb::TQUzytkownikFull& Quzytkownik() { return *FQuzytkownik; }
    TvhTransaction& TransEdit() { return FTransEdit; }
    // Opens the row of the user (none for 0) for editing.
    void Otworz(int32_t Id);
    void Zamknij();

    int32_t Id_RegulyHasel() const { return fId_RegulyHasel; }
    int32_t OkresWaznHasla() const { return fOkresWaznHasla; }
    int32_t MinDlHasla() const { return fMinDlHasla; }
    bool RozneHaslo() const { return fRozneHaslo; }

    // The group name of the current row; empty when it has none.
    QString GetNazwaGrupyUz();
    // The rule of the user when aId_Uzytkownik is not 0, else the rule of that id; no rule when none.
    void PobierzRegulyHasel(int32_t aId_Uzytkownik, int32_t aId_RegulyHasel);

    // The save of the account editor on the open row in insert or edit state.
    TWynikZapisuUzytkownika ZapiszEdycje(const TEdycjaUzytkownika& dane);
    // The save of the password-change window on the open row in edit state.
    TWynikZapisuUzytkownika ZapiszZmianeHasla(const TZmianaHasla& dane);
    // The switch as the editor opens with the key: F2 show, F3 add, F5 edit.
    static TStanEdycjiHasla StanEdycjiHasla(Global::Tklawisz kl);

private:
    // Whether another account has that name, letters A-Z compared without case.
    bool LoginZajety(const QString& login);
    QString KomunikatMinDlugosci() const;
    void PrawaDoFirmNowego();
    TvhSQL& Zapytanie(TvhTransaction& transaction);

    TvhTransaction FTransEdit;
    std::unique_ptr<systemdb::TQUzytkownikFull> FQuzytkownik;
    std::unique_ptr<TvhSQL> FSql;
    int32_t fId_RegulyHasel = 0;
    int32_t fOkresWaznHasla = 0;
    int32_t fMinDlHasla = 0;
    bool fRozneHaslo = false;
};
