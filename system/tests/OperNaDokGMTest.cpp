/*
 * Exercises two extension points through their base classes: a handler that is told about a
 * document and then asked whether it takes a key, and a manager that answers questions about VAT
 * rates. Small subclasses with fixed answers play the installed implementations. The handler must
 * get its document data before it is asked about keys, as the subclass here decides by the kind it
 * was given. In the manager an item and a date lead to a rate id, and the id leads to the
 * percentage.
 */
#include "system/shared/OperNaDokGM.h"
#include "system/shared/uStawkaVatMgr.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace {

TEST(OperNaDokGMTest, TheBaseHandlesNoKey)
{
    TOperNaDokGM oper;
    oper.UstawDaneDok(1, 2, 3);
    // An int does the counting because an enum has no ++ of its own; the key number is printed
    // with a failure.
    for (int k = Global::F0; k <= Global::CtrlA; ++k)
        EXPECT_FALSE(oper.ObsKlDok(static_cast<Global::Tklawisz>(k), 10, 20)) << k;
}

// A hook that serves F5 on sales documents only.
class TOperSprzedaz : public TOperNaDokGM {
public:
    void UstawDaneDok(int32_t AId_RodzajDok, int32_t, int32_t) override { FRodzaj = AId_RodzajDok; }
    bool ObsKlDok(Global::Tklawisz AKl, int32_t AID_Nagl, int32_t) override
    {
        return FRodzaj == 1 && AKl == Global::F5 && AID_Nagl > 0;
    }

private:
    // Zero is not the served kind, so the hook refuses every key until UstawDaneDok has been
    // called.
    int32_t FRodzaj = 0;
};

TEST(OperNaDokGMTest, AnInstalledHookAnswersThroughTheBase)
{
    std::unique_ptr<TOperNaDokGM> oper = std::make_unique<TOperSprzedaz>();
    EXPECT_FALSE(oper->ObsKlDok(Global::F5, 10, 0));
    oper->UstawDaneDok(1, 4, 2);
    EXPECT_TRUE(oper->ObsKlDok(Global::F5, 10, 0));
    EXPECT_FALSE(oper->ObsKlDok(Global::F3, 10, 0));
}

// A manager with one item of two rates, the second valid from day 45000.
class TStawkiJednejKartoteki : public TStawkaVatMgr {
public:
    int32_t GetID_StawkaVATForKartoteka(int32_t AID_Kartoteka, TDateTime ADate, bool ANoException) override
    {
        if (AID_Kartoteka != 1) {
            // An unknown item gives id 0 when ANoException is set, and GetWartByStawkaVat turns
            // that id into a rate of 0.
            if (ANoException)
                return 0;
            throw Exception(QStringLiteral("Brak stawki VAT kartoteki %1.").arg(AID_Kartoteka));
        }
        // Day 45000 itself already belongs to the second rate: 44999 gives id 1 and so 22, 45000
        // gives id 2 and so 23.
        return ADate >= TDateTime(45000.0) ? 2 : 1;
    }
    Currency GetWartForKartoteka(int32_t AID_Kartoteka, TDateTime ADate, bool ANoException) override
    {
        return GetWartByStawkaVat(GetID_StawkaVATForKartoteka(AID_Kartoteka, ADate, ANoException), ANoException);
    }
    TDateTime GetNajnowszaDataObowiazujeOd(int32_t) override { return TDateTime(45000.0); }
    int32_t GetNajnowszaStawkaVat(int32_t) override { return 2; }
    bool CzyTylkoJednaStawkaVAT(int32_t) override { return false; }
    int32_t GetLastID_StawkaVATWirtForKart(int32_t) override { return 7; }
    int32_t GetID_StawkaVATByStawkaVatWirt(int32_t, TDateTime ADate, bool) override
    {
        return ADate >= TDateTime(45000.0) ? 2 : 1;
    }
    Currency GetWartByStawkaVatWirt(int32_t AID, TDateTime ADate, bool ANoException) override
    {
        return GetWartByStawkaVat(GetID_StawkaVATByStawkaVatWirt(AID, ADate, ANoException), ANoException);
    }
    Currency GetWartByStawkaVat(int32_t AID_StawkaVat, bool) override
    {
        return AID_StawkaVat == 2 ? 23 : AID_StawkaVat == 1 ? 22 : 0;
    }
    int32_t GetID_StawkaVATWirtByStawkaVat(int32_t, TDateTime, bool) override { return 7; }
    int32_t GetNearestID_StawkaVATWirtByStawkaVat(int32_t, TDateTime, bool) override { return 7; }
    std::unique_ptr<Global::TIntList> GetListaStawekVat(TDateTime ADate, bool ANoException) override
    {
        auto lista = std::make_unique<Global::TIntList>();
        lista->Add(GetID_StawkaVATByStawkaVatWirt(7, ADate, ANoException));
        return lista;
    }
    std::unique_ptr<Global::TIntList> GetListaStawekVatByStawkaWirt(int32_t) override
    {
        auto lista = std::make_unique<Global::TIntList>();
        lista->Add(1);
        lista->Add(2);
        return lista;
    }
    std::unique_ptr<Global::TIntList> GetListaStawekVatAktywne(TDateTime ADate, bool ANoException) override
    {
        return GetListaStawekVat(ADate, ANoException);
    }
};

TEST(StawkaVatMgrTest, AManagerIsMadeByKindAndAnswersThroughTheBase)
{
    // Checked at compile time: the build stops here if the base class no longer has a pure virtual
    // method.
    static_assert(std::is_abstract_v<TStawkaVatMgr>);
    const std::unique_ptr<TStawkaVatMgr> mgr = TStawkaVatMgr::MCreate<TStawkiJednejKartoteki>();
    ASSERT_NE(dynamic_cast<TStawkiJednejKartoteki*>(mgr.get()), nullptr);
    EXPECT_EQ(mgr->GetWartForKartoteka(1, TDateTime(44999.0), false), 22);
    EXPECT_EQ(mgr->GetWartForKartoteka(1, TDateTime(45000.0), false), 23);
    EXPECT_EQ(mgr->GetID_StawkaVATForKartoteka(5, TDateTime(45000.0), true), 0);
    EXPECT_THROW(mgr->GetID_StawkaVATForKartoteka(5, TDateTime(45000.0), false), Exception);
    const std::unique_ptr<Global::TIntList> stawki = mgr->GetListaStawekVatByStawkaWirt(7);
    // ASSERT ends the test on a wrong count, so the read at index 1 cannot go past the end.
    ASSERT_EQ(stawki->Count(), 2);
    EXPECT_EQ(stawki->GetValue(1), 2);
}

} // namespace
