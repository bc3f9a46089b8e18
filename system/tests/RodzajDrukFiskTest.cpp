/*
 * Checks the table of fiscal printer kinds, where a row joins a name, a kind and two configuration
 * numbers. The two numberings agree except for three rows, POSNET(DLL) and the two external
 * drivers, so a number means something only together with its numbering. Row indexes are a third
 * count, running from 0 to 12 without gaps, while the LMKQOR numbers leave out 9 and the Oxu
 * numbers leave out 8.
 */
#include "system/config/RodzajDrukFisk.h"

#include "platform/rtl/Exception.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(RodzajDrukFiskTest, TheThirteenRowsWithTheirNamesAndNumbers)
{
    const TRodzajeDrukarekFiskalnych tabela;
    ASSERT_EQ(tabela.GetLiczbaDrukarek(), 13);
    const struct {
        const char* nazwa;
        TrodzajDrukFisk typ;
        int32_t lmk;
        int32_t oxu;
    } rows[] = {{"Brak", drfNone, 0, 0},
                {"POSNET", drfPosnet, 1, 1},
                {"ELZAB", drfElzab, 2, 2},
                {"SPARK", drfSpark, 3, 3},
                {"SPARK(1.08)", drfSpark108, 4, 4},
                {"ELZAB(DLL)", drfElzabDLL, 5, 5},
                {"POSNET(DLL)", drfPosnetDLL, 6, 9},
                {"POSNET - Sterownik zewn.", drfSterowPOSNET, 7, 6},
                {"ELZAB - Sterownik zewn.", drfSterowEPZAP, 8, 7},
                {"POSNET 2001", drfPosnet2001, 10, 10},
                {"INNOVA", drfInnova, 11, 11},
                {"ELEMIS GIGA", drfGiga, 12, 12},
                {"POSNET(Nowy protok\xF3\xB3)", drfNewPosnet, 13, 13}};
    for (int i = 0; i < 13; ++i) {
        // Compared as raw bytes, because the last name holds F3 B3 before its bracket, which isn't
        // valid UTF-8.
        EXPECT_EQ(tabela.GetNazwaDrukarki(i), QByteArray(rows[i].nazwa)) << i;
        EXPECT_EQ(tabela.GetTypDrukarki(i), rows[i].typ) << i;
        EXPECT_EQ(tabela.GetLMKQORKonfNumer(i), rows[i].lmk) << i;
        EXPECT_EQ(tabela.GetOxuKonfNumer(i), rows[i].oxu) << i;
    }
    EXPECT_THROW(tabela.GetNazwaDrukarki(13), EListError);
    EXPECT_THROW(tabela.GetTypDrukarki(-1), EListError);
}

TEST(RodzajDrukFiskTest, LookupsInBothNumberings)
{
    const TRodzajeDrukarekFiskalnych& tabela = *RodzajeDrukarekFiskalnych;
    // An unused number gives drfNone, the same answer as number 0; only the index look-up, with
    // -1, tells the two apart.
    EXPECT_EQ(tabela.KonfNumerNaTypLMKQOR(9), drfNone);
    EXPECT_EQ(tabela.KonfNumerNaTypOxu(8), drfNone);
    EXPECT_EQ(tabela.KonfNumerNaTypLMKQOR(13), drfNewPosnet);
    EXPECT_EQ(tabela.KonfNumerNaTypOxu(13), drfNewPosnet);
    EXPECT_EQ(tabela.KonfNumerNaTypOxu(9), drfPosnetDLL);
    // Number 6 is drfSterowPOSNET in one numbering and drfPosnetDLL in the other.
    EXPECT_EQ(tabela.KonfNumerNaTypOxu(6), drfSterowPOSNET);
    EXPECT_EQ(tabela.KonfNumerNaTypLMKQOR(6), drfPosnetDLL);
    // A kind without a row gets number 0, which it shares with drfNone, but its index is -1.
    EXPECT_EQ(tabela.TypNaKonfNumerLMKQOR(drfSterowSPARK), 0);
    EXPECT_EQ(tabela.TypNaKonfNumerLMKQOR(drfProgZew), 0);
    EXPECT_EQ(tabela.TypNaKonfNumerOxu(drfProgZew), 0);
    EXPECT_EQ(tabela.TypNaIndex(drfSterowSPARK), -1);
    EXPECT_EQ(tabela.TypNaIndex(drfProgZew), -1);
    EXPECT_EQ(tabela.TypNaIndex(drfNewPosnet), 12);
    EXPECT_EQ(tabela.KonfNumerNaIndexOxu(9), 6);
    EXPECT_EQ(tabela.KonfNumerNaIndexLMKQOR(9), -1);
    EXPECT_EQ(tabela.TypNaKonfNumerOxu(drfPosnetDLL), 9);
}

TEST(RodzajDrukFiskTest, EveryKindWithARowSurvivesBothNumberings)
{
    const TRodzajeDrukarekFiskalnych& tabela = *RodzajeDrukarekFiskalnych;
    for (int typ = drfNone; typ <= drfNewPosnet; ++typ) {
        const auto rodzaj = static_cast<TrodzajDrukFisk>(typ);
        // Kinds without a row are skipped because their number 0 would come back as drfNone.
        if (tabela.TypNaIndex(rodzaj) < 0)
            continue;
        EXPECT_EQ(tabela.KonfNumerNaTypLMKQOR(tabela.TypNaKonfNumerLMKQOR(rodzaj)), rodzaj) << typ;
        EXPECT_EQ(tabela.KonfNumerNaTypOxu(tabela.TypNaKonfNumerOxu(rodzaj)), rodzaj) << typ;
    }
}

TEST(RodzajDrukFiskTest, AnOwnedTableGoesWithItsOwner)
{
    QPointer<TRodzajeDrukarekFiskalnych> tabela;
    {
        QObject owner;
        tabela = new TRodzajeDrukarekFiskalnych(&owner);
        EXPECT_EQ(tabela->GetLiczbaDrukarek(), 13);
    }
    // The QPointer turns null once the object is destroyed, so this shows that the owner deleted
    // the table; a delete here would be a second one.
    EXPECT_TRUE(tabela.isNull());
}

} // namespace
