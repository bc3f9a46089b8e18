/*
 * Opens database connections in two layers. A TDatabaseConnect call stores the caller's
 * TvhDatabase pointer, sets where the database lies through PrepareDatabase and then opens it,
 * turning a standard exception from the opening into false and a message text.
 * TvhUTF8ConnectionManager goes through that layer once, to prove that the company database
 * answers, then keeps the closed database object with a transaction bound to it. InitConnection
 * must therefore have succeeded before Connect can return true.
 */
#include "database/uDatabaseConnect.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <QDebug>

// Starts out null, so code using it has to allow for no manager having been assigned yet.
std::unique_ptr<TvhUTF8ConnectionManager> zg_UTF8ConnectionManager;

namespace {

const QString SystemDatabaseName = QStringLiteral("systemvh");

} // namespace

void TDatabaseConnect::PrepareDatabase(const QString& FileName, bool UseMinBuffers)
{
    FDatabase->LoadFromLbfFile();
    // Set after the load, so the name given here stands over one the load may have brought in.
    FDatabase->SetDatabaseFileName(FileName);
    // False leaves the setting as it is instead of clearing it. InitConnection relies on this: it
    // asks for small buffers itself before FirmaConnect passes false.
    if (UseMinBuffers)
        FDatabase->SetUseMinBuffers(true);
    FDatabase->PrepareParams();
}

// Takes every part of the location from ALocation and does not call LoadFromLbfFile, unlike the
// overload above.
void TDatabaseConnect::PrepareDatabase(const TDatabaseLocation& ALocation)
{
    FDatabase->SetRemoteSerwer(ALocation.RemoteSerwer);
    FDatabase->SetSerwerName(ALocation.SerwerName);
    FDatabase->SetProtocolName(ALocation.ProtocolName);
    FDatabase->SetDatabaseDir(ALocation.DatabaseDir);
    FDatabase->SetDatabaseFileName(ALocation.DatabaseFileName);
    // The file name carries its extension already: nothing may be added to it.
    FDatabase->SetDatabaseFileExt(QString());
    FDatabase->PrepareParams();
}

// A local database is opened by the embedded engine, which needs no running server: nothing is asked about
// one. A server the settings name that does not answer is said to be not running, which no program can mend.
bool TDatabaseConnect::OpenConnection(bool AWithMesage)
{
    // Both results are cleared first, so a success after a failure leaves no old text or flag
    // behind.
    FLastErrorStr.clear();
    FBrakSerwera = false;
    const Global::TKlepsydraScope klepsydra;
    try {
        FDatabase->SetConnected(true);
        return true;
    } catch (const std::exception& e) {
        FLastErrorStr = QString::fromUtf8(e.what());
        // Asked only after the open has failed, so a successful connection skips the check. If the
        // server is found not running, that text replaces the exception's.
        FBrakSerwera =
            SerwerNieUruchomiony(FDatabase->RemoteSerwer(), FDatabase->ProtocolName(), FDatabase->SerwerName());
        if (FBrakSerwera)
            FLastErrorStr = TekstSerweraNieUruchomionego(FDatabase->SerwerName());
        if (AWithMesage)
            BladOk(QStringLiteral("Błąd podczas łączenia z bazą danych.\r") + FLastErrorStr, 100);
        return false;
    }
}

bool TDatabaseConnect::FirmaConnect(TvhDatabase* ADatabase, bool AWithMesage, const QString& AIdentFirmy)
{
    FDatabase = ADatabase;
    // Runs outside the try block of OpenConnection: an exception raised while preparing reaches
    // the caller and does not become false.
    PrepareDatabase(AIdentFirmy, false);
    return OpenConnection(AWithMesage);
}

bool TDatabaseConnect::FirmaConnect(TvhDatabase* ADatabase, bool AWithMesage, const TDatabaseLocation& ALocation)
{
    FDatabase = ADatabase;
    PrepareDatabase(ALocation);
    return OpenConnection(AWithMesage);
}

bool TDatabaseConnect::SystemConnect(TvhDatabase* ADatabase, bool AWithMesage)
{
    FDatabase = ADatabase;
    PrepareDatabase(SystemDatabaseName, true);
    return OpenConnection(AWithMesage);
}

bool TDatabaseConnect::SystemTestConnect()
{
    FLastErrorStr.clear();
    TvhDatabase database;
    FDatabase = &database;
    bool connected = false;
    try {
        PrepareDatabase(SystemDatabaseName, true);
        database.SetConnected(true);
        // Read before disconnecting, since afterwards the state would no longer tell whether the
        // connection had worked.
        connected = database.Connected();
        database.SetConnected(false);
    } catch (const std::exception& e) {
        FLastErrorStr = QString::fromUtf8(e.what());
        connected = false;
    }
    // The database object is local to this call, so the member must not go on pointing to it.
    FDatabase = nullptr;
    return connected;
}

TvhUTF8ConnectionManager::TvhUTF8ConnectionManager() = default;

TvhUTF8ConnectionManager::~TvhUTF8ConnectionManager()
{
    if (FTransaction) {
        // An exception leaving a destructor would end the program, so a failed rollback is only
        // logged.
        try {
            FTransaction->vhRollback(QStringLiteral("-a -e"));
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("Wycofanie transakcji połączenia UTF-8: %1").arg(QString::fromUtf8(e.what()));
        }
        // The transaction was given a plain pointer to the database, so it is destroyed first.
        FTransaction.reset();
    }
    FDatabase.reset();
}

void TvhUTF8ConnectionManager::InitConnection(const QString& ANazwaBazyFirmy)
{
    InitConnection(ANazwaBazyFirmy, [&ANazwaBazyFirmy](TDatabaseConnect& connect, TvhDatabase* database) {
        return connect.FirmaConnect(database, false, ANazwaBazyFirmy);
    });
}

void TvhUTF8ConnectionManager::InitConnection(const TDatabaseLocation& ALocation)
{
    InitConnection(ALocation.DatabaseFileName, [&ALocation](TDatabaseConnect& connect, TvhDatabase* database) {
        return connect.FirmaConnect(database, false, ALocation);
    });
}

void TvhUTF8ConnectionManager::InitConnection(const QString& ANazwaBazyFirmy,
                                              const std::function<bool(TDatabaseConnect&, TvhDatabase*)>& firmaConnect)
{
    if (FDatabase)
        return;
    auto database = std::make_unique<TvhTimeDisconnectDatabaseUTF8>();
    try {
        database->SetTimeToAutoDsiconnect(60);
        database->SetUseMinBuffers(true);
        database->setObjectName(QStringLiteral("FirmaDatabaseUTF8"));
        TDatabaseConnect connect;
        if (!firmaConnect(connect, database.get())) {
            // Returning here destroys the local database object and leaves FDatabase null, so a
            // later InitConnection tries again.
            InfOk2(QStringLiteral("Błąd połączenia z bazą danych \"%1\" o treści: \r\r%2").arg(ANazwaBazyFirmy, connect.ConnectErrorStr()));
            return;
        }
        // Connected only to prove the database is there; the work connects on demand.
        database->SetConnected(false);
        FTransaction = std::make_unique<TvhTransaction>();
        FTransaction->SetDefaultDatabase(database.get());
        // Filled last because a non-null FDatabase is what marks the manager as initialised. The
        // move keeps the object's address, so the pointer given to the transaction stays valid.
        FDatabase = std::move(database);
    } catch (...) {
        // The move above is the last step of the try block, so database still holds the object
        // here. A failure to close is logged, and the first exception is the one passed on.
        if (database->Connected()) {
            try {
                database->SetConnected(false);
            } catch (const std::exception& e) {
                qWarning().noquote() << QStringLiteral("Zamykanie połączenia UTF-8: %1").arg(QString::fromUtf8(e.what()));
            }
        }
        throw;
    }
}

bool TvhUTF8ConnectionManager::Connect()
{
    if (!FDatabase)
        return false;
    // Cleared before the connection is checked or opened. Connect does not set it back; that is
    // left to the caller through SetCanForceDisconnect.
    FDatabase->SetCanForceDisconnect(false);
    return FDatabase->CheckConnected();
}

bool TvhUTF8ConnectionManager::CanForceDisconnect() const { return FDatabase && FDatabase->CanForceDisconnect(); }

void TvhUTF8ConnectionManager::SetCanForceDisconnect(bool value)
{
    if (FDatabase)
        FDatabase->SetCanForceDisconnect(value);
}
