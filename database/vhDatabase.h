#pragma once

#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <cstdint>
#include <memory>

class TvhEventAlerterQuery;
class TvhGetGenerator;

// The database user with which every connection and every service logs in.
QString GetDbUserName();
// The connection string: the folder and file joined, alone for a local database, else behind the server as
// "server:path" (TCP), "\\server\path" (named pipes) or "server@path" (SPX).
QString BuildDatabaseConnectString(bool Remote, const QString& ServerName, TIBNetProtocol Protocol,
                                   const QString& FileName, const QString& Folder);
// The protocol number of the service components: 3 local, 0 TCP, 1 SPX, 2 named pipe.
int32_t IBNetProtocolToFIBProtocol(bool Remote, TIBNetProtocol Protocol);
// False for a local database or a server name that is this station, "localhost" or "127.0.0.1".
bool IsRemoteServerName(bool Remote, const QString& ServerName);

// The connection to one Firebird database of the system. Each connect gets a fresh generator cache;
// each disconnect drops it and forgets every remembered schema answer, so that a reconnection, perhaps
// to another server, asks again.
class TvhDatabase : public TFbDatabase {
    Q_OBJECT

public:
    explicit TvhDatabase(QObject* AOwner = nullptr);
    ~TvhDatabase() override;

    // Copies the location settings of the database location file; the file name stays.
    void LoadFromLbfFile();
    // Fills DatabaseName and the connection parameters; does not connect.
    void PrepareParams();
    bool IsRemoteDatabase() const;

    bool TableExists(const QString& TableName);
    bool FieldExists(const QString& TableName, const QString& FieldName);
    bool ProcedureExists(const QString& ProcName);

    bool RemoteSerwer() const { return FRemoteSerwer; }
    void SetRemoteSerwer(bool value) { FRemoteSerwer = value; }
    const QString& DatabaseDir() const { return FDatabaseDir; }
    void SetDatabaseDir(const QString& value) { FDatabaseDir = value; }
    const QString& SerwerName() const { return FSerwerName; }
    void SetSerwerName(const QString& value) { FSerwerName = value; }
    const QString& DatabaseFileName() const { return FDatabaseFileName; }
    void SetDatabaseFileName(const QString& value) { FDatabaseFileName = value; }
    TIBNetProtocol ProtocolName() const { return FProtocolName; }
    void SetProtocolName(TIBNetProtocol value) { FProtocolName = value; }
    bool UseMinBuffers() const { return FUseMinBuffers; }
    void SetUseMinBuffers(bool value) { FUseMinBuffers = value; }
    const QString& DatabaseFileExt() const { return FDatabaseFileExt; }
    void SetDatabaseFileExt(const QString& value) { FDatabaseFileExt = value; }
    Global::TInfoAboutErrors InfoError() const { return FInfoError; }
    void SetInfoError(Global::TInfoAboutErrors value) { FInfoError = value; }
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool value) { FLoginPrompt = value; }
    // The connection parameter lines.
    QStringList& Params() { return DBParams(); }
    TvhEventAlerterQuery* EventAlerterQuery() const { return fEventAlerterQuery; }

    Global::TNullBoolean IsFieldWersjaPR() const { return fIsFieldWersjaPR; }
    void SetIsFieldWersjaPR(Global::TNullBoolean value) { fIsFieldWersjaPR = value; }
    // Remembered only in the program group -2; every other program reads the version each time.
    bool OdczytanoWersje() const;
    void SetOdczytanoWersje(bool value) { fOdczytanoWersje = value; }
    int32_t NrWersji() const { return fNrWersji; }
    void SetNrWersji(int32_t value);
    int32_t NrSubWersji() const { return fNrSubWersji; }
    void SetNrSubWersji(int32_t value) { fNrSubWersji = value; }
    TDateTime LastArchiw() const { return fLastArchiw; }
    void SetLastArchiw(TDateTime value) { fLastArchiw = value; }
    int32_t VersionNapr() const { return fVersionNapr; }
    void SetVersionNapr(int32_t value) { fVersionNapr = value; }

    // Remembered schema answers: looked up while nbNull, kept until the next disconnect.
    Global::TNullBoolean IsTablePlatform();
    void SetIsTablePlatform(Global::TNullBoolean value) { fIsTablePlatform = value; }
    Global::TNullBoolean IsFieldBLOKADA_ID_FIRMA();
    void SetIsFieldBLOKADA_ID_FIRMA(Global::TNullBoolean value) { fIsFieldBLOKADA_ID_FIRMA = value; }
    Global::TNullBoolean IsTableBLOKADA_PING();
    void SetIsTableBLOKADA_PING(Global::TNullBoolean value) { fIsTableBLOKADA_PING = value; }
    Global::TNullBoolean IsProcedureNieaktywnyIndex();
    void SetIsProcedureNieaktywnyIndex(Global::TNullBoolean value) { fIsProcedureNieaktywnyIndex = value; }
    Global::TNullBoolean IsTableREJESTROPER();
    void SetIsTableREJESTROPER(Global::TNullBoolean value) { fIsTableREJESTROPER = value; }
    Global::TNullBoolean IsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE();
    void SetIsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE(Global::TNullBoolean value) { fIsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE = value; }
    Global::TNullBoolean IsFieldBLOKADA_SESJA();
    void SetIsFieldBLOKADA_SESJA(Global::TNullBoolean value) { fIsFieldBLOKADA_SESJA = value; }
    Global::TNullBoolean IsFieldUzytkownik_Aktywny();
    void SetIsFieldUzytkownik_Aktywny(Global::TNullBoolean value) { fIsFieldUzytkownik_Aktywny = value; }

    // The generator cache of the open connection; null while disconnected.
    TvhGetGenerator* GetGenerator() const { return fGetGenerator.get(); }

protected:
    // Run at the end of the after-disconnect handling.
    virtual void DoAfterDisconnect();
    // Run at the end of the after-connect handling.
    virtual void DoAfterConnect();
    // The character set of the connection.
    virtual QString GetConnectCharset() const;

    // The AfterConnect and AfterDisconnect events run first, then the connection's own work.
    void AfterConnectHook() override;
    void AfterDisconnectHook() override;

private:
    // Asks once and stores nbTrue or nbFalse.
    template <typename Ask>
    Global::TNullBoolean Remembered(Global::TNullBoolean& answer, Ask ask);
    // True when the statement returns a row for the names (upper-cased) given as its parameters.
    bool HasRow(const QString& sql, const QStringList& names);

    bool FRemoteSerwer = false;
    QString FDatabaseDir;
    QString FSerwerName;
    QString FDatabaseFileName;
    TIBNetProtocol FProtocolName = npTCP;
    bool FUseMinBuffers = false;
    QString FDatabaseFileExt;
    Global::TInfoAboutErrors FInfoError = Global::ieToScreen;
    bool FLoginPrompt = false;
    TvhEventAlerterQuery* fEventAlerterQuery = nullptr;
    Global::TNullBoolean fIsFieldWersjaPR = Global::nbNull;
    bool fOdczytanoWersje = false;
    int32_t fNrWersji = 0;
    int32_t fNrSubWersji = 0;
    TDateTime fLastArchiw;
    int32_t fVersionNapr = 0;
    Global::TNullBoolean fIsTablePlatform = Global::nbNull;
    Global::TNullBoolean fIsFieldBLOKADA_ID_FIRMA = Global::nbNull;
    Global::TNullBoolean fIsTableBLOKADA_PING = Global::nbNull;
    Global::TNullBoolean fIsProcedureNieaktywnyIndex = Global::nbNull;
    Global::TNullBoolean fIsTableREJESTROPER = Global::nbNull;
    Global::TNullBoolean fIsFieldFILTRDEF_USER_WYWOLAJ_DLA_MNIE = Global::nbNull;
    Global::TNullBoolean fIsFieldBLOKADA_SESJA = Global::nbNull;
    Global::TNullBoolean fIsFieldUzytkownik_Aktywny = Global::nbNull;
    std::unique_ptr<TvhGetGenerator> fGetGenerator;
};
