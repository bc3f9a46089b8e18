/*
 * Checks the spelling of amounts in Polish and English by comparing whole phrases, including the
 * word forms, the sign, the hundredths and the largest amount accepted. Amounts start as decimal
 * text, so a case such as 0.0050 does not pass through a binary floating-point literal. Pl and En
 * fix the flags to the built-in currency words; the tests of other unit names call Slownie and
 * SlownieAng directly.
 */
#include "foundation/toolbox/GlobalWords.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

using namespace Global;

namespace {

Currency Amount(const char* text) { return Currency::FromDecimalText(QString::fromLatin1(text)); }

// The first flag asks for currency words and the second for the caller's own names, so the two
// empty names play no part here.
QString Pl(const char* amount) { return Slownie(Amount(amount), true, false, QString(), QString()); }

// With hundredthsInWords false the fraction is written in digits over 100.
QString En(const char* amount, bool hundredthsInWords)
{
    return SlownieAng(Amount(amount), true, false, QString(), QString(), hundredthsInWords);
}

// The amount stays as text so that a failing case is reported just as it was typed.
struct TCase {
    const char* Amount;
    const char16_t* Expected;
};

} // namespace

TEST(GlobalWords, SlownieWithCurrencyWords)
{
    // The noun follows the end of the number: 22 takes "złote" but 12, a teen, takes "złotych", as
    // does 2000 with its empty last group. The sign is spelled even when the whole part is zero,
    // as in -0.5. Half a grosz counts as one, so 0.0050 gives "jeden grosz" and 0.0049 none.
    const TCase cases[] = {
        {"1234.56", u"jeden tysiąc dwieście trzydzieści cztery złote, pięćdziesiąt sześć groszy"},
        {"0", u"zero złotych, zero groszy"},
        {"21", u"dwadzieścia jeden złotych, zero groszy"},
        {"22", u"dwadzieścia dwa złote, zero groszy"},
        {"12", u"dwanaście złotych, zero groszy"},
        {"101", u"sto jeden złoty, zero groszy"},
        {"1.01", u"jeden złoty, jeden grosz"},
        {"0.01", u"zero złotych, jeden grosz"},
        {"2.02", u"dwa złote, dwa grosze"},
        {"15.15", u"piętnaście złotych, piętnaście groszy"},
        {"1000000", u"jeden milion złotych, zero groszy"},
        {"2000000", u"dwa miliony złotych, zero groszy"},
        {"5000000", u"pięć milionów złotych, zero groszy"},
        {"1001", u"jeden tysiąc jeden złoty, zero groszy"},
        {"2000", u"dwa tysiące złotych, zero groszy"},
        {"22000", u"dwadzieścia dwa tysiące złotych, zero groszy"},
        {"999999999.99", u"dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć "
                         u"tysięcy dziewięćset dziewięćdziesiąt dziewięć złotych, dziewięćdziesiąt dziewięć groszy"},
        {"-5", u"minus pięć złotych, zero groszy"},
        {"-0.5", u"minus zero złotych, pięćdziesiąt groszy"},
        {"3.9949", u"trzy złote, sto groszy"},
        {"3.9999", u"trzy złote, sto groszy"},
        {"0.0049", u"zero złotych, zero groszy"},
        {"0.0050", u"zero złotych, jeden grosz"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Pl(c.Amount), QString::fromUtf16(c.Expected)) << c.Amount;
}

TEST(GlobalWords, SlownieBeyondOneThousandMillion)
{
    EXPECT_EQ(Pl("1000000000"), QStringLiteral("jeden miliard złotych, zero groszy"));
    // The whole part may reach the largest signed 32-bit number, and the fraction does not count
    // against it.
    EXPECT_EQ(Pl("2147483647.99"),
              QStringLiteral("dwa miliardy sto czterdzieści siedem milionów czterysta osiemdziesiąt trzy tysiące "
                             "sześćset czterdzieści siedem złotych, dziewięćdziesiąt dziewięć groszy"));
    EXPECT_EQ(Pl("-2147483647"),
              QStringLiteral("minus dwa miliardy sto czterdzieści siedem milionów czterysta osiemdziesiąt trzy "
                             "tysiące sześćset czterdzieści siedem złotych, zero groszy"));
    EXPECT_THROW(Pl("2147483648"), ERangeError);
    // Refused although it would fit a signed 32-bit number: the limit applies to the size without
    // the sign and is the same on both sides.
    EXPECT_THROW(Pl("-2147483648"), ERangeError);
    // This raw value has no positive counterpart in 64 bits, so it cannot simply be negated, yet
    // it has to end in the same exception.
    EXPECT_THROW(Slownie(Currency::FromRaw(INT64_MIN), true, false, QString(), QString()), ERangeError);
}

TEST(GlobalWords, SlownieUnitNames)
{
    EXPECT_EQ(Slownie(Amount("5"), true, true, QStringLiteral("EUR"), QStringLiteral("ct")),
              QStringLiteral("pięć EUR, zero ct"));
    // The blank before the name of the hundredths stays even when that name is empty, while the
    // whole part leaves none before the comma.
    EXPECT_EQ(Slownie(Amount("3.10"), false, false, QString(), QString()), QStringLiteral("trzy, dziesięć "));
    EXPECT_EQ(Slownie(Amount("3.10"), true, true, QString(), QString()), QStringLiteral("trzy, dziesięć "));
    // The caller's names apply even when the first flag is off.
    EXPECT_EQ(Slownie(Amount("3.10"), false, true, QStringLiteral("USD"), QString()), QStringLiteral("trzy USD, dziesięć "));
}

TEST(GlobalWords, SlownieAng)
{
    EXPECT_EQ(En("1234.56", true), QStringLiteral("one thousand two hundred thirty-four zloty and fifty-six groszy"));
    EXPECT_EQ(En("1234.56", false), QStringLiteral("one thousand two hundred thirty-four zloty and 56/100"));
    // The hundredths have no leading zero: 5/100, not 05/100.
    EXPECT_EQ(En("20.05", false), QStringLiteral("twenty zloty and 5/100"));
    EXPECT_EQ(En("0", true), QStringLiteral("zero zloty and zero groszy"));
    EXPECT_EQ(En("0", false), QStringLiteral("zero zloty and 0/100"));
    EXPECT_EQ(En("1", true), QStringLiteral("one zloty and zero groszy"));
    EXPECT_EQ(En("-13.9999", false), QStringLiteral("minus thirteen zloty and 100/100"));
    EXPECT_EQ(En("2000000", false), QStringLiteral("two million zloty and 0/100"));
    EXPECT_EQ(En("1500000000.5", true), QStringLiteral("one billion five hundred million zloty and fifty groszy"));
    EXPECT_EQ(SlownieAng(Amount("7.70"), false, false, QString(), QString(), true), QStringLiteral("seven and seventy "));
    EXPECT_EQ(SlownieAng(Amount("7.70"), true, true, QStringLiteral("EUR"), QStringLiteral("cents"), true),
              QStringLiteral("seven EUR and seventy cents"));
    // With digits over 100 the name given for the hundredths is left out.
    EXPECT_EQ(SlownieAng(Amount("7.70"), true, true, QStringLiteral("EUR"), QStringLiteral("cents"), false),
              QStringLiteral("seven EUR and 70/100"));
    // The English spelling has a limit too: 1.5 billion is accepted above, three billion is not.
    EXPECT_THROW(En("3000000000", true), ERangeError);
}
