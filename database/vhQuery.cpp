#include "database/vhQuery.h"

#include "database/FibToFDExtender.h"
#include "database/uFIBControler.h"
#include "database/vhDataSetTool.h"
#include "database/vhDatabase.h"
#include "database/vhDatabaseEventAlerter.h"
#include "database/vhDbError.h"
#include "database/vhGetGenerator.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "database/vhUpdateSQL.h"
#include "foundation/forms/oPostep.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/toolbox/GlobalCollation.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>

#include <algorithm>
#include <map>
#include <numeric>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <typeinfo>

namespace vhQuery {

bool RefreshOnReQuery = false;
uint8_t CompanyCacheMode = 2;
uint8_t SystemCacheMode = 0;
int32_t CacheMaxAgeSeconds = 5;

namespace {

// The generator cache of a connected TvhDatabase; null for anything else.
TvhGetGenerator* GeneratorsOf(QObject* ADatabase)
{
    auto* database = qobject_cast<TvhDatabase*>(ADatabase);
    if (!database)
        return nullptr;
    if (!database->GetGenerator())
        throw Exception(QStringLiteral("The database %1 is not connected").arg(database->DatabaseName()));
    return database->GetGenerator();
}

} // namespace

TNextIdHook64 NextIdHook64 = [](QObject* ADatabase, const QString& ATableName) -> int64_t {
    TvhGetGenerator* generators = GeneratorsOf(ADatabase);
    return generators ? generators->GetIdValue64(ATableName) : -1;
};

TNextIdHook NextIdHook = [](QObject* ADatabase, const QString& ATableName) -> int32_t {
    TvhGetGenerator* generators = GeneratorsOf(ADatabase);
    if (!generators)
        return -1;
    const int64_t id = generators->GetIdValue64(ATableName);
    if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max())
        throw Exception(QStringLiteral("The id %1 of table %2 does not fit in 32 bits").arg(id).arg(ATableName));
    return int32_t(id);
};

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

QString OrderByLine(const QString& orderBy, const QString& orderType)
{
    QStringList items;
    for (const QString& item : orderBy.split(u','))
        items << item + u' ' + orderType;
    return QStringLiteral("ORDER BY ") + items.join(QStringLiteral(", "));
}

QStringList BuildSqlLines(const TvhSqlParts& parts)
{
    QStringList lines;
    lines << (parts.Distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) + parts.Select;
    lines << QStringLiteral("FROM ") + parts.From;
    const QString* wheres[] = {&parts.WhereProg,      &parts.WhereProg2,         &parts.WhereProg3,
                               &parts.WhereMscWystDok, &parts.WhereJoinMaker,     &parts.WhereProgColActive,
                               &parts.WhereFilter,    &parts.WhereUser};
    bool first = true;
    for (const QString* where : wheres) {
        if (where->isEmpty())
            continue;
        if (first)
            lines << QStringLiteral("WHERE");
        lines << (first ? QString() : QStringLiteral(" and ")) + u'(' + *where + u')';
        first = false;
    }
    if (!parts.GroupBy.isEmpty())
        lines << QStringLiteral("GROUP BY ") + parts.GroupBy;
    if (!parts.Plan.isEmpty())
        lines << QStringLiteral("PLAN ") + parts.Plan;
    if (!parts.OrderBy.isEmpty())
        lines << OrderByLine(parts.OrderBy, parts.OrderType);
    return lines;
}

QString OneLineText(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result.replace(u'\r', u' ');
    return result;
}

QString SqlInsertFromSelect(const QString& table, const QString& dataFields, const QString& replacements,
                            const QString& where)
{
    QStringList data = dataFields.split(u';');
    for (const QString& entry : replacements.split(u';', Qt::SkipEmptyParts)) {
        const QStringList pieces = entry.split(u':');
        for (QString& item : data) {
            if (item.compare(pieces.first(), Qt::CaseInsensitive) == 0)
                item = pieces.value(1);
        }
    }
    QString text = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + dataFields.split(u';').join(u',')
                   + QStringLiteral(") SELECT ") + data.join(u',') + QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return text;
}

QStringList NullUpdateRefreshLines(const TvhSqlParts& parts, const QString& idColumns, const QString& prefixes,
                                   bool literal64, int64_t id)
{
    const QStringList columns = idColumns.split(u';');
    const QStringList prefixList = prefixes.split(u';');
    auto qualified = [&](int i) {
        const QString prefix = prefixList.size() == 1 ? prefixList.first() : prefixList.value(i);
        return prefix.isEmpty() ? columns[i] : prefix + u'.' + columns[i];
    };
    QString condition;
    if (literal64 && columns.size() == 1) {
        condition = u'(' + qualified(0) + QStringLiteral(" = ") + QString::number(id) + u')';
    } else {
        QStringList items;
        for (int i = 0; i < columns.size(); ++i)
            items << u'(' + qualified(i) + QStringLiteral(" = :") + columns[i] + u')';
        condition = items.join(QStringLiteral(" and "));
    }
    QStringList program;
    for (const QString* part : {&parts.WhereUser, &parts.WhereProg, &parts.WhereProg2, &parts.WhereProg3}) {
        if (!part->isEmpty())
            program << *part;
    }
    return {QStringLiteral("SELECT ") + parts.Select, QStringLiteral("FROM ") + parts.From,
            QStringLiteral("WHERE ") + condition,
            program.isEmpty() ? QString() : QStringLiteral("AND (") + program.join(QStringLiteral(" AND ")) + u')'};
}

} // namespace vhQuery

namespace {

bool IsDataState(TDataSetState state) { return state == dsEdit || state == dsInsert; }

// What change tracking records of a field: empty for null, else the display text with ":" made ".".
QString TrackedValue(const TField& field)
{
    return field.IsNull() ? QString() : field.DisplayText().replace(u':', u'.');
}

bool SameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

QString DemangledName(const std::exception& e)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(typeid(e).name());
}

} // namespace

void TQueryListenerList::AddListener(IQueryListener* listener)
{
    if (!FItems.contains(listener))
        FItems.append(listener);
}

void TQueryListenerList::RemoveListener(IQueryListener* listener) { FItems.removeAll(listener); }

TvhQuery::TvhQuery(QObject* AOwner) : TFbDataSet(AOwner), FvhDataSetTool(std::make_unique<TvhDataSetTool>(this))
{
    SetDatabase(GlobalFirmaDatabase);
    SetTransaction(GlobalFirmaTransaction);
    SetBufferChunks(1000);
}

TvhQuery::~TvhQuery()
{
    if (fEmptyQuery)
        fEmptyQuery->vhClose(QString());
    for (auto& updateSql : FOwnedUpdateSql)
        updateSql->SetDataSetForUpdateSQL(nullptr);
}

TvhTransaction* TvhQuery::GlobalFirmaTransactionRef() { return GlobalFirmaTransaction; }

void TvhQuery::CreateEditable(TvhTransaction* EditTransaction, bool WithUpDate, bool WithSelectRow, bool WithRefresh)
{
    FqueryType = qtEdit;
    SetBufferChunks(10);
    if (EditTransaction) {
        SetTransaction(EditTransaction);
        SetDatabase(EditTransaction->DefaultDatabase());
    }
    if (WithUpDate)
        CreateUpdateSql();
    if (WithSelectRow)
        SetSelectRowSql();
    if (WithRefresh)
        CreateRefreshSql();
    fEditAble = true;
}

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

// Statement parts.

void TvhQuery::BuildSql()
{
    const auto internal = ValueForScope(fInternalSqlChange, true, false);
    SetSelectSQL(vhQuery::BuildSqlLines(FSql));
}

void TvhQuery::DoSelectSQLChanged()
{
    if (!fInternalSqlChange)
        fUsedSqlAdd = true;
}

void TvhQuery::SetPart(QString& part, const QString& value)
{
    part = value;
    BuildSql();
    fUsedSqlSet = true;
}

void TvhQuery::SetSqlDistinct(bool value)
{
    FSql.Distinct = value;
    BuildSql();
    fUsedSqlSet = true;
}

void TvhQuery::SqlSet(const QString& SqlSelect, const QString& SqlFrom, const QString& SqlWhereProg,
                      const QString& SqlWhereUser, const QString& SqlWhereFilter, const QString& SqlOrderBy,
                      const QString& SqlOrderType, const QString& SqlGroupBy, const QString& SqlPlan)
{
    FSql.Select = SqlSelect;
    FSql.From = SqlFrom;
    FSql.WhereProg = SqlWhereProg;
    FSql.WhereUser = SqlWhereUser;
    FSql.WhereFilter = SqlWhereFilter;
    FSql.OrderBy = SqlOrderBy;
    FSql.OrderType = SqlOrderType;
    FSql.GroupBy = SqlGroupBy;
    FSql.Plan = PreProcPlan(SqlPlan);
    BuildSql();
    fUsedSqlSet = true;
}

QString TvhQuery::PreProcPlan(const QString& Plan) const
{
    auto* database = qobject_cast<TvhDatabase*>(Database());
    if (!database || !database->Connected())
        return Plan;
    return database->PreProcPlan(Plan);
}

void TvhQuery::ClearAllSqlProperty()
{
    const QString joinMaker = FSql.WhereJoinMaker;
    const bool distinct = FSql.Distinct;
    FSql = TvhSqlParts();
    FSql.WhereJoinMaker = joinMaker;
    FSql.Distinct = distinct;
}

void TvhQuery::SetAllWhereSQL(const TvhQuery& aQuery)
{
    SetSqlWhereProg(aQuery.SqlWhereProg());
    SetSqlWhereProg2(aQuery.SqlWhereProg2());
    SetSqlWhereProg3(aQuery.SqlWhereProg3());
    SetSqlWhereMscWystDok(aQuery.SqlWhereMscWystDok());
    SetSqlWhereJoinMaker(aQuery.SqlWhereJoinMaker());
    SetSqlWhereProgColActive(aQuery.SqlWhereProgColActive());
    SetSqlWhereFilter(aQuery.SqlWhereFilter());
    SetSqlWhereUser(aQuery.SqlWhereUser());
}

QString TvhQuery::TextSQL() const { return vhQuery::OneLineText(SelectSQL().join(QStringLiteral("\r\n"))); }

void TvhQuery::SetSort(const QString& ASqlOrderBy, const QString& ASqlOrderType)
{
    Global::TKlepsydraScope klepsydra;
    const QString oldOrderBy = FSql.OrderBy;
    const QString oldOrderType = FSql.OrderType;
    // Rebuilding the text makes the parameters anew, so every value goes back by position.
    QVariantList saved;
    for (const auto& param : Params())
        saved << (param->Bound() ? param->Value() : QVariant());
    auto rebuild = [&](const QString& orderBy, const QString& orderType) {
        FSql.OrderBy = orderBy;
        FSql.OrderType = orderType;
        BuildSql();
        for (int i = 0; i < Params().Count() && i < saved.size(); ++i) {
            if (saved[i].isValid())
                Params()[i].SetValue(saved[i]);
        }
    };
    bool newOrderStored = false;
    try {
        vhClose(QString());
        rebuild(ASqlOrderBy, ASqlOrderType);
        newOrderStored = true;
        vhOpen(QString());
        if (!Active()) {
            rebuild(oldOrderBy, oldOrderType);
            vhOpen(QString());
        }
    } catch (...) {
        if (!Active() && newOrderStored) {
            rebuild(oldOrderBy, oldOrderType);
            vhOpen(QString());
        }
        throw;
    }
}

// Fields.

QString TvhQuery::GetDataFields(bool AWithMemo) const
{
    QStringList names;
    for (const auto& field : Fields()) {
        if (field->Calculated() || field->ReadOnly())
            continue;
        if (!AWithMemo && (field->DataType() == ftMemo || field->DataType() == ftWideMemo))
            continue;
        names << field->FieldName();
    }
    return names.join(u';');
}

TField* TvhQuery::FindFieldFromSqlName(const QString& SqlName) const
{
    const QString name = SqlName.trimmed();
    for (const auto& field : Fields()) {
        const QString sqlName = field->Origin().isEmpty() ? field->FieldName() : field->Origin();
        if (sqlName.compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    if (!name.contains(u'.'))
        return FindField(name);
    return nullptr;
}

TField* TvhQuery::LastField() const { return FieldCount() > 0 ? Fields()[FieldCount() - 1] : nullptr; }

// Modification statements.

void TvhQuery::CreateUpdateSql() { CreateUpdateSql(FPrimaryTableName, FIdColumns, GetDataFields(true)); }

void TvhQuery::CreateUpdateSql(const QString& APrimaryTableName, const QString& AIdColumns, const QString& ADataColumns)
{
    const auto internal = ValueForScope(fInternalSqlChange, true, false);
    auto updateSql = std::make_unique<TvhUpdateSQL>();
    updateSql->SetDataSetForUpdateSQL(this);
    FupdateSql = updateSql.get();
    FOwnedUpdateSql.push_back(std::move(updateSql));
    SetInsertSQL(vhUpdateSQL::InsertLines(APrimaryTableName, ADataColumns));
    SetUpdateSQL(vhUpdateSQL::UpdateLines(APrimaryTableName, AIdColumns, ADataColumns));
    SetDeleteSQL(vhUpdateSQL::DeleteLines(APrimaryTableName, AIdColumns));
    AutoUpdateOptions().UpdateTableName = APrimaryTableName;
    AutoUpdateOptions().KeyFields = FIdColumns;
    AutoUpdateOptions().GeneratorName = vhGetGenerator::GeneratorName(APrimaryTableName);
    AutoUpdateOptions().WhenGetGenID = wgBeforePost;
}

void TvhQuery::CreateRefreshSql() { CreateRefreshSql(FPrimaryTableName, FIdColumns, QStringLiteral("*")); }

void TvhQuery::CreateRefreshSql(const QString& APrimaryTableName, const QString& AIdColumns, const QString& ADataColumns)
{
    const auto internal = ValueForScope(fInternalSqlChange, true, false);
    SetRefreshSQL(QStringList{vhUpdateSQL::RefreshLine(APrimaryTableName, AIdColumns, ADataColumns)});
    if (!FupdateSql) {
        auto updateSql = std::make_unique<TvhUpdateSQL>();
        updateSql->SetDataSetForUpdateSQL(this);
        FupdateSql = updateSql.get();
        FOwnedUpdateSql.push_back(std::move(updateSql));
    }
    FupdateSql->RefreshSQL = RefreshSQL();
}

void TvhQuery::SetSelectRowSql()
{
    QStringList names;
    for (const auto& field : Fields())
        names << field->FieldName();
    SqlSet(names.isEmpty() ? QStringLiteral("*") : names.join(u','), FPrimaryTableName,
           vhUpdateSQL::KeyCondition(FIdColumns, QString()));
}

TvhUpdateSQL* TvhQuery::UpdateObject()
{
    if (FupdateSql) {
        FupdateSql->InsertSQL = InsertSQL();
        FupdateSql->UpdateSQL = UpdateSQL();
        FupdateSql->DeleteSQL = DeleteSQL();
        FupdateSql->RefreshSQL = RefreshSQL();
    }
    return FupdateSql;
}

void TvhQuery::SetUpdateObject(TvhUpdateSQL* value)
{
    SetInsertSQL(QStringList());
    SetUpdateSQL(QStringList());
    SetDeleteSQL(QStringList());
    SetRefreshSQL(QStringList());
    FupdateSql = value;
    if (!value)
        return;
    value->SetDataSetForUpdateSQL(this);
    SetInsertSQL(value->InsertSQL);
    SetUpdateSQL(value->UpdateSQL);
    SetDeleteSQL(value->DeleteSQL);
    SetRefreshSQL(value->RefreshSQL);
}

void TvhQuery::ClearModifySql()
{
    SetInsertSQL(QStringList());
    SetUpdateSQL(QStringList());
    SetDeleteSQL(QStringList());
}

void TvhQuery::SetModifySql(const QStringList& insertSql, const QStringList& updateSql, const QStringList& deleteSql)
{
    SetInsertSQL(insertSql);
    SetUpdateSQL(updateSql);
    SetDeleteSQL(deleteSql);
}

// Operations.

void TvhQuery::RefreshToolParams() { FvhDataSetTool->SetParams(Prepared() ? &QSelect().Params() : nullptr); }

QString TvhQuery::DeleteStr() const { return FvhDataSetTool->deleteStr(); }

void TvhQuery::SetDeleteStr(const QString& value) { FvhDataSetTool->SetdeleteStr(value); }

QString TvhQuery::LastErrorStr() const { return FvhDataSetTool->GetLastErrorStr(); }

bool TvhQuery::EditInsertState() const { return IsDataState(State()); }

bool TvhQuery::vhAppend(const QString& param)
{
    RefreshToolParams();
    return FvhDataSetTool->vhAppend(param);
}

bool TvhQuery::vhAppendNextRow(const QString& param)
{
    RefreshToolParams();
    return FvhDataSetTool->vhAppendNextRow(param);
}

bool TvhQuery::vhInsert(const QString& param) { return FvhDataSetTool->vhInsert(param); }
bool TvhQuery::vhCancel(const QString& param) { return FvhDataSetTool->vhCancel(param); }
bool TvhQuery::vhCancelIfNeed(const QString& param) { return FvhDataSetTool->vhCancelIfNeed(param); }
bool TvhQuery::vhCancelUpdates(const QString& param) { return FvhDataSetTool->vhCancelUpdates(param); }
bool TvhQuery::vhApplyUpdates(const QString& param) { return FvhDataSetTool->vhApplyUpdates(param); }
bool TvhQuery::vhNext(const QString& param) { return FvhDataSetTool->vhNext(param); }
bool TvhQuery::vhPrior(const QString& param) { return FvhDataSetTool->vhPrior(param); }
bool TvhQuery::vhUnPrepare(const QString& param) { return FvhDataSetTool->vhUnPrepare(param); }

bool TvhQuery::vhLockRow(const QString& param, bool pentla, const QString& komunikat)
{
    RefreshToolParams();
    return FvhDataSetTool->vhLockRow(param, pentla, komunikat);
}

bool TvhQuery::vhFirst(const QString& param)
{
    OpenCached();
    return FvhDataSetTool->vhFirst(param);
}

bool TvhQuery::vhLocate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options, const QString& param)
{
    OpenCached();
    return FvhDataSetTool->vhLocate(KeyFields, KeyValues, Options, param);
}

bool TvhQuery::vhLocateNext(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options,
                            const QString& param)
{
    return FvhDataSetTool->vhLocateNext(KeyFields, KeyValues, Options, param);
}

bool TvhQuery::vhLast(const QString& param)
{
    Global::TKlepsydraScope klepsydra;
    return FvhDataSetTool->vhLast(param);
}

bool TvhQuery::vhEdit(const QString& param)
{
    RefreshToolParams();
    ZapamietajWartosciPrzedEdit();
    return FvhDataSetTool->vhEdit(param);
}

bool TvhQuery::vhEditIfNeed(const QString& param) { return EditInsertState() || vhEdit(param); }

bool TvhQuery::vhPrepare(const QString& param)
{
    auto* transaction = qobject_cast<TvhTransaction*>(Transaction());
    if (transaction && !transaction->Active())
        transaction->vhBeginTrans(QStringLiteral("-c"));
    return FvhDataSetTool->vhPrepare(param);
}

bool TvhQuery::vhClose(const QString& param)
{
    if (FNullUpdatableQuery)
        FNullUpdatableRows.clear();
    return FvhDataSetTool->vhClose(param);
}

bool TvhQuery::vhPostIfNeed(const QString& param) { return !EditInsertState() || vhPost(param); }

bool TvhQuery::vhOpen(const QString& param)
{
    TOperationTypeScope kind(toOpen);
    auto* transaction = qobject_cast<TvhTransaction*>(Transaction());
    if (transaction && !transaction->Active())
        transaction->vhBeginTrans(QStringLiteral("-c"));
    if (vhDataSetTool::SmallChunks(param))
        SetBufferChunks(10);
    if (vhDataSetTool::PrepareFirst(param) && !FvhDataSetTool->vhPrepare(param))
        return false;
    RefreshToolParams();
    return FvhDataSetTool->vhOpen(param);
}

bool TvhQuery::vhPost(const QString& param)
{
    FJestZmiana = CzyJestZmiana();
    FBeforePostState = State();
    if (vhDataSetTool::PostOnlyChanged(param) && State() != dsInsert) {
        bool changed = false;
        for (const auto& field : Fields())
            changed = changed || !SameValue(field->Value(), field->OldValue());
        if (!changed)
            return vhCancel(param);
    }
    for (const QString& name : FMemoFieldsStr.split(u';', Qt::SkipEmptyParts)) {
        TField* field = FindField(name);
        if (field && field->IsNull())
            field->SetAsInteger(0);
    }
    const bool result = FvhDataSetTool->vhPost(param);
    NotifyDataChanged();
    if (IsDataState(FBeforePostState))
        ZapamietajWartosciPoEdit();
    return result;
}

bool TvhQuery::vhDelete(const QString& param)
{
    ZapamietajWartosciPrzedEdit();
    RefreshToolParams();
    const bool result = FvhDataSetTool->vhDelete(param);
    NotifyDataChanged();
    FJestZmiana = true;
    return result;
}

bool TvhQuery::vhRefresh(const QString& param)
{
    Global::TKlepsydraScope klepsydra;
    ReQuery(Global::F5, IdValue(), param);
    return true;
}

void TvhQuery::Reopen(const QString& param)
{
    if (FNullUpdatableQuery)
        FNullUpdatableRows.clear();
    if (vhDataSetTool::ReQueryRefresh(param) || vhQuery::RefreshOnReQuery) {
        Refresh();
    } else {
        Close();
        Open();
    }
    if (vhDataSetTool::ReQueryLast(param))
        Last();
}

void TvhQuery::ReQuery(Global::Tklawisz kl, const QVariant& IdValue, const QString& param)
{
    TControlsDisabledScope disabled(*this);
    try {
        // A list of ids locates on as many id columns as it has values; a single id on the first column.
        QStringList keyColumns = FIdColumns.split(u';');
        const qsizetype valueCount = IdValue.typeId() == QMetaType::QVariantList ? IdValue.toList().size() : 1;
        while (keyColumns.size() > valueCount)
            keyColumns.removeLast();
        const QString keys = keyColumns.join(u';');
        switch (kl) {
        case Global::F2:
            break;
        case Global::F3:
        case Global::CtrlF3:
            Reopen(param);
            Locate(keys, IdValue);
            break;
        case Global::F5: {
            const bool givenId = IdValue.typeId() != QMetaType::QVariantList && !IdValue.isNull()
                                 && VarIsNumeric(IdValue) && VarToInt64(IdValue) >= 10000;
            const QVariant target = givenId ? IdValue : this->IdValue();
            Reopen(param);
            Locate(keys, target);
            break;
        }
        case Global::F8: {
            Next();
            if (Eof())
                Prior();
            const QVariant target = this->IdValue();
            Reopen(param);
            Locate(keys, target);
            break;
        }
        default:
            Reopen(param);
            break;
        }
    } catch (const std::exception& e) {
        RefreshToolParams();
        FvhDataSetTool->HandleException(e, param);
    }
}

// Null-updatable mode.

void TvhQuery::PrepareNullUpdatableQuery(const QString& IdColumnName, const QString& IdColumnsPrefix)
{
    QString name = IdColumnName;
    if (name.isEmpty() && !FIdColumns.contains(u';'))
        name = FIdColumns;
    FNullUpdatableField = FieldByName(name);
    FIdColumnsPrefix = IdColumnsPrefix;
    SetInsertSQL(QStringLiteral("INSERT"));
    SetUpdateSQL(QStringLiteral("UPDATE"));
    SetDeleteSQL(QStringLiteral("DELETE"));
    FNullUpdatableRows.clear();
    FNullUpdatableQuery = true;
    SetCachedUpdates(true);
}

void TvhQuery::ReQueryNullUpdate(Global::Tklawisz kl, const QVariant& NewIdValue, const QString& param)
{
    if (!FNullUpdatableQuery)
        return;
    const bool literal64 = FNullUpdatableField && FNullUpdatableField->DataType() == ftLargeint;
    SetRefreshSQL(vhQuery::NullUpdateRefreshLines(FSql, FIdColumns, FIdColumnsPrefix, literal64,
                                                  literal64 ? VarToInt64(NewIdValue) : 0));
    const bool mark = !vhDataSetTool::NoUpdateMark(param);
    switch (kl) {
    case Global::F3:
    case Global::CtrlF3:
        Append();
        for (const auto& field : Fields())
            field->SetRequired(false);
        FNullUpdatableField->SetValue(NewIdValue);
        Post();
        if (mark)
            FNullUpdatableRows.insert(FNullUpdatableField->AsLargeInt());
        RefreshRecord();
        break;
    case Global::F5:
        if (mark)
            FNullUpdatableRows.insert(FNullUpdatableField->AsLargeInt());
        RefreshRecord();
        break;
    case Global::F8:
        Delete();
        break;
    default:
        break;
    }
}

bool TvhQuery::RowIsNullUpdatable() const
{
    return FNullUpdatableQuery && FNullUpdatableField && !FNullUpdatableField->IsNull()
           && FNullUpdatableRows.contains(FNullUpdatableField->AsLargeInt());
}

// Ids, counts and copies.

QVariant TvhQuery::IdValue() const
{
    const QStringList columns = FIdColumns.split(u';');
    const bool empty = TDataSet::IsEmpty();
    if (columns.size() == 1) {
        if (empty)
            return QVariant(-1);
        const QVariant value = FieldByName(columns.first())->Value();
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            return QVariant(-1);
        return value;
    }
    QVariantList values;
    for (const QString& column : columns)
        values << (empty ? QVariant(-1) : FieldByName(column)->Value());
    return values;
}

int32_t TvhQuery::GetNextIdValue(const QString& param) { return FvhDataSetTool->GetNextIdValue(FPrimaryTableName, param); }

int32_t TvhQuery::vhRecordCount(const QString&)
{
    Global::TKlepsydraScope klepsydra;
    if (FSql.Select.isEmpty() || FIdColumns.isEmpty())
        return RecordCount();
    const QString column = FIdColumns.split(u';').first();
    TvhQuery count;
    count.SetTransaction(Transaction());
    count.SetDatabase(Database());
    TvhSqlParts parts = FSql;
    parts.Distinct = false;
    parts.Select = (FSql.Distinct ? QStringLiteral("COUNT(DISTINCT ") : QStringLiteral("COUNT(")) + column + u')';
    parts.OrderBy.clear();
    parts.OrderType.clear();
    parts.Plan.clear();
    count.FSql = parts;
    count.BuildSql();
    for (const auto& param : Params()) {
        if (TParam* target = count.FindParam(param->Name()); target && param->Bound())
            target->SetValue(param->Value());
    }
    count.vhOpen(QString());
    const int32_t result = count.Fields()[0]->AsInteger();
    count.vhClose(QString());
    return result;
}

bool TvhQuery::IsEmpty()
{
    OpenCached();
    return TDataSet::IsEmpty();
}

bool TvhQuery::IsOneRecord()
{
    if (vhNext(QString())) {
        vhPrior(QString());
        return false;
    }
    return RecordCount() == 1;
}

bool TvhQuery::vhIsEmpty()
{
    TControlsDisabledScope disabled(*this);
    if (vhNext(QString())) {
        vhPrior(QString());
        return false;
    }
    if (vhPrior(QString())) {
        vhNext(QString());
        return false;
    }
    return RecordCount() == 0;
}

void TvhQuery::CloseFree(TvhQuery*& AQuery)
{
    if (!AQuery)
        return;
    if (AQuery->Active())
        AQuery->vhClose(QString());
    delete AQuery;
    AQuery = nullptr;
}

void TvhQuery::AssignFieldValues(const TvhQuery& QSource)
{
    for (int i = 0; i < FieldCount(); ++i) {
        TField& target = *Fields()[i];
        const TField& source = *QSource.Fields()[i];
        if (source.IsNull()) {
            target.Clear();
            continue;
        }
        if (target.FieldKind() != fkData)
            continue;
        switch (target.DataType()) {
        case ftString: case ftFixedChar: case ftWideString: case ftMemo: case ftWideMemo:
            target.SetAsString(source.AsString());
            break;
        case ftSmallint: case ftInteger:
            target.SetAsInteger(source.AsInteger());
            break;
        case ftFloat: case ftCurrency:
            target.SetAsFloat(source.AsFloat());
            break;
        case ftBCD:
            target.SetAsCurrency(source.AsCurrency());
            break;
        case ftDateTime: case ftTimeStamp:
            target.SetAsDateTime(source.AsDateTime());
            break;
        default:
            break;
        }
    }
}

QString TvhQuery::GetSqlInsertFromSelect(const QString& APolaDoZmiany, const QString& AWhere) const
{
    return vhQuery::SqlInsertFromSelect(FPrimaryTableName, GetDataFields(false), APolaDoZmiany, AWhere);
}

void TvhQuery::DoOnNewRecord()
{
    FvhDataSetTool->DoOnNewRecord();
    TFbDataSet::DoOnNewRecord();
}

void TvhQuery::DoTransactionEnded(TFbTransaction& transaction, TFbTransactionAction action)
{
    TFbDataSet::DoTransactionEnded(transaction, action);
    FvhDataSetTool->vhUnLockRow(QStringLiteral("-a -e"));
}

void TvhQuery::SetFieldData(TField* field, const void* buffer)
{
    try {
        FvhDataSetTool->StoreField(*field, [&] { TFbDataSet::SetFieldData(field, buffer); });
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        // The caller must not go on as if the value had been stored: the row refuses to post and the
        // caller's action ends (with the error itself where no window can be shown).
        if (TopDbErrorHandlingType() == htBezOkna)
            throw;
        ShowFieldDataError(*field, e);
        Abort();
    }
}

void TvhQuery::ShowFieldDataError(const TField& field, const Exception& error)
{
    QString text = QStringLiteral("Klasa ") + DemangledName(error) + QStringLiteral("  zgłosiła wyjątek o treści : ")
                   + error.Message() + QStringLiteral("\r\n\r\n");
    if (!objectName().isEmpty())
        text += QStringLiteral("Nazwa: ") + objectName() + QStringLiteral("\r\n");
    text += QStringLiteral("Nazwa klasy: ") + QString::fromLatin1(metaObject()->className()) + QStringLiteral("\r\n");
    text += QStringLiteral("Nazwa klasy rodzica: ") + QString::fromLatin1(metaObject()->superClass()->className())
            + QStringLiteral("\r\n");
    if (!field.Name().isEmpty())
        text += QStringLiteral("Nazwa pola (TField)= ") + field.Name() + QStringLiteral("\r\n");
    if (!field.Origin().isEmpty())
        text += QStringLiteral("Pole pochodzi z ") + field.Origin() + QStringLiteral("\r\n");
    const QString sql = TextSQL();
    QList<TKomButtonType> buttons{TKomButtonType::kOK};
    if (!sql.isEmpty())
        buttons << TKomButtonType::kDod1;
    while (Komunikat(text, buttons, TKomButtonType::kOK, TKomRodzajOkna::kBlad, QStringLiteral("Pokaż SQL"))
           == TKomButtonType::kDod1)
        Inf(sql, 100);
}

// Cache of dictionary queries.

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

// Change tracking.

void TvhQuery::SledzZmiany(int32_t AIdZmian, const QList<TField*>& FieldToSledz, int32_t AIdentyfyFieldCount,
                           bool aDodZawszePoF5, const QString& AWymuszoneId_Gdzie)
{
    FSledzenieZmian = true;
    FIdZmian = AIdZmian;
    FIdentyfyFieldCount = AIdentyfyFieldCount;
    FWymuszoneId_Gdzie = AWymuszoneId_Gdzie;
    FZawszeJestZmianaPoF5 = aDodZawszePoF5;
    FFieldToSledz = FieldToSledz;
    FSledzBeforeValues = QStringList(FieldToSledz.size(), QString());
    FSledzAfterValues = QStringList(FieldToSledz.size(), QString());
}

QStringList TvhQuery::TrackedValues() const
{
    QStringList values;
    for (const TField* field : FFieldToSledz)
        values << TrackedValue(*field);
    return values;
}

void TvhQuery::ZapamietajWartosciPrzedEdit()
{
    if (FSledzenieZmian)
        FSledzBeforeValues = TrackedValues();
}

void TvhQuery::ZapamietajWartosciPoEdit()
{
    if (FSledzenieZmian)
        FSledzAfterValues = TrackedValues();
}

bool TvhQuery::CzyJestZmiana() const
{
    if (!FSledzenieZmian)
        return JestZmiana();
    if (State() == dsInsert)
        return true;
    if (State() != dsEdit)
        return false;
    for (const TField* field : FFieldToSledz) {
        if (!SameValue(field->Value(), field->OldValue()))
            return true;
    }
    return false;
}

QString TvhQuery::GetCiagLastZmian(Global::Tklawisz kl, bool AZczytajZmianyTeraz)
{
    if (AZczytajZmianyTeraz)
        ZapamietajWartosciPoEdit();
    QStringList items;
    for (int i = 0; i < FFieldToSledz.size(); ++i) {
        const QString label = FFieldToSledz[i]->DisplayLabel();
        const QString before = FSledzBeforeValues.value(i);
        const QString after = FSledzAfterValues.value(i);
        switch (kl) {
        case Global::F3:
            items << label + u':' + after;
            break;
        case Global::F5:
            if (before != after)
                items << label + u':' + before + u':' + after;
            else if (i < FIdentyfyFieldCount)
                items << label + u':' + before;
            break;
        case Global::F8:
            items << label + u':' + before;
            break;
        default:
            break;
        }
    }
    return FCiagPrzedCiagLastZmian + items.join(QStringLiteral(";  ")) + FCiagPoCiagLastZmian;
}

// Row marks.

namespace {

bool IsStringField(const TField& field)
{
    switch (field.DataType()) {
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar:
        return true;
    default:
        return false;
    }
}

// Whole-set marking shows its progress only above this many rows.
constexpr int MarkProgressThreshold = 100;

} // namespace

void TvhQuery::PrepareMark(const QString& aIdColumnName)
{
    UnPrepareMark();
    QString name = aIdColumnName;
    if (name.isEmpty() && !FIdColumns.contains(u';'))
        name = FIdColumns;
    if (name.contains(u';') || IsStringField(*FieldByName(name)))
        FMarkedRowsStr = std::make_unique<TvhBitSetStr>();
    else if (FieldByName(name)->DataType() == ftLargeint)
        FMarkedRows64 = std::make_shared<TvhBitSet64>();
    else
        FMarkedRows = std::make_shared<TvhBitSet>();
    FIdColumnName = name;
    BindMarkFields();
}

void TvhQuery::BindMarkFields()
{
    UnbindMarkFields();
    if (FIdColumnName.isEmpty() || !Active())
        return;
    if (FMarkedRowsStr) {
        QList<TField*> fields;
        for (const QString& column : FIdColumnName.split(u';')) {
            TField* field = FindField(column);
            if (!field)
                return;
            fields.append(field);
        }
        for (TField* field : fields)
            FMarkedRowsStr->AddField(field);
    } else if (FMarkedRows64) {
        FMarkField64 = FindField(FIdColumnName);
    } else if (FMarkedRows) {
        FMarkFieldInt = FindField(FIdColumnName);
    }
}

void TvhQuery::UnbindMarkFields()
{
    FMarkFieldInt = nullptr;
    FMarkField64 = nullptr;
    if (FMarkedRowsStr)
        FMarkedRowsStr->ClearFields();
}

void TvhQuery::DoAfterClose()
{
    // Default fields die with the cursor; the marks stay and bind again on the next open.
    UnbindMarkFields();
    TFbDataSet::DoAfterClose();
}

void TvhQuery::UnPrepareMark()
{
    FMarkedRows.reset();
    FMarkedRows64.reset();
    FMarkedRowsStr.reset();
    FMarkFieldInt = nullptr;
    FMarkField64 = nullptr;
    fOutsideMark = false;
}

bool TvhQuery::MarkEnabled() const
{
    return FMarkedRows || FMarkedRows64 || FMarkedRowsStr;
}

void TvhQuery::ApplyMark(TMarkOp op)
{
    if (FMarkedRowsStr) {
        if (FMarkedRowsStr->FieldList().isEmpty())
            return;
        switch (op) {
        case TMarkOp::Mark: FMarkedRowsStr->Zaznacz(); break;
        case TMarkOp::UnMark: FMarkedRowsStr->Odznacz(); break;
        case TMarkOp::Reverse: FMarkedRowsStr->Odwroc(); break;
        }
    } else if (FMarkField64) {
        const int64_t id = FMarkField64->AsLargeInt();
        switch (op) {
        case TMarkOp::Mark: FMarkedRows64->Zaznacz(id); break;
        case TMarkOp::UnMark: FMarkedRows64->Odznacz(id); break;
        case TMarkOp::Reverse: FMarkedRows64->Odwroc(id); break;
        }
    } else if (FMarkFieldInt) {
        const int32_t id = FMarkFieldInt->AsInteger();
        switch (op) {
        case TMarkOp::Mark: FMarkedRows->Zaznacz(id); break;
        case TMarkOp::UnMark: FMarkedRows->Odznacz(id); break;
        case TMarkOp::Reverse: FMarkedRows->Odwroc(id); break;
        }
    }
}

void TvhQuery::MarkRow()
{
    if (!MarkEnabled())
        return;
    ApplyMark(TMarkOp::Mark);
    DoMarkChanged(biblStr::mtMarkRow);
}

void TvhQuery::UnMarkRow()
{
    if (!MarkEnabled())
        return;
    ApplyMark(TMarkOp::UnMark);
    DoMarkChanged(biblStr::mtUnMarkRow);
}

void TvhQuery::ReverseMarkRow()
{
    if (!MarkEnabled())
        return;
    ApplyMark(TMarkOp::Reverse);
    DoMarkChanged(biblStr::mtReverseMarkRows);
}

bool TvhQuery::RowMarked() const
{
    if (FMarkedRowsStr)
        return !FMarkedRowsStr->FieldList().isEmpty() && FMarkedRowsStr->JestZaznaczony();
    if (FMarkedRows64 && FMarkField64)
        return FMarkedRows64->JestZaznaczony(FMarkField64->AsLargeInt());
    if (FMarkedRows && FMarkFieldInt)
        return FMarkedRows->JestZaznaczony(FMarkFieldInt->AsInteger());
    return false;
}

int32_t TvhQuery::MarkCount() const
{
    if (FMarkedRowsStr)
        return FMarkedRowsStr->IloscZaznaczonych();
    if (FMarkedRows64)
        return FMarkedRows64->IloscZaznaczonych();
    if (FMarkedRows)
        return FMarkedRows->IloscZaznaczonych();
    return 0;
}

void TvhQuery::ForEachRow(const std::function<bool()>& perRow)
{
    TControlsDisabledScope disabled(*this);
    const TBookmark position = GetBookmark();
    First();
    while (!Eof() && perRow())
        Next();
    if (BookmarkValid(position))
        GotoBookmark(position);
}

int32_t TvhQuery::MarkVisibleCount()
{
    const int32_t marked = MarkCount();
    if (marked == 0)
        return 0;
    int32_t count = 0;
    ForEachRow([&] {
        if (RowMarked())
            ++count;
        return count < marked;
    });
    return count;
}

void TvhQuery::MarkWalk(const QString& AOpis, TMarkOp op)
{
    TControlsDisabledScope disabled(*this);
    const TBookmark position = GetBookmark();
    vhLast(QString());
    TZarzadcaPostep* postep = RecordCount() > MarkProgressThreshold ? PodajZarzadcePostepu() : nullptr;
    if (postep)
        postep->DodajOknoPostepu(AOpis, RecordCount(), false, true, {});
    try {
        First();
        while (!Eof()) {
            ApplyMark(op);
            if (postep)
                postep->StepIt(QString());
            Next();
        }
    } catch (...) {
        if (postep)
            postep->EndStepIt();
        throw;
    }
    if (postep)
        postep->EndStepIt();
    if (BookmarkValid(position))
        GotoBookmark(position);
}

void TvhQuery::MarkAllRows()
{
    if (!MarkEnabled())
        return;
    MarkWalk(QStringLiteral("Zaznaczanie ..."), TMarkOp::Mark);
    DoMarkChanged(biblStr::mtMarkAllRows);
}

void TvhQuery::UnMarkAllRows(bool OnlyExisting)
{
    if (!MarkEnabled())
        return;
    if (OnlyExisting) {
        MarkWalk(QStringLiteral("Odznaczanie ..."), TMarkOp::UnMark);
    } else if (FMarkedRowsStr) {
        FMarkedRowsStr->OdznaczAll();
    } else if (FMarkedRows64) {
        FMarkedRows64->OdznaczAll();
    } else {
        FMarkedRows->OdznaczAll();
    }
    DoMarkChanged(biblStr::mtUnMarkAllRows);
}

void TvhQuery::ReverseMarkAllRows()
{
    if (!MarkEnabled())
        return;
    MarkWalk(QStringLiteral("Odwracanie zaznaczenia ..."), TMarkOp::Reverse);
    DoMarkChanged(biblStr::mtReverseMarkAllRows);
}

void TvhQuery::DoMarkChanged(biblStr::TOnMarkChangeType MarkType)
{
    if (FOnMarkCahnged)
        FOnMarkCahnged(this);
    // A listener may change the list while it is told.
    QList<IMarkListener*> listeners;
    for (const auto& entry : FOnMarkChangedEventList)
        listeners << entry->Listener();
    for (IMarkListener* listener : listeners)
        listener->MarkChanged(this, MarkType);
}

void TvhQuery::AddOnMarkChangedToEventList(IMarkListener* Sender)
{
    FOnMarkChangedEventList.push_back(std::make_unique<TMarkListenerOb>(Sender));
}

void TvhQuery::RemoveOnMarkChangeFromEventList(IMarkListener* Sender)
{
    if (!Sender)
        return;
    std::erase_if(FOnMarkChangedEventList, [Sender](const auto& entry) { return entry->Listener() == Sender; });
}

void TvhQuery::SetMarkedFromQuery(const TvhQuery& aQuery)
{
    FMarkedRows = aQuery.FMarkedRows;
    FMarkedRows64 = aQuery.FMarkedRows64;
    fOutsideMark = true;
    FIdColumnName = aQuery.FIdColumnName;
    BindMarkFields();
}

QString TvhQuery::GetMarkedRows() const
{
    if (!MarkEnabled())
        return QStringLiteral("(0)");
    if (FMarkedRowsStr)
        return u'(' + FMarkedRowsStr->GetMarkRowsAsString() + u')';
    if (FMarkedRows64)
        return u'(' + FMarkedRows64->GetMarkRowsAsString() + u')';
    return u'(' + FMarkedRows->GetMarkRowsAsString() + u')';
}

QString TvhQuery::GetMarkedRows(const QString& aIdColumn) const
{
    if (FMarkedRows)
        return u'(' + FMarkedRows->GetMarkRowsAsString(aIdColumn) + u')';
    return GetMarkedRows();
}

QString TvhQuery::GetMarkedRows(int32_t aCol) const
{
    if (FMarkedRowsStr)
        return u'(' + FMarkedRowsStr->GetMarkRowsAsString(aCol) + u')';
    return GetMarkedRows();
}

QString TvhQuery::GetMarkedRows(int32_t aIndex, int32_t aCol) const
{
    if (FMarkedRowsStr)
        return u'(' + FMarkedRowsStr->GetMarkRowsAsString(aIndex, aCol) + u')';
    return GetMarkedRows();
}

QString TvhQuery::GetMarkedRowsasString(biblStr::TSelectFromListType ASelectFromListType, const QString& AFieldName)
{
    TField* field = FindField(AFieldName);
    if (!field)
        return QString();
    if (ASelectFromListType == biblStr::sftOneSelected) {
        TControlsDisabledScope disabled(*this);
        return field->AsString();
    }
    if (ASelectFromListType != biblStr::sftMarked && ASelectFromListType != biblStr::sftAll)
        return QString();
    QStringList texts;
    ForEachRow([&] {
        if (ASelectFromListType == biblStr::sftAll || RowMarked()) {
            const QString text = field->AsString();
            if (!texts.contains(text))
                texts << text;
        }
        return true;
    });
    return texts.join(u',');
}

QList<int32_t> TvhQuery::GetMarkedRowsAsList(biblStr::TSelectFromListType ASelectFromListType,
                                             const QString& AFieldName)
{
    TField* field = FindField(AFieldName);
    QList<int32_t> values;
    if (!field)
        return values;
    if (ASelectFromListType == biblStr::sftOneSelected) {
        values << field->AsInteger();
    } else if (ASelectFromListType == biblStr::sftMarked || ASelectFromListType == biblStr::sftAll) {
        ForEachRow([&] {
            if (ASelectFromListType == biblStr::sftAll || RowMarked())
                values << field->AsInteger();
            return true;
        });
    }
    return values;
}

int32_t TvhQuery::RowIdForList() const
{
    // A one-column query without id columns (a list of ids) is its own id.
    if (FIdColumns.isEmpty() && FieldCount() == 1)
        return Fields()[0]->AsInteger();
    return int32_t(VarToInt64(IdValue()));
}

QList<int32_t> TvhQuery::ChosenIds(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj)
{
    QList<int32_t> ids;
    switch (ASelectFromListType) {
    case biblStr::sftOneSelected:
    case biblStr::sftUserDef:
        ids << RowIdForList();
        break;
    case biblStr::sftMarked:
    case biblStr::sftAll:
        ForEachRow([&] {
            if (ASelectFromListType == biblStr::sftAll || RowMarked())
                ids << RowIdForList();
            return true;
        });
        break;
    default:
        break;
    }
    if (ASortuj)
        std::sort(ids.begin(), ids.end());
    return ids;
}

std::unique_ptr<TvhListaID> TvhQuery::PobierzListeID(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj)
{
    auto list = std::make_unique<TvhListaID>();
    for (int32_t id : ChosenIds(ASelectFromListType, ASortuj))
        list->Add(id);
    return list;
}

std::unique_ptr<Global::TIntegerList> TvhQuery::PobierzListeIDInt(biblStr::TSelectFromListType ASelectFromListType,
                                                                  bool ASortuj)
{
    auto list = std::make_unique<Global::TIntegerList>();
    for (int32_t id : ChosenIds(ASelectFromListType, ASortuj))
        list->Add(id);
    return list;
}

QList<int32_t> TvhQuery::PobierzListeIDGeneric(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj)
{
    return ChosenIds(ASelectFromListType, ASortuj);
}

QString TvhQuery::PobierzListeIDStr(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj,
                                    const QString& ASeparator)
{
    QStringList items;
    for (int32_t id : ChosenIds(ASelectFromListType, ASortuj))
        items << QString::number(id);
    return items.join(ASeparator);
}

// Fields from table definitions.

TField* TvhQuery::AddField(TdefPola& fd, const QString& SqlAlias) { return FvhDataSetTool->AddField(fd, SqlAlias); }

TField* TvhQuery::AddField(int32_t TableDefId, const QString& FieldName, const QString& SqlAlias)
{
    return FvhDataSetTool->AddField(TableDefId, FieldName, SqlAlias);
}

void TvhQuery::AddFields(int32_t TableDefId, const QString& FieldNames, const QString& SqlAlias)
{
    FvhDataSetTool->AddFields(TableDefId, FieldNames, SqlAlias);
}

void TvhQuery::FieldClassError(const TField* field)
{
    throw Exception(QStringLiteral("Pole %1 (typ %2) nie jest polem klasy, której oczekuje tabela")
                        .arg(field->FieldName(), FieldTypeName(field->DataType())));
}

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

// Copying a row of the primary table.

bool TvhQuery::KopiujPolaObiektuTabeli(const QString& AQueryClassName, int32_t AId_Source, const QString& APominPola,
                                       TvhTransaction* ATransBrowse)
{
    std::unique_ptr<TvhQuery> source(vhQuery::CreateQueryOfClass(AQueryClassName, nullptr));
    if (ATransBrowse) {
        source->SetTransaction(ATransBrowse);
        source->SetDatabase(ATransBrowse->DefaultDatabase());
    }
    const QStringList skipped = APominPola.toUpper().split(u';', Qt::SkipEmptyParts);
    // The id is bound, not written into the statement.
    source->SqlSet(FSql.Select, FPrimaryTableName, FIdColumns + QStringLiteral("=:ID_SOURCE"));
    source->ParamByName(QStringLiteral("ID_SOURCE")).SetAsInteger(AId_Source);
    const bool opened = source->vhOpen(QString());
    // A source row that is not there copies nothing: the caller learns it instead of a success.
    if (opened && source->TDataSet::IsEmpty())
        throw Exception(
            QStringLiteral("Nie ma wiersza o identyfikatorze %1 w tabeli %2").arg(AId_Source).arg(FPrimaryTableName));
    if (opened) {
        for (int i = 0; i < FieldCount() && i < source->FieldCount(); ++i) {
            TField& target = *Fields()[i];
            const TField& from = *source->Fields()[i];
            if (target.FieldName() == FIdColumns || target.FieldKind() != fkData || target.ReadOnly()
                || skipped.contains(target.FieldName()))
                continue;
            if (from.IsNull()) {
                target.Clear();
                continue;
            }
            switch (target.DataType()) {
            case ftString: case ftFixedChar: case ftWideString: case ftMemo: case ftWideMemo:
                target.SetAsString(from.AsString());
                break;
            case ftSmallint: case ftInteger:
                target.SetAsInteger(from.AsInteger());
                break;
            case ftFloat: case ftCurrency:
                target.SetAsFloat(from.AsFloat());
                break;
            case ftBCD:
                target.SetAsCurrency(from.AsCurrency());
                break;
            case ftDateTime: case ftTimeStamp:
                target.SetAsDateTime(from.AsDateTime());
                break;
            case ftLargeint:
                target.SetAsLargeInt(from.AsLargeInt());
                break;
            default:
                break;
            }
        }
    }
    source->vhClose(QString());
    return FieldCount() > 0;
}

// Operation statistics.

namespace vhQuery {

QString StatsFolder;
TDateTime SessionStart = TDateTime::Now();

void SaveOperationStatsLog(const QString& station, const QString& user)
{
    if (!OperationStats)
        return;
    SortByAllIlosc(*OperationStats);
    TStringList lines;
    for (int i = 0; i < OperationStats->Count(); ++i) {
        const auto* counter = static_cast<const TDataIlosc*>(OperationStats->Objects(i));
        lines.Add(counter->GetAllText() + u'\t' + OperationStats->Strings(i));
    }
    const QString stamp = QStringLiteral("yyyy-mm-dd hh:nn:ss");
    lines.Insert(0, station + u'\t' + user + u'\t' + FormatDateTime(stamp, SessionStart) + u'\t'
                        + FormatDateTime(stamp, TDateTime::Now()));
    lines.Insert(0, QStringLiteral("Wersja: ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")));
    const QDir folder(QDir(StatsFolder).filePath(FormatDateTime(QStringLiteral("yyyy_mm_dd"), SessionStart)));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        throw EInOutError(QStringLiteral("Nie można utworzyć folderu statystyk %1").arg(folder.path()));
    lines.SaveToFile(folder.filePath(station + FormatDateTime(QStringLiteral("_hh_nn"), SessionStart)
                                     + QStringLiteral("_raport.log")));
}

namespace {
std::map<QString, TQueryFactory>& QueryClasses()
{
    static std::map<QString, TQueryFactory> classes{
        {QStringLiteral("TVHQUERY"), [](QObject* AOwner) { return new TvhQuery(AOwner); }}};
    return classes;
}
} // namespace

void RegisterQueryClass(const QString& className, TQueryFactory factory)
{
    QueryClasses()[className.toUpper()] = std::move(factory);
}

TvhQuery* CreateQueryOfClass(const QString& className, QObject* AOwner)
{
    const auto found = QueryClasses().find(className.toUpper());
    if (found == QueryClasses().end())
        throw Exception(QStringLiteral("Nie ma klasy zapytania %1").arg(className));
    return found->second(AOwner);
}

} // namespace vhQuery
