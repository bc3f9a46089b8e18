#pragma once

// Installs what the session of an interactive program needs below the windows of the subsystems: the
// configuration's, the rights', the start-up patches', the company upkeep's and the login history's hooks,
// and the session's own questions (the administrator's first password, the notices that can be silenced).
// Idempotent; the main window calls it at start-up.
void ZainstalujSesjeOknaGlownego();
