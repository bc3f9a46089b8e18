/*
 * Gives the desktop globals their storage and starting values.
 */
#include "report-server/engine/DesktopGlobals.h"

QString UserProfileFolder;
int32_t zg_UserId = 0;
