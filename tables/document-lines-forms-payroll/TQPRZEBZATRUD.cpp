/*
 * Lets a row be posted only when both work dates are given and the end is not before the start.
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhFields.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"

bool TQPRZEBZATRUD::vhPost(const QString& param)
{
    const TDateTime od = DATAPRACYOD->AsDateTime();
    const TDateTime doDnia = DATAPRACYDO->AsDateTime();
    // A date value of 0 counts as not given. Abort leaves by an exception, so the inherited post
    // is not reached.
    if (od.Value() == 0 || doDnia.Value() == 0) {
        Inf(QStringLiteral("Musisz podać datę rozpoczęcia i zakończenia zatrudnienia!"), 100);
        Abort();
    }
    // Equal dates pass, so a one-day period is allowed.
    if (TDateTime::Compare(doDnia, od) < 0) {
        Inf(QStringLiteral("Data zakończenia zatrudnienia musi być większa lub równa dacie rozpoczęcia!"), 100);
        Abort();
    }
    return TvhQuery::vhPost(param);
}
