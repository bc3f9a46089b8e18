#include "system/session/TestDatabaseConnect.h"

#include "database/BibIB.h"
#include "database/vhDatabase.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"

#include <QThread>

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
    FLastErrorStr.clear();
    const Global::TKlepsydraScope klepsydra;
    TvhDatabase database;
    // Starting a server needs root on Linux: StartFbServer says so in the log and answers false, and the
    // connection is tried anyway.
    if (!FRemoteSerwer && !IsDbServerRunning()
        && PytanieDomTak(QStringLiteral("Serwer bazy danych nie jest uruchomiony.^Czy uruchomić?"), 100)
        && StartFbServer())
        QThread::msleep(2000);
    try {
        CopySettings(database);
        database.PrepareParams();
        database.SetConnected(true);
        return true;
    } catch (const std::exception& e) {
        FLastErrorStr = ExceptionMessage(e);
    }
    if (WithMesage)
        BladOk(QStringLiteral("Błąd podczas łączenia z bazą danych.\r") + FLastErrorStr, 100);
    return false;
}
