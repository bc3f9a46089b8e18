#pragma once

#include <cstdint>

class TvhQuery;
class TQANALITYKA;
class TQSLOWNIKRODZAJ_SPRZ_ANAL;
class TQCecha;
class TQCECHADOKK;
class TQMagazyn;
class TQSPISWZOROWKONT;
class TQDefCeny;
class TQDEFDOK;
class TQWYSTCECHDEFDOK;
namespace systemdb {
class TQSLOWNIKRODZAJ;
} // namespace systemdb

// The shared cached dictionaries: one table object each for the whole run, made (not opened) on the first
// call of its accessor and, for the accessors with an id, positioned on that row. The caller neither frees
// nor closes the object, and any other caller may move its current row. Their data are read again by the
// cache rules of the database: "STALE_SLOWNIKI" or "ZMIENNE_SLOWNIKI" closes them when the company's
// cache is event-driven.
TQANALITYKA* GetQANALITYKA(int32_t aID);
// -1 leaves the row alone; 0 is looked up like any id.
systemdb::TQSLOWNIKRODZAJ* GetQSLOWNIKRODZAJ(int32_t aID);
TQSLOWNIKRODZAJ_SPRZ_ANAL* GetQSLOWNIKRODZAJ_SPRZ_ANAL(int32_t aID);
TQCecha* GetQCecha(int32_t aID);
TQCECHADOKK* GetQCECHADOKK(int32_t aID);
TQMagazyn* GetQMagazyn(int32_t aID);
TQSPISWZOROWKONT* GetQSPISWZOROWKONT();
TQDefCeny* GetQDefCeny();
TQDEFDOK* GetQDEFDOK(int32_t aID);
// Positioned through the table's two-column key, which a single id cannot name: callers pass 0.
TQWYSTCECHDEFDOK* GetQWYSTCECHDEFDOK(int32_t aID);

namespace slowniki {

// The shared month dictionary, made on first call by create (its class lives with the fiscal-date
// services, see GetQROKMIES in system/tables/QROKMIES.h) and positioned on the month id when it is not 0.
TvhQuery* GetRokMies(int32_t aID, TvhQuery* (*create)());
// The shared fiscal-year dictionary, made on first call by create (GetQROKOBR in system/tables/QROKOBR.h), its
// years in the database's own order.
TvhQuery* GetRokObr(TvhQuery* (*create)());

// End of the program: closes and frees the dictionaries made so far, in two steps around the per-year
// caches (those before them, then the caches, then the rest); the ones never made are skipped.
void ZwolnijSlownikiPrzedCache();
void ZwolnijSlownikiPoCache();

} // namespace slowniki

// The whole finalisation of the shared objects of the table layer, in its fixed order.
void ZwolnijObiektyWspolne();
