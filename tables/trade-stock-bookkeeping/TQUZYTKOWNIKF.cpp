/*
 * Caches a map from user id to name, rebuilt after the query is found closed; callers borrow the
 * pointer.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"

Global::TMapList* TQUZYTKOWNIKF::GetListaUzytkownikowValueCB()
{
    if (!Active()) {
        fListaUzytkownikow.reset();
        vhOpen(QString());
    }
    if (!fListaUzytkownikow)
        fListaUzytkownikow = GetMapID_String(ID_UZYTKOWNIK, NAZWISKOIMIE);
    return fListaUzytkownikow.get();
}
