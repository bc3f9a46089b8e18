/*
 * Edits the dated values of one parameter and the links that tie document definitions to such a
 * value. The lookups are prepared once and then rerun with new parameters through Znajdz, within
 * the edit transaction. FID_PARAMETRNADATE and FID_DEFDOK are shared by the methods, so they have
 * to be set before a value is inserted, posted or deleted. Saving and deleting first check whether
 * documents have been issued from the value's date. Linking and unlinking several definitions at
 * once goes through ZmienDefDok, which sets both ids itself and commits only a transaction of its
 * own.
 */
#include "system/documents/ui/DMParamNaDateWart.h"

#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/documents/ui/fParamNaDateWartEd.h"
#include "system/session/DM_Date.h"
#include "system/tables/QROKMIES.h"
#include "tables/generated/circulation-crm-service-settings.h"
#include "windows/dialogs/fShowRaportRtf.h"

#include <optional>

namespace {

// Both numbers are compared with NRPARAM, not with the row id ID_PARAMETRNADATE. A parameter with
// another number has no check against issued documents.
constexpr int32_t ParamKpir = 2269;
constexpr int32_t ParamRyczalt = 2281;
constexpr int32_t IdZmianWartosci = 401;

} // namespace

TDMParamNaDateWart::TDMParamNaDateWart(QObject* AOwner, TfShowRaportRtf* AParentRaportRtf,
                                       TvhTransaction* AParentTransactionEdit)
    : TDmEdycjaV2(AOwner, AParentRaportRtf, AParentTransactionEdit)
{
}

TDMParamNaDateWart::~TDMParamNaDateWart() = default;

// Builds an unopened query that the caller owns, on the edit transaction and its database. Named
// parameters have to be bound before it goes to Znajdz.
std::unique_ptr<TvhQuery> TDMParamNaDateWart::Zapytanie(const QString& ASelect, const QString& AFrom,
                                                        const QString& AWhere, const QString& AOrderBy,
                                                        const QString& AOrderType)
{
    auto query = std::make_unique<TvhQuery>();
    query->SetTransaction(TransactionEdit());
    query->SetDatabase(TransactionEdit()->DefaultDatabase());
    query->SqlSet(ASelect, AFrom, AWhere, QString(), QString(), AOrderBy, AOrderType);
    return query;
}

// The base class is set up first, then the two editable datasets, each selecting one row by its
// key, and then the lookups. The lookups live as long as the module and are shared by its methods,
// so each use has to bind all the parameters again.
void TDMParamNaDateWart::AfterCreateDM()
{
    TDmEdycjaV2::AfterCreateDM();
    FDefDokIParametryNaDate = std::make_unique<TDefDokIParametryNaDate>();
    FDefDokIParametryNaDate->CreateParameters();
    FQParamNaDateWart.reset(TvhQuery::NewEditable<TQPARAMNADATEWART>(nullptr, TransactionEdit(), true, false, false));
    FQParamNaDateWart->SqlSet(QStringLiteral("*"), QStringLiteral("PARAMNADATEWART"),
                              QStringLiteral("ID_PARAMNADATEWART = :ID_PARAMNADATEWART"));
    FQParamNaDateDefDok.reset(
        TvhQuery::NewEditable<TQPARAMNADATEDEFDOK>(nullptr, TransactionEdit(), true, false, false));
    FQParamNaDateDefDok->SqlSet(QStringLiteral("*"), QStringLiteral("PARAMNADATEDEFDOK"),
                                QStringLiteral("ID_PARAMNADATEDEFDOK = :ID_PARAMNADATEDEFDOK"));
    SetEditQuery(FQParamNaDateWart.get());
    WithEditQuest = Konfig && Konfig->PytacPrzedF5();
    SetOknoEdClass([](QWidget* owner) -> TformaEDYCJAv2* { return new TfParamNaDateWartEd(owner); });
    SetOpisAktRecNazwa(QStringLiteral("Zaliczenie do kosztów"));
    FQParamNaDateWart->SledzZmiany(IdZmianWartosci, {FQParamNaDateWart->WARTOSC, FQParamNaDateWart->DATAOBOWIAZYWANIA},
                                   2, false, QString());

    // Finds a second row with the same parameter, date and value. The row's own id is excluded, so
    // that it does not count as its own duplicate.
    FQFindParamWart = Zapytanie(
        QStringLiteral("ID_PARAMNADATEWART"), QStringLiteral("PARAMNADATEWART"),
        QStringLiteral("(ID_PARAMNADATEWART != :parID_PARAMNADATEWART) and (ID_PARAMETRNADATE = :parID_PARAMETRNADATE) "
                       "and (DATAOBOWIAZYWANIA = :parDATAOBOWIAZYWANIA) and (WARTOSC = :parWARTOSC)"));
    // The link between exactly this value and this definition; it serves both adding and removing.
    FQFindParamDefDok =
        Zapytanie(QStringLiteral("ID_PARAMNADATEDEFDOK"), QStringLiteral("PARAMNADATEDEFDOK"),
                  QStringLiteral("(ID_PARAMNADATEWART = :parID_PARAMNADATEWART) and (ID_DEFDOK = :parID_DEFDOK)"));
    // A link from the same value to some other definition. DeleteEd uses it to see whether the
    // value is still needed elsewhere.
    FQFindParamDefDokOther =
        Zapytanie(QStringLiteral("ID_PARAMNADATEDEFDOK"), QStringLiteral("PARAMNADATEDEFDOK"),
                  QStringLiteral("(ID_PARAMNADATEWART = :parID_PARAMNADATEWART) and (ID_DEFDOK != :parID_DEFDOK)"));
    // The same definition linked to a different value of the same parameter from the same day. The
    // join is needed because the parameter and the date are kept in the value's row, not in the
    // link.
    FQFindParamDefDokOtherOnDate = Zapytanie(
        QStringLiteral("pd.ID_PARAMNADATEDEFDOK"),
        QStringLiteral("PARAMNADATEDEFDOK pd join PARAMNADATEWART pw on pw.ID_PARAMNADATEWART = pd.ID_PARAMNADATEWART"),
        QStringLiteral("(pd.ID_PARAMNADATEWART != :parID_PARAMNADATEWART) and (pd.ID_DEFDOK = :parID_DEFDOK) and "
                       "(pw.ID_PARAMETRNADATE = :parID_PARAMETRNADATE) and "
                       "(pw.DATAOBOWIAZYWANIA = :parDATAOBOWIAZYWANIA)"));
    // The descending order with FIRST 1 gives the latest DATADOK among the KPIR rows of these
    // document kinds.
    FQFindParamKpirParagon = Zapytanie(
        QStringLiteral("FIRST 1 K.DATADOK"),
        QStringLiteral("KPIR K JOIN NAGLPK NP ON NP.ID_NAGLPK = K.ID_NAGLPK JOIN DEFDOK D ON NP.ID_DEFDOK = D.ID_DEFDOK "),
        QStringLiteral("D.ID_RODZAJDOK IN (50, 52, 74) "), QStringLiteral("K.DATADOK "), QStringLiteral("DESC"));
    // Unlike the lookup above, this one reads NAGL and only asks whether a document exists. The
    // comparison includes the day itself, so a document of 1 March blocks a value that starts on 1
    // March.
    FQFindWystKpirParagon = Zapytanie(QStringLiteral("ID_NAGL"),
                                      QStringLiteral("NAGL N JOIN DEFDOK D ON N.ID_DEFDOK = D.ID_DEFDOK "),
                                      QStringLiteral("D.ID_RODZAJDOK IN (50, 52, 74) AND N.DATADOK >= :DATAPARAM"));
    // The same question for the other parameter, with documents chosen by group instead of by
    // kind.
    FQFindWystRLTParagon = Zapytanie(QStringLiteral("ID_NAGL"),
                                     QStringLiteral("NAGL N JOIN DEFDOK D ON N.ID_DEFDOK = D.ID_DEFDOK "),
                                     QStringLiteral("D.ID_GRUPADOK IN (10,20) AND N.DATADOK >= :DATAPARAM"));
    FQFindParamRyczaltData = Zapytanie(
        QStringLiteral("FIRST 1 N.DATADOK"), QStringLiteral("NAGL N JOIN DEFDOK D ON N.ID_DEFDOK = D.ID_DEFDOK "),
        QStringLiteral("D.ID_GRUPADOK IN (10,20) "), QStringLiteral("N.DATADOK "), QStringLiteral("DESC"));
}

// Closes the query before opening it, so that it runs again with the parameters just bound, and
// takes the value before closing it once more. No row and a null first column both give a null
// result, so callers can't tell them apart.
QVariant TDMParamNaDateWart::Znajdz(TvhQuery& AQuery)
{
    AQuery.vhClose(QString());
    AQuery.vhOpen(QString());
    const QVariant value = AQuery.Eof() || AQuery.Fields()[0]->IsNull() ? QVariant() : AQuery.Fields()[0]->Value();
    AQuery.vhClose(QString());
    return value;
}

// AKolumna becomes part of the SQL text, so it has to be a column name fixed in the code. A
// missing row or a null column gives 0.
int32_t TDMParamNaDateWart::PolePARAMETRNADATE(const QString& AKolumna)
{
    auto query = Zapytanie(AKolumna, QStringLiteral("PARAMETRNADATE"),
                           QStringLiteral("ID_PARAMETRNADATE = :ID_PARAMETRNADATE"));
    // Zapytanie has put the query on the edit transaction, so the transaction and the database are
    // replaced together before it is opened. Without a GlobalFirmaTransaction the edit transaction
    // stays.
    if (KlEd() == Global::F2 && GlobalFirmaTransaction) {
        query->SetTransaction(GlobalFirmaTransaction);
        query->SetDatabase(GlobalFirmaTransaction->DefaultDatabase());
    }
    query->ParamByName(QStringLiteral("ID_PARAMETRNADATE")).SetAsInteger(FID_PARAMETRNADATE);
    const QVariant value = Znajdz(*query);
    return value.isNull() ? 0 : value.toInt();
}

int32_t TDMParamNaDateWart::NrParam() { return PolePARAMETRNADATE(QStringLiteral("NRPARAM")); }

// Kind 1 is the one that takes document definitions: PostEd and ZmienDefDok link nothing for
// another kind, including the 0 of a missing parameter.
int32_t TDMParamNaDateWart::RodzajPola() { return PolePARAMETRNADATE(QStringLiteral("RODZAJPOLA")); }

void TDMParamNaDateWart::InsertEd()
{
    TDmEdycjaV2::InsertEd();
    // The new row gets its parameter here, after the base class has started the insert, so
    // FID_PARAMETRNADATE has to be right by then.
    FQParamNaDateWart->ID_PARAMETRNADATE->SetAsInteger(FID_PARAMETRNADATE);
}

bool TDMParamNaDateWart::SaWystawioneDokumenty(int32_t ANrParam, TDateTime AOd)
{
    // The parameter's number chooses the lookup. For a number other than these two the answer is
    // false and no query is run.
    TvhQuery* wystawione = ANrParam == ParamKpir      ? FQFindWystKpirParagon.get()
                           : ANrParam == ParamRyczalt ? FQFindWystRLTParagon.get()
                                                      : nullptr;
    if (!wystawione)
        return false;
    wystawione->ParamByName(QStringLiteral("DATAPARAM")).SetAsDateTime(AOd);
    return !Znajdz(*wystawione).isNull();
}

// Works in a fixed order: refuse when documents are issued, look for an equal row when adding,
// save, then link the definition. Abort() stops the save before the base class posts anything.
void TDMParamNaDateWart::PostEd()
{
    TQPARAMNADATEWART& q = *FQParamNaDateWart;
    // A value added or changed from a day on which documents are already issued would change what they were
    // issued under; so would moving a value such documents follow.
    const int32_t nr = NrParam();
    const bool dodawana = KlEd() == Global::F3;
    const QVariant poprzednia = q.DATAOBOWIAZYWANIA->OldValue();
    const TDateTime od = q.DATAOBOWIAZYWANIA->AsDateTime();
    // A new row, or one without a valid old date, takes the new date here, which makes the second
    // check below unnecessary.
    const TDateTime bylaOd =
        !dodawana && poprzednia.toDateTime().isValid() ? TDateTime::FromQDateTime(poprzednia.toDateTime()) : od;
    // Both the new and the former date are checked. Moving a value from 10 March to 20 March with
    // a document of 15 March passes the first check but fails the second, so it is refused. An
    // edit that changes only WARTOSC is checked as well.
    if (SaWystawioneDokumenty(nr, od) || (bylaOd.Value() != od.Value() && SaWystawioneDokumenty(nr, bylaOd))) {
        PokazInfo(dodawana ? QStringLiteral("Nie można dodać wartości ponieważ są już wystawione dokumenty.")
                           : QStringLiteral("Nie można zmienić wartości ponieważ są już wystawione dokumenty."));
        Abort();
    }
    // Only adding looks for an equal row. The value is compared as an integer, together with the
    // parameter and the date.
    if (KlEd() == Global::F3) {
        FQFindParamWart->ParamByName(QStringLiteral("parID_PARAMNADATEWART")).SetAsInteger(q.ID_PARAMNADATEWART->AsInteger());
        FQFindParamWart->ParamByName(QStringLiteral("parID_PARAMETRNADATE")).SetAsInteger(FID_PARAMETRNADATE);
        FQFindParamWart->ParamByName(QStringLiteral("parDATAOBOWIAZYWANIA")).SetAsDateTime(q.DATAOBOWIAZYWANIA->AsDateTime());
        FQFindParamWart->ParamByName(QStringLiteral("parWARTOSC")).SetAsInteger(q.WARTOSC->AsInteger());
        const QVariant istniejacy = Znajdz(*FQFindParamWart);
        if (!istniejacy.isNull()) {
            // The same value from the same day exists: the save goes to that row instead of a second one.
            q.vhCancel(QString());
            // The started insert has been cancelled, so q can be reopened on the existing row and
            // put into edit state. From here on q holds that row's id, and the link below is made
            // to it. If any of these steps fails, the save is given up.
            if (!OtworzDlaId(q, istniejacy.toInt(), false, Global::F5) || !q.vhEdit(QString())
                || !q.EditInsertState())
                Abort();
        }
    }
    TDmEdycjaV2::PostEd();
    // Linking comes after the post, when the value's id refers to a saved row. If DodajDefDok
    // refuses the link it only shows a message; it does not abort the save.
    if (RodzajPola() == 1 && FID_DEFDOK > 0)
        DodajDefDok(q.ID_PARAMNADATEWART->AsInteger(), q.DATAOBOWIAZYWANIA->AsDateTime());
}

// The definition is taken from FID_DEFDOK, so callers set that first. Nothing is returned: a new
// link, an existing one and a refusal look the same to the caller.
void TDMParamNaDateWart::DodajDefDok(int32_t AID_PARAMNADATEWART, TDateTime AData)
{
    FQFindParamDefDok->ParamByName(QStringLiteral("parID_PARAMNADATEWART")).SetAsInteger(AID_PARAMNADATEWART);
    FQFindParamDefDok->ParamByName(QStringLiteral("parID_DEFDOK")).SetAsInteger(FID_DEFDOK);
    if (!Znajdz(*FQFindParamDefDok).isNull())
        return;
    TvhQuery& other = *FQFindParamDefDokOtherOnDate;
    other.ParamByName(QStringLiteral("parID_PARAMNADATEWART")).SetAsInteger(AID_PARAMNADATEWART);
    other.ParamByName(QStringLiteral("parID_DEFDOK")).SetAsInteger(FID_DEFDOK);
    other.ParamByName(QStringLiteral("parID_PARAMETRNADATE")).SetAsInteger(FID_PARAMETRNADATE);
    other.ParamByName(QStringLiteral("parDATAOBOWIAZYWANIA")).SetAsDateTime(AData);
    // A definition may follow only one value of a parameter from a given day. If definition 7 has
    // a value from 1 March, linking it to another value from 1 March is refused, while one from 2
    // March is accepted.
    if (!Znajdz(other).isNull()) {
        PokazBlad(QStringLiteral("Definicja dokumentu ID_DEFDOK = ") + QString::number(FID_DEFDOK)
                  + QStringLiteral(" znajduje się dla innej wartości obowiązującej od te daty"));
        return;
    }
    TQPARAMNADATEDEFDOK& link = *FQParamNaDateDefDok;
    link.vhClose(QString());
    // The id -1 is meant to match no row: the dataset is opened only so that a new row can be
    // appended to it.
    link.ParamByName(QStringLiteral("ID_PARAMNADATEDEFDOK")).SetAsInteger(-1);
    link.vhOpen(QString());
    link.vhAppendNextRow(QString());
    link.ID_PARAMNADATEWART->SetAsInteger(AID_PARAMNADATEWART);
    link.ID_DEFDOK->SetAsInteger(FID_DEFDOK);
    link.vhPost(QString());
    link.vhClose(QString());
}

// Looks up the link's own id first, then opens the editable dataset on that single row to delete
// it. A link that does not exist is passed over silently.
void TDMParamNaDateWart::UsunDefDok(int32_t AID_PARAMNADATEWART, int32_t AID_DefDok)
{
    FQFindParamDefDok->ParamByName(QStringLiteral("parID_PARAMNADATEWART")).SetAsInteger(AID_PARAMNADATEWART);
    FQFindParamDefDok->ParamByName(QStringLiteral("parID_DEFDOK")).SetAsInteger(AID_DefDok);
    const QVariant id = Znajdz(*FQFindParamDefDok);
    if (id.isNull())
        return;
    TQPARAMNADATEDEFDOK& link = *FQParamNaDateDefDok;
    link.vhClose(QString());
    link.ParamByName(QStringLiteral("ID_PARAMNADATEDEFDOK")).SetAsInteger(id.toInt());
    link.vhOpen(QString());
    if (!link.Eof())
        link.vhDelete(QString());
    link.vhClose(QString());
}

// A value shared with other definitions is kept and only loses the link to FID_DEFDOK. With links
// to 7 and 9 and FID_DEFDOK = 7, the value stays for 9; with a link to 7 alone, the value itself
// is deleted.
void TDMParamNaDateWart::DeleteEd()
{
    const int32_t idWart = FQParamNaDateWart->ID_PARAMNADATEWART->AsInteger();
    FQFindParamDefDokOther->ParamByName(QStringLiteral("parID_PARAMNADATEWART")).SetAsInteger(idWart);
    FQFindParamDefDokOther->ParamByName(QStringLiteral("parID_DEFDOK")).SetAsInteger(FID_DEFDOK);
    if (Znajdz(*FQFindParamDefDokOther).isNull())
        TDmEdycjaV2::DeleteEd();
    else
        UsunDefDok(idWart, FID_DEFDOK);
}

bool TDMParamNaDateWart::CanDeleteEd()
{
    if (!TDmEdycjaV2::CanDeleteEd())
        return false;
    // The same test as in PostEd: a document dated on or after the value's first day prevents the
    // deletion.
    if (!SaWystawioneDokumenty(NrParam(), FQParamNaDateWart->DATAOBOWIAZYWANIA->AsDateTime()))
        return true;
    PokazInfo(QStringLiteral("Nie można usunąć wartości ponieważ są już wystawione dokumenty."));
    return false;
}

// The day after the latest entry, with the time of day dropped: an entry of 14 March 15:30 gives
// 15 March. Without an entry the result is one day after the default TDateTime.
TDateTime TDMParamNaDateWart::MinDataDlaParamKpir()
{
    const QVariant ostatnia = Znajdz(*FQFindParamKpirParagon);
    const TDateTime data = ostatnia.isNull() ? TDateTime() : TDateTime::FromQDateTime(ostatnia.toDateTime());
    return TDateTime(data.DatePart() + 1);
}

TDateTime TDMParamNaDateWart::MinDataDlaParamRyczalt()
{
    const QVariant ostatnia = Znajdz(*FQFindParamRyczaltData);
    if (!ostatnia.isNull()) {
        // The whole fiscal year of the last document is closed to new values. With a last document
        // of 14 March and a year ending on 31 December, the earliest date is 1 January of the next
        // year.
        const int32_t rok = GetQROKMIES(0)->GetId_RokObrFromDate(ostatnia.toDate());
        const QDate koniec = TDMDate().GetDateKoniecRokObr(rok);
        if (koniec.isValid())
            return TDateTime(TDateTime::FromQDate(koniec) + 1);
    }
    // No document, or none inside a fiscal year: the earliest date is only bounded by the zero date.
    return TDateTime(1.0);
}

bool TDMParamNaDateWart::AddDefDok(int32_t AID_PARAMETRNADATE, int32_t AID_PARAMNADATEWart)
{
    const uint8_t tryb = RodzKomunikatow();
    SetRodzKomunikatow(DoRaportu);
    // Restores the previous message mode on every way out, also when an exception passes through.
    // It runs after the report has been shown, so the report still appears in the DoRaportu mode,
    // whatever the result.
    const TFinally przywroc([this, tryb] { SetRodzKomunikatow(tryb); });
    const bool ok = ZmienDefDok(TTrybDefDok::Dodaj, AID_PARAMETRNADATE, AID_PARAMNADATEWart);
    if (RaportRtf())
        RaportRtf()->ShowRaport(QStringLiteral("Raport przetwarzania"));
    return ok;
}

bool TDMParamNaDateWart::DeleteDefDok(int32_t AID_PARAMETRNADATE, int32_t AID_PARAMNADATEWart)
{
    return ZmienDefDok(TTrybDefDok::Usun, AID_PARAMETRNADATE, AID_PARAMNADATEWart);
}

// Does the adding and the removing for a whole selection: checks the value, builds the picker's
// condition, asks for definitions and applies the change to each of them. FID_PARAMETRNADATE keeps
// the new parameter afterwards.
bool TDMParamNaDateWart::ZmienDefDok(TTrybDefDok ATryb, int32_t AID_PARAMETRNADATE, int32_t AID_PARAMNADATEWart)
{
    FID_PARAMETRNADATE = AID_PARAMETRNADATE;
    if (AID_PARAMNADATEWart <= 0)
        return false;
    // The caller's transaction is the caller's to end. The own one is begun before the parameter's kind
    // is read, so that the read does not leave it open when the value takes no definitions.
    std::optional<TvhZakresTransakcji> zakres;
    if (WlasnaTransakcja())
        zakres.emplace(*TransactionEdit());
    // FID_DEFDOK also steers PostEd and DeleteEd. Left set, it would tie the next edited value to
    // the last definition handled here.
    const TFinally koniec([this] { FID_DEFDOK = 0; });
    if (RodzajPola() != 1)
        return false;

    QString warunek;
    if (ATryb == TTrybDefDok::Dodaj) {
        FDefDokIParametryNaDate->CreateParameters();
        const int32_t nr = NrParam();
        // When adding, the parameter's description decides which definitions are offered; without
        // a description the condition stays empty.
        if (const TOpisParam* opis = FDefDokIParametryNaDate->listaOpisParam.GetOpisParam(nr, 1))
            warunek = opis->SqlWhereForDefDok;
    } else {
        auto links = Zapytanie(QStringLiteral("ID_DEFDOK"), QStringLiteral("PARAMNADATEDEFDOK"),
                               QStringLiteral("ID_PARAMNADATEWART = :ID_PARAMNADATEWART"));
        links->ParamByName(QStringLiteral("ID_PARAMNADATEWART")).SetAsInteger(AID_PARAMNADATEWart);
        links->vhOpen(QString());
        QStringList ids;
        for (; !links->Eof(); links->Next())
            ids << QString::number(links->Fields()[0]->AsInteger());
        links->vhClose(QString());
        // Links to 7 and 9 give (d.id_defdok in (7,9)). The alias d is the one TfDefDok::Mcreate
        // gives to DEFDOK. The list is written only when it has an id, because an empty in () is
        // not valid SQL.
        if (!ids.isEmpty())
            warunek = QStringLiteral("(d.id_defdok in (") + ids.join(u',') + QStringLiteral("))");
    }
    int32_t wybrany = 0;
    QList<int32_t> zaznaczone;
    // The picker is a hook filled in by ZainstalujOknaParamNaDate. An unset hook has the same
    // effect as a cancelled choice.
    if (!ParamNaDateOkna::WybierzDefDok || !ParamNaDateOkna::WybierzDefDok(warunek, wybrany, zaznaczone))
        return false;
    QList<int32_t> ids{wybrany};
    // The question is asked only when rows are marked. Answering No keeps just the row that was
    // chosen.
    if (!zaznaczone.isEmpty() && Pytanie(QStringLiteral("Czy pobrać zaznaczonych (Tak), czy jeden wybrany (Nie)?")))
        ids = zaznaczone;
    auto data = Zapytanie(QStringLiteral("DATAOBOWIAZYWANIA"), QStringLiteral("PARAMNADATEWART"),
                          QStringLiteral("ID_PARAMNADATEWART = :ID_PARAMNADATEWART"));
    data->ParamByName(QStringLiteral("ID_PARAMNADATEWART")).SetAsInteger(AID_PARAMNADATEWart);
    // The value's date is the same for all the definitions, so it is read once before the loop.
    const QVariant od = Znajdz(*data);
    for (const int32_t id : ids) {
        if (id <= 0)
            continue;
        // DodajDefDok reads the definition from FID_DEFDOK, while UsunDefDok gets it as an
        // argument; that is why only this branch sets the field.
        if (ATryb == TTrybDefDok::Dodaj) {
            FID_DEFDOK = id;
            DodajDefDok(AID_PARAMNADATEWart, od.isNull() ? TDateTime() : TDateTime::FromQDateTime(od.toDateTime()));
        } else {
            UsunDefDok(AID_PARAMNADATEWart, id);
        }
    }
    // Only a transaction begun here is committed. The result is true once the loop has ended, even
    // if single definitions were refused or had been linked before.
    if (zakres)
        zakres->Commit();
    return true;
}
