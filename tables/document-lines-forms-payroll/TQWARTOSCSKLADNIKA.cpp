#include "tables/generated/document-lines-forms-payroll.h"

TQWARTOSCSKLADNIKA::~TQWARTOSCSKLADNIKA() = default;

void TQWARTOSCSKLADNIKA::CreateEditable(TvhTransaction* EditTransaction, bool WithUpDate, bool WithSelectRow,
                                        bool WithRefresh)
{
    TvhQuery::CreateEditable(EditTransaction, WithUpDate, WithSelectRow, WithRefresh);
    RozdzKoszt =
        TvhQuery::NewEditable<TQROZDZIELKOSZT>(parent(), EditTransaction, WithUpDate, WithSelectRow, WithRefresh);
    // Without an owner nothing else would free the distribution: this object keeps it.
    if (!parent())
        FWlasnyRozdzKoszt.reset(RozdzKoszt);
}
