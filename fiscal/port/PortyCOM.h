#pragma once

#include <QString>
#include <cstdint>

// Serial ports are numbered as COM ports. The device of a number is the value "COM<n>" under the key
// "\Software\Kelmar\DrukarkaFiskalna\Porty" of the user's settings (a /dev/ttyUSB0, /dev/ttyACM0 or
// pseudo-terminal path); without one, COM<n> is /dev/ttyS<n-1>.
namespace PortyCOM {

QString NazwaPortu(int32_t port);
QString UrzadzeniePortu(int32_t port);
void UstawUrzadzeniePortu(int32_t port, const QString& urzadzenie);

} // namespace PortyCOM
