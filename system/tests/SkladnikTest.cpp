/*
 * Checks how Tskladnik limits, rounds, converts, splits and copies an amount. Each test builds its
 * components on the stack, sets state through public fields and setters, and compares what the
 * getters give back. Stan decides whether an amount is altered: 500 stays 500 under Nieliczony but
 * becomes 100 under Liczony when MaxW is 100. Currency::FromRaw counts ten-thousandths, so
 * FromRaw(1234567) is 123.4567, while a plain 5 is five whole units.
 */
#include "system/shared/Skladnik.h"

#include <gtest/gtest.h>

namespace {

TEST(SkladnikTest, LimitsApplyOnlyWhileComputing)
{
    struct TPrzypadek {
        TStan Stan;
        Currency Wartosc;
        Currency Wynik;
    };
    // With limits of 10 and 100, a Liczony 5 is raised to 10 and 500 is cut to 100. The last case
    // lies inside the limits, so rounding alone turns 50.5678 into 51.
    for (const TPrzypadek& c : {TPrzypadek{Nieliczony, 5, 5}, TPrzypadek{Nieliczony, 500, 500},
                                TPrzypadek{Liczony, 5, 10}, TPrzypadek{Liczony, 500, 100},
                                TPrzypadek{Liczony, Currency::FromRaw(505678), Currency::FromRaw(510000)}}) {
        Tskladnik s;
        s.MinW = 10;
        s.MaxW = 100;
        s.IloscMiejscPoPrzec = 0;
        s.Stan = c.Stan;
        s.SetWartosc(c.Wartosc);
        EXPECT_EQ(s.Wartosc(), c.Wynik) << c.Wartosc.ToDouble();
    }
}

TEST(SkladnikTest, AComputedAmountIsRoundedToItsDecimals)
{
    struct TPrzypadek {
        int8_t Miejsca;
        Currency Wynik;
    };
    // 123.4567 gives 123 at 0 places and 123.46 at 2. A negative number of places leaves the
    // amount unrounded; -128 is the edge case, because its negation does not fit in int8_t.
    for (const TPrzypadek& c : {TPrzypadek{0, 123}, TPrzypadek{2, Currency::FromRaw(1234600)},
                                TPrzypadek{4, Currency::FromRaw(1234567)}, TPrzypadek{-1, Currency::FromRaw(1234567)},
                                TPrzypadek{-128, Currency::FromRaw(1234567)}}) {
        Tskladnik s;
        s.MaxW = 1000;
        s.IloscMiejscPoPrzec = c.Miejsca;
        s.Stan = Liczony;
        s.SetWartosc(Currency::FromRaw(1234567));
        // An int8_t would be streamed as a character, so it is cast to show a number.
        EXPECT_EQ(s.Wartosc(), c.Wynik) << int(c.Miejsca);
    }
}

// Rounding works on the amount's own digits: a double keeps only about 15 of its up to 19.
TEST(SkladnikTest, AComputedAmountKeepsAllItsDigits)
{
    struct TPrzypadek {
        int8_t Miejsca;
        Currency Wartosc;
        Currency Wynik;
    };
    // Halves go away from zero: at 3 places the raw ending 4565 becomes 4570, where rounding to
    // even would give 4560, and at 2 places -4550 becomes -4600. The INT64_MAX cases would expose
    // an overflow while rounding, and 9 places exceeds the four that Currency holds, so nothing
    // changes.
    for (const TPrzypadek& c :
         {TPrzypadek{4, Currency::FromRaw(12345678901234567), Currency::FromRaw(12345678901234567)},
          TPrzypadek{3, Currency::FromRaw(12345678901234565), Currency::FromRaw(12345678901234570)},
          TPrzypadek{2, Currency::FromRaw(-12345678901234550), Currency::FromRaw(-12345678901234600)},
          TPrzypadek{4, Currency::FromRaw(INT64_MAX), Currency::FromRaw(INT64_MAX)},
          TPrzypadek{2, Currency::FromRaw(INT64_MAX), Currency::FromRaw(9223372036854775800)},
          TPrzypadek{9, Currency::FromRaw(-INT64_MAX), Currency::FromRaw(-INT64_MAX)}}) {
        Tskladnik s;
        // The limits span the whole raw range, so a difference in the result can come from
        // rounding alone.
        s.MinW = Currency::FromRaw(INT64_MIN);
        s.MaxW = Currency::FromRaw(INT64_MAX);
        s.IloscMiejscPoPrzec = c.Miejsca;
        s.Stan = Liczony;
        s.SetWartosc(c.Wartosc);
        EXPECT_EQ(s.Wartosc(), c.Wynik) << c.Wartosc.ToDecimalText().toStdString() << " / " << int(c.Miejsca);
    }
}

TEST(SkladnikTest, ForeignAmountFollowsTheRate)
{
    Tskladnik s;
    s.Stan = Liczony;
    s.MaxW = 1000;
    s.IloscMiejscPoPrzec = 2;
    s.jestWWalucie = true;
    // The rate is 4.3, so 430 / 4.3 = 100 in the foreign currency.
    s.SetKurs(Currency::FromRaw(43000));
    s.SetKrotnosc(1);
    s.SetWartosc(430);
    EXPECT_EQ(s.WartoscWWalucie(), 100);
    // A zero rate must give 0, neither a division by zero nor the 100 left from the earlier rate.
    s.SetKurs(0);
    s.SetWartosc(430);
    EXPECT_EQ(s.WartoscWWalucie(), 0);
}

TEST(SkladnikTest, ASplitComponentHasTheValuesOfItsCostItems)
{
    Tskladnik s, k1, k2;
    s.SetRozdzielacNaKoszty(true);
    auto* lista = s.ListaKosztow();
    // Switching the split on again must keep the existing list, or cost items already in it would
    // be lost.
    s.SetRozdzielacNaKoszty(true);
    EXPECT_EQ(s.ListaKosztow(), lista);
    // The list holds the addresses of k1 and k2, so amounts set on them later are seen through s.
    lista->append({"501", &k1});
    lista->append({"502", &k2});
    EXPECT_FALSE(s.JestWartosc());
    k2.SetWartosc(7);
    k1.SetWartosc(3);
    EXPECT_TRUE(s.JestWartosc());
    EXPECT_TRUE(s.JestWartoscKorekta());
    // The amount of s is never set directly; summing the items gives 3 + 7 = 10.
    s.PodsumujKoszty();
    EXPECT_EQ(s.Wartosc(), 10);
    EXPECT_FALSE(s.JestCheckBoxLiczyc());
    EXPECT_FALSE(s.Wpisywany());
    EXPECT_TRUE(s.WpisywanyWRozdzielniku());
    s.SetRozdzielacNaKoszty(false);
    EXPECT_EQ(s.ListaKosztow(), nullptr);
    EXPECT_TRUE(s.Wpisywany());
    // Staly stops the component from being typed in, and a non-empty WzorPlik makes it possible
    // again even though Staly stays true.
    s.Staly = true;
    EXPECT_FALSE(s.Wpisywany());
    s.WzorPlik = "plik";
    EXPECT_TRUE(s.Wpisywany());
}

TEST(SkladnikTest, AValueOrACorrectionShowsInTheComponentItself)
{
    struct TPrzypadek {
        Currency Wartosc, WartoscWWalucie;
        bool Liczyc, Wymuszony, LiczWszyst;
        bool JestWartosc, JestWartoscKorekta, JestCheckBoxLiczyc;
    };
    // A negative amount counts as a value, and so does Liczyc or Wymuszony with a zero amount. A
    // foreign amount alone, as in the last case, counts as a correction but not as a value.
    for (const TPrzypadek& c : {TPrzypadek{0, 0, false, false, false, false, false, true},
                                TPrzypadek{-2, 0, false, false, false, true, true, true},
                                TPrzypadek{0, 0, true, false, false, true, true, true},
                                TPrzypadek{0, 0, false, true, true, true, true, false},
                                TPrzypadek{0, 4, false, false, false, false, true, true}}) {
        Tskladnik s;
        s.SetWartosc(c.Wartosc);
        s.SetWartoscWWalucie(c.WartoscWWalucie);
        s.Liczyc = c.Liczyc;
        s.Wymuszony = c.Wymuszony;
        s.LiczWszyst = c.LiczWszyst;
        EXPECT_EQ(s.JestWartosc(), c.JestWartosc) << c.Wartosc.ToDouble();
        EXPECT_EQ(s.JestWartoscKorekta(), c.JestWartoscKorekta) << c.Wartosc.ToDouble();
        EXPECT_EQ(s.JestCheckBoxLiczyc(), c.JestCheckBoxLiczyc);
        // Once the fields from before the correction equal the current ones, no correction is
        // left, whatever the values are.
        s.WartoscPrzedKorekta = c.Wartosc;
        s.WartoscWalutowaPrzedKorekta = c.WartoscWWalucie;
        s.LiczycPrzedKorekta = c.Liczyc;
        s.WymuszonyPrzedKorekta = c.Wymuszony;
        EXPECT_FALSE(s.JestWartoscKorekta());
    }
}

TEST(SkladnikTest, CopyingTakesTheDefinitionButNotTheAmount)
{
    Tskladnik wzor, s;
    wzor.Kod = "ZAS";
    wzor.MaxW = 50;
    wzor.DoChor = true;
    wzor.Liczyc = true;
    wzor.SetWartosc(9);
    // Stan is set on the target beforehand to show that copying leaves it alone.
    s.Stan = Policzony;
    s.PrzepiszZ(wzor);
    EXPECT_EQ(s.Kod, "ZAS");
    EXPECT_EQ(s.MaxW, 50);
    EXPECT_TRUE(s.DoChor);
    EXPECT_FALSE(s.Liczyc);
    EXPECT_EQ(s.Wartosc(), 0);
    EXPECT_EQ(s.Stan, Policzony);
}

} // namespace
