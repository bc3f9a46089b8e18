#include "tables/generated/document-lines-forms-payroll.h"

#include "tables/cache/YearCaches.h"

// Every fiscal year's cached query reads the changed table again on next use.
void TQPOZDEKRETU::NotifyDataChanged()
{
    TvhQuery::NotifyDataChanged();
    GetCachePozDekretu()->vhClose();
}
