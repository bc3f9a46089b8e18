/*
 * Starts and ends one Firebird transaction at a time and keeps the statements and data sets
 * working in it informed. StartTransaction turns text lines into a parameter block and stores the
 * server's handle in FTransaction; a non-null handle is what makes the object active. The four
 * public ways to end it go through End, which needs an active handle and reports hard endings to
 * the clients through TransactionEnded. A database must be set before the start and cannot be
 * swapped while the transaction is active.
 */
#include "platform/firebird/FbTransaction.h"

#include "platform/firebird/EFbError.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbDatabase.h"

#include <QtDebug>
#include <ibase.h>

namespace {

struct TTpbItem {
    const char* Name;
    unsigned char Tag;
};

// Holds just the parameters that are a bare tag. Those that carry a number or a table name are
// handled separately in AddTpbLine.
constexpr TTpbItem TpbTags[] = {
    {"consistency", isc_tpb_consistency},
    {"concurrency", isc_tpb_concurrency},
    {"shared", isc_tpb_shared},
    {"protected", isc_tpb_protected},
    {"exclusive", isc_tpb_exclusive},
    {"wait", isc_tpb_wait},
    {"nowait", isc_tpb_nowait},
    {"read", isc_tpb_read},
    {"write", isc_tpb_write},
    {"verb_time", isc_tpb_verb_time},
    {"commit_time", isc_tpb_commit_time},
    {"ignore_limbo", isc_tpb_ignore_limbo},
    {"read_committed", isc_tpb_read_committed},
    {"autocommit", isc_tpb_autocommit},
    {"rec_version", isc_tpb_rec_version},
    {"no_rec_version", isc_tpb_no_rec_version},
    {"restart_requests", isc_tpb_restart_requests},
    {"no_auto_undo", isc_tpb_no_auto_undo},
};

// A preset replaces the caller's own lines entirely, it does not add to them.
QStringList PresetLines(TTPBMode mode, const QStringList& own)
{
    switch (mode) {
    case TTPBMode::tpbReadCommitted:
        return {QStringLiteral("write"), QStringLiteral("nowait"), QStringLiteral("read_committed"), QStringLiteral("rec_version")};
    case TTPBMode::tpbRepeatableRead:
        return {QStringLiteral("write"), QStringLiteral("nowait"), QStringLiteral("concurrency")};
    case TTPBMode::tpbDefault:
        break;
    }
    return own;
}

// Appends one parameter line to the block. For example " ISC_TPB_Lock_Timeout = 10 " is split at
// the first "=", trimmed and lowercased, loses its eight-character prefix and is written as
// lock_timeout with the number 10. Lines are appended in list order, which matters for table
// locks: the server reads "shared", "protected" or "exclusive" as qualifying the lock_read or
// lock_write before it.
void AddTpbLine(Fb::TParamBlock& tpb, const QString& text, TFbDatabase& database)
{
    const qsizetype eq = text.indexOf(u'=');
    QString name = (eq < 0 ? text : text.left(eq)).trimmed().toLower();
    if (name.startsWith(QLatin1String("isc_tpb_")))
        name = name.mid(8);
    const QString value = eq < 0 ? QString() : text.mid(eq + 1).trimmed();
    for (const TTpbItem& item : TpbTags) {
        if (name == QLatin1String(item.Name)) {
            tpb.Tag(item.Tag);
            return;
        }
    }
    if (name == QLatin1String("lock_timeout")) {
        bool ok = false;
        const int seconds = value.toInt(&ok);
        // Zero is accepted. A missing value also ends here, because toInt fails on an empty
        // string.
        if (!ok || seconds < 0)
            throw EFbError(QStringLiteral("The transaction parameter \"lock_timeout\" needs a number of seconds, not \"%1\"").arg(value));
        tpb.Int(isc_tpb_lock_timeout, seconds);
        return;
    }
    if (name == QLatin1String("lock_read") || name == QLatin1String("lock_write")) {
        if (value.isEmpty())
            throw EFbError(QStringLiteral("The transaction parameter \"%1\" needs a table name").arg(name));
        tpb.String(name == QLatin1String("lock_read") ? isc_tpb_lock_read : isc_tpb_lock_write, database.EncodeText(value));
        return;
    }
    throw EFbError(QStringLiteral("Unknown transaction parameter \"%1\"").arg(name));
}

} // namespace

TFbTransaction::TFbTransaction(QObject* owner) : QObject(owner) {}

TFbTransaction::~TFbTransaction()
{
    // The rollback comes first, while the clients are still attached, so they hear that the
    // transaction ended before they hear that it is gone.
    if (Active()) {
        try {
            Rollback();
        } catch (const Exception& e) {
            // Destructors are noexcept by default, so letting this exception out would terminate
            // the process.
            qWarning().noquote() << "Rolling back a transaction being destroyed failed:" << e.Message();
            FTransaction->release();
            FTransaction = nullptr;
        }
    }
    // Walks a copy, because a client may call RemoveClient from its callback and change FClients
    // during the loop.
    const QList<TFbTransactionClient*> clients = FClients;
    for (TFbTransactionClient* client : clients)
        client->TransactionDestroyed(*this);
    if (FDefaultDatabase)
        FDefaultDatabase->RemoveTransaction(this);
}

void TFbTransaction::SetDefaultDatabase(TFbDatabase* database)
{
    // Setting the same database again is accepted even while active, since nothing would change.
    if (database == FDefaultDatabase)
        return;
    if (Active())
        throw EFbError(QStringLiteral("Cannot change the database of an active transaction"));
    if (FDefaultDatabase)
        FDefaultDatabase->RemoveTransaction(this);
    FDefaultDatabase = database;
    if (FDefaultDatabase)
        FDefaultDatabase->AddTransaction(this);
}

// Does nothing when the state already matches. Switching off commits the work; discarding it takes
// an explicit Rollback.
void TFbTransaction::SetActive(bool value)
{
    if (value && !Active())
        StartTransaction();
    else if (!value && Active())
        Commit();
}

void TFbTransaction::StartTransaction()
{
    if (Active())
        throw EFbError(QStringLiteral("The transaction is already active"));
    if (!FDefaultDatabase)
        throw EFbError(QStringLiteral("The transaction has no database"));
    Firebird::IAttachment* attachment = FDefaultDatabase->CheckedAttachment();
    // Runs before the parameter lines are read, so an override that changes TRParams or the preset
    // still affects this start.
    BeforeStartHook();
    Fb::TFbStatus status(FDefaultDatabase->CharSet());
    Fb::TParamBlock tpb(Firebird::IXpbBuilder::TPB, status);
    for (const QString& line : PresetLines(FTPBMode, FTRParams)) {
        // A blank line would otherwise reach the end of AddTpbLine and be refused as an unknown
        // parameter.
        if (!line.trimmed().isEmpty())
            AddTpbLine(tpb, line, *FDefaultDatabase);
    }
    FTransaction = attachment->startTransaction(&status, tpb.Length(), tpb.Buffer());
    AfterStartHook();
}

Firebird::ITransaction* TFbTransaction::CheckedHandle() const
{
    if (!FTransaction)
        throw EFbError(QStringLiteral("The transaction is not active"));
    return FTransaction;
}

void TFbTransaction::Commit() { End(TFbTransactionAction::Commit); }

void TFbTransaction::CommitRetaining() { End(TFbTransactionAction::CommitRetaining); }

void TFbTransaction::Rollback() { End(TFbTransactionAction::Rollback); }

void TFbTransaction::RollbackRetaining() { End(TFbTransactionAction::RollbackRetaining); }

// If the server call raises, FTransaction stays set and neither the clients nor AfterEndHook are
// called, so the object still counts as active. The retaining variants keep the handle as well and
// skip TransactionEnded, because the same transaction object goes on.
void TFbTransaction::End(TFbTransactionAction action)
{
    Firebird::ITransaction* handle = CheckedHandle();
    BeforeEndHook(action);
    // The database pointer may already have been cleared by DatabaseDestroyed, hence the fallback
    // character set.
    Fb::TFbStatus status(FDefaultDatabase ? FDefaultDatabase->CharSet() : TFbCharSet::Win1250);
    switch (action) {
    case TFbTransactionAction::Commit:
        handle->commit(&status);
        break;
    case TFbTransactionAction::CommitRetaining:
        handle->commitRetaining(&status);
        break;
    case TFbTransactionAction::Rollback:
        handle->rollback(&status);
        break;
    case TFbTransactionAction::RollbackRetaining:
        handle->rollbackRetaining(&status);
        break;
    }
    // A successful commit or rollback has released the handle.
    if (action == TFbTransactionAction::Commit || action == TFbTransactionAction::Rollback) {
        // Cleared before anyone is told, so Active() is already false inside the callbacks.
        FTransaction = nullptr;
        TransactionEnded(action);
    }
    AfterEndHook(action);
}

void TFbTransaction::TransactionEnded(TFbTransactionAction action)
{
    const QList<TFbTransactionClient*> clients = FClients;
    for (TFbTransactionClient* client : clients)
        client->TransactionEnded(*this, action);
    if (OnTransactionEnded)
        OnTransactionEnded(*this);
}

void TFbTransaction::AddClient(TFbTransactionClient* client)
{
    // Keeps a client in the list once, so it gets one callback per ending and a single
    // RemoveClient detaches it.
    if (!FClients.contains(client))
        FClients.append(client);
}

void TFbTransaction::RemoveClient(TFbTransactionClient* client) { FClients.removeOne(client); }

void TFbTransaction::DatabaseClosing()
{
    if (!Active())
        return;
    try {
        Rollback();
    } catch (const Exception& e) {
        // The connection is going away: its server transaction dies with it.
        qWarning().noquote() << "Rolling back before disconnecting failed:" << e.Message();
        FTransaction->release();
        FTransaction = nullptr;
        // End notifies the clients only after the server call has succeeded, so when that call
        // fails they have to be told from here.
        TransactionEnded(TFbTransactionAction::Rollback);
    }
}

// Just forgets the pointer, without calling RemoveTransaction on the database. StartTransaction
// raises from then on until another database is set.
void TFbTransaction::DatabaseDestroyed() { FDefaultDatabase = nullptr; }
