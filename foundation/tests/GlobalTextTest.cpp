/*
 * Feeds the text helpers with tables of inputs and compares the exact text or bytes that come
 * back, from replacing and padding to code pages, UTF-8 output and address lines. Two settings
 * outside the arguments steer some results: FiscalCodePageMode and the decimal separator of the
 * format settings. Tests that change them hold a guard object created before the change. The order
 * of kPolishLetters is shared by the byte tables and the transliteration check, so they can only
 * change together.
 */
#include "foundation/toolbox/GlobalText.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QBuffer>

#include <array>
#include <gtest/gtest.h>

using namespace Global;
using namespace Qt::StringLiterals;

namespace {

// Gives failure messages readable UTF-8; a char16_t pointer put into the stream would not appear
// as text.
std::string ShowText(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

// Restores the fiscal code-page mode a test changes.
class TFiscalModeGuard {
public:
    // The member initializer saves the old mode before the body overwrites it, so the destructor
    // can put it back even when a test leaves early.
    explicit TFiscalModeGuard(uint8_t mode) : FSaved(FiscalCodePageMode) { FiscalCodePageMode = mode; }
    ~TFiscalModeGuard() { FiscalCodePageMode = FSaved; }
    // A copy would write the saved mode back a second time, at the end of its own life.
    TFiscalModeGuard(const TFiscalModeGuard&) = delete;
    TFiscalModeGuard& operator=(const TFiscalModeGuard&) = delete;

private:
    uint8_t FSaved;
};

// Capital and small letter alternate, nine pairs in all.
const QString kPolishLetters = QStringLiteral("ĄąĆćĘęŁłŃńÓóŚśŹźŻż");

// The buffer has to be open before the write, since WriteTextUtf8 raises EInOutError for a closed
// device.
QByteArray Utf8Written(const QString& text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteTextUtf8(text, buffer);
    return bytes;
}

} // namespace

TEST(GlobalText, ZastapReplacesLeftToRightWithoutRescanning)
{
    struct Case {
        const char16_t* OldText;
        const char16_t* NewText;
        const char16_t* Text;
        const char16_t* Result;
        int32_t Count;
    };
    // A match is consumed once: "aa" in "aaa" matches at the start, leaving one "a", hence "ba"
    // and a count of 1. Inserted text is not searched again, or "a" to "aa" would never end. An
    // empty search text and a replacement equal to the search text both count 0.
    const Case cases[] = {
        {u"a", u"aa", u"aaa", u"aaaaaa", 3}, {u"x", u"x", u"axa", u"axa", 0}, {u"", u"b", u"abc", u"abc", 0},
        {u"q", u"b", u"abc", u"abc", 0},     {u"aa", u"b", u"aaa", u"ba", 1}, {u"ł", u"", u"łała", u"aa", 2},
        {u"A", u"b", u"aA", u"ab", 1},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf16(c.Text);
        // Zastap changes its third argument and returns the count, while ZastapF returns the new
        // text, so both run on the same case.
        EXPECT_EQ(Zastap(QString::fromUtf16(c.OldText), QString::fromUtf16(c.NewText), text), c.Count) << ShowText(c.Text);
        EXPECT_EQ(text, QString::fromUtf16(c.Result));
        EXPECT_EQ(ZastapF(QString::fromUtf16(c.OldText), QString::fromUtf16(c.NewText), QString::fromUtf16(c.Text)),
                  QString::fromUtf16(c.Result));
    }
}

// The literals are split after the hex escape because a following "a" would be read as another hex
// digit.
TEST(GlobalText, ZastapFAnsiWorksOnWindows1250Bytes)
{
    // "ł" is B3, "ą" is B9 in Windows-1250.
    EXPECT_EQ(ZastapFAnsi("l", "\xB3", "lala"), QByteArray("\xB3" "a\xB3" "a"));
    EXPECT_EQ(ZastapFAnsi("\xB9", "a", "\xB9\xB9"), QByteArray("aa"));
}

TEST(GlobalText, CaseInsensitiveComparisonsFollowThePolishLocale)
{
    EXPECT_TRUE(SameTextAnsi(u"Łódź"_s, u"łÓDŹ"_s));
    EXPECT_TRUE(SameTextAnsi(QString(), QString()));
    // Only case is ignored; a letter with a diacritic remains a different letter.
    EXPECT_FALSE(SameTextAnsi(u"a"_s, u"ą"_s));
    EXPECT_FALSE(SameTextAnsi(u"abc"_s, u"abd"_s));

    // Positions count from 1, so a match at the second letter gives 2 and 0 is free to mean not
    // found. An empty search text is also not found.
    EXPECT_EQ(PosNoCase(u"ÓD"_s, u"łódź"_s), 2);
    EXPECT_EQ(PosNoCase(u"b"_s, u"aBc"_s), 2);
    EXPECT_EQ(PosNoCase(u"x"_s, u"abc"_s), 0);
    EXPECT_EQ(PosNoCase(QString(), u"abc"_s), 0);
}

TEST(GlobalText, SmallHelpers)
{
    EXPECT_EQ(CharAtPos(u"abc"_s, 1), QChar(u'a'));
    EXPECT_EQ(CharAtPos(u"abc"_s, 3), QChar(u'c'));
    // Positions run from 1 to the length; outside that range the result is the null character, not
    // an error.
    EXPECT_EQ(CharAtPos(u"abc"_s, 4), QChar(0));
    EXPECT_EQ(CharAtPos(u"abc"_s, 0), QChar(0));

    EXPECT_EQ(TextForPrint(u"ż 1"_s), u"ż 1"_s);

    // The separator appears only between two texts that are not empty, so a list can be built up
    // from an empty start.
    EXPECT_EQ(AppendWithSep(u"a"_s, QString(), u", "_s), u"a"_s);
    EXPECT_EQ(AppendWithSep(QString(), u"b"_s, u", "_s), u"b"_s);
    EXPECT_EQ(AppendWithSep(u"a"_s, u"b"_s, u", "_s), u"a, b"_s);

    EXPECT_EQ(RepeatChar(u'-', 3), u"---"_s);
    EXPECT_EQ(RepeatChar(u'-', 0), QString());
    // A negative count acts like zero.
    EXPECT_EQ(RepeatChar(u'-', -2), QString());
    EXPECT_EQ(RepeatText(u"ab"_s, 3), u"ababab"_s);
    EXPECT_EQ(RepeatText(u"ab"_s, -1), QString());

    EXPECT_EQ(TakNie(true), u"Tak"_s);
    EXPECT_EQ(TakNie(false), u"Nie"_s);
}

// The letter names the side the text is aligned to: P fills on the left, L on the right. Letters
// are case-sensitive here, so "p" leaves a short text as it is, unlike in TxtFormat.
TEST(GlobalText, TxtPadsOnTheNamedSideAndCuts)
{
    EXPECT_EQ(Txt(u"abc"_s, 5, u'P', u'0'), u"00abc"_s);
    EXPECT_EQ(Txt(u"abc"_s, 5, u'L', u'.'), u"abc.."_s);
    EXPECT_EQ(Txt(u"abc"_s, 5, u'p', u'0'), u"abc"_s);
    EXPECT_EQ(Txt(u"abc"_s, 5, u'S', u'0'), u"abc"_s);
    // Text that is too long keeps its beginning, even when aligned to the right.
    EXPECT_EQ(Txt(u"abc"_s, 2, u'P', u'0'), u"ab"_s);
    EXPECT_EQ(Txt(u"abc"_s, 3, u'x', u'0'), u"abc"_s);
    EXPECT_EQ(Txt(u"abc"_s, 0, u'P', u'0'), QString());
    EXPECT_EQ(Txt(u"abc"_s, -4, u'P', u'0'), QString());
}

TEST(GlobalText, TxtFormatAlignsFillsAndCuts)
{
    struct Case {
        const char16_t* Text;
        int32_t Width;
        const char16_t* Format;
        const char16_t* Result;
    };
    // Format letters combine in any order and case: L, P and S align left, right and centred, X
    // takes the next character as fill, O allows cutting. "SX*" at width 8 has 5 places to spare,
    // 2 on the left and 3 on the right. Left and blank are the defaults, also when X ends the
    // format. Without O, longer text stays whole.
    const Case cases[] = {
        {u"abc", 8, u"SX*", u"**abc***"},
        {u"42", 5, u"PX0", u"00042"},
        {u"abcdefgh", 5, u"LO", u"abcde"},
        {u"abcdefgh", 5, u"L", u"abcdefgh"},
        {u"abc", 6, u"", u"abc   "},
        {u"abc", 6, u"x.p", u"...abc"},
        {u"abc", 5, u"s", u" abc "},
        {u"ab", 5, u"X", u"ab   "},
        {u"ab", 4, u"oPx-", u"--ab"},
        {u"abc", 0, u"P", u"abc"},
        {u"abc", 0, u"O", u""},
        // A surrogate pair is one character.
        {u"a\U0001F600", 4, u"PX_", u"__a\U0001F600"},
        {u"\U0001F600\U0001F600\U0001F600", 2, u"O", u"\U0001F600\U0001F600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxtFormat(QString::fromUtf16(c.Text), c.Width, QString::fromUtf16(c.Format)),
                  QString::fromUtf16(c.Result))
            << ShowText(c.Text) << " " << c.Width << " " << ShowText(c.Format);

    EXPECT_EQ(TxtFormatInt(42, 5, u"PX0"_s), u"00042"_s);
    // The minus sign counts towards the width, leaving two blanks of four.
    EXPECT_EQ(TxtFormatInt(-7, 4, u"P"_s), u"  -7"_s);
}

TEST(GlobalText, TxtFormatRefusesWhatAShortStringCannotHold)
{
    // 255 is the last length accepted. Text, width and format are checked separately, so 256
    // characters are refused even for width 10.
    EXPECT_EQ(TxtFormat(QString(255, u'a'), 255, u"P"_s).size(), 255);
    EXPECT_THROW(TxtFormat(QString(256, u'a'), 10, u"P"_s), ERangeError);
    EXPECT_THROW(TxtFormat(u"a"_s, 256, u"P"_s), ERangeError);
    EXPECT_THROW(TxtFormat(u"a"_s, -1, u"P"_s), ERangeError);
    EXPECT_THROW(TxtFormat(u"a"_s, 5, QString(256, u'P')), ERangeError);
}

TEST(GlobalText, TrimSpacesVarTrimsOnlyBlanks)
{
    // A tab is not a blank: it is kept and also stops the trimming, so the blanks outside it go
    // and the tab stays.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"   ", u""}, {u"  a b  ", u"a b"}, {u"\t", u"\t"}, {u" ", u""}, {u"", u""}, {u" \ta\t ", u"\ta\t"},
    };
    for (const auto& [in, out] : cases) {
        QString text = QString::fromUtf16(in);
        TrimSpacesVar(text);
        EXPECT_EQ(text, QString::fromUtf16(out)) << ShowText(in);
    }
}

TEST(GlobalText, CharacterRemoval)
{
    EXPECT_EQ(RemovePolishLetters(u"ŁĘCZNA"_s), u"LECZNA"_s);
    EXPECT_EQ(RemovePolishLetters(kPolishLetters), u"AaCcEeLlNnOoSsZzZz"_s);
    // Accented letters outside the Polish alphabet pass unchanged.
    EXPECT_EQ(RemovePolishLetters(u"é"_s), u"é"_s);

    const QString special = uR"(~`!@#$%^&*()-+={}[];:|\/"'<>,.?)"_s;
    // Each of the 31 characters becomes one underscore, so the length is kept. The flag decides
    // only whether blanks are replaced as well.
    EXPECT_EQ(ReplaceSpecialChars(special + u" a_1"_s, false), QString(31, u'_') + u" a_1"_s);
    EXPECT_EQ(ReplaceSpecialChars(u"a b"_s, true), u"a_b"_s);

    // Backslash and colon are kept, though the other reserved characters are removed without a
    // substitute.
    EXPECT_EQ(RemoveFileNameChars(uR"(a*b|c/d"e<f>g?h\i:j)"_s), uR"(abcdefgh\i:j)"_s);
    EXPECT_EQ(RemoveDashes(u"12-345-6"_s), u"123456"_s);
}

TEST(GlobalText, KeepDigitsAndDecimalSepUsesTheDecimalSeparatorOfTheFormatSettings)
{
    // Every separator is kept, not just the first, so 56 and 7,8 run together. The comma comes
    // from the current settings, not from a fixed rule.
    EXPECT_EQ(KeepDigitsAndDecimalSep(u"1\u00A0234,56 zł; 7,8"_s), u"1234,567,8"_s);
    TFormatSettingsGuard guard;
    FormatSettings().DecimalSeparator = u'.';
    // With the point as separator the comma is dropped, and the Arabic digit goes too, as only 0
    // to 9 count.
    EXPECT_EQ(KeepDigitsAndDecimalSep(u"a1,2.5٣"_s), u"12.5"_s);
}

TEST(GlobalText, ConvertPolishCharsGivesThePrinterBytesAsWindows1250Text)
{
    // Letters in the order of kPolishLetters.
    const std::array<unsigned char, 18> mazovia = {0x8F, 0x86, 0x95, 0x8D, 0x90, 0x91, 0x9C, 0x92, 0xA5,
                                                   0xA4, 0xA3, 0xA2, 0x98, 0x9E, 0xA0, 0xA6, 0xA1, 0xA7};
    const std::array<unsigned char, 18> cp852 = {0xA4, 0xA5, 0x8F, 0x86, 0xA8, 0xA9, 0x9D, 0x88, 0xE3,
                                                 0xE4, 0xE0, 0xA2, 0x97, 0x98, 0x8D, 0xAB, 0xBD, 0xBE};
    // The tables are unsigned because their values exceed the range of a signed char.
    const QByteArray expectedMazovia(reinterpret_cast<const char*>(mazovia.data()), mazovia.size());
    const QByteArray expected852(reinterpret_cast<const char*>(cp852.data()), cp852.size());

    EXPECT_EQ(convertToAnsiString(ConvertPolishChars(kPolishLetters, 1)), expectedMazovia);
    EXPECT_EQ(convertToAnsiString(ConvertPolishChars(kPolishLetters, 2)), expected852);
    // Windows-1250 assigns no character to 90 and 98, so these bytes travel as the code points of
    // the same number.
    EXPECT_EQ(ConvertPolishChars(u"Ę"_s, 1), QString(QChar(0x0090)));
    EXPECT_EQ(ConvertPolishChars(u"Ś"_s, 1), QString(QChar(0x0098)));
    EXPECT_EQ(ConvertPolishChars(u"Zażółć gęślą"_s, 3), u"Zazolc gesla"_s);
    EXPECT_EQ(ConvertPolishChars(u"abc 1"_s, 1), u"abc 1"_s);
    for (const int32_t mode : {0, 4, -1})
        EXPECT_EQ(ConvertPolishChars(kPolishLetters, mode), kPolishLetters) << mode;
}

TEST(GlobalText, ConvertPolishCharsByModeReadsPrinterTextBack)
{
    // The reading side takes its code page from the global mode, not from an argument, so the
    // guard has to match the mode used for writing. It is renewed in each pass.
    for (const uint8_t mode : {1, 2}) {
        TFiscalModeGuard guard(mode);
        EXPECT_EQ(ConvertPolishCharsByMode(ConvertPolishChars(kPolishLetters + u" x1"_s, mode)),
                  kPolishLetters + u" x1"_s)
            << int(mode);
    }
    TFiscalModeGuard guard(0);
    const QString printerText = ConvertPolishChars(kPolishLetters, 1);
    // In mode 0 the printer text comes back as it went in.
    EXPECT_EQ(ConvertPolishCharsByMode(printerText), printerText);
}

TEST(GlobalText, AnsiConversions)
{
    EXPECT_EQ(convertToString("\xB9\xE6\x80 a"), u"ąć€ a"_s);
    EXPECT_EQ(convertToAnsiString(u"ąć€ a"_s), QByteArray("\xB9\xE6\x80 a"));
    // A letter that Windows-1250 lacks becomes a question mark, so this direction can lose text.
    EXPECT_EQ(convertToAnsiString(u"ñ"_s), QByteArray("?"));
}

TEST(GlobalText, StrToCharArrayCopiesLowBytesAndTerminates)
{
    std::array<char, 4> small;
    // The filler makes any byte the function leaves untouched visible in the comparison.
    small.fill('\x7F');
    StrToCharArray(u"ABCDE"_s, 3, small);
    EXPECT_EQ(QByteArray(small.data(), small.size()), QByteArray("ABC\0", 4));

    std::array<char, 6> wide;
    wide.fill('\x7F');
    StrToCharArray(u"Aą"_s, 5, wide);
    // Only the low byte is copied: "ą" is U+0105 and becomes 05. Places beyond the text are filled
    // with zeros up to the count, then comes the terminator.
    EXPECT_EQ(QByteArray(wide.data(), wide.size()), QByteArray("A\x05\0\0\0\0", 6));

    std::array<char, 3> tooSmall{};
    // The array needs one place more than the count. Three places cannot hold a count of 3, even
    // though "AB" itself would fit.
    EXPECT_THROW(StrToCharArray(u"AB"_s, 3, tooSmall), ERangeError);
    EXPECT_THROW(StrToCharArray(u"AB"_s, -1, tooSmall), ERangeError);
}

TEST(GlobalText, WriteTextUtf8WritesUtf8WithoutBom)
{
    EXPECT_EQ(Utf8Written(u"Łódź"_s), QByteArray("\xC5\x81\xC3\xB3\x64\xC5\xBA"));
    EXPECT_EQ(Utf8Written(u"a–b"_s), QByteArray("a\xE2\x80\x93" "b"));
    EXPECT_EQ(Utf8Written(u"é €"_s), QByteArray("\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(Utf8Written(QString()), QByteArray());

    // Never opened, so the write has to fail with an exception and not lose the text silently.
    QBuffer closed;
    EXPECT_THROW(WriteTextUtf8(u"a"_s, closed), EInOutError);
}

TEST(GlobalText, AddressLines)
{
    EXPECT_EQ(AdresUlica(u"Kraków"_s, u"Kraków"_s, u"Długa"_s, u"5"_s, QString()), u"Długa 5"_s);
    EXPECT_EQ(AdresUlica(u"Kraków"_s, u"kraków"_s, u"Długa"_s, u"5"_s, u"2"_s), u"Długa 5/2"_s);
    // The place is added only if it differs from the post town, ignoring case. Without a street it
    // moves to the front, before the house number.
    EXPECT_EQ(AdresUlica(u"Kraków"_s, u"Zielonki"_s, u"Długa"_s, u"5"_s, QString()), u"Długa 5 Zielonki"_s);
    EXPECT_EQ(AdresUlica(u"Kraków"_s, u"Zielonki"_s, QString(), u"12"_s, u"3"_s), u"Zielonki 12/3"_s);
    EXPECT_EQ(AdresUlica(QString(), QString(), QString(), QString(), QString()), QString());

    EXPECT_EQ(AdresPoczta(u"30-001"_s, u"Kraków"_s), u"30-001 Kraków"_s);

    EXPECT_EQ(AdresPelny(u"32-087"_s, u"Kraków"_s, u"Zielonki"_s, u"Długa"_s, u"5"_s, QString()),
              u"Długa 5 Zielonki, 32-087 Kraków"_s);
    // Post code and town alone do not make an address: with no street line the whole result is
    // empty.
    EXPECT_EQ(AdresPelny(u"32-087"_s, u"Kraków"_s, QString(), QString(), QString(), QString()), QString());
}
