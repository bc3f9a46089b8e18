/*
 * Checks conversions between time text, the TCzas value and decimal hours held as Currency,
 * including rounding, the sign and the ends of the range.
 */
#include "foundation/toolbox/CzasTekst.h"

#include <gtest/gtest.h>

#include <limits>

using namespace CzasTekst;

namespace {

TEST(CzasTekstTest, TheHourCountRulesReadAFractionASignAndWholeHours)
{
    struct TPrzypadek {
        const char* tekst;
        const char* czas;
    };
    // After a comma or dot comes a fraction of an hour, so 7.25 is 07:15; after a colon come
    // minutes, where 75 is cut to 59.
    for (const TPrzypadek& c : {TPrzypadek{"1,5", "01:30"}, TPrzypadek{"-2:30", "-02:30"}, TPrzypadek{"125", "125:00"},
                                TPrzypadek{"7.25", "07:15"}, TPrzypadek{"7:75", "07:59"}, TPrzypadek{"", ""},
                                TPrzypadek{"abc", ""}, TPrzypadek{"2:-5", ""}, TPrzypadek{"1:2:3", ""}}) {
        const auto czas = CzytajCzas(QString::fromLatin1(c.tekst), RegulyIlosciGodzin);
        EXPECT_EQ(czas ? Tekst(*czas) : QString(), QString::fromLatin1(c.czas)) << c.tekst;
    }
}

TEST(CzasTekstTest, DecimalHoursAndBack)
{
    TCzas czas;
    czas.Ujemny = true;
    czas.Godziny = 1;
    czas.Minuty = 20;
    EXPECT_EQ(GodzinyDziesietne(czas), Currency::FromRaw(-13333));
    czas.Godziny = std::numeric_limits<int64_t>::max() / Currency::Scale;
    EXPECT_FALSE(GodzinyDziesietne(czas));

    struct TPrzypadek {
        int64_t raw;
        const char* czas;
    };
    // Half minutes go to the even side: 20250 is 2.025 h, so 1.5 min gives 2, and in 20750 the 4.5
    // min gives 4. Minutes stop at 59, so 19999 does not become 02:00.
    for (const TPrzypadek& c : {TPrzypadek{20250, "02:02"}, TPrzypadek{20750, "02:04"}, TPrzypadek{19999, "01:59"},
                                TPrzypadek{-25000, "-02:30"}, TPrzypadek{-1, "-00:00"},
                                TPrzypadek{std::numeric_limits<int64_t>::min(), "-922337203685477:35"}}) {
        EXPECT_EQ(Tekst(CzasZGodzin(Currency::FromRaw(c.raw))), QString::fromLatin1(c.czas)) << c.raw;
    }
}

} // namespace
