/*
 * Switches JAKOANALITYKAFK on before a post for cards of kind 1 when the configured default says
 * so; other cards keep their value.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"
#include "tables/KonfigHooks.h"

void TQKARTOTEKA::DoBeforePost()
{
    TvhQuery::DoBeforePost();
    if (ID_RODZAJKART->AsInteger() == 1 && tables::GetDomyslnieJakoAnalitykaFK())
        JAKOANALITYKAFK->SetasBoolean(true);
}
