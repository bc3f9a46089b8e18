/*
 * Opens a private connection to the system database with settings that have first passed a test
 * connection. The object owns the database and its transaction and links them once in the
 * constructor; SystemConnect must succeed before either is used for queries. The destructor rolls
 * back what is still active and disconnects.
 */
#include "system/session/uDataBaseSystemConnect.h"

#include "database/vhDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "system/session/TestDatabaseConnect.h"
#include "system/session/vhDbVersionInfo.h"

#include <QDebug>

TDataBaseSystemConnect::TDataBaseSystemConnect(const QString& APlikLokalizacji)
    : FPlikLokalizacji(APlikLokalizacji),
      FSystemTransaction(std::make_unique<TvhTransaction>()),
      FSystemDatabase(std::make_unique<TvhDatabase>())
{
    // The database has no default transaction of its own: every statement here names the transaction.
    FSystemTransaction->SetDefaultDatabase(FSystemDatabase.get());
}

TDataBaseSystemConnect::~TDataBaseSystemConnect()
{
    // An exception leaving a destructor would end the program, so a failed close is only logged.
    try {
        if (FSystemTransaction->Active())
            FSystemTransaction->vhRollback(QStringLiteral("-a -e"));
        if (FSystemDatabase->Connected())
            FSystemDatabase->SetConnected(false);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Closing the private system connection failed:" << ExceptionMessage(e);
    }
    // Left to the members' own order, the reverse of their declaration, the database would go
    // first while the transaction still refers to it.
    FSystemTransaction.reset();
    FSystemDatabase.reset();
}

void TDataBaseSystemConnect::SystemConnect()
{
    if (FSystemDatabase->Connected())
        return;
    TTestDatabaseConnect test(FPlikLokalizacji);
    test.LoadSystemDatabaseSettings();
    if (!test.Test(true)) {
        // A server that is not running is no fault of the settings: its message said all.
        if (!test.BrakSerwera())
            Inf(QStringLiteral("W celu konfiguracji połączenia z bazą danych uruchom program \"Tessarin\""), 100);
        // Abort throws, so a normal return means the connection is open.
        Abort();
    }
    test.CopySettings(*FSystemDatabase);
    FSystemDatabase->SetUseMinBuffers(true);
    FSystemDatabase->PrepareParams();
    FSystemDatabase->SetConnected(true);
}

int32_t TDataBaseSystemConnect::GetSystemDatabaseVersion() { return vhDbVersionInfo::NrWersjiBazy(*FSystemDatabase); }
