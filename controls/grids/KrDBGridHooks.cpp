#include "controls/grids/KrDBGridHooks.h"

TKrDBGridHooks KrDBGridHooks;
