#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TField;
class TvhDatabase;
class TvhQuery;

// Told when a cached query has been opened anew.
class IQueryListener {
public:
    virtual ~IQueryListener() = default;
    virtual void QueryReopened() = 0;
};

// Reopen listeners of a cached query; not owned.
class TQueryListenerList {
public:
    // Adds a listener once.
    void AddListener(IQueryListener* listener);
    void RemoveListener(IQueryListener* listener);
    const QList<IQueryListener*>& Items() const { return FItems; }

private:
    QList<IQueryListener*> FItems;
};

// The dictionary cache of one query: a cacheable query stays open across uses and is read again when its
// table changed or its rows grew old; lookups and lists over the dictionary it holds.
class TvhQueryCache {
public:
    explicit TvhQueryCache(TvhQuery& query) : FQuery(query) {}
    ~TvhQueryCache();
    TvhQueryCache(const TvhQueryCache&) = delete;
    TvhQueryCache& operator=(const TvhQueryCache&) = delete;

    // Makes the query cacheable, on ADatabase when given; in the event-driven mode the event closes it.
    void MakeCacheable(const QString& aEventName, TvhDatabase* ADatabase);
    bool CacheAble() const { return fCacheAble; }
    int32_t CacheGroup() const;
    // Flags the query's group changed (not in the event-driven company mode).
    void DataChanged();
    void OpenCached();
    // Tells the reopen listeners of a cacheable query that it has been opened.
    void QueryOpened();
    void RegisterAbs(IQueryListener* Sender) { FListaDoOdsw.AddListener(Sender); }
    void UnRegisterAbs(IQueryListener* Sender) { FListaDoOdsw.RemoveListener(Sender); }

    TField* Lookup(int64_t aID, TField* Field);
    std::unique_ptr<Global::TIntList> GetListAll();
    std::unique_ptr<Global::TIntList> GetFiltrBoolean(TField* aField, bool aValue);
    std::unique_ptr<Global::TIntList> GetFiltrInteger(TField* aField, int32_t aValue);
    std::unique_ptr<Global::TMapList> GetMapID_String(TField* aFieldID, TField* aFieldString);
    void SortujListePoPolach(const QString& aFields, Global::TIntList& aList);
    void SortujListePoPolachInt(const QString& aFields, Global::TIntList& aList);
    void SortujListePoPoluCurr(const QString& aField, Global::TIntList& aList);

private:
    uint8_t Mode() const;
    QStringList RowKeys(const QString& aFields, const Global::TIntList& aList);
    static void WriteBack(Global::TIntList& aList, const QList<int32_t>& ids);

    TvhQuery& FQuery;
    bool fCacheAble = false;
    // Answers lookups of a missing id with a field whose value is null; a child of the query.
    TvhQuery* fEmptyQuery = nullptr;
    TDateTime fLastTimeRead;
    TQueryListenerList FListaDoOdsw;
};

namespace vhQuery {

// Cache modes of the company and the system database: 1 event-driven, 2 time-limited, else change flags.
extern uint8_t CompanyCacheMode;
extern uint8_t SystemCacheMode;
// Seconds a time-limited cached query is reused.
extern int32_t CacheMaxAgeSeconds;
// The 41 cached dictionary tables; a table's cache group is its 1-based position.
const QStringList& CachedTables();
// Per group: a query of the table was changed by this program since the cached query last read it.
bool CacheGroupChanged(int32_t group);

} // namespace vhQuery
