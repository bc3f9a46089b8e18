/*
 * Opens the fields of one form that have MOZNAWZOR = 1, in NrPola order, closing the previous
 * result before the statement is replaced.
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "foundation/toolbox/GlobalSystem.h"

bool TQFORMPOLE::SelectFormularz(int ID_FORMSPIS)
{
    const Global::TKlepsydraScope klepsydra;
    vhClose(QString());
    SqlSet(QStringLiteral("*"), QStringLiteral("FORMPOLE"),
           QStringLiteral("ID_FORMSPIS=") + QString::number(ID_FORMSPIS) + QStringLiteral(" and MOZNAWZOR=1"));
    SetSqlOrderBy(QStringLiteral("NrPola"));
    return vhOpen(QStringLiteral("+t"));
}
