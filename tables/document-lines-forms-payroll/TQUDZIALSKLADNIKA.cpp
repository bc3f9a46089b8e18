/*
 * Tidies the spaces in WZORA just before the row is posted.
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalText.h"

void TQUDZIALSKLADNIKA::DoBeforePost()
{
    TvhQuery::DoBeforePost();
    QString wzor = WZORA->AsString();
    // Repeated because one replacement can leave new pairs behind, as in a run of four spaces.
    while (wzor.contains(QStringLiteral("  ")))
        Global::Zastap(QStringLiteral("  "), QStringLiteral(" "), wzor);
    // Runs are already single spaces, so removing one character is enough.
    if (!wzor.isEmpty() && wzor.endsWith(u' '))
        wzor.chop(1);
    WZORA->SetAsString(wzor);
}
