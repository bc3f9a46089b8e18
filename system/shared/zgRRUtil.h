/*
 * Lets the rest of the program create, fill and run settlement handlers through one global
 * pointer, without seeing their classes. A caller gets a handler as a plain QObject, passes it
 * values one at a time, then calls an operation such as ObrDokKBI_ObsKl, which returns a bool and
 * hands an id back by reference. What is set between those calls travels only with the handler
 * pointer, so the same pointer has to be used throughout. Since an operation may have no override,
 * callers must be ready for a null handler and for false.
 */
#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "system/invoicing/biblOxuTypy.h"

#include <QString>
#include <cstdint>

// Only pointers to these classes appear below, so their full definitions are not needed here.
class QObject;
class TvhComboBox;
class TvhQuery;
class TvhTransaction;

// The settlement module's facade for code not linked with it. The module derives from it and installs its
// instance in GlobalRRUtil; every operation it does not override answers neutrally (no object, false, 0, an
// empty text) and leaves its out arguments alone. The objects are the module's own handlers, made by the
// operations ending in Create and handed back to the others.
class TRRUtil {
public:
    TRRUtil() = default;
    // The installed object is held as a TRRUtil pointer, so deleting it there reaches the module's
    // own destructor only because this one is virtual.
    virtual ~TRRUtil() = default;
    // A copy made through the base type would lose the module's overrides and fall back to the
    // neutral answers, so copying is ruled out.
    TRRUtil(const TRRUtil&) = delete;
    TRRUtil& operator=(const TRRUtil&) = delete;

    // The operations are virtual but not pure, so a new one needs a neutral body as well. An
    // override must repeat the parameters exactly: one that differs is a separate function, and
    // calls through the global pointer would still get the neutral answer.
    virtual QObject* ObrDokKBI_AutoUtargCreate(TRodzajKBI ARodzajKBI);
    virtual QObject* ObrDokKBI_AutoZPotwGmCreate(TRodzajKBI ARodzajKBI);
    // This and the similar operations below each hand one value to the handler. ObrDokKBI_ObsKl
    // has no parameters for amounts, dates or descriptions, so they have to be set before it is
    // called.
    virtual void ObrDokKBI_AutoID_Splata(QObject* AObr, int32_t AValue);
    virtual void ObrDokKBI_AutoID_DefDok(QObject* AObr, int32_t AValue);
    virtual void ObrDokKBI_AutoKwota(QObject* AObr, Currency AValue);
    virtual void ObrDokKBI_AutoKwotaPrzed(QObject* AObr, Currency AValue);
    virtual void ObrDokKBI_AutoKwotaPLN_DlaRozliczWPLN(QObject* AObr, Currency AValue);
    virtual void ObrDokKBI_Id_Nagl(QObject* AObr, int32_t AValue);
    virtual void ObrDokKBI_AutoOpis(QObject* AObr, const QString& AValue);
    virtual void ObrDokKBI_AutoID_Kontrah(QObject* AObr, int32_t AValue);
    virtual void ObrDokKBI_AutoID_DaneKontrah(QObject* AObr, int32_t AValue);
    virtual void ObrDokKBI_AutoData(QObject* AObr, TDateTime AValue);
    virtual void ObrDokKBI_AutoMnSplaty(QObject* AObr, Currency AValue);
    // Id_DokKBI is an out argument that keeps the caller's value when nothing overrides this, so
    // read it only after true or initialise it first.
    virtual bool ObrDokKBI_ObsKl(
        QObject* AObr, Global::Tklawisz AklEd, int32_t AId_DefKBI, int32_t AId_RaportKBI, int32_t& Id_DokKBI);
    virtual void ObrDokKBI_AutoUtarg_Id_SyntetykiRozrach(QObject* AObr, int32_t AValue);
    virtual QObject* ObrDokKBI_AutoZPotwGmZmianaSplatyCreate(TRodzajKBI ARodzajKBI);
    virtual void ObrDokKBI_AutoUstawWymusPln(QObject* AObr, bool AWymusPln);
    virtual QObject* fDokGmEdPotwPrzenRozrach_Create(QObject* AOwner);
    // The six reference parameters carry results or changed values back, mixed in with plain
    // inputs such as KwotaDoRozlDokument and ADataDok. Give all six a defined value before the
    // call, because false may leave them as they were.
    virtual bool fDokGmEdPotwPrzenRozrach_Run(QObject* AOb, Currency KwotaDoRozlDokument,
        TRodzajSposPlatn RodzajSposobuPlatnosci, Currency& KwotaRozliczenia, int32_t& Id_Kontrah,
        int32_t& aId_Syntetyki, QString& NumerKarty, TDateTime& ATerminPlatn, TDateTime ADataDok,
        bool AMoznaZwiekszacTerminPlatn, int32_t& Id_SposPlatnosci);
    // Null without an override, so test the result before using the combo box.
    virtual TvhComboBox* fDokGmEdPotwPrzenRozrach_CB_SpPl(QObject* AOb);
    virtual QObject* ObrDokKBIPalecRozliczKarta_Create(TRodzajKBI ARodzajKBI);
    virtual void ObrDokKBIPalecRozliczKarta_RodzajSplaty(QObject* AOb, TRodzajSplaty ARodzajSplaty);
    virtual void ObrDokKBIPalecRozliczKarta_UstalLastRaportKBI(QObject* AOb, int32_t AID_DEFKBI);
    virtual TDateTime ObrDokKBIPalecRozliczKarta_DataWprowadzania(QObject* AOb);
    virtual void ObrDokKBIPalecRozliczKarta_KwotaRozl(QObject* AOb, Currency AKwotaRozl);
    virtual void ObrDokKBIPalecRozliczKarta_ID_Rozliczenie(QObject* AOb, int32_t AID_Rozliczenie);
    virtual bool ObrDokKBIPalecRozliczKarta_ObsKl(
        QObject* AOb, Global::Tklawisz AklEd, int32_t AId_DefKBI, int32_t AId_RaportKBI, int32_t& Id_DokKBI);
    // Unlike ObrDokKBIPalecRozliczKarta_ID_Rozliczenie, which takes a value, this returns one; 0
    // is also the answer without an override.
    virtual int32_t ObrDokKBIPalecRozliczKarta_ID_RaportKBI(QObject* AOb);
    virtual QObject* ObrDokKBIPalec_Create(TRodzajKBI ARodzajKBI);
    virtual bool ObrDokKBIPalec_ObsKl(
        QObject* AOb, Global::Tklawisz AklEd, int32_t AId_DefKBI, int32_t AId_RaportKBI, int32_t& Id_DokKBI);
    virtual QObject* DMRozrach_CreateRozrach(QObject* Aowner, TvhTransaction* ParentTransactionEdit);
    virtual void DMRozrach_DodajSplateGM_KBI(QObject* AOb, TvhTransaction* ATransaction, int32_t Id_Kompensata,
        TDateTime DataRozliczenia, int32_t Id_NAGL, int32_t Id_KBIDok, Currency Kwota, TRodzajSplaty RodzajSplaty);
    // Differs from DMRozrach_DodajSplateGM_KBI only in the sixth parameter, Id_Rozliczenie instead
    // of Id_KBIDok. Both are int32_t, so the compiler does not notice an id passed to the wrong
    // one of the two.
    virtual void DMRozrach_DodajSplateGM_Kompensata(QObject* AOb, TvhTransaction* ATransaction, int32_t Id_Kompensata,
        TDateTime DataRozliczenia, int32_t Id_NAGL, int32_t Id_Rozliczenie, Currency Kwota, TRodzajSplaty RodzajSplaty);
    virtual void DMRozrach_UsunSplate(QObject* AOb, int32_t ID_Splaty);
    virtual QObject* ObrDokPrzenRozrachAutoPotwGm_Create();
    // The transaction can be given only here, at creation; no later operation of this group
    // accepts one.
    virtual QObject* ObrDokPrzenRozrachAutoPotwGm_CreateTrans(TvhTransaction* aTransaction);
    virtual QObject* ObrDokPrzenRozrachAutoPotwGm_FaktoringCreate();
    virtual QObject* ObrDokPrzenRozrachAutoPotwGm_UmowKredCreate();
    virtual void ObrDokPrzenRozrachAutoPotwGm_ID_Nagl(QObject* AOb, int32_t AID_Nagl);
    virtual void ObrDokPrzenRozrachAutoPotwGm_ID_Kontrah(QObject* AOb, int32_t AId_Kontrah);
    virtual void ObrDokPrzenRozrachAutoPotwGm_ID_SyntetykiRozrach(QObject* AOb, int32_t AId_Syntetyki);
    virtual void ObrDokPrzenRozrachAutoPotwGm_DataDok(QObject* AOb, TDateTime ADataDok);
    virtual void ObrDokPrzenRozrachAutoPotwGm_NrKarty(QObject* AOb, const QString& ANrKarty);
    virtual void ObrDokPrzenRozrachAutoPotwGm_Kwota(QObject* AOb, Currency AKwota);
    virtual void ObrDokPrzenRozrachAutoPotwGm_NrDokZew(QObject* AOb, const QString& ANrDokZew);
    virtual void ObrDokPrzenRozrachAutoPotwGm_SposPlatnosci(QObject* AOb, int32_t aId_SposPlatnosci);
    virtual void ObrDokPrzenRozrachAutoPotwGm_TerminPlatnosci(QObject* AOb, TDateTime aTerminPlatnosci);
    virtual bool ObrDokPrzenRozrachAutoPotwGm_ObsKl(QObject* AOb, Global::Tklawisz AklEd, int32_t& Id_PrzenRozrach);
    virtual QObject* RozbijNaRaty_Create(QObject* aOwner);
    virtual QObject* RozbijNaRaty_CreateWal(QObject* aOwner, bool aRozbicieWWal);
    virtual bool RozbijNaRaty_RozbijNaRaty(QObject* AOb, int32_t aID_Rozliczenie, Currency aGotowka);
    virtual void RozbijNaRaty_Zrodlo(QObject* AOb, int32_t AZrodlo);
    virtual QObject* myImpExpPlikTXTBORozrach_MMCreate(int32_t AIleLiniDanych);
    // RunExport receives nothing but the handler, so the query has to be handed over here
    // beforehand.
    virtual void myImpExpPlikTXTBORozrach_QueryDane(QObject* AOb, TvhQuery* AQueryDane);
    virtual void myImpExpPlikTXTBORozrach_RunExport(QObject* AOb);
    virtual void myImpExpPlikTXTBORozrach_RunImport(QObject* AOb, int32_t aId_MscWystDomyslne);
    // For this and the next two operations false can also mean that no override exists, so it does
    // not by itself prove a failed attempt.
    virtual bool oDrukDokGm_PodgladDokumentKBI(int32_t ID_KBIDok, int32_t AId_Rozliczenie);
    virtual bool oDrukDokGm_DrukujDokumentKBI(int32_t ID_KBIDok, int32_t AId_Rozliczenie);
    virtual bool oDrukDokGm_WyslijDokumentKBI(int32_t ID_KBIDok, int32_t AId_Rozliczenie, bool aNoProgress);
    // Set Zmieniono to false before the call: without an override it is not written, and an
    // uninitialised flag would be read as a change.
    virtual void oNierozShow_PokazSplaty(Global::Tklawisz Kled, int32_t ID_Rozliczenie, bool& Zmieniono,
        TZrodloDaneRozlicz AZrodloDaneRozlicz, TvhTransaction* ATransaction);
    virtual void ObrDokGmInneRozl_DodajPrzedplatyWZdoFA(QObject* AObr, int32_t AId_NaglFa);
    virtual void oDokGmNierozDlaKontrah_ShowNierozPoTrem(QObject* AObr, int32_t AId_Kontrah, bool APoTerminie);
    virtual bool oDokGmNierozDlaKontrah_GetDoKompensaty(
        QObject* AObr, int32_t AId_Kontrah, bool ASprzedaz, int32_t& idRozl, int32_t aID_Waluta, bool Opakowanie);
    virtual void DodajPrzelew(int32_t AID_Pracownik, int32_t AID_DefKBI, const QString& AKontoPracownik,
        const QString& ATytul, const QString& ABank, Currency AKwota, TDateTime AData);
    virtual void UpdateRozZPRzenFaktoring(TvhTransaction* ATransactionEdit, int32_t Id_przen, TDateTime ATermin);
    virtual bool RozliczDokumentyPoDodNrDokSplac(QObject* AOb, int32_t aId_Rozliczenie, const QString& aNrDokSplac,
        Currency aKwota, bool aTabRozlNrDokSplac, bool aCommit);
    // Takes the same arguments as RozliczDokumentyPoDodNrDokSplac plus the text aKwotyDokSplac. It
    // stands right after another text, so swapped arguments would still compile.
    virtual bool RozliczDokumentyPoDodNrDokSplacKwoty(QObject* AOb, int32_t aId_Rozliczenie, const QString& aNrDokSplac,
        const QString& aKwotyDokSplac, Currency aKwota, bool aTabRozlNrDokSplac, bool aCommit);
    virtual QString DajListeDokRozliczonychAutomatycznie(QObject* AOb);
};

// The installed settlement module; freed at program end when set.
extern TRRUtil* GlobalRRUtil;
