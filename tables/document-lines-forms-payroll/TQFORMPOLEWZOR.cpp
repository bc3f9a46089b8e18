#include "tables/generated/document-lines-forms-payroll.h"

// The account number is a parameter, so that any text selects only by its leading characters.
bool TQFORMPOLEWZOR::SelectdoEdycji(const QString& NR_KONTA)
{
    vhClose(QString());
    SqlSet(QStringLiteral("*"), QStringLiteral("FORMPOLEWZOR"), QStringLiteral("WZOR_STR STARTING WITH :NR_KONTA"));
    ParamByName(QStringLiteral("NR_KONTA")).SetValue(NR_KONTA);
    return vhOpen(QString());
}
