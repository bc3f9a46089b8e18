/*
 * Checks conditions written as text, made of single values, masks and low..high ranges, against a
 * value that is also given as text. The kind number chooses how value and bounds are read, and
 * with it the separators: a comma splits integer, text and date lists but is the decimal sign in
 * numbers. ExpectMatches runs the tables through ValueMatchesPattern, and the examples for
 * RangeCanBeMet go through that function too, so both must read bounds alike. Dates are read by
 * the shared FormatSettings, which the tests concerned set first.
 */
#include "foundation/toolbox/GlobalConditions.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace Global;

namespace {

constexpr uint8_t KindText = 1;
constexpr uint8_t KindLogical = 2;
constexpr uint8_t KindInteger = 3;
constexpr uint8_t KindNumber = 7;
constexpr uint8_t KindDate = 11;

struct TMatchCase {
    const char16_t* value;
    const char16_t* condition;
    uint8_t kind;
    bool expected;
};

void ExpectMatches(const std::initializer_list<TMatchCase>& cases)
{
    for (const TMatchCase& c : cases) {
        const QString value = QString::fromUtf16(c.value);
        const QString condition = QString::fromUtf16(c.condition);
        // The kind is cast to int for the message, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(ValueMatchesPattern(value, condition, c.kind), c.expected)
            << "value '" << value.toStdString() << "' condition '" << condition.toStdString() << "' kind "
            << int(c.kind);
    }
}

} // namespace

TEST(GlobalConditions, IntegerItemsAndRanges)
{
    // Bounds belong to their range, and a star leaves an end open. With a given high bound the
    // open low end reaches below zero, so -7 meets *..2.
    ExpectMatches({
        {u"2", u"1..3,5,8..*", KindInteger, true},
        {u"5", u"1..3,5,8..*", KindInteger, true},
        {u"100", u"1..3,5,8..*", KindInteger, true},
        {u"4", u"1..3,5,8..*", KindInteger, false},
        {u"6", u"1..3,5,8..*", KindInteger, false},
        {u"1", u"1..3;5", KindInteger, true},
        {u"2", u"*..2", KindInteger, true},
        {u"-7", u"*..2", KindInteger, true},
        {u"3", u"*..2", KindInteger, false},
        // An open low bound inside a list counts as 0 when the high bound is open too.
        {u"-3", u"9,*..*", KindInteger, false},
        {u"3", u"9,*..*", KindInteger, true},
    });
}

TEST(GlobalConditions, TextMasksIgnoreCaseRangesDoNot)
{
    // A star on a high bound takes in longer texts with that start: Cz lies in A*..C* but not in
    // A..C. A trailing separator adds no empty item, so "x," does not match an empty value, while
    // the gap in "x,,y" does.
    ExpectMatches({
        {u"Kowalski", u"K*", KindText, true},
        {u"kowalski", u"K*", KindText, true},
        {u"Nowak", u"K*", KindText, false},
        {u"Kot", u"k?t", KindText, true},
        {u"Kort", u"k?t", KindText, false},
        {u"Żółw", u"żó*", KindText, true},
        {u"Borek", u"A*..C*", KindText, true},
        {u"C", u"A*..C*", KindText, true},
        {u"Cz", u"A*..C*", KindText, true},
        {u"D", u"A*..C*", KindText, false},
        {u"a", u"A*..C*", KindText, false},
        {u"B", u"A..C", KindText, true},
        {u"Cz", u"A..C", KindText, false},
        {u"Cz", u"*..C*", KindText, true},
        {u"Da", u"C*..*", KindText, true},
        {u"", u"x,", KindText, false},
        {u"", u"x,,y", KindText, true},
    });
}

TEST(GlobalConditions, TextMarkersStandForTheExtremeCharacters)
{
    // "!" in a high bound is above every ordinary character, in a low bound below every one.
    ExpectMatches({
        {u"Cżżż", u"A..C!", KindText, true},
        {u"D", u"A..C!", KindText, false},
        {u"A", u"!..B", KindText, true},
        {u"\u0001", u"!..B", KindText, true},
    });
}

TEST(GlobalConditions, LogicalWords)
{
    // The words are turned into 1 and 0 before comparing, so n..t is the range 0..1 and takes in
    // 0. The value 2 is not read as a yes.
    ExpectMatches({
        {u"1", u"TAK", KindLogical, true},
        {u"0", u"TAK", KindLogical, false},
        {u"1", u"yes", KindLogical, true},
        {u"1", u"t;n", KindLogical, true},
        {u"0", u"NIE", KindLogical, true},
        {u"0", u"n..t", KindLogical, true},
        {u"2", u"TAK", KindLogical, false},
    });
}

TEST(GlobalConditions, NumbersUseSemicolonsOnly)
{
    // Values count to four decimals: 2,00001 is taken as 2 and meets the high bound, 2,0001 is
    // above it. Kinds 6 and 8 also read the comma as a decimal sign; split there, 2,5..* would be
    // the items 2 and 5..*, and 3 would match neither.
    ExpectMatches({
        {u"2,5", u"1,5;2,5", KindNumber, true},
        {u"1,5", u"1,5;2,5", KindNumber, true},
        {u"1", u"1,5;2,5", KindNumber, false},
        {u"2,00001", u"1,5..2", KindNumber, true},
        {u"2,0001", u"1,5..2", KindNumber, false},
        {u"-0,5", u"*..0", KindNumber, true},
        {u"3", u"2,5..*", 6, true},
        {u"3", u"2,5..*", 8, true},
    });
}

TEST(GlobalConditions, DatesByTheLocaleFormat)
{
    const TFormatSettingsGuard guard;
    // Format and separator are set as a pair, and after the guard is in place, because
    // FormatSettings() is state shared with other tests.
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    FormatSettings().DateSeparator = u'-';
    ExpectMatches({
        {u"2024-01-01", u"2024-01-01..*", KindDate, true},
        {u"2025-06-30", u"2024-01-01..*", KindDate, true},
        {u"2023-12-31", u"2024-01-01..*", KindDate, false},
        {u"2024-02-29", u"2024-01-01..2024-01-31,2024-02-29", KindDate, true},
        {u"2024-02-28", u"2024-01-01..2024-01-31,2024-02-29", KindDate, false},
    });
}

TEST(GlobalConditions, EmptyAndEverythingConditions)
{
    // The value x is neither a number nor a date, so these two conditions must be answered before
    // the value is converted; otherwise a kind such as 3 would raise an error.
    for (const uint8_t kind : {0, 1, 2, 3, 7, 11, 99}) {
        EXPECT_TRUE(ValueMatchesPattern(QStringLiteral("x"), QString(), kind));
        EXPECT_TRUE(ValueMatchesPattern(QStringLiteral("x"), QStringLiteral("*..*"), kind));
    }
    // Under kinds 0 and 4 even an equal text does not match. An empty value against an integer
    // range is a plain no, not a conversion error.
    ExpectMatches({
        {u"5", u"5", 0, false},
        {u"5", u"5", 4, false},
        {u"", u"1..3", KindInteger, false},
        {u"", u"*", KindText, true},
    });
}

// A range can be met exactly when some value matches it; the value column names one that does, where one does.
TEST(GlobalConditions, ARangeCanBeMetWhenAValueMatchesIt)
{
    const TFormatSettingsGuard guard;
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    FormatSettings().DateSeparator = u'-';
    // Bounds are compared after being read by their kind: 1,5 is above 1,25 as a number, and
    // TAK..N is 1..0, so neither range can be met. AB* as a low bound starts at AB itself, while
    // A! as a low bound lies above A, which leaves A!..A empty.
    const struct {
        const char16_t* low;
        const char16_t* high;
        uint8_t kind;
        bool expected;
        const char16_t* value;
    } cases[] = {
        {u"AB*", u"AB", KindText, true, u"AB"},
        {u"AB*", u"ABC", KindText, true, u"ABC"},
        {u"ab*", u"AC", KindText, false, nullptr},
        {u"B", u"A", KindText, false, nullptr},
        {u"A!", u"A", KindText, false, nullptr},
        {u"A", u"A!", KindText, true, u"A"},
        {u"5", u"5", KindInteger, true, u"5"},
        {u"5", u"3", KindInteger, false, nullptr},
        {u"*", u"3", KindInteger, true, nullptr},
        {u"TAK", u"N", KindLogical, false, nullptr},
        {u"N", u"TAK", KindLogical, true, u"0"},
        {u"1,5", u"1,25", KindNumber, false, nullptr},
        {u"2024-02-01", u"2024-01-31", KindDate, false, nullptr},
        {u"2024-01-31", u"2024-01-31", KindDate, true, u"2024-01-31"},
    };
    for (const auto& c : cases) {
        const QString low = QString::fromUtf16(c.low);
        const QString high = QString::fromUtf16(c.high);
        EXPECT_EQ(RangeCanBeMet(low, high, c.kind), c.expected) << low.toStdString() << ".." << high.toStdString();
        // A null value means that the row names no example, so just the answer of RangeCanBeMet is
        // checked. Otherwise the bounds are joined into one condition to show that some value
        // really meets it.
        if (c.value) {
            EXPECT_TRUE(ValueMatchesPattern(QString::fromUtf16(c.value), low + QStringLiteral("..") + high, c.kind))
                << low.toStdString() << ".." << high.toStdString();
        }
    }
    EXPECT_THROW(RangeCanBeMet(QStringLiteral("1"), QStringLiteral("x"), KindInteger), EConvertError);
}

TEST(GlobalConditions, BadItemsRaiseConversionErrors)
{
    // The value 5 does not match the first item, so the search goes on to x and fails there.
    EXPECT_THROW(ValueMatchesPattern(QStringLiteral("5"), QStringLiteral("1,x"), KindInteger), EConvertError);
    EXPECT_THROW(ValueMatchesPattern(QStringLiteral("5"), QStringLiteral("1..x"), KindInteger), EConvertError);
    EXPECT_THROW(ValueMatchesPattern(QStringLiteral("2024-01-01"), QStringLiteral("jutro"), KindDate), EConvertError);
    // The first matching item ends the search before a bad one is read.
    EXPECT_TRUE(ValueMatchesPattern(QStringLiteral("1"), QStringLiteral("1,x"), KindInteger));
}

TEST(GlobalConditions, FindRangeDotsAndCountCharsInSet)
{
    int position = -1;
    // Positions count from 1 and the first pair of dots is taken. A failed search sets the
    // position to 0, so the 3 from the call before does not linger.
    EXPECT_TRUE(FindRangeDots(QStringLiteral("ab..c..d"), position));
    EXPECT_EQ(position, 3);
    EXPECT_FALSE(FindRangeDots(QStringLiteral("a.b"), position));
    EXPECT_EQ(position, 0);

    zbZnakow separators;
    separators.set(',');
    separators.set(';');
    const QString text = QStringLiteral("12,345;6");
    int count = -1;
    // Counted is the run of characters from the given position, starting at 1, up to the next
    // separator or the end of the text. From 4 the run is 345, so 3; on a separator or past the
    // end it is 0.
    CountCharsInSet(text, separators, 1, count);
    EXPECT_EQ(count, 2);
    CountCharsInSet(text, separators, 3, count);
    EXPECT_EQ(count, 0);
    CountCharsInSet(text, separators, 4, count);
    EXPECT_EQ(count, 3);
    CountCharsInSet(text, separators, 8, count);
    EXPECT_EQ(count, 1);
    CountCharsInSet(text, separators, 9, count);
    EXPECT_EQ(count, 0);
}
