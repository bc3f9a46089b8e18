/*
 * Keeps operations that exclude one another from running at the same time on several workstations.
 * A lock is registered, its conflicts are sought, its row is held and the search is repeated; in
 * the database a row that nobody holds counts as abandoned, while on the lock server the session
 * holds the locks. TDbLockList creates and owns the locks, and a timer service visits the
 * registered lists to refresh them and supplies the data for taking server locks again under a new
 * session. TGlobalDatabaseLock stands apart and holds its lock by one open transaction.
 */
#include "system/locks/vhDbLocks.h"

#include "database/vhDataSetTool.h"
#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhSQL.h"
#include "database/vhStoredProc.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/data/FieldText.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "system/locks/uLockUserBean.h"
#include "system/session/SystemSessionParams.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace {

Q_LOGGING_CATEGORY(lcDbLocks, "vh.dblocks")

// Firebird's dynamic-SQL error: the procedure is missing or declares other parameters.
constexpr int32_t CodeDsqlError = 335544569;

// Five attempts have four pauses between them, so a row held elsewhere costs at least 4 × 200 =
// 800 ms before LockProcedure gives up. A conflict search pays this for each live lock it probes.
constexpr int LockAttempts = 5;
constexpr int LockAttemptPauseMs = 200;
// Each retry is preceded by its pause, so after the first refusal Lock goes on for at least 4 ×
// 500 = 2000 ms.
constexpr int GlobalLockRetries = 4;
constexpr int GlobalLockPauseMs = 500;
constexpr int RefreshIntervalMs = 30000;
// Every eleventh refresh restarts a periodically held lock.
constexpr int PeriodRestartTicks = 10;
// The monitor of long-open transactions passes over a transaction with this tag.
constexpr int32_t HoldingTransactionTag = -997;

const QString TextWylaczone = QStringLiteral("Wyłączono blokady w konfiguracji programu. Zgłoś administratorowi systemu.");
const QString TextZablokowana = QStringLiteral("Operacja jest zablokowana.");
const QString TextOgolna =
    QStringLiteral("Wykryto ogólną blokadę. Możliwość wejścia do bazy danych została zablokowana.");

// Looks for -k anywhere in the option string, so it works among other options as in "-e-k".
bool Quiet(const QString& param) { return param.contains(QLatin1String("-k")); }

// An open transaction is left as it is, so callers need not know whether the lock already holds
// one.
void BeginIfInactive(TvhTransaction& transaction)
{
    if (!transaction.Active())
        transaction.vhBeginTrans(QString());
}

void CommitIfActive(TvhTransaction& transaction)
{
    if (transaction.Active())
        transaction.vhCommit(QString());
}

void RollbackIfActive(TvhTransaction& transaction)
{
    if (transaction.Active())
        transaction.vhRollback(QString());
}

// A procedure of the lock schema prepared in the transaction; a failure is reported as the option
// string says, and one that comes back ends the operation silently.
std::unique_ptr<TvhStoredProc> PreparedProcedure(TvhDatabase* database, TvhTransaction& transaction,
                                                 const QString& name, const QString& param)
{
    // Callers get a prepared procedure or an exception, so they use the pointer without testing
    // it.
    auto procedure = std::make_unique<TvhStoredProc>();
    procedure->SetDatabase(database);
    procedure->SetTransaction(&transaction);
    procedure->SetStoredProcName(name);
    if (!procedure->vhPrepare(param))
        Abort();
    return procedure;
}

// A parameter the procedure does not declare is passed over, so the same code serves databases
// whose procedures take fewer parameters.
void SetIfDeclared(TvhStoredProc& procedure, const QString& name, const QVariant& value)
{
    if (TFbSQLVar* parameter = procedure.Params().Find(name))
        parameter->SetValue(value);
}

TDbLockTimeDelta* TimeDeltaInstance = nullptr;

// Runs when the application object is destroyed. The pointer is cleared as well, because lists
// destroyed later test it before they sign off.
void FreeTimeDelta()
{
    delete TimeDeltaInstance;
    TimeDeltaInstance = nullptr;
}

} // namespace

TLockDef::TLockDef(int32_t AOperacja, const QList<int32_t>& AOperacjeWykluczajace, const QString& ANazwaPelna,
                   bool AZIdObiektu, TLockDefType ATyp, bool AWithSessionName)
    : Operacja(AOperacja), OperacjeWykluczajace(AOperacjeWykluczajace), NazwaPelna(ANazwaPelna),
      ZIdObiektu(AZIdObiektu), Typ(ATyp), WithSessionName(AWithSessionName)
{
}

void TlockDefList::AddDef(std::unique_ptr<TLockDef> LockDef) { FItems.push_back(std::move(LockDef)); }

// The first definition with the number wins, and an unknown operation gives null. The registry
// keeps ownership of the result.
TLockDef* TlockDefList::GetDefOperacji(int32_t AOperacja) const
{
    for (const auto& item : FItems)
        if (item->Operacja == AOperacja)
            return item.get();
    return nullptr;
}

// One registry for the whole program, made at the first call, so definitions may be added during
// start-up in whatever order.
TlockDefList& LockDefList()
{
    static TlockDefList list;
    return list;
}

TBlokadaWykl::TBlokadaWykl(const TLockDef* ALdefWykl, int32_t AOperacja, const QString& ANazwiskoImie,
                           const QString& AStanowisko, const QString& ANazwaObiektu, TDateTime ADataCzas)
    : LdefWykl(ALdefWykl), NazwiskoImie(ANazwiskoImie), Stanowisko(AStanowisko), NazwaObiektu(ANazwaObiektu),
      DataCzas(ADataCzas)
{
    // An operation the registry does not know still needs a name for the windows: number 57 gets a
    // definition called "Operacja 57". The object owns it through FWlasnaDef, so LdefWykl is not
    // null after construction.
    if (!LdefWykl) {
        FWlasnaDef = std::make_unique<TLockDef>(AOperacja, QList<int32_t>(),
                                                QStringLiteral("Operacja %1").arg(AOperacja), false,
                                                ldtActiveTransaction, false);
        LdefWykl = FWlasnaDef.get();
    }
}

void TlistaBlokadWykl::AddLock(const TLockDef* LdefWykl, int32_t Operacja, const QString& NazwiskoImie,
                               const QString& Stanowisko, const QString& NazwaObiektu, TDateTime DataCzas)
{
    FItems.push_back(std::make_unique<TBlokadaWykl>(LdefWykl, Operacja, NazwiskoImie, Stanowisko, NazwaObiektu, DataCzas));
}

// Both hooks are empty until the windows are installed, so ShowConflict tests each before calling
// it.
TDbLockWindows& DbLockWindows()
{
    static TDbLockWindows windows;
    return windows;
}

// ---------------------------------------------------------------------------------------------------

TDbLock::TDbLock()
    : FTransactionLck(std::make_unique<TvhTransaction>()), FTransaction(std::make_unique<TvhTransaction>())
{
}

TDbLock::~TDbLock() = default;

// The two transactions have separate duties: FTransactionLck holds the own row and may stay open
// for the lock's whole life, while FTransaction registers the lock and probes the rows of others.
// With a single one, the rollback after a probe would let the own row go.
void TDbLock::SetDatabase(TvhDatabase* Value)
{
    FDatabase = Value;
    FTransactionLck->SetDefaultDatabase(Value);
    FTransaction->SetDefaultDatabase(Value);
}

// Takes the type over from the definition, so a different type has to be set after this call, or
// it is overwritten.
void TDbLock::SetLockDef(TLockDef* Value)
{
    FLockDef = Value;
    if (FLockDef)
        FTyp = FLockDef->Typ;
}

// Registers the lock, then searches, holds the row and searches again. True means the lock is
// held; with every other outcome the registration is taken back, and an error is passed on after
// that. With -k in param no conflict window opens and a conflict simply refuses the lock.
bool TDbLock::DbLock(const QString& param)
{
    FshowMes = !Quiet(param);
    bool result = false;
    bool registered = false;
    try {
        // Kept in a variable outside the try block, so the handler takes back a registration only
        // when there is one.
        registered = RegisterLock();
        if (!registered)
            return false;
        result = !HasConflicts();
        if (result) {
            // Without its row held the lock would look stale to everyone else: refused.
            result = LockRow();
            // Two workstations may both register and find nothing, since a row not yet held does
            // not count as a conflict. Each then holds its row and looks again, so the later of
            // the two is certain to see the earlier one. Without this second search both could be
            // granted.
            if (result && HasConflicts()) {
                // Another workstation registered a conflicting lock in between.
                UnlockRow(false);
                // The row was let go but stays registered, so the window's retry can hold it again
                // and turn the refusal into a success.
                result = FshowMes && ShowConflict();
            }
        } else if (FshowMes) {
            // Can still end in true: the window with the retry answers so once it holds the row
            // and finds no conflict.
            result = ShowConflict();
        }
    } catch (const std::exception& e) {
        if (registered) {
            try {
                UnlockRow(true);
            } catch (const std::exception& cleanup) {
                // On the lock server the session keeps the release and repeats it.
                qCWarning(lcDbLocks).noquote() << (FNaSerwerze ? "The release of lock" : "The lock row") << FId_Blokada
                                               << (FNaSerwerze ? "is kept for a retry:" : "was left behind:")
                                               << ExceptionMessage(cleanup);
            }
        }
        throw;
    }
    // A refused lock leaves no registration behind; its row would otherwise stay in the table as
    // abandoned.
    if (!result)
        UnlockRow(true);
    return result;
}

void TDbLock::DbUnLock()
{
    Global::TKlepsydraScope klepsydra;
    UnlockRow(true);
}

// Chooses between the lock server and the database. The choice is stored in FNaSerwerze, and the
// later steps of this lock go by it even if the configuration changes meanwhile.
bool TDbLock::RegisterLock()
{
    FNaSerwerze = KonfiguracjaSoap::BlokadySoapAktywne();
    if (FNaSerwerze) {
        // Releases the server has not confirmed are repeated first, so that a lock already let go
        // here is not left standing there when conflicts are sought.
        KonfiguracjaSoap::PowtorzZwolnieniaSoap();
        FSesja = KonfiguracjaSoap::GetSoapSessionId();
        FId_Blokada = GetLockUserBean()->lockUser(FSesja, FId_Obiektu, FId_Firma, FLockDef->Operacja, FNazwaObiektu);
        // The two ids start equal but part later: FId_Blokada stays the id known to the caller of
        // AddLock, while FId_NaSerwerze changes when the lock is taken again under another
        // session.
        FId_NaSerwerze = FId_Blokada;
        return true;
    }
    return RegisterLockDb();
}

// Adds the lock's row through LS_CHECK_BLOKADA and reads back its id. False means the procedure
// did not run, and DbLock then ends without anything to clean up.
bool TDbLock::RegisterLockDb()
{
    // A failed rollback is reported as the rest of the registration reports its errors.
    TvhZakresTransakcji zakres(*FTransaction, TvhRodzajZakresu::Poziom, QString());
    TvhStoredProc procedure;
    procedure.SetDatabase(FDatabase);
    procedure.SetTransaction(FTransaction.get());
    procedure.SetStoredProcName(QStringLiteral("LS_CHECK_BLOKADA"));
    bool prepared = false;
    try {
        prepared = procedure.vhPrepare(QStringLiteral("-e"));
    } catch (const std::exception&) {
        // This code means the procedure no longer fits the program, so a second attempt is
        // pointless. The user is told to restart, unless the current error handling forbids
        // windows, and the registration is aborted.
        if (LastDbErrorCode == CodeDsqlError) {
            if (TopDbErrorHandlingType() != htBezOkna)
                BladOk(QStringLiteral("Nastąpiła zmiana systemu blokad! \r\n\r\nUruchom ponownie program."), 100);
            Abort();
        }
    }
    // After another failure the preparation is tried once more with the default options, which
    // report the error in the usual way.
    if (!prepared && !procedure.vhPrepare(QString()))
        Abort();
    procedure.ParamByName(QStringLiteral("ID_UZYTKOWNIK")).SetAsInteger(FId_Uzytkownik);
    procedure.ParamByName(QStringLiteral("OPERACJA")).SetAsInteger(FLockDef->Operacja);
    procedure.ParamByName(QStringLiteral("ID_OBIEKTU")).SetAsInteger(FId_Obiektu);
    // The name is cut to 80 characters, so others see a longer one shortened in their conflict
    // windows.
    procedure.ParamByName(QStringLiteral("NAZWAOBIEKTU")).SetAsString(FNazwaObiektu.left(80));
    procedure.ParamByName(QStringLiteral("STANOWISKO")).SetAsString(FStanowisko);
    // FTyp is stored and not the definition's type, because AddLock may have replaced ldtTimeDelta
    // for this database.
    SetIfDeclared(procedure, QStringLiteral("TYP"), int(FTyp));
    if (procedure.Params().Find(QStringLiteral("SESJA")))
        SetIfDeclared(procedure, QStringLiteral("SESJA"),
                      FLockDef->WithSessionName ? SystemSessionParams::OpisSesji() : QString());
    // AddLock sets -1 when the lock table has no company field, and the parameter is then left
    // alone.
    if (FId_Firma >= 0)
        SetIfDeclared(procedure, QStringLiteral("ID_FIRMA"), FId_Firma);
    const bool executed = procedure.vhExecProc(QStringLiteral("-a"));
    if (executed)
        FId_Blokada = procedure.FieldByName(QStringLiteral("ID_BLOKADA")).AsInteger();
    // The row has to be committed before the conflict search: other workstations must be able to
    // see it, and LockRow takes it in a different transaction.
    zakres.Commit();
    return executed;
}

// Gives the excluded operations joined by semicolons: {12, 15} becomes "12;15". A list holding
// just -1 stands for every operation in the registry, the lock's own among them.
QString TDbLock::ExclusionText() const
{
    QStringList items;
    const QList<int32_t>& excluded = FLockDef->OperacjeWykluczajace;
    if (excluded.size() == 1 && excluded.first() == -1) {
        const TlockDefList& registry = LockDefList();
        for (int i = 0; i < registry.Count(); ++i)
            items << QString::number(registry.GetDef(i)->Operacja);
    } else {
        for (int32_t operacja : excluded)
            items << QString::number(operacja);
    }
    return items.join(u';');
}

// Builds the query for rows that may conflict; whether their owners are alive is decided later by
// ProbeLock. A company above 0 narrows it to that company, 0 to rows without one, and a negative
// number leaves the company out. FId_Blokada must already be set, since the last condition depends
// on it.
QStringList TDbLock::ConflictSql(const QString& exclusions) const
{
    QStringList sql{QStringLiteral("SELECT B.ID_BLOKADA, B.OPERACJA, B.NAZWAOBIEKTU, B.STANOWISKO, B.DATACZAS, U.NazwiskoImie"),
                    QStringLiteral("FROM BLOKADA B, UZYTKOWNIK U"), QStringLiteral("WHERE (B.ID_UZYTKOWNIK = U.ID_UZYTKOWNIK)")};
    if (FId_Firma > 0)
        sql << QStringLiteral(" AND (B.ID_FIRMA = %1)").arg(FId_Firma);
    else if (FId_Firma == 0)
        sql << QStringLiteral(" AND (B.ID_FIRMA IS NULL)");
    // Leaves out one lock named by the caller, so that an operation may run beside that particular
    // lock.
    if (FNieBlokujeNr > 0)
        sql << QStringLiteral(" AND (B.ID_BLOKADA <> %1)").arg(FNieBlokujeNr);
    const int32_t count = Global::GetIloscPol(exclusions, u';');
    for (int32_t i = 1; i <= count; ++i) {
        // The first item opens the bracket and the last closes it, so the alternatives stay one
        // group and do not escape the conditions on company and own row.
        sql << (i == 1 ? QStringLiteral("and (") : QStringLiteral(" or "));
        const QString item = Global::GetNazwaPola(exclusions, i, u';');
        const TLockDef* def = LockDefList().GetDefOperacji(item.toInt());
        // Objects are compared when the other operation works on single objects and this lock has
        // one. For object 7, a row of operation 12 conflicts if its object is 7 or 0, where 0
        // stands for all objects. Otherwise the operation alone is enough.
        if (def && def->ZIdObiektu && FId_Obiektu != 0)
            sql << QStringLiteral("((B.Operacja = %1) and ((Id_Obiektu = %2) or (Id_Obiektu = 0)))").arg(item).arg(FId_Obiektu);
        else
            sql << QStringLiteral("(B.Operacja = %1)").arg(item);
        if (i == count)
            sql << QStringLiteral(")");
    }
    // The own row is left out by its id. Another row of the same operation still counts, which is
    // how an operation can exclude itself.
    sql << QStringLiteral(" and ((B.Operacja<>%1) or ((B.Operacja=%1) and (ID_BLOKADA <> %2)))")
               .arg(FLockDef->Operacja)
               .arg(FId_Blokada);
    return sql;
}

// Replaces the list with the conflicts in the server's text: records split at ";" and, in each,
// five fields split at "^" and counted from 1.
void TDbLock::WczytajKonflikty(const QString& list)
{
    FlistaWykrytychBlokad.Clear();
    const int32_t count = Global::GetIloscPol(list, u';');
    for (int32_t i = 1; i <= count; ++i) {
        const QString record = Global::GetNazwaPola(list, i, u';');
        // An empty piece, such as the one after a closing ";", is no record.
        if (record.isEmpty())
            continue;
        bool ok = false;
        const int32_t operacja = Global::GetNazwaPola(record, 1, u'^').toInt(&ok);
        TDateTime dataCzas;
        // A record with an unreadable operation or time raises instead of being passed over: a
        // dropped conflict could let the lock be granted against a live one.
        if (!ok || !FieldText::TryStrToDateTime(Global::GetNazwaPola(record, 5, u'^'), dataCzas))
            throw ESoapError(QStringLiteral("Serwer blokad podał nieczytelną blokadę: \"%1\".").arg(record));
        FlistaWykrytychBlokad.AddLock(LockDefList().GetDefOperacji(operacja), operacja,
                                      Global::GetNazwaPola(record, 2, u'^'), Global::GetNazwaPola(record, 3, u'^'),
                                      Global::GetNazwaPola(record, 4, u'^'), dataCzas);
        // The window of a single conflict needs just one, so the remaining records are not even
        // parsed.
        if (!FPokazOknoEx)
            break;
    }
}

// Fills the list with the live conflicts of this lock, which must be registered already. The
// server answers with live ones; from the database candidates are read first and then probed one
// by one.
void TDbLock::BudujListeBlokad()
{
    FlistaWykrytychBlokad.Clear();
    const QString exclusions = ExclusionText();
    if (FNaSerwerze) {
        WczytajKonflikty(GetLockUserBean()->getConflictList(FSesja, FId_NaSerwerze, exclusions));
        return;
    }

    // Holds a copy of each row, so that the reading transaction can end before the probes, which
    // may wait long, begin.
    struct TCandidate {
        int32_t Id;
        int32_t Operacja;
        QString NazwaObiektu;
        QString Stanowisko;
        TDateTime DataCzas;
        QString NazwiskoImie;
    };
    QList<TCandidate> candidates;
    {
        // A transaction of its own, begun after the registration was committed, so it sees the
        // rows other workstations have committed up to now.
        TvhTransaction read;
        read.SetDefaultDatabase(FDatabase);
        read.SetAsReadOnly(true);
        TvhZakresTransakcji zakres(read);
        TvhSQL query;
        query.SetDatabase(FDatabase);
        query.SetTransaction(&read);
        query.SQL() = ConflictSql(exclusions);
        if (query.vhExecQuery(QString())) {
            for (; !query.Eof(); query.Next())
                candidates << TCandidate{query.Field(0).AsInteger(), query.Field(1).AsInteger(), query.Field(2).AsString(),
                                         query.Field(3).AsString(),
                                         query.Field(4).IsNull() ? TDateTime() : query.Field(4).AsDateTime(),
                                         query.Field(5).AsString()};
            query.Close();
        }
        zakres.Commit();
    }
    // A row that can be taken belongs to an owner that has gone: it stays, but does not count.
    for (const TCandidate& row : candidates) {
        if (ProbeLock(row.Id))
            continue;
        FlistaWykrytychBlokad.AddLock(LockDefList().GetDefOperacji(row.Operacja), row.Operacja, row.NazwiskoImie,
                                      row.Stanowisko, row.NazwaObiektu, row.DataCzas);
        // With the simple window the first live conflict settles the matter, which also spares the
        // waiting on each further held row.
        if (!FPokazOknoEx)
            break;
    }
}

bool TDbLock::HasConflicts()
{
    BudujListeBlokad();
    return FlistaWykrytychBlokad.Count() > 0;
}

// True comes only from the extended window, after a successful retry. The simple window informs
// and the lock stays refused, as it does when no window is installed.
bool TDbLock::ShowConflict()
{
    if (FlistaWykrytychBlokad.Count() == 0)
        return false;
    TDbLockWindows& windows = DbLockWindows();
    if (FPokazOknoEx && windows.PokazOknoBlokadEx)
        return windows.PokazOknoBlokadEx(*this);
    const TBlokadaWykl* first = FlistaWykrytychBlokad.GetLock(0);
    if (windows.PokazOknoBlokady)
        windows.PokazOknoBlokady(*FLockDef, *first->LdefWykl, first->NazwiskoImie, first->Stanowisko,
                                 first->NazwaObiektu, first->DataCzas);
    return false;
}

// Tries to take the row up to LockAttempts times and says whether it succeeded; the transaction is
// left open, so ending it, and with that keeping or freeing the row, is up to the caller. LockRow
// passes 1 as byOwner and a probe passes 0.
bool TDbLock::LockProcedure(TvhTransaction& transaction, int32_t id, int byOwner, const QString& prepareParam)
{
    std::unique_ptr<TvhStoredProc> procedure =
        PreparedProcedure(FDatabase, transaction, QStringLiteral("LS_LOCK_BLOKADA"), prepareParam);
    procedure->ParamByName(QStringLiteral("ID_BLOKADA")).SetAsInteger(id);
    SetIfDeclared(*procedure, QStringLiteral("BYOWNER"), byOwner);
    for (int attempt = 1;; ++attempt) {
        if (procedure->vhExecProc(QStringLiteral("-e-a")))
            return true;
        if (attempt == LockAttempts)
            return false;
        Global::WaitMs(LockAttemptPauseMs);
    }
}

// True means the row could be taken, so its owner no longer holds it. The probe uses FTransaction
// and leaves the own row in FTransactionLck untouched.
bool TDbLock::ProbeLock(int32_t id)
{
    BeginIfInactive(*FTransaction);
    // A probe never keeps the row; a failed probe's error is reported rather than a failed rollback's.
    const TFinally rollback([this] { RollbackIfActive(*FTransaction); });
    return LockProcedure(*FTransaction, id, 0, QString());
}

// Holds the lock's row and says whether it is held. After success FTransactionLck stays open,
// since the open transaction is what holds the row; a lock of type ldtTimeDelta is the exception
// and is kept up by refreshes.
bool TDbLock::LockRow()
{
    // A second call changes nothing, so the window's check box and its retry may both ask for the
    // row.
    if (IsLocked())
        return true;
    if (FNaSerwerze) {
        // The lock server holds its locks itself.
        FIsLocked = true;
        return true;
    }
    if (FLockDef && FLockDef->Typ == ldtActiveTransactionPeriod && FLockDef->Operacja == 9)
        FTransactionLck->SetTag(HoldingTransactionTag);
    BeginIfInactive(*FTransactionLck);
    try {
        FIsLocked = LockProcedure(*FTransactionLck, FId_Blokada, 1, QString());
    } catch (const std::exception&) {
        // Ends the transaction in either case, because for the other types IsLocked would take an
        // open one as proof that the row is held.
        if (FTyp == ldtTimeDelta)
            CommitIfActive(*FTransactionLck);
        else
            RollbackIfActive(*FTransactionLck);
        throw;
    }
    if (!FIsLocked && FshowMes)
        BladOk(TextZablokowana, 100);
    // This type does not keep its transaction: what it wrote is committed at once, and FIsLocked
    // alone remembers the state.
    if (FTyp == ldtTimeDelta)
        CommitIfActive(*FTransactionLck);
    else if (!FIsLocked)
        RollbackIfActive(*FTransactionLck); // holds nothing, so it must not look held
    return FIsLocked;
}

// Server locks and ldtTimeDelta locks go by the flag. For the rest the open transaction is the
// lock itself, so its state is asked directly.
bool TDbLock::IsLocked() const
{
    if (FNaSerwerze || FTyp == ldtTimeDelta)
        return FIsLocked;
    return FTransactionLck->Active();
}

// Lets the lock go. In the database, deleteRow true also removes the registration, while false
// keeps the row so that LockRow can take it again. On the server deleteRow makes no difference.
void TDbLock::UnlockRow(bool deleteRow)
{
    if (FNaSerwerze) {
        // A session the server ended took its locks with it.
        const bool trzymana = FSesja == KonfiguracjaSoap::GetSoapSessionId() && FId_NaSerwerze != 0;
        // Cleared before the call to the server, so the lock no longer counts as held here even
        // when the release raises.
        FIsLocked = false;
        if (trzymana)
            KonfiguracjaSoap::ZwolnijBlokadeSoap(FId_NaSerwerze);
        return;
    }
    if (deleteRow) {
        // The row is deleted in the transaction that holds it, so the commit below removes and
        // frees it in one step. If none is open, one is begun just for the deletion.
        BeginIfInactive(*FTransactionLck);
        DeleteLockRow();
    }
    if (FTransactionLck->Active()) {
        // Has to come before the commit, since the update goes through the lock's transaction and
        // PingLock checks that the row is still held.
        if (!deleteRow)
            PingLock();
        FTransactionLck->vhCommit(QString());
    }
    FIsLocked = false;
}

void TDbLock::DeleteLockRow()
{
    std::unique_ptr<TvhStoredProc> procedure =
        PreparedProcedure(FDatabase, *FTransactionLck, QStringLiteral("LS_DELETE_BLOKADA"), QString());
    procedure->ParamByName(QStringLiteral("ID_BLOKADA")).SetAsInteger(FId_Blokada);
    procedure->vhExecProc(QString());
}

// Writes the present time for a row that stays registered after being let go. Other types than
// ldtActiveTransactionPeriod have no such entry updated, and the call returns at once.
void TDbLock::PingLock()
{
    if (FTyp != ldtActiveTransactionPeriod || !IsLocked())
        return;
    TvhSQL ping;
    ping.SetDatabase(FDatabase);
    ping.SetTransaction(FTransactionLck.get());
    ping.SQL() = QStringList{QStringLiteral("UPDATE blokada_ping SET dataczas = current_timestamp"),
                             QStringLiteral("WHERE ID_BLOKADA = %1").arg(FId_Blokada)};
    ping.vhExecQuery(QString());
}

// Called by the timer service for each lock at every tick; what it does depends on how the type
// shows that its owner is alive. Server locks need nothing here, as their session is kept alive
// elsewhere.
void TDbLock::RefreshLock()
{
    if (FNaSerwerze)
        return;
    switch (FTyp) {
    case ldtTimeDelta: {
        // A lock that is not held must not be refreshed, or it would look alive to others.
        if (!FIsLocked)
            return;
        BeginIfInactive(*FTransactionLck);
        // Committed also after a failed refresh; the refresh's error is then the one reported, not the commit's.
        const TFinally commit([this] { CommitIfActive(*FTransactionLck); });
        std::unique_ptr<TvhStoredProc> procedure = PreparedProcedure(
            FDatabase, *FTransactionLck, QStringLiteral("LS_REFRESH_LOCK"), QStringLiteral("-e-a"));
        procedure->ParamByName(QStringLiteral("ID_BLOKADA")).SetAsInteger(FId_Blokada);
        procedure->vhExecProc(QStringLiteral("-e-a"));
        break;
    }
    case ldtActiveTransactionPeriod:
        // Counts 1 to 10 pass and 11 restarts the lock, so with ticks of 30 s about every 330 s.
        // The old transaction ends and a new one takes the row. The count is cleared last, so if
        // either step raises, the next tick tries again.
        if (++FRefreshCount > PeriodRestartTicks) {
            UnlockRow(false);
            LockRow();
            FRefreshCount = 0;
        }
        break;
    // The open transaction is enough by itself, so there is nothing to refresh.
    case ldtActiveTransaction:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------

TDbLockList::TDbLockList() : FStanowisko(Global::GetComputerNameStr())
{
    // Without an application object there is no timer service, and the locks of this list are then
    // not refreshed.
    if (TDbLockTimeDelta* service = DbLockTimeDelta())
        service->RegisterLockList(this);
}

TDbLockList::~TDbLockList()
{
    // Tests the pointer instead of calling DbLockTimeDelta, which could create the service just to
    // sign off from it.
    if (TimeDeltaInstance)
        TimeDeltaInstance->UnRegisterLockList(this);
}

void TDbLockList::ReadTimeDeltaSupport()
{
    FSupportForTimeDeltaLocks =
        FDatabase && FDatabase->Connected() && FDatabase->IsTableBLOKADA_PING() == Global::nbTrue;
}

void TDbLockList::SetDatabase(TvhDatabase* Value)
{
    FDatabase = Value;
    ReadTimeDeltaSupport();
}

// Reads what the connected database supports and which operations have their locks switched off.
// The database must be set, and this should precede the first AddLock: until then FDisabledLocks
// lacks the stored setting.
void TDbLockList::InitCapabilities()
{
    FFirmaLockEnabled = FDatabase->IsFieldBLOKADA_ID_FIRMA() == Global::nbTrue;
    ReadTimeDeltaSupport();
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(FDatabase);
    TvhZakresTransakcji zakres(transaction);
    TvhSQL query;
    query.SetDatabase(FDatabase);
    query.SetTransaction(&transaction);
    query.SetSQL(QStringLiteral("SELECT WARTOSC FROM KONFPROGR WHERE NUMERPARAM = 20"));
    if (query.vhExecQuery(QString())) {
        // No row or a null value gives an empty text, which means that nothing is switched off.
        FDisabledLocks = query.Eof() || query.Field(0).IsNull() ? QString() : query.Field(0).AsString();
        query.Close();
    }
    zakres.Commit();
}

// A lone "*" switches off the locks of every operation; otherwise the text is a list of operation
// numbers parted by commas.
bool TDbLockList::Disabled(int32_t operacja) const
{
    return FDisabledLocks == QLatin1String("*") || Global::JestPoleNaLiscie(QString::number(operacja), FDisabledLocks, u',');
}

// Makes a lock, tries to take it and keeps it in the list when it is granted. The result is its id
// for DeleteLock, or -1 when it was refused. For an operation whose locks are switched off it is 1
// and no lock is made, so the caller goes on as if it had one.
int32_t TDbLockList::AddLock(TLockDef& LDef, int32_t id_Obiektu, const QString& NazwaObiektu, bool PokazOknoEx,
                             const QString& param, int32_t AId_Firma, int32_t NieBlokujeNr)
{
    if (Disabled(LDef.Operacja))
        return 1;
    // An operation is refused when one it excludes has its locks switched off: that one would not
    // register, so running it elsewhere could not be noticed.
    if (!FDisabledLocks.isEmpty()) {
        for (int32_t operacja : LDef.OperacjeWykluczajace) {
            if (Disabled(operacja)) {
                Inf(TextWylaczone, 100);
                return -1;
            }
        }
    }
    Global::TKlepsydraScope klepsydra;
    auto lock = std::make_unique<TDbLock>();
    lock->SetDatabase(FDatabase);
    lock->SetId_Uzytkownik(FId_Uzytkownik);
    lock->SetStanowisko(FStanowisko);
    lock->SetId_Obiektu(id_Obiektu);
    lock->SetNazwaObiektu(NazwaObiektu);
    lock->SetLockDef(&LDef);
    lock->SetPokazOknoEx(PokazOknoEx);
    lock->SetNieBlokujeNr(NieBlokujeNr);
    // With -1 neither the registration nor the conflict search mentions the company, as a table
    // without that field requires.
    lock->SetId_Firma(FFirmaLockEnabled ? AId_Firma : -1);
    // Must follow SetLockDef, which sets the type from the definition. Without the ping table the
    // lock is held by an open transaction instead.
    if (!FSupportForTimeDeltaLocks && LDef.Typ == ldtTimeDelta)
        lock->SetTyp(ldtActiveTransaction);
    if (!lock->DbLock(param))
        return -1;
    // Read before the move, after which the local pointer is empty.
    const int32_t id = lock->Id_Blokada();
    FItems.push_back(std::move(lock));
    return id;
}

// Releases the lock with the id AddLock returned and drops it from the list. An id that is not in
// the list does nothing.
void TDbLockList::DeleteLock(int32_t IdLock)
{
    // A refused AddLock gives -1, so its result can be passed here without a test.
    if (IdLock < 0)
        return;
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        if ((*it)->Id_Blokada() != IdLock)
            continue;
        try {
            (*it)->DbUnLock();
        } catch (const std::exception&) {
            // A release the lock server did not confirm is kept and repeated by the session: the lock leaves the list.
            if ((*it)->NaSerwerze())
                FItems.erase(it);
            // A database lock whose release failed is still in the list, so the caller can try
            // again with the same id.
            throw;
        }
        FItems.erase(it);
        // Leaves at once, since erasing has made the iterator unusable.
        return;
    }
}

// Adds the proxy's own company to the call; the lock goes into the shared list, which owns it.
int32_t TDbLockListProxy::AddLock(TLockDef& LDef, int32_t id_Obiektu, const QString& NazwaObiektu, bool PokazOknoEx,
                                  const QString& param, int32_t NieBlokujeNr)
{
    return FLockList->AddLock(LDef, id_Obiektu, NazwaObiektu, PokazOknoEx, param, FId_Firma, NieBlokujeNr);
}

// ---------------------------------------------------------------------------------------------------

TGlobalDatabaseLock::TGlobalDatabaseLock() : FTransactionLck(std::make_unique<TvhTransaction>())
{
    FTransactionLck->SetTPBMode(TTPBMode::tpbRepeatableRead);
}

TGlobalDatabaseLock::~TGlobalDatabaseLock() = default;

void TGlobalDatabaseLock::SetDatabase(TvhDatabase* Value)
{
    FDatabase = Value;
    FTransactionLck->SetDefaultDatabase(Value);
}

// The open transaction is the lock, so each failing path of Lock has to end it.
bool TGlobalDatabaseLock::IsLocked() const { return FTransactionLck->Active(); }

std::unique_ptr<TvhStoredProc> TGlobalDatabaseLock::Procedure(const QString& name) const
{
    return PreparedProcedure(FDatabase, *FTransactionLck, name, QString());
}

// Takes the lock over the whole database and leaves the transaction open when it succeeds. If
// another session holds it, four more attempts follow, and only after the last is the user told,
// unless param holds -k.
bool TGlobalDatabaseLock::Lock(const QString& param)
{
    Global::TKlepsydraScope klepsydra;
    bool result = false;
    try {
        BeginIfInactive(*FTransactionLck);
        std::unique_ptr<TvhStoredProc> procedure = Procedure(QStringLiteral("LS_LOCK_GLOBAL"));
        result = procedure->vhExecProc(QStringLiteral("-e-a"));
        // Held by another session: Firebird 3 reports the NO WAIT conflict of a row as 335544336, older
        // servers as the lock conflict 335544345.
        if (!result && vhDataSetTool::IsLockConflictCode(LastDbErrorCode)) {
            for (int retry = 1; !result; ++retry) {
                Global::WaitMs(GlobalLockPauseMs);
                // A repeatable-read transaction would still see the holder's row version after its commit:
                // each retry starts a transaction of its own.
                procedure.reset();
                // The procedure was released just before because it is bound to the transaction
                // that ends here; a new one is prepared in the new transaction.
                FTransactionLck->vhRollback(QString());
                FTransactionLck->vhBeginTrans(QString());
                procedure = Procedure(QStringLiteral("LS_LOCK_GLOBAL"));
                result = procedure->vhExecProc(QStringLiteral("-e-a"));
                if (!result && retry == GlobalLockRetries) {
                    if (!Quiet(param))
                        Inf(TextOgolna, 100);
                    break;
                }
            }
        } else {
            result = procedure->vhExecProc(QString());
        }
    } catch (const std::exception&) {
        CommitIfActive(*FTransactionLck);
        throw;
    }
    // Nothing is held, so the transaction is closed, or IsLocked would answer true.
    if (!result)
        CommitIfActive(*FTransactionLck);
    return result;
}

void TGlobalDatabaseLock::UnLock() { CommitIfActive(*FTransactionLck); }

// Finds out whether the lock could be had at this moment, without keeping it. UnLock does nothing
// when Lock failed, as no transaction is open then.
bool TGlobalDatabaseLock::LockUnLock(const QString& param)
{
    const bool result = Lock(param);
    UnLock();
    return result;
}

// Stores the version from within the lock's transaction. The retaining commit saves it but leaves
// the transaction active, so IsLocked stays true for the steps that follow.
void TGlobalDatabaseLock::SetVersion(int32_t ToVersion, int32_t ToVersionSub, int32_t ToVersionNapr)
{
    Global::TKlepsydraScope klepsydra;
    std::unique_ptr<TvhStoredProc> procedure = Procedure(QStringLiteral("LS_SET_VER"));
    procedure->Param(0).SetAsInteger(ToVersion);
    procedure->Param(1).SetAsInteger(ToVersionSub);
    // Set by name and only if declared, while the first two parameters are taken by position.
    SetIfDeclared(*procedure, QStringLiteral("NRWERSJNAPR"), ToVersionNapr);
    if (procedure->vhExecProc(QString()))
        FTransactionLck->vhCommitRetaining(QString());
}

void TGlobalDatabaseLock::SetNrPaczki(int32_t ANrPaczki)
{
    std::unique_ptr<TvhStoredProc> procedure = Procedure(QStringLiteral("LS_SET_NRPACZKI"));
    TFbSQLVar* nrPaczki = procedure->Params().Find(QStringLiteral("NR_PACZKI"));
    // A procedure without this parameter cannot store the number, so the call ends without a
    // change.
    if (!nrPaczki)
        return;
    nrPaczki->SetAsInteger(ANrPaczki);
    if (procedure->vhExecProc(QString()))
        FTransactionLck->vhCommitRetaining(QString());
}

// Works with or without the global lock. Inside a transaction that is already open it neither
// commits nor rolls back, so the date is saved when the holder commits; otherwise it runs in one
// of its own.
void TGlobalDatabaseLock::SetLastDateArchiw()
{
    Global::TKlepsydraScope klepsydra;
    const bool started = !FTransactionLck->Active();
    if (started)
        FTransactionLck->vhBeginTrans(QString());
    try {
        Procedure(QStringLiteral("LS_SET_LAST_ARCHIW"))->vhExecProc(QString());
    } catch (const std::exception&) {
        // Only a transaction begun here is undone; one that was open before belongs to the lock
        // and is left to its holder.
        if (started)
            RollbackIfActive(*FTransactionLck);
        throw;
    }
    if (started)
        CommitIfActive(*FTransactionLck);
}

// ---------------------------------------------------------------------------------------------------

TDbLockTimeDelta::TDbLockTimeDelta() : FTimer(new QTimer(this))
{
    FTimer->setInterval(RefreshIntervalMs);
    connect(FTimer, &QTimer::timeout, this, &TDbLockTimeDelta::OnTimer);
    FTimer->start();
}

TDbLockTimeDelta::~TDbLockTimeDelta() = default;

// A list is entered once, so its locks are not refreshed twice in a tick. The service does not own
// the lists, which sign off in their destructor.
void TDbLockTimeDelta::RegisterLockList(TDbLockList* ADbLockList)
{
    if (!FList.contains(ADbLockList))
        FList << ADbLockList;
}

void TDbLockTimeDelta::UnRegisterLockList(TDbLockList* ADbLockList) { FList.removeAll(ADbLockList); }

void TDbLockTimeDelta::OnTimer()
{
    // Stopped during the pass and started after it, so the next tick comes a full 30 s after this
    // one ends, however long the refreshes took.
    FTimer->stop();
    if (KonfiguracjaSoap::BlokadySoapAktywne())
        KonfiguracjaSoap::PowtorzZwolnieniaSoap();
    // The pass goes over a copy, so a list that registers meanwhile does not disturb the loop.
    const QList<TDbLockList*> lists = FList;
    for (TDbLockList* list : lists) {
        for (const auto& lock : list->FItems) {
            // A refresh that fails leaves the lock to expire for others; the pass goes on.
            try {
                lock->RefreshLock();
            } catch (const std::exception& e) {
                qCWarning(lcDbLocks).noquote() << "The refresh of lock" << lock->Id_Blokada() << "failed:" << ExceptionMessage(e);
            }
        }
    }
    FTimer->start();
}

namespace {

// The message about a lock another workstation took while this one's had lapsed, naming the holder.
QString UtraconaBlokada(const TDbLock& lock)
{
    // Needs at least one conflict in the lock's list; ZastosujOdnowione checks this before the
    // call.
    const TBlokadaWykl& holder = *lock.ListaWykrytychBlokad().GetLock(0);
    const QString nazwa = lock.LockDef() ? lock.LockDef()->NazwaPelna : QString();
    return QStringLiteral("Blokada operacji \"%1\"%2 wygasła na serwerze blokad w czasie przerwy w połączeniu "
                          "i nie może zostać założona ponownie.\r\nBlokadę ma teraz: %3, stanowisko %4, "
                          "operacja \"%5\"%6.")
        .arg(nazwa, lock.NazwaObiektu().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(lock.NazwaObiektu()),
             holder.NazwiskoImie, holder.Stanowisko, holder.LdefWykl->NazwaPelna,
             holder.NazwaObiektu.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder.NazwaObiektu));
}

// Judges the text alone, so "" and " ; ;" both mean no conflict. It touches neither a TDbLock nor
// the registry, so the taking can use it on another thread.
bool MaKonflikty(const QString& list)
{
    const QStringList records = list.split(u';', Qt::SkipEmptyParts);
    return std::any_of(records.begin(), records.end(), [](const QString& record) { return !record.trimmed().isEmpty(); });
}

// Lets go one lock taken under its Sesja; false when the call failed after the server kept it waiting in vain, which
// ends the pass.
bool ZwolnijNaSerwerze(TOdnowienieBlokady& blokada, LockUserBean& ABean, std::chrono::steady_clock::time_point start)
{
    try {
        ABean.unLockUser(blokada.Sesja, blokada.Id_NaSerwerze);
        blokada.Zwolniona = true;
    } catch (const std::exception& e) {
        blokada.Blad = ExceptionMessage(e);
        // A quick failure concerns this lock alone and lets the pass go on; after a long wait each
        // further lock would probably wait as long.
        return !vhDataSetTool::CzekanoNaSerwer(start);
    }
    return true;
}

} // namespace

// Takes each lock again under its new session and asks for its conflicts, writing the outcome into
// the record. It works on these copies and does not follow their Blokada pointers, so it can run
// off the window's thread; ZastosujOdnowione carries the answers over later.
void OdnowBlokadyNaSerwerze(QList<TOdnowienieBlokady>& ABlokady, LockUserBean& ABean)
{
    for (TOdnowienieBlokady& blokada : ABlokady) {
        const auto start = std::chrono::steady_clock::now();
        try {
            blokada.Id_NaSerwerze = ABean.lockUser(blokada.Sesja, blokada.Id_Obiektu, blokada.Id_Firma, blokada.Operacja,
                                                   blokada.NazwaObiektu);
            blokada.Konflikty = ABean.getConflictList(blokada.Sesja, blokada.Id_NaSerwerze, blokada.Wykluczenia);
            // Set after both calls have succeeded. A lock that was taken but not asked about keeps
            // its server id with this flag false, which tells the later step to let it go.
            blokada.Odpowiedziano = true;
        } catch (const std::exception& e) {
            // Taken but not asked about, the lock is let go and taken again later.
            blokada.Blad = ExceptionMessage(e);
            // The locks after this one keep Odpowiedziano false, so they are reported as
            // unfinished and come up again at the next taking.
            if (vhDataSetTool::CzekanoNaSerwer(start))
                return;
            continue;
        }
        // A lock that met a conflict is of no use here and would only stand in the holder's way,
        // so it is let go at once. If that fails, Zwolniona stays false and the release is kept
        // for later.
        if (MaKonflikty(blokada.Konflikty) && !ZwolnijNaSerwerze(blokada, ABean, start))
            return;
    }
}

void ZwolnijBlokadyNaSerwerze(QList<TOdnowienieBlokady>& ABlokady, LockUserBean& ABean)
{
    for (TOdnowienieBlokady& blokada : ABlokady)
        if (!ZwolnijNaSerwerze(blokada, ABean, std::chrono::steady_clock::now()))
            return;
}

// Copies out the data of the locks to be taken again: held on the server, with a definition, and
// still under a session other than sesja. With sesja 6, a lock under 5 is gathered and one already
// under 6 is passed over, so repeating the call yields just those still waiting.
QList<TOdnowienieBlokady> TDbLockTimeDelta::BlokadyDoOdnowienia(int32_t sesja) const
{
    QList<TOdnowienieBlokady> blokady;
    for (const TDbLockList* list : FList)
        for (const auto& lock : list->FItems) {
            if (!lock->FNaSerwerze || !lock->FIsLocked || lock->FSesja == sesja || !lock->FLockDef)
                continue;
            TOdnowienieBlokady blokada;
            // Serves to recognise the lock later and must not be followed before it is found in a
            // list again, for the lock may be deleted meanwhile.
            blokada.Blokada = lock.get();
            blokada.Id_Blokada = lock->FId_Blokada;
            blokada.Sesja = sesja;
            blokada.Id_Obiektu = lock->FId_Obiektu;
            blokada.Id_Firma = lock->FId_Firma;
            blokada.Operacja = lock->FLockDef->Operacja;
            blokada.NazwaObiektu = lock->FNazwaObiektu;
            blokada.Wykluczenia = lock->ExclusionText();
            blokady << blokada;
        }
    return blokady;
}

// Carries the server's answers over to the locks that still wait for them and returns the messages
// about those lost. AZwolnij receives what was taken for locks no longer waiting, and complete
// turns false when some lock has to be taken again.
QStringList TDbLockTimeDelta::ZastosujOdnowione(const QList<TOdnowienieBlokady>& AOdpowiedzi, bool& complete,
                                                QList<TOdnowienieBlokady>& AZwolnij)
{
    complete = true;
    QStringList komunikaty;
    const int32_t sesja = KonfiguracjaSoap::GetSoapSessionId();
    for (const TOdnowienieBlokady& odpowiedz : AOdpowiedzi) {
        TDbLock* lock = nullptr;
        for (TDbLockList* list : std::as_const(FList))
            for (const auto& candidate : list->FItems)
                if (candidate.get() == odpowiedz.Blokada && candidate->FId_Blokada == odpowiedz.Id_Blokada)
                    lock = candidate.get();
        // The answer counts only if the lock is still held, has not yet moved to this session, and
        // the session is still the program's current one.
        const bool czeka = lock && lock->FNaSerwerze && lock->FIsLocked && lock->FSesja != odpowiedz.Sesja
                           && odpowiedz.Sesja == sesja;
        const bool trzymana = odpowiedz.Id_NaSerwerze != 0 && !odpowiedz.Zwolniona;
        if (!czeka) {
            // The lock was let go meanwhile, or its session replaced again: what was taken for it is let go at once,
            // off the window's thread, lest it shut the other workstations out until a later refresh.
            if (trzymana)
                AZwolnij << odpowiedz;
            continue;
        }
        // The lock keeps its old session, so BlokadyDoOdnowienia will offer it again. What the
        // server may already have granted is noted for release, since the next attempt takes a new
        // lock.
        if (!odpowiedz.Odpowiedziano) {
            if (trzymana)
                KonfiguracjaSoap::ZachowajZwolnienieSoap(odpowiedz.Sesja, odpowiedz.Id_NaSerwerze);
            complete = false;
            if (!odpowiedz.Blad.isEmpty())
                qCWarning(lcDbLocks).noquote() << "Lock" << odpowiedz.Id_Blokada << "was not taken again:" << odpowiedz.Blad;
            continue;
        }
        // FId_Blokada is left unchanged, so the id the caller got from AddLock still finds the
        // lock in DeleteLock.
        lock->FSesja = odpowiedz.Sesja;
        lock->FId_NaSerwerze = odpowiedz.Id_NaSerwerze;
        if (!MaKonflikty(odpowiedz.Konflikty))
            continue;
        // The lock is lost: it no longer counts as held, is not taken again, and the id of 0 keeps
        // UnlockRow from releasing it a second time.
        lock->FIsLocked = false;
        lock->FId_NaSerwerze = 0;
        if (!odpowiedz.Zwolniona)
            KonfiguracjaSoap::ZachowajZwolnienieSoap(odpowiedz.Sesja, odpowiedz.Id_NaSerwerze);
        try {
            // An unreadable answer leaves the lock lost and is logged, but gives no message, as
            // the holder cannot be named.
            lock->WczytajKonflikty(odpowiedz.Konflikty);
        } catch (const std::exception& e) {
            qCWarning(lcDbLocks).noquote() << "Lock" << odpowiedz.Id_Blokada << "is held by another workstation:" << ExceptionMessage(e);
            continue;
        }
        if (lock->ListaWykrytychBlokad().Count() > 0)
            komunikaty << UtraconaBlokada(*lock);
    }
    return komunikaty;
}

// Creates the service at the first call made while an application object exists and gives null
// before that, so callers must test the result.
TDbLockTimeDelta* DbLockTimeDelta()
{
    // Lives with the application object, whose event loop drives its timer.
    if (!TimeDeltaInstance && QCoreApplication::instance()) {
        TimeDeltaInstance = new TDbLockTimeDelta();
        // Deletes the service together with the application object, while its timer can still be
        // torn down in order.
        qAddPostRoutine(FreeTimeDelta);
    }
    return TimeDeltaInstance;
}
