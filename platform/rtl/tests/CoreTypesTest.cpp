/*
 * Checks exact results of Currency arithmetic, TDateTime conversion and ordering, and CodePage
 * encoding, with no state shared between the tests. The date cases before the epoch turn on how a
 * TDateTime holds its number: the whole part is a signed day count from 1899-12-30, and the size
 * of the fraction is the time of day, whatever the sign. Numeric order and plain addition
 * therefore stop matching the calendar there, which is why Compare and Combine have tests of their
 * own. Failed arithmetic and conversions are told apart by exception type.
 */
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

TEST(Currency, ArithmeticIsExactAndRoundsHalfToEven)
{
    EXPECT_EQ(Currency::FromDecimalText("0.1") + Currency::FromDecimalText("0.2"), Currency::FromDecimalText("0.3"));
    // Raw counts ten-thousandths, so this product is 5000.5 units and the next one 5001.5. One tie
    // goes down and the other up, which neither rounding half up nor cutting off would give.
    EXPECT_EQ((Currency::FromDecimalText("1.0001") * Currency::FromDecimalText("0.5")).Raw(), 5000);   // 0.50005 -> even
    EXPECT_EQ((Currency::FromDecimalText("1.0003") * Currency::FromDecimalText("0.5")).Raw(), 5002);   // 0.50015 -> even
    EXPECT_EQ((Currency(10) / Currency(3)).ToDecimalText(), "3.3333");
    EXPECT_EQ(Currency::FromDouble(2.5).ToFixedText(0), "2");
    EXPECT_EQ(Currency::FromDouble(-1234.5).ToFixedText(4), "-1234.5000");
    // Half a unit below zero lies between -1 and 0 and goes to the even 0. The 123456.7 units of
    // the next line are no tie and go to the nearest.
    EXPECT_EQ(Currency::FromDecimalText("-0.00005").Raw(), 0);
    EXPECT_EQ(Currency::FromDecimalText("12.34567").Raw(), 123457);
    EXPECT_THROW(Currency(1) / Currency(), EZeroDivide);
    EXPECT_THROW(Currency::FromDouble(1e300), EOverflow);
    EXPECT_THROW(Currency::FromDecimalText("1,5"), EConvertError);
    // One unit past the largest raw value raises instead of wrapping to a negative amount.
    EXPECT_THROW(Currency::FromRaw(INT64_MAX) + Currency::FromRaw(1), EOverflow);
}

TEST(TDateTime, DaysSinceEpochWithFraction)
{
    EXPECT_EQ(TDateTime::EncodeDate(1899, 12, 30).Value(), 0.0);
    EXPECT_EQ(TDateTime::EncodeDate(2024, 2, 29).Value(), 45351.0);
    // Plain addition is right here because the date is after the epoch: 45351 + 0.5. Before it,
    // the sum would move the time the wrong way.
    const TDateTime noon = TDateTime::EncodeDate(2024, 2, 29) + TDateTime::EncodeTime(12, 0, 0, 0);
    EXPECT_EQ(noon.ToQDateTime(), QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    EXPECT_EQ(TDateTime::FromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(12, 0))).Value(), 45351.5);
    EXPECT_THROW(TDateTime::EncodeDate(2023, 2, 29), EConvertError);
}

TEST(TDateTime, BeforeTheEpochTheFractionCountsForward)
{
    // -1 is the day, 1899-12-29, and 0.25 of a day is 06:00 on it. Taking the floor instead would
    // give -2 and 0.75, 18:00 on the 28th.
    const TDateTime t(-1.25);
    EXPECT_EQ(t.ToQDate(), QDate(1899, 12, 29));
    EXPECT_EQ(t.ToQTime(), QTime(6, 0));
    EXPECT_EQ(TDateTime::FromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).Value(), -1.25);
}

// Moments compare as the time line orders them, also before the epoch, where a later time of the day is a
// number further from the whole day, and across the epoch.
TEST(TDateTime, MomentsCompareByTheDayThenByTheTimeOfDay)
{
    // For example 1800-01-01 is -36522, its 06:00 is -36522.25 and its 15:00 is -36522.625, yet
    // the next midnight is -36521. In the same way the -0.25 in the list is 06:00 on the epoch day
    // itself, so it stands after 0.
    const auto at = [](int y, int m, int d, int h, int min = 0) {
        return TDateTime::FromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
    };
    // In time-line order.
    const TDateTime line[] = {
        TDateTime(-1e300),       at(1, 1, 1, 0),           at(1, 1, 1, 23, 59),     at(1800, 1, 1, 0),
        at(1800, 1, 1, 6),       at(1800, 1, 1, 15),       at(1800, 1, 2, 0),       at(1899, 12, 29, 6),
        at(1899, 12, 29, 12),    at(1899, 12, 30, 0),      TDateTime(-0.25),        at(1899, 12, 30, 12),
        at(1899, 12, 31, 0),     at(2014, 1, 1, 0),        at(2014, 1, 1, 15),      at(9999, 12, 31, 23, 59),
        TDateTime(1e300),
    };
    const int count = int(std::size(line));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(line[i].Value(), 0, 'g', 17).arg(line[j].Value(), 0, 'g', 17)
                             .toStdString());
            // The indexes give the expected sign, so each pair is tried both ways round and each
            // moment against itself. A moment added to the list must be distinct and in its place.
            EXPECT_EQ(TDateTime::Compare(line[i], line[j]), i < j ? -1 : (i > j ? 1 : 0));
        }
    // To the millisecond: what converts to the same moment is the same moment.
    EXPECT_EQ(TDateTime::Compare(TDateTime(1.0), TDateTime(1.0 + 1e-12)), 0);
    EXPECT_EQ(TDateTime::Compare(TDateTime(-0.0), TDateTime(0.0)), 0);
    // A value that is not a number compares as equal to 5.0 rather than raising, so a 0 from
    // Compare does not prove that both sides are valid dates.
    EXPECT_EQ(TDateTime::Compare(TDateTime(std::numeric_limits<double>::quiet_NaN()), TDateTime(5.0)), 0);
    // Near each other, moments order by the millisecond they convert to, however far from the epoch.
    const double ms = 1.0 / double(TDateTime::MsPerDay);
    // The last day is 9999-12-31, where neighbouring doubles are about 1/25 of a millisecond
    // apart, still fine enough to tell 0.4 from 0.6.
    for (const double day : {0.0, 1.0, 45351.5, 2958465.0}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(TDateTime::Compare(TDateTime(day), TDateTime(day + 0.4 * ms)), 0);
        EXPECT_EQ(TDateTime::Compare(TDateTime(day + 0.4 * ms), TDateTime(day)), 0);
        // 0.6 rounds up to the next millisecond, while 0.4 above rounds down to the same one;
        // cutting off the fraction would make both equal to the day.
        EXPECT_EQ(TDateTime::Compare(TDateTime(day), TDateTime(day + 0.6 * ms)), -1);
        EXPECT_EQ(TDateTime::Compare(TDateTime(day + 1.6 * ms), TDateTime(day)), 1);
        EXPECT_EQ(TDateTime::Compare(TDateTime(day + 2.4 * ms), TDateTime(day)), 1);
        EXPECT_EQ(TDateTime::Compare(TDateTime(day), TDateTime(day + 2.4 * ms)), -1);
    }
    // The infinities lie beyond every moment.
    const double infinity = std::numeric_limits<double>::infinity();
    for (const TDateTime moment : {TDateTime(-1e300), at(1800, 1, 1, 6), TDateTime(0.0), TDateTime(1e300)}) {
        EXPECT_EQ(TDateTime::Compare(TDateTime(-infinity), moment), -1) << moment.Value();
        EXPECT_EQ(TDateTime::Compare(moment, TDateTime(-infinity)), 1) << moment.Value();
        EXPECT_EQ(TDateTime::Compare(TDateTime(infinity), moment), 1) << moment.Value();
    }
    // An infinity equals itself, although the difference of the two would not be a number.
    EXPECT_EQ(TDateTime::Compare(TDateTime(-infinity), TDateTime(-infinity)), 0);
}

TEST(TDateTime, ADayAndATimeOfDayCombineOnTheTimeLine)
{
    const TDateTime morning = TDateTime::FromQDateTime(QDateTime(QDate(1800, 1, 1), QTime(6, 0)));
    const TDateTime afternoon = TDateTime::FromQDateTime(QDateTime(QDate(1800, 1, 1), QTime(15, 0)));
    EXPECT_EQ(TDateTime::Combine(TDateTime::EncodeDate(1800, 1, 1), TDateTime::EncodeTime(15, 0, 0, 0)).ToQDateTime(),
              QDateTime(QDate(1800, 1, 1), QTime(15, 0)));
    // Only the day of the first argument counts: the 06:00 of -36522.25 is replaced, giving
    // -36522.625. Adding 0.625 to -36522 would give -36521.375, which is 09:00 on the next day.
    EXPECT_EQ(TDateTime::Combine(morning, TDateTime::EncodeTime(15, 0, 0, 0)).Value(), afternoon.Value());
    EXPECT_EQ(TDateTime::Combine(TDateTime::EncodeDate(2024, 2, 29), TDateTime(0.5)).Value(), 45351.5);
}

// Dates from 0001-01-01 to 9999-12-31 convert; any other value, however large, and a value that is not a number
// raise a conversion error instead of turning into a day count no integer holds.
TEST(TDateTime, ValuesOutsideTheYearsOneToNineThousandNineHundredNinetyNineAreAConversionError)
{
    // 1e15 would fit a 64-bit day count, so the year range has to exclude it. The last two values
    // are exactly one day past either end.
    const double outside[] = {1e300,
                              -1e300,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              1e15,
                              TDateTime::EncodeDate(9999, 12, 31).Value() + 1,
                              TDateTime::EncodeDate(1, 1, 1).Value() - 1};
    for (const double value : outside) {
        SCOPED_TRACE(value);
        const TDateTime t(value);
        EXPECT_FALSE(t.InRange());
        EXPECT_THROW(t.TimePart(), EConvertError);
        EXPECT_THROW(t.ToQDate(), EConvertError);
        EXPECT_THROW(t.ToQTime(), EConvertError);
        EXPECT_THROW(t.Year(), EConvertError);
        int hour = 0, minute = 0, second = 0, msec = 0;
        EXPECT_THROW(t.DecodeTime(hour, minute, second, msec), EConvertError);
    }
    // The last edge lies below the number of 0001-01-01 and is still in range: -693593.75 is 18:00
    // on that day. A lower limit set at the midnight value would wrongly refuse it.
    const struct {
        double Value;
        QDateTime Expected;
    } edges[] = {
        {TDateTime::EncodeDate(9999, 12, 31).Value() + 0.5, QDateTime(QDate(9999, 12, 31), QTime(12, 0))},
        {TDateTime::EncodeDate(1, 1, 1).Value(), QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {TDateTime::EncodeDate(1, 1, 1).Value() - 0.75, QDateTime(QDate(1, 1, 1), QTime(18, 0))},
    };
    for (const auto& edge : edges) {
        SCOPED_TRACE(edge.Value);
        EXPECT_TRUE(TDateTime(edge.Value).InRange());
        EXPECT_EQ(TDateTime(edge.Value).ToQDateTime(), edge.Expected);
        // TimePart is positive even for a negative value: 18:00 gives 64800000 / 86400000 = 0.75.
        EXPECT_EQ(TDateTime(edge.Value).TimePart().Value(), edge.Expected.time().msecsSinceStartOfDay() / 86400000.0);
    }
}

TEST(CodePage, PolishLettersRoundTrip)
{
    const QString polish = QStringLiteral("ąĄćĆęĘłŁńŃóÓśŚźŹżŻ");
    for (TCodePage cp : {TCodePage::Windows1250, TCodePage::Cp852, TCodePage::Mazovia})
        EXPECT_EQ(CodePage::Decode(CodePage::Encode(polish, cp), cp), polish);
    // A round trip also passes when two letters are swapped in both directions, so fixed bytes are
    // checked too. The d is written \x64 because a plain d after \xF3 would be read as part of
    // that hex escape.
    EXPECT_EQ(CodePage::Encode(QStringLiteral("Łódź"), TCodePage::Windows1250), QByteArray("\xA3\xF3\x64\x9F"));
    EXPECT_EQ(CodePage::Encode(QStringLiteral("Ą"), TCodePage::Cp852), QByteArray("\xA4"));
    EXPECT_EQ(CodePage::Encode(QStringLiteral("Ą"), TCodePage::Mazovia), QByteArray("\x8F"));
    // A character the code page lacks becomes a question mark without an exception, so such text
    // does not survive a round trip.
    EXPECT_EQ(CodePage::Encode(QStringLiteral("日"), TCodePage::Windows1250), QByteArray("?"));
}
