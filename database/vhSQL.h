#pragma once

#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbStatement.h"

#include <QString>
#include <exception>
#include <optional>

// The statement of the system for work that returns no data set, or one row read from the statement
// itself. Its operations take an option string, let no exception escape by themselves and hand every
// failure to HandleDbException; they return false when the handler lets the failure return.
class TvhSQL : public TFbStatement {
    Q_OBJECT

public:
    explicit TvhSQL(QObject* AOwner = nullptr);

    // Runs the statement; without a database it takes its transaction's default database.
    bool vhExecQuery(const QString& param);
    bool vhExecSQL(const QString& param);
    bool vhPrepare(const QString& param);
    bool vhClose(const QString& param);

    // The handler's text of the last failure; kept until the next one.
    const QString& LastErrorStr() const { return FLastErrorS; }
    const std::exception_ptr& LastError() const { return FLastError; }
    const std::optional<EFbError>& LastIbError() const { return FLastIbError; }

private:
    TFbSQLDA* ParamsForDetails() noexcept;
    template <typename Operation>
    bool Guarded(const QString& param, Operation operation);

    std::exception_ptr FLastError;
    std::optional<EFbError> FLastIbError;
    QString FLastErrorS;
};
