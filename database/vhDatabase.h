#pragma once

#include "foundation/mail/LokalizacjaBazyFile.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/rtl/DateTime.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TRaportPozycji;
class TSqlPlanPreProc;
class TvhConfigDb;
class TvhDatabase;
class TvhEventAlerterQuery;
class TvhGetGenerator;
class TvhSQL;
class TvhTransaction;

enum TFBServerVersion : uint8_t { fbsvLowerFB2_0, fbsvFB2_0, fbsvFB2_1, fbsvFB2_5, fbsvFB3_0, fbsvFBOther };

enum TIBSerwerPlatform : uint8_t { spOther, spWin, spLinux };

// Progress of a maintenance run, 0 to 100.
using TProgressCalbackInfo = std::function<void(TvhDatabase& Sender, int32_t APercent)>;
// A line of text about a maintenance run.
using TReorgTextInfo = std::function<void(TvhDatabase& Sender, const QString& ATextInfo)>;

// The database user with which every connection and every service logs in.
QString GetDbUserName();
// The connection string: the folder and file joined, alone for a local database, else behind the server as
// "server:path" (TCP), "\\server\path" (named pipes) or "server@path" (SPX).
QString BuildDatabaseConnectString(bool Remote, const QString& ServerName, TIBNetProtocol Protocol,
                                   const QString& FileName, const QString& Folder);
// The protocol number of the service components: 3 local, 0 TCP, 1 SPX, 2 named pipe.
int32_t IBNetProtocolToFIBProtocol(bool Remote, TIBNetProtocol Protocol);
// A name from the catalogue as a quoted SQL identifier, so that it is used exactly as stored.
QString QuotedSqlName(const QString& name);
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

    // Schema questions, each asked in a private transaction. Names go to the server as parameters;
    // all but ExtFunctionExists are upper-cased first.
    bool TableExists(const QString& TableName);
    bool RelactionExists(const QString& ArelactionName);
    bool DomainExists(const QString& DomainName);
    bool TriggerExists(const QString& ATriggerName);
    bool IndexExists(const QString& IndexName);
    bool ProcedureExists(const QString& ProcName);
    bool GeneratorExists(const QString& AGenName);
    bool ExceptionExists(const QString& AExceptionName);
    bool ExtFunctionExists(const QString& AExtFunctionName);
    // "NAME" searches all tables, "NAME TABLE" only that table.
    bool ConstraintExists(const QString& ConstraintName);
    bool FieldExists(const QString& TableName, const QString& FieldName);
    // tablewhere is an SQL condition written by the program.
    bool RowExists(const QString& tableName, const QString& tablewhere);
    bool FieldComputedExists(const QString& TableName, const QString& FieldName);
    // A trigger that does not exist counts as active.
    bool TriggerActive(const QString& aTriggerName);
    bool TriggerInactive(const QString& aTriggerName);
    QString GetExceptionName(int32_t ExceptionNo);
    QString GetDefaultCharset();

    // From the on-disk structure of the connected database.
    TFBServerVersion FBSerwerVersion();
    bool IsDatabaseGreaterThanOrEqualToFB2();
    bool IsDatabaseGreaterThanOrEqualToFB2_1();
    // From the version text of the attachment.
    TIBSerwerPlatform GetSerwerPlatform();
    // The server's version and implementation from its services; when they do not answer, the version the
    // attachment reports and "-", with AServicesDontWork set.
    void GetSerwerInfoVersionFromDBProperties(QString& AServerVersion, QString& AServerImplementation,
                                              bool& AServicesDontWork);
    // False (after telling the user) for a Firebird 1.5.0/1.5.1, 1.0.3 or InterBase server.
    bool IsServerGreaterThanFB1_5_2();
    // The platform recorded in table PLATFORMA; an empty table is filled first unless ANotChangePlatformaBazy.
    void GetPlatformaBazy(QString& ServerVersion, QString& ServerImplementation, bool ANotChangePlatformaBazy);
    // Records the present server in table PLATFORMA.
    void SetSerwerToDatabasePlatform();
    // False, reported as InfoError says, when the database was last used on another server platform.
    bool CheckSerwerToDatabasePlatform();

    // Drop every table, view or procedure whose name begins with the prefix, in the transaction given;
    // nothing is committed.
    void DropTempTables(const QString& TableNamePr, TvhTransaction& Trans);
    void DropTempViews(const QString& ViewNamePr, TvhTransaction& Trans);
    void DropTempProcs(const QString& ProcNamePr, TvhTransaction& Trans);

    // Recomputes the statistics of the index of a "PK_" or "FK_" constraint, or of the index so named;
    // Trans null: a private transaction. Never raises.
    bool SetStatistics(const QString& ConstraintName, TvhTransaction* Trans);
    // Index statistics: recomputed for the user indexes of one table (Trans null: a private transaction),
    // for those whose selectivity is still 0, or for all of them.
    bool SetStatisticsTable(const QString& ATableName, TvhTransaction* Trans);
    void SetAllZeroStatistics(const TProgressCalbackInfo& AProgressProc);
    void SetFirmaStatistics(const TProgressCalbackInfo& AProgressProc, const TReorgTextInfo& AText);
    // Whether any user index is inactive.
    bool JestDeaktywowanyIndex();
    // Lines "table;index" of the inactive indexes.
    void LoadListaDeactiveIndexesToRaport(QStringList& AStringList);
    // The inactive indexes as lines "table - index" of the report, a separator line at each new table.
    void LoadListaDeactiveIndexesToRaport(TRaportPozycji& ARaport);
    // Quiet: every failure answers false.
    bool AktywujIndex(const QString& AIndexName, TvhTransaction& AEditTrans, TvhSQL& ASql);
    bool StartStopTriggers(const QString& aTableName, bool aStart);
    // Empties the application lock table.
    void DeleteBlokady();
    // A diagnostic file describing the transactions of the connection.
    void WriteSqlObjectState(const QString& AFileName, bool AOnlyActive);
    // Active transactions of the connection that may write.
    int32_t GetActiveTransEditCount() const;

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
    // The alerter is not owned; null when none was set or it has been freed.
    TvhEventAlerterQuery* EventAlerterQuery() const;
    // Registers the alerter with the server of this connection and closes its cached queries, so that
    // each is read fresh; the disconnect unregisters it.
    void SetEventAlerterQuery(TvhEventAlerterQuery* aEvent);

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

    // The plan with the constraint names it gives as indexes replaced by the names of their indexes; the
    // constraint list is read on first use and kept until the disconnect.
    QString PreProcPlan(const QString& Plan);
    // Reads the constraint list again when it is open (or was never read).
    void RefreshPreProcInfo();

    // Database settings changed through the configuration service of the server, on the file
    // DatabaseFileName in the server and folder of the location file.
    void SetForcedWrites(bool AForcedWrites);
    void SetSweepInterwal(int32_t ASweepInterwal);
    // False shuts the database down for new attachments without waiting.
    void SetOnLine(bool AOnline);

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
    // Runs the statement with the texts as its parameters in a private transaction; read sees the
    // first row. False when there is no row.
    bool FirstRow(const QString& sql, const QStringList& params, const std::function<void(TvhSQL&)>& read = {});
    // FirstRow with the names upper-cased.
    bool HasRow(const QString& sql, const QStringList& names);
    // The inactive user indexes, table by table, in a private read-only transaction.
    void ForEachDeactiveIndex(const std::function<void(const QString& ATable, const QString& AIndex)>& AEach);
    // Names from one column of a catalogue query whose one parameter is a LIKE pattern.
    QStringList NamesLike(const QString& sql, const QString& pattern, TvhTransaction& Trans);
    // The index of a "PK_" or "FK_" constraint (empty when there is no such constraint), else the name.
    QString ConstraintToKey(const QString& ConstraintName);
    void CreatePlanPreProc();
    // A configuration service on this database's file.
    TvhConfigDb ConfigDb() const;
    void DropAll(const QString& dropCommand, const QStringList& names, TvhTransaction& Trans);
    // Recomputes the statistics of every index read by the query, reporting progress.
    void RecomputeStatistics(const QString& sql, const TProgressCalbackInfo& AProgressProc,
                             const TReorgTextInfo& AText);

    bool FRemoteSerwer = false;
    QString FDatabaseDir;
    QString FSerwerName;
    QString FDatabaseFileName;
    TIBNetProtocol FProtocolName = npTCP;
    bool FUseMinBuffers = false;
    QString FDatabaseFileExt;
    Global::TInfoAboutErrors FInfoError = Global::ieToScreen;
    bool FLoginPrompt = false;
    QPointer<TvhEventAlerterQuery> fEventAlerterQuery;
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
    std::unique_ptr<TvhTransaction> fPreProcTransaction;
    std::unique_ptr<TSqlPlanPreProc> fPlanPreProc;
};
