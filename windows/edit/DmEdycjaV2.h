#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "platform/rtl/Exception.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TField;
class TfShowRaportRtf;
class TformaEDYCJAv2;
class TvhQuery;
class TvhTransaction;
class TZarzadcaPostep;

// An error of an edit data module, with its number.
class EExceptionDmEdycjaV2 : public Exception {
public:
    EExceptionDmEdycjaV2(int NrBl, const QString& Msg) : Exception(Msg), FNrBlDmEdycjaV2(NrBl) {}
    int NrBl() const { return FNrBlDmEdycjaV2; }

private:
    int FNrBlDmEdycjaV2;
};

// One edit operation on one record (F2 show, F3 add, F5 edit, F8 delete, Ctrl+F3 copy) run as a fixed
// template: begin the transaction, open the row, check, lock, act, run the edit window, post, commit, or
// cancel and roll back. Each table's module sets the edit query and overrides the steps it needs.
class TDmEdycjaV2 : public QObject {
    Q_OBJECT

public:
    // Messages of the module: on screen, into the report window, or nowhere (the ordinals the system's
    // message-mode setting uses).
    enum TRodzKom : uint8_t { NaEkran = 0, DoRaportu = 1, Brak = 2 };
    using TOknoEdFactory = std::function<TformaEDYCJAv2*(QWidget* owner)>;
    // Drives an operation from outside instead of the edit window; true saves.
    using TOnEditQuery = std::function<bool(TDmEdycjaV2* ADmEdycjaV2)>;

    // Without a parent transaction the module makes its own on GlobalFirmaDatabase.
    explicit TDmEdycjaV2(QObject* AOwner = nullptr, TfShowRaportRtf* AParentRaportRtf = nullptr,
                         TvhTransaction* AParentTransactionEdit = nullptr);
    ~TDmEdycjaV2() override;

    // Builds a module of class T and runs its AfterCreateDM (a constructor cannot reach the override).
    template <class T = TDmEdycjaV2>
    static std::unique_ptr<T> Create(QObject* AOwner = nullptr, TfShowRaportRtf* AParentRaportRtf = nullptr,
                                     TvhTransaction* AParentTransactionEdit = nullptr)
    {
        auto module = std::make_unique<T>(AOwner, AParentRaportRtf, AParentTransactionEdit);
        static_cast<TDmEdycjaV2*>(module.get())->AfterCreateDM();
        return module;
    }

    // One whole operation; true when saved, AId then holds the output id. Failures end in a silent
    // abort, or in false with NoAbortInObsKl.
    bool ObsKl(Global::Tklawisz AKlEd, int32_t& AId, int32_t ADodFunkcja = 0);
    // ObsKl with the external event in force for its duration; AShowWindow still shows the edit window.
    bool ObsKlZew(Global::Tklawisz AKlEd, int32_t& AId, bool AShowWindow, const TOnEditQuery& AOnEditQuery);
    bool RunMetodDodFunkcja(int32_t aDodFunkcja);

    // For the edit window.
    bool WywSprWarunkiPrzedZapisem(bool AZOknaEd, int& ANrWarunku);
    void PostDane(bool ATylkoJakInsert, bool APonowneOpen, bool AZostawDoEd);
    void PostDaneDlaZakladki() { PostDane(true, false, true); }
    void PostDaneiZostawDoEd() { PostDane(false, true, true); }
    void CancelDane() { CancelEd(); }
    // Commits what the window posted and opens the saved row for editing again in a new transaction.
    void CommitPozostawDoEdycji();
    void ShowMdiWindow();
    void CloseMdiWindow();
    // The text of the edit query's field that names an open edit window; empty without one.
    QString GetNameShowEdWindowOpen() const;

    // Service mode: the steps of an operation driven one by one, without the key dispatch.
    void ServiceActivate(bool Value, TvhTransaction* ATransaction, TfShowRaportRtf* ARaportRTF);
    bool ServiceActivated() const { return FServiceActivated; }
    void InitDM();
    void OpenDM(int32_t aId);
    void InsertDM();
    void EditDM(int32_t aId);
    void CopyDM(int32_t aId);
    void DeleteDM(int32_t aId);
    bool PostDM();
    void CancelDM();
    // Opens the row of aId for editing unless the edit query edits or inserts already; true when it edits.
    bool SetEditQuery(int32_t aId);

    TvhQuery* EditQuery() const { return FEditQuery; }
    void SetEditQuery(TvhQuery* value) { FEditQuery = value; }
    TvhTransaction* TransactionEdit() const { return FTransactionEdit; }
    bool WlasnaTransakcja() const { return FWlasnaTransakcja; }
    Global::Tklawisz KlEd() const { return FKlEd; }
    // The window the module opens for F2, F3, F5 and Ctrl+F3; none means no window.
    void SetOknoEdClass(TOknoEdFactory factory) { FOknoEdClass = std::move(factory); }
    TformaEDYCJAv2* OknoEd() const { return FOknoEd; }

    const QString& OpisAktRec_NazwaRec() const { return FOpisAktRec_NazwaRec; }
    void SetOpisAktRecNazwa(const QString& Name) { FOpisAktRec_NazwaRec = Name; }
    // The fields whose labels and values describe the record in messages.
    void SetOpisAktRecPola(const QList<TField*>& Fields) { FOpisAktRec_PolaOpisu = Fields; }
    uint8_t RodzKomunikatow() const { return FRodzKomunikatow; }
    virtual void SetRodzKomunikatow(uint8_t Value) { FRodzKomunikatow = Value; }
    TfShowRaportRtf* RaportRtf() const { return FRaportRtf; }

    int LastNrBladu() const { return FLastNrBladu; }
    const QString& LastExceptionMsg() const { return FLastExceptionMsg; }
    const QString& LastExceptionMsgEx() const { return FLastExceptionMsgEx; }
    bool ByloPostDane() const { return FByloPostDane; }

    bool WithDelQuest = true;
    bool WithEditQuest = false;
    bool WithLock = true;
    bool WithAutoId = true;
    bool WithSprPraw = true;
    bool WithSprPredefinowane = true;
    bool WithOknoEd = true;
    bool ActiveTriggers = true;
    int32_t WindowIdDoPraw = 0;
    int32_t ID_WeEd = -2;
    int64_t ID_WeEd64 = -2;
    bool IsMdi = false;

    virtual void PokazBlad(const QString& Text);
    virtual void PokazInfo(const QString& Text);
    virtual bool Pytaj(const QString& Text, bool DefaultTak, bool ReportAnswer);

protected:
    // The progress manager a descendant may use for long work; the base does not.
    TZarzadcaPostep* FZarzadcaPostep = nullptr;

    virtual void BeginTransEd();
    virtual void BeforeCommitEd();
    virtual void AfterCommitEd();
    virtual void CommitEd();
    virtual void RollbackEd();
    virtual void InitObsKl();
    virtual bool UsesDodDokZewBaza();
    virtual void FinishEd();
    virtual void CheckBeforeEd(bool First);
    virtual void AfterInitDM();
    virtual bool SprWarunkiPrzedZapisem(bool AZOknaEd, int& ANrWarunku);
    virtual bool CanDeleteEd();
    virtual void OpenEditQuery(bool First);
    virtual void SetEditQueryParams(TvhQuery& Query, int32_t Id);
    virtual void CloseEditQuery();
    virtual void InsertEd();
    virtual void EditEd();
    virtual void DeleteEd();
    virtual void PostEd();
    virtual void CopyEd();
    virtual bool CanShowOknoEd();
    virtual void BeforeCancelInsertEd();
    virtual void CancelEd();
    virtual void LockRowEd();
    virtual bool ShowOknoEd();
    virtual bool DoDodFunkcja();
    virtual void AfterOpenEd();
    virtual void AfterObsKl();
    // The record's name and the ";"-joined labels and display texts of the describing fields.
    virtual void GetOpisAktRec(QString& Nazwa, QString& NazwyPol, QString& WartosciPol);
    virtual bool IsKlObslugiwany(Global::Tklawisz Key) const;
    virtual void ZapiszRejestrOper();
    // Runs once the module is built; descendants set their edit query and window here.
    virtual void AfterCreateDM();
    virtual void BeforeInsertEd();
    virtual void BeforeUpdateEd();
    virtual void AfterInsertEd();
    virtual void AfterUpdateEd();
    virtual bool CanPostDM(bool FromService);
    virtual int32_t GetNewIdEd();
    virtual int32_t GetIdRejOper();
    // Gives the edit query the transaction used.
    virtual void SetTransactionEd(TvhTransaction* Transaction);

    // Raises the module's error, or a silent abort when there is neither text nor number.
    [[noreturn]] static void BladDM(const QString& Msg, int NrBl = 0);
    // Opens Query on Id; found means empty for an add before anything was posted, else not empty.
    bool OtworzDlaId(TvhQuery& Query, int32_t Id, bool Raise, Global::Tklawisz Key);

    int32_t FIdWe = -1;
    int32_t FIdWy = -1;
    bool FNoAbortInObsKl = false;
    bool FWymusZapisDoRejOper = false;
    bool FBylOpisAktRec_NazwaRec_DoRaportu = false;
    int32_t FDodFunkcja = 0;

public:
    bool NoAbortInObsKl() const { return FNoAbortInObsKl; }
    void SetNoAbortInObsKl(bool value) { FNoAbortInObsKl = value; }

private:
    // Steps up to the re-read of the locked row; PrzygotujEd adds the key's action.
    void PrzygotujWiersz();
    void PrzygotujEd();
    bool WykonajEd();
    bool ZapiszEd();
    void AnulujEd();
    // The error handling of an operation: records what failed, cancels, shows the message; false with
    // NoAbortInObsKl, else a silent abort.
    bool ObsluzBlad(const std::exception& e);
    void WyczyscBledy();
    void DopiszDoRaportu(const QString& Text);
    QString OpisTekstu(const QString& Text);

    TvhQuery* FEditQuery = nullptr;
    std::unique_ptr<TvhTransaction> FOwnTransaction;
    TvhTransaction* FTransactionEdit = nullptr;
    TfShowRaportRtf* FParentRaportRtf = nullptr;
    TfShowRaportRtf* FRaportRtf = nullptr;
    std::unique_ptr<TfShowRaportRtf> FOwnRaport;
    bool FWlasnaTransakcja = false;
    TOknoEdFactory FOknoEdClass;
    TformaEDYCJAv2* FOknoEd = nullptr;
    Global::Tklawisz FKlEd = Global::F0;
    bool FByloPostDane = false;
    bool FSprawdzonoWarunkiPrzedZapisem = false;
    uint8_t FRodzKomunikatow = NaEkran;
    int FLastNrBladu = 0;
    QString FLastExceptionMsg;
    QString FLastExceptionMsgEx;
    QString FOpisAktRec_NazwaRec;
    QList<TField*> FOpisAktRec_PolaOpisu;
    QString FOpisAktRec_NazwyPol;
    QString FOpisAktRec_WartosciPol;
    bool FObslugaBazyDodatkowychDokumentow = false;
    bool FEdycjaPrzezOnEditQuery = false;
    TOnEditQuery FOnEditQuery;
    bool FShowWindowEdOnZew = false;
    bool FServiceActivated = false;
};
