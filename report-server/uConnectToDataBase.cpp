/*
 * Opens a company database, begins the browse transaction on it and then builds the UTF-8 manager
 * from the same settings values. Disconnect rolls back, drops the manager and closes the database,
 * in that order. A settings object must be set before Connect, which dereferences it at once and
 * reloads it on each call. Failures to connect come back as false with a log line, while an
 * exception from the rollback is rethrown after the closing.
 */
#include "report-server/uConnectToDataBase.h"

#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "report-server/uLogRaport.h"
#include "report-server/uOdczytajBazaSet.h"

#include <QDebug>

// FDatabase points to the database in use in both cases; FWlDatabase records that it is the
// connector's own, which decides what the destructor does.
TConnectToDataBase::TConnectToDataBase(TvhDatabase* aDataBase)
{
    if (aDataBase) {
        FDatabase = aDataBase;
    } else {
        FOwnDatabase = std::make_unique<TvhDatabase>();
        FDatabase = FOwnDatabase.get();
        FWlDatabase = true;
    }
    FTransactionBrowse = std::make_unique<TvhTransaction>();
    FTransactionBrowse->SetDefaultDatabase(FDatabase);
    FTransactionBrowse->SetAsReadOnly(true);
}

// A database passed in is not disconnected here, so its user must call Disconnect. For an own one
// the exception Disconnect may rethrow is caught, because leaving a destructor with it would end
// the program.
TConnectToDataBase::~TConnectToDataBase()
{
    if (FWlDatabase) {
        try {
            Disconnect();
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("Rozłączanie %1: %2").arg(FDatabase->DatabaseName(), QString::fromUtf8(e.what()));
        }
        FOwnDatabase.reset();
    }
    FTransactionBrowse.reset();
}

void TConnectToDataBase::AddLog(const QString& aText)
{
    if (FLogRaport && !aText.isEmpty())
        FLogRaport->Write(aText);
}

void TConnectToDataBase::PrepareConnection(const QString& aNazwaPliku)
{
    FDatabase->SetLoginPrompt(false);
    FDatabase->SetDatabaseName(BuildDatabaseConnectString(FOdczytajBazaSet->RemoteSerwer(), FOdczytajBazaSet->SerwerName(),
                                                          FOdczytajBazaSet->ProtocolName(), aNazwaPliku,
                                                          FOdczytajBazaSet->DatabaseDir()));
    FDatabase->SetDatabaseFileExt(FOdczytajBazaSet->DatabaseFileExt());
    QStringList& params = FDatabase->Params();
    // Without the clearing, a second Connect would add the user, password and character set again.
    params.clear();
    params << QStringLiteral("user_name=") + GetDbUserName() << QStringLiteral("password=") + GetDbPassword()
           << QStringLiteral("lc_ctype=WIN1250");
}

void TConnectToDataBase::CloseConnection()
{
    if (FDatabase->Connected())
        FDatabase->SetConnected(false);
}

bool TConnectToDataBase::Connect(const QString& aNazwaPliku)
{
    // Settings and shared folder are checked before the connection's state, so a missing folder
    // gives false even when the database is already open.
    FOdczytajBazaSet->Load();
    if (!Global::LocalDirectoryExists(FOdczytajBazaSet->SharedDir())) {
        AddLog(QStringLiteral("Brak katalogu SHARED: ") + FOdczytajBazaSet->SharedDir());
        return false;
    }
    if (FDatabase->Connected())
        return true;
    PrepareConnection(aNazwaPliku);
    try {
        FDatabase->SetConnected(true);
        FTransactionBrowse->vhBeginTrans(QString());
        AddLog(QStringLiteral("Połączono: ") + FDatabase->DatabaseName());
        // Resetting first destroys the old manager before the new one is constructed; the
        // assignment alone would let both exist for a moment.
        zg_UTF8ConnectionManager.reset();
        zg_UTF8ConnectionManager = std::make_unique<TvhUTF8ConnectionManager>();
        // The settings may differ from the location file: the second connection goes where this one went.
        const TDatabaseLocation location{FOdczytajBazaSet->RemoteSerwer(), FOdczytajBazaSet->SerwerName(),
                                         FOdczytajBazaSet->ProtocolName(), FOdczytajBazaSet->DatabaseDir(), aNazwaPliku};
        zg_UTF8ConnectionManager->InitConnection(location);
        return true;
    } catch (const std::exception& e) {
        AddLog(QStringLiteral("Błąd połączenia: ") + FDatabase->DatabaseName() + u' ' + LastDbErrorPolMessage + u' '
               + QString::fromUtf8(e.what()));
        // A database left open after a failed later step would make the next Connect return true
        // at once, without a transaction begun.
        CloseConnection();
        return false;
    }
}

bool TConnectToDataBase::Disconnect()
{
    AddLog(QStringLiteral("Rozłączono: ") + FDatabase->DatabaseName());
    bool result = true;
    // Held back so that the manager and the connection are still closed before the caller learns
    // of the failure.
    std::exception_ptr rollbackError;
    if (FTransactionBrowse->Active()) {
        try {
            result = FTransactionBrowse->vhRollback(QString());
        } catch (...) {
            result = false;
            rollbackError = std::current_exception();
        }
    }
    zg_UTF8ConnectionManager.reset();
    // Closed also after a failed rollback: a connection left open would make the next Connect keep
    // this database and run the next company's work against it.
    CloseConnection();
    if (rollbackError)
        std::rethrow_exception(rollbackError);
    return result;
}
