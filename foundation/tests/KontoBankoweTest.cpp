/*
 * Tests the arithmetic and the layout rules of bank accounts: computing check digits, building an
 * account from a bank code and a customer number, judging whole accounts, and the small text
 * helpers these rest on.
 */
#include "platform/rtl/Exception.h"
#include "foundation/toolbox/uKontoBankowe.h"

#include <gtest/gtest.h>

using namespace KontoBankowe;

namespace {

TEST(KontoBankoweTest, CheckDigitsOfAPolishAccount)
{
    // The 24 digits without their check digits give the 61 that starts the valid account in the
    // next test.
    EXPECT_EQ(GetKodNpKontaBankowego(QStringLiteral("109010140000071219812874")), QStringLiteral("61"));
    // With true the number is padded to 16 digits: 2 + 8 + 16 = 26. With false it is padded to 12.
    EXPECT_EQ(GetKontoNpKoduStalegoINrKontrah(QStringLiteral("10901014"), 1234, true),
              QStringLiteral("84109010140000000000001234"));
    EXPECT_EQ(GetKontoNpKoduStalegoINrKontrah(QStringLiteral("10901014"), 1234, false).mid(2),
              QStringLiteral("10901014000000001234"));
    EXPECT_THROW(GetKontoNpKoduStalegoINrKontrah(QStringLiteral("10901014"), -5, true), EConvertError);
    EXPECT_THROW(GetKodNpKontaBankowego(QStringLiteral("12AB")), EConvertError);
}

TEST(KontoBankoweTest, ValidityOfAccounts)
{
    // An empty account counts as valid. The longer German one fails on length, the British one on
    // a digit where the bank's letters belong. ZZ19 1234 becomes 1234353519, which leaves 1 when
    // divided by 97; ZZ20 leaves 2.
    const struct {
        const char* konto;
        bool valid;
    } cases[] = {
        {"61 1090 1014 0000 0712 1981 2874", true},
        {"61 1090 1014 0000 0712 1981 2875", false},
        {"61-1090-1014-0000-0712-1981-2874", true},
        {"pl61109010140000071219812874", true},
        {"", true},
        {"   ", true},
        {"DE89 3704 0044 0532 0130 00", true},
        {"DE89 3704 0044 0532 0130 000", false},
        {"GB82 WEST 1234 5698 7654 32", true},
        {"GB82 1EST 1234 5698 7654 32", false},
        // No layout for the country: the check digits alone decide.
        {"ZZ19 1234", true},
        {"ZZ20 1234", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KontoJestPrawidlowe(QString::fromUtf8(c.konto)), c.valid) << c.konto;
    EXPECT_THROW(KontoJestPrawidlowe(QStringLiteral("!!")), EConvertError);
}

TEST(KontoBankoweTest, Helpers)
{
    EXPECT_EQ(LiteraNaLiczbe(u'A'), QStringLiteral("10"));
    EXPECT_EQ(LiteraNaLiczbe(u'Z'), QStringLiteral("35"));
    EXPECT_EQ(ZamienLitery(QStringLiteral("PL61")), QStringLiteral("252161"));
    // Thirteen digits do not fit 32 bits.
    EXPECT_EQ(Modulo97(QStringLiteral("1234567890123")), int32_t(1234567890123LL % 97));
    // PL is added when no country is given.
    EXPECT_EQ(NormalizujKonto(QStringLiteral("61 1090-ab")), QStringLiteral("PL611090AB"));
    EXPECT_EQ(NormalizujKonto(QStringLiteral("de89")), QStringLiteral("DE89"));
}

} // namespace
