#pragma once

#include <QString>

// SIGTERM and SIGINT do not end the report server at once: they only ask the pass to stop, which it
// does at its next safe point (before a company is connected, before a job starts, before a mail
// goes out), so that nothing is mailed without being logged and recorded.
namespace StopSignals {

// Installs the handlers (restarting interrupted calls, so the database and mail libraries never see
// an interruption). The Firebird client puts in handlers of its own when it first connects, which drop
// every connection at once: after a connection ours are installed again.
void Install();
bool Requested();
// The name of the signal that asked, e.g. "SIGTERM"; empty before any.
QString SignalName();

} // namespace StopSignals
