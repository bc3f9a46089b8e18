#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class TformaEDYCJA;
class TvhQuery;
class TvhSQL;
class TvhTransaction;

// The edit data module of version 1: its own edit transaction (or the caller's), the key and input id
// of the current operation, transaction steps that act only on its own transaction, a statement runner.
// Each table's module does its work in ObsKl.
class TREDmEdycja : public QObject {
    Q_OBJECT

public:
    // ParentTransactionEdit, when given, is used instead of the module's own transaction.
    explicit TREDmEdycja(QObject* AOwner = nullptr, TvhTransaction* ParentTransactionEdit = nullptr);
    ~TREDmEdycja() override;

    // The base records the key and the input id (-1 for an add); true.
    virtual bool ObsKl(Global::Tklawisz AKl, int32_t& Id);
    virtual QWidget* GetOknoEd() const { return nullptr; }
    virtual TvhQuery* GetEditQueryP() const { return nullptr; }
    virtual bool IsOnCloseMDIImplemended() const { return false; }
    // Told when a non-modal edit window of an F2 operation closes; empty in the base.
    virtual void CloseWhenIfMDI(bool& AResult, int32_t AID);
    virtual QString GetEditQueryTableName() const;

    TvhTransaction* TransactionEdit() const;
    bool WlasnaTransakcja() const { return FParentTransactionEdit == nullptr; }
    Global::Tklawisz Kl() const { return FKl; }
    bool ShowF8Question() const { return FShowF8Question; }
    void SetShowF8Question(bool value) { FShowF8Question = value; }

    bool BeginTransJesliWlasnaTrans();
    bool CommitJesliWlasnaTrans();
    bool RollBackJesliWlasnaTrans();
    // Runs one statement in the edit transaction.
    bool WykonajSQL(const QString& aPolecenie);
    // The id of the edit query's current row; -1 without an edit query.
    int32_t GetEditQueryIdValue() const;
    bool JestOknoEd() const { return GetOknoEd() != nullptr; }

    int32_t ID_WeEd = -2;
    int64_t ID_WeEd64 = -2;
    bool IsMdi = false;
    // Set by the list window, handed to the edit window.
    std::function<void(bool& AResult, int32_t AID)> OnCloseWhenIfMDI_ReFormaBazyProsta;

protected:
    virtual void DataModuleCreate();

private:
    std::unique_ptr<TvhTransaction> FTransactionEdit;
    TvhTransaction* FParentTransactionEdit = nullptr;
    bool FShowF8Question = true;
    Global::Tklawisz FKl = Global::F0;
    TvhSQL* fSQL = nullptr; // made on first use, owned by the module
};

// The add and edit operations of list windows in progress; from two on, version 1 edit windows of
// MDI modules open modally (except for F2).
inline int LicznikEdycji = 0;

// Called before the commit (true) or rollback (false) that ends a standard key operation.
using TOnBeforeCommitRollbackTrans = std::function<void(bool ACommit)>;

// The ready-made handler of F3, F5, F8 and F2 for a version 1 edit window over a query: checks, lock,
// the action, the window, then commit or rollback.
class TObsKlStd {
public:
    TObsKlStd(TformaEDYCJA* AEditWnd, TvhQuery* AEditQuery, const QString& DelMes, bool WithTrans, bool WithLock,
              bool WithAutoId, bool WithDelQuest);
    virtual ~TObsKlStd() = default;
    TObsKlStd(const TObsKlStd&) = delete;
    TObsKlStd& operator=(const TObsKlStd&) = delete;

    virtual bool Run(Global::Tklawisz KlEd);
    int32_t IdValue() const { return FIdValue; }

    TOnBeforeCommitRollbackTrans BeforeCommitRollbackTrans;

protected:
    virtual bool SprawdzDane();
    virtual bool SprawdzPredefiniowane();
    virtual bool ZablokujWiersz();
    virtual void Dodaj();
    virtual void Popraw();
    virtual void Usun();
    virtual bool PokazOkno();
    virtual void AnulujJesliTrzeba();
    virtual void RozpocznijTransakcje();
    virtual void Otworz();
    virtual void ZakonczTransakcje(bool Commit);
    virtual void UstawIdValue(bool Saved);
    virtual void Zakoncz();
    virtual bool MoznaWykonac() { return true; }

    TformaEDYCJA* FEditWnd;
    TvhQuery* FEditQuery;
    QString FDelMes;
    bool FWithTrans;
    bool FWithLock;
    bool FWithAutoId;
    bool FWithDelQuest;
    Global::Tklawisz FKlEd = Global::F0;
    int32_t FIdValue = -1;
    bool NCheckPredefData = false;
};

// Runs the standard key handling of an edit window over a query; the affected id (0 after a delete), or
// -1 when nothing was saved.
int32_t WykonajObsKlStd(Global::Tklawisz AKl, TformaEDYCJA* AEditWnd, TvhQuery* AEditQuery, const QString& DelMes,
                        bool WithTrans, bool WithLock, bool WithAutoId, bool WithDelQuest,
                        const TOnBeforeCommitRollbackTrans& ABeforeCommitRollback = {});

// Executes one statement text in the transaction; errors reach the caller unchanged.
void WykonajSQLwTransakcji(TvhTransaction* ATransaction, const QString& AText);
