/*
 * Fills the result tables of defined procedures so that a report can read them like ordinary
 * tables. StartProcDefRB installs two global handlers; through them tables are first registered by
 * name and alias, then filled under one common run id, and the matching condition is left in
 * ProcDefRBWhere. StopProcDefRB deletes those rows again and removes the handlers, so it belongs
 * after the last read. The object works on a transaction of its own, whereas WykonajProcDefRF is
 * independent of it and runs one procedure on the caller's transaction.
 */
#include "report-server/procedures/uProcDefRB.h"

#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "platform/rtl/Exception.h"
#include "report-server/procedures/uProcDef.h"

// Both handlers are empty outside a started run, and calling an empty std::function throws, so
// test them first. They are global: a second StartProcDefRB on another object takes them over.
std::function<void()> ProcDefRBTableHandler;
std::function<void(const QString& aTableName, const QString& aTableAlias)> ProcDefRBAddHandler;
QString ProcDefRBWhere;

namespace {

const QString TablePrefix = QStringLiteral("ST$_");
const QString ProcPrefix = QStringLiteral("SP$_");

// GEN_ID raises the generator by 1 and returns the new value. Firebird generators stand outside
// transactions, so a rollback does not give the number back and parallel runs get different ones.
int64_t NextGeneratorValue(TvhTransaction& transaction, const QString& generator)
{
    return transaction.GetFromQueryVar(QStringLiteral("SELECT GEN_ID(%1,1) FROM RDB$DATABASE").arg(generator)).value(0).toLongLong();
}

} // namespace

TProcDefRB::TProcDefRB()
    : Ftransaction(TvhTransaction::CreateTransaction(nullptr)), FSql(std::make_unique<TvhSQL>()),
      FQuery(std::make_unique<TvhQuery>())
{
    FSql->SetTransaction(Ftransaction.get());
    FQuery->SetTransaction(Ftransaction.get());
}

TProcDefRB::~TProcDefRB()
{
    // The query and the statement use the transaction, so they are closed and freed before it.
    FListTableName.clear();
    FQuery->Close();
    FQuery.reset();
    FSql->Close();
    FSql.reset();
    Ftransaction.reset();
}

void TProcDefRB::StartProcDefRB()
{
    FWhere.clear();
    FListTableName.clear();
    // The handlers capture this object, so StopProcDefRB must be called before it is destroyed.
    ProcDefRBTableHandler = [this] { ExecuteTableNameProc(); };
    ProcDefRBAddHandler = [this](const QString& aTableName, const QString& aTableAlias) { AddProcDefRB(aTableName, aTableAlias); };
}

void TProcDefRB::StopProcDefRB()
{
    ProcDefRBWhere.clear();
    // Removes only the rows of this run; rows that other runs put in the same table have another
    // id.
    for (const auto& table : FListTableName)
        ExecuteCommitted({QStringLiteral("DELETE FROM ") + table->TableName,
                          QStringLiteral("WHERE %1 = %2").arg(table->FieldName).arg(FId_Table)});
    ProcDefRBTableHandler = nullptr;
    ProcDefRBAddHandler = nullptr;
}

void TProcDefRB::AddProcDefRB(const QString& aTableName, const QString& aTableAlias)
{
    // The name goes into statements: only the form of a result table is taken.
    if (aTableName.size() <= 3 || !aTableName.startsWith(TablePrefix) || !ProcDef::IsTableName(aTableName))
        return;
    // PROCDEF.KOD holds the name without its prefix: "ST$_ABC" is looked up as "ABC".
    QString code = aTableName;
    code.remove(TablePrefix);
    FQuery->Close();
    FQuery->SetSQL({QStringLiteral("SELECT ID_PROCDEF, RODZAJ FROM PROCDEF WHERE KOD = :KOD")});
    FQuery->ParamByName(QStringLiteral("KOD")).SetAsString(code);
    if (!FQuery->vhOpen(QString()))
        return;
    // Tables of other kinds, or with no definition, are left out silently and get neither rows nor
    // a condition.
    if (!FQuery->IsEmpty() && FQuery->FieldByName(QStringLiteral("RODZAJ"))->AsInteger() == kpdFormularzDef) {
        auto table = std::make_unique<TTableProcDefRB>();
        table->TableName = aTableName;
        table->TableAlias = aTableAlias;
        table->ProcName = QString(aTableName).replace(TablePrefix, ProcPrefix);
        // For procedure id 12 the run id column is "ID_12", the same name that
        // TProcDef::ProcTableIdZestColumn gives.
        table->FieldName = QStringLiteral("ID_") + QString::number(FQuery->FieldByName(QStringLiteral("ID_PROCDEF"))->AsInteger());
        FListTableName.push_back(std::move(table));
    }
    FQuery->Close();
}

// Call it once after all tables are added: FWhere is cleared only in StartProcDefRB, so a second
// call would append conditions with a new run id. With no table registered, ProcDefRBWhere stays
// unchanged.
void TProcDefRB::ExecuteTableNameProc()
{
    if (FListTableName.empty())
        return;
    FId_Table = NextGeneratorValue(*Ftransaction, QStringLiteral("GEN_ZESTPROC_TABLE"));
    for (const auto& table : FListTableName) {
        // A table may be registered under two aliases. The second time its rows for this run are
        // already there, so the procedure is not run again and both aliases read the same rows.
        const QVariantList count = Ftransaction->GetFromQueryVar(
            QStringLiteral("SELECT Count(*) FROM %1 WHERE %2 = %3").arg(table->TableName, table->FieldName).arg(FId_Table));
        // The insert names no columns, so the table must keep the order run id, row id, then the
        // procedure's outputs.
        if (count.value(0).toLongLong() == 0)
            ExecuteCommitted({QStringLiteral("INSERT INTO ") + table->TableName,
                              QStringLiteral("SELECT %1, -999, S.*").arg(FId_Table),
                              QStringLiteral("FROM ") + table->ProcName + QStringLiteral(" S")});
        // Tables A and B with procedure ids 12 and 15 in run 500 give "A.ID_12 = 500 AND B.ID_15 =
        // 500".
        const QString condition = table->TableAlias + u'.' + table->FieldName + QStringLiteral(" = ") + QString::number(FId_Table);
        FWhere = FWhere.isEmpty() ? condition : FWhere + QStringLiteral(" AND ") + condition;
    }
    ProcDefRBWhere = FWhere;
}

// Each statement is committed by itself, which makes its rows visible to other transactions. After
// an error it is rolled back and the caller goes on with its next table.
void TProcDefRB::ExecuteCommitted(const QStringList& lines)
{
    if (!Ftransaction->Active())
        Ftransaction->vhBeginTrans(QString());
    FSql->Close();
    FSql->SQL() = lines;
    if (FSql->vhExecQuery(QString()))
        Ftransaction->vhCommit(QString());
    else
        Ftransaction->vhRollback(QString());
}

// Transaction must not be null, and committing it is left to the caller. ErrorText is set only for
// bad input values; a failed insert or open returns false and leaves it untouched.
bool WykonajProcDefRF(TvhQuery& Query, int32_t AId_ProcDef, const QString& ParamsValues, QString& ErrorText,
                      TvhTransaction* Transaction)
{
    const std::unique_ptr<TProcDef> procDef = TProcDef::MCreateExistsProc(AId_ProcDef);
    procDef->CreateProc(false);
    procDef->InputListParams().SetParamsValues(ParamsValues);
    QString inputList;
    // GetInputParams aborts on an empty value and raises EConvertError on one that does not
    // convert; both become the same message here.
    try {
        inputList = procDef->GetInputParams(QStringLiteral(","), false);
    } catch (const EAbort&) {
        ErrorText = QStringLiteral("Błędna lista parametrów wejściowych.");
        return false;
    } catch (const EConvertError&) {
        ErrorText = QStringLiteral("Błędna lista parametrów wejściowych.");
        return false;
    }
    // A procedure without inputs is selected by its bare name, so the parentheses are added only
    // when there are parameters.
    const bool withInput = procDef->InputListParams().Count() > 0;
    if (withInput)
        inputList = u'(' + inputList + u')';

    const QString tableName = procDef->ProcTableName();
    ProcDef::CheckTableName(tableName);
    QStringList columns{procDef->ProcTableIdZestColumn(), procDef->ProcTableIdRowColumn()};
    const int64_t idTable = NextGeneratorValue(*Transaction, QStringLiteral("GEN_ZESTPROC_TABLE"));
    const int64_t idWiersz = NextGeneratorValue(*Transaction, QStringLiteral("GEN_ZESTPROC_WIERSZ"));
    QStringList values{QString::number(idTable), QString::number(idWiersz)};
    // Columns and values grow in step, so each output parameter lands in the column of its own
    // name whatever the table's column order.
    for (int i = 0; i < procDef->OutputListParams().Count(); ++i) {
        const QString name = procDef->OutputListParams().GetParametr(i)->Name();
        columns << name;
        values << QStringLiteral("P.") + name;
    }
    const QString source = procDef->NameDB()
                           + (withInput ? u'(' + procDef->GetInputParams(QStringLiteral(","), true) + QStringLiteral(") P")
                                        : QStringLiteral(" P"));
    TvhSQL fill;
    fill.SetTransaction(Transaction);
    fill.SetSQL(QStringLiteral("INSERT INTO %1 (%2) ").arg(tableName, columns.join(QStringLiteral(", ")))
                + QStringLiteral("SELECT %1 FROM %2").arg(values.join(QStringLiteral(", ")), source));
    if (!fill.vhExecQuery(QString()))
        return false;

    Query.Close();
    Query.SetTransaction(Transaction);
    // Selects from the procedure itself with the same input literals, so the caller gets its
    // output columns without the two id columns.
    Query.SqlSet(QStringLiteral("*"), procDef->NameDB() + inputList, QString());
    return Query.vhOpen(QString());
}
