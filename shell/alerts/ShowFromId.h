/*
 * Declares the interface through which a record is shown by its id, with one virtual method per
 * entry of a single macro list. A caller reads the global service pointer, which can be null, and
 * calls either the method of a known kind or the general one with an id-field name. The general
 * method returns nothing and is empty by default, so ShowFromIdF2Exists has to be asked first if
 * the caller must know whether a name is supported. Each call then goes by virtual dispatch to the
 * installed object.
 */
#pragma once

#include <QString>
#include <cstdint>

// Every entry of TvhShowFromId after the two general ones, in slot order: X(name, (parameters), (arguments)).
// Each shows one record kind, named by the part after "ShowFromIdF2"; a second id selects the position or the
// warehouse shown with it.
#define VH_SHOW_FROM_ID_ENTRIES(X) \
    X(ShowFromIdF2DokKsiegowy, (const QString& IdName, int64_t IdValue), (IdName, IdValue)) \
    X(ShowFromIdF2_DokumentST, (int64_t AId_DokumentST), (AId_DokumentST)) \
    X(ShowFromIdF2_DokumentWP, (int64_t AId_Dokument), (AId_Dokument)) \
    X(ShowFromIdF2_ZrodloRozliczenie, (int32_t Id_Rozliczenie), (Id_Rozliczenie)) \
    X(ShowFromIdF2_RozliczenieSplaty, (int32_t AID_Rozliczenie), (AID_Rozliczenie)) \
    X(ShowFromIdF2RozliczenieBO, (int64_t AId_Dokument), (AId_Dokument)) \
    X(ShowFromIdF2_KbiDok, (int32_t Id_kbiDok), (Id_kbiDok)) \
    X(ShowFromIdF2_Nagl, (int32_t Id_Nagl, int32_t AId_Poz), (Id_Nagl, AId_Poz)) \
    X(ShowFromIdF2_Poz, (int32_t AId_Poz), (AId_Poz)) \
    X(ShowFromIdF2_Przenrozrach, (int32_t Id_PrzenRozrach), (Id_PrzenRozrach)) \
    X(ShowFromIdF2_PrzenrozrachIdDokument, (int64_t Id_Dokument), (Id_Dokument)) \
    X(ShowFromIdF2_Roznkursowa, (int32_t Id_RoznKursowa), (Id_RoznKursowa)) \
    X(ShowFromIdF2_NotyodsetNagl, (int32_t Id_NotyodsetNagl), (Id_NotyodsetNagl)) \
    X(ShowFromIdF2_PozPk, (int32_t Id_PozPk), (Id_PozPk)) \
    X(ShowFromIdF2_NaglPk, (int32_t Id_NaglPk, int32_t Id_PozPk), (Id_NaglPk, Id_PozPk)) \
    X(ShowFromIdF2_dokumentkkh, (int32_t Id_DokumentKkh, int32_t Id_PozycjaKkh), (Id_DokumentKkh, Id_PozycjaKkh)) \
    X(ShowFromIdF2_dokumentPlacowy, (int32_t AId_DokPlacowy), (AId_DokPlacowy)) \
    X(ShowFromIdF2ZlecenieSerwisowe, (int32_t AId_Nagl), (AId_Nagl)) \
    X(ShowFromIdF2_ZlecenieSerwisowe, (int32_t AId_ZLSER_ZLECENIE), (AId_ZLSER_ZLECENIE)) \
    X(ShowFromIdF2_PrzedmiotSerwisowy, (int32_t AId_ZLSER_PRZEDMIOT), (AId_ZLSER_PRZEDMIOT)) \
    X(ShowFromIdF2_Kartoteka, (int32_t AID_Kartoteka, int32_t AID_Magazyn), (AID_Kartoteka, AID_Magazyn)) \
    X(ShowFromIdF2_PromTow, (int32_t AId_PromTow), (AId_PromTow)) \
    X(ShowFromIdF2_UmowSerwis, (int32_t AID_ZLSER_UMOWYSERWIS), (AID_ZLSER_UMOWYSERWIS)) \
    X(ShowFromIdF2_uzytkownik, (int32_t AId_uzytkownik), (AId_uzytkownik)) \
    X(ShowFromIdF2_Kontrah, (int32_t AId_Kontrah), (AId_Kontrah)) \
    X(ShowFromIdF2_OsobaKontrah, (int32_t AId_OsobaKontrah), (AId_OsobaKontrah)) \
    X(ShowFromIdF2_Technologia, (int32_t AId_Technol), (AId_Technol)) \
    X(ShowFromIdF2_GrupaKart, (int32_t AId_GrupaKart), (AId_GrupaKart)) \
    X(ShowFromIdF2_PlanPracyPr, (int32_t APlanPracyPr), (APlanPracyPr)) \
    X(ShowFromIdF2_PrzewPoz, (int32_t AId_PrzewPoz), (AId_PrzewPoz)) \
    X(ShowFromIdF2_JedRob, (int32_t AID_JedRob), (AID_JedRob)) \
    X(ShowFromIdF2_PrzyczynaPrzestoju, (int32_t AID_PrzyczynaPrzestoju), (AID_PrzyczynaPrzestoju)) \
    X(ShowFromIdF2_SpisKprTech, (int32_t AID_SpisKprTech), (AID_SpisKprTech)) \
    X(ShowFromIdF2_CzynKprTech, (int32_t AID_CzynKprTech), (AID_CzynKprTech)) \
    X(ShowFromIdF2_SpisKprZp, (int32_t AID_SpisKprZp), (AID_SpisKprZp)) \
    X(ShowFromIdF2_CzynKprZp, (int32_t AID_CzynKprZp), (AID_CzynKprZp)) \
    X(ShowFromIdF2_PlanSurPr, (int32_t AId_IndZpWsp), (AId_IndZpWsp)) \
    X(ShowFromIdF2_PartiaZp, (int32_t AId_PartiaZp), (AId_PartiaZp)) \
    X(ShowFromIdF2_ZlecPr, (int32_t AId_ZlecPr), (AId_ZlecPr)) \
    X(ShowFromIdF2_ZlecPrPlanPracy, (int32_t AId_ZlecPr), (AId_ZlecPr)) \
    X(ShowFromIdF2_OperTech, (int32_t AId_OperTech), (AId_OperTech)) \
    X(ShowFromIdF2_IndTechWe, (int32_t AId_IndTechWe), (AId_IndTechWe)) \
    X(ShowFromIdF2_IndTechWeDod, (int32_t AId_IndTechWeDod), (AId_IndTechWeDod)) \
    X(ShowFromIdF2_IndTechOdp, (int32_t AId_IndTechOdp), (AId_IndTechOdp)) \
    X(ShowFromIdF2_IndTechWy, (int32_t AId_IndTechWy), (AId_IndTechWy)) \
    X(ShowFromIdF2_RapZmPodCenPoz, (int32_t Id_RapZmPodCenPoz), (Id_RapZmPodCenPoz)) \
    X(ShowFromIdF2_RapZmPodCen, (int32_t Id_RapZmPodCen), (Id_RapZmPodCen)) \
    X(ShowFromIdF2_Zlecenie, (int32_t AId_Zlecenie), (AId_Zlecenie)) \
    X(ShowFromIdF2_PozycjeLicencji, (int32_t AID_LIC_POZYCJE), (AID_LIC_POZYCJE)) \
    X(ShowFromIdF2_Dekret, (int32_t AID_ROZLICZENIE), (AID_ROZLICZENIE)) \
    X(ShowFromIdF2_Dekret, (const QString& AColumn, int64_t AId), (AColumn, AId)) \
    X(ShowFromIfF2_PrzyczynyBrakow, (int32_t aID_PRZYCZYNYBRAKOW), (aID_PRZYCZYNYBRAKOW)) \
    X(ShowFromIdF2_ListPrzewoz, (int32_t aID_ListPrzewoz), (aID_ListPrzewoz)) \
    X(ShowFromIdF2_Magazyn, (int32_t AID_Magazyn), (AID_Magazyn)) \
    X(ShowFromIdF2_ZdarzenieCrm, (int32_t AId_ZdarzenieCrm), (AId_ZdarzenieCrm)) \
    X(ShowFromIdF2_DzienUzyt, (int32_t AId_DzienUzyt), (AId_DzienUzyt)) \
    X(ShowFromIdF2_ZwolnienieUzyt, (int32_t AId_ZwolnienieUzyt), (AId_ZwolnienieUzyt)) \
    X(ShowFromIdF2_ZasobCrm, (int32_t Id_ZasobCrm), (Id_ZasobCrm)) \
    X(ShowFromIdF2_KorSeryjna, (int32_t AId_KorSeryjna), (AId_KorSeryjna)) \
    X(ShowFromIdF2_MiejsceSprzedazy, (int32_t AId_MiejsceSprzedazy), (AId_MiejsceSprzedazy)) \
    X(ShowFromIdF2_MiejsceZakupu, (int32_t AId_MiejsceZakupu), (AId_MiejsceZakupu)) \
    X(ShowFromIdF2_MiejsceReklamacji, (int32_t AId_MiejsceReklamacji), (AId_MiejsceReklamacji)) \
    X(ShowFromIdF2_ZlecRekl_Status, (int32_t AId_ZlecRekl_Status), (AId_ZlecRekl_Status)) \
    X(ShowFromIdF2_ObszarHandlowy, (int32_t AID_ObszarHandlowy), (AID_ObszarHandlowy)) \
    X(ShowFromIdF2_ObszarLogistyczny, (int32_t AID_ObszarLogistyczny), (AID_ObszarLogistyczny)) \
    X(ShowFromIdF2_TypParamAnkiety, (int32_t AID_ParAnTyp), (AID_ParAnTyp)) \
    X(ShowFromIdF2_Ankiety, (int32_t AID_ANKIETAKONTRAH), (AID_ANKIETAKONTRAH)) \
    X(ShowFromIdF2_Kooperant, (int32_t AID_Kooperant), (AID_Kooperant)) \
    X(ShowFromIdF2_Rekompensata, (int32_t aId_rekompensata), (aId_rekompensata)) \
    X(ShowFromIdF2_Paleta, (int32_t aId_Paletowanie), (aId_Paletowanie)) \
    X(ShowFromIdF2_WstRejDok, (int32_t AId_WstRejDok), (AId_WstRejDok)) \
    X(ShowFromIdF2_ZlecRekl, (int32_t AID_ZlecRekl), (AID_ZlecRekl)) \
    X(ShowFromIdF2_UmowZKontrahInne, (int32_t AID_PromTow), (AID_PromTow)) \
    X(ShowFromIdF2_Email, (int32_t aID_Emlkl_Email), (aID_Emlkl_Email)) \
    X(ShowFromIdF2_Wydzial, (int32_t AID_Wydzial), (AID_Wydzial)) \
    X(ShowFromIdF2_Operacja, (int32_t AID_Operacja), (AID_Operacja)) \
    X(ShowFromIdF2_OperacjaSl, (int32_t AID_OperacjaSl), (AID_OperacjaSl)) \
    X(ShowFromIdF2_ZlecenieZP, (int32_t AID_Zlecenie), (AID_Zlecenie)) \
    X(ShowFromIdF2_Stawka, (int32_t AID_Stawka), (AID_Stawka)) \
    X(ShowFromIdF2_MeldunekSl, (int32_t AID_MeldunekSl), (AID_MeldunekSl)) \
    X(ShowFromIdF2_Meldunek, (int32_t AID_Meldunek), (AID_Meldunek)) \
    X(ShowFromIdF2_TechnologiaZP, (int32_t AID_Technologia), (AID_Technologia)) \
    X(ShowFromIdF2_ZasobZP, (int32_t AID_ZasobZP), (AID_ZasobZP)) \
    X(ShowFromIdF2_Bom, (int32_t AId_Bom), (AId_Bom)) \
    X(ShowFromIdF2_Fantom, (int32_t AId_Fantom), (AId_Fantom)) \
    X(ShowFromIdF2_StartStop, (int32_t AId_RejestrOperacji), (AId_RejestrOperacji)) \
    X(ShowFromIdF2_MpsPlan, (int32_t AId_MpsPlan), (AId_MpsPlan)) \
    X(ShowFromIdF2_KJ_Def, (int32_t AId_Kj_Def), (AId_Kj_Def)) \
    X(ShowFromIdF2_KorektaKosztow, (int32_t AId_KorektaKosztow), (AId_KorektaKosztow)) \
    X(ShowFromIdF2_SAD, (int32_t AID_SADNAGL), (AID_SADNAGL)) \
    X(ShowFromIdF2_KpirDok, (int32_t AID_KpirDok), (AID_KpirDok)) \
    X(ShowFromIdF2_RyczaltDok, (int32_t AID_RyczaltDok), (AID_RyczaltDok)) \
    X(ShowFromIdF2_DyspozycjaMag, (int32_t AID_Dysp), (AID_Dysp)) \
    X(ShowFromIdF2_SekDok, (int32_t AID_SekDok), (AID_SekDok))

// Shows a record named by the name of its id field and its id (the F2 view of the list windows). Abstract:
// the client program installs its concrete object as ShowFromIdService.
class TvhShowFromId {
public:
    // Has to be written out: declaring the deleted copy constructor below suppresses the implicit
    // default constructor, and without one a derived class could not construct its base part in
    // the usual way.
    TvhShowFromId() = default;
    // Virtual so that deleting a concrete service through a TvhShowFromId pointer runs the derived
    // destructor too. Whoever installed the object also ends its life, and should reset the global
    // pointer then, because nothing here clears it.
    virtual ~TvhShowFromId() = default;
    // Deleting the copy also makes the implicit copy constructor of a derived service deleted, so
    // the installed object is reached by pointer and not duplicated. No move constructor is
    // declared either, so an attempt to move picks this deleted one and does not compile.
    TvhShowFromId(const TvhShowFromId&) = delete;
    // Assignment through two base references would leave the derived parts untouched, so it is
    // ruled out at compile time as well.
    TvhShowFromId& operator=(const TvhShowFromId&) = delete;

    // Whether ShowFromIdF2 can show a record for this id-field name.
    virtual bool ShowFromIdF2Exists(const QString& aIdName) = 0;
    // AddIdValue carries a second id and Id_RodzajDok a document kind where needed, else 0; does nothing here.
    virtual void ShowFromIdF2(const QString& IdName, int64_t IdValue, int32_t AddIdValue, int32_t Id_RodzajDok);
// Turns one list entry into a pure virtual method. The parameter list comes with its own
// parentheses, which keep its commas inside one macro argument and serve as the parentheses of the
// declaration: the ShowFromIdF2_Nagl entry becomes "virtual void ShowFromIdF2_Nagl (int32_t
// Id_Nagl, int32_t AId_Poz) = 0;". The third argument is not needed for a declaration; it repeats
// the bare parameter names, in the form that a forwarding call takes.
#define VH_SHOW_FROM_ID_DECLARE(name, parameters, arguments) virtual void name parameters = 0;
    // The list is the one place to add a kind, and a new entry makes every concrete service
    // abstract until it overrides the method. Names may repeat only with different parameters, as
    // with the two ShowFromIdF2_Dekret overloads. Names that differ by an underscore are separate
    // methods: ShowFromIdF2ZlecenieSerwisowe takes AId_Nagl, ShowFromIdF2_ZlecenieSerwisowe takes
    // AId_ZLSER_ZLECENIE. Keep the id width of each entry in overrides and calls, since a 64-bit
    // id given to an int32_t parameter loses its upper half: 4294967301 would arrive as 5.
    // Reordering entries moves virtual slots, so all users must be rebuilt together.
    VH_SHOW_FROM_ID_ENTRIES(VH_SHOW_FROM_ID_DECLARE)
#undef VH_SHOW_FROM_ID_DECLARE
};

// The program's show service; null until the client program installs one. Not owned here.
extern TvhShowFromId* ShowFromIdService;
