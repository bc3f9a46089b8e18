/*
 * Checks the DES block routine and its bit numbering, then the text coding and the string list
 * that rest on hexadecimal coded text. The Coded and Decoded helpers run the two directions of
 * KodujDekodujTekst, and most text tests compare a round trip, because a fresh key makes the coded
 * form differ from call to call. The list test reads its file both raw and through
 * TCodedStringList.
 */
#include "foundation/coding/Coded.h"
#include "foundation/coding/StrCoded.h"
#include "platform/rtl/Exception.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

// Lays the number out with its highest byte first, filling from index 7 down: 0x0102 puts 0x02 at
// index 7 and 0x01 at index 6.
Coded::TBlock64 CodedBlock(quint64 value)
{
    Coded::TBlock64 block{};
    for (int i = 7; i >= 0; --i) {
        block[static_cast<std::size_t>(i)] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return block;
}

// Shares its name with the Coded namespace. Coded:: still finds the namespace, because lookup
// before :: ignores functions.
QString Coded(const QString& plain)
{
    QString result;
    StrCoded::KodujDekodujTekst(plain, true, result);
    return result;
}

QString Decoded(const QString& coded)
{
    QString result;
    StrCoded::KodujDekodujTekst(coded, false, result);
    return result;
}

TEST(CodedTest, DesAgreesWithPublishedVectors)
{
    const struct {
        quint64 Key;
        quint64 Plain;
        quint64 Cipher;
    } vectors[] = {
        {0x133457799BBCDFF1ULL, 0x0123456789ABCDEFULL, 0x85E813540F0AB405ULL},
        {0x0123456789ABCDEFULL, 0x4E6F772069732074ULL, 0x3FA40E8A984D4815ULL},
        {0x0E329232EA6D0D73ULL, 0x8787878787878787ULL, 0x0000000000000000ULL},
        {0x0101010101010101ULL, 0x8000000000000000ULL, 0x95F8A5E5DD31D900ULL},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(Coded::DesBlock(CodedBlock(v.Plain), CodedBlock(v.Key), true), CodedBlock(v.Cipher)) << std::hex << v.Key;
        EXPECT_EQ(Coded::DesBlock(CodedBlock(v.Cipher), CodedBlock(v.Key), false), CodedBlock(v.Plain)) << std::hex << v.Key;
    }
}

TEST(CodedTest, KeyParityBitsAreIgnored)
{
    // The two keys differ only in the lowest bit of some bytes, such as 0x13 against 0x12, and
    // those bits must not affect the result.
    const Coded::TBlock64 plain = CodedBlock(0x0123456789ABCDEFULL);
    EXPECT_EQ(Coded::DesBlock(plain, CodedBlock(0x133457799BBCDFF1ULL), true),
              Coded::DesBlock(plain, CodedBlock(0x123456789ABCDEF0ULL), true));
}

TEST(CodedTest, BitOneIsTheHighBitOfTheFirstByte)
{
    Coded::TBlock64 block{};
    // Bits count from 1 to 64: bit 1 is 0x80 of the first byte and bit 64 is 0x01 of the last.
    Coded::SetBit(block, 1, true);
    Coded::SetBit(block, 64, true);
    EXPECT_EQ(block, CodedBlock(0x8000000000000001ULL));
    EXPECT_TRUE(Coded::GetBit(block, 1));
    EXPECT_FALSE(Coded::GetBit(block, 2));
    Coded::SetBit(block, 1, false);
    EXPECT_EQ(block, CodedBlock(0x0000000000000001ULL));
}

TEST(StrCodedTest, CodedFormIsKeyThenOneBlockPerSlice)
{
    // The key takes 16 digits and each started slice of 8 characters another 16, so 9 characters
    // give 16 + 2 * 16 = 48. Empty text gets no key at all.
    const struct {
        QString Plain;
        qsizetype Digits;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("a"), 32},
        {QStringLiteral("12345678"), 32},
        {QStringLiteral("123456789"), 48},
    };
    for (const auto& c : cases) {
        const QString coded = Coded(c.Plain);
        EXPECT_EQ(coded.size(), c.Digits) << c.Plain.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(coded).hasMatch());
        EXPECT_EQ(Decoded(coded), c.Plain);
    }
}

TEST(StrCodedTest, EachCodingTakesAFreshKey)
{
    const QString plain = QStringLiteral("sekretne café");
    const QString first = Coded(plain);
    const QString second = Coded(plain);
    EXPECT_NE(first, second);
    EXPECT_EQ(Decoded(first), plain);
    EXPECT_EQ(Decoded(second), plain);
    // Decoding accepts lower-case hexadecimal digits too, although coding writes upper case.
    EXPECT_EQ(Decoded(first.toLower()), plain);
}

TEST(StrCodedTest, ZeroCharactersAreLost)
{
    // The round trip is exact only for text without zero characters; here the fifth character
    // vanishes and the rest closes up.
    const QString plain = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    EXPECT_EQ(Decoded(Coded(plain)), QStringLiteral("abcd"));
}

TEST(StrCodedTest, CharactersAboveLatin1CannotBeCoded)
{
    EXPECT_THROW(Coded(QStringLiteral("Łódź")), ERangeError);
}

TEST(StrCodedTest, MalformedCodedTextsAreRefused)
{
    const QString valid = Coded(QStringLiteral("abc"));
    // The valid text has 32 digits. The bad ones are a length that is no multiple of 16, a wrong
    // digit in the last block, a wrong digit in the key, and one digit too many.
    const QString malformed[] = {
        QString(20, u'0'),
        valid.left(valid.size() - 1) + u'G',
        QStringLiteral("G") + valid.mid(1),
        valid + QStringLiteral("0"),
    };
    for (const QString& text : malformed) {
        try {
            Decoded(text);
            ADD_FAILURE() << text.toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Dekodowanie nie jest możliwe."));
        }
    }
}

TEST(StrCodedTest, CodedStringListKeepsEveryLineCodedInItsFile)
{
    const vhtest::TempDir dir;
    const QString fileName = dir.File(QStringLiteral("lista.txt"));
    TCodedStringList list;
    list.Add(QStringLiteral("pierwsza linia"));
    list.Add(QString());
    list.Add(QStringLiteral("USER=ADMIN"));
    list.SaveToFile(fileName);
    // Saving twice shows that coding leaves the lines in memory plain. Were they coded in place,
    // the second save would code 48 digits again and write 16 + 6 * 16 = 112.
    list.SaveToFile(fileName);
    EXPECT_EQ(list.Strings(0), QStringLiteral("pierwsza linia"));

    // A plain list shows the file's raw lines: 14 and 10 characters both need two slices, hence 48
    // digits, and the empty line stays empty.
    TStringList onDisk;
    onDisk.LoadFromFile(fileName);
    ASSERT_EQ(onDisk.Count(), 3);
    EXPECT_EQ(onDisk.Strings(0).size(), 48);
    EXPECT_EQ(onDisk.Strings(1), QString());
    EXPECT_EQ(onDisk.Strings(2).size(), 48);

    TCodedStringList loaded;
    loaded.LoadFromFile(fileName);
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Strings(0), QStringLiteral("pierwsza linia"));
    EXPECT_EQ(loaded.Strings(1), QString());
    EXPECT_EQ(loaded.Strings(2), QStringLiteral("USER=ADMIN"));
}

} // namespace
