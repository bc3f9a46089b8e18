#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"
#include "database/vhTransaction.h"

bool TQNAGL::SprPrzelacznikWZDOFWZ(int APrzelacznik)
{
    return (APrzelacznik & 0x80) == 0x80;
}

// For processing a document: its amounts are worked out elsewhere, so only the goods total may be
// written, and that only when the caller says so.
TQNAGL* TQNAGL::CreateEditableDoObrDok(QObject* AOwner, TvhTransaction* EditTransaction, bool ROZaTowar)
{
    auto* query = NewEditable<TQNAGL>(AOwner, EditTransaction, false, true, false);
    query->FieldByName(QStringLiteral("ZATOWAR"))->SetReadOnly(ROZaTowar);
    for (const char* column : {"ZAOPAKOWANIA", "ZAOPLATYSKARBOWE", "SUMAOG"})
        query->FieldByName(QLatin1String(column))->SetReadOnly(true);
    query->CreateUpdateSql();
    query->SetSelectRowSql();
    return query;
}

TQNAGL* TQNAGL::CreateEditableKH(QObject* AOwner, TvhTransaction* EditTransaction)
{
    auto* query = new TQNAGL(AOwner, true);
    query->CreateEditable(EditTransaction, true, true, false);
    return query;
}
