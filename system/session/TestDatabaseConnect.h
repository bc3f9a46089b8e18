#pragma once

#include "foundation/mail/LokalizacjaBazyFile.h"

#include <QString>
#include <memory>

class TvhDatabase;

// Tests whether the system database can be connected with the installation's settings.
class TTestDatabaseConnect {
public:
    // An empty file name reads the installation's location file beside the executable.
    explicit TTestDatabaseConnect(const QString& APlikLokalizacji = QString());
    ~TTestDatabaseConnect();
    TTestDatabaseConnect(const TTestDatabaseConnect&) = delete;
    TTestDatabaseConnect& operator=(const TTestDatabaseConnect&) = delete;

    void LoadSystemDatabaseSettings();
    // Connects a database object of its own; a failure answers false, with WithMesage also shown.
    bool Test(bool WithMesage);
    QString ConnectErrorStr() const { return FLastErrorStr; }
    // The last test failed for a server the settings name that does not answer.
    bool BrakSerwera() const { return FBrakSerwera; }
    // Copies the loaded settings into a database object.
    void CopySettings(TvhDatabase& ADatabase) const;

    bool RemoteSerwer() const { return FRemoteSerwer; }
    const QString& SerwerName() const { return FSerwerName; }

private:
    QString FPlikLokalizacji;
    std::unique_ptr<TLokalizacjaBazyFile> FLokalizacjaBazyFile;
    bool FRemoteSerwer = false;
    QString FSerwerName;
    QString FDatabaseDir;
    TIBNetProtocol FProtocolName = npTCP;
    QString FDatabaseFileName;
    QString FLastErrorStr;
    QString FDatabaseFileExt;
    bool FBrakSerwera = false;
};
