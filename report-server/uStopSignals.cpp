#include "report-server/uStopSignals.h"

#include <csignal>

namespace {

// Written only by the handler; a plain flag of the type a handler may set.
volatile std::sig_atomic_t gSignal = 0;

extern "C" void OnStopSignal(int signal) { gSignal = signal; }

} // namespace

namespace StopSignals {

void Install()
{
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Requested() { return gSignal != 0; }

QString SignalName()
{
    switch (gSignal) {
    case 0:
        return QString();
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QString::number(gSignal);
    }
}

} // namespace StopSignals
