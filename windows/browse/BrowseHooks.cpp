/*
 * Defines the one shared set of hooks, which all start empty.
 */
#include "windows/browse/BrowseHooks.h"

TBrowseHooks BrowseHooks;
