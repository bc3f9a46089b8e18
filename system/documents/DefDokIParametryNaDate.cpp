/*
 * Keeps dated parameter values in three linked tables (parameter, value, document definition) and
 * mirrors them in memory. Loading builds the descriptions first and then the nested lists, which
 * answer date queries without touching the database. The add and delete operations work on the
 * tables inside one transaction scope, commit, and then reload the lists, so pointers into the
 * lists should not be kept across them. The scope acts only when the object created its own
 * transaction; otherwise beginning and committing are left to the caller. Windows are reached
 * through function objects that must be registered before use.
 */
#include "system/documents/DefDokIParametryNaDate.h"

#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/invoicing/biblOxu.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/circulation-crm-service-settings.h"
#include "tables/generated/shared.h"

#include <optional>

namespace ParamNaDateOkna {

// These three stay empty until the layer above assigns them; Okno turns a call made before that
// into an Exception.
std::function<bool(const QString& AWhereSql, int32_t& AIdWybrany, QList<int32_t>& AZaznaczone)> WybierzDefDok;
std::function<int32_t()> PokazParametry;
std::function<bool(const QString& AOpis, const QStringList& AWartosci, int32_t& AWartosc, TDateTime& AOd)> PodajWartosc;

} // namespace ParamNaDateOkna

namespace {

// Together with ARodzajPola 1 this number makes LoadOpisWart narrow the offered values by document
// definition.
constexpr int32_t ParamMiesVat = 60;
constexpr int32_t WartoscPozostawPusty = 1;
constexpr int32_t GrupaSprzedazy = 10;
// This number and the next are the ones SaWystawioneDokumenty checks against issued documents.
// UtworzOpisy writes both as plain literals, so a change here has to be made there too.
constexpr int32_t ParamKpir = 2269;
constexpr int32_t ParamRyczalt = 2281;
const QString WystawioneUsun = QStringLiteral("Nie można usunąć wartości ponieważ są już wystawione dokumenty.");
const QString WystawioneDodaj = QStringLiteral("Nie można dodać wartości ponieważ są już wystawione dokumenty.");

// The operations of the database layer report a handled failure as false when told not to abort.
void Wymagaj(bool AOk, const QString& AOperacja)
{
    if (!AOk)
        throw Exception(QStringLiteral("Parametry na datę: nie powiodło się %1.").arg(AOperacja));
}

// Tests the function object before it is called, so an unregistered window ends in a readable
// Exception instead of std::bad_function_call. Inside an operation that exception also leaves the
// scope uncommitted.
template <class T>
const T& Okno(const T& AOkno)
{
    if (!AOkno)
        throw Exception(QStringLiteral("Okna parametrów na datę nie są dostępne w tym programie."));
    return AOkno;
}

// A missing field and an SQL NULL both count as 0, so callers cannot tell them from a stored 0.
int32_t IntOrZero(const TField* AField) { return AField && !AField->IsNull() ? AField->AsInteger() : 0; }

} // namespace

// One operation in the own transaction: begun at the start, rolled back at any exit before its commit.
// With the caller's transaction it does nothing.
class TDefDokIParametryNaDate::TOperacja {
public:
    // When the begin fails, the exception leaves the constructor and the operation's body never
    // runs.
    explicit TOperacja(TDefDokIParametryNaDate& AOwner)
    {
        if (!AOwner.FWlasnaTrans)
            return;
        FZakres.emplace(*AOwner.FTransEdit);
        Wymagaj(FZakres->Rozpoczety(), QStringLiteral("rozpoczęcie transakcji"));
    }

    // Has to be called on each path whose writes should stay; leaving the scope without it
    // discards them when the transaction is the object's own.
    void Zatwierdz()
    {
        if (FZakres)
            Wymagaj(FZakres->Commit(), QStringLiteral("zatwierdzenie transakcji"));
    }

private:
    // Empty when the caller supplied the transaction, which is what makes both the constructor and
    // Zatwierdz do nothing.
    std::optional<TvhZakresTransakcji> FZakres;
};

// Ownership is settled once, by whether a transaction was passed, and every TOperacja later relies
// on that flag. All queries are bound to FTransEdit, so the transaction must exist before the
// first of them is created.
TDefDokIParametryNaDate::TDefDokIParametryNaDate(TvhTransaction* ATransEdit)
    : FTransEdit(ATransEdit), FWlasnaTrans(ATransEdit == nullptr)
{
    if (FWlasnaTrans) {
        FTransWlasna.reset(TvhTransaction::CreateTransaction(nullptr));
        FTransEdit = FTransWlasna.get();
    }
    // Each editable query selects by primary key, so it holds at most one row. The DajId methods
    // open it with key -1 to get an empty set to append to, and UsunWiersz opens it with a real
    // key to delete that row.
    FQParametrNaDate.reset(TvhQuery::NewEditable<TQPARAMETRNADATE>(nullptr, FTransEdit, true, false, false));
    FQParametrNaDate->SqlSet(QStringLiteral("*"), QStringLiteral("PARAMETRNADATE"),
                             QStringLiteral("ID_PARAMETRNADATE = :ID_PARAMETRNADATE"));
    FQParamNaDateWart.reset(TvhQuery::NewEditable<TQPARAMNADATEWART>(nullptr, FTransEdit, true, false, false));
    FQParamNaDateWart->SqlSet(QStringLiteral("*"), QStringLiteral("PARAMNADATEWART"),
                              QStringLiteral("ID_PARAMNADATEWART = :ID_PARAMNADATEWART"));
    FQParamNaDateDefDok.reset(TvhQuery::NewEditable<TQPARAMNADATEDEFDOK>(nullptr, FTransEdit, true, false, false));
    FQParamNaDateDefDok->SqlSet(QStringLiteral("*"), QStringLiteral("PARAMNADATEDEFDOK"),
                                QStringLiteral("ID_PARAMNADATEDEFDOK = :ID_PARAMNADATEDEFDOK"));

    // Builds the search queries on the same transaction as the editable ones, so a search sees
    // rows added earlier in the operation but not yet committed.
    const auto lookup = [this](const QString& ASelect, const QString& AFrom, const QString& AWhere) {
        auto query = std::make_unique<TvhQuery>();
        query->SetTransaction(FTransEdit);
        query->SetDatabase(FTransEdit->DefaultDatabase());
        query->SqlSet(ASelect, AFrom, AWhere);
        return query;
    };
    // The id is the only selected column because the DajId methods read it by position, as
    // Fields()[0]; the same holds for the next two queries.
    FQFindParam = lookup(QStringLiteral("ID_PARAMETRNADATE"), QStringLiteral("PARAMETRNADATE"),
                         QStringLiteral("(NRPARAM = :parNRPARAM) and (RODZAJPOLA = :parRODZAJPOLA)"));
    // Date and value both belong to the match, so another value from the same day counts as a
    // different row.
    FQFindWart = lookup(QStringLiteral("ID_PARAMNADATEWART"), QStringLiteral("PARAMNADATEWART"),
                        QStringLiteral("(ID_PARAMETRNADATE = :parID_PARAMETRNADATE) and "
                                       "(DATAOBOWIAZYWANIA = :parDATAOBOWIAZYWANIA) and (WARTOSC = :parWARTOSC)"));
    FQFindDefDok = lookup(QStringLiteral("ID_PARAMNADATEDEFDOK"), QStringLiteral("PARAMNADATEDEFDOK"),
                          QStringLiteral("(ID_PARAMNADATEWART = :parID_PARAMNADATEWART) and (ID_DEFDOK = :parID_DEFDOK)"));
}

// The queries go before the rollback because they still use the transaction. Member destruction
// alone would be too late, since it runs after this body. A caller's transaction is left as it is,
// because FTransWlasna is then empty.
TDefDokIParametryNaDate::~TDefDokIParametryNaDate()
{
    FQFindDefDok.reset();
    FQFindWart.reset();
    FQFindParam.reset();
    FQParamNaDateDefDok.reset();
    FQParamNaDateWart.reset();
    FQParametrNaDate.reset();
    if (FTransWlasna && FTransWlasna->Active())
        FTransWlasna->vhRollback(QStringLiteral("-a-e"));
}

// Defines the known parameters: the first argument is the kind (0 for global, 1 for per
// definition), the second the number. The list is emptied first, so a repeated call does not
// double the entries.
void TDefDokIParametryNaDate::UtworzOpisy()
{
    listaOpisParam.Clear();
    TOpisParam* opis = listaOpisParam.AddOpisParam(0, 1027, QStringLiteral("Korekty sprzedaży - data sprzedaży domyślnie"));
    opis->ListaWartParam.AddWartParam(0, QStringLiteral("Jako data wystawienia korekty"));
    opis->ListaWartParam.AddWartParam(1, QStringLiteral("Jako data sprzedaży dok. źródłowego (korygowanego)"));
    opis = listaOpisParam.AddOpisParam(
        0, 2178, QStringLiteral("Sposób ustawiania daty sprzedaży na dokumentach uzupełniających WZ"));
    opis->ListaWartParam.AddWartParam(0, QStringLiteral("Ustaw wg daty wystawienia"));
    opis->ListaWartParam.AddWartParam(1, QStringLiteral("Ustaw na datę najmłodszej WZ"));
    // This parameter gets no value texts, which makes AddWartParamWithWindow treat the window's
    // answer as the number itself.
    listaOpisParam.AddOpisParam(0, 664, QStringLiteral("Kontrola dla daty starszej niż (liczba dni)"));
    opis = listaOpisParam.AddOpisParam(1, ParamMiesVat, QStringLiteral("Miesiąc zapisania do VAT"));
    // The condition is handed to the definition picker as it stands, so it has to keep the alias
    // d.
    opis->SqlWhereForDefDok =
        QStringLiteral("(d.Id_GrupaDok in (10)) and (d.id_rodzajdok not in (17, 30, 40, 41, 117, 118, 130, 160))");
    opis->ListaWartParam.AddWartParam(0, QStringLiteral("Wpisuj zgodnie z datą dokumentu"));
    opis->ListaWartParam.AddWartParam(WartoscPozostawPusty, QStringLiteral("Pozostaw pusty"));
    opis->ListaWartParam.AddWartParam(2, QStringLiteral("Wpisuj zgodnie z terminem płatności"));
    // The values skip 3, so position and value part here: the fourth text has position 3 but
    // stores 4.
    opis->ListaWartParam.AddWartParam(4, QStringLiteral("Wpisuj zgodnie z datą sprzedaży"));
    opis = listaOpisParam.AddOpisParam(
        0, 2269,
        QStringLiteral("Generuj automatyczny wpis do Księgi podatkowej podczas wystawiania paragonów w module HM"));
    opis->ListaWartParam.AddWartParam(0, QStringLiteral("Nie"));
    opis->ListaWartParam.AddWartParam(1, QStringLiteral("Tak"));
    opis = listaOpisParam.AddOpisParam(0, 2281, QStringLiteral("Firma prowadzona jest na Ryczałcie"));
    opis->ListaWartParam.AddWartParam(0, QStringLiteral("Nie"));
    opis->ListaWartParam.AddWartParam(1, QStringLiteral("Tak"));
}

// The order matters: Wczytaj copies the description texts out of listaOpisParam, so that list must
// be filled first.
void TDefDokIParametryNaDate::CreateParameters()
{
    UtworzOpisy();
    Wczytaj();
}

// Reads three levels with nested loops: parameters, the values of each, and the definition links
// of each value. An object joins its parent only once its own children are loaded, so a failure
// midway leaves in the list just the parameters completed before it.
void TDefDokIParametryNaDate::Wczytaj()
{
    listaParamNaDate.Clear();
    TOperacja operacja(*this);
    // Puts each local query on the edit transaction, so the reload also sees uncommitted changes
    // made in a caller's transaction.
    const auto reader = [this]<class T>(T& AQuery) {
        AQuery.SetTransaction(FTransEdit);
        AQuery.SetDatabase(FTransEdit->DefaultDatabase());
    };
    TQPARAMETRNADATE params;
    reader(params);
    params.SqlSet(QStringLiteral("*"), QStringLiteral("PARAMETRNADATE"), QString(), QString(), QString(),
                  QStringLiteral("RODZAJPOLA, NRPARAM"));
    TQPARAMNADATEWART values;
    reader(values);
    // FindParamValue depends on this ascending date order; with another order its backward scan
    // would no longer meet the latest value first.
    values.SqlSet(QStringLiteral("*"), QStringLiteral("PARAMNADATEWART"),
                  QStringLiteral("ID_PARAMETRNADATE = :parID_PARAMETRNADATE"), QString(), QString(),
                  QStringLiteral("DATAOBOWIAZYWANIA"));
    TQPARAMNADATEDEFDOK links;
    reader(links);
    // The join supplies the sort by definition name and also leaves out links whose definition
    // does not exist.
    links.SqlSet(QStringLiteral("p.*"), QStringLiteral("PARAMNADATEDEFDOK p join defdok d on d.id_defdok = p.id_defdok"),
                 QStringLiteral("ID_PARAMNADATEWART = :parID_PARAMNADATEWART"), QString(), QString(),
                 QStringLiteral("d.SKROTDEFDOK, d.OPISDEFDOK"));

    Wymagaj(params.vhOpen(QString()), QStringLiteral("odczyt parametrów"));
    for (; !params.Eof(); params.Next()) {
        auto param = std::make_unique<TParamNaDate>();
        param->ID_PARAMETRNADATE = params.ID_PARAMETRNADATE->AsInteger();
        param->NRPARAM = params.NRPARAM->AsInteger();
        param->RODZAJPOLA = params.RODZAJPOLA->AsInteger();
        param->OpisParam = listaOpisParam.GetOpisParamOpis(param->NRPARAM, param->RODZAJPOLA);
        // The query is still open from the previous parameter, so it is closed before the new key
        // is set and opened again; links below follows the same pattern.
        values.vhClose(QString());
        values.ParamByName(QStringLiteral("parID_PARAMETRNADATE")).SetAsInteger(param->ID_PARAMETRNADATE);
        Wymagaj(values.vhOpen(QString()), QStringLiteral("odczyt wartości parametru"));
        for (; !values.Eof(); values.Next()) {
            auto value = std::make_unique<TParamNaDateWart>();
            value->ID_PARAMNADATEWART = values.ID_PARAMNADATEWART->AsInteger();
            value->ID_PARAMETRNADATE = values.ID_PARAMETRNADATE->AsInteger();
            value->WARTOSC = values.WARTOSC->AsInteger();
            value->DATAOBOWIAZYWANIA = values.DATAOBOWIAZYWANIA->AsDateTime();
            value->OpisWart = listaOpisParam.GetOpisWart(param->NRPARAM, param->RODZAJPOLA, value->WARTOSC);
            links.vhClose(QString());
            links.ParamByName(QStringLiteral("parID_PARAMNADATEWART")).SetAsInteger(value->ID_PARAMNADATEWART);
            Wymagaj(links.vhOpen(QString()), QStringLiteral("odczyt definicji dokumentów wartości"));
            for (; !links.Eof(); links.Next()) {
                auto link = std::make_unique<TParamNaDateDefDok>();
                link->ID_PARAMNADATEDEFDOK = links.ID_PARAMNADATEDEFDOK->AsInteger();
                link->ID_PARAMNADATEWART = links.ID_PARAMNADATEWART->AsInteger();
                link->ID_DEFDOK = links.ID_DEFDOK->AsInteger();
                // The names come from the shared definition dictionary, so the link query needs to
                // fetch only the ids.
                TQDEFDOK* defDok = GetQDEFDOK(link->ID_DEFDOK);
                link->OpisDefDok = defDok->vhLookup(link->ID_DEFDOK, defDok->SKROTDEFDOK)->AsString() + u' '
                                   + defDok->vhLookup(link->ID_DEFDOK, defDok->OPISDEFDOK)->AsString();
                value->listaParamNaDateDefDok.Add(std::move(link));
            }
            param->ListaParamNaDateWart.Add(std::move(value));
        }
        listaParamNaDate.Add(std::move(param));
    }
    links.vhClose(QString());
    values.vhClose(QString());
    params.vhClose(QString());
    operacja.Zatwierdz();
}

// Works only on the loaded lists, so CreateParameters must have run before. The result -1 covers
// an unknown parameter, a date before the first value and a definition that no value in force is
// linked to.
int32_t TDefDokIParametryNaDate::FindParamValue(int32_t ANrParam, int32_t ARodzajPola, TDateTime AData,
                                                int32_t AID_DefDok) const
{
    const TParamNaDate* param = listaParamNaDate.GetParamNaDateByNrIRodz(ANrParam, ARodzajPola);
    if (!param)
        return -1;
    const TListaParamNaDateWart& values = param->ListaParamNaDateWart;
    // Goes from the newest date back, so the first value that fits is the latest. With 0 from
    // 2000-01-01 and 1 from 2014-01-01, the date 2013-12-31 skips the second and returns 0.
    for (int32_t i = values.Count() - 1; i >= 0; --i) {
        const TParamNaDateWart* value = values.GetParamNaDateWart(i);
        // Only later dates are skipped, so a value already holds on its own first day.
        if (TDateTime::Compare(value->DATAOBOWIAZYWANIA, AData) > 0)
            continue;
        // For a per-definition parameter a newer value without a link to the definition is passed
        // over. If the 2020 value is linked to definition 5 and the 2010 value to 7, a query for 7
        // in 2021 returns the 2010 value.
        if (param->RODZAJPOLA == 0 || value->listaParamNaDateDefDok.ZawieraDefDok(AID_DefDok))
            return value->WARTOSC;
    }
    return -1;
}

// Takes part in an operation of its own, and a definition that is not found gives 0 for both
// results instead of an error.
void TDefDokIParametryNaDate::RodzajIGrupaDefDok(int32_t AID_DefDok, int32_t& ARodzaj, int32_t& AGrupa)
{
    TvhQuery query;
    query.SetTransaction(FTransEdit);
    query.SetDatabase(FTransEdit->DefaultDatabase());
    query.SqlSet(QStringLiteral("ID_RODZAJDOK, ID_GRUPADOK"), QStringLiteral("DEFDOK"),
                 QStringLiteral("ID_DEFDOK = :ID_DEFDOK"));
    query.ParamByName(QStringLiteral("ID_DEFDOK")).SetAsInteger(AID_DefDok);
    TOperacja operacja(*this);
    Wymagaj(query.vhOpen(QString()), QStringLiteral("odczyt definicji dokumentu"));
    ARodzaj = query.Eof() ? 0 : IntOrZero(query.Fields()[0]);
    AGrupa = query.Eof() ? 0 : IntOrZero(query.Fields()[1]);
    query.vhClose(QString());
    operacja.Zatwierdz();
}

// Returns copies, so narrowing them leaves listaOpisParam untouched. An unknown parameter gives an
// empty list, and the database is read only for parameter 60 of kind 1.
QList<TWartParam> TDefDokIParametryNaDate::LoadOpisWart(int32_t ANrParam, int32_t ARodzajPola, int32_t AID_DefDok)
{
    QList<TWartParam> values;
    const TOpisParam* opis = listaOpisParam.GetOpisParam(ANrParam, ARodzajPola);
    if (!opis)
        return values;
    for (const auto& value : opis->ListaWartParam)
        values << *value;
    if (ANrParam != ParamMiesVat || ARodzajPola != 1)
        return values;
    int32_t rodzaj = 0;
    int32_t grupa = 0;
    RodzajIGrupaDefDok(AID_DefDok, rodzaj, grupa);
    // The value 1 stays for group 10 and for kinds that JestKorektaGrupy10 accepts. A definition
    // of group 20 with another kind is offered 0, 2 and 4.
    if (!JestKorektaGrupy10(rodzaj) && grupa != GrupaSprzedazy)
        values.removeIf([](const TWartParam& AValue) { return AValue.WARTOSC == WartoscPozostawPusty; });
    return values;
}

// Searches by number and kind and appends a row only when none is found, so repeated calls return
// the same id. It opens no operation itself; the add methods here wrap it in theirs.
int32_t TDefDokIParametryNaDate::DajIdParametru(int32_t ANrParam, int32_t ARodzajPola)
{
    FQFindParam->vhClose(QString());
    FQFindParam->ParamByName(QStringLiteral("parNRPARAM")).SetAsInteger(ANrParam);
    FQFindParam->ParamByName(QStringLiteral("parRODZAJPOLA")).SetAsInteger(ARodzajPola);
    Wymagaj(FQFindParam->vhOpen(QString()), QStringLiteral("wyszukanie parametru"));
    const bool found = !FQFindParam->Eof();
    const int32_t id = found ? FQFindParam->Fields()[0]->AsInteger() : 0;
    FQFindParam->vhClose(QString());
    if (found)
        return id;
    TQPARAMETRNADATE& q = *FQParametrNaDate;
    q.vhClose(QString());
    // The key -1 is meant to match no row, so the query opens empty, ready for the append.
    q.ParamByName(QStringLiteral("ID_PARAMETRNADATE")).SetAsInteger(-1);
    // The append is tried only after a successful open, and either failure raises the same
    // exception.
    Wymagaj(q.vhOpen(QString()) && q.vhAppendNextRow(QString()), QStringLiteral("dodanie parametru"));
    q.NRPARAM->SetAsInteger(ANrParam);
    q.RODZAJPOLA->SetAsInteger(ARodzajPola);
    // The id is read before the post, so it has to be assigned by the append already; after
    // vhClose the field could no longer be read.
    const int32_t newId = q.ID_PARAMETRNADATE->AsInteger();
    Wymagaj(q.vhPost(QString()), QStringLiteral("zapis parametru"));
    q.vhClose(QString());
    return newId;
}

// Same find-or-create pattern as DajIdParametru, keyed by parameter, date and value. A different
// value for a date already used does not replace the old row but adds a second one.
int32_t TDefDokIParametryNaDate::DajIdWartosci(int32_t AID_PARAMETRNADATE, int32_t AWartosc, TDateTime AData)
{
    FQFindWart->vhClose(QString());
    FQFindWart->ParamByName(QStringLiteral("parID_PARAMETRNADATE")).SetAsInteger(AID_PARAMETRNADATE);
    FQFindWart->ParamByName(QStringLiteral("parDATAOBOWIAZYWANIA")).SetAsDateTime(AData);
    FQFindWart->ParamByName(QStringLiteral("parWARTOSC")).SetAsInteger(AWartosc);
    Wymagaj(FQFindWart->vhOpen(QString()), QStringLiteral("wyszukanie wartości parametru"));
    const bool found = !FQFindWart->Eof();
    const int32_t id = found ? FQFindWart->Fields()[0]->AsInteger() : 0;
    FQFindWart->vhClose(QString());
    if (found)
        return id;
    TQPARAMNADATEWART& q = *FQParamNaDateWart;
    q.vhClose(QString());
    q.ParamByName(QStringLiteral("ID_PARAMNADATEWART")).SetAsInteger(-1);
    Wymagaj(q.vhOpen(QString()) && q.vhAppendNextRow(QString()), QStringLiteral("dodanie wartości parametru"));
    q.ID_PARAMETRNADATE->SetAsInteger(AID_PARAMETRNADATE);
    q.WARTOSC->SetAsInteger(AWartosc);
    q.DATAOBOWIAZYWANIA->SetAsDateTime(AData);
    const int32_t newId = q.ID_PARAMNADATEWART->AsInteger();
    Wymagaj(q.vhPost(QString()), QStringLiteral("zapis wartości parametru"));
    q.vhClose(QString());
    return newId;
}

// Finding the link first keeps a definition from being linked twice to one value when the user
// picks it again.
int32_t TDefDokIParametryNaDate::DajIdDefDok(int32_t AID_PARAMNADATEWART, int32_t AID_DefDok)
{
    FQFindDefDok->vhClose(QString());
    FQFindDefDok->ParamByName(QStringLiteral("parID_PARAMNADATEWART")).SetAsInteger(AID_PARAMNADATEWART);
    FQFindDefDok->ParamByName(QStringLiteral("parID_DEFDOK")).SetAsInteger(AID_DefDok);
    Wymagaj(FQFindDefDok->vhOpen(QString()), QStringLiteral("wyszukanie definicji dokumentu wartości"));
    const bool found = !FQFindDefDok->Eof();
    const int32_t id = found ? FQFindDefDok->Fields()[0]->AsInteger() : 0;
    FQFindDefDok->vhClose(QString());
    if (found)
        return id;
    TQPARAMNADATEDEFDOK& q = *FQParamNaDateDefDok;
    q.vhClose(QString());
    q.ParamByName(QStringLiteral("ID_PARAMNADATEDEFDOK")).SetAsInteger(-1);
    Wymagaj(q.vhOpen(QString()) && q.vhAppendNextRow(QString()), QStringLiteral("dodanie definicji dokumentu wartości"));
    q.ID_PARAMNADATEWART->SetAsInteger(AID_PARAMNADATEWART);
    q.ID_DEFDOK->SetAsInteger(AID_DefDok);
    const int32_t newId = q.ID_PARAMNADATEDEFDOK->AsInteger();
    Wymagaj(q.vhPost(QString()), QStringLiteral("zapis definicji dokumentu wartości"));
    q.vhClose(QString());
    return newId;
}

// The scope opens before the window is shown, so cancelling, a refused date or an exception all
// leave without a commit. Only the full path writes, commits and reloads.
void TDefDokIParametryNaDate::AddWartParamWithWindow(int32_t ANRPARAM, int32_t ARODZAJPOLA)
{
    TOperacja operacja(*this);
    const TOpisParam* opis = listaOpisParam.GetOpisParam(ANRPARAM, ARODZAJPOLA);
    QStringList teksty;
    if (opis)
        for (const auto& value : opis->ListaWartParam)
            teksty << value->OPIS;
    const QString opisParam = listaOpisParam.GetOpisParamOpis(ANRPARAM, ARODZAJPOLA);
    int32_t wartosc = 0;
    TDateTime od = TDateTime::Today();
    if (!Okno(ParamNaDateOkna::PodajWartosc)(opisParam, teksty, wartosc, od))
        return;
    // The window gives the position of the chosen text; the value stored is that text's own value, which
    // differs from the position where the values have gaps.
    if (!teksty.isEmpty()) {
        // Turns the position into the stored value: for parameter 60, position 3 becomes 4. opis
        // cannot be null here, because teksty is filled only from an existing description.
        const TWartParam* named = opis->ListaWartParam.GetWartParam(wartosc);
        if (!named)
            throw Exception(QStringLiteral("Parametry na datę: nie wybrano wartości parametru %1.").arg(opisParam));
        wartosc = named->WARTOSC;
    }
    // A value from a day on which documents are already issued would change what they were issued under.
    if (SaWystawioneDokumenty(ANRPARAM, od)) {
        Inf(WystawioneDodaj, 100);
        return;
    }
    const TParamNaDate* param = listaParamNaDate.GetParamNaDateByNrIRodz(ANRPARAM, ARODZAJPOLA);
    // The loaded id is used when there is one; otherwise the parameter row is created with its
    // first value, in the same operation.
    const int32_t idParam = param ? param->ID_PARAMETRNADATE : DajIdParametru(ANRPARAM, ARODZAJPOLA);
    DajIdWartosci(idParam, wartosc, od);
    // The commit comes before the reload because Wczytaj starts an operation of its own.
    operacja.Zatwierdz();
    Wczytaj();
}

// Finds the parameter through the loaded lists, so a value that has not been loaded is silently
// ignored. Global parameters are ignored as well, since FindParamValue does not consult links for
// them.
void TDefDokIParametryNaDate::AddDefDokWithWindow(int32_t AID_PARAMNADATEWART)
{
    const TParamNaDate* param = listaParamNaDate.GetParamNaDateByIdWart(AID_PARAMNADATEWART);
    if (AID_PARAMNADATEWART <= 0 || !param || param->RODZAJPOLA != 1)
        return;
    const TOpisParam* opis = listaOpisParam.GetOpisParam(param->NRPARAM, param->RODZAJPOLA);
    TOperacja operacja(*this);
    int32_t wybrany = 0;
    QList<int32_t> zaznaczone;
    if (!Okno(ParamNaDateOkna::WybierzDefDok)(opis ? opis->SqlWhereForDefDok : QString(), wybrany, zaznaczone))
        return;
    QList<int32_t> ids{wybrany};
    // The question appears only when something is marked. Answering No, or marking nothing, leaves
    // the single chosen definition.
    if (!zaznaczone.isEmpty() && Pytanie(QStringLiteral("Czy pobrać zaznaczonych (Tak), czy jeden wybrany (Nie)?")))
        ids = zaznaczone;
    for (const int32_t id : ids)
        if (id > 0)
            DajIdDefDok(AID_PARAMNADATEWART, id);
    operacja.Zatwierdz();
    Wczytaj();
}

// Deletes by key in its own operation and reloads the lists afterwards. AKolumna must be the key
// parameter of the query passed in. It does not check for issued documents, so that decision has
// to be made before the call.
template <class T>
void TDefDokIParametryNaDate::UsunWiersz(T& ATabela, const QString& AKolumna, int32_t AId)
{
    TOperacja operacja(*this);
    ATabela.vhClose(QString());
    ATabela.ParamByName(AKolumna).SetAsInteger(AId);
    Wymagaj(ATabela.vhOpen(QString()), QStringLiteral("odczyt usuwanego wiersza"));
    // A row that is already gone is not an error; the reload then simply drops it from the lists.
    if (!ATabela.Eof())
        Wymagaj(ATabela.vhDelete(QString()), QStringLiteral("usunięcie wiersza"));
    ATabela.vhClose(QString());
    operacja.Zatwierdz();
    Wczytaj();
}

// Picks a document condition by parameter number and asks whether at least one match exists. The
// comparison includes the start day, so for a value from 2014-01-01 a document dated that same day
// is enough.
bool TDefDokIParametryNaDate::SaWystawioneDokumenty(int32_t ANrParam, TDateTime AOd)
{
    QString warunek;
    if (ANrParam == ParamKpir)
        warunek = QStringLiteral("D.ID_RODZAJDOK IN (50, 52, 74) AND N.DATADOK >= :DATAPARAM");
    else if (ANrParam == ParamRyczalt)
        warunek = QStringLiteral("D.ID_GRUPADOK IN (10,20) AND N.DATADOK >= :DATAPARAM");
    else
        return false;
    // No operation is opened here, so callers must already be inside one for the query to have a
    // running transaction.
    TvhQuery query;
    query.SetTransaction(FTransEdit);
    query.SetDatabase(FTransEdit->DefaultDatabase());
    // One row is enough for a yes or no, so FIRST 1 spares reading all matching documents.
    query.SqlSet(QStringLiteral("FIRST 1 N.ID_NAGL"), QStringLiteral("NAGL N JOIN DEFDOK D ON N.ID_DEFDOK = D.ID_DEFDOK "),
                 warunek);
    query.ParamByName(QStringLiteral("DATAPARAM")).SetAsDateTime(AOd);
    Wymagaj(query.vhOpen(QString()), QStringLiteral("odczyt wystawionych dokumentów"));
    const bool sa = !query.Eof();
    query.vhClose(QString());
    return sa;
}

// Reads the value's parameter number and start date, then leaves the decision to
// SaWystawioneDokumenty. It needs a running operation for the same reason.
bool TDefDokIParametryNaDate::WartoscZablokowana(int32_t AID_PARAMNADATEWART)
{
    // Read in the operation, not from the lists: another workstation may have changed the value since.
    TvhQuery query;
    query.SetTransaction(FTransEdit);
    query.SetDatabase(FTransEdit->DefaultDatabase());
    query.SqlSet(QStringLiteral("P.NRPARAM, W.DATAOBOWIAZYWANIA"),
                 QStringLiteral("PARAMNADATEWART W JOIN PARAMETRNADATE P ON P.ID_PARAMETRNADATE = W.ID_PARAMETRNADATE"),
                 QStringLiteral("W.ID_PARAMNADATEWART = :ID_PARAMNADATEWART"));
    query.ParamByName(QStringLiteral("ID_PARAMNADATEWART")).SetAsInteger(AID_PARAMNADATEWART);
    Wymagaj(query.vhOpen(QString()), QStringLiteral("odczyt usuwanej wartości"));
    // A value that no longer exists counts as not blocked; the empty date is then never used,
    // because the return stops at jest.
    const bool jest = !query.Eof();
    const int32_t nr = jest ? IntOrZero(query.Fields()[0]) : 0;
    const TDateTime od = jest ? query.Fields()[1]->AsDateTime() : TDateTime();
    query.vhClose(QString());
    return jest && SaWystawioneDokumenty(nr, od);
}

// Only answers the question and deletes nothing; DeleteWartParamWithWindow repeats the check
// itself.
bool TDefDokIParametryNaDate::MoznaUsunacWartosc(int32_t AID_PARAMNADATEWART)
{
    TOperacja operacja(*this);
    const bool zablokowana = WartoscZablokowana(AID_PARAMNADATEWART);
    // Committed before the message, so the object's own transaction does not stay open while the
    // user reads it.
    operacja.Zatwierdz();
    if (zablokowana)
        Inf(WystawioneUsun, 100);
    return !zablokowana;
}

// The check and the deletion are two separate operations. The inner block ends the first one
// before UsunWiersz begins its own; when the value is not blocked the first ends uncommitted,
// which loses nothing because it only read.
void TDefDokIParametryNaDate::DeleteWartParamWithWindow(int32_t AID_PARAMNADATEWART)
{
    {
        TOperacja operacja(*this);
        if (WartoscZablokowana(AID_PARAMNADATEWART)) {
            operacja.Zatwierdz();
            Inf(WystawioneUsun, 100);
            return;
        }
    }
    UsunWiersz(*FQParamNaDateWart, QStringLiteral("ID_PARAMNADATEWART"), AID_PARAMNADATEWART);
}

// Links are removed without the issued-document check that applies to values.
void TDefDokIParametryNaDate::DeleteDefDokWithWindow(int32_t AID_PARAMNADATEDEFDOK)
{
    UsunWiersz(*FQParamNaDateDefDok, QStringLiteral("ID_PARAMNADATEDEFDOK"), AID_PARAMNADATEDEFDOK);
}

// Gives parameter 1027 a value from 2000-01-01 and the value 1 from 2014-01-01. The first is the
// value in force today or, when there is none, the one from the configuration. If that is 0,
// FindParamValue answers 0 up to 2013-12-31 and 1 afterwards, once the lists are loaded again.
void TDefDokIParametryNaDate::AddParamsToBD()
{
    TOperacja operacja(*this);
    const int32_t idParam = DajIdParametru(1027, 0);
    // FindParamValue below reads the lists, so they have to be loaded before it is asked.
    CreateParameters();
    int32_t dzis = FindParamValue(1027, 0, TDateTime::Today(), 0);
    // -1 means that no dated value applies today; without a configuration object the fallback is
    // 0.
    if (dzis == -1)
        dzis = KonfOxu ? KonfOxu->GetParam1027() : 0;
    // Both rows go through the find-or-create step, so one that already exists with the same date
    // and value is not added again.
    DajIdWartosci(idParam, dzis, TDateTime::EncodeDate(2000, 1, 1));
    DajIdWartosci(idParam, 1, TDateTime::EncodeDate(2014, 1, 1));
    operacja.Zatwierdz();
}

// Hands back the window's result unchanged and starts no operation of its own.
int32_t TDefDokIParametryNaDate::Run() { return Okno(ParamNaDateOkna::PokazParametry)(); }
