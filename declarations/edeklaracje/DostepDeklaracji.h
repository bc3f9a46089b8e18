#pragma once

#include "platform/rtl/WholeFile.h"

#include <QString>

// Who may read a declaration file the wizard saves. A new one in the user's own folder that only he may enter
// (where the program keeps declarations for him) is his alone; in a folder he chose, it is made as any of his
// files there, and a file it replaces keeps its mode, owner and group.
TWholeFile::TAccess DostepDeklaracji(const QString& aPlik);
