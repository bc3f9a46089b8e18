#pragma once

#include "platform/rtl/DateTime.h"

#include <QList>
#include <QString>
#include <cstdint>

class TKonfig;
class TvhDatabase;
class TvhQuery;
class TvhTransaction;

// What a company connection brings up to date in the company database: the logged-in user's copy, the
// users deactivated in the system, the user's filter copies and the fiscal-printer codes of VAT rates.
namespace UtrzymanieFirmy {

// The user's copy under id U with name N and the system's AKTYWNY value A, as the company's user query
// shows it when the session has one, else as the table holds it; the name is bound, so any letter is kept
// as it is.
void SynchronizujUzytkownikaFirmy(TvhDatabase& firma, int32_t U, const QString& N, int32_t A,
                                  TvhQuery* uzytkownicyFirmy = nullptr);
// Clears the company's ZMIANA_UZYT mark (when idFirmy is not 0) and deactivates in the company the users
// listed that are active there (by the company's user query when there is one); errors are rolled back
// and swallowed.
void DeaktywujUzytkownikowFirmy(TvhDatabase& system, TvhDatabase& firma, int32_t idFirmy,
                                const QList<int32_t>& nieaktywni, TvhQuery* uzytkownicyFirmy = nullptr);
// Gives user U a numbered copy of every filter definition of the database.
void UzupelnijFiltryUzytkownika(TvhDatabase& database, int32_t U);
// Creates KODSTAWKIVATWIRT once and copies the old printer codes onto the rate versions of 2010.
void UtworzKodStawkiVatWirt(TvhDatabase& firma);

// Warns at each connection while intra-Community invoices summed in a currency exist (their delivery price
// may be wrong); without them the company is marked checked and the check never runs again.
void SprawdzCenyDostawyWDT(TvhDatabase& firma, TKonfig& konfig);
// The numbering row of the first KBI definition, changed-mark from company parameter 1062.
void UzupelnijNumeracjeDefKBI(TvhDatabase& firma);
// The view of settlements by the users allowed to see their customer groups.
void UtworzWidokWystGrKtrUzyt(TvhDatabase& firma);
// PODAJ_OPIS_POZPK joining the descriptions of a settlement's entries within 500 letters.
void PoprawPodajOpisPozPK(TvhDatabase& firma);
// PRZEPISZ_LISTE joining pay components by their own id rather than by the payroll's.
void PoprawPrzepiszListe(TvhDatabase& firma);
// The checks and repairs of the main program, in their order; konfig null skips the price check.
void NaprawyJednorazowe(TvhDatabase& firma, TKonfig* konfig);

// The dates the service login compares its expiry with, read in the system database's transaction: the
// last history entry of the last 30 days, the last lock, the last archive; date parts, 0 without one.
TDateTime DataUtwBazyPierw(TvhTransaction& system);
TDateTime DataUtwBazyDrug(TvhTransaction& system);
TDateTime DataUtwBazyTrz(TvhTransaction& system);

} // namespace UtrzymanieFirmy

// Makes the session's company connect run the upkeep steps.
void ZainstalujUtrzymanieFirmy();
