/*
 * Drives one edit operation on a record through overridable steps, either whole through ObsKl or
 * one by one through the DM methods such as EditDM and PostDM. Both routes share PrzygotujWiersz
 * for the transaction, checks, lock and re-read, and ZapiszEd or AnulujEd for the ending. FKlEd
 * holds the key the steps branch on, FIdWe the id going in and FIdWy the id coming out. With a
 * caller's transaction, beginning, committing and rolling back are left to the caller. Failures in
 * ObsKl, DeleteDM and PostDM meet in ObsluzBlad, which cancels before it shows a message.
 */
#include "windows/edit/DmEdycjaV2.h"

#include "database/vhDbError.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/vhKonwerterTextToRtf.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Finally.h"
#include "windows/dialogs/fShowRaportRtf.h"
#include "windows/edit/AttachmentHooks.h"
#include "windows/edit/RegisterHooks.h"
#include "windows/edit/formaEDYCJA.h"

namespace {

// A key of one column: the id is then one integer.
bool OneIdColumn(const TvhQuery& query)
{
    // A key such as "ID" passes; "A;B" does not, and PostEd then takes the id from GetNewIdEd.
    return !query.IdColumns().isEmpty() && !query.IdColumns().contains(u';');
}

} // namespace

TDmEdycjaV2::TDmEdycjaV2(QObject* AOwner, TfShowRaportRtf* AParentRaportRtf, TvhTransaction* AParentTransactionEdit)
    : QObject(AOwner), FParentRaportRtf(AParentRaportRtf), FRaportRtf(AParentRaportRtf)
{
    // A caller's transaction is only borrowed: FOwnTransaction stays empty and FWlasnaTransakcja
    // false, which keeps the module from ending it.
    if (AParentTransactionEdit != nullptr) {
        FTransactionEdit = AParentTransactionEdit;
    } else {
        FOwnTransaction = std::make_unique<TvhTransaction>();
        FOwnTransaction->SetDefaultDatabase(GlobalFirmaDatabase);
        FTransactionEdit = FOwnTransaction.get();
        FWlasnaTransakcja = true;
    }
}

TDmEdycjaV2::~TDmEdycjaV2()
{
    // The window holds the module; it goes first, running its destruction hooks while still whole.
    if (auto* window = dynamic_cast<TREformaEDYCJAv2*>(FOknoEd))
        window->FormDestroy();
    delete FOknoEd;
}

void TDmEdycjaV2::AfterCreateDM() {}

[[noreturn]] void TDmEdycjaV2::BladDM(const QString& Msg, int NrBl)
{
    // A text without a number gets -1, so BladDM("Brak prawa.") carries NrBl -1; 0 never leaves
    // here as an error number.
    if (Msg.isEmpty() && NrBl == 0)
        Abort();
    throw EExceptionDmEdycjaV2(NrBl == 0 ? -1 : NrBl, Msg);
}

bool TDmEdycjaV2::IsKlObslugiwany(Global::Tklawisz Key) const
{
    // A key added by an override passes this gate, but PrzygotujEd's switch still has no action
    // for it.
    return Key == Global::F0 || Key == Global::F2 || Key == Global::F3 || Key == Global::F5 || Key == Global::F8
           || Key == Global::CtrlF3;
}

void TDmEdycjaV2::WyczyscBledy()
{
    FLastNrBladu = 0;
    FLastExceptionMsg.clear();
    FLastExceptionMsgEx.clear();
}

bool TDmEdycjaV2::ObsKl(Global::Tklawisz AKlEd, int32_t& AId, int32_t ADodFunkcja)
{
    // An unsupported key is thrown outside the try below, so it reaches the caller as an exception
    // even with NoAbortInObsKl.
    FByloPostDane = false;
    FBylOpisAktRec_NazwaRec_DoRaportu = false;
    WyczyscBledy();
    if (!IsKlObslugiwany(AKlEd))
        throw EExceptionDmEdycjaV2(-1, QStringLiteral("Klawisz poza zbiorem obsługiwanych klawiszy"));
    FKlEd = AKlEd;
    // An add ignores the incoming id and opens the query on -1, where OtworzDlaId takes an empty
    // result as success.
    FIdWe = AKlEd == Global::F3 ? -1 : AId;
    ID_WeEd = FIdWe;
    ID_WeEd64 = FIdWe;
    FDodFunkcja = ADodFunkcja;
    FIdWy = -1;
    try {
        bool result = false;
        // Finished also after a failure; that failure is then the one handled, not the finishing's.
        const TFinally finish([this] { FinishEd(); });
        PrzygotujEd();
        // False here is a refusal, not an error: the changes are cancelled without a message. AId
        // is written only after a successful save, so the caller's id survives any other outcome.
        if (WykonajEd()) {
            result = ZapiszEd();
            if (result)
                AId = FIdWy;
        } else {
            AnulujEd();
        }
        return result;
    } catch (const std::exception& e) {
        return ObsluzBlad(e);
    }
}

bool TDmEdycjaV2::ObsluzBlad(const std::exception& e)
{
    // The number is the module's own, -1 for a silent abort and -2 for any other exception. BladDM
    // with a text alone also gives -1, so -1 does not prove that nothing was shown.
    if (const auto* own = dynamic_cast<const EExceptionDmEdycjaV2*>(&e))
        FLastNrBladu = own->NrBl();
    else
        FLastNrBladu = dynamic_cast<const EAbort*>(&e) != nullptr ? -1 : -2;
    // Cancelled before the message, so that an own transaction is not held open while the user
    // reads a dialog.
    AnulujEd();
    const QString message = ExceptionMessage(e);
    if (dynamic_cast<const EAbort*>(&e) == nullptr && !message.isEmpty()) {
        const auto* db = dynamic_cast<const EVhDbError*>(&e);
        // The user sees PolMessage when a database error has one, while FLastExceptionMsg keeps
        // the general text. An abort shows nothing and leaves FLastExceptionMsg as it was.
        PokazBlad(db != nullptr && !db->PolMessage().isEmpty() ? db->PolMessage() : message);
        FLastExceptionMsg = message;
    }
    if (FNoAbortInObsKl)
        return false;
    Abort();
}

bool TDmEdycjaV2::ObsKlZew(Global::Tklawisz AKlEd, int32_t& AId, bool AShowWindow, const TOnEditQuery& AOnEditQuery)
{
    FEdycjaPrzezOnEditQuery = true;
    FShowWindowEdOnZew = AShowWindow;
    FOnEditQuery = AOnEditQuery;
    // The outside edit's settings last for this one key, also when it fails.
    const TFinally restore([this] {
        FEdycjaPrzezOnEditQuery = false;
        FShowWindowEdOnZew = false;
        FOnEditQuery = nullptr;
    });
    return ObsKl(AKlEd, AId, 0);
}

bool TDmEdycjaV2::RunMetodDodFunkcja(int32_t aDodFunkcja)
{
    // Runs the extra function alone: no transaction is begun and no row opened, posted or
    // committed around it.
    FDodFunkcja = aDodFunkcja;
    return DoDodFunkcja();
}

bool TDmEdycjaV2::DoDodFunkcja() { return false; }

void TDmEdycjaV2::PrzygotujWiersz()
{
    // The first open serves the checks and the lock. The row is then closed and read again,
    // because values fetched before the lock may already be out of date; the later steps work on
    // the second read.
    InitObsKl();
    BeginTransEd();
    OpenEditQuery(true);
    CheckBeforeEd(true);
    LockRowEd();
    CloseEditQuery();
    OpenEditQuery(false);
    AfterOpenEd();
    CheckBeforeEd(false);
}

void TDmEdycjaV2::PrzygotujEd()
{
    // The key's action needs the locked and re-read row, so it comes after PrzygotujWiersz. F2 and
    // F0 have none and leave the row just open.
    PrzygotujWiersz();
    switch (FKlEd) {
    case Global::F3:
        InsertEd();
        break;
    case Global::F5:
        EditEd();
        break;
    case Global::F8:
        DeleteEd();
        break;
    case Global::CtrlF3:
        CopyEd();
        break;
    default:
        break;
    }
    AfterInitDM();
}

void TDmEdycjaV2::InitObsKl()
{
    // Cleared for each operation; a check passed for one record would otherwise let PostEd skip
    // the check for the next.
    FSprawdzonoWarunkiPrzedZapisem = false;
    FWymusZapisDoRejOper = false;
    FObslugaBazyDodatkowychDokumentow = UsesDodDokZewBaza();
}

bool TDmEdycjaV2::UsesDodDokZewBaza() { return false; }

void TDmEdycjaV2::BeginTransEd()
{
    if (!FWlasnaTransakcja)
        return;
    // The mode has to be set before the transaction begins. Only F2 reads without writing;
    // CommitEd and RollbackEd switch the mode back.
    FTransactionEdit->SetAsReadOnly(FKlEd == Global::F2);
    FTransactionEdit->vhBeginTrans(QString());
}

bool TDmEdycjaV2::OtworzDlaId(TvhQuery& Query, int32_t Id, bool Raise, Global::Tklawisz Key)
{
    // F0 stands for the key of the current operation.
    if (Key == Global::F0)
        Key = FKlEd;
    if (Query.Active())
        Query.vhClose(QStringLiteral("-a"));
    SetEditQueryParams(Query, Id);
    Query.vhOpen(QString());
    // An F3 on id -1 that returns no rows counts as found. Once PostDane has saved that add as,
    // say, 57, the same key reopens on 57 and the row must be there.
    const bool found = Key == Global::F3 && !FByloPostDane ? Query.Active() && Query.IsEmpty()
                                                           : Query.Active() && !Query.IsEmpty();
    if (!found && Raise)
        BladDM(QStringLiteral("Nie można znaleźć takiej pozycji w tabeli ") + Query.PrimaryTableName());
    return found;
}

void TDmEdycjaV2::OpenEditQuery(bool)
{
    if (FEditQuery != nullptr)
        OtworzDlaId(*FEditQuery, FIdWe, true, FKlEd);
}

void TDmEdycjaV2::SetEditQueryParams(TvhQuery& Query, int32_t Id)
{
    // One integer cannot fill a key of several columns, so such a query keeps its parameters for
    // an override to set. Otherwise only the first parameter receives the id.
    if (Query.IdColumns().contains(u';') || Query.ParamCount() == 0)
        return;
    Query.Params().Items(0).SetAsInteger(Id);
}

void TDmEdycjaV2::CloseEditQuery()
{
    if (FEditQuery != nullptr && FEditQuery->Active())
        FEditQuery->vhClose(QStringLiteral("-a"));
}

void TDmEdycjaV2::CheckBeforeEd(bool First)
{
    // The base checks run on the first open only, before LockRowEd, so no row lock is held while a
    // question waits for its answer.
    if (!First)
        return;
    // The limit is inclusive: deleting id 10000 is refused, 10001 goes on to the next check.
    if (WithSprPredefinowane && FKlEd == Global::F8 && FIdWe <= 10000)
        BladDM(QStringLiteral("Predefiniowanych danych nie można usuwać."));
    // In report mode a missing right is raised with a text, which ObsluzBlad then adds to the
    // report; the other modes abort without one.
    if (WindowIdDoPraw != 0 && WithSprPraw
        && !WindowRights::JestPrawo(WindowIdDoPraw, WindowRights::IdAkcjiZKlawisza(FKlEd),
                                    FRodzKomunikatow == NaEkran)) {
        if (FRodzKomunikatow == DoRaportu)
            BladDM(QStringLiteral("Brak prawa."));
        Abort();
    }
    // CanDeleteEd comes before the question, so the user is not asked about a delete that would be
    // refused anyway. Outside screen mode Pytaj answers yes here and the delete goes on.
    if (FKlEd == Global::F8) {
        if (!CanDeleteEd())
            Abort();
        if (WithDelQuest && !Pytaj(QStringLiteral("Czy na pewno skasować %1?").arg(QString()), false, true))
            Abort();
    }
    if (FKlEd == Global::F5 && WithEditQuest
        && !Pytaj(QStringLiteral("Czy na pewno poprawić %1?").arg(QString()), true, true))
        Abort();
}

void TDmEdycjaV2::LockRowEd()
{
    // A show changes nothing and an add has no row yet. A copy does lock its source row, as edit
    // and delete lock theirs.
    if (WithLock && FKlEd != Global::F2 && FKlEd != Global::F3 && FEditQuery != nullptr)
        FEditQuery->vhLockRow(QString(), true, QString());
}

void TDmEdycjaV2::AfterOpenEd() {}
void TDmEdycjaV2::AfterInitDM() {}
void TDmEdycjaV2::AfterObsKl() {}
void TDmEdycjaV2::BeforeCommitEd() {}
void TDmEdycjaV2::AfterCommitEd() {}
void TDmEdycjaV2::BeforeInsertEd() {}
void TDmEdycjaV2::BeforeUpdateEd() {}
void TDmEdycjaV2::AfterInsertEd() {}
void TDmEdycjaV2::AfterUpdateEd() {}
bool TDmEdycjaV2::CanDeleteEd() { return true; }
// False cancels the whole operation, including a delete or an extra function, not just the window.
bool TDmEdycjaV2::CanShowOknoEd() { return true; }
bool TDmEdycjaV2::CanPostDM(bool) { return true; }
// Asked by PostEd when the key is not a single column; without an override the output id is then
// -1.
int32_t TDmEdycjaV2::GetNewIdEd() { return -1; }
int32_t TDmEdycjaV2::GetIdRejOper() { return FIdWy; }
void TDmEdycjaV2::BeforeCancelInsertEd() {}

void TDmEdycjaV2::SetTransactionEd(TvhTransaction* Transaction)
{
    if (FEditQuery != nullptr)
        FEditQuery->SetTransaction(Transaction);
}

void TDmEdycjaV2::InsertEd()
{
    // FIdWy stays -1 after the append; PostEd fills it from the saved row.
    if (WithAutoId)
        FEditQuery->vhAppendNextRow(QString());
    else
        FEditQuery->vhAppend(QString());
}

void TDmEdycjaV2::EditEd()
{
    FIdWy = FIdWe;
    FEditQuery->vhEdit(QStringLiteral("-l"));
}

void TDmEdycjaV2::DeleteEd()
{
    // A delete leaves nothing for PostEd to post, so the output id has to be set here.
    FIdWy = FIdWe;
    FEditQuery->vhDelete(QStringLiteral("-l"));
}

void TDmEdycjaV2::CopyEd()
{
    if (FEditQuery == nullptr || FEditQuery->IsEmpty() || FEditQuery->IdColumns().isEmpty())
        return;
    try {
        // The values are collected first, since the append moves the query to the new row and the
        // source can no longer be read.
        QVariantList values;
        for (int i = 0; i < FEditQuery->FieldCount(); ++i)
            values << FEditQuery->Fields()[i]->Value();
        if (WithAutoId) {
            FEditQuery->vhAppendNextRow(QString());
            FIdWy = FEditQuery->IdValue().toInt();
        } else {
            FEditQuery->vhAppend(QString());
        }
        // The loop overwrites the id as well. Copying row 12 into new row 58 leaves 12 in the id
        // field until the automatic id, kept in FIdWy, is put back below.
        for (int i = 0; i < FEditQuery->FieldCount(); ++i)
            FEditQuery->Fields()[i]->SetValue(values.at(i));
        if (WithAutoId)
            FEditQuery->FieldByName(FEditQuery->IdColumns())->SetValue(FIdWy);
    } catch (const std::exception&) {
        BladDM(QStringLiteral("Nieznany błąd kopiowania wiersza"));
    }
    // From here on the copy is an add for the window, the register and CancelEd.
    FKlEd = Global::F3;
}

bool TDmEdycjaV2::WykonajEd()
{
    if (FEdycjaPrzezOnEditQuery) {
        // Without a window the callback's answer decides, and a missing callback means cancel.
        // With FShowWindowEdOnZew the answer is dropped and the steps below decide.
        const bool result = FOnEditQuery ? FOnEditQuery(this) : false;
        if (!FShowWindowEdOnZew)
            return result;
    }
    if (!CanShowOknoEd())
        return false;
    if (FDodFunkcja != 0)
        return DoDodFunkcja();
    // DeleteEd has already removed the row during preparation; only the saving is left, so no
    // window opens.
    if (FKlEd == Global::F8)
        return true;
    return ShowOknoEd();
}

bool TDmEdycjaV2::ShowOknoEd()
{
    // Without a window the answer is yes, and the operation goes straight to saving.
    if (!FOknoEdClass || !WithOknoEd)
        return true;
    // Built on first use and kept for later operations, so only the key is set anew each time; the
    // destructor deletes it.
    if (FOknoEd == nullptr) {
        FOknoEd = FOknoEdClass(nullptr);
        FOknoEd->SetDmEdycja(this);
    }
    FOknoEd->SetklEdycji(FKlEd);
    return FOknoEd->Run();
}

bool TDmEdycjaV2::SprWarunkiPrzedZapisem(bool AZOknaEd, int& ANrWarunku)
{
    ANrWarunku = 0;
    // CanPostDM is asked only for a check coming from the window; a direct post passes unless a
    // descendant overrides this.
    return !AZOknaEd || CanPostDM(false);
}

bool TDmEdycjaV2::WywSprWarunkiPrzedZapisem(bool AZOknaEd, int& ANrWarunku)
{
    // The result is remembered so that PostEd does not repeat a check the window has already
    // passed.
    FSprawdzonoWarunkiPrzedZapisem = SprWarunkiPrzedZapisem(AZOknaEd, ANrWarunku);
    return FSprawdzonoWarunkiPrzedZapisem;
}

void TDmEdycjaV2::PostEd()
{
    int condition = 0;
    if (!FSprawdzonoWarunkiPrzedZapisem && !SprWarunkiPrzedZapisem(false, condition))
        Abort();
    // Read before the post, which ends the insert state; the after-step still has to know which
    // kind of save it was.
    const bool inserting = FEditQuery->State() == dsInsert;
    if (ActiveTriggers)
        inserting ? BeforeInsertEd() : BeforeUpdateEd();
    FEditQuery->vhPost(QString());
    // The id is the saved row's: a step before the post may still give or change it.
    FIdWy = OneIdColumn(*FEditQuery) ? FEditQuery->FieldByName(FEditQuery->IdColumns())->AsInteger() : GetNewIdEd();
    // A later reopen uses FIdWe: an add that came in with -1 and was saved as 57 must now be
    // looked up by 57.
    FIdWe = FIdWy;
    if (ActiveTriggers)
        inserting ? AfterInsertEd() : AfterUpdateEd();
}

void TDmEdycjaV2::PostDane(bool ATylkoJakInsert, bool APonowneOpen, bool AZostawDoEd)
{
    // With ATylkoJakInsert a row that is merely being edited is left unposted and the call does
    // nothing.
    if (ATylkoJakInsert && FEditQuery->State() != dsInsert)
        return;
    PostEd();
    // Set before the reopen, because OtworzDlaId would otherwise expect an add's query to be
    // empty.
    FByloPostDane = true;
    if (APonowneOpen) {
        CloseEditQuery();
        OpenEditQuery(false);
    }
    if (AZostawDoEd)
        EditEd();
}

void TDmEdycjaV2::CommitPozostawDoEdycji()
{
    const int32_t id = FEditQuery != nullptr ? FEditQuery->IdValue().toInt() : FIdWe;
    CommitEd();
    FByloPostDane = false;
    FLastNrBladu = 0;
    FLastExceptionMsg.clear();
    // A committed add goes on as an edit of the saved row, not as a second add.
    if (FKlEd == Global::F3 || FKlEd == Global::CtrlF3)
        FKlEd = Global::F5;
    // Key and id must be in place first: PrzygotujEd runs the checks, lock and re-read again for
    // them, then puts the row back into editing.
    FIdWe = id;
    PrzygotujEd();
    ID_WeEd = FIdWe;
    ID_WeEd64 = FIdWe;
}

bool TDmEdycjaV2::ZapiszEd()
{
    // A show, a delete or a row the window has already posted has nothing pending, so the post is
    // skipped.
    if (FEditQuery != nullptr && (FEditQuery->State() == dsEdit || FEditQuery->State() == dsInsert))
        PostEd();
    // The register comes after the post, when FIdWy is known, and before the commit, so a failure
    // in it still leads to a cancel.
    ZapiszRejestrOper();
    CommitEd();
    AfterObsKl();
    return true;
}

void TDmEdycjaV2::CommitEd()
{
    BeforeCommitEd();
    // The hooks around this block run for a borrowed transaction too, although its commit is left
    // to the caller.
    if (FWlasnaTransakcja) {
        // The store goes first: if its step throws, the database transaction is still uncommitted
        // and can be rolled back.
        if (FObslugaBazyDodatkowychDokumentow)
            EditAttachments::CommitJesliJest();
        if (FTransactionEdit->InTransaction())
            FTransactionEdit->vhCommit(QString());
        FTransactionEdit->SetAsReadOnly(false);
    }
    AfterCommitEd();
}

void TDmEdycjaV2::RollbackEd()
{
    // A borrowed transaction may hold other work of the caller, so it is not rolled back here.
    if (!FWlasnaTransakcja)
        return;
    if (FObslugaBazyDodatkowychDokumentow)
        EditAttachments::RollbackJesliJest();
    if (FTransactionEdit->InTransaction())
        FTransactionEdit->vhRollback(QStringLiteral("-a"));
    FTransactionEdit->SetAsReadOnly(false);
}

void TDmEdycjaV2::CancelEd()
{
    if (FEditQuery == nullptr || !FEditQuery->Active())
        return;
    // Taken before the cancel, which ends editing. Under F3 an edit state means that the new row
    // was posted and opened again; a row still in insert state was never saved and needs no
    // delete. After CommitPozostawDoEdycji the key is F5, so the saved row stays.
    const bool wasEditing = FEditQuery->State() == dsEdit;
    FEditQuery->vhCancelIfNeed(QStringLiteral("-a"));
    // A posted add inside the caller's transaction is undone by deleting the row, unrecorded.
    if (FKlEd != Global::F3 || FWlasnaTransakcja || !wasEditing)
        return;
    BeforeCancelInsertEd();
    const bool tracking = FEditQuery->SledzenieZmian();
    FEditQuery->SetSledzenieZmian(false);
    const TFinally restore([this, tracking] { FEditQuery->SetSledzenieZmian(tracking); });
    DeleteEd();
}

void TDmEdycjaV2::ZapiszRejestrOper()
{
    // FWymusZapisDoRejOper forces an entry when no field changed, but does not override
    // switched-off tracking or a key of several columns.
    if (FEditQuery == nullptr || !FEditQuery->SledzenieZmian()
        || (!FEditQuery->JestZmiana() && !FWymusZapisDoRejOper) || FEditQuery->IdColumns().contains(u';'))
        return;
    // 0 from an override means that the output id is used.
    const int32_t id = GetIdRejOper();
    EditRegister::ZapiszZmiane(*FEditQuery, FKlEd, id != 0 ? id : FIdWy);
}

void TDmEdycjaV2::AnulujEd()
{
    FIdWy = -1;
    // Also after a failed cancel; its error is then the one reported, not this step's.
    const TFinally after([this] { AfterObsKl(); });
    // The two steps complement each other: CancelEd deletes a posted add within a borrowed
    // transaction, RollbackEd undoes everything in an own one.
    CancelEd();
    RollbackEd();
}

void TDmEdycjaV2::FinishEd() { CloseEditQuery(); }

void TDmEdycjaV2::GetOpisAktRec(QString& Nazwa, QString& NazwyPol, QString& WartosciPol)
{
    // OpisTekstu passes FOpisAktRec_NazwaRec itself as Nazwa, so clearing Nazwa first would lose
    // the name.
    Nazwa = FOpisAktRec_NazwaRec;
    NazwyPol.clear();
    WartosciPol.clear();
    for (const TField* field : std::as_const(FOpisAktRec_PolaOpisu)) {
        Global::DodajPole(field->DisplayLabel(), NazwyPol);
        Global::DodajPole(field->DisplayText(), WartosciPol);
    }
}

QString TDmEdycjaV2::OpisTekstu(const QString& Text)
{
    QString opis;
    // In a report the record is described once per operation.
    if (FRodzKomunikatow != DoRaportu || !FBylOpisAktRec_NazwaRec_DoRaportu) {
        // Name Towar with label Kod and value A1 gives "Towar^", then Kod and the bold A1 closed
        // by "^", then "^^" and the text. Without a name or a filled field the text is returned
        // unchanged.
        GetOpisAktRec(FOpisAktRec_NazwaRec, FOpisAktRec_NazwyPol, FOpisAktRec_WartosciPol);
        opis = FOpisAktRec_NazwaRec;
        if (!opis.isEmpty())
            opis += u'^';
        // Label and value are paired field by field: the joined lists lose their order at an empty value.
        for (const TField* field : std::as_const(FOpisAktRec_PolaOpisu)) {
            const QString label = field->DisplayLabel();
            const QString value = field->DisplayText();
            if (!label.isEmpty() && !value.isEmpty())
                opis += label + QStringLiteral(":\t<B>") + value + QStringLiteral("</B>^");
        }
        if (FRodzKomunikatow == DoRaportu)
            FBylOpisAktRec_NazwaRec_DoRaportu = true;
    }
    return opis.isEmpty() ? Text : opis + QStringLiteral("^^") + Text;
}

void TDmEdycjaV2::DopiszDoRaportu(const QString& Text)
{
    // The report in use comes first, then the parent's; an own one is created only when the first
    // message finds neither.
    if (FRaportRtf == nullptr)
        FRaportRtf = FParentRaportRtf;
    if (FRaportRtf == nullptr) {
        FOwnRaport = std::make_unique<TfShowRaportRtf>();
        FRaportRtf = FOwnRaport.get();
    }
    FRaportRtf->AddPoz(KomunikatBezZnacznikow(Text), false, false);
}

void TDmEdycjaV2::PokazBlad(const QString& Text)
{
    if (FRodzKomunikatow == NaEkran)
        BladOk(OpisTekstu(Text), 100);
    else if (FRodzKomunikatow == DoRaportu)
        DopiszDoRaportu(OpisTekstu(Text));
}

void TDmEdycjaV2::PokazInfo(const QString& Text)
{
    if (FRodzKomunikatow == NaEkran)
        Inf(OpisTekstu(Text), 100);
    else if (FRodzKomunikatow == DoRaportu)
        DopiszDoRaportu(OpisTekstu(Text));
}

bool TDmEdycjaV2::Pytaj(const QString& Text, bool DefaultTak, bool ReportAnswer)
{
    // DefaultTak matters only on screen, where it picks the dialog. A report records ReportAnswer
    // and returns it, and the silent mode always agrees.
    if (FRodzKomunikatow == NaEkran)
        return DefaultTak ? PytanieDomTak(OpisTekstu(Text), 100) : Pytanie(OpisTekstu(Text));
    if (FRodzKomunikatow == DoRaportu) {
        DopiszDoRaportu(OpisTekstu(Text) + QStringLiteral(" : ") + Global::TakNie(ReportAnswer));
        return ReportAnswer;
    }
    return true;
}

void TDmEdycjaV2::ShowMdiWindow()
{
    if (FOknoEd == nullptr)
        return;
    FOknoEd->show();
    FOknoEd->raise();
    FOknoEd->activateWindow();
}

void TDmEdycjaV2::CloseMdiWindow()
{
    if (FOknoEd == nullptr || !FOknoEd->isVisible())
        return;
    // Both results are set before close, so code that runs during the closing already sees an
    // abort.
    FOknoEd->WewModalResult = mrAbort;
    FOknoEd->setResult(mrAbort);
    FOknoEd->close();
}

QString TDmEdycjaV2::GetNameShowEdWindowOpen() const
{
    if (FEditQuery == nullptr || FEditQuery->ColumnShowEdWindowOpen().isEmpty())
        return QString();
    const TField* field = FEditQuery->FindField(FEditQuery->ColumnShowEdWindowOpen());
    return field == nullptr ? QString() : field->AsString();
}

void TDmEdycjaV2::ServiceActivate(bool Value, TvhTransaction* ATransaction, TfShowRaportRtf* ARaportRTF)
{
    FServiceActivated = Value;
    if (Value) {
        // Nothing changes for the transaction already in use, or for null when the module has its
        // own. Null after a borrowed one makes a new own transaction.
        if (ATransaction != FTransactionEdit && (!FWlasnaTransakcja || ATransaction != nullptr)) {
            FOwnTransaction.reset();
            FTransactionEdit = ATransaction;
            FWlasnaTransakcja = ATransaction == nullptr;
            if (FWlasnaTransakcja) {
                FOwnTransaction = std::make_unique<TvhTransaction>();
                FOwnTransaction->SetDefaultDatabase(GlobalFirmaDatabase);
                FTransactionEdit = FOwnTransaction.get();
            }
        }
        if (ARaportRTF != FRaportRtf) {
            FOwnRaport.reset();
            FParentRaportRtf = ARaportRTF;
            // Left null so that DopiszDoRaportu chooses again at the next message: the new parent,
            // or an own report without one.
            FRaportRtf = nullptr;
        }
    } else {
        // CancelDM touches only the query, so the own transaction is rolled back separately.
        CancelDM();
        if (FWlasnaTransakcja && FTransactionEdit->InTransaction())
            FTransactionEdit->vhRollback(QStringLiteral("-a"));
        if (FOwnRaport)
            FOwnRaport->ClearRaport();
    }
    // The edit query may still refer to a transaction replaced above, so it is bound again before
    // further use.
    SetTransactionEd(FTransactionEdit);
}

void TDmEdycjaV2::InitDM()
{
    // Expects FKlEd and FIdWe to be set by the caller and resets the same state as ObsKl. Errors
    // go straight to the caller, as nothing is caught here.
    FByloPostDane = false;
    FBylOpisAktRec_NazwaRec_DoRaportu = false;
    WyczyscBledy();
    if (!IsKlObslugiwany(FKlEd))
        throw EExceptionDmEdycjaV2(-1, QStringLiteral("Klawisz poza zbiorem obsługiwanych klawiszy"));
    if (FKlEd == Global::F3)
        FIdWe = -1;
    ID_WeEd = FIdWe;
    ID_WeEd64 = FIdWe;
    FDodFunkcja = 0;
    FIdWy = -1;
    PrzygotujWiersz();
}

void TDmEdycjaV2::OpenDM(int32_t aId)
{
    // The F2 key makes an own transaction read-only; it stays open until PostDM or
    // ServiceActivate(false) ends it.
    FKlEd = Global::F2;
    FIdWe = aId;
    InitDM();
    AfterInitDM();
}

void TDmEdycjaV2::InsertDM()
{
    FKlEd = Global::F3;
    FIdWe = -1;
    InitDM();
    InsertEd();
    AfterInitDM();
}

void TDmEdycjaV2::EditDM(int32_t aId)
{
    FKlEd = Global::F5;
    FIdWe = aId;
    InitDM();
    EditEd();
    AfterInitDM();
}

void TDmEdycjaV2::CopyDM(int32_t aId)
{
    FKlEd = Global::CtrlF3;
    FIdWe = aId;
    InitDM();
    CopyEd();
    AfterInitDM();
}

void TDmEdycjaV2::DeleteDM(int32_t aId)
{
    FKlEd = Global::F8;
    FIdWe = aId;
    // The delete is not committed here; PostDM does that. With NoAbortInObsKl a failure returns
    // normally and shows only in LastNrBladu.
    try {
        InitDM();
        DeleteEd();
        AfterInitDM();
    } catch (const std::exception& e) {
        FinishEd();
        ObsluzBlad(e);
    }
}

bool TDmEdycjaV2::PostDM()
{
    if (!CanPostDM(true)) {
        FinishEd();
        return false;
    }
    try {
        bool result = false;
        // Finished also after a failure; that failure is then the one handled, not the finishing's.
        const TFinally finish([this] { FinishEd(); });
        // The window or the outside callback still has its say here, so a module with a window
        // opens it during PostDM.
        if (WykonajEd())
            result = ZapiszEd();
        else
            AnulujEd();
        return result;
    } catch (const std::exception& e) {
        return ObsluzBlad(e);
    }
}

void TDmEdycjaV2::CancelDM()
{
    if (FEditQuery == nullptr || !FEditQuery->Active())
        return;
    // An own transaction remains open after this; only the row's changes are dropped and the query
    // closed.
    CancelEd();
    FinishEd();
}

bool TDmEdycjaV2::SetEditQuery(int32_t aId)
{
    if (FEditQuery->State() != dsEdit && FEditQuery->State() != dsInsert) {
        // F5 is passed instead of the current key because the row must exist; under F3 an empty
        // result would count as found.
        OtworzDlaId(*FEditQuery, aId, true, Global::F5);
        FEditQuery->vhEdit(QStringLiteral("-l"));
    }
    return FEditQuery->State() == dsEdit || FEditQuery->State() == dsInsert;
}
