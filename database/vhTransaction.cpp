/*
 * Adds counted nesting, guards and small reads to a database transaction. Begin calls raise
 * FCallCount and end calls lower it; while outer levels remain, the work is committed or rolled
 * back retaining, and the last level really ends the transaction. Database errors go through
 * HandleFailure and come back as false, whereas a guard violation is thrown straight to the
 * caller. The one-value reads share FQPodajzQuery and may start the transaction themselves without
 * counting it, leaving its end to the caller. Query caches register here and are told to optimize
 * their lists when the transaction is destroyed.
 */
#include "database/vhTransaction.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

namespace {

const QString TransactionGuardMessage = QStringLiteral("Błąd kontroli transakcji");

// With nowait a lock conflict fails at once instead of blocking the program. The read-only form of
// read committed differs from the plain one by its last line, and tiNone yields no lines at all.
QStringList IsolationLines(TvhTransIsolation isolation)
{
    switch (isolation) {
    case tiNone:
        break;
    case tiSnapshot:
        return {QStringLiteral("concurrency"), QStringLiteral("nowait")};
    case tiReadCommitted:
        return {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    case tiTableStabilityReadOnly:
        return {QStringLiteral("read"), QStringLiteral("consistency")};
    case tiTableStabilityReadWrite:
        return {QStringLiteral("write"), QStringLiteral("consistency")};
    case tiReadCommittedReadOnly:
        return {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"), QStringLiteral("read")};
    }
    return {};
}

// A SELECT from its parts, as the queries of the system build it: the where parts each in parentheses
// joined with " and ", every order-by item followed by the order type.
QString SelectFromParts(const QString& aSelect, const QString& aFrom, const QString& aWhere, const QString& aWhereUser,
                        const QString& aWhereFilter, const QString& aOrderBy, const QString& aOrderType,
                        const QString& aGroupBy, const QString& aPlan)
{
    QStringList lines{QStringLiteral("SELECT ") + aSelect, QStringLiteral("FROM ") + aFrom};
    QStringList where;
    // The parentheses keep an "or" inside its own part: A = 1 with the user part B = 2 or C = 3
    // gives (A = 1) and (B = 2 or C = 3). Empty parts are left out, so no stray " and " appears.
    for (const QString& part : {aWhere, aWhereFilter, aWhereUser}) {
        if (!part.isEmpty())
            where << (where.isEmpty() ? QString() : QStringLiteral(" and ")) + u'(' + part + u')';
    }
    if (!where.isEmpty())
        lines << QStringLiteral("WHERE") << where;
    if (!aGroupBy.isEmpty())
        lines << QStringLiteral("GROUP BY ") + aGroupBy;
    // Firebird's syntax wants PLAN after GROUP BY and before ORDER BY, so these blocks cannot be
    // swapped.
    if (!aPlan.isEmpty())
        lines << QStringLiteral("PLAN ") + aPlan;
    if (!aOrderBy.isEmpty()) {
        QStringList items;
        // The type is repeated because SQL applies it to one item: "A,B" with "desc" becomes A
        // desc, B desc. The split is at each comma, so an item must not contain one.
        for (const QString& item : aOrderBy.split(u','))
            items << item + u' ' + aOrderType;
        lines << QStringLiteral("ORDER BY ") + items.join(QStringLiteral(", "));
    }
    return lines.join(u'\n');
}

QVariant NullAware(const TFbSQLVar& field) { return field.IsNull() ? VarNull() : field.Value(); }

} // namespace

TvhTransaction::TvhTransaction(QObject* AOwner) : TFbTransaction(AOwner)
{
    SetTransIsolation(tiReadCommitted);
    // Both queries are children of the transaction and are deleted with it. They get their
    // database at first use, since the default database is not set yet.
    FQPodajzQuery = new TvhSQL(this);
    FQPodajzQuery->SetTransaction(this);
    FQTimeFromSerwer = new TvhSQL(this);
    FQTimeFromSerwer->SetTransaction(this);
    FQTimeFromSerwer->SQL() = QStringList{QStringLiteral("SELECT CURRENT_TIMESTAMP"), QStringLiteral("FROM RDB$DATABASE")};
    SetTPBMode(TTPBMode::tpbDefault);
    FTag = ++TransactionCounter;
}

TvhTransaction::~TvhTransaction()
{
    // Iterating over a copy lets a cache take itself off the list during the call without
    // disturbing the loop.
    const QList<ICacheQuery*> caches = FListCacheQuery;
    for (ICacheQuery* cache : caches)
        cache->OptimizeCacheList(*this);
}

// Without an owner, the caller has to delete the result.
TvhTransaction* TvhTransaction::CreateTransaction(QObject* AOwner)
{
    auto* transaction = new TvhTransaction(AOwner);
    transaction->SetDefaultDatabase(GlobalFirmaDatabase);
    return transaction;
}

void TvhTransaction::SetTransIsolation(TvhTransIsolation value)
{
    // Setting the current value again leaves TRParams untouched, including lines changed there by
    // hand.
    if (value == FTransIsolation)
        return;
    FTransIsolation = value;
    TRParams() = IsolationLines(value);
}

void TvhTransaction::SetAsReadOnly(bool AReadOnly) { SetTransIsolation(AReadOnly ? tiReadCommittedReadOnly : tiReadCommitted); }

// Returns false whenever the handler returns, so a catch block can end with it; the handler may
// also throw.
bool TvhTransaction::HandleFailure(const std::exception& E, const QString& param)
{
    QString lastErrorStr;
    HandleDbException(DefaultDatabase(), QString::fromLatin1(metaObject()->className()), &E, QString(), param, FLastError,
                      FLastIbError, lastErrorStr, nullptr);
    return false;
}

// FKontrolaTrans forbids beginning and ending alike, FKontrolaCommit just the commits, so a
// rollback stays possible under it. Callers check before their try block, which keeps this
// exception away from HandleFailure.
void TvhTransaction::CheckGuard(bool commitGuard) const
{
    if (FKontrolaTrans || (commitGuard && FKontrolaCommit))
        throw EFbError(TransactionGuardMessage);
}

// A plain call starts the transaction with a count of 1 or, if it is active, adds a level. With
// "-c" the transaction is started if needed and the count is left alone.
bool TvhTransaction::vhBeginTrans(const QString& param)
{
    CheckGuard(false);
    try {
        if (!Active()) {
            FDateTimeStart = TDateTime::Now();
            FDateTimeStop = TDateTime();
        }
        if (!param.contains(QLatin1String("-c"))) {
            if (Active()) {
                ++FCallCount;
            } else {
                StartTransaction();
                // Assigned rather than incremented, because ending an uncounted transaction can
                // leave the count at -1.
                FCallCount = 1;
            }
        } else if (!Active()) {
            StartTransaction();
        }
        return true;
    } catch (const std::exception& e) {
        FDateTimeStart = TDateTime();
        return HandleFailure(e, param);
    }
}

// With a count of 2 the first vhCommit goes to 1 and commits retaining, the second goes to 0 and
// commits for good. Nested levels are not savepoints: an inner rollback also undoes the outer
// level's work since the last commit.
bool TvhTransaction::EndNested(const QString& param, TvhStopAction action)
{
    CheckGuard(action == saCommit);
    // With nothing begun there is nothing to end, which counts as success. A transaction started
    // with "-c" passes this test because it is active.
    if (FCallCount <= 0 && !Active())
        return true;
    try {
        // Lowered before the action and not restored on failure. If the last commit fails and the
        // transaction is still active, a following vhRollback therefore ends it fully.
        --FCallCount;
        // An exception from this callback keeps the commit or rollback from running and is handled
        // like a database error.
        if (onBeforeAction)
            onBeforeAction(action);
        const bool nested = FCallCount > 0;
        if (action == saCommit)
            nested ? CommitRetaining() : Commit();
        else
            nested ? RollbackRetaining() : Rollback();
        FDateTimeStop = TDateTime::Now();
        return true;
    } catch (const std::exception& e) {
        return HandleFailure(e, param);
    }
}

// Leaves FCallCount as it is, so the number of end calls still owed does not change.
bool TvhTransaction::EndRetaining(const QString& param, TvhStopAction action)
{
    CheckGuard(action == saCommit);
    try {
        if (onBeforeAction)
            onBeforeAction(action);
        action == saCommit ? CommitRetaining() : RollbackRetaining();
        FDateTimeStop = TDateTime::Now();
        return true;
    } catch (const std::exception& e) {
        return HandleFailure(e, param);
    }
}

bool TvhTransaction::vhCommit(const QString& param) { return EndNested(param, saCommit); }

bool TvhTransaction::vhRollback(const QString& param) { return EndNested(param, saRollback); }

bool TvhTransaction::vhCommitRetaining(const QString& param) { return EndRetaining(param, saCommit); }

bool TvhTransaction::vhRollbackRetaining(const QString& param) { return EndRetaining(param, saRollback); }

// An active transaction is used as it stands; otherwise one is begun for the read and rolled back
// afterwards, as nothing was written. A failed read returns an empty TDateTime.
TDateTime TvhTransaction::GetTimeFromServer()
{
    if (!FQTimeFromSerwer->Database())
        FQTimeFromSerwer->SetDatabase(DefaultDatabase());
    const bool startedHere = !Active();
    if (startedHere)
        vhBeginTrans(QString());
    // The rollback can fail as well; after a failed read the read's error is the one reported.
    const TFinally koniec([this, startedHere] {
        // Asked again because the begin may have failed, leaving nothing to roll back.
        if (startedHere && Active())
            vhRollback(QString());
    });
    TDateTime result;
    if (FQTimeFromSerwer->vhExecQuery(QString()) && !FQTimeFromSerwer->Eof())
        result = FQTimeFromSerwer->Field(0).AsDateTime();
    FQTimeFromSerwer->Close();
    return result;
}

// Cuts the time to the minute without rounding: 14:37:52 becomes 14:37:00.
TDateTime TvhTransaction::GetTimeFromServerMinuty()
{
    const TDateTime time = GetTimeFromServer();
    int hour = 0, minute = 0, second = 0, msec = 0;
    time.DecodeTime(hour, minute, second, msec);
    return TDateTime(time.DatePart() + TDateTime::EncodeTime(hour, minute, 0, 0));
}

void TvhTransaction::OpenOneValue(TvhSQL& query, const QString& sql)
{
    // The shared query may still hold the previous answer, so it is closed before the new text is
    // set.
    query.vhClose(QStringLiteral("-a"));
    query.SetDatabase(DefaultDatabase());
    query.SetTransaction(this);
    query.SetSQL(sql);
    // Like a query being opened, the one-value read starts an inactive transaction without counting.
    // A failure the handler let return (a lost connection) leaves no value to hand out: end silently.
    if (!Active() && !vhBeginTrans(QStringLiteral("-c")))
        Abort();
    if (!query.vhExecQuery(QString()))
        Abort();
    // Without a row the fields are set to null, so callers can read Field(0) without checking for
    // an empty result.
    if (query.Eof()) {
        for (int i = 0; i < query.FieldCount(); ++i)
            query.Field(i).SetNull();
    }
}

QVariantList TvhTransaction::FirstRow(TvhSQL& query)
{
    QVariantList values;
    for (int i = 0; i < query.FieldCount(); ++i)
        values << NullAware(query.Field(i));
    return values;
}

// The returned field belongs to FQPodajzQuery, and the next PodajzQuery, PodajzQueryVar or
// PodajzProcedury overwrites it. Take the value out before calling any of them again.
TFbSQLVar& TvhTransaction::PodajzQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                                       const QString& aWhereUser, const QString& aWhereFilter, const QString& aOrderBy,
                                       const QString& aOrderType, const QString& aGroupBy, const QString& aPlan)
{
    OpenOneValue(*FQPodajzQuery,
                 SelectFromParts(aSelect, aFrom, aWhere, aWhereUser, aWhereFilter, aOrderBy, aOrderType, aGroupBy, aPlan));
    return FQPodajzQuery->Field(0);
}

QVariantList TvhTransaction::PodajzQueryVar(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                                            const QString& aWhereUser, const QString& aWhereFilter,
                                            const QString& aOrderBy, const QString& aOrderType, const QString& aGroupBy,
                                            const QString& aPlan)
{
    OpenOneValue(*FQPodajzQuery,
                 SelectFromParts(aSelect, aFrom, aWhere, aWhereUser, aWhereFilter, aOrderBy, aOrderType, aGroupBy, aPlan));
    return FirstRow(*FQPodajzQuery);
}

TFbSQLVar& TvhTransaction::PodajzProcedury(const QString& aSelect, const QString& aProcName, const QString& aParams)
{
    // The arguments go into the text as written, so string values must arrive already quoted: P
    // with "1, 2" is read from as P(1, 2).
    OpenOneValue(*FQPodajzQuery, QStringLiteral("Select ") + aSelect + QStringLiteral(" from ") + aProcName + u'(' + aParams + u')');
    return FQPodajzQuery->Field(0);
}

QVariantList TvhTransaction::GetFromQueryVar(const QString& aSQL)
{
    // A query of its own leaves a field returned earlier by PodajzQuery intact. The values are
    // copied out before it closes.
    TvhSQL query;
    OpenOneValue(query, aSQL);
    const QVariantList values = FirstRow(query);
    query.vhClose(QString());
    return values;
}

bool TvhTransaction::WykonajSQL(const QString& aSql)
{
    // Created at the first call and then reused, with the default database of that moment.
    if (!FSQL) {
        FSQL = new TvhSQL(this);
        FSQL->SetDatabase(DefaultDatabase());
        FSQL->SetTransaction(this);
    }
    FSQL->SQL().append(aSql);
    // The next statement starts from an empty text, also after a failed one.
    const TFinally clear([this] { FSQL->SQL().clear(); });
    return FSQL->vhExecQuery(QString());
}

void TvhTransaction::AddToCacheQueryList(ICacheQuery* ACacheQuery)
{
    // A second entry would have the cache optimized twice, and since removal takes out one entry,
    // it would also leave a pointer behind.
    if (ACacheQuery->UseOptimizationCacheList() && !FListCacheQuery.contains(ACacheQuery))
        FListCacheQuery.append(ACacheQuery);
}

// A cache has to be removed before it is destroyed, because the transaction's destructor calls the
// caches still listed.
void TvhTransaction::DelFromCacheQuerylist(ICacheQuery* ACacheQuery) { FListCacheQuery.removeOne(ACacheQuery); }

void TvhTransaction::WriteSqlObjectState(const QString& AFileName, bool OnlyActive)
{
    QStringList lines;
    for (TFbTransactionClient* client : Clients()) {
        auto* object = dynamic_cast<QObject*>(client);
        auto* statement = dynamic_cast<TFbStatement*>(client);
        // Clients that are not QObjects have no class name to print and are skipped. OnlyActive
        // also drops closed statements and clients that are no statements.
        if (!object || (OnlyActive && !(statement && statement->IsOpen())))
            continue;
        QString entry = QString::fromLatin1(object->metaObject()->className());
        if (QObject* owner = object->parent())
            entry += QStringLiteral(" --- ") + QString::fromLatin1(owner->metaObject()->className());
        lines << QString() << QStringLiteral("--------------------") << entry;
        if (statement)
            lines << QStringLiteral("<SQL>") << statement->SQLText() << QStringLiteral("</SQL>");
    }
    // Not committed, the temporary file is dropped and an earlier file stays as it was.
    TWholeFile file(AFileName, TWholeFile::TAccess::Usual);
    for (const QString& line : lines)
        file.Write((line + u'\n').toUtf8());
    file.Commit();
}
