/*
 * Asks a server's services manager for its version, implementation and configuration. vhFetchAll
 * sets the name and login and calls Proba, which attaches, reads, detaches and keeps the outcome;
 * after a failure it asks for the SYSDBA password and tries once more. ReadServerVersion turns the
 * outcome into two texts, and ServicesUnsupported has a meaning only after vhFetchAll.
 */
#include "database/vhSerwerInfo.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "foundation/messages/PytanieOHaslo.h"
#include "foundation/messages/komunikaty.h"
#include "platform/firebird/EFbError.h"

#include <QThread>

#include <QtDebug>

namespace {

constexpr int32_t KServiceUnsupported = 335544792;
constexpr int32_t KServiceUnsupportedSqlCode = 95;

} // namespace

QString ServiceServerName(bool Remote, const QString& ServerName)
{
    return Remote ? ServerName : QString();
}

TvhSerwerInfo::TvhSerwerInfo(bool ALoadFromLBFile, const QString& ALocationFile)
{
    if (ALoadFromLBFile) {
        TLokalizacjaBazyFile location(ALocationFile);
        location.Load();
        FSerwerName = location.SerwerName();
        FRemoteSerwer = location.RemoteSerwer();
        FProtocolName = location.ProtocolName();
    }
}

bool TvhSerwerInfo::ServicesUnsupported() const
{
    // The SQL code decides only when no error code came: codes 0 and 95 answer true, while another
    // nonzero error code with 95 answers false.
    return FLastErrorCode == KServiceUnsupported || (FLastErrorCode == 0 && FLastSQLCode == KServiceUnsupportedSqlCode);
}

bool TvhSerwerInfo::vhFetchAll(bool aVerOnly)
{
    // For a local server this name serves only SerwerName and the log, since ServiceServerName
    // passes on an empty name.
    if (FSerwerName.isEmpty() && !FRemoteSerwer)
        FSerwerName = QStringLiteral("localhost");
    SetServerName(ServiceServerName(FRemoteSerwer, FSerwerName));
    SetUserName(GetDbUserName());
    SetPassword(GetDbPassword());
    if (Proba(aVerOnly))
        return true;
    // No built-in password is ever tried: only the one the administrator types.
    QString haslo;
    // Without a password the error of the first attempt stays, and ServicesUnsupported can still
    // judge it.
    if (!PytanieOHaslo(QString::fromUtf8(PytanieOHasloSysdbaText), haslo, HasloSysdbaMaxLength))
        return false;
    SetUserName(QStringLiteral("SYSDBA"));
    SetPassword(haslo);
    if (Proba(aVerOnly))
        return true;
    QThread::msleep(1000);
    Inf(QString::fromUtf8(NieprawidloweHasloText), 100);
    return false;
}

bool TvhSerwerInfo::Proba(bool aVerOnly)
{
    FFetched = false;
    FLastErrorCode = 0;
    FLastSQLCode = 0;
    FLastErrorMessage.clear();
    try {
        Attach();
        FVersion = ServerVersion();
        FImplementation = ServerImplementation();
        if (!aVerOnly)
            FConfig = ServerConfig();
        FFetched = true;
    } catch (const EFbError& e) {
        FLastErrorCode = e.IBErrorCode();
        FLastSQLCode = e.SQLCode();
        FLastErrorMessage = e.Message();
        qWarning().noquote() << "Reading the properties of the server" << FSerwerName << "failed:" << e.Message();
    }
    // Detaching is tried after a failed read too; its own error is logged and leaves the answer
    // and the kept error as they are.
    try {
        Detach();
    } catch (const EFbError& e) {
        qWarning().noquote() << "Detaching from the services of" << FSerwerName << "failed:" << e.Message();
    }
    return FFetched;
}

void ReadServerVersion(QString& AServerVersion, QString& AServerImplementation, const QString& ALocationFile)
{
    TvhSerwerInfo info(true, ALocationFile);
    ReadServerVersion(info, AServerVersion, AServerImplementation);
}

void ReadServerVersion(TvhSerwerInfo& info, QString& AServerVersion, QString& AServerImplementation)
{
    AServerVersion.clear();
    AServerImplementation.clear();
    if (info.vhFetchAll(true)) {
        AServerVersion = info.Version();
        AServerImplementation = info.Implementation();
    } else if (info.ServicesUnsupported()) {
        AServerVersion = QStringLiteral("LI ...");
        AServerImplementation = QStringLiteral("LI ...");
    }
}
