/*
 * Checks rounding, division, formatting and parsing of money amounts. A Currency is a 64-bit count
 * of ten-thousandths, so expected values are built from decimal text or raw counts and not from
 * doubles, which would bring in the very errors under test. Functions that take a double must
 * first make up for its inexact representation, while those that take a Currency must stay exact
 * up to both ends of the range. Tests that change the shared format settings first create a guard.
 */
#include "foundation/toolbox/GlobalNumbers.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Global;

namespace {

// Reads a point as the decimal mark, also in tests that have set the comma as separator.
Currency C(const char* text) { return Currency::FromDecimalText(QString::fromLatin1(text)); }

// The raw maximum 9223372036854775807 stands for 922337203685477.5807.
const Currency Largest = Currency::FromRaw(std::numeric_limits<int64_t>::max());
const Currency Smallest = Currency::FromRaw(std::numeric_limits<int64_t>::min());

struct TRoundCase {
    double Value;
    int Decimals;
    const char* Expected;
};

} // namespace

TEST(GlobalNumbers, ZaokCorrectsTheRepresentationBeforeRoundingHalfAwayFromZero)
{
    // The double nearest to 2.675 lies slightly below it, so plain rounding would give 2.67; the
    // correction makes it 2.68. It must stay small, as 2.674999 still gives 2.67. More than four
    // decimals bring no more digits, because the result is a Currency: 1.23456789 with 6 gives
    // 1.2346.
    const TRoundCase cases[] = {
        {2.675, 2, "2.68"},    {-2.675, 2, "-2.68"},  {1.005, 2, "1.01"},   {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},  {2.5, 0, "3"},         {-2.5, 0, "-3"},      {1.4999, 0, "1"},
        {0.285, 2, "0.29"},    {1.15, 1, "1.2"},      {8.345, 2, "8.35"},   {-8.345, 2, "-8.35"},
        {1.00005, 4, "1.0001"}, {-1.00005, 4, "-1.0001"}, {123.456, 2, "123.46"}, {0, 2, "0"},
        {2.674999, 2, "2.67"}, {1.23456789, 6, "1.2346"}, {1234.5, 255, "1234.5"},
    };
    for (const TRoundCase& c : cases)
        EXPECT_EQ(ZAOK(c.Value, uint8_t(c.Decimals)), C(c.Expected)) << c.Value << " / " << c.Decimals;
}

TEST(GlobalNumbers, ZaokDoesNotDependOnTheDecimalSeparator)
{
    const TFormatSettingsGuard guard;
    // The opposite of the Polish separators used elsewhere in these tests; a rounding that went
    // through localized text would change its result here.
    FormatSettings().DecimalSeparator = u'.';
    FormatSettings().ThousandSeparator = u',';
    EXPECT_EQ(ZAOK(2.675, 2), C("2.68"));
    EXPECT_EQ(ZAOK(-1234567.125, 2), C("-1234567.13"));
}

TEST(GlobalNumbers, ZaokNearTheCurrencyRange)
{
    // Doubles of this size are 0.125 apart. So 922337203685477.5 is exact, but
    // 922337203685477.5807 becomes 922337203685477.625, which is above the largest amount.
    EXPECT_EQ(ZAOK(922337203685477.0, 2), C("922337203685477"));
    EXPECT_EQ(ZAOK(-922337203685477.5, 2), C("-922337203685477.5"));
    EXPECT_EQ(ZAOK(-922337203685476.5, 0), C("-922337203685477"));
    // Rounding away from zero gives -922337203685478, which no longer fits; one unit closer to
    // zero, as in the line above, it still does.
    EXPECT_THROW(ZAOK(-922337203685477.5, 0), EConvertError);
    EXPECT_EQ(ZAOK(92233720368547.75, 1), C("92233720368547.8"));
    // The nearest double of the largest currency amount lies beyond it.
    EXPECT_THROW(ZAOK(922337203685477.5807, 4), EConvertError);
    EXPECT_THROW(ZAOK(1e16, 2), EConvertError);
    EXPECT_THROW(ZAOK(-1e300, 0), EConvertError);
}

TEST(GlobalNumbers, ZaokCurrRoundsTheExactAmountHalfAwayFromZero)
{
    struct TCase {
        // Counted in ten-thousandths: 26750 is 2.6750, and two decimals round it to 26800.
        int64_t Raw;
        int Decimals;
        int64_t Expected;
    };
    // 12345678901234567 is above 2^53, where doubles no longer hold every whole number, so a
    // detour through double would show up in the last digits. Four or more decimals return the
    // amount unchanged, even INT64_MIN.
    const TCase cases[] = {
        {26750, 2, 26800},
        {-26750, 2, -26800},
        {26749, 2, 26700},
        {25000, 0, 30000},
        {-25000, 0, -30000},
        {12345678901234567, 4, 12345678901234567},
        {12345678901234567, 3, 12345678901234570},
        {12345678901234565, 3, 12345678901234570},
        {-12345678901234550, 2, -12345678901234600},
        {INT64_MAX, 4, INT64_MAX},
        {INT64_MAX - 5000, 1, 9223372036854771000},
        {-INT64_MAX, 2, -9223372036854775800},
        {INT64_MIN, 200, INT64_MIN},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ZaokCurr(Currency::FromRaw(c.Raw), uint8_t(c.Decimals)), Currency::FromRaw(c.Expected))
            << c.Raw << " / " << c.Decimals;
    // The last four digits 5807 would round up to the next whole unit, past INT64_MAX. INT64_MIN
    // ends in 5808 and fails in the same way when rounded to 5810.
    EXPECT_THROW(ZaokCurr(Currency::FromRaw(INT64_MAX), 0), EOverflow);
    EXPECT_THROW(ZaokCurr(Currency::FromRaw(INT64_MIN), 3), EOverflow);
}

TEST(GlobalNumbers, ZaokLeavesLargeWholeAmountsAsTheyAre)
{
    // The representation correction stays below the kept decimals, so whole amounts of many digits keep
    // their value.
    EXPECT_EQ(ZAOK(10000000000.0, 4), C("10000000000"));
    EXPECT_EQ(ZAOK(-10000000000.0, 4), C("-10000000000"));
    EXPECT_EQ(ZAOK(12345678901234.5, 2), C("12345678901234.5"));
    EXPECT_EQ(ZAOK(12345678901234.5, 0), C("12345678901235"));
    EXPECT_EQ(ZAOK(123456789012.345, 2), C("123456789012.35"));
    EXPECT_EQ(CurrToStrDot4(C("10000000000")), "10000000000.0000");
}

TEST(GlobalNumbers, ZaokGoraRoundsAwayFromZero)
{
    // A remainder pushes the result outward only if it is still there at four decimals: 2.001
    // becomes 2.01, while 2.00001 is 2.0000 as an amount and stays 2. Negative values move away
    // from zero as well, so -1.231 gives -1.24.
    const TRoundCase cases[] = {
        {2.001, 2, "2.01"}, {2.00001, 2, "2"},   {-0.5, 0, "-1"},   {1.001, 2, "1.01"},  {1.00001, 2, "1"},
        {-1.231, 2, "-1.24"}, {0.1, 0, "1"},     {-0.1, 0, "-1"},   {2.675, 2, "2.68"},  {5, 0, "5"},
        {1.00011, 3, "1.001"}, {1.00016, 4, "1.0002"}, {0, 2, "0"}, {1.23456789, 6, "1.2346"},
    };
    for (const TRoundCase& c : cases)
        EXPECT_EQ(ZaokGora(c.Value, uint8_t(c.Decimals)), C(c.Expected)) << c.Value << " / " << c.Decimals;
    // -5 to -1 as a signed byte only convert to currency, ties to even.
    EXPECT_EQ(ZaokGora(1.23456, uint8_t(-1)), C("1.2346"));
    // 251 is -5 as a signed byte. 0.03125 lies halfway between 0.0312 and 0.0313, and the even
    // last digit wins.
    EXPECT_EQ(ZaokGora(0.03125, 251), C("0.0312"));
    EXPECT_EQ(ZaokGora(1.001, 250), C("1.001"));
}

TEST(GlobalNumbers, ZaokDolTruncatesTowardZero)
{
    EXPECT_EQ(ZaokDol(2.999, 2), C("2.99"));
    EXPECT_EQ(ZaokDol(-2.999, 2), C("-2.99"));
    EXPECT_EQ(ZaokDol(2.999, 0), C("2"));
    EXPECT_EQ(ZaokDol(1.23456, 4), C("1.2345"));
    // From five decimals on nothing is cut off; the value is just converted to currency with ties
    // to even, so 1.23455 goes up to 1.2346 although truncation would give 1.2345.
    EXPECT_EQ(ZaokDol(1.23455, 5), C("1.2346"));
    EXPECT_EQ(ZaokDol(0.03125, 9), C("0.0312"));
    EXPECT_EQ(ZaokDol(0.03135, 9), C("0.0314"));
}

TEST(GlobalNumbers, DivisionsRoundThroughZaok)
{
    // A zero divisor yields zero instead of an exception, here and in MulDivRounded below, so
    // callers cannot tell it from a true zero result.
    EXPECT_EQ(DivideRounded(10, 0, 2), Currency());
    EXPECT_EQ(DivideRounded(10, 3, 2), C("3.33"));
    EXPECT_EQ(DivideRounded(-10, 3, 4), C("-3.3333"));
    EXPECT_EQ(DivideRounded(1, 8, 2), C("0.13"));
    EXPECT_EQ(MulDivRounded(C("3"), C("0.35"), C("4"), 2), C("0.26"));    // 1.05 / 4 = 0.2625
    // The argument order differs between the variants: here the divisor comes second, 3 * 0.35 /
    // 4.
    EXPECT_EQ(MulDivRounded2(C("3"), C("4"), C("0.35"), 2), C("0.26"));
    // Here the divisor comes first, 10 * 1 / 3, and the result has four decimals.
    EXPECT_EQ(MulDivRounded4(C("3"), C("10"), C("1")), C("3.3333"));
    EXPECT_EQ(MulDivRounded(C("3"), C("5"), Currency(), 2), Currency());
    // The product is kept in full before dividing: it would not fit a currency value.
    EXPECT_EQ(MulDivRounded(C("900000000000"), C("100000"), C("1000000"), 2), C("90000000000"));
    EXPECT_EQ(AbsCurr(C("-12.5")), C("12.5"));
    EXPECT_EQ(AbsCurr(C("12.5")), C("12.5"));
}

TEST(GlobalNumbers, FloatToStrRoundedFormatsTheCorrectedValue)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = QChar(0x00A0);
    EXPECT_EQ(FloatToStrRounded(1234567.675, 2, QString()), QStringLiteral("1\u00A0234\u00A0567,68"));
    // The option "-s" leaves out the thousand separator; an empty option string keeps it.
    EXPECT_EQ(FloatToStrRounded(1234567.675, 2, QStringLiteral("-s")), "1234567,68");
    EXPECT_EQ(FloatToStrRounded(-2.675, 2, QStringLiteral("-s")), "-2,68");
    EXPECT_EQ(FloatToStrRounded(0.5, 0, QString()), "1");
    EXPECT_EQ(FloatToStrRounded(2.675, 15, QStringLiteral("-s")), "2,675000000000000");
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(FloatToStrRounded(-0.001, 2, QStringLiteral("-s")), "0,00");
}

TEST(GlobalNumbers, CurrToStrDot4IgnoresAndRestoresTheSettings)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u' ';
    EXPECT_EQ(CurrToStrDot4(C("1234.5")), "1234.5000");
    EXPECT_EQ(CurrToStrDot4(C("-0.0001")), "-0.0001");
    EXPECT_EQ(CurrToStrDot4(C("123456789012.3456")), "123456789012.3456");
    EXPECT_EQ(CurrToStrDot4(C("-922337203685477")), "-922337203685477.0000");
    // The function writes a point and no grouping whatever the settings say, and the caller's
    // settings must be unchanged afterwards.
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(FormatSettings().ThousandSeparator, u' ');
}

TEST(GlobalNumbers, CurrToStrDot4WritesEveryDigitOfTheAmount)
{
    // The large amounts have raw counts far above 2^53, so a conversion through double would
    // corrupt their last digits. Smallest is a case of its own: its magnitude does not fit in
    // int64_t, so it cannot simply be negated.
    const struct {
        Currency Value;
        const char* Expected;
    } cases[] = {
        {Largest, "922337203685477.5807"},
        {Smallest, "-922337203685477.5808"},
        {C("192233703685477.5807"), "192233703685477.5807"},
        {C("-192233703685477.5807"), "-192233703685477.5807"},
        {C("100000000000000.0001"), "100000000000000.0001"},
        {C("99999999999999.9999"), "99999999999999.9999"},
        {C("0.0001"), "0.0001"},
        {C("-0.0001"), "-0.0001"},
        {Currency(), "0.0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrToStrDot4(c.Value), QLatin1String(c.Expected)) << c.Expected;
}

TEST(GlobalNumbers, CurrToStrRoundedShowsTheExactAmountRoundedHalfAwayFromZero)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = QChar(0x00A0);
    // The text may show amounts that a Currency cannot hold: Smallest with no decimals gives
    // -922337203685478, where rounding to a Currency would overflow. Decimals beyond the fourth
    // are filled with zeros, and a carry may add a group, as 999.9999 shows.
    const struct {
        Currency Value;
        int Decimals;
        const char* Options;
        const char* Expected;
    } cases[] = {
        {Largest, 4, "", "922\u00A0337\u00A0203\u00A0685\u00A0477,5807"},
        {Largest, 3, "-s", "922337203685477,581"},
        {Smallest, 0, "-s", "-922337203685478"},
        {Smallest, 4, "-s", "-922337203685477,5808"},
        {C("2.675"), 2, "", "2,68"},
        {C("-2.675"), 2, "", "-2,68"},
        {C("-0.004"), 2, "", "0,00"},
        {C("0.5"), 0, "", "1"},
        {C("1234.5"), 6, "", "1\u00A0234,500000"},
        {C("999.9999"), 2, "", "1\u00A0000,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrToStrRounded(c.Value, uint8_t(c.Decimals), QString::fromLatin1(c.Options)),
                  QString::fromUtf8(c.Expected))
            << c.Expected;
}

TEST(GlobalNumbers, MulDivRoundedWorksOnTheExactAmounts)
{
    EXPECT_EQ(MulDivRounded(Largest, C("1"), C("1"), 4), Largest);
    EXPECT_EQ(MulDivRounded(Smallest, C("1"), C("1"), 4), Smallest);
    // Largest times 3 exceeds the range, but the division by 3 brings it back; dividing first
    // would lose the remainder.
    EXPECT_EQ(MulDivRounded2(Largest, C("3"), C("3"), 4), Largest);
    EXPECT_EQ(MulDivRounded4(C("1"), Smallest, C("1")), Smallest);
    // A tie of a large amount rounds away from zero like a small one.
    EXPECT_EQ(MulDivRounded(C("1234567890123.455"), C("1"), C("1"), 2), C("1234567890123.46"));
    EXPECT_EQ(MulDivRounded(C("-1234567890123.455"), C("1"), C("1"), 2), C("-1234567890123.46"));
    EXPECT_EQ(MulDivRounded(C("192233703685477.5807"), C("2"), C("2"), 4), C("192233703685477.5807"));
    EXPECT_EQ(MulDivRounded(C("-0.125"), C("1"), C("1"), 2), C("-0.13"));
    EXPECT_EQ(MulDivRounded(C("1"), C("1"), C("-3"), 4), C("-0.3333"));
    // Only the final result has to fit, and twice the largest amount does not.
    EXPECT_THROW(MulDivRounded(Largest, C("2"), C("1"), 4), EOverflow);
}

TEST(GlobalNumbers, StrToInt0AndThousands)
{
    EXPECT_EQ(StrToInt0(QStringLiteral("  12")), 12);
    // Blanks are accepted in front but not behind. Unreadable or too large text also gives 0, so 0
    // does not prove that the text held a zero.
    EXPECT_EQ(StrToInt0(QStringLiteral("12 ")), 0);
    EXPECT_EQ(StrToInt0(QString()), 0);
    EXPECT_EQ(StrToInt0(QStringLiteral("   ")), 0);
    EXPECT_EQ(StrToInt0(QStringLiteral("-7")), -7);
    EXPECT_EQ(StrToInt0(QStringLiteral("x1")), 0);
    EXPECT_EQ(StrToInt0(QStringLiteral("99999999999")), 0);

    const TFormatSettingsGuard guard;
    FormatSettings().ThousandSeparator = QChar(0x00A0);
    FormatSettings().DecimalSeparator = u',';
    EXPECT_EQ(StrToIntNoThousands(QStringLiteral("1\u00A0234\u00A0567")), 1234567);
    // The thousand separator is a no-break space here, so an ordinary space is not removed and the
    // text is no number.
    EXPECT_EQ(StrToIntNoThousands(QStringLiteral("1 234")), 0);
    EXPECT_EQ(StrToCurrNoThousands(QStringLiteral("1\u00A0234,56")), C("1234.56"));
    EXPECT_EQ(StrToCurrNoThousands(QStringLiteral("1.234,56")), Currency());
}

TEST(GlobalNumbers, StrStToCurrWithABlankThousandSeparator)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = QChar(0x00A0);
    EXPECT_EQ(StrStToCurr(QStringLiteral("1\u00A0234,56")), C("1234.56"));
    EXPECT_EQ(StrStToCurr(QStringLiteral("12.5")), C("12.5"));
    // The point is taken as the decimal mark and the digits after the comma simply follow, so the
    // text reads as 1.23456 and is stored as 1.2346.
    EXPECT_EQ(StrStToCurr(QStringLiteral("1.234,56")), C("1.2346"));
    EXPECT_EQ(StrStToCurr(QStringLiteral("abc")), Currency());
    EXPECT_EQ(StrStToCurr(QStringLiteral("-7")), C("-7"));
    // Ordinary blanks and the currency letters are dropped before reading, while the sign is kept.
    EXPECT_EQ(StrStToCurr(QStringLiteral("  -1 234,50 zł ")), C("-1234.5"));
    EXPECT_EQ(StrStToCurrNoSpaces(QStringLiteral(" 1 234,5")), C("1234.5"));
}

TEST(GlobalNumbers, StrStToCurrWithAPointOrCommaThousandSeparator)
{
    const TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    // The point counts as a decimal mark even though it is the thousand separator here.
    EXPECT_EQ(StrStToCurr(QStringLiteral("12.5")), C("12.5"));
    EXPECT_EQ(StrStToCurr(QStringLiteral("12,5")), C("12.5"));
    EXPECT_EQ(StrStToCurr(QStringLiteral(" -3 ")), C("-3"));
    // With both marks present the result is zero, unlike the 1.2346 under a blank thousand
    // separator.
    EXPECT_EQ(StrStToCurr(QStringLiteral("1.234,56")), Currency());
    EXPECT_EQ(StrStToCurr(QStringLiteral("abc")), Currency());
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(FormatSettings().ThousandSeparator, u'.');
}

TEST(GlobalNumbers, IsDigitsOnly)
{
    // Empty text passes, so a caller that needs a number has to check for emptiness separately.
    EXPECT_TRUE(IsDigitsOnly(QString()));
    EXPECT_TRUE(IsDigitsOnly(QStringLiteral("0123456789")));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("12 ")));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("-1")));
    // Arabic-Indic digits are refused although Unicode classes them as digits; only 0 to 9 count.
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral("١٢")));
}
