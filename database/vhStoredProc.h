#pragma once

#include "database/FibToFDExtender.h"
#include "platform/data/Params.h"
#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbStatement.h"

#include <QString>
#include <exception>
#include <memory>
#include <optional>

// Calls a stored procedure of the database. The caller sets the database, the transaction and the
// procedure name; the call statement ("EXECUTE PROCEDURE NAME (:PARAM, ...)") is built from the
// procedure's input parameters. The vh operations take an option string and hand every failure to
// HandleDbException.
class TvhStoredProc : public TFbStatement {
    Q_OBJECT

public:
    explicit TvhStoredProc(QObject* AOwner = nullptr);

    const QString& StoredProcName() const { return FStoredProcName; }
    // Clears the statement text; with a connected database and an active transaction it builds the call
    // statement at once, else the next prepare builds it.
    void SetStoredProcName(const QString& AName);

    // Builds the call statement when the text is empty, prepares it and runs it, with the values
    // written to vhParams bound over those written to Params directly.
    void ExecProc();
    // Builds the call statement when the text is empty, prepares it and gives every parameter of
    // vhParams the type the server describes.
    void PrepareProc();

    // The input parameters as a list, for the typed writes of the ERP's code: named when the call
    // statement is built, without types until the procedure is prepared.
    TParams& vhParams();
    // A typed write to a parameter of unknown type prepares the procedure first (see TFIBToFDParam);
    // remembered values are kept under the procedure. Raises EDatabaseError for an unknown name.
    TFIBToFDParam vhParamByName(const QString& name);

    // Call inside the catch block that caught ExceptObject.
    void HandleException(const std::exception* ExceptObject, const QString& param);

    bool vhExecProc(const QString& param);
    bool vhPrepare(const QString& param);
    // Frees the prepared statement on the server; true whenever it returns.
    bool vhUnPrepare(const QString& param);
    // Frees the prepared statement and then the procedure object.
    static void UnPrepareFree(std::unique_ptr<TvhStoredProc> AProc);
    // A procedure call caches nothing: both return false.
    bool vhApplyUpdates(const QString& param);
    bool vhCancelUpdates(const QString& param);

private:
    // The call statement is built from the catalogue, read in the procedure's transaction.
    bool CanBuildCall() const;
    void BuildCallText();
    void TypeParams();
    void BindParams();

    QString FStoredProcName;
    TParams FvhParams;
    std::exception_ptr FLastError;
    std::optional<EFbError> FLastIbError;
    QString FLastErrorStr;
};
