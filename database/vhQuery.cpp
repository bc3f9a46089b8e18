/*
 * Composes SQL text from named parts and keeps a query's statement, parameters and fields in step
 * with them. A part setter stores its text in FSql and runs BuildSql, which writes the whole
 * select again through BuildSqlLines and hands it to the base data set. The change notification
 * that follows uses a flag to tell such a rebuild from text set directly. Around this stand free
 * routines that share no state with a query: generator id hooks, the statistics report and a
 * registry that creates query classes by name.
 */
#include "database/vhQuery.h"

#include "database/DefFields.h"
#include "database/uFIBControler.h"
#include "database/vhDataSetTool.h"
#include "database/vhDatabase.h"
#include "database/vhGetGenerator.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>

#include <limits>
#include <map>

// The query's construction, its statement built from parts, its fields and the module's routines; its
// reading is in vhQueryFetch.cpp and its edits in vhQueryEdit.cpp, each with the class that keeps that
// side's state; the dictionary cache is TvhQueryCache and the row marks TvhQueryMarks.

namespace vhQuery {

bool RefreshOnReQuery = false;

namespace {

// Separates two cases for the hooks: an object that is no TvhDatabase (a null pointer included)
// gives null, which they turn into -1, while a TvhDatabase without a generator cache raises an
// exception.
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
    // The range is tested on the 64-bit value, before the cast could cut it: 2147483647 passes,
    // 2147483648 raises.
    if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max())
        throw Exception(QStringLiteral("The id %1 of table %2 does not fit in 32 bits").arg(id).arg(ATableName));
    return int32_t(id);
};

// The order type is repeated for each item because SQL applies a direction to one item only: "A,B"
// with "DESC" gives "ORDER BY A DESC, B DESC". Every comma splits, so an item must not contain one
// itself.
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
    // The array order is the order of the conditions in the text, and so also the order in which
    // their parameters appear.
    const QString* wheres[] = {&parts.WhereProg,      &parts.WhereProg2,         &parts.WhereProg3,
                               &parts.WhereMscWystDok, &parts.WhereJoinMaker,     &parts.WhereProgColActive,
                               &parts.WhereFilter,    &parts.WhereUser};
    bool first = true;
    for (const QString* where : wheres) {
        if (where->isEmpty())
            continue;
        if (first)
            lines << QStringLiteral("WHERE");
        // The parentheses keep an OR inside one part from reaching into the next. With WhereProg
        // "A=1 or A=2" and WhereUser "B=3" the lines are "WHERE", "(A=1 or A=2)" and " and (B=3)".
        lines << (first ? QString() : QStringLiteral(" and ")) + u'(' + *where + u')';
        first = false;
    }
    if (!parts.GroupBy.isEmpty())
        lines << QStringLiteral("GROUP BY ") + parts.GroupBy;
    // Firebird's grammar wants PLAN after GROUP BY and before ORDER BY, so these three blocks
    // can't change places.
    if (!parts.Plan.isEmpty())
        lines << QStringLiteral("PLAN ") + parts.Plan;
    if (!parts.OrderBy.isEmpty())
        lines << OrderByLine(parts.OrderBy, parts.OrderType);
    return lines;
}

QString OneLineText(const QString& text)
{
    QString result = text;
    // The pair goes first; replacing lone CRs before it would leave the LF of each pair in the
    // text.
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result.replace(u'\r', u' ');
    return result;
}

// Copies rows within one table, with some columns changed on the way. For table T, fields
// "ID;NAME" and replacements "ID:5" the result is "INSERT INTO T (ID,NAME) SELECT 5,NAME FROM T".
// An empty where selects every row of the table.
QString SqlInsertFromSelect(const QString& table, const QString& dataFields, const QString& replacements,
                            const QString& where)
{
    QStringList data = dataFields.split(u';');
    for (const QString& entry : replacements.split(u';', Qt::SkipEmptyParts)) {
        const QStringList pieces = entry.split(u':');
        for (QString& item : data) {
            // Only the piece between the first and second colon is used, so an expression can hold
            // neither ':' nor ';'. An entry naming no data field has no effect.
            if (item.compare(pieces.first(), Qt::CaseInsensitive) == 0)
                item = pieces.value(1);
        }
    }
    // The column list is taken from dataFields again, not from data, whose names may by now be
    // expressions.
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
        // A single prefix serves all columns; otherwise prefixes pair with columns by position,
        // and a missing or empty one leaves the column bare. Columns "A;B" with "T" give T.A and
        // T.B, with "T;U" they give T.A and U.B.
        const QString prefix = prefixList.size() == 1 ? prefixList.first() : prefixList.value(i);
        return prefix.isEmpty() ? columns[i] : prefix + u'.' + columns[i];
    };
    QString condition;
    // The literal form needs exactly one column, for example "(T.ID = 7)". With several columns
    // the id argument is ignored and parameters are used even when literal64 is set: "(T.A = :A)
    // and (T.B = :B)".
    if (literal64 && columns.size() == 1) {
        condition = u'(' + qualified(0) + QStringLiteral(" = ") + QString::number(id) + u')';
    } else {
        QStringList items;
        for (int i = 0; i < columns.size(); ++i)
            items << u'(' + qualified(i) + QStringLiteral(" = :") + columns[i] + u')';
        condition = items.join(QStringLiteral(" and "));
    }
    QStringList program;
    // Only these four where parts limit the re-read row; the filter, join-builder and remaining
    // parts are left out.
    for (const QString* part : {&parts.WhereUser, &parts.WhereProg, &parts.WhereProg2, &parts.WhereProg3}) {
        if (!part->isEmpty())
            program << *part;
    }
    // The last line is empty when there are no program conditions, so the result has four lines in
    // either case.
    return {QStringLiteral("SELECT ") + parts.Select, QStringLiteral("FROM ") + parts.From,
            QStringLiteral("WHERE ") + condition,
            program.isEmpty() ? QString() : QStringLiteral("AND (") + program.join(QStringLiteral(" AND ")) + u')'};
}

} // namespace vhQuery

// A new query starts on the global database and transaction with large fetch chunks, suited to
// browsing; CreateEditable later lowers the chunks and may replace both objects.
TvhQuery::TvhQuery(QObject* AOwner) : TFbDataSet(AOwner), FvhDataSetTool(std::make_unique<TvhDataSetTool>(this))
{
    SetDatabase(GlobalFirmaDatabase);
    SetTransaction(GlobalFirmaTransaction);
    SetBufferChunks(1000);
}

// Defined here because the header only forward-declares TvhDataSetTool, and the unique_ptr needs
// the complete type to delete it.
TvhQuery::~TvhQuery() = default;

TvhTransaction* TvhQuery::GlobalFirmaTransactionRef() { return GlobalFirmaTransaction; }

void TvhQuery::CreateEditable(TvhTransaction* EditTransaction, bool WithUpDate, bool WithSelectRow, bool WithRefresh)
{
    FqueryType = qtEdit;
    SetBufferChunks(10);
    // Without a transaction the query keeps the database and transaction it already has.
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
    // Set last, so an exception from one of the statement builders leaves it false, although
    // FqueryType already says qtEdit.
    fEditAble = true;
}

// The tool receives a pointer to the select's own parameters, not a copy, and null while the query
// is unprepared.
void TvhQuery::RefreshToolParams() { FvhDataSetTool->SetParams(Prepared() ? &QSelect().Params() : nullptr); }

QString TvhQuery::LastErrorStr() const { return FvhDataSetTool->GetLastErrorStr(); }

void TvhQuery::DoAfterOpen()
{
    // Bound before AfterOpen, so that its handlers (the sum bar's marked-rows sums) read the marks.
    FMarks.BindFields();
    TFbDataSet::DoAfterOpen();
    // The cache is told last, when the AfterOpen handlers have already run.
    FCache.QueryOpened();
}

void TvhQuery::DoAfterClose()
{
    // Default fields die with the cursor; the marks stay and bind again on the next open.
    FMarks.UnbindFields();
    TFbDataSet::DoAfterClose();
}

// Statement parts.

void TvhQuery::BuildSql()
{
    // Holds the flag true during SetSelectSQL, so that DoSelectSQLChanged doesn't count the
    // rebuild as text set from outside the parts.
    const auto internal = ValueForScope(fInternalSqlChange, true, false);
    SetSelectSQL(vhQuery::BuildSqlLines(FSql));
}

void TvhQuery::DoSelectSQLChanged()
{
    if (!fInternalSqlChange)
        fUsedSqlAdd = true;
}

// The reference points into FSql, so the assignment changes the query's own part. Every call
// rebuilds the full statement, which also makes the parameters anew; parameter values should
// therefore be set after the parts.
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

// Sets nine parts with a single rebuild. Arguments left out empty their parts, whereas
// SqlDistinct, WhereProg2, WhereProg3, WhereMscWystDok, WhereJoinMaker and WhereProgColActive keep
// what they held.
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

// Callers store the result, so a plan set before the database is connected stays in FSql as it was
// given.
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
    // Assigning a fresh struct also clears any part added to TvhSqlParts later, unless it is saved
    // and put back here as these two are. The statement keeps its old text until the next rebuild.
    FSql = TvhSqlParts();
    FSql.WhereJoinMaker = joinMaker;
    FSql.Distinct = distinct;
}

// Each setter rebuilds, so the statement passes through mixtures of old and new conditions and is
// complete only after the last call.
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

TFIBToFDParam TvhQuery::vhParamByName(const QString& name)
{
    TParam& param = ParamByName(name);
    // A type set earlier wins over the server's. Descriptions exist only after preparing, so
    // before that the parameter stays untyped.
    if (param.DataType() == ftUnknown && Prepared()) {
        TFbSQLDA& vars = QSelect().Params();
        for (int i = 0; i < vars.Count(); ++i) {
            // The first description with this name decides, also when the name occurs several
            // times in the statement.
            if (vars[i].Name().compare(param.Name(), Qt::CaseInsensitive) == 0) {
                param.SetDataType(FibToFDExtender::ServerParamType(vars[i]));
                break;
            }
        }
    }
    return TFIBToFDParam(param, this);
}

QString TvhQuery::TextSQL() const { return vhQuery::OneLineText(SelectSQL().join(QStringLiteral("\r\n"))); }

// Closes the query, rebuilds it with the new order and opens it again; when that open fails, the
// old order is put back and opened instead. It opens the query without asking whether it was open
// before.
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
        // Positions still match because only the ORDER BY at the end of the text changes; the
        // double bound covers a differing parameter count.
        for (int i = 0; i < Params().Count() && i < saved.size(); ++i) {
            if (saved[i].isValid())
                Params()[i].SetValue(saved[i]);
        }
    };
    // Tells the handler below whether the new order was fully in place; if vhClose throws, there
    // is nothing to restore and the exception just passes on.
    bool newOrderStored = false;
    try {
        vhClose(QString());
        rebuild(ASqlOrderBy, ASqlOrderType);
        newOrderStored = true;
        vhOpen(QString());
        // vhOpen can report failure without throwing, so the state is checked too. After this
        // fallback no exception tells the caller; SqlOrderBy shows the old order.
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
        // These fields can't be written, so they have no place in a list of data columns.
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
    // By the field's name in statements, and by its origin, which a field without a definition may carry instead.
    for (const auto& field : Fields())
        if (GetFieldSqlName(field.get()).compare(name, Qt::CaseInsensitive) == 0 ||
            (!field->Origin().isEmpty() && field->Origin().compare(name, Qt::CaseInsensitive) == 0))
            return field.get();
    // A dotted name asks for a column of one particular table, so it isn't matched by bare field
    // name, which could find another table's column.
    if (!name.contains(u'.'))
        return FindField(name);
    return nullptr;
}

TField* TvhQuery::LastField() const { return FieldCount() > 0 ? Fields()[FieldCount() - 1] : nullptr; }

TField* TvhQuery::AddField(TdefPola& fd, const QString& SqlAlias) { return FvhDataSetTool->AddField(fd, SqlAlias); }

TField* TvhQuery::AddField(int32_t TableDefId, const QString& FieldName, const QString& SqlAlias)
{
    return FvhDataSetTool->AddField(TableDefId, FieldName, SqlAlias);
}

void TvhQuery::AddFields(int32_t TableDefId, const QString& FieldNames, const QString& SqlAlias)
{
    FvhDataSetTool->AddFields(TableDefId, FieldNames, SqlAlias);
}

// Has to throw on every path: it is declared [[noreturn]], and AddFieldAs ends with this call and
// no return value.
void TvhQuery::FieldClassError(const TField* field)
{
    throw Exception(QStringLiteral("Pole %1 (typ %2) nie jest polem klasy, której oczekuje tabela")
                        .arg(field->FieldName(), FieldTypeName(field->DataType())));
}

// Operation statistics and query classes.

namespace vhQuery {

QString StatsFolder;

// Taken when the program's static objects are initialised, and used for both the report's folder
// and its file name.
TDateTime SessionStart = TDateTime::Now();

void SaveOperationStatsLog(const QString& station, const QString& user)
{
    if (!OperationStats)
        return;
    // Sorts the shared counter list itself, not a copy.
    SortByAllIlosc(*OperationStats);
    TStringList lines;
    for (int i = 0; i < OperationStats->Count(); ++i) {
        const auto* counter = static_cast<const TDataIlosc*>(OperationStats->Objects(i));
        lines.Add(counter->GetAllText() + u'\t' + OperationStats->Strings(i));
    }
    // In this format "nn" means minutes, as "mm" is the month.
    const QString stamp = QStringLiteral("yyyy-mm-dd hh:nn:ss");
    lines.Insert(0, station + u'\t' + user + u'\t' + FormatDateTime(stamp, SessionStart) + u'\t'
                        + FormatDateTime(stamp, TDateTime::Now()));
    // Inserted at the top after the station line, so the version comes first, then the station
    // line, then the counters.
    lines.Insert(0, QStringLiteral("Wersja: ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")));
    const QDir folder(QDir(StatsFolder).filePath(FormatDateTime(QStringLiteral("yyyy_mm_dd"), SessionStart)));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        throw EInOutError(QStringLiteral("Nie można utworzyć folderu statystyk %1").arg(folder.path()));
    // The name depends on the session start, so a second save in the same session writes to the
    // same file. Station "K1" started at 08:05 gives "K1_08_05_raport.log".
    lines.SaveToFile(folder.filePath(station + FormatDateTime(QStringLiteral("_hh_nn"), SessionStart)
                                     + QStringLiteral("_raport.log")));
}

namespace {

std::map<QString, TQueryFactory>& QueryClasses()
{
    // Created on the first call, so classes can register from static initialisers of other source
    // files in any order. Keys are upper case, as both functions below convert the name before
    // using it.
    static std::map<QString, TQueryFactory> classes{
        {QStringLiteral("TVHQUERY"), [](QObject* AOwner) { return new TvhQuery(AOwner); }}};
    return classes;
}

} // namespace

void RegisterQueryClass(const QString& className, TQueryFactory factory)
{
    // Registering a name again replaces its earlier factory.
    QueryClasses()[className.toUpper()] = std::move(factory);
}

TvhQuery* CreateQueryOfClass(const QString& className, QObject* AOwner)
{
    // Uses find, because operator[] would add an empty factory for an unknown name.
    const auto found = QueryClasses().find(className.toUpper());
    if (found == QueryClasses().end())
        throw Exception(QStringLiteral("Nie ma klasy zapytania %1").arg(className));
    return found->second(AOwner);
}

} // namespace vhQuery
