#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TvhQuery;
class TvhSQL;
class TvhTransaction;

// One result table a report script announced: the "ST$_" table, the procedure that fills it, the run id
// column and the alias the script's SQL uses for the table.
struct TTableProcDefRB {
    QString TableName;
    QString ProcName;
    QString FieldName;
    QString TableAlias;
};

// The result tables of defined procedures that one report run uses: the script announces them, asks
// for them to be filled once per run and selects this run's rows; the rows are deleted when the report
// stops. Owned by the report data module; its start and stop handlers are the report's.
class TProcDefRB {
public:
    // The own transaction is made on the process's default company database.
    TProcDefRB();
    ~TProcDefRB();
    TProcDefRB(const TProcDefRB&) = delete;
    TProcDefRB& operator=(const TProcDefRB&) = delete;

    // Report start: forgets the previous run and registers this object's handlers.
    void StartProcDefRB();
    // Report stop: deletes this run's rows, clears the condition and unregisters the handlers.
    void StopProcDefRB();

    // "G_AddProcDefRB": announces a result table of a report-form procedure under an alias.
    void AddProcDefRB(const QString& aTableName, const QString& aTableAlias);
    // "G_ExecuteTableNameProc": fills every announced table for a new run id and publishes the
    // condition that selects the run's rows.
    void ExecuteTableNameProc();

    int64_t Id_Table() const { return FId_Table; }
    const QString& Where() const { return FWhere; }
    const std::vector<std::unique_ptr<TTableProcDefRB>>& ListTableName() const { return FListTableName; }

private:
    // Runs one statement in the own transaction and commits it at once.
    void ExecuteCommitted(const QStringList& lines);

    std::unique_ptr<TvhTransaction> Ftransaction;
    std::unique_ptr<TvhSQL> FSql;
    std::unique_ptr<TvhQuery> FQuery;
    std::vector<std::unique_ptr<TTableProcDefRB>> FListTableName;
    int64_t FId_Table = 0;
    QString FWhere;
};

// The handlers of the running report, called by the report-script functions "G_ExecuteTableNameProc" and
// "G_AddProcDefRB"; empty while no report runs.
extern std::function<void()> ProcDefRBTableHandler;
extern std::function<void(const QString& aTableName, const QString& aTableAlias)> ProcDefRBAddHandler;
// The condition offered to report scripts as "G_WhereProcDefRB".
extern QString ProcDefRBWhere;

// Creates the defined procedure AId_ProcDef (and its result table) when it is missing, fills the result
// table with one run of it for the input values ParamsValues ("id:value;..."), and opens Query on
// Transaction over the procedure. False with ErrorText when the input values are incomplete; false
// without a text when the fill or the open failed. Other errors are raised.
bool WykonajProcDefRF(TvhQuery& Query, int32_t AId_ProcDef, const QString& ParamsValues, QString& ErrorText,
                      TvhTransaction* Transaction);
