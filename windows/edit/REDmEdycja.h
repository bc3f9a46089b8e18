#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QVariant;
class QWidget;
class TFbDataSet;
class TformaEDYCJA;
class TvhTable;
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
    virtual bool ObsKl64(Global::Tklawisz AKl, int64_t& Id);
    virtual QWidget* GetOknoEd() const { return nullptr; }
    virtual TvhQuery* GetEditQueryP() const { return nullptr; }
    // The attached-documents store takes part in the commit and rollback of the module's own transaction.
    virtual bool UsesDodDokZewBaza() const { return false; }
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
    // The text of the edit query's field that names an open edit window; empty without one.
    QString GetNameShowEdWindowOpen() const;
    // Brings the edit window up, or closes a showing one as aborted.
    void ShowMdiWindow();
    void CloseMdiWindow();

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

// What a standard key handler edits: a query or a table.
enum TeditType : uint8_t { etQuery, etTable };

// The ready-made handler of F3, F5, F8 and F2 for a version 1 edit window over a query or a table: checks,
// lock, the action, the window, then commit or rollback. Only a query writes the operation register and
// hears of the commit or rollback.
class TObsKlStd {
public:
    TObsKlStd(TformaEDYCJA* AEditWnd, TvhQuery* AEditQuery, const QString& DelMes, bool WithTrans, bool WithLock,
              bool WithAutoId, bool WithDelQuest);
    TObsKlStd(TformaEDYCJA* AEditWnd, TvhTable* AEditTable, const QString& DelMes, bool WithTrans, bool WithLock,
              bool WithAutoId, bool WithDelQuest);
    virtual ~TObsKlStd() = default;
    TObsKlStd(const TObsKlStd&) = delete;
    TObsKlStd& operator=(const TObsKlStd&) = delete;

    virtual bool Run(Global::Tklawisz KlEd);
    int32_t IdValue() const { return FIdValue; }
    // Data sets with cached updates: applied on commit, dropped on rollback.
    void SetCachedUpdatesDataSets(const QList<TFbDataSet*>& DataSets);
    // The ending of an operation whose window runs on (its module closes MDI windows itself): run by the
    // window when it closes, once.
    virtual void CloseWhenIfMDI(bool& AResult);
    // The operation's ending waits for the window to close; the handler must live until then.
    bool ZakonczenieOdroczone() const { return FOdroczone && !FZakonczone; }

    TOnBeforeCommitRollbackTrans BeforeCommitRollbackTrans;

protected:
    virtual bool SprawdzDane();
    virtual bool SprawdzPredefiniowane();
    virtual bool ZablokujWiersz();
    virtual void PrzygotujCachedUpdates();
    virtual void Dodaj();
    virtual void Popraw();
    virtual void Usun();
    virtual bool PokazOkno();
    virtual void PrzedZapisem();
    virtual void AnulujJesliTrzeba();
    virtual void RozpocznijTransakcje();
    virtual void Otworz();
    virtual void ZakonczTransakcje(bool Commit);
    virtual void UstawIdValue(bool Saved);
    virtual void ZapiszRejestrOper();
    virtual void Zakoncz();
    virtual bool MoznaWykonac() { return true; }

    TeditType FeditType;
    TformaEDYCJA* FEditWnd;
    TvhQuery* FEditQuery;
    TvhTable* FEditTable;
    QString FDelMes;
    bool FWithTrans;
    bool FWithLock;
    bool FWithAutoId;
    bool FWithDelQuest;
    Global::Tklawisz FKlEd = Global::F0;
    QList<TFbDataSet*> FCacheDataSets;
    bool FWithCachedUpdates = false;
    int32_t FIdValue = -1;
    int64_t FIdGdzieZmiany = 0;
    bool NCheckPredefData = false;

private:
    // The query or the table.
    TFbDataSet* DataSet() const;
    QString IdColumns() const;
    QVariant RowIdValue() const;
    // The record id of the register: the forced field when named (or for a key of several columns), else
    // the row's id.
    int64_t IdDoRejestru(bool AForcedForSeveralColumns) const;
    void Zapisz(bool AResult);
    void Zakonczenie(bool AResult);
    bool Odroczyc() const;

    bool FOdroczone = false;
    bool FZakonczone = false;
};

// Runs the standard key handling of an edit window over a query; the affected id (0 after a delete), or
// -1 when nothing was saved. A handler whose ending waits for the window to close lives on until it ran.
int32_t WykonajObsKlStd(Global::Tklawisz AKl, TformaEDYCJA* AEditWnd, TvhQuery* AEditQuery, const QString& DelMes,
                        bool WithTrans, bool WithLock, bool WithAutoId, bool WithDelQuest,
                        const TOnBeforeCommitRollbackTrans& ABeforeCommitRollback = {});

// Executes one statement text in the transaction; errors reach the caller unchanged.
void WykonajSQLwTransakcji(TvhTransaction* ATransaction, const QString& AText);
