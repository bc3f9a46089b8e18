#pragma once

namespace shell_alerts {

// Fills the hooks of the alerts and the appearance window: alerts posted on configuration changes and the
// main window's appearance change. Once at start.
void Zainstaluj();

} // namespace shell_alerts
