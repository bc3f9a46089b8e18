#pragma once

#include "database/biblIBStatements.h"
#include "platform/rtl/DateTime.h"
#include "system/monitor/SqlMonitor.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class TDatabaseConnect;
class TDbLockList;
class TDbLockListProxy;
class TGlobalDatabaseLock;
class TLockDef;
class TRejestrOper;
class TStanProgUzyt;
class TQUzytkownik;
class TvhDatabase;
class TvhEventAlerterQuery;
class TvhQuery;
class TvhTransaction;
namespace systemdb {
class TQfirma;
class TQFirmaIdentyfikator;
class TQGrupaUzyt;
class TQNUMERACJA;
} // namespace systemdb

// The logged-in user's id (0 before login) and that id modulo 10000; the login sets them.
extern int32_t GlobalIdUzytkownik;
extern int32_t GlobalNrUzytkownika;
// The dictionary-cache modes of the system and company databases, read at each connection.
extern int32_t TrybCacheSystemu;
extern int32_t TrybCacheFirmy;
// The company's folder for query statistics and whether they are collected.
extern QString FolderStatystykZapytan;
extern bool StatystykiZapytanWlaczone;
// The run-application lock definition; the host program sets it. Without it no run-application lock is
// taken.
extern TLockDef* LockDefRunApp;

class TDMsystem;

// The result of setting a user.
enum TSetUserResult : uint8_t {
    surOK = 0,
    surBadLoginHaslo = 1,
    surBrakPraw = 2,
    surNieaktywny = 3,
    surNieZmienioneHaslo = 4,
};

// The rights module as the session uses it; the rights services supply it.
class IPrawaSesji {
public:
    virtual ~IPrawaSesji() = default;
    virtual void SetStanObjPraw(int32_t AObiekt, int32_t AId) = 0;
    // The logged-in user's group.
    virtual void SetID_GRUPAUZYT(int32_t value) = 0;
    virtual int32_t GetStanObjPraw(int32_t AObiekt) = 0;
    virtual bool JestPrawo(int32_t WindowId, int32_t ActionId, bool WithWindow, int32_t Id_Grupa,
                           bool AllowInnyOpeartor, const QString& param, bool AShowInfo, bool ASprawdzObjPraw) = 0;
    // The no-access window for a company.
    virtual void PokazBrakPrawaDoFirmy(const QString& AText) = 0;
    // The event alerters of the system database (event PRAWA) and of a company database (the dictionary
    // events and the log-out event); null: none.
    virtual TvhEventAlerterQuery* UtworzAlerterSystemu(TvhDatabase& ADatabase) = 0;
    virtual TvhEventAlerterQuery* UtworzAlerterFirmy(TvhDatabase& ADatabase, const std::function<void()>& AWyloguj) = 0;
};

// What the services built on the session add to its steps. An unset hook is a step without work.
struct THakiSesji {
    // The rights module, created with the data module.
    std::function<std::unique_ptr<IPrawaSesji>(TDMsystem&)> UtworzPrawa;
    // The workstation's rights and modules for the company; false refuses the company.
    std::function<bool(TDMsystem&)> UstawPrawaStanowiskaAndModulyFirm;
    // Whether the company offers the workstation any module at all.
    std::function<bool(TDMsystem&)> JestPrawoDoJakiegosModulu;
    // Company upkeep at connection: the user's copy and inactive users; filter definitions and fiscal
    // printers' VAT codes; the one-time checks and repairs of the main program.
    std::function<void(TDMsystem&)> UzytkownicyFirmy;
    std::function<void(TDMsystem&)> FiltryIDrukarkiFiskalne;
    std::function<void(TDMsystem&)> NaprawyJednorazowe;
    // The start-up patches of the company database.
    std::function<void(TDMsystem&, bool CheckVersion)> PoprawkiStartowe;
    // The login history, kept while the system database is connected.
    std::function<std::unique_ptr<QObject>(TDMsystem&)> UtworzHistorieLogowan;
    // The login window: true when a user logged in. Unset: nobody can log in interactively.
    std::function<bool(TDMsystem&, bool AOnlyAdmin, bool AToJestStart)> OknoLogowania;
    // The login window that only determines a user: its id, 0 when none. Unset: 0.
    std::function<int32_t(TDMsystem&, bool AOnlyConfirmAktUser, bool ACloseAppIfCancel, bool AOnlyAdmin)>
        OknoUstaleniaUzytkownika;
    // The password change of user Id, the register writing under that user meanwhile: true when saved,
    // false when cancelled. Unset: cancelled.
    std::function<bool(int32_t Id, TRejestrOper* ARejestr)> OknoZmianyHasla;
    // The administrator's first password, asked when the system has no administrator account. Unset or
    // empty: no account is made.
    std::function<QString(TDMsystem&)> PierwszeHasloAdministratora;
    // A notice (a warning, else an information with the link to the description of the changes) with a
    // "Nie pokazuj więcej tego komunikatu." box: true when the box was ticked. Unset: nothing is shown.
    std::function<bool(TDMsystem&, const QString& ACaption, const QString& AText, bool AOstrzezenie)> KomunikatZPolem;
};
extern THakiSesji HakiSesji;

// The server time: "select current_date, current_timestamp from rdb$database".
class TDateTimeZBazy : public TvhQrLMK {
    Q_OBJECT

public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override;
    // The server's timestamp; 0 when no row came.
    TDateTime GetDateTime();
};

// The login and password of a user by login, the login compared without case.
class TDaneUzytkownik : public TvhQrLMK {
    Q_OBJECT

public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override;
    // The stored password text; empty when there is no such login.
    QString GetHaslo(const QString& ALogin);
    // 0 when there is no such login.
    int32_t GetId_Uzytkownik(const QString& ALogin);

private:
    bool Otworz(const QString& ALogin);
};

// The system data module of the interactive programs: the connections to the system database and to
// the current company's database (both made the framework's defaults), the company list, the session's
// locks, registers and program state, and the switch from one company to another.
class TDMsystem : public QObject {
    Q_OBJECT

public:
    // Where the databases are when not the installation's location file says so.
    struct TMiejsceBaz {
        bool RemoteSerwer = false;
        QString SerwerName;
        int32_t ProtocolName = 0;
        QString DatabaseDir;
        QString DatabaseFileExt;
    };

    explicit TDMsystem(QObject* AOwner = nullptr);
    ~TDMsystem() override;

    // Connects the system database or raises the silent abort after the failing check's message.
    void SystemConnect();
    bool FirmaConnect(const QString& IdentFirmy, bool CheckVersion, bool CheckPlatform, bool CheckReorgPoz,
                      bool CheckAreDectivatedIndexes, bool LoadKontekstTable);
    bool SetFirma(int32_t ID_firma, bool CheckVersion, bool CheckPlatform);
    void SystemDisConnect();
    void FirmaDisConnect();
    // Each item's data is the company's ID_FIRMA.
    void FillComboFirm(QComboBox* CBFirma, const QString& AAddWhere);
    bool JestPrawoDoFirmy(int32_t Id_firma, const QString& IdentFirmy, bool AShowInfo);

    void EnableSystemBlokadaRunApp();
    void DisableSystemBlokadaRunApp();
    void EnableFirmaBlokadaRunApp();
    void DisableFirmaBlokadaRunApp();
    void TryAddRunAppSystemLock();
    void TryAddRunAppFirmaLock();

    TDateTime GetDataTimeBazy();
    bool BazaNaSieci() const;

    // The interactive login: true, or the silent abort when cancelled or refused.
    bool Logowanie(bool OnlyAdmin, bool AToJestStart);
    int32_t UstalUzytkownika(bool AOnlyConfirmAktUser, bool ACloseAppIfCancel, bool AOnlyAdmin);
    // Polish locale and the program's date format.
    void UstawJezykPL();
    // AHasloZakodowane is kept for the callers; a password is always checked as typed, never against the
    // stored text.
    TSetUserResult SetUser(const QString& ALogin, const QString& AHaslo, bool AHasloZakodowane, bool AcceptOnlyAdmin,
                           bool AddSystemDatabaseLock, bool TylkoZnajdz);
    TSetUserResult SetUserTylkoUstal(const QString& ALogin, const QString& AHaslo, bool AHasloZakodowane,
                                     int32_t& AID_Uzytkownik);
    bool SetUserSerwis(const QString& Inicjaly);
    bool SetUserSerwisTylkoUstal(const QString& Inicjaly, int32_t& AID_Uzytkownik);
    int32_t ZnajdzUser(const QString& ALogin, const QString& AZakodowaneHaslo);
    bool OnlyAdmin();
    bool HasloIsEmpty(const QString& ALogin);
    // Makes the administrators' group, and the administrator account with the password its first user
    // chooses; without one the account is not made and the call raises an error.
    void CheckAdminExists();
    bool SprawdzRegHasel(int32_t aId_User, TDateTime aDastaZmHasla, int32_t aId_RegulyHasel);
    bool ZmienHaslo();
    bool Sprawdz_SW_VAT();
    void SprawdzNewVATInfo();
    // Document numbering series (system/session/Numeracja.h): the series row found or created and locked
    // in the caller's transaction, false after "Nie można nadać numeracji - jest zablokowana." when
    // another transaction holds it; the next number of a document table.
    bool ZablokujNumeracjeDef(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2, int32_t Id_Tabeli3,
                              int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok, int32_t Id_SpisDok,
                              int32_t Id_Uzytkownik, const QString& DodOznNr, const QString& DodOznNr2,
                              int32_t Id_Akwizytor, int32_t ID_RaportKBI, int32_t aId_MscWystDok, int32_t aRokKal,
                              int32_t aNrEwi, int32_t& ID_Numeracja);
    bool ZablokujNumeracje(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2, int32_t Id_Tabeli3,
                           int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok, int32_t Id_SpisDok,
                           const QString& DodOznNr, int32_t& ID_Numeracja);
    bool ZablokujNumeracjeWgEwiST(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                  int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok,
                                  int32_t Id_SpisDok, const QString& DodOznNr, int32_t NrEwi, int32_t& ID_Numeracja);
    bool ZablokujNumeracjeWgMscWyst(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                    int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok,
                                    int32_t Id_SpisDok, const QString& DodOznNr, int32_t aId_MscWystDok,
                                    int32_t& ID_Numeracja);
    bool ZablokujNumeracjeBankKal(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                  int32_t Id_Tabeli3, int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok,
                                  int32_t Id_SpisDok, const QString& DodOznNr, int32_t RokKal, int32_t& ID_Numeracja);
    bool ZablokujNumeracjeBORozrach(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2,
                                    int32_t Id_Tabeli3, int32_t& ID_Numeracja);
    bool JestNumeracja(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2, int32_t Id_Tabeli3,
                       int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok, int32_t Id_SpisDok,
                       const QString& DodOznNr, int32_t RokKal, int32_t aNrEwi, int32_t& ID_Numeracja);
    // A missing series is created and committed at once, apart from Transaction.
    bool PobierzNumeracje(TvhTransaction* Transaction, int32_t Id_Tabeli1, int32_t Id_Tabeli2, int32_t Id_Tabeli3,
                          int32_t Id_RokObr, int32_t ID_MiesObr, int32_t ID_GrupaDok, int32_t Id_SpisDok,
                          const QString& DodOznNr, const QString& DodOznNr2, int32_t aId_MscWystDok,
                          int32_t& ID_Numeracja);
    bool BlokadaNumeracjiF8(TvhTransaction* aTransaction, int32_t aID_Numeracja);
    void SetGetNrQuery(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                       int32_t id_muneracja, const QString& aNumeracjaFieldName);
    int32_t GetMaxNr(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                     int32_t id_muneracja, const QString& aNumeracjaFieldName);
    int32_t GetNextNr(TvhTransaction* Transaction, const QString& TableName, const QString& FieldName,
                      const QString& opisNumeracji, int32_t id_muneracja, bool withFirstAsk,
                      const QString& aNumeracjaFieldName);
    int32_t GetNextNrExtraField(TvhTransaction* aTransaction, const QString& aTableName, const QString& aFieldName,
                                const QString& aOpisNumeracji, const QString& aExtraFieldName, int32_t aID_NUMERACJA,
                                int32_t aID_ExtraField, bool aWithFirstAsk);
    // The id the installation gives the administrator account.
    int32_t IdAdministratora() const { return FIdAdministratora; }
    void SetIdAdministratora(int32_t value) { FIdAdministratora = value; }
    // The statement monitor's event: a header before each new statement, then the text.
    void SQLMonitorSQL(const QString& EventText, TDateTime EventTime);
    // A lost connection: the message, then the process ends at once with exit code 1.
    static void OnRozlaczenieBazy(const std::exception& E);
    // The dates of the system database that the service login checks its expiry against.
    TDateTime GetDataUtwBazyPierw();
    TDateTime GetDataUtwBazyDrug();
    TDateTime GetDataUtwBazyTrz();

    TvhDatabase* SystemDatabase() const { return FSystemDatabase; }
    TvhTransaction* SystemTransaction() const { return FSystemTransaction; }
    TvhDatabase* FirmaDatabase() const { return FFirmaDatabase; }
    TvhTransaction* FirmaTransaction() const { return FFirmaTransaction; }

    TQUzytkownik* ZG_Quzytkownik() const { return Quzytkownik; }
    systemdb::TQGrupaUzyt* ZG_QGrupaUzyt() const { return QGrupaUzyt; }
    systemdb::TQfirma* ZG_QFirmy() const { return Qfirmy; }
    systemdb::TQFirmaIdentyfikator* QFirmyIdentyf() const { return QfirmyIdentyf; }
    bool SkipCheckVersion() const { return FSkipCheckVersion; }
    void SetSkipCheckVersion(bool value) { FSkipCheckVersion = value; }
    TRejestrOper* RejSystemOp() const { return FRejSystemOp.get(); }
    TRejestrOper* RejFirmaOp() const { return FREjFirmaOp.get(); }
    TDbLockListProxy* ListaBlokadFirma() const { return FListaBlokadFirma.get(); }
    TDbLockListProxy* ListaBlokadSystem() const { return FListaBlokadSystem.get(); }
    TGlobalDatabaseLock* BlokadaFirmaGlobal() const { return FBlokadaFirmaGlobal.get(); }
    TGlobalDatabaseLock* BlokadaSystemGlobal() const { return FBlokadaSystemGlobal.get(); }
    TStanProgUzyt* StanProgUzyt() const { return FStanProgUzyt.get(); }
    IPrawaSesji* Prawa() const { return FPrawa.get(); }
    QObject* LoginHistoria() const { return FLoginHistoria.get(); }
    bool SystemDatabaseConnected() const;
    bool FirmaDatabaseConnected() const;
    bool FirmaConnected() const { return FFirmaConnected; }
    int32_t lDokRunAppSystem() const { return FlDokRunAppSystem; }
    int32_t lDokRunAppFirma() const { return FlDokRunAppFirma; }
    const std::function<void(TvhQuery*&)>& onGetUserFirma() const { return fonGetUserFirma; }
    void SetonGetUserFirma(const std::function<void(TvhQuery*&)>& value) { fonGetUserFirma = value; }
    TvhQuery* QUzytkownikFirma() const { return fQUzytkownikFirma; }
    const std::function<void()>& WylogujOnEvent() const { return fWylogujOnEvent; }
    void SetWylogujOnEvent(const std::function<void()>& value) { fWylogujOnEvent = value; }
    TDateTime DataTimeBazy() { return GetDataTimeBazy(); }
    TDateTime DateLogin() const { return fDateLogin; }
    TDateTime DataOstLog() const { return fDataOstLog; }
    const QString& UserName() const { return fUserName; }
    const QString& Stanowisko() const { return fStanowisko; }
    int32_t SQLEventNumber() const { return FSQLEventNumber; }
    systemdb::TQNUMERACJA* QNumeracjaQuery() const { return QNumeracja.get(); }
    TvhQuery* QPodajNumer() const { return FQPodajNumer; }
    // Where SystemConnect and FirmaConnect find the databases; none: the installation's location file.
    void SetMiejsceBaz(const std::optional<TMiejsceBaz>& value) { FMiejsceBaz = value; }

    // The program works with a company database; a program on the system database alone clears it.
    bool NeedConectToFirma = true;
    // The statement monitor, inactive until the live SQL monitor switches it on.
    TSQLMonitor SQLMonitor;

private:
    bool ConnectDatabase(TvhDatabase* ADatabase, const QString& AFileName, bool AWithMesage, bool AMinBuffers,
                         TDatabaseConnect& AConnect);
    void FirmaConnectSequence(const QString& IdentFirmy, bool CheckVersion, bool CheckPlatform,
                              bool CheckAreDectivatedIndexes, bool LoadKontekstTable);
    void UstawTrybCacheSystemu();
    void UstawTrybCacheFirmy();
    QString ParamFirmy(int32_t ANumer);
    void UtworzBlokadeGlobalnaSystemu();
    void ZalozBlokadeGlobalnaSystemu();
    void UtworzListeBlokadSystemu();
    void UtworzRejestrSystemu();
    void UtworzQuzytkownik();
    void UtworzQGrupaUzyt();
    void UtworzHistorieLogowan();
    void UtworzBlokadeGlobalnaFirmy();
    void ZalozBlokadeGlobalnaFirmy();
    void PobierzUzytkownikowFirmy();
    void UtworzListeBlokadFirmy(const QString& IdentFirmy);
    void UtworzRejestrFirmy();
    TDaneUzytkownik& DaneUzytkownik();
    // The user's id when the login (and the password, unless the account was located by id) is right.
    int32_t TestPoswiadczen(const QString& ALogin, const QString* AHaslo, bool AHasloZakodowane);
    bool UzytkownikAktywny(const QString& ALogin);
    TSetUserResult UstawUzytkownika(const QString& ALogin, const QString* AHaslo, bool AHasloZakodowane,
                                    bool AcceptOnlyAdmin, bool AddSystemDatabaseLock, bool TylkoZnajdz);
    void ZnacznikOstatniegoLogowania(int32_t AId);
    void LimitWejscSerwisowych();
    void OznaczBlokadyAktywne();
    bool ZnajdzKontoSerwisowe();

    TvhDatabase* FSystemDatabase;
    TvhTransaction* FSystemTransaction;
    TvhDatabase* FFirmaDatabase;
    TvhTransaction* FFirmaTransaction;
    systemdb::TQfirma* Qfirmy = nullptr;
    systemdb::TQFirmaIdentyfikator* QfirmyIdentyf = nullptr;
    TQUzytkownik* Quzytkownik = nullptr;
    systemdb::TQGrupaUzyt* QGrupaUzyt = nullptr;
    bool FFirmaConnected = false;
    std::unique_ptr<TRejestrOper> FRejSystemOp;
    std::unique_ptr<TRejestrOper> FREjFirmaOp;
    std::unique_ptr<TDbLockList> FListaBlokadSystemInternal;
    std::unique_ptr<TDbLockListProxy> FListaBlokadSystem;
    std::unique_ptr<TDbLockListProxy> FListaBlokadFirma;
    std::unique_ptr<TGlobalDatabaseLock> FBlokadaSystemGlobal;
    std::unique_ptr<TGlobalDatabaseLock> FBlokadaFirmaGlobal;
    int32_t FlDokRunAppSystem = -1;
    int32_t FlDokRunAppFirma = -1;
    std::unique_ptr<systemdb::TQNUMERACJA> QNumeracja;
    std::unique_ptr<TStanProgUzyt> FStanProgUzyt;
    std::unique_ptr<QObject> FLoginHistoria;
    int32_t FSQLEventNumber = 0;
    TDateTime FLastTime;
    QString fUserName;
    QString fStanowisko;
    TvhQuery* FQPodajNumer = nullptr;
    TvhQuery* fQUzytkownikFirma = nullptr;
    std::function<void(TvhQuery*&)> fonGetUserFirma;
    bool FSkipCheckVersion = false;
    std::unique_ptr<TDateTimeZBazy> FDateTimeZBazy;
    std::function<void()> fWylogujOnEvent;
    TDateTime fDataOstLog;
    TDateTime fDataAkt;
    TDateTime fDateLogin;
    std::unique_ptr<IPrawaSesji> FPrawa;
    std::unique_ptr<TDaneUzytkownik> FDaneUzytkownik;
    int32_t FIdAdministratora = 0;
    bool FLogowanieTrwa = false;
    std::optional<TMiejsceBaz> FMiejsceBaz;
    // This module feeds the database layer's statements to its SQL monitor.
    bool FSqlMonitorHook = false;
};

// The program's system data module; null in programs without one.
extern TDMsystem* DMsystem;
