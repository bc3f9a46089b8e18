#include "windows/edit/DmEdycjaV2.h"

#include "database/vhDbError.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/vhKonwerterTextToRtf.h"
#include "foundation/toolbox/GlobalText.h"
#include "windows/dialogs/fShowRaportRtf.h"
#include "windows/edit/formaEDYCJA.h"
#include "foundation/forms/WindowRights.h"

namespace {

// A key of one column: the id is then one integer.
bool OneIdColumn(const TvhQuery& query)
{
    return !query.IdColumns().isEmpty() && !query.IdColumns().contains(u';');
}

} // namespace

TDmEdycjaV2::TDmEdycjaV2(QObject* AOwner, TfShowRaportRtf* AParentRaportRtf, TvhTransaction* AParentTransactionEdit)
    : QObject(AOwner), FParentRaportRtf(AParentRaportRtf), FRaportRtf(AParentRaportRtf)
{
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
    if (Msg.isEmpty() && NrBl == 0)
        Abort();
    throw EExceptionDmEdycjaV2(NrBl == 0 ? -1 : NrBl, Msg);
}

bool TDmEdycjaV2::IsKlObslugiwany(Global::Tklawisz Key) const
{
    return Key == Global::F0 || Key == Global::F2 || Key == Global::F3 || Key == Global::F5 || Key == Global::F8
           || Key == Global::CtrlF3;
}

bool TDmEdycjaV2::ObsKl(Global::Tklawisz AKlEd, int32_t& AId, int32_t ADodFunkcja)
{
    FByloPostDane = false;
    FLastNrBladu = 0;
    FLastExceptionMsg.clear();
    if (!IsKlObslugiwany(AKlEd))
        throw EExceptionDmEdycjaV2(-1, QStringLiteral("Klawisz poza zbiorem obsługiwanych klawiszy"));
    FKlEd = AKlEd;
    FIdWe = AKlEd == Global::F3 ? -1 : AId;
    ID_WeEd = FIdWe;
    ID_WeEd64 = FIdWe;
    FDodFunkcja = ADodFunkcja;
    FIdWy = -1;
    try {
        bool result = false;
        try {
            PrzygotujEd();
            if (WykonajEd()) {
                result = ZapiszEd();
                if (result)
                    AId = FIdWy;
            } else {
                AnulujEd();
            }
        } catch (...) {
            FinishEd();
            throw;
        }
        FinishEd();
        return result;
    } catch (const std::exception& e) {
        if (const auto* own = dynamic_cast<const EExceptionDmEdycjaV2*>(&e))
            FLastNrBladu = own->NrBl();
        else
            FLastNrBladu = dynamic_cast<const EAbort*>(&e) != nullptr ? -1 : -2;
        AnulujEd();
        const QString message = ExceptionMessage(e);
        if (dynamic_cast<const EAbort*>(&e) == nullptr && !message.isEmpty()) {
            const auto* db = dynamic_cast<const EVhDbError*>(&e);
            PokazBlad(db != nullptr && !db->PolMessage().isEmpty() ? db->PolMessage() : message);
            FLastExceptionMsg = message;
        }
        if (FNoAbortInObsKl)
            return false;
        Abort();
    }
}

void TDmEdycjaV2::PrzygotujEd()
{
    InitObsKl();
    BeginTransEd();
    OpenEditQuery(true);
    CheckBeforeEd(true);
    LockRowEd();
    CloseEditQuery();
    OpenEditQuery(false);
    AfterOpenEd();
    CheckBeforeEd(false);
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

void TDmEdycjaV2::InitObsKl() { FSprawdzonoWarunkiPrzedZapisem = false; }

void TDmEdycjaV2::BeginTransEd()
{
    if (!FWlasnaTransakcja)
        return;
    FTransactionEdit->SetAsReadOnly(FKlEd == Global::F2);
    FTransactionEdit->vhBeginTrans(QString());
}

bool TDmEdycjaV2::OtworzDlaId(TvhQuery& Query, int32_t Id, bool Raise, Global::Tklawisz Key)
{
    if (Key == Global::F0)
        Key = FKlEd;
    if (Query.Active())
        Query.vhClose(QStringLiteral("-a"));
    SetEditQueryParams(Query, Id);
    Query.vhOpen(QString());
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
    if (!First)
        return;
    if (WithSprPredefinowane && FKlEd == Global::F8 && FIdWe <= 10000)
        BladDM(QStringLiteral("Predefiniowanych danych nie można usuwać."));
    if (WindowIdDoPraw != 0 && WithSprPraw
        && !WindowRights::JestPrawo(WindowIdDoPraw, WindowRights::IdAkcjiZKlawisza(FKlEd),
                                    FRodzKomunikatow == NaEkran)) {
        if (FRodzKomunikatow == DoRaportu)
            BladDM(QStringLiteral("Brak prawa."));
        Abort();
    }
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
bool TDmEdycjaV2::CanShowOknoEd() { return true; }
bool TDmEdycjaV2::CanPostDM(bool) { return true; }
int32_t TDmEdycjaV2::GetNewIdEd() { return -1; }

void TDmEdycjaV2::InsertEd()
{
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
    FIdWy = FIdWe;
    FEditQuery->vhDelete(QStringLiteral("-l"));
}

void TDmEdycjaV2::CopyEd()
{
    if (FEditQuery == nullptr || FEditQuery->IsEmpty() || FEditQuery->IdColumns().isEmpty())
        return;
    try {
        QVariantList values;
        for (int i = 0; i < FEditQuery->FieldCount(); ++i)
            values << FEditQuery->Fields()[i]->Value();
        if (WithAutoId) {
            FEditQuery->vhAppendNextRow(QString());
            FIdWy = FEditQuery->IdValue().toInt();
        } else {
            FEditQuery->vhAppend(QString());
        }
        for (int i = 0; i < FEditQuery->FieldCount(); ++i)
            FEditQuery->Fields()[i]->SetValue(values.at(i));
        if (WithAutoId)
            FEditQuery->FieldByName(FEditQuery->IdColumns())->SetValue(FIdWy);
    } catch (const std::exception&) {
        BladDM(QStringLiteral("Nieznany błąd kopiowania wiersza"));
    }
    FKlEd = Global::F3;
}

bool TDmEdycjaV2::WykonajEd()
{
    if (!CanShowOknoEd())
        return false;
    if (FKlEd == Global::F8)
        return true;
    return ShowOknoEd();
}

bool TDmEdycjaV2::ShowOknoEd()
{
    if (!FOknoEdClass || !WithOknoEd)
        return true;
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
    return !AZOknaEd || CanPostDM(false);
}

bool TDmEdycjaV2::WywSprWarunkiPrzedZapisem(bool AZOknaEd, int& ANrWarunku)
{
    FSprawdzonoWarunkiPrzedZapisem = SprWarunkiPrzedZapisem(AZOknaEd, ANrWarunku);
    return FSprawdzonoWarunkiPrzedZapisem;
}

void TDmEdycjaV2::PostEd()
{
    int condition = 0;
    if (!FSprawdzonoWarunkiPrzedZapisem && !SprWarunkiPrzedZapisem(false, condition))
        Abort();
    const bool inserting = FEditQuery->State() == dsInsert;
    if (ActiveTriggers)
        inserting ? BeforeInsertEd() : BeforeUpdateEd();
    FEditQuery->vhPost(QString());
    // The id is the saved row's: a step before the post may still give or change it.
    FIdWy = OneIdColumn(*FEditQuery) ? FEditQuery->FieldByName(FEditQuery->IdColumns())->AsInteger() : GetNewIdEd();
    FIdWe = FIdWy;
    if (ActiveTriggers)
        inserting ? AfterInsertEd() : AfterUpdateEd();
}

void TDmEdycjaV2::PostDane(bool ATylkoJakInsert, bool APonowneOpen, bool AZostawDoEd)
{
    if (ATylkoJakInsert && FEditQuery->State() != dsInsert)
        return;
    PostEd();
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
    FIdWe = id;
    PrzygotujEd();
    ID_WeEd = FIdWe;
    ID_WeEd64 = FIdWe;
}

bool TDmEdycjaV2::ZapiszEd()
{
    if (FEditQuery != nullptr && (FEditQuery->State() == dsEdit || FEditQuery->State() == dsInsert))
        PostEd();
    CommitEd();
    AfterObsKl();
    return true;
}

void TDmEdycjaV2::CommitEd()
{
    BeforeCommitEd();
    if (FWlasnaTransakcja) {
        if (FTransactionEdit->InTransaction())
            FTransactionEdit->vhCommit(QString());
        FTransactionEdit->SetAsReadOnly(false);
    }
    AfterCommitEd();
}

void TDmEdycjaV2::RollbackEd()
{
    if (!FWlasnaTransakcja)
        return;
    if (FTransactionEdit->InTransaction())
        FTransactionEdit->vhRollback(QStringLiteral("-a"));
    FTransactionEdit->SetAsReadOnly(false);
}

void TDmEdycjaV2::CancelEd()
{
    if (FEditQuery == nullptr || !FEditQuery->Active())
        return;
    const bool wasEditing = FEditQuery->State() == dsEdit;
    FEditQuery->vhCancelIfNeed(QStringLiteral("-a"));
    // A posted add inside the caller's transaction is undone by deleting the row.
    if (FKlEd == Global::F3 && !FWlasnaTransakcja && wasEditing)
        DeleteEd();
}

void TDmEdycjaV2::AnulujEd()
{
    FIdWy = -1;
    try {
        CancelEd();
        RollbackEd();
    } catch (...) {
        AfterObsKl();
        throw;
    }
    AfterObsKl();
}

void TDmEdycjaV2::FinishEd() { CloseEditQuery(); }

QString TDmEdycjaV2::OpisTekstu(const QString& Text) const
{
    return FOpisAktRec_NazwaRec.isEmpty() ? Text : FOpisAktRec_NazwaRec + QStringLiteral("^^") + Text;
}

void TDmEdycjaV2::DopiszDoRaportu(const QString& Text)
{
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
    if (FRodzKomunikatow == NaEkran)
        return DefaultTak ? PytanieDomTak(OpisTekstu(Text), 100) : Pytanie(OpisTekstu(Text));
    if (FRodzKomunikatow == DoRaportu) {
        DopiszDoRaportu(OpisTekstu(Text) + QStringLiteral(" : ") + Global::TakNie(ReportAnswer));
        return ReportAnswer;
    }
    return true;
}
