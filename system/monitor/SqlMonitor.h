#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

// The trace flags of the statement monitor, in their order.
enum TTraceFlag : uint8_t { tfQPrepare, tfQExecute, tfQFetch, tfConnect, tfTransact, tfService, tfMisc };

// The statement monitor of the data module: while active it hands every event of a switched-on kind to
// OnSQL. Flags and the active state are switched from the live monitor's thread.
class TSQLMonitor {
public:
    using TOnSQL = std::function<void(const QString& EventText, TDateTime EventTime)>;

    bool Active() const { return FActive.load(); }
    void SetActive(bool value) { FActive.store(value); }
    bool TraceFlag(TTraceFlag flag) const { return (FTraceFlags.load() >> flag) & 1U; }
    void SetTraceFlag(TTraceFlag flag, bool on);
    // The flags as a bit set, bit n for flag n.
    uint32_t TraceFlags() const { return FTraceFlags.load(); }
    void SetTraceFlags(uint32_t value) { FTraceFlags.store(value); }

    TOnSQL OnSQL;

    // An event of the given kind: passed to OnSQL when the monitor is active and the flag is on.
    void Zdarzenie(TTraceFlag flag, const QString& EventText) const;

private:
    std::atomic<bool> FActive{false};
    std::atomic<uint32_t> FTraceFlags{0};
};
