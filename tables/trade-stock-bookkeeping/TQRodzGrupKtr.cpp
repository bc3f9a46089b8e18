/*
 * Hands the shared group-join helper this query's key and name fields with the tables and linking
 * columns for aKontrah; the join type is left outer, and the caller's aDodatOpisDlaKogo goes along
 * as the last entry.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"
#include "tables/generated/Registry.h"
#include "tables/trade-stock-bookkeeping/GroupJoins.h"

void TQRodzGrupKtr::AddJoinTable(TJoinTable* aKontrah, const QString& aDodatOpisDlaKogo, const QString& aDodDoAlias)
{
    groupjoins::AddGroupJoins(*this, *ID_RODZGRUPKTR, *NAZWARODZAJU, *aKontrah, aDodDoAlias,
                              {tables::DefId_T_WYSTGRKTR, tables::DefId_T_GRUPAKONTRAH, QStringLiteral("Id_Kontrah"),
                               QStringLiteral("Id_RodzGrupKtr"), QStringLiteral("Id_grupaKontrah"), jtLeftOuter,
                               aDodatOpisDlaKogo});
}
