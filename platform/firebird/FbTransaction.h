#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

namespace Firebird {
class ITransaction;
}

class TFbDatabase;
class TFbTransaction;

// How a transaction ends.
enum class TFbTransactionAction {
    Commit,
    CommitRetaining,
    Rollback,
    RollbackRetaining,
};

// Which parameter lines the transaction uses: its own TRParams, or a preset (read committed with record
// versions, or snapshot; both write and do not wait for locks).
enum class TTPBMode {
    tpbDefault,
    tpbReadCommitted,
    tpbRepeatableRead,
};

// What a transaction tells the statements and data sets that work in it. A hard commit or rollback
// closes their cursors on the server, so each of them is told once the transaction has ended.
class TFbTransactionClient {
public:
    virtual ~TFbTransactionClient() = default;
    virtual void TransactionEnded(TFbTransaction& transaction, TFbTransactionAction action) = 0;
    // The transaction object is being destroyed: the client must forget it.
    virtual void TransactionDestroyed(TFbTransaction& transaction) = 0;
};

// A transaction in one database. TRParams are lines of the transaction parameter block ("read_committed",
// "rec_version", "nowait", "wait", "read", "write", "concurrency", "consistency", "lock_timeout=N", ...);
// an empty list gives the server's default (concurrency, wait, write).
class TFbTransaction : public QObject {
    Q_OBJECT

public:
    using TEvent = std::function<void(TFbTransaction&)>;

    explicit TFbTransaction(QObject* owner = nullptr);
    ~TFbTransaction() override;

    TFbDatabase* DefaultDatabase() const { return FDefaultDatabase; }
    void SetDefaultDatabase(TFbDatabase* database);
    QStringList& TRParams() { return FTRParams; }
    const QStringList& TRParams() const { return FTRParams; }
    void SetTRParams(const QStringList& params) { FTRParams = params; }
    TTPBMode TPBMode() const { return FTPBMode; }
    void SetTPBMode(TTPBMode mode) { FTPBMode = mode; }

    bool Active() const { return FTransaction != nullptr; }
    bool InTransaction() const { return Active(); }
    void SetActive(bool value);

    void StartTransaction();
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();

    // The statements and data sets that work in this transaction, in the order they were attached.
    const QList<TFbTransactionClient*>& Clients() const { return FClients; }
    void AddClient(TFbTransactionClient* client);
    void RemoveClient(TFbTransactionClient* client);

    // The open server transaction (null while inactive), for the other components.
    Firebird::ITransaction* Handle() const { return FTransaction; }
    // Raises EFbError when the transaction is not active.
    Firebird::ITransaction* CheckedHandle() const;

    TEvent OnTransactionEnded;

protected:
    virtual void BeforeStartHook() {}
    virtual void AfterStartHook() {}
    virtual void BeforeEndHook(TFbTransactionAction) {}
    virtual void AfterEndHook(TFbTransactionAction) {}
    // Tells every attached client and then OnTransactionEnded that the transaction has ended.
    virtual void TransactionEnded(TFbTransactionAction action);

private:
    friend class TFbDatabase;

    void End(TFbTransactionAction action);
    // The database is going away: the work is rolled back and the link dropped.
    void DatabaseClosing();
    void DatabaseDestroyed();

    TFbDatabase* FDefaultDatabase = nullptr;
    QStringList FTRParams;
    TTPBMode FTPBMode = TTPBMode::tpbDefault;
    Firebird::ITransaction* FTransaction = nullptr;
    QList<TFbTransactionClient*> FClients;
};
