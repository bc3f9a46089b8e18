#pragma once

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

    // Builds the call statement when the text is empty, prepares it and runs it.
    void ExecProc();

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
    void BuildCallText();

    QString FStoredProcName;
    std::exception_ptr FLastError;
    std::optional<EFbError> FLastIbError;
    QString FLastErrorStr;
};
