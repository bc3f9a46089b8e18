#include "windows/edit/REDmEdycja.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "windows/edit/formaEDYCJA.h"

TREDmEdycja::TREDmEdycja(QObject* AOwner, TvhTransaction* ParentTransactionEdit)
    : QObject(AOwner), FTransactionEdit(std::make_unique<TvhTransaction>()),
      FParentTransactionEdit(ParentTransactionEdit)
{
    FTransactionEdit->setObjectName(QStringLiteral("FTransactionEdit"));
    FTransactionEdit->SetTransIsolation(tiReadCommitted);
    DataModuleCreate();
}

TREDmEdycja::~TREDmEdycja() = default;

void TREDmEdycja::DataModuleCreate()
{
    FTransactionEdit->SetDefaultDatabase(GlobalFirmaDatabase);
    FShowF8Question = true;
    ID_WeEd = -2;
    ID_WeEd64 = -2;
}

void TREDmEdycja::CloseWhenIfMDI(bool&, int32_t) {}

bool TREDmEdycja::ObsKl(Global::Tklawisz AKl, int32_t& Id)
{
    FKl = AKl;
    if (AKl == Global::F3)
        Id = -1;
    ID_WeEd = Id;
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

bool TREDmEdycja::BeginTransJesliWlasnaTrans()
{
    if (!WlasnaTransakcja())
        return true;
    FTransactionEdit->SetAsReadOnly(FKl == Global::F2);
    return FTransactionEdit->vhBeginTrans(QString());
}

bool TREDmEdycja::CommitJesliWlasnaTrans()
{
    if (!WlasnaTransakcja())
        return true;
    const bool result = FTransactionEdit->vhCommit(QString());
    FTransactionEdit->SetAsReadOnly(false);
    return result;
}

bool TREDmEdycja::RollBackJesliWlasnaTrans()
{
    if (!WlasnaTransakcja())
        return true;
    const bool result = FTransactionEdit->vhRollback(QString());
    FTransactionEdit->SetAsReadOnly(false);
    return result;
}

bool TREDmEdycja::WykonajSQL(const QString& aPolecenie)
{
    if (fSQL == nullptr) {
        fSQL = new TvhSQL(this);
        fSQL->SetDatabase(GlobalFirmaDatabase);
        fSQL->SetTransaction(TransactionEdit());
    }
    fSQL->SQL().clear();
    fSQL->SQL() << aPolecenie;
    return fSQL->vhExecQuery(QString());
}

int32_t TREDmEdycja::GetEditQueryIdValue() const
{
    const TvhQuery* query = GetEditQueryP();
    return query == nullptr ? -1 : query->IdValue().toInt();
}

TObsKlStd::TObsKlStd(TformaEDYCJA* AEditWnd, TvhQuery* AEditQuery, const QString& DelMes, bool WithTrans,
                     bool WithLock, bool WithAutoId, bool WithDelQuest)
    : FEditWnd(AEditWnd), FEditQuery(AEditQuery), FDelMes(DelMes), FWithTrans(WithTrans), FWithLock(WithLock),
      FWithAutoId(WithAutoId), FWithDelQuest(WithDelQuest)
{
}

bool TObsKlStd::Run(Global::Tklawisz KlEd)
{
    const bool wasOpen = FEditQuery->Active();
    FKlEd = KlEd;
    FIdValue = -1;
    bool result = false;
    try {
        if (!wasOpen) {
            RozpocznijTransakcje();
            Otworz();
        }
        if (SprawdzDane() && SprawdzPredefiniowane() && ZablokujWiersz() && MoznaWykonac()) {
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
                result = PokazOkno();
            } catch (...) {
                AnulujJesliTrzeba();
                UstawIdValue(false);
                ZakonczTransakcje(false);
                throw;
            }
            AnulujJesliTrzeba();
            UstawIdValue(result);
            ZakonczTransakcje(result);
        }
    } catch (...) {
        Zakoncz();
        throw;
    }
    Zakoncz();
    return result;
}

bool TObsKlStd::SprawdzDane()
{
    if (FKlEd == Global::F3 || !FEditQuery->IsEmpty())
        return true;
    Inf(QStringLiteral("Brak danych."), 100);
    return false;
}

bool TObsKlStd::SprawdzPredefiniowane()
{
    if (FKlEd != Global::F8 || NCheckPredefData || FEditQuery->IdColumns().contains(u';'))
        return true;
    if (FEditQuery->IdValue().toInt() > 10000)
        return true;
    Inf(QStringLiteral("Predefiniowanych danych nie można usuwać."), 100);
    return false;
}

bool TObsKlStd::ZablokujWiersz()
{
    if (!FWithLock || FKlEd == Global::F2 || FKlEd == Global::F3)
        return true;
    return FEditQuery->vhLockRow(QStringLiteral("-a"), true, QString());
}

void TObsKlStd::Dodaj()
{
    if (FWithAutoId)
        FEditQuery->vhAppendNextRow(QString());
    else
        FEditQuery->vhAppend(QString());
}

void TObsKlStd::Popraw() { FEditQuery->vhEdit(QStringLiteral("-l")); }

void TObsKlStd::Usun()
{
    if (FWithDelQuest) {
        FEditQuery->SetDeleteStr(FDelMes);
        FEditQuery->vhDelete(QStringLiteral("-l+p"));
    } else {
        FEditQuery->vhDelete(QStringLiteral("-l"));
    }
}

bool TObsKlStd::PokazOkno()
{
    if (FKlEd == Global::F8)
        return true;
    FEditWnd->SetklEdycji(FKlEd);
    return FEditWnd->RunWindow();
}

void TObsKlStd::AnulujJesliTrzeba()
{
    if (FKlEd != Global::F3 && FKlEd != Global::F5)
        FEditQuery->vhCancelIfNeed(QStringLiteral("-a"));
}

void TObsKlStd::RozpocznijTransakcje()
{
    if (!FWithTrans)
        return;
    auto* transaction = qobject_cast<TvhTransaction*>(FEditQuery->Transaction());
    if (transaction == nullptr)
        return;
    transaction->SetAsReadOnly(FKlEd == Global::F2);
    transaction->vhBeginTrans(QString());
}

void TObsKlStd::Otworz() { FEditQuery->vhOpen(QString()); }

void TObsKlStd::ZakonczTransakcje(bool Commit)
{
    if (!FWithTrans)
        return;
    auto* transaction = qobject_cast<TvhTransaction*>(FEditQuery->Transaction());
    if (transaction == nullptr)
        return;
    const bool commit = Commit && FKlEd != Global::F2;
    if (BeforeCommitRollbackTrans)
        BeforeCommitRollbackTrans(commit);
    if (commit)
        transaction->vhCommit(QString());
    else if (transaction->InTransaction())
        transaction->vhRollback(QString());
}

void TObsKlStd::UstawIdValue(bool Saved)
{
    if (!Saved)
        FIdValue = -1;
    else if (FKlEd != Global::F8 && !FEditQuery->IdColumns().isEmpty() && !FEditQuery->IdColumns().contains(u';'))
        FIdValue = FEditQuery->IdValue().toInt();
    else
        FIdValue = 0;
}

void TObsKlStd::Zakoncz()
{
    if (!FWithTrans)
        return;
    auto* transaction = qobject_cast<TvhTransaction*>(FEditQuery->Transaction());
    if (transaction == nullptr)
        return;
    if (transaction->InTransaction())
        transaction->vhRollback(QStringLiteral("-a"));
    transaction->SetAsReadOnly(false);
}

int32_t WykonajObsKlStd(Global::Tklawisz AKl, TformaEDYCJA* AEditWnd, TvhQuery* AEditQuery, const QString& DelMes,
                        bool WithTrans, bool WithLock, bool WithAutoId, bool WithDelQuest,
                        const TOnBeforeCommitRollbackTrans& ABeforeCommitRollback)
{
    TObsKlStd handler(AEditWnd, AEditQuery, DelMes, WithTrans, WithLock, WithAutoId, WithDelQuest);
    if (ABeforeCommitRollback)
        handler.BeforeCommitRollbackTrans = ABeforeCommitRollback;
    return handler.Run(AKl) ? handler.IdValue() : -1;
}

void WykonajSQLwTransakcji(TvhTransaction* ATransaction, const QString& AText)
{
    TvhSQL sql;
    sql.SetTransaction(ATransaction);
    sql.SetDatabase(ATransaction->DefaultDatabase());
    sql.SQL() << AText;
    sql.ExecQuery();
}
