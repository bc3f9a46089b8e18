#include "tables/cache/YearCaches.h"

#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/shared.h"

namespace {

TCachePozDekretu* gCachePozDekretu = nullptr;
TCacheWskazDekr* gCacheWskazDekr = nullptr;
TCacheSyntetykiRozrachKonta* gCacheSyntetykiRozrachKonta = nullptr;

template <class T>
TvhQuery* CreateTableObject()
{
    return new T(nullptr);
}

template <class T>
T* SingleCache(T*& cache)
{
    if (!cache)
        cache = new T;
    return cache;
}

template <class T>
void Free(T*& cache)
{
    delete cache;
    cache = nullptr;
}

} // namespace

TCacheFilteredQuery::~TCacheFilteredQuery()
{
    TCacheFilteredQuery::vhClose();
}

void TCacheFilteredQuery::vhClose()
{
    for (auto& entry : fList)
        entry.second->vhClose(QString());
}

TvhQuery* TCacheFilteredQuery::GetYearQuery(int aID_RokObr, const QString& table, TvhQuery* (*create)())
{
    for (auto& entry : fList)
        if (entry.first == aID_RokObr)
            return entry.second.get();
    std::unique_ptr<TvhQuery> query(create());
    query->CreateCache(QStringLiteral("SLOWNIKI_FK"));
    query->SqlSet(QStringLiteral("*"), table, QStringLiteral("ID_ROKOBR = ") + QString::number(aID_RokObr));
    fList.emplace_back(aID_RokObr, std::move(query));
    return fList.back().second.get();
}

TQPOZDEKRETU* TCachePozDekretu::GetQuery(int aID_RokObr)
{
    return static_cast<TQPOZDEKRETU*>(
        GetYearQuery(aID_RokObr, QStringLiteral("POZDEKRETU"), &CreateTableObject<TQPOZDEKRETU>));
}

TQWSKAZDEKR* TCacheWskazDekr::GetQuery(int aID_RokObr)
{
    return static_cast<TQWSKAZDEKR*>(
        GetYearQuery(aID_RokObr, QStringLiteral("WSKAZDEKR"), &CreateTableObject<TQWSKAZDEKR>));
}

TQSYNTETYKIROZRACHKONTA* TCacheSyntetykiRozrachKonta::GetQuery(int aID_RokObr)
{
    return static_cast<TQSYNTETYKIROZRACHKONTA*>(GetYearQuery(
        aID_RokObr, QStringLiteral("SyntetykiRozrachKonta"), &CreateTableObject<TQSYNTETYKIROZRACHKONTA>));
}

TCachePozDekretu* GetCachePozDekretu() { return SingleCache(gCachePozDekretu); }
TCacheWskazDekr* GetCacheWskazDekr() { return SingleCache(gCacheWskazDekr); }
TCacheSyntetykiRozrachKonta* GetCacheSyntetykiRozrachKonta() { return SingleCache(gCacheSyntetykiRozrachKonta); }

void ZwolnijCacheRokObr()
{
    Free(gCacheWskazDekr);
    Free(gCachePozDekretu);
    Free(gCacheSyntetykiRozrachKonta);
}
