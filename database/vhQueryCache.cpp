/*
 * Keeps dictionary queries open between uses and decides, each time one is needed, whether the
 * rows it holds may still serve. The lookup and list methods first go through OpenCached, which
 * closes a stale query where the mode asks for it and opens a closed one. The sort methods do not:
 * they locate rows in the query as it stands, so it must already be open. The change flags belong
 * to the whole program, one per cached table; DataChanged raises them and OpenCached lowers them.
 * Lookups, lists and sorts can move the query's cursor, so callers must not rely on its current
 * row afterwards.
 */
#include "database/vhQueryCache.h"

#include "database/FibToFDExtender.h"
#include "database/vhDatabase.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalCollation.h"
#include "platform/data/Variants.h"

#include <algorithm>
#include <numeric>

// The dictionary cache: cacheable queries reopened when their table changed or grew old, reopen
// listeners, and lookups and lists over a cached dictionary.

namespace vhQuery {

uint8_t CompanyCacheMode = 2;

uint8_t SystemCacheMode = 0;

int32_t CacheMaxAgeSeconds = 5;

namespace {

// Created on first use and sized from CachedTables, so there is exactly one flag for each listed
// table, all lowered at the start.
QList<bool>& ChangedFlags()
{
    static QList<bool> flags(CachedTables().size(), false);
    return flags;
}

} // namespace

// The order is significant, because a table's position is its cache group and so the index of its
// flag.
const QStringList& CachedTables()
{
    static const QStringList tables{
        "DLATABELI", "SPISDOK", "RODZAJDOK", "ANALITYKA", "SLOWNIKRODZAJ", "SLOWNIKRODZAJ_SPRZ_ANAL",
        "DEFDOK_ANALITYKA", "GRUPADOK", "SYNTETYKIROZRACH", "STAWKAVAT", "RODZGRUPKTR", "RODZGRUPKART", "CECHA",
        "CECHADOKK", "WALUTA", "KRAJ", "MIEJSCESPRZEDAZY", "MIEJSCEZAKUPU", "MAGAZYN", "DEFKBI", "SPISWZOROWKONT",
        "ROKKAL", "ROKOBR", "MIESOBR", "DEFDOK", "TRASY", "GRUPAKS", "UZYTKOWNIK", "DEFWSKAZDEKR", "DEFDEKRDOK",
        "TYPPOZYCJI_ANALITYKA", "BUDZET", "WZORPLANUKONT", "SYNTETYKIROZRACHKONTA", "POZDEKRETU", "WSKAZDEKR",
        "WYSTCECHDEFDOK", "DEFCENY", "TYPNAZWAKART", "WOJEWODZTWO", "MSCWYSTDOK"};
    return tables;
}

bool CacheGroupChanged(int32_t group) { return group >= 1 && group <= ChangedFlags().size() && ChangedFlags()[group - 1]; }

// Groups count from 1 and flags from 0, so group 2 (SPISDOK) uses flag 1. Group 0, a table outside
// the list, is ignored here and reads as unchanged in CacheGroupChanged.
static void SetCacheGroupChanged(int32_t group, bool value)
{
    if (group >= 1 && group <= ChangedFlags().size())
        ChangedFlags()[group - 1] = value;
}

} // namespace vhQuery

void TQueryListenerList::AddListener(IQueryListener* listener)
{
    // A listener registered twice is told once per reopening, and a single RemoveListener is
    // enough to drop it.
    if (!FItems.contains(listener))
        FItems.append(listener);
}

void TQueryListenerList::RemoveListener(IQueryListener* listener) { FItems.removeAll(listener); }

TvhQueryCache::~TvhQueryCache()
{
    // Only closed, not deleted: the empty query is a child of the cached query, which owns it.
    if (fEmptyQuery)
        fEmptyQuery->vhClose(QString());
}

uint8_t TvhQueryCache::Mode() const
{
    // The null test keeps a query without a database in the company mode, even while the system
    // database is not set either.
    return FQuery.Database() && FQuery.Database() == GlobalSystemDatabase ? vhQuery::SystemCacheMode
                                                                          : vhQuery::CompanyCacheMode;
}

void TvhQueryCache::MakeCacheable(const QString& aEventName, TvhDatabase* ADatabase)
{
    fCacheAble = true;
    // The database is set before Mode() is asked, since the mode depends on which database the
    // query uses.
    if (ADatabase)
        FQuery.SetDatabase(ADatabase);
    auto* database = qobject_cast<TvhDatabase*>(FQuery.Database());
    // Without an event name the query is still cacheable but is not registered with an alerter. In
    // mode 1 OpenCached does not close an open query, so the registration is what gets it
    // refreshed.
    if (aEventName.isEmpty() || Mode() != 1 || !database)
        return;
    if (TvhEventAlerterQuery* alerter = database->EventAlerterQuery())
        alerter->AddQuery(aEventName, &FQuery);
}

int32_t TvhQueryCache::CacheGroup() const
{
    // indexOf gives -1 for a table that is not listed, which becomes group 0. The name is raised
    // to upper case because the search is case-sensitive and the list is in capitals.
    return int32_t(vhQuery::CachedTables().indexOf(FQuery.PrimaryTableName().toUpper())) + 1;
}

void TvhQueryCache::DataChanged()
{
    if (vhQuery::CompanyCacheMode == 1)
        return;
    vhQuery::SetCacheGroupChanged(CacheGroup(), true);
}

void TvhQueryCache::OpenCached()
{
    if (!fCacheAble)
        return;
    const uint8_t mode = Mode();
    const TDateTime now = TDateTime::Now();
    if (mode != 1 && FQuery.Active()) {
        // The values are in days, hence the factor 86400. With a limit of 5, a difference of 6
        // seconds closes the query and one of exactly 5 does not.
        if (mode == 2 && (now.Value() - fLastTimeRead.Value()) * 86400.0 > vhQuery::CacheMaxAgeSeconds)
            FQuery.vhClose(QString());
        if (FQuery.Active() && vhQuery::CacheGroupChanged(CacheGroup())) {
            // The flag is lowered before the reopening below, so the same change does not close
            // the query again on the next call.
            vhQuery::SetCacheGroupChanged(CacheGroup(), false);
            FQuery.vhClose(QString());
        }
    }
    if (mode != 1)
        fLastTimeRead = now;
    if (!FQuery.Active())
        FQuery.vhOpen(QString());
}

void TvhQueryCache::QueryOpened()
{
    if (!fCacheAble)
        return;
    // The loop walks the listener list itself, so a listener must not register or unregister from
    // within QueryReopened.
    for (IQueryListener* listener : FListaDoOdsw.Items())
        listener->QueryReopened();
}

// Lookups and lists over a cached dictionary.

TField* TvhQueryCache::Lookup(int64_t aID, TField* Field)
{
    OpenCached();
    const QVariant current = FQuery.IdValue();
    // The search is skipped when the cursor already stands on the wanted row. A key that comes as
    // a list of values is not compared and goes on to the search.
    if (!FQuery.TDataSet::IsEmpty() && current.typeId() != QMetaType::QVariantList && VarToInt64(current) == aID)
        return Field;
    // A null Field is returned as null, found or not, but the cursor has still been moved to the
    // row when there is one.
    if (FQuery.vhLocate(FQuery.IdColumns(), QVariant(qlonglong(aID)), {}, QString()) || !Field)
        return Field;
    if (!fEmptyQuery) {
        // Built at the first missing id and kept for later ones. It reads the same tables as the
        // cached query, so it has the same field names but no row.
        fEmptyQuery = TvhQuery::CreateIgnoreCache(&FQuery);
        fEmptyQuery->SetDatabase(FQuery.Database());
        fEmptyQuery->SetTransaction(FQuery.Transaction());
        // No row has the id -1.
        fEmptyQuery->SqlSet(QStringLiteral("*"), FQuery.SqlFrom(), FQuery.IdColumns() + QStringLiteral(" = - 1"));
    }
    if (!fEmptyQuery->Active())
        fEmptyQuery->vhOpen(QString());
    return fEmptyQuery->FieldByName(Field->FieldName());
}

std::unique_ptr<Global::TIntList> TvhQueryCache::GetListAll()
{
    OpenCached();
    auto list = std::make_unique<Global::TIntList>();
    for (bool more = FQuery.vhFirst(QString()); more; more = FQuery.vhNext(QString()))
        list->Add(int32_t(VarToInt64(FQuery.IdValue())));
    return list;
}

// aField must belong to this query, because its value is read anew on each row the loop steps to.
std::unique_ptr<Global::TIntList> TvhQueryCache::GetFiltrBoolean(TField* aField, bool aValue)
{
    OpenCached();
    auto list = std::make_unique<Global::TIntList>();
    for (bool more = FQuery.vhFirst(QString()); more; more = FQuery.vhNext(QString())) {
        if (FibToFDExtender::AsBoolean(*aField) == aValue)
            list->Add(int32_t(VarToInt64(FQuery.IdValue())));
    }
    return list;
}

std::unique_ptr<Global::TIntList> TvhQueryCache::GetFiltrInteger(TField* aField, int32_t aValue)
{
    OpenCached();
    auto list = std::make_unique<Global::TIntList>();
    for (bool more = FQuery.vhFirst(QString()); more; more = FQuery.vhNext(QString())) {
        if (aField->AsInteger() == aValue)
            list->Add(int32_t(VarToInt64(FQuery.IdValue())));
    }
    return list;
}

std::unique_ptr<Global::TMapList> TvhQueryCache::GetMapID_String(TField* aFieldID, TField* aFieldString)
{
    OpenCached();
    auto list = std::make_unique<Global::TMapList>();
    for (bool more = FQuery.vhFirst(QString()); more; more = FQuery.vhNext(QString()))
        list->add(aFieldID->AsInteger(), aFieldString->AsString());
    return list;
}

// Gives one key per list entry in list order, so keys[i] belongs to aList.GetValue(i). For two
// fields holding "A1" and "Box" the key is "A1 Box".
QStringList TvhQueryCache::RowKeys(const QString& aFields, const Global::TIntList& aList)
{
    const QStringList names = aFields.split(u';', Qt::SkipEmptyParts);
    QStringList keys;
    for (int i = 0; i < aList.Count(); ++i) {
        FQuery.vhLocate(FQuery.IdColumns(), aList.GetValue(i), {}, QString());
        QStringList values;
        for (const QString& name : names)
            values << FQuery.FieldByName(name)->AsString();
        keys << values.join(u' ');
    }
    return keys;
}

void TvhQueryCache::WriteBack(Global::TIntList& aList, const QList<int32_t>& ids)
{
    aList.Clear();
    for (int32_t id : ids)
        aList.Add(id);
}

void TvhQueryCache::SortujListePoPolach(const QString& aFields, Global::TIntList& aList)
{
    const QStringList keys = RowKeys(aFields, aList);
    // Positions are sorted instead of keys, so the ids can follow. Ids 7, 3, 9 with keys "b", "a",
    // "c" give the order 1, 0, 2 and the list 3, 7, 9. Equal keys keep their order.
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return Global::vhAnsiCompareTxt(keys[a], keys[b], true) < 0;
    });
    QList<int32_t> ids;
    for (int i : order)
        ids << aList.GetValue(i);
    WriteBack(aList, ids);
}

// Compares keys as numbers, so "9" comes before "10". A key that does not parse, an empty one
// included, counts as 0.
void TvhQueryCache::SortujListePoPolachInt(const QString& aFields, Global::TIntList& aList)
{
    const QStringList keys = RowKeys(aFields, aList);
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[a].trimmed().toLongLong() < keys[b].trimmed().toLongLong(); });
    QList<int32_t> ids;
    for (int i : order)
        ids << aList.GetValue(i);
    WriteBack(aList, ids);
}

void TvhQueryCache::SortujListePoPoluCurr(const QString& aField, Global::TIntList& aList)
{
    QList<int32_t> ids;
    for (int i = 0; i < aList.Count(); ++i)
        ids << aList.GetValue(i);
    TField* field = FQuery.FieldByName(aField);
    // The field shows the row the cursor is on, so each value is read right after its own locate.
    auto valueOf = [&](int32_t id) {
        FQuery.vhLocate(FQuery.IdColumns(), id, {}, QString());
        return field->AsCurrency();
    };
    // For ids 1, 2, 3 with amounts 30, 10, 20 the first pass gives 2, 1, 3 and the second 2, 3, 1.
    // Moving instead of swapping, on a strictly smaller amount, keeps equal amounts in their
    // order.
    for (int i = 0; i + 1 < ids.size(); ++i) {
        for (int j = i + 1; j < ids.size(); ++j) {
            if (valueOf(ids[j]) < valueOf(ids[i]))
                ids.move(j, i);
        }
    }
    WriteBack(aList, ids);
}
