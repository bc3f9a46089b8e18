#pragma once

#include "foundation/mail/LokalizacjaBazyFile.h"

#include <QString>
#include <functional>
#include <memory>

class TvhDatabase;
class TvhTimeDisconnectDatabaseUTF8;
class TvhTransaction;

// Where a connection found its database: embedded file or server, host, protocol, folder and the file
// name with its extension.
struct TDatabaseLocation {
    bool RemoteSerwer = false;
    QString SerwerName;
    TIBNetProtocol ProtocolName = npTCP;
    QString DatabaseDir;
    QString DatabaseFileName;
};

// Connects a database component to the system database or to a company database at the place the
// database location file names, and keeps the text of the last failure.
class TDatabaseConnect {
public:
    // AWithMesage: a failure is also shown to the user.
    bool FirmaConnect(TvhDatabase* ADatabase, bool AWithMesage, const QString& AIdentFirmy);
    // The company database at a place given by the caller instead of the location file.
    bool FirmaConnect(TvhDatabase* ADatabase, bool AWithMesage, const TDatabaseLocation& ALocation);
    // The system database "systemvh", with the small page cache.
    bool SystemConnect(TvhDatabase* ADatabase, bool AWithMesage);
    // Whether the system database can be reached; uses a database object of its own and asks nothing.
    bool SystemTestConnect();
    // The message of the last failed connection; empty after a success.
    const QString& ConnectErrorStr() const { return FLastErrorStr; }
    // The last connection failed for a server the settings name that does not answer.
    bool BrakSerwera() const { return FBrakSerwera; }

private:
    void PrepareDatabase(const QString& FileName, bool UseMinBuffers);
    void PrepareDatabase(const TDatabaseLocation& ALocation);
    bool OpenConnection(bool AWithMesage);

    TvhDatabase* FDatabase = nullptr;
    QString FLastErrorStr;
    bool FBrakSerwera = false;
};

// The second connection to the current company database, in UTF-8. It connects on demand and closes
// itself after a minute without use.
class TvhUTF8ConnectionManager {
public:
    TvhUTF8ConnectionManager();
    ~TvhUTF8ConnectionManager();
    TvhUTF8ConnectionManager(const TvhUTF8ConnectionManager&) = delete;
    TvhUTF8ConnectionManager& operator=(const TvhUTF8ConnectionManager&) = delete;

    // Sets the connection up for the company database file; nothing once initialised. A database that
    // cannot be reached is reported as information and leaves the manager uninitialised.
    void InitConnection(const QString& ANazwaBazyFirmy);
    // The same for a company database at the place its own connection reached, so that both connections
    // see one database and no server the location file names is contacted.
    void InitConnection(const TDatabaseLocation& ALocation);
    // Makes sure the connection is open; false when not initialised.
    bool Connect();
    bool ConnectionInitialized() const { return FDatabase != nullptr; }
    // False and ignored while not initialised.
    bool CanForceDisconnect() const;
    void SetCanForceDisconnect(bool value);
    bool UseDatabaseForRB() const { return FUseDatabaseForRB; }
    void SetUseDatabaseForRB(bool value) { FUseDatabaseForRB = value; }

    // Null while not initialised.
    TvhTimeDisconnectDatabaseUTF8* Database() const { return FDatabase.get(); }
    TvhTransaction* Transaction() const { return FTransaction.get(); }

private:
    void InitConnection(const QString& ANazwaBazyFirmy,
                        const std::function<bool(TDatabaseConnect&, TvhDatabase*)>& firmaConnect);

    std::unique_ptr<TvhTimeDisconnectDatabaseUTF8> FDatabase;
    std::unique_ptr<TvhTransaction> FTransaction;
    bool FUseDatabaseForRB = false;
};

// The process-wide manager of the current company database; the program that connects replaces it.
extern std::unique_ptr<TvhUTF8ConnectionManager> zg_UTF8ConnectionManager;
