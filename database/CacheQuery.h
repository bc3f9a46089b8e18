#pragma once

#include "database/vhQuery.h"
#include "database/vhTransaction.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>

class TvhEventAlerterQuery;

// A cached query: reopened only when a parameter value changed since it was last opened.
class TcQuery : public TvhQuery {
    Q_OBJECT

public:
    explicit TcQuery(QObject* AOwner = nullptr) : TvhQuery(AOwner) {}

    // Open, reopen after a parameter change, or move to the first row of the rows already read.
    bool cOpen(const QString& aParam);
    bool cClose(const QString& aParam);

    // The position in its cache's list when it was added (1-based).
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }

private:
    void RememberParams();
    bool ParamsChanged() const;

    QVariantList FOldValues;
    int32_t FTag = 0;
};

// Prepared queries kept by their statement text and transaction: the same statement in the same
// transaction gives the same query object. The cache owns every query it hands out.
class TCacheQuery : public QObject, public ICacheQuery {
    Q_OBJECT

public:
    explicit TCacheQuery(QObject* AOwner = nullptr);
    ~TCacheQuery() override;

    // A null transaction stands for GlobalFirmaTransaction.
    TcQuery* GetQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere, const QString& aGroupBy,
                      const QString& aOrderBy, TvhTransaction* aTransaction);
    TcQuery* GetQueryNoParams(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                              const QString& aGroupBy, const QString& aOrderBy, TvhTransaction* aTransaction)
    {
        return GetQuery(aSelect, aFrom, aWhere, aGroupBy, aOrderBy, aTransaction);
    }
    TcQuery* GetQueryText(const QString& aSql, TvhTransaction* aTransaction);
    TcQuery* GetQueryTextNoParams(const QString& aSql, TvhTransaction* aTransaction)
    {
        return GetQueryText(aSql, aTransaction);
    }
    // Always a new cached query; the alias (stored in upper case) finds it again.
    TcQuery* AddQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere, const QString& aGroupBy,
                      const QString& aOrderBy, TvhTransaction* aTransaction, const QString& aAlias);
    TcQuery* GetQueryAlias(const QString& aAlias);
    // One shared query, not cached, set up and closed; the next call reuses it.
    TcQuery* GetQueryNoCache(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                             const QString& aGroupBy, const QString& aOrderBy, TvhTransaction* aTransaction);
    TcQuery* GetQueryTextNoCache(const QString& aSql, TvhTransaction* aTransaction);
    // The first field of a one-row statement.
    QVariant PodajZQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                         TvhTransaction* aTransaction);
    void CloseAll();
    int32_t Count() const { return int32_t(fListQuery.size()); }
    // Registers every cached query under the event, so that the event closes them.
    void CloseOnEvent(TvhEventAlerterQuery& aAlerter, const QString& aEventName);

    bool UseOptimizationCacheList() const override { return FUseOptimizationCacheList; }
    void SetUseOptimizationCacheList(bool value) { FUseOptimizationCacheList = value; }
    // Frees the cached queries of the transaction.
    void OptimizeCacheList(TvhTransaction& ATransaction) override;

    // False: an open cached query is not handed out again; a second one is made.
    bool EnabledActive = true;

    // The sequence number of the cache in the process.
    int32_t Tag() const { return FTag; }

private:
    void SetUpWaiting(TvhTransaction* aTransaction);
    void SetParts(TvhQuery& query, const QString& aSelect, const QString& aFrom, const QString& aWhere,
                  const QString& aGroupBy, const QString& aOrderBy);
    static void PrepareIfNeeded(TcQuery& query);
    // Adds the waiting query to the list and makes a new waiting one; returns the added one.
    TcQuery* AddWaiting();
    TcQuery* Lookup();
    TcQuery* NoCache(TvhTransaction* aTransaction);
    TcQuery* NewQuery();

    QList<TcQuery*> fListQuery;
    TcQuery* fWaitingQuery = nullptr;
    TcQuery* fNoCacheQuery = nullptr;
    bool FUseOptimizationCacheList = true;
    int32_t FTag = 0;
};
