/*
 * Binds each statement base to the company or the system database and to the caller's transaction,
 * or else to that database's global one; the globals are read during construction, so they have to
 * be in place by then.
 */
#include "database/biblIBStatements.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"

namespace {

// The result is null when both are null.
TvhTransaction* TransactionOrDefault(TvhTransaction* aTransaction, TvhTransaction* aDefault)
{
    return aTransaction ? aTransaction : aDefault;
}

} // namespace

TvhSQLLMK::TvhSQLLMK(QObject* aOwner, TvhTransaction* aTransaction) : TvhSQL(aOwner)
{
    SetDatabase(GlobalFirmaDatabase);
    SetTransaction(TransactionOrDefault(aTransaction, GlobalFirmaTransaction));
}

TvhSQLSys::TvhSQLSys(QObject* aOwner, TvhTransaction* aTransaction) : TvhSQL(aOwner)
{
    SetDatabase(GlobalSystemDatabase);
    SetTransaction(TransactionOrDefault(aTransaction, GlobalSystemTransaction));
}

TvhQrLMK::TvhQrLMK(QObject* aOwner, TvhTransaction* aTransaction) : TvhQuery(aOwner)
{
    SetDatabase(GlobalFirmaDatabase);
    SetTransaction(TransactionOrDefault(aTransaction, GlobalFirmaTransaction));
}
