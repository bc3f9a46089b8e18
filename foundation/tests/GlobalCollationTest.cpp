/*
 * Checks the ordering of two texts, where the sign tells which comes first and the size gives the
 * place, counted from 1, of the first difference. The last argument cuts the result to -1, 0 or 1.
 * Texts with codes up to 255 are held to exact results, while for higher codes mostly the sign is
 * checked, because the locale decides there.
 */
#include "foundation/toolbox/GlobalCollation.h"

#include <gtest/gtest.h>

using namespace Global;
using namespace Qt::StringLiterals;

namespace {

std::string Show(const char16_t* text)
{
    return QString::fromUtf16(text).toStdString();
}

} // namespace

TEST(GlobalCollation, ResultTellsWhereTheTextsDiffer)
{
    // A text that ends early differs one place past its end, so ab against abc gives -3. Lower
    // case comes before upper case of the same letter, yet A still comes before b.
    const std::tuple<const char16_t*, const char16_t*, int32_t> cases[] = {
        {u"abc", u"abd", -3}, {u"abd", u"abc", 3}, {u"ab", u"abc", -3}, {u"abc", u"ab", 3},
        {u"abc", u"abc", 0},  {u"", u"", 0},       {u"", u"a", -1},     {u"a", u"A", -1},
        {u"A", u"b", -1},     {u"B", u"a", 1},     {u"9", u"a", -1},    {u"z", u"[", -1},
    };
    for (const auto& [first, second, result] : cases) {
        EXPECT_EQ(vhAnsiCompareStr(QString::fromUtf16(first), QString::fromUtf16(second), false), result)
            << Show(first) << " : " << Show(second);
        EXPECT_EQ(vhAnsiCompareStr(QString::fromUtf16(first), QString::fromUtf16(second), true),
                  result < 0 ? -1 : (result > 0 ? 1 : 0));
    }
}

TEST(GlobalCollation, AccentedLettersFollowTheirBaseLetter)
{
    // Codes up to 255 go by the weight table; each text sorts directly before the next one.
    const char16_t* const order[] = {
        u"a", u"A", u"á", u"Á", u"â", u"ä", u"Ä", u"b", u"c", u"C", u"ç", u"Ç", u"d", u"e", u"é", u"ë", u"l", u"L",
        u"m", u"n", u"o", u"O", u"ó", u"Ó", u"ô", u"ö", u"p", u"s", u"ß", u"t", u"u", u"ú", u"ü", u"y", u"ý",
        u"z", u"Z", u"[", u"×",
    };
    // The texts are one character long, so the place is 1 and the result is exactly -1 or 1 even
    // without the sign-only flag.
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        const QString lower = QString::fromUtf16(order[i]);
        const QString higher = QString::fromUtf16(order[i + 1]);
        EXPECT_EQ(vhAnsiCompareStr(lower, higher, false), -1) << Show(order[i]) << " < " << Show(order[i + 1]);
        EXPECT_EQ(vhAnsiCompareStr(higher, lower, false), 1) << Show(order[i + 1]) << " > " << Show(order[i]);
    }
    EXPECT_EQ(vhAnsiCompareStr(u"Mönch"_s, u"Monch"_s, false), 2);
}

TEST(GlobalCollation, TextsWithCodesAbove255GoByTheLocale)
{
    // Every Polish letter lies above 255 in UTF-16.
    EXPECT_LT(vhAnsiCompareStr(u"ą"_s, u"b"_s, false), 0);
    EXPECT_GT(vhAnsiCompareStr(u"ł"_s, u"l"_s, false), 0);
    // The texts part at place 6, where c comes before ć, so it does not matter that the first one
    // is longer.
    EXPECT_LT(vhAnsiCompareStr(u"zażółcić"_s, u"zażółć"_s, false), 0);
    EXPECT_EQ(vhAnsiCompareStr(u"Łódź"_s, u"Łódź"_s, false), 0);
    for (const bool signOnly : {false, true}) {
        const int32_t result = vhAnsiCompareStr(u"ąaaaa"_s, u"ąaaab"_s, signOnly);
        EXPECT_LT(result, 0);
        if (signOnly) {
            EXPECT_EQ(result, -1);
        }
    }
    // The emoji takes two UTF-16 units, both above 255, so this pair goes by the locale although
    // the letters that differ are plain.
    EXPECT_EQ(vhAnsiCompareStr(u"\U0001F600b"_s, u"\U0001F600a"_s, true), 1);
    // Texts the locale cannot tell apart are still not reported as equal.
    EXPECT_NE(vhAnsiCompareStr(u"a\u200Bb"_s, u"ab"_s, false), 0);
}

TEST(GlobalCollation, CaseInsensitiveForm)
{
    EXPECT_EQ(vhAnsiCompareTxt(u"abc"_s, u"ABC"_s, false), 0);
    EXPECT_EQ(vhAnsiCompareTxt(u"Zażółć"_s, u"ZAŻÓŁĆ"_s, false), 0);
    EXPECT_EQ(vhAnsiCompareTxt(u"abc"_s, u"ABD"_s, false), -3);
    EXPECT_EQ(vhAnsiCompareTxt(u"ą"_s, u"B"_s, true), -1);
    EXPECT_EQ(vhAnsiCompareTxt(u"b"_s, u"A"_s, true), 1);
}
