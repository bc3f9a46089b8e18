#pragma once

#include "report-server/procedures/uProcDefBibl.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TvhQuery;
class TvhSQL;
class TvhTransaction;

// Names of defined procedures and their result tables, which the program builds into statements.
namespace ProcDef {

// "SP$_" followed by letters, digits and "_" (ASCII, as unquoted identifiers are).
bool IsProcedureName(const QString& name);
// "ST$_" followed by letters, digits and "_".
bool IsTableName(const QString& name);
// Raise an Exception naming the value when it is not such a name.
void CheckProcedureName(const QString& name);
void CheckTableName(const QString& name);

} // namespace ProcDef

// A stored procedure written by users: its definition lives in PROCDEF and PROCDEFPARAM, and the program
// creates the procedure (and, for some kinds, its result table "ST$_...") in the database from it.
class TProcDef {
public:
    // An empty object; ATrans is the transaction of the reading query (the default company transaction
    // when null).
    explicit TProcDef(TvhTransaction* ATrans = nullptr);
    // The procedure of that id, loaded, prepared and created in the database when it is missing there.
    static std::unique_ptr<TProcDef> MCreateExistsProc(int32_t AId_ProcDef);
    virtual ~TProcDef();
    TProcDef(const TProcDef&) = delete;
    TProcDef& operator=(const TProcDef&) = delete;

    // Reads the PROCDEF row; no row changes nothing.
    void LoadMainData(int32_t AId_ProcDef, bool ALoadProcSource);
    void LoadMainDataAndPrepare(int32_t AId_ProcDef);
    // Reloads the parameters and rebuilds the creation statement.
    void PrepareProcSource();
    // Creates the procedure (and the result table) unless it exists and AForced is false.
    bool CreateProc(bool AForced);
    // Drops the result table and the procedure when they exist.
    bool DropProc();
    // Runs the procedure with the input values in its own transaction, rolled back at the end: such a
    // run keeps no changes. AParamsValue gets the output values joined by ";".
    bool ExecuteProc(QString& AParamsValue);
    // The same on the caller's transaction, which the caller commits.
    bool ExecuteProcEx(TvhTransaction* aTrans, QString& AParamsValue);
    // Asks for the input values that want asking, in the input-parameter window of an interactive
    // program, and stores them when confirmed; true when the procedure may go on.
    bool GetInputParamsWindow(bool aTestowanie);
    // The input values as SQL literals, each followed by the separator, the last character removed. An
    // empty value ends with the silent abort (after a message when aKom).
    QString GetInputParams(const QString& aZnakRozdzielajacy, bool aKom) const;
    // "name&value" of every optional input parameter that asks for its value, each followed by the
    // separator, the last character removed.
    QString GetValueAndNameInputNotRequiredParams(const QString& aZnakRozdzielajacy) const;
    // Registers the result row's table definition (alias "ST": with the flag the run id and row id
    // columns, then the output parameters) and adds its fields to the query under that alias.
    void SetFieldsToQuery(TvhQuery& aQuery, bool aWithStandardZestTableFields);
    // Whether the parameters the kind needs are there.
    virtual bool RequiredParamsOk();

    int32_t Id_ProcDef() const { return FId_ProcDef; }
    TKindProcDef KindProcDef() const { return FKindProcDef; }
    const QString& NameDB() const { return FNameDB; }
    const QStringList& UserProcSource() const { return FUserProcSource; }
    const QStringList& CompleteProcSource() const { return FCompleteProcSource; }
    TTypeProcDef TypeProcDef() const;
    TListParamsProcDef& InputListParams() const { return *FInputListParams; }
    TListParamsProcDef& OutputListParams() const { return *FOutputListParams; }
    TListParamsProcDef& VariableListParams() const { return *FVariableListParams; }
    // "ST$_" and the procedure's name without its first four characters.
    QString ProcTableName() const;
    // "ID_" and the procedure id: the run id column.
    QString ProcTableIdZestColumn() const;
    // "ID_" and the result table's name: the row id column.
    QString ProcTableIdRowColumn() const;
    // The kinds whose rows are stored in a result table.
    bool HasResultTable() const;

private:
    bool KindMayChangeAnyTable() const;
    // The body check before creation: output parameters, and changes only of the result table or PARAMETR.
    bool CheckBody() const;
    bool ProcedureExists();
    bool TableExists();
    // Runs one structure statement in the own transaction and commits it; an error is shown under the
    // heading and raised again.
    void ExecuteStructure(const QString& aText, const QString& aHeading);

    std::unique_ptr<TvhTransaction> FTransEdit;
    std::unique_ptr<TvhQuery> FQr;
    std::unique_ptr<TvhSQL> FvhSQL;
    int32_t FId_ProcDef = 0;
    TKindProcDef FKindProcDef = kpdZestProc;
    QString FNameDB;
    QStringList FUserProcSource;
    QStringList FCompleteProcSource;
    std::unique_ptr<TListParamsProcDef> FInputListParams;
    std::unique_ptr<TListParamsProcDef> FOutputListParams;
    std::unique_ptr<TListParamsProcDef> FVariableListParams;
    int32_t FPluginsType = 0;
    QString FPluginsProcNameB;
    QString FPluginsProcNameA;
};
