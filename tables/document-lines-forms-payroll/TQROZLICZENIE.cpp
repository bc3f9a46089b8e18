/*
 * Limits the query to the rows of one document or position by setting its where condition; jdNagl
 * with id 7 gives "ID_NAGL=7".
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "foundation/messages/komunikaty.h"

void TQROZLICZENIE::SelectDoEdycji(TJakiDok JakiDok, int ID)
{
    switch (JakiDok) {
    case jdNagl:
        SetSqlWhereProg(QStringLiteral("ID_NAGL=") + QString::number(ID));
        break;
    case jdKBIDok:
        SetSqlWhereProg(QStringLiteral("ID_KBIDOK=") + QString::number(ID));
        break;
    // Other kinds only show a message, and the where condition stays as it was.
    default:
        Inf(QStringLiteral("Nie znany rodzaj dokumentu w SelektDoEdycji dla Rozliczenie."), 100);
        break;
    }
}

void TQROZLICZENIE::SelectDoEdycjiPOZPK(int ID)
{
    SetSqlWhereProg(QStringLiteral("ID_POZPK=") + QString::number(ID));
}
