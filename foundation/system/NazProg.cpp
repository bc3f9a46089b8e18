/*
 * Defines the program-wide pointer, null until a program sets it.
 */
#include "foundation/system/NazProg.h"

INazProg* zg_NazProg = nullptr;
