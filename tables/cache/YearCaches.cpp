/*
 * Keeps the accounting queries of each fiscal year in memory, so that repeated requests get the
 * same query object. GetKeyQuery finds or makes a query by its key; the simple caches use the year
 * as the key, while the account cache holds one sub-cache per year, keyed by chart. The account
 * cache also remembers the last query and tree it handed out, both of which point into those
 * sub-caches. The single cache objects are made by their accessors and freed together at the end.
 */
#include "tables/cache/YearCaches.h"

#include "database/vhFields.h"
#include "platform/rtl/Finally.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/asset-equipment-accounting-personnel.h"
#include "tables/generated/document-lines-forms-payroll.h"
#include "tables/generated/shared.h"
#include "tables/generated/trade-stock-bookkeeping.h"

namespace {

TCacheWzorPlanuKont* gCacheWzorPlanuKont = nullptr;
TCachePozDekretu* gCachePozDekretu = nullptr;
TCacheWskazDekr* gCacheWskazDekr = nullptr;
TCacheSyntetykiRozrachKonta* gCacheSyntetykiRozrachKonta = nullptr;

// Returns the base type, so that GetKeyQuery can take one kind of function pointer for every
// table.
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
    // Nulled so that a later accessor call makes a new cache instead of returning the freed one.
    cache = nullptr;
}

QString WarunekRoku(int aID_RokObr)
{
    return QStringLiteral("ID_ROKOBR = ") + QString::number(aID_RokObr);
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

// The key alone decides: for a known key the table and condition are ignored, so a key must stand
// for one condition within its cache. The query returned has its statement set but is not opened
// here.
TvhQuery* TCacheFilteredQuery::GetKeyQuery(int key, const QString& table, const QString& where,
                                           TvhQuery* (*create)())
{
    for (auto& entry : fList)
        if (entry.first == key)
            return entry.second.get();
    // Held by the local pointer until it is listed, so a failure while it is being set up frees it
    // and leaves no entry.
    std::unique_ptr<TvhQuery> query(create());
    query->CreateCache(QStringLiteral("SLOWNIKI_FK"));
    query->SqlSet(QStringLiteral("*"), table, where);
    fList.emplace_back(key, std::move(query));
    return fList.back().second.get();
}

TQWZORPlanuKont* TCacheSpisWzorowKont::GetQuery(int aID_Spis)
{
    // The chart id is enough as the key because the year is fixed for the whole object. Year 7 and
    // chart 2 give "ID_ROKOBR = 7 and ID_SPISWZOROWKONT = 2".
    return static_cast<TQWZORPlanuKont*>(GetKeyQuery(
        aID_Spis, QStringLiteral("WZORPLANUKONT"),
        WarunekRoku(fID_RokObr) + QStringLiteral(" and ID_SPISWZOROWKONT = ") + QString::number(aID_Spis),
        &CreateTableObject<TQWZORPlanuKont>));
}

TQWZORPlanuKont* TCacheSpisWzorowKont::GetQueryFromID(int aID_WzorPlanuKont)
{
    for (const auto& entry : List()) {
        auto* query = static_cast<TQWZORPlanuKont*>(entry.second.get());
        if (query->vhLocate(QStringLiteral("ID_WZORPLANUKONT"), aID_WzorPlanuKont, {}, QString()))
            return query;
    }
    return nullptr;
}

void TCacheSpisWzorowKont::RefreshTreeList()
{
    for (const auto& entry : List())
        static_cast<TQWZORPlanuKont*>(entry.second.get())->RefreshTreeList();
}

// The trees belong to the account queries, which the year caches free; only the year-and-list query is
// the cache's own.
TCacheWzorPlanuKont::~TCacheWzorPlanuKont()
{
    fQuery.reset();
    // Both pointers lead into the year caches, so they are dropped before the queries go.
    fMemTreeList = nullptr;
    fMemQuery = nullptr;
    fYears.clear();
}

void TCacheWzorPlanuKont::vhClose()
{
    // The inherited list stays empty in this class; its account queries are in fYears, and the
    // loop closes them.
    TCacheFilteredQuery::vhClose();
    for (auto& year : fYears)
        year.second->vhClose();
}

TCacheSpisWzorowKont* TCacheWzorPlanuKont::GetYearCache(int aID_RokObr)
{
    for (auto& year : fYears)
        if (year.first == aID_RokObr)
            return year.second.get();
    fYears.emplace_back(aID_RokObr, std::make_unique<TCacheSpisWzorowKont>(aID_RokObr));
    return fYears.back().second.get();
}

TQWZORPlanuKont* TCacheWzorPlanuKont::GetQuery(int aID_RokObr, int aID_SpisWzorowKont)
{
    return GetYearCache(aID_RokObr)->GetQuery(aID_SpisWzorowKont);
}

// Searches from the cheapest place outward: the current row of the last query, its other rows, the
// queries of every year made so far, and at last the database. If the row belongs to year 7 and
// chart 2 and that query is not made yet, the database step yields 7 and 2, GetQuery makes the
// query, and the row is located in it. A repeated call for the same row then ends at the first
// comparison.
TQWZORPlanuKont* TCacheWzorPlanuKont::GetQueryFromID(int aID_WzorPlanuKont)
{
    if (fMemQuery && (fMemQuery->ID_WZORPLANUKONT->AsInteger() == aID_WzorPlanuKont ||
                      fMemQuery->vhLocate(QStringLiteral("ID_WZORPLANUKONT"), aID_WzorPlanuKont, {}, QString())))
        return fMemQuery;
    for (auto& year : fYears) {
        // A year without the row sets fMemQuery to null, so the last query is forgotten once the
        // search goes past it.
        fMemQuery = year.second->GetQueryFromID(aID_WzorPlanuKont);
        if (fMemQuery)
            return fMemQuery;
    }
    const auto [rok, spis] = GetYearAndListFromID(aID_WzorPlanuKont);
    fMemQuery = GetQuery(rok, spis);
    fMemQuery->vhLocate(QStringLiteral("ID_WZORPLANUKONT"), aID_WzorPlanuKont, {}, QString());
    return fMemQuery;
}

std::pair<int, int> TCacheWzorPlanuKont::GetYearAndListFromID(int aID_WzorPlanuKont)
{
    if (!fQuery) {
        fQuery.reset(TvhQuery::CreateIgnoreCache(nullptr));
        fQuery->SqlSet(QStringLiteral("ID_ROKOBR,ID_SPISWZOROWKONT"), QStringLiteral("WZORPLANUKONT"),
                       QStringLiteral("ID_WZORPLANUKONT = :PARAM"));
    }
    // The statement is built once; later calls only change the parameter.
    fQuery->ParamByName(QStringLiteral("PARAM")).SetValue(aID_WzorPlanuKont);
    // Set up before the opening, so the query is closed after a failure as well, and on success
    // only once both values have been read.
    const TFinally closeAfter([&query = *fQuery] { query.vhClose(QString()); });
    fQuery->vhOpen(QString());
    return {fQuery->Fields()[0]->AsInteger(), fQuery->Fields()[1]->AsInteger()};
}

// Asks the account query for its tree only when the year or chart differs from the last request.
// The remembered pair starts as 0 and 0 with no tree, so a first request for that pair returns
// nullptr.
TmyTreeList* TCacheWzorPlanuKont::GetTreeList(int aID_RokObr, int aID_SpisWzorowKont)
{
    if (aID_SpisWzorowKont != fID_SpisWzorowKontMem || aID_RokObr != fID_RokObrMem) {
        fID_SpisWzorowKontMem = aID_SpisWzorowKont;
        fID_RokObrMem = aID_RokObr;
        fMemTreeList = GetQuery(aID_RokObr, aID_SpisWzorowKont)->GetTreeList(aID_RokObr, aID_SpisWzorowKont);
    }
    return fMemTreeList;
}

void TCacheWzorPlanuKont::RefreshTreeList()
{
    for (auto& year : fYears)
        year.second->RefreshTreeList();
}

bool TCacheWzorPlanuKont::YearIsEmpty(int aID_ROKOBR)
{
    TCacheSpisWzorowKont* year = GetYearCache(aID_ROKOBR);
    // Charts are asked in turn up to the first one with rows, and the queries made on the way stay
    // in the year's cache. Without any charts the year counts as empty.
    const std::unique_ptr<Global::TIntList> spisy = GetQSPISWZOROWKONT()->GetListAll();
    for (int i = 0; i < spisy->Count(); ++i)
        if (!year->GetQuery(spisy->GetValue(i))->IsEmpty())
            return false;
    return true;
}

TQPOZDEKRETU* TCachePozDekretu::GetQuery(int aID_RokObr)
{
    return static_cast<TQPOZDEKRETU*>(GetKeyQuery(aID_RokObr, QStringLiteral("POZDEKRETU"), WarunekRoku(aID_RokObr),
                                                  &CreateTableObject<TQPOZDEKRETU>));
}

TQWSKAZDEKR* TCacheWskazDekr::GetQuery(int aID_RokObr)
{
    return static_cast<TQWSKAZDEKR*>(GetKeyQuery(aID_RokObr, QStringLiteral("WSKAZDEKR"), WarunekRoku(aID_RokObr),
                                                 &CreateTableObject<TQWSKAZDEKR>));
}

TQSYNTETYKIROZRACHKONTA* TCacheSyntetykiRozrachKonta::GetQuery(int aID_RokObr)
{
    return static_cast<TQSYNTETYKIROZRACHKONTA*>(
        GetKeyQuery(aID_RokObr, QStringLiteral("SyntetykiRozrachKonta"), WarunekRoku(aID_RokObr),
                    &CreateTableObject<TQSYNTETYKIROZRACHKONTA>));
}

TCacheWzorPlanuKont* GetCacheWzorPlanuKont() { return SingleCache(gCacheWzorPlanuKont); }
TCachePozDekretu* GetCachePozDekretu() { return SingleCache(gCachePozDekretu); }
TCacheWskazDekr* GetCacheWskazDekr() { return SingleCache(gCacheWskazDekr); }
TCacheSyntetykiRozrachKonta* GetCacheSyntetykiRozrachKonta() { return SingleCache(gCacheSyntetykiRozrachKonta); }

void ZwolnijCacheRokObr()
{
    Free(gCacheWzorPlanuKont);
    Free(gCacheWskazDekr);
    Free(gCachePozDekretu);
    Free(gCacheSyntetykiRozrachKonta);
}
