/*
 * Sets up a query that selects every column of its table, aliased PRC.
 */
#include "report-server/procedures/TQPROCDEFRUNCYKL.h"

TQPROCDEFRUNCYKL::TQPROCDEFRUNCYKL(QObject* AOwner) : TvhQuery(AOwner)
{
    SetPrimaryTableName(QStringLiteral("PROCDEFRUNCYKL"));
    SqlSet(QStringLiteral("PRC.*"), QStringLiteral("PROCDEFRUNCYKL PRC"), QString());
}
