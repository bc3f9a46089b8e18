/*
 * Switches trace flags by atomic bit operations, so concurrent changes to different flags both
 * survive, and filters events for OnSQL.
 */
#include "system/monitor/SqlMonitor.h"

void TSQLMonitor::SetTraceFlag(TTraceFlag flag, bool on)
{
    const uint32_t bit = 1U << flag;
    if (on)
        FTraceFlags.fetch_or(bit);
    else
        FTraceFlags.fetch_and(~bit);
}

void TSQLMonitor::Zdarzenie(TTraceFlag flag, const QString& EventText) const
{
    if (Active() && TraceFlag(flag) && OnSQL)
        OnSQL(EventText, TDateTime::Now());
}
