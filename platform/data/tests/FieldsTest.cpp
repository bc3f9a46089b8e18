/*
 * Checks how fields of each type convert, limit, format and store their values. Most tests share a
 * fixture that opens one appended row, write to a field through one accessor and read it back
 * through another, so a conversion is seen from both sides. Expected texts use a decimal comma and
 * a no-break space between thousands, which makes the results depend on the global format
 * settings. The last test calls the text helpers directly, without a table.
 */
#include "TestDataSets.h"

#include "platform/data/DbError.h"
#include "platform/data/FieldText.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A one-row table of every kind of field, in edit mode.
class FieldsTest : public ::testing::Test {
protected:
    // Fields have to exist before CreateDataSet, and Append then leaves a new row open for
    // writing, so the tests can set values without calling Edit. The sizes matter to the
    // expectations: S holds five characters, B keeps two decimals and M keeps six.
    void SetUp() override
    {
        table.CreateField<TStringField>("S", 5);
        table.CreateField<TSmallintField>("SI");
        table.CreateField<TIntegerField>("I");
        table.CreateField<TLargeintField>("L");
        table.CreateField<TFloatField>("F");
        table.CreateField<TBCDField>("B")->SetSize(2);
        table.CreateField<TFMTBCDField>("M")->SetSize(6);
        table.CreateField<TDateField>("D");
        table.CreateField<TTimeField>("T");
        table.CreateField<TDateTimeField>("DT");
        table.CreateField<TBooleanField>("BO");
        table.CreateField<TMemoField>("MEMO");
        table.CreateField<TBlobField>("BLOB");
        table.CreateDataSet();
        table.Append();
    }
    TField* F(const char* name) { return table.FieldByName(name); }

    // Declared ahead of the table, so it is constructed first and destroyed last, and the table
    // lives wholly within it.
    TFormatSettingsGuard guard;
    TMemDataSet table;
};

}

TEST_F(FieldsTest, TextIsCutToTheFieldSize)
{
    F("S")->SetAsString("abcdefgh");
    EXPECT_EQ(F("S")->AsString(), "abcde");
    F("S")->SetAsString("12");
    EXPECT_EQ(F("S")->AsInteger(), 12);
    F("S")->SetAsString("x1");
    try {
        (void)F("S")->AsInteger();
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x1' is not a valid integer value");
    }
}

TEST_F(FieldsTest, TheSizeCountsCharactersAndACutKeepsSurrogatePairsWhole)
{
    // Size counts characters as a UTF-8 column does: a character beyond the basic plane is one.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes two UTF-16 units, so five of them are ten units long and still fit a size of
    // 5. "abcde" plus an emoji is six characters, and the emoji goes as a whole instead of leaving
    // half a pair behind.
    const struct {
        QString Value;
        QString Stored;
    } cases[] = {
        {emoji.repeated(5), emoji.repeated(5)},
        {emoji.repeated(6), emoji.repeated(5)},
        {QStringLiteral("abcd") + emoji, QStringLiteral("abcd") + emoji},
        {QStringLiteral("abcd") + emoji + u'x', QStringLiteral("abcd") + emoji},
        {QStringLiteral("abcde") + emoji, QStringLiteral("abcde")},
        {QStringLiteral("żółćę") + u'ń', QStringLiteral("żółćę")},
    };
    for (const auto& c : cases) {
        F("S")->SetAsString(c.Value);
        EXPECT_EQ(F("S")->AsString(), c.Stored) << c.Value.toStdString();
    }
}

TEST_F(FieldsTest, IntegersAreRangeCheckedAndConverted)
{
    F("SI")->SetAsInteger(32767);
    try {
        F("SI")->SetAsInteger(40000);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767");
    }
    F("I")->SetAsFloat(2.5);
    EXPECT_EQ(F("I")->AsInteger(), 2);   // halves to even
    F("I")->SetAsString(" 42 ");
    EXPECT_EQ(F("I")->AsString(), "42");
    EXPECT_EQ(F("I")->AsVariant(), QVariant(42));
    F("I")->SetAsString("");
    EXPECT_TRUE(F("I")->IsNull());
    try {
        F("I")->SetAsString("4a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'4a' is not a valid integer value for field 'I'");
    }
    // 9000000000 is above 2147483647, so reading it as a 32-bit integer throws instead of cutting
    // off the high bits.
    F("L")->SetAsLargeInt(9000000000LL);
    EXPECT_EQ(F("L")->AsLargeInt(), 9000000000LL);
    EXPECT_THROW((void)F("L")->AsInteger(), ERangeError);
    F("L")->SetAsVariant(QVariant::fromValue(int64_t(-9007199254740993)));   // a long: 2^53 + 1 is no double
    EXPECT_EQ(F("L")->AsLargeInt(), -9007199254740993LL);
    // 2^63 is one more than the largest signed 64-bit value, 9223372036854775807. An unsigned
    // variant that large is refused and does not wrap to a negative number.
    EXPECT_THROW(F("L")->SetAsVariant(QVariant::fromValue(uint64_t(1) << 63)), EVariantError);
    EXPECT_THROW(F("L")->SetAsVariant(QVariant(std::numeric_limits<qulonglong>::max())), EVariantError);
    EXPECT_EQ(F("L")->AsLargeInt(), -9007199254740993LL);   // a refused value changes nothing
    EXPECT_THROW(F("D")->SetAsInteger(1), EDatabaseError);   // no integer access to dates
}

TEST_F(FieldsTest, DecimalsAreExact)
{
    // The tie 12,345 goes up to 12,35, unlike the 2.5 that an integer field rounds to the even 2.
    // Field text is read with the comma of the settings, while FromDecimalText takes a point.
    F("B")->SetAsString("12,345");
    EXPECT_EQ(F("B")->AsCurrency(), Currency::FromDecimalText("12.35"));   // kept with two decimals
    EXPECT_EQ(F("B")->AsString(), "12,35");
    EXPECT_EQ(F("B")->AsVariant().value<Currency>(), Currency::FromDecimalText("12.35"));
    // Seven decimals are rounded to the six of the field: -0,1234567 becomes -0,123457, held as
    // that number times 10^6, which is -123457.
    F("M")->SetAsString("-0,1234567");
    EXPECT_EQ(static_cast<TFMTBCDField*>(F("M"))->AsScaled(), -123457);
    EXPECT_EQ(F("M")->AsString(), "-0,123457");
    // The sum is 0.30000000000000004 as a double; the field's text leaves out that binary noise.
    F("F")->SetAsFloat(0.1 + 0.2);
    EXPECT_EQ(F("F")->AsString(), "0,3");
    EXPECT_THROW(F("F")->SetAsString("1.5"), EConvertError);   // the decimal separator is a comma
}

TEST_F(FieldsTest, DisplayFormatsShapeTheDisplayText)
{
    struct TCase {
        const char* format;
        double value;
        const char* text;
    };
    // Semicolons part the sections for positive, negative and zero values, so "Tak;;Nie" gives
    // "Tak" for 1 and "Nie" for 0. A negative section brings its own sign: -7 under "0;(0)" is
    // "(7)" with no minus. A 0 in the pattern forces a digit where # does not, so 0.5 under "#.##"
    // starts with the comma.
    const TCase cases[] = {
        {",##0.00", 1234.5, "1\u00a0234,50"},
        {"##0.00", -0.125, "-0,13"},
        {"0.###", 2.5, "2,5"},
        {"Tak;;Nie", 1, "Tak"},
        {"Tak;;Nie", 0, "Nie"},
        {",##0.00 kg", 12, "12,00 kg"},
        {"0;(0)", -7, "(7)"},
        {"#.##", 0.5, ",5"},
    };
    auto* number = static_cast<TNumericField*>(F("F"));
    for (const TCase& c : cases) {
        number->SetDisplayFormat(c.format);
        number->SetAsFloat(c.value);
        EXPECT_EQ(number->DisplayText(), QString::fromUtf8(c.text)) << c.format;
    }
    // The display format is still "#.##" from the last case, so "-7,0" shows that Text goes by the
    // edit format instead.
    number->SetAsFloat(-7);
    number->SetEditFormat("0.0");
    EXPECT_EQ(number->Text(), "-7,0");
    auto* bcd = static_cast<TNumericField*>(F("B"));
    bcd->SetDisplayFormat(",0.00");
    bcd->SetAsCurrency(Currency::FromDecimalText("1234567.89"));
    EXPECT_EQ(bcd->DisplayText(), "1\u00a0234\u00a0567,89");
}

TEST_F(FieldsTest, DatesFollowTheSettings)
{
    F("D")->SetAsString("2024-03-01");
    EXPECT_EQ(F("D")->AsDateTime(), TDateTime::EncodeDate(2024, 3, 1));
    EXPECT_EQ(F("D")->AsVariant(), QVariant(QDate(2024, 3, 1)));
    F("D")->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 1) + TDateTime::EncodeTime(8, 30, 0, 0));
    EXPECT_EQ(F("D")->AsDateTime(), TDateTime::EncodeDate(2024, 3, 1));   // a date keeps the day only
    F("T")->SetAsString("08:30");
    EXPECT_EQ(F("T")->AsDateTime(), TDateTime::EncodeTime(8, 30, 0, 0));
    F("DT")->SetAsString("2024-03-01 08:30:15");
    EXPECT_EQ(F("DT")->AsVariant(), QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 30, 15))));
    // In the pattern mm stands for the month and nn for the minutes; the seconds set above are
    // left out of the text.
    static_cast<TDateTimeField*>(F("DT"))->SetDisplayFormat("yyyy-mm-dd hh:nn");
    EXPECT_EQ(F("DT")->DisplayText(), "2024-03-01 08:30");
    try {
        F("D")->SetAsString("2024-13-40");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'2024-13-40' is not a valid date");
    }
}

TEST_F(FieldsTest, BooleansMemosAndBlobs)
{
    auto* b = static_cast<TBooleanField*>(F("BO"));
    b->SetAsString("t");
    EXPECT_TRUE(b->AsBoolean());
    // After this call the text comes from the pair "Tak;Nie", true first. One letter is enough on
    // input: "N" picks "Nie", while "x" fits neither and throws.
    b->SetDisplayValues("Tak;Nie");
    b->SetAsString("N");
    EXPECT_EQ(b->AsString(), "Nie");
    EXPECT_THROW(b->SetAsString("x"), EConvertError);

    F("MEMO")->SetAsString(QStringLiteral("zażółć\r\ngęślą"));
    EXPECT_EQ(F("MEMO")->AsString(), QStringLiteral("zażółć\r\ngęślą"));
    EXPECT_EQ(F("MEMO")->DisplayText(), "(MEMO)");
    // The length is passed because the data starts with a zero byte, at which a plain C string
    // would end.
    F("BLOB")->SetAsBytes(QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(F("BLOB")->AsBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(static_cast<TBlobField*>(F("BLOB"))->BlobSize(), 3);
    F("BLOB")->Clear();
    EXPECT_EQ(F("BLOB")->DisplayText(), "(blob)");
}

TEST_F(FieldsTest, ValuesSurviveThePost)
{
    F("S")->SetAsString("ab");
    F("I")->SetAsInteger(7);
    F("B")->SetAsFloat(1.5);
    F("BO")->SetAsBoolean(false);
    table.Post();
    EXPECT_EQ(F("S")->AsString(), "ab");
    EXPECT_EQ(F("I")->AsInteger(), 7);
    EXPECT_EQ(F("B")->AsString(), "1,5");
    // False is a value like others and must not come back as null after the post, while the
    // untouched date field has to stay null.
    EXPECT_FALSE(F("BO")->IsNull());
    EXPECT_TRUE(F("D")->IsNull());
    EXPECT_TRUE(VarIsNull(F("D")->AsVariant()));
}

TEST_F(FieldsTest, NumbersTakeOnlyTheCharactersOfTheirSyntax)
{
    FormatSettings().DecimalSeparator = u',';
    struct TCase {
        const char* Field;
        QString Accepted;
        QString Refused;
    };
    // Float input takes an exponent letter, but the two decimal types refuse it, and integers
    // refuse the separator too. An empty Refused list checks nothing for that field: S, D and BO
    // are tested only for what they let through.
    const TCase cases[] = {
        {"I", "0123456789+-", ",.Ee a"},
        {"SI", "7-", ","},
        {"F", "09+-,Ee", ". x"},
        {"B", "5-,", ".E"},
        {"M", "5+,", ".e"},
        {"S", "a,.Ź 1", ""},
        {"D", "a.1", ""},
        {"BO", "Tx", ""},
    };
    for (const TCase& c : cases) {
        for (const QChar ch : c.Accepted)
            EXPECT_TRUE(F(c.Field)->IsValidChar(ch)) << c.Field << " " << int(ch.unicode());
        for (const QChar ch : c.Refused)
            EXPECT_FALSE(F(c.Field)->IsValidChar(ch)) << c.Field << " " << int(ch.unicode());
    }
}

TEST(FieldText, FormatsAndParsesDecimals)
{
    TFormatSettingsGuard guard;
    int64_t v = 0;
    // With two decimals the result counts hundredths: 12,005 is 1200.5 of them, and the tie rounds
    // up to 1201.
    EXPECT_TRUE(FieldText::TryStrToScaled("12,005", 2, v));
    EXPECT_EQ(v, 1201);
    EXPECT_FALSE(FieldText::TryStrToScaled("1,2,3", 2, v));
    // Both ends of 64 bits read; one past either end does not.
    EXPECT_TRUE(FieldText::TryStrToScaled("-922337203685477,5808", 4, v));
    // Four decimals scale the text to -9223372036854775808. Its magnitude is one above the
    // positive maximum, so it would not fit an int64_t before the sign is applied.
    EXPECT_EQ(v, std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(FieldText::TryStrToScaled("922337203685477,5807", 4, v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(FieldText::TryStrToScaled("922337203685477,5808", 4, v));
    EXPECT_FALSE(FieldText::TryStrToScaled("-922337203685477,5809", 4, v));
    // The digits are padded with zeros to the scale, and the minus survives although the whole
    // part is 0.
    EXPECT_EQ(FieldText::ScaledToStr(-5, 3), "-0,005");
    FormatSettings().DecimalSeparator = u'.';
    EXPECT_EQ(FieldText::FormatFloat("0.00", 2.345), "2.35");
}
