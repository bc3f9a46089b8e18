#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhFields.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"

bool TQPRZEBZATRUD::vhPost(const QString& param)
{
    const double od = DATAPRACYOD->AsDateTime().Value();
    const double doDnia = DATAPRACYDO->AsDateTime().Value();
    if (od == 0 || doDnia == 0) {
        Inf(QStringLiteral("Musisz podać datę rozpoczęcia i zakończenia zatrudnienia!"), 100);
        Abort();
    }
    if (doDnia < od) {
        Inf(QStringLiteral("Data zakończenia zatrudnienia musi być większa lub równa dacie rozpoczęcia!"), 100);
        Abort();
    }
    return TvhQuery::vhPost(param);
}
