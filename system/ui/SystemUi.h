#pragma once

namespace system_ui {

// Fills the hooks the subsystem's logic opens its windows through: the parameter editors, the dated
// parameters, the no-access window, the lock conflicts, the login windows, the password change, the first
// number of a series, the database server's folder, the operations register and the touch panels'
// configuration. A program with windows calls it once at start.
void Zainstaluj();

} // namespace system_ui
