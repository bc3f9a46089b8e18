#pragma once

#include <QString>

namespace FromEventKeyDown {

// The operating system's version as comparable text: platform id, major and minor version, each with at
// least three digits, joined by "." ("002.006.001"); empty when the system does not give its version.
QString GetWindowsVersionText();

} // namespace FromEventKeyDown
