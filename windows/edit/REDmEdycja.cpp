/*
 * Carries out the add, edit, delete and view keys of an edit window inside a database transaction.
 * TREDmEdycja keeps the key, the id and the transaction, its own or the caller's, and begins or
 * ends only its own. TObsKlStd::Run opens the data, checks and locks the row, does the action,
 * shows the window, writes the register and then commits or rolls back. An F2 window that stays
 * open non-modally can put this ending off to CloseWhenIfMDI, so WykonajObsKlStd hands the window
 * a shared handler that outlives the call.
 */
#include "windows/edit/REDmEdycja.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTable.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Finally.h"
#include "windows/edit/AttachmentHooks.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/edit/formaEDYCJA.h"

TREDmEdycja::TREDmEdycja(QObject* AOwner, TvhTransaction* ParentTransactionEdit)
    : QObject(AOwner), FTransactionEdit(std::make_unique<TvhTransaction>()),
      FParentTransactionEdit(ParentTransactionEdit)
{
    FTransactionEdit->setObjectName(QStringLiteral("FTransactionEdit"));
    FTransactionEdit->SetTransIsolation(tiReadCommitted);
    // A virtual call in a constructor runs this class's version, so an override in a derived class
    // is not reached from here.
    DataModuleCreate();
}

TREDmEdycja::~TREDmEdycja() = default;

void TREDmEdycja::DataModuleCreate()
{
    FTransactionEdit->SetDefaultDatabase(GlobalFirmaDatabase);
    FShowF8Question = true;
    // -2 means that no key has been handled yet; it differs from the -1 that ObsKl stores for an
    // add.
    ID_WeEd = -2;
    ID_WeEd64 = -2;
}

void TREDmEdycja::CloseWhenIfMDI(bool&, int32_t) {}

// Id is a reference, so on F3 the caller's variable becomes -1 too. BeginTransJesliWlasnaTrans
// later uses the key kept here, so the key has to be recorded before the transaction begins.
bool TREDmEdycja::ObsKl(Global::Tklawisz AKl, int32_t& Id)
{
    FKl = AKl;
    if (AKl == Global::F3)
        Id = -1;
    ID_WeEd = Id;
    return true;
}

bool TREDmEdycja::ObsKl64(Global::Tklawisz AKl, int64_t& Id)
{
    FKl = AKl;
    if (AKl == Global::F3)
        Id = -1;
    ID_WeEd64 = Id;
    return true;
}

QString TREDmEdycja::GetEditQueryTableName() const
{
    const TvhQuery* query = GetEditQueryP();
    return query == nullptr ? QString() : query->PrimaryTableName();
}

TvhTransaction* TREDmEdycja::TransactionEdit() const
{
    return FParentTransactionEdit != nullptr ? FParentTransactionEdit : FTransactionEdit.get();
}

// With the caller's transaction nothing is begun and true is returned: its owner starts and ends
// it.
bool TREDmEdycja::BeginTransJesliWlasnaTrans()
{
    if (!WlasnaTransakcja())
        return true;
    // Set before the start, because F2 only reads while the other keys write.
    FTransactionEdit->SetAsReadOnly(FKl == Global::F2);
    return FTransactionEdit->vhBeginTrans(QString());
}

bool TREDmEdycja::CommitJesliWlasnaTrans()
{
    if (!WlasnaTransakcja())
        return true;
    // Not reached with a caller's transaction, so the attachments are not committed here either in
    // that case.
    if (UsesDodDokZewBaza())
        EditAttachments::CommitJesliJest();
    const bool result = FTransactionEdit->vhCommit(QString());
    // Cleared whatever the commit returned, so that an F2 does not leave the next operation
    // read-only.
    FTransactionEdit->SetAsReadOnly(false);
    return result;
}

bool TREDmEdycja::RollBackJesliWlasnaTrans()
{
    if (!WlasnaTransakcja())
        return true;
    if (UsesDodDokZewBaza())
        EditAttachments::RollbackJesliJest();
    const bool result = FTransactionEdit->vhRollback(QString());
    FTransactionEdit->SetAsReadOnly(false);
    return result;
}

bool TREDmEdycja::WykonajSQL(const QString& aPolecenie)
{
    // The statement object can keep the transaction it gets here, as the choice between own and
    // parent is fixed in the constructor.
    if (fSQL == nullptr) {
        fSQL = new TvhSQL(this);
        fSQL->SetDatabase(GlobalFirmaDatabase);
        fSQL->SetTransaction(TransactionEdit());
    }
    // The object is reused, so the text of the previous call has to go first.
    fSQL->SQL().clear();
    fSQL->SQL() << aPolecenie;
    return fSQL->vhExecQuery(QString());
}

int32_t TREDmEdycja::GetEditQueryIdValue() const
{
    const TvhQuery* query = GetEditQueryP();
    // An id that is not a number gives 0, which differs from the -1 for no query.
    return query == nullptr ? -1 : query->IdValue().toInt();
}

QString TREDmEdycja::GetNameShowEdWindowOpen() const
{
    const TvhQuery* query = GetEditQueryP();
    if (query == nullptr || query->ColumnShowEdWindowOpen().isEmpty())
        return QString();
    const TField* field = query->FindField(query->ColumnShowEdWindowOpen());
    return field == nullptr ? QString() : field->AsString();
}

void TREDmEdycja::ShowMdiWindow()
{
    if (QWidget* window = GetOknoEd()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TREDmEdycja::CloseMdiWindow()
{
    // A window of another class, TformaEDYCJAv2 included, fails the cast and is left open.
    auto* window = qobject_cast<TformaEDYCJA*>(GetOknoEd());
    if (window == nullptr || !window->isVisible())
        return;
    // Set before close(): it ends the wait loop of RunWindow with something other than mrOk, so
    // the operation is not saved.
    window->WewModalResult = mrAbort;
    window->setResult(mrAbort);
    window->close();
}

// FeditType tells which of the two pointers is set; the other is null, so the steps branch on it
// before use.
TObsKlStd::TObsKlStd(TformaEDYCJA* AEditWnd, TvhQuery* AEditQuery, const QString& DelMes, bool WithTrans,
                     bool WithLock, bool WithAutoId, bool WithDelQuest)
    : FeditType(etQuery), FEditWnd(AEditWnd), FEditQuery(AEditQuery), FEditTable(nullptr), FDelMes(DelMes),
      FWithTrans(WithTrans), FWithLock(WithLock), FWithAutoId(WithAutoId), FWithDelQuest(WithDelQuest)
{
}

TObsKlStd::TObsKlStd(TformaEDYCJA* AEditWnd, TvhTable* AEditTable, const QString& DelMes, bool WithTrans,
                     bool WithLock, bool WithAutoId, bool WithDelQuest)
    : FeditType(etTable), FEditWnd(AEditWnd), FEditQuery(nullptr), FEditTable(AEditTable), FDelMes(DelMes),
      FWithTrans(WithTrans), FWithLock(WithLock), FWithAutoId(WithAutoId), FWithDelQuest(WithDelQuest)
{
}

TFbDataSet* TObsKlStd::DataSet() const
{
    // Without the cast the two branches would have no common pointer type.
    return FeditType == etQuery ? static_cast<TFbDataSet*>(FEditQuery) : FEditTable;
}

QString TObsKlStd::IdColumns() const { return FeditType == etQuery ? FEditQuery->IdColumns() : FEditTable->IdColumns(); }

QVariant TObsKlStd::RowIdValue() const { return FeditType == etQuery ? FEditQuery->IdValue() : FEditTable->IdValue(); }

void TObsKlStd::SetCachedUpdatesDataSets(const QList<TFbDataSet*>& DataSets)
{
    FCacheDataSets = DataSets;
    FWithCachedUpdates = true;
}

// Returns whether the operation was accepted, with the id left in IdValue. A refused check ends
// early with false and id -1; an exception ends the operation too and is then passed on.
bool TObsKlStd::Run(Global::Tklawisz KlEd)
{
    const bool wasOpen = DataSet()->Active();
    FKlEd = KlEd;
    FIdValue = -1;
    FOdroczone = false;
    FZakonczone = false;
    bool result = false;
    try {
        // Data that is already open is taken as it stands: no transaction is begun and nothing is
        // reopened for it.
        if (!wasOpen) {
            RozpocznijTransakcje();
            Otworz();
        }
        // The order matters: an empty set has no row whose id could be checked or locked. The
        // first refusal skips the remaining checks.
        if (!SprawdzDane() || !SprawdzPredefiniowane() || !ZablokujWiersz() || !MoznaWykonac()) {
            Zakoncz();
            return false;
        }
        PrzygotujCachedUpdates();
    } catch (...) {
        Zakoncz();
        throw;
    }
    try {
        switch (FKlEd) {
        case Global::F3:
            Dodaj();
            break;
        case Global::F5:
            Popraw();
            break;
        case Global::F8:
            Usun();
            break;
        default:
            break;
        }
        // F2 arrives here without any action done and only shows the window.
        result = PokazOkno();
        // For F2 in an MDI module RunWindow returns false at once while the window stays visible.
        // If the module handles the closing itself, Run then returns false and leaves the
        // transaction open for CloseWhenIfMDI.
        if (Odroczyc()) {
            FOdroczone = true;
            return result;
        }
        Zapisz(result);
    } catch (...) {
        Zakonczenie(false);
        throw;
    }
    Zakonczenie(result);
    return result;
}

bool TObsKlStd::Odroczyc() const
{
    // Only a window still showing can report its closing later; one that closed already ends here.
    return FKlEd != Global::F8 && FEditWnd->DM_Edycja != nullptr && FEditWnd->DM_Edycja->IsOnCloseMDIImplemended()
           && FEditWnd->isVisible();
}

void TObsKlStd::Zapisz(bool AResult)
{
    if (!AResult)
        return;
    if (FKlEd != Global::F8)
        PrzedZapisem();
    // Comes before the commit, so that the entry can go into the same transaction as the change.
    ZapiszRejestrOper();
}

void TObsKlStd::Zakonczenie(bool AResult)
{
    // Set first, so that a later CloseWhenIfMDI finds the operation ended and does nothing.
    FZakonczone = true;
    // Ended also after a failure; that failure is then the one reported, not the ending's.
    const TFinally koniec([this] { Zakoncz(); });
    AnulujJesliTrzeba();
    // Read before the transaction ends, while the row is still the current one.
    UstawIdValue(AResult);
    ZakonczTransakcje(AResult);
}

void TObsKlStd::CloseWhenIfMDI(bool& AResult)
{
    if (!FOdroczone || FZakonczone)
        return;
    bool zapisane = false;
    // Ended also after a failed save, as not saved; the save's error is then the one reported.
    const TFinally koniec([this, &AResult, &zapisane] { Zakonczenie(zapisane && AResult); });
    Zapisz(AResult);
    zapisane = true;
}

bool TObsKlStd::SprawdzDane()
{
    if (FKlEd == Global::F3 || !DataSet()->IsEmpty())
        return true;
    Inf(QStringLiteral("Brak danych."), 100);
    return false;
}

bool TObsKlStd::SprawdzPredefiniowane()
{
    // A key of several columns has no single id to compare, so it passes unchecked.
    if (FKlEd != Global::F8 || NCheckPredefData || IdColumns().contains(u';'))
        return true;
    // Ids up to 10000 count as predefined: 10000 is refused, 10001 may be deleted.
    if (RowIdValue().toLongLong() > 10000)
        return true;
    Inf(QStringLiteral("Predefiniowanych danych nie można usuwać."), 100);
    return false;
}

bool TObsKlStd::ZablokujWiersz()
{
    if (!FWithLock || FKlEd == Global::F2 || FKlEd == Global::F3)
        return true;
    if (FeditType == etTable)
        return FEditTable->vhLockRow(QStringLiteral("-a"));
    return FEditQuery->vhLockRow(QStringLiteral("-a"), true, QString());
}

void TObsKlStd::PrzygotujCachedUpdates()
{
    if (FKlEd == Global::F2 || !FWithCachedUpdates)
        return;
    // ZakonczTransakcje can apply or cancel only these two classes, so other data sets are not
    // switched to cached updates. A null entry fails both casts and is skipped.
    for (TFbDataSet* dataSet : std::as_const(FCacheDataSets))
        if (dynamic_cast<TvhQuery*>(dataSet) != nullptr || dynamic_cast<TvhTable*>(dataSet) != nullptr)
            dataSet->SetCachedUpdates(true);
}

void TObsKlStd::Dodaj()
{
    if (FeditType == etTable)
        FWithAutoId ? FEditTable->vhAppendNextRow(QString()) : FEditTable->vhAppend(QString());
    else
        FWithAutoId ? FEditQuery->vhAppendNextRow(QString()) : FEditQuery->vhAppend(QString());
}

void TObsKlStd::Popraw()
{
    if (FeditType == etTable)
        FEditTable->vhEdit(QStringLiteral("-l"));
    else
        FEditQuery->vhEdit(QStringLiteral("-l"));
}

// For a query only. A named column wins. Without one, a key such as "A;B" gives 0 when the flag is
// set (a save) and the query's own id value when it is not (a delete).
int64_t TObsKlStd::IdDoRejestru(bool AForcedForSeveralColumns) const
{
    const QString& forced = FEditQuery->WymuszoneId_Gdzie();
    if (!forced.isEmpty() || (AForcedForSeveralColumns && FEditQuery->IdColumns().contains(u';')))
        return forced.isEmpty() ? 0 : FEditQuery->FieldByName(forced)->Value().toLongLong();
    return FEditQuery->IdValue().toLongLong();
}

void TObsKlStd::Usun()
{
    if (FeditType == etTable) {
        if (FWithDelQuest)
            FEditTable->SetDeleteStr(FDelMes);
        FEditTable->vhDelete(FWithDelQuest ? QStringLiteral("-l+p") : QStringLiteral("-l"));
        return;
    }
    // Taken before the delete, while the row is still there.
    if (FEditQuery->SledzenieZmian())
        FIdGdzieZmiany = IdDoRejestru(false);
    if (FWithDelQuest) {
        FEditQuery->SetDeleteStr(FDelMes);
        FEditQuery->vhDelete(QStringLiteral("-l+p"));
    } else {
        FEditQuery->vhDelete(QStringLiteral("-l"));
    }
}

bool TObsKlStd::PokazOkno()
{
    // A delete shows no window; true lets Run go on to the register and the commit.
    if (FKlEd == Global::F8)
        return true;
    // The window reads the key when it is activated, so the key is set before RunWindow.
    FEditWnd->SetklEdycji(FKlEd);
    // Holds a bare pointer to this handler; WykonajObsKlStd swaps it for a shared one when the
    // ending is put off.
    FEditWnd->OnCloseWhenIfMDI_BiblIb = [this](bool& AResult) { CloseWhenIfMDI(AResult); };
    return FEditWnd->RunWindow();
}

void TObsKlStd::PrzedZapisem()
{
    if (FeditType == etQuery && FEditQuery->SledzenieZmian())
        FIdGdzieZmiany = IdDoRejestru(true);
}

void TObsKlStd::ZapiszRejestrOper()
{
    // A tracked delete is registered without asking JestZmiana; an add or edit only when that
    // reports a change.
    if (FeditType != etQuery || !FEditQuery->SledzenieZmian() || (FKlEd != Global::F8 && !FEditQuery->JestZmiana()))
        return;
    EditRegister::ZapiszZmiane(*FEditQuery, FKlEd, FIdGdzieZmiany);
}

void TObsKlStd::AnulujJesliTrzeba()
{
    if (FKlEd == Global::F3 || FKlEd == Global::F5)
        return;
    if (FeditType == etTable)
        FEditTable->vhCancelIfNeed(QStringLiteral("-a"));
    else
        FEditQuery->vhCancelIfNeed(QStringLiteral("-a"));
}

void TObsKlStd::RozpocznijTransakcje()
{
    if (!FWithTrans)
        return;
    auto* transaction = qobject_cast<TvhTransaction*>(DataSet()->Transaction());
    if (transaction == nullptr)
        return;
    transaction->SetAsReadOnly(FKlEd == Global::F2);
    transaction->vhBeginTrans(QString());
}

void TObsKlStd::Otworz()
{
    if (FeditType == etTable)
        FEditTable->vhOpen(QString());
    else
        FEditQuery->vhOpen(QString());
}

void TObsKlStd::ZakonczTransakcje(bool Commit)
{
    if (!FWithTrans)
        return;
    auto* transaction = qobject_cast<TvhTransaction*>(DataSet()->Transaction());
    if (transaction == nullptr)
        return;
    // A view is never committed: F2 rolls back even when the window returned mrOk.
    const bool commit = Commit && FKlEd != Global::F2;
    // Cached changes have to reach the database before the commit, or they would miss it. F2 has
    // nothing to apply, as PrzygotujCachedUpdates skips it.
    if (FKlEd != Global::F2) {
        for (TFbDataSet* dataSet : std::as_const(FCacheDataSets)) {
            if (auto* query = dynamic_cast<TvhQuery*>(dataSet))
                commit ? query->vhApplyUpdates(QString()) : query->vhCancelUpdates(QString());
            else if (auto* table = dynamic_cast<TvhTable*>(dataSet))
                commit ? table->vhApplyUpdates(QString()) : table->vhCancelUpdates(QString());
        }
    }
    // Hears the final decision, so for F2 it gets false.
    if (BeforeCommitRollbackTrans && FeditType == etQuery)
        BeforeCommitRollbackTrans(commit);
    if (commit)
        transaction->vhCommit(QString());
    else if (transaction->InTransaction())
        transaction->vhRollback(QString());
}

void TObsKlStd::UstawIdValue(bool Saved)
{
    // A saved row 10025 gives 10025; a delete, a missing key column or a key of several columns
    // gives 0; nothing saved gives -1.
    if (!Saved)
        FIdValue = -1;
    else if (FKlEd != Global::F8 && !IdColumns().isEmpty() && !IdColumns().contains(u';'))
        FIdValue = RowIdValue().toInt();
    else
        FIdValue = 0;
}

void TObsKlStd::Zakoncz()
{
    if (!FWithTrans)
        return;
    auto* transaction = qobject_cast<TvhTransaction*>(DataSet()->Transaction());
    if (transaction == nullptr)
        return;
    // Catches a transaction that a refused check or an exception left open.
    if (transaction->InTransaction())
        transaction->vhRollback(QStringLiteral("-a"));
    transaction->SetAsReadOnly(false);
}

int32_t WykonajObsKlStd(Global::Tklawisz AKl, TformaEDYCJA* AEditWnd, TvhQuery* AEditQuery, const QString& DelMes,
                        bool WithTrans, bool WithLock, bool WithAutoId, bool WithDelQuest,
                        const TOnBeforeCommitRollbackTrans& ABeforeCommitRollback)
{
    // Shared, so that the window's callback can keep the handler alive after this function
    // returns.
    auto handler =
        std::make_shared<TObsKlStd>(AEditWnd, AEditQuery, DelMes, WithTrans, WithLock, WithAutoId, WithDelQuest);
    if (ABeforeCommitRollback)
        handler->BeforeCommitRollbackTrans = ABeforeCommitRollback;
    const bool saved = handler->Run(AKl);
    // The window ends the operation when it closes; it keeps the handler until the next one replaces it.
    if (handler->ZakonczenieOdroczone())
        AEditWnd->OnCloseWhenIfMDI_BiblIb = [handler](bool& AResult) { handler->CloseWhenIfMDI(AResult); };
    return saved ? handler->IdValue() : -1;
}

// ATransaction must not be null. It is neither begun nor committed here; both stay with the
// caller.
void WykonajSQLwTransakcji(TvhTransaction* ATransaction, const QString& AText)
{
    TvhSQL sql;
    sql.SetTransaction(ATransaction);
    sql.SetDatabase(ATransaction->DefaultDatabase());
    sql.SQL() << AText;
    sql.ExecQuery();
}
