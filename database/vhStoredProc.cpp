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
    return u'"' + QString(storedName).replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
}

} // namespace

TvhStoredProc::TvhStoredProc(QObject* AOwner) : TFbStatement(AOwner) {}

void TvhStoredProc::SetStoredProcName(const QString& AName)
{
    FStoredProcName = AName;
    SetSQL(QString());
    if (!FStoredProcName.isEmpty() && Database() && Database()->Connected() && Transaction() &&
        Transaction()->InTransaction())
        BuildCallText();
}

void TvhStoredProc::BuildCallText()
{
    const QString name = StoredName(FStoredProcName.trimmed());
    TFbStatement parameters;
    parameters.SetDatabase(Database());
    parameters.SetTransaction(Transaction());
    parameters.SetSQL(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                     "WHERE RDB$PROCEDURE_NAME = :NAME AND RDB$PACKAGE_NAME IS NULL "
                                     "AND RDB$PARAMETER_TYPE = 0 ORDER BY RDB$PARAMETER_NUMBER"));
    parameters.ParamByName(QStringLiteral("NAME")).SetAsString(name);
    QStringList names;
    for (parameters.ExecQuery(); !parameters.Eof(); parameters.Next())
        names << u':' + QuotedName(parameters.Field(0).AsString());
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
    vhSqlMonitor::Statement(vhSqlMonitor::rExecute, FStoredProcName, SQLText());
    Prepare();
    ExecQuery();
}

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
            const QString name = FStoredProcName;
            SetStoredProcName(QString());
            SetStoredProcName(name);
        }
        vhSqlMonitor::Statement(vhSqlMonitor::rPrepare, FStoredProcName, SQLText());
        Prepare();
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
