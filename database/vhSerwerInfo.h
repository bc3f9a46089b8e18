#pragma once

#include "foundation/mail/LokalizacjaBazyFile.h"
#include "platform/firebird/FbServices.h"

#include <QString>

// What a Firebird server says about itself, read through its services manager with the login of every
// other connection (GetDbUserName and ISC_PASSWORD).
class TvhSerwerInfo : public TFbServices {
public:
    // ALoadFromLBFile: the server, remote flag and protocol come from the location file ALocationFile
    // (empty: the default file beside the program).
    explicit TvhSerwerInfo(bool ALoadFromLBFile, const QString& ALocationFile = QString());

    // Reads the version, and unless aVerOnly also the server's folders. Never raises because of the
    // server: a failure answers false, leaves Fetched false and keeps the error (LastError...). When the
    // login of every connection fails and a window can answer, the server administrator's password is
    // asked for (the message API's password question) and tried once; a wrong one is reported. Without a
    // window nothing is asked.
    bool vhFetchAll(bool aVerOnly);

    bool Fetched() const { return FFetched; }
    const QString& Version() const { return FVersion; }
    const QString& Implementation() const { return FImplementation; }
    const TFbServerConfig& Config() const { return FConfig; }
    // The error of the last failed vhFetchAll; codes 0 and an empty message after a success.
    int32_t LastErrorCode() const { return FLastErrorCode; }
    int32_t LastSQLCode() const { return FLastSQLCode; }
    const QString& LastErrorMessage() const { return FLastErrorMessage; }
    // The last vhFetchAll failed because the server does not offer the services call.
    bool ServicesUnsupported() const;

    const QString& SerwerName() const { return FSerwerName; }
    void SetSerwerName(const QString& value) { FSerwerName = value; }
    bool RemoteSerwer() const { return FRemoteSerwer; }
    void SetRemoteSerwer(bool value) { FRemoteSerwer = value; }
    TIBNetProtocol ProtocolName() const { return FProtocolName; }
    void SetProtocolName(TIBNetProtocol value) { FProtocolName = value; }

private:
    bool Proba(bool aVerOnly);

    QString FSerwerName;
    bool FRemoteSerwer = false;
    TIBNetProtocol FProtocolName = npTCP;
    bool FFetched = false;
    QString FVersion;
    QString FImplementation;
    TFbServerConfig FConfig;
    int32_t FLastErrorCode = 0;
    int32_t FLastSQLCode = 0;
    QString FLastErrorMessage;
};

// The question for the server administrator's password, and the message after a wrong one.
inline constexpr const char* PytanieOHasloSysdbaText = "Proszę podać hasło dla użytkownika bazy \"SYSDBA\": ";
inline constexpr int HasloSysdbaMaxLength = 200;
inline constexpr const char* NieprawidloweHasloText =
    "Podano nieprawidłowe hasło - nie można odczytać wszystkich danych!";

// The version and implementation texts of the server named by the location file; empty when it could not
// be asked, "LI ..." when the server refused the services call as unsupported.
void ReadServerVersion(QString& AServerVersion, QString& AServerImplementation,
                       const QString& ALocationFile = QString());

// ReadServerVersion on a server given by the caller's settings.
void ReadServerVersion(TvhSerwerInfo& AInfo, QString& AServerVersion, QString& AServerImplementation);

// The name the services manager is reached by: the server for a remote one, else the local engine.
QString ServiceServerName(bool Remote, const QString& ServerName);
