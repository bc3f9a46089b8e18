#include "database/vhZakresTransakcji.h"

#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcZakres, "vh.transaction")

} // namespace

TvhZakresTransakcji::TvhZakresTransakcji(TvhTransaction& ATransaction, TvhRodzajZakresu ARodzaj,
                                         const QString& AOpcjeWycofania)
    : FTransaction(ATransaction), FOpcjeWycofania(AOpcjeWycofania)
{
    // Started as a counted level, so that its own commit or rollback is the one that ends it.
    if (ARodzaj == TvhRodzajZakresu::Poziom || !FTransaction.Active())
        FRozpoczety = FTransaction.vhBeginTrans(QString());
}

TvhZakresTransakcji::~TvhZakresTransakcji()
{
    if (!FRozpoczety || FZakonczony || !FTransaction.Active())
        return;
    try {
        FTransaction.vhRollback(FOpcjeWycofania);
    } catch (const std::exception& e) {
        // The error that left the scope is already on its way to the caller; this one must not replace it.
        qCWarning(lcZakres).noquote() << "Rollback failed:" << ExceptionMessage(e);
    }
}

bool TvhZakresTransakcji::Commit(const QString& AOpcje)
{
    if (!FRozpoczety || FZakonczony)
        return true;
    FZakonczony = FTransaction.vhCommit(AOpcje);
    return FZakonczony;
}
