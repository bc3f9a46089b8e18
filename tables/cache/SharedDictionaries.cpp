/*
 * Keeps one shared query object per dictionary, made when a getter first asks for it and handed to
 * later callers as the same object. A getter given an id also moves the object to that row, so the
 * row stays current only until another caller positions the same dictionary. ZwolnijObiektyWspolne
 * closes and frees them in two phases, with the year caches released in between.
 */
#include "tables/cache/SharedDictionaries.h"

#include "database/vhFields.h"
#include "tables/cache/YearCaches.h"
#include "tables/generated/import-feature-asset-device.h"
#include "tables/generated/sales-goods-warehouse.h"
#include "tables/generated/shared.h"
#include "tables/generated/system-database.h"
#include "tables/generated/trade-stock-bookkeeping.h"

namespace {

// Positions in the order the end of the program frees them.
enum TSlownik {
    // The place in this list decides the release phase: positions 0 to 9, up to slDefDok, go
    // before the year caches. An entry added after slDefDok needs its own line in
    // ZwolnijSlownikiPoCache.
    slAnalityka,
    slSlownikRodzaj,
    slSlownikRodzajSprzAnal,
    slCecha,
    slCechaDokK,
    slMagazyn,
    slSpisWzorowKont,
    slRokMies,
    slRokObr,
    slDefDok,
    slWystCechDefDok,
    slDefCeny,
    slIle
};

// A slot is null until its dictionary is first asked for and again after its release. Wspolny
// creates its objects without an owner, so they live until ZamknijIZwolnijSlownik deletes them.
TvhQuery* gSlowniki[slIle] = {};

const QString kSlownikiStale = QStringLiteral("STALE_SLOWNIKI");
const QString kSlownikiZmienne = QStringLiteral("ZMIENNE_SLOWNIKI");

// Made once, registered under its event and stored before its SQL is set; not opened.
template <class T>
T* Wspolny(TSlownik slownik, const QString& eventName, const QString& table)
{
    if (!gSlowniki[slownik]) {
        auto* query = new T(nullptr);
        query->CreateCache(eventName);
        gSlowniki[slownik] = query;
        query->SqlSet(QStringLiteral("*"), table, QString());
    }
    // The cast is unchecked, so a slot must be asked for with the same T each time.
    return static_cast<T*>(gSlowniki[slownik]);
}

// Opens the object when needed and makes the row with the id current; the field handed back is not needed.
template <class T>
T* Ustaw(T* query, int32_t aID, TField* field)
{
    query->vhLookup(int64_t(aID), field);
    return query;
}

template <class T>
T* WspolnyNaId(TSlownik slownik, const QString& eventName, const QString& table, int32_t aID)
{
    T* query = Wspolny<T>(slownik, eventName, table);
    // Id 0 leaves the object as it is: perhaps not yet open, or on the row its last user chose.
    // Otherwise the id is looked up in the first field, so the key has to be the first column of
    // the class.
    return aID != 0 ? Ustaw(query, aID, query->Fields()[0]) : query;
}

void ZamknijIZwolnijSlownik(TSlownik slownik)
{
    // A reference, so that the null below lands in the array and the next getter makes a new
    // object instead of returning a freed one.
    TvhQuery*& query = gSlowniki[slownik];
    if (!query)
        return;
    query->vhClose(QString());
    delete query;
    query = nullptr;
}

} // namespace

TQANALITYKA* GetQANALITYKA(int32_t aID)
{
    return WspolnyNaId<TQANALITYKA>(slAnalityka, kSlownikiStale, QStringLiteral("ANALITYKA"), aID);
}

systemdb::TQSLOWNIKRODZAJ* GetQSLOWNIKRODZAJ(int32_t aID)
{
    auto* query = Wspolny<systemdb::TQSLOWNIKRODZAJ>(slSlownikRodzaj, kSlownikiStale, QStringLiteral("SLOWNIKRODZAJ"));
    // Here -1 means no positioning, so 0 is looked up like any other id.
    return aID != -1 ? Ustaw(query, aID, query->Fields()[0]) : query;
}

TQSLOWNIKRODZAJ_SPRZ_ANAL* GetQSLOWNIKRODZAJ_SPRZ_ANAL(int32_t aID)
{
    return WspolnyNaId<TQSLOWNIKRODZAJ_SPRZ_ANAL>(slSlownikRodzajSprzAnal, kSlownikiStale,
                                                  QStringLiteral("SLOWNIKRODZAJ_SPRZ_ANAL"), aID);
}

TQCecha* GetQCecha(int32_t aID) { return WspolnyNaId<TQCecha>(slCecha, kSlownikiStale, QStringLiteral("CECHA"), aID); }

TQCECHADOKK* GetQCECHADOKK(int32_t aID)
{
    return WspolnyNaId<TQCECHADOKK>(slCechaDokK, kSlownikiStale, QStringLiteral("CECHADOKK"), aID);
}

TQMagazyn* GetQMagazyn(int32_t aID)
{
    return WspolnyNaId<TQMagazyn>(slMagazyn, kSlownikiStale, QStringLiteral("MAGAZYN"), aID);
}

TQSPISWZOROWKONT* GetQSPISWZOROWKONT()
{
    return Wspolny<TQSPISWZOROWKONT>(slSpisWzorowKont, kSlownikiStale, QStringLiteral("SPISWZOROWKONT"));
}

TQDefCeny* GetQDefCeny() { return Wspolny<TQDefCeny>(slDefCeny, kSlownikiStale, QStringLiteral("DEFCENY")); }

TQDEFDOK* GetQDEFDOK(int32_t aID)
{
    return WspolnyNaId<TQDEFDOK>(slDefDok, kSlownikiZmienne, QStringLiteral("DEFDOK"), aID);
}

// A single id cannot name a row of the two-column key: it finds the first feature of that document
// definition.
TQWYSTCECHDEFDOK* GetQWYSTCECHDEFDOK(int32_t aID)
{
    auto* query = Wspolny<TQWYSTCECHDEFDOK>(slWystCechDefDok, kSlownikiZmienne, QStringLiteral("WYSTCECHDEFDOK"));
    if (aID != 0) {
        // Has to come before the comparison, which reads the current row.
        query->OpenCached();
        // A cursor already on a row of this document definition stays there, even when that is a
        // later feature than the first.
        if (query->ID_DEFDOK->AsInteger() != aID)
            query->vhLocate(QStringLiteral("ID_DEFDOK"), QVariant(aID), {}, QString());
    }
    return query;
}

namespace slowniki {

TvhQuery* GetRokMies(int32_t aID, TvhQuery* (*create)())
{
    // The object is made by the caller's function because its class is not known here; once the
    // slot is filled, create is ignored.
    TvhQuery*& query = gSlowniki[slRokMies];
    if (!query) {
        query = create();
        // Its own constructor's SQL stays.
        query->CreateCache(kSlownikiStale);
    }
    // Looked up by column name, so the place of ID_MIESOBR in the class's own select does not
    // matter.
    if (aID != 0)
        query->vhLookup(int64_t(aID), QStringLiteral("ID_MIESOBR"));
    return query;
}

TvhQuery* GetRokObr(TvhQuery* (*create)())
{
    TvhQuery*& query = gSlowniki[slRokObr];
    if (!query) {
        query = create();
        query->CreateCache(kSlownikiStale);
        // No order by: the constructor's order by year gives way to the database's own order.
        query->SqlSet(QStringLiteral("*"), QStringLiteral("ROKOBR"), QString());
    }
    return query;
}

void ZwolnijSlownikiPrzedCache()
{
    // Follows the enum order and includes the two year dictionaries, whose objects came from the
    // callers' create functions.
    for (int slownik = slAnalityka; slownik <= slDefDok; ++slownik)
        ZamknijIZwolnijSlownik(TSlownik(slownik));
}

void ZwolnijSlownikiPoCache()
{
    ZamknijIZwolnijSlownik(slWystCechDefDok);
    ZamknijIZwolnijSlownik(slDefCeny);
}

} // namespace slowniki

void ZwolnijObiektyWspolne()
{
    // The order matters to the enum above: its first ten entries, then the year caches, then the
    // last two. Slots never filled are skipped, so a second call finds nothing to free here.
    slowniki::ZwolnijSlownikiPrzedCache();
    ZwolnijCacheRokObr();
    slowniki::ZwolnijSlownikiPoCache();
}
