/*
 * Holds one program session's two database connections, one to the system database and one to the
 * chosen company, with the locks, registers and shared queries that depend on them. Control
 * normally runs from SystemConnect to SetFirma, which checks the user's right to the company,
 * opens it through FirmaConnect and then publishes it to the configuration and handlers. Company
 * locks sit in the list created by the system connection, so the company has to be disconnected
 * first and the system second, as the destructor does. A failed check during connecting leaves
 * through Abort, not through a return value.
 */
#include "system/session/DM_system.h"

#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSqlMonitor.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/locks/vhDbLocks.h"
#include "system/monitor/LMKMonitor.h"
#include "system/register/RejestrOper.h"
#include "system/session/FirmaHooks.h"
#include "system/session/ProgramInfo.h"
#include "system/session/SprawdzanieUDF.h"
#include "system/session/SprawdzenieBazy.h"
#include "system/session/StanProgUzyt.h"
#include "system/tables/obiektyTabelSystem.h"
#include "tables/generated/system-database.h"

#include <QComboBox>
#include <QDebug>
#include <atomic>
#include <cstdlib>

// Zero stands for no known user: the lock lists and operation registers are then created without a
// user id. It is read when they are created, so a value set later does not reach existing ones by
// itself.
int32_t GlobalIdUzytkownik = 0;
int32_t GlobalNrUzytkownika = 0;
int32_t TrybCacheSystemu = 0;
int32_t TrybCacheFirmy = 0;
QString FolderStatystykZapytan;
bool StatystykiZapytanWlaczone = false;
// While this is null no run lock is taken, and the TryAdd methods let the program continue without
// one.
TLockDef* LockDefRunApp = nullptr;
// Optional entry points into other services. Each call here tests its hook first, so an empty one
// means a fallback or a skipped step.
THakiSesji HakiSesji;
std::function<void(const QString& AIdent)> PoUstawieniuFirmyHandler;
// Called from FirmaDisConnect before the state is saved and the company locks are released, so a
// handler can still use them when the connection is alive.
std::function<void()> PrzedRozlaczeniemFirmyHandler;
TDMsystem* DMsystem = nullptr;

namespace {

// The rights object standing for a company.
constexpr int32_t ObiektFirma = 10000;

QString StartsANewStatement() { return QStringLiteral("\r\n[A"); }

// Both session transactions are read-only and end in a rollback by default, so they serve lookups.
// A change to the data needs a transaction of its own.
void UstawTransakcje(TvhTransaction& transaction, TvhDatabase& database, int32_t tag)
{
    transaction.SetTag(tag);
    transaction.SetDefaultDatabase(&database);
    transaction.SetAsReadOnly(true);
    transaction.SetDefaultAction(TFbTransactionAction::Rollback);
}

// The services' hooks where set, else the configuration's own answers.
bool PrawaStanowiskaIModulyFirmy(TDMsystem& ADM)
{
    // The hook's answer is final and the configuration is then not asked. With neither a hook nor
    // a configuration the result is true, so a session without those services is not blocked.
    if (HakiSesji.UstawPrawaStanowiskaAndModulyFirm)
        return HakiSesji.UstawPrawaStanowiskaAndModulyFirm(ADM);
    return !Konfig || Konfig->UstawPrawaStanowiskaAndModulyFirm();
}

bool PrawoDoJakiegosModulu(TDMsystem& ADM)
{
    if (HakiSesji.JestPrawoDoJakiegosModulu)
        return HakiSesji.JestPrawoDoJakiegosModulu(ADM);
    return !Konfig || Konfig->JestPrawoDoJakiegosModulu();
}

} // namespace

void TDateTimeZBazy::SetQuerySQLText()
{
    SetSQL({QStringLiteral("select current_date, current_timestamp from rdb$database")});
}

// Closing and reopening the query on each call makes the server evaluate the time again. Column
// index 1 is the second one, current_timestamp; index 0 holds the date alone. An empty result
// gives a default TDateTime.
TDateTime TDateTimeZBazy::GetDateTime()
{
    vhOpen(QString());
    const TDateTime result = Eof() ? TDateTime() : Fields().Fields(1)->AsDateTime();
    vhClose(QString());
    return result;
}

// Makes the components that live as long as the session and opens no connection. The databases,
// transactions and queries with this object as parent are deleted by QObject, after the destructor
// body and the members held by smart pointers.
TDMsystem::TDMsystem(QObject* AOwner)
    : QObject(AOwner),
      FSystemDatabase(new TvhDatabase(this)),
      FSystemTransaction(new TvhTransaction(this)),
      FFirmaDatabase(new TvhDatabase(this)),
      FFirmaTransaction(new TvhTransaction(this))
{
    setObjectName(QStringLiteral("DMsystem"));
    FSystemDatabase->setObjectName(QStringLiteral("SystemDatabase"));
    FSystemDatabase->SetLoginPrompt(false);
    FSystemTransaction->setObjectName(QStringLiteral("SystemTransaction"));
    UstawTransakcje(*FSystemTransaction, *FSystemDatabase, 10004);
    FFirmaDatabase->setObjectName(QStringLiteral("FirmaDatabase"));
    FFirmaDatabase->SetLoginPrompt(false);
    FFirmaTransaction->setObjectName(QStringLiteral("FirmaTransaction"));
    UstawTransakcje(*FFirmaTransaction, *FFirmaDatabase, 10005);

    // Turning this off lets SetFirma choose a company without opening its database: FirmaConnect
    // then reports success at once and JestPrawoDoFirmy skips the right to the program itself.
    NeedConectToFirma = true;
    Qfirmy = new systemdb::TQfirma(this);
    Qfirmy->CreateCache(QString(), FSystemDatabase);
    Qfirmy->SetDatabase(FSystemDatabase);
    Qfirmy->SetTransaction(FSystemTransaction);
    Qfirmy->SqlSet(QStringLiteral("*"), QStringLiteral("FIRMA"), QString());
    QfirmyIdentyf = new systemdb::TQFirmaIdentyfikator(this);
    QfirmyIdentyf->CreateCache(QString(), FSystemDatabase);
    QfirmyIdentyf->SetDatabase(FSystemDatabase);
    QfirmyIdentyf->SetTransaction(FSystemTransaction);
    QfirmyIdentyf->SqlSet(QStringLiteral("ID_FIRMA,IDENTYFIKATOR,OPIS,ODDZIAL,JESTBAZADD"), QStringLiteral("FIRMA"),
                          QString());
    // The globals follow the session created last, while DMsystem further down keeps the first one
    // for as long as it exists.
    GlobalFirmaDatabase = FFirmaDatabase;
    GlobalFirmaTransaction = FFirmaTransaction;
    GlobalSystemDatabase = FSystemDatabase;
    GlobalSystemTransaction = FSystemTransaction;
    FlDokRunAppSystem = -1;
    FlDokRunAppFirma = -1;
    if (biblStr::IdentyfikatorProgramu == -2)
        FFirmaDatabase->SetIsProcedureNieaktywnyIndex(Global::nbTrue);
    if (HakiSesji.UtworzPrawa)
        FPrawa = HakiSesji.UtworzPrawa(*this);
    QNumeracja.reset(TvhQuery::NewEditable<systemdb::TQNUMERACJA>(nullptr, nullptr, true, true, false));
    FQPodajNumer = new TvhQuery(this);
    FStanProgUzyt = std::make_unique<TStanProgUzyt>(FFirmaDatabase, this);
    SQLMonitor.SetActive(false);
    SQLMonitor.OnSQL = [this](const QString& EventText, TDateTime EventTime) { SQLMonitorSQL(EventText, EventTime); };
    // The hook is process-wide, so it is taken only when free, and FSqlMonitorHook remembers that
    // it is ours to remove. The lambdas capture this object and must not outlive it.
    vhSqlMonitor::THook& hook = vhSqlMonitor::Hook();
    if (!hook.Zdarzenie) {
        // Asks whether an event is wanted before it is reported. The cast relies on TRodzaj and
        // TTraceFlag having the same numbering, so both have to change together.
        hook.Chce = [this](vhSqlMonitor::TRodzaj kind) {
            return SQLMonitor.Active() && SQLMonitor.TraceFlag(TTraceFlag(kind));
        };
        hook.Zdarzenie = [this](vhSqlMonitor::TRodzaj kind, const QString& EventText) {
            SQLMonitor.Zdarzenie(TTraceFlag(kind), EventText);
        };
        FSqlMonitorHook = true;
    }
    if (!GetDbDisconnectCallback())
        SetDbDisconnectCallback(&TDMsystem::OnRozlaczenieBazy);
    if (!DMsystem)
        DMsystem = this;
}

// Disconnects the company before the system, then drops the helpers, and clears the globals last.
// Exceptions from disconnecting are logged and swallowed, since one leaving a destructor would end
// the program.
TDMsystem::~TDMsystem()
{
    // The locks and lists hold the connections: they go before the components.
    try {
        FirmaDisConnect();
        SystemDisConnect();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Disconnecting the session failed:" << ExceptionMessage(e);
    }
    if (FSqlMonitorHook)
        vhSqlMonitor::Hook() = vhSqlMonitor::THook();
    SQLMonitor.SetActive(false);
    SQLMonitor.OnSQL = nullptr;
    // The names were copied when the company was connected, so the log can be written although the
    // connections are already closed.
    if (StatystykiZapytanWlaczone)
        vhQuery::SaveOperationStatsLog(fStanowisko, fUserName);
    FStanProgUzyt.reset();
    FRejSystemOp.reset();
    FREjFirmaOp.reset();
    if (Quzytkownik)
        Quzytkownik->vhClose(QStringLiteral("-a -e"));
    FDateTimeZBazy.reset();
    FPrawa.reset();
    // Each global is cleared only if it still points to this session's object, so a second session
    // that has taken them over keeps its own.
    if (GlobalFirmaDatabase == FFirmaDatabase)
        GlobalFirmaDatabase = nullptr;
    if (GlobalFirmaTransaction == FFirmaTransaction)
        GlobalFirmaTransaction = nullptr;
    if (GlobalSystemDatabase == FSystemDatabase)
        GlobalSystemDatabase = nullptr;
    if (GlobalSystemTransaction == FSystemTransaction)
        GlobalSystemTransaction = nullptr;
    if (DMsystem == this)
        DMsystem = nullptr;
}

bool TDMsystem::SystemDatabaseConnected() const { return FSystemDatabase->Connected(); }

bool TDMsystem::FirmaDatabaseConnected() const { return FFirmaDatabase->Connected(); }

// Opens a database either from the configured place or from the explicit one in FMiejsceBaz.
// Without an explicit place AMinBuffers also selects the kind of connection: true means the system
// database and AFileName is not used. The error text and the no-server flag stay in AConnect for
// the caller.
bool TDMsystem::ConnectDatabase(TvhDatabase* ADatabase, const QString& AFileName, bool AWithMesage, bool AMinBuffers,
                                TDatabaseConnect& AConnect)
{
    bool connected = false;
    if (!FMiejsceBaz) {
        connected = AMinBuffers ? AConnect.SystemConnect(ADatabase, AWithMesage)
                                : AConnect.FirmaConnect(ADatabase, AWithMesage, AFileName);
    } else {
        TDatabaseLocation location;
        location.RemoteSerwer = FMiejsceBaz->RemoteSerwer;
        location.SerwerName = FMiejsceBaz->SerwerName;
        location.ProtocolName = static_cast<TIBNetProtocol>(FMiejsceBaz->ProtocolName);
        location.DatabaseDir = FMiejsceBaz->DatabaseDir;
        // A name containing a dot counts as a complete file name, and one without a dot gets the
        // configured extension. With the extension ".fdb", "systemvh" becomes "systemvh.fdb",
        // while "a.fdb" stays as it is.
        location.DatabaseFileName = AFileName.contains(u'.') ? AFileName : AFileName + FMiejsceBaz->DatabaseFileExt;
        ADatabase->SetUseMinBuffers(AMinBuffers);
        connected = AConnect.FirmaConnect(ADatabase, AWithMesage, location);
    }
    return connected;
}

// Starts by disconnecting, so it can be called again after a failure or to reconnect. The order
// matters: the global lock object exists before it is locked, and the lock list is bound to an
// open database. Any refusal leaves by Abort, possibly with the database still open, and the next
// call or the destructor closes it.
void TDMsystem::SystemConnect()
{
    SystemDisConnect();
    TDatabaseConnect connect;
    if (!ConnectDatabase(FSystemDatabase, QStringLiteral("systemvh"), true, true, connect)) {
        // A server that is not running is no fault of the settings: its message said all.
        if (!connect.BrakSerwera())
            Inf(QStringLiteral("W celu konfiguracji połączenia z bazą danych uruchom program \"Tessarin\""), 100);
        Abort();
    }
    UstawTrybCacheSystemu();
    if (!SprawdzenieBazy::SprawdzSerwerFB25(*FSystemDatabase))
        Abort();
    if (biblStr::IdentyfikatorProgramu != -1 && biblStr::IdentyfikatorProgramu != -13
        && !FSystemDatabase->CheckSerwerToDatabasePlatform())
        Abort();
    UtworzBlokadeGlobalnaSystemu();
    ZalozBlokadeGlobalnaSystemu();
    UtworzListeBlokadSystemu();
    UtworzRejestrSystemu();
    SprawdzenieBazy::SprawdzWersjeBazySystemowej(*FSystemDatabase, FSkipCheckVersion);
    if (!SprawdzWersjeUDF(GlobalSystemTransaction, true))
        Abort();
    if (biblStr::IdentyfikatorProgramu != -13)
        SprawdzenieBazy::SprawdzBibliotekeKlienta(*GlobalSystemDatabase);
    UtworzQuzytkownik();
    UtworzQGrupaUzyt();
    SprawdzenieBazy::SprawdzInneWersjeProgramu(*GlobalSystemDatabase);
    UtworzHistorieLogowan();
}

// An empty or non-numeric parameter gives mode 0, because ok stays false in both cases: "1" gives
// 1, "" and "x" give 0. The event alerter is attached only in mode 1 and only when the rights
// module supplies one.
void TDMsystem::UstawTrybCacheSystemu()
{
    const QString text = FSystemTransaction
                             ->PodajzQuery(QStringLiteral("WARTOSC"), QStringLiteral("KONFPROGR"),
                                           QStringLiteral("NUMERPARAM = ") + QString::number(25))
                             .AsString()
                             .trimmed();
    bool ok = false;
    TrybCacheSystemu = text.isEmpty() ? 0 : text.toInt(&ok);
    if (!ok)
        TrybCacheSystemu = 0;
    vhQuery::SystemCacheMode = uint8_t(TrybCacheSystemu);
    if (TrybCacheSystemu == 1 && FPrawa)
        if (TvhEventAlerterQuery* alerter = FPrawa->UtworzAlerterSystemu(*FSystemDatabase))
            FSystemDatabase->SetEventAlerterQuery(alerter);
}

void TDMsystem::UtworzBlokadeGlobalnaSystemu()
{
    FBlokadaSystemGlobal = std::make_unique<TGlobalDatabaseLock>();
    FBlokadaSystemGlobal->SetDatabase(FSystemDatabase);
}

void TDMsystem::ZalozBlokadeGlobalnaSystemu()
{
    if (!FBlokadaSystemGlobal->LockUnLock(QString()))
        Abort();
}

// The proxy keeps a raw pointer to the internal list, so the list is made first and has to be
// released after the proxy. The company's proxy is later built over the same list.
void TDMsystem::UtworzListeBlokadSystemu()
{
    FListaBlokadSystemInternal = std::make_unique<TDbLockList>();
    FListaBlokadSystem = std::make_unique<TDbLockListProxy>(FListaBlokadSystemInternal.get());
    FListaBlokadSystem->SetDatabase(FSystemDatabase);
    if (GlobalIdUzytkownik != 0)
        FListaBlokadSystem->SetId_Uzytkownik(GlobalIdUzytkownik);
    // A lock handle has meaning only within the list that issued it, so a new list starts with
    // none held.
    FlDokRunAppSystem = -1;
}

// The register object survives a reconnect and is only bound again, unlike the company's register,
// which is made anew for each company connection.
void TDMsystem::UtworzRejestrSystemu()
{
    if (!FRejSystemOp)
        FRejSystemOp = std::make_unique<TRejestrOper>();
    FRejSystemOp->SetDatabase(FSystemDatabase);
    if (GlobalIdUzytkownik != 0)
        FRejSystemOp->SetId_Uzytkownik(GlobalIdUzytkownik);
}

// Made once and kept across reconnects, so pointers to the query held elsewhere stay valid.
// UtworzQGrupaUzyt works the same way.
void TDMsystem::UtworzQuzytkownik()
{
    if (Quzytkownik)
        return;
    Quzytkownik = new TQUzytkownik(this, FSystemDatabase);
    Quzytkownik->SetTransaction(GlobalSystemTransaction);
}

void TDMsystem::UtworzQGrupaUzyt()
{
    if (QGrupaUzyt)
        return;
    QGrupaUzyt = new systemdb::TQGrupaUzyt(this);
    QGrupaUzyt->SetDatabase(FSystemDatabase);
    QGrupaUzyt->SetTransaction(GlobalSystemTransaction);
    QGrupaUzyt->SqlSet(QStringLiteral("*"), QStringLiteral("GRUPAUZYT"), QString());
}

void TDMsystem::UtworzHistorieLogowan()
{
    FLoginHistoria = HakiSesji.UtworzHistorieLogowan ? HakiSesji.UtworzHistorieLogowan(*this) : nullptr;
}

// Returns false only when the database cannot be opened, after showing the reason. A failure in
// the later checks closes the company again and passes the exception on. True does not prove a
// connection: with NeedConectToFirma off the previous company is closed and nothing is opened.
bool TDMsystem::FirmaConnect(const QString& IdentFirmy, bool CheckVersion, bool CheckPlatform, bool CheckReorgPoz,
                             bool CheckAreDectivatedIndexes, bool LoadKontekstTable)
{
    Q_UNUSED(CheckReorgPoz);
    FirmaDisConnect();
    if (!NeedConectToFirma)
        return true;
    if (FFirmaTransaction->Active())
        FFirmaTransaction->vhRollback(QString());
    // FirmaDisConnect returns early when the company does not count as connected, so a connection
    // opened in some other way is closed here.
    FFirmaDatabase->SetConnected(false);
    TDatabaseConnect connect;
    if (!ConnectDatabase(FFirmaDatabase, IdentFirmy, false, false, connect)) {
        InfOk2(QStringLiteral("Błąd połączenia z bazą danych firmy \"%1\" o treści: \r\r%2")
                   .arg(IdentFirmy, connect.ConnectErrorStr()));
        return false;
    }
    try {
        FirmaConnectSequence(IdentFirmy, CheckVersion, CheckPlatform, CheckAreDectivatedIndexes, LoadKontekstTable);
    } catch (...) {
        // The sequence may have failed before the connection counted as made: disconnect in any case.
        FFirmaConnected = true;
        FirmaDisConnect();
        throw;
    }
    return true;
}

QString TDMsystem::ParamFirmy(int32_t ANumer)
{
    return FFirmaTransaction
        ->PodajzQuery(QStringLiteral("WARTOSC"), QStringLiteral("KONFFIRMY"), QStringLiteral("NUMERPARAM = ") + QString::number(ANumer))
        .AsString()
        .trimmed();
}

// The default differs from the system's: an empty or non-numeric parameter gives mode 2 here,
// where UstawTrybCacheSystemu falls back to 0. The alerter also receives fWylogujOnEvent.
void TDMsystem::UstawTrybCacheFirmy()
{
    bool ok = false;
    TrybCacheFirmy = ParamFirmy(874).toInt(&ok);
    if (!ok)
        TrybCacheFirmy = 2;
    vhQuery::CompanyCacheMode = uint8_t(TrybCacheFirmy);
    if (TrybCacheFirmy == 1 && FPrawa)
        if (TvhEventAlerterQuery* alerter = FPrawa->UtworzAlerterFirmy(*FFirmaDatabase, fWylogujOnEvent))
            FFirmaDatabase->SetEventAlerterQuery(alerter);
}

// Runs after the database is open and turns the bare connection into a usable company session.
// Steps rely on earlier ones: the run lock needs the company's view of the lock list, and the
// later hooks expect a session already marked as connected. Every throw from here is handled in
// FirmaConnect, so the steps need no clean-up of their own.
void TDMsystem::FirmaConnectSequence(const QString& IdentFirmy, bool CheckVersion, bool CheckPlatform,
                                     bool CheckAreDectivatedIndexes, bool LoadKontekstTable)
{
    FolderStatystykZapytan = ParamFirmy(552);
    vhQuery::StatsFolder = FolderStatystykZapytan;
    // Statistics do not carry over from the previous company and have to be switched on again
    // after connecting.
    StatystykiZapytanWlaczone = false;
    UstawTrybCacheFirmy();
    if (!SprawdzenieBazy::SprawdzSerwerFB25(*FFirmaDatabase))
        Abort();
    if (CheckPlatform) {
        if (!FFirmaDatabase->CheckSerwerToDatabasePlatform())
            Abort();
        if (biblStr::IdentyfikatorProgramu != -1 && biblStr::IdentyfikatorProgramu != -13 && Konfig
            && Konfig->PotrzebnaRekompSkrypt()) {
            BladOk(QStringLiteral("Baza ") + IdentFirmy + QStringLiteral(" wymaga rekompilacji skryptów!")
                       + QStringLiteral("\r") + QStringLiteral("\r")
                       + QStringLiteral("Należy uruchomić Kalverno i uruchomić opcję rekompilacji skryptów.")
                       + QStringLiteral("\r") + QStringLiteral("Nie jest możliwe połączenie do bazy danych!"),
                   100);
            Abort();
        }
    }
    UtworzBlokadeGlobalnaFirmy();
    ZalozBlokadeGlobalnaFirmy();
    if (CheckVersion)
        SprawdzenieBazy::SprawdzWersjeBazyFirmy(*FFirmaDatabase, FSkipCheckVersion);
    PobierzUzytkownikowFirmy();
    if (HakiSesji.UzytkownicyFirmy)
        HakiSesji.UzytkownicyFirmy(*this);
    UtworzListeBlokadFirmy(IdentFirmy);
    if (CheckAreDectivatedIndexes)
        SprawdzenieBazy::SprawdzDeaktywowaneIndeksy(*GlobalFirmaDatabase);
    UtworzRejestrFirmy();
    TryAddRunAppFirmaLock();
    // The counterpart of the Save in FirmaDisConnect, which writes the user's state while the
    // database is still open.
    if (LoadKontekstTable)
        FStanProgUzyt->Load();
    FFirmaConnected = true;
    if (HakiSesji.FiltryIDrukarkiFiskalne)
        HakiSesji.FiltryIDrukarkiFiskalne(*this);
    if (CheckVersion && biblStr::IdentyfikatorProgramu == -2 && HakiSesji.NaprawyJednorazowe)
        HakiSesji.NaprawyJednorazowe(*this);
    if (HakiSesji.PoprawkiStartowe)
        HakiSesji.PoprawkiStartowe(*this, CheckVersion);
    // Copied now because the destructor needs both names for the statistics log at a time when the
    // configuration may have moved on.
    fUserName = Konfig ? Konfig->AktUserName() : QString();
    fStanowisko = Konfig ? Konfig->AktStanowisko() : QString();
    if (Konfig)
        Konfig->TypesRegister().UstawKontekstDlaTypowKonfiguracji();
}

void TDMsystem::UtworzBlokadeGlobalnaFirmy()
{
    FBlokadaFirmaGlobal = std::make_unique<TGlobalDatabaseLock>();
    FBlokadaFirmaGlobal->SetDatabase(FFirmaDatabase);
}

void TDMsystem::ZalozBlokadeGlobalnaFirmy()
{
    if (!FBlokadaFirmaGlobal->LockUnLock(QString()))
        Abort();
}

void TDMsystem::PobierzUzytkownikowFirmy()
{
    if (fonGetUserFirma)
        fonGetUserFirma(fQUzytkownikFirma);
}

// Gives the company its own view of the session's lock list, marked with the company's id. Without
// a system connection there is no list, FListaBlokadFirma stays null and the run lock is skipped
// without an error. A company not found in the register gets id 0.
void TDMsystem::UtworzListeBlokadFirmy(const QString& IdentFirmy)
{
    FListaBlokadFirma.reset();
    FlDokRunAppFirma = -1;
    // The company's locks live in the session's one list, which exists while the system is connected.
    if (!FListaBlokadSystemInternal)
        return;
    FListaBlokadFirma = std::make_unique<TDbLockListProxy>(FListaBlokadSystemInternal.get());
    if (!Qfirmy->Active())
        Qfirmy->vhOpen(QString());
    FListaBlokadFirma->SetId_Firma(
        Qfirmy->vhLocate(QStringLiteral("IDENTYFIKATOR"), IdentFirmy, {}, QString()) ? Qfirmy->ID_FIRMA->AsInteger() : 0);
    if (GlobalIdUzytkownik != 0)
        FListaBlokadFirma->SetId_Uzytkownik(GlobalIdUzytkownik);
}

void TDMsystem::UtworzRejestrFirmy()
{
    FREjFirmaOp = std::make_unique<TRejestrOper>();
    FREjFirmaOp->SetDatabase(FFirmaDatabase);
    if (GlobalIdUzytkownik != 0)
        FREjFirmaOp->SetId_Uzytkownik(GlobalIdUzytkownik);
}

// Selects a company in stages: register lookup, right to the company, connection, then rights to
// modules. A false result means the company was not selected, and a refusal after connecting
// closes the database again. The configuration and the handler learn of the company only once all
// of these have passed.
bool TDMsystem::SetFirma(int32_t ID_firma, bool CheckVersion, bool CheckPlatform)
{
    if (!Qfirmy->Active())
        Qfirmy->vhOpen(QString());
    if (!Qfirmy->vhLocate(QStringLiteral("ID_FIRMA"), ID_firma, {}, QString())) {
        InfOk(QStringLiteral("Nie znaleziono firmy w spisie."));
        return false;
    }
    // The values are copied before connecting, because UtworzListeBlokadFirmy searches the same
    // query and moves its cursor.
    const QString ident = Qfirmy->IDENTYFIKATOR->AsString();
    const QString opis = Qfirmy->OPIS->AsString();
    const bool maBazeDokZew = Qfirmy->JESTBAZADD->AsInteger() != 0;
    if (!JestPrawoDoFirmy(ID_firma, ident, true))
        return false;
    if (!FirmaConnect(ident, CheckVersion, CheckPlatform, true, true, true))
        return false;
    const bool mainProgram = biblStr::IdentyfikatorProgramu == -2;
    if (mainProgram) {
        if (!PrawaStanowiskaIModulyFirmy(*this)) {
            FirmaDisConnect();
            return false;
        }
        if (!PrawoDoJakiegosModulu(*this)) {
            Inf(QStringLiteral("Nie masz praw do żadnego modułu lub brak dostępnych modułów dla wybranej firmy."), 100);
            FirmaDisConnect();
            return false;
        }
        if (Konfig && !Konfig->JestPrawoUserDoJakiegosModulu()) {
            Inf(QStringLiteral("Nie masz praw do żadnego modułu w wybranej firmie."), 100);
            FirmaDisConnect();
            return false;
        }
    }
    if (Konfig)
        Konfig->SetAktFirma(ID_firma, ident, opis, maBazeDokZew);
    // For the main program this is a second call, made now that the configuration knows the
    // current company; the first only decided whether to go on. The result is not used here.
    if (biblStr::IdentyfikatorProgramu == -13 || mainProgram)
        PrawaStanowiskaIModulyFirmy(*this);
    if (PoUstawieniuFirmyHandler)
        PoUstawieniuFirmyHandler(ident);
    return true;
}

// Does nothing when the system database is not connected. Both run locks are deleted while their
// lists exist, the two proxies go before the list they point to, and the connection closes last
// because the locks are bound to it.
void TDMsystem::SystemDisConnect()
{
    if (!FSystemDatabase || !FSystemDatabase->Connected())
        return;
    FLoginHistoria.reset();
    DisableSystemBlokadaRunApp();
    FBlokadaSystemGlobal.reset();
    // The company's view of the list goes with the list.
    DisableFirmaBlokadaRunApp();
    FListaBlokadFirma.reset();
    FListaBlokadSystem.reset();
    FListaBlokadSystemInternal.reset();
    FSystemDatabase->SetConnected(false);
}

void TDMsystem::FirmaDisConnect()
{
    if (!FFirmaConnected)
        return;
    // Cleared before the handler runs, so a handler that calls FirmaDisConnect again returns at
    // once instead of recursing.
    FFirmaConnected = false;
    if (PrzedRozlaczeniemFirmyHandler)
        PrzedRozlaczeniemFirmyHandler();
    if (!FFirmaDatabase->Connected())
        return;
    FStanProgUzyt->Save();
    DisableFirmaBlokadaRunApp();
    FBlokadaFirmaGlobal.reset();
    FListaBlokadFirma.reset();
    FFirmaDatabase->SetConnected(false);
}

// Fills the combo with company identifiers, keeping each ID_FIRMA as item data, and connects the
// system database if needed. AAddWhere is a complete SQL condition without the word WHERE; such a
// list is sorted by identifier, while the unfiltered one takes its order from QfirmyIdentyf.
void TDMsystem::FillComboFirm(QComboBox* CBFirma, const QString& AAddWhere)
{
    CBFirma->clear();
    if (!SystemDatabaseConnected())
        SystemConnect();
    const auto add = [CBFirma](TvhQuery& query) {
        TField* id = query.FieldByName(QStringLiteral("ID_FIRMA"));
        TField* ident = query.FieldByName(QStringLiteral("IDENTYFIKATOR"));
        for (query.First(); !query.Eof(); query.Next())
            CBFirma->addItem(ident->AsString(), id->AsInteger());
    };
    if (!AAddWhere.isEmpty()) {
        TvhQuery query;
        query.SetDatabase(FSystemDatabase);
        query.SetTransaction(FSystemTransaction);
        query.SetSQL({QStringLiteral("SELECT ID_FIRMA, IDENTYFIKATOR FROM FIRMA"), QStringLiteral("WHERE ") + AAddWhere,
                      QStringLiteral("ORDER BY IDENTYFIKATOR")});
        query.vhOpen(QString());
        add(query);
        query.vhClose(QString());
    } else {
        // Reopening the shared query makes companies added since the last call appear.
        QfirmyIdentyf->vhClose(QString());
        QfirmyIdentyf->vhOpen(QString());
        add(*QfirmyIdentyf);
    }
    // The last used company is preselected if it is in the list, otherwise the first entry. In an
    // empty combo nothing is selected.
    const int last = Konfig ? CBFirma->findData(Konfig->LastFirmaID()) : -1;
    CBFirma->setCurrentIndex(last >= 0 ? last : 0);
}

// Decides whether the user may enter the company and, on success, leaves the rights module
// switched to it. An administrator passes without a lookup. Others need a PrawoDoFirmy row and
// then the rights themselves; without a rights module the row alone is enough.
bool TDMsystem::JestPrawoDoFirmy(int32_t Id_firma, const QString& IdentFirmy, bool AShowInfo)
{
    if (Konfig && Konfig->AktUserAdmin()) {
        if (FPrawa)
            FPrawa->SetStanObjPraw(ObiektFirma, Id_firma);
        return true;
    }
    systemdb::TQPrawoDoFirmy prawo;
    prawo.SetDatabase(FSystemDatabase);
    prawo.SetTransaction(FSystemTransaction);
    prawo.SetSQL({QStringLiteral("SELECT * FROM PrawoDoFirmy WHERE (ID_UZYTKOWNIK = ") + QString::number(GlobalIdUzytkownik)
                  + QStringLiteral(") and (") + QStringLiteral("ID_FIRMA = ") + QString::number(Id_firma)
                  + QStringLiteral(")")});
    prawo.vhOpen(QString());
    const bool row = !prawo.Eof();
    prawo.vhClose(QString());
    if (!row) {
        if (AShowInfo) {
            const QString text = QStringLiteral("Firma : ") + u'"' + IdentFirmy + u'"';
            if (FPrawa)
                FPrawa->PokazBrakPrawaDoFirmy(text);
            else
                InfOk(text);
        }
        return false;
    }
    // Without a rights module every right is granted.
    if (!FPrawa)
        return true;
    // JestPrawo answers for the company currently set, so the company is switched before asking
    // and put back on refusal. With company 3 set, a refused question about 7 ends with 3 set
    // again, and a granted one leaves 7.
    const int32_t previous = FPrawa->GetStanObjPraw(ObiektFirma);
    FPrawa->SetStanObjPraw(ObiektFirma, Id_firma);
    bool result = FPrawa->JestPrawo(ObiektFirma, 0, true, -1, false, QString(), AShowInfo, true);
    // The right to the program matters only if the company will really be opened. Its refusal is
    // shown even when AShowInfo is false.
    if (result && NeedConectToFirma)
        result = FPrawa->JestPrawo(biblStr::IdentyfikatorProgramu, 0, true, -1, false, QString(), true, true);
    if (!result)
        FPrawa->SetStanObjPraw(ObiektFirma, previous);
    return result;
}

// Repeated calls are harmless: a handle other than -1 means the lock has already been requested.
// Without a definition or a list the handle stays -1.
void TDMsystem::EnableSystemBlokadaRunApp()
{
    if (FlDokRunAppSystem != -1 || !LockDefRunApp || !FListaBlokadSystem)
        return;
    FListaBlokadSystem->InitCapabilities();
    FlDokRunAppSystem = FListaBlokadSystem->AddLock(*LockDefRunApp, biblStr::IdentyfikatorProgramu,
                                                    ProgramInfo::NazwaWersjiProgramu(), false, QString(), 0);
}

// The handle is reset even when the list has gone, so a later Enable can request a new lock.
void TDMsystem::DisableSystemBlokadaRunApp()
{
    if (FlDokRunAppSystem == -1)
        return;
    if (FListaBlokadSystem)
        FListaBlokadSystem->DeleteLock(FlDokRunAppSystem);
    FlDokRunAppSystem = -1;
}

void TDMsystem::EnableFirmaBlokadaRunApp()
{
    if (FlDokRunAppFirma != -1 || !LockDefRunApp || !FListaBlokadFirma)
        return;
    FlDokRunAppFirma = FListaBlokadFirma->AddLock(*LockDefRunApp, biblStr::IdentyfikatorProgramu,
                                                  ProgramInfo::NazwaWersjiProgramu(), false, QString(), 0);
}

void TDMsystem::DisableFirmaBlokadaRunApp()
{
    if (FlDokRunAppFirma == -1)
        return;
    if (FListaBlokadFirma)
        FListaBlokadFirma->DeleteLock(FlDokRunAppFirma);
    FlDokRunAppFirma = -1;
}

// Enable returns nothing, so the handle tells the outcome: a negative value with a definition
// present means the lock was not obtained, and the start is broken off.
void TDMsystem::TryAddRunAppSystemLock()
{
    KonfiguracjaSoap::RejestrujSesjeSoap();
    EnableSystemBlokadaRunApp();
    // Without a definition there is no lock to take, and nothing was refused.
    if (LockDefRunApp && FlDokRunAppSystem < 0)
        Abort();
}

void TDMsystem::TryAddRunAppFirmaLock()
{
    EnableFirmaBlokadaRunApp();
    // A missing company list is accepted as well, because a company may be opened without the
    // system connection that owns the list.
    if (LockDefRunApp && FListaBlokadFirma && FlDokRunAppFirma < 0)
        Abort();
}

// Asks the system database, so the time is the server's and not the workstation's. The query
// object is made on first use and kept, and the last answer remains in fDataAkt.
TDateTime TDMsystem::GetDataTimeBazy()
{
    if (!FDateTimeZBazy) {
        FDateTimeZBazy = TvhQrLMK::Create<TDateTimeZBazy>(nullptr, GlobalSystemTransaction);
        FDateTimeZBazy->SetDatabase(GlobalSystemDatabase);
    }
    fDataAkt = FDateTimeZBazy->GetDateTime();
    return fDataAkt;
}

bool TDMsystem::BazaNaSieci() const { return FSystemDatabase->IsRemoteDatabase(); }

// Forwards trace text to the monitor, if there is one. Text that opens a new statement first gets
// a header with its number, time and distance from the previous statement; other text follows
// under the current header. Statements at 10:00:01.000 and 10:00:01.250 give a delta of
// 00:00:00:250.
void TDMsystem::SQLMonitorSQL(const QString& EventText, TDateTime EventTime)
{
    TLMKMonitor* monitor = GlobalLMKMonitor;
    if (!monitor)
        return;
    if (EventText.startsWith(StartsANewStatement())) {
        monitor->SendSkipLine();
        monitor->SendSimpleStarsLine();
        monitor->SendSimpleMsg(QStringLiteral("(") + QString::number(FSQLEventNumber) + QStringLiteral(")"));
        monitor->SendSimpleMsg(QStringLiteral("Time - ") + EventTime.ToQDate().toString(Qt::ISODate) + u' '
                               + EventTime.ToQTime().toString(QStringLiteral("hh:mm:ss:zzz")));
        monitor->SendSimpleMsg(QStringLiteral("Delta time - ")
                               + TDateTime(EventTime - FLastTime).ToQTime().toString(QStringLiteral("hh:mm:ss:zzz")));
        // Advanced only for a new statement, so the delta measures from one statement to the next
        // and not from the last line of text.
        ++FSQLEventNumber;
        FLastTime = EventTime;
    }
    monitor->SendSimpleMsg(EventText);
    monitor->FlushMSG();
}

void TDMsystem::OnRozlaczenieBazy(const std::exception& E)
{
    static std::atomic<bool> reported{false};
    // The exchange lets exactly one caller through, even when several threads notice the loss
    // together. Later calls, including those made while the message is on screen, return at once.
    if (reported.exchange(true))
        return;
    qCritical().noquote() << "Lost database connection:" << ExceptionMessage(E);
    BladOk(QStringLiteral("Wykryto rozłączenie z bazą danych. Program zostanie wyłączony awaryjnie!"), 100);
    // At once and without clean-up, but as a failure, so that whoever started the program sees it.
    std::_Exit(1);
}
