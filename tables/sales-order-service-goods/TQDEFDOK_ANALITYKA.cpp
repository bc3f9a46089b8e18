/*
 * Selects analytic assignments by document definition, kind or group and returns their ids. The
 * filters share one walk over the query, while vhLookupGlobalID makes its own and stops at the
 * first match. Both move this object's cursor, so a caller must not rely on its position
 * afterwards.
 */
#include "tables/generated/sales-order-service-goods.h"

#include "database/vhFields.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/shared.h"

// The condition is called with the cursor on the row to be judged. The caller owns the list, which
// is empty when nothing fits.
std::unique_ptr<Global::TIntList> TQDEFDOK_ANALITYKA::Filtr(const std::function<bool()>& pasuje)
{
    if (!Active())
        vhOpen(QString());
    auto lista = std::make_unique<Global::TIntList>();
    for (vhFirst(QString()); !Eof(); vhNext(QString()))
        if (pasuje())
            lista->Add(ID_DEFDOK_ANALITYKA->AsInteger());
    return lista;
}

std::unique_ptr<Global::TIntList> TQDEFDOK_ANALITYKA::GetFiltrForID_DefDok(int aID_DefDok)
{
    if (!Active())
        vhOpen(QString());
    // Group and kind are looked up once, before the walk, and not for each row.
    const int32_t grupa = GetQDEFDOK(0)->vhLookup(aID_DefDok, QStringLiteral("ID_GRUPADOK"))->AsInteger();
    const int32_t rodzaj = GetQDEFDOK(0)->vhLookup(aID_DefDok, QStringLiteral("ID_RODZAJDOK"))->AsInteger();
    return Filtr([this, aID_DefDok, grupa, rodzaj] {
        const int32_t defDok = ID_DEFDOK->AsInteger();
        const int32_t rodzajDok = ID_RODZAJDOK->AsInteger();
        const int32_t grupaDok = ID_GRUPADOK->AsInteger();
        // A 0 means "not restricted". A row fits when it is fully general, names only the group,
        // names the kind without a definition, or names this very definition. For definition 9 of
        // kind 4, a row with kind 4 and definition 0 fits, but one with kind 4 and definition 8
        // does not.
        return (defDok == 0 && rodzajDok == 0 && grupaDok == 0) || (grupaDok == grupa && defDok == 0 && rodzajDok == 0)
            || (rodzajDok == rodzaj && defDok == 0) || defDok == aID_DefDok;
    });
}

std::unique_ptr<Global::TIntList> TQDEFDOK_ANALITYKA::GetFiltrForID_Rodz_WRD(int aID_Rodz_WRD)
{
    return Filtr([this, aID_Rodz_WRD] { return ID_RODZ_WSTEPNY_REJ_DOK->AsInteger() == aID_Rodz_WRD; });
}

std::unique_ptr<Global::TIntList> TQDEFDOK_ANALITYKA::GetFiltrGRUPADOK(int aID_GrupaDok)
{
    return Filtr([this, aID_GrupaDok] { return ID_GRUPADOK->AsInteger() == aID_GrupaDok; });
}

// Finds the row of type 1 that assigns the analytic without restriction to a group, kind or
// definition, and returns 0 when there is none.
int TQDEFDOK_ANALITYKA::vhLookupGlobalID(int aID_Analityka)
{
    if (!Active())
        vhOpen(QString());
    for (vhFirst(QString()); !Eof(); vhNext(QString()))
        if (ID_ANALITYKA->AsInteger() == aID_Analityka && TYP->AsInteger() == 1 && ID_GRUPADOK->AsInteger() == 0
            && ID_RODZAJDOK->AsInteger() == 0 && ID_DEFDOK->AsInteger() == 0)
            return ID_DEFDOK_ANALITYKA->AsInteger();
    return 0;
}
