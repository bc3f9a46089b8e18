#pragma once

#include "foundation/system/KonfigRaportyHooks.h"

#include <QString>
#include <cstdint>

// What the report module reads of the desktop programs: the user's profile folder (set by the desktop's
// main menu window) and the logged-in user's id (set at login). The report server sets neither: the
// folder stays empty and the id 0. The configuration module's values come through its hooks.
extern QString UserProfileFolder;
extern int32_t zg_UserId;
