#pragma once

#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/rtl/DateTime.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

class TvhSQL;
class TvhTransaction;

// The isolation of a transaction; each value stands for fixed parameter lines.
enum TvhTransIsolation : uint8_t {
    tiNone = 0,
    tiSnapshot = 1,
    tiReadCommitted = 2,
    tiTableStabilityReadOnly = 3,
    tiTableStabilityReadWrite = 4,
    tiReadCommittedReadOnly = 5,
};

enum TvhStopAction : uint8_t { saNone = 0, saRollback = 1, saCommit = 2 };

// Called before every commit and rollback of the transaction.
using TonBeforeAction = std::function<void(TvhStopAction vhStopAction)>;

// A query cache that keeps queries working in transactions: a transaction registers it and, when the
// transaction goes away, lets it free the queries that use it.
class ICacheQuery {
public:
    virtual ~ICacheQuery() = default;
    virtual bool UseOptimizationCacheList() const = 0;
    virtual void OptimizeCacheList(TvhTransaction& ATransaction) = 0;
};

// The transaction of the system: its parameter lines follow an isolation value; vhBeginTrans calls nest
// (inner commits and rollbacks are retaining, the outermost one ends the transaction); every failure
// goes to HandleDbException with the caller's option string.
class TvhTransaction : public TFbTransaction {
    Q_OBJECT

public:
    explicit TvhTransaction(QObject* AOwner = nullptr);
    ~TvhTransaction() override;

    // A new transaction on GlobalFirmaDatabase.
    static TvhTransaction* CreateTransaction(QObject* AOwner);

    TvhTransIsolation TransIsolation() const { return FTransIsolation; }
    // Refills the parameter lines only when the value changes, so lines edited by hand stay.
    void SetTransIsolation(TvhTransIsolation value);
    void SetAsReadOnly(bool AReadOnly);

    // "-c": start without counting a nesting level, and only when no transaction is active.
    bool vhBeginTrans(const QString& param);
    bool vhCommit(const QString& param);
    bool vhCommitRetaining(const QString& param);
    bool vhRollback(const QString& param);
    bool vhRollbackRetaining(const QString& param);

    TDateTime GetTimeFromServer();
    // The server time without seconds and milliseconds.
    TDateTime GetTimeFromServerMinuty();

    // One-value reads on this transaction (started without counting when inactive). The field returned
    // is valid until the next one-value call; it is null when the statement returned no row.
    TFbSQLVar& PodajzQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                           const QString& aWhereUser = QString(), const QString& aWhereFilter = QString(),
                           const QString& aOrderBy = QString(), const QString& aOrderType = QString(),
                           const QString& aGroupBy = QString(), const QString& aPlan = QString());
    // Every field of the first row, field i at index i - 1; Null values when there is no row.
    QVariantList PodajzQueryVar(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                                const QString& aWhereUser = QString(), const QString& aWhereFilter = QString(),
                                const QString& aOrderBy = QString(), const QString& aOrderType = QString(),
                                const QString& aGroupBy = QString(), const QString& aPlan = QString());
    // The first field of a selectable procedure's result.
    TFbSQLVar& PodajzProcedury(const QString& aSelect, const QString& aProcName, const QString& aParams);
    // Every field of the first row of a complete statement.
    QVariantList GetFromQueryVar(const QString& aSQL);
    // Runs one statement in this transaction.
    bool WykonajSQL(const QString& aSql);

    void AddToCacheQueryList(ICacheQuery* ACacheQuery);
    void DelFromCacheQuerylist(ICacheQuery* ACacheQuery);

    // A diagnostic file listing the statements attached to the transaction.
    void WriteSqlObjectState(const QString& AFileName, bool OnlyActive);

    bool KontrolaCommit() const { return FKontrolaCommit; }
    void SetKontrolaCommit(bool value) { FKontrolaCommit = value; }
    bool KontrolaTrans() const { return FKontrolaTrans; }
    void SetKontrolaTrans(bool value) { FKontrolaTrans = value; }
    // The nesting count of vhBeginTrans.
    int32_t CallCount() const { return FCallCount; }
    QStringList& Params() { return TRParams(); }
    TFbTransactionAction DefaultAction() const { return FDefaultAction; }
    void SetDefaultAction(TFbTransactionAction value) { FDefaultAction = value; }
    TvhStopAction AutoStopAction() const { return FAutoStopAction; }
    void SetAutoStopAction(TvhStopAction value) { FAutoStopAction = value; }
    const std::exception_ptr& LastError() const { return FLastError; }
    const std::optional<EFbError>& LastIbError() const { return FLastIbError; }
    // The process-wide sequence number of the transaction; -997 marks a holding transaction that the monitor
    // of long-open transactions ignores.
    int32_t Tag() const { return FTag; }
    void SetTag(int32_t value) { FTag = value; }

    TonBeforeAction onBeforeAction;
    // Local time at which vhBeginTrans started the current transaction; 0 after a failed start.
    TDateTime FDateTimeStart;
    // Local time of the last commit or rollback through this class; 0 while such a transaction runs.
    TDateTime FDateTimeStop;

private:
    // Hands the exception being caught to HandleDbException; false when the handler returns.
    bool HandleFailure(const std::exception& E, const QString& param);
    // Raises the platform error of a set KontrolaCommit/KontrolaTrans guard.
    void CheckGuard(bool commitGuard) const;
    bool EndNested(const QString& param, TvhStopAction action);
    bool EndRetaining(const QString& param, TvhStopAction action);
    // Runs the one-value statement; its fields are null when no row came.
    void OpenOneValue(TvhSQL& query, const QString& sql);
    QVariantList FirstRow(TvhSQL& query);

    bool FKontrolaCommit = false;
    bool FKontrolaTrans = false;
    std::exception_ptr FLastError;
    std::optional<EFbError> FLastIbError;
    int32_t FCallCount = 0;
    TvhTransIsolation FTransIsolation = tiNone;
    TvhSQL* FQPodajzQuery = nullptr;
    TvhSQL* FQTimeFromSerwer = nullptr;
    TvhSQL* FSQL = nullptr;
    TFbTransactionAction FDefaultAction = TFbTransactionAction::Commit;
    TvhStopAction FAutoStopAction = saNone;
    QList<ICacheQuery*> FListCacheQuery;
    int32_t FTag = 0;
};
