#pragma once

#include "platform/rtl/DateTime.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TvhDatabase;
class TvhTransaction;
class TvhStoredProc;

// How a lock stays alive: while its owner holds a transaction on the lock row; while the owner
// refreshes it (the row is not held); or held like the first, with the holding transaction restarted
// now and then and the restart stamped in blokada_ping.
enum TLockDefType : uint8_t { ldtActiveTransaction = 0, ldtTimeDelta = 1, ldtActiveTransactionPeriod = 2 };

// One kind of operation that locks others out.
class TLockDef {
public:
    TLockDef(int32_t AOperacja, const QList<int32_t>& AOperacjeWykluczajace, const QString& ANazwaPelna,
             bool AZIdObiektu, TLockDefType ATyp, bool AWithSessionName);

    int32_t Operacja;
    // The operations this one excludes; the single element -1 means every defined operation.
    QList<int32_t> OperacjeWykluczajace;
    QString NazwaPelna;
    // A lock of this operation conflicts with a searching lock on an object only when it holds the same
    // object or object 0.
    bool ZIdObiektu;
    TLockDefType Typ;
    // The registration carries the session text.
    bool WithSessionName;
};

// The program's lock definitions; it owns them.
class TlockDefList {
public:
    void AddDef(std::unique_ptr<TLockDef> LockDef);
    TLockDef* GetDef(int No) const { return FItems.at(size_t(No)).get(); }
    // The first definition of the operation; null when there is none.
    TLockDef* GetDefOperacji(int32_t AOperacja) const;
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TLockDef>> FItems;
};

// The one registry of the program: the programs that use the locks fill it.
TlockDefList& LockDefList();

// One conflicting lock found by a search.
class TBlokadaWykl {
public:
    // A conflicting operation without a definition in the registry gets one of its own, named after its
    // number, that takes no object into account.
    TBlokadaWykl(const TLockDef* ALdefWykl, int32_t AOperacja, const QString& ANazwiskoImie,
                 const QString& AStanowisko, const QString& ANazwaObiektu, TDateTime ADataCzas);

    const TLockDef* LdefWykl;
    QString NazwiskoImie;
    QString Stanowisko;
    QString NazwaObiektu;
    TDateTime DataCzas;

private:
    std::unique_ptr<TLockDef> FWlasnaDef;
};

class TlistaBlokadWykl {
public:
    void AddLock(const TLockDef* LdefWykl, int32_t Operacja, const QString& NazwiskoImie, const QString& Stanowisko,
                 const QString& NazwaObiektu, TDateTime DataCzas);
    const TBlokadaWykl* GetLock(int No) const { return FItems.at(size_t(No)).get(); }
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TBlokadaWykl>> FItems;
};

class TDbLock;
class LockUserBean;

// One application lock held on the lock server under a session it ended, to be taken again under the replacing
// session off the window's thread, and what the server answered.
struct TOdnowienieBlokady {
    // The lock is only named: it may be gone by the answer.
    const TDbLock* Blokada = nullptr;
    int32_t Id_Blokada = 0;
    int32_t Sesja = 0;
    int32_t Id_Obiektu = 0;
    int32_t Id_Firma = 0;
    int32_t Operacja = 0;
    QString NazwaObiektu;
    // The operations it excludes, ";"-joined.
    QString Wykluczenia;
    bool Odpowiedziano = false;
    int32_t Id_NaSerwerze = 0;
    // The server's conflict list; a lock in conflict was let go again at once (Zwolniona when the server confirmed).
    QString Konflikty;
    bool Zwolniona = false;
    QString Blad;
};

// Takes the locks again under their session, on any thread, one call after another, each waiting out the call's own
// time-out; a call the server kept waiting in vain ends the taking, the rest stay unanswered for a later one.
void OdnowBlokadyNaSerwerze(QList<TOdnowienieBlokady>& ABlokady, LockUserBean& ABean);
// Lets go, on any thread and in the same way, the locks taken under their Sesja as Id_NaSerwerze; Zwolniona tells which
// the server let go.
void ZwolnijBlokadyNaSerwerze(QList<TOdnowienieBlokady>& ABlokady, LockUserBean& ABean);

// The conflict windows, filled by the subsystem's windows when they are installed; unset, a conflict is
// shown nowhere. Never called under "-k".
struct TDbLockWindows {
    // The single-conflict window: the blocked operation and the first conflict.
    std::function<void(const TLockDef& LockDef, const TLockDef& LockDefBlok, const QString& Uzytkownik,
                       const QString& Stanowisko, const QString& NazwaObiektu, TDateTime DataCzas)>
        PokazOknoBlokady;
    // The conflict-list window with retry; true when a retry found no conflict and the own row is held.
    std::function<bool(TDbLock& Caller)> PokazOknoBlokadEx;
};
TDbLockWindows& DbLockWindows();

// One application lock taken by this workstation: a row of BLOKADA registered through the database's
// lock procedures (or on the lock server) and held by a transaction or by refreshing.
class TDbLock {
public:
    TDbLock();
    // Frees the transactions; the lock is not released (callers release it with DbUnLock).
    ~TDbLock();
    TDbLock(const TDbLock&) = delete;
    TDbLock& operator=(const TDbLock&) = delete;

    // Registers the lock, searches for conflicts and holds the own row; a False result leaves no
    // registered row behind. "-k" in param: no message and no window.
    bool DbLock(const QString& param);
    // Releases the lock and deletes its row.
    void DbUnLock();
    // The live conflicting locks into ListaWykrytychBlokad (only the first one without PokazOknoEx).
    void BudujListeBlokad();
    bool LockRow();
    // Ends the hold; with deleteRow the row is deleted too.
    void UnlockRow(bool deleteRow);
    bool IsLocked() const;

    const TlistaBlokadWykl& ListaWykrytychBlokad() const { return FlistaWykrytychBlokad; }
    TvhDatabase* Database() const { return FDatabase; }
    // Also the default database of both transactions.
    void SetDatabase(TvhDatabase* Value);
    int32_t Id_Blokada() const { return FId_Blokada; }
    void SetId_Blokada(int32_t Value) { FId_Blokada = Value; }
    int32_t Id_Uzytkownik() const { return FId_Uzytkownik; }
    void SetId_Uzytkownik(int32_t Value) { FId_Uzytkownik = Value; }
    // -1 when the database has no company column.
    int32_t Id_Firma() const { return FId_Firma; }
    void SetId_Firma(int32_t Value) { FId_Firma = Value; }
    const QString& Stanowisko() const { return FStanowisko; }
    void SetStanowisko(const QString& Value) { FStanowisko = Value; }
    int32_t Id_Obiektu() const { return FId_Obiektu; }
    void SetId_Obiektu(int32_t Value) { FId_Obiektu = Value; }
    const QString& NazwaObiektu() const { return FNazwaObiektu; }
    void SetNazwaObiektu(const QString& Value) { FNazwaObiektu = Value; }
    // Not owned. The lock's kind follows the definition's unless SetTyp gave it another.
    TLockDef* LockDef() const { return FLockDef; }
    void SetLockDef(TLockDef* Value);
    bool PokazOknoEx() const { return FPokazOknoEx; }
    void SetPokazOknoEx(bool Value) { FPokazOknoEx = Value; }
    int32_t NieBlokujeNr() const { return FNieBlokujeNr; }
    void SetNieBlokujeNr(int32_t Value) { FNieBlokujeNr = Value; }
    // The kind this lock works with: a database without blokada_ping holds time-delta locks by a
    // transaction, without changing the shared definition.
    TLockDefType Typ() const { return FTyp; }
    void SetTyp(TLockDefType Value) { FTyp = Value; }
    TvhTransaction& TransactionLck() const { return *FTransactionLck; }
    // Registered on the lock server rather than in the database.
    bool NaSerwerze() const { return FNaSerwerze; }
    // The lock server's session the lock is held under.
    int32_t SesjaNaSerwerze() const { return FSesja; }
    int32_t RefreshCount() const { return FRefreshCount; }

private:
    friend class TDbLockTimeDelta;

    bool RegisterLock();
    // The lock server's conflict list into ListaWykrytychBlokad.
    void WczytajKonflikty(const QString& list);
    bool HasConflicts();
    bool ShowConflict();
    // True when another session's lock row can be taken, i.e. its owner is gone.
    bool ProbeLock(int32_t id);
    void DeleteLockRow();
    void PingLock();
    void RefreshLock();

    bool RegisterLockDb();
    // The ";" list of the operations this lock excludes.
    QString ExclusionText() const;
    QStringList ConflictSql(const QString& exclusions) const;
    // LS_LOCK_BLOKADA on the row in the transaction, up to 5 attempts 200 ms apart.
    bool LockProcedure(TvhTransaction& transaction, int32_t id, int byOwner, const QString& prepareParam);

    int32_t FId_Obiektu = 0;
    int32_t FId_Uzytkownik = 0;
    int32_t FId_Blokada = 0;
    // On the lock server: the id and the session of the registration that holds the lock now; FId_Blokada, the
    // callers' id, stays the first registration's.
    int32_t FId_NaSerwerze = 0;
    int32_t FSesja = 0;
    QString FNazwaObiektu;
    std::unique_ptr<TvhTransaction> FTransactionLck;
    std::unique_ptr<TvhTransaction> FTransaction;
    QString FStanowisko;
    TvhDatabase* FDatabase = nullptr;
    TLockDef* FLockDef = nullptr;
    TLockDefType FTyp = ldtActiveTransaction;
    // Registered on the lock server: the server holds it and decides what conflicts.
    bool FNaSerwerze = false;
    bool FshowMes = true;
    bool FPokazOknoEx = false;
    TlistaBlokadWykl FlistaWykrytychBlokad;
    bool FIsLocked = false;
    int32_t FRefreshCount = 0;
    int32_t FId_Firma = -1;
    int32_t FNieBlokujeNr = 0;
};

// The locks of one user and station in one database; it owns them.
class TDbLockList {
public:
    // Station name from the command line or the computer; registers with the refresh service.
    TDbLockList();
    // Leaves the refresh service and frees the locks without releasing them.
    ~TDbLockList();
    TDbLockList(const TDbLockList&) = delete;
    TDbLockList& operator=(const TDbLockList&) = delete;

    // The database of BLOKADA for every lock added later.
    void SetDatabase(TvhDatabase* Value);
    TvhDatabase* Database() const { return FDatabase; }
    // After connecting, before the first AddLock: the company column, blokada_ping and the disabled
    // operations (program parameter 20).
    void InitCapabilities();
    // The lock's id; -1 when it is refused; 1 when the operation is disabled (no lock is taken).
    int32_t AddLock(TLockDef& LDef, int32_t id_Obiektu, const QString& NazwaObiektu, bool PokazOknoEx,
                    const QString& param, int32_t AId_Firma, int32_t NieBlokujeNr);
    // Releases and removes the lock with that id; a negative or unknown id does nothing.
    void DeleteLock(int32_t IdLock);

    int32_t Id_Uzytkownik() const { return FId_Uzytkownik; }
    void SetId_Uzytkownik(int32_t Value) { FId_Uzytkownik = Value; }
    const QString& Stanowisko() const { return FStanowisko; }
    bool SupportForTimeDeltaLocks() const { return FSupportForTimeDeltaLocks; }
    bool FirmaLockEnabled() const { return FFirmaLockEnabled; }
    const QString& DisabledLocks() const { return FDisabledLocks; }
    int Count() const { return int(FItems.size()); }
    TDbLock* GetLock(int No) const { return FItems.at(size_t(No)).get(); }

private:
    friend class TDbLockTimeDelta;

    bool Disabled(int32_t operacja) const;
    void ReadTimeDeltaSupport();

    int32_t FId_Uzytkownik = 0;
    QString FStanowisko;
    TvhDatabase* FDatabase = nullptr;
    bool FSupportForTimeDeltaLocks = false;
    bool FFirmaLockEnabled = false;
    QString FDisabledLocks;
    std::vector<std::unique_ptr<TDbLock>> FItems;
};

// One lock list serving several companies: its own company id on a shared list.
class TDbLockListProxy {
public:
    // The list is not owned.
    explicit TDbLockListProxy(TDbLockList* ALockList) : FLockList(ALockList) {}

    int32_t AddLock(TLockDef& LDef, int32_t id_Obiektu, const QString& NazwaObiektu, bool PokazOknoEx,
                    const QString& param, int32_t NieBlokujeNr);
    void DeleteLock(int32_t IdLock) { FLockList->DeleteLock(IdLock); }
    void InitCapabilities() { FLockList->InitCapabilities(); }

    int32_t Id_Uzytkownik() const { return FLockList->Id_Uzytkownik(); }
    void SetId_Uzytkownik(int32_t Value) { FLockList->SetId_Uzytkownik(Value); }
    const QString& Stanowisko() const { return FLockList->Stanowisko(); }
    TvhDatabase* Database() const { return FLockList->Database(); }
    void SetDatabase(TvhDatabase* Value) { FLockList->SetDatabase(Value); }
    TDbLockList* LockList() const { return FLockList; }
    // 0: no company.
    int32_t Id_Firma() const { return FId_Firma; }
    void SetId_Firma(int32_t Value) { FId_Firma = Value; }

private:
    TDbLockList* FLockList;
    int32_t FId_Firma = 0;
};

// The database-wide lock that keeps every workstation out while maintenance runs.
class TGlobalDatabaseLock {
public:
    TGlobalDatabaseLock();
    ~TGlobalDatabaseLock();
    TGlobalDatabaseLock(const TGlobalDatabaseLock&) = delete;
    TGlobalDatabaseLock& operator=(const TGlobalDatabaseLock&) = delete;

    // True when the lock is held (until UnLock); "-k" in param: no message.
    bool Lock(const QString& param);
    void UnLock();
    // Lock and UnLock: whether the database is free of a global lock.
    bool LockUnLock(const QString& param);
    // Maintenance steps under the lock.
    void SetVersion(int32_t ToVersion, int32_t ToVersionSub, int32_t ToVersionNapr);
    void SetNrPaczki(int32_t ANrPaczki);
    void SetLastDateArchiw();

    TvhDatabase* Database() const { return FDatabase; }
    // Also the transaction's default database.
    void SetDatabase(TvhDatabase* Value);
    bool IsLocked() const;

private:
    std::unique_ptr<TvhStoredProc> Procedure(const QString& name) const;

    TvhDatabase* FDatabase = nullptr;
    std::unique_ptr<TvhTransaction> FTransactionLck;
};

// The refresh service: every 30000 ms it refreshes every lock of every registered list.
class TDbLockTimeDelta : public QObject {
    Q_OBJECT

public:
    TDbLockTimeDelta();
    ~TDbLockTimeDelta() override;

    // After the lock server's session was replaced: the application locks not yet taken again under sesja.
    QList<TOdnowienieBlokady> BlokadyDoOdnowienia(int32_t sesja) const;
    // The answers of OdnowBlokadyNaSerwerze applied: a message naming the holder for each lock another workstation
    // holds now; complete is false when the server did not answer for some. What was taken for a lock let go or
    // ended meanwhile goes into AZwolnij, to be let go by ZwolnijBlokadyNaSerwerze.
    QStringList ZastosujOdnowione(const QList<TOdnowienieBlokady>& AOdpowiedzi, bool& complete,
                                  QList<TOdnowienieBlokady>& AZwolnij);

    void RegisterLockList(TDbLockList* ADbLockList);
    void UnRegisterLockList(TDbLockList* ADbLockList);
    QTimer& Timer() const { return *FTimer; }
    // One refresh pass, with the timer stopped while it runs.
    void OnTimer();

private:
    QList<TDbLockList*> FList;
    QTimer* FTimer;
};

// The one refresh service of the program; null after the application object has gone.
TDbLockTimeDelta* DbLockTimeDelta();
