/*
 * Takes a row lock on a document's entry in NAGL_BL within the caller's transaction and reports
 * whether both the open and the lock succeeded; the temporary query is closed either way.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhTransaction.h"

#include <memory>

bool TQNAGL_BL::Zablokuj(TvhTransaction* TransactionBl, int aId_QNagl)
{
    std::unique_ptr<TQNAGL_BL> query(NewEditable<TQNAGL_BL>(nullptr, TransactionBl, true, true, false));
    query->SqlSet(QStringLiteral("ID_NAGL, BLOKADA"), QStringLiteral("NAGL_BL"), QStringLiteral("ID_NAGL = :ID_NAGL"));
    query->ParamByName(QStringLiteral("ID_NAGL")).SetValue(aId_QNagl);
    const bool locked = query->vhOpen(QString()) && query->vhLockRow(QString(), true, QString());
    query->vhClose(QString());
    return locked;
}
