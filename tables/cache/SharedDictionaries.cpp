#include "tables/cache/SharedDictionaries.h"

#include "database/vhFields.h"
#include "tables/cache/YearCaches.h"
#include "tables/generated/import-feature-asset-device.h"
#include "tables/generated/sales-goods-warehouse.h"
#include "tables/generated/shared.h"
#include "tables/generated/trade-stock-bookkeeping.h"

namespace {

// Positions in the order the end of the program frees them.
enum TSlownik { slAnalityka, slCechaDokK, slSpisWzorowKont, slDefDok, slWystCechDefDok, slIle };

TvhQuery* gSlowniki[slIle] = {};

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
    return static_cast<T*>(gSlowniki[slownik]);
}

template <class T>
T* WspolnyNaId(TSlownik slownik, const QString& eventName, const QString& table, int32_t aID)
{
    T* query = Wspolny<T>(slownik, eventName, table);
    if (aID != 0)
        query->vhLookup(int64_t(aID), query->Fields()[0]);
    return query;
}

void CloseAndFree(TSlownik slownik)
{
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
    return WspolnyNaId<TQANALITYKA>(slAnalityka, QStringLiteral("STALE_SLOWNIKI"), QStringLiteral("ANALITYKA"), aID);
}

TQCECHADOKK* GetQCECHADOKK(int32_t aID)
{
    return WspolnyNaId<TQCECHADOKK>(slCechaDokK, QStringLiteral("STALE_SLOWNIKI"), QStringLiteral("CECHADOKK"), aID);
}

TQSPISWZOROWKONT* GetQSPISWZOROWKONT()
{
    return Wspolny<TQSPISWZOROWKONT>(slSpisWzorowKont, QStringLiteral("STALE_SLOWNIKI"),
                                     QStringLiteral("SPISWZOROWKONT"));
}

TQDEFDOK* GetQDEFDOK(int32_t aID)
{
    return WspolnyNaId<TQDEFDOK>(slDefDok, QStringLiteral("ZMIENNE_SLOWNIKI"), QStringLiteral("DEFDOK"), aID);
}

TQWYSTCECHDEFDOK* GetQWYSTCECHDEFDOK(int32_t)
{
    return Wspolny<TQWYSTCECHDEFDOK>(slWystCechDefDok, QStringLiteral("ZMIENNE_SLOWNIKI"),
                                     QStringLiteral("WYSTCECHDEFDOK"));
}

void ZwolnijObiektyWspolne()
{
    for (int slownik = slAnalityka; slownik <= slDefDok; ++slownik)
        CloseAndFree(TSlownik(slownik));
    ZwolnijCacheRokObr();
    CloseAndFree(slWystCechDefDok);
}
