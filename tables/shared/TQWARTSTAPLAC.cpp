/*
 * Reads the value of a payroll constant in force on a given day, replacing this query's statement
 * and closing it afterwards.
 */
#include "tables/generated/shared.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalDates.h"

Currency TQWARTSTAPLAC::GetWartoscNaDzienCheck(int ID_Skladnik, TDateTime Data, bool& aJest)
{
    const QString id = QString::number(ID_Skladnik);
    // The latest OdDaty not after the day wins: with values from 1 January and 1 July, 30 June
    // gets the January one.
    SqlSet(QStringLiteral("WSP.*"), QStringLiteral("WartStaPlac WSP"),
           QStringLiteral("WSP.ID_StalaPlacowa=") + id
               + QStringLiteral(" and (WSP.OdDaty = (select max(E.OdDaty) from WartStaPlac E where E.ID_StalaPlacowa=")
               + id + QStringLiteral(" and E.OdDaty<=") + Global::DateToSQL(Data, QString()) + QStringLiteral("))"));
    Currency wartosc;
    aJest = false;
    if (vhOpen(QString()) && !Eof()) {
        // A row with a null value counts as absent, so aJest separates that from a real zero.
        aJest = !WARTOSC->IsNull();
        wartosc = WARTOSC->AsCurrency();
    }
    vhClose(QString());
    return wartosc;
}

Currency TQWARTSTAPLAC::GetWartoscNaDzien(int ID_Skladnik, TDateTime Data)
{
    bool jest = false;
    return GetWartoscNaDzienCheck(ID_Skladnik, Data, jest);
}
