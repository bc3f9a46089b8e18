#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <concepts>
#include <cstdint>
#include <memory>

// The manager of VAT rates, implemented by the module that keeps them. ANoException asks for a neutral
// answer instead of an error when nothing is found. The lists belong to the caller.
class TStawkaVatMgr {
public:
    // Creates a manager of the given kind and nothing else.
    template <std::derived_from<TStawkaVatMgr> TMgr>
    static std::unique_ptr<TStawkaVatMgr> MCreate()
    {
        return std::make_unique<TMgr>();
    }

    virtual ~TStawkaVatMgr() = default;
    TStawkaVatMgr(const TStawkaVatMgr&) = delete;
    TStawkaVatMgr& operator=(const TStawkaVatMgr&) = delete;

    virtual int32_t GetID_StawkaVATForKartoteka(int32_t AID_Kartoteka, TDateTime ADate, bool ANoException) = 0;
    virtual Currency GetWartForKartoteka(int32_t AID_Kartoteka, TDateTime ADate, bool ANoException) = 0;
    virtual TDateTime GetNajnowszaDataObowiazujeOd(int32_t AID_Kartoteka) = 0;
    virtual int32_t GetNajnowszaStawkaVat(int32_t AID_Kartoteka) = 0;
    virtual bool CzyTylkoJednaStawkaVAT(int32_t AID_Kartoteka) = 0;
    virtual int32_t GetLastID_StawkaVATWirtForKart(int32_t AID_Kartoteka) = 0;
    virtual int32_t GetID_StawkaVATByStawkaVatWirt(int32_t AID_StawkaVatWirt, TDateTime ADate, bool ANoException) = 0;
    virtual Currency GetWartByStawkaVatWirt(int32_t AID_StawkaVatWirt, TDateTime ADate, bool ANoException) = 0;
    virtual Currency GetWartByStawkaVat(int32_t AID_StawkaVat, bool ANoException) = 0;
    virtual int32_t GetID_StawkaVATWirtByStawkaVat(int32_t AID_StawkaVat, TDateTime ADate, bool ANoException) = 0;
    virtual int32_t GetNearestID_StawkaVATWirtByStawkaVat(int32_t AID_StawkaVat, TDateTime ADate,
                                                          bool ANoException) = 0;
    virtual std::unique_ptr<Global::TIntList> GetListaStawekVat(TDateTime ADate, bool ANoException) = 0;
    virtual std::unique_ptr<Global::TIntList> GetListaStawekVatByStawkaWirt(int32_t AID_StawkaVatWirt) = 0;
    virtual std::unique_ptr<Global::TIntList> GetListaStawekVatAktywne(TDateTime ADate, bool ANoException) = 0;

protected:
    TStawkaVatMgr() = default;
};
