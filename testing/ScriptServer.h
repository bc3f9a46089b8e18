#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vhtest {

// Starts a loopback server script (its path first in args) under the system python and waits for its
// "READY <port>" line. Returns the port, or 0 with whyNot saying what went wrong.
int StartScriptServer(QProcess& process, const QStringList& args, QString& whyNot);

// Closes the script's input, which tells it to end, and waits for it; kills it after waitMs.
void StopScriptServer(QProcess& process, int waitMs);

} // namespace vhtest
