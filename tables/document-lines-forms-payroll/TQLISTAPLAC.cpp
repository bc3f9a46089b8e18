/*
 * Works out, for each row posted, whether the change calls for further handling, and keeps the
 * answer for after the post. WymagaObslugi compares the current field values with the old ones;
 * vhPost asks it first and stores the result only when the post succeeds.
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhFields.h"
#include "tables/KonfigHooks.h"

namespace {

// A null and a value differ; two values are compared as numbers.
bool Zmienione(const TField* pole)
{
    const QVariant stara = pole->OldValue();
    if (pole->IsNull() || stara.isNull())
        return pole->IsNull() != stara.isNull();
    return pole->AsInteger() != stara.toInt();
}
bool ZmienionyDzien(const TField* pole) { return pole->AsInteger() != pole->OldValue().toInt(); }
bool Ustawione(const TField* pole) { return pole->AsInteger() == 1; }
bool BylyRowne(const TField* a, const TField* b) { return a->OldValue().toInt() == b->OldValue().toInt(); }

} // namespace

void TQLISTAPLAC::DoAfterInsert()
{
    TvhQuery::DoAfterInsert();
    ID_UZYTKOWNIK->SetAsInteger(tables::AktUser());
}

bool TQLISTAPLAC::WymagaObslugi() const
{
    // Tested before PROBNA, so a new row gives true even when PROBNA is 1.
    if (State() == dsInsert)
        return true;
    if (PROBNA->AsInteger() == 1)
        return false;
    // PROBNA is not 1 here, so a change from 1 to 0 gives true.
    if (Zmienione(PROBNA))
        return true;
    if ((Zmienione(DPLACZDATAZUS) || Zmienione(ID_MIESWYP)) && Ustawione(DPLACZDATAZUS))
        return true;
    const bool wystLubWypl = Ustawione(DPLACZDATAWYST) || Ustawione(DPLACZDATAWYPL);
    if (ID_MIESOBR->AsInteger() == ID_MIESWYP->AsInteger())
        return wystLubWypl
            && (Zmienione(ID_MIESOBR) || Zmienione(ID_MIESWYP) || ZmienionyDzien(DZIEN)
                || (DPLACZDATAWYST->OldValue().toInt() == 0 && DPLACZDATAWYPL->OldValue().toInt() == 0));
    // The months were equal and now differ, so either flag is enough.
    if (BylyRowne(ID_MIESOBR, ID_MIESWYP))
        return wystLubWypl;
    return ((Zmienione(DPLACZDATAWYST) || Zmienione(ID_MIESOBR)) && Ustawione(DPLACZDATAWYST))
        || ((Zmienione(DPLACZDATAWYPL) || Zmienione(ID_MIESWYP) || ZmienionyDzien(DZIEN)) && Ustawione(DPLACZDATAWYPL));
}

bool TQLISTAPLAC::vhPost(const QString& param)
{
    // Asked before posting, while the insert state and the old values are still there.
    const bool wymaga = WymagaObslugi();
    const bool wynik = TvhQuery::vhPost(param);
    if (wynik)
        FWymagaObslugiPoZapisie = wymaga;
    return wynik;
}
