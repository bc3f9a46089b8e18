#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The statement feed of a live SQL monitor. The layer reports the statements it prepares and runs to
// whoever installed the two functions; while nobody wants an event, no text is built.
namespace vhSqlMonitor {

// The kinds of events, in the order of the monitor's trace flags.
enum TRodzaj : uint8_t { rPrepare = 0, rExecute = 1 };

struct THook {
    // Whether an event of the kind is wanted now; asked before the text is built.
    std::function<bool(TRodzaj)> Chce;
    std::function<void(TRodzaj, const QString& EventText)> Zdarzenie;
};

// The program's one hook, set on the main thread.
THook& Hook();

// An event of a statement: "\r\n[Application: program]\r\n", then the source, ": [Prepare] " or
// ": [Execute] " and the statement's text. A hook that fails does not stop the statement.
void Statement(TRodzaj kind, const QString& source, const QString& sql);

} // namespace vhSqlMonitor
