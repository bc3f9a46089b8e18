#pragma once

#include <QIcon>

// The program's own icon, drawn as a vector picture: every size a window or a task bar asks for stays sharp.
// Null when the system's Qt has no SVG support.
QIcon IkonaProgramu();
