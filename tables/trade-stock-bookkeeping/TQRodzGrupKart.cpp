/*
 * Hands the shared group-join helper this query's key and name fields, the tables and linking
 * columns for aKartoteka, an inner join type and an empty closing text.
 */
#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/vhFields.h"
#include "tables/generated/Registry.h"
#include "tables/trade-stock-bookkeeping/GroupJoins.h"

void TQRodzGrupKart::AddJoinTable(TJoinTable* aKartoteka, const QString& aDodDoAlias)
{
    groupjoins::AddGroupJoins(*this, *ID_RODZGRUPKART, *NAZWARODZAJU, *aKartoteka, aDodDoAlias,
                              {tables::DefId_T_WYSTGRKART, tables::DefId_T_GRUPAKART, QStringLiteral("Id_Kartoteka"),
                               QStringLiteral("ID_RODZGRUPKART"), QStringLiteral("Id_grupaKart"), jtInner, QString()});
}
