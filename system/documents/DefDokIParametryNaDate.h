#pragma once

#include "system/documents/ParamNaDate.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class TQPARAMETRNADATE;
class TQPARAMNADATEDEFDOK;
class TQPARAMNADATEWART;
class TvhQuery;
class TvhTransaction;

// The windows of the dated parameters live in a layer above this one; it registers them here.
namespace ParamNaDateOkna {

// The definition picker with marking, limited by a condition on the definitions (alias d): true when it
// ended with OK, with the chosen id and the marked ids.
extern std::function<bool(const QString& AWhereSql, int32_t& AIdWybrany, QList<int32_t>& AZaznaczone)> WybierzDefDok;
// The browse window of all dated parameters; its dictionary result.
extern std::function<int32_t()> PokazParametry;
// The window of a new value of the parameter described by AOpis: a choice among AWartosci, or a number
// when that is empty, and the date it holds from (today at first). True when it ended with OK, with the
// position of the chosen text (or the number) in AWartosc.
extern std::function<bool(const QString& AOpis, const QStringList& AWartosci, int32_t& AWartosc, TDateTime& AOd)>
    PodajWartosc;

} // namespace ParamNaDateOkna

// Company settings valid from a date, global or per document definition: loads them with their values
// and definition links, answers the value in force on a date and carries the add and delete operations
// of the parameter windows.
class TDefDokIParametryNaDate {
public:
    // With a transaction: uses it and never begins, commits or rolls it back. Without: an own
    // read-write transaction on the company database.
    explicit TDefDokIParametryNaDate(TvhTransaction* ATransEdit = nullptr);
    ~TDefDokIParametryNaDate();
    TDefDokIParametryNaDate(const TDefDokIParametryNaDate&) = delete;
    TDefDokIParametryNaDate& operator=(const TDefDokIParametryNaDate&) = delete;

    // Rebuilds the descriptions and reloads every parameter from the database.
    void CreateParameters();
    // The value in force on the date (for the definition, for a per-definition parameter), or -1.
    int32_t FindParamValue(int32_t ANrParam, int32_t ARodzajPola, TDateTime AData, int32_t AID_DefDok) const;
    // The parameter's value texts with their values, as offered for the definition.
    QList<TWartParam> LoadOpisWart(int32_t ANrParam, int32_t ARodzajPola, int32_t AID_DefDok);

    void AddWartParamWithWindow(int32_t ANRPARAM, int32_t ARODZAJPOLA);
    void AddDefDokWithWindow(int32_t AID_PARAMNADATEWART);
    // Refused, with the reason shown, where the value is one that issued documents depend on.
    void DeleteWartParamWithWindow(int32_t AID_PARAMNADATEWART);
    // Whether the value may go: false, with the reason shown, for a value of parameter 2269 or 2281 from whose
    // date on documents have been issued.
    bool MoznaUsunacWartosc(int32_t AID_PARAMNADATEWART);
    void DeleteDefDokWithWindow(int32_t AID_PARAMNADATEDEFDOK);
    // Fills parameter 1027 for a database without dated values.
    void AddParamsToBD();
    // The browse window of all dated parameters as a dictionary.
    int32_t Run();

    // The find-or-create steps, in the caller's transaction; each returns the row's id.
    int32_t DajIdParametru(int32_t ANrParam, int32_t ARodzajPola);
    int32_t DajIdWartosci(int32_t AID_PARAMETRNADATE, int32_t AWartosc, TDateTime AData);
    int32_t DajIdDefDok(int32_t AID_PARAMNADATEWART, int32_t AID_DefDok);

    TvhTransaction* TransEdit() const { return FTransEdit; }
    bool WlasnaTrans() const { return FWlasnaTrans; }

    TListaParamNaDate listaParamNaDate;
    TListaOpisParam listaOpisParam;

private:
    class TOperacja;

    void UtworzOpisy();
    void Wczytaj();
    // Kind and group of a definition, read in the edit transaction.
    void RodzajIGrupaDefDok(int32_t AID_DefDok, int32_t& ARodzaj, int32_t& AGrupa);
    template <class T>
    void UsunWiersz(T& ATabela, const QString& AKolumna, int32_t AId);
    // Parameters 2269 and 2281: a document they decide (a receipt of the tax book, a sale or purchase of the
    // lump sum) is issued on or after the date; read in the running operation. False for any other parameter.
    bool SaWystawioneDokumenty(int32_t ANrParam, TDateTime AOd);
    bool WartoscZablokowana(int32_t AID_PARAMNADATEWART);

    TvhTransaction* FTransEdit = nullptr;
    bool FWlasnaTrans = false;
    std::unique_ptr<TvhTransaction> FTransWlasna;
    std::unique_ptr<TQPARAMETRNADATE> FQParametrNaDate;
    std::unique_ptr<TQPARAMNADATEWART> FQParamNaDateWart;
    std::unique_ptr<TQPARAMNADATEDEFDOK> FQParamNaDateDefDok;
    std::unique_ptr<TvhQuery> FQFindParam;
    std::unique_ptr<TvhQuery> FQFindWart;
    std::unique_ptr<TvhQuery> FQFindDefDok;
};
