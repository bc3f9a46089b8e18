#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class TvhDatabase;

// What a company connection brings up to date in the company database: the logged-in user's copy, the
// users deactivated in the system, the user's filter copies and the fiscal-printer codes of VAT rates.
namespace UtrzymanieFirmy {

// The user's copy under id U with name N and the system's AKTYWNY value A; the name is bound, so any
// letter is kept as it is.
void SynchronizujUzytkownikaFirmy(TvhDatabase& firma, int32_t U, const QString& N, int32_t A);
// Clears the company's ZMIANA_UZYT mark (when idFirmy is not 0) and deactivates in the company the users
// listed; errors are rolled back and swallowed.
void DeaktywujUzytkownikowFirmy(TvhDatabase& system, TvhDatabase& firma, int32_t idFirmy,
                                const QList<int32_t>& nieaktywni);
// Gives user U a numbered copy of every filter definition of the database.
void UzupelnijFiltryUzytkownika(TvhDatabase& database, int32_t U);
// Creates KODSTAWKIVATWIRT once and copies the old printer codes onto the rate versions of 2010.
void UtworzKodStawkiVatWirt(TvhDatabase& firma);

} // namespace UtrzymanieFirmy

// Makes the session's company connect run the upkeep steps.
void ZainstalujUtrzymanieFirmy();
