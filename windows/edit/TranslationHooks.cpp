/*
 * Defines the program-wide pointer to the translation manager, null at start.
 */
#include "windows/edit/TranslationHooks.h"

ITranslationMgr* TranslationMgr = nullptr;
