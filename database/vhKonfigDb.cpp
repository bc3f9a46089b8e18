/*
 * Changes the settings of one database file through the Firebird service of its server. The public
 * operations differ in the kind and number they pass to Run, which loads the location file, logs
 * in to the service, carries out the one request and detaches. The file name has to be set before
 * an operation, because DatabasePath joins it to the configured folder.
 */
#include "database/vhKonfigDb.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSerwerInfo.h"
#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/firebird/FbServices.h"

TvhConfigDb::TvhConfigDb(const QString& ALocationFile) : FLocationFile(ALocationFile) {}

QString TvhConfigDb::DatabasePath() const
{
    TLokalizacjaBazyFile location(FLocationFile);
    location.Load();
    QString path = Global::JoinPath(location.DatabaseDir(), FNazwaBazy);
    if (!path.contains(location.DatabaseFileExt()))
        path += location.DatabaseFileExt();
    return path;
}

void TvhConfigDb::VhSetForcedWrites(bool Value) { Run(TKind::ForcedWrites, Value ? 1 : 0); }

void TvhConfigDb::VhSetSweepInterval(int32_t Value) { Run(TKind::SweepInterval, Value); }

void TvhConfigDb::VhShutdownDatabase(int32_t Wait) { Run(TKind::Shutdown, Wait); }

void TvhConfigDb::VhBringDatabaseOnline() { Run(TKind::Online, 0); }

// Value depends on Kind: 0 or 1 for forced writes, the interval for a sweep, seconds to wait for a
// shutdown, and unused for going online.
void TvhConfigDb::Run(TKind Kind, int32_t Value)
{
    TLokalizacjaBazyFile location(FLocationFile);
    location.Load();
    // DatabasePath loads the location file itself, independently of the copy above, which supplies
    // the server name and protocol.
    const QString database = DatabasePath();
    TFbServices service;
    service.SetServerName(ServiceServerName(location.RemoteSerwer(), location.SerwerName()));
    service.SetUserName(GetDbUserName());
    service.SetPassword(GetDbPassword());
    service.Attach();
    Global::TKlepsydraScope klepsydra;
    switch (Kind) {
    case TKind::ForcedWrites:
        service.SetForcedWrites(database, Value != 0);
        break;
    case TKind::SweepInterval:
        service.SetSweepInterval(database, Value);
        break;
    case TKind::Shutdown:
        service.ShutdownDenyAttachments(database, Value);
        break;
    case TKind::Online:
        service.BringOnline(database);
        break;
    }
    service.Detach();
}
