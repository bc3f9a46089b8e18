#include "tables/generated/production-quality-logistics.h"

TQPOZDYSPPRZYG* TQPOZDYSPPRZYG::CreateEditableDMZ(QObject* AOwner, TvhTransaction* EditTransaction)
{
    // The switch must be set before the constructor binds ILOSCREALIZ.
    auto* query = new TQPOZDYSPPRZYG(AOwner, true);
    query->CreateEditable(EditTransaction, true, true, false);
    return query;
}

// Bit 0 of a prepared position is POMINOBSSTANLOG, so the issue flag sits one bit higher than elsewhere.
bool TQPOZDYSPPRZYG::SprCreatedByJL(int32_t APrzelacznik)
{
    return (APrzelacznik & 0x2) == 0x2;
}
