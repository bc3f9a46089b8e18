#pragma once

#include "database/FibToFDExtender.h"
#include "database/vhBitSet.h"
#include "database/vhListaID.h"
#include "database/vhQueryCache.h"
#include "database/vhQueryEdit.h"
#include "database/vhQueryFetch.h"
#include "database/vhQueryMarks.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/rtl/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

class TdefPola;
class TvhDataSetTool;
class TvhDatabase;
class TvhTransaction;
class TvhUpdateSQL;

// The parts a query's statement is built from.
struct TvhSqlParts {
    bool Distinct = false;
    QString Select;
    QString From;
    // The eight where parts, in the order their conditions are written.
    QString WhereProg;
    QString WhereProg2;
    QString WhereProg3;
    QString WhereMscWystDok;
    QString WhereJoinMaker;
    QString WhereProgColActive;
    QString WhereFilter;
    QString WhereUser;
    QString GroupBy;
    QString Plan;
    QString OrderBy;
    QString OrderType;
};

namespace vhQuery {

// The lines of the select statement: SELECT [DISTINCT], FROM, WHERE with one "(part)" line per non-empty
// where part (later ones led by " and "), GROUP BY, PLAN, ORDER BY.
QStringList BuildSqlLines(const TvhSqlParts& parts);
// "ORDER BY " and every ","-separated item followed by " " and the order type, joined with ", ".
QString OrderByLine(const QString& orderBy, const QString& orderType);
// The statement text on one line: every CR LF and every lone CR becomes one blank.
QString OneLineText(const QString& text);
// "INSERT INTO T (D1,D2) SELECT E1,E2 FROM T [WHERE w]": each "name:expression" entry of replacements
// (";"-separated) puts the expression in place of the data field of that name (case ignored).
QString SqlInsertFromSelect(const QString& table, const QString& dataFields, const QString& replacements,
                            const QString& where);
// The refresh statement of a null-updatable query: the select, the id condition (a literal id for a
// 64-bit id, else ":COLUMN" parameters, each column with its alias prefix) and the program conditions.
QStringList NullUpdateRefreshLines(const TvhSqlParts& parts, const QString& idColumns, const QString& prefixes,
                                   bool literal64, int64_t id);

} // namespace vhQuery

enum TqueryType { qtBrowse, qtEdit };

// The data set through which the system reads and edits Firebird data, and the base of every table
// class. Its statement is built from named parts; its operations (vhOpen, vhPost ...) take an option
// string and report failure as false after handing it to the database error handler.
//
// A table class sets its parts, primary table and id columns in its constructor; CreateEditable then
// turns a constructed query into an editing one. The dictionary cache, the row marks, the re-reading and
// the edit side each keep their state in an object of their own; the query forwards to them.
class TvhQuery : public TFbDataSet {
    Q_OBJECT

public:
    explicit TvhQuery(QObject* AOwner = nullptr);
    ~TvhQuery() override;

    // A query of class T made editable on the transaction (see CreateEditable).
    template <class T = TvhQuery>
    static T* NewEditable(QObject* AOwner, TvhTransaction* EditTransaction, bool WithUpDate, bool WithSelectRow,
                          bool WithRefresh)
    {
        auto* query = new T(AOwner);
        query->CreateEditable(EditTransaction, WithUpDate, WithSelectRow, WithRefresh);
        return query;
    }
    // A query of class T that is never cached.
    template <class T = TvhQuery>
    static T* CreateIgnoreCache(QObject* AOwner)
    {
        auto* query = new T(AOwner);
        query->IgnoreCache();
        return query;
    }
    // An editable query on GlobalFirmaTransaction with modification statements and the one-row select.
    template <class T = TvhQuery>
    static T* CreateQuery(QObject* AOwner)
    {
        return NewEditable<T>(AOwner, GlobalFirmaTransactionRef(), true, true, false);
    }

    // Makes the query an editing one: fetch chunks of 10 rows, the given transaction (and its default
    // database), then in order the modification statements, the one-row select and the refresh statement.
    virtual void CreateEditable(TvhTransaction* EditTransaction, bool WithUpDate, bool WithSelectRow, bool WithRefresh);
    // Makes the query cacheable (reused while its table is unchanged), on ADatabase when given.
    void CreateCache(const QString& aEventName, TvhDatabase* ADatabase = nullptr)
    {
        FCache.MakeCacheable(aEventName, ADatabase);
    }
    void IgnoreCache() { fIgnoreCache = true; }
    void ToJestPodajZQuery() { fToJestPodajZQuery = true; }

    TqueryType QueryType() const { return FqueryType; }
    TvhDataSetTool& DataSetTool() const { return *FvhDataSetTool; }

    // Statement parts: each setter stores the part and rebuilds the statement.
    const TvhSqlParts& SqlParts() const { return FSql; }
    void SqlSet(const QString& SqlSelect, const QString& SqlFrom, const QString& SqlWhereProg,
                const QString& SqlWhereUser = QString(), const QString& SqlWhereFilter = QString(),
                const QString& SqlOrderBy = QString(), const QString& SqlOrderType = QString(),
                const QString& SqlGroupBy = QString(), const QString& SqlPlan = QString());
    bool SqlDistinct() const { return FSql.Distinct; }
    void SetSqlDistinct(bool value);
    const QString& SqlSelect() const { return FSql.Select; }
    void SetSqlSelect(const QString& value) { SetPart(FSql.Select, value); }
    const QString& SqlFrom() const { return FSql.From; }
    void SetSqlFrom(const QString& value) { SetPart(FSql.From, value); }
    const QString& SqlWhereProg() const { return FSql.WhereProg; }
    void SetSqlWhereProg(const QString& value) { SetPart(FSql.WhereProg, value); }
    const QString& SqlWhereProg2() const { return FSql.WhereProg2; }
    void SetSqlWhereProg2(const QString& value) { SetPart(FSql.WhereProg2, value); }
    const QString& SqlWhereProg3() const { return FSql.WhereProg3; }
    void SetSqlWhereProg3(const QString& value) { SetPart(FSql.WhereProg3, value); }
    const QString& SqlWhereMscWystDok() const { return FSql.WhereMscWystDok; }
    void SetSqlWhereMscWystDok(const QString& value) { SetPart(FSql.WhereMscWystDok, value); }
    const QString& SqlWhereJoinMaker() const { return FSql.WhereJoinMaker; }
    void SetSqlWhereJoinMaker(const QString& value) { SetPart(FSql.WhereJoinMaker, value); }
    const QString& SqlWhereProgColActive() const { return FSql.WhereProgColActive; }
    void SetSqlWhereProgColActive(const QString& value) { SetPart(FSql.WhereProgColActive, value); }
    const QString& SqlWhereUser() const { return FSql.WhereUser; }
    void SetSqlWhereUser(const QString& value) { SetPart(FSql.WhereUser, value); }
    const QString& SqlWhereFilter() const { return FSql.WhereFilter; }
    void SetSqlWhereFilter(const QString& value) { SetPart(FSql.WhereFilter, value); }
    const QString& SqlOrderBy() const { return FSql.OrderBy; }
    void SetSqlOrderBy(const QString& value) { SetPart(FSql.OrderBy, value); }
    const QString& SqlOrderType() const { return FSql.OrderType; }
    void SetSqlOrderType(const QString& value) { SetPart(FSql.OrderType, value); }
    const QString& SqlGroupBy() const { return FSql.GroupBy; }
    void SetSqlGroupBy(const QString& value) { SetPart(FSql.GroupBy, value); }
    const QString& SqlPlan() const { return FSql.Plan; }
    // The plan is stored with its constraint names turned into index names by the database.
    void SetSqlPlan(const QString& value) { SetPart(FSql.Plan, PreProcPlan(value)); }
    // The plan as the query's connected database rewrites it; unchanged without one.
    QString PreProcPlan(const QString& Plan) const;
    // Empties every part but the join-builder condition, without rebuilding.
    void ClearAllSqlProperty();
    // Copies the eight where parts of another query.
    void SetAllWhereSQL(const TvhQuery& aQuery);
    // Re-sorts an open query, keeping the values of its parameters of the saved kinds.
    void SetSort(const QString& ASqlOrderBy, const QString& ASqlOrderType);
    // The select text on one line.
    QString TextSQL() const;
    // The select text lines; setting them bypasses the parts.
    const QStringList& SQL() const { return SelectSQL(); }
    void SetSQL(const QStringList& lines) { SetSelectSQL(lines); }
    // A parameter with the typed writes of the ERP's code (see TFIBToFDParam). Once the query is
    // prepared, a parameter that has no type yet takes the one the server describes, so that a value
    // of another kind is converted to it; remembered values (vhOldValue) are kept under the query.
    // Raises EDatabaseError for an unknown name.
    TFIBToFDParam vhParamByName(const QString& name);
    // Markers of how the statement text was last changed.
    bool UsedSqlSet() const { return fUsedSqlSet; }
    bool UsedSqlAdd() const { return fUsedSqlAdd; }

    bool CheckSortOnOpen() const { return FCheckSortOnOpen; }
    void SetCheckSortOnOpen(bool value) { FCheckSortOnOpen = value; }
    const QString& IdColumns() const { return FIdColumns; }
    void SetIdColumns(const QString& value) { FIdColumns = value; }
    const QString& PrimaryTableName() const { return FPrimaryTableName; }
    void SetPrimaryTableName(const QString& value) { FPrimaryTableName = value; }
    const QString& ColumnShowEdWindowOpen() const { return FColumnShowEdWindowOpen; }
    void SetColumnShowEdWindowOpen(const QString& value) { FColumnShowEdWindowOpen = value; }
    const QString& ColumnToFiltr() const { return fColumnToFiltr; }
    void SetColumnToFiltr(const QString& value) { fColumnToFiltr = value; }
    const QString& MemoFieldsStr() const { return FEdit.MemoFieldsStr(); }
    void SetMemoFieldsStr(const QString& value) { FEdit.SetMemoFieldsStr(value); }
    QString DeleteStr() const;
    void SetDeleteStr(const QString& value);
    QString LastErrorStr() const;
    bool EditInsertState() const;
    TDataSetState BeforePostState() const { return FEdit.BeforePostState(); }
    void SetBeforePostState(TDataSetState value) { FEdit.SetBeforePostState(value); }
    bool NullUpdatableQuery() const { return FFetch.NullUpdatableQuery(); }
    const QString& IdColumnName() const { return FMarks.IdColumnName(); }

    // Fields.
    virtual QString GetDataFields(bool AWithMemo) const;
    QString GetDataFieldsPub(bool AWithMemo) const { return GetDataFields(AWithMemo); }
    TField* FindFieldFromSqlName(const QString& SqlName) const;
    TField* LastField() const;
    // Fields made from the registered table definitions and attached to the (closed) query: the
    // framework class of the definition's type with its display kind, formats, label and flags. An empty
    // alias takes the table definition's alias; FieldNames is "*" (every field of the definition) or a
    // ";"-list. A column the definition lacks raises Exception naming it.
    using TDataSet::AddField;
    TField* AddField(TdefPola& fd, const QString& SqlAlias);
    TField* AddField(int32_t TableDefId, const QString& FieldName, const QString& SqlAlias = QString());
    void AddFields(int32_t TableDefId, const QString& FieldNames, const QString& SqlAlias = QString());
    // AddField for a table class's typed member (T is TmyIF, TmySF ...); raises Exception when the
    // definition's type makes a field of another class.
    template <class T>
    T* AddFieldAs(int32_t TableDefId, const QString& FieldName, const QString& SqlAlias = QString())
    {
        TField* field = AddField(TableDefId, FieldName, SqlAlias);
        if (auto* typed = dynamic_cast<T*>(field))
            return typed;
        FieldClassError(field);
    }

    // Modification statements of the primary table.
    void CreateUpdateSql();
    void CreateUpdateSql(const QString& APrimaryTableName, const QString& AIdColumns, const QString& ADataColumns);
    void CreateRefreshSql();
    void CreateRefreshSql(const QString& APrimaryTableName, const QString& AIdColumns, const QString& ADataColumns);
    void SetSelectRowSql();
    // The update object, refreshed with copies of the query's texts; null when there is none.
    TvhUpdateSQL* UpdateObject() { return FEdit.UpdateObject(); }
    TvhUpdateSQL* VhUpdateObject() { return UpdateObject(); }
    void SetUpdateObject(TvhUpdateSQL* value) { FEdit.SetUpdateObject(value); }
    void ClearModifySql();
    void SetModifySql(const QStringList& insertSql, const QStringList& updateSql, const QStringList& deleteSql);

    // The vh operations (see TvhDataSetTool for the flags of param).
    virtual bool vhAppendNextRow(const QString& param);
    virtual bool vhPost(const QString& param);
    virtual bool vhClose(const QString& param);
    virtual bool vhOpen(const QString& param);
    bool vhAppend(const QString& param);
    bool vhInsert(const QString& param);
    bool vhCancel(const QString& param);
    bool vhCancelIfNeed(const QString& param);
    bool vhCancelUpdates(const QString& param);
    bool vhApplyUpdates(const QString& param);
    bool vhNext(const QString& param);
    bool vhPrior(const QString& param);
    bool vhFirst(const QString& param);
    bool vhLast(const QString& param);
    bool vhLocate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options, const QString& param);
    bool vhLocateNext(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options,
                      const QString& param);
    bool vhUnPrepare(const QString& param);
    bool vhPrepare(const QString& param);
    bool vhLockRow(const QString& param, bool pentla, const QString& komunikat);
    bool vhEdit(const QString& param);
    bool vhEditIfNeed(const QString& param);
    bool vhPostIfNeed(const QString& param);
    bool vhDelete(const QString& param);
    bool vhRefresh(const QString& param);
    // Reopens after a window's add (F3), edit (F5) or delete (F8) and positions the query.
    void ReQuery(Global::Tklawisz kl, const QVariant& IdValue, const QString& param);

    // Null-updatable mode: a result set changed only locally, whose changed rows are re-read one by one.
    void PrepareNullUpdatableQuery(const QString& IdColumnName, const QString& IdColumnsPrefix)
    {
        FFetch.PrepareNullUpdatableQuery(IdColumnName, IdColumnsPrefix);
    }
    void ReQueryNullUpdate(Global::Tklawisz kl, const QVariant& NewIdValue, const QString& param)
    {
        FFetch.ReQueryNullUpdate(kl, NewIdValue, param);
    }
    bool RowIsNullUpdatable() const { return FFetch.RowIsNullUpdatable(); }

    // The id of the current row: one value, or a list for several id columns; -1 when empty.
    QVariant IdValue() const;
    int32_t GetNextIdValue(const QString& param);
    int32_t vhRecordCount(const QString& param);
    bool IsEmpty();
    bool IsOneRecord();
    bool vhIsEmpty();
    // Closes and frees the query and clears the caller's reference.
    static void CloseFree(TvhQuery*& AQuery);
    void AssignFieldValues(const TvhQuery& QSource);
    // Copies into the current row the values of the row AId_Source of this query's primary table, read
    // through a new query of class AQueryClassName (a registered table class, or "TvhQuery"), leaving
    // out the id column, read-only and calculated fields and the names in APominPola (";"-list, upper
    // case). False when this query has no fields; raises Exception when the source row is missing.
    bool KopiujPolaObiektuTabeli(const QString& AQueryClassName, int32_t AId_Source, const QString& APominPola,
                                 TvhTransaction* ATransBrowse);
    QString GetSqlInsertFromSelect(const QString& APolaDoZmiany, const QString& AWhere) const;

    // Cache of dictionary queries.
    virtual void NotifyDataChanged() { FCache.DataChanged(); }
    int32_t GetCacheGroup() const { return FCache.CacheGroup(); }
    bool CacheAble() const { return FCache.CacheAble(); }
    void OpenCached() { FCache.OpenCached(); }
    void RegisterAbs(IQueryListener* Sender) { FCache.RegisterAbs(Sender); }
    void UnRegisterAbs(IQueryListener* Sender) { FCache.UnRegisterAbs(Sender); }
    // The field on the row with id aID; for an id the query lacks, the same field of an empty query
    // (its value is Null).
    TField* vhLookup(int64_t aID, TField* Field) { return FCache.Lookup(aID, Field); }
    TField* vhLookup(int64_t aID, const QString& aFieldName) { return vhLookup(aID, FieldByName(aFieldName)); }
    // Lists over every row (the query is left at its end); the caller owns them.
    std::unique_ptr<Global::TIntList> GetListAll() { return FCache.GetListAll(); }
    // Numeric fields count a value above 0 as True.
    std::unique_ptr<Global::TIntList> GetFiltrBoolean(TField* aField, bool aValue)
    {
        return FCache.GetFiltrBoolean(aField, aValue);
    }
    std::unique_ptr<Global::TIntList> GetFiltrInteger(TField* aField, int32_t aValue)
    {
        return FCache.GetFiltrInteger(aField, aValue);
    }
    std::unique_ptr<Global::TMapList> GetMapID_String(TField* aFieldID, TField* aFieldString)
    {
        return FCache.GetMapID_String(aFieldID, aFieldString);
    }
    // Orders a list of ids by the rows' values: the texts of the ";"-fields joined with a blank (case
    // ignored), the same compared as integers, or one field as money.
    void SortujListePoPolach(const QString& aFields, Global::TIntList& aList)
    {
        FCache.SortujListePoPolach(aFields, aList);
    }
    void SortujListePoPolachInt(const QString& aFields, Global::TIntList& aList)
    {
        FCache.SortujListePoPolachInt(aFields, aList);
    }
    void SortujListePoPoluCurr(const QString& aField, Global::TIntList& aList)
    {
        FCache.SortujListePoPoluCurr(aField, aList);
    }

    // Change tracking.
    void SledzZmiany(int32_t AIdZmian, const QList<TField*>& FieldToSledz, int32_t AIdentyfyFieldCount,
                     bool aDodZawszePoF5, const QString& AWymuszoneId_Gdzie)
    {
        FEdit.SledzZmiany(AIdZmian, FieldToSledz, AIdentyfyFieldCount, aDodZawszePoF5, AWymuszoneId_Gdzie);
    }
    bool SledzenieZmian() const { return FEdit.SledzenieZmian(); }
    void SetSledzenieZmian(bool value) { FEdit.SetSledzenieZmian(value); }
    int32_t IdZmian() const { return FEdit.IdZmian(); }
    void SetIdZmian(int32_t value) { FEdit.SetIdZmian(value); }
    const QString& CiagPrzedCiagLastZmian() const { return FEdit.CiagPrzedCiagLastZmian(); }
    void SetCiagPrzedCiagLastZmian(const QString& value) { FEdit.SetCiagPrzedCiagLastZmian(value); }
    const QString& CiagPoCiagLastZmian() const { return FEdit.CiagPoCiagLastZmian(); }
    void SetCiagPoCiagLastZmian(const QString& value) { FEdit.SetCiagPoCiagLastZmian(value); }
    const QString& WymuszoneId_Gdzie() const { return FEdit.WymuszoneId_Gdzie(); }
    bool JestZmiana() const { return FEdit.JestZmiana(); }
    void ZapamietajWartosciPrzedEdit() { FEdit.ZapamietajWartosciPrzedEdit(); }
    void ZapamietajWartosciPoEdit() { FEdit.ZapamietajWartosciPoEdit(); }
    bool CzyJestZmiana() const { return FEdit.CzyJestZmiana(); }
    virtual QString GetCiagLastZmian(Global::Tklawisz kl, bool AZczytajZmianyTeraz)
    {
        return FEdit.GetCiagLastZmian(kl, AZczytajZmianyTeraz);
    }

    // Row marks: the ids of the rows the user marked, in a set chosen by the kind of the id column
    // (an empty name takes IdColumns when that is one column; several ";" columns or a text column
    // make text keys). Without marking, the row operations do nothing and the answers are false or 0.
    void PrepareMark(const QString& aIdColumnName = QString()) { FMarks.Prepare(aIdColumnName); }
    void UnPrepareMark() { FMarks.UnPrepare(); }
    bool MarkEnabled() const { return FMarks.Enabled(); }
    void MarkRow() { FMarks.MarkRow(); }
    void UnMarkRow() { FMarks.UnMarkRow(); }
    void ReverseMarkRow() { FMarks.ReverseMarkRow(); }
    bool RowMarked() const { return FMarks.RowMarked(); }
    bool AnyRowMarked() const { return MarkCount() > 0; }
    int32_t MarkCount() const { return FMarks.Count(); }
    // How many of the marked rows the data set holds.
    int32_t MarkVisibleCount() { return FMarks.VisibleCount(); }
    // The whole-set operations fetch every row; above 100 rows they show their progress.
    void MarkAllRows() { FMarks.MarkAllRows(); }
    // OnlyExisting unmarks only the rows of the data set; else the whole set is cleared.
    void UnMarkAllRows(bool OnlyExisting) { FMarks.UnMarkAllRows(OnlyExisting); }
    void ReverseMarkAllRows() { FMarks.ReverseMarkAllRows(); }
    TvhBitSet* MarkedRows() const { return FMarks.MarkedRows(); }
    TvhBitSet64* MarkedRows64() const { return FMarks.MarkedRows64(); }
    TvhBitSetStr* MarkedRowsStr() const { return FMarks.MarkedRowsStr(); }
    // Mark notifications: OnMarkCahnged first, then every listener in the order added.
    void AddOnMarkChangedToEventList(IMarkListener* Sender) { FMarks.AddListener(Sender); }
    // Removes every entry of that listener.
    void RemoveOnMarkChangeFromEventList(IMarkListener* Sender) { FMarks.RemoveListener(Sender); }
    void ClearOnMarkChangeEventList() { FMarks.ClearListeners(); }
    const std::function<void(QObject* Sender)>& OnMarkCahnged() const { return FMarks.OnMarkCahnged(); }
    void SetOnMarkCahnged(std::function<void(QObject* Sender)> value) { FMarks.SetOnMarkCahnged(std::move(value)); }
    // Shares the integer mark sets of aQuery (which keeps them alive as long as either query uses them)
    // and marks by this query's fields of the same names.
    void SetMarkedFromQuery(const TvhQuery& aQuery) { FMarks.ShareFrom(aQuery.FMarks); }
    // "(" + the marked ids + ")", "(0)" without marking. aIdColumn splits an integer set into several
    // IN lists on that column; aCol (and aIndex) pick a part of text keys.
    QString GetMarkedRows() const { return FMarks.GetMarkedRows(); }
    QString GetMarkedRows(const QString& aIdColumn) const { return FMarks.GetMarkedRows(aIdColumn); }
    QString GetMarkedRows(int32_t aCol) const { return FMarks.GetMarkedRows(aCol); }
    QString GetMarkedRows(int32_t aIndex, int32_t aCol) const { return FMarks.GetMarkedRows(aIndex, aCol); }
    // The field's distinct texts in the chosen rows, joined with ","; empty without such a field.
    QString GetMarkedRowsasString(biblStr::TSelectFromListType ASelectFromListType, const QString& AFieldName)
    {
        return FMarks.GetMarkedRowsasString(ASelectFromListType, AFieldName);
    }
    // The field's integer values in the chosen rows, repeats kept.
    QList<int32_t> GetMarkedRowsAsList(biblStr::TSelectFromListType ASelectFromListType, const QString& AFieldName)
    {
        return FMarks.GetMarkedRowsAsList(ASelectFromListType, AFieldName);
    }
    // The ids of the chosen rows (the current one, the marked ones or all).
    std::unique_ptr<TvhListaID> PobierzListeID(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj)
    {
        return FMarks.PobierzListeID(ASelectFromListType, ASortuj);
    }
    std::unique_ptr<Global::TIntegerList> PobierzListeIDInt(biblStr::TSelectFromListType ASelectFromListType,
                                                            bool ASortuj)
    {
        return FMarks.PobierzListeIDInt(ASelectFromListType, ASortuj);
    }
    QList<int32_t> PobierzListeIDGeneric(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj)
    {
        return FMarks.PobierzListeIDGeneric(ASelectFromListType, ASortuj);
    }
    QString PobierzListeIDStr(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj,
                              const QString& ASeparator)
    {
        return FMarks.PobierzListeIDStr(ASelectFromListType, ASortuj, ASeparator);
    }

protected:
    void DoSelectSQLChanged() override;
    void DoAfterOpen() override;
    void DoAfterClose() override;
    void DoOnNewRecord() override;
    // The end of the transaction also ends the row's lock on the lock server.
    void DoTransactionEnded(TFbTransaction& transaction, TFbTransactionAction action) override;
    void SetFieldData(TField* field, const void* buffer) override;

private:
    static TvhTransaction* GlobalFirmaTransactionRef();
    [[noreturn]] static void FieldClassError(const TField* field);
    void SetPart(QString& part, const QString& value);
    void BuildSql();
    void RefreshToolParams();
    void ShowFieldDataError(const TField& field, const Exception& error);

    TqueryType FqueryType = qtBrowse;
    std::unique_ptr<TvhDataSetTool> FvhDataSetTool;
    TvhSqlParts FSql;
    QString FIdColumns;
    QString FPrimaryTableName;
    bool FCheckSortOnOpen = false;
    QString fColumnToFiltr;
    bool fEditAble = false;
    bool fIgnoreCache = false;
    bool fToJestPodajZQuery = false;
    bool fInternalSqlChange = false;
    bool fUsedSqlSet = false;
    bool fUsedSqlAdd = false;
    QString FColumnShowEdWindowOpen;
    TvhQueryCache FCache{*this};
    TvhQueryMarks FMarks{*this};
    TvhQueryFetch FFetch{*this};
    TvhQueryEdit FEdit{*this};
};

namespace vhQuery {

// Re-queries refresh instead of closing and opening while this is on (off at start).
extern bool RefreshOnReQuery;
// The folder of the operation statistics reports and the start of the session they cover.
extern QString StatsFolder;
extern TDateTime SessionStart;
// Writes the session's operation statistics, one line per counter, into
// <StatsFolder>/<yyyy_mm_dd>/<station>_<hh>_<mm>_raport.log of the session start; nothing while
// statistics are off.
void SaveOperationStatsLog(const QString& station, const QString& user);
// Query classes by name, for the routines that create a table class named by the caller (the table
// classes register themselves; "TvhQuery" is there from the start).
using TQueryFactory = std::function<TvhQuery*(QObject* AOwner)>;
void RegisterQueryClass(const QString& className, TQueryFactory factory);
// Raises Exception for a class nobody registered.
TvhQuery* CreateQueryOfClass(const QString& className, QObject* AOwner);
// The next generator id of a table of a database, through the database's generator cache, for code that
// holds the database only as an object; -1 when it is no TvhDatabase. The 32-bit one raises Exception
// for an id that does not fit. Set at start-up.
using TNextIdHook = std::function<int32_t(QObject* ADatabase, const QString& ATableName)>;
using TNextIdHook64 = std::function<int64_t(QObject* ADatabase, const QString& ATableName)>;
extern TNextIdHook NextIdHook;
extern TNextIdHook64 NextIdHook64;

} // namespace vhQuery
