#pragma once

#include <cstdint>

class TQANALITYKA;
class TQCECHADOKK;
class TQSPISWZOROWKONT;
class TQDEFDOK;
class TQWYSTCECHDEFDOK;

// The shared cached dictionaries: one table object each for the whole run, made (not opened) on the first
// call of its accessor and, for the accessors with an id other than 0, positioned on that row. The caller
// neither frees nor closes the object, and any other caller may move its current row.
TQANALITYKA* GetQANALITYKA(int32_t aID);
TQCECHADOKK* GetQCECHADOKK(int32_t aID);
TQSPISWZOROWKONT* GetQSPISWZOROWKONT();
TQDEFDOK* GetQDEFDOK(int32_t aID);
// Callers pass 0: a single id cannot name a row of the table's two-column key.
TQWYSTCECHDEFDOK* GetQWYSTCECHDEFDOK(int32_t aID);

// The whole finalisation of the shared objects of the table layer, in its fixed order.
void ZwolnijObiektyWspolne();
