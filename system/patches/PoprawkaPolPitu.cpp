/*
 * Copies seven field rows of POLAPITU from version 10033 to version 10043 in one transaction on
 * GlobalFirmaDatabase. The guard looks first for the ids to be inserted, so a later run changes
 * nothing, and neither does a run on a database without version 10043.
 */
#include "system/patches/PoprawkaPolPitu.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"

void PoprawPolaPitu10043()
{
    if (GlobalFirmaDatabase->RowExists(QStringLiteral("POLAPITU"),
                                       QStringLiteral("ID_POLAPITU in (11126, 11127, 11128, 11129, 11130, 11131, 11132)"))
        || !GlobalFirmaDatabase->RowExists(QStringLiteral("WERSJAPITU"), QStringLiteral("ID_WERSJAPITU=10043")))
        return;
    TvhSQL sql;
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalFirmaDatabase);
    sql.SetDatabase(GlobalFirmaDatabase);
    sql.SetTransaction(&transaction);
    TvhZakresTransakcji zakres(transaction, TvhRodzajZakresu::Poziom, QStringLiteral("-a -e"));
    for (int32_t i = 0; i < 7; ++i) {
        // i = 0 gives id 11126 for field 2 and i = 6 gives id 11132 for field 8, matching the
        // guard's list.
        sql.SQL() = QStringList{QStringLiteral("INSERT INTO POLAPITU select %1, 10043, p1.NRPOLA, p1.SKLADNIKI from "
                                               "POLAPITU p1 where p1.ID_WERSJAPITU = 10033 and p1.NRPOLA = %2")
                                    .arg(11126 + i)
                                    .arg(2 + i)};
        sql.vhExecQuery(QString());
        sql.vhClose(QString());
        sql.SQL().clear();
    }
    zakres.Commit();
}
