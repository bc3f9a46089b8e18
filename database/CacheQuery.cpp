/*
 * Serves cached queries from one spare query that is always kept ready. A request writes its
 * transaction and SQL into the spare, and Lookup then either returns a listed query that matches
 * it or moves the spare itself into the list and makes a new one. The caller sets parameters on
 * the result and calls cOpen, which decides between opening, reopening and rewinding. Uncached
 * statements share one separate query, so each such request ends the previous one's result.
 * Pointers handed out stay owned by the cache and end with it, or earlier when OptimizeCacheList
 * frees their transaction's queries.
 */
#include "database/CacheQuery.h"

#include "database/vhDatabaseEventAlerter.h"
#include "database/vhGlobals.h"

namespace {

int32_t CacheCounter = 0;

} // namespace

bool TcQuery::cOpen(const QString& aParam)
{
    if (!Active()) {
        // Remembered before the open: if the open fails and the query stays inactive, the next
        // call comes through this branch again and retries.
        RememberParams();
        return vhOpen(aParam);
    }
    if (ParamsChanged()) {
        vhClose(aParam);
        RememberParams();
        return vhOpen(aParam);
    }
    // Opened with 5 and asked again with 5, the query only rewinds, so database changes made since
    // are not seen; asked with 7, it takes the branch above and reads again.
    vhFirst(QString());
    return true;
}

bool TcQuery::cClose(const QString& aParam)
{
    if (Active())
        return vhClose(aParam);
    return true;
}

void TcQuery::RememberParams()
{
    FOldValues.clear();
    for (int i = 0; i < ParamCount(); ++i)
        FOldValues << Params()[i].Value();
}

bool TcQuery::ParamsChanged() const
{
    // The count test also keeps the index below within FOldValues.
    if (FOldValues.size() != ParamCount())
        return true;
    for (int i = 0; i < ParamCount(); ++i) {
        if (Params()[i].Value() != FOldValues[i])
            return true;
    }
    return false;
}

TCacheQuery::TCacheQuery(QObject* AOwner) : QObject(AOwner), FTag(++CacheCounter)
{
    // Made here so that the request methods can use the spare without a null check.
    fWaitingQuery = NewQuery();
}

TCacheQuery::~TCacheQuery()
{
    // Unregistered even when the optimisation was switched off after registering, so that no
    // transaction keeps a pointer to a cache that is gone.
    for (TcQuery* query : fListQuery) {
        if (auto* transaction = qobject_cast<TvhTransaction*>(query->Transaction()))
            transaction->DelFromCacheQuerylist(this);
    }
    for (TcQuery* query : fListQuery) {
        query->vhClose(QStringLiteral("-a-e"));
        delete query;
    }
    fListQuery.clear();
    for (TcQuery* query : {fNoCacheQuery, fWaitingQuery}) {
        if (query) {
            query->vhClose(QStringLiteral("-a-e"));
            delete query;
        }
    }
}

TcQuery* TCacheQuery::NewQuery()
{
    // Created without an owner, so the deletes in the destructor and in OptimizeCacheList are what
    // free it.
    return TvhQuery::CreateIgnoreCache<TcQuery>(nullptr);
}

void TCacheQuery::SetUpWaiting(TvhTransaction* aTransaction)
{
    TvhTransaction* transaction = aTransaction ? aTransaction : GlobalFirmaTransaction;
    fWaitingQuery->SetTransaction(transaction);
    // GlobalFirmaTransaction may itself be null, hence the second test; the spare then keeps the
    // database it had.
    if (transaction)
        fWaitingQuery->SetDatabase(transaction->DefaultDatabase());
}

void TCacheQuery::SetParts(TvhQuery& query, const QString& aSelect, const QString& aFrom, const QString& aWhere,
                           const QString& aGroupBy, const QString& aOrderBy)
{
    // SqlSet takes the order-by text ahead of the group-by text, the reverse of the argument order
    // here; both are QString, so a swap would still compile.
    query.SqlSet(aSelect, aFrom, aWhere, QString(), QString(), aOrderBy, QString(), aGroupBy, QString());
}

void TCacheQuery::PrepareIfNeeded(TcQuery& query)
{
    // With no active transaction the query is handed out unprepared, and a later lookup gets
    // another chance to prepare it.
    if (!query.Prepared() && query.Transaction() && query.Transaction()->Active())
        query.vhPrepare(QString());
}

TcQuery* TCacheQuery::Lookup()
{
    const QString text = fWaitingQuery->TextSQL();
    for (TcQuery* query : fListQuery) {
        // The text is compared exactly, so a difference in case or spacing alone gives a second
        // cached query.
        if (query->Transaction() != fWaitingQuery->Transaction() || query->TextSQL() != text)
            continue;
        // The search goes on past an open match, so a closed twin further down is reused before
        // another is made.
        if (!EnabledActive && query->Active())
            continue;
        PrepareIfNeeded(*query);
        return query;
    }
    // An empty name keeps the query out of reach of GetQueryAlias.
    fWaitingQuery->setObjectName(QString());
    PrepareIfNeeded(*fWaitingQuery);
    return AddWaiting();
}

TcQuery* TCacheQuery::AddWaiting()
{
    TcQuery* added = fWaitingQuery;
    fListQuery << added;
    // Count already includes the new query: with two listed before, it gets 3. Removals do not
    // renumber the others, so the tag is no index into the list.
    added->SetTag(Count());
    if (FUseOptimizationCacheList) {
        if (auto* transaction = qobject_cast<TvhTransaction*>(added->Transaction()))
            transaction->AddToCacheQueryList(this);
    }
    fWaitingQuery = NewQuery();
    return added;
}

TcQuery* TCacheQuery::GetQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                               const QString& aGroupBy, const QString& aOrderBy, TvhTransaction* aTransaction)
{
    SetUpWaiting(aTransaction);
    SetParts(*fWaitingQuery, aSelect, aFrom, aWhere, aGroupBy, aOrderBy);
    return Lookup();
}

TcQuery* TCacheQuery::GetQueryText(const QString& aSql, TvhTransaction* aTransaction)
{
    SetUpWaiting(aTransaction);
    fWaitingQuery->SetSQL({aSql});
    return Lookup();
}

TcQuery* TCacheQuery::AddQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                               const QString& aGroupBy, const QString& aOrderBy, TvhTransaction* aTransaction,
                               const QString& aAlias)
{
    SetUpWaiting(aTransaction);
    SetParts(*fWaitingQuery, aSelect, aFrom, aWhere, aGroupBy, aOrderBy);
    fWaitingQuery->setObjectName(aAlias.toUpper());
    // A named query is prepared later, when GetQueryAlias fetches it.
    if (aAlias.isEmpty())
        PrepareIfNeeded(*fWaitingQuery);
    return AddWaiting();
}

TcQuery* TCacheQuery::GetQueryAlias(const QString& aAlias)
{
    const QString name = aAlias.toUpper();
    for (TcQuery* query : fListQuery) {
        // Queries from Lookup have empty names, so without this test an empty alias would match
        // the first of them. Of two queries with the same alias, the one added first wins.
        if (!name.isEmpty() && query->objectName() == name) {
            PrepareIfNeeded(*query);
            return query;
        }
    }
    return nullptr;
}

TcQuery* TCacheQuery::NoCache(TvhTransaction* aTransaction)
{
    if (!fNoCacheQuery)
        fNoCacheQuery = NewQuery();
    // The same object goes to every uncached caller, so rows must be read before the next uncached
    // request, PodajZQuery included.
    fNoCacheQuery->vhClose(QString());
    // Unlike in SetUpWaiting, a null transaction is not replaced by GlobalFirmaTransaction.
    fNoCacheQuery->SetTransaction(aTransaction);
    if (aTransaction)
        fNoCacheQuery->SetDatabase(aTransaction->DefaultDatabase());
    return fNoCacheQuery;
}

TcQuery* TCacheQuery::GetQueryNoCache(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                                      const QString& aGroupBy, const QString& aOrderBy, TvhTransaction* aTransaction)
{
    TcQuery* query = NoCache(aTransaction);
    SetParts(*query, aSelect, aFrom, aWhere, aGroupBy, aOrderBy);
    return query;
}

TcQuery* TCacheQuery::GetQueryTextNoCache(const QString& aSql, TvhTransaction* aTransaction)
{
    TcQuery* query = NoCache(aTransaction);
    query->SetSQL({aSql});
    return query;
}

QVariant TCacheQuery::PodajZQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                                  TvhTransaction* aTransaction)
{
    TcQuery* query = GetQueryNoCache(aSelect, aFrom, aWhere, QString(), QString(), aTransaction);
    query->vhClose(QString());
    query->cOpen(QString());
    // A query that did not open and one without rows both give an invalid QVariant.
    if (!query->Active() || query->IsEmpty())
        return QVariant();
    return query->Fields()[0]->Value();
}

void TCacheQuery::CloseAll()
{
    for (TcQuery* query : fListQuery)
        query->vhClose(QString());
}

void TCacheQuery::CloseOnEvent(TvhEventAlerterQuery& aAlerter, const QString& aEventName)
{
    if (aAlerter.Queries(aEventName).isEmpty() && !aAlerter.Events().contains(aEventName))
        aAlerter.AddEvent(aEventName);
    // Skipping registered queries makes repeated calls harmless; queries cached after this call
    // need another one to be covered.
    for (TcQuery* query : fListQuery) {
        if (!aAlerter.Queries(aEventName).contains(query))
            aAlerter.AddQuery(aEventName, query);
    }
}

void TCacheQuery::OptimizeCacheList(TvhTransaction& ATransaction)
{
    if (!FUseOptimizationCacheList)
        return;
    // Backwards, because removeAt shifts the later items down: removing index 2 of 4 moves item 3
    // to 2, a place already visited.
    for (qsizetype i = fListQuery.size() - 1; i >= 0; --i) {
        TcQuery* query = fListQuery[i];
        if (query->Transaction() != &ATransaction)
            continue;
        if (query->Active())
            query->cClose(QString());
        fListQuery.removeAt(i);
        delete query;
    }
}
