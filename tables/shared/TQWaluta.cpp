/*
 * Converts between currency amounts and the base currency, using KROTNOSC, the number of units a
 * rate is quoted for, from the current row.
 */
#include "tables/generated/shared.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalNumbers.h"

namespace {

Currency Krotnosc(const TmyIF* krotnosc) { return Currency(krotnosc->AsInteger()); }

} // namespace

Currency TQWaluta::GetKurs(Currency Wal, Currency PLN) const
{
    return Global::MulDivRounded4(Wal, PLN, Krotnosc(KROTNOSC));
}

Currency TQWaluta::NaPLN(Currency Ile, Currency Kurs) const
{
    // Rounded to 2 decimals: 1000 units at 2.50 with KROTNOSC 100 give 25.00.
    return Global::MulDivRounded(Ile, Kurs, Krotnosc(KROTNOSC), 2);
}

// Without a matching row the object stays where it was.
void TQWaluta::UstawNa(int aID) { vhLocate(QStringLiteral("ID_WALUTA"), QVariant(aID), {}, QString()); }

Currency TQWaluta::GetKursLookup(int aID, Currency Wal, Currency PLN)
{
    // Moves this object to the currency first, since GetKurs reads the current row; the move
    // remains after the call.
    UstawNa(aID);
    return GetKurs(Wal, PLN);
}

Currency TQWaluta::NaPLNLookup(int aID, Currency Ile, Currency Kurs)
{
    UstawNa(aID);
    return NaPLN(Ile, Kurs);
}
