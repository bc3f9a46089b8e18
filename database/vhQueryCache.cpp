#include "database/vhQuery.h"

#include "database/FibToFDExtender.h"
#include "database/vhDatabase.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhGlobals.h"
#include "foundation/toolbox/GlobalCollation.h"
#include "platform/data/Variants.h"

#include <algorithm>
#include <numeric>

// The dictionary cache: cacheable queries reopened when their table changed or grew old, reopen
// listeners, and lookups and lists over a cached dictionary.

namespace vhQuery {

int32_t CacheMaxAgeSeconds = 5;

namespace {

QList<bool>& ChangedFlags()
{
    static QList<bool> flags(CachedTables().size(), false);
    return flags;
}

} // namespace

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

static void SetCacheGroupChanged(int32_t group, bool value)
{
    if (group >= 1 && group <= ChangedFlags().size())
        ChangedFlags()[group - 1] = value;
}

} // namespace vhQuery

void TQueryListenerList::AddListener(IQueryListener* listener)
{
    if (!FItems.contains(listener))
        FItems.append(listener);
}

void TQueryListenerList::RemoveListener(IQueryListener* listener) { FItems.removeAll(listener); }

void TvhQuery::CreateCache(const QString& aEventName, TvhDatabase* ADatabase)
{
    fCacheAble = true;
    if (ADatabase)
        SetDatabase(ADatabase);
    auto* database = qobject_cast<TvhDatabase*>(Database());
    const uint8_t mode = database && database == GlobalSystemDatabase ? vhQuery::SystemCacheMode
                                                                      : vhQuery::CompanyCacheMode;
    if (aEventName.isEmpty() || mode != 1 || !database)
        return;
    if (TvhEventAlerterQuery* alerter = database->EventAlerterQuery())
        alerter->AddQuery(aEventName, this);
}

int32_t TvhQuery::GetCacheGroup() const
{
    return int32_t(vhQuery::CachedTables().indexOf(FPrimaryTableName.toUpper())) + 1;
}

void TvhQuery::NotifyDataChanged()
{
    if (vhQuery::CompanyCacheMode == 1)
        return;
    vhQuery::SetCacheGroupChanged(GetCacheGroup(), true);
}

void TvhQuery::OpenCached()
{
    if (!fCacheAble)
        return;
    const uint8_t mode = Database() && Database() == GlobalSystemDatabase ? vhQuery::SystemCacheMode
                                                                           : vhQuery::CompanyCacheMode;
    const TDateTime now = TDateTime::Now();
    if (mode != 1 && Active()) {
        if (mode == 2 && (now.Value() - fLastTimeRead.Value()) * 86400.0 > vhQuery::CacheMaxAgeSeconds)
            vhClose(QString());
        if (Active() && vhQuery::CacheGroupChanged(GetCacheGroup())) {
            vhQuery::SetCacheGroupChanged(GetCacheGroup(), false);
            vhClose(QString());
        }
    }
    if (mode != 1)
        fLastTimeRead = now;
    if (!Active())
        vhOpen(QString());
}

void TvhQuery::DoAfterOpen()
{
    TFbDataSet::DoAfterOpen();
    BindMarkFields();
    if (!fCacheAble)
        return;
    for (IQueryListener* listener : FListaDoOdsw.Items())
        listener->QueryReopened();
}

void TvhQuery::RegisterAbs(IQueryListener* Sender) { FListaDoOdsw.AddListener(Sender); }

void TvhQuery::UnRegisterAbs(IQueryListener* Sender) { FListaDoOdsw.RemoveListener(Sender); }

// Lookups and lists over a cached dictionary.

TField* TvhQuery::vhLookup(int64_t aID, TField* Field)
{
    OpenCached();
    const QVariant current = IdValue();
    if (!TDataSet::IsEmpty() && current.typeId() != QMetaType::QVariantList && VarToInt64(current) == aID)
        return Field;
    if (vhLocate(FIdColumns, QVariant(qlonglong(aID)), {}, QString()) || !Field)
        return Field;
    if (!fEmptyQuery) {
        fEmptyQuery = CreateIgnoreCache(this);
        fEmptyQuery->SetDatabase(Database());
        fEmptyQuery->SetTransaction(Transaction());
        // No row has the id -1.
        fEmptyQuery->SqlSet(QStringLiteral("*"), FSql.From, FIdColumns + QStringLiteral(" = - 1"));
    }
    if (!fEmptyQuery->Active())
        fEmptyQuery->vhOpen(QString());
    return fEmptyQuery->FieldByName(Field->FieldName());
}

TField* TvhQuery::vhLookup(int64_t aID, const QString& aFieldName) { return vhLookup(aID, FieldByName(aFieldName)); }

std::unique_ptr<Global::TIntList> TvhQuery::GetListAll()
{
    OpenCached();
    auto list = std::make_unique<Global::TIntList>();
    for (bool more = vhFirst(QString()); more; more = vhNext(QString()))
        list->Add(int32_t(VarToInt64(IdValue())));
    return list;
}

std::unique_ptr<Global::TIntList> TvhQuery::GetFiltrBoolean(TField* aField, bool aValue)
{
    OpenCached();
    auto list = std::make_unique<Global::TIntList>();
    for (bool more = vhFirst(QString()); more; more = vhNext(QString())) {
        if (FibToFDExtender::AsBoolean(*aField) == aValue)
            list->Add(int32_t(VarToInt64(IdValue())));
    }
    return list;
}

std::unique_ptr<Global::TIntList> TvhQuery::GetFiltrInteger(TField* aField, int32_t aValue)
{
    OpenCached();
    auto list = std::make_unique<Global::TIntList>();
    for (bool more = vhFirst(QString()); more; more = vhNext(QString())) {
        if (aField->AsInteger() == aValue)
            list->Add(int32_t(VarToInt64(IdValue())));
    }
    return list;
}

std::unique_ptr<Global::TMapList> TvhQuery::GetMapID_String(TField* aFieldID, TField* aFieldString)
{
    OpenCached();
    auto list = std::make_unique<Global::TMapList>();
    for (bool more = vhFirst(QString()); more; more = vhNext(QString()))
        list->add(aFieldID->AsInteger(), aFieldString->AsString());
    return list;
}

QStringList TvhQuery::RowKeys(const QString& aFields, const Global::TIntList& aList)
{
    const QStringList names = aFields.split(u';', Qt::SkipEmptyParts);
    QStringList keys;
    for (int i = 0; i < aList.Count(); ++i) {
        vhLocate(FIdColumns, aList.GetValue(i), {}, QString());
        QStringList values;
        for (const QString& name : names)
            values << FieldByName(name)->AsString();
        keys << values.join(u' ');
    }
    return keys;
}

void TvhQuery::WriteBack(Global::TIntList& aList, const QList<int32_t>& ids)
{
    aList.Clear();
    for (int32_t id : ids)
        aList.Add(id);
}

void TvhQuery::SortujListePoPolach(const QString& aFields, Global::TIntList& aList)
{
    const QStringList keys = RowKeys(aFields, aList);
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

void TvhQuery::SortujListePoPolachInt(const QString& aFields, Global::TIntList& aList)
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

void TvhQuery::SortujListePoPoluCurr(const QString& aField, Global::TIntList& aList)
{
    QList<int32_t> ids;
    for (int i = 0; i < aList.Count(); ++i)
        ids << aList.GetValue(i);
    TField* field = FieldByName(aField);
    auto valueOf = [&](int32_t id) {
        vhLocate(FIdColumns, id, {}, QString());
        return field->AsCurrency();
    };
    for (int i = 0; i + 1 < ids.size(); ++i) {
        for (int j = i + 1; j < ids.size(); ++j) {
            if (valueOf(ids[j]) < valueOf(ids[i]))
                ids.move(j, i);
        }
    }
    WriteBack(aList, ids);
}
