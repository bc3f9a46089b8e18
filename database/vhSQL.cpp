/*
 * Prepares, runs and closes a statement so that a call answers true or false. Guarded runs the
 * operation and, on a failure, passes the text, the option string and any parameters to
 * HandleDbException, which is also given the last-error fields.
 */
#include "database/vhSQL.h"

#include "database/vhDbError.h"
#include "database/vhSqlMonitor.h"
#include "platform/firebird/FbDatabase.h"

TvhSQL::TvhSQL(QObject* AOwner) : TFbStatement(AOwner) {}

TFbSQLDA* TvhSQL::ParamsForDetails() noexcept
{
    if (!Prepared())
        return nullptr;
    try {
        return &Params();
    } catch (const std::exception&) {
        // The parameters only add to the error's details; a text that no longer prepares has none.
        return nullptr;
    }
}

template <typename Operation>
bool TvhSQL::Guarded(const QString& param, Operation operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception& e) {
        // The handler runs while the exception is still current, and one it raises itself passes
        // on to the caller.
        HandleDbException(Database(), QString::fromLatin1(metaObject()->className()), &e, SQLText(), param,
                          FLastError, FLastIbError, FLastErrorS, ParamsForDetails());
        return false;
    }
}

bool TvhSQL::vhExecQuery(const QString& param)
{
    return Guarded(param, [this] {
        if (!Database() && Transaction())
            SetDatabase(Transaction()->DefaultDatabase());
        // Told before the execution, so that a statement that fails is also seen.
        vhSqlMonitor::Statement(vhSqlMonitor::rExecute, QString::fromLatin1(metaObject()->className()), SQLText());
        ExecQuery();
    });
}

bool TvhSQL::vhExecSQL(const QString& param) { return vhExecQuery(param); }

bool TvhSQL::vhPrepare(const QString& param)
{
    return Guarded(param, [this] {
        vhSqlMonitor::Statement(vhSqlMonitor::rPrepare, QString::fromLatin1(metaObject()->className()), SQLText());
        Prepare();
    });
}

bool TvhSQL::vhClose(const QString& param)
{
    return Guarded(param, [this] { Close(); });
}
