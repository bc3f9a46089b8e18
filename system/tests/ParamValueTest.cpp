/*
 * Checks how a parameter value kept as text converts to and from typed values. Each test stores
 * text and reads it through a typed getter, or writes through a typed setter and compares the
 * resulting text. Unreadable text gives false or zero, while a well-formed but impossible date
 * throws.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "system/config/ParamValue.h"

#include <gtest/gtest.h>

namespace {

TEST(ParamValueTest, BooleanIsTrueOnlyForOne)
{
    // "11" and " 1" show that the whole text is compared, untrimmed.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"true", false}, {"11", false}, {" 1", false}};
    for (const auto& c : cases) {
        TParamValue v(1);
        v.SetValue(QString::fromUtf8(c.text));
        EXPECT_EQ(v.AsBoolean(), c.expected) << c.text;
    }
    TParamValue v(1);
    v.Clear();
    v.SetAsBoolean(false);
    EXPECT_EQ(v.Value(), QStringLiteral("0"));
    EXPECT_FALSE(v.IsNull());
}

TEST(ParamValueTest, DatesReadFromFixedPositions)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0.0},
        {"abcd-ef-gh", 0.0},
        {"2024-01-05", TDateTime::EncodeDate(2024, 1, 5)},
        {"2024/01/05", TDateTime::EncodeDate(2024, 1, 5)},
    };
    for (const auto& c : cases) {
        TParamValue v(1);
        v.SetValue(QString::fromUtf8(c.text));
        EXPECT_EQ(double(v.AsDate()), c.expected) << c.text;
    }
    // These have digits in every position, unlike "abcd-ef-gh" above, but name no real day, so
    // they must not pass as the empty date 0.
    for (const char* impossible : {"2024-02-30", "2024-13-01"}) {
        TParamValue v(1);
        v.SetValue(QString::fromUtf8(impossible));
        EXPECT_THROW(v.AsDate(), EConvertError) << impossible;
    }
}

TEST(ParamValueTest, WritingADateGivesIsoTextAndClearsNull)
{
    TParamValue v(3);
    v.Clear();
    v.SetAsDate(TDateTime::EncodeDate(2024, 1, 5));
    EXPECT_EQ(v.Value(), QStringLiteral("2024-01-05"));
    EXPECT_FALSE(v.IsNull());
}

TEST(ParamValueTest, CurrencyFollowsTheProgramsSeparator)
{
    // Stands before the first separator change because the format settings are shared by the whole
    // program.
    TFormatSettingsGuard guard;
    TParamValue v(1);
    v.SetValue(QStringLiteral("12,50"));
    FormatSettings().DecimalSeparator = u',';
    // Raw currency counts ten-thousandths: 12.50 is 125000, and -31250 below is -3.125, written
    // without a trailing zero.
    EXPECT_EQ(v.AsCurrency(), Currency::FromRaw(125000));
    FormatSettings().DecimalSeparator = u'.';
    EXPECT_EQ(v.AsCurrency(), Currency());
    v.SetAsCurrency(Currency::FromRaw(-31250));
    EXPECT_EQ(v.Value(), QStringLiteral("-3.125"));
}

TEST(ParamValueTest, IntegerOfBadTextIsZero)
{
    TParamValue v(1);
    // The leading 12 is not salvaged.
    v.SetValue(QStringLiteral("12a"));
    EXPECT_EQ(v.AsInteger(), 0);
    v.SetAsInteger(-40);
    EXPECT_EQ(v.Value(), QStringLiteral("-40"));
}

} // namespace
