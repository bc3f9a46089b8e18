/*
 * Turns a procedure name into a runnable call: the input parameters are read from the server's
 * catalogue, written into the statement's text and mirrored in FvhParams, where callers leave
 * their values. A run has a fixed order: build the text if it is empty, prepare, copy the server's
 * types into FvhParams, then copy the bound values into the statement. An empty SQLText is the
 * shared sign that the call still has to be built. ExecProc and PrepareProc let exceptions
 * through; vhExecProc, vhPrepare and vhUnPrepare pass them to HandleException.
 */
#include "database/vhStoredProc.h"

#include "database/uFIBControler.h"
#include "database/vhDbError.h"
#include "database/vhSqlMonitor.h"
#include "platform/firebird/FbDatabase.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return plain.match(name).hasMatch();
}

// The name as the server stores it: plain identifiers in upper case, others as written.
QString StoredName(const QString& name) { return IsPlainIdentifier(name) ? name.toUpper() : name; }

// The name as it is written into a statement; quoting keeps any other name from changing the statement.
QString QuotedName(const QString& storedName)
{
    // A quote inside the name is doubled, as SQL requires: A"B is written as "A""B".
    return u'"' + QString(storedName).replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
}

} // namespace

TvhStoredProc::TvhStoredProc(QObject* AOwner) : TFbStatement(AOwner) {}

// Values already written to vhParams are dropped, even when the same name is set again.
void TvhStoredProc::SetStoredProcName(const QString& AName)
{
    FStoredProcName = AName;
    FvhParams.Clear();
    SetSQL(QString());
    if (CanBuildCall())
        BuildCallText();
}

bool TvhStoredProc::CanBuildCall() const
{
    return !FStoredProcName.isEmpty() && Database() && Database()->Connected() && Transaction()
           && Transaction()->InTransaction();
}

// Reads the catalogue with a statement of its own, because this object's text is what is being
// built. For my_proc with inputs A and B the result is EXECUTE PROCEDURE "MY_PROC" (:"A", :"B"). A
// name the catalogue does not hold gives no rows, so a call without arguments is built and the
// error shows at the prepare.
void TvhStoredProc::BuildCallText()
{
    const QString name = StoredName(FStoredProcName.trimmed());
    TFbStatement parameters;
    parameters.SetDatabase(Database());
    parameters.SetTransaction(Transaction());
    // Type 0 selects the input parameters. The call passes its arguments by position, so the order
    // by number has to stay.
    parameters.SetSQL(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                     "WHERE RDB$PROCEDURE_NAME = :NAME AND RDB$PACKAGE_NAME IS NULL "
                                     "AND RDB$PARAMETER_TYPE = 0 ORDER BY RDB$PARAMETER_NUMBER"));
    parameters.ParamByName(QStringLiteral("NAME")).SetAsString(name);
    QStringList names;
    FvhParams.Clear();
    for (parameters.ExecQuery(); !parameters.Eof(); parameters.Next()) {
        const QString parameter = parameters.Field(0).AsString();
        names << u':' + QuotedName(parameter);
        FvhParams.CreateParam(ftUnknown, parameter);
    }
    parameters.Close();
    QString text = QStringLiteral("EXECUTE PROCEDURE ") + QuotedName(name);
    if (!names.isEmpty())
        text += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + u')';
    SetSQL(text);
}

void TvhStoredProc::ExecProc()
{
    if (SQLText().isEmpty())
        BuildCallText();
    // Reported before the prepare, so a statement the server rejects reaches the monitor too.
    vhSqlMonitor::Statement(vhSqlMonitor::rExecute, FStoredProcName, SQLText());
    PrepareProc();
    BindParams();
    ExecQuery();
}

void TvhStoredProc::PrepareProc()
{
    if (SQLText().isEmpty())
        BuildCallText();
    Prepare();
    TypeParams();
}

void TvhStoredProc::TypeParams()
{
    TFbSQLDA& vars = Params();
    for (int i = 0; i < vars.Count(); ++i) {
        const TFbSQLVar& var = vars[i];
        TParam* param = FvhParams.FindParam(var.Name());
        // The text may hold a parameter the list does not know; it is added so that it gets a type
        // as well.
        if (!param)
            param = &FvhParams.CreateParam(ftUnknown, var.Name());
        param->SetDataType(FibToFDExtender::ServerParamType(var));
        // The lowest bit of an SQL type marks a nullable parameter: 496 becomes 497 when null is
        // allowed.
        param->SetSqlType(int(var.SQLType() | (var.IsNullable() ? 1u : 0u)));
        param->SetSize(int(var.SQLLen()));
    }
}

void TvhStoredProc::BindParams()
{
    // A parameter turned into a list for the statement's text (AsStringIdList) is no parameter of the call.
    for (const auto& param : FvhParams) {
        // An unbound parameter is passed over, which leaves a value written straight to Params in
        // place.
        if (param->Bound() && param->ParamType() == ptInput)
            ParamByName(param->Name()).SetValue(param->Value());
    }
}

TParams& TvhStoredProc::vhParams()
{
    if (SQLText().isEmpty() && CanBuildCall())
        BuildCallText();
    return FvhParams;
}

TFIBToFDParam TvhStoredProc::vhParamByName(const QString& name) { return TFIBToFDParam(vhParams().ParamByName(name), this); }

void TvhStoredProc::HandleException(const std::exception* ExceptObject, const QString& param)
{
    TFbSQLDA* params = nullptr;
    if (Prepared()) {
        try {
            params = &Params();
        } catch (const std::exception&) {
            // The parameters only add to the error's details.
            params = nullptr;
        }
    }
    HandleDbException(Database(), FStoredProcName, ExceptObject, QString(), param, FLastError, FLastIbError,
                      FLastErrorStr, params);
}

bool TvhStoredProc::vhExecProc(const QString& param)
{
    // Declared outside the try block, so the operation type still holds while the catch block
    // handles the error.
    TOperationTypeScope kind(toOpen);
    try {
        ExecProc();
        return true;
    } catch (const std::exception& e) {
        HandleException(&e, param);
        return false;
    }
}

bool TvhStoredProc::vhPrepare(const QString& param)
{
    try {
        if (SQLText().isEmpty()) {
            // The copy is needed: the first call empties FStoredProcName, and the second must get
            // the old name back.
            const QString name = FStoredProcName;
            SetStoredProcName(QString());
            SetStoredProcName(name);
        }
        vhSqlMonitor::Statement(vhSqlMonitor::rPrepare, FStoredProcName, SQLText());
        PrepareProc();
        return true;
    } catch (const std::exception& e) {
        HandleException(&e, param);
        return false;
    }
}

bool TvhStoredProc::vhUnPrepare(const QString&)
{
    try {
        if (Prepared())
            FreeHandle();
    } catch (const std::exception& e) {
        HandleException(&e, QString());
    }
    return true;
}

// Takes the procedure over and destroys it on return, also when the error handler throws. AProc
// must not be null.
void TvhStoredProc::UnPrepareFree(std::unique_ptr<TvhStoredProc> AProc)
{
    try {
        if (AProc->Prepared())
            AProc->FreeHandle();
    } catch (const std::exception& e) {
        AProc->HandleException(&e, QString());
    }
}

bool TvhStoredProc::vhApplyUpdates(const QString&) { return false; }

bool TvhStoredProc::vhCancelUpdates(const QString&) { return false; }
