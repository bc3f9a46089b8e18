#pragma once

#include <QByteArray>
#include <QString>

// The raw channels of text printers that a printout may name: the ports LPT1 and LPT2 and the queues of
// the printer list. Any other name is refused, so a setting never opens a path of its choosing.
namespace PortyDrukarki {

// The port's own name ("LPT1", "LPT2") for a port text, empty when it names no port.
QString Port(const QString& aNazwa);
// Sends the bytes to the named port, or as one raw job titled aTytul to the named queue; raises Exception
// naming the port when it is neither, cannot be opened or the write fails.
void Wyslij(const QString& aNazwa, const QByteArray& aDane, const QString& aTytul);

} // namespace PortyDrukarki
