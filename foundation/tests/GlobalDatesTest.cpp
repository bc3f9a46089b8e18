/*
 * Checks date arithmetic, the calendar of days off, and the writing and reading of dates in
 * several fixed layouts. Values are TDateTime numbers, whole days from 1899-12-30 with the time as
 * a fraction, so zero doubles as "no date" and many writers turn it into an empty text. The
 * readers go the other way: a text of the wrong length gives zero, while one of the right length
 * with an impossible date raises EConvertError. D and DT build the inputs, and Text shows results
 * down to the millisecond. Tests that depend on FormatSettings set it themselves.
 */
#include "foundation/toolbox/GlobalDates.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

using namespace Global;

namespace {

TDateTime D(int year, int month, int day) { return TDateTime::EncodeDate(year, month, day); }

// Adding the time fraction to the day number is right from 1899-12-30 on. Earlier days are
// negative and their time still counts forward, so -1 plus 0.25 would give -0.75, another moment;
// the year 999 case below uses ComposeDateTime for that reason.
TDateTime DT(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return TDateTime(D(year, month, day).Value() + TDateTime::EncodeTime(hour, minute, second, msec).Value());
}

QString Text(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

} // namespace

TEST(GlobalDates, GetDatePartByLetter)
{
    const TDateTime t = DT(2024, 3, 5, 8, 7, 9, 123);
    // Hours answer to G and H, the year to R and Y, and the case of a letter does not matter.
    // Letters without a part to read, such as X, give 0 and no error.
    const struct {
        char Letter;
        int Expected;
    } cases[] = {{'D', 5}, {'d', 5}, {'G', 8}, {'H', 8}, {'I', 123}, {'M', 3}, {'m', 3}, {'N', 7},
                 {'R', 2024}, {'Y', 2024}, {'S', 9}, {'X', 0}, {'O', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetDatePart(QChar::fromLatin1(c.Letter), t), c.Expected) << c.Letter;
}

TEST(GlobalDates, SetDatePart)
{
    const TDateTime t = DT(2024, 3, 5, 8, 7, 9, 123);
    EXPECT_EQ(Text(SetDatePart(17, u'd', t).ToQDateTime()), "2024-03-17 08:07:09.123");
    EXPECT_EQ(Text(SetDatePart(23, u'G', t).ToQDateTime()), "2024-03-05 23:07:09.123");
    EXPECT_EQ(Text(SetDatePart(1, u'i', t).ToQDateTime()), "2024-03-05 08:07:09.001");
    EXPECT_EQ(Text(SetDatePart(12, u'M', t).ToQDateTime()), "2024-12-05 08:07:09.123");
    EXPECT_EQ(Text(SetDatePart(59, u'n', t).ToQDateTime()), "2024-03-05 08:59:09.123");
    EXPECT_EQ(Text(SetDatePart(1999, u'R', t).ToQDateTime()), "1999-03-05 08:07:09.123");
    EXPECT_EQ(Text(SetDatePart(0, u's', t).ToQDateTime()), "2024-03-05 08:07:00.123");
    // An unknown letter leaves the value untouched.
    EXPECT_EQ(SetDatePart(5, u'X', t).Value(), t.Value());
    // An impossible result falls back to the last day of the resulting month without the time.
    EXPECT_EQ(SetDatePart(31, u'D', DT(2024, 4, 10, 12, 0, 0)).Value(), D(2024, 4, 30).Value());
    // February has no day 31, so the result is its last day in 2024, the 29th, and the noon time
    // is lost.
    EXPECT_EQ(SetDatePart(2, u'M', DT(2024, 3, 31, 12, 0, 0)).Value(), D(2024, 2, 29).Value());
    // An impossible hour falls back in the same way, to 31 March, although the date itself was
    // good.
    EXPECT_EQ(SetDatePart(25, u'H', t).Value(), D(2024, 3, 31).Value());
    // The letter O ignores the number passed in and moves to the last day of the month, this time
    // keeping the time of day.
    EXPECT_EQ(Text(SetDatePart(0, u'O', DT(2024, 2, 10, 12, 30, 0)).ToQDateTime()), "2024-02-29 12:30:00.000");
    EXPECT_EQ(SetDatePart(0, u'o', D(2023, 2, 10)).Value(), D(2023, 2, 28).Value());
    // Month 13 and year 10000 have no last day of the month to fall back to, so they raise an
    // error.
    EXPECT_THROW(SetDatePart(13, u'M', t), EConvertError);
    EXPECT_THROW(SetDatePart(10000, u'Y', t), EConvertError);
    // Before the epoch the time still counts forward from midnight.
    EXPECT_EQ(Text(SetDatePart(6, u'H', D(1899, 12, 29)).ToQDateTime()), "1899-12-29 06:00:00.000");
}

TEST(GlobalDates, MonthLengthsAndLeapYears)
{
    EXPECT_EQ(DaysInMonthOf(D(2024, 2, 10)), 29);
    EXPECT_EQ(DaysInMonthOf(D(2023, 2, 10)), 28);
    EXPECT_EQ(DaysInMonthOf(D(2023, 4, 1)), 30);
    EXPECT_EQ(DaysInMonthOf(D(2023, 12, 1)), 31);
    EXPECT_TRUE(LeapYear(2000));
    // Full centuries are leap years just when 400 divides them, so 1900 is not and 2000 is.
    EXPECT_FALSE(LeapYear(1900));
    EXPECT_TRUE(LeapYear(2024));
    EXPECT_FALSE(LeapYear(2023));
}

TEST(GlobalDates, WeekOfYearISO)
{
    // An ISO week belongs to the year that holds its Thursday. 1 January 2016 is a Friday and so
    // falls in week 53 of 2015, while 30 December 2019 is a Monday and opens week 1 of 2020.
    EXPECT_EQ(WeekOfYearISO(D(2016, 1, 1)), 53);
    EXPECT_EQ(WeekOfYearISO(D(2016, 1, 4)), 1);
    EXPECT_EQ(WeekOfYearISO(D(2016, 1, 3)), 53);
    EXPECT_EQ(WeekOfYearISO(D(2019, 12, 30)), 1);
    EXPECT_EQ(WeekOfYearISO(D(2020, 12, 31)), 53);
    EXPECT_EQ(WeekOfYearISO(D(2024, 3, 5)), 10);
    // A step of five days shares no factor with seven, so the walk visits every weekday; Qt's own
    // ISO week number is the reference.
    for (QDate d(2000, 1, 1); d.year() < 2030; d = d.addDays(5))
        EXPECT_EQ(WeekOfYearISO(TDateTime::FromQDate(d)), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
}

TEST(GlobalDates, MonthStepping)
{
    // Year and month are changed in place, so each call below starts from the result of the one
    // before.
    int year = 2024, month = 1;
    PrevYearMonth(year, month);
    EXPECT_EQ(year, 2023);
    EXPECT_EQ(month, 12);
    NextYearMonth(year, month);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 1);
    IncMonths(14, year, month);
    EXPECT_EQ(year, 2025);
    EXPECT_EQ(month, 3);
    // From March 2025, 24 months back is March 2023 and three more give December 2022. December is
    // the edge case, being a multiple of 12 that must not turn into month 0 of the next year.
    DecMonths(27, year, month);
    EXPECT_EQ(year, 2022);
    EXPECT_EQ(month, 12);
    DecMonths(0, year, month);
    EXPECT_EQ(month, 12);

    int day = 31;
    // The day is pulled to the nearest end of the month: 31 becomes 29, 0 becomes 1, and 15 is
    // left alone.
    ClampDayToMonth(2024, 2, day);
    EXPECT_EQ(day, 29);
    day = 0;
    ClampDayToMonth(2024, 2, day);
    EXPECT_EQ(day, 1);
    day = 15;
    ClampDayToMonth(2023, 2, day);
    EXPECT_EQ(day, 15);
}

TEST(GlobalDates, Quarters)
{
    // Both ends of a quarter come back without the time of day.
    EXPECT_EQ(QuarterStart(DT(2024, 8, 31, 10, 0, 0)).Value(), D(2024, 7, 1).Value());
    EXPECT_EQ(QuarterStart(D(2024, 1, 1)).Value(), D(2024, 1, 1).Value());
    EXPECT_EQ(QuarterEnd(DT(2024, 2, 3, 10, 0, 0)).Value(), D(2024, 3, 31).Value());
    EXPECT_EQ(QuarterEnd(D(2024, 5, 3)).Value(), D(2024, 6, 30).Value());
    EXPECT_EQ(QuarterEnd(D(2024, 12, 31)).Value(), D(2024, 12, 31).Value());
    // A quarter is three months, and a day the target month lacks is cut to its last one: 31
    // August leads to 30 November, and 30 November to 28 February 2025.
    EXPECT_EQ(IncQuarters(D(2024, 8, 31), 1).Value(), D(2024, 11, 30).Value());
    EXPECT_EQ(IncQuarters(DT(2024, 11, 30, 9, 0, 0), 1).Value(), D(2025, 2, 28).Value());
    EXPECT_EQ(IncQuarters(D(2024, 5, 31), -2).Value(), D(2023, 11, 30).Value());
    EXPECT_EQ(IncQuarters(D(2024, 2, 15), -1).Value(), D(2023, 11, 15).Value());
}

TEST(GlobalDates, EncodeTimeNormalizedCarriesWithoutCascading)
{
    // Each part gives its surplus to the next larger one: 2500 ms leave 500 and add 2 s, 75 s
    // leave 15 and add 1 min, 90 min leave 30 and add 1 h. The sums are 2 h, 31 min and 17 s.
    EXPECT_EQ(Text(EncodeTimeNormalized(1, 90, 75, 2500).ToQDateTime()), "1899-12-30 02:31:17.500");
    EXPECT_EQ(Text(EncodeTimeNormalized(0, 0, 0, 59999).ToQDateTime()), "1899-12-30 00:00:59.999");
    // 59 s and 1500 ms give 60 s: the carry is not carried on.
    EXPECT_THROW(EncodeTimeNormalized(0, 0, 59, 1500), EConvertError);
    // The 60 minutes become one hour, which makes 24, and that is no valid hour of a day.
    EXPECT_THROW(EncodeTimeNormalized(23, 60, 0, 0), EConvertError);
}

TEST(GlobalDates, IsDayOff)
{
    // Epiphany counts as a day off from 2011, so the same date in 2010 is a working day.
    EXPECT_FALSE(IsDayOff(D(2010, 1, 6), false));
    EXPECT_TRUE(IsDayOff(D(2011, 1, 6), false));
    // The second argument decides whether Sundays count. Easter Monday is found without it, while
    // Easter Sunday needs it.
    EXPECT_TRUE(IsDayOff(D(2013, 4, 1), false));    // Easter Sunday on 31 March
    EXPECT_FALSE(IsDayOff(D(2013, 3, 31), false));  // only through the Sunday rule
    EXPECT_TRUE(IsDayOff(D(2013, 3, 31), true));
    EXPECT_TRUE(IsDayOff(D(2013, 5, 30), false));   // Corpus Christi
    // The time of day must not disturb the match. Easter 2024 is 31 March, so 1 April is Easter
    // Monday and 30 May, 60 days after Easter, is Corpus Christi.
    EXPECT_TRUE(IsDayOff(DT(2024, 4, 1, 13, 0, 0), false));
    EXPECT_TRUE(IsDayOff(D(2024, 5, 30), false));
    EXPECT_TRUE(IsDayOff(D(2019, 4, 22), false));
    EXPECT_TRUE(IsDayOff(D(2000, 4, 24), false));
    EXPECT_TRUE(IsDayOff(D(2038, 4, 26), false));   // the latest Easter: 25 April
    EXPECT_TRUE(IsDayOff(D(2285, 3, 23), false));   // the earliest Easter: 22 March
    EXPECT_FALSE(IsDayOff(D(2024, 3, 10), false));  // a Sunday
    EXPECT_TRUE(IsDayOff(D(2024, 3, 10), true));
    EXPECT_FALSE(IsDayOff(D(2024, 3, 9), true));    // a Saturday
    EXPECT_FALSE(IsDayOff(D(2024, 5, 19), false));  // Pentecost
    // These are the holidays with a fixed date, checked with the Sunday rule off so that each has
    // to be recognised by itself.
    for (const QDate& d : {QDate(2024, 1, 1), QDate(2024, 5, 1), QDate(2024, 5, 3), QDate(2024, 8, 15),
                           QDate(2024, 11, 1), QDate(2024, 11, 11), QDate(2024, 12, 25), QDate(2024, 12, 26)})
        EXPECT_TRUE(IsDayOff(TDateTime::FromQDate(d), false)) << d.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(IsDayOff(D(2024, 12, 24), false));
}

TEST(GlobalDates, SqlAndFileTexts)
{
    const TFormatSettingsGuard guard;
    FormatSettings().LongTimeFormat = QStringLiteral("hh:nn:ss");
    FormatSettings().TimeSeparator = u':';
    // The option -n turns a zero date into null; without it zero is written as the day it stands
    // for, 30 December 1899. Other dates are not affected by the option.
    EXPECT_EQ(DateToSQL(TDateTime(), QStringLiteral("-n")), "null");
    EXPECT_EQ(DateToSQL(TDateTime(), QString()), "'12-30-1899'");
    EXPECT_EQ(DateToSQL(DT(2024, 3, 5, 8, 0, 0), QStringLiteral("-n")), "'03-05-2024'");
    EXPECT_EQ(DateTimeToSQL(DT(2024, 3, 5, 8, 7, 9)), "'03-05-2024 08:07:09'");
    EXPECT_EQ(DateToStrMDY(D(2024, 3, 5)), "03-05-2024");
    EXPECT_EQ(DateToStrISO(D(2024, 3, 5)), "2024-03-05");
    EXPECT_EQ(DateToStrISO(TDateTime()), "");
    // Negative values count as no date for this writer, not just zero.
    EXPECT_EQ(DateToStrISO(TDateTime(-5)), "");
    EXPECT_EQ(DateToStrDMY(D(2024, 3, 5)), "05-03-2024");
    EXPECT_EQ(DateToStrDMY(TDateTime()), "");
    EXPECT_EQ(DateToStrDMY(D(812, 3, 5)), "05-03-0812");
    EXPECT_EQ(DateToStrYMD(D(2024, 3, 5)), "2024-03-05");
    EXPECT_EQ(DateToStrYMD(TDateTime()), "");
    EXPECT_EQ(DateTimeToStrDMY(DT(2024, 3, 5, 8, 7, 9)), "05-03-2024 08:07:09");
    EXPECT_EQ(DateTimeToStrDMY(TDateTime()), "");
    EXPECT_EQ(DateTimeToStrYMD(QStringLiteral("_"), DT(2024, 3, 5, 8, 7, 9)), "2024-03-05_08:07:09");
    EXPECT_EQ(DateTimeToStrYMD(QStringLiteral(" "), TDateTime()), "");

    // The time half follows LongTimeFormat, so a format without seconds drops them from the SQL
    // text, while the date half keeps its layout.
    FormatSettings().LongTimeFormat = QStringLiteral("h.nn");
    EXPECT_EQ(DateTimeToSQL(DT(2024, 3, 5, 8, 7, 9)), "'03-05-2024 8.07'");
}

TEST(GlobalDates, DateTimeToStrSep)
{
    // The arguments are the separator, the number of year digits and whether seconds are wanted.
    // At midnight no time is written at all.
    EXPECT_EQ(DateTimeToStrSep(u'.', 2, true, D(2024, 3, 5)), "24.03.05");
    EXPECT_EQ(DateTimeToStrSep(u'.', 2, true, DT(2024, 3, 5, 8, 7, 9)), "24.03.05.08.07.09");
    EXPECT_EQ(DateTimeToStrSep(u'.', 2, false, DT(2024, 3, 5, 8, 7, 9)), "24.03.05.08.07");
    // Hours and minutes are left out when both are zero, so 00:00:09 adds just 09. In the next
    // check the minute is 1, so 0001 is written and the zero seconds are dropped.
    EXPECT_EQ(DateTimeToStrSep(u'-', 4, true, DT(2024, 3, 5, 0, 0, 9)), "2024-03-05-09");
    EXPECT_EQ(DateTimeToStrSep(QChar(), 4, true, DT(2024, 3, 5, 0, 1, 0)), "202403050001");
    // The year keeps its last digits: 2024 gives 024 for three and 4 for one. A null separator
    // joins the parts without a gap.
    EXPECT_EQ(DateTimeToStrSep(QChar(), 3, false, D(2024, 3, 5)), "0240305");
    EXPECT_EQ(DateTimeToStrSep(QChar(), 1, false, D(2024, 3, 5)), "40305");
    EXPECT_EQ(DateTimeToStrSep(u'.', 2, true, TDateTime()), "");
}

TEST(GlobalDates, YearsBeforeOneThousandAreWrittenWithFourDigitsAndReadBack)
{
    const struct {
        TDateTime Value;
        QString Sep, DMY, YMD;
    } cases[] = {
        {ComposeDateTime(D(999, 12, 31), TDateTime::EncodeTime(23, 59, 0, 0)), "0999-12-31-23-59", "31-12-0999",
         "0999-12-31"},
        {D(1, 1, 1), "0001-01-01", "01-01-0001", "0001-01-01"},
        {D(45, 6, 7), "0045-06-07", "07-06-0045", "0045-06-07"},
        {D(2024, 3, 5), "2024-03-05", "05-03-2024", "2024-03-05"},
    };
    // Each value is written and read back. The DMY and YMD texts carry no time, so they are
    // compared with DatePart, while the first text carries hours and minutes and must return the
    // full value.
    for (const auto& c : cases) {
        const QString sep = DateTimeToStrSep(u'-', 4, false, c.Value);
        EXPECT_EQ(sep, c.Sep);
        EXPECT_EQ(StrToDateTimeYMD(sep, true, 4).Value(), c.Value.Value()) << sep.toStdString();
        EXPECT_EQ(DateToStrDMY(c.Value), c.DMY);
        EXPECT_EQ(StrToDateDMY(c.DMY, true).Value(), c.Value.DatePart().Value()) << c.DMY.toStdString();
        EXPECT_EQ(DateToStrYMD(c.Value), c.YMD);
        EXPECT_EQ(StrToDateYMD(c.YMD, true, 4).Value(), c.Value.DatePart().Value()) << c.YMD.toStdString();
    }
    // Two digits when two are asked, also for a year of one digit.
    EXPECT_EQ(DateTimeToStrSep(u'.', 2, false, D(5, 3, 5)), "05.03.05");
}

TEST(GlobalDates, IloscCzasToStr)
{
    // A length of time is shown in hours that run past 24, so 1.5 days is 36 hours. The two flags
    // add seconds and milliseconds.
    EXPECT_EQ(IloscCzasToStr(TDateTime(1.5), true, false), "36:00:00");
    EXPECT_EQ(IloscCzasToStr(TDateTime(1.5), false, true), "36:00");
    // Two days and 3:04:05.067, with the time part divided by the 86400000 ms of a day; 48 and 3
    // hours make 51.
    const double span = 2 + (3 * 3600000.0 + 4 * 60000.0 + 5 * 1000.0 + 67) / 86400000.0;
    EXPECT_EQ(IloscCzasToStr(TDateTime(span), false, false), "51:04");
    EXPECT_EQ(IloscCzasToStr(TDateTime(span), true, true), "51:04:05:067");
    EXPECT_EQ(IloscCzasToStr(TDateTime(0), true, true), "0:00:00:000");
    // Just short of a day rounds to the full day.
    EXPECT_EQ(IloscCzasToStr(TDateTime(0.9999999999), true, false), "24:00:00");
    // A negative length keeps its fraction on the same side: -1.25 days is -30 hours, unlike a
    // date before the epoch.
    EXPECT_EQ(IloscCzasToStr(TDateTime(-1.25), false, false), "-30:00");
}

TEST(GlobalDates, WordTables)
{
    // In the option, P makes the first letter a capital, U the whole word, and 3 keeps three
    // letters; P and U may be in either case. An empty option gives the plain name.
    EXPECT_EQ(MonthNameText(3, QStringLiteral("p3")), "Mar");
    EXPECT_EQ(MonthNameText(13, QString()), "dodatkowa lista");
    EXPECT_EQ(MonthNameText(10, QString()), QStringLiteral("październik"));
    EXPECT_EQ(MonthNameText(1, QStringLiteral("U")), QStringLiteral("STYCZEŃ"));
    EXPECT_EQ(MonthNameText(4, QStringLiteral("P")), QStringLiteral("Kwiecień"));
    EXPECT_EQ(MonthNameText(10, QStringLiteral("u3")), QStringLiteral("PAŹ"));
    EXPECT_EQ(Miesiac(1), QStringLiteral("styczeń"));
    EXPECT_EQ(Miesiac(12), QStringLiteral("grudzień"));
    // A number outside the table gives the word błąd here, whereas the Roman form returns an empty
    // text for 13.
    EXPECT_EQ(Miesiac(0), QStringLiteral("błąd"));
    EXPECT_EQ(GetRomanMonthName(8), "VIII");
    EXPECT_EQ(GetRomanMonthName(13), "");
    // Days count from 1 for Sunday, the same numbering that DayOfWeek gives, as the check with 5
    // March 2024 shows.
    EXPECT_EQ(DzienTygodnia(1), "niedziela");
    EXPECT_EQ(DzienTygodnia(4), QStringLiteral("środa"));
    EXPECT_EQ(DzienTygodnia(8), QStringLiteral("błąd"));
    EXPECT_EQ(DzienTygodniaSkrot(4), QStringLiteral("Śr"));
    EXPECT_EQ(DzienTygodniaSkrot(7), "So");
    EXPECT_EQ(DzienTygodniaSkrot(0), QStringLiteral("błąd"));
    EXPECT_EQ(DzienTygodnia(D(2024, 3, 5).DayOfWeek()), "wtorek");
    // The flag puts the number in front of the word; 1 takes the singular form.
    EXPECT_EQ(SlowoDni(1, false), QStringLiteral("dzień"));
    EXPECT_EQ(SlowoDni(1, true), QStringLiteral("1 dzień"));
    EXPECT_EQ(SlowoDni(5, true), "5 dni");
    EXPECT_EQ(SlowoDni(0, false), "dni");
}

TEST(GlobalDates, DmyParsers)
{
    EXPECT_EQ(StrToDateDMY(QStringLiteral("05.03.2024"), true).Value(), D(2024, 3, 5).Value());
    // The parts are read at fixed places, so a day and month without leading zeros miss the
    // expected length and give zero, not an error. The same happens when separators are present
    // but not announced.
    EXPECT_EQ(StrToDateDMY(QStringLiteral("5.3.2024"), true).Value(), 0);
    EXPECT_EQ(StrToDateDMY(QStringLiteral("05032024"), false).Value(), D(2024, 3, 5).Value());
    EXPECT_EQ(StrToDateDMY(QStringLiteral("05.03.2024"), false).Value(), 0);
    EXPECT_THROW(StrToDateDMY(QStringLiteral("ab.03.2024"), true), EConvertError);
    EXPECT_THROW(StrToDateDMY(QStringLiteral("30.02.2024"), true), EConvertError);

    // Blanks around the text are cut off before the places are counted.
    EXPECT_EQ(Text(StrToDateTimeDMY(QStringLiteral(" 05.03.2024 08:07:09 "), true).ToQDateTime()),
              "2024-03-05 08:07:09.000");
    EXPECT_EQ(Text(StrToDateTimeDMY(QStringLiteral("05032024 08:07:09"), false).ToQDateTime()),
              "2024-03-05 08:07:09.000");
    EXPECT_EQ(Text(StrToDateTimeDMY(QStringLiteral("05.03.2024"), true).ToQDateTime()), "2024-03-05 00:00:00.000");
    // An hour that is not a number is read as 0 here, while letters in the date part or an hour of
    // 25 raise an error.
    EXPECT_EQ(Text(StrToDateTimeDMY(QStringLiteral("05.03.2024 xx:07"), true).ToQDateTime()),
              "2024-03-05 00:07:00.000");
    EXPECT_EQ(StrToDateTimeDMY(QStringLiteral("   "), true).Value(), 0);
    EXPECT_THROW(StrToDateTimeDMY(QStringLiteral("xx.03.2024"), true), EConvertError);
    EXPECT_THROW(StrToDateTimeDMY(QStringLiteral("05.03.2024 25:00:00"), true), EConvertError);
}

TEST(GlobalDates, YmdParsers)
{
    EXPECT_EQ(StrToDateYMD(QStringLiteral("2024-03-05"), true, 4).Value(), D(2024, 3, 5).Value());
    EXPECT_EQ(StrToDateYMD(QStringLiteral("20240305"), false, 4).Value(), D(2024, 3, 5).Value());
    // A two-digit year is taken literally as the year 24, with no century added. The slash here
    // and the dot further down show that the separator need not be a hyphen.
    EXPECT_EQ(StrToDateYMD(QStringLiteral("24/03/05"), true, 2).Value(), D(24, 3, 5).Value());
    EXPECT_EQ(StrToDateYMD(QStringLiteral("2024-3-5"), true, 4).Value(), 0);
    EXPECT_THROW(StrToDateYMD(QStringLiteral("2024-0x-05"), true, 4), EConvertError);
    EXPECT_THROW(StrToDateYMD(QStringLiteral("2023-02-29"), true, 4), EConvertError);
    EXPECT_EQ(AnsiStrToDateYMD(QByteArray("2024.03.05"), true, 4).Value(), D(2024, 3, 5).Value());
    EXPECT_EQ(AnsiStrToDateYMD(QByteArray("2024.03.0"), true, 4).Value(), 0);

    EXPECT_EQ(StrToDateTimeYMD(QString(), true, 4).Value(), 0);
    EXPECT_EQ(StrToDateTimeYMD(QStringLiteral("2024-03-05"), true, 4).Value(), D(2024, 3, 5).Value());
    EXPECT_EQ(Text(StrToDateTimeYMD(QStringLiteral("2024-03-05 08:07"), true, 4).ToQDateTime()),
              "2024-03-05 08:07:00.000");
    // Without separators the time follows the date directly, with none between hours and minutes
    // either.
    EXPECT_EQ(Text(StrToDateTimeYMD(QStringLiteral("202403050807"), false, 4).ToQDateTime()),
              "2024-03-05 08:07:00.000");
    // Reading stops at the minutes, so the 41 seconds are lost.
    EXPECT_EQ(Text(StrToDateTimeYMD(QStringLiteral("24-03-05 23:59:41"), true, 2).ToQDateTime()),
              "0024-03-05 23:59:00.000");
    // Letters in the hour raise an error here, unlike in the DMY reader above.
    EXPECT_THROW(StrToDateTimeYMD(QStringLiteral("2024-03-05 ab:07"), true, 4), EConvertError);
}

TEST(GlobalDates, IsDateTextFollowsTheShortDateFormat)
{
    const TFormatSettingsGuard guard;
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    FormatSettings().DateSeparator = u'-';
    // Bad text gives false, not an exception. Blanks around the date and single-digit parts are
    // accepted, but the day must exist and the order must follow ShortDateFormat.
    EXPECT_TRUE(IsDateText(QStringLiteral("2024-03-05")));
    EXPECT_TRUE(IsDateText(QStringLiteral(" 2024-3-5 ")));
    EXPECT_FALSE(IsDateText(QStringLiteral("2024-02-30")));
    EXPECT_FALSE(IsDateText(QStringLiteral("05.03.2024")));
    EXPECT_FALSE(IsDateText(QString()));
    // With format and separator switched together, the two layouts swap roles: the text refused
    // before is now accepted, and the ISO form is refused.
    FormatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    FormatSettings().DateSeparator = u'.';
    EXPECT_TRUE(IsDateText(QStringLiteral("05.03.2024")));
    EXPECT_FALSE(IsDateText(QStringLiteral("2024-03-05")));
}
