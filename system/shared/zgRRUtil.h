#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "system/invoicing/biblOxuTypy.h"

#include <QString>
#include <cstdint>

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
    virtual ~TRRUtil() = default;
    TRRUtil(const TRRUtil&) = delete;
    TRRUtil& operator=(const TRRUtil&) = delete;

    virtual QObject* ObrDokKBI_AutoUtargCreate(TRodzajKBI) { return nullptr; }
    virtual QObject* ObrDokKBI_AutoZPotwGmCreate(TRodzajKBI) { return nullptr; }
    virtual void ObrDokKBI_AutoID_Splata(QObject*, int32_t) {}
    virtual void ObrDokKBI_AutoID_DefDok(QObject*, int32_t) {}
    virtual void ObrDokKBI_AutoKwota(QObject*, Currency) {}
    virtual void ObrDokKBI_AutoKwotaPrzed(QObject*, Currency) {}
    virtual void ObrDokKBI_AutoKwotaPLN_DlaRozliczWPLN(QObject*, Currency) {}
    virtual void ObrDokKBI_Id_Nagl(QObject*, int32_t) {}
    virtual void ObrDokKBI_AutoOpis(QObject*, const QString&) {}
    virtual void ObrDokKBI_AutoID_Kontrah(QObject*, int32_t) {}
    virtual void ObrDokKBI_AutoID_DaneKontrah(QObject*, int32_t) {}
    virtual void ObrDokKBI_AutoData(QObject*, TDateTime) {}
    virtual void ObrDokKBI_AutoMnSplaty(QObject*, Currency) {}
    virtual bool ObrDokKBI_ObsKl(QObject*, Global::Tklawisz, int32_t, int32_t, int32_t&) { return false; }
    virtual void ObrDokKBI_AutoUtarg_Id_SyntetykiRozrach(QObject*, int32_t) {}
    virtual QObject* ObrDokKBI_AutoZPotwGmZmianaSplatyCreate(TRodzajKBI) { return nullptr; }
    virtual void ObrDokKBI_AutoUstawWymusPln(QObject*, bool) {}
    virtual QObject* fDokGmEdPotwPrzenRozrach_Create(QObject*) { return nullptr; }
    virtual bool fDokGmEdPotwPrzenRozrach_Run(QObject*, Currency, TRodzajSposPlatn, Currency&, int32_t&, int32_t&, QString&, TDateTime&, TDateTime, bool, int32_t&) { return false; }
    virtual TvhComboBox* fDokGmEdPotwPrzenRozrach_CB_SpPl(QObject*) { return nullptr; }
    virtual QObject* ObrDokKBIPalecRozliczKarta_Create(TRodzajKBI) { return nullptr; }
    virtual void ObrDokKBIPalecRozliczKarta_RodzajSplaty(QObject*, TRodzajSplaty) {}
    virtual void ObrDokKBIPalecRozliczKarta_UstalLastRaportKBI(QObject*, int32_t) {}
    virtual TDateTime ObrDokKBIPalecRozliczKarta_DataWprowadzania(QObject*) { return TDateTime(); }
    virtual void ObrDokKBIPalecRozliczKarta_KwotaRozl(QObject*, Currency) {}
    virtual void ObrDokKBIPalecRozliczKarta_ID_Rozliczenie(QObject*, int32_t) {}
    virtual bool ObrDokKBIPalecRozliczKarta_ObsKl(QObject*, Global::Tklawisz, int32_t, int32_t, int32_t&) { return false; }
    virtual int32_t ObrDokKBIPalecRozliczKarta_ID_RaportKBI(QObject*) { return 0; }
    virtual QObject* ObrDokKBIPalec_Create(TRodzajKBI) { return nullptr; }
    virtual bool ObrDokKBIPalec_ObsKl(QObject*, Global::Tklawisz, int32_t, int32_t, int32_t&) { return false; }
    virtual QObject* DMRozrach_CreateRozrach(QObject*, TvhTransaction*) { return nullptr; }
    virtual void DMRozrach_DodajSplateGM_KBI(QObject*, TvhTransaction*, int32_t, TDateTime, int32_t, int32_t, Currency, TRodzajSplaty) {}
    virtual void DMRozrach_DodajSplateGM_Kompensata(QObject*, TvhTransaction*, int32_t, TDateTime, int32_t, int32_t, Currency, TRodzajSplaty) {}
    virtual void DMRozrach_UsunSplate(QObject*, int32_t) {}
    virtual QObject* ObrDokPrzenRozrachAutoPotwGm_Create() { return nullptr; }
    virtual QObject* ObrDokPrzenRozrachAutoPotwGm_CreateTrans(TvhTransaction*) { return nullptr; }
    virtual QObject* ObrDokPrzenRozrachAutoPotwGm_FaktoringCreate() { return nullptr; }
    virtual QObject* ObrDokPrzenRozrachAutoPotwGm_UmowKredCreate() { return nullptr; }
    virtual void ObrDokPrzenRozrachAutoPotwGm_ID_Nagl(QObject*, int32_t) {}
    virtual void ObrDokPrzenRozrachAutoPotwGm_ID_Kontrah(QObject*, int32_t) {}
    virtual void ObrDokPrzenRozrachAutoPotwGm_ID_SyntetykiRozrach(QObject*, int32_t) {}
    virtual void ObrDokPrzenRozrachAutoPotwGm_DataDok(QObject*, TDateTime) {}
    virtual void ObrDokPrzenRozrachAutoPotwGm_NrKarty(QObject*, const QString&) {}
    virtual void ObrDokPrzenRozrachAutoPotwGm_Kwota(QObject*, Currency) {}
    virtual void ObrDokPrzenRozrachAutoPotwGm_NrDokZew(QObject*, const QString&) {}
    virtual void ObrDokPrzenRozrachAutoPotwGm_SposPlatnosci(QObject*, int32_t) {}
    virtual void ObrDokPrzenRozrachAutoPotwGm_TerminPlatnosci(QObject*, TDateTime) {}
    virtual bool ObrDokPrzenRozrachAutoPotwGm_ObsKl(QObject*, Global::Tklawisz, int32_t&) { return false; }
    virtual QObject* RozbijNaRaty_Create(QObject*) { return nullptr; }
    virtual QObject* RozbijNaRaty_CreateWal(QObject*, bool) { return nullptr; }
    virtual bool RozbijNaRaty_RozbijNaRaty(QObject*, int32_t, Currency) { return false; }
    virtual void RozbijNaRaty_Zrodlo(QObject*, int32_t) {}
    virtual QObject* myImpExpPlikTXTBORozrach_MMCreate(int32_t) { return nullptr; }
    virtual void myImpExpPlikTXTBORozrach_QueryDane(QObject*, TvhQuery*) {}
    virtual void myImpExpPlikTXTBORozrach_RunExport(QObject*) {}
    virtual void myImpExpPlikTXTBORozrach_RunImport(QObject*, int32_t) {}
    virtual bool oDrukDokGm_PodgladDokumentKBI(int32_t, int32_t) { return false; }
    virtual bool oDrukDokGm_DrukujDokumentKBI(int32_t, int32_t) { return false; }
    virtual bool oDrukDokGm_WyslijDokumentKBI(int32_t, int32_t, bool) { return false; }
    virtual void oNierozShow_PokazSplaty(Global::Tklawisz, int32_t, bool&, TZrodloDaneRozlicz, TvhTransaction*) {}
    virtual void ObrDokGmInneRozl_DodajPrzedplatyWZdoFA(QObject*, int32_t) {}
    virtual void oDokGmNierozDlaKontrah_ShowNierozPoTrem(QObject*, int32_t, bool) {}
    virtual bool oDokGmNierozDlaKontrah_GetDoKompensaty(QObject*, int32_t, bool, int32_t&, int32_t, bool) { return false; }
    virtual void DodajPrzelew(int32_t, int32_t, const QString&, const QString&, const QString&, Currency, TDateTime) {}
    virtual void UpdateRozZPRzenFaktoring(TvhTransaction*, int32_t, TDateTime) {}
    virtual bool RozliczDokumentyPoDodNrDokSplac(QObject*, int32_t, const QString&, Currency, bool, bool) { return false; }
    virtual bool RozliczDokumentyPoDodNrDokSplacKwoty(QObject*, int32_t, const QString&, const QString&, Currency, bool, bool) { return false; }
    virtual QString DajListeDokRozliczonychAutomatycznie(QObject*) { return QString(); }
};

// The installed settlement module; freed at program end when set.
extern TRRUtil* GlobalRRUtil;
