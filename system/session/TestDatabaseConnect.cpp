/*
 * Tries a connection to the system database with settings read from the location file.
 * LoadSystemDatabaseSettings has to run first, since the constructor only stores the path; Test
 * then copies the settings into a temporary database object and connects it. A failure leaves its
 * text in FLastErrorStr and its kind in FBrakSerwera.
 */
#include "system/session/TestDatabaseConnect.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"


TTestDatabaseConnect::TTestDatabaseConnect(const QString& APlikLokalizacji) : FPlikLokalizacji(APlikLokalizacji) {}

TTestDatabaseConnect::~TTestDatabaseConnect() = default;

void TTestDatabaseConnect::LoadSystemDatabaseSettings()
{
    FLokalizacjaBazyFile = std::make_unique<TLokalizacjaBazyFile>(FPlikLokalizacji);
    FLokalizacjaBazyFile->Load();
    FRemoteSerwer = FLokalizacjaBazyFile->RemoteSerwer();
    FSerwerName = FLokalizacjaBazyFile->SerwerName();
    FDatabaseDir = FLokalizacjaBazyFile->DatabaseDir();
    FProtocolName = FLokalizacjaBazyFile->ProtocolName();
    FDatabaseFileExt = FLokalizacjaBazyFile->DatabaseFileExt();
    // The file name is fixed here; the other settings come from the location file, whose object is
    // released once they are copied.
    FDatabaseFileName = QStringLiteral("systemvh");
    FLokalizacjaBazyFile.reset();
}

void TTestDatabaseConnect::CopySettings(TvhDatabase& ADatabase) const
{
    ADatabase.SetRemoteSerwer(FRemoteSerwer);
    ADatabase.SetSerwerName(FSerwerName);
    ADatabase.SetDatabaseDir(FDatabaseDir);
    ADatabase.SetProtocolName(FProtocolName);
    ADatabase.SetDatabaseFileName(FDatabaseFileName);
    ADatabase.SetDatabaseFileExt(FDatabaseFileExt);
}

bool TTestDatabaseConnect::Test(bool WithMesage)
{
    // Reset on each run, so the results of an earlier failure do not outlast a success.
    FLastErrorStr.clear();
    FBrakSerwera = false;
    const Global::TKlepsydraScope klepsydra;
    TvhDatabase database;
    // Embedded access needs no server; a server that does not answer is said to be not running.
    try {
        CopySettings(database);
        database.PrepareParams();
        database.SetConnected(true);
        return true;
    } catch (const std::exception& e) {
        FLastErrorStr = ExceptionMessage(e);
    }
    // Asked only after a failed connection; when the server is found not running, its own message
    // replaces the exception text.
    FBrakSerwera = SerwerNieUruchomiony(FRemoteSerwer, FProtocolName, FSerwerName);
    if (FBrakSerwera)
        FLastErrorStr = TekstSerweraNieUruchomionego(FSerwerName);
    if (WithMesage)
        BladOk(QStringLiteral("Błąd podczas łączenia z bazą danych.\r") + FLastErrorStr, 100);
    return false;
}
